# The Debian package (`make deb`): CPack's DEB generator over exactly what `install` puts under
# the prefix, plus what a package owes its system: a manual page, a copyright file and a
# changelog, compressed as Debian keeps them. Included from the top CMakeLists after the install
# rules; the Makefile configures a build folder of its own with prefix /usr and binaries in games/.

# Man page and changelog are installed compressed (gzip -9n: no name or time stamp inside, so
# the package is reproducible).
find_program(TW_GZIP gzip REQUIRED)
set(TW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
configure_file(${TW_PACKAGING_DIR}/thrustwick.6 ${CMAKE_BINARY_DIR}/packaging/thrustwick.6 @ONLY)
set(TW_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/thrustwick.6.gz)
set(TW_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${TW_MAN_PAGE}
  COMMAND ${TW_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/thrustwick.6 > ${TW_MAN_PAGE}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/thrustwick.6 VERBATIM)
add_custom_command(OUTPUT ${TW_CHANGELOG}
  COMMAND ${TW_GZIP} -9nc ${TW_PACKAGING_DIR}/changelog > ${TW_CHANGELOG}
  DEPENDS ${TW_PACKAGING_DIR}/changelog VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${TW_MAN_PAGE} ${TW_CHANGELOG})

install(FILES ${TW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TW_PACKAGING_DIR}/copyright ${TW_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/thrustwick)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME thrustwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Thrustwick developers <dev@thrustwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button cave-flying game with a jet pack")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Thrustwick is a side-scrolling cave-flying game played with one button:\n\
hold to climb with the jet pack, let go to sink. Dodge the solid walls, smash\n\
the weak ones, collect coins, stars and power-ups, spend the coins in the shop\n\
and chase 41 objectives. Plays with the mouse, the keyboard, a touch screen or\n\
a game controller.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://thrustwick.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Runtime dependencies are read off the binary's linked libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Only /usr goes into the package; the folders a Debian system owns already are not claimed.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
