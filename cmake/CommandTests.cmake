# One test program for a folder of the command's tests: every .cpp of the folder,
# run on the recording fake platform and, where a test wants it, the real engine.
function(morvane_command_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE
        morvane_core morvane_engine morvane_test_support GTest::gmock_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
