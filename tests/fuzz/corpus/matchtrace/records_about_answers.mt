record 2 7-3  1:00 Bob
record 0 NO RECORD
autoanswer 100 Ann Lee
records
wait 50
answer
about
wait 200
help
move panel 10 500
move buffer 1 1
timeclick
level 2
wait 200
press 4
at 1500
start
wait 300
answer Bob
