# The least Win32 program with a window, against which bench/windows-bench times the start-up of
# iqtest.exe under Wine.
if(NOT WIN32)
  return()
endif()
add_executable(least_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/windows/LeastWindow.cpp)
target_link_options(least_window PRIVATE -municode)
# The same manifest as iqtest.exe (DPI awareness, common controls), so that the two start alike.
iqtest_windows_resources(least_window "Least window")

# A next-question click against the plain read-decode-paint of the same picture, at the scale
# Wine is set to; run from the folder that holds imagelib.
add_executable(next_click_bench ${CMAKE_CURRENT_LIST_DIR}/windows/NextClickBench.cpp)
target_link_libraries(next_click_bench PRIVATE forms JPEG::JPEG benchmark::benchmark)
iqtest_windows_resources(next_click_bench "Next click")
