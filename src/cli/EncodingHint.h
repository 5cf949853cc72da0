#pragma once

// Notices input that is not UTF-8 but reads as Windows-1251 Cyrillic, as
// a file from an older Windows program does: read as UTF-8, its Cyrillic
// letters are no characters, and nothing of them is converted. The filter
// then says which option reads it (the status stays as it is).

#include <cstddef>
#include <string>
#include <string_view>

namespace sorviken::cli {

class EncodingHint {
public:
    // The input's bytes, in order, in chunks cut anywhere.
    void look(std::string_view chunk);
    // At the input's end: whether its start was no UTF-8, and its bytes
    // above ASCII there read as Windows-1251 letters, nearly all of them.
    bool readsAsWindows1251() const;

private:
    std::size_t lookedAt_ = 0;
    std::string pending_; // the start of a sequence cut by the chunk's end
    bool invalid_ = false;
    std::size_t highBytes_ = 0;
    std::size_t cyrillicLetters_ = 0; // in Windows-1251: А..я, Ё, ё
};

} // namespace sorviken::cli
