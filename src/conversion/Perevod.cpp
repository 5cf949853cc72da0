/*
 * Copies each line out of the store, converts it and writes it back.
 */
#include "Perevod.h"

#include "Direction.h"
#include "UnicodeConversion.h"

namespace sorviken {

void perevod(LineStore& store) {
    // Read once, so a handler run by replaceLine cannot switch direction midway.
    const Direction direction =
        directionFrom(store.allChecked(), store.engRusChecked(), store.rusEngChecked());
    const std::size_t lineCount = store.lineCount();
    for (std::size_t i = 0; i < lineCount; ++i) {
        std::u16string line = store.readLine(i);
        convertUtf16(direction, line);
        store.replaceLine(i, line);
    }
}

} // namespace sorviken
