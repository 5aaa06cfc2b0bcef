# Cross-compiles for 64-bit Windows with Debian's mingw-w64.
# The -posix compilers, not the default -win32 ones: only they have
# std::thread, std::mutex and std::condition_variable.
# Libraries come from the prefix scripts/ports/build-libs.sh windows fills
# (pass -DGROSTAN_PORT_PREFIX=... to use another one).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

include(${CMAKE_CURRENT_LIST_DIR}/port-prefix.cmake)
grostan_use_port_prefix(windows /usr/${triple})

# Tests and tools run through Wine.
find_program(GROSTAN_WINE wine)
if(GROSTAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GROSTAN_WINE})
endif()
