# The opponent's seventh goal comes during a countdown, and its boxes stay open
# past the serve that countdown would have made: the countdown holds at its last
# step with "0" shown, the defeat resets the match and leaves both as they are
# ("0" beside the idle prompt), and the next match goes on from that step: it
# serves one second after its start, with no "3", "2", "1", "0" of its own.
# The same rule as a Start that cuts a countdown short at "0".
autoanswer 0
level 2
wait 10
move rink 15 240
press 1
# Six goals against, each box answered at once; the sixth at 40310 starts a
# countdown. Half-way into it the puck is put on the opponent's mallet, which
# strikes it into the player's goal at 44785, while the countdown shows "0".
at 41810
timeclick
autoanswer 2000
at 50000
press 1
wait 2100
