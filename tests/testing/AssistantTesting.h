#pragma once
// An assistant's step as a person reads it: the word its panel asks to click ("Cliquez sur Suite
// pour …") and the title of its forward button.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "tests/testing/PStringTesting.h"

#include <string>

namespace testing_assistants {

// The word after "Cliquez sur " in the panel's texts; empty when no text asks.
inline std::string AskedWord(CPAssistantForm& assistant) {
    const std::string ask = "Cliquez sur ";
    CPAssistantFormPanel* panel = assistant.GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i) {
        auto* shown = dynamic_cast<CPFormViewStaticText*>(panel->GetItemAt(i));
        Str255 title;
        const std::string text = shown != nullptr ? testing_pstring::Bytes(shown->GetTitle(title)) : "";
        if (text.rfind(ask, 0) == 0)
            return text.substr(ask.size(), text.find_first_of(" ,.", ask.size()) - ask.size());
    }
    return "";
}

inline std::string ForwardTitle(CPAssistantForm& assistant) {
    Str255 title;
    return assistant.GetNextButton() != nullptr ? testing_pstring::Bytes(assistant.GetNextButton()->GetTitle(title))
                                                : "";
}

}  // namespace testing_assistants
