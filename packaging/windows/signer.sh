#!/usr/bin/env bash
# Signs a Windows program or installer in place with a PKCS#12 certificate. The
# password comes from the environment (RDN2PCX5_SIGNATURE_MDP) and goes to the
# signing tool through its standard input: it is stored nowhere.
# Usage: signer.sh FICHIER CERTIFICAT.pfx [ADRESSE_HORODATAGE]
set -euo pipefail
fichier=$1 certificat=$2 horodatage=${3:-}
signe="$fichier.signe"
options=(-pkcs12 "$certificat" -readpass - -h sha256 -n rdn2pcx5)
[ -z "$horodatage" ] || options+=(-ts "$horodatage")
printf '%s' "${RDN2PCX5_SIGNATURE_MDP-}" |
    osslsigncode sign "${options[@]}" -in "$fichier" -out "$signe" >/dev/null
mv "$signe" "$fichier"
