# SPDX-License-Identifier: GPL-3.0-or-later
# ladlewise_folder_library(NAME [PUBLIC deps...] [PRIVATE deps...] [EXCLUDE
# files...]): a library of every .cpp in the folder (not in sub-folders) but
# the excluded ones. Each subsystem folder is one library target.
#
# Headers are included by their path under src/ ("protocol/request_channel.h"),
# but a target sees only its own folder and those of the targets it links:
# its include root in the build tree holds one link, to its own folder. So a
# new crossing between folders fails to build until it is declared here.
function(ladlewise_folder_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(_root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(_parent ${_root}/${_folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_folder} SYMBOLIC)
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(_excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${_root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
# ladlewise_test_folder(LABEL LOOP none|core|gui DEPS ... [ENV NAME=VALUE]):
# one test executable per *_test.cpp in the folder, each registered with
# CTest under the label. A test links only the layer it tests: the folder's
# DEPS, or, where the folder's CMakeLists sets <name>_DEPS before the call
# (e.g. own_refresh_test_DEPS), those instead. Every test gets the one test
# main (tests/support/test_main.cpp, compiled once per loop), which runs the
# Qt event loop without widgets (core), with them (gui) or not at all (none),
# the folder's support/*.cpp (compiled once per folder) and the test-support
# library. gtest_discover_tests passes its properties on as a flat list, so
# ENV holds one variable at most; the test main defaults QT_QPA_PLATFORM to
# offscreen.
function(ladlewise_test_folder label)
  cmake_parse_arguments(ARG "" "LOOP" "DEPS;ENV" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  file(GLOB _support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp")
  set(_loops none core gui)
  list(FIND _loops "${ARG_LOOP}" _loop)
  if(_loop EQUAL -1)
    message(FATAL_ERROR "ladlewise_test_folder(${label}): LOOP must be none, core or gui")
  endif()
  # The folder's own support files (support/*.cpp), compiled once for all
  # of its tests.
  set(_support_objects "")
  if(_support)
    add_library(${label}_test_folder_support OBJECT ${_support})
    target_include_directories(${label}_test_folder_support
      PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${label}_test_folder_support PRIVATE ${ARG_DEPS} ladlewise_test_support)
    set(_support_objects $<TARGET_OBJECTS:${label}_test_folder_support>)
  endif()
  foreach(_test ${_tests})
    get_filename_component(_name ${_test} NAME_WE)
    set(_target ${label}_${_name})
    set(_deps ${ARG_DEPS})
    if(DEFINED ${_name}_DEPS)
      set(_deps ${${_name}_DEPS})
    endif()
    add_executable(${_target} ${_test} $<TARGET_OBJECTS:ladlewise_test_main_${ARG_LOOP}>
                   ${_support_objects})
    target_include_directories(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${_target} PRIVATE ${_deps} ladlewise_test_support GTest::gtest GTest::gmock)
    if(_loop GREATER 0)
      target_link_libraries(${_target} PRIVATE ladlewise_platform_qt)
    endif()
    gtest_discover_tests(${_target}
      TEST_PREFIX "${label}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} ENVIRONMENT "${ARG_ENV}")
  endforeach()
endfunction()
