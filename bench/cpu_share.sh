#!/usr/bin/env bash
# The real program's cost under Xvfb: CPU share of one core on the main menu
# and during a level, split by thread, the X server's share beside it, and
# the resident memory. Usage: bench/cpu_share.sh GAME_DIR [SECONDS]
# Prints name=value lines; game_cpu_fraction= is the share while playing.
# With CPU_SHARE_SHOTS=DIR it leaves a screenshot of each sampled screen there.
set -euo pipefail
game_dir=$(cd "${1:?usage: cpu_share.sh GAME_DIR [SECONDS]}" && pwd)
seconds=${2:-5}
fail() { echo "cpu share: $*" >&2; exit 1; }
# shellcheck source=../tests/xvfb_game.sh
source "$(dirname "$0")/../tests/xvfb_game.sh"
start_game_in_xvfb "$game_dir"

hz=$(getconf CLK_TCK)
# utime + stime in clock ticks of a process or one of its threads.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$1" 2>/dev/null || echo 0; }

# CPU share of one core over the sampling time, whole process and by thread name.
sample() {
    local label=$1
    declare -A before
    local game0 x0 t name
    game0=$(ticks "/proc/$game_pid/stat")
    x0=$(ticks "/proc/$xvfb_pid/stat")
    for t in /proc/"$game_pid"/task/*; do before[$t]=$(ticks "$t/stat"); done
    sleep "$seconds"
    kill -0 "$game_pid" 2>/dev/null || fail "the game died: $(cat "$work/game.log")"
    echo "${label}=$(awk -v a="$game0" -v b="$(ticks "/proc/$game_pid/stat")" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.4f", (b - a) / hz / s }')"
    echo "${label}_xserver=$(awk -v a="$x0" -v b="$(ticks "/proc/$xvfb_pid/stat")" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.4f", (b - a) / hz / s }')"
    declare -A byName
    for t in /proc/"$game_pid"/task/*; do
        name=$(tr ' ' '_' <"$t/comm" 2>/dev/null || echo gone)
        byName[$name]=$(( ${byName[$name]:-0} + $(ticks "$t/stat") - ${before[$t]:-0} ))
    done
    for name in "${!byName[@]}"; do
        [ "${byName[$name]}" -gt 0 ] && awk -v n="$name" -v d="${byName[$name]}" -v s="$seconds" -v hz="$hz" -v l="$label" \
            'BEGIN { printf "  %s thread %s: %.4f\n", l, n, d / hz / s }'
    done
    return 0
}

rss() { awk -v k="$1:" '$1 == k { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }

shot() { [ -n "${CPU_SHARE_SHOTS:-}" ] && import -window "$wid" "$CPU_SHARE_SHOTS/$1.png" 2>/dev/null; return 0; }

# The bottom-left corner tells the screens apart: the splash's silhouettes,
# the menu's title, the level's lives and health.
corner() {
    import -window "$wid" "$work/corner.png" 2>/dev/null || true
    convert "$work/corner.png" -crop 150x30+10+560 -format '%[mean]' info: 2>/dev/null || echo none
}
# Runs the given command every half second until the corner changes.
until_corner_changes() {
    local before
    before=$(corner)
    for _ in $(seq 60); do
        "$@"
        sleep 0.5
        [ "$(corner)" != "$before" ] && return 0
    done
    fail "the screen did not change"
}

# No window manager gives the window the focus; the game only plays while it has it.
xdotool windowfocus "$wid"
until_corner_changes true  # the splash gives way to the menu
xdotool mousemove --window "$wid" 400 300
sleep 1
shot menu
sample game_cpu_fraction_menu
until_corner_changes xdotool mousemove --window "$wid" 400 57 click 1  # "Start game"
sleep 8  # the level intro: banner, level number, "Fight"
xdotool mousemove --window "$wid" 400 300
shot level_start
sample game_cpu_fraction
shot level_end
echo "game_rss_mb=$(rss VmRSS)"
echo "game_rss_anon_mb=$(rss RssAnon)"
echo "game_rss_file_mb=$(rss RssFile)"
