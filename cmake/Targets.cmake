# mf_fuzz_target(NAME SOURCES ... LIBS ...): a libFuzzer target, built only in the
# fuzz preset (clang). Everything else there is compiled with fuzzer-no-link.
function(mf_fuzz_target name)
  if(NOT MF_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# mf_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark executable.
function(mf_benchmark name)
  if(NOT MF_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
