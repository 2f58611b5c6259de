/*
 * Builds the controls and images of a form as items that belong both to a pane and to a tree of
 * form items. A constructor first resolves the asked position against the container, then builds
 * the control with that frame, joins the container, and calls TakePane last so that later items
 * can be placed from this one. By default, resetting, modification tests and checks pass down the
 * tree, while control items compare their control's value with a remembered one. Clicks go to the
 * form as an event naming the item, except for buttons with a command of their own, which follow
 * the control's own path.
 */
#include "framework/dialogs/CPFormViewItem.h"

#include "framework/dialogs/CPFormView.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::uint8_t kButtonKind = 1;
constexpr std::uint8_t kRadioKind = 2;
constexpr std::uint8_t kCheckBoxKind = 3;
constexpr std::uint8_t kPopUpKind = 4;
constexpr std::uint8_t kPullDownKind = 5;
constexpr std::uint8_t kStaticTextKind = 6;
// Kinds and placement classes are two separate numberings. They agree from the button (1 and 1) to
// the static text (6 and 6), but the image is kind 9 and class 11, so one can't be passed in place
// of the other. The kind goes to SetLastItem, the class to ResolveFrame.
constexpr std::uint8_t kImageKind = 9;

// The placement classes of the kinds.
constexpr std::int16_t kButtonClass = 1;
constexpr std::int16_t kRadioClass = 2;
constexpr std::int16_t kCheckBoxClass = 3;
constexpr std::int16_t kPopUpClass = 4;
constexpr std::int16_t kPullDownClass = 5;
constexpr std::int16_t kStaticTextClass = 6;
constexpr std::int16_t kImageClass = 11;

}  // namespace

// The item base.

CPFormViewItem::CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                               std::uint8_t kind)
    : CPFormViewItemsArranger(container), mForm(form), mContainer(container), mItemID(itemID), mKind(kind) {
    // The item joins its container while still under construction: it has no pane yet, and the
    // overrides of derived classes are not yet in force. AddItem can therefore not count on the
    // frame, the control or the final radio group. An item without a container is in no list.
    if (mContainer != nullptr)
        mContainer->AddItem(this);
}

// Used in the constructors' initializer lists, where the control needs its parent before the item
// part exists. Without a container the control gets a null parent pane.
CPPaneContainer* CPFormViewItem::ParentPane(CPFormViewItemsArranger* container) {
    return container != nullptr ? container->GetPane() : nullptr;
}

// The item leaves its container before its own children are removed, so the container no longer
// lists it while they go.
CPFormViewItem::~CPFormViewItem() {
    if (mContainer != nullptr)
        mContainer->RemoveItem(this);
    RemoveAllItems(true);
}

std::uint8_t CPFormViewItem::GetKind() {
    return mKind;
}

std::int32_t CPFormViewItem::GetItemID() {
    return mItemID;
}

CPControl* CPFormViewItem::GetControl() {
    return mControl;
}

// The frame is asked of the pane at each call, so the four edge getters follow a pane that has
// moved or changed size. Before TakePane has run, all four edges are 0.
PaneRect CPFormViewItem::PaneFrame() {
    PaneRect frame{0, 0, 0, 0};
    if (mPane != nullptr)
        mPane->GetFrame(frame);
    return frame;
}

std::int16_t CPFormViewItem::GetLeft() {
    return PaneFrame().left;
}

std::int16_t CPFormViewItem::GetRight() {
    return PaneFrame().right;
}

std::int16_t CPFormViewItem::GetTop() {
    return PaneFrame().top;
}

std::int16_t CPFormViewItem::GetBottom() {
    return PaneFrame().bottom;
}

std::int16_t CPFormViewItem::GetRadioGroup() {
    return mRadioGroup;
}

// The default for items without a value of their own: only the children take new references. Items
// are numbered from 1 to CountItems() included, here and in the other loops.
void CPFormViewItem::ResetModified() {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        GetItemAt(i)->ResetModified();
}

bool CPFormViewItem::IsModified() {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        if (GetItemAt(i)->IsModified())
            return true;
    return false;
}

// Stops at the first child that refuses, so the message is that child's and the later ones are not
// asked. An item without children is valid and leaves the message as it was.
bool CPFormViewItem::Validate(StringPtr message) {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        if (!GetItemAt(i)->Validate(message))
            return false;
    return true;
}

