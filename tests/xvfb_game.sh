# Sourced by the scripts that run the real program in a real window: a
# private Xvfb display and the game started from a copy of its folder, so
# nothing a player keeps there is touched. The sourcing script defines
# fail() first; afterwards `work`, `xvfb_pid`, `game_pid` and `wid` are set.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
wid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the game of GAME_DIR on a new display and waits for its window.
start_game_in_xvfb() {
    local game_dir=$1
    # A private display; Xvfb picks a free number and tells it through fd 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"

    cp -r "$game_dir/Data" "$game_dir/Music" "$game_dir/grostan" "$work/"
    (cd "$work" && SDL_AUDIODRIVER=dummy exec ./grostan >"$work/game.log" 2>&1) &
    game_pid=$!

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
}
