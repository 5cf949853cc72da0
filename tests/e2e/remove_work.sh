# Sourced by the session helpers (harness.sh, wayland/wayland_session.sh):
# remove_work DIR removes a test's scratch folder. A program's toolkit may
# have started the document portal on the test's session bus, which mounts
# its files below the runtime directory there; it leaves with the bus, but
# may not have unmounted yet, and rm cannot remove a mount point.
remove_work() {
    local _device mount _rest
    while read -r _device mount _rest; do
        [[ $mount == "$1"/* ]] || continue
        fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null ||
            umount -l "$mount" 2>/dev/null || true
    done </proc/self/mounts
    rm -rf "$1"
}
