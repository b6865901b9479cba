# Checks that object code computes with no x87 instruction: no arithmetic, comparison, square
# root, trigonometry, rounding or integer conversion on the x87 unit. Loads and stores (fld, fst,
# fstp), as the 32-bit calling convention needs to return a double, and the control and
# environment instructions of the floating-point guard are allowed.
#
#   cmake -DOBJDUMP=PATH -DOBJECTS=a.obj,b.obj -P check_no_x87.cmake
string(REPLACE "," ";" OBJECTS "${OBJECTS}")
set(arithmetic "f(add|sub|subr|mul|div|divr)[lsp]?|fi(add|sub|subr|mul|div|divr|com|comp)[lsq]?")
string(APPEND arithmetic "|fi(ld|st|stp|sttp)[lsq]*|fu?comi?p{0,2}[ls]?|ftst|fxam|fsqrt|fsin|fcos")
string(APPEND arithmetic "|fsincos|fptan|fpatan|f2xm1|fyl2x(p1)?|fscale|fprem1?|frndint|fchs")
string(APPEND arithmetic "|fabs|fxtract")
set(found "")
set(objects 0)
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                  OUTPUT_VARIABLE code RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${object}")
  endif()
  math(EXPR objects "${objects} + 1")
  string(REGEX MATCHALL "\t(${arithmetic})[ \t\r\n]" instructions "${code}")
  if(instructions)
    string(REGEX REPLACE "[ \t\r\n]" "" instructions "${instructions}")
    list(REMOVE_DUPLICATES instructions)
    list(JOIN instructions " " instructions)
    string(APPEND found "  ${object}: ${instructions}\n")
  endif()
endforeach()
if(objects EQUAL 0)
  message(FATAL_ERROR "no object to check")
endif()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "x87 arithmetic in:\n${found}")
endif()
message(STATUS "${objects} objects: no x87 arithmetic")
