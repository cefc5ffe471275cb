#!/usr/bin/env bash
# Each golden GPX file as real readers take it: well-formed XML for xmllint, and
# read back by gpsbabel with the same points, in the same order, to its nine
# decimals. Skipped (77) where the readers are missing.
set -euo pipefail
donnees=$1
command -v xmllint >/dev/null && command -v gpsbabel >/dev/null ||
    { echo "xmllint ou gpsbabel manquant"; exit 77; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
points() { # "lat lon ele" a line, from a GPX file's track points
    /usr/bin/python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
ns = {'g': 'http://www.topografix.com/GPX/1/1'}
for p in ET.parse(sys.argv[1]).getroot().iterfind('.//g:trkpt', ns):
    e = p.find('g:ele', ns)
    print('%.9f %.9f %s' % (float(p.get('lat')), float(p.get('lon')),
                            '-' if e is None else '%.3f' % float(e.text)))
PY
}
n=0
for gpx in "$donnees"/*.gpx; do
    xmllint --noout "$gpx"
    gpsbabel -i gpx -f "$gpx" -o gpx -F "$travail/relu.gpx"
    points "$gpx" >"$travail/attendus"
    points "$travail/relu.gpx" >"$travail/relus"
    if ! cmp -s "$travail/attendus" "$travail/relus"; then
        echo "$gpx : gpsbabel ne relit pas les mêmes points"
        diff "$travail/attendus" "$travail/relus" | head
        exit 1
    fi
    [ -s "$travail/attendus" ] || [ "$(basename "$gpx")" = vide.gpx ] ||
        { echo "$gpx : aucun point"; exit 1; }
    n=$((n + 1))
done
[ "$n" -ge 3 ] || { echo "fichiers GPX dorés : $n"; exit 1; }
echo "$n fichiers GPX : bien formés, relus par gpsbabel avec les mêmes points"
