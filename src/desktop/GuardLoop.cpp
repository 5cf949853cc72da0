#include "GuardLoop.h"

namespace sorviken::desktop {

void runGuard(GuardSide& side, MessageChannel& channel) {
    if (!channel.send(kReady)) {
        side.finish();
    }
    bool pasteSent = false;
    for (;;) {
        const auto message = side.nextMessage();
        if (!message) {
            // The fix has gone halfway: a paste that was asked for is still
            // served to the program, then the clipboard goes back.
            if (pasteSent && side.serving()) {
                side.waitForFetch();
            }
            side.restore();
            side.finish();
        }
        if (message->type == kServe) {
            channel.send(side.serve(message->body) ? kOwned : kNotOwned);
            continue;
        }
        if (message->type == kPasteSent) {
            pasteSent = true;
            const PasteFetch fetch = side.waitForFetch();
            if (fetch == PasteFetch::Unseen) {
                // The fix looks at the document, then asks for the restore.
                channel.send(kPasteUnseen);
                continue;
            }
            side.restore();
            channel.send(fetch == PasteFetch::Fetched ? kPasted : kNotPasted);
        } else if (message->type == kRestore) {
            side.restore();
        } else if (message->type == kUndoLateCopy) {
            side.undoLateCopy();
        } else if (message->type == kLeave) {
            side.leave();
        } else {
            continue; // no message of ours
        }
        side.finish();
    }
}

} // namespace sorviken::desktop
