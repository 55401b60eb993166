# Start (F2) during a countdown showing "2": the match is reset and started
# again, the tick and the countdown take new grids from the command, and the
# countdown goes on from where it was: "1" one second after the Start, then
# "0", then the serve. The digit is never hidden on the way.
autoanswer 0
level 2
wait 10
move rink 195 290
press 1
at 2500
start
at 5600
