# `cmake --build --preset default --target docs`: the API reference of the public headers,
# with docs/embedding.md as its front page, written to docs/api/ in the build folder.

find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
    set(DOXYGEN_PROJECT_NAME Morvane)
    set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
    set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs/api)
    set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/embedding.md)
    set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR}/Source/UserServices)
    set(DOXYGEN_EXTRACT_ALL YES)
    set(DOXYGEN_GENERATE_LATEX NO)
    set(DOXYGEN_WARN_AS_ERROR NO)
    set(DOXYGEN_QUIET YES)
    list(TRANSFORM MORVANE_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/Source/UserServices/
        OUTPUT_VARIABLE documented_headers)
    doxygen_add_docs(docs ${documented_headers} ${PROJECT_SOURCE_DIR}/docs/embedding.md
        COMMENT "Writing the API reference of the public headers")
endif()
