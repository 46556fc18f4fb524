# Fails when the key to the names in docs/architecture.md misses a screen, names one that is
# gone, or leaves a screen route out. The screens are the headers of src/ (the platform aside)
# whose names end in "ViewController", "Controller" or "VC" (a digit may follow), each a row
# "| `<name>` |"; a cell named "...CVC" is a row of the records' table, so it counts too. Every
# route of ScreenRoutes.h ("extern Route<...> <name>;") and every "make...ViewController" maker
# stands in the key as `<name>`. Every row of the screens' table names a header of src/.
#
#     cmake -DSOURCE_DIR=src -DPAGE=docs/architecture.md -P tests/CheckNameKey.cmake

cmake_minimum_required(VERSION 3.16)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
get_filename_component(PAGE "${PAGE}" ABSOLUTE)

file(READ "${PAGE}" page)
set(failures "")

file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h")
foreach(header IN LISTS headers)
  if(header MATCHES "^platform/")
    continue()
  endif()
  get_filename_component(name "${header}" NAME_WE)
  if(name MATCHES "(ViewController|Controller|VC)[0-9]*$")
    string(FIND "${page}" "| `${name}` |" at)
    if(at EQUAL -1)
      list(APPEND failures "no row for ${header}")
    endif()
  endif()
endforeach()

file(READ "${SOURCE_DIR}/common/screens/ScreenRoutes.h" routes)
string(REGEX MATCHALL "extern Route<[^;]*> [A-Za-z]+|Screen make[A-Za-z]+ViewController\\("
       declared "${routes}")
foreach(declaration IN LISTS declared)
  string(REGEX REPLACE "^.* ([A-Za-z]+)\\(?$" "\\1" route "${declaration}")
  string(FIND "${page}" "`${route}`" at)
  if(at EQUAL -1)
    list(APPEND failures "no screen has the route ${route}")
  endif()
endforeach()

string(FIND "${page}" "### Screens" from)
string(FIND "${page}" "### Records and helpers" to)
if(from EQUAL -1 OR to EQUAL -1)
  list(APPEND failures "no \"### Screens\" and \"### Records and helpers\" tables")
else()
  math(EXPR length "${to} - ${from}")
  string(SUBSTRING "${page}" ${from} ${length} screens)
  string(REGEX MATCHALL "\n\\| `[A-Za-z_0-9]+` \\|" rows "${screens}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n\\| `([A-Za-z_0-9]+)` \\|$" "\\1" name "${row}")
    file(GLOB_RECURSE found "${SOURCE_DIR}/*/${name}.h")
    if(NOT found)
      list(APPEND failures "the key names ${name}, which has no header")
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The key to the names in ${PAGE}:\n  ${text}")
endif()
message(STATUS "The key to the names lists every screen and route")
