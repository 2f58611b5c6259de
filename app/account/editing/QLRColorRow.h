#pragma once
// The "Couleur :" row that the record editors share: a check box ticked while the record has one
// of the group's named colours, and that colour's name drawn in it.

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

class QLRColorRow {
public:
    // `position` is where the colour chooser opens, kept between two openings.
    QLRColorRow(CPDialog& dialog, std::int16_t box, std::int16_t name, std::uint16_t colorID, Point* position);

    // Ticks the box while a colour is set.
    void Refresh() { mBox.SetValue(mColorID > 0); }
    // True when the item was the row's: a click on the box clears a colour set, any other opens
    // the chooser.
    bool Hit(std::int16_t item);

    std::uint16_t GetColorID() const { return static_cast<std::uint16_t>(mColorID); }
    std::int16_t GetBoxIndex() const { return mBox.GetIndex(); }

private:
    void Show(const RGBColor& color, ConstStringPtr text);

    CPDialogCheckBox mBox;
    CPDialogStaticTextItem mName;
    std::int16_t mColorID;
    Point* mPosition;
};
