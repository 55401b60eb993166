# Runs the art generator into a fresh scratch folder, for redrawn_art_tests to
# compare with the committed ui/assets.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${ARTGEN} ${SCRATCH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "artgen failed: ${rc}")
endif()
file(GLOB_RECURSE generated RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH generated count)
if(count EQUAL 0)
  message(FATAL_ERROR "artgen wrote nothing")
endif()
