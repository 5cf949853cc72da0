#pragma once

// The messages of a GNU gettext catalogue (.mo): each English source
// string with its translation. Plural forms and contexts are reduced to
// the first form and the bare message.

#include <filesystem>
#include <string>
#include <vector>

namespace sorviken::bench {

struct Message {
    std::string source;
    std::string translation;
};

// The catalogue's messages; none if the file is missing or not a catalogue.
std::vector<Message> readMessageCatalogue(const std::filesystem::path& path);

} // namespace sorviken::bench
