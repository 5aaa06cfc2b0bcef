# cpack -G DEB: the installed game as a Debian package. Its dependencies are
# read from the program's shared libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grostan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shooting gallery on four battlefields")
# Lines of the long description stay under 80 characters; cpack puts the
# summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Foot soldiers, vehicles and a helicopter cross the battlefield; aim the
crosshair with the mouse and shoot them before their fire drains your health
and lives.")
set(CPACK_PACKAGE_CONTACT "Grostan developers <grostan@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the game; tools and servers built beside it are not part of it.
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Debian keeps games' programs in /usr/games; installs of our own keep bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_games_dir.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not libraries, so dpkg-shlibdeps cannot see them: the font every text is
# drawn in, and the opener of links and web pages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GROSTAN_HOMEPAGE})
include(CPack)
