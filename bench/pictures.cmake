# Loading speed and peak memory of question pictures: ours against a bare libjpeg decode and
# against Qt's full decode.
find_package(JPEG REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(pictures_bench ${CMAKE_CURRENT_LIST_DIR}/PicturesBench.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp)
target_link_libraries(pictures_bench PRIVATE pictures jpeg_writer JPEG::JPEG Qt6::Gui benchmark::benchmark)
target_compile_definitions(pictures_bench PRIVATE
  IQTEST_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
