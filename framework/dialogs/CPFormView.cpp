/*
 * Implements the form's record cycle, command handling, action routing and zoom. Loading, saving
 * and defaults walk the sub-forms, and subclasses add their own record by overriding those steps.
 * Item actions climb through HandleItemAction to the outermost form, and changes of state are
 * announced by BroadcastStatusChanged. Commands are answered by the outermost form alone:
 * ValidateCommand decides what is enabled from the modified state, the validation and the page,
 * and ProcessCommand calls the matching Do method. mScale holds the wanted percentage and
 * mZoomFactor the scaling accumulated so far; both change together in SetScale.
 */
#include "framework/dialogs/CPFormView.h"

#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/foundation/io/CPWriteStep.h"

#include "framework/views/CPControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPWindow.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/views/PlatformView.h"

#include <algorithm>
#include <memory>

CPFormView::CPFormView(CPWindow* window, CPPaneContainer* parentPane, std::uint32_t paneID, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                       CPFormView* parentForm)
    : CPScrollingView(window, parentPane, paneID, left, top, width, height, resizeFlags),
      mWindow(window),
      mParentForm(parentForm) {}

CPFormView::~CPFormView() {
    mOpen = 0;
    // The items are deleted in the body, while the sub-form list and the form's other members
    // still exist. Virtual calls made meanwhile reach this class's versions, as the subclass part
    // is already gone.
    RemoveAllItems(true);
}

void CPFormView::Draw(CPGraphicEnv*, const PaneRect&, const PaneRect&) {}

void CPFormView::FitWidth(bool withMargin) {
    FitWidthToItems(withMargin);
}

void CPFormView::FitHeight(bool withMargin) {
    FitHeightToItems(withMargin);
}

void CPFormView::FitBoth(bool withMargin) {
    FitToItems(withMargin);
}

std::int16_t CPFormView::GetScale() {
    return mScale;
}

CPPane* CPFormView::GetZoomPane() {
    return this;
}

// The order matters: the record is loaded before ClearModified so that the loaded values become
// the references for later changes. mOpen is set last, so handlers of the open event still see
// IsOpen answer false.
void CPFormView::Open() {
    LoadRecord();
    ClearModified();
    UpdateKeyViewLoop();
    SendOpenAction();
    mOpen = 1;
}

bool CPFormView::IsOpen() {
    return mOpen != 0;
}

void CPFormView::UpdateKeyViewLoop() {
    if (mWindow != nullptr)
        mWindow->RecalculateKeyViewLoop();
    // A first key item takes precedence even when its control is no text field; then no focus is
    // set here and the sub-forms are not tried.
    if (mFirstKeyItem != nullptr) {
        // Selecting the text gives the field the focus, as the first field of the window.
        if (auto* field = dynamic_cast<CPTextField*>(mFirstKeyItem->GetControl())) {
            if (platform::PlatformView* view = field->GetNSView())
                view->MakeFirstResponder();
            field->SelectAll();
        }
    } else if (mSubForms.GetCount() > 0) {
        if (CPFormView* inner = mSubForms.GetObjectAt(1)->GetFormView())
            inner->UpdateKeyViewLoop();
    }
}

// Only stores the item; the focus moves at the next UpdateKeyViewLoop, so a call before Open is in
// time for the first display.
void CPFormView::SetFirstKeyItem(CPFormViewItem* item) {
    mFirstKeyItem = item;
}

CPFormViewItem* CPFormView::GetFirstKeyItem() {
    return mFirstKeyItem;
}

// Sub-forms are numbered from 1, and one without an inner form is skipped. An override replaces
// this walk, so it must call the base if its sub-forms are to load too; the same goes for
// SaveRecord and SetDefaults.
void CPFormView::LoadRecord() {
    for (std::uint32_t i = 1; i <= mSubForms.GetCount(); ++i)
        if (CPFormView* inner = mSubForms.GetObjectAt(i)->GetFormView())
            inner->LoadRecord();
}

void CPFormView::SaveRecord() {
    for (std::uint32_t i = 1; i <= mSubForms.GetCount(); ++i) {
        CPFormView* inner = mSubForms.GetObjectAt(i)->GetFormView();
        if (inner != nullptr && inner->IsModified())
            inner->SaveRecord();
    }
}

void CPFormView::Revert() {
    LoadRecord();
}

void CPFormView::SetDefaults() {
    for (std::uint32_t i = 1; i <= mSubForms.GetCount(); ++i)
        if (CPFormView* inner = mSubForms.GetObjectAt(i)->GetFormView())
            inner->SetDefaults();
}

void CPFormView::ClearModified() {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        GetItemAt(i)->ResetModified();
    mModified = 0;
    BroadcastStatusChanged();
}

// For changes the items' own tracking cannot see; the flag stays until ClearModified.
void CPFormView::SetModified() {
    mModified = 1;
    BroadcastStatusChanged();
}

