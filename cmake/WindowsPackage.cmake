# build-windows/iqtest-windows.zip: the program, the sample questions drawn by the native build and
# the read-mes, in one folder `iqtest/`.
set(IQTEST_SAMPLE_IMAGELIB "" CACHE PATH "Folder of sample question pictures to pack with the program")
if(NOT IQTEST_SAMPLE_IMAGELIB)
  return()
endif()
set(readmes ${PROJECT_SOURCE_DIR}/docs/windows/README-ru.txt
            ${PROJECT_SOURCE_DIR}/docs/windows/README-en.txt)
set(zip ${CMAKE_BINARY_DIR}/iqtest-windows.zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:iqtest> -DIMAGELIB=${IQTEST_SAMPLE_IMAGELIB}
          "-DREADMES=${readmes}" -DWORK=${CMAKE_BINARY_DIR}/package -DZIP=${zip}
          -P ${CMAKE_CURRENT_LIST_DIR}/PackZip.cmake
  DEPENDS iqtest ${readmes} ${CMAKE_CURRENT_LIST_DIR}/PackZip.cmake
          ${IQTEST_SAMPLE_IMAGELIB}/qwe1.jpg ${IQTEST_SAMPLE_IMAGELIB}/qwe40.jpg
  COMMENT "Packing iqtest-windows.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})
