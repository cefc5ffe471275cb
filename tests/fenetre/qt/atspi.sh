#!/usr/bin/env bash
# Starts the Qt window on an X display and a session bus of its own with the
# AT-SPI registry, and reads it as a screen reader does (atspi.py). The web
# browser is a stand-in that notes the address it is asked to open.
set -euo pipefail
source "$(dirname "$0")/../../attendre.sh"
programme=$1 script=$2
travail=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$travail"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/affichage" 2>/dev/null &
attendre test -s "$travail/affichage"
export DISPLAY=":$(cat "$travail/affichage")"
openbox >/dev/null 2>&1 &

printf '#!/bin/sh\necho "$1" > %s/navigateur\n' "$travail" >"$travail/navigateur.sh"
chmod +x "$travail/navigateur.sh"
export BROWSER="$travail/navigateur.sh" DEFAULT_BROWSER="$travail/navigateur.sh"
# Qt opens addresses through xdg-open, which prefers an installed browser to BROWSER.
mkdir "$travail/bin"
cp "$travail/navigateur.sh" "$travail/bin/xdg-open"
export PATH="$travail/bin:$PATH"
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0 GTK_A11Y=none
# The subject is the accessibility bus and Qt's bridge to it: no leak check of
# the platform's libraries.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export -f attendre

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    attendre dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
    /usr/bin/python3 "$0" "$1" "$2"' "$script" "$programme" "$travail/navigateur"
