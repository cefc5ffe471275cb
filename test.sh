#!/usr/bin/env bash
# Builds everything and runs the whole test suite through ctest: once in the normal
# build (gcc), then builds and checks the Debian packages, runs the suite once more
# under AddressSanitizer and UndefinedBehaviorSanitizer (clang), then the fuzz
# target over its corpus and a bounded fresh run, and last the Windows build (core,
# CLI and window) under Wine, on an X display of its own.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/paquets.sh

installer_paquets cmake g++ make libgtest-dev qt6-base-dev fonts-dejavu-core \
    desktop-file-utils appstream dpkg-dev file clang libclang-rt-14-dev \
    g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb openbox xdotool wixl \
    lintian devscripts python3-pyatspi at-spi2-core dbus-daemon msitools python3-olefile icoutils \
    osslsigncode \
    weston qt6-wayland x11-utils bindfs fuse3 python3-fusepy gpsbabel libxml2-utils \
    openssl man-db groff-base fonts-wine qt6-translations-l10n debhelper locales xz-utils xauth \
    libreoffice-calc-nogui bash-completion

jobs=$(nproc)
etape() { printf '\n=== %s ===\n' "$*"; }

etape "La page : le cœur en WebAssembly"
# Debian's emscripten finds its JavaScript modules there; esbuild bundles the page's
# scripts; Chromium, Firefox ESR and the module drivers that the page's tests use,
# pinned by web/package-lock.json.
installer_paquets emscripten esbuild chromium firefox-esr unzip libarchive-tools p7zip-full
export NODE_PATH=/usr/share/nodejs
(cd web && npm ci --no-audit --no-fund)
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_WERROR=ON
cmake --build build/web -j "$jobs"
page=$PWD/build/web/web/rdn2pcx5.html

etape "Construction et tests"
# The C++ library's own bounds checks, as Fedora's and Arch's builds turn them on.
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRDN2PCX5_WERROR=ON \
    -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -DRDN2PCX5_PAGE_WEB="$page"
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci -j "$jobs" --output-on-failure

etape "La page sous node et dans Chromium"
RDN2PCX5_CLI=$PWD/build/ci/cli/rdn2pcx5-cli ctest --test-dir build/web --output-on-failure

etape "Paquets Debian : source, rdn2pcx5, rdn2pcx5-cli et rdn2pcx5-web"
# As Debian builds them, twice in two folders; lintian and the packages' checks.
packaging/debian/verifier_paquets.sh . "$page" tests/data build/paquets

etape "Tests sous AddressSanitizer et UndefinedBehaviorSanitizer, construits avec clang"
cmake -S . -B build/sanitizers -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRDN2PCX5_WERROR=ON -DRDN2PCX5_SANITIZE=ON -DRDN2PCX5_BENCH=OFF
cmake --build build/sanitizers -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitizers -j "$jobs" --output-on-failure

etape "Fuzzing"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS \
    -DRDN2PCX5_WERROR=ON -DRDN2PCX5_FUZZ=ON -DRDN2PCX5_GUI=OFF -DRDN2PCX5_BENCH=OFF \
    -DRDN2PCX5_FUZZ_SECONDES="${RDN2PCX5_FUZZ_SECONDES:-60}"
cmake --build build/fuzz -j "$jobs" --target fuzz_conversion
ctest --test-dir build/fuzz -L fuzz --output-on-failure

etape "Windows : le cœur, la commande et la fenêtre sous Wine"
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# A display and a window manager of the stage's own (under one, Wine closes a
# window at once instead of waiting two seconds), all stopped on the way out.
mkdir -p build "$WINEPREFIX"
rm -f build/affichage
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>build/affichage 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s build/affichage ] && break; sleep 0.1; done
export DISPLAY=":$(cat build/affichage)"
openbox >/dev/null 2>&1 &
gestionnaire=$!
trap 'wineserver -k 2>/dev/null || true; kill $gestionnaire $xvfb 2>/dev/null || true' EXIT
# One wineserver for the whole stage, started once the display is there.
wineserver -p
wineboot -i >/dev/null 2>&1
# Debian's Wine does not find its own fonts where they are installed.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_WERROR=ON -DRDN2PCX5_GUI=ON -DRDN2PCX5_BENCH=OFF \
    -DRDN2PCX5_PAGE_WEB="$page"
cmake --build build/windows -j "$jobs"
ctest --test-dir build/windows --output-on-failure
