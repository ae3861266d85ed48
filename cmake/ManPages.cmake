# Pages of the manual made from the programs' own help at build time by Debian's help2man,
# so that they never fall behind the verbs: one a program, and one for each verb that
# morvane-host's help lists. The library's two tools print no help of their own and keep
# their written pages. Every page is installed compressed, as Debian wants it.
find_program(MORVANE_HELP2MAN help2man REQUIRED)
find_program(MORVANE_GZIP gzip REQUIRED)
set(MORVANE_MAN_BUILD ${PROJECT_BINARY_DIR}/share/man/man1)
set(MORVANE_MAN_PROGRAMS morvane-host)
if(TARGET ${MORVANE_EDITOR_TARGET})
    list(APPEND MORVANE_MAN_PROGRAMS ${MORVANE_EDITOR_TARGET})
endif()
set(MORVANE_MAN_WRITTEN morvane-idl.1 morvane-register.1)
list(TRANSFORM MORVANE_MAN_WRITTEN PREPEND ${PROJECT_SOURCE_DIR}/share/man/)
set(MORVANE_MAN_COMMANDS)
foreach(program ${MORVANE_MAN_PROGRAMS})
    list(APPEND MORVANE_MAN_COMMANDS COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${MORVANE_HELP2MAN}
        -DGZIP=${MORVANE_GZIP} -DPROGRAM=$<TARGET_FILE:${program}> -DFOLDER=${MORVANE_MAN_BUILD}
        -P ${PROJECT_SOURCE_DIR}/cmake/WriteManPages.cmake)
endforeach()
foreach(page ${MORVANE_MAN_WRITTEN})
    get_filename_component(name ${page} NAME)
    list(APPEND MORVANE_MAN_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${page} ${MORVANE_MAN_BUILD}
        COMMAND ${MORVANE_GZIP} -9nf ${MORVANE_MAN_BUILD}/${name})
endforeach()
add_custom_command(OUTPUT ${MORVANE_MAN_BUILD}/written
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${MORVANE_MAN_BUILD}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANE_MAN_BUILD}
    ${MORVANE_MAN_COMMANDS}
    COMMAND ${CMAKE_COMMAND} -E touch ${MORVANE_MAN_BUILD}/written
    DEPENDS ${MORVANE_MAN_PROGRAMS} ${MORVANE_MAN_WRITTEN}
        ${PROJECT_SOURCE_DIR}/cmake/WriteManPages.cmake
    COMMENT "Writing the manual pages from the programs' help")
add_custom_target(morvane_man_pages ALL DEPENDS ${MORVANE_MAN_BUILD}/written)
install(DIRECTORY ${MORVANE_MAN_BUILD}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT runtime FILES_MATCHING PATTERN "*.1.gz")