// Sets to 0 the controls of the group at every depth below this item. The radio buttons test for
// group 0 before they start this, since a call with 0 would reach every item that reports group 0.
void CPFormViewItem::UncheckRadioGroup(std::int16_t group, CPFormViewItem* except) {
    for (std::uint32_t i = 1; i <= CountItems(); ++i) {
        CPFormViewItem* child = GetItemAt(i);
        // Setting 0 can't start another round, because the radio button's SetValue calls the form
        // only for a value other than 0.
        if (child != except && child->GetRadioGroup() == group)
            if (CPControl* control = child->GetControl())
                control->SetValue(0);
        // The descent also goes through the excepted item: it keeps its own value, but its
        // children are still searched.
        child->UncheckRadioGroup(group, except);
    }
}

// Turns the asked position and size into the real ones, by the container's rules for the placement
// class. It has to run before the new item's TakePane, while the container's last item is still
// the previous one. Without a container the four numbers are used as given: left 10, width 80 stay
// 10 and 80.
CPFormItemFrame CPFormViewItem::ResolveFrame(CPFormViewItemsArranger* container, std::int16_t placementClass,
                                             std::int16_t left, std::int16_t top, std::int16_t width,
                                             std::int16_t height) {
    if (container == nullptr)
        return CPFormItemFrame{left, top, width, height};
    CPFormItemFrame frame;
    frame.left = container->ResolveLeft(placementClass, left, width);
    frame.top = container->ResolveTop(placementClass, top, height);
    // Width and height are resolved with the left and top as asked, not with the resolved ones
    // just stored in the frame. Passing frame.left here would change what the container receives.
    frame.width = container->ResolveWidth(placementClass, width, left);
    frame.height = container->ResolveHeight(placementClass, height, top);
    return frame;
}

// Links the item to its pane and makes that pane the container's last item. The constructors call
// it at their end, once the control is built. An item that is no control passes null for the
// control, and the code that reads values then passes over it.
void CPFormViewItem::TakePane(CPPane* pane, CPControl* control) {
    mPane = pane;
    mControl = control;
    if (mContainer != nullptr)
        mContainer->SetLastItem(mKind, pane);
}

// The single way events leave an item. The form receives itself, the item and the event number; an
// item without a form stays silent.
void CPFormViewItem::ReportAction(std::int16_t event) {
    if (mForm != nullptr)
        mForm->HandleItemAction(mForm, this, event);
}

// Called at the end of editing: a valid value is told to the form, a refused one is shown in an
// alert and not reported. The result lets the caller take the focus back when it is false.
bool CPFormViewItem::CheckEditedValue() {
    Str255 message;
    // The length byte is set to 0 so that a check which refuses without writing a message gives an
    // empty text rather than whatever was in the buffer.
    message[0] = 0;
    if (Validate(message)) {
        ReportAction(form_item_event::kEditingEnded);
        return true;
    }
    ShowWarningAlert(message);
    return false;
}

// Control items.

CPFormViewControlItem::CPFormViewControlItem(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int32_t itemID, std::uint8_t kind)
    : CPFormViewItem(form, container, itemID, kind) {}

// Replaces the walk through the children: the reference is the control's own value, or 0 when
// there is no control.
void CPFormViewControlItem::ResetModified() {
    mRememberedValue = mControl != nullptr ? mControl->GetValue() : 0;
}

// Compares values rather than noting changes, so a box checked and then unchecked again counts as
// unmodified. Without a control the answer is false.
bool CPFormViewControlItem::IsModified() {
    return mControl != nullptr && mControl->GetValue() != mRememberedValue;
}

// Buttons.

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, std::uint8_t toggle,
                                   ConstStringPtr title, std::int32_t itemID, std::int16_t left, std::int16_t top,
                                   std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewButton(form, container, form, 0, toggle, title, itemID,
                       ResolveFrame(container, kButtonClass, left, top, width, height), resizeFlags) {}

// For a button with its own handler and command. The constructor above passes the form and command
// 0 instead, which makes Clicked report to the form.
CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, CPCommandHandler* handler,
                                   std::int32_t command, std::uint8_t toggle, ConstStringPtr title,
                                   std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                   std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewButton(form, container, handler, command, toggle, title, itemID,
                       ResolveFrame(container, kButtonClass, left, top, width, height), resizeFlags) {}

// Both public constructors end here, with the frame already resolved, because the control base
// needs the four numbers at once and the container should be asked only once. The form can't be
// null, since its window is read here.
CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* container, CPCommandHandler* handler,
                                   std::int32_t command, std::uint8_t toggle, ConstStringPtr title,
                                   std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPButton(handler, form, command, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top,
               frame.width, frame.height, resizeFlags, toggle, title),
      CPFormViewControlItem(form, container, itemID, kButtonKind) {
    TakePane(this, this);
}

// Command 0 means that the form handles the click as an item event. With any other command the
// control's own click handling runs and the form gets no event from here.
void CPFormViewButton::Clicked() {
    if (GetCommand() == 0)
        ReportAction(form_item_event::kButtonClicked);
    else
        CPButton::Clicked();
}

