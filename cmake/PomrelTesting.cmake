# Helpers for registering tests.
#
#   pomrel_add_test(NAME target [LABELS ...])
#     a test binary that needs nothing but itself.
#   pomrel_add_x11_test(NAME target [SCREEN WxHxD] [LABELS ...])
#     a test binary run on its own Xvfb display (scripts/with-xvfb).

set(POMREL_WITH_XVFB ${CMAKE_SOURCE_DIR}/scripts/with-xvfb)

function(pomrel_add_test name target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    LABELS "unit;${ARG_LABELS}")
endfunction()

function(pomrel_add_x11_test name target)
  cmake_parse_arguments(ARG "" "SCREEN" "LABELS" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 800x600x16)
  endif()
  add_test(NAME ${name} COMMAND ${POMREL_WITH_XVFB} --screen ${ARG_SCREEN} $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    LABELS "x11;${ARG_LABELS}")
endfunction()
