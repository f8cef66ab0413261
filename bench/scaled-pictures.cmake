# On Win32, a question picture resampled to a scaled display against its decode.
if(NOT WIN32 OR NOT TARGET gui)
  return()
endif()
add_executable(scaled_picture_bench ${CMAKE_CURRENT_LIST_DIR}/ScaledPictureBench.cpp)
target_link_libraries(scaled_picture_bench PRIVATE gui pictures jpeg_writer benchmark::benchmark)
