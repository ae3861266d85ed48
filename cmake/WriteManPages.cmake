# Writes PROGRAM's page of the manual into FOLDER with HELP2MAN, and a page for each verb
# its help lists under "Subcommands:" (PROGRAM-VERB.1).
cmake_minimum_required(VERSION 3.20)
get_filename_component(name ${PROGRAM} NAME)
set(ENV{QT_QPA_PLATFORM} offscreen)

function(write_page page help)
    execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
        --source=Morvane --help-option=${help} --version-option=--version
        --output=${FOLDER}/${page}.1 ${PROGRAM}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "help2man could not write ${page}.1")
    endif()
endfunction()

write_page(${name} --help)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REGEX MATCH "Subcommands:\n.*" verbs "${help}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" verbs "${verbs}")
foreach(verb ${verbs})
    string(STRIP "${verb}" verb)
    write_page(${name}-${verb} "${verb} --help")
endforeach()
