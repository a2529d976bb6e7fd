# Draws the icons again with their generator into WORK_DIR and compares each
# with the one checked in beside the generator.
#   cmake -DPYTHON=... -DICON_DIR=... -DWORK_DIR=... -DSIZES="16;32;..."
#         -DICO_SIZES="16;32;48" -P compare_icons.cmake
file(REMOVE_RECURSE ${WORK_DIR})
foreach(arguments IN ITEMS "${WORK_DIR};${SIZES}" "--ico;${WORK_DIR}/vantrigo.ico;${ICO_SIZES}")
    execute_process(COMMAND ${PYTHON} ${ICON_DIR}/make_icons.py ${arguments}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make_icons.py ${arguments} failed: ${status}")
    endif()
endforeach()
set(names vantrigo.svg vantrigo.ico)
foreach(size IN LISTS SIZES)
    list(APPEND names vantrigo-${size}.png)
endforeach()
foreach(name IN LISTS names)
    file(SHA256 ${WORK_DIR}/${name} drawn)
    file(SHA256 ${ICON_DIR}/${name} checked_in)
    if(NOT drawn STREQUAL checked_in)
        message(FATAL_ERROR "${name} differs from what make_icons.py draws; "
            "cmake --build --preset default --target icons draws it again")
    endif()
endforeach()
message(STATUS "${names}: as drawn")
