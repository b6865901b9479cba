# The reference versions of the loader and the list builds and their comparison with the
# database's, for the tests and the fuzz target.
add_library(kolvex_database_oracle STATIC
  ${CMAKE_CURRENT_LIST_DIR}/database_oracle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compare.cpp)
target_link_libraries(kolvex_database_oracle PUBLIC kolvex_gauge)
