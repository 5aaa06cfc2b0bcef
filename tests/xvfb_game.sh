# Sourced by the scripts that run the real program in a real window: a
# private Xvfb display, the game started from a copy of its folder (so nothing
# a player keeps there is touched), and the game's window found.
# The sourcing script defines fail() first, and cleanup_more() if it has more
# to clean up at exit. `work` is a temporary folder removed at exit; the
# functions set `xvfb_pid`, `game_pid` and `wid`.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
wid=""
cleanup() {
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# start_display: a private display, exported as DISPLAY. Xvfb picks a free
# number and tells it through fd 3.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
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
    (cd "$folder" && SDL_AUDIODRIVER=dummy exec ./grostan "$@" >"$folder/game.out" 2>"$folder/game.log") &
    game_pid=$!
}

# find_window [LOG]: waits for the window titled Гростан of `game_pid`; LOG is
# shown should the game exit first.
find_window() {
    local log=${1:-/dev/null}
    wid=""
    for _ in $(seq 150); do
        # Searching by name does not match Cyrillic titles, so look through the game's windows.
        for w in $(xdotool search --pid "$game_pid" 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Гростан" ] && wid=$w
        done
        [ -n "$wid" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited: $(cat "$log")"
        sleep 0.1
    done
    fail "no window titled Гростан appeared"
}

# start_game_in_xvfb GAME_DIR: all three, the game in $work.
start_game_in_xvfb() {
    start_display
    start_game "$1" "$work/game"
    find_window "$work/game/game.log"
}
