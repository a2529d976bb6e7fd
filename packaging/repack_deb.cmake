# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
# Two things in CPack's package depend on where and by whom it was made: the
# Installed-Size it counts (it adds up what the file system says each folder
# takes: 4 KiB on ext4, next to nothing on tmpfs), and the modes of the
# package's own members (the packer's umask). dpkg-deb packs the same tree
# and control files again, with the size counted as dpkg-gencontrol counts
# it (each file's size in KiB rounded up, one KiB for anything else) and its
# members' modes, owners and times (SOURCE_DATE_EPOCH) its own.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/repacked")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}"
        COMMAND_ERROR_IS_FATAL ANY)
    # Extracted by someone other than root, the modes went through the umask.
    execute_process(COMMAND chmod -R u+rwX,go=u-w "${tree}" COMMAND_ERROR_IS_FATAL ANY)

    set(kibibytes 0)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^DEBIAN(/|$)")
            continue()
        elseif(IS_DIRECTORY "${tree}/${entry}" OR IS_SYMLINK "${tree}/${entry}")
            math(EXPR kibibytes "${kibibytes} + 1")
        else()
            file(SIZE "${tree}/${entry}" bytes)
            math(EXPR kibibytes "${kibibytes} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    file(READ "${tree}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kibibytes}\n"
        control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")

    execute_process(
        COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