bool CPFormView::IsModified() {
    return mModified != 0 || AreItemsModified();
}

bool CPFormView::AreItemsModified() {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        if (GetItemAt(i)->IsModified())
            return true;
    return false;
}

// Runs the full validation for its answer only; the message is thrown away.
bool CPFormView::CanSave() {
    Str255 scratch;
    scratch[0] = 0;
    return ValidateItems(scratch);
}

// Stops at the first item that fails, so the message is not overwritten by a later one.
bool CPFormView::ValidateItems(StringPtr message) {
    for (std::uint32_t i = 1; i <= CountItems(); ++i)
        if (!GetItemAt(i)->Validate(message))
            return false;
    return true;
}

void CPFormView::SendOpenAction() {
    // A blank item of no container: it registers nowhere and goes also when a handler throws.
    auto blank = std::make_unique<CPFormViewItem>(this, nullptr, 0, 0);
    // The blank item lives only for this call, so a handler must not keep the pointer. An inner
    // form passes the event on to its parent: a form with two sub-forms whose parent it is sees
    // the event three times, once directly and once through each.
    HandleItemAction(this, blank.get(), form_item_event::kFormOpened);
    for (std::uint32_t i = 1; i <= mSubForms.GetCount(); ++i)
        if (CPFormView* inner = mSubForms.GetObjectAt(i)->GetFormView())
            inner->HandleItemAction(this, blank.get(), form_item_event::kFormOpened);
}

// The parent is told first, so the outermost form handles the action and broadcasts before the
// inner ones do. An override that skips the base cuts the parents off from the action.
void CPFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    if (mParentForm != nullptr)
        mParentForm->HandleItemAction(sender, item, event);
    BroadcastStatusChanged();
}

// Saves but leaves the modified state as it was, unlike DoSave.
void CPFormView::DoOK() {
    // Every page's records reach the files together.
    RunAsWriteStep([this] { SaveRecord(); });
}

void CPFormView::DoCancel() {}

void CPFormView::DoSave() {
    // The modified state is cleared only after the write step, so an exception leaving it keeps
    // the changes marked as unsaved.
    RunAsWriteStep([this] { SaveRecord(); });
    ClearModified();
    BroadcastStatusChanged();
}

void CPFormView::DoRevert() {
    // Not Revert: the command reloads the record itself.
    LoadRecord();
    ClearModified();
    BroadcastStatusChanged();
}

// The modified state is not cleared here, so defaults that differ from the loaded values can still
// be saved or reverted.
void CPFormView::DoDefaults() {
    SetDefaults();
    BroadcastStatusChanged();
}

void CPFormView::DoNextPage() {}

void CPFormView::DoPreviousPage() {}

void CPFormView::DoCommand807() {}

void CPFormView::DoCommand808() {}

void CPFormView::IncreaseScale() {
    // Steps of 10 that stop at the limits: 990 gives 1000, and so does 995.
    SetScale(mScale < 991 ? mScale + 10 : 1000);
    FitToItems(true);
}

void CPFormView::DecreaseScale() {
    // 21 gives 11, while 20 and below give 10.
    SetScale(mScale < 21 ? 10 : mScale - 10);
    FitToItems(true);
}

void CPFormView::AddSubForm(CPFormViewSubForm* subForm) {
    mSubForms.AddObject(subForm);
}

void CPFormView::RemoveSubForm(CPFormViewSubForm* subForm) {
    mSubForms.RemoveObject(subForm);
}

void CPFormView::UncheckRadioGroup(std::int16_t group, CPFormViewItem* except) {
    for (std::uint32_t i = 1; i <= CountItems(); ++i) {
        CPFormViewItem* item = GetItemAt(i);
        // The spared item keeps its value, and an item without a control is passed over.
        if (item != except && item->GetRadioGroup() == group)
            if (CPControl* control = item->GetControl())
                control->SetValue(0);
        // The call is handed on to the item itself, so that one holding further items can clear
        // the group among them; this loop sees only the form's own.
        item->UncheckRadioGroup(group, except);
    }
}

void CPFormView::SetScale(std::int32_t percent) {
    if (static_cast<std::int16_t>(percent) == mScale)
        return;
    mScale = static_cast<std::int16_t>(std::max(10, std::min(percent, 1000)));
    // View scaling is cumulative, so only the ratio between the wanted and the present zoom is
    // applied. From 100 to 110 percent the factor is 1.1; from there to 120 it is 1.2 / 1.1, about
    // 1.09, and mZoomFactor reaches 1.2.
    const auto factor = static_cast<float>((mScale / 100.0) / mZoomFactor);
    if (CPPane* pane = GetZoomPane()) {
        if (platform::PlatformView* view = pane->GetNSView()) {
            view->ScaleUnitSquareToSize(factor, factor);
            view->SetNeedsDisplay();
        }
    }
    mZoomFactor = mZoomFactor * factor;
}

