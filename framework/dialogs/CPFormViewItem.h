#pragma once
// The items of a form: each joins one control or pane to its form. An item registers with the
// arranger of its container, which places it; it carries an id and a kind code, reports the
// user's actions to its form, remembers its value so that the form can tell whether anything
// changed, validates itself with a message and takes part in radio groups that span the whole
// form. Every item is itself an arranger: containers hold their children this way.
//
// Every kind's constructor takes the form and the container, its own values, then the item id,
// left, top, width and height (coordinates or placement codes) and the resize flags.
//
// Kind codes: 1 buttons, 2 radio button, 3 check box, 4 pop-ups, 5 pull-down, 6 static text,
// 7 text fields, 8 lists, 9 image, 10 container item, 11 box, 12 tab, 13 sub-form.
// Events reported to the form: 2 a button without a command clicked, 3 a check box, radio button,
// pop-up or pull-down changed, 5 to 8 the text fields' (focus, editing began, text changed,
// editing ended with a valid value).

#include "framework/dialogs/CPFormViewItemsArranger.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPCheckBox.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPTextControls.h"

#include <cstdint>

class CPControl;
class CPFormView;
class CPResourceSet;

namespace form_item_event {
constexpr std::int16_t kFormOpened = 1;
constexpr std::int16_t kButtonClicked = 2;
constexpr std::int16_t kValueChosen = 3;
constexpr std::int16_t kSelectionChanged = 4;
constexpr std::int16_t kFieldFocused = 5;
constexpr std::int16_t kEditingBegan = 6;
constexpr std::int16_t kTextChanged = 7;
constexpr std::int16_t kEditingEnded = 8;
}  // namespace form_item_event

// An item's frame once its container resolved the codes.
struct CPFormItemFrame {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

class CPFormViewItem : public CPFormViewItemsArranger {
public:
    // Registers with the container; without one (the form's opening notice) nowhere.
    CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID, std::uint8_t kind);
    // Leaves the container, then deletes its children.
    ~CPFormViewItem() override;

    CPPane* GetPane() override { return mPane; }

    virtual std::uint8_t GetKind();
    virtual std::int32_t GetItemID();
    // None for the kinds without a control.
    virtual CPControl* GetControl();
    // The edges of the pane's frame in the container.
    virtual std::int16_t GetLeft();
    virtual std::int16_t GetRight();
    virtual std::int16_t GetTop();
    virtual std::int16_t GetBottom();
    virtual std::int16_t GetRadioGroup();
    // The base passes these to the children: modified when one of them is; valid when all are
    // (the failing child's message stays in the buffer).
    virtual void ResetModified();
    virtual bool IsModified();
    virtual bool Validate(StringPtr message);
    // Turns off the controls of the children (and of theirs) in the group, but the one spared.
    virtual void UncheckRadioGroup(std::int16_t group, CPFormViewItem* except);

    CPFormView* GetForm() const { return mForm; }
    CPFormViewItemsArranger* GetContainer() const { return mContainer; }

    // The container's arranger turns the codes into a frame, in the order left, top, width, height.
    static CPFormItemFrame ResolveFrame(CPFormViewItemsArranger* container, std::int16_t placementClass,
                                        std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);

protected:
    // The pane an item made in the container goes into; none without a container.
    static CPPaneContainer* ParentPane(CPFormViewItemsArranger* container);
    // The kinds' last steps: the item is its own pane (and control), and the container's last item.
    void TakePane(CPPane* pane, CPControl* control);
    // Tells the form.
    void ReportAction(std::int16_t event);
    // At the end of editing: a valid value reports event 8; else the warning alert shows the
    // message and false comes back (the caller selects the text).
    bool CheckEditedValue();
    PaneRect PaneFrame();

    CPFormView* mForm;
    CPFormViewItemsArranger* mContainer;
    std::int32_t mItemID;
    std::uint8_t mKind;
    CPPane* mPane = nullptr;
    CPControl* mControl = nullptr;
    std::int16_t mRadioGroup = 0;
};

// An item whose control's integer value is what the form compares.
class CPFormViewControlItem : public CPFormViewItem {
public:
    CPFormViewControlItem(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                          std::uint8_t kind);

    // The control's value becomes the reference.
    void ResetModified() override;
    bool IsModified() override;

protected:
    std::int32_t mRememberedValue = 0;
};

