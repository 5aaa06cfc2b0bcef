#!/usr/bin/env bash
# The data generator writes the same bytes every time it runs, the
# translations' pictures (LANGUAGE=CATALOGUE.mo after the generator) too,
# and so does its drawing of the web page's icons, each at the size its name says.
set -euo pipefail
gen=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$work/a" "$@" >/dev/null
"$gen" "$work/b" "$@" >/dev/null
files=(Data/Graphic.dxg Data/Music.dxw Music/1.xm Music/2.xm Music/3.xm)
for translation in "$@"; do
    files+=("Data/${translation%%=*}/Graphic.dxg" "Data/${translation%%=*}/texts.mo")
done
for f in "${files[@]}"; do
    [ -s "$work/a/$f" ] || { echo "generator test: $f was not written" >&2; exit 1; }
    cmp -s "$work/a/$f" "$work/b/$f" || { echo "generator test: $f differs between two runs" >&2; exit 1; }
done
"$gen" --web-icons "$work/icons-a"
"$gen" --web-icons "$work/icons-b"
for size in 32:32 192:192 512:512 maskable-512:512; do
    f="grostan-icon-${size%%:*}.png"
    cmp -s "$work/icons-a/$f" "$work/icons-b/$f" || { echo "generator test: $f missing or differs between two runs" >&2; exit 1; }
    # The PNG header's width and height (IHDR, bytes 16 to 23).
    drawn=$(od -An -tu1 -j16 -N8 "$work/icons-a/$f" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$drawn" = "${size#*:}x${size#*:}" ] || { echo "generator test: $f is $drawn" >&2; exit 1; }
done
echo "generator test: identical bytes in two runs"
