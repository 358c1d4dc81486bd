# The one way to register a test.
#
#   pomrel_add_test(NAME name
#                   COMMAND program [argument...]
#                   LABELS label...
#                   TIMEOUT seconds
#                   [SCREEN WxHxD | XORG CONFIG_NAME | WESTON]
#                   [PULSEAUDIO | PIPEWIRE]
#                   [EACH_CASE]
#                   [ENVIRONMENT variable=value...]
#                   [PROPERTIES property value...])
#
# COMMAND's program is a target of this project or a script. LABELS say which
# group a test belongs to (scripts/test selects by them); TIMEOUT is how long
# it may run. SCREEN runs it on its own Xvfb display of that size
# (scripts/with-xvfb) and adds the label x11; XORG on its own Xorg server
# with real display modes, from scripts/xorg/CONFIG_NAME.conf
# (scripts/with-xorg), and adds x11 and xorg; WESTON on the XWayland server
# of its own weston (scripts/with-weston), and adds x11 and wayland. PULSEAUDIO runs it, on that display, beside a PulseAudio server of
# its own with a null sink (scripts/with-pulseaudio), and adds pulseaudio.
# EACH_CASE registers every case of a GoogleTest program as a test of its
# own, named name.Suite.Case, each run in a fresh process: for programs whose
# cases each need the process's state as it is at start. PROPERTIES are
# further CTest properties (fixtures, resource locks). Every test runs in the
# binary folder it is registered in.

include(GoogleTest)

set(POMREL_WITH_XVFB ${CMAKE_SOURCE_DIR}/scripts/with-xvfb)
set(POMREL_WITH_XORG ${CMAKE_SOURCE_DIR}/scripts/with-xorg)
set(POMREL_WITH_WESTON ${CMAKE_SOURCE_DIR}/scripts/with-weston)
set(POMREL_WITH_PULSEAUDIO ${CMAKE_SOURCE_DIR}/scripts/with-pulseaudio)
set(POMREL_WITH_PIPEWIRE ${CMAKE_SOURCE_DIR}/scripts/with-pipewire)

function(pomrel_add_test)
  cmake_parse_arguments(ARG "EACH_CASE;WESTON;PULSEAUDIO;PIPEWIRE" "NAME;TIMEOUT;SCREEN;XORG"
                        "COMMAND;LABELS;ENVIRONMENT;PROPERTIES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_COMMAND OR NOT ARG_LABELS OR NOT ARG_TIMEOUT)
    message(FATAL_ERROR "pomrel_add_test needs NAME, COMMAND, LABELS and TIMEOUT")
  endif()
  set(labels ${ARG_LABELS})
  set(launcher "")
  if(ARG_SCREEN)
    list(APPEND labels x11)
    set(launcher ${POMREL_WITH_XVFB} --screen ${ARG_SCREEN})
  elseif(ARG_XORG)
    list(APPEND labels x11 xorg)
    set(launcher ${POMREL_WITH_XORG} ${ARG_XORG})
  elseif(ARG_WESTON)
    list(APPEND labels x11 wayland)
    set(launcher ${POMREL_WITH_WESTON})
  endif()
  if(ARG_PULSEAUDIO)
    list(APPEND labels pulseaudio)
    list(APPEND launcher ${POMREL_WITH_PULSEAUDIO})
  elseif(ARG_PIPEWIRE)
    list(APPEND labels pipewire)
    list(APPEND launcher ${POMREL_WITH_PIPEWIRE})
  endif()
  list(REMOVE_DUPLICATES labels)
  list(POP_FRONT ARG_COMMAND program)
  # Property values that are lists keep their items apart through the
  # property list: each ";" inside a value is escaped.
  string(REPLACE ";" "\\;" labels_value "${labels}")
  set(properties LABELS "${labels_value}" TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
  if(ARG_ENVIRONMENT)
    string(REPLACE ";" "\\;" environment_value "${ARG_ENVIRONMENT}")
    list(APPEND properties ENVIRONMENT "${environment_value}")
  endif()

  if(ARG_EACH_CASE)
    if(NOT TARGET ${program})
      message(FATAL_ERROR "pomrel_add_test(${ARG_NAME}): EACH_CASE needs a program target")
    endif()
    if(launcher)
      set_property(TARGET ${program} PROPERTY CROSSCOMPILING_EMULATOR ${launcher})
    endif()
    # The cases are listed when the tests run, so that listing them needs
    # nothing the build does not have (a display, for one).
    gtest_discover_tests(${program}
      TEST_PREFIX "${ARG_NAME}."
      EXTRA_ARGS ${ARG_COMMAND}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
    return()
  endif()

  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${launcher} ${program} ${ARG_COMMAND}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
  if(ARG_ENVIRONMENT)
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# The end-to-end cases of the given scripts and where each runs. A case is a
# shell function case_NAME with a line "# runs on: PLACE..." just above it;
# this sets POMREL_E2E_<PLACE> to the cases that run on PLACE, in the order
# the scripts define them. The folders that register the cases read those
# lists, so a case is named in its script only.
set(POMREL_E2E_PLACES xvfb xorg xorg_without_800x600 xorg_openbox xorg_xfwm4 weston pulseaudio
    pulseaudio_alone pipewire pipewire_alone reliability lsan wine wine_xorg
    wine_xorg_without_800x600 wine_xorg_openbox wine_pulseaudio wine_pipewire)

function(pomrel_read_e2e_cases)
  foreach(place ${POMREL_E2E_PLACES})
    set(cases_${place} "")
  endforeach()
  foreach(script ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    file(STRINGS ${script} lines REGEX "^(# runs on:.*|case_[a-z0-9_]+\\(\\).*)$")
    set(places "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^# runs on:(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" places)
        string(REGEX REPLACE "[ \t]+" ";" places "${places}")
      elseif(line MATCHES "^case_([a-z0-9_]+)\\(\\)")
        set(case ${CMAKE_MATCH_1})
        if(NOT places)
          message(FATAL_ERROR "${script}: case_${case} has no \"# runs on:\" line above it")
        endif()
        foreach(place ${places})
          if(NOT place IN_LIST POMREL_E2E_PLACES)
            message(FATAL_ERROR "${script}: case_${case} runs on an unknown place: ${place}")
          endif()
          list(APPEND cases_${place} ${case})
        endforeach()
        set(places "")
      endif()
    endforeach()
  endforeach()
  foreach(place ${POMREL_E2E_PLACES})
    set(POMREL_E2E_${place} ${cases_${place}} PARENT_SCOPE)
  endforeach()
endfunction()

# Registers every case that runs on PLACE as the test PREFIXcase: SCRIPT is
# run with the case's name, and the further arguments go to pomrel_add_test
# as they stand (the script's own arguments, then SCREEN, LABELS and so on).
function(pomrel_add_e2e_cases place prefix script)
  foreach(case ${POMREL_E2E_${place}})
    pomrel_add_test(NAME ${prefix}${case} COMMAND ${script} ${case} ${ARGN})
  endforeach()
endfunction()
