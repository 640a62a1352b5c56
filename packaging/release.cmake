# One release, one version: project() gives it, the newest entry of the Debian changelog must be
# for it and gives its date, and the metainfo and the manual page are configured from both.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
foreach(field Version Timestamp)
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${changelog} -S ${field}
                    OUTPUT_VARIABLE changelog_${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT changelog_Version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest entry of ${changelog} is for ${changelog_Version}, "
                        "but the project's version is ${PROJECT_VERSION}")
endif()
execute_process(COMMAND date -u -d @${changelog_Timestamp} +%F
                OUTPUT_VARIABLE CALC87_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
