# Pause and resume in play, with no goal in the way: a left press in play does
# nothing; a right press pauses (the tick and the clock stop, the notices show);
# a right press while paused does nothing; the pointer moves while paused and the
# mallet jumps there at the first tick after the resume; a left press resumes,
# and the second that was under way at the pause is lost: 2:59 comes one full
# second after the resume. Level 2 draws nothing.
autoanswer 0
level 2
wait 10
move rink 195 290
press 1
at 5300
press 1
at 5700
press 2
at 6000
press 2
move rink 180 300
at 7000
press 1
wait 1100
