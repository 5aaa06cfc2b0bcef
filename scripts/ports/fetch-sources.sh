#!/usr/bin/env bash
# Fetches and unpacks the Debian 12 source packages of the libraries the
# Windows and web ports build themselves (Debian ships no builds of them for
# those targets):  fetch-sources.sh [PACKAGE...]
# One source cache for every port, build/ports/src (PORTS_DIR moves it). apt
# runs with a source list, lists and cache of our own under build/ports/apt,
# so the system's apt configuration is never touched. An unpacked source is
# kept until Debian's version of it changes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ports="${PORTS_DIR:-$here/../../build/ports}"
mkdir -p "$ports" && ports="$(cd "$ports" && pwd)"

# Source package names, as apt-get source knows them; all by default, or
# those named on the command line (the web build needs only two).
packages=(libsdl2 libsdl2-ttf freetype libxmp libjpeg-turbo)
[ $# -gt 0 ] && packages=("$@")

# One fetch at a time: the web and Windows builds may run side by side.
exec 9>"$ports/.fetch.lock"
flock 9

apt_dir="$ports/apt"
src_dir="$ports/src"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"
# The same mirror and key the machine uses, but only deb-src lines.
key=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"   # empty: ignore the system's lists
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  # Downloads land in our build folder, which apt's unprivileged _apt user
  # may not be able to reach; the files are still checked against the index.
  -o APT::Sandbox::User=root
)

# Refresh the index at most daily (a refresh costs seconds of network round
# trips); with an index cached, an offline run still works from it.
stamp="$apt_dir/updated"
if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
  if apt-get "${apt_opts[@]}" -qq update 2>"$apt_dir/update.log"; then
    touch "$stamp"
  elif [ -f "$stamp" ]; then
    echo "fetch-sources: apt-get update failed, using the cached index" >&2
  else
    cat "$apt_dir/update.log" >&2; exit 1
  fi
fi

# The versions apt would fetch (the newest across bookworm and its updates),
# from the .dsc names it prints: 'URI' NAME_VERSION.dsc SIZE HASH
uris="$(apt-get "${apt_opts[@]}" source --print-uris "${packages[@]}")"
for pkg in "${packages[@]}"; do
  version="$(sed -n "s/^'[^']*' ${pkg}_\([^ ]*\)\.dsc .*/\1/p" <<<"$uris")"
  [ -n "$version" ] || { echo "fetch-sources: no source for $pkg" >&2; exit 1; }
  if [ -d "$src_dir/$pkg" ] && [ "$(cat "$src_dir/$pkg.version" 2>/dev/null)" = "$version" ]; then
    continue
  fi
  echo "fetch-sources: $pkg $version"
  rm -rf "$src_dir/$pkg" "$src_dir/dl" && mkdir -p "$src_dir/dl"
  (cd "$src_dir/dl" && apt-get "${apt_opts[@]}" -qq source "$pkg" >/dev/null)
  # apt-get source unpacks into <name>-<upstream version>; keep a stable name.
  mv "$(find "$src_dir/dl" -mindepth 1 -maxdepth 1 -type d | head -n1)" "$src_dir/$pkg"
  echo "$version" > "$src_dir/$pkg.version"
  rm -rf "$src_dir/dl"
done
