# The download a pilot unpacks (./kolvex package): the module, the emulator and the turnpoint
# tool when they are built, the example turnpoint file, and the pilot's pages as HTML with their
# pictures, zipped by CPack. Included by the top-level CMakeLists.txt after every target.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KOLVEX_PACKAGE_SYSTEM win32)
else()
  set(KOLVEX_PACKAGE_SYSTEM win64)
endif()

# The pages, converted from Markdown with cmark-gfm (Debian: cmark-gfm), links between them
# turned to the HTML files.
find_program(KOLVEX_CMARK NAMES cmark-gfm REQUIRED)
set(KOLVEX_PAGES guide)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/turnpoint-file.md)
  list(APPEND KOLVEX_PAGES turnpoint-file)
endif()
set(html_files "")
foreach(page IN LISTS KOLVEX_PAGES)
  set(html ${CMAKE_BINARY_DIR}/pages/${page}.html)
  add_custom_command(
    OUTPUT ${html}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${KOLVEX_CMARK} -DINPUT=${PROJECT_SOURCE_DIR}/docs/${page}.md
            -DOUTPUT=${html} -P ${PROJECT_SOURCE_DIR}/cmake/markdown_to_html.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page}.md ${PROJECT_SOURCE_DIR}/cmake/markdown_to_html.cmake
    COMMENT "Converting docs/${page}.md to HTML"
    VERBATIM)
  list(APPEND html_files ${html})
endforeach()
add_custom_target(kolvex_pages ALL DEPENDS ${html_files})

# A first flight before any panel file: the demo in the console and in a window, with Windows
# line ends. Both run in the zip's folder, where KOL-VEX.dat is.
string(CONCAT demo_bat
  "@echo off\r\n"
  "rem The demo flight, task A of the example KOL-VEX.dat, the face printed as it changes.\r\n"
  "cd /d \"%~dp0\"\r\n"
  "kolvex-sim.exe --watch --speedup 60 examples\\demo.scenario\r\n"
  "pause\r\n")
file(WRITE ${CMAKE_BINARY_DIR}/pages/demo.bat "${demo_bat}")
string(CONCAT demo_window_bat
  "@echo off\r\n"
  "rem The demo flight in the instrument's window, at ten times real time (+ and - change it).\r\n"
  "cd /d \"%~dp0\"\r\n"
  "kolvex-sim.exe --window --speed 10 examples\\demo.scenario\r\n")
file(WRITE ${CMAKE_BINARY_DIR}/pages/demo-window.bat "${demo_window_bat}")

# A first word for whoever unpacks it, with Windows line ends.
string(CONCAT readme
  "Brelvund KOL-VEX ${PROJECT_VERSION}, the glider pilot's navigation computer as a panel gauge "
  "for FS98 and FS2000.\r\n\r\n"
  "TRY IT FIRST\r\n\r\n"
  "Double-click demo-window.bat: the instrument opens in a window of its own (window.png shows "
  "it) and flies the demo flight, task A of the example KOL-VEX.dat, at ten times real time. "
  "Click its six buttons or use the keys shown below the face: O is ON, G is GO, the arrow keys "
  "are the arrow buttons; P pauses, + and - change the pace. demo.bat flies the same in the "
  "console, printing the face as it changes.\r\n\r\n"
  "Fly it yourself: kolvex-sim.exe --window --fly starts a free flight at the home point of "
  "KOL-VEX.dat (the arrow keys turn and change speed; A, W, S and D are then the arrow "
  "buttons).\r\n\r\n"
  "A real flight: examples\\benalla holds a turnpoint file for Benalla (Victoria, Australia) and "
  "task.scenario, which flies task A on a flight log of 27 December 2009. The log is not in the "
  "zip: put an IGC log of that flight into examples\\benalla as flight.igc, then in that folder "
  "run ..\\..\\kolvex-sim.exe --window --speed 30 task.scenario (any IGC log replays with "
  "kolvex-sim.exe --window --replay FILE.igc).\r\n\r\n"
  "Open guide.html: installing kolvex.gau and KOL-VEX.dat, the panel.cfg lines, and every page "
  "of the instrument.\r\n\r\n"
  "kolvex.gau    the gauge: into the simulator's Gauges folder\r\n"
  "KOL-VEX.dat   an example turnpoint file: into the simulator's main folder\r\n"
  "kolvex-sim.exe  plays the simulator's panel system for the gauge, for trying it without "
  "the simulator (kolvex-sim --help)\r\n"
  "kolvex-tp.exe   checks a KOL-VEX.dat as the instrument reads it, makes one from SeeYou .cup "
  "or GPX waypoints, measures task legs (turnpoint-file.html, kolvex-tp --help)\r\n")
file(WRITE ${CMAKE_BINARY_DIR}/pages/README.txt "${readme}")

install(TARGETS kolvex LIBRARY DESTINATION . RUNTIME DESTINATION .)
foreach(program kolvex-sim kolvex-tp)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/examples/KOL-VEX.dat ${html_files}
              ${CMAKE_BINARY_DIR}/pages/README.txt DESTINATION .)
# The first flight: the scenarios, the Benalla turnpoint file, their .bat files and the window's
# picture the README and the guide show.
install(FILES ${CMAKE_BINARY_DIR}/pages/demo.bat ${CMAKE_BINARY_DIR}/pages/demo-window.bat
              ${PROJECT_SOURCE_DIR}/docs/window.png DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.scenario DESTINATION examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/benalla/KOL-VEX.dat
              ${PROJECT_SOURCE_DIR}/examples/benalla/task.scenario DESTINATION examples/benalla)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide DESTINATION . FILES_MATCHING PATTERN "*.png")
if(TARGET kolvex-tp AND EXISTS "${KOLVEX_EXPAT_COPYING}")
  install(FILES ${KOLVEX_EXPAT_COPYING} DESTINATION . RENAME expat-COPYING.txt)
endif()

set(CPACK_GENERATOR ZIP)
# The module and the programs go out without their symbol tables.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_NAME kolvex)
set(CPACK_PACKAGE_VENDOR Brelvund)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kolvex-${PROJECT_VERSION}-${KOLVEX_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
