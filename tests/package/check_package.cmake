# Builds the pilot's zip with CPack into a work folder, unpacks it and checks what a pilot gets:
# the module (exports and resources checked as for the built one), the programs, the example
# turnpoint file, and the pages with every picture they show.
#   cmake -DCPACK=... -DBINARY_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -DOBJDUMP=...
#         -DWRESTOOL=... -DFORMAT=... -DPROGRAMS=kolvex-sim,... -DPAGES=guide,...
#         [-DEXPAT_COPYING=PATH, when a program contains expat]
#         [-DCHECK_IMPORTS=ON, for the 32-bit module: its size and imports]
#         -P check_package.cmake
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "," ";" PAGES "${PAGES}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(
  COMMAND ${CPACK} --config ${BINARY_DIR}/CPackConfig.cmake -G ZIP
          -D CPACK_OUTPUT_FILE_PREFIX=${WORK_DIR} -D CPACK_PACKAGE_DIRECTORY=${WORK_DIR}/cpack
  WORKING_DIRECTORY ${BINARY_DIR} OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
file(GLOB zips ${WORK_DIR}/kolvex-*.zip)
list(LENGTH zips count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no single zip:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${WORK_DIR}/unpacked
                RESULT_VARIABLE status)
get_filename_component(top ${zips} NAME_WLE)
set(root ${WORK_DIR}/unpacked/${top})
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY ${root})
  message(FATAL_ERROR "${zips} does not unpack into ${top}/")
endif()

set(failures "")
foreach(file kolvex.gau KOL-VEX.dat README.txt demo.bat demo-window.bat window.png
             examples/demo.scenario examples/benalla/KOL-VEX.dat examples/benalla/task.scenario)
  if(NOT EXISTS ${root}/${file})
    list(APPEND failures "${file} is missing")
  endif()
endforeach()
foreach(program IN LISTS PROGRAMS)
  if(NOT EXISTS ${root}/${program}.exe)
    list(APPEND failures "${program}.exe is missing")
  endif()
endforeach()
if(EXPAT_COPYING AND NOT EXISTS ${root}/expat-COPYING.txt)
  list(APPEND failures "expat-COPYING.txt is missing: kolvex-tp.exe contains expat")
endif()
# The first flight leads the README, and its .bat files name the files that are there.
file(READ ${root}/README.txt readme_text)
string(FIND "${readme_text}" "\r\n\r\nTRY IT FIRST\r\n" try_first)
string(FIND "${readme_text}" "\r\n" first_line_end)
if(NOT try_first EQUAL first_line_end)
  list(APPEND failures "README.txt does not open with TRY IT FIRST")
endif()
foreach(bat demo.bat demo-window.bat)
  if(EXISTS ${root}/${bat})
    file(READ ${root}/${bat} bat_text)
    string(REGEX MATCH "examples\\\\[a-z.]+" named "${bat_text}")
    string(REPLACE "\\" "/" named "${named}")
    if(named STREQUAL "" OR NOT EXISTS ${root}/${named})
      list(APPEND failures "${bat} runs a scenario that is not in the zip: '${named}'")
    endif()
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${root}/KOL-VEX.dat
                        ${SOURCE_DIR}/examples/KOL-VEX.dat RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  list(APPEND failures "KOL-VEX.dat is not the example turnpoint file")
endif()
foreach(page IN LISTS PAGES)
  if(NOT EXISTS ${root}/${page}.html)
    list(APPEND failures "${page}.html is missing")
    continue()
  endif()
  file(READ ${root}/${page}.html html)
  if(html MATCHES "href=\"[^\":]*\\.md[\"#]")
    list(APPEND failures "${page}.html links to a Markdown page")
  endif()
  # The pages are for pilots, who have the zip and not the source tree: a path or scenario they
  # name must be one the zip holds.
  string(REGEX MATCHALL "(docs|tests|tools|examples|build|cmake)/[^ \"<]*|\\./kolvex[^ <]*|[A-Za-z_./-]+\\.scenario"
               source_paths "${html}")
  foreach(source_path IN LISTS source_paths)
    get_filename_component(named ${source_path} NAME)
    file(GLOB_RECURSE in_zip ${root}/*/${named} ${root}/${named})
    if(NOT source_path MATCHES "/" AND in_zip)
      continue()
    endif()
    list(APPEND failures "${page}.html names the source path or build command ${source_path}")
  endforeach()
  string(REGEX MATCHALL "<img src=\"[^\"]+\"" images "${html}")
  foreach(image IN LISTS images)
    string(REGEX REPLACE "<img src=\"([^\"]+)\"" "\\1" image "${image}")
    if(NOT EXISTS ${root}/${image})
      list(APPEND failures "${page}.html shows ${image}, which is not in the zip")
    endif()
  endforeach()
endforeach()

# The module inside: the same checks as for the one the build leaves.
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DMODULE=${root}/kolvex.gau
                        -DFORMAT=${FORMAT} -P ${SOURCE_DIR}/tests/gauge/check_exports.cmake
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  list(APPEND failures "kolvex.gau: ${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DWRESTOOL=${WRESTOOL} -DMODULE=${root}/kolvex.gau
                        -DWORK_DIR=${WORK_DIR}/resources
                        -P ${SOURCE_DIR}/tests/resources/check_resources.cmake
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  list(APPEND failures "kolvex.gau: ${out}")
endif()

# What a pilot unpacks is stripped, and the 32-bit module small and loadable on the simulators'
# Windows (its bitmaps alone take 156 KB).
foreach(binary kolvex.gau ${PROGRAMS})
  set(file ${root}/${binary})
  if(NOT binary STREQUAL "kolvex.gau")
    set(file ${root}/${binary}.exe)
  endif()
  if(EXISTS ${file})
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump)
    if(NOT dump MATCHES "symbols stripped")
      list(APPEND failures "${binary} is not stripped")
    endif()
  endif()
endforeach()
if(CHECK_IMPORTS)
  file(SIZE ${root}/kolvex.gau module_bytes)
  if(module_bytes GREATER 327680)
    list(APPEND failures "kolvex.gau takes ${module_bytes} bytes, more than 320 KB")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DMODULE=${root}/kolvex.gau
                          -P ${SOURCE_DIR}/tests/gauge/check_imports.cmake
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failures "kolvex.gau: ${out}")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${zips}:\n  ${text}")
endif()
message(STATUS "${top}.zip holds the module, the programs, the example file and the pages")
