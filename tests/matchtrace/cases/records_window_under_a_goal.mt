# Nested windows: the Records command opens the records window during play and
# the match runs on behind it; a goal opens its box over the window. An answer
# closes the innermost, the goal's box; the window's own automatic answer, due
# while the box was over it, is given as soon as the window is innermost again,
# after the lines of that millisecond (the press is still blocked). Then the
# countdown after the goal ignores a press.
autoanswer 0
level 2
wait 10
move rink 15 240
press 1
at 5100
autoanswer 2000
records
autoanswer off
at 8000
answer
press 1
at 8500
press 2
wait 100
