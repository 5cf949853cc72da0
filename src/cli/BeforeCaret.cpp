/*
 * Gathers standard input whole, then searches it once for a trailing run and writes the answer in
 * a single call. Nothing goes to standard output before the search succeeds, so a failed read or
 * an overlong line leaves it empty.
 */
#include "BeforeCaret.h"

#include "AutomaticDirection.h"
#include "CommandLine.h"
#include "Filter.h"
#include "SystemIo.h"
#include "TrailingRunInDirection.h"
#include "UserWordsFolder.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace sorviken::cli {

int runBeforeCaret(const FilterOptions& options) {
    std::string line;
    std::string chunk(kChunkSize, '\0');
    for (;;) {
        const ssize_t got = readSome(STDIN_FILENO, chunk.data(), chunk.size());
        if (got < 0) {
            reportError("standard input: " + std::string(reasonOf(errno)));
            return 2;
        }
        if (got == 0) {
            break;
        }
        line.append(chunk.data(), static_cast<std::size_t>(got));
        // Checked after each chunk, not at the end of input, so endless input cannot grow the
        // string without bound; exactly the limit still passes.
        if (line.size() > kLongestLineBeforeCaret) {
            reportError("the line before the caret is longer than " +
                        std::to_string(kLongestLineBeforeCaret) + " bytes");
            return 2;
        }
    }
    // Stays empty for a named direction, whose search takes no user words.
    const detection::UserWords userWords =
        options.automatic && options.userWords ? readUserWordsOrWarn() : detection::UserWords{};
    const auto run = options.automatic
                         ? detection::findTrailingMistypedRun(line, &userWords)
                         : detection::findTrailingRunInDirection(options.direction, line);
    if (!run || run->characterCount == 0) {
        return 1;
    }
    // A run of 6 characters after 7 others starts the output with "7 6"; no line break is added
    // after the replacement.
    const int error =
        writeAll(STDOUT_FILENO, std::to_string(run->characterOffset) + " " +
                                    std::to_string(run->characterCount) + "\n" + run->replacement);
    if (error != 0) {
        reportWriteError(error);
        return 1;
    }
    return 0;
}

} // namespace sorviken::cli
