# A question picture resampled to a scaled display against its decode.
add_executable(scaled_picture_bench ${CMAKE_CURRENT_LIST_DIR}/ScaledPictureBench.cpp)
target_link_libraries(scaled_picture_bench PRIVATE pictures jpeg_writer benchmark::benchmark)
