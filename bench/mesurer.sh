#!/usr/bin/env bash
# Times the whole rdn2pcx5-cli process on synthetic routes of 10^3 to 10^6 points,
# side by side, in the same run, with copying the same file with dd and with the
# byte-traffic floor (read the route, write as many bytes as the PCX5 file holds,
# no parsing), and prints a table; then what the route check adds to reading.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/paquets.sh
installer_paquets cmake g++ make libgtest-dev hyperfine time

# The portable build (C++ library built in), and the Debian package's (the system's).
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF \
    -DRDN2PCX5_CXX_STATIQUE=ON >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
cmake -S . -B build/bench-paquet -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF \
    -DRDN2PCX5_GUI=OFF -DRDN2PCX5_BENCH=OFF -DRDN2PCX5_CXX_STATIQUE=OFF >/dev/null
cmake --build build/bench-paquet -j "$(nproc)" --target rdn2pcx5-cli >/dev/null
cli_paquet=$PWD/build/bench-paquet/cli/rdn2pcx5-cli
cli=$PWD/build/bench/cli/rdn2pcx5-cli
generer=$PWD/build/bench/bench/generer_route
plancher=$PWD/build/bench/bench/plancher
cout_verification=$PWD/build/bench/bench/cout_verification

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

moyenne() { # the mean in ms of one command, from hyperfine's CSV
    hyperfine -N --warmup 3 --runs "${RUNS:-15}" --export-csv "$travail/t.csv" "$@" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f", $2 * 1000 }' "$travail/t.csv"
}
pic_ko() { # peak resident memory in KiB
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

# What the process holds whatever the route: the program, its libraries, its buffers.
: >"$travail/vide.rdn"
pic_vide=$(pic_ko "$cli" "$travail/vide.rdn" "$travail/sortie.txt")

printf '| points | route (MB) | rdn2pcx5-cli (ms) | dd bs=1M (ms) | floor (ms) | / dd | / floor | peak memory (MB) | memory / route | above an empty route / route |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for n in 1000 10000 100000 1000000; do
    route=$travail/route_$n.rdn
    "$generer" "$n" "$route"
    taille=$(stat -c %s "$route")
    t_cli=$(moyenne "$cli $route $travail/sortie.txt")
    t_dd=$(moyenne "dd if=$route of=$travail/copie bs=1M status=none")
    t_pl=$(moyenne "$plancher $route $travail/plancher $(stat -c %s "$travail/sortie.txt")")
    pic=$(pic_ko "$cli" "$route" "$travail/sortie.txt")
    awk -v n="$n" -v t="$taille" -v c="$t_cli" -v d="$t_dd" -v f="$t_pl" -v p="$pic" \
        -v v="$pic_vide" 'BEGIN {
        printf "| %d | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.1f | %.2f | %.2f |\n",
               n, t / 1e6, c, d, f, c / d, c / f, p * 1024 / 1e6, p * 1024 / t, (p - v) * 1024 / t }'
done

# A small route's start-up with the system's C++ library, as the package has it.
route=$travail/route_1000.rdn
"$generer" 1000 "$route"
t_portable=$(moyenne "$cli $route $travail/sortie.txt")
t_paquet=$(moyenne "$cli_paquet $route $travail/sortie.txt")
t_dd=$(moyenne "dd if=$route of=$travail/copie bs=1M status=none")
awk -v p="$t_portable" -v q="$t_paquet" -v d="$t_dd" 'BEGIN {
    printf "\n1000 points : portable %.1f ms (%.2f x dd), paquet Debian %.1f ms (%.2f x dd), dd %.1f ms\n",
           p, p / d, q, q / d, d }'

# What the route check adds to reading the largest route (in memory, best of 25).
printf '\n'
"$cout_verification" "$travail/route_1000000.rdn"
