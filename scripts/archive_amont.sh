#!/usr/bin/env bash
# The upstream tarball of the Debian source package, from git archive, without
# debian/: rdn2pcx5_VERSION.orig.tar.xz in DOSSIER (the checkout's parent by
# default), made from COMMIT (HEAD by default). The same commit gives the same
# bytes.
# Usage: scripts/archive_amont.sh [COMMIT [DOSSIER]]
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD} dossier=${2:-$depot/..}
version=$(dpkg-parsechangelog -l "$depot/debian/changelog" -S Version)
version=${version%-*}
mkdir -p "$dossier"
archive="$dossier/rdn2pcx5_$version.orig.tar.xz"
git -C "$depot" archive --format=tar --prefix="rdn2pcx5-$version/" "$commit" -- . ':(exclude)debian' |
    xz -6 -T1 >"$archive"
echo "$archive"
