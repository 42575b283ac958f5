# SPDX-License-Identifier: GPL-3.0-or-later
# Runtime folders: build/<preset>/run/GAME holds a game's data exactly as
# assets/GAME lays it out, its executable, the engine libraries where the game
# loads them from, and the files the game writes. Files the player changed
# (records, settings) are newer than the asset copies and are kept.

set(MF_RUN_DIR ${CMAKE_BINARY_DIR}/run)

# Installed, each game keeps the same tree split by kind, all relative to the prefix
# so the tree can be moved: its launcher in games/, its data (the working folder it
# runs in) in share/games/COLLECTION/GAME, its executable and engine libraries in
# lib/games/COLLECTION/GAME with the shared core one level up. The engine libraries
# are still opened from the working folder: a relative link there leads to each.
set(MF_COLLECTION minefield-collection)
set(MF_INSTALL_GAMES games)
set(MF_INSTALL_DATA share/games/${MF_COLLECTION})
set(MF_INSTALL_LIB lib/games/${MF_COLLECTION})

# Each program's desktop id: its menu entry, its icon.
set(MF_DESKTOP_ID_cryptfield org.minefieldcollection.Cryptfield)
set(MF_DESKTOP_ID_sparkfuse org.minefieldcollection.Sparkfuse)
set(MF_DESKTOP_ID_krt org.minefieldcollection.Krt)
set(MF_DESKTOP_ID_krt_zodud org.minefieldcollection.KrtZodud)
set(MF_DESKTOP_ID_minebot org.minefieldcollection.Minebot)
set(MF_DESKTOP_ID_loco_z47 org.minefieldcollection.LocoZ47)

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
  _mf_install_game(${game} ${RT_EXECUTABLE} "${RT_LIBRARIES}")
  _mf_program_icon(${game} ${RT_EXECUTABLE})
endfunction()

# common::ProgramIcon() of the program: its 64 px icon, built in.
function(_mf_program_icon game exe)
  set(png ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/64x64/apps/${MF_DESKTOP_ID_${game}}.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
  file(READ ${png} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${game}_icon.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Made by the build from ${MF_DESKTOP_ID_${game}}.png.
#include \"common/program_icon.h\"

namespace common {

std::string_view ProgramIcon() {
  static constexpr unsigned char kPng[] = {${bytes}};
  return {reinterpret_cast<const char*>(kPng), sizeof kPng};
}

}  // namespace common
")
  target_sources(${exe} PRIVATE ${source})
endfunction()

function(_mf_install_game game exe libraries)
  set(data ${MF_INSTALL_DATA}/${game})
  set(lib ${MF_INSTALL_LIB}/${game})
  if(EXISTS ${CMAKE_SOURCE_DIR}/assets/${game})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${game}/ DESTINATION ${data})
  else()
    install(DIRECTORY DESTINATION ${data})
  endif()
  set_target_properties(${exe} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS ${exe} RUNTIME DESTINATION ${lib})
  foreach(entry IN LISTS libraries)
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 target)
    list(GET parts 1 rel)
    get_filename_component(reldir ${rel} DIRECTORY)
    get_filename_component(name ${rel} NAME)
    get_target_property(output ${target} OUTPUT_NAME)
    if(NOT name STREQUAL "lib${output}.so")
      message(FATAL_ERROR "${game} opens ${rel}, but ${target} builds lib${output}.so")
    endif()
    install(TARGETS ${target} LIBRARY DESTINATION ${lib}/${reldir})
    # From the data folder up to the prefix, then down to the library.
    set(up "")
    string(REPLACE "/" ";" steps "${data}/${rel}")
    list(LENGTH steps depth)
    math(EXPR depth "${depth} - 1")
    foreach(i RANGE 1 ${depth})
      string(APPEND up "../")
    endforeach()
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data}/${rel}\")
      get_filename_component(dir \"\${link}\" DIRECTORY)
      file(MAKE_DIRECTORY \"\${dir}\")
      file(CREATE_LINK \"${up}${lib}/${rel}\" \"\${link}\" SYMBOLIC)")
  endforeach()
  set(MF_GAME ${game})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/launcher.sh.in
                 ${CMAKE_BINARY_DIR}/launchers/${game} @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${game} DESTINATION ${MF_INSTALL_GAMES})
endfunction()
