# Run by CPack on the tree it has installed, before it packs it
# (CPACK_PRE_BUILD_SCRIPTS), so that a package holds the same bytes whoever
# makes it: every folder and every executable rwxr-xr-x and every other file
# rw-r--r--, whatever the umask of the one who built and packed it; and, when
# SOURCE_DATE_EPOCH is set, that time on everything (the installer takes the
# files' times with their contents).
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
    message(FATAL_ERROR "normalise_staging: no staging tree at '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
execute_process(COMMAND chmod -R u+rwX,go=u-w "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
        COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
endif()
