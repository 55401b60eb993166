# The player's seventh goal beats the stored record of level 2: "You Get it!",
# the score 7 in magenta (magenta from 6), "You defeated Level 2!", the new
# record without a name, the name entry, the name typed and saved, the records
# saved once more, the records window listing the new line, then Idle. The
# player's mallet stands still where each serve comes back off the opponent
# into its goal; level 2 draws nothing.
record 2 7-3  1:00 Bob
record 4 7-5  0:10 Eve
autoanswer 300
level 2
wait 400
move rink 30 250
press 1
# The seventh goal comes at 41050; its boxes and windows are answered by hand.
at 41000
autoanswer off
at 41300
answer
at 41600
answer
at 42000
answer Alice
at 42100
move rink 100 300
at 43000
answer
wait 100
