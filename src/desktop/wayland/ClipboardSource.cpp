/*
 * Offers contents as a data control source and writes them to the clients that ask. A request for
 * a type it holds becomes a Transfer, which write() advances until the descriptor would block; the
 * connection's watch then calls write() again. Each transfer ends in finish(), which drops the
 * watch, closes the descriptor and frees the entry. The cancelled flag and the counters only
 * record what happened, for the owner to read.
 */
#include "ClipboardSource.h"

#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sorviken::desktop::wayland {

// bytes points into the source's own contents_, so a transfer must not outlive its source.
struct ClipboardSource::Transfer {
    int descriptor = -1;
    const std::string* bytes = nullptr;
    std::size_t written = 0;
    int watchId = 0;
};

ClipboardSource::ClipboardSource(WaylandConnection& connection, ClipboardContents contents)
    : connection_(connection), contents_(std::move(contents)) {
    static const zwlr_data_control_source_v1_listener listener = {
        .send = &ClipboardSource::onSend,
        .cancelled = &ClipboardSource::onCancelled,
    };
    source_ = zwlr_data_control_manager_v1_create_data_source(connection.dataControl());
    zwlr_data_control_source_v1_add_listener(source_, &listener, this);
    for (const auto& format : contents_.formats) {
        zwlr_data_control_source_v1_offer(source_, format.mimeType.c_str());
    }
}

ClipboardSource::~ClipboardSource() {
    // finish() removes the entry it is given, which is what ends this loop.
    while (!transfers_.empty()) {
        finish(*transfers_.back(), false);
    }
    zwlr_data_control_source_v1_destroy(source_);
    connection_.flush();
}

void ClipboardSource::onSend(void* data, zwlr_data_control_source_v1*, const char* mimeType,
                             int descriptor) {
    auto* self = static_cast<ClipboardSource*>(data);
    // Counted before the lookup, so a request for a type not held raises requests_ but never
    // delivered_.
    ++self->requests_;
    self->lastRequest_ = Clock::now();
    const ClipboardFormat* format = self->contents_.find(mimeType);
    if (format == nullptr) {
        close(descriptor);
        return;
    }
    // Written in pieces as the reader takes them, so that a reader that
    // stops reading holds up neither the other readers nor the fix.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    auto transfer = std::make_unique<Transfer>();
    transfer->descriptor = descriptor;
    transfer->bytes = &format->bytes;
    Transfer& added = *transfer;
    self->transfers_.push_back(std::move(transfer));
    // Watched before the first write, since that write may already finish the transfer and
    // finish() needs watchId. The reference stays good when the vector grows, as the vector holds
    // pointers.
    added.watchId = self->connection_.watch(
        {descriptor, POLLOUT, [self, &added](short) { self->write(added); }});
    self->write(added);
}

void ClipboardSource::onCancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<ClipboardSource*>(data)->cancelled_ = true;
}

void ClipboardSource::write(Transfer& transfer) {
    // If 60 of 100 bytes are taken, written is 60 and the next try sends the other 40. Empty
    // contents skip the loop and count as delivered.
    while (transfer.written < transfer.bytes->size()) {
        const ssize_t put = ::write(transfer.descriptor, transfer.bytes->data() + transfer.written,
                                    transfer.bytes->size() - transfer.written);
        if (put > 0) {
            transfer.written += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            return;
        } else {
            // The reader went away before the end (EPIPE).
            finish(transfer, false);
            return;
        }
    }
    finish(transfer, true);
}

void ClipboardSource::finish(Transfer& transfer, bool whole) {
    if (whole) {
        ++delivered_;
    }
    connection_.unwatch(transfer.watchId);
    close(transfer.descriptor);
    // This frees the transfer, so callers return without touching it again.
    std::erase_if(transfers_, [&](const auto& entry) { return entry.get() == &transfer; });
}

} // namespace sorviken::desktop::wayland
