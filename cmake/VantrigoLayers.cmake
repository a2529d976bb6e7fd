# The program's folders under src/ are its layers, and a layer's headers are
# included with their folder: #include "radix/radix.h".
#
# vantrigo_expose_folder(target) makes the folder of the calling CMakeLists.txt
# reachable from target and from whatever links it, and nothing else: the
# target's include root is a directory of the build tree that holds one link,
# to that folder. A source file therefore finds the headers of its own folder
# and of the libraries its target links, and an include against the direction
# of the layers (radix including a converter header, the window description
# including Qt) does not compile.
function(vantrigo_expose_folder target)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
