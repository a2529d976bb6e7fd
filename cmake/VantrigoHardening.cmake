# Release builds for Linux take the hardening flags Debian builds its own
# packages with, as dpkg-buildflags gives them with every hardening feature on
# (stack protector, format checks, _FORTIFY_SOURCE, read-only relocations
# bound at start), and at least what the newest Debian gives every package
# where an older dpkg-buildflags leaves it out: stack clash protection,
# control-flow protection on x86 and _FORTIFY_SOURCE=3 wherever the compiler
# and the C library have them (below). They go to every target of ours
# through vantrigo_hardening.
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

# What dpkg-buildflags gives since Debian 13, asked of the compiler rather
# than of the release, so that each flag appears once whichever dpkg gave it.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
set(newer_flags -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    list(APPEND newer_flags -fcf-protection)
endif()
foreach(flag IN LISTS newer_flags)
    string(MAKE_C_IDENTIFIER "VANTRIGO_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    list(REMOVE_ITEM cxxflags ${flag})
    if(${known})
        list(APPEND cxxflags ${flag})
    endif()
endforeach()
# _FORTIFY_SOURCE=3 checks the sizes the compiler can only know at run time
# too. glibc falls back to level 2 without a word where the compiler lacks
# what level 3 needs (GCC 12, glibc 2.34), so the level glibc settles on is
# what is asked. Whichever level is taken replaces dpkg-buildflags' own.
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
check_cxx_source_compiles([[
#include <cstring>
#if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
#error no _FORTIFY_SOURCE=3 here
#endif
int main() { return 0; }
]] VANTRIGO_HAS_FORTIFY_SOURCE_3)
unset(CMAKE_REQUIRED_FLAGS)
if(VANTRIGO_HAS_FORTIFY_SOURCE_3)
    list(FILTER cppflags EXCLUDE REGEX "^-[DU]_FORTIFY_SOURCE")
    list(APPEND cppflags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
endif()

target_compile_options(vantrigo_hardening INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:${cppflags} ${cxxflags}>)
target_link_options(vantrigo_hardening INTERFACE ${ldflags})
message(STATUS "Hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
