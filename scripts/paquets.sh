# Sourced by the set-up scripts: installs the Debian packages that are missing.
installer_paquets() {
    local manquants=()
    local paquet
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep 'install ok installed' >/dev/null; then
            manquants+=("$paquet")
        fi
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installation des paquets : ${manquants[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # A new desktop's own updates often hold dpkg's lock in its first minutes.
    local attente=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${attente[@]}" update -q
    "${sudo[@]}" apt-get "${attente[@]}" install -y -q --no-install-recommends "${manquants[@]}"
}
