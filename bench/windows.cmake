# The least Win32 program with a window, against which bench/windows-bench times the start-up of
# iqtest.exe under Wine.
if(NOT WIN32)
  return()
endif()
add_executable(least_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/windows/LeastWindow.cpp)
target_link_options(least_window PRIVATE -municode)
