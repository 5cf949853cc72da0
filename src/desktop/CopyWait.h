#pragma once

// How long the fix waits for the focused program to copy, and what it may
// conclude when no copy came: that nothing was copied (the program is done
// with the key, so the words before the caret may be tried), or that it is
// not known (the program may still be copying: nothing more is sent to it).
// Whatever the window system; each feeds in what it can observe.
//
// A program that answers pings (_NET_WM_PING) is asked again and again: it
// is done with the key once, after one answer, further answers, each about
// as quick as its quickest, have covered the settle time. One answer is no proof, since
// some programs answer from their event handler and handle the key later,
// from a queue of their own (LibreOffice), and a loaded machine lets each
// answer come late. A program whose primary selection shows a selection of
// its own is waited for longer: it has something to copy. Without pings
// (every program on Wayland), time is all there is to go by: the usual
// time, or longer where the primary selection shows a selection; what
// comes later than that is caught as a late copy by the steps after.

#include <chrono>
#include <optional>

namespace sorviken::desktop {

struct CopyWaitTimes {
    // The whole wait for a program without pings, without a selection
    // shown and with one.
    std::chrono::milliseconds usual{1500};
    std::chrono::milliseconds usualWithSelection{3000};
    // The longest wait, for a program that is busy or shows a selection.
    std::chrono::milliseconds longest{20000};
    // How long a run of quick answers must cover, with nothing selected in
    // sight and with a selection shown.
    std::chrono::milliseconds settle{150};
    std::chrono::milliseconds settleWithSelection{1000};
    // The time between pings, and what counts as a quick answer at least:
    // also three times the quickest answer seen, on a loaded machine.
    std::chrono::milliseconds pingInterval{25};
    std::chrono::milliseconds quickAnswer{50};
};

class CopyWait {
public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict {
        Waiting,       // ask again at `until`, or sooner on news
        NothingCopied, // the program is done with the key, and copied nothing
        NotKnown,      // no copy within the longest wait: the program may copy still
    };

    struct Step {
        Verdict verdict = Verdict::Waiting;
        Clock::time_point until{}; // the next moment to look again
        bool pingNow = false;      // send a ping now (no ping is out)
    };

    // `keySent`: when the copy key went out; `answersPings`: the program
    // speaks the ping protocol; `selectionShown`: its primary selection,
    // read before the key, held text of its own.
    CopyWait(const CopyWaitTimes& times, Clock::time_point keySent, bool answersPings,
             bool selectionShown);

    void pingSent(Clock::time_point at);
    void pingAnswered(Clock::time_point at);
    bool pingOut() const { return pingOut_; }

    Step next(Clock::time_point now) const;

private:
    CopyWaitTimes times_;
    Clock::time_point keySent_;
    bool answersPings_;
    bool selectionShown_;
    bool pingOut_ = false;
    std::optional<Clock::time_point> pingSentAt_; // none before the first ping
    Clock::time_point lastAnswerAt_{};
    // Where the current run of quick answers began: the answer before
    // them. None before the first answer, or after a slow one.
    std::optional<Clock::time_point> quickRunFrom_;
    std::optional<Clock::duration> quickest_;
};

} // namespace sorviken::desktop
