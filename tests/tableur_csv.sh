#!/usr/bin/env bash
# The table of --tableau read back as a French spreadsheet reads it (LibreOffice
# Calc, headless, its import pinned: ";", UTF-8, French, blanks trimmed, its other
# choices the defaults, formulas evaluated among them): routes whose names and
# descriptions are formulas give text cells, none a formula; the figures stay
# figures, a negative altitude too. Skipped (77) where LibreOffice is missing.
# Usage: tests/tableur_csv.sh CLI
set -euo pipefail
cli=$1
soffice=$(command -v soffice || true)
if [ -z "$soffice" ]; then
    echo "pas de LibreOffice (paquet libreoffice-calc-nogui) : test sauté"
    exit 77
fi
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail"

route() { # NAME DESCRIPTION ALTITUDE
    printf '<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<DESCRIPTION>%s</DESCRIPTION>\r\n\t</INFORMATIONS>\r\n' "$2" >"$1"
    printf '\t\t<POSITION>45.123456,6.123456</POSITION>\r\n\t\t<ALTITUDE>%s</ALTITUDE>\r\n' "$3" >>"$1"
    printf '\t\t<POSITION>45.133456,6.123456</POSITION>\r\n\t\t<ALTITUDE>%s</ALTITUDE>\r\n' "$3" >>"$1"
}
route '=1+1.rdn' '=HYPERLINK("http://x","clic")' '-002.000'
route '+a.rdn' '+1+2' '1000.000'
route '@a.rdn' '@SUM(1;2)' '1000.000'
route '-a.rdn' '-1+2' '1000.000'
route 'b.rdn' ' =1+2' '0012.500'
route 'c.rdn' '=1+2' '0012.500'

"$cli" --verifier --tableau t.csv ./*.rdn >/dev/null
"$soffice" -env:UserInstallation="file://$travail/profil" --headless \
    --infilter="CSV:59,34,76,1,,1036,false,true,false,false,true" \
    --convert-to fods --outdir lu t.csv >/dev/null 2>&1

/usr/bin/python3 - lu/t.fods <<'EOF'
import sys
import xml.etree.ElementTree as ET

ns = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
      'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'}
lignes = []
for rangee in ET.parse(sys.argv[1]).iter('{%s}table-row' % ns['table']):
    cellules = []
    for c in rangee.findall('table:table-cell', ns):
        for _ in range(int(c.get('{%s}number-columns-repeated' % ns['table'], '1'))):
            cellules.append((c.get('{%s}value-type' % ns['office']),
                             c.get('{%s}formula' % ns['table']),
                             ''.join(c.itertext()).strip()))
    lignes.append(cellules)
entete, lignes = lignes[0], [l for l in lignes[1:] if any(v for v, _, _ in l)]
colonnes = [t for _, _, t in entete]
route, desc = colonnes.index('Route'), colonnes.index('Description')
alt_min = colonnes.index('Altitude min. (m)')
echecs = []
for l in lignes:
    if any(f for _, f, _ in l):
        echecs.append(f'une formule : {l}')
    if l[desc][0] != 'string' or not l[desc][2].startswith("'"):
        echecs.append(f'description : {l[desc]}')
    if l[route][0] != 'string':
        echecs.append(f'route : {l[route]}')
    if l[alt_min][0] != 'float':
        echecs.append(f'altitude : {l[alt_min]}')
noms = sorted(l[route][2] for l in lignes)
if noms != sorted(["'+a.rdn", "'-a.rdn", "'=1+1.rdn", "'@a.rdn", 'b.rdn', 'c.rdn']):
    echecs.append(f'noms : {noms}')
negatives = [l[alt_min][2] for l in lignes if l[route][2] == "'=1+1.rdn"]
if negatives != ['-2']:
    echecs.append(f'altitude négative : {negatives}')
if echecs:
    print('\n'.join(echecs))
    sys.exit(1)
print(f'tableur : {len(lignes)} lignes lues, aucune formule')
EOF
