#!/usr/bin/env bash
# A headless Wayland compositor beside an X server: with both at hand the real
# program opens its window on X; with Wayland alone the window keeps its outer size.
set -euo pipefail
programme=$1 test_wayland=$2
travail=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$travail"' EXIT
export XDG_RUNTIME_DIR="$travail/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/affichage" 2>/dev/null &
weston --backend=headless-backend.so --socket=wayland-essai --idle-time=0 \
    >"$travail/weston.log" 2>&1 &
for _ in $(seq 100); do
    [ -s "$travail/affichage" ] && [ -S "$XDG_RUNTIME_DIR/wayland-essai" ] && break
    sleep 0.1
done
x=":$(cat "$travail/affichage")"

DISPLAY=$x WAYLAND_DISPLAY=wayland-essai "$programme" 2>/dev/null &
sur_x=
for _ in $(seq 50); do
    if DISPLAY=$x xwininfo -root -tree 2>/dev/null | grep -q '" IGN Rando -> PCX5"'; then
        sur_x=oui
        break
    fi
    sleep 0.1
done
kill %3 2>/dev/null || true
[ -n "$sur_x" ] || { echo "la fenêtre n'est pas sur X"; exit 1; }

# The Wayland client library keeps a few blocks of its own to the end.
printf 'leak:libwayland-client.so\n' >"$travail/lsan.supp"
env -u DISPLAY WAYLAND_DISPLAY=wayland-essai LSAN_OPTIONS="suppressions=$travail/lsan.supp" \
    "$test_wayland"
