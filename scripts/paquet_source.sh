#!/usr/bin/env bash
# The Debian source package in DOSSIER: the upstream tarball (scripts/archive_amont.sh)
# and debian/, from COMMIT; by default the checkout as it is, with the changes to its
# tracked files. Prints the .dsc's path.
# Usage: scripts/paquet_source.sh DOSSIER [COMMIT]
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)
dossier=$(mkdir -p "$1" && cd "$1" && pwd)
commit=${2:-$(git -C "$depot" stash create)}
commit=${commit:-HEAD}
version=$(dpkg-parsechangelog -l "$depot/debian/changelog" -S Version)
amont=${version%-*}
"$depot/scripts/archive_amont.sh" "$commit" "$dossier" >/dev/null
rm -rf "$dossier/rdn2pcx5-$amont"
tar -xf "$dossier/rdn2pcx5_$amont.orig.tar.xz" -C "$dossier"
git -C "$depot" archive "$commit" debian | tar -xf - -C "$dossier/rdn2pcx5-$amont"
(cd "$dossier" && dpkg-source -b "rdn2pcx5-$amont" >/dev/null)
rm -rf "$dossier/rdn2pcx5-$amont"
echo "$dossier/rdn2pcx5_$version.dsc"
