# Read by cpack before each package it makes: a Linux package installs the program's component and its
# own forms of the license and the documentation (CPACK_SATWARDEN_<generator>_PROJECTS).
if(DEFINED CPACK_SATWARDEN_${CPACK_GENERATOR}_PROJECTS)
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_SATWARDEN_${CPACK_GENERATOR}_PROJECTS})
endif()
