#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it with dpkg-deb:
# its fields, that its dependencies are the runtime libraries the program
# links, that it holds exactly the installed game under /usr (the program in
# /usr/games), that lintian finds no fault, and that the program is hardened.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" = "grostan_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
    fail "package file named $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = grostan ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libxmp4 libjpeg62-turbo libcurl4 fonts-dejavu-core; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *"-dev"* ]] || fail "Depends names a development package: $depends"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2 >"$work/files"
expected=(
  "-rwxr-xr-x ./usr/games/grostan"
  "-rw-r--r-- ./usr/share/man/man6/grostan.6.gz"
  "-rw-r--r-- ./usr/share/doc/grostan/copyright"
  "-rw-r--r-- ./usr/share/doc/grostan/changelog.gz"
  "-rw-r--r-- ./usr/share/grostan/Data/Graphic.dxg"
  "-rw-r--r-- ./usr/share/grostan/Data/Music.dxw"
  "-rw-r--r-- ./usr/share/grostan/Data/en/Graphic.dxg"
  "-rw-r--r-- ./usr/share/grostan/Data/en/texts.mo"
  "-rw-r--r-- ./usr/share/grostan/Music/1.xm"
  "-rw-r--r-- ./usr/share/grostan/Music/2.xm"
  "-rw-r--r-- ./usr/share/grostan/Music/3.xm"
)
for size in 16 24 32 48 64 128 256; do
    expected+=("-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/grostan.png")
done
id=$(sed -n 's|.*\./usr/share/applications/\(.*\)\.desktop$|\1|p' "$work/files")
[ -n "$id" ] || fail "no desktop entry: $(cat "$work/files")"
expected+=("-rw-r--r-- ./usr/share/applications/$id.desktop" "-rw-r--r-- ./usr/share/metainfo/$id.metainfo.xml")
printf '%s\n' "${expected[@]}" | sort -k2 >"$work/expected"
diff "$work/expected" "$work/files" >"$work/diff" || fail "contents differ from the installed game: $(cat "$work/diff")"

# The packaged program is the stripped game and still answers.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/games/grostan" --version | grep -q '^grostan ' || fail "the packaged program does not run"

# As a distribution would take it: lintian, pedantic, with no error or warning
# (informational and pedantic notes are listed, not failed on).
lintian --pedantic --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian: $(grep -E '^[EW]: ' "$work/lintian")"; fi
# The distribution's hardening: PIE, RELRO bound at start, fortified calls, stack protector.
# Each read in full first: grep -q stops early, and pipefail would count the
# reader's broken pipe as a failure.
program=$work/root/usr/games/grostan
header=$(readelf -h "$program"); segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program"); symbols=$(readelf --dyn-syms -W "$program")
grep -q 'DYN (Position-Independent Executable' <<<"$header" || fail "not PIE"
grep -q GNU_RELRO <<<"$segments" || fail "no RELRO"
grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "not bound at start (bind-now)"
grep -q '__[a-z_]*_chk' <<<"$symbols" || fail "no fortified calls"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
echo "package test: $(basename "$deb"), Depends: $depends, lintian: $(grep -c . "$work/lintian") notes"
