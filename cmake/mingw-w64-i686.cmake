# Cross-builds the plug-ins as 32-bit x86 Windows DLLs with Debian's
# mingw-w64 compiler (package g++-mingw-w64-i686-posix). The posix-thread
# variant is the one whose C++ library has std::thread.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
#
# Test programs run under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(NYM_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${NYM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NYM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NYM_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NYM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(NYM_WINE wine)
if(NYM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NYM_WINE})
endif()
