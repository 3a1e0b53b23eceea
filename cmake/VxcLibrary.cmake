# One static library per folder (its own .cpp files, not those of sub-folders, unless
# RECURSE is given), and one GoogleTest executable per library, whose tests are named and
# labelled after the layer ("engine.", "platform.", ...), so `ctest -L engine` runs one layer.

# vxc_library(<name> <folder> [RECURSE])
function(vxc_library name folder)
  cmake_parse_arguments(arg "RECURSE" "" "" ${ARGN})
  set(glob GLOB)
  if(arg_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# vxc_test_executable(<tests sub-folder> <label> [RECURSE] <libraries...>)
function(vxc_test_executable folder label)
  cmake_parse_arguments(arg "RECURSE" "" "" ${ARGN})
  set(glob GLOB)
  if(arg_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target ${folder})
  set(target ${target}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} vxc_test_support GTest::gmock GTest::gtest_main)
  # What a test calls is built optimised; the test's own code gains nothing from -O2, which
  # took about a third more of its compile than -O1.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # Tests that do not choose a data directory of their own write under the build tree,
  # never into the user's home.
  gtest_discover_tests(${target}
    TEST_PREFIX "${label}."
    PROPERTIES LABELS ${label} ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data"
    DISCOVERY_TIMEOUT 60)
endfunction()
