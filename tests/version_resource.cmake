# The Windows program's version resource, read back out of the .exe by windres: its numeric and its
# string versions are the project's, it names the program's file, its copyright is LICENSE's with the
# license's name, and none of what Explorer's Properties show is missing or empty.
#   -DWINDRES=<windres> -DPROGRAM=<.exe> -DVERSION=<the project's version> -DLICENSE=<LICENSE>
#   [-DPACKAGE=<.zip> -DNAME=<test name>]  unpack the package first; PROGRAM is then its path inside
if(PACKAGE)
    include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
    unpack("${PACKAGE}" "${NAME}.unpacked")
    set(PROGRAM "${NAME}.unpacked/${PROGRAM}")
endif()
execute_process(COMMAND ${WINDRES} --input-format=coff --output-format=rc -i "${PROGRAM}"
                OUTPUT_VARIABLE rc ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "windres cannot read the resources of ${PROGRAM}: ${status} ${errors}")
endif()

string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers ", " numbers)
get_filename_component(file_name "${PROGRAM}" NAME)
# Each field and what it must hold: the versions exactly, the rest anything but nothing.
set(fields
    "FILEVERSION ${numbers}" "PRODUCTVERSION ${numbers}"
    "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"OriginalFilename\", \"${file_name}\"" "VALUE \"ProductName\", \"[^\"]+\""
    "VALUE \"FileDescription\", \"[^\"]+\"" "VALUE \"LegalCopyright\", \"[^\"]+\""
    "VALUE \"CompanyName\", \"[^\"]+\"")
foreach(field IN LISTS fields)
    string(REPLACE "." "[.]" pattern "${field}")
    if(NOT rc MATCHES "\n *${pattern}\n")
        message(SEND_ERROR "${PROGRAM}: its version resource has no ${field}")
    endif()
endforeach()
file(READ "${LICENSE}" license)
string(REGEX MATCH "^([^\n]+)\n\n(Copyright [^\n]+)\n" _ "${license}")
set(license "${CMAKE_MATCH_1}")
set(copyright "${CMAKE_MATCH_2}")
string(REGEX MATCH "\n *VALUE \"LegalCopyright\", \"([^\"\n]*)\"" _ "${rc}")
string(FIND "${CMAKE_MATCH_1}" "${copyright}" copyright_at)
string(FIND "${CMAKE_MATCH_1}" "${license}" license_at)
if(copyright_at EQUAL -1 OR license_at EQUAL -1)
    message(SEND_ERROR "${PROGRAM}: its LegalCopyright is \"${CMAKE_MATCH_1}\", "
                       "not \"${copyright}\" with \"${license}\"")
endif()
