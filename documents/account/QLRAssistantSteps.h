#pragma once
// What the documents' assistant steps share: a panel that acts on its items before the assistant
// moves, and the wrapping text placed below what precedes it in the column.

#include "framework/dialogs/CPAssistantFormPanel.h"

#include <cstdint>

// A step panel that acts on its items before the assistant moves: Act may keep the assistant on
// the step (false), and the step's own rule for "Suite" follows every action. Command 2 (Return)
// goes through the same checks as a click on "Suite".
class QLRAssistantStepPanel : public CPAssistantFormPanel {
public:
    static constexpr std::int16_t kTextLine = 18;

    explicit QLRAssistantStepPanel(CPAssistantForm* assistant, std::int16_t headingHeight = kTextLine)
        : CPAssistantFormPanel(assistant, headingHeight) {}

    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override {
        const bool next = item != nullptr && item->GetItemID() == assistant_form::kNextButton;
        if (!Act(item, next))
            return;
        UpdateNext();
        // This may delete the panel.
        CPAssistantFormPanel::HandleItemAction(sender, item, event);
    }

    bool ProcessCommand(std::int32_t command) override {
        if (command == assistant_form::kNextButton && GetParentForm() == nullptr && !Act(nullptr, true))
            return true;
        return CPAssistantFormPanel::ProcessCommand(command);
    }

    // A text of the step, `lines` lines high, below what precedes it in the column.
    CPAssistantFormStaticText* AddText(ConstStringPtr text, std::int16_t lines = 2, std::int16_t gap = 8) {
        return new CPAssistantFormStaticText(this, 2, 0, 0, 10, gap, static_cast<std::int16_t>(lines * kTextLine),
                                             text);
    }

protected:
    // What the step does with an action; `next` for "Suite". False keeps the assistant here.
    virtual bool Act(CPFormViewItem*, bool) { return true; }
    // The step's own rule for "Suite".
    virtual void UpdateNext() {}
};
