#include "AutomaticStream.h"

#include "CapsLockWords.h"
#include "Utf8.h"

#include <algorithm>

namespace sorviken::detection {

AutomaticStream::AutomaticStream(const UserWords* userWords, const LanguagePair& pair)
    : judge_(LineJudge::Memory::RememberWords, userWords, pair), quick_{QuickLineJudge(judge_),
                                                                        QuickLineJudge(judge_)},
      designed_(pair.isDesigned()) {
    held_.reserve(kLongestSegment);
}

void AutomaticStream::judgeSegment(std::string_view segment, std::string& out) {
    judgeWaiting(out);
    if (designed_ && mayHoldCapsLockWord(segment) &&
        restoreCapsLockWords(segment, judge_, restoredSegment_)) {
        segment = restoredSegment_;
    }
    if (designed_ && quick_[0].judge(segment)) {
        quick_[0].writeConverted(out);
        return;
    }
    judge_.judge(segment);
    judge_.writeConverted(out);
}

void AutomaticStream::judgeAhead(std::string_view line, std::string& out) {
    // The quick judge that the line waiting does not hold. Cutting asks for
    // no reading, and the words that judging the line waiting remembers
    // are read only when this line is judged, after it.
    const std::size_t free = waiting_ && waiting_->judge == 0 ? 1 : 0;
    // The line waiting is the other judge's, and so is its restored copy.
    if (designed_ && mayHoldCapsLockWord(line) &&
        restoreCapsLockWords(line, judge_, restoredLines_[free])) {
        line = restoredLines_[free];
    }
    const bool cut = designed_ && quick_[free].cut(line);
    judgeWaiting(out);
    waiting_ = WaitingLine{line, free, cut};
}

void AutomaticStream::judgeWaiting(std::string& out) {
    if (!waiting_) {
        return;
    }
    const WaitingLine line = *waiting_;
    waiting_.reset();
    if (line.cut) {
        quick_[line.judge].judgeCut();
        quick_[line.judge].writeConverted(out);
        return;
    }
    judge_.judge(line.line);
    judge_.writeConverted(out);
}

void AutomaticStream::convert(std::string_view chunk, std::string& out) {
    while (!chunk.empty()) {
        const std::size_t lineEnd = chunk.find('\n');
        const std::size_t room = kLongestSegment - held_.size();
        if (lineEnd != std::string_view::npos && lineEnd < room) {
            const std::string_view rest = chunk.substr(0, lineEnd + 1);
            if (held_.empty()) {
                judgeAhead(rest, out); // the whole line is in the chunk
            } else {
                held_.append(rest);
                judgeSegment(held_, out);
                held_.clear();
            }
            chunk.remove_prefix(lineEnd + 1);
            continue;
        }
        const std::size_t taken = std::min(room, chunk.size());
        held_.append(chunk.substr(0, taken));
        chunk.remove_prefix(taken);
        if (held_.size() == kLongestSegment) {
            cutLongSegment(out);
        }
    }
    // The chunk's lines are gone after the call.
    judgeWaiting(out);
}

void AutomaticStream::cutLongSegment(std::string& out) {
    std::size_t cut = held_.find_last_of(" \t");
    if (cut == std::string::npos) {
        // No white space at all: cut before the last character's first
        // byte, so that no sequence is split.
        cut = held_.size();
        for (std::size_t back = 1; back <= kMaxUtf8SequenceLength && back <= held_.size(); ++back) {
            const auto byte = static_cast<std::uint8_t>(held_[held_.size() - back]);
            if (!isUtf8Continuation(byte)) {
                cut = held_.size() - back;
                break;
            }
        }
        if (cut == 0) {
            cut = held_.size();
        }
    } else {
        ++cut; // the space goes with the text before it
    }
    judgeSegment(std::string_view(held_).substr(0, cut), out);
    held_.erase(0, cut);
}

void AutomaticStream::finish(std::string& out) {
    judgeWaiting(out);
    if (!held_.empty()) {
        judgeSegment(held_, out);
        held_.clear();
    }
}

std::size_t characterCountOf(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    std::size_t count = 0;
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        p += s.kind == Utf8Sequence::Kind::Character ? s.length : 1;
        ++count;
    }
    return count;
}

} // namespace sorviken::detection
