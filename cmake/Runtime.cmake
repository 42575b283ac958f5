# Runtime folders: build/<preset>/run/GAME holds a game's data exactly as
# assets/GAME lays it out, its executable, the engine libraries where the game
# loads them from, and the files the game writes. Files the player changed
# (records, settings) are newer than the asset copies and are kept.

set(MF_RUN_DIR ${CMAKE_BINARY_DIR}/run)

# mf_runtime(GAME EXECUTABLE target [LIBRARIES target=relative/path ...])
function(mf_runtime game)
  cmake_parse_arguments(RT "" "EXECUTABLE" "LIBRARIES" ${ARGN})
  set(dst ${MF_RUN_DIR}/${game})
  set(cmds
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets/${game} -DDST=${dst}
            -P ${CMAKE_SOURCE_DIR}/cmake/SyncDir.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${RT_EXECUTABLE}> ${dst}/)
  set(deps ${RT_EXECUTABLE})
  foreach(entry IN LISTS RT_LIBRARIES)
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 lib)
    list(GET parts 1 rel)
    get_filename_component(reldir ${rel} DIRECTORY)
    list(APPEND cmds
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dst}/${reldir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${lib}> ${dst}/${rel})
    list(APPEND deps ${lib})
  endforeach()
  add_custom_target(run_${game} ALL ${cmds} DEPENDS ${deps} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY MF_RUNTIMES ${game})
endfunction()