class CPFormViewButton : public CPButton, public CPFormViewControlItem {
public:
    // Toggle 1: an on/off button. Its clicks reach the form as event 2.
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, std::uint8_t toggle, ConstStringPtr title,
                     std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::uint32_t resizeFlags);
    // Sends the command to the handler instead.
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, CPCommandHandler* handler,
                     std::int32_t command, std::uint8_t toggle, ConstStringPtr title, std::int32_t itemID,
                     std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::uint32_t resizeFlags);

    // Buttons remember nothing and never make the form modified.
    void ResetModified() override {}
    bool IsModified() override { return false; }
    void Clicked() override;

private:
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, CPCommandHandler* handler,
                     std::int32_t command, std::uint8_t toggle, ConstStringPtr title, std::int32_t itemID,
                     const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

// A momentary button that answers Return.
class CPFormViewDefaultButton : public CPFormViewButton {
public:
    CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                            std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                            std::int16_t height, std::uint32_t resizeFlags);
};

class CPFormViewImageButton : public CPImageButton, public CPFormViewControlItem {
public:
    CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                          std::int32_t bordered, std::int32_t itemID, std::int16_t left, std::int16_t top,
                          std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    void ResetModified() override {}
    bool IsModified() override { return false; }
    void Clicked() override;

private:
    CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                          std::int32_t bordered, std::int32_t itemID, const CPFormItemFrame& frame,
                          std::uint32_t resizeFlags);
};

class CPFormViewCheckBox : public CPCheckBox, public CPFormViewControlItem {
public:
    CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title, std::uint8_t value,
                       std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                       std::int16_t height, std::uint32_t resizeFlags);

    // Event 3; the control's own command is not sent.
    void Clicked() override;

private:
    CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title, std::uint8_t value,
                       std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

class CPFormViewRadioButton : public CPRadioButton, public CPFormViewControlItem {
public:
    CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t group,
                          ConstStringPtr title, std::uint8_t value, std::int32_t itemID, std::int16_t left,
                          std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    // Turned on (group not 0): the other buttons of the group in the whole form go off; reports nothing.
    void SetValue(std::int32_t value) override;
    // The same, then event 3.
    void Clicked() override;

private:
    CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t group,
                          ConstStringPtr title, std::uint8_t value, std::int32_t itemID, const CPFormItemFrame& frame,
                          std::uint32_t resizeFlags);
};

class CPFormViewPopUpButton : public CPPopUpButton, public CPFormViewControlItem {
public:
    // The value is only the remembered one.
    CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t menuID,
                          std::int32_t value, std::int32_t itemID, std::int16_t left, std::int16_t top,
                          std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    // A choice reaches the form as event 3 instead of sending the command.
    void Clicked() override;

private:
    CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t menuID,
                          std::int32_t value, std::int32_t itemID, const CPFormItemFrame& frame,
                          std::uint32_t resizeFlags);
};

class CPFormViewResSetPopUpButton : public CPResourceSetPopUpButton, public CPFormViewControlItem {
public:
    CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* container, CPResourceSet* set,
                                std::int16_t menuID, std::int16_t value, std::uint16_t options, std::int32_t itemID,
                                std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                                std::uint32_t resizeFlags);

    void Clicked() override;

private:
    CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* container, CPResourceSet* set,
                                std::int16_t menuID, std::int16_t value, std::uint16_t options, std::int32_t itemID,
                                const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

class CPFormViewPullDownButton : public CPPullDownButton, public CPFormViewControlItem {
public:
    CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t menuID,
                             std::int32_t value, std::int32_t itemID, std::int16_t left, std::int16_t top,
                             std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    void Clicked() override;

private:
    CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t menuID,
                             std::int32_t value, std::int32_t itemID, const CPFormItemFrame& frame,
                             std::uint32_t resizeFlags);
};

// Keeps the frame its container gave it, whatever the title's length.
class CPFormViewStaticText : public CPStaticText, public CPFormViewControlItem {
public:
    CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                         std::int16_t height, std::uint32_t resizeFlags);

private:
    CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                         std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

// A named image, without a control.
class CPFormViewImage : public CPImageView, public CPFormViewItem {
public:
    CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                    std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                    std::uint32_t resizeFlags);

private:
    CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                    std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};
