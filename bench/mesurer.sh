#!/usr/bin/env bash
# Times the whole rdn2pcx5-cli process on synthetic routes of 10^3 to 10^6 points
# against copying the same file with dd, all in one run: the Debian package's build
# (the system's C++ library), the portable one (the C++ library built in) and, with
# AVANT=PATH of another rdn2pcx5-cli (an earlier build), that one too. Each time is
# the median over rounds that take every command in turn, and each ratio the median
# of the rounds' ratios, so that the machine's drifts touch all alike. Then peak
# memory, a route of one 1 GiB line, and what the route check adds to reading.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/paquets.sh
installer_paquets cmake g++ make libgtest-dev hyperfine time zip

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF -DRDN2PCX5_GUI=OFF \
    -DRDN2PCX5_CXX_STATIQUE=ON >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
cmake -S . -B build/bench-paquet -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF \
    -DRDN2PCX5_GUI=OFF -DRDN2PCX5_BENCH=OFF -DRDN2PCX5_CXX_STATIQUE=OFF >/dev/null
cmake --build build/bench-paquet -j "$(nproc)" --target rdn2pcx5-cli >/dev/null
paquet=$PWD/build/bench-paquet/cli/rdn2pcx5-cli
portable=$PWD/build/bench/cli/rdn2pcx5-cli
generer=$PWD/build/bench/bench/generer_route
cout_verification=$PWD/build/bench/bench/cout_verification
avant=${AVANT:-}
rondes=${RONDES:-5}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

noms=(paquet portable)
programmes=("$paquet" "$portable")
if [ -n "$avant" ]; then
    noms+=(avant)
    programmes+=("$avant")
fi

mediane() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
duree_ms() { # the median in ms of one command's runs, from hyperfine's CSV
    hyperfine -N --warmup 2 --runs "${RUNS:-10}" --export-csv "$travail/t.csv" "$1" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$travail/t.csv"
}
pic_ko() { # peak resident memory in KiB, whatever the command's exit code
    /usr/bin/time -f %M -o "$travail/pic" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$travail/pic"
}

