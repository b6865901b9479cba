# kolvex-sim's cockpit: flown legs, IGC replay, the face in the terminal and as a picture,
# interactive use. Included by tools/CMakeLists.txt after the kolvex-sim target.
add_library(kolvex_cockpit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/flight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/igc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flight_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interactive.cpp)
target_link_libraries(kolvex_cockpit PUBLIC kolvex_panel_host kolvex_tp)
if(NOT WIN32)
  # Pictures: PNG through libpng, the console font through zlib (Debian: libpng-dev).
  find_package(PNG REQUIRED)
  find_package(ZLIB REQUIRED)
  target_link_libraries(kolvex_cockpit PRIVATE PNG::PNG ZLIB::ZLIB)
  # Maps of the flight: cairo, antialiased lines and text (Debian: libcairo2-dev).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
  target_link_libraries(kolvex_cockpit PRIVATE PkgConfig::CAIRO)
endif()
target_link_libraries(kolvex-sim PRIVATE kolvex_cockpit)
