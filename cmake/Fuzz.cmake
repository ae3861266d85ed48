# MORVANE_FUZZ builds the readers' fuzz harnesses (tests/fuzz) for libFuzzer, which only
# clang has; everything else is compiled with the coverage the fuzzer steers by. Without
# it the same harnesses are built as replays of their corpora, run as tests.
option(MORVANE_FUZZ "Build the fuzz harnesses for libFuzzer (clang)" OFF)

if(MORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "MORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
