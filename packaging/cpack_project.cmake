# Read by cpack before each package it makes: a Linux package installs the program's component and its
# own forms of the license and the documentation (CPACK_SATWARDEN_<generator>_PROJECTS). Every file of
# it bears the time of the changelog's latest entry, unless the builder's SOURCE_DATE_EPOCH says another.
if(DEFINED CPACK_SATWARDEN_${CPACK_GENERATOR}_PROJECTS)
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_SATWARDEN_${CPACK_GENERATOR}_PROJECTS})
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SATWARDEN_RELEASE_EPOCH})
endif()
