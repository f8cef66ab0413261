file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${EMULATOR} ${TOOL} ${EXAMPLE} ${WORK}/good RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the example was refused (${result}): ${err}")
endif()
# Nothing of a toolkit or a library on standard error: whoever reads it reads Russian.
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the example was written, yet standard error says: ${err}")
endif()
foreach(question RANGE 1 40)
  if(NOT EXISTS ${WORK}/good/imagelib/qwe${question}.jpg)
    message(FATAL_ERROR "qwe${question}.jpg was not written")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/good/ответы.txt)
  message(FATAL_ERROR "no answer sheet beside imagelib/")
endif()

# Without a folder the test is written beside its file.
get_filename_component(example_folder ${EXAMPLE} DIRECTORY)
file(COPY ${example_folder}/ DESTINATION ${WORK}/beside)
execute_process(COMMAND ${EMULATOR} ${TOOL} ${WORK}/beside/questions.txt RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/beside/imagelib/qwe40.jpg
   OR NOT EXISTS ${WORK}/beside/ответы.txt)
  message(FATAL_ERROR "with no folder given, the test was not written beside its file (${result}): ${err}")
endif()
if(NOT out MATCHES "^Готово: 40 картинок в ")
  message(FATAL_ERROR "unexpected report: ${out}")
endif()

file(WRITE ${WORK}/empty.txt "")
execute_process(COMMAND ${EMULATOR} ${TOOL} ${WORK}/empty.txt ${WORK}/bad RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "an empty file gave exit status ${result}")
endif()
if(NOT err MATCHES "empty.txt:1: вопросов в файле: 0, а нужно 40\nНичего не записано.")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(EXISTS ${WORK}/bad)
  message(FATAL_ERROR "a refused file still created the folder")
endif()
