# unpack(<package> <dir>): the package (.deb, .tar.gz, .zip) unpacked into a new, empty dir.
function(unpack package dir)
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    if(package MATCHES "[.]deb$")
        execute_process(COMMAND dpkg-deb -x "${package}" "${dir}" RESULT_VARIABLE status)
    else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}" WORKING_DIRECTORY "${dir}"
                        RESULT_VARIABLE status)
    endif()
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "cannot unpack ${package}: ${status}")
    endif()
endfunction()
