# ladlewise_folder_library(NAME folder DEPS ...): a library of every .cpp in the
# folder (not in sub-folders). Each subsystem folder is one library target.
function(ladlewise_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ladlewise_test_folder(LABEL DEPS ... [ENV NAME=VALUE]): one test executable
# per *_test.cpp in the folder, each registered with CTest under the label.
# gtest_discover_tests passes its properties on as a flat list, so ENV holds
# one variable at most; the test mains default QT_QPA_PLATFORM to offscreen.
function(ladlewise_test_folder label)
  cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  file(GLOB _support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp")
  foreach(_test ${_tests})
    get_filename_component(_name ${_test} NAME_WE)
    set(_target ${label}_${_name})
    add_executable(${_target} ${_test} ${_support})
    target_include_directories(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${_target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${_target}
      TEST_PREFIX "${label}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} ENVIRONMENT "${ARG_ENV}")
  endforeach()
endfunction()
