# Runs the program as a process and checks it byte for byte: standard output against the golden
# report, nothing on standard error, exit status 0.
#   -DPROGRAM=<file> -DGOLDEN=<file> -DNAME=<test name>  [-DEMULATOR=<launcher>]
#   [-DCRLF=ON]       the program writes a text-mode stream, so each line ends in CR LF
#   [-DWITH_ARGS=ON]  pass arguments and extra environment, which must change nothing
#   [-DPACKAGE=<file>] unpack the package (.deb, .tar.gz, .zip) first; PROGRAM is then its path inside
#   [-DLICENSE=<path inside> -DLICENSE_SOURCE=<file>]  the package holds the project's LICENSE there: the
#                     same bytes, or as a Debian copyright file its holder and text in copyright-format 1.0
set(args "")
if(WITH_ARGS)
    string(REPEAT "x" 20000 long)
    list(APPEND args -h --help /? "%s%n%d%x" "two words" "[Test: less0]" "${long}")
    foreach(i RANGE 1 200)
        list(APPEND args "-${i}")
    endforeach()
    set(ENV{SATWARDEN} "%n%s")
    set(ENV{LC_ALL} "C.UTF-8")
    set(ENV{POSIXLY_CORRECT} 1)
endif()

if(PACKAGE)
    include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
    set(unpacked "${NAME}.unpacked")
    unpack("${PACKAGE}" "${unpacked}")
    set(PROGRAM "${unpacked}/${PROGRAM}")
endif()

if(LICENSE)
    file(READ "${LICENSE_SOURCE}" expected)
    set(license "${unpacked}/${LICENSE}")
    if(NOT EXISTS "${license}")
        message(SEND_ERROR "no ${LICENSE} in ${PACKAGE}")
    elseif(LICENSE MATCHES "/copyright$")
        string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$" _ "${expected}")
        set(holder "${CMAKE_MATCH_1}")
        string(STRIP "${CMAKE_MATCH_2}" text)
        file(READ "${license}" copyright)
        # The License field's text: the lines after it that begin with a space, unindented, " ." as blank;
        # a line of spaces alone would end the paragraph.
        string(REGEX MATCH "\nLicense: [^\n]+\n(( +[^ \n][^\n]*\n)*)" _ "${copyright}")
        string(REGEX REPLACE "(^|\n) " "\\1" field "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "(^|\n)[.]\n" "\\1\n" field "${field}")
        string(STRIP "${field}" field)
        string(FIND "${copyright}" "\nCopyright: ${holder}\n" holder_at)
        if(NOT copyright MATCHES "^Format: https://www[.]debian[.]org/doc/packaging-manuals/copyright-format/1[.]0/\n")
            message(SEND_ERROR "${LICENSE} in ${PACKAGE} does not begin with the Format line of copyright-format 1.0")
        endif()
        if(holder_at EQUAL -1)
            message(SEND_ERROR "${LICENSE} in ${PACKAGE} has no field \"Copyright: ${holder}\"")
        endif()
        if(NOT field STREQUAL text)
            message(SEND_ERROR "${LICENSE} in ${PACKAGE}: its License field's text is not LICENSE's:\n${field}")
        endif()
    else()
        file(READ "${license}" actual)
        if(NOT actual STREQUAL expected)
            message(SEND_ERROR "${LICENSE} in ${PACKAGE} differs from ${LICENSE_SOURCE}")
        endif()
    endif()
endif()

set(out "${NAME}.stdout")
set(err "${NAME}.stderr")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${args} OUTPUT_FILE "${out}" ERROR_FILE "${err}"
                RESULT_VARIABLE status)

file(READ "${GOLDEN}" expected)
if(CRLF)
    string(REPLACE "\n" "\r\n" expected "${expected}")
endif()
file(READ "${out}" actual)
file(READ "${err}" errors)
file(READ "${out}" actual_hex HEX)
string(HEX "${expected}" expected_hex)

if(NOT status STREQUAL "0")
    message(SEND_ERROR "exit status ${status}, expected 0")
endif()
if(NOT actual_hex STREQUAL expected_hex)
    message(SEND_ERROR "standard output differs from ${GOLDEN}:\n--- got (hex ${actual_hex})\n${actual}"
                       "--- expected (hex ${expected_hex})\n${expected}")
endif()
if(NOT errors STREQUAL "")
    message(SEND_ERROR "standard error is not empty:\n${errors}")
endif()
