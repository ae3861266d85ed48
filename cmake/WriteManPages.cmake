# Writes PROGRAM's page of the manual into FOLDER with HELP2MAN, and a page for each verb
# its help lists under "Subcommands:" (PROGRAM-VERB.1), each compressed with GZIP as
# Debian installs pages. Each page's name line is the first line of its help.
cmake_minimum_required(VERSION 3.20)
get_filename_component(name ${PROGRAM} NAME)
set(ENV{QT_QPA_PLATFORM} offscreen)

function(read_help out help)
    separate_arguments(help_arguments UNIX_COMMAND "${help}")
    execute_process(COMMAND ${PROGRAM} ${help_arguments} OUTPUT_VARIABLE text
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${name} ${help} failed")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# help2man names every page after PROGRAM; a verb's page is named after the verb's page.
function(write_page page help)
    read_help(text "${help}")
    string(REGEX MATCH "^[^\n]*" summary "${text}")
    string(REGEX REPLACE "\\.$" "" summary "${summary}")
    set(include ${FOLDER}/${page}.h2m)
    file(WRITE ${include} "[NAME]\n${page} \\- ${summary}\n")
    execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
        --source=Morvane --help-option=${help} --version-option=--version
        --include=${include} --output=${FOLDER}/${page}.1 ${PROGRAM}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "help2man could not write ${page}.1")
    endif()
    file(REMOVE ${include})
    file(READ ${FOLDER}/${page}.1 written)
    string(TOUPPER ${page} title)
    string(REGEX REPLACE "\n\\.TH [^ ]+" "\n.TH ${title}" written "${written}")
    file(WRITE ${FOLDER}/${page}.1 "${written}")
    execute_process(COMMAND ${GZIP} -9nf ${FOLDER}/${page}.1 RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${page}.1")
    endif()
endfunction()

write_page(${name} --help)
read_help(help --help)
string(REGEX MATCH "Subcommands:\n.*" verbs "${help}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" verbs "${verbs}")
foreach(verb ${verbs})
    string(STRIP "${verb}" verb)
    write_page(${name}-${verb} "${verb} --help")
endforeach()
