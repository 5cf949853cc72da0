#include "DesktopMain.h"

#include "FixConversion.h"
#include "GraphicalSession.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "RuntimeDirectory.h"
#include "SessionLanguagePair.h"
#include "SessionPlatform.h"
#include "Settings.h"
#include "SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sorviken::desktop {

namespace {

constexpr int kUsageError = 2;

// Text asked for on standard output; a failed write (a full disk, a closed
// pipe) is a failure, not a silent success.
int show(const std::string& text) {
    // A short text may only reach the stdio buffer here, so a full disk can first show at the
    // flush; the flush therefore runs before success is judged.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
        say(std::string("write error: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

// The background program that runs a fix hands it the last fix it
// remembers on standard input, and takes this fix back on standard output.
FixRequest fixRequestOf(const DesktopRequest& request) {
    FixRequest fix{request.direction, request.automatic, std::nullopt, false};
    const char* remembering = std::getenv(kRememberedFixVariable);
    if (remembering == nullptr || std::string_view(remembering) != "1") {
        return fix;
    }
    // Set before the input is read, so this fix is reported even when the remembered one is
    // missing, too long or malformed.
    fix.reportDone = true;
    std::string given;
    char buffer[1 << 16];
    std::size_t read = 0;
    // Stops at end of input or once the limit is passed. An overlong text is then ignored whole,
    // since a cut one would no longer match its header's lengths.
    while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0 &&
           given.size() <= kLongestRememberedFix) {
        given.append(buffer, read);
    }
    if (given.size() <= kLongestRememberedFix) {
        fix.previous = decodeRememberedFix(given);
    }
    return fix;
}

// --pause and --resume: said to the running background program.
int askToPause(bool paused) {
    const RuntimeDirectory runtime = privateRuntimeDirectory(processEnvironment);
    if (!runtime.error.empty()) {
        say("no background program can be reached: " + runtime.error);
        return 1;
    }
    SingleInstance instance(QString::fromStdString(runtime.path.string()));
    QString error;
    if (!instance.askRunningInstanceToPause(paused, error)) {
        say(error.toStdString());
        return 1;
    }
    say(paused ? "the background program has let its key go; --resume holds it again"
               : "the background program holds its key again");
    return 0;
}

} // namespace

bool needsWindowToolkit(const DesktopRequest& request) {
    return request.action == DesktopRequest::Action::OpenWindow ||
           request.action == DesktopRequest::Action::Background ||
           request.action == DesktopRequest::Action::Settings;
}

int runWithoutWindow(const DesktopRequest& request) {
    switch (request.action) {
    case DesktopRequest::Action::ShowHelp:
        return show(desktopHelp());
    case DesktopRequest::Action::ShowVersion:
        return show(desktopVersion());
    case DesktopRequest::Action::FixSelection: {
        std::string noPlatform;
        const auto platform = platformForSession(processEnvironment, noPlatform);
        if (!platform) {
            say("fixing the selection needs a graphical session: " + noPlatform);
            return 1;
        }
        // Run by the background program, the fix has its choices from it;
        // bound to a desktop shortcut, from the settings file.
        const char* byBackground = std::getenv(kRememberedFixVariable);
        const DesktopRequest chosen =
            byBackground != nullptr && std::string_view(byBackground) == "1"
                ? request
                : withSettings(request, currentSettings(processEnvironment));
        FixRequest fix = fixRequestOf(chosen);
        // Said only by the background program, once: a fix that went well
        // says nothing of layouts it could not read or switch.
        std::string noLayouts;
        auto layouts = platform->keyboardLayouts(noLayouts);
        // The session's layouts also say which keys the text was typed on.
        if (layouts && platform->convertsHere()) {
            fix.pair = sessionLanguagePair(layouts->read());
        }
        if (chosen.switchLayout) {
            fix.layouts = std::move(layouts);
        }
        return platform->fixSelection(fix);
    }
    case DesktopRequest::Action::Pause:
        return askToPause(true);
    case DesktopRequest::Action::Resume:
        return askToPause(false);
    case DesktopRequest::Action::OpenWindow:
    case DesktopRequest::Action::Background:
    case DesktopRequest::Action::Settings:
    case DesktopRequest::Action::Refuse:
        break;
    }
    say(request.error);
    std::fputs(desktopUsage().c_str(), stderr);
    return kUsageError;
}

bool graphicalSessionAnswers(const DesktopRequest& request) {
    const std::string missing = missingGraphicalSession(
        request.toolkitArguments, processEnvironment, realDisplayProbe(processEnvironment));
    if (missing.empty()) {
        return true;
    }
    say(missing);
    return false;
}

} // namespace sorviken::desktop
