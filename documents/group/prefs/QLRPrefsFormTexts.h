#pragma once
// What the preference pages share: our French texts as the items take them, the text fields read
// into the records' Pascal strings (cut to the record's width), labels as wide as their texts and
// the tab items' heights.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/views/CPTextControls.h"

#include <algorithm>
#include <string_view>

namespace qlr_prefs_form {

inline CPPString Text(std::string_view utf8) {
    Str255 text;
    UTF8TextToMacRomanPString(utf8, text);
    return CPPString::FromPString(text);
}

inline void ShowField(CPTextField* field, ConstStringPtr text) {
    field->SetText(text, 255, false);
}

inline CPPString FieldText(CPTextField* field) {
    Str255 text;
    field->GetText(text, 255);
    return CPPString::FromPString(text);
}

// The record keeps `width` characters at most.
inline void StoreField(CPTextField* field, unsigned char* record, int width) {
    CopyPString(record, FieldText(field).GetPtr(), width);
}

// A label as wide as its text (never narrower than the arranger's default), so that the French
// texts show whole and what follows it on its line comes after it.
inline CPFormViewStaticText* Label(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                                   std::int32_t id, std::int16_t left, std::int16_t top) {
    auto* label = new CPFormViewStaticText(form, container, text, id, left, top, -10, -10, 0);
    const std::int16_t width = label->CPPane::GetWidth();
    const std::int16_t height = label->CPPane::GetHeight();
    label->SetText(text, true);
    label->ResizeTo(std::max(width, label->CPPane::GetWidth()), height, true);
    container->SetLastItem(6, label);
    return label;
}

// The tab item grows or shrinks so that its page area is that high; the change of height.
inline std::int16_t FitTabToHeight(CPFormView& form, CPFormViewTab* tab, std::int16_t height) {
    PaneRect content;
    tab->GetContentBounds(content);
    const auto change = static_cast<std::int16_t>(height - (content.bottom - content.top));
    if (change != 0)
        form.ResizeItemBy(tab, 0, change, false);
    return change;
}

// The tab item as wide as its widest page and, in a dialog (`tallest`), as high as its tallest
// one; what is placed next comes under it.
inline void FitTabToPages(CPFormView& form, CPFormViewTab* tab, CPFormViewSubForm* const* pages, int count,
                          bool tallest) {
    std::int16_t width = 0;
    std::int16_t height = 0;
    for (int i = 0; i < count; ++i)
        if (pages[i] != nullptr) {
            width = std::max(width, pages[i]->GetWidth());
            height = std::max(height, pages[i]->GetHeight());
        }
    PaneRect content;
    tab->GetContentBounds(content);
    const auto wider = static_cast<std::int16_t>(width - (content.right - content.left));
    if (wider > 0)
        form.ResizeItemBy(tab, wider, 0, false);
    if (tallest)
        FitTabToHeight(form, tab, height);
    form.SetLastItem(12, tab);
    form.SetCurrentLine(tab->CPFormViewItem::GetBottom());
}

}  // namespace qlr_prefs_form
