# Run by `cmake --install` (and cpack): writes the menu entry with the program's installed path in
# Exec and installs it. Set before: SCRUB_DESKTOP_ID, SCRUB_DESKTOP_TEMPLATE, SCRUB_DESKTOP_BINDIR
# and SCRUB_DESKTOP_APPS (GNUInstallDirs' folders, relative to the prefix or absolute).
foreach(dir BINDIR APPS)
  if(NOT IS_ABSOLUTE "${SCRUB_DESKTOP_${dir}}")
    set(SCRUB_DESKTOP_${dir} "${CMAKE_INSTALL_PREFIX}/${SCRUB_DESKTOP_${dir}}")
  endif()
endforeach()
set(exec "${SCRUB_DESKTOP_BINDIR}/scrubtopia")
# A path with a character the entry's Exec key reserves goes in double quotes, with ", `, $ and \
# escaped inside them; the entry's own string escaping then doubles every backslash.
if(NOT exec MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" SCRUB_DESKTOP_EXEC "${exec}")
if(SCRUB_DESKTOP_EXEC MATCHES "[\n\r\t%]")
  message(FATAL_ERROR "The program's install path cannot stand in a desktop entry: ${SCRUB_DESKTOP_BINDIR}")
endif()
# Written beside the build's own files would leave them owned by whoever installs (root for a
# `sudo cmake --install`), so the entry is made in a temporary folder of its own.
string(RANDOM LENGTH 12 tag)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(staging "$ENV{TMPDIR}/scrub-desktop-${tag}")
else()
  set(staging "/tmp/scrub-desktop-${tag}")
endif()
configure_file("${SCRUB_DESKTOP_TEMPLATE}" "${staging}/${SCRUB_DESKTOP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${SCRUB_DESKTOP_APPS}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${staging}/${SCRUB_DESKTOP_ID}.desktop")
file(REMOVE_RECURSE "${staging}")
