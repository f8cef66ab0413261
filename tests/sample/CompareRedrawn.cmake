file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${TOOL} ${WORK} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "question_set failed: ${drawn}")
endif()
foreach(question RANGE 1 40)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                          ${REFERENCE}/imagelib/qwe${question}.jpg ${WORK}/imagelib/qwe${question}.jpg
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "qwe${question}.jpg differs when drawn again")
  endif()
endforeach()