CPFormViewDefaultButton::CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* container,
                                                 ConstStringPtr title, std::int32_t itemID, std::int16_t left,
                                                 std::int16_t top, std::int16_t width, std::int16_t height,
                                                 std::uint32_t resizeFlags)
    : CPFormViewButton(form, container, 0, title, itemID, left, top, width, height, resizeFlags) {
    SetDefaultButton(true);
}

CPFormViewImageButton::CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             ConstStringPtr imageName, std::int32_t bordered, std::int32_t itemID,
                                             std::int16_t left, std::int16_t top, std::int16_t width,
                                             std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewImageButton(form, container, imageName, bordered, itemID,
                            ResolveFrame(container, kButtonClass, left, top, width, height), resizeFlags) {}

// Shares the kind and the placement class of the plain button, so the container treats the two
// alike when placing items. It has no title and its command starts at 0, so a click is reported to
// the form.
CPFormViewImageButton::CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             ConstStringPtr imageName, std::int32_t bordered, std::int32_t itemID,
                                             const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPImageButton(imageName, nullptr, form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left,
                    frame.top, frame.width, frame.height, resizeFlags, 0, nullptr),
      CPFormViewControlItem(form, container, itemID, kButtonKind) {
    TakePane(this, this);
    SetBordered(bordered != 0);
}

void CPFormViewImageButton::Clicked() {
    if (GetCommand() == 0)
        ReportAction(form_item_event::kButtonClicked);
    else
        CPImageButton::Clicked();
}

// Check box and radio button.

CPFormViewCheckBox::CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                                       std::uint8_t value, std::int32_t itemID, std::int16_t left, std::int16_t top,
                                       std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewCheckBox(form, container, title, value, itemID,
                         ResolveFrame(container, kCheckBoxClass, left, top, width, height), resizeFlags) {}

CPFormViewCheckBox::CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                                       std::uint8_t value, std::int32_t itemID, const CPFormItemFrame& frame,
                                       std::uint32_t resizeFlags)
    : CPCheckBox(form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top, frame.width,
                 frame.height, resizeFlags, title, value),
      CPFormViewControlItem(form, container, itemID, kCheckBoxKind) {
    // The starting value is the first reference, so a new box is unmodified without a call to
    // ResetModified. The other items with a starting value do the same.
    mRememberedValue = value;
    TakePane(this, this);
}

void CPFormViewCheckBox::Clicked() {
    ReportAction(form_item_event::kValueChosen);
}

CPFormViewRadioButton::CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int16_t group, ConstStringPtr title, std::uint8_t value,
                                             std::int32_t itemID, std::int16_t left, std::int16_t top,
                                             std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewRadioButton(form, container, group, title, value, itemID,
                            ResolveFrame(container, kRadioClass, left, top, width, height), resizeFlags) {}

// The starting value goes straight to the control, not through SetValue below, so this constructor
// does not ask the form to uncheck the rest of the group.
CPFormViewRadioButton::CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int16_t group, ConstStringPtr title, std::uint8_t value,
                                             std::int32_t itemID, const CPFormItemFrame& frame,
                                             std::uint32_t resizeFlags)
    : CPRadioButton(form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top,
                    frame.width, frame.height, resizeFlags, group, title, value),
      CPFormViewControlItem(form, container, itemID, kRadioKind) {
    mRadioGroup = group;
    mRememberedValue = value;
    TakePane(this, this);
}

// The others are unchecked before this one takes its value. With A, B and C in group 3 and A on,
// B.SetValue(1) makes the form set A and C to 0, then B becomes 1. Setting 0 leaves the others
// alone, so a group can end up with none on. Group 0 has no such exclusion.
void CPFormViewRadioButton::SetValue(std::int32_t value) {
    if (value != 0 && mRadioGroup != 0 && mForm != nullptr)
        mForm->UncheckRadioGroup(mRadioGroup, this);
    CPRadioButton::SetValue(value);
}

// The control already holds its new value here, so it is read rather than set. The group is
// brought into order before the event goes out, so the form finds the other buttons already off
// when it handles it.
void CPFormViewRadioButton::Clicked() {
    if (CPRadioButton::GetValue() != 0 && mRadioGroup != 0 && mForm != nullptr)
        mForm->UncheckRadioGroup(mRadioGroup, this);
    ReportAction(form_item_event::kValueChosen);
}

// Menu buttons.

