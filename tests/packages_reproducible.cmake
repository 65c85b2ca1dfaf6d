# The packages of one commit are the same bytes wherever and whenever they are made: the sources copied
# as a second clone would hold them, configured alike in a build of their own, built and packaged now,
# and each package compared with this build's, made earlier.
#   -DSOURCE=<the project's sources> -DWORK=<an empty directory of its own> -DPACKAGES=<this build's packages>
#   -DBINARY=<this build's tree> -DFILES=<package files> -DGENERATOR=<this build's generator>
#   -DSETTINGS=<-D options of this build>
file(REMOVE_RECURSE ${WORK})
# Neither the history nor a build tree inside the sources (build/, or this one) is a clone's.
set(tree build)
file(RELATIVE_PATH inside ${SOURCE} ${BINARY})
if(NOT inside MATCHES "^\\.\\.")
    string(REGEX REPLACE "/.*" "" tree "${inside}")
endif()
file(COPY ${SOURCE}/ DESTINATION ${WORK}/source PATTERN .git EXCLUDE PATTERN build EXCLUDE PATTERN ${tree} EXCLUDE)
# A setting that names a file of the sources (the toolchain's) names the clone's.
string(REPLACE "${SOURCE}/" "${WORK}/source/" SETTINGS "${SETTINGS}")

function(step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status STREQUAL "0")
        string(REGEX MATCH "[^\n]*[Ee]rror[^\n]*" why "${output}")
        message(FATAL_ERROR "packages_reproducible: the second build cannot ${what}: ${status}: ${why}")
    endif()
endfunction()
step(configure ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR} ${SETTINGS} -DBUILD_TESTING=OFF)
step(build ${CMAKE_COMMAND} --build ${WORK}/build)
step(package ${CMAKE_CPACK_COMMAND} --config ${WORK}/build/CPackConfig.cmake -B ${WORK}/packages)

# One line for each package that differs, where cmp finds the first byte that does.
set(differ 0)
foreach(file ${FILES})
    execute_process(COMMAND cmp ${PACKAGES}/${file} ${WORK}/packages/${file} RESULT_VARIABLE status
                    OUTPUT_VARIABLE where ERROR_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status STREQUAL "0")
        string(REGEX MATCH "byte [0-9]+" where "${where}")
        message(NOTICE "packages_reproducible: ${file}: the second clone's package differs from ${where} on")
        math(EXPR differ "${differ} + 1")
    endif()
endforeach()
if(differ)
    message(FATAL_ERROR "${differ} of the packages differ")
endif()
message(STATUS "packages_reproducible: ${FILES}: the same bytes from a second clone built later")
file(REMOVE_RECURSE ${WORK})
