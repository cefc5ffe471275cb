#!/usr/bin/env bash
# Takes a screenshot of the window under a virtual X server, for the README; a
# Windows program (.exe) runs under Wine, beside a window manager.
# Usage: scripts/capture.sh PROGRAM OUTPUT.png [KEYS], KEYS pressed first (xdotool's
# names: alt+e shows the status line's problem text).
set -euo pipefail
programme=$1
sortie=$2
touches=${3:-}
source "$(dirname "$0")/paquets.sh"
installer_paquets xvfb xauth imagemagick x11-utils xdotool
case "$programme" in
*.exe)
    installer_paquets wine wine64 fonts-wine openbox
    export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine} WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
    lanceur=wine
    ;;
*) lanceur= ;;
esac

xvfb-run -a -s "-screen 0 1100x360x24 -dpi 96" bash -c '
    lanceur=$1 programme=$2 sortie=$3 touches=$4
    if [ -n "$lanceur" ]; then
        openbox >/dev/null 2>&1 &
        wineserver -p
        wineboot -i >/dev/null 2>&1
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    $lanceur "$programme" & pid=$!
    for _ in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep "IGN Rando -> PCX5" >/dev/null && break
        sleep 0.1
    done
    sleep 1
    if [ -n "$touches" ]; then
        xdotool search --name "IGN Rando -> PCX5" windowactivate --sync key $touches 2>/dev/null ||
            xdotool key $touches
        sleep 0.5
    fi
    import -window root -crop 785x165+280+119 +repage "$sortie"
    kill $pid
    [ -z "$lanceur" ] || wineserver -k
' _ "$lanceur" "$programme" "$sortie" "$touches"
