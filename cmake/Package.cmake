# Debian packages through CPack (`cpack -G DEB` in the build folder): morvane (the
# programs, the library, the data and the desktop entry) and morvane-dev (the headers,
# the CMake package and the pkg-config file).

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane")
set(CPACK_PACKAGE_CONTACT "Morvane developers <morvane@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
# The Debian revision is the one of the changelog's newest entry, which must be of this
# version: a new version cannot be packaged without saying what changed.
set(MORVANE_DEBIAN_CHANGELOG ${PROJECT_SOURCE_DIR}/share/debian/changelog)
file(STRINGS ${MORVANE_DEBIAN_CHANGELOG} newest LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${CPACK_PACKAGE_VERSION})
if(NOT newest MATCHES "^morvane \\(${version_pattern}-([0-9]+)\\) ")
    message(FATAL_ERROR "share/debian/changelog's newest entry is not of version "
        "${CPACK_PACKAGE_VERSION}: ${newest}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVANE_DEBIAN_CHANGELOG})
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
The gapping command of a drawing editor as a loadable library
(libmorvane.so.1), with the morvane editor, the morvane-host session runner
and the registry tools.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Headers and build files for embedding the Morvane gapping command
The public headers of the binary interface, the CMake package
(Morvane::morvane) and the pkg-config file morvane.pc.")

# The runtime's dependencies are read from what its programs and library link, by
# dpkg-shlibdeps, so they name Debian's packages exactly as the build uses them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "morvane (= ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
# The library's shlibs file tells packages built against it what to depend on; the
# dynamic linker's cache is refreshed through dpkg's ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/share/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each package's copyright and its changelog, compressed, where Debian looks for them.
set(MORVANE_DEBIAN_BUILD ${PROJECT_BINARY_DIR}/share/debian)
add_custom_command(OUTPUT ${MORVANE_DEBIAN_BUILD}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANE_DEBIAN_BUILD}
    COMMAND ${CMAKE_COMMAND} -E copy ${MORVANE_DEBIAN_CHANGELOG}
        ${MORVANE_DEBIAN_BUILD}/changelog.Debian
    COMMAND ${MORVANE_GZIP} -9nf ${MORVANE_DEBIAN_BUILD}/changelog.Debian
    DEPENDS ${MORVANE_DEBIAN_CHANGELOG}
    COMMENT "Compressing the Debian changelog")
add_custom_target(morvane_debian_changelog ALL
    DEPENDS ${MORVANE_DEBIAN_BUILD}/changelog.Debian.gz)
foreach(component runtime development)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_SOURCE_DIR}/share/debian/copyright
        ${MORVANE_DEBIAN_BUILD}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
        COMPONENT ${component})
endforeach()

include(CPack)
