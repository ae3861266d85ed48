# Debian packages through CPack (`cpack -G DEB` in the build folder): morvane (the
# programs, the library, the data and the desktop entry) and morvane-dev (the headers,
# the CMake package and the pkg-config file).

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane")
set(CPACK_PACKAGE_CONTACT "Morvane developers <morvane@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# As Debian ships programs: without their debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME morvane)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME morvane-dev)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Interactive gapping of crossing connectors in 2D drawings
The gapping command of a drawing editor as a loadable library (libmorvane.so.1),
with the morvane editor, the morvane-host session runner and the registry tools.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Headers and build files for embedding the Morvane gapping command
The public headers of the binary interface, the CMake package (Morvane::morvane)
and the pkg-config file morvane.pc.")

# The runtime's dependencies are read from what its programs and library link, by
# dpkg-shlibdeps, so they name Debian's packages exactly as the build uses them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "morvane (= ${CPACK_PACKAGE_VERSION})")

include(CPack)
