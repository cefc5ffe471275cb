#!/usr/bin/env bash
# Builds rdn2pcx5 and opens its window; with two paths, converts the first into
# the second without a window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/paquets.sh

installer_paquets cmake g++ make libgtest-dev qt6-base-dev fonts-dejavu-core fonts-wine \
    qt6-translations-l10n

cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF >/dev/null
cmake --build build/run -j "$(nproc)" >/dev/null
if [ $# -eq 0 ]; then
    exec build/run/window/qt/rdn2pcx5
fi
exec build/run/cli/rdn2pcx5-cli "$@"
