draws 0.5 0.25 0.75
press 2
wait 100
autoanswer off
level 1
wait 30
answer
