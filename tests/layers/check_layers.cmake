# Every include of ours in a folder of the table names a folder the table allows it: the gauge's
# layers include only themselves and the layers below them, the bitmap program and the emulator
# only what they need of the bottom layers.
#
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake

# Folder | the folders its includes may name.
set(allowed_core core)
set(allowed_host host core)
set(allowed_database database host core)
set(allowed_navigation navigation database host core)
set(allowed_selection selection navigation database host core)
set(allowed_cycle cycle selection navigation database host core)
set(allowed_interface interface cycle selection navigation database host core)
set(allowed_gauge gauge interface cycle selection navigation database host core)
# The bitmap program draws the face from its layout alone.
set(allowed_resources core)
# The emulator reaches the gauge only through the module it loads.
set(allowed_tools/emulator tools/emulator host core)
set(folders core host database navigation selection cycle interface gauge resources
            tools/emulator)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P check_layers.cmake")
endif()

set(faults "")
set(checked 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
      set(permitted FALSE)
      foreach(target IN LISTS allowed_${folder})
        string(LENGTH "${target}/" length)
        string(SUBSTRING "${path}" 0 ${length} start)
        if(start STREQUAL "${target}/")
          set(permitted TRUE)
        endif()
      endforeach()
      if(NOT permitted)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        list(APPEND faults "${shown} includes \"${path}\", but ${folder}/ may include only ${allowed_${folder}}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the layer order:\n${text}")
endif()
message(STATUS "${checked} sources include only what their layer allows")
