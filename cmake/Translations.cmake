# SPDX-License-Identifier: GPL-3.0-or-later
# Translations of a program's texts: GAME/po/LANG.po, gettext catalogues whose msgids are
# the program's own texts, compiled by msgfmt into LANG/LC_MESSAGES/DOMAIN.mo under
# build/<preset>/run/locale (beside the runtime folders, where
# common::i18n::TreeLocaleFolder finds them) and installed in share/locale, which an
# installed program finds relative to its data folder (common::i18n::LocaleFolders).
#
# Run as a script (cmake -DMSGFMT=... -DPO=... -P Translations.cmake) it is the test of one
# catalogue: well-formed, and every entry translated, none fuzzy.

set(MF_INSTALL_LOCALE share/locale)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${PO}
    RESULT_VARIABLE failed ERROR_VARIABLE statistics)
  string(STRIP "${statistics}" statistics)
  # The statistics are the last line, after any warnings.
  string(REGEX REPLACE "^.*\n" "" statistics "${statistics}")
  if(failed OR NOT statistics MATCHES "^[0-9]+ translated messages?\\.$")
    message(FATAL_ERROR "${PO}: ${statistics}\n"
      "every entry must be translated, and none fuzzy")
  endif()
  message(STATUS "${PO}: ${statistics}")
  return()
endif()

find_program(MF_MSGFMT msgfmt REQUIRED)

# The installed share/locale seen from an installed game's data folder (the folder it runs
# in), for common::i18n::LocaleFolders.
file(RELATIVE_PATH MF_LOCALE_FROM_DATA /prefix/${MF_INSTALL_DATA}/game /prefix/${MF_INSTALL_LOCALE})

# mf_translations(DOMAIN [RUNTIME game] [FONTS font ...]): every po/LANG.po of the calling
# folder, compiled for the runtime folder of `game` (DOMAIN by default; call it after that
# game's mf_runtime) and installed, with a test of each. FONTS (paths from the source root:
# .zfi or .ofi descriptions, .nfa tables) are the fonts the program draws its texts with;
# the build fails when a translation needs a character one of them lacks.
function(mf_translations domain)
  cmake_parse_arguments(TR "" "RUNTIME" "FONTS" ${ARGN})
  if(NOT TR_RUNTIME)
    set(TR_RUNTIME ${domain})
  endif()
  if(NOT TARGET run_${TR_RUNTIME})
    message(FATAL_ERROR "mf_translations(${domain}): call it after mf_runtime(${TR_RUNTIME})")
  endif()
  file(GLOB catalogues CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/*.po)
  set(fonts "")
  foreach(font IN LISTS TR_FONTS)
    list(APPEND fonts ${CMAKE_SOURCE_DIR}/${font})
  endforeach()
  set(outputs "")
  foreach(po IN LISTS catalogues)
    get_filename_component(lang ${po} NAME_WE)
    set(dir ${MF_RUN_DIR}/locale/${lang}/LC_MESSAGES)
    set(mo ${dir}/${domain}.mo)
    set(check "")
    set(check_deps "")
    if(fonts)
      set(check COMMAND mf_check_glyphs ${mo}.new ${fonts})
      set(check_deps mf_check_glyphs ${fonts})
    endif()
    # Made under another name and renamed once checked, so a failed check fails every
    # build until it is mended.
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${MF_MSGFMT} --check --statistics -o ${mo}.new ${po}
      ${check}
      COMMAND ${CMAKE_COMMAND} -E rename ${mo}.new ${mo}
      DEPENDS ${po} ${check_deps}
      COMMENT "Compiling the ${lang} translation of ${domain}" VERBATIM)
    list(APPEND outputs ${mo})
    install(FILES ${mo} DESTINATION ${MF_INSTALL_LOCALE}/${lang}/LC_MESSAGES)
    add_test(NAME i18n.${domain}.${lang}
      COMMAND ${CMAKE_COMMAND} -DMSGFMT=${MF_MSGFMT} -DPO=${po}
              -P ${CMAKE_SOURCE_DIR}/cmake/Translations.cmake)
  endforeach()
  add_custom_target(${domain}_translations ALL DEPENDS ${outputs})
  add_dependencies(run_${TR_RUNTIME} ${domain}_translations)
endfunction()
