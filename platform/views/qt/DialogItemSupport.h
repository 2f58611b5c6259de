#pragma once
// What the dialog panel's item kinds share (inside platform/ only): text and colour conversions,
// the controller of an item, and framework-side value changes that are not reported back.

#include "platform/text/StringBridge.h"
#include "platform/views/CocoaDialogController.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace platform::dialog_items {

inline void WriteText(const QString& text, unsigned char* out) {
    if (out != nullptr)
        StringToPString(text, out);
}

inline QRectF ToQRect(const ViewRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

inline QColor ColorOf(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return QColor::fromRgbF(red / 65535.0F, green / 65535.0F, blue / 65535.0F);
}

inline CocoaDialogController* Controller(const CocoaDialogItem& item) {
    return static_cast<CocoaDialogController*>(item.GetController());
}

// Runs a framework-side value change with the item's setting flag raised.
template <typename F>
void SettingValue(CocoaDialogItem& item, F&& change) {
    const bool former = item.GetSettingValue();
    item.SetSettingValue(true);
    change();
    item.SetSettingValue(former);
}

}  // namespace platform::dialog_items
