#pragma once
// Reaching the items of the preference forms by id, and setting them as a user would.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_prefs_forms {

// The first item of that id in the arranger or in the items it holds, depth first.
inline CPFormViewItem* FindItem(CPFormViewItemsArranger& arranger, std::int32_t id) {
    for (std::uint32_t i = 1; i <= arranger.CountItems(); ++i) {
        CPFormViewItem* item = arranger.GetItemAt(i);
        if (item->GetItemID() == id)
            return item;
        if (CPFormViewItem* inner = FindItem(*item, id))
            return inner;
    }
    return nullptr;
}

template <typename T>
T* PrefsItem(CPFormView* page, std::int32_t id) {
    auto* item = dynamic_cast<T*>(page != nullptr ? FindItem(*page, id) : nullptr);
    EXPECT_NE(item, nullptr) << "item " << id;
    return item;
}

inline std::string Bytes(ConstStringPtr text) {
    return {reinterpret_cast<const char*>(text) + 1, text[0]};
}

inline std::string TextOf(CPTextField* field) {
    Str255 text;
    return Bytes(field->GetText(text, 255));
}

inline std::string TitleOf(CPControl* control) {
    Str255 text;
    return Bytes(control->GetTitle(text));
}

// Typed in: the text, then the change told to the form.
inline void TypeInto(CPFormViewTextField* field, const std::string& macRoman) {
    const CPPString text = testing_pstring::P(macRoman);
    field->SetText(text.GetPtr(), 255, false);
    field->TextChanged(text.GetPtr());
}

// A click that turns a check box to the value, told to the form.
inline void Check(CPFormViewCheckBox* box, bool on) {
    box->SetValue(on ? 1 : 0);
    box->Clicked();
}

inline bool CommandEnabled(CPCommandHandler& handler, std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    handler.ValidateCommand(command, enabled, marked);
    return enabled;
}

// No events processed: the dialog's modal run would start and wait for the user.
inline void GrabWindow(CPWindow* window, const std::string& name) {
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), name).empty());
}

}  // namespace testing_prefs_forms
