# Cross-building for 64-bit Windows with Debian's mingw-w64. The posix thread model, because
# GoogleTest needs std::mutex; everything linked statically, so that the programs import only the
# system DLLs; tests and test discovery run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(IQTEST_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${IQTEST_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IQTEST_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${IQTEST_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# The folder of the cross-built dependencies (libjpeg-turbo, GoogleTest) is searched before the
# compiler's own sysroot; nothing of the build machine is found.
set(CMAKE_FIND_ROOT_PATH /usr/${IQTEST_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Optimised as the native build is (-O2; GCC 12 at -O3 warns falsely about vector copies), stripped.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the C compiler for a Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the C++ compiler for a Release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

find_program(IQTEST_WINE NAMES wine wine64)
if(IQTEST_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${IQTEST_WINE})
endif()
