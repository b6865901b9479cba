# Cross-build for 64-bit Windows with mingw-w64. No simulator loads a 64-bit gauge: this build is
# a test vehicle, so that the Windows build of every test and program also runs under a
# 64-bit-only Wine, on machines whose kernel cannot execute 32-bit code. Its panel records are
# the 32-bit ones' fields with 8-byte pointers, a layout of our own.
set(KOLVEX_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
