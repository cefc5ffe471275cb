#!/usr/bin/env bash
# Takes a screenshot of the window under a virtual X server, for the README.
# Usage: scripts/capture.sh PROGRAM OUTPUT.png
set -euo pipefail
programme=$1
sortie=$2
source "$(dirname "$0")/paquets.sh"
installer_paquets xvfb xauth imagemagick x11-utils

xvfb-run -a -s "-screen 0 1100x360x24 -dpi 96" bash -c '
    "$1" & pid=$!
    for _ in $(seq 50); do
        xwininfo -root -tree 2>/dev/null | grep -q "IGN Rando -> PCX5" && break
        sleep 0.1
    done
    sleep 0.5
    import -window root -crop 785x165+280+119 +repage "$2"
    kill $pid
' _ "$programme" "$sortie"
