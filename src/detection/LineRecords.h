#pragma once

// Room for the records that a judge keeps of one line (its words, its runs
// of punctuation), made ready once for each line from a bound on how many
// the line can hold, so that adding a record checks no capacity: a
// vector's push_back checked it for every word of every line. The room
// only grows, to the longest line met; it is left unwritten until used, so
// that the pages of room a long line with few records asks for are never
// touched.

#include <cassert>
#include <cstddef>
#include <memory>

namespace sorviken::detection {

template <typename Record> class LineRecords {
public:
    // Empties the records and makes room for up to `bound` of them.
    void startLine(std::size_t bound) {
        if (bound > room_) {
            records_ = std::make_unique_for_overwrite<Record[]>(bound);
            room_ = bound;
        }
        size_ = 0;
    }

    // Within the bound given to startLine.
    void push_back(const Record& record) {
        assert(size_ < room_);
        records_[size_++] = record;
    }
    // Drops the records from `size` on.
    void truncate(std::size_t size) {
        assert(size <= size_);
        size_ = size;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Record* data() { return records_.get(); }
    const Record* data() const { return records_.get(); }
    Record& operator[](std::size_t i) { return records_[i]; }
    const Record& operator[](std::size_t i) const { return records_[i]; }
    Record& back() { return records_[size_ - 1]; }
    Record* begin() { return data(); }
    Record* end() { return data() + size_; }
    const Record* begin() const { return data(); }
    const Record* end() const { return data() + size_; }

private:
    std::unique_ptr<Record[]> records_;
    std::size_t room_ = 0;
    std::size_t size_ = 0;
};

} // namespace sorviken::detection