// Negative when b lies to the left of a: lefts of 20 and 95 give 75, and -75 the other way round.
std::int16_t CPFormView::GetHorizontalOffset(CPFormViewItem* a, CPFormViewItem* b) {
    PaneRect frameA;
    PaneRect frameB;
    a->GetPane()->GetFrame(frameA);
    b->GetPane()->GetFrame(frameB);
    return static_cast<std::int16_t>(frameB.left - frameA.left);
}

std::int16_t CPFormView::GetVerticalOffset(CPFormViewItem* a, CPFormViewItem* b) {
    PaneRect frameA;
    PaneRect frameB;
    a->GetPane()->GetFrame(frameA);
    b->GetPane()->GetFrame(frameB);
    return static_cast<std::int16_t>(frameB.top - frameA.top);
}

// With one page, both page commands are disabled. A form with several pages overrides this,
// GetCurrentPage and the two page actions together.
std::int16_t CPFormView::CountPages() {
    return 1;
}

std::int16_t CPFormView::GetCurrentPage() {
    return 1;
}

void CPFormView::SetImageToBounds() {
    PaneRect bounds;
    GetBounds(bounds);
    if (mScale != 100) {
        const double by = mScale / 100.0;
        // PaneRect takes top, left, bottom, right, and the casts drop the fraction: an edge at 333
        // becomes 366 at 110 percent.
        bounds = PaneRect{static_cast<std::int16_t>(bounds.top * by), static_cast<std::int16_t>(bounds.left * by),
                          static_cast<std::int16_t>(bounds.bottom * by), static_cast<std::int16_t>(bounds.right * by)};
    }
    SetImageRect(bounds, true);
}

void CPFormView::FitWidthToItems(bool withMargin) {
    // The class name is needed: this form overrides FitWidth to call FitWidthToItems, so a plain
    // call would recurse without end. The image is set afterwards because it is taken from the
    // fitted bounds.
    CPFormViewItemsArranger::FitWidth(withMargin);
    SetImageToBounds();
}

void CPFormView::FitHeightToItems(bool withMargin) {
    CPFormViewItemsArranger::FitHeight(withMargin);
    SetImageToBounds();
}

void CPFormView::FitToItems(bool withMargin) {
    CPFormViewItemsArranger::FitBoth(withMargin);
    SetImageToBounds();
}

// The result tells whether the form answers the command, and `enabled` is written only when it
// does. An embedded form declines, leaving the command to its parent.
bool CPFormView::ValidateCommand(std::int32_t command, bool& enabled, bool&) {
    if (mParentForm != nullptr)
        return false;
    switch (command) {
    case form_command::kPageSetup:
    case form_command::kPrint:
    case form_command::kCancel:
    case form_command::kDefaults:
    case form_command::kCommand807:
    case form_command::kCommand808:
    case form_command::kZoomIn:
    case form_command::kZoomOut:
        enabled = true;
        return true;
    case form_command::kOK:
    case form_command::kSave:
        // Validation runs only once something has changed; a single invalid item keeps OK and Save
        // disabled.
        enabled = IsModified() && CanSave();
        return true;
    case form_command::kRevert:
        enabled = IsModified();
        return true;
    case form_command::kNextPage:
        enabled = GetCurrentPage() < CountPages();
        return true;
    case form_command::kPreviousPage:
        enabled = GetCurrentPage() > 1;
        return true;
    default:
        return false;
    }
}

// Acts without checking again whether the command is enabled, so the caller must have asked
// ValidateCommand if that matters.
bool CPFormView::ProcessCommand(std::int32_t command) {
    if (mParentForm != nullptr)
        return false;
    switch (command) {
    case form_command::kPageSetup:
        platform::GetPrintPanels().RunPageLayout();
        return true;
    case form_command::kPrint:
        // No job means there is nothing to print, yet the command still counts as handled. The job
        // stays alive until PrintOnPage returns.
        if (std::unique_ptr<platform::PrintJob> job = platform::GetPrintPanels().RunPrintPanel())
            if (platform::PlatformView* view = GetNSView())
                view->PrintOnPage(*job);
        return true;
    case form_command::kOK:
        DoOK();
        return true;
    case form_command::kCancel:
        DoCancel();
        return true;
    case form_command::kSave:
        DoSave();
        return true;
    case form_command::kRevert:
        DoRevert();
        return true;
    case form_command::kDefaults:
        DoDefaults();
        return true;
    case form_command::kNextPage:
        DoNextPage();
        return true;
    case form_command::kPreviousPage:
        DoPreviousPage();
        return true;
    case form_command::kCommand807:
        DoCommand807();
        return true;
    case form_command::kCommand808:
        DoCommand808();
        return true;
    case form_command::kZoomIn:
        IncreaseScale();
        return true;
    case form_command::kZoomOut:
        DecreaseScale();
        return true;
    default:
        return false;
    }
}

void CPFormView::BroadcastStatusChanged() {
    // The message carries no data, so a listener has to ask the form for its present state.
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}
