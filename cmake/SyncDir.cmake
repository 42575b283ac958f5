# SPDX-License-Identifier: GPL-3.0-or-later
# Copies SRC into DST: new files and files newer in SRC; never deletes, and
# never replaces a file that changed in DST after it was copied.
if(NOT EXISTS ${SRC})
  file(MAKE_DIRECTORY ${DST})
  return()
endif()
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f IN LISTS files)
  if(NOT EXISTS ${DST}/${f} OR ${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    get_filename_component(d ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${d})
    file(COPY ${SRC}/${f} DESTINATION ${d})
  endif()
endforeach()
