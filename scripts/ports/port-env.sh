# Sourced by the port scripts: the environment a port's tools need.
#   source scripts/ports/port-env.sh web|windows
# Expects $ports (build/ports); sets $prefix and exports what the tools read.
prefix="$ports/$1/prefix"
# pkg-config sees only our static libraries, never the build machine's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=
if [ "$1" = web ]; then
  # Emscripten's JS tools need Debian's acorn module, which a node from
  # outside Debian (e.g. /usr/bin/node from nodesource) does not look for.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
fi
if [ "$1" = windows ]; then
  # Wine keeps its own C: drive in the build folder; quiet unless asked.
  export WINEPREFIX="${WINEPREFIX:-$ports/windows/wine}" WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"  # no Mono/Gecko prompts
fi
