# What proof/targets.txt says of the target of a triple, read where a toolchain needs it: sets
#   SATWARDEN_RUNS   what runs the target's programs for their tests ("-": the build machine)
# for the toolchain to find as the build's emulator.
function(satwarden_target_row triple)
    file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../proof/targets.txt row REGEX "^[a-z0-9-]+ +${triple} ")
    string(REGEX REPLACE " +" ";" row "${row}")
    list(LENGTH row fields)
    if(NOT fields GREATER 4)
        message(FATAL_ERROR " proof/targets.txt has no target of the triple ${triple}")
    endif()
    list(GET row 3 runs)
    set(SATWARDEN_RUNS ${runs} PARENT_SCOPE)
endfunction()
