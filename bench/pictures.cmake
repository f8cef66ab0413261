# Loading speed and peak memory of question pictures: ours against a bare libjpeg decode and,
# where Qt is part of the build, against Qt's full decode.
find_package(JPEG REQUIRED)

add_executable(pictures_bench ${CMAKE_CURRENT_LIST_DIR}/PicturesBench.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp)
target_link_libraries(pictures_bench PRIVATE pictures jpeg_writer JPEG::JPEG benchmark::benchmark)
target_compile_definitions(pictures_bench PRIVATE
  IQTEST_CORPUS_DIR="${IQTEST_CORPUS_DIR}")
if(WIN32)
  # The C runtime is a DLL there: the counting allocator stands in for it through the linker.
  target_link_options(pictures_bench PRIVATE
    -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free)
endif()
if(IQTEST_WITH_QT)
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  target_link_libraries(pictures_bench PRIVATE Qt6::Gui)
  target_compile_definitions(pictures_bench PRIVATE IQTEST_BENCH_QT)
endif()
