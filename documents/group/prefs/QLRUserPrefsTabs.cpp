// The group's tabbed preferences, their window and dialog forms, and the single-page variant.

#include "documents/group/prefs/QLRUserPrefsTabs.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "documents/group/prefs/QLRUserPrefsNumberingPages.h"
#include "documents/group/prefs/QLRUserPrefsActiviteAuteurFormView.h"
#include "documents/group/prefs/QLRUserPrefsBaremesAuteurFormView.h"
#include "documents/group/prefs/QLRUserPrefsPages.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "framework/foundation/core/CPPrompts.h"

using qlr_prefs_form::Text;

namespace {

// Builds the group's preferences as nine tabs, hosted in the main window or in a dialogue, and
// also as one long page of boxes. MakeUserPageOfTab chooses the page for both layouts. A tab has
// an identifier, its position from 1 to 9, and a separate page code, which the group remembers;
// GetPageCode and SelectPage translate between them. The window form handles its own save, checks
// the items first and asks before changes are left. The dialogue form sends its button commands to
// the dialogue, which records the current page on OK and selects it on the next opening.
constexpr std::int32_t kUserTabItem = 1;
constexpr std::int32_t kUserSaveButton = 20;
constexpr std::int32_t kUserDefaultsButton = 21;
// The dialogue's numbers may repeat the window's 20 and 21 because the two sets of buttons belong
// to different forms.
constexpr std::int32_t kUserOKButton = 20;
constexpr std::int32_t kUserCancelButton = 21;
constexpr std::int32_t kUserDialogDefaultsButton = 22;
// The window form's question on leaving with a change, and its word for a change it cannot save.
constexpr const char* kSaveChangesQuestion = "Enregistrer les modifications des préférences du groupe ?";
constexpr const char* kUnsavedPrefs = "Les préférences ne peuvent pas être enregistrées telles quelles.";
// A code no tab has.
constexpr std::int16_t kNoUserPageCode = 0;
// The VAT statement's "Déclarations…" opens the "TVA" tab by this code.
constexpr std::int16_t kTvaPageCode = 14;

// A tab's identifier is not stored here: it is the entry's index plus one. The code is what the
// group keeps, so it must stay the same if the tab moves.
struct UserPrefsTab {
    const char* title;
    std::int16_t code;
};

// The order must match the switch in MakeUserPageOfTab: "Identité" is third here, so it is tab 3,
// though its code is 1. An entry too many does not compile, but one too few would leave a null
// title and code 0 at the end.
constexpr UserPrefsTab kUserPrefsTabs[QLRUserPrefsTabFormView::kTabCount] = {
    {"Activité", 23}, {"Barèmes", 24}, {"Identité", 1},     {"Groupe", 2},       {"Factures", 20},
    {"Achats", 19},   {"Listes", 12},  {"TVA", kTvaPageCode}, {"Sauvegardes", 11},
};

// Requires each page class to have the same constructor, beginning with the group. That is why the
// pending page accepts a group it does not use.
template <typename Page>
CPFormViewSubForm* MakeUserPage(QLRUserPreferences* group, CPFormView* form, CPFormViewItemsArranger* container,
                                std::int32_t id, std::int16_t left, std::int16_t top) {
    return new CPFormViewSubForm_T<QLRUserPreferences, Page>(group, form, container, id, left, top, -1, 100, 0);
}

// The page of each tab, by tab id (1 to 9); the same pages in the boxes of the single page.
CPFormViewSubForm* MakeUserPageOfTab(std::int16_t tabID, QLRUserPreferences* group, CPFormView* form,
                                     CPFormViewItemsArranger* container, std::int32_t id, std::int16_t left,
                                     std::int16_t top) {
    // These numbers are tab identifiers, not page codes: "TVA" is case 8 here and code 14 in the
    // table.
    switch (tabID) {
    case 1:
        return MakeUserPage<QLRUserPrefsActiviteAuteurFormView>(group, form, container, id, left, top);
    case 2:
        return MakeUserPage<QLRUserPrefsBaremesAuteurFormView>(group, form, container, id, left, top);
    case 3:
        return MakeUserPage<QLRUserPrefsIdentityFormView>(group, form, container, id, left, top);
    case 4:
        return MakeUserPage<QLRUserPrefsGroupeFormView>(group, form, container, id, left, top);
    case 5:
        return MakeUserPage<QLRUserPrefsFacturesFormView>(group, form, container, id, left, top);
    case 6:
        return MakeUserPage<QLRUserPrefsAchatFormView>(group, form, container, id, left, top);
    case 7:
        return MakeUserPage<QLRUserPrefsListsFormView>(group, form, container, id, left, top);
    case 8:
        return MakeUserPage<QLRUserPrefsTVAFormView>(group, form, container, id, left, top);
    case 9:
        return MakeUserPage<QLRUserPrefsBackupFormView>(group, form, container, id, left, top);
    // Gives an empty page for an identifier without one, so callers get a form in every case. The
    // tabs and boxes built below all have a case of their own.
    default:
        return MakeUserPage<QLRUserPrefsPendingFormView>(group, form, container, id, left, top);
    }
}

}  // namespace