CPFormViewPopUpButton::CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int16_t menuID, std::int32_t value, std::int32_t itemID,
                                             std::int16_t left, std::int16_t top, std::int16_t width,
                                             std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewPopUpButton(form, container, menuID, value, itemID,
                            ResolveFrame(container, kPopUpClass, left, top, width, height), resizeFlags) {}

CPFormViewPopUpButton::CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int16_t menuID, std::int32_t value, std::int32_t itemID,
                                             const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPPopUpButton(menuID, form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top,
                    frame.width, frame.height, resizeFlags),
      CPFormViewControlItem(form, container, itemID, kPopUpKind) {
    // The value is not handed to the menu button's constructor; it serves only as the reference
    // for IsModified until the next ResetModified.
    mRememberedValue = value;
    TakePane(this, this);
}

void CPFormViewPopUpButton::Clicked() {
    ReportAction(form_item_event::kValueChosen);
}

CPFormViewResSetPopUpButton::CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* container,
                                                         CPResourceSet* set, std::int16_t menuID, std::int16_t value,
                                                         std::uint16_t options, std::int32_t itemID,
                                                         std::int16_t left, std::int16_t top, std::int16_t width,
                                                         std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewResSetPopUpButton(form, container, set, menuID, value, options, itemID,
                                  ResolveFrame(container, kPopUpClass, left, top, width, height), resizeFlags) {}

// Unlike the plain pop-up button, this one passes its starting value to the control as well as
// remembering it.
CPFormViewResSetPopUpButton::CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* container,
                                                         CPResourceSet* set, std::int16_t menuID, std::int16_t value,
                                                         std::uint16_t options, std::int32_t itemID,
                                                         const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPResourceSetPopUpButton(set, menuID, options, form, form, 0, form->GetWindow(), ParentPane(container), itemID,
                               frame.left, frame.top, frame.width, frame.height, resizeFlags, value),
      CPFormViewControlItem(form, container, itemID, kPopUpKind) {
    mRememberedValue = value;
    TakePane(this, this);
}

void CPFormViewResSetPopUpButton::Clicked() {
    ReportAction(form_item_event::kValueChosen);
}

CPFormViewPullDownButton::CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* container,
                                                   std::int16_t menuID, std::int32_t value, std::int32_t itemID,
                                                   std::int16_t left, std::int16_t top, std::int16_t width,
                                                   std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewPullDownButton(form, container, menuID, value, itemID,
                               ResolveFrame(container, kPullDownClass, left, top, width, height), resizeFlags) {}

CPFormViewPullDownButton::CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* container,
                                                   std::int16_t menuID, std::int32_t value, std::int32_t itemID,
                                                   const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPPullDownButton(menuID, form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left,
                       frame.top, frame.width, frame.height, resizeFlags),
      CPFormViewControlItem(form, container, itemID, kPullDownKind) {
    // As with the pop-up button, the value is remembered but not given to the control.
    mRememberedValue = value;
    TakePane(this, this);
}

void CPFormViewPullDownButton::Clicked() {
    ReportAction(form_item_event::kValueChosen);
}

// Static text and image.

CPFormViewStaticText::CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* container,
                                           ConstStringPtr title, std::int32_t itemID, std::int16_t left,
                                           std::int16_t top, std::int16_t width, std::int16_t height,
                                           std::uint32_t resizeFlags)
    : CPFormViewStaticText(form, container, title, itemID,
                           ResolveFrame(container, kStaticTextClass, left, top, width, height), resizeFlags) {}

// The control is built without text, and the title is set afterwards so that the sizing can be
// turned off. A null title leaves the text as the control made it.
CPFormViewStaticText::CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* container,
                                           ConstStringPtr title, std::int32_t itemID, const CPFormItemFrame& frame,
                                           std::uint32_t resizeFlags)
    : CPStaticText(form, form, 0, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top,
                   frame.width, frame.height, resizeFlags, nullptr),
      CPFormViewControlItem(form, container, itemID, kStaticTextKind) {
    // Not sized to the text: the next items are placed from this frame.
    if (title != nullptr)
        SetText(title, false);
    TakePane(this, this);
}

CPFormViewImage::CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                                 std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                 std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewImage(form, container, imageName, itemID,
                      ResolveFrame(container, kImageClass, left, top, width, height), resizeFlags) {}

// An image is a plain item, not a control item: it has no remembered value, and its modification
// state and checks come from its children alone.
CPFormViewImage::CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr imageName,
                                 std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPImageView(imageName, form->GetWindow(), ParentPane(container), itemID, frame.left, frame.top, frame.width,
                  frame.height, resizeFlags),
      CPFormViewItem(form, container, itemID, kImageKind) {
    // The null control makes radio unchecking pass over the image, while the pane still counts as
    // the last item for placing the next one.
    TakePane(this, nullptr);
}
