#!/usr/bin/env bash
# Each manual page, English and French, renders with no warning from groff; the
# French ones keep French typography at 80 columns: no line begins with ; : ! ?
# or », none ends with «, and no word is hyphenated.
# Usage: verifier_pages_manuel.sh DOSSIER PAGE...
set -euo pipefail
dossier=$1
shift
export LC_ALL=C.UTF-8 MANWIDTH=80
for page in "$@"; do
    for fichier in "$dossier/$page.1" "$dossier/fr/$page.1"; do
        avis=$(man --warnings=w -l "$fichier" 2>&1 >/dev/null || true)
        [ -z "$avis" ] || { echo "$fichier :"; echo "$avis"; exit 1; }
        rendu=$(man -l "$fichier" 2>/dev/null)
        [ -n "$rendu" ] || { echo "$fichier : vide"; exit 1; }
    done
    rendu=$(man -l "$dossier/fr/$page.1" 2>/dev/null)
    if grep -n -E '^\s*[;:!?»]|«\s*$|[[:alpha:]]‐$' <<<"$rendu"; then
        echo "typographie de fr/$page.1"
        exit 1
    fi
done
echo "pages de manuel : $*"
