// The conversion pass over a store of lines, with the three controls in any
// state and, at times, a change handler that empties the store on the first
// change (as the window does while it shows its start-up hint): the number
// of lines and every line's length stay, each line converts as the walk
// says, and a store emptied by its handler ends empty.

#include "FuzzInput.h"
#include "LineList.h"
#include "Perevod.h"
#include "UnicodeConversion.h"

#include <string>
#include <vector>

using namespace sorviken;
using namespace sorviken::fuzz;

namespace {

std::vector<std::u16string> linesOf(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t unit : text) {
        if (unit == u'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(unit);
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.takeByte();
    testing::LineList store(linesOf(input.restAsUtf16()));
    const std::vector<std::u16string> before = store.lines;
    store.all = flags & 1;
    store.engRus = flags & 2;
    store.rusEng = flags & 4;
    const bool emptiedOnFirstChange = flags & 8;
    bool emptied = false;
    if (emptiedOnFirstChange) {
        store.onChange = [&store, &emptied] {
            if (!emptied) {
                emptied = true;
                store.lines.clear();
            }
        };
    }
    perevod(store);

    if (emptied) {
        check(store.lines.empty(), "a store its handler empties ends empty", "pass");
        return 0;
    }
    const Direction direction = directionFrom(store.all, store.engRus, store.rusEng);
    check(store.lines.size() == before.size(), "the number of lines stays", "pass");
    for (std::size_t i = 0; i < before.size(); ++i) {
        check(store.lines[i].size() == before[i].size(), "every line keeps its length", "pass");
        for (std::size_t j = 0; j < before[i].size(); ++j) {
            check(store.lines[i][j] == referenceUtf16Unit(direction, before[i][j]),
                  "each character converts as the walk says", "pass");
        }
    }
    return 0;
}
