#!/usr/bin/env bash
# A batch at the scale of an archive: N routes of 10 points (10^6 by default, and a
# tenth of them), converted by one run through --liste, the report into a file: the
# time per route and the peak memory, and what each route adds to it. It needs
# about 10 GB of free disk for 10^6 routes and their outputs.
# Usage: bench/lot_million.sh [CLI [N]]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-}
n=${2:-1000000}
if [ -z "$cli" ]; then
    cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF -DRDN2PCX5_GUI=OFF \
        -DRDN2PCX5_CXX_STATIQUE=ON >/dev/null
    cmake --build build/bench -j "$(nproc)" --target rdn2pcx5-cli >/dev/null
    cli=$PWD/build/bench/cli/rdn2pcx5-cli
fi
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

# The routes, a thousand a folder, as an archive keeps them.
/usr/bin/python3 - "$travail/routes" "$n" <<'PY'
import os, sys
racine, n = sys.argv[1], int(sys.argv[2])
route = ''.join(f'\t\t<POSITION>45.{100000 + k:06d},6.{200000 + k:06d}</POSITION>\r\n'
                f'\t\t<ALTITUDE>{1000 + k:04d}.000</ALTITUDE>\r\n' for k in range(10))
with open(os.path.join(racine + '.liste'), 'w') as liste:
    for i in range(n):
        dossier = os.path.join(racine, f'{i // 1000:04d}')
        if i % 1000 == 0:
            os.makedirs(dossier)
        nom = os.path.join(dossier, f'r{i:07d}.rdn')
        with open(nom, 'w') as f:
            f.write(route)
        liste.write(nom + '\n')
PY
mesurer() { # COUNT: seconds and peak KiB of one run over the first COUNT routes
    head -n "$1" "$travail/routes.liste" >"$travail/liste"
    rm -rf "$travail/sorties"
    mkdir "$travail/sorties"
    /usr/bin/time -f '%e %M' -o "$travail/temps" \
        "$cli" -d "$travail/sorties" --liste "$travail/liste" >"$travail/rapport" 2>/dev/null || true
    [ "$(wc -l <"$travail/rapport")" -eq "$1" ] || { echo "rapport incomplet"; exit 1; }
    cat "$travail/temps"
}
petit=$((n / 10))
read -r t1 m1 < <(mesurer "$petit")
read -r t2 m2 < <(mesurer "$n")
printf '| routes | s | µs / route | pic (Mo) |\n|---:|---:|---:|---:|\n'
for ligne in "$petit $t1 $m1" "$n $t2 $m2"; do
    read -r k t m <<<"$ligne"
    awk -v k="$k" -v t="$t" -v m="$m" 'BEGIN { printf "| %d | %.1f | %.1f | %.1f |\n", k, t, t * 1e6 / k, m * 1024 / 1e6 }'
done
nom=$(head -n 1 "$travail/routes.liste" | wc -c)
awk -v a="$m1" -v b="$m2" -v n1="$petit" -v n2="$n" -v l="$((nom - 1))" \
    'BEGIN { printf "Mémoire par route, son nom compris (%d octets ici) : %.0f octets\n", l, (b - a) * 1024 / (n2 - n1) }'
