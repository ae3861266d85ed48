# What `cmake --install` puts where: the library with its soname, the programs, the
# public headers, the CMake package and the pkg-config file, and the files a desktop and
# a host read. Two components: runtime (the package morvane) and development (morvane-dev).

include(CMakePackageConfigHelpers)

# Folders made by the install are 0755 whatever the umask, as Debian wants them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(MORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Morvane)
set(MORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/morvane)

install(TARGETS morvane EXPORT MorvaneTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
        NAMELINK_COMPONENT development)

# The programs: each target of this list that the build has goes to bin/. The editor's
# target is named apart from the library's; its program is `morvane`.
set(MORVANE_EDITOR_TARGET morvane-editor)
set(MORVANE_PROGRAMS ${MORVANE_EDITOR_TARGET} morvane-host morvane-idl morvane-register)
foreach(program IN LISTS MORVANE_PROGRAMS)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    endif()
endforeach()

# The public headers: the binary interface, the member identifiers, the sites a host hands
# the class factories, and the interfaces of the engine objects and host services it
# implements. Nothing of the command's own workings.
set(MORVANE_PUBLIC_HEADERS
    library/ComServer.h
    library/MemberIds.h
    library/ObjectRef.h
    interaction/GappingCursorModes.h
    platform/ControlSites.h
    platform/Controls.h
    platform/DrawingObjects.h
    platform/EngineApplication.h
    platform/ErrorReport.h
    platform/Gap.h
    platform/Geometry.h
    platform/HostServices.h
    platform/IDynamicDisplay.h
    platform/IGapBar.h
    platform/LateBound.h
    platform/Object.h
    platform/Picture.h
    platform/Point.h)
foreach(header IN LISTS MORVANE_PUBLIC_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/Source/UserServices/${header}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/morvane/${folder} COMPONENT development)
endforeach()

install(EXPORT MorvaneTargets NAMESPACE Morvane:: DESTINATION ${MORVANE_CMAKE_DIR}
    COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/MorvaneConfig.cmake.in
    ${PROJECT_BINARY_DIR}/MorvaneConfig.cmake INSTALL_DESTINATION ${MORVANE_CMAKE_DIR}
    PATH_VARS MORVANE_DATA_DIR)
# A new minor version keeps the binary interface; a new major one does not.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/MorvaneConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/MorvaneConfig.cmake
    ${PROJECT_BINARY_DIR}/MorvaneConfigVersion.cmake
    DESTINATION ${MORVANE_CMAKE_DIR} COMPONENT development)

# The pkg-config file finds the prefix from its own folder, so a staged install works too.
file(RELATIVE_PATH MORVANE_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" MORVANE_PC_PREFIX ${MORVANE_PC_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/morvane.pc.in ${PROJECT_BINARY_DIR}/morvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/morvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)

# The type library as IDL, the bitmaps and the string table, made by the library's tools.
set(MORVANE_DATA_BUILD ${PROJECT_BINARY_DIR}/share)
add_custom_command(OUTPUT ${MORVANE_DATA_BUILD}/Morvane.idl
    COMMAND morvane-idl ${MORVANE_DATA_BUILD}/Morvane.idl
    DEPENDS morvane-idl
    COMMENT "Writing the type library as IDL")
set(MORVANE_RESOURCE_FILES Gapping.bmp GapBar.bmp QELVORN417.GAPPING.bmp strings.txt)
list(TRANSFORM MORVANE_RESOURCE_FILES PREPEND ${MORVANE_DATA_BUILD}/resources/
    OUTPUT_VARIABLE resource_outputs)
add_custom_command(OUTPUT ${resource_outputs}
    COMMAND morvane-resources ${MORVANE_DATA_BUILD}/resources
    DEPENDS morvane-resources
    COMMENT "Writing the bitmaps and the string table")
add_custom_target(morvane_data ALL DEPENDS ${MORVANE_DATA_BUILD}/Morvane.idl ${resource_outputs})
install(FILES ${MORVANE_DATA_BUILD}/Morvane.idl DESTINATION ${MORVANE_DATA_DIR} COMPONENT runtime)
install(FILES ${resource_outputs} DESTINATION ${MORVANE_DATA_DIR}/resources COMPONENT runtime)

# A page of the manual for each program (see ManPages.cmake); the editor's desktop entry
# and icon with it.
include(${PROJECT_SOURCE_DIR}/cmake/ManPages.cmake)
if(TARGET ${MORVANE_EDITOR_TARGET})
    install(FILES ${PROJECT_SOURCE_DIR}/share/morvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
    install(FILES ${PROJECT_SOURCE_DIR}/share/morvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)
endif()
