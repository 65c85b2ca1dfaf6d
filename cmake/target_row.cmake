# What proof/targets.txt says of the target of a triple, as proof/host/tables.py reads it (the one reader
# of that table), where a toolchain or the build needs it: sets
#   SATWARDEN_TARGET      the target's name
#   SATWARDEN_ISA         the ISA whose rules its branch scan reads
#   SATWARDEN_RUNS        what runs its programs for their tests ("-": the build machine)
#   SATWARDEN_WATCHED_BY  what runs them for the path witness
#   SATWARDEN_MENDS       the mends of its code, <compiler family>:<mend> each
#   SATWARDEN_CPUS        the CPUs that its tracer is given besides its own, <cpu>,... ("-": none)
#   SATWARDEN_FLOW_BY     what runs its programs for the data-flow witness ("-": none)
# and, where a variable is named, whether targets.txt has the triple; where none is named, a triple it
# does not have stops the configure step.
#   satwarden_target_row(<triple> [<found>])
function(satwarden_target_row triple)
    # kept from one configure step to the next while targets.txt and its reader are the same, and handed
    # to the projects of try_compile, which read the toolchain file anew (a Python started for each of
    # them cost a fresh configure step a second where python3 is a version manager's shim)
    file(SHA256 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../proof/targets.txt table)
    file(SHA256 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../proof/host/tables.py reader)
    set(kept SATWARDEN_TARGET_ROW_${triple})
    if(NOT kept IN_LIST CMAKE_TRY_COMPILE_PLATFORM_VARIABLES)
        set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${CMAKE_TRY_COMPILE_PLATFORM_VARIABLES} ${kept} PARENT_SCOPE)
    endif()
    if("${${kept}}" MATCHES "^${table} ${reader} (.*)$")
        set(row "${CMAKE_MATCH_1}")
        set(status 0)
    else()
        if(Python3_EXECUTABLE)
            set(python ${Python3_EXECUTABLE})
        else() # a toolchain file's, before the project looks for Python
            find_program(SATWARDEN_PYTHON NAMES python3 REQUIRED)
            set(python ${SATWARDEN_PYTHON})
        endif()
        execute_process(COMMAND ${python} -B ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../proof/host/tables.py target ${triple}
                        OUTPUT_VARIABLE row ERROR_VARIABLE error RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(status EQUAL 0)
            set(${kept} "${table} ${reader} ${row}" CACHE INTERNAL "targets.txt's row of ${triple}, and of what")
        endif()
    endif()
    if(ARGC GREATER 1)
        if(status EQUAL 0)
            set(${ARGV1} ON PARENT_SCOPE)
        else()
            set(${ARGV1} OFF PARENT_SCOPE)
            return()
        endif()
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR " ${error}")
    endif()
    separate_arguments(row UNIX_COMMAND "${row}")
    list(POP_FRONT row name isa runs watched_by mends cpus flow_by)
    string(REPLACE "," ";" mends "${mends}")
    list(REMOVE_ITEM mends -)
    set(SATWARDEN_TARGET ${name} PARENT_SCOPE)
    set(SATWARDEN_ISA ${isa} PARENT_SCOPE)
    set(SATWARDEN_RUNS ${runs} PARENT_SCOPE)
    set(SATWARDEN_WATCHED_BY ${watched_by} PARENT_SCOPE)
    set(SATWARDEN_MENDS "${mends}" PARENT_SCOPE)
    set(SATWARDEN_CPUS ${cpus} PARENT_SCOPE)
    set(SATWARDEN_FLOW_BY ${flow_by} PARENT_SCOPE)
endfunction()
