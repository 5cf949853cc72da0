#!/usr/bin/env bash
# A large pasted text converts whole in the real window, and the window
# agrees with the command-line filter character for character. The path of
# sorviken-convert comes in SORVIKEN_CONVERT; LARGE_PASTE_BYTES sets the size
# of the text (1 MB unless set).
source "$(dirname "$0")/harness.sh" "$@"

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

start_session
paste_and_convert_as_the_filter "$work/large.txt" text
screenshot large-after-conversion
