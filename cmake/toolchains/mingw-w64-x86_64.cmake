# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix threads
# variant, which std::thread needs). Programs link their runtime statically,
# so an .exe runs with nothing beside it. Built programs run under Wine, which
# is how CTest and GoogleTest's discovery start them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTRIGO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTRIGO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTRIGO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTRIGO_MINGW_TRIPLET}-windres)

# Headers, libraries and packages come from the MinGW sysroot only; the
# programs the build runs (Python, Wine) stay the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${VANTRIGO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside the
# programs: they import only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine script starts wine64 when there is no 32-bit Wine.
find_program(VANTRIGO_WINE NAMES wine wine64 PATHS /usr/bin /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VANTRIGO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTRIGO_WINE})
endif()
