# The desktop install (`cmake --install`, `cpack -G DEB`): the program, its assets, the menu entry,
# the icons in the hicolor sizes and the AppStream metainfo, each in its usual place.
include(GNUInstallDirs)
set(SCRUB_DESKTOP_ID com.scrubtopia.bathroomcleanup)
set(SCRUB_HOMEPAGE "https://scrubtopia.example/" CACHE STRING "The game's home page, for the package and its metainfo")
set(SCRUB_SCREENSHOTS "https://scrubtopia.example/screenshots" CACHE STRING
  "Where the metainfo's screenshots (docs/tidy-midway.png, basin-midway.png, final-scene.png) are served")
set(SCRUB_RELEASE_DATE 2027-01-04)
set(SCRUB_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The installed program looks for its assets from its own folder, wherever the prefix is.
file(RELATIVE_PATH installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/scrubtopia)
target_compile_definitions(scrub_app PRIVATE SCRUB_INSTALLED_ASSETS="${installed_assets}"
  SCRUB_DESKTOP_ID="${SCRUB_DESKTOP_ID}")
if(EMSCRIPTEN)
  return()
endif()

set(desktop ${CMAKE_SOURCE_DIR}/src/app/desktop)
set(icons ${CMAKE_BINARY_DIR}/desktop/icons)
add_executable(scrub_desktop_icon ${desktop}/icon.cpp)
target_link_libraries(scrub_desktop_icon PRIVATE scrub_options PkgConfig::SDL2)
set(icon_files ${icons}/scalable.svg)
foreach(size ${SCRUB_ICON_SIZES})
  list(APPEND icon_files ${icons}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND scrub_desktop_icon ${CMAKE_SOURCE_DIR}/assets/art ${icons} ${SCRUB_ICON_SIZES}
  DEPENDS scrub_desktop_icon ${CMAKE_SOURCE_DIR}/assets/art/duck.svg ${CMAKE_SOURCE_DIR}/assets/art/bubble.svg
  VERBATIM)
add_custom_target(scrub_desktop_icons ALL DEPENDS ${icon_files})
configure_file(${desktop}/scrubtopia.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${SCRUB_DESKTOP_ID}.metainfo.xml @ONLY)

install(TARGETS scrubtopia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/scrubtopia)
# The menu entry names the program by its installed path, known only when installing (a prefix
# given to `cmake --install --prefix` or the package's /usr): it need not be on PATH.
install(CODE "set(SCRUB_DESKTOP_ID ${SCRUB_DESKTOP_ID})
  set(SCRUB_DESKTOP_TEMPLATE \"${desktop}/scrubtopia.desktop.in\")
  set(SCRUB_DESKTOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(SCRUB_DESKTOP_APPS \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${desktop}/install_entry.cmake\")")
foreach(size ${SCRUB_ICON_SIZES})
  install(FILES ${icons}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${SCRUB_DESKTOP_ID}.png)
endforeach()
install(FILES ${icons}/scalable.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${SCRUB_DESKTOP_ID}.svg)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${SCRUB_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME scrubtopia)
set(CPACK_PACKAGE_VENDOR "The Scrubtopia team")
set(CPACK_PACKAGE_CONTACT "The Scrubtopia team <feedback@scrubtopia.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tidy up and wash a cartoon bathroom, a game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Scrubtopia2: drag the loose things of a cartoon bathroom to their places,
then wash the basin, the bath tub and the toilet with foam, brushes, showers, soap
and towels, and celebrate. Played with one finger or the mouse; no reading needed.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SCRUB_HOMEPAGE})
# The libraries from what the program links (dpkg-shlibdeps); the font is opened by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
include(CPack)
