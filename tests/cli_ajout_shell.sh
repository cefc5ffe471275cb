#!/usr/bin/env bash
# The Windows CLI under Wine with its standard output appended to the route file
# itself, by a POSIX shell and by cmd: refused, the route's bytes unchanged.
set -euo pipefail
wine=$1 cli=$2 donnees=$3
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail"
cp "$donnees/boucle.rdn" r.rdn

verifier() { # what one way of redirecting gave
    if [ "$1" != 1 ] || [ "$(tr -d '\r' <erreurs)" != "rdn2pcx5-cli : sortie standard : est le fichier de parcours lui-même : rien n'est écrit." ] || ! cmp -s r.rdn "$donnees/boucle.rdn"; then
        echo "$2 : code $1, $(cat erreurs)" >&2
        exit 1
    fi
}

code=0
"$wine" "$cli" r.rdn - >>r.rdn 2>erreurs || code=$?
verifier "$code" "shell"

code=0
"$wine" cmd /c "$(winepath -w "$cli") r.rdn - >> r.rdn" 2>erreurs || code=$?
verifier "$code" "cmd"
