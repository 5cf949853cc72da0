/*
 * Loads a whole catalogue into memory, tells its byte order from the magic number, then walks two
 * parallel tables in which entry i of one is the source and entry i of the other its translation.
 * Reads go through a bounds-checked reader that reports failure instead of throwing.
 */
#include "MessageCatalogue.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sorviken::bench {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

class Reader {
public:
    Reader(std::string bytes, bool swapped) : bytes_(std::move(bytes)), swapped_(swapped) {}

    bool word(std::size_t at, std::uint32_t& out) const {
        if (at + 4 > bytes_.size()) {
            return false;
        }
        std::memcpy(&out, bytes_.data() + at, 4);
        // In a file of the other byte order the magic reads as 0xde120495, and every later word
        // needs the same swap.
        if (swapped_) {
            out = __builtin_bswap32(out);
        }
        return true;
    }

    // String i of the table at `table`: its length and offset.
    bool string(std::uint32_t table, std::uint32_t i, std::string& out) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        // Each table entry is two words, length then offset: entry 2 of a table at 28 has them at
        // 44 and 48. The sum is taken in size_t so that it does not wrap at 32 bits where size_t
        // is wider.
        if (!word(table + 8 * i, length) || !word(table + 8 * i + 4, offset) ||
            std::size_t{offset} + length > bytes_.size()) {
            return false;
        }
        out.assign(bytes_.data() + offset, length);
        return true;
    }

private:
    std::string bytes_;
    bool swapped_;
};

// The first form of a plural, without a context (separated by EOT).
std::string bare(std::string text) {
    // Cutting at the NUL first leaves the singular: "menu\x04file\0files" becomes "menu\x04file",
    // then "file".
    text = text.substr(0, text.find('\0'));
    const std::size_t context = text.find('\x04');
    return context == std::string::npos ? text : text.substr(context + 1);
}

} // namespace

std::vector<Message> readMessageCatalogue(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string bytes = content.str();
    if (bytes.size() < 28) {
        return {};
    }
    std::uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kMagic && magic != kSwappedMagic) {
        return {};
    }
    const Reader reader(std::move(bytes), magic == kSwappedMagic);
    std::uint32_t count = 0;
    std::uint32_t sources = 0;
    std::uint32_t translations = 0;
    if (!reader.word(8, count) || !reader.word(12, sources) || !reader.word(16, translations)) {
        return {};
    }
    std::vector<Message> messages;
    for (std::uint32_t i = 0; i < count; ++i) {
        Message m;
        if (!reader.string(sources, i, m.source) ||
            !reader.string(translations, i, m.translation)) {
            // A damaged entry ends the reading, but the messages before it are kept.
            break;
        }
        m.source = bare(m.source);
        m.translation = bare(m.translation);
        // Drops untranslated messages and the catalogue's header entry, whose source is empty.
        if (!m.source.empty() && !m.translation.empty()) {
            messages.push_back(std::move(m));
        }
    }
    return messages;
}

} // namespace sorviken::bench
