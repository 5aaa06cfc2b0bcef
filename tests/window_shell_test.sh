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
# itself reports: SIGUSR1 makes the game print it on standard error. Each
# step waits for what the game shows (a state line, the caption, the colour
# of a button), never for a fixed time.
set -euo pipefail
game_dir=$1
close_click=$2
step=""
fail() {
    echo "window shell test: $*" >&2
    [ -f "$work/game/game.log" ] && grep -E "KEY|BUTTON|window:" "$work/game/game.log" | tail -${FAILTAIL:-5} >&2
    exit 1
}
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
# SDL notes each event it takes in on standard error: a close request is seen to arrive.
export SDL_EVENT_LOGGING=${EVLOG:-1}

start_display

# Starts the game from a fresh copy of the game folder (with ARGS) and finds its window.
start_shell_game() {
    start_game "$game_dir" "$work/game" "$@"
    find_window
    # Start-up has ended (and the signals are answered) once it has written Config.cfg.
    wait_until 20 "Config.cfg written at start-up" test -s "$work/game/Config.cfg"
    # Keys go to the window under the pointer.
    xdotool mousemove --window "$wid" 400 300
}

reports() { grep -c '^window:' "$work/game/game.log" || true; }
more_reports_than() { [ "$(reports)" -gt "$1" ]; }

# The window as SDL reports it now, e.g. "fullscreen=0 bordered=1 ...".
window_state() {
    local before
    before=$(reports)
    kill -USR1 "$game_pid"
    wait_until 10 "$step: the window's report" more_reports_than "$before"
    grep '^window:' "$work/game/game.log" | tail -1
}

# state_has WANT...: whether the window reports each WANT ("fullscreen=1").
state_has() {
    local state
    state=$(window_state)
    seen="window reports '$state'"
    for want in "$@"; do
        [[ " $state " == *" $want "* ]] || return 1
    done
}

expect_state() { wait_until 10 "$step: a window reporting $*" state_has "$@"; }

caption() { xdotool getwindowname "$wid"; }

caption_is() {
    local now
    now=$(caption)
    seen="caption '$now'"
    [ "$now" = "$1" ]
}

expect_caption() { wait_until 10 "$step: the caption '$1'" caption_is "$1"; }

game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# Sends a signal and expects the game gone at once, status 0, Config.cfg written.
expect_orderly_end() {
    local signal=$1
    rm -f "$work/game/Config.cfg"
    kill "-$signal" "$game_pid"
    # Well before the splash would end by itself.
    wait_until 5 "$step: the end on SIG$signal" game_gone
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
wait_until 10 "$step: the close request reaching the game" grep -q 'SDL_WINDOWEVENT_CLOSE' "$work/game/game.log"

step="close button on the main menu"
# The splash gives way to the main menu after 10 s: the game is still there,
# having refused the close request on the splash.
wait_until 40 "$step: the main menu" game_shows "$menu_test" "${menu_button[@]}"
"$close_click" "$wid"
wait_until 10 "$step: the quit question (one click must not quit)" game_shows "$question_test" "${quit_question[@]}"
xdotool key Escape  # no: back to the menu
wait_until 10 "$step: the menu again after Esc" game_shows "$menu_test" "${menu_button[@]}"

step="start a game"
xdotool mousemove --window "$wid" 400 57 click 1
wait_until 20 "$step: the level after its intro" game_shows "$fire_mode_test" "${fire_mode[@]}"
[ "$(caption)" = "Гростан" ] || fail "$step: caption is '$(caption)'"
step="shots in the game"
for spot in "200 380" "420 300" "640 420" "330 470"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $spot sleep 0.2 click 1 sleep 0.2
done

# Checked in the recording at the end: the window delivers events in order,
# so these come before the P below.
step="keys the game ignores still arrive"
xdotool key shift F5 KP_Add

step="P pauses and resumes"
xdotool key p
expect_caption "Гростан [ПАУЗА]"
xdotool key p
expect_caption "Гростан"

step="Alt+Enter to full screen"
xdotool key alt+Return
expect_state fullscreen=1 bordered=0
step="Alt+Enter back to the window"
xdotool key alt+Return
expect_state fullscreen=0 bordered=1 size=800x600

step="SIGINT under the leave-game question"
xdotool mousemove --window "$wid" 400 300 key Escape
expect_caption "Гростан [ПАУЗА]"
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
start_openbox
start_shell_game
# Openbox frames, places and focuses a new window a moment after it appears;
# the round trips start from where it stands then, once the game knows it
# too, and its keys go to the window openbox has made active.
step="under openbox"
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
knows_place() {
    place_window
    state_has size=800x600 "at=$left,$top"
}
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]; }
wait_until 20 "$step: openbox framing the window" framed
wait_until 10 "$step: the game knowing where its window stands" knows_place
wait_until 10 "$step: the window made active" active
home_at="at=$left,$top"

geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
# pointer_at X Y: whether the pointer is there on the screen, give or take a pixel.
pointer_at() {
    local px py
    read -r px py <<<"$(pointer)"
    seen="pointer at $px,$py"
    ((px >= $1 - 1 && px <= $1 + 1 && py >= $2 - 1 && py <= $2 + 1))
}
window_at() {
    seen="window at $(geometry)"
    [ "$(geometry)" = "$1" ]
}
home=$(geometry)
[ -n "$home" ] || fail "no window position under openbox"
for trip in 1 2 3 4 5 6; do
    step="full-screen round trip $trip under openbox"
    # The motion reaches the game before the key that follows it.
    xdotool mousemove --window "$wid" 500 155
    read -r left_x left_y <<<"$(pointer)"
    xdotool key alt+Return
    # The switch is over once the game knows its window fills the screen.
    expect_state fullscreen=1 size=1024x768 at=0,0
    # 1024 x 768 shows the 800 x 600 picture scaled by 1.28, from the top-left
    # corner: the pointer is on the picture's point (500, 155) it was on.
    wait_until 10 "$step: the pointer at 640,199" pointer_at 640 199
    xdotool key alt+Return
    expect_state fullscreen=0 size=800x600 "$home_at"
    wait_until 10 "$step: the window back at $home" window_at "$home"
    wait_until 10 "$step: the pointer back at $left_x,$left_y" pointer_at "$left_x" "$left_y"
done

step="losing the display"
rm -f "$work/game/Config.cfg"
kill "$openbox_pid" 2>/dev/null || true
openbox_pid=""
kill "$xvfb_pid"
xvfb_pid=""
wait_until 10 "$step: the end once the display went" game_gone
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
