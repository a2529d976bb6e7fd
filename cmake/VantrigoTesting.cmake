# vantrigo_add_test(NAME name
#                   [SOURCES file...] [LIBRARIES library...] [COMMAND command arg...]
#                   [LABELS label...] [TIMEOUT seconds] [ENVIRONMENT VAR=value...]
#                   [GTEST] [PROGRAM program] [WINE] [PLATFORM offscreen|x11])
#
# Adds a test, and with SOURCES the program of that name that it runs (linked
# with LIBRARIES and our warnings).
#   GTEST     a GoogleTest program: each of its tests becomes a CTest test.
#   PROGRAM   the test starts the real program, the target of that name of
#             its front-end (vantrigo_qt or vantrigo_win32), whose path it
#             gets as VANTRIGO_PROGRAM (compiled in with SOURCES, else in the
#             test's environment); the program is built first.
#   COMMAND   what the test runs instead of its own program (a script, or the
#             program with arguments).
#   WINE      (Windows build) the command starts Windows programs by itself,
#             through ${VANTRIGO_WINE_RUN} (tests/wine), which it gets as
#             VANTRIGO_WINE_RUN, with the folder of the Wine fixture's scripts
#             it may source (wine_window.sh) as VANTRIGO_WINE_SCRIPTS.
#   PLATFORM  offscreen: Qt's offscreen platform, no display needed.
#             x11: the X server of the x11_server fixture with a window
#             manager (tests/x11), never beside another test on it.
# TIMEOUT defaults to 300 seconds.
#
# Each label has a build target, tests_<label>, that builds the programs its
# tests start (the test's own, a command's first when it is one of the
# build's, and PROGRAM's): `cmake --build ... --target tests_tsan` builds what
# `ctest -L tsan` runs.
#
# In the Windows build a test whose command starts with one of the build's
# programs runs it under Wine (tests/wine), as do GoogleTest's discovery and
# WINE tests; all of them require the wine_server fixture, which brings the X
# server with it. A GoogleTest program there may take PLATFORM x11: Wine
# finds the fixture's display by itself.
function(vantrigo_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "GTEST;WINE" "NAME;TIMEOUT;PLATFORM;PROGRAM"
        "SOURCES;LIBRARIES;COMMAND;LABELS;ENVIRONMENT")
    if(NOT arg_NAME)
        message(FATAL_ERROR "vantrigo_add_test: NAME is required")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()

    if(arg_SOURCES)
        add_executable(${arg_NAME} ${arg_SOURCES})
        target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBRARIES} vantrigo_warnings)
        if(arg_GTEST)
            target_link_libraries(${arg_NAME} PRIVATE GTest::gtest_main)
        endif()
        if(arg_PROGRAM)
            target_compile_definitions(${arg_NAME}
                PRIVATE VANTRIGO_PROGRAM="$<TARGET_FILE:${arg_PROGRAM}>")
            add_dependencies(${arg_NAME} ${arg_PROGRAM})
        endif()
    elseif(arg_PROGRAM)
        list(APPEND arg_ENVIRONMENT VANTRIGO_PROGRAM=$<TARGET_FILE:${arg_PROGRAM}>)
    endif()

    # In the Windows build the build's programs run under Wine: a command that
    # starts with one is started through ${VANTRIGO_WINE_RUN}, and the target's
    # emulator is that script for GoogleTest's discovery.
    set(under_wine ${arg_WINE})
    if(arg_WINE)
        list(APPEND arg_ENVIRONMENT VANTRIGO_WINE_RUN=${VANTRIGO_WINE_RUN}
            VANTRIGO_WINE_SCRIPTS=${VANTRIGO_WINE_SCRIPTS})
    endif()
    if(NOT arg_COMMAND)
        set(arg_COMMAND ${arg_NAME})
    endif()
    list(GET arg_COMMAND 0 program)
    set(programs ${arg_PROGRAM})
    if(TARGET ${program})
        list(APPEND programs ${program})
    endif()
    foreach(label IN LISTS arg_LABELS)
        if(programs AND NOT TARGET tests_${label})
            add_custom_target(tests_${label})
        endif()
        foreach(built IN LISTS programs)
            add_dependencies(tests_${label} ${built})
        endforeach()
    endforeach()
    if(TARGET ${program})
        list(REMOVE_AT arg_COMMAND 0)
        list(PREPEND arg_COMMAND $<TARGET_FILE:${program}>)
        if(CMAKE_CROSSCOMPILING)
            set_target_properties(${program} PROPERTIES
                CROSSCOMPILING_EMULATOR ${VANTRIGO_WINE_RUN})
            list(PREPEND arg_COMMAND ${VANTRIGO_WINE_RUN})
            set(under_wine TRUE)
        endif()
    endif()

    if(arg_GTEST)
        # GoogleTest's discovery takes the properties as one flat list, in
        # which a list of labels would not survive: the labels are set by a
        # script of their own, which CTest runs after the discovered tests'
        # (it is added after them).
        set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_labels.cmake)
        file(CONFIGURE OUTPUT ${labels_script} @ONLY CONTENT [=[
if(@arg_NAME@_TESTS)
    set_tests_properties(${@arg_NAME@_TESTS} PROPERTIES LABELS "@arg_LABELS@")
endif()
]=])
        set(properties TIMEOUT ${arg_TIMEOUT})
        if(arg_ENVIRONMENT)
            list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
        endif()
        if(under_wine)
            list(APPEND properties FIXTURES_REQUIRED wine_server)
        endif()
        if(arg_PLATFORM STREQUAL "x11")
            if(NOT under_wine)
                message(FATAL_ERROR "vantrigo_add_test: a GoogleTest program on x11 runs only under Wine")
            endif()
            list(APPEND properties RESOURCE_LOCK x11_display)
        elseif(arg_PLATFORM)
            message(FATAL_ERROR "vantrigo_add_test: PLATFORM ${arg_PLATFORM} with GTEST")
        endif()
        # Under Wine, test names keep the parameterised cases' own names,
        # without GoogleTest's comment on their values.
        set(discovery DISCOVERY_TIMEOUT 120)
        if(CMAKE_CROSSCOMPILING)
            list(APPEND discovery NO_PRETTY_VALUES)
        endif()
        gtest_discover_tests(${arg_NAME} ${discovery} PROPERTIES ${properties})
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
        return()
    endif()

    set(environment ${arg_ENVIRONMENT})
    if(arg_PLATFORM STREQUAL "x11")
        list(APPEND arg_LABELS x11)
        add_test(NAME ${arg_NAME} COMMAND ${VANTRIGO_RUN_ON_X} ${arg_COMMAND})
        set(sanitizer_options
            "ASAN_OPTIONS=string_append::${VANTRIGO_X11_ASAN_OPTIONS}"
            "LSAN_OPTIONS=string_append::${VANTRIGO_X11_LSAN_OPTIONS}")
        set_tests_properties(${arg_NAME} PROPERTIES
            FIXTURES_REQUIRED x11_server
            RESOURCE_LOCK x11_display
            ENVIRONMENT_MODIFICATION "${sanitizer_options}")
    else()
        if(arg_PLATFORM STREQUAL "offscreen")
            list(APPEND environment QT_QPA_PLATFORM=offscreen)
        elseif(arg_PLATFORM)
            message(FATAL_ERROR "vantrigo_add_test: unknown PLATFORM ${arg_PLATFORM}")
        endif()
        add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    endif()
    set_tests_properties(${arg_NAME} PROPERTIES
        TIMEOUT ${arg_TIMEOUT}
        LABELS "${arg_LABELS}")
    if(environment)
        set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    if(under_wine)
        set_property(TEST ${arg_NAME} APPEND PROPERTY FIXTURES_REQUIRED wine_server)
    endif()
endfunction()
