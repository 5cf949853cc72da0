/*
 * Resolves the text given to --layouts into a pair of layouts, and writes the list shown when no
 * pair is given. chooseLayouts() asks the built-in pairs first and xkeyboard-config only after
 * them; its result holds either a pair or an error for the user.
 */
#include "LayoutChoice.h"

#include "BuiltInLayouts.h"
#include "CommandLine.h"
#include "XkbLayouts.h"

#include <algorithm>

namespace sorviken::cli {

LayoutChoice chooseLayouts(std::string_view spelling) {
    LayoutChoice choice;
    const std::size_t comma = spelling.find(',');
    // Exactly one comma is required: us and us,ua,by are both refused here. An empty side, as in
    // "us,", passes this test and is left to the lookups below.
    if (comma == std::string_view::npos ||
        spelling.find(',', comma + 1) != std::string_view::npos) {
        choice.error = "'" + std::string(spelling) +
                       "' is not a pair of layouts: name two, the one typed on first, as us,ua";
        return choice;
    }
    const std::string_view typedOn = spelling.substr(0, comma);
    const std::string_view meant = spelling.substr(comma + 1);
    // A built-in pair converts without xkeyboard-config, and the same on
    // every machine.
    if (auto builtIn = builtInLayoutPair(typedOn, meant)) {
        choice.pair = std::move(builtIn);
        return choice;
    }
    xkb::LayoutPairReading reading = xkb::readLayoutPair(typedOn, meant);
    if (!reading.pair) {
        choice.error = "--layouts " + std::string(spelling) + ": " + reading.error;
        // This depends on the wording of the reader's error: if that text changes, the pointer to
        // the list is silently lost.
        if (reading.error.starts_with("unknown layout")) {
            choice.error += "; '" + std::string(kProgramName) + " --layouts' lists them";
        }
        return choice;
    }
    choice.pair = std::move(reading.pair);
    return choice;
}

std::string layoutListText() {
    std::string text = "Pairs of layouts for --layouts TYPED,MEANT: typed on the first, meant "
                       "for the second.\n\nBuilt in, in either order:\n";
    for (const LayoutPair& pair : builtInLayoutPairs()) {
        std::string line = "  " + pair.spelling();
        // Pads to column 12, or by two spaces where the line is longer: "  us,ua" grows from 7 to
        // 12 characters, while a line of 11 would grow to 13.
        line.resize(std::max<std::size_t>(line.size() + 2, 12), ' ');
        text += line + pair.typedOn.description + " and " + pair.meant.description + "\n";
    }
    text += "\nWithout --layouts: the program's own pair of English (US) and Russian, with\n"
            "--eng-rus, --rus-eng, --full and --auto.\n";

    const std::vector<xkb::KnownLayout> layouts = xkb::knownLayouts();
    if (layouts.empty()) {
        return text + "\nxkeyboard-config (Debian's xkb-data) is not installed, so no other "
                      "pair can be read.\n";
    }
    text += "\nAny two of these layouts from xkeyboard-config, one of them with Latin letters;\n"
            "a variant is written as de(nodeadkeys):\n";
    std::size_t width = 0;
    for (const xkb::KnownLayout& layout : layouts) {
        width = std::max(width, layout.name.size());
    }
    for (const xkb::KnownLayout& layout : layouts) {
        std::string line = "  " + layout.name;
        // Two spaces of indent, the longest name and a gap of two make width + 4, so resize() only
        // ever pads and cuts no name.
        line.resize(width + 4, ' ');
        text += line + layout.description + "\n";
    }
    return text;
}

} // namespace sorviken::cli
