# Release builds for Linux take the hardening flags Debian builds its own
# packages with, as dpkg-buildflags gives them with every hardening feature on
# (stack protector, format checks, _FORTIFY_SOURCE, read-only relocations
# bound at start). They go to every target of ours through vantrigo_hardening.
# The Windows program cross-built with MinGW-w64 gets what that toolchain
# offers of the same (below). Debug and sanitizer builds go without:
# _FORTIFY_SOURCE needs optimisation and gets in the sanitizers' way.
add_library(vantrigo_hardening INTERFACE)

if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   OR "${CMAKE_CXX_FLAGS}" MATCHES "-fsanitize")
    return()
endif()

# MinGW-w64: the stack protector and _FORTIFY_SOURCE's checked functions come
# from GCC's libssp, which the driver links (statically here) when it links
# with -fstack-protector-strong. Address space layout randomisation with
# 64-bit addresses and DEP are the linker's defaults; named all the same, so
# that no other default can drop them (tests/packaging/windows checks them
# in the program's header).
if(MINGW)
    target_compile_options(vantrigo_hardening INTERFACE
        $<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong -D_FORTIFY_SOURCE=2>)
    target_link_options(vantrigo_hardening INTERFACE
        -fstack-protector-strong LINKER:--dynamicbase,--high-entropy-va,--nxcompat)
    return()
endif()

find_program(VANTRIGO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VANTRIGO_DPKG_BUILDFLAGS OR CMAKE_CROSSCOMPILING)
    return()
endif()

function(vantrigo_buildflags variable output)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VANTRIGO_DPKG_BUILDFLAGS} --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${output} ${flags} PARENT_SCOPE)
endfunction()

vantrigo_buildflags(CPPFLAGS cppflags)
vantrigo_buildflags(CXXFLAGS cxxflags)
vantrigo_buildflags(LDFLAGS ldflags)
# Optimisation, debug information and path mapping stay the build type's.
list(FILTER cxxflags EXCLUDE REGEX "^-(O|g|ffile-prefix-map)")
target_compile_options(vantrigo_hardening INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:${cppflags} ${cxxflags}>)
target_link_options(vantrigo_hardening INTERFACE ${ldflags})
message(STATUS "Hardening flags of dpkg-buildflags: ${cppflags} ${cxxflags} ${ldflags}")
