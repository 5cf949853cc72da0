#!/usr/bin/env bash
# `cpack -G DEB` builds the Debian package with computed dependencies, lintian
# finds no error in it, and both programs run from the unpacked package.
# Usage: deb.sh BUILD-DIR APPLICATION-ID
source "$(dirname "$0")/common.sh"
need cpack dpkg-deb dpkg-shlibdeps lintian readelf ldd
build=$1 id=$2

log() { printf '== %s: %s\n' "$test_name" "$*"; }

log "cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
packages=("$scratch"/package/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single .deb: ${packages[*]}"
deb=${packages[0]}
log "built $(basename "$deb")"

# The dependencies come from the programs' libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
        fail "Depends lacks $library: $depends"
done

log "lintian"
status=0
findings=$(lintian --no-cfg "$deb" 2>&1 | grep -v 'running with root privileges' || true)
printf '%s\n' "$findings"
errors=$(grep '^E: ' <<<"$findings" || true)
[ -z "$errors" ] || fail "lintian reports errors: $errors"

log "unpack and run"
root=$scratch/root
dpkg -x "$deb" "$root"
for program in sorviken sorviken-convert; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || fail "the package has no usr/bin/$program"
    missing=$(ldd "$binary" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$program lacks libraries: $missing"
    runpath=$(readelf -d "$binary" | grep -E 'RPATH|RUNPATH' || true)
    [ -z "$runpath" ] || fail "$program still looks for libraries in the build: $runpath"
done
version=$(dpkg-deb -f "$deb" Version)
reported=$("$root/usr/bin/sorviken-convert" --version | sed -n 1p)
[ "$reported" = "sorviken-convert (Сорвикен) $version" ] ||
    fail "sorviken-convert --version says '$reported', the package is $version"
reported=$("$root/usr/bin/sorviken" --version | sed -n 1p)
[ "$reported" = "sorviken (Сорвикен) $version" ] ||
    fail "sorviken --version says '$reported', the package is $version"
description=$(dpkg-deb -f "$deb" Description)
for told in "--fix-selection" "hotkey" "window" "sorviken-convert"; do
    [[ $description == *"$told"* ]] || fail "the package's description does not tell of $told"
done
[ -f "$root/usr/share/bash-completion/completions/sorviken" ] || fail "the package has no completion for sorviken"
[ "$(printf 'ghbdtn\n' | "$root/usr/bin/sorviken-convert" --eng-rus)" = привет ] ||
    fail "the unpacked sorviken-convert does not convert"
[ -f "$root/usr/share/applications/$id.desktop" ] || fail "the package has no desktop entry"

# The window on the offscreen platform: it starts, loads the platform, and
# settles in its event loop, asleep in poll. The kernel tells what a thread
# waits in through wchan; where it hides that, this part cannot be judged.
sleep 30 &
sleeper=$!
kernel_names_waits=0
for _ in $(seq 200); do
    [[ $(cat "/proc/$sleeper/wchan" 2>/dev/null) == *sleep* ]] && kernel_names_waits=1 && break
    sleep 0.01
done
kill "$sleeper" 2>/dev/null || true
wait "$sleeper" 2>/dev/null || true
[ "$kernel_names_waits" -eq 1 ] || skip "the kernel does not show what a process waits in (/proc/PID/wchan), so the window's start cannot be observed"

log "the window on the offscreen platform"
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen "$root/usr/bin/sorviken" >"$scratch/window.log" 2>&1 &
window_pid=$!
trap 'kill "$window_pid" 2>/dev/null || true; wait "$window_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
waiting_for_events() {
    grep -q '/platforms/libqoffscreen\.so' "/proc/$window_pid/maps" 2>/dev/null &&
        [[ $(cat "/proc/$window_pid/wchan" 2>/dev/null) == *poll* ]]
}
deadline=$((SECONDS + 60))
until waiting_for_events; do
    kill -0 "$window_pid" 2>/dev/null || fail "the window program ended: $(cat "$scratch/window.log")"
    [ "$SECONDS" -lt "$deadline" ] || fail "the window program did not settle in its event loop: $(cat "$scratch/window.log")"
    sleep 0.05
done
kill -0 "$window_pid" 2>/dev/null || fail "the window program ended: $(cat "$scratch/window.log")"
log "the window program runs from the package (pid $window_pid)"
echo "ok: $(basename "$deb")"
