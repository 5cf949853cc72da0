#include "EncodingHint.h"

#include "Utf8.h"

namespace sorviken::cli {

namespace {

constexpr bool isWindows1251Letter(std::uint8_t byte) {
    return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

// Enough letters that the guess is no accident of a stray byte or two.
constexpr std::size_t kLeastLetters = 3;
// The start of an input shows its encoding: only so much of it is looked
// at, so that the filter's speed over large inputs stays its own.
constexpr std::size_t kLookedAt = 256 * 1024;

} // namespace

void EncodingHint::look(std::string_view chunk) {
    if (lookedAt_ >= kLookedAt) {
        return;
    }
    chunk = chunk.substr(0, kLookedAt - lookedAt_);
    lookedAt_ += chunk.size();
    const bool last = lookedAt_ >= kLookedAt;
    for (const char c : chunk) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80) {
            ++highBytes_;
            cyrillicLetters_ += isWindows1251Letter(byte) ? 1 : 0;
        }
    }
    if (invalid_) {
        return; // known already: only the counts go on
    }
    std::string joined = pending_;
    joined.append(chunk);
    pending_.clear();
    const auto* p = reinterpret_cast<const std::uint8_t*>(joined.data());
    const auto* end = p + joined.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            // Cut by where the looking stops, it may be whole after it.
            if (!last) {
                pending_.assign(reinterpret_cast<const char*>(p),
                                static_cast<std::size_t>(end - p));
            }
            return;
        }
        if (sequence.kind == Utf8Sequence::Kind::Invalid) {
            invalid_ = true;
            return;
        }
        p += sequence.length;
    }
}

bool EncodingHint::readsAsWindows1251() const {
    const bool utf8 = !invalid_ && pending_.empty();
    // Nine in ten of the bytes above ASCII are letters.
    return !utf8 && cyrillicLetters_ >= kLeastLetters && cyrillicLetters_ * 10 >= highBytes_ * 9;
}

} // namespace sorviken::cli
