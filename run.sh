#!/usr/bin/env bash
# Builds rdn2pcx5 and starts it; with two paths, converts the first into the second.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/paquets.sh

installer_paquets cmake g++ make libgtest-dev

cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/run -j "$(nproc)" >/dev/null
if [ $# -eq 0 ]; then
    exec build/run/cli/rdn2pcx5-cli --help
fi
exec build/run/cli/rdn2pcx5-cli "$@"
