# Fails when a file of src/ includes across the layers:
#   platform -> platform only; net -> net, platform; common -> common, net, platform;
#   a feature area (account, home, rewards, community, personal, app) -> itself, net, common,
#   platform, and another area's screen header only (a name ending in "Controller.h" or "VC.h").
# Includes without a folder name the file's own folder. Exceptions stand in the allow-list, one
# "<area> <included path>" a line.
#
#     cmake -DSOURCE_DIR=src -DALLOW_LIST=tests/layering-allow.txt -P tests/CheckLayering.cmake

cmake_minimum_required(VERSION 3.16)

set(areas account home rewards community personal app)
set(allowed_platform platform)
set(allowed_net net platform)
set(allowed_common common net platform)

set(allowed_pairs "")
if(EXISTS "${ALLOW_LIST}")
  file(STRINGS "${ALLOW_LIST}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([a-z]+) +([^ #]+)")
      list(APPEND allowed_pairs "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "^([^/]+)/")
    continue() # main.cpp sits above every layer
  endif()
  set(layer "${CMAKE_MATCH_1}")
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${include}")
    if(NOT path MATCHES "^([^/]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(layer IN_LIST areas)
      set(ok FALSE)
      if(target STREQUAL layer OR target IN_LIST allowed_common)
        set(ok TRUE)
      elseif(target IN_LIST areas AND path MATCHES "(Controller|VC)\\.h$")
        set(ok TRUE)
      elseif("${layer} ${path}" IN_LIST allowed_pairs)
        set(ok TRUE)
      endif()
    elseif(DEFINED allowed_${layer})
      set(ok FALSE)
      if(target IN_LIST allowed_${layer} OR "${layer} ${path}" IN_LIST allowed_pairs)
        set(ok TRUE)
      endif()
    else()
      set(ok FALSE)
    endif()
    if(NOT ok)
      list(APPEND faults "src/${file} includes ${path}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
