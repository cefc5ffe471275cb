#!/usr/bin/env bash
# Each manual page, English and French, renders with no warning from groff; the
# French ones keep French typography at 80 columns: no line begins with ; : ! ?
# or », none ends with «, and no word is hyphenated.
# Usage: verifier_pages_manuel.sh DOSSIER PAGE...
set -euo pipefail
dossier=$1
shift
# man's sandbox (seccomp) refuses the semaphores a preloaded libfaketime opens in
# each of its filters, which then end with 127: these pages are the package's own.
export LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1
avis=$(mktemp)
trap 'rm -f "$avis"' EXIT
for page in "$@"; do
    for fichier in "$dossier/$page.1" "$dossier/fr/$page.1"; do
        rendu=$(man --warnings=w -l "$fichier" 2>"$avis")
        [ ! -s "$avis" ] || { echo "$fichier :"; cat "$avis"; exit 1; }
        [ -n "$rendu" ] || { echo "$fichier : vide"; exit 1; }
    done
    # The last one rendered is the French page.
    if grep -n -E '^\s*[;:!?»]|«\s*$|[[:alpha:]]‐$' <<<"$rendu"; then
        echo "typographie de fr/$page.1"
        exit 1
    fi
done
echo "pages de manuel : $*"
