/*
 * Keeps the colour ID behind a record editor's colour row and updates the name shown when it
 * changes. The dialog's loop passes each item to Hit, then calls Refresh to set the tick from the
 * ID.
 */
#include "app/account/editing/QLRColorRow.h"

#include "app/account/editing/QLRCategorieDialogs.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"

QLRColorRow::QLRColorRow(CPDialog& dialog, std::int16_t box, std::int16_t name, std::uint16_t colorID,
                         Point* position)
    : mBox(&dialog, box, false),
      mName(&dialog, name, true),
      mColorID(static_cast<std::int16_t>(colorID)),
      mPosition(position) {
    RGBColor color{};
    Str255 text{};
    QLRUserPreferences* groupe = GetCurrentGroup();
    if (mColorID > 0 && groupe != nullptr && groupe->GetColor(mColorID, color, text))
        Show(color, text);
}

bool QLRColorRow::Hit(std::int16_t item) {
    if (item != mBox.GetIndex() && item != mName.GetIndex())
        return false;
    if (mColorID > 0 && item == mBox.GetIndex()) {
        mColorID = 0;
        mName.SetText(CPPString());
        return true;
    }
    // The chooser works on a copy, so a cancel leaves the colour and its name unchanged; the click
    // still counts as handled.
    std::int16_t chosen = mColorID;
    RGBColor color{};
    Str255 text{};
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    if (ChooseUserColor(chosen, color, text, key, modifiers, mPosition)) {
        mColorID = chosen;
        Show(color, text);
    }
    return true;
}

void QLRColorRow::Show(const RGBColor& color, ConstStringPtr text) {
    mName.SetTextColor(color);
    mName.SetText(text);
}
