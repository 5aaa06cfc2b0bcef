#!/usr/bin/env bash
# Starts the real game in a real window under Xvfb and checks a screenshot:
# a window titled "Гростан" with an 800 x 600 client area showing a drawn
# first screen (the splash picture, not a blank surface).
set -euo pipefail
game_dir=$1
fail() { echo "window test: $*" >&2; exit 1; }
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
start_game_in_xvfb "$game_dir"

title=$(xdotool getwindowname "$wid")
[ "$title" = "Гростан" ] || fail "window title is '$title'"

# The first frames drawn: the splash picture, not a blank surface.
colours=0
drawn() {
    seen="no screenshot"
    import -window "$wid" "$work/shot.png" 2>/dev/null || return 1
    colours=$(convert "$work/shot.png" -format '%k' info:)
    seen="only $colours colours"
    [ "$colours" -ge 16 ]
}
wait_until 20 "the screen drawn" drawn
geometry=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "800x600" ] || fail "client area is $geometry, expected 800x600"
size=$(identify -format '%wx%h' "$work/shot.png")
[ "$size" = "800x600" ] || fail "screenshot is $size"
kill -0 "$game_pid" 2>/dev/null || fail "the game died: $(cat "$work/game/game.log")"
[ -n "${WINDOW_TEST_SHOT:-}" ] && cp "$work/shot.png" "$WINDOW_TEST_SHOT"
echo "window test: '$title' $geometry, $colours colours on screen"
