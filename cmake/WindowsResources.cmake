# iqtest_windows_resources(TARGET DESCRIPTION): an exe's version resource, icon group and
# application manifest, compiled by windres into the exe, and its DLL search limited to the system
# folder before anything else runs. DESCRIPTION is the Russian file
# description Explorer and the task manager show. Calling it again for a target does nothing.
enable_language(RC)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsProduct.cmake)
set(IQTEST_WINDOW_ICON_ICO "" CACHE FILEPATH
    "Icon group of the exes, drawn from the window icon by the native build (export_window_icon)")

set(iqtest_resources_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
cmake_path(ABSOLUTE_PATH iqtest_resources_dir NORMALIZE)

find_program(IQTEST_DLLTOOL NAMES ${IQTEST_MINGW_TRIPLET}-dlltool dlltool REQUIRED)

# iqtest_delay_loaded(NAME DLL): the target delayed_NAME, linked instead of the import library
# NAME of a system DLL outside the KnownDLLs list, so that the DLL is loaded at its first call,
# after the exe has limited the search to the system folder (system-dlls-only.cpp), not by the
# loader at start-up along the default search order, which begins beside the exe; or of one that
# start-up need not wait for, as COM is for screen readers only. Its functions
# are those the import library names; its data (interface ids) come from elsewhere (uuid), and
# what the import library defines itself (mingw's GDI+ caches) from it, after the delayed ones.
function(iqtest_delay_loaded name dll)
  if(TARGET delayed_${name})
    return()
  endif()
  find_library(import NAMES lib${name}.a ${name} NO_CACHE REQUIRED)
  execute_process(COMMAND ${CMAKE_NM} -g ${import} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+" functions "${symbols}")
  list(TRANSFORM functions REPLACE "^__imp_" "")
  list(FILTER functions EXCLUDE REGEX "^(IID|LIBID|CLSID|GUID)_")
  list(REMOVE_DUPLICATES functions)
  list(JOIN functions "\n" exports)
  set(out ${CMAKE_BINARY_DIR}/delay-loaded)
  file(MAKE_DIRECTORY ${out})
  file(WRITE ${out}/${name}.def "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
  execute_process(COMMAND ${IQTEST_DLLTOOL} --input-def ${out}/${name}.def --dllname ${dll}
                          --output-delaylib ${out}/lib${name}-delayed.a COMMAND_ERROR_IS_FATAL ANY)
  add_library(delayed_${name} INTERFACE)
  target_link_libraries(delayed_${name} INTERFACE ${out}/lib${name}-delayed.a delayimp ${import})
endfunction()

iqtest_delay_loaded(ole32 ole32.dll)
iqtest_delay_loaded(oleaut32 OLEAUT32.dll)
iqtest_delay_loaded(oleacc OLEACC.dll)
iqtest_delay_loaded(uxtheme UxTheme.dll)
iqtest_delay_loaded(gdiplus gdiplus.dll)

function(iqtest_windows_resources target description)
  get_target_property(done ${target} IQTEST_WINDOWS_RESOURCES)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES IQTEST_WINDOWS_RESOURCES ON)

  get_target_property(IQTEST_RC_NAME ${target} OUTPUT_NAME)
  if(NOT IQTEST_RC_NAME)
    set(IQTEST_RC_NAME ${target})
  endif()
  set(IQTEST_RC_DESCRIPTION "${description}")
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
            ${PROJECT_VERSION_TWEAK})
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN parts "." IQTEST_RC_VERSION_DOTS)
  list(JOIN parts "," IQTEST_RC_VERSION_COMMAS)
  # The libjpeg-turbo the exes link statically, as its own configuration header names it.
  set(IQTEST_RC_COMMENTS "")
  foreach(dir ${JPEG_INCLUDE_DIRS} ${JPEG_INCLUDE_DIR})
    if(EXISTS ${dir}/jconfig.h)
      file(STRINGS ${dir}/jconfig.h line REGEX "^#define[ \t]+LIBJPEG_TURBO_VERSION[ \t]")
      if(line MATCHES "LIBJPEG_TURBO_VERSION[ \t]+([0-9.]+)")
        set(IQTEST_LIBJPEG_TURBO_VERSION ${CMAKE_MATCH_1} PARENT_SCOPE)
        set(IQTEST_RC_COMMENTS "Собрано с libjpeg-turbo ${CMAKE_MATCH_1}")
        break()
      endif()
    endif()
  endforeach()

  set(out ${CMAKE_BINARY_DIR}/resources/${IQTEST_RC_NAME})
  set(IQTEST_RC_MANIFEST ${out}.manifest)
  set(depends ${IQTEST_RC_MANIFEST})
  if(IQTEST_WINDOW_ICON_ICO)
    set(IQTEST_RC_ICON_LINE "1 ICON \"${IQTEST_WINDOW_ICON_ICO}\"")
    list(APPEND depends ${IQTEST_WINDOW_ICON_ICO})
  else()
    set(IQTEST_RC_ICON_LINE "")
  endif()
  configure_file(${iqtest_resources_dir}/iqtest.manifest.in ${IQTEST_RC_MANIFEST} @ONLY)
  configure_file(${iqtest_resources_dir}/resources.rc.in ${out}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}.rc ${iqtest_resources_dir}/system-dlls-only.cpp)
  set_source_files_properties(${out}.rc TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
