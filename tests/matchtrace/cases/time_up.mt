# Time Up: the clock runs only while the puck is in play; after one goal the
# match runs on without another until the clock has shown "0:00" for a second.
# The next clock call stops the tick and shows "Time Up" above the score; after
# OK the match is reset and "0:00" is written over the reset's "3:00", so the
# trace shows no change of the time left: "0:00" stays in Idle and through the
# next countdown until the first clock call of the next match shows "2:59".
autoanswer 500
level 2
wait 600
move rink 75 240
press 1
at 192000
autoanswer off
at 193000
answer
at 194000
press 1
wait 6100
