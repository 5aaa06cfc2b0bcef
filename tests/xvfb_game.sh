# Sourced by the scripts that run the real program (and by the Windows test
# under Wine): a private Xvfb display, the game started from a copy of its
# folder (so nothing a player keeps there is touched), the game's window
# found, and waiting for what the game shows.
# The sourcing script defines fail() first, and cleanup_more() if it has more
# to clean up at exit. `work` is a temporary folder removed at exit; the
# functions set `xvfb_pid`, `game_pid` and `wid`.

work=$(mktemp -d)
xvfb_pid=""
openbox_pid=""
game_pid=""
game_log=""
wid=""
cleanup() {
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails
# with "WHAT did not happen" once SECONDS have passed without it, adding what
# COMMAND last put in `seen`. The tests wait for what the game does this way,
# never for a fixed time.
seen=""
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    seen=""
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what did not happen within $seconds s${seen:+ ($seen)}"
        sleep 0.1
    done
}

# start_display: a private display, exported as DISPLAY. Xvfb picks a free
# number and tells it through fd 3.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until 20 "Xvfb's start" test -s "$work/display"
    export DISPLAY=":$(cat "$work/display")"
}

# start_openbox: a window manager on the display, once it has taken over;
# its output goes to $work/openbox.log.
start_openbox() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_until 20 "openbox's start" wm_runs
}

wm_runs() {
    kill -0 "$openbox_pid" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
    seen=$(tail -1 "$work/openbox.log")
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_game GAME_DIR FOLDER [ARGS...]: the game copied into a fresh FOLDER and
# started there with ARGS, without sound; standard output goes to
# FOLDER/game.out, standard error to FOLDER/game.log.
start_game() {
    local game_dir=$1 folder=$2
    shift 2
    rm -rf "$folder"
    mkdir -p "$folder"
    cp -r "$game_dir/Data" "$game_dir/Music" "$game_dir/grostan" "$folder/"
    # The interface's language comes from the locale: the game's own Russian
    # unless a test names another in `game_locale`.
    (cd "$folder" && SDL_AUDIODRIVER=dummy LANGUAGE="" LC_ALL="" LC_MESSAGES="" LANG="${game_locale:-C.UTF-8}" \
        exec ./grostan "$@" >"$folder/game.out" 2>"$folder/game.log") &
    game_pid=$!
    game_log=$folder/game.log
}

# game_alive [LOG]: fails, showing LOG (the game's log by default), once the
# game has exited.
game_alive() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited: $(cat "${1:-${game_log:-/dev/null}}")"
}

# find_window [LOG]: waits for the window titled `window_title` (Гростан
# unless a test sets another) of `game_pid`; LOG is shown should the game
# exit first.
window_title="Гростан"
find_window() {
    wid=""
    wait_until 30 "a window titled $window_title" window_found "${1:-${game_log:-/dev/null}}"
    place_window
}

# place_window: `left` and `top`, where the picture of window `wid` is on the
# screen. (xdotool's figure for a window a window manager has framed is off
# by the frame's title bar.)
place_window() {
    left=$(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { print $4 }')
    top=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y:/ { print $4 }')
}

window_found() {
    game_alive "$1"
    # Searching by name does not match Cyrillic titles, so look through the game's windows.
    for w in $(xdotool search --pid "$game_pid" 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$window_title" ] && wid=$w
    done
    [ -n "$wid" ]
}

# mean_colour X Y W H: the mean colour "r g b" of a rectangle of the game's
# picture, whose top-left corner is at `left`,`top` on the screen (set by
# find_window); the screenshot stays in $work/shot.png.
left=0
top=0
mean_colour() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$3x$4+$((left + $1))+$((top + $2))" -scale '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# shows TEST X Y W H: whether the mean colour of the rectangle, read into
# r, g and b, passes TEST (an arithmetic test on them).
shows() {
    local test=$1
    shift
    r="" g="" b=""
    read -r r g b <<<"$(mean_colour "$@")"
    seen="mean colour $r $g $b"
    [ -n "$b" ] && (($test))
}

# game_shows TEST X Y W H: `shows` while the game runs; fails at once, with
# the game's log, should it have exited.
game_shows() {
    game_alive
    shows "$@"
}

# What the game's screens show, as tests for `shows`, and where in the picture:
menu_button=(236 44 45 30)    # the olive end of the New game button (the splash is dark there)
menu_test='g > r + 3 && g > b + 25'
quit_question=(200 206 400 4)    # the yellow hazard stripes along the top of the quit question
leave_question=(200 164 400 4)   # ...and of the question to leave a level
question_test='r > 80 && b < 50'
fire_mode=(735 545 50 45)     # the dark fire-mode sign, there from the end of a level's intro (sand before)
fire_mode_test='r < 140 && g < 120'

# start_game_in_xvfb GAME_DIR: all three, the game in $work.
start_game_in_xvfb() {
    start_display
    start_game "$1" "$work/game"
    find_window "$work/game/game.log"
}
