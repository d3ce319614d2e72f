# nalv_add_test(NAME SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
#
# One GoogleTest executable per call. Each test case becomes its own CTest test, so `ctest -j`
# spreads them over the cores. Tests labelled "threads" also make up the TSan run of ./test.
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

function(nalv_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${T_TIMEOUT})
  # The discovered tests get their labels from a file of our own that CTest reads after the
  # discovery's: a list-valued property would not survive being passed through the discovery.
  if(T_LABELS)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
         "foreach(test IN LISTS ${name}_TESTS)\n"
         "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABELS}\")\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY NALV_THREADED_TESTS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY NALV_ALL_TESTS ${name})
endfunction()

# Called once at the end of the top-level list: targets that build just the tests of one run.
function(nalv_finish_tests)
  get_property(threaded GLOBAL PROPERTY NALV_THREADED_TESTS)
  get_property(all GLOBAL PROPERTY NALV_ALL_TESTS)
  add_custom_target(threaded_tests)
  if(threaded)
    add_dependencies(threaded_tests ${threaded})
  endif()
  add_custom_target(all_tests)
  if(all)
    add_dependencies(all_tests ${all})
  endif()
endfunction()
