#!/usr/bin/env bash
# The shell's window behaviour on the real program under Xvfb:
#  - one click on the close button asks the quit question instead of quitting;
#  - SIGTERM, SIGINT and SIGHUP end the game at once with status 0 and a
#    freshly written Config.cfg, from the splash, the pause and the question;
#  - the window is resizable (window managers then offer maximize);
#  - Alt+Enter to full screen and back leaves a window with its border;
#  - the P key pauses and resumes a game in the real window, and keys the game
#    has no use for (Shift, F5, the keypad) still arrive;
#  - the session, recorded, replays headless to the summary line the window's
#    run printed, and in the window at the recorded pace;
#  - under a window manager (openbox), full-screen round trips bring the
#    window back exactly where it stood, and the pointer stays on the picture
#    where the player left it;
#  - losing the display ends the game in order: status 0, Config.cfg written.
# Xvfb has no window manager, so the window's state is read from what SDL
# itself reports: SIGUSR1 makes the game print it on standard error.
set -euo pipefail
game_dir=$1
close_click=$2
fail() {
    echo "window shell test: $*" >&2
    [ -f "$work/game/game.log" ] && grep -E "KEY|BUTTON|window:" "$work/game/game.log" | tail -${FAILTAIL:-5} >&2
    exit 1
}
openbox_pid=""
cleanup_more() { [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true; }
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
export SDL_EVENT_LOGGING=${EVLOG:-0}

start_display

# Starts the game from a fresh copy of the game folder (with ARGS) and finds its window.
start_shell_game() {
    start_game "$game_dir" "$work/game" "$@"
    find_window "$work/game/game.log"
    sleep 0.5  # start-up has written Config.cfg
    # Keys go to the window under the pointer.
    xdotool mousemove --window "$wid" 400 300
}

# The window as SDL reports it, e.g. "fullscreen=0 bordered=1 ...".
window_state() {
    local before
    before=$(grep -c '^window:' "$work/game/game.log" || true)
    kill -USR1 "$game_pid"
    for _ in $(seq 50); do
        [ "$(grep -c '^window:' "$work/game/game.log" || true)" -gt "$before" ] && break
        sleep 0.05
    done
    grep '^window:' "$work/game/game.log" | tail -1
}

expect_state() {
    local state
    state=$(window_state)
    for want in "$@"; do
        [[ " $state " == *" $want "* ]] || fail "$step: window reports '$state', expected $want"
    done
}

caption() { xdotool getwindowname "$wid"; }

# Sends a signal and expects the game gone within 2 s, status 0, Config.cfg written.
expect_orderly_end() {
    local signal=$1
    rm -f "$work/game/Config.cfg"
    kill "-$signal" "$game_pid"
    local gone=""
    for _ in $(seq 20); do
        kill -0 "$game_pid" 2>/dev/null || { gone=1; break; }
        sleep 0.1
    done
    [ -n "$gone" ] || fail "$step: still running 2 s after SIG$signal"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "$step: exit status $status after SIG$signal"
    [ -s "$work/game/Config.cfg" ] || fail "$step: Config.cfg not written on SIG$signal"
}

# Signals on the splash screen, which refuses every close request.
for signal in TERM HUP; do
    step="SIG$signal on the splash"
    start_shell_game
    expect_orderly_end "$signal"
done

# One long session, recorded: its replay is checked at the end.
start_shell_game --record session.rec

step="resizable window"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
[[ "$hints" != *"maximum size"* ]] || fail "$step: the window has a fixed size: $hints"
expect_state resizable=1 bordered=1 fullscreen=0

step="close button on the splash"
"$close_click" "$wid"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "$step: the game quit"

step="close button on the main menu"
sleep 10  # the splash gives way to the main menu after 10 s
"$close_click" "$wid"
sleep 0.7
kill -0 "$game_pid" 2>/dev/null || fail "$step: one click quit without the question"
xdotool key Escape  # no: back to the menu
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "$step: the game quit on Esc"

step="start a game"
xdotool mousemove --window "$wid" 400 57 click 1
sleep 5  # the level intro
[ "$(caption)" = "Гростан" ] || fail "$step: caption is '$(caption)'"
step="shots in the game"
for spot in "200 380" "420 300" "640 420" "330 470"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $spot sleep 0.2 click 1 sleep 0.2
done

step="keys the game ignores still arrive"
xdotool key shift F5 KP_Add
sleep 0.3

step="P pauses and resumes"
xdotool key p
sleep 0.3
[ "$(caption)" = "Гростан [ПАУЗА]" ] || fail "$step: the game did not pause (caption '$(caption)')"
xdotool key p
sleep 0.3
[ "$(caption)" = "Гростан" ] || fail "$step: the game did not resume (caption '$(caption)')"

step="Alt+Enter to full screen"
xdotool key alt+Return
sleep 0.5
expect_state fullscreen=1 bordered=0
step="Alt+Enter back to the window"
xdotool key alt+Return
sleep 0.5
expect_state fullscreen=0 bordered=1 size=800x600

step="SIGINT under the leave-game question"
xdotool mousemove --window "$wid" 400 300 key Escape
sleep 0.3
[ "$(caption)" = "Гростан [ПАУЗА]" ] || fail "$step: no question (caption '$(caption)')"
expect_orderly_end INT

# The recorded session replays headless to the end state the window's run
# printed, and its start replays in the window at the recorded pace.
step="the recorded session replays"
cd "$work/game"
line=$(cat game.out)
[[ "$line" =~ ^frames=[0-9]+\ score=-?[0-9]+\ level=[0-9]+\ lives=-?[0-9]+\ screen=[a-zA-Z]+\ state=[0-9a-f]{16}$ ]] ||
    fail "$step: no summary line from the window's run: '$line'"
[ "$(grep -c '^down ' session.rec)" -ge 5 ] || fail "$step: the clicks were not recorded"
grep -q '^timer ' session.rec || fail "$step: no window timer was recorded"
grep -q '^key [0-9]* +[0-9]* 27 ' session.rec || fail "$step: the Esc key was not recorded"
for code in 16 116 107; do  # Shift, F5, keypad +
    grep -q "^key [0-9]* +[0-9]* $code " session.rec || fail "$step: the key with code $code was not delivered"
done
headless=$(./grostan --headless --replay session.rec 2>replay.err) || fail "$step: headless: $(cat replay.err)"
[ "$headless" = "$line" ] || fail "$step: headless replay printed '$headless', the window printed '$line'"
windowed=$(SDL_AUDIODRIVER=dummy ./grostan --replay session.rec --frames 60 2>windowed.err) ||
    fail "$step: in the window: $(cat windowed.err)"
[[ "$windowed" == "frames=60 "* ]] || fail "$step: the replay in the window printed '$windowed'"

cd "$work"

# Under a window manager.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
sleep 0.5
start_shell_game

geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
# expect_pointer X Y: where the pointer is on the screen, give or take a pixel.
expect_pointer() {
    local px py
    read -r px py <<<"$(pointer)"
    (( px >= $1 - 1 && px <= $1 + 1 && py >= $2 - 1 && py <= $2 + 1 )) ||
        fail "$step: pointer at $px,$py, expected $1,$2"
}
home=$(geometry)
[ -n "$home" ] || fail "no window position under openbox"
for trip in 1 2 3 4 5 6; do
    step="full-screen round trip $trip under openbox"
    xdotool mousemove --window "$wid" 500 155
    sleep 0.2
    read -r left_x left_y <<<"$(pointer)"
    xdotool key alt+Return
    sleep 0.8
    # 1024 x 768 shows the 800 x 600 picture scaled by 1.28, from the top-left
    # corner: the pointer is on the picture's point (500, 155) it was on.
    expect_pointer 640 199
    xdotool key alt+Return
    sleep 0.8
    [ "$(geometry)" = "$home" ] || fail "$step: the window came back at $(geometry), not $home"
    expect_pointer "$left_x" "$left_y"
done

step="losing the display"
rm -f "$work/game/Config.cfg"
kill "$openbox_pid" 2>/dev/null || true
openbox_pid=""
kill "$xvfb_pid"
xvfb_pid=""
gone=""
for _ in $(seq 30); do
    kill -0 "$game_pid" 2>/dev/null || { gone=1; break; }
    sleep 0.1
done
[ -n "$gone" ] || fail "$step: still running 3 s after the display went"
status=0
wait "$game_pid" || status=$?
game_pid=""
# Seen by the game: status 0 and Config.cfg written. SDL's second connection to
# the display may notice first, and Xlib then ends the program itself with
# status 1 and its own line; never a crash either way.
[ "$status" -le 1 ] || fail "$step: exit status $status: $(tail -3 "$work/game/game.log")"
grep -Eq "went away|connection to .* broken" "$work/game/game.log" || fail "$step: no reason given: $(tail -3 "$work/game/game.log")"
[ "$status" -eq 1 ] || [ -s "$work/game/Config.cfg" ] || fail "$step: Config.cfg not written"

echo "window shell test: close button, signals, resizable window, border after full screen, pause key, every key arrives, replay, window manager round trips, lost display"