entete="| points | route (MB) | dd (ms)"
for nom in "${noms[@]}"; do entete+=" | $nom (ms) | $nom / dd"; done
for nom in "${noms[@]}"; do entete+=" | $nom peak (MB) | / route"; done
printf '%s |\n|' "$entete"
for _ in $(seq $((3 + 4 * ${#noms[@]}))); do printf -- '---:|'; done
printf '\n'

for n in 1000 10000 100000 1000000; do
    route=$travail/route_$n.rdn
    "$generer" "$n" "$route"
    taille=$(stat -c %s "$route")
    : >"$travail/dd.txt"
    for i in "${!noms[@]}"; do : >"$travail/${noms[$i]}.txt" >"$travail/${noms[$i]}.ratios"; done
    for _ in $(seq "$rondes"); do
        t_dd=$(duree_ms "dd if=$route of=$travail/copie bs=1M status=none")
        echo "$t_dd" >>"$travail/dd.txt"
        for i in "${!noms[@]}"; do
            t=$(duree_ms "${programmes[$i]} $route $travail/sortie.txt")
            echo "$t" >>"$travail/${noms[$i]}.txt"
            awk -v t="$t" -v d="$t_dd" 'BEGIN { print t / d }' >>"$travail/${noms[$i]}.ratios"
        done
    done
    ligne=$(printf '| %d | %.1f | %.1f' "$n" "$(awk -v t="$taille" 'BEGIN { print t / 1e6 }')" \
        "$(mediane <"$travail/dd.txt")")
    for nom in "${noms[@]}"; do
        ligne+=$(printf ' | %.1f | %.2f' "$(mediane <"$travail/$nom.txt")" \
            "$(mediane <"$travail/$nom.ratios")")
    done
    for p in "${programmes[@]}"; do
        pic=$(pic_ko "$p" "$route" "$travail/sortie.txt")
        ligne+=$(awk -v p="$pic" -v t="$taille" 'BEGIN { printf " | %.1f | %.2f", p * 1024 / 1e6, p * 1024 / t }')
    done
    printf '%s |\n' "$ligne"
done

# One POSITION line of 1 GiB (a sparse file: its bytes are zeros): memory follows
# the track, not the longest line.
printf '\t\t<POSITION>' >"$travail/ligne.rdn"
truncate -s 1G "$travail/ligne.rdn"
printf '\nUne ligne de 1 Gio :'
for i in "${!noms[@]}"; do
    pic=$(pic_ko "${programmes[$i]}" "$travail/ligne.rdn" "$travail/sortie.txt")
    printf ' %s %.1f Mo ;' "${noms[$i]}" "$(awk -v p="$pic" 'BEGIN { print p * 1024 / 1e6 }')"
done
printf '\n\n'

# The route check's memory on a route whose every point is in question: its findings
# are printed as they come, not kept.
"$generer" 1000000 "$travail/inexacts.rdn" inexacts
printf 'Vérification de 10^6 points inexacts, pic :'
for i in "${!noms[@]}"; do
    pic=$(pic_ko "${programmes[$i]}" --verifier "$travail/inexacts.rdn")
    printf ' %s %.1f Mo ;' "${noms[$i]}" "$(awk -v p="$pic" 'BEGIN { print p * 1024 / 1e6 }')"
done
printf '\n\n'

# Batches: -d over 250 and 1000 routes of 100 points, against cp of the same files;
# with WINDOWS_CLI=PATH.exe, 100 and 400 under Wine too.
mkdir -p "$travail/lot" "$travail/sorties" "$travail/copies"
for k in $(seq 1000); do "$generer" 100 "$travail/lot/r$k.rdn"; done
lot() { printf "$travail/lot/r%d.rdn " $(seq "$1"); }
printf '| routes de 100 points | -d (ms) | cp (ms) | -d / cp |\n|---:|---:|---:|---:|\n'
for n in 250 1000; do
    for i in "${!noms[@]}"; do
        t=$(duree_ms "${programmes[$i]} -d $travail/sorties $(lot "$n")")
        t_c=$(duree_ms "cp $(lot "$n") $travail/copies/")
        printf '| %d (%s) | %.1f | %.1f | %.2f |\n' "$n" "${noms[$i]}" "$t" "$t_c" \
            "$(awk -v a="$t" -v b="$t_c" 'BEGIN { print a / b }')"
    done
done
if [ -n "${WINDOWS_CLI:-}" ]; then
    # One Wine server for all the runs, so that none pays for starting it.
    wineserver -p
    for n in 100 400; do
        t=$(duree_ms "wine $WINDOWS_CLI -d $travail/sorties $(lot "$n")")
        printf '| %d (Windows, sous Wine) | %.1f | | |\n' "$n" "$t"
    done
    wineserver -k
fi
printf '\n'

# The page: its conversion of a route timed inside Chromium on the page's clock
# (from the file input's change to its result shown) beside the native CLI, in
# rounds that take both in turn, when the WebAssembly build is there; the page's
# first conversion (a fresh worker) apart.
page=$PWD/build/web/web/rdn2pcx5.html
if [ -f "$page" ] && [ -d web/node_modules ]; then
    printf '| points | page dans Chromium (ms) | rdn2pcx5-cli (ms) | page / CLI | première conversion de la page (ms) |\n|---:|---:|---:|---:|---:|\n'
    for n in 10000 1000000; do
        : >"$travail/page.txt" >"$travail/cli.txt" >"$travail/page.ratios" >"$travail/premiere.txt"
        for _ in $(seq "$rondes"); do
            read -r t_page t_premiere < <(node bench/page_chromium.js "$page" "$travail/route_$n.rdn")
            t_cli=$(duree_ms "$paquet $travail/route_$n.rdn $travail/sortie.txt")
            echo "$t_page" >>"$travail/page.txt"
            echo "$t_premiere" >>"$travail/premiere.txt"
            echo "$t_cli" >>"$travail/cli.txt"
            awk -v a="$t_page" -v b="$t_cli" 'BEGIN { print a / b }' >>"$travail/page.ratios"
        done
        printf '| %d | %.1f | %.1f | %.2f | %.1f |\n' "$n" "$(mediane <"$travail/page.txt")" \
            "$(mediane <"$travail/cli.txt")" "$(mediane <"$travail/page.ratios")" \
            "$(mediane <"$travail/premiere.txt")"
    done
    printf '\n'
    # A batch of 200 routes, "Tout télécharger" for them and one route of 10^6 points,
    # against the native CLI and zip -6 and the browser's own floor, with the longest
    # task of the page's thread and the memory its ArrayBuffers hold.
    node bench/page_lot.js "$page" "$paquet" "$generer" "$rondes" 2>/dev/null
    printf '\n'
fi

# What the route check adds to reading the largest route (in memory, best of 25).
"$cout_verification" "$travail/route_1000000.rdn"
