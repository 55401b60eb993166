# Runs the art generator into a scratch folder and fails unless every file it
# writes is byte-for-byte the committed one.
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
foreach(f ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${f} ${COMMITTED}/${f}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(SEND_ERROR "ui/assets/${f} differs from what artgen paints; rerun the regenerate_assets target")
  endif()
endforeach()
