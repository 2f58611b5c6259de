// An account's tabbed preferences, their window and dialog forms, and the single-page variant.

#include "documents/group/prefs/QLRComptePrefsTabs.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/prefs/QLRComptePrefsBanqueForms.h"
#include "documents/group/prefs/QLRComptePrefsCompteForm.h"
#include "documents/group/prefs/QLRComptePrefsPages.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"

using qlr_prefs_form::Text;

namespace {

constexpr std::int32_t kCompteTabItem = 1;

// One row per page. The page number, 1 to 5, is the row's place in the table plus one; the code is
// the number by which the account remembers the page.
struct ComptePrefsPage {
    const char* title;
    std::int16_t code;
};

// The row order fixes the page numbers, and MakeComptePageAt's switch and the page numbers in
// FocusField's table must agree with it. Code 13 stands in the third row, so "Liste" is page 3,
// which is case 3 in the switch. A page added or moved here has to be added or moved there too,
// and kPageCount must follow.
constexpr ComptePrefsPage kComptePrefsPages[QLRComptePrefsTabFormView::kPageCount] = {
    {"Compte", 2}, {"Banque", 3}, {"Liste", 13}, {"Relevé Internet", 14}, {"Echéancier", 18},
};

// Only the page class differs from one sub-form to the next, so the size arguments they share are
// given once here.
template <typename Page>
CPFormViewSubForm* MakeComptePage(QLRCompte* compte, CPFormView* form, CPFormViewItemsArranger* container,
                                  std::int32_t id, std::int16_t left, std::int16_t top) {
    return new CPFormViewSubForm_T<QLRCompte, Page>(compte, form, container, id, left, top, -1, 100, 0);
}

// The bank page in tabs or in boxes.
CPFormViewSubForm* MakeComptePageAt(std::int16_t page, bool boxes, QLRCompte* compte, CPFormView* form,
                                    CPFormViewItemsArranger* container, std::int32_t id, std::int16_t left,
                                    std::int16_t top) {
    switch (page) {
    case 1:
        return MakeComptePage<QLRComptePrefsCompteFormView>(compte, form, container, id, left, top);
    case 2:
        return boxes ? MakeComptePage<QLRComptePrefsBanqueFlatFormView>(compte, form, container, id, left, top)
                     : MakeComptePage<QLRComptePrefsBanqueWithTabsFormView>(compte, form, container, id, left, top);
    case 3:
        return MakeComptePage<QLRComptePrefsListeFormView>(compte, form, container, id, left, top);
    case 4:
        return MakeComptePage<QLRComptePrefsInternetFormView>(compte, form, container, id, left, top);
    // Page 5, and any number outside 1 to 4; both callers loop from 1 to kPageCount, so only 5
    // arrives here.
    default:
        return MakeComptePage<QLRComptePrefsEcheancierFormView>(compte, form, container, id, left, top);
    }
}

}  // namespace

QLRComptePrefsTabFormView::QLRComptePrefsTabFormView(QLRCompte* compte, bool inWindow, CPWindow* window,
                                                     CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                                     std::int32_t top, std::int32_t width, std::int32_t height,
                                                     std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm),
      mCompte(compte),
      mInWindow(inWindow) {
    // The tab view comes before the pages because it is the container each sub-form is built into.
    mTab = new CPFormViewTab(this, this, kCompteTabItem, -10, -10, 750, 100, 0);
    // The page number serves as the sub-form's item ID and as the tab's number, which lets
    // GetSelectedTabID lead straight to the entry in mSubForms.
    for (std::int16_t page = 1; page <= kPageCount; ++page) {
        mSubForms[page - 1] = MakeComptePageAt(page, false, compte, this, mTab, page, 0, 0);
        mTab->SetTabTitle(page, Text(kComptePrefsPages[page - 1].title));
    }
    // This measures the sub-forms, so it has to wait until all five exist. A dialog gets the
    // height of its tallest page once and for all; in a window only the width is settled here and
    // the height follows the selected page.
    qlr_prefs_form::FitTabToPages(*this, mTab, mSubForms, kPageCount, !inWindow);
    mTab->SelectTab(1);
}

CPFormViewSubForm* QLRComptePrefsTabFormView::GetSubForm(std::int16_t page) const {
    // Page numbers start at 1 and the array at 0. Page 5 gives mSubForms[4]; 0 or 6 gives null,
    // which the callers test for.
    return page >= 1 && page <= kPageCount ? mSubForms[page - 1] : nullptr;
}

void QLRComptePrefsTabFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    if (item == static_cast<CPFormViewItem*>(mTab)) {
        if (CPFormViewSubForm* subForm = GetSubForm(static_cast<std::int16_t>(mTab->GetSelectedTabID()))) {
            if (CPFormView* page = subForm->GetFormView())
                page->UpdateKeyViewLoop();
            // A virtual call, so the window's form also moves its buttons. A dialog skips it, as
            // its tab view is already high enough for the tallest page.
            if (mInWindow)
                FitToSubForm(subForm);
        }
    }
    // The base class gets the event in every case, including the tab view's own.
    CPFormView::HandleItemAction(sender, item, event);
}

std::int16_t QLRComptePrefsTabFormView::FitToSubForm(CPFormViewSubForm* subForm) {
    return subForm != nullptr ? qlr_prefs_form::FitTabToHeight(*this, mTab, subForm->GetHeight()) : 0;
}

void QLRComptePrefsTabFormView::SelectPage(std::int16_t code) {
    // The reverse of GetPageCode: code 14 is found in the fourth row and selects page 4. With no
    // match the loop ends and the current tab stays.
    for (std::int16_t page = 1; page <= kPageCount; ++page)
        if (kComptePrefsPages[page - 1].code == code) {
            mTab->SelectTab(page);
            return;
        }
}

// A field is looked up in a small table giving its page and its item ID there, then the page's
// items are searched for that ID. The tab changes only once the item is found, so a failed search
// leaves the selection as it was.
void QLRComptePrefsTabFormView::FocusField(std::int16_t field) {
    struct Field {
        std::int16_t field;
        std::int16_t page;
        std::int32_t itemID;
    };
    // The account page's "Pointé" report.
    static constexpr Field kFields[] = {{3, 1, 108}};
    for (const Field& known : kFields) {
        if (known.field != field)
            continue;
        CPFormViewSubForm* subForm = GetSubForm(known.page);
        CPFormView* page = subForm != nullptr ? subForm->GetFormView() : nullptr;
        if (page == nullptr)
            return;
        // Items are numbered from 1, hence the inclusive upper bound.
        for (std::uint32_t index = 1; index <= page->CountItems(); ++index) {
            CPFormViewItem* item = page->GetItemAt(index);
            if (item->GetItemID() != known.itemID)
                continue;
            mTab->SelectTab(known.page);
            // The page hands the focus on whenever it is shown, the dialog's opening included.
            page->SetFirstKeyItem(item);
            return;
        }
    }
}

std::int16_t QLRComptePrefsTabFormView::GetPageCode() {
    const std::int32_t page = mTab->GetSelectedTabID();
    // The fallback 2 is the code of the first page, so a remembered fallback reopens on "Compte".
    return page >= 1 && page <= kPageCount ? kComptePrefsPages[page - 1].code : 2;
}

// ---- In the main window -------------------------------------------------------------------------

QLRComptePrefsTabForWindowFormView::QLRComptePrefsTabForWindowFormView(QLRCompte* compte, CPWindow* window,
                                                                       CPPaneContainer* parent, std::uint32_t paneID,
                                                                       std::int32_t left, std::int32_t top,
                                                                       std::int32_t width, std::int32_t height,
                                                                       std::uint32_t resizeFlags,
                                                                       CPFormView* parentForm)
    : QLRComptePrefsTabFormView(compte, true, window, parent, paneID, left, top, width, height, resizeFlags,
                                parentForm) {
    mSave = new CPFormViewButton(this, this, this, form_command::kSave, 0, Text("Enregistrer"), 2, -15, -12, 120, -10,
                                 0);
    mDefaults = new CPFormViewButton(this, this, this, form_command::kDefaults, 0, Text("Par défaut"), 3, -16, -11,
                                     120, -10, 0);
    mSave->SetDefaultButton(true);
    // The first fit to a page's height is made here and not in the base constructor: there a
    // virtual call would not yet reach this class's override, and the buttons it moves would not
    // exist.
    FitToSubForm(GetSubForm(1));
}

std::int16_t QLRComptePrefsTabForWindowFormView::FitToSubForm(CPFormViewSubForm* subForm) {
    // The tab view is resized first, because its change of height is the distance the buttons must
    // travel. If the page area goes from 300 to 420, the change is 120 and both buttons move down
    // by 120; a lower page gives a negative change and brings them up.
    const std::int16_t change = QLRComptePrefsTabFormView::FitToSubForm(subForm);
    // mSave stays null until the constructor has made the button, so an earlier call moves
    // nothing.
    if (change != 0 && mSave != nullptr)
        MoveItemsBy(0, change, false, mSave, mDefaults);
    // Comes last, since the form is fitted to items that have just moved. The change has then been
    // fully dealt with, and 0 is returned.
    FitToItems(true);
    return 0;
}

