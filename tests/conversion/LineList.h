#pragma once

// A plain list of lines with three direction flags: the line store the
// conversion pass works on, without a window.

#include "LineStore.h"

#include <functional>
#include <string>
#include <vector>

namespace sorviken::testing {

class LineList : public LineStore {
public:
    std::vector<std::u16string> lines;
    bool all = false;
    bool engRus = false;
    bool rusEng = false;
    int changeEvents = 0;
    std::function<void()> onChange; // runs inside replaceLine, as a window's change event would

    explicit LineList(std::vector<std::u16string> initial = {}) : lines(std::move(initial)) {}

    std::size_t lineCount() const override { return lines.size(); }

    std::u16string readLine(std::size_t i) const override {
        return i < lines.size() ? lines[i] : std::u16string();
    }

    void replaceLine(std::size_t i, std::u16string_view text) override {
        if (i >= lines.size()) {
            return;
        }
        const bool hadText = !lines[i].empty();
        lines[i] = std::u16string(text);
        if (hadText) {
            ++changeEvents;
            if (onChange) {
                onChange();
            }
        }
    }

    bool allChecked() const override { return all; }
    bool engRusChecked() const override { return engRus; }
    bool rusEngChecked() const override { return rusEng; }
};

} // namespace sorviken::testing
