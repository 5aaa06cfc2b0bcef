#!/usr/bin/env bash
# The data generator writes the same bytes every time it runs, the
# translations' pictures (LANGUAGE=CATALOGUE.mo after the generator) too.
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
echo "generator test: identical bytes in two runs"
