# A command that must fail in one way: end with the status given and print a line that matches, on its
# standard output or error. The test fails, naming both, where it ends otherwise or says nothing of it.
#   cmake -DSTATUS=<status> -DLINE=<regular expression> -P fails_with.cmake -- <command> [<argument>...]
set(command "")
set(after OFF)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(after AND DEFINED CMAKE_ARGV${i})
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(after ON)
    endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
string(REGEX MATCH "(^|\n)${LINE}(\n|$)" said "${output}")
if(NOT status STREQUAL STATUS OR NOT said)
    message(FATAL_ERROR "fails_with: error: ${command} ended with status ${status}, not ${STATUS}, or printed no "
                        "line that matches \"${LINE}\": it printed\n${output}")
endif()
message(STATUS "fails_with: status ${status}, and the line ${said}")