// ---- A page to come -----------------------------------------------------------------------------

QLRUserPrefsPendingFormView::QLRUserPrefsPendingFormView(QLRUserPreferences*, CPWindow* window,
                                                         CPPaneContainer* parent, std::uint32_t paneID,
                                                         std::int32_t left, std::int32_t top, std::int32_t width,
                                                         std::int32_t height, std::uint32_t resizeFlags,
                                                         CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {}

// ---- The tabs -----------------------------------------------------------------------------------

QLRUserPrefsTabFormView::QLRUserPrefsTabFormView(QLRUserPreferences* group, bool fit, CPWindow* window,
                                                 CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm),
      mGroup(group),
      mFit(fit) {
    // The tab control comes first because it is the container of the pages.
    mTab = new CPFormViewTab(this, this, kUserTabItem, -10, -10, 750, 100, 0);
    for (std::int16_t id = 1; id <= kTabCount; ++id) {
        mSubForms[id - 1] = MakeUserPageOfTab(id, group, this, mTab, id, 0, 0);
        mTab->SetTabTitle(id, Text(kUserPrefsTabs[id - 1].title));
    }
    // The last argument separates the two hosts. The window form follows the height of the
    // selected page and passes false; the dialogue does not resize when the tab changes and passes
    // true.
    qlr_prefs_form::FitTabToPages(*this, mTab, mSubForms, kTabCount, !fit);
    mTab->SelectTab(1);
}

// Gives null outside 1 to 9, as when no tab is selected, so callers must test the result.
CPFormViewSubForm* QLRUserPrefsTabFormView::GetSubForm(std::int16_t tabID) const {
    return tabID >= 1 && tabID <= kTabCount ? mSubForms[tabID - 1] : nullptr;
}

void QLRUserPrefsTabFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    // The cast compares both pointers as the same base class, since a form item also has a pane
    // side.
    if (item == static_cast<CPFormViewItem*>(mTab)) {
        const auto id = static_cast<std::int16_t>(mTab->GetSelectedTabID());
        if (CPFormViewSubForm* subForm = GetSubForm(id)) {
            // The Tab key must go round the fields of the page now in front, so the loop is
            // rebuilt at each change of tab.
            if (CPFormView* page = subForm->GetFormView())
                page->UpdateKeyViewLoop();
            // A virtual call: in the window form it also moves the buttons under the tab.
            if (mFit)
                FitToSubForm(subForm);
        }
    }
    CPFormView::HandleItemAction(sender, item, event);
}

// Returns the change in height, which the window form's override uses to shift its buttons. A null
// page changes nothing and gives 0.
std::int16_t QLRUserPrefsTabFormView::FitToSubForm(CPFormViewSubForm* subForm) {
    return subForm != nullptr ? qlr_prefs_form::FitTabToHeight(*this, mTab, subForm->GetHeight()) : 0;
}

// With tab 8 selected, index 7 gives 14, the code of "TVA". Without a usable tab the answer is
// code 1, which means "Identité" and not the first tab.
std::int16_t QLRUserPrefsTabFormView::GetPageCode() {
    const std::int32_t id = mTab->GetSelectedTabID();
    if (id < 1 || id > kTabCount || kUserPrefsTabs[id - 1].code == kNoUserPageCode)
        return 1;
    return kUserPrefsTabs[id - 1].code;
}

