# What a release build records and what makes it repeatable bit for bit
# (scripts/release, the `release` and `release-windows` presets).
#
# VANTRIGO_COMMIT names the commit a build is made from. The Debian changelog
# and the Windows version resources record it; an everyday build names none.
set(VANTRIGO_COMMIT "" CACHE STRING
    "The commit this build is made from (40 hexadecimal digits), recorded in the packages")
string(LENGTH "${VANTRIGO_COMMIT}" length)
if(VANTRIGO_COMMIT AND NOT (VANTRIGO_COMMIT MATCHES "^[0-9a-f]+$" AND length EQUAL 40))
    message(FATAL_ERROR "VANTRIGO_COMMIT is no full commit id: ${VANTRIGO_COMMIT}")
endif()
# The Windows version resources' comment: the commit, when there is one.
set(VANTRIGO_COMMIT_NOTE "")
if(VANTRIGO_COMMIT)
    set(VANTRIGO_COMMIT_NOTE "Built from commit ${VANTRIGO_COMMIT}")
endif()

# VANTRIGO_REPRODUCIBLE keeps the places of the source and build trees out of
# what is compiled: the debug information and file names the compiler writes
# say "." for the source tree and "build" for the build tree, so the linked
# program, and with it its build ID, is the same wherever it was built. The
# times (the PE header's, rcc's, CPack's) come from SOURCE_DATE_EPOCH, which
# scripts/release sets to the commit's date; the linkers take no path into
# what they write.
option(VANTRIGO_REPRODUCIBLE "Build the same bytes from the same sources in any folder" OFF)
if(NOT VANTRIGO_REPRODUCIBLE)
    return()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(WARNING "VANTRIGO_REPRODUCIBLE without SOURCE_DATE_EPOCH: the build time "
        "gets into the Windows program's header and the packages")
endif()

# For the whole tree rather than for our targets: Qt's resources and moc
# output compile in targets of Qt's making that link nothing of ours. The
# build tree's map comes last, so that GCC, which takes the last matching
# map, prefers it when the build tree lies inside the source tree.
add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# Static libraries without time stamps, owners or modes, whatever the
# default of the binutils at hand.
foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
