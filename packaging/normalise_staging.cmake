# Run by CPack on the tree it has installed, before it packs it
# (CPACK_PRE_BUILD_SCRIPTS), so that a package holds the same bytes whoever
# makes it: every folder and every executable rwxr-xr-x and every other file
# rw-r--r--, whatever the umask of the one who built and packed it; when
# SOURCE_DATE_EPOCH is set, that time on everything (the installer takes the
# files' times with their contents); and for the installer, the lists of what
# its uninstaller removes in the order of the names.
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

# CPack lists the files and folders the uninstaller removes in the order the
# file system hands them out, which is another on another file system (the
# order of creation on ext4, the reverse on tmpfs). It takes lists it finds
# set, so these are set first: files in the order of their names, then each
# folder after the folders within it.
if(CPACK_GENERATOR STREQUAL "NSIS")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
        "${CPACK_TEMPORARY_DIRECTORY}/*")
    set(CPACK_NSIS_DELETE_FILES "")
    set(folders)
    foreach(entry IN LISTS entries)
        string(REPLACE "/" "\\" name "${entry}")
        if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${entry}")
            list(APPEND folders "${name}")
        else()
            string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
        endif()
    endforeach()
    list(SORT folders ORDER DESCENDING)
    set(CPACK_NSIS_DELETE_DIRECTORIES "")
    foreach(folder IN LISTS folders)
        string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${folder}\"\n")
    endforeach()
endif()
