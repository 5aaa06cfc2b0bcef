# Builds for the browser with Debian's emscripten, on top of its own toolchain
# file, and finds libraries in the prefix scripts/ports/build-libs.sh web
# fills (pass -DGROSTAN_PORT_PREFIX=... to use another one).
# Use it through emcmake so the compiler runs with the right environment:
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake ...
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcmake's own emulator hands node a flag newer node rejects with exit code
# 9, which try_run (check_type_size) then takes as its answer; and output of
# this emscripten only runs under node with node's fetch() turned off.
find_program(GROSTAN_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GROSTAN_NODE};--no-experimental-fetch"
    CACHE STRING "Runs the programs we build" FORCE)

include(${CMAKE_CURRENT_LIST_DIR}/port-prefix.cmake)
grostan_use_port_prefix(web "")
