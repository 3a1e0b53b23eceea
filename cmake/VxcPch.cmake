# Precompiled headers. Most of a clean build's time went into parsing the same headers again in
# every file: the standard library, nlohmann json, fmt, GoogleTest, and above the
# engine the records and services most screens include. Each set below is precompiled once, by a
# small object library of its own, and every target of its layer reuses it. A set only holds
# headers of the layers its users link, so what it declares is always there at link time.
# Configure with -DVXC_PCH=OFF to check that every file includes what it uses.

option(VXC_PCH "Precompile the heavy library headers" ON)

set(VXC_PCH_STD
  <algorithm> <array> <chrono> <cstddef> <cstdint> <exception> <filesystem> <functional> <map>
  <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <thread> <tuple>
  <type_traits> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)

# The engine and the JSON mapping: what core, the client's records and services and the scripted
# player are built on.
set(VXC_PCH_ENGINE
  engine/Engine.h engine/GameObject.h engine/Scene.h engine/Templates.h engine/RectTransform.h
  engine/Task.h engine/Event.h engine/Log.h engine/Routine.h
  engine/ui/Button.h engine/ui/Image.h engine/ui/Text.h
  platform/json/Mapper.h)

# The records, state, screens and server client that the scenes above the client use.
set(VXC_PCH_GAME
  core/records/AlienData.h core/gamedata/GameStatusData.h core/gamedata/BattleArenaData.h
  core/gamedata/DailyTaskData.h core/gamedata/TimeData.h core/match/MatchState.h
  core/state/LocalDataStorage.h core/screens/BaseScreen.h core/screens/ScreenTemplates.h
  core/screens/ScreenManager.h core/screens/Popup.h
  client/api/APIManager.h)

# Not cpp-httplib: the resolver headers it brings define DELETE, which BaseService::Method names.
set(VXC_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>
  tests/support/EngineFixture.h tests/support/LoopbackServer.h)
set(VXC_PCH_TEST_GAME tests/support/ClientScenes.h tests/core/state/StateFixture.h)

# vxc_pch_set(<set> LINK <libraries whose usage requirements the set's users share>
#             HEADERS <headers...>)
function(vxc_pch_set set)
  cmake_parse_arguments(arg "" "" "LINK;HEADERS" ${ARGN})
  if(NOT VXC_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${set}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header's own translation unit.\n")
  endif()
  add_library(vxc_pch_${set} OBJECT ${source})
  target_include_directories(vxc_pch_${set} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(vxc_pch_${set} PRIVATE ${arg_LINK})
  set(headers)
  foreach(header ${arg_HEADERS})
    if(header MATCHES "^<")
      list(APPEND headers ${header})
    else()
      list(APPEND headers ${CMAKE_SOURCE_DIR}/${header})
    endif()
  endforeach()
  target_precompile_headers(vxc_pch_${set} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY VXC_PCH_LINK_${set} ${arg_LINK})
endfunction()

# vxc_pch_use(<set> <targets...>): targets that do not exist in this configuration are skipped.
# Each set's LINK libraries must be ones its users may link.
function(vxc_pch_use set)
  if(NOT VXC_PCH)
    return()
  endif()
  # A precompiled header is used only with the macros it was made with (FMT_SHARED and the
  # like), so each user takes the usage requirements of the set's libraries.
  get_property(links GLOBAL PROPERTY VXC_PCH_LINK_${set})
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM vxc_pch_${set})
      target_link_libraries(${target} PRIVATE ${links})
    endif()
  endforeach()
endfunction()

# ccache caches files built with a precompiled header only when told that its macros and times
# may be trusted.
if(VXC_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
