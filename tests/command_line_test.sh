#!/usr/bin/env bash
# The real program's answers that come before any window: each row gives the
# arguments, the exit status and a text its output must hold. No display is
# set, so an error box cannot appear and the program must still end.
set -euo pipefail
game_dir=$(cd "$1" && pwd)
fail() { echo "command line test: $*" >&2; exit 1; }
# For `work` and waiting; no display is started here.
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"

# A portable copy, a bare installed layout without its data, and a user folder.
mkdir -p "$work/portable" "$work/prefix/bin" "$work/empty" "$work/home" "$work/user"
cp -r "$game_dir/Data" "$game_dir/Music" "$game_dir/grostan" "$work/portable/"
cp "$game_dir/grostan" "$work/prefix/bin/"

run() {  # run STATUS TEXT ARGS... (from $work, HOME and XDG_DATA_HOME private)
    local want_status=$1 want_text=$2 status=0
    shift 2
    (cd "$work/empty" && exec env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
        SDL_AUDIODRIVER=dummy timeout 20 "$@") >"$work/out" 2>&1 || status=$?
    [ "$status" -eq "$want_status" ] || fail "$* exited $status, not $want_status: $(cat "$work/out")"
    grep -qF -- "$want_text" "$work/out" || fail "$* did not say '$want_text': $(cat "$work/out")"
}

game=$work/portable/grostan
run 0 "Usage: grostan [OPTION]..." "$game" --help
run 0 "--user-dir DIR" "$game" -h
run 0 "grostan (Гростан) " "$game" --version
run 0 "grostan (Гростан) " "$game" --version --bogus
run 2 "grostan: unknown option '--bogus'" "$game" --bogus
run 2 "Usage: grostan" "$game" --window --bogus
run 2 "grostan: option '--data-dir' needs DIR" "$game" --data-dir
run 2 "grostan: unexpected argument 'extra'" "$game" extra
run 1 "no game data in $work/empty (Data/Graphic.dxg is missing); start with --data-dir DIR" "$game" --data-dir .
run 1 "no game data in $work/prefix/share/grostan" "$work/prefix/bin/grostan"
run 1 "cannot use the user folder /proc/grostan-test" "$game" --user-dir /proc/grostan-test
run 1 "neither XDG_DATA_HOME nor HOME names a folder" env -u HOME -u XDG_DATA_HOME "$work/prefix/bin/grostan"
# Without a display the game refuses to run instead of running unseen: no
# display set, a display nobody answers, a recording game likewise; and the
# refusal holds no lock, so the next start is not told the game runs.
run 1 "no display to open the window on" "$game" --user-dir "$work/user"
run 1 "no display to open the window on" env DISPLAY=:187 "$game" --user-dir "$work/user"
run 1 "no display to open the window on" "$game" --user-dir "$work/user" --record "$work/r.rec"
run 1 "no display to open the window on" "$game" --user-dir "$work/user"

# --version answers before any folder is touched.
[ ! -e "$work/xdg" ] || fail "--version or a fault created the user folder"
[ -z "$(ls -A "$work/empty")" ] || fail "the working folder was written: $(ls -A "$work/empty")"

# A game already running for this user folder (its lock held) stops a second one.
flock -n "$work/user/grostan.lock" \
    bash -c "cd '$work/empty' && env -u DISPLAY timeout 20 '$game' --user-dir '$work/user'" >"$work/out" 2>&1 && \
    fail "a second game started: $(cat "$work/out")"
grep -qF "the game is already running for the user folder $work/user" "$work/out" || fail "second start: $(cat "$work/out")"
[ ! -e "$work/user/Config.cfg" ] || fail "the second game wrote Config.cfg"
# Ctrl+C ends a headless bot game in order, as it ends a game in a window:
# Config.cfg and the recording are written, and the recording replays.
mkdir -p "$work/bot"
(cd "$work/bot" && exec env -u DISPLAY "$game" --user-dir "$work/bot" --headless --bot 3 --frames 100000000 \
    --record "$work/bot/bot.rec") >"$work/bot/out" 2>&1 &
game_pid=$!
game_log=$work/bot/out
# Its start-up is over (and signals are answered) once Config.cfg is written;
# the headless game then plays as fast as it can: some CPU time of its own
# is frames played.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat" 2>/dev/null || echo 0; }
played_since() {
    game_alive
    (($(cpu_ticks) >= $1 + 30))
}
wait_until 20 "the bot game's start" test -e "$work/bot/Config.cfg"
wait_until 60 "the bot game's play" played_since "$(cpu_ticks)"
kill -INT "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the interrupted bot game exited $status: $(cat "$work/bot/out")"
[ -s "$work/bot/Config.cfg" ] || fail "the interrupted bot game left no Config.cfg"
grep -q '^frames=' "$work/bot/out" || fail "the interrupted bot game gave no summary: $(cat "$work/bot/out")"
(cd "$work/bot" && "$game" --user-dir "$work/bot" --headless --replay bot.rec) >"$work/out" 2>&1 ||
    fail "the interrupted recording does not replay: $(cat "$work/out")"
[ "$(grep '^frames=' "$work/out")" = "$(grep '^frames=' "$work/bot/out")" ] ||
    fail "the replay ends elsewhere: $(cat "$work/out") against $(cat "$work/bot/out")"

echo "command line test: all answers as expected"
