# Checks that a 32-bit module imports nothing beyond what a gauge needs from the Windows the
# simulators run on (98 to 11): KERNEL32.dll and msvcrt.dll, and in them only the functions below,
# every one present since Windows 95.
#   cmake -DOBJDUMP=... -DMODULE=kolvex.gau -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_KERNEL32.dll
  # the clock
  GetTickCount
  # the C runtime's start-up and shut-down of a DLL: its locks, thread-local data, relocations
  # and the lookup of an unwinder it does not find
  DeleteCriticalSection EnterCriticalSection InitializeCriticalSection LeaveCriticalSection
  TlsGetValue Sleep VirtualProtect VirtualQuery GetLastError
  GetModuleHandleA GetProcAddress LoadLibraryA FreeLibrary)
set(allowed_msvcrt.dll
  # the turnpoint file and the companion files
  fopen fread fputs fwrite fclose setvbuf
  # texts and memory
  memchr memcmp memcpy memmove memset strlen strncmp
  # the C runtime's start-up and shut-down of a DLL
  __setusermatherr _amsg_exit _errno _initterm _iob _lock _unlock abort calloc free realloc
  vfprintf)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(count 0)
set(refused "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    set(dll ${CMAKE_MATCH_1})
    if(NOT DEFINED allowed_${dll})
      list(APPEND refused "${dll} (the whole library)")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@]*)")
    set(function ${CMAKE_MATCH_1})
    math(EXPR count "${count} + 1")
    if(DEFINED allowed_${dll} AND NOT function IN_LIST allowed_${dll})
      list(APPEND refused "${dll} ${function}")
    endif()
  elseif(line MATCHES "^[^\t]")
    set(dll "")
  endif()
endforeach()
if(refused)
  list(JOIN refused "\n  " refused)
  message(FATAL_ERROR "${MODULE} imports what a gauge does not need:\n  ${refused}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "no imports read from ${MODULE}: is it a module?")
endif()
message(STATUS "${MODULE}: ${count} imports, all from the gauge's list")
