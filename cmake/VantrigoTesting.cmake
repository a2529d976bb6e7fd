# vantrigo_add_test(NAME name
#                   [SOURCES file...] [LIBRARIES library...] [COMMAND command arg...]
#                   [LABELS label...] [TIMEOUT seconds] [ENVIRONMENT VAR=value...]
#                   [GTEST] [PROGRAM] [PLATFORM offscreen|x11])
#
# Adds a test, and with SOURCES the program of that name that it runs (linked
# with LIBRARIES and our warnings).
#   GTEST     a GoogleTest program: each of its tests becomes a CTest test.
#   PROGRAM   the test starts the real program, whose path it gets as
#             VANTRIGO_PROGRAM; the program is built first.
#   COMMAND   what the test runs instead of its own program (a script, or the
#             program with arguments).
#   PLATFORM  offscreen: Qt's offscreen platform, no display needed.
#             x11: the X server of the x11_server fixture with a window
#             manager (tests/x11), never beside another test on it.
# TIMEOUT defaults to 300 seconds.
function(vantrigo_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "GTEST;PROGRAM" "NAME;TIMEOUT;PLATFORM"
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
                PRIVATE VANTRIGO_PROGRAM="$<TARGET_FILE:vantrigo>")
            add_dependencies(${arg_NAME} vantrigo)
        endif()
    endif()
    if(NOT arg_COMMAND)
        set(arg_COMMAND $<TARGET_FILE:${arg_NAME}>)
    endif()

    if(arg_GTEST)
        gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 120
            PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
                ENVIRONMENT "${arg_ENVIRONMENT}")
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
endfunction()
