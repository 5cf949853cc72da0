// Writes the header of the built-in layout pairs: each pair named on the
// command line (as us,ua), read from xkeyboard-config, key by key. Run by
// CMake at build time; the core includes what it writes.
//
//   generate_layout_keys OUTPUT us,ua us,by ...

#include "XkbLayouts.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Four digits at the least and more where the character needs them: й gives 0x0439, a character
// past U+FFFF gives five or six digits. The 0 of a level without a character gives 0x0000.
std::string hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(c));
    return text;
}

// "us,ua" -> kUsUaKeys
std::string arrayName(const sorviken::LayoutPair& pair) {
    // The characters that cannot stand in an identifier are dropped, and the letter after one
    // becomes a capital: de(nodeadkeys),ua gives kDeNodeadkeysUaKeys.
    std::string name = "k";
    for (const std::string* part : {&pair.typedOn.name, &pair.meant.name}) {
        bool upper = true;
        for (char c : *part) {
            if (c == '(' || c == ')' || c == '-' || c == '_') {
                upper = true;
                continue;
            }
            // std::toupper is undefined for a negative value, which a plain char may hold, hence
            // the cast to unsigned char first.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return name + "Keys";
}

// A C++ string literal of plain text (the layouts' descriptions).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only these two would end the literal early or begin an escape. Other bytes, UTF-8
        // included, pass as they are, so the text has to be a single line.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    // Status 2 is for a command line that is not understood, status 1 for a pair that cannot be
    // read or an output that cannot be written.
    if (argc < 3) {
        std::cerr << "usage: generate_layout_keys OUTPUT TYPED,MEANT...\n";
        return 2;
    }
    // The whole header is gathered in memory, and the output is opened only after the last pair is
    // read: a pair that fails leaves an existing output file as it was.
    std::ostringstream header;
    header << "#pragma once\n\n"
              "// Generated at build time by generate_layout_keys from xkeyboard-config:\n"
              "// what each key gives on each layout of the pair, at levels 1 and 2.\n"
              "// Not edited by hand.\n\n"
              "#include \"BuiltInLayoutPair.h\"\n\n"
              "namespace sorviken::built_in {\n";
    // The rows of the closing table. They name the arrays, which must be declared before it, so
    // they are kept apart until the loop ends.
    std::string list;
    for (int i = 2; i < argc; ++i) {
        const std::string spelling = argv[i];
        // Split at the first comma. A second one, as in us,ua,by, stays in the meant name, which
        // readLayoutPair refuses, as a comma is not allowed in a name.
        const std::size_t comma = spelling.find(',');
        if (comma == std::string::npos) {
            std::cerr << "generate_layout_keys: '" << spelling << "' is not a pair as us,ua\n";
            return 2;
        }
        const auto reading =
            sorviken::xkb::readLayoutPair(spelling.substr(0, comma), spelling.substr(comma + 1),
                                          sorviken::xkb::LayoutSources::SystemOnly);
        if (!reading.pair) {
            std::cerr << "generate_layout_keys: " << spelling << ": " << reading.error << "\n";
            return 1;
        }
        const sorviken::LayoutPair& pair = *reading.pair;
        const std::string name = arrayName(pair);
        header << "\ninline constexpr KeyCharacters " << name << "[] = {\n";
        // One row a key, levels 1 and 2 as typed, then as meant: the Q key of us,ua gives
        // {{0x0071, 0x0051}, {0x0439, 0x0419}}.
        for (const sorviken::KeyCharacters& key : pair.keys) {
            header << "    {{" << hex(key.typed[0]) << ", " << hex(key.typed[1]) << "}, {"
                   << hex(key.meant[0]) << ", " << hex(key.meant[1]) << "}},\n";
        }
        header << "};\n";
        list += "    {{" + quoted(pair.typedOn.name) + ", " + quoted(pair.typedOn.description) +
                "}, {" + quoted(pair.meant.name) + ", " + quoted(pair.meant.description) + "}, " +
                name + "},\n";
    }
    header << "\ninline constexpr BuiltInLayoutPair kBuiltInLayoutPairs[] = {\n"
           << list << "};\n\n} // namespace sorviken::built_in\n";

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << header.str();
    // Closed before the check, as closing writes out what is still buffered: a full disk may show
    // only here.
    out.close();
    if (!out) {
        std::cerr << "generate_layout_keys: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
