#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators and name
# the same id. (The window class the entry names is checked on the real window
# by install_test.sh.)
set -euo pipefail
desktop=$1
metainfo=$2
fail() { echo "desktop files test: $*" >&2; exit 1; }

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

id=$(basename "$desktop" .desktop)
grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
for key in 'Name=' 'Name\[ru\]=' 'Comment=' 'Comment\[ru\]=' 'Exec=grostan$' 'Icon=grostan$' \
           'Categories=Game;Shooter;$'; do
    grep -q "^$key" "$desktop" || fail "the entry lacks ^$key"
done
grep -q '^StartupWMClass=.' "$desktop" || fail "the entry names no window class"
echo "desktop files test: $id valid"
