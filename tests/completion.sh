#!/usr/bin/env bash
# The bash completion of rdn2pcx5-cli, through compgen as bash itself runs it: the
# options from the program's own help, routes and folders, a folder after -d, any
# file for the output of one route.
# Usage: tests/completion.sh COMPLETION CLI
set -euo pipefail
completion=$1 cli=$2
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/bin" "$travail/routes/sous"
ln -s "$cli" "$travail/bin/rdn2pcx5-cli"
export PATH="$travail/bin:$PATH"
cd "$travail/routes"
touch a.rdn B.RDN notes.txt 'mon parcours.rdn'
# shellcheck source=/dev/null
source "$completion"
echec=0
completer() { # EXPECTED WORD...: the completion of the last word
    local attendu=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    set +e
    _rdn2pcx5_cli
    set -e
    local vu
    vu=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' '|')
    if [ "$vu" != "$attendu" ]; then
        echo "« ${COMP_WORDS[*]} » : ${vu} au lieu de ${attendu}"
        echec=1
    fi
}
completer '--verifier|--version|' rdn2pcx5-cli --ver
completer '--gpx|' rdn2pcx5-cli --g
completer '--liste|' rdn2pcx5-cli --li
completer '--tableau|' rdn2pcx5-cli -d o --tab
completer 'B.RDN|a.rdn|mon parcours.rdn|sous|' rdn2pcx5-cli ''
completer 'sous|' rdn2pcx5-cli -d ''
completer 'B.RDN|a.rdn|mon parcours.rdn|sous|' rdn2pcx5-cli -d sous ''
completer 'B.RDN|a.rdn|mon parcours.rdn|notes.txt|sous|' rdn2pcx5-cli a.rdn ''
completer 'B.RDN|a.rdn|mon parcours.rdn|sous|' rdn2pcx5-cli --verifier a.rdn ''
completer 'notes.txt|' rdn2pcx5-cli --verifier --tableau no
[ "$echec" = 0 ] && echo "complétion : options, routes, dossiers et sorties proposés"
exit "$echec"
