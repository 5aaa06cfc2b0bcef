#!/usr/bin/env bash
# The Windows build under Wine (run by scripts/test-windows.sh):
#  - grostan-tests.exe, the unit suite;
#  - the game from the unpacked zip in a real window (Xvfb, openbox): the
#    menu shows, New game starts a level, the close button asks the quit
#    question as on Linux, Yes quits, and Config.cfg lands in the Wine user's
#    AppData\Roaming\Grostan;
#  - setup.exe /S installs, the installed game starts, the uninstaller
#    removes it and leaves the player's files.
#   test_windows.sh BUILD_WINDOWS_DIR
set -euo pipefail
out=$(cd "$1" && pwd)
fail() {
    echo "windows test: $*" >&2
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "$out/failed-shot.png" && echo "screenshot: $out/failed-shot.png" >&2
    exit 1
}
cleanup_more() { wineserver -k 2>/dev/null || true; }
# The display, the waits and what the game's screens show, as on Linux.
# shellcheck source=../xvfb_game.sh
source "$(dirname "$0")/../xvfb_game.sh"

export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
roaming="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"

echo "windows test: unit suite"
(cd "$work" && wine "$out/grostan-tests.exe" --gtest_shuffle --gtest_brief=1) || fail "grostan-tests.exe failed"
# Wine's server and desktop outlive a program by a few seconds; started
# without a display, they would refuse the game its window.
wineserver --wait

start_display
start_openbox

# Starts a grostan.exe and finds its window titled Гростан.
start_windows_game() {
    (cd "$(dirname "$1")" && exec wine "$1" >"$work/game.log" 2>&1) &
    game_pid=$!
    game_log=$work/game.log
    wid=""
    wait_until 30 "a window titled Гростан" wine_window_found
    place_window
}
wine_window_found() {
    game_alive
    wid=$(xdotool search --name '^Гростан$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ]
}
# Slow clicks at a point of the window's picture: Wine misses instant ones.
click_at() {
    xdotool mousemove $((left + $1)) $((top + $2))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
# The close button in openbox's title bar.
close_window() { xdotool mousemove $((left + 788)) $((top - 10)); sleep 0.3; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# Yes on the quit question, again if the question was still opening.
quit_with_yes() {
    for _ in 1 2 3; do
        sleep 0.5
        click_at 301 379
        for _ in $(seq 25); do kill -0 "$game_pid" 2>/dev/null || return 0; sleep 0.2; done
    done
    fail "the game did not quit"
}

echo "windows test: the game from the unpacked zip"
rm -rf "$roaming/Grostan"
mkdir "$work/zip"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$(ls "$out"/grostan-*-windows-x64.zip)" "$work/zip"
start_windows_game "$work/zip/grostan/grostan.exe"
wait_until 60 "the menu" game_shows "$menu_test" "${menu_button[@]}"
cp "$work/shot.png" "$out/windows-menu.png"
click_at 400 58                                          # New game
wait_until 30 "the level after its intro" game_shows "$fire_mode_test" "${fire_mode[@]}"
cp "$work/shot.png" "$out/windows-game.png"
close_window
wait_until 10 "the question to leave the level" game_shows "$question_test" "${leave_question[@]}"
click_at 302 360                                         # Yes: back to the menu
wait_until 10 "the menu again" game_shows "$menu_test" "${menu_button[@]}"
close_window
wait_until 10 "the quit question" game_shows "$question_test" "${quit_question[@]}"
cp "$work/shot.png" "$out/windows-quit-question.png"
quit_with_yes
[ -f "$roaming/Grostan/Config.cfg" ] || fail "no Config.cfg in AppData\\Roaming\\Grostan"
[ ! -e "$work/zip/grostan/Config.cfg" ] || fail "Config.cfg was written beside the program"

echo "windows test: the installer"
wine "$out/setup.exe" /S
wineserver --wait
installed="$WINEPREFIX/drive_c/Program Files/Grostan"
[ -f "$installed/grostan.exe" ] || fail "setup.exe /S installed no grostan.exe"
[ -f "$installed/share/Data/Graphic.dxg" ] || fail "setup.exe /S installed no data"
ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/"*.lnk >/dev/null 2>&1 ||
    fail "no Start-menu shortcut"
start_windows_game "$installed/grostan.exe"
wait_until 60 "the installed game's menu" game_shows "$menu_test" "${menu_button[@]}"
close_window
wait_until 10 "the quit question" game_shows "$question_test" "${quit_question[@]}"
quit_with_yes
wine "$installed/uninstall.exe" /S
wineserver --wait
wait_until 20 "the uninstaller's removal of grostan.exe" test ! -e "$installed/grostan.exe"
[ -f "$roaming/Grostan/Config.cfg" ] || fail "the uninstaller removed the player's files unasked"
echo "windows test: passed"
