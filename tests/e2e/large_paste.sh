#!/usr/bin/env bash
# A large pasted text converts whole in the real window, and the window
# agrees with the command-line filter character for character. The path of
# sorviken-convert comes in SORVIKEN_CONVERT; LARGE_PASTE_BYTES sets the size
# of the text (1 MB unless set).
source "$(dirname "$0")/harness.sh" "$@"
[ -x "${SORVIKEN_CONVERT:-}" ] || fail "SORVIKEN_CONVERT does not name the filter"

# About LARGE_PASTE_BYTES of wrong-layout Latin, Cyrillic, punctuation and digits, with
# empty lines and a few long ones; the same text on every run.
awk -v size="${LARGE_PASTE_BYTES:-1000000}" 'BEGIN {
    split("ghbdtn Rfr ltkf? руддщ Цщкдв, \"Ntrcn\" 12345 [jhjij]. Привет мир! {}:<>~` №3;", words, " ")
    srand(7)
    for (bytes = 0; bytes < size; ) {
        shape = int(rand() * 100)
        count = shape < 5 ? 0 : shape < 6 ? 300 : 1 + int(rand() * 10)
        line = ""
        for (w = 0; w < count; w++) line = line (w ? " " : "") words[1 + int(rand() * 14)]
        print line
        bytes += length(line) + 1
    }
}' >"$work/large.txt"
large=$(cat "$work/large.txt"; echo .)
large=${large%.}
"$SORVIKEN_CONVERT" --full "$work/large.txt" >"$work/expected.txt"
expected=$(cat "$work/expected.txt"; echo .)
expected=${expected%.}

start_session
log "paste $(wc -c <"$work/large.txt") bytes"
click_text_area
paste_text "$large"
read_text "the pasted text"
[ "${#text_read}" -eq "${#large}" ] || fail "the paste holds ${#text_read} characters, expected ${#large}"

log "полный транслит over all of it"
click_all
click_button
click_text_area
read_text "the converted text"
screenshot large-after-conversion
[ "$text_read" = "$expected" ] || {
    printf '%s' "$text_read" >"$artifacts/$test_name-window.txt"
    fail "the window's conversion differs from the filter's (kept as $test_name-window.txt)"
}