// ---- In a dialog --------------------------------------------------------------------------------

QLRComptePrefsTabForDialogFormView::QLRComptePrefsTabForDialogFormView(QLRCompte* compte, CPCommandHandler* dialog,
                                                                       CPWindow* window, CPPaneContainer* parent,
                                                                       std::uint32_t paneID, std::int32_t left,
                                                                       std::int32_t top, std::int32_t width,
                                                                       std::int32_t height, std::uint32_t resizeFlags,
                                                                       CPFormView* parentForm)
    : QLRComptePrefsTabFormView(compte, false, window, parent, paneID, left, top, width, height, resizeFlags,
                                parentForm) {
    auto* ok = new CPFormViewButton(this, this, dialog, form_command::kOK, 0, Text("OK"), 2, -15, -12, 120, -10, 0);
    auto* cancel = new CPFormViewButton(this, this, dialog, form_command::kCancel, 0, Text("Annuler"), 3, -16, -11,
                                        120, -10, 0);
    new CPFormViewButton(this, this, dialog, form_command::kDefaults, 0, Text("Par défaut"), 4, -16, -11, 120, -10, 0);
    ok->SetDefaultButton(true);
    cancel->SetCancelButton(true);
}

namespace {

// Builds the title in a function because the dialog's base constructor needs it before any body
// runs. The account's name replaces ^1 in the string itself: an account named Courant gives
// "Préférences de Courant".
CPPString ComptePrefsDialogTitle(QLRCompte* compte) {
    CPPString title = Text("Préférences de ^1");
    // Zeroed, so it starts as a valid empty Pascal string.
    Str255 name = {0};
    static_cast<QLRCompteServices&>(*compte).GetName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    return title;
}

}  // namespace

QLRComptePrefsTabFormDialog::QLRComptePrefsTabFormDialog(QLRCompte* compte, std::int16_t field)
    : CPFormViewDialogWithDataOwner_T<QLRCompte, QLRComptePrefsTabForDialogFormView>(
          compte, nullptr, ComptePrefsDialogTitle(compte).GetPtr(), nullptr),
      mCompte(compte) {
    // The remembered page is selected first and the field second, so a known field wins and an
    // unknown one leaves the remembered page showing. A remembered code that matches no page
    // leaves the first tab, selected by the form's constructor.
    GetTypedForm()->SelectPage(compte->GetPrefsTab());
    if (field != 0)
        GetTypedForm()->FocusField(field);
    GetWindow()->Center();
}

void QLRComptePrefsTabFormDialog::DoOK() {
    // Done before the base class's DoOK, while the form is certain to be there to tell its page.
    // The page is recorded only on this path, so cancelling keeps the one remembered earlier.
    mCompte->SetPrefsTab(GetTypedForm()->GetPageCode());
    CPFormViewDialogWithDataOwner_T<QLRCompte, QLRComptePrefsTabForDialogFormView>::DoOK();
}

QLRComptePrefsTabFormDialog* OpenComptePrefsTabDialog(QLRCompte* compte, std::int16_t field) {
    auto* dialog = new QLRComptePrefsTabFormDialog(compte, field);
    dialog->Run();
    return dialog;
}

// ---- One page -----------------------------------------------------------------------------------

QLRComptePrefsFlatFormView::QLRComptePrefsFlatFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                                       std::uint32_t paneID, std::int32_t left, std::int32_t top,
                                                       std::int32_t width, std::int32_t height,
                                                       std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
    for (std::int16_t page = 1; page <= QLRComptePrefsTabFormView::kPageCount; ++page) {
        auto* box = new CPFormViewBox(this, this, Text(kComptePrefsPages[page - 1].title), page, page == 1 ? -17 : -11,
                                      page == 1 ? -10 : -12, 750, 100, 0);
        // The box is the page's container, and the page must be in it before the box is fitted to
        // its content. Passing true picks the bank page laid out in boxes instead of tabs.
        CPFormViewSubForm* form = MakeComptePageAt(page, true, compte, this, box, page, -10, -10);
        // The box keeps its width unless its page needs more.
        box->FitHeight(false);
        // If the page's right edge plus the margin comes to 760 and the box is 750 wide, the box
        // is widened; at 750 or less it is left alone, so that narrower pages keep boxes of equal
        // width.
        if (form->CPFormViewItem::GetRight() + box->GetHorizontalMargin() > box->CPPane::GetWidth())
            box->FitWidth(false);
    }
    // The form is fitted once, after the last box has its final size.
    FitToItems(true);
}
