# The proof as `cmake --install` and the Linux packages lay it out (component proof), so that a library
# proves its kernels without a clone: the sources that the proof's builds configure, in
# <datadir>/satwarden/ as the source tree holds them (the examples too), the command satwarden-proof in
# <bindir>/ with its man page, and the CMake package satwarden (<datadir>/cmake/satwarden/), whose
# satwarden_add_proof makes the proof tests of a library's own build (install/satwarden-config.cmake.in).
set(proof_share ${CMAKE_INSTALL_DATADIR}/satwarden)
install(FILES CMakeLists.txt CMakePresets.json LICENSE README.md DESTINATION ${proof_share} COMPONENT proof)
# Each script, as in the source tree, runs by its #! line; every other file is read.
install(DIRECTORY bench cmake driver examples kernels packaging proof tests DESTINATION ${proof_share} COMPONENT proof
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN __pycache__ EXCLUDE
        REGEX "/([^/]+[.](py|sh)|bench/(count|run))$"
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The command finds the sources from its own folder, the package the command from its own, wherever the
# prefix lies when they run.
file(RELATIVE_PATH proof_from_bin /${CMAKE_INSTALL_BINDIR} /${proof_share}/proof)
file(RELATIVE_PATH bin_from_package /${CMAKE_INSTALL_DATADIR}/cmake/satwarden /${CMAKE_INSTALL_BINDIR})
configure_file(proof/install/satwarden-proof.in satwarden-proof @ONLY)
configure_file(proof/install/satwarden-config.cmake.in satwarden-config.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(satwarden-config-version.cmake COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/satwarden-proof DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT proof)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/satwarden-config.cmake ${CMAKE_CURRENT_BINARY_DIR}/satwarden-config-version.cmake
        DESTINATION ${CMAKE_INSTALL_DATADIR}/cmake/satwarden COMPONENT proof)
