# kavo_add_test(<name> LABEL <unit|service|desktop|ui> SOURCES ... LIBS ... [HARNESS])
#
# One GoogleTest executable; its cases are listed by ctest before the run.
# HARNESS runs the executable under scripts/desktop-harness (Xvfb, openbox,
# private D-Bus with keyring, PulseAudio). With KAVO_UNIT_ONLY only unit
# tests are added.
find_package(GTest REQUIRED)
include(GoogleTest)

function(kavo_add_test name)
  cmake_parse_arguments(T "HARNESS" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "kavo_add_test(${name}): LABEL is required")
  endif()
  if(KAVO_UNIT_ONLY AND NOT T_LABEL STREQUAL "unit")
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Screenshots of every test go to one folder for a person to look at.
  target_compile_definitions(${name} PRIVATE
    KAVO_SCREENSHOTS_DIR="${CMAKE_BINARY_DIR}/screenshots")
  if(T_HARNESS)
    # The harness is started once for the whole executable.
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/desktop-harness $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
