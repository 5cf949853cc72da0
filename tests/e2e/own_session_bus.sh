# Sourced first by a test whose programs need a session bus, as on a desktop
# with a tray or a clipboard manager: runs the test again under a bus of its
# own, so it never meets the caller's.
if [ "${SORVIKEN_E2E_OWN_BUS:-}" != 1 ]; then
    command -v dbus-run-session >/dev/null || {
        echo "FAIL $(basename "$0" .sh): dbus-run-session is missing: run scripts/setup.sh" >&2
        exit 1
    }
    SORVIKEN_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
