# The part both mingw-w64 toolchains share; each sets KOLVEX_MINGW_PROCESSOR (i686 or x86_64)
# before including it.
#
# The programs and tests are built by the POSIX thread model's compilers (GoogleTest needs its
# std::mutex); the module alone is compiled and linked by the Win32 thread model's, through
# cmake/win32-threads, so that no thread library can come into it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KOLVEX_MINGW_PROCESSOR})
set(kolvex_mingw_prefix ${KOLVEX_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${kolvex_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kolvex_mingw_prefix}-g++-posix)
set(KOLVEX_WIN32_THREADS_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/win32-threads)
set(CMAKE_RC_COMPILER ${kolvex_mingw_prefix}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${kolvex_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# ctest runs the Windows test programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
