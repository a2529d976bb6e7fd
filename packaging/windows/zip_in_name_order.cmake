# Run by CPack once it has made the ZIP (CPACK_POST_BUILD_SCRIPTS). CPack adds
# the files in the order the file system lists them, which is another on
# another file system (the order of creation on ext4, the reverse on tmpfs),
# and writes the packer's user and group ids and local time into each entry.
# zip_tree.py writes the ZIP again from the same tree, the same bytes for
# everyone: the files in the order of their names, SOURCE_DATE_EPOCH's time.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH root)
cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME folder)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(
        COMMAND "${CPACK_VANTRIGO_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/zip_tree.py"
            "${package}" "${root}" "${folder}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
