# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the three kinds of executables besides the programs themselves. Each
# takes SOURCES and LIBS, and optionally DEFINITIONS (compile definitions), INCLUDES
# (private include folders), DEPENDS (targets that must be built first, such as a
# runtime folder the executable reads) and LINK_OPTIONS.

# The environment of every test: no display, no sound card, windows at their own size
# whatever the desktop's scale, and the programs' own texts whatever the desktop's
# language (a test of a translation sets its language itself).
set(MF_TEST_ENVIRONMENT
    "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;MF_WINDOW_SCALE=1"
    "LC_ALL=C.UTF-8;LANGUAGE=")

function(_mf_executable name)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS;DEFINITIONS;INCLUDES;DEPENDS;LINK_OPTIONS" ${ARGN})
  add_executable(${name} ${E_SOURCES})
  target_link_libraries(${name} PRIVATE ${E_LIBS})
  target_link_options(${name} PRIVATE ${E_LINK_OPTIONS})
  if(E_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${E_DEFINITIONS})
  endif()
  if(E_INCLUDES)
    target_include_directories(${name} PRIVATE ${E_INCLUDES})
  endif()
  if(E_DEPENDS)
    add_dependencies(${name} ${E_DEPENDS})
  endif()
endfunction()

# mf_test(NAME ... [QT] [PREFIX p]): a test executable registered with CTest under
# the headless environment. GoogleTest cases are discovered one by one (linked with
# gtest_main); a Qt Test program (QT, with AUTOMOC) is registered as one test.
function(mf_test name)
  cmake_parse_arguments(T "QT" "PREFIX" "" ${ARGN})
  _mf_executable(${name} ${T_UNPARSED_ARGUMENTS})
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${MF_TEST_ENVIRONMENT}")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}"
      PROPERTIES ENVIRONMENT "${MF_TEST_ENVIRONMENT}")
  endif()
endfunction()

# mf_fuzz_target(NAME ...): a libFuzzer target, built only in the fuzz preset (clang).
# Everything else there is compiled with fuzzer-no-link.
function(mf_fuzz_target name)
  if(MF_FUZZ)
    _mf_executable(${name} ${ARGN} LINK_OPTIONS -fsanitize=fuzzer)
  endif()
endfunction()

# mf_benchmark(NAME ...): a Google Benchmark executable.
function(mf_benchmark name)
  if(MF_BENCH)
    _mf_executable(${name} ${ARGN} LIBS benchmark::benchmark)
  endif()
endfunction()
