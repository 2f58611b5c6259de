#pragma once
// What a dialog's panel asks of the framework dialog it shows, free of Qt: its item objects'
// values, key filters, list rows and drawing. A panel whose dialog is gone asks nothing.

#include "platform/views/PaneClient.h"

#include <cstdint>

namespace platform {

// The item type numbers a dialog gives with each item it loads.
namespace dialog_item {
constexpr int kDefaultButton = 1;
constexpr int kCancelButton = 2;
constexpr int kButton = 3;
constexpr int kCheckBox = 4;
constexpr int kRadioButton = 5;
constexpr int kStaticText = 6;
constexpr int kEditText = 7;
constexpr int kPopUp = 10;
constexpr int kComboBox = 11;
constexpr int kProgressBar = 12;
constexpr int kList = 13;
constexpr int kTabView = 14;
constexpr int kTabItemEnd = 16;
constexpr int kBox = 17;
constexpr int kUserItem = 20;
constexpr int kPasswordText = 21;
constexpr int kColor = 22;
}  // namespace dialog_item

// The rectangle a dialog gives and takes for its items: top, left, bottom, right as signed
// 16-bit values, packed top in bits 0-15, left 16-31, bottom 32-47, right 48-63.
using ClassicRect = std::uint64_t;

constexpr ClassicRect PackClassicRect(const ShortRect& r) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.top)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.left)) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.bottom)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.right)) << 48;
}

constexpr ShortRect UnpackClassicRect(ClassicRect packed) {
    return ShortRect{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16 & 0xFFFF),
                     static_cast<std::int16_t>(packed >> 32 & 0xFFFF), static_cast<std::int16_t>(packed >> 48 & 0xFFFF)};
}

class DialogClient {
public:
    // The dialog's id, for those who script its panel; 0 when it has none.
    virtual std::int32_t DialogID() { return 0; }
    // Whether item objects may be asked at all (the dialog's marker holds 128).
    virtual bool MayAskItemObjects() = 0;
    // Whether an item object is registered for the index.
    virtual bool HasItemObject(std::int16_t index) = 0;

    // A check box or radio button (0 or 1), a pop-up or combo box (its 1-based entry): the
    // item object's pending value, and its changed flag.
    virtual void SetPendingValue(std::int16_t index, std::int32_t value, bool changed) = 0;
    // The item's key filter: false keeps the Mac Roman character out.
    virtual bool KeyPressed(std::int16_t index, std::uint16_t modifiers, unsigned char key) = 0;
    // Whether Return in the field moves the keyboard on to the next item, as Tab does, instead
    // of ending the run as the default button.
    virtual bool ReturnMovesOn(std::int16_t) { return false; }
    // The dialog's quit-key test: true when the key ends the wait, with the code it gives (the
    // code stays -1 when it gives none).
    virtual bool HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& code) = 0;

    // A list item's rows (0-based).
    virtual bool IsTextList(std::int16_t index) = 0;
    // A 256-byte Pascal string.
    virtual void GetRowText(std::int16_t index, std::int32_t row, unsigned char* text) = 0;
    // False when the row has no colour of its own; components from 0 to 65535.
    virtual bool GetRowColor(std::int16_t index, std::int32_t row, std::uint16_t& red, std::uint16_t& green,
                             std::uint16_t& blue) = 0;
    virtual bool GetMark(std::int16_t index, std::int32_t row) = 0;
    virtual void SetMark(std::int16_t index, std::int32_t row, bool marked) = 0;
    // The context runs bottom-up over the cell.
    virtual void DrawRow(std::int16_t index, GraphicsContext& context, const EnvironmentFrame& frame, std::int32_t row,
                         const ShortRect& rect, bool highlighted) = 0;
    virtual void KeyDown(std::int16_t index, unsigned char key, std::uint16_t modifiers) = 0;
    // Whether the list's rows may be dragged.
    virtual bool GetUserFlag(std::int16_t index) = 0;
    virtual void MoveRow(std::int16_t index, std::int32_t from, std::int32_t to) = 0;

    // A user item draws itself; the context runs top-down over the item.
    virtual void DrawUserItem(std::int16_t index, GraphicsContext& context, const EnvironmentFrame& frame,
                              const ShortRect& rect) = 0;

protected:
    ~DialogClient() = default;
};

}  // namespace platform
