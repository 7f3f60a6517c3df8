# Installation and the Debian package (cpack -G DEB).
#
# An installed program finds its win sound in <prefix>/share/varo next to its bin folder and
# keeps the user's history in the user's data folder, since it does not own its bin folder.
include(GNUInstallDirs)

install(TARGETS varo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET varo-results-server)
    install(TARGETS varo-results-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The command line lies beside varo: it finds the data folder from the folder of varo.
install(TARGETS varo-draws RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/yippee.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/varo)
# The desktop entry, the AppStream metadata and the icon share the component's id.
set(VARO_APP_ID de.morvelt.Varo)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${VARO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${VARO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/varo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VARO_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/varo-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VARO_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Morvelt)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tip helper for the football-pools selection bet 6 aus 45")
set(CPACK_PACKAGE_DESCRIPTION [=[
Morvelts Varo keeps the history of the draws of the weekly selection bet
6 aus 45 and brings it up to date from a results server. It shows
statistics of the draws as bar charts, computes up to twelve tips under
rules of the player's choice, checks them against any past draw and
searches the history for draws they would have won. It writes tip files
and a printable tip text. The program speaks German.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varo maintainers <varo@morvelt.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs themselves; Qt's window-system plugins and the German
# Qt texts are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, hicolor-icon-theme")
include(CPack)
