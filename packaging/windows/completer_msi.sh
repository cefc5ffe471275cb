#!/usr/bin/env bash
# What wixl leaves out of the installer, put in afterwards with msibuild: the
# database code page of its French texts (1252) and the Template's language,
# each program's version and language in the File table (instead of a hash, so
# that Windows Installer's file-version rules apply), the CLI's short name, and
# the French dialogs of a full-interface install (interface/*.idt: what will be
# installed and where, or for an installed product Réparer / Supprimer, the
# progress, the end, each saying which of the three it is), so that there is one
# installer. Last, the package code and the dates: wixl draws the one at random
# and takes the others from the clock; here the code is named after the version,
# the installer's tables (less this summary) and streams and EPOCH
# (SOURCE_DATE_EPOCH), and the dates are EPOCH, so that two builds of one commit
# give the same bytes and Windows Installer takes them for the same package.
# Usage: completer_msi.sh MSI VERSION EPOCH
set -euo pipefail
msi=$1 version=$2 epoch=$3
chemin=$(realpath "$msi")
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$travail/_ForceCodepage.idt"
msibuild "$msi" -i "$travail/_ForceCodepage.idt"

interface="$(dirname "$0")/interface"
for table in Dialog Control ControlCondition ControlEvent EventMapping TextStyle; do
    # msibuild reads UTF-8 and stores the texts in the database's code page.
    sed 's/$/\r/' "$interface/$table.idt" >"$travail/$table.idt"
    msibuild "$msi" -i "$travail/$table.idt"
done
msibuild "$msi" -q "INSERT INTO Property (Property, Value) VALUES ('DefaultUIFont', 'Normal')"
# The progress and end pages' title: what is being done.
msibuild "$msi" -q "INSERT INTO Property (Property, Value) VALUES ('TitreOperation', 'Installation de rdn2pcx5')"
msibuild "$msi" -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('TitreSuppression', 51, 'TitreOperation', 'Désinstallation de rdn2pcx5')"
msibuild "$msi" -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('TitreReparation', 51, 'TitreOperation', 'Réparation de rdn2pcx5')"
# Shown only with the full interface: /qb and /qn installs run as before. An
# uninstall (msiexec /x, "Apps & features") goes straight to its progress. The
# maintenance page comes before the costing, which reads the REMOVE or REINSTALL
# its buttons set, as it reads them from a command line.
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('Bienvenue', 'NOT Installed', 1230)"
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('Maintenance', 'Installed AND NOT REMOVE AND NOT REINSTALL', 790)"
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('TitreSuppression', 'REMOVE~=\"ALL\"', 1270)"
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('TitreReparation', 'REINSTALL AND NOT REMOVE~=\"ALL\"', 1271)"
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Sequence) VALUES ('Progression', 1280)"
msibuild "$msi" -q "INSERT INTO InstallUISequence (Action, Sequence) VALUES ('Fin', -1)"

for fichier in rdn2pcx5.exe rdn2pcx5_cli.exe; do
    msibuild "$msi" -q "UPDATE File SET Version='$version.0', Language='1036' WHERE File='$fichier'"
    msibuild "$msi" -q "DELETE FROM MsiFileHash WHERE File_='$fichier'"
done
msibuild "$msi" -q "UPDATE File SET FileName='RDN2PC~1.EXE|rdn2pcx5-cli.exe' WHERE File='rdn2pcx5_cli.exe'"

# msiinfo export writes a table's binary fields as files beside it: in the scratch
# folder.
contenu=$(
    cd "$travail"
    {
        for table in $(msiinfo tables "$chemin" | grep -vx _SummaryInformation | LC_ALL=C sort); do
            printf '%s\n' "$table"
            msiinfo export "$chemin" "$table"
        done
        for flux in $(msiinfo streams "$chemin" | grep -v "SummaryInformation$" | LC_ALL=C sort); do
            printf '%s\n' "$flux"
            msiinfo extract "$chemin" "$flux"
        done
    } | sha256sum
)
revision=$(/usr/bin/python3 -c 'import sys, uuid
print("{%s}" % str(uuid.uuid5(uuid.UUID("90B677F0-AACC-4CD8-89D6-53A2909042FC"), sys.argv[1])).upper())' \
    "rdn2pcx5 $version x64 $epoch ${contenu%% *}")
msibuild "$msi" -s "rdn2pcx5 $version" "Ostrelle" "x64;1036" "$revision"
"$(dirname "$0")/dater_msi.py" "$msi" "$epoch"
