# About during a countdown: the pause steps stop the tick (the countdown timer
# runs on), the pause notices show and the About window opens. Behind it the
# countdown ends and serves: the tick and the clock come back on while the state
# stays Paused and the notices stay. Once the window is closed a left press does
# nothing (the tick is on) and a right press pauses properly.
autoanswer 0
level 2
wait 10
move rink 195 290
press 1
autoanswer off
at 2500
about
at 3000
press 2
records
at 6500
answer
at 6600
press 1
at 6700
press 2
wait 100
