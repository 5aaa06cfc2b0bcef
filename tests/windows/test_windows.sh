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
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "windows test: $*" >&2
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "$out/failed-shot.png" && echo "screenshot: $out/failed-shot.png" >&2
    exit 1
}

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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &

wid=""
left=0
top=0
# Starts a grostan.exe and finds its window titled Гростан.
start_game() {
    (cd "$(dirname "$1")" && exec wine "$1" >"$work/game.log" 2>&1) &
    game_pid=$!
    wid=""
    for _ in $(seq 300); do
        wid=$(xdotool search --name '^Гростан$' 2>/dev/null | head -1 || true)
        [ -n "$wid" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited: $(tail -3 "$work/game.log")"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window titled Гростан appeared"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    left=$X top=$Y
}
# Slow clicks at a point of the window's picture: Wine misses instant ones.
click_at() {
    xdotool mousemove $((left + $1)) $((top + $2))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
# The mean colour "r g b" of a rectangle of the window's picture.
mean_colour() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop "$3x$4+$((left + $1))+$((top + $2))" -scale '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Waits up to $1 seconds for a test on the mean colour of a rectangle.
wait_for() {
    local seconds=$1 what=$2 test=$3; shift 3
    for _ in $(seq $((seconds * 2))); do
        read -r r g b <<<"$(mean_colour "$@")"
        if eval "$test"; then return 0; fi
        sleep 0.5
    done
    fail "$what did not show (mean colour $r $g $b)"
}
# The olive New game button (the splash shows a beige title there).
menu_test='[ "$g" -gt "$r" ] && [ "$g" -gt $((b + 15)) ]'
# The yellow hazard stripes along the top of a question.
question_test='[ "$r" -gt 80 ] && [ "$b" -lt 50 ]'
# The close button in openbox's title bar.
close_window() { xdotool mousemove $((left + 788)) $((top - 31)); sleep 0.3; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# Yes on the quit question, again if the question was still opening.
quit_with_yes() {
    for _ in 1 2 3; do
        sleep 0.5
        click_at 301 358
        for _ in $(seq 25); do kill -0 "$game_pid" 2>/dev/null || return 0; sleep 0.2; done
    done
    fail "the game did not quit"
}

echo "windows test: the game from the unpacked zip"
rm -rf "$roaming/Grostan"
mkdir "$work/zip"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$(ls "$out"/grostan-*-windows-x64.zip)" "$work/zip"
start_game "$work/zip/grostan/grostan.exe"
wait_for 60 "the menu" "$menu_test" 240 34 320 36
cp "$work/shot.png" "$out/windows-menu.png"
click_at 400 58                                          # New game
wait_for 20 "the level" '! { '"$menu_test"'; }' 240 34 320 36
sleep 5                                                  # past the level's intro
import -window root "$out/windows-game.png"
close_window
wait_for 10 "the question to leave the level" "$question_test" 200 143 400 4
click_at 302 339                                         # Yes: back to the menu
wait_for 10 "the menu again" "$menu_test" 240 34 320 36
close_window
wait_for 10 "the quit question" "$question_test" 200 185 400 4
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
start_game "$installed/grostan.exe"
wait_for 60 "the installed game's menu" "$menu_test" 240 34 320 36
close_window
wait_for 10 "the quit question" "$question_test" 200 185 400 4
quit_with_yes
wine "$installed/uninstall.exe" /S
wineserver --wait
for _ in $(seq 50); do [ -e "$installed/grostan.exe" ] || break; sleep 0.2; done
[ ! -e "$installed/grostan.exe" ] || fail "the uninstaller left grostan.exe"
[ -f "$roaming/Grostan/Config.cfg" ] || fail "the uninstaller removed the player's files unasked"
echo "windows test: passed"
