# A man page as a package holds it: mandoc -T lint has nothing to say about it, and man -l shows its
# command's name line and the project's version, with nothing on standard error.
#   -DPACKAGE=<file> -DPAGE=<path inside> -DCOMMAND=<its command> -DVERSION=<the project's version>
#   -DNAME=<test name>
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
unpack("${PACKAGE}" "${NAME}.unpacked")
set(page "${NAME}.unpacked/${PAGE}")
if(NOT EXISTS "${page}")
    message(FATAL_ERROR "no ${PAGE} in ${PACKAGE}")
endif()

execute_process(COMMAND mandoc -T lint -W warning "${page}"
                OUTPUT_VARIABLE lint ERROR_VARIABLE lint RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT lint STREQUAL "")
    message(SEND_ERROR "mandoc -T lint ${PAGE}: status ${status}\n${lint}")
endif()

set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND man -l "${page}" OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "." "[.]" version "${VERSION}")
if(NOT status STREQUAL "0" OR NOT errors STREQUAL "")
    message(SEND_ERROR "man -l ${PAGE}: status ${status}\n${errors}")
endif()
if(NOT shown MATCHES "\nNAME\n +${COMMAND} +- ") # man may justify the line
    message(SEND_ERROR "man -l ${PAGE} shows no line \"${COMMAND} - ...\" under NAME:\n${shown}")
endif()
if(NOT shown MATCHES "\nsatwarden ${version} ")
    message(SEND_ERROR "man -l ${PAGE} does not show \"satwarden ${VERSION}\" in its footer:\n${shown}")
endif()
