# Sourced by the tests' scripts. attendre CMD...: runs CMD until it succeeds,
# however long the machine takes, up to ATTENTE_MAX seconds of wall time (by
# default longer than any test's own limit, which ends a test that hangs first).
attendre() {
    local fin=$((SECONDS + ${ATTENTE_MAX:-900}))
    until "$@"; do
        if ((SECONDS >= fin)); then
            echo "délai dépassé : $*" >&2
            return 1
        fi
        sleep 0.1
    done
}
