#!/usr/bin/env bash
# The Windows CLI under Wine with its output on another drive that is the route's
# own folder: a drive letter mapped onto a FUSE view of it, as a network drive onto
# a share would be. Refused, the route's bytes unchanged; another file there is
# written. Skipped (77) where no FUSE view can be mounted.
set -euo pipefail
source "$(dirname "$0")/attendre.sh"
wine=$1 cli=$2 donnees=$3 vue_fuse=$4
[ -w /dev/fuse ] || { echo "pas de /dev/fuse"; exit 77; }
travail=$(mktemp -d)
lecteur="${WINEPREFIX:-$HOME/.wine}/dosdevices/y:"
lecteur_rompu="${WINEPREFIX:-$HOME/.wine}/dosdevices/x:"
lecteur_illisible="${WINEPREFIX:-$HOME/.wine}/dosdevices/w:"
trap 'rm -f "$lecteur" "$lecteur_rompu" "$lecteur_illisible"
      for v in vue rompue illisible; do fusermount -u "$travail/$v" 2>/dev/null || true; done
      rm -rf "$travail"' EXIT
mkdir "$travail/source" "$travail/vue" "$travail/rompue" "$travail/sorties" "$travail/illisible"
cp "$donnees/boucle.rdn" "$travail/source/r.rdn"

# A FUSE view of SOURCE on VUE (the view's OPTIONS after), the drive LECTEUR mapped
# onto it; skipped where it cannot be mounted.
monter_sur() { # SOURCE VUE LECTEUR [OPTIONS...]
    local source=$1 vue=$2 lettre=$3 pid
    shift 3
    /usr/bin/python3 "$vue_fuse" "$source" "$vue" "$@" &
    pid=$!
    montee() { mountpoint -q "$vue" || ! kill -0 "$pid" 2>/dev/null; }
    attendre montee
    mountpoint -q "$vue" || { echo "la vue FUSE ne s'est pas montée"; exit 77; }
    ln -sfn "$vue" "$lettre"
}
monter_sur "$travail/source" "$travail/vue" "$lecteur"

route=$(winepath -w "$travail/source/r.rdn")
code=0
"$wine" "$cli" "$route" 'Y:\r.rdn' >sortie 2>erreurs || code=$?
if [ "$code" != 1 ] || ! grep -q 'est le fichier de parcours lui-même' erreurs ||
    ! cmp -s "$travail/source/r.rdn" "$donnees/boucle.rdn"; then
    echo "Y:\\r.rdn : code $code, $(cat erreurs)"
    exit 1
fi
code=0
"$wine" "$cli" "$route" 'Y:\r.txt' >sortie 2>erreurs || code=$?
if [ "$code" != 0 ] || ! cmp -s "$travail/source/r.txt" "$donnees/boucle.txt"; then
    echo "Y:\\r.txt : code $code, $(cat erreurs)"
    exit 1
fi

# A drive whose file system reports a write's failure only when the file is flushed
# (NFS's delayed write errors): the failure said, never "Conversion terminée".
monter_sur "$travail/sorties" "$travail/rompue" "$lecteur_rompu" --fermeture-echoue
code=0
"$wine" "$cli" "$route" 'X:\r.txt' >sortie 2>erreurs || code=$?
if [ "$code" != 1 ] || grep -q 'Conversion terminée' sortie erreurs ||
    ! grep -q '« X:\\r.txt » : Erreur E/S ' erreurs || ! cmp -s "$travail/source/r.rdn" "$donnees/boucle.rdn"; then
    echo "X:\\r.txt : code $code, $(cat sortie erreurs)"
    exit 1
fi

# A route on a drive whose reads fail partway: no new empty output left behind.
monter_sur "$travail/source" "$travail/illisible" "$lecteur_illisible" --lecture-echoue=100
nouvelle=$(winepath -w "$travail/nouvelle.txt")
code=0
"$wine" "$cli" 'W:\r.rdn' "$nouvelle" >sortie 2>erreurs || code=$?
if [ "$code" != 1 ] || [ -e "$travail/nouvelle.txt" ] || grep -q 'Conversion terminée' sortie; then
    echo "W:\\r.rdn : code $code, $(cat sortie erreurs), $(ls "$travail")"
    exit 1
fi
echo "sortie sur un autre lecteur : refusée quand c'est la route, son échec dit ; route illisible : rien laissé"
