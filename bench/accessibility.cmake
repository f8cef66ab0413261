# A clock tick's caption change with and without what screen readers are told, on Win32.
if(TARGET forms AND IQTEST_PLATFORM STREQUAL "win32")
  add_executable(clock_tick_bench ${CMAKE_CURRENT_LIST_DIR}/windows/ClockTickBench.cpp)
  target_link_libraries(clock_tick_bench PRIVATE forms gui_testing benchmark::benchmark)
endif()
