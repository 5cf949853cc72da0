#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorviken {

// What the conversion pass needs of the text area that holds the text: its
// lines, numbered from 0 and holding no line break, and the state of the
// three direction controls. The window implements it over its text area;
// tests and tools implement it over a plain list of lines.
class LineStore {
public:
    virtual ~LineStore() = default;

    virtual std::size_t lineCount() const = 0;

    // Line i; empty at or beyond the current number of lines.
    virtual std::u16string readLine(std::size_t i) const = 0;

    // Replaces line i in place, leaving the number of lines as it is; does
    // nothing at or beyond the current number of lines. Replacing a line that
    // has text is a change of the text, and the store's owner hears of it
    // before this returns, also when the new text equals the old.
    virtual void replaceLine(std::size_t i, std::u16string_view text) = 0;

    virtual bool allChecked() const = 0;
    virtual bool engRusChecked() const = 0;
    virtual bool rusEngChecked() const = 0;
};

} // namespace sorviken
