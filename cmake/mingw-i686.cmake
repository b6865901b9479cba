# Cross-build for 32-bit Windows (the simulator loads 32-bit modules) with mingw-w64.
set(KOLVEX_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Doubles are computed in SSE2 registers, as in every other build, never on the x87 unit with
# its 80-bit intermediates and the host's precision setting. Code the host calls may find the
# stack aligned to 4 bytes only; the compiler realigns it where it needs more.
set(KOLVEX_I686_FLAGS "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_C_FLAGS_INIT "${KOLVEX_I686_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KOLVEX_I686_FLAGS}")
