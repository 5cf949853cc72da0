#pragma once

// Windows-1251 bytes as UTF-8 and back, for the automatic direction, which
// judges UTF-8 text. The round trip gives back every byte: the one byte
// without a character (0x98) goes over as itself, a lone continuation byte
// that is no UTF-8, and comes back as itself.

#include <string>
#include <string_view>

namespace sorviken::cli {

// Appends the UTF-8 form of Windows-1251 bytes.
void appendWindows1251AsUtf8(std::string_view bytes, std::string& out);

// Appends the Windows-1251 form of UTF-8 text made by the function above and
// then converted: a character without a byte, which the conversion never
// makes, and every byte that is no UTF-8 are written as their bytes.
void appendUtf8AsWindows1251(std::string_view text, std::string& out);

} // namespace sorviken::cli
