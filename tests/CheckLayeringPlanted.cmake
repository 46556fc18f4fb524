# Shows that the layering check fails on includes outside the layer table: copies src/ into
# WORK_DIR, plants one file per case that includes a folder its own may not (whatever the file
# is named), runs tests/CheckLayering.cmake on the copy and fails unless the check fails and
# names every planted include.
#
#     cmake -DSOURCE_DIR=src -DLAYERS=tests/layers.txt -DWORK_DIR=<scratch> \
#           -P tests/CheckLayeringPlanted.cmake

cmake_minimum_required(VERSION 3.16)

# "<planted file>|<included path>": a screen-named header of another area (once let through),
# each floor reaching up (a sub-folder of common/ included), and a folder the table does not
# name.
set(plantings
  "home/PlantedController.cpp|account/LoginViewController.h"
  "rewards/PlantedVC.h|personal/AvatarVC.h"
  "account/Planted.cpp|app/AppScreens.h"
  "common/lists/Planted.h|home/HomeLook.h"
  "common/widgets/Planted.cpp|common/screens/BaseViewController.h"
  "common/screens/Planted.h|common/lists/ListPager.h"
  "net/Planted.cpp|common/screens/BaseViewController.h"
  "platform/ui/Planted.cpp|net/Config.h"
  "crypto/Planted.cpp|platform/foundation/Json.h"
  "app/Planted.cpp|tests/Anything.h")

set(copy "${WORK_DIR}/planted")
file(REMOVE_RECURSE "${copy}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${copy}/src")
foreach(planting IN LISTS plantings)
  string(REPLACE "|" ";" parts "${planting}")
  list(GET parts 0 file)
  list(GET parts 1 path)
  file(WRITE "${copy}/src/${file}" "#pragma once\n\n#include \"${path}\"\n")
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${copy}/src -DLAYERS=${LAYERS}
    -P "${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${copy}")

if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with planted includes:\n${output}")
endif()
foreach(planting IN LISTS plantings)
  string(REPLACE "|" ";" parts "${planting}")
  list(GET parts 0 file)
  list(GET parts 1 path)
  string(FIND "${output}" "src/${file} includes ${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not name src/${file} including ${path}:\n${output}")
  endif()
endforeach()
message(STATUS "The check refused every planted include:\n${output}")
