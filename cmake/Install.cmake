# What `cmake --install` lays out and what `cpack` packs (a Debian package):
#
#   bin/kestrel
#   share/kestrel/content/...                       the game's content, fonts included
#   share/applications/<id>.desktop                 the desktop entry
#   share/metainfo/<id>.metainfo.xml                AppStream metadata
#   share/icons/hicolor/NxN/apps/<id>.png           the icon (tools/icons/build_app_icon.py)
#   share/icons/hicolor/scalable/apps/<id>.svg
#   share/doc/kestrel/{LICENSE,CHANGELOG.md,icon-LICENSE.txt}
#
# The installed game reads its content from ../share/kestrel/content beside its own
# folder (engine/content/resources.cpp), so the prefix can be anywhere.
include(GNUInstallDirs)

# The desktop's name for the game: the desktop entry, the icon and the metadata share it.
set(KESTREL_APP_ID "io.github.kestrelgame.kestrel")
# The day the version in project() was released (the metadata's release entry).
set(KESTREL_RELEASE_DATE "2027-01-04")

set(KESTREL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
configure_file(${KESTREL_PACKAGING_DIR}/kestrel.desktop.in ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.desktop @ONLY)
configure_file(${KESTREL_PACKAGING_DIR}/kestrel.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrel/content)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB KESTREL_ICON_SIZES RELATIVE ${KESTREL_PACKAGING_DIR}/icons/hicolor ${KESTREL_PACKAGING_DIR}/icons/hicolor/*)
foreach(size IN LISTS KESTREL_ICON_SIZES)
  install(FILES ${KESTREL_PACKAGING_DIR}/icons/hicolor/${size}/kestrel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME ${KESTREL_APP_ID}.png)
endforeach()
install(FILES ${KESTREL_PACKAGING_DIR}/icons/kestrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KESTREL_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${KESTREL_PACKAGING_DIR}/icons/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME icon-LICENSE.txt)

# The Debian package. Its dependencies are worked out from the binary by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge-and-fight game")
set(CPACK_PACKAGE_DESCRIPTION "Kestrel is a single-player merge-and-fight game: buy units, merge equal ones into
stronger ones on a grid, and send them into battle.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kestrel developers <maintainers@kestrel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
