#pragma once

// The seat's clipboard and primary selection as data control shows them,
// without keyboard focus: which offer each holds now, with its MIME types,
// and how often the clipboard has changed hands. Setting either selection
// goes through it too.

#include "WaylandConnection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace sorviken::desktop::wayland {

struct SelectionOffer {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> mimeTypes; // in the owner's order
    // Another offer has taken its place: what is read from it now may be
    // cut short, and is no longer the selection.
    bool replaced = false;
};

class SelectionDevice {
public:
    // Creates the device and waits for the compositor to describe both
    // selections.
    explicit SelectionDevice(WaylandConnection& connection);
    ~SelectionDevice();
    SelectionDevice(const SelectionDevice&) = delete;
    SelectionDevice& operator=(const SelectionDevice&) = delete;

    // The clipboard's offer; none when the clipboard is empty.
    const SelectionOffer* clipboard() const { return clipboard_.get(); }
    const SelectionOffer* primary() const { return primary_.get(); }
    // Whether the compositor shows the primary selection through data
    // control (version 2).
    bool hasPrimary() const;

    // How many times the clipboard has been set since the device was made,
    // by anyone, this client included.
    std::uint64_t clipboardChanges() const { return clipboardChanges_; }
    // How often something was offered as the clipboard: a program that
    // owns the clipboard may clear it before it sets its new copy
    // (LibreOffice does), and the clearing is no copy.
    std::uint64_t clipboardOffers() const { return clipboardOffers_; }
    // How often something was offered as the primary selection: a program
    // that shows a selection there has selected something.
    std::uint64_t primaryOffers() const { return primaryOffers_; }
    // The compositor has taken the device away (its seat went).
    bool finished() const { return finished_; }

    // Destroys the offers that others have replaced. Until then they stay
    // alive, so that a read that was going on when the selection changed
    // (a clipboard manager offering it again) ends as a read cut short,
    // not as a request on a destroyed offer.
    void forgetReplaced();

    // A null source empties the selection.
    void setClipboard(zwlr_data_control_source_v1* source);
    void setPrimary(zwlr_data_control_source_v1* source);

private:
    static void onDataOffer(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onSelection(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onFinished(void* data, zwlr_data_control_device_v1* device);
    static void onPrimarySelection(void* data, zwlr_data_control_device_v1* device,
                                   zwlr_data_control_offer_v1* offer);
    std::unique_ptr<SelectionOffer> adopt(zwlr_data_control_offer_v1* offer);
    void retire(std::unique_ptr<SelectionOffer>& offer);

    WaylandConnection& connection_;
    zwlr_data_control_device_v1* device_ = nullptr;
    // Offers introduced but not yet named as either selection.
    std::vector<std::unique_ptr<SelectionOffer>> introduced_;
    std::unique_ptr<SelectionOffer> clipboard_;
    std::unique_ptr<SelectionOffer> primary_;
    std::vector<std::unique_ptr<SelectionOffer>> replaced_;
    std::uint64_t clipboardChanges_ = 0;
    std::uint64_t clipboardOffers_ = 0;
    std::uint64_t primaryOffers_ = 0;
    bool finished_ = false;
};

} // namespace sorviken::desktop::wayland
