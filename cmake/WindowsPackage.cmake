# build-windows/iqtest-windows.zip and build-windows/iqtest-VERSION-x64.msi: the exes, the sample
# questions drawn by the native build, the read-mes (and, with the authoring tool, its example
# test), packed once into one folder `iqtest/` that both carry. The exes and the installer are
# signed when IQTEST_SIGN_PFX is set in the build's environment (packaging/windows/sign-files).
set(IQTEST_SAMPLE_IMAGELIB "" CACHE PATH "Folder of sample question pictures to pack with the program")
if(NOT IQTEST_SAMPLE_IMAGELIB)
  return()
endif()
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(sign ${windows_dir}/sign-files)

set(programs $<TARGET_FILE:iqtest>)
set(program_targets iqtest)
set(example "")
if(TARGET iqtest-author)
  list(APPEND programs $<TARGET_FILE:iqtest-author> $<TARGET_FILE:iqtest-author-console>)
  list(APPEND program_targets iqtest-author iqtest-author-console)
  set(example ${PROJECT_SOURCE_DIR}/docs/example-test)
endif()

# The read-mes name the version and the libjpeg-turbo built in.
set(README_RU_AUTHOR "  Чтобы провести тест на своих вопросах, положите свою папку imagelib в папку, из которой
  запускаете программу (или замените картинки в imagelib, сохранив их имена).
")
set(README_EN_AUTHOR "  To give it your own questions, put your own imagelib folder into the folder you start the
  program in (or replace the pictures in imagelib, keeping their names).
")
if(TARGET iqtest-author)
  string(APPEND README_RU_AUTHOR "  Свои вопросы можно написать в любом текстовом редакторе и превратить в картинки программой
  iqtest-author.exe: перетащите файл вопросов на iqtest-author.exe или наберите в командной строке
      iqtest-author вопросы.txt ПАПКА
  Она запишет ПАПКА\\imagelib\\qwe1.jpg ... qwe40.jpg и лист ответов ПАПКА\\ответы.txt, сама ставя каждый
  верный ответ туда, где его ждёт встроенный ключ. Образец с пояснениями - example-test\\questions.txt.
  Двойной щелчок по iqtest-author.exe открывает окно выбора файла вопросов.
  Файл вопросов - обычный текст в кодировке UTF-8 (в Блокноте: «Сохранить как», «Кодировка:
  UTF-8»); программа читает его и с меткой порядка байтов, и без неё, с концами строк и Windows,
  и Unix. Лист ответов она пишет для Блокнота: UTF-8 с меткой порядка байтов, концы строк Windows.
  Установленный образец лежит в «Program Files», где писать нельзя: скопируйте папку example-test
  к себе (например, в «Документы») и правьте копию.
")
  string(APPEND README_EN_AUTHOR "  Your own questions can be written in any text editor and turned into pictures by
  iqtest-author.exe: drop the questions file on iqtest-author.exe, or type
      iqtest-author questions.txt FOLDER
  It writes FOLDER\\imagelib\\qwe1.jpg ... qwe40.jpg and the answer sheet FOLDER\\ответы.txt, putting each
  right answer where the built-in key expects it. An example with comments: example-test\\questions.txt.
  Double-clicking iqtest-author.exe opens a dialog to choose the questions file.
  A questions file is plain text in UTF-8 (in Notepad: "Save as", "Encoding: UTF-8"); the tool
  reads it with or without a byte-order mark, with Windows or Unix line ends. It writes the answer
  sheet for Notepad: UTF-8 with a byte-order mark, Windows line ends.
  The installed example lies in Program Files, which cannot be written to: copy the example-test
  folder to a folder of your own (Documents, say) and edit the copy.
")
endif()
set(readmes "")
foreach(language ru en)
  configure_file(${PROJECT_SOURCE_DIR}/docs/windows/README-${language}.txt
                 ${CMAKE_BINARY_DIR}/readme/README-${language}.txt @ONLY)
  list(APPEND readmes ${CMAKE_BINARY_DIR}/readme/README-${language}.txt)
endforeach()

set(work ${CMAKE_BINARY_DIR}/package)
set(zip ${CMAKE_BINARY_DIR}/iqtest-windows.zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${programs}" -DIMAGELIB=${IQTEST_SAMPLE_IMAGELIB}
          "-DREADMES=${readmes}" "-DEXAMPLE=${example}" -DSIGN=${sign} -DWORK=${work} -DZIP=${zip}
          -P ${CMAKE_CURRENT_LIST_DIR}/PackZip.cmake
  DEPENDS ${program_targets} ${readmes} ${CMAKE_CURRENT_LIST_DIR}/PackZip.cmake ${sign}
          ${IQTEST_SAMPLE_IMAGELIB}/qwe1.jpg ${IQTEST_SAMPLE_IMAGELIB}/qwe40.jpg
  COMMENT "Packing iqtest-windows.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})

if(NOT IQTEST_WINDOW_ICON_ICO)
  message(STATUS "No installer: IQTEST_WINDOW_ICON_ICO names no icon for its uninstall entry")
  return()
endif()
set(IQTEST_MSI ${CMAKE_BINARY_DIR}/${IQTEST_MSI_NAME})
file(GLOB wizard_tables ${windows_dir}/wizard/*.idt)
add_custom_command(
  OUTPUT ${IQTEST_MSI}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${work}/iqtest -DVERSION=${PROJECT_VERSION}
          -DICON=${IQTEST_WINDOW_ICON_ICO} -DTEMPLATE=${windows_dir}/iqtest.wxs.in -DMSI=${IQTEST_MSI}
          -P ${CMAKE_CURRENT_LIST_DIR}/PackMsi.cmake
  COMMAND ${sign} ${IQTEST_MSI}
  DEPENDS ${zip} ${windows_dir}/iqtest.wxs.in ${CMAKE_CURRENT_LIST_DIR}/PackMsi.cmake
          ${wizard_tables}
          ${CMAKE_CURRENT_LIST_DIR}/WindowsProduct.cmake ${IQTEST_WINDOW_ICON_ICO}
  COMMENT "Building ${IQTEST_MSI_NAME}"
  VERBATIM)
add_custom_target(windows_msi ALL DEPENDS ${IQTEST_MSI})
# Packed once, before the installer reads the packed folder.
add_dependencies(windows_msi windows_zip)
