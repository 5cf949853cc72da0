/*
 * Follows the offers that the compositor announces through wlr data control. An offer arrives
 * unnamed in introduced_, gathers its MIME types through its own listener, and moves to the
 * clipboard or primary slot once a selection event names it. The slot's former offer moves on to
 * replaced_, where pointers handed out earlier stay valid until forgetReplaced or the destructor.
 */
#include "SelectionDevice.h"

#include "wlr-data-control-unstable-v1-client.h"

#include <wayland-client.h>

#include <algorithm>

namespace sorviken::desktop::wayland {

namespace {

// The unique_ptr frees only the struct, so the proxy is destroyed by hand, and first, as its
// listener points into the struct.
void destroyOffer(std::unique_ptr<SelectionOffer>& offer) {
    if (offer) {
        zwlr_data_control_offer_v1_destroy(offer->offer);
        offer.reset();
    }
}

const zwlr_data_control_offer_v1_listener kOfferListener = {
    .offer =
        [](void* data, zwlr_data_control_offer_v1*, const char* mimeType) {
            static_cast<SelectionOffer*>(data)->mimeTypes.emplace_back(mimeType);
        },
};

} // namespace

SelectionDevice::SelectionDevice(WaylandConnection& connection) : connection_(connection) {
    // Static because libwayland keeps the pointer to the table, not a copy.
    static const zwlr_data_control_device_v1_listener listener = {
        .data_offer = &SelectionDevice::onDataOffer,
        .selection = &SelectionDevice::onSelection,
        .finished = &SelectionDevice::onFinished,
        .primary_selection = &SelectionDevice::onPrimarySelection,
    };
    device_ =
        zwlr_data_control_manager_v1_get_data_device(connection.dataControl(), connection.seat());
    zwlr_data_control_device_v1_add_listener(device_, &listener, this);
    // Selections reported during this wait are counted too, so a change is found by comparing two
    // readings of a counter, not by comparing one with zero.
    connection.roundtrip();
}

SelectionDevice::~SelectionDevice() {
    for (auto& offer : introduced_) {
        destroyOffer(offer);
    }
    destroyOffer(clipboard_);
    destroyOffer(primary_);
    forgetReplaced();
    zwlr_data_control_device_v1_destroy(device_);
    connection_.flush();
}

void SelectionDevice::retire(std::unique_ptr<SelectionOffer>& offer) {
    if (offer != nullptr) {
        offer->replaced = true;
        replaced_.push_back(std::move(offer));
    }
}

void SelectionDevice::forgetReplaced() {
    for (auto& offer : replaced_) {
        destroyOffer(offer);
    }
    replaced_.clear();
}

bool SelectionDevice::hasPrimary() const {
    return connection_.dataControlVersion() >= 2;
}

void SelectionDevice::onDataOffer(void* data, zwlr_data_control_device_v1*,
                                  zwlr_data_control_offer_v1* offer) {
    auto* self = static_cast<SelectionDevice*>(data);
    auto entry = std::make_unique<SelectionOffer>();
    entry->offer = offer;
    // The listener holds the entry's heap address, which stays the same as the unique_ptr moves
    // between containers. It is attached at once, because the MIME type events follow this one.
    zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, entry.get());
    self->introduced_.push_back(std::move(entry));
}

std::unique_ptr<SelectionOffer> SelectionDevice::adopt(zwlr_data_control_offer_v1* offer) {
    const auto found = std::ranges::find_if(
        introduced_, [offer](const auto& entry) { return entry->offer == offer; });
    // A null offer means an emptied selection and leaves the slot null.
    if (offer == nullptr || found == introduced_.end()) {
        return nullptr;
    }
    auto entry = std::move(*found);
    introduced_.erase(found);
    return entry;
}

void SelectionDevice::onSelection(void* data, zwlr_data_control_device_v1*,
                                  zwlr_data_control_offer_v1* offer) {
    auto* self = static_cast<SelectionDevice*>(data);
    // Retiring comes first: assigning over the slot would free a struct that a reader may still
    // hold and leave its proxy undestroyed.
    self->retire(self->clipboard_);
    self->clipboard_ = self->adopt(offer);
    ++self->clipboardChanges_;
    // A clearing followed by a new copy adds two to clipboardChanges_ but one to clipboardOffers_.
    if (offer != nullptr) {
        ++self->clipboardOffers_;
    }
}

void SelectionDevice::onPrimarySelection(void* data, zwlr_data_control_device_v1*,
                                         zwlr_data_control_offer_v1* offer) {
    auto* self = static_cast<SelectionDevice*>(data);
    self->retire(self->primary_);
    self->primary_ = self->adopt(offer);
    if (offer != nullptr) {
        ++self->primaryOffers_;
    }
}

void SelectionDevice::onFinished(void* data, zwlr_data_control_device_v1*) {
    static_cast<SelectionDevice*>(data)->finished_ = true;
}

void SelectionDevice::setClipboard(zwlr_data_control_source_v1* source) {
    // The clipboard_ slot is not touched here; it changes when the compositor reports the
    // selection through onSelection.
    zwlr_data_control_device_v1_set_selection(device_, source);
    connection_.flush();
}

void SelectionDevice::setPrimary(zwlr_data_control_source_v1* source) {
    // The request exists from version 2 on; with an older compositor this does nothing.
    if (hasPrimary()) {
        zwlr_data_control_device_v1_set_primary_selection(device_, source);
        connection_.flush();
    }
}

} // namespace sorviken::desktop::wayland
