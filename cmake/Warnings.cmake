# inward_warnings(target): the project's warning set; -Werror when INWARD_WERROR is on (CI).
function(inward_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    -Wcast-align -Wformat=2 -Wimplicit-fallthrough $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(INWARD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# inward_library(name SOURCES ... DEPS ...): a static library of one source folder.
function(inward_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  inward_warnings(${name})
endfunction()

# inward_test(name SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
function(inward_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    INWARD_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    INWARD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    INWARD_BINARY_DIR="${CMAKE_BINARY_DIR}")
  inward_warnings(${name})
  # Window runs draw with the software rasterizer, which otherwise starts a thread per core in every
  # game process: tests run side by side, so each keeps to two, as on the CI machine.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "LP_NUM_THREADS=2")
endfunction()

# inward_add_subfolders(): adds every subfolder of the current folder that has a CMakeLists.txt, so a
# new folder takes part without editing its parent.
function(inward_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
