# Every file of the gauge that keeps writable records has a reset for tests beside them, and the
# instrument's reset (gauge/test_reset.cpp) calls it; only the files of the records the host
# writes (the exported records, the module variables, the clock it hands over, the face) keep
# theirs for the host to set.
#
#   cmake -DNM=nm -DLIBRARY=libkolvex_gauge.a -DRESET_SOURCE=gauge/test_reset.cpp
#         -P check_test_reset.cmake

cmake_minimum_required(VERSION 3.25)

set(host_records module.cpp.o services.cpp.o clock.cpp.o face.cpp.o)

execute_process(COMMAND ${NM} --format=sysv --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${LIBRARY}")
endif()
file(READ ${RESET_SOURCE} reset_source)

string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(object "")
set(faults "")
set(objects_seen 0)
macro(finish_object)
  if(object AND records AND NOT object IN_LIST host_records)
    if(NOT reset)
      list(JOIN records ", " shown)
      list(APPEND faults "${object} keeps ${shown} but has no reset_..._for_tests")
    else()
      string(FIND "${reset_source}" "${reset}();" called)
      if(called EQUAL -1)
        list(APPEND faults "${object}: the instrument's reset does not call ${reset}")
      endif()
    endif()
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^Symbols from .*\\[(.*)\\]:")
    finish_object()
    set(object ${CMAKE_MATCH_1})
    set(records "")
    set(reset "")
    math(EXPR objects_seen "${objects_seen} + 1")
  elseif(line MATCHES "^([^|]*[^ |]) *\\|[^|]*\\|[^|]*\\|[^|]*\\|[^|]*\\|[^|]*\\|(.*)$")
    set(name "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    if(section MATCHES "^\\.text" AND name MATCHES "(^|::)(reset_[a-z_]*_for_tests)\\(\\)$")
      set(reset ${CMAKE_MATCH_2})
    elseif(section MATCHES "^\\.(data|bss|data\\.rel|data\\.rel\\.local)$"
           AND NOT name MATCHES "^(__|\\.|DW\\.ref)")
      list(APPEND records "${name}")
    endif()
  endif()
endforeach()
finish_object()

if(objects_seen EQUAL 0)
  message(FATAL_ERROR "no objects in ${LIBRARY}")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "records the reset for tests misses:\n${text}")
endif()
message(STATUS "${objects_seen} objects: every kept record has its reset")