// The reverse of GetPageCode: code 14 is found at index 7 and selects tab 8. Zero or an unknown
// code leaves the current tab selected, so a stale code does no harm.
void QLRUserPrefsTabFormView::SelectPage(std::int16_t code) {
    if (code == kNoUserPageCode)
        return;
    for (std::int16_t id = 1; id <= kTabCount; ++id)
        if (kUserPrefsTabs[id - 1].code == code) {
            mTab->SelectTab(id);
            return;
        }
}

// ---- In the main window -------------------------------------------------------------------------

QLRUserPrefsTabForWindowFormView::QLRUserPrefsTabForWindowFormView(QLRUserPreferences* group, CPWindow* window,
                                                                   CPPaneContainer* parent, std::uint32_t paneID,
                                                                   std::int32_t left, std::int32_t top,
                                                                   std::int32_t width, std::int32_t height,
                                                                   std::uint32_t resizeFlags, CPFormView* parentForm)
    : QLRUserPrefsTabFormView(group, true, window, parent, paneID, left, top, width, height, resizeFlags,
                              parentForm) {
    // These buttons send their commands to the form itself, so ValidateCommand and DoSave below
    // answer for them.
    mSave = new CPFormViewButton(this, this, this, form_command::kSave, 0, Text("Enregistrer"), kUserSaveButton, -15,
                                 -12, 120, -10, 0);
    mDefaults = new CPFormViewButton(this, this, this, form_command::kDefaults, 0, Text("Par défaut"),
                                     kUserDefaultsButton, -16, -11, 120, -10, 0);
    mSave->SetDefaultButton(true);
    // While the base constructor runs, a virtual call cannot reach this class's override and the
    // buttons do not exist yet. The first fit is therefore made here.
    FitToSubForm(GetSubForm(1));
}

// The base class resizes the tab, then the buttons move by the same amount, down for a positive
// change and up for a negative one. The form is fitted last, even without a change, so that it
// takes in the buttons at their final place.
std::int16_t QLRUserPrefsTabForWindowFormView::FitToSubForm(CPFormViewSubForm* subForm) {
    const std::int16_t change = QLRUserPrefsTabFormView::FitToSubForm(subForm);
    if (change != 0 && mSave != nullptr)
        MoveItemsBy(0, change, false, mSave, mDefaults);
    FitToItems(true);
    return change;
}

// Answers for Save alone, available only while something has changed; other commands go to the
// base class.
bool QLRUserPrefsTabForWindowFormView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command != form_command::kSave)
        return QLRUserPrefsTabFormView::ValidateCommand(command, enabled, marked);
    enabled = IsModified();
    marked = false;
    return true;
}

// Checks the items before the base class saves, so a refused value stops the save before any page
// is written.
void QLRUserPrefsTabForWindowFormView::DoSave() {
    Str255 message{};
    if (!ValidateItems(message)) {
        // A check may fail without giving a reason, and the general sentence then stands in. The
        // temporary text lives until the alert has returned.
        ShowWarningAlert(message[0] != 0 ? message : Text(kUnsavedPrefs).GetPtr());
        return;
    }
    QLRUserPrefsTabFormView::DoSave();
}

// True means the caller may leave the form: nothing had changed, the changes were dropped, or they
// were saved.
bool QLRUserPrefsTabForWindowFormView::AskToSaveChanges() {
    if (!IsModified())
        return true;
    if (!AskYesNo(Text(kSaveChangesQuestion).GetPtr())) {
        // Dropped: the form shows the group's values again, as it would on coming back.
        DoRevert();
        return true;
    }
    // DoSave returns nothing and may stop at a refused value. The form then still counts as
    // modified, so the answer is false and the user stays on the page.
    DoSave();
    return !IsModified();
}

// ---- In a dialog --------------------------------------------------------------------------------

QLRUserPrefsTabForDialogFormView::QLRUserPrefsTabForDialogFormView(QLRUserPreferences* group,
                                                                   CPCommandHandler* dialog, CPWindow* window,
                                                                   CPPaneContainer* parent, std::uint32_t paneID,
                                                                   std::int32_t left, std::int32_t top,
                                                                   std::int32_t width, std::int32_t height,
                                                                   std::uint32_t resizeFlags, CPFormView* parentForm)
    : QLRUserPrefsTabFormView(group, false, window, parent, paneID, left, top, width, height, resizeFlags,
                              parentForm) {
    // The commands go to the dialogue, not to this form, because OK and Cancel must also end it.
    auto* ok = new CPFormViewButton(this, this, dialog, form_command::kOK, 0, Text("OK"), kUserOKButton, -15, -12, 120,
                                    -10, 0);
    auto* cancel = new CPFormViewButton(this, this, dialog, form_command::kCancel, 0, Text("Annuler"),
                                        kUserCancelButton, -16, -11, 120, -10, 0);
    new CPFormViewButton(this, this, dialog, form_command::kDefaults, 0, Text("Par défaut"), kUserDialogDefaultsButton,
                         -16, -11, 120, -10, 0);
    ok->SetDefaultButton(true);
    cancel->SetCancelButton(true);
}

