#pragma once
// One step of an assistant: a form of fixed size in the assistant's window, with its heading, the
// step's items and the navigation buttons the assistant adds. Clicks on the navigation buttons (and
// commands 2, 4 and 3) move the assistant on, back, or end it; after any other action the buttons
// are enabled by what the assistant recorded for the step and by the step's own button states.
//
// The navigation deletes the panel: a subclass's handler keeps what it needs before calling this
// handler and touches nothing of the panel after it.
//
// The step's items take their ids from the assistant's counters and are placed by codes against
// three frames the assistant keeps: the content frame C, the column frame K whose top and bottom
// move as items stack, and the last item's frame L. With offset o and width w (height h):
//   horizontal 1 centred in C, 2 from C.left + o to C.right, 3 at C.left + o, 4 ending at
//   C.right - o, 7 centred in K, 8 at K.left + o, 9 ending at K.right - o, 12 centred on L,
//   13 ending at L.left - o, 14 at L.right + o, 17 at L.left + o, 18 ending at L.right + o;
//   vertical 1 centred in C, 2 from C.top + o to C.bottom, 5 at C.top + o, 6 ending at
//   C.bottom - o, 7 centred in K, 10 at K.top + o (K's top moves below), 11 ending at
//   K.bottom - o (K's bottom moves above), 12 centred on L, 15 ending at L.top - o,
//   16 at L.bottom + o, 19 at L.top + o, 20 ending at L.bottom + o.
// Centring halves toward zero. Another code leaves that direction as the form placed it.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewLists.h"

#include <cstdint>

class CPAssistantFormStaticText;

class CPAssistantFormPanel : public CPFormView {
public:
    // At (150, 45), 450 x 375 in the assistant's window, with a heading of the height given (18 a
    // line) across the content frame.
    CPAssistantFormPanel(CPAssistantForm* assistant, std::int16_t headingHeight);

    bool IsDarkMode() override;
    // 2 on, 4 back, 3 ends without success; any other action passes to the form, then the
    // buttons are enabled anew.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    // Nothing when the panel sits in another form.
    bool ProcessCommand(std::int32_t command) override;

    virtual CPAssistantForm* GetAssistant();
    virtual bool HasBackground();
    virtual void SetAssistantTitle(ConstStringPtr text);
    virtual void SetHeading(ConstStringPtr text);
    // Kind 2 next, 3 quit, 4 back; the buttons follow at the next action or validation.
    virtual void SetButtonState(std::int16_t kind, std::uint8_t state);

    CPAssistantFormStaticText* GetHeading() const { return mHeading; }

private:
    void UpdateButtons();

    CPAssistantForm* mAssistant;
    CPAssistantFormStaticText* mHeading = nullptr;
    std::uint8_t mBackState = 1;
    std::uint8_t mNextState = 1;
    std::uint8_t mQuitState = 1;
};

// What every item of a panel adds: its id from the assistant's counters and its frame from the
// placement codes.
class CPAssistantFormItem {
public:
    CPAssistantFormItem(CPAssistantFormPanel* panel, CPAssistantFormInitializer::IdKind kind, std::int16_t hCode,
                        std::int16_t hOffset, std::int16_t width, std::int16_t vCode, std::int16_t vOffset,
                        std::int16_t height);

    CPAssistantForm* GetAssistant() const { return mAssistant; }
    std::int32_t GetAssistantItemID() const { return mAssistantItemID; }
    // Top, left, bottom, right.
    const Rect& GetItemFrame() const { return mFrame; }

protected:
    // The item's pane (a list's scrolling container) takes the frame; a direction whose code is
    // unknown keeps the form's placement.
    void Place(CPPane& pane);

    CPAssistantForm* mAssistant;
    std::int32_t mAssistantItemID;
    Rect mFrame;

private:
    bool mHorizontalKnown;
    bool mVerticalKnown;
};

// Regular system font of 13, wrapping; black on the background picture in dark appearance.
class CPAssistantFormStaticText : public CPAssistantFormItem, public CPFormViewStaticText {
public:
    CPAssistantFormStaticText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                              std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height,
                              ConstStringPtr text);
    // The heading: no text yet.
    CPAssistantFormStaticText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                              std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height);
};

class CPAssistantFormEditText : public CPAssistantFormItem, public CPFormViewTextField {
public:
    // The text selected when asked.
    CPAssistantFormEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                            std::int16_t vCode, std::int16_t vOffset, std::int16_t height, ConstStringPtr text,
                            bool select);
    CPAssistantFormEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                            std::int16_t vCode, std::int16_t vOffset, std::int16_t height);
};

class CPAssistantFormSecureEditText : public CPAssistantFormItem, public CPFormViewSecureTextField {
public:
    CPAssistantFormSecureEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                  std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height,
                                  ConstStringPtr text, bool select);
    CPAssistantFormSecureEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                  std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height);
};

class CPAssistantFormDateEditText : public CPAssistantFormItem, public CPFormViewDateField {
public:
    // Required: the field may not stay empty.
    CPAssistantFormDateEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height,
                                CPDate date, std::uint8_t required, std::uint8_t select);
};

class CPAssistantFormNumEditText : public CPAssistantFormItem, public CPFormViewNumField {
public:
    CPAssistantFormNumEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                               std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height,
                               double value, std::int16_t decimals, std::uint8_t grouping, std::uint8_t select);
};

class CPAssistantFormLongEditText : public CPAssistantFormItem, public CPFormViewLongField {
public:
    CPAssistantFormLongEditText(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                std::int16_t width, std::int16_t vCode, std::int16_t vOffset, std::int16_t height,
                                std::int32_t value, bool select);
};

class CPAssistantFormButton : public CPAssistantFormItem, public CPFormViewButton {
public:
    CPAssistantFormButton(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                          std::int16_t vCode, std::int16_t vOffset, std::int16_t height, ConstStringPtr title);
};

class CPAssistantFormCheckBox : public CPAssistantFormItem, public CPFormViewCheckBox {
public:
    CPAssistantFormCheckBox(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                            std::int16_t vCode, std::int16_t vOffset, std::int16_t height, ConstStringPtr title,
                            std::uint8_t value);
};

class CPAssistantFormRadioBtn : public CPAssistantFormItem, public CPFormViewRadioButton {
public:
    CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                            std::int16_t vCode, std::int16_t vOffset, std::int16_t height, ConstStringPtr title,
                            std::int16_t group, std::uint8_t value);
};

// No menu and value 0: the step fills it.
class CPAssistantFormPopUp : public CPAssistantFormItem, public CPFormViewPopUpButton {
public:
    CPAssistantFormPopUp(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                         std::int16_t vCode, std::int16_t vOffset, std::int16_t height);
};

class CPAssistantFormList : public CPAssistantFormItem, public CPFormViewSimpleTextList {
public:
    CPAssistantFormList(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                        std::int16_t vCode, std::int16_t vOffset, std::int16_t height, ConstStringPtr title = nullptr);
};
