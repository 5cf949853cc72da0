// sorviken-convert: converts text typed with the wrong keyboard layout, as
// a filter from files or standard input to standard output.

#include "BeforeCaret.h"
#include "CommandLine.h"
#include "Filter.h"
#include "LanguagePair.h"
#include "LayoutChoice.h"
#include "SystemIo.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace sorviken::cli;

namespace {

constexpr int kUsageError = 2;

int show(const std::string& text) {
    int error = writeAll(STDOUT_FILENO, text);
    if (error == 0 && ::close(STDOUT_FILENO) != 0) {
        error = errno;
    }
    if (error != 0) {
        reportWriteError(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away is then a failed write that is reported and
    // ends the run with a failure, rather than a silent death.
    std::signal(SIGPIPE, SIG_IGN);

    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return show(helpText());
    case CommandLine::Action::ShowVersion:
        return show(versionText());
    case CommandLine::Action::ListLayouts:
        return show(layoutListText());
    case CommandLine::Action::BeforeCaret:
        return runBeforeCaret(commandLine.options);
    case CommandLine::Action::Refuse:
        if (!commandLine.error.empty()) {
            reportError(commandLine.error);
        }
        (void)writeAll(STDERR_FILENO, usageText());
        return kUsageError;
    case CommandLine::Action::Convert:
        break;
    }
    FilterOptions options = commandLine.options;
    if (!options.layouts.empty()) {
        // Before any input is read: a pair that cannot convert converts
        // nothing.
        LayoutChoice choice = chooseLayouts(options.layouts);
        if (!choice.pair) {
            reportError(choice.error);
            return kUsageError;
        }
        options.layoutPair = std::move(choice.pair);
        if (options.automatic &&
            !sorviken::detection::LanguagePair::forLayouts(*options.layoutPair)) {
            reportError("--auto has no language model for the layouts " + options.layouts +
                        ": it judges words for us with ua or by, and for the designed pair "
                        "(without --layouts). With other layouts, the direction is the order "
                        "of the two: the one typed on, then the one meant");
            return kUsageError;
        }
    }
    return runFilter(options);
}
