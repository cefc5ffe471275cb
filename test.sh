#!/usr/bin/env bash
# Builds everything and runs the whole test suite through ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/paquets.sh

installer_paquets cmake g++ make libgtest-dev qt6-base-dev fonts-dejavu-core

jobs=$(nproc)
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRDN2PCX5_WERROR=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci -j "$jobs" --output-on-failure
