#!/usr/bin/env bash
# Installs the game into a temporary prefix, makes it read-only, and runs the
# installed game under Xvfb from another folder with a private HOME and
# XDG_DATA_HOME: the window opens with the desktop entry's window class,
# Config.cfg appears in the user folder, a second start is refused with a
# message, nothing is written under the prefix or the working folder, and
# uninstalling removes exactly the installed files.
set -euo pipefail
build_dir=$1
fail() { echo "install test: $*" >&2; exit 1; }
second_pid=""
cleanup_more() {
    [ -n "$second_pid" ] && kill -KILL "$second_pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
}
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
for f in bin/grostan share/grostan/Data/Graphic.dxg share/grostan/Data/Music.dxw share/grostan/Music/1.xm \
         share/grostan/Music/2.xm share/grostan/Music/3.xm share/grostan/Data/en/Graphic.dxg \
         share/grostan/Data/en/texts.mo; do
    [ -s "$prefix/$f" ] || fail "$f is not installed"
done
desktop=$(ls "$prefix"/share/applications/*.desktop)
id=$(basename "$desktop" .desktop)
[ -s "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo for $id"
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/grostan.png
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done

# Read-only for an ordinary user; root ignores that, so a listing with sizes
# and times taken now is compared at the end as well.
chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
snapshot >"$work/prefix.before"

mkdir -p "$work/elsewhere" "$work/home" "$work/xdg"
start_display

start_installed() {  # start_installed LOG: the installed game from elsewhere, private home
    (cd "$work/elsewhere" && exec env -u SDL_VIDEO_X11_WMCLASS \
        HOME="$work/home" XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy LANGUAGE="" LC_ALL="" LC_MESSAGES="" \
        LANG=C.UTF-8 "$prefix/bin/grostan" >"$1" 2>&1) &
}

start_installed "$work/game.log"
game_pid=$!
find_window "$work/game.log"

# The taskbar pairs the window with the desktop entry by its class.
class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$class" = "\"$wm_class\", \"$wm_class\"" ] || fail "window class $class, the desktop entry says $wm_class"

config=$work/xdg/grostan/Config.cfg
config_written() {
    seen="the user folder holds: $(ls -R "$work/xdg" | tr '\n' ' ')"
    [ -s "$config" ]
}
wait_until 20 "Config.cfg in the user folder" config_written

# A second start for the same user folder says so in a message box and on
# stderr. The box belongs to a helper process, so it is found as a new window
# titled Гростан (searching by name does not match Cyrillic titles). A signal,
# even SIGKILL, ends the waiting program and takes its box with it.
visible() { xdotool search --onlyvisible --class '' 2>/dev/null | sort || true; }
# A new window titled Гростан in `box`, or the second start already gone.
box_or_end() {
    for w in $(visible | comm -13 "$work/windows.before" -); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Гростан" ] && box=$w
    done
    [ -n "$box" ] || ! kill -0 "$second_pid" 2>/dev/null
}
second_gone() { ! kill -0 "$second_pid" 2>/dev/null; }
box_gone() { ! visible | grep -qx "$box"; }
for signal in TERM KILL; do
    visible >"$work/windows.before"
    start_installed "$work/second.log"
    second_pid=$!
    box=""
    wait_until 20 "the second start's message box" box_or_end
    grep -qF "the game is already running for the user folder $work/xdg/grostan" "$work/second.log" ||
        fail "second start: $(cat "$work/second.log")"
    [ -n "$box" ] || fail "the second start showed no message box"
    kill "-$signal" "$second_pid" 2>/dev/null || true
    wait_until 10 "the second start's end on SIG$signal under its message box" second_gone
    wait "$second_pid" 2>/dev/null || true
    second_pid=""
    wait_until 10 "the message box leaving the screen after SIG$signal ended its program" box_gone
done

kill -0 "$game_pid" 2>/dev/null || fail "the game died: $(cat "$work/game.log")"
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

snapshot >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >"$work/prefix.diff" || fail "the prefix changed: $(cat "$work/prefix.diff")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the working folder was written: $(ls -A "$work/elsewhere")"
[ -z "$(ls -A "$work/home")" ] || fail "HOME was written instead of XDG_DATA_HOME: $(find "$work/home")"
# Uninstalling removes exactly what the install wrote, also after a package
# was staged from the same build (which rewrites CMake's own manifest).
chmod -R u+w "$prefix"
DESTDIR="$work/staging" cmake --install "$build_dir" --prefix /usr >"$work/staging.log" || fail "staging: $(cat "$work/staging.log")"
cmake -D PREFIX="$prefix" -P "$build_dir/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    fail "uninstall: $(cat "$work/uninstall.log")"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "uninstall left files: $left"
[ -s "$work/staging/usr/bin/grostan" ] || fail "uninstall reached beyond its prefix"
echo "install test: window class $class, $(ls "$work/xdg/grostan" | tr '\n' ' ')in the user folder, prefix untouched"
