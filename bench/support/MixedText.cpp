/*
 * Builds reproducible benchmark text from fixed word lists and a generator with a constant seed.
 * Lines gather in a buffer that is written out in large pieces, and the in-memory variant runs the
 * same writer into a string stream.
 */
#include "MixedText.h"

#include "Direction.h"
#include "Utf8Conversion.h"

#include <random>
#include <sstream>

namespace sorviken::bench {

namespace {

const char* const kRussianWords[] = {
    "привет",  "мир",         "текст",   "раскладка", "клавиатура", "Москва", "работа",
    "сегодня", "завтра",      "человек", "время",     "дело",       "жизнь",  "день",
    "рука",    "ёлка",        "Ёж",      "объём",     "съешь",      "ещё",    "этих",
    "мягких",  "французских", "булок",   "да",        "выпей",      "же",     "чаю",
};
const char* const kEnglishWords[] = {
    "hello", "world", "layout", "keyboard", "London", "text",  "today", "tomorrow", "people",
    "time",  "the",   "quick",  "brown",    "fox",    "jumps", "over",  "lazy",     "dog",
};
const char* const kPunctuation[] = {",", ".", "!", "?", ";", ":", "\"", "'", "(", ")",
                                    "-", "—", "№", "#", "@", "/", "[",  "]", "{", "}"};

} // namespace

std::size_t writeMixedText(std::size_t bytes, std::ostream& out, const TextShape& shape) {
    // Every choice below draws from this one generator, so adding, removing or reordering a draw
    // changes all the text after it.
    std::mt19937 random(1251);
    auto pick = [&](auto& array) {
        return array[std::uniform_int_distribution<std::size_t>(0, std::size(array) - 1)(random)];
    };
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };

    std::size_t written = 0;
    std::size_t nextLongLine = shape.longLineEvery;
    std::string piece;
    while (written < bytes) {
        if (chance(8)) {
            piece += '\n';
        } else {
            // The kind holds for the whole line: 0 Russian, 1 Russian mistyped, 2 English, 3
            // English mistyped, 4 a coin toss for each word.
            const int kind = std::uniform_int_distribution<int>(0, 4)(random);
            std::size_t length = std::uniform_int_distribution<std::size_t>(
                shape.shortestLine, shape.longestLine)(random);
            // written grows only when the buffer is flushed, so a long line starts after the flush
            // that reaches the mark, not exactly at it.
            if (shape.longLineEvery != 0 && written >= nextLongLine) {
                length = shape.longLine;
                nextLongLine += shape.longLineEvery;
            }
            // The buffer may already hold earlier lines, so the end is counted from its present
            // size. Words are never cut, so a line can run past its length: with 10, "привет "
            // alone gives 13 bytes.
            const std::size_t lineEnd = piece.size() + length;
            while (piece.size() < lineEnd) {
                const bool russian = kind == 0 || kind == 1 || (kind == 4 && chance(50));
                std::string word = russian ? pick(kRussianWords) : pick(kEnglishWords);
                if (chance(10)) {
                    word = std::to_string(std::uniform_int_distribution<int>(0, 99999)(random));
                }
                if (kind == 1 || kind == 3) {
                    // Typed on the wrong layout: Russian on the English keys
                    // and the reverse, punctuation keys included.
                    word = convertUtf8(russian ? Direction::RusEng : Direction::EngRus, word);
                }
                piece += word;
                if (chance(15)) {
                    piece += pick(kPunctuation);
                }
                piece += ' ';
            }
            piece += chance(10) ? "\r\n" : "\n";
        }
        // Flushes at 1 MiB, or as soon as the target is reached. The second condition lets the
        // loop end, since written would otherwise stay short of bytes; the overshoot is the rest
        // of the last line. With bytes 0 nothing is written.
        if (piece.size() >= (1 << 20) || written + piece.size() >= bytes) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            written += piece.size();
            piece.clear();
        }
    }
    return written;
}

std::string mixedText(std::size_t bytes, const TextShape& shape) {
    std::ostringstream out;
    writeMixedText(bytes, out, shape);
    return std::move(out).str();
}

} // namespace sorviken::bench
