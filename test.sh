#!/usr/bin/env bash
# Builds everything and runs the whole test suite through ctest: once in the
# normal build, once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz target over its corpus and a bounded fresh run, and last the
# Windows build of the core and the CLI under Wine.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/paquets.sh

installer_paquets cmake g++ make libgtest-dev qt6-base-dev fonts-dejavu-core \
    desktop-file-utils appstream dpkg-dev file clang libclang-rt-14-dev \
    g++-mingw-w64-x86-64-posix wine wine64

jobs=$(nproc)
etape() { printf '\n=== %s ===\n' "$*"; }

etape "Construction et tests"
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRDN2PCX5_WERROR=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci -j "$jobs" --output-on-failure

etape "Tests sous AddressSanitizer et UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitizers -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRDN2PCX5_WERROR=ON \
    -DRDN2PCX5_SANITIZE=ON -DRDN2PCX5_BENCH=OFF
cmake --build build/sanitizers -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitizers -j "$jobs" --output-on-failure -E paquet_debian

etape "Fuzzing"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRDN2PCX5_WERROR=ON -DRDN2PCX5_FUZZ=ON -DRDN2PCX5_GUI=OFF -DRDN2PCX5_BENCH=OFF \
    -DRDN2PCX5_FUZZ_SECONDES="${RDN2PCX5_FUZZ_SECONDES:-60}"
cmake --build build/fuzz -j "$jobs" --target fuzz_conversion
ctest --test-dir build/fuzz -L fuzz --output-on-failure

etape "Windows : le cœur et la commande sous Wine"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_WERROR=ON -DRDN2PCX5_GUI=OFF -DRDN2PCX5_BENCH=OFF
cmake --build build/windows -j "$jobs"
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One wineserver for the whole run, stopped on the way out.
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
ctest --test-dir build/windows --output-on-failure
