# MORVANE_SANITIZE builds everything with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer, any finding ending the program.
option(MORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(MORVANE_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${sanitizers})
    add_link_options(${sanitizers})
    # Under AddressSanitizer GCC 12 warns that std::function inside std::regex may be used
    # uninitialized, where it is not (GCC bug 105562); the plain build keeps the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()

# MORVANE_SANITIZE_THREAD builds everything with ThreadSanitizer (the editor's tile painters,
# gap-all's workers); it cannot be combined with AddressSanitizer.
option(MORVANE_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)

if(MORVANE_SANITIZE_THREAD)
    if(MORVANE_SANITIZE)
        message(FATAL_ERROR "MORVANE_SANITIZE_THREAD and MORVANE_SANITIZE cannot be combined")
    endif()
    set(sanitizers -fsanitize=thread -fno-omit-frame-pointer)
    add_compile_options(${sanitizers})
    add_link_options(${sanitizers})
    # GCC warns that ThreadSanitizer does not model std::atomic_thread_fence. The engine's
    # point pool fences only a point let go on another thread before taking it again,
    # which the tests order by joining that thread.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-tsan)
    endif()
endif()

# Debian's SOCI does not export the type information of some of its classes, which the
# vptr check needs at link time; the sources that include SOCI go without that one check.
function(morvane_sources_using_soci_skip_vptr_check)
    if(NOT MORVANE_SANITIZE)
        return()
    endif()
    foreach(source IN LISTS ARGN)
        file(STRINGS ${source} soci_includes REGEX "#include [<\"]soci/")
        if(soci_includes)
            set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
        endif()
    endforeach()
endfunction()
