/*
 * Reads another client's selection through pipes: readOffer fetches the bytes of one MIME type,
 * readAll repeats that for an offer's types, and readText picks a single text type. Success is
 * told apart from a cut-short transfer in two steps: readOffer wants an end of file, then readAll
 * and readClipboardText look at the offer's replaced flag, which may change while a read waits.
 */
#include "OfferReader.h"

#include "ProtocolTargets.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace sorviken::desktop::wayland {

namespace {

// The names programs give UTF-8 text, the most precise first.
constexpr std::array kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                   "STRING"};

} // namespace

std::optional<std::string> readOffer(WaylandConnection& connection, const SelectionOffer& offer,
                                     const std::string& mimeType, Clock::time_point deadline) {
    int ends[2];
    // Only our end is non-blocking: the owner gets the write end's open
    // file itself, flags and all, and Qt stops writing at the first
    // EAGAIN, which cut every transfer to the pipe's 64 KiB.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    zwlr_data_control_offer_v1_receive(offer.offer, mimeType.c_str(), ends[1]);
    // libwayland only buffers a request, so the flush is what sends the pipe to the compositor
    // now.
    connection.flush();
    // The owner holds the write end from now on; ours must go, or the end
    // of its writing would never show.
    close(ends[1]);

    std::string bytes;
    // End of file is the one success. A deadline leaves both flags false, and the bytes that came
    // by then are dropped.
    bool ended = false;
    bool failed = false;
    const int id =
        connection.watch({ends[0], POLLIN, [&](short) {
                              char buffer[65536];
                              for (;;) {
                                  const ssize_t got = read(ends[0], buffer, sizeof buffer);
                                  if (got > 0) {
                                      bytes.append(buffer, static_cast<std::size_t>(got));
                                      continue;
                                  }
                                  if (got == 0) {
                                      ended = true;
                                  } else if (errno != EAGAIN && errno != EINTR) {
                                      // EAGAIN and EINTR set neither flag, so the wait goes on and
                                      // the next POLLIN resumes the read.
                                      failed = true;
                                  }
                                  return;
                              }
                          }});
    connection.waitFor(deadline, [&] { return ended || failed; });
    // The callback refers to this call's locals and to the descriptor, so it must be gone before
    // either is.
    connection.unwatch(id);
    close(ends[0]);
    if (!ended) {
        return std::nullopt;
    }
    return bytes;
}

SavedSelection readAll(WaylandConnection& connection, const SelectionOffer* offer,
                       std::chrono::milliseconds perType) {
    SavedSelection saved;
    if (offer == nullptr) {
        return saved;
    }
    saved.contents.owned = true;
    for (const auto& mimeType : offer->mimeTypes) {
        if (isProtocolTarget(mimeType)) {
            continue;
        }
        // The deadline starts anew for each type: three types at 500 ms each may take about 1.5 s.
        auto bytes = readOffer(connection, *offer, mimeType, Clock::now() + perType);
        // Bytes of a replaced offer are refused even after an end of file, since a truncated
        // transfer ends the same way. Formats already read stay in saved.
        if (!bytes || offer->replaced) {
            saved.complete = false;
            saved.replaced = offer->replaced;
            return saved;
        }
        saved.contents.formats.push_back({mimeType, std::move(*bytes)});
    }
    return saved;
}

std::optional<std::string> readText(WaylandConnection& connection, const SelectionOffer* offer,
                                    std::chrono::milliseconds limit) {
    if (offer == nullptr) {
        return std::nullopt;
    }
    // Our order decides, not the owner's: an offer of STRING, then UTF8_STRING is read as
    // UTF8_STRING. If that read fails, no other type is tried.
    for (const char* type : kTextTypes) {
        if (std::ranges::find(offer->mimeTypes, type) != offer->mimeTypes.end()) {
            return readOffer(connection, *offer, type, Clock::now() + limit);
        }
    }
    return std::nullopt;
}

std::optional<std::string> readClipboardText(WaylandConnection& connection,
                                             const SelectionDevice& device,
                                             std::chrono::milliseconds limit) {
    std::optional<std::string> text;
    for (int tries = 0; tries < 4; ++tries) {
        const SelectionOffer* offer = device.clipboard();
        text = readText(connection, offer, limit);
        // The flag can still be read here because the device keeps a replaced offer until
        // forgetReplaced.
        if (offer == nullptr || !offer->replaced) {
            break;
        }
    }
    return text;
}

} // namespace sorviken::desktop::wayland
