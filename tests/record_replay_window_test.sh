#!/usr/bin/env bash
# A real windowed game under Xvfb, played with xdotool and recorded: the
# recording replays headless, and in the window at the recorded speed, to the
# summary line the window's own run printed.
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

fail() { echo "record/replay window test: $*" >&2; exit 1; }

# A private display; Xvfb picks a free number and tells it through fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

# Run from a copy of the game folder so the test never touches files a player keeps there.
cp -r "$game_dir/Data" "$game_dir/Music" "$game_dir/grostan" "$work/"
cd "$work"

# The frame limit only ends the run should the quit below go astray.
./grostan --record session.rec --frames 1500 >window.out 2>window.err &
game_pid=$!

wid=""
for _ in $(seq 100); do
    for w in $(xdotool search --pid "$game_pid" 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Гростан" ] && wid=$w
    done
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited: $(cat window.err)"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled Гростан appeared"

click() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.2; xdotool click 1; sleep "${3:-0.4}"; }
sleep 11                   # the splash screen gives way to the menu after 10 s
click 396 57 4             # start a game; the level's intro runs
for spot in "200 380" "420 300" "640 420" "330 470"; do click $spot; done
xdotool key shift F5 KP_Add; sleep 0.3              # keys the game ignores still arrive
xdotool key P; sleep 0.8; xdotool key P; sleep 0.5   # pause and resume
xdotool key Escape; sleep 0.5
click 300 359 1            # yes: leave the game for the menu
xdotool key Escape; sleep 0.5
click 300 379              # yes: quit

for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
wait "$game_pid" || fail "the recorded game ended with status $?: $(cat window.err)"
game_pid=""

line=$(cat window.out)
[[ "$line" =~ ^frames=[0-9]+\ score=-?[0-9]+\ level=[0-9]+\ lives=-?[0-9]+\ screen=[a-zA-Z]+\ state=[0-9a-f]{16}$ ]] ||
    fail "no summary line from the window's run: '$line' $(cat window.err)"
[ "$(grep -c '^down ' session.rec)" -ge 5 ] || fail "the clicks were not recorded"
grep -q '^timer ' session.rec || fail "no window timer was recorded"
grep -q '^key [0-9]* +[0-9]* 27 ' session.rec || fail "the Esc key was not recorded"
for code in 16 116 107; do  # Shift, F5, keypad +
    grep -q "^key [0-9]* +[0-9]* $code " session.rec || fail "the key with code $code was not delivered"
done

headless=$(./grostan --headless --replay session.rec 2>replay.err) || fail "headless replay failed: $(cat replay.err)"
[ "$headless" = "$line" ] || fail "headless replay printed '$headless', the window printed '$line'"

windowed=$(./grostan --replay session.rec 2>windowed.err) || fail "windowed replay failed: $(cat windowed.err)"
[ "$windowed" = "$line" ] || fail "windowed replay printed '$windowed', the window printed '$line'"
echo "record/replay window test: $line"
