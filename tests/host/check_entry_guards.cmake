# Checks that every function of the module the host can call (every definition marked
# KOLVEX_HOSTCALL or KOLVEX_EXPORT) opens with a FloatingPointGuard, so that none runs in the
# host's floating-point environment.
#
#   cmake -DSOURCE_DIR=DIR -DSOURCES=a.cpp,b.cpp -P check_entry_guards.cmake
string(REPLACE "," ";" SOURCES "${SOURCES}")
set(entries 0)
set(unguarded "")
foreach(source IN LISTS SOURCES)
  if(NOT IS_ABSOLUTE "${source}")
    set(source "${SOURCE_DIR}/${source}")
  endif()
  file(READ "${source}" text)
  # A definition: the marker, a name, the parameters, the body's opening brace, and the body up
  # to its first statement's semicolon (which would split the list) or closing brace.
  string(REGEX MATCHALL
         "KOLVEX_(HOSTCALL|EXPORT)[^;{}()]*\\([^;{}]*\\)[ \t\r\n]*{[^;}]*" definitions
         "${text}")
  foreach(definition IN LISTS definitions)
    math(EXPR entries "${entries} + 1")
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*\\(" name "${definition}")
    string(REGEX REPLACE "[ \t\r\n]*\\($" "" name "${name}")
    if(NOT definition MATCHES "{[ \t\r\n]*const[ \t\r\n]+(kolvex::)?FloatingPointGuard[ \t\r\n]+guard$")
      string(APPEND unguarded "  ${source}: ${name}\n")
    endif()
  endforeach()
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "no function the host calls was found in: ${SOURCES}")
endif()
if(NOT unguarded STREQUAL "")
  message(FATAL_ERROR "these functions the host calls do not open with "
                      "'const FloatingPointGuard guard;':\n${unguarded}")
endif()
message(STATUS "all ${entries} functions the host calls open with a FloatingPointGuard")
