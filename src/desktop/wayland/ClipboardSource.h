#pragma once

// A selection we offer through data control: the MIME types of some
// contents, each written whole to whoever asks for it, without blocking
// anything else meanwhile. Data control does not say who asked: all the
// source can tell is how many asked, when, and whether every transfer was
// written to its end.

#include "ClipboardContents.h"
#include "WaylandConnection.h"

#include <memory>
#include <string>
#include <vector>

struct zwlr_data_control_source_v1;

namespace sorviken::desktop::wayland {

class ClipboardSource {
public:
    ClipboardSource(WaylandConnection& connection, ClipboardContents contents);
    ~ClipboardSource();
    ClipboardSource(const ClipboardSource&) = delete;
    ClipboardSource& operator=(const ClipboardSource&) = delete;

    zwlr_data_control_source_v1* get() const { return source_; }
    const ClipboardContents& contents() const { return contents_; }

    // Another client has set the selection: this source serves no more.
    bool cancelled() const { return cancelled_; }
    // The requests so far, and of those the ones written whole.
    int requests() const { return requests_; }
    int delivered() const { return delivered_; }
    // A transfer is still being written.
    bool transferring() const { return !transfers_.empty(); }
    Clock::time_point lastRequest() const { return lastRequest_; }

private:
    struct Transfer;
    static void onSend(void* data, zwlr_data_control_source_v1* source, const char* mimeType,
                       int descriptor);
    static void onCancelled(void* data, zwlr_data_control_source_v1* source);
    void write(Transfer& transfer);
    void finish(Transfer& transfer, bool whole);

    WaylandConnection& connection_;
    ClipboardContents contents_;
    zwlr_data_control_source_v1* source_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    bool cancelled_ = false;
    int requests_ = 0;
    int delivered_ = 0;
    Clock::time_point lastRequest_{};
};

} // namespace sorviken::desktop::wayland
