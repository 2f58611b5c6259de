/*
 * Builds the form items that are panes holding other items, and ties a sub-form's state to the
 * form inside it. Each public constructor resolves the requested position and size into one frame,
 * then delegates to a private one that builds the pane base, then the item base, and calls
 * TakePane last. A sub-form also enters its form's list when built and leaves it when destroyed.
 * In between, it answers state queries through the inner form that GetFormView returns.
 */
#include "framework/dialogs/CPFormViewContainers.h"

#include "framework/views/CPWindow.h"

namespace {

constexpr std::uint8_t kContainerKind = 10;
constexpr std::uint8_t kBoxKind = 11;
constexpr std::uint8_t kTabKind = 12;
constexpr std::uint8_t kSubFormKind = 13;

// These go to ResolveFrame, while the kinds above go to the item base. The two sets agree for box,
// tab and sub-form but not for the plain container, 10 against 1, so they cannot be swapped.
constexpr std::int16_t kContainerClass = 1;
constexpr std::int16_t kBoxClass = 11;
constexpr std::int16_t kTabClass = 12;
constexpr std::int16_t kSubFormClass = 13;

CPWindow* WindowOf(CPFormView* form) {
    return form != nullptr ? form->GetWindow() : nullptr;
}

std::uint8_t BoxTypeIn(CPFormViewItemsArranger* container) {
    return static_cast<std::uint8_t>(container != nullptr ? container->GetBoxLevel() : 0);
}

}  // namespace

// Container item.

CPFormViewContainerItem::CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* container,
                                                 std::int32_t itemID, std::int16_t left, std::int16_t top,
                                                 std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewContainerItem(form, container, itemID,
                              ResolveFrame(container, kContainerClass, left, top, width, height), resizeFlags) {}

// The frame is resolved before either base exists, so ResolveFrame cannot depend on the item.
// Taking it as a parameter here lets four base arguments share one result.
CPFormViewContainerItem::CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* container,
                                                 std::int32_t itemID, const CPFormItemFrame& frame,
                                                 std::uint32_t resizeFlags)
    : CPContainerView(WindowOf(form), ParentPane(container), itemID, frame.left, frame.top, frame.width,
                      frame.height, resizeFlags),
      CPFormViewItem(form, container, itemID, kContainerKind) {
    TakePane(this, nullptr);
}

// Box.

CPFormViewBox::CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                             std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                             std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewBox(form, container, title, itemID, ResolveFrame(container, kBoxClass, left, top, width, height),
                    resizeFlags) {}

CPFormViewBox::CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                             std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPBoxView(WindowOf(form), ParentPane(container), itemID, frame.left, frame.top, frame.width, frame.height,
                resizeFlags, BoxTypeIn(container), title),
      CPFormViewItem(form, container, itemID, kBoxKind) {
    TakePane(this, nullptr);
}

// A box in a level 0 container, or in none, has type 0 and reports 1; a box in that one has type 1
// and reports 2; the next has type 2 and reports 0, so the one after it is back at type 0.
std::int16_t CPFormViewBox::GetBoxLevel() {
    switch (BoxTypeIn(mContainer)) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

// Tab.

CPFormViewTab::CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                             std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                             std::uint32_t resizeFlags)
    : CPFormViewTab(form, container, itemID, ResolveFrame(container, kTabClass, left, top, width, height),
                    resizeFlags) {}

CPFormViewTab::CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                             const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPTabView(WindowOf(form), ParentPane(container), itemID, frame.left, frame.top, frame.width, frame.height,
                resizeFlags),
      CPFormViewItem(form, container, itemID, kTabKind) {
    TakePane(this, nullptr);
}

void CPFormViewTab::TabSelected() {
    // Selections made before the form is open, such as during its setup, are not reported.
    if (mForm != nullptr && mForm->IsOpen())
        ReportAction(form_item_event::kSelectionChanged);
}

// Sub-form.

CPFormViewSubForm::CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                                     std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                                     std::uint32_t resizeFlags)
    : CPFormViewSubForm(form, container, itemID, ResolveFrame(container, kSubFormClass, left, top, width, height),
                        resizeFlags) {}

CPFormViewSubForm::CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                                     const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPView(WindowOf(form), ParentPane(container), itemID, frame.left, frame.top, frame.width, frame.height,
             resizeFlags),
      CPFormViewItem(form, container, itemID, kSubFormKind) {
    TakePane(this, nullptr);
    // The derived class is not built yet and GetFormView is still pure here, so AddSubForm must
    // not ask for the inner form.
    if (mForm != nullptr)
        mForm->AddSubForm(this);
}

// The derived destructor has already run, and in CPFormViewSubForm_T it has deleted the inner
// form, so RemoveSubForm must work from the pointer alone.
CPFormViewSubForm::~CPFormViewSubForm() {
    if (mForm != nullptr)
        mForm->RemoveSubForm(this);
}

bool CPFormViewSubForm::CanSave() {
    CPFormView* inner = GetFormView();
    // In CPFormViewSubForm_T the inner form stays null while its constructor runs, although the
    // sub-form is already in the form's list. With no inner form, nothing blocks a save.
    return inner == nullptr || inner->CanSave();
}

void CPFormViewSubForm::ResetModified() {
    if (CPFormView* inner = GetFormView())
        inner->ClearModified();
}

bool CPFormViewSubForm::IsModified() {
    CPFormView* inner = GetFormView();
    return inner != nullptr && inner->IsModified();
}

bool CPFormViewSubForm::Validate(StringPtr message) {
    CPFormView* inner = GetFormView();
    return inner == nullptr || inner->ValidateItems(message);
}

void CPFormViewSubForm::FitWidth(bool) {
    // The qualified call goes straight to the base; an unqualified one would come back to this
    // override and never end.
    CPFormViewItemsArranger::FitWidth(false);
}

void CPFormViewSubForm::FitHeight(bool) {
    CPFormViewItemsArranger::FitHeight(false);
}

void CPFormViewSubForm::FitBoth(bool) {
    CPFormViewItemsArranger::FitBoth(false);
}
