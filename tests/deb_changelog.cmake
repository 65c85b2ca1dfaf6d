# The .deb names the project's version in its control file and as its changelog's latest entry.
#   -DDEB=<file> -DVERSION=<the project's version>
execute_process(COMMAND dpkg-deb --field "${DEB}" Version OUTPUT_VARIABLE control OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "cannot read the control file of ${DEB}: ${status}")
endif()
execute_process(COMMAND dpkg-deb --fsys-tarfile "${DEB}"
                COMMAND tar -xO ./usr/share/doc/satwarden/changelog.gz
                COMMAND gzip -dc
                OUTPUT_VARIABLE changelog RESULTS_VARIABLE statuses)
if(NOT statuses MATCHES "^0;0;0$")
    message(FATAL_ERROR "cannot read usr/share/doc/satwarden/changelog.gz in ${DEB}: ${statuses}")
endif()
string(REGEX MATCH "^satwarden \\(([^)]*)\\)" latest "${changelog}")
set(latest "${CMAKE_MATCH_1}")

if(NOT control STREQUAL VERSION)
    message(SEND_ERROR "${DEB}: Version ${control}, the project's is ${VERSION}")
endif()
if(NOT latest STREQUAL VERSION)
    message(SEND_ERROR "${DEB}: the changelog's latest entry is \"${latest}\", the project's version ${VERSION}: "
                       "add an entry to packaging/changelog.in")
endif()
