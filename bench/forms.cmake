# A next-question click in the test window against the picture load alone, on the Qt back end.
if(TARGET forms AND IQTEST_PLATFORM STREQUAL "qt")
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  add_executable(next_question_bench ${CMAKE_CURRENT_LIST_DIR}/NextQuestionBench.cpp)
  target_link_libraries(next_question_bench PRIVATE
    forms jpeg_writer Qt6::Widgets Qt6::Test benchmark::benchmark)
endif()
