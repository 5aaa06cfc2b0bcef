#!/usr/bin/env bash
# The real game in English under Xvfb: `LANG=en_US.UTF-8` and `--lang en`
# open a window titled "Grostan" whose screens show the English pictures (the
# menu differs from the Russian one where its words are); the walk through
# the menu, options, help pages, high scores, quit question, level intro,
# pause sign and leave question keeps a screenshot of each when
# WINDOW_TEST_SHOTS names a folder. `LANG=ru_RU.UTF-8` and `--lang ru` under
# an English locale stay "Гростан".
set -euo pipefail
game_dir=$1
fail() { echo "english window test: $*" >&2; exit 1; }
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
shots=${WINDOW_TEST_SHOTS:-}
[ -n "$shots" ] && mkdir -p "$shots"
start_display

# play LOCALE TITLE [ARGS...]: the game started under LOCALE, its window titled TITLE.
play() {
    game_locale=$1 window_title=$2
    shift 2
    start_game "$game_dir" "$work/game" "$@"
    find_window
}
stop() {
    kill "$game_pid"
    wait_until 10 "the game's end" ended
    game_pid=""
}
ended() { ! kill -0 "$game_pid" 2>/dev/null; }

# The window's picture into FILE.
shot() { import -window "$wid" "$1" 2>/dev/null; }
keep() { [ -z "$shots" ] || cp "$work/now.png" "$shots/$1.png"; }
# differs_from REF: the picture now differs from REF in many pixels (a new screen).
differs_from() {
    game_alive
    shot "$work/now.png" || return 1
    local n
    n=$(compare -metric AE -fuzz 8% "$work/now.png" "$1" null: 2>&1 || true)
    seen="$n pixels differ"
    [ "${n%%.*}" -gt 20000 ] 2>/dev/null
}
# on_screen NAME TEST X Y W H: waits for the colour test, then keeps the picture as NAME.
on_screen() {
    local name=$1
    shift
    wait_until 20 "$name" game_shows "$@"
    shot "$work/now.png"
    keep "$name"
    cp "$work/now.png" "$work/$name.png"
}
# click_to NAME X Y FROM: a click at X Y of the picture, then a screen other than FROM.png.
click_to() {
    xdotool mousemove --window "$wid" "$2" "$3" click 1
    wait_until 20 "$1 after the click at $2,$3" differs_from "$work/$4.png"
    keep "$1"
    cp "$work/now.png" "$work/$1.png"
}
# The words of the New game button, where the two languages must differ.
button_words() { convert "$1" -crop 300x40+250+38 "$2"; }

step="Russian from LANG=ru_RU.UTF-8"
play ru_RU.UTF-8 "Гростан"
on_screen menu_ru "$menu_test" "${menu_button[@]}"
stop

step="English from LANG=en_US.UTF-8"
play en_US.UTF-8 "Grostan"
on_screen menu "$menu_test" "${menu_button[@]}"
button_words "$work/menu_ru.png" "$work/words_ru.png"
button_words "$work/menu.png" "$work/words_en.png"
differ=$(compare -metric AE -fuzz 8% "$work/words_ru.png" "$work/words_en.png" null: 2>&1 || true)
[ "${differ%%.*}" -gt 1000 ] 2>/dev/null || fail "$step: the New game button shows the Russian words ($differ pixels differ)"
stop

step="English from --lang en, every screen"
play C.UTF-8 "Grostan" --lang en
on_screen menu "$menu_test" "${menu_button[@]}"
click_to options 396 239 menu
click_to menu_again 388 485 options
click_to help1 396 147 menu_again
click_to help2 505 485 help1
click_to help3 505 485 help2
click_to help4 505 485 help3
click_to menu_again 388 485 help4
click_to high_scores 398 326 menu_again
click_to menu_again 388 485 high_scores
xdotool key Escape
on_screen quit_question "$question_test" "${quit_question[@]}"
xdotool key Escape
wait_until 20 "the menu after the quit question" game_shows "$menu_test" "${menu_button[@]}"
shot "$work/menu_again.png"
click_to intro 396 57 menu_again
on_screen fight "$fire_mode_test" "${fire_mode[@]}"
xdotool key p
on_screen pause "$question_test" 226 240 348 6
titled() { seen=$(xdotool getwindowname "$wid"); [ "$seen" = "$1" ]; }
wait_until 10 "$step: the paused title" titled "Grostan [PAUSED]"
xdotool key p
wait_until 10 "$step: the title after the pause" titled "Grostan"
xdotool key Escape
on_screen leave_question "$question_test" "${leave_question[@]}"
stop

step="Russian from --lang ru under an English locale"
play en_US.UTF-8 "Гростан" --lang ru
stop
echo "english window test: Grostan from LANG and --lang, English menu, options, help, high scores, questions, intro and pause; Гростан otherwise"
