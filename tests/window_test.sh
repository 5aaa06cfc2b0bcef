#!/usr/bin/env bash
# Starts the real game in a real window under Xvfb and checks a screenshot:
# a window titled "Гростан" with an 800 x 600 client area showing a drawn
# first screen (the splash picture, not a blank surface).
set -euo pipefail
game_dir=$1
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "window test: $*" >&2; exit 1; }

# A private display; Xvfb picks a free number and tells it through fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# Run from a copy of the game folder so the test never touches files a player keeps there.
cp -r "$game_dir/Data" "$game_dir/Music" "$game_dir/grostan" "$work/"
(cd "$work" && SDL_AUDIODRIVER=dummy exec ./grostan >"$work/game.log" 2>&1) &
game_pid=$!

wid=""
for _ in $(seq 100); do
    # Searching by name does not match Cyrillic titles, so look through the game's windows.
    for w in $(xdotool search --pid "$game_pid" 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Гростан" ] && wid=$w
    done
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited: $(cat "$work/game.log")"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled Гростан appeared"

title=$(xdotool getwindowname "$wid")
[ "$title" = "Гростан" ] || fail "window title is '$title'"

sleep 1.5  # let the first frames be drawn
geometry=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "800x600" ] || fail "client area is $geometry, expected 800x600"

import -window "$wid" "$work/shot.png" 2>/dev/null || fail "no screenshot"
size=$(identify -format '%wx%h' "$work/shot.png")
[ "$size" = "800x600" ] || fail "screenshot is $size"
colours=$(convert "$work/shot.png" -format '%k' info:)
[ "$colours" -ge 16 ] || fail "the screen is not drawn: only $colours colours"
kill -0 "$game_pid" 2>/dev/null || fail "the game died: $(cat "$work/game.log")"
[ -n "${WINDOW_TEST_SHOT:-}" ] && cp "$work/shot.png" "$WINDOW_TEST_SHOT"
echo "window test: '$title' $geometry, $colours colours on screen"
