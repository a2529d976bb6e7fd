# The program's icon: one drawing (make_icons.py) in every size it is shown at,
# as PNGs checked in beside it. Included wherever the icon is used.

# The window's own icon, 16-colour images: the 32-pixel one is its large icon,
# the 16-pixel one its small icon. vantrigo.ico holds these sizes.
set(VANTRIGO_WINDOW_ICON_SIZES 16 32 48)

# On a screen of double density the window offers twice those sizes as well.
set(VANTRIGO_DENSE_ICON_SIZES)
foreach(size IN LISTS VANTRIGO_WINDOW_ICON_SIZES)
    math(EXPR dense "${size} * 2")
    if(NOT dense IN_LIST VANTRIGO_WINDOW_ICON_SIZES)
        list(APPEND VANTRIGO_DENSE_ICON_SIZES ${dense})
    endif()
endforeach()

# The desktop's icon theme (hicolor), beside the scalable SVG.
set(VANTRIGO_THEME_ICON_SIZES 16 32 48 64 96 128 256)

set(VANTRIGO_ICON_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VANTRIGO_ICON_SIZES ${VANTRIGO_WINDOW_ICON_SIZES} ${VANTRIGO_DENSE_ICON_SIZES}
    ${VANTRIGO_THEME_ICON_SIZES})
list(REMOVE_DUPLICATES VANTRIGO_ICON_SIZES)
list(SORT VANTRIGO_ICON_SIZES COMPARE NATURAL)
