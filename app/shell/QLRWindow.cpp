/*
 * Gives windows a remembered place. Show calls RestorePosition the first time, which reads a
 * record from the position set and decodes it; CloseWindow calls SavePosition, which encodes the
 * current frame and puts it back under the same id. Both need a position set and a nonzero id. The
 * two factory functions differ in this: a module's window receives its set at once, while the own
 * window gets none here and is marked for centring instead.
 */
#include "app/shell/QLRWindow.h"

#include "app/shell/QLRModule.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <limits>

namespace qlr_window_position {

namespace {

// The value is shifted as unsigned so that negative coordinates keep their bit pattern: 500 is
// stored as 00 00 01 F4 and -1 as FF FF FF FF.
void PutBigEndian(std::uint8_t* bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits >> 24);
    bytes[1] = static_cast<std::uint8_t>(bits >> 16);
    bytes[2] = static_cast<std::uint8_t>(bits >> 8);
    bytes[3] = static_cast<std::uint8_t>(bits);
}

std::int32_t GetBigEndian(const std::uint8_t* bytes) {
    // Each byte is widened to 32 unsigned bits first; a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                     std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]});
}

bool FitsShort(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

Record Encode(const PaneRect& frame) {
    Record record{};
    PutBigEndian(&record[0], frame.top);
    PutBigEndian(&record[4], frame.left);
    PutBigEndian(&record[8], frame.bottom);
    PutBigEndian(&record[12], frame.right);
    return record;
}

bool Decode(const std::uint8_t* record, std::uint32_t size, PaneRect& frame) {
    if (record == nullptr || size != kRecordSize)
        return false;
    const std::int32_t top = GetBigEndian(record);
    const std::int32_t left = GetBigEndian(record + 4);
    const std::int32_t bottom = GetBigEndian(record + 8);
    const std::int32_t right = GetBigEndian(record + 12);
    // The range is checked before the casts to 16 bits below, which would otherwise turn 65536
    // into 0 and let a damaged record pass as a plausible frame.
    if (!FitsShort(top) || !FitsShort(left) || !FitsShort(bottom) || !FitsShort(right))
        return false;
    if (bottom <= top || right <= left)
        return false;
    frame.top = static_cast<std::int16_t>(top);
    frame.left = static_cast<std::int16_t>(left);
    frame.bottom = static_cast<std::int16_t>(bottom);
    frame.right = static_cast<std::int16_t>(right);
    return true;
}

}  // namespace qlr_window_position

QLRWindow::QLRWindow(std::int16_t positionId, std::int16_t kind, CPWindowOwner* owner, ConstStringPtr title,
                     std::uint32_t attributes, const PaneRect* rect)
    : CPWindow(owner, kind, title, attributes, rect), mCurrentId(positionId) {}

QLRWindow* QLRWindow::MakeOwnWindow(CPWindowOwner* owner, ConstStringPtr title) {
    constexpr std::int16_t kOwnWindowID = 1015;
    // The order is top, left, bottom, right: 500 high and 1000 wide.
    const PaneRect frame{0, 0, 500, 1000};
    auto* window = new QLRWindow(kOwnWindowID, 1, owner, title, 0, &frame);
    window->mCentredFirst = true;
    owner->SetClosesWindow(true);
    owner->SetWindow(window);
    return window;
}

QLRWindow* QLRWindow::MakeModuleWindow(QLRModule& module, std::int16_t positionId) {
    Str255 none{};
    auto* window = new QLRWindow(positionId != 0 ? positionId : module.GetModuleID(), cp_window::kDocument, &module,
                                 none, 0, nullptr);
    window->SetPositionSet(module.GetWindowPositions());
    module.SetClosesWindow(true);
    return window;
}

void QLRWindow::Show() {
    // Only the first showing places the window, so one that is hidden and shown again stays where
    // the user left it.
    if (!mShown) {
        // Made without a place and with none kept yet: centred, as the dialogs open.
        if (!RestorePosition() && mCentredFirst)
            Center();
        // From here on SavePosition is allowed to store the frame.
        mShown = true;
    }
    CPWindow::Show();
}

void QLRWindow::CloseWindow() {
    // The frame is read while the window still exists, before the base class closes it.
    SavePosition();
    CPWindow::CloseWindow();
}

void QLRWindow::SavePosition() {
    // A window that was never shown has not taken its stored frame yet, and saving it would
    // overwrite the kept place.
    if (mPositions == nullptr || mCurrentId == 0 || !mShown)
        return;
    PaneRect frame;
    GetFrameRect(frame);
    const qlr_window_position::Record record = qlr_window_position::Encode(frame);
    Str255 none{};
    mPositions->Put(mCurrentId, none, record.data(), qlr_window_position::kRecordSize);
}

bool QLRWindow::RestorePosition() {
    if (mPositions == nullptr || mCurrentId == 0)
        return false;
    qlr_window_position::Record record{};
    try {
        if (!mPositions->Exists(mCurrentId))
            return false;
        const std::uint32_t size = mPositions->GetResourceSize(mCurrentId);
        // The size must match before SafeGet copies into the 16-byte record.
        if (size != qlr_window_position::kRecordSize || !mPositions->SafeGet(mCurrentId, record.data(), size))
            return false;
    } catch (...) {
        // A set that throws while being read counts as having no stored place, so the window can
        // still open.
        return false;
    }
    PaneRect frame;
    if (!qlr_window_position::Decode(record.data(), qlr_window_position::kRecordSize, frame))
        return false;
    // The screen may be smaller than when the frame was stored.
    FitRectToScreen(frame);
    SetFrameRect(frame);
    return true;
}
