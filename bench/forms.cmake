if(TARGET forms)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  find_package(JPEG REQUIRED)
  add_executable(next_question_bench ${CMAKE_CURRENT_LIST_DIR}/NextQuestionBench.cpp)
  target_link_libraries(next_question_bench PRIVATE
    forms Qt6::Widgets Qt6::Test JPEG::JPEG benchmark::benchmark)
endif()
