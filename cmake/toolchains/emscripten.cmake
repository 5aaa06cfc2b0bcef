# Builds for the browser with Debian's emscripten, on top of its own toolchain
# file, and finds libraries in the prefix scripts/ports/build-libs.sh web
# fills (pass -DGROSTAN_PORT_PREFIX=... to use another one).
# Use it through emcmake so the compiler runs with the right environment:
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake ...
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/port-prefix.cmake)
grostan_use_port_prefix(web "")
