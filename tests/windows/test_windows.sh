#!/usr/bin/env bash
# The Windows build under Wine, as a Russian player meets it: a Russian
# locale, so Wine's ANSI code page is 1251, and folders with Cyrillic letters
# and spaces (run by scripts/test-windows.sh):
#  - grostan-tests.exe, the unit suite;
#  - the game from the zip unpacked into such a folder, in a real window (Xvfb,
#    openbox): its music is heard (SDL's disk audio driver), the menu shows,
#    New game starts a level, the close button asks the quit question as on
#    Linux, Yes quits, and Config.cfg lands in the Wine user's
#    AppData\Roaming\Grostan;
#  - a Cyrillic --user-dir holds the player's files, and the session's end
#    (wineboot --end-session) while the game runs leaves a Config.cfg with the
#    change just made;
#  - setup.exe /S /D=C:\Игры\Гростан installs, the game started from its
#    Start-menu shortcut writes only under AppData, the uninstaller removes it
#    and leaves the player's files; the installer's first page is saved as a
#    picture.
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

# The Russian locale, made from Debian's own definition into the build.
locales="$out/locale"
if [ ! -f "$locales/ru_RU.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$locales"
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 || true  # warns, and says so in its status
    [ -f "$locales/ru_RU.UTF-8/LC_CTYPE" ] || fail "localedef made no ru_RU.UTF-8"
fi
export LOCPATH="$locales"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
roaming="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"

echo "windows test: unit suite"
(cd "$work" && GROSTAN_EXPECT_ANSI_CODE_PAGE=1251 wine "$out/grostan-tests.exe" --gtest_shuffle --gtest_brief=1) ||
    fail "grostan-tests.exe failed"
# Wine's server and desktop outlive a program by a few seconds; started
# without a display, they would refuse the game its window.
wineserver --wait

start_display
start_openbox

# Starts a grostan.exe with the arguments after it and finds its window titled Гростан.
start_windows_game() {
    (cd "$(dirname "$1")" && exec wine "$1" "${@:2}" >"$work/game.log" 2>&1) &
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

# The sound the game plays, as SDL's disk driver writes it (16-bit samples
# or floats: silence is zero bytes either way). music_heard FILE: the last
# half second or so holds sound; music_silent FILE: it holds none.
sound_in_tail() {
    python3 - "$1" "$2" <<'PY'
import os, sys
path, want = sys.argv[1], sys.argv[2]
tail = 176400 // 2
if not os.path.exists(path) or os.path.getsize(path) < 2 * tail:
    sys.exit(1)
with open(path, "rb") as f:
    f.seek(-tail, os.SEEK_END)
    loud = sum(1 for b in f.read(tail) if b)
print(loud)
sys.exit(0 if (loud > tail // 10) == (want == "sound") else 1)
PY
}
music_heard() { seen="$(sound_in_tail "$1" sound) non-zero bytes"; sound_in_tail "$1" sound >/dev/null; }
music_silent() { seen="$(sound_in_tail "$1" silence) non-zero bytes"; sound_in_tail "$1" silence >/dev/null; }
options_stripes=(70 60 100 8)   # the hazard stripes at the options' top left
options_shown() { game_alive; shows "$question_test" "${options_stripes[@]}"; }
# The first two lines of Config.cfg encode the full-screen and music switches:
# equal when both are off (the game starts in a window).
music_saved_off() { [ "$(sed -n 2p "$1")" = "$(sed -n 1p "$1")" ]; }

echo "windows test: the game from the zip unpacked into a Cyrillic folder"
rm -rf "$roaming/Grostan"
unpacked="$work/Загрузки/Мои игры"
mkdir -p "$unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$(ls "$out"/grostan-*-windows-x64.zip)" "$unpacked"
music="$work/music.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(winepath -w "$music")" start_windows_game "$unpacked/grostan/grostan.exe"
wait_until 60 "the menu" game_shows "$menu_test" "${menu_button[@]}"
cp "$work/shot.png" "$out/windows-menu.png"
wait_until 30 "the menu's music from the Cyrillic folder" music_heard "$music"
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
[ -z "$(find "$unpacked/grostan" -name Config.cfg)" ] || fail "Config.cfg was written beside the program"

echo "windows test: a Cyrillic --user-dir, and the session's end while the game runs"
user_dir="$WINEPREFIX/drive_c/Мои игры/Гростан"
rm -rf "$user_dir" "$music"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(winepath -w "$music")" \
    start_windows_game "$unpacked/grostan/grostan.exe" --user-dir 'C:\Мои игры\Гростан'
wait_until 60 "the menu" game_shows "$menu_test" "${menu_button[@]}"
wait_until 10 "Config.cfg in the Cyrillic user folder" test -s "$user_dir/Config.cfg"
wait_until 30 "the menu's music" music_heard "$music"
music_saved_off "$user_dir/Config.cfg" && fail "Config.cfg says the music is off before it was turned off"
# Options. Under Wine a press in the second game's window is now and then
# lost, like the press after the window manager's close; it is pressed again
# only while the menu still shows, so a late first press cannot count twice.
for _ in 1 2 3; do
    options_shown && break
    click_at 396 240
    for _ in $(seq 30); do options_shown && break; sleep 0.1; done
done
wait_until 10 "the options screen" options_shown
click_at 470 242                                         # music off: saved only when the options are left
wait_until 10 "the music's end" music_silent "$music"
wineboot --end-session
wait_until 20 "the game's end with the session" test ! -e "/proc/$game_pid"
music_saved_off "$user_dir/Config.cfg" || fail "the session's end lost the switched-off music: Config.cfg was not written"
wineserver --wait

echo "windows test: the installer into a Cyrillic folder, the game from its shortcut"
rm -rf "$roaming/Grostan"
wine "$out/setup.exe" /S '/D=C:\Игры\Гростан'
wineserver --wait
installed="$WINEPREFIX/drive_c/Игры/Гростан"
[ -f "$installed/grostan.exe" ] || fail "setup.exe /S installed no grostan.exe"
[ -f "$installed/share/Data/Graphic.dxg" ] || fail "setup.exe /S installed no data"
shortcut=$(ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/"*.lnk 2>/dev/null | head -1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
wine start /unix "$shortcut"
shortcut_game_found() {
    game_pid=$(pgrep -f 'grostan\.exe' | head -1)
    seen="no grostan.exe running"
    [ -n "$game_pid" ] && wine_window_found
}
game_log=/dev/null
wid=""
wait_until 30 "the game started from its shortcut" shortcut_game_found
place_window
wait_until 60 "the installed game's menu" game_shows "$menu_test" "${menu_button[@]}"
close_window
wait_until 10 "the quit question" game_shows "$question_test" "${quit_question[@]}"
quit_with_yes
[ -f "$roaming/Grostan/Config.cfg" ] || fail "the game from its shortcut kept no Config.cfg in AppData\\Roaming\\Grostan"
written=$(find "$installed" -newer "$installed/uninstall.exe" -type f)
[ -z "$written" ] || fail "the installed game wrote into its own folder: $written"
wine "$installed/uninstall.exe" /S
wineserver --wait
wait_until 20 "the uninstaller's removal of grostan.exe" test ! -e "$installed/grostan.exe"
[ -f "$roaming/Grostan/Config.cfg" ] || fail "the uninstaller removed the player's files unasked"

echo "windows test: the installer's pages"
wine "$out/setup.exe" >/dev/null 2>&1 &
installer_found() {
    wid=$(xdotool search --name 'Гростан' 2>/dev/null | head -1 || true)
    seen="no window named Гростан"
    [ -n "$wid" ]
}
wait_until 30 "the installer's window" installer_found
place_window
# The welcome page, with our picture at its left: the red band across it.
wait_until 20 "the welcome page with our picture" shows 'r > 120 && g < 80 && b < 80' 20 153 100 5
cp "$work/shot.png" "$out/windows-installer.png"
echo "windows test: passed"
