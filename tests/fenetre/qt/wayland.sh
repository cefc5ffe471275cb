#!/usr/bin/env bash
# A headless Wayland compositor beside an X server: with both at hand the real
# program opens its window on X; with Wayland alone the window keeps its outer size.
set -euo pipefail
source "$(dirname "$0")/../../attendre.sh"
programme=$1 test_wayland=$2
travail=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$travail"' EXIT
export XDG_RUNTIME_DIR="$travail/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/affichage" 2>/dev/null &
weston --backend=headless-backend.so --socket=wayland-essai --idle-time=0 \
    >"$travail/weston.log" 2>&1 &
pret() { [ -s "$travail/affichage" ] && [ -S "$XDG_RUNTIME_DIR/wayland-essai" ]; }
attendre pret
x=":$(cat "$travail/affichage")"

DISPLAY=$x WAYLAND_DISPLAY=wayland-essai "$programme" 2>/dev/null &
sur_x() { DISPLAY=$x xwininfo -root -tree 2>/dev/null | grep '" IGN Rando -> PCX5"' >/dev/null; }
attendre sur_x || { echo "la fenêtre n'est pas sur X"; exit 1; }
kill %3 2>/dev/null || true

# What this test looks at is the platform's (Qt's plugins, the compositor's client
# library, Mesa): what they keep to the end depends on what else the machine has
# installed, so the leak check is left to the tests of this program's own code.
env -u DISPLAY WAYLAND_DISPLAY=wayland-essai \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$test_wayland"
