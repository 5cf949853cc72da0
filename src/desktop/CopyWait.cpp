/*
 * Judges, from times the caller passes in, when to stop waiting for a copy: pingSent and
 * pingAnswered record the exchange, and next turns it into a verdict without changing it. The
 * caller must report each ping it sends, or next keeps asking for one.
 */
#include "CopyWait.h"

#include <algorithm>

namespace sorviken::desktop {

CopyWait::CopyWait(const CopyWaitTimes& times, Clock::time_point keySent, bool answersPings,
                   bool selectionShown)
    : times_(times), keySent_(keySent), answersPings_(answersPings),
      selectionShown_(selectionShown) {}

void CopyWait::pingSent(Clock::time_point at) {
    pingOut_ = true;
    pingSentAt_ = at;
}

void CopyWait::pingAnswered(Clock::time_point at) {
    if (!pingOut_) {
        return;
    }
    pingOut_ = false;
    lastAnswerAt_ = at;
    const Clock::duration took = at - *pingSentAt_;
    quickest_ = quickest_ ? std::min(*quickest_, took) : took;
    // With the default times, a quickest answer of 5 ms allows 50 ms, and one of 30 ms allows 90
    // ms.
    const Clock::duration quick = std::max<Clock::duration>(times_.quickAnswer, 3 * *quickest_);
    if (took > quick) {
        // Busy meanwhile, perhaps copying: the run starts anew.
        quickRunFrom_.reset();
    } else if (!quickRunFrom_) {
        quickRunFrom_ = at;
    }
}

CopyWait::Step CopyWait::next(Clock::time_point now) const {
    const Clock::time_point limit = keySent_ + times_.longest;
    if (!answersPings_) {
        const Clock::time_point end =
            keySent_ + (selectionShown_ ? times_.usualWithSelection : times_.usual);
        if (now >= end) {
            return {Verdict::NothingCopied, end, false};
        }
        return {Verdict::Waiting, end, false};
    }
    const auto settle = selectionShown_ ? times_.settleWithSelection : times_.settle;
    // Measured up to the last answer, not to now, so silence does not count towards settling.
    if (quickRunFrom_ && lastAnswerAt_ - *quickRunFrom_ >= settle) {
        return {Verdict::NothingCopied, now, false};
    }
    if (now >= limit) {
        return {Verdict::NotKnown, limit, false};
    }
    if (pingOut_) {
        return {Verdict::Waiting, limit, false};
    }
    // Counted from the last sending, so after an answer slower than the interval the next ping is
    // due at once.
    const Clock::time_point pingDue = pingSentAt_ ? *pingSentAt_ + times_.pingInterval : now;
    if (now >= pingDue) {
        return {Verdict::Waiting, now, true};
    }
    return {Verdict::Waiting, std::min(pingDue, limit), false};
}

} // namespace sorviken::desktop
