# Checks that a built module holds none of the resets for tests (functions named *_for_tests):
# they serve the tests' library and are left out of the module's link.
#   cmake -DNM=nm -DFILE=kolvex.so -P check_no_test_resets.cmake           (ELF)
#   cmake -DOBJDUMP=objdump -DFILE=kolvex.gau -P check_no_test_resets.cmake (PE, unstripped)
if(NM)
  execute_process(COMMAND ${NM} --defined-only ${FILE} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE status)
else()
  # Symbols of sections the link dropped stay in a PE symbol table, in section 0.
  execute_process(COMMAND ${OBJDUMP} -t ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  string(REGEX REPLACE "[^\n]*\\(sec  0\\)[^\n]*\n" "" symbols "${symbols}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${FILE}")
endif()
string(REGEX MATCHALL "[A-Za-z0-9_]*_for_tests[A-Za-z0-9_]*" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "${FILE} holds resets for tests:\n  ${found}")
endif()
message(STATUS "${FILE} holds no reset for tests")
