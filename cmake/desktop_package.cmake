# The desktop's side of an installed game: the menu entry, the icons, the AppStream metadata that
# software centres show, and the .deb that cpack builds from the same install rules.
set(CORVANE_APP_ID "org.corvane.Corvane")
set(CORVANE_DESKTOP_FILE "${CMAKE_SOURCE_DIR}/packaging/linux/${CORVANE_APP_ID}.desktop")
set(CORVANE_METAINFO_FILE "${CMAKE_BINARY_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/packaging/linux/${CORVANE_APP_ID}.metainfo.xml" "${CORVANE_METAINFO_FILE}" @ONLY)
install(FILES "${CORVANE_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CORVANE_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 192 512)
  install(FILES "${CMAKE_SOURCE_DIR}/assets/icons/corvane-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${CORVANE_APP_ID}.png")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY corvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Corvane developers <corvane@localhost>")
# The libraries' package names come from dpkg-shlibdeps (dpkg-dev), as Debian's own packages do.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