namespace {

// Puts the group's file name in place of ^1: a file called "Maison" gives "Préférences de Maison".
// The replacement is made in a local copy of the text.
CPPString UserPrefsDialogTitle(QLRUserPreferences* group) {
    CPPString title = Text("Préférences de ^1");
    Str255 name = {0};
    group->GetFileName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    return title;
}

}  // namespace

// The title is a temporary that lasts only while the base class is being constructed; its pointer
// must not be kept after that.
QLRUserPrefsTabFormDialog::QLRUserPrefsTabFormDialog(QLRUserPreferences* group)
    : CPFormViewDialogWithDataOwner_T<QLRUserPreferences, QLRUserPrefsTabForDialogFormView>(
          group, nullptr, UserPrefsDialogTitle(group).GetPtr(), nullptr),
      mGroup(group) {
    // The form already shows its first tab, which stays in front if the group has no known page
    // code.
    GetTypedForm()->SelectPage(static_cast<std::int16_t>(group->GetPreferencesPage()));
}

// The page is read before the base class handles OK, while the form is sure to be there. Cancel
// does not come through here, so it leaves the remembered page as it was.
void QLRUserPrefsTabFormDialog::DoOK() {
    mGroup->SetPreferencesPage(static_cast<std::uint16_t>(GetTypedForm()->GetPageCode()));
    CPFormViewDialogWithDataOwner_T<QLRUserPreferences, QLRUserPrefsTabForDialogFormView>::DoOK();
}

// The window is centred before Run so that it appears in place. The dialogue is returned once Run
// is over.
QLRUserPrefsTabFormDialog* OpenUserPrefsDialog(QLRUserPreferences* group) {
    auto* dialog = new QLRUserPrefsTabFormDialog(group);
    dialog->GetWindow()->Center();
    dialog->Run();
    return dialog;
}

// ---- One page -----------------------------------------------------------------------------------

QLRUserPrefsFlatFormView::QLRUserPrefsFlatFormView(QLRUserPreferences* group, CPWindow* window,
                                                   CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                                   std::int32_t top, std::int32_t width, std::int32_t height,
                                                   std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
    // The pages of the tabs but "TVA"; the numbers page is titled by what it holds.
    constexpr struct {
        // The tab identifier picks the page in MakeUserPageOfTab and skips 8, the "TVA" page.
        const char* title;
        std::int16_t tabID;
    } kBoxes[] = {{"Activité", 1}, {"Barèmes", 2}, {"Identité", 3}, {"Nombres", 4},
                  {"Factures", 5}, {"Achats", 6},  {"Listes", 7},   {"Sauvegardes", 9}};
    // Numbers the boxes without gaps, unlike the tab identifiers: "Sauvegardes" is box 8 and shows
    // page 9. A box and its page share the number.
    std::int32_t id = 1;
    for (const auto& box : kBoxes) {
        // Each box under the one before: only the first goes to the top.
        const bool first = id == 1;
        auto* item = new CPFormViewBox(this, this, Text(box.title), id, first ? -17 : -11, first ? -10 : -12, 750,
                                       100, 0);
        CPFormViewSubForm* page = MakeUserPageOfTab(box.tabID, group, this, item, id, -10, -10);
        // The box keeps its width unless its page needs more.
        item->FitHeight(true);
        // The right edge is read from the item side and the width from the pane side, as both
        // bases have such methods. With a margin of 10, a page ending at 745 makes 755 and widens
        // a box of 750; one ending at 730 does not.
        if (page->CPFormViewItem::GetRight() + item->GetHorizontalMargin() > item->CPPane::GetWidth())
            item->FitWidth(true);
        ++id;
    }
    FitToItems(true);
}
