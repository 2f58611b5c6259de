/*
 * Fills the sidebar with one account's rows, choosing them from fixed tables by account type and
 * securities, and takes them away again. BuildTree inserts the rows, restores which ones are open
 * and may ask the window for a pane matching the previous display; RemoveTree saves the open
 * states before dropping the rows. Both share the row references held as members, so a tree is
 * removed before another is built. Once the account closes its pointer is null, and the methods
 * carry on without it.
 */
#include "app/shell/mainwindow/QLRMainWindowCompteItem.h"

#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "app/shell/QLRContainer.h"

namespace {

using Icons = QLRMainWindowDisplayView;

// The account types the tree depends on.
constexpr std::uint8_t kCash = 5;
constexpr std::uint8_t kNonBank = 7;

constexpr std::int64_t kTrackingGroup = 2000;
constexpr std::int64_t kAnalysisGroup = 2100;
constexpr std::int64_t kFiltersGroup = 2200;
// Serves as the id of the lone filters row and, when sheets exist, as the id of the base sheet's
// row.
constexpr std::int64_t kFiltersEntry = 2201;
constexpr std::int64_t kSettingsGroup = 2900;
constexpr std::int16_t kBaseSheetText = 50;
constexpr std::int16_t kListTexts = 359;

// Which accounts have an entry.
enum class When { kAlways, kNotNonBank, kBank, kTitres };

struct Entry {
    std::int64_t id;
    const char* title;
    std::uint32_t icon;
    When when;
};

constexpr Entry kTrackingEntries[] = {
    {2001, "Liste des opérations", Icons::kIconListe, When::kAlways},
    {2002, "Courbe de trésorerie", Icons::kIconTresorerie, When::kNotNonBank},
    {2003, "Site web de la banque", Icons::kIconWeb, When::kBank},
    {2004, "Rapprochement Internet", Icons::kIconReleveInternet, When::kBank},
    {2005, "Relevés bancaires", Icons::kIconReleves, When::kBank},
    {2400, "Portefeuille", Icons::kIconPortefeuille, When::kTitres},
    {2500, "Notes", Icons::kIconNotes, When::kAlways},
};

// Rows are inserted in the order listed, which is not id order: 2905 comes before 2904, and 2401
// is last.
constexpr Entry kSettingsEntries[] = {
    {2901, "Préférences", Icons::kIconResources, When::kAlways},
    {2905, "Modes de paiement", Icons::kIconResources, When::kNotNonBank},
    {2904, "Chéquiers", Icons::kIconResources, When::kNotNonBank},
    {2921, "Taux de TVA", Icons::kIconResources, When::kAlways},
    {2920, "Affaires", Icons::kIconResources, When::kAlways},
    {2909, "Destinations de virements", Icons::kIconResources, When::kAlways},
    {2906, "Opérations automatiques", Icons::kIconResources, When::kAlways},
    {2907, "Opérations prédéfinies", Icons::kIconResources, When::kAlways},
    {2908, "Sous-opérations prédéfinies", Icons::kIconResources, When::kAlways},
    {2910, "Libellés bancaires", Icons::kIconResources, When::kBank},
    {2911, "Sélection", Icons::kIconResources, When::kAlways},
    {2912, "Dictionnaire", Icons::kIconResources, When::kAlways},
    {2401, "Titres", Icons::kIconResources, When::kTitres},
};

// A cash account (type 5) passes kNotNonBank but fails kBank, so it gets the cash-flow curve
// without the bank rows; type 7 fails both. kTitres ignores the type and follows the flag alone.
bool IsPresent(When when, std::uint8_t type, bool titres) {
    switch (when) {
    case When::kAlways:
        return true;
    case When::kNotNonBank:
        return type != kNonBank;
    case When::kBank:
        return type != kCash && type != kNonBank;
    case When::kTitres:
        return titres;
    }
    return false;
}

// The group's displays and their account counterparts.
struct Mapping {
    std::int16_t first;
    std::int16_t last;
    std::int16_t shown;
};

// The ranges include both ends and do not overlap, so the first match found is the only one.
constexpr Mapping kGroupToCompte[] = {
    {1001, 1001, 2001}, {1005, 1005, 2002}, {1201, 1206, 2101}, {1301, 1301, 2201}, {3000, 3000, 2920},
    {3001, 3001, 2921}, {3051, 3051, 2922}, {1500, 1500, 2300}, {1600, 1600, 2400}, {1900, 1900, 2900},
    {1903, 1903, 2902}, {1904, 1904, 2903}, {1907, 1907, 2905},
};

}  // namespace

QLRMainWindowCompteItem::QLRMainWindowCompteItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view,
                                                 QLRCompte* compte, std::int16_t itemId)
    : QLRMainWindowDocumentItem(owner, view, itemId), mCompte(compte) {
    // Without an owner or a container the item is not registered, and mCompte is then not cleared
    // when the account closes.
    if (QLRContainer* container = owner != nullptr ? owner->GetContainer() : nullptr)
        container->GetContainerBroadcaster().AddListener(this);
}

void QLRMainWindowCompteItem::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                              void* parameter) {
    // The account is matched by address. Once the pointer is null, a later RemoveTree or
    // GetDocument no longer reaches the closed account.
    if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kCompteClosed && parameter == mCompte &&
        mCompte != nullptr)
        mCompte = nullptr;
    QLRMainWindowDocumentItem::ListenToMessage(broadcaster, kind, number, parameter);
}

QLRDisplayDocument QLRMainWindowCompteItem::GetDocument() const {
    QLRDisplayDocument document = QLRMainWindowDocumentItem::GetDocument();
    document.compte = mCompte;
    return document;
}

// The table is searched first, whatever the previous item was. For display 1203 the range 1201 to
// 1206 matches and gives 2101 + (1203 - 1201) = 2103. Without a match, an account's display keeps
// its id; a display of another item, or display 0, falls back to the account's list.
std::int16_t QLRMainWindowCompteItem::MapPreviousDisplay(std::int16_t previousItemId,
                                                         std::int16_t previousDisplayId) {
    std::int16_t shown = previousDisplayId;
    bool fromCompte = qlr_item::IsCompte(previousItemId);
    for (const Mapping& mapping : kGroupToCompte) {
        if (previousDisplayId >= mapping.first && previousDisplayId <= mapping.last) {
            shown = static_cast<std::int16_t>(mapping.shown + (previousDisplayId - mapping.first));
            fromCompte = true;
            break;
        }
    }
    return fromCompte && shown != 0 ? shown : qlr_display::kCompteList;
}

// Each group goes in before its entries, which need its reference as their parent. The members are
// overwritten, so the former tree must already be removed.
void QLRMainWindowCompteItem::BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) {
    // A closed account builds the tree of a cheque account without securities.
    const std::uint8_t type = mCompte != nullptr ? mCompte->GetType() : 1;
    const bool titres = mCompte != nullptr && mCompte->HasTitres();

    mTopSpace = InsertSpace(2);
    mTrackingGroup = InsertGroup(0, kTrackingGroup, "Suivi de trésorerie");
    for (const Entry& entry : kTrackingEntries)
        if (IsPresent(entry.when, type, titres))
            InsertEntry(mTrackingGroup, entry.id, entry.title, entry.icon);

    mAnalysisSpace = InsertSpace(10);
    mAnalysisGroup = InsertGroup(0, kAnalysisGroup, "Analyse");
    InsertEntry(mAnalysisGroup, 2300, "Détail", Icons::kIconDetail);

    mSettingsSpace = InsertSpace(10);
    mSettingsGroup = InsertGroup(0, kSettingsGroup, "Paramètres du compte");
    for (const Entry& entry : kSettingsEntries)
        if (IsPresent(entry.when, type, titres))
            InsertEntry(mSettingsGroup, entry.id, entry.title, entry.icon);

    if (mView != nullptr) {
        // The order matters: all rows are opened, then the settings group takes the state
        // remembered by the window, and the states stored with the account are applied last, so
        // they win where they cover the same row.
        mView->SetAllExpanded(0, true);
        mView->SetItemExpanded(mSettingsGroup, mOwner != nullptr && mOwner->IsCompteSettingsExpanded());
    }
    if (mCompte != nullptr)
        RestoreTreeState(mCompte->GetPreferencesSet());

    if (show && mOwner != nullptr)
        mOwner->ShowDisplay(MapPreviousDisplay(previousItemId, previousDisplayId), true);
}

void QLRMainWindowCompteItem::RemoveTree() {
    // Read while the group is still in the view. The window keeps the value, and BuildTree applies
    // it to the next account's settings group.
    if (mOwner != nullptr && mView != nullptr && mSettingsGroup != 0)
        mOwner->SetCompteSettingsExpanded(mView->IsItemExpanded(mSettingsGroup));
    // Must precede the removals, because the states are collected from the rows still in the view.
    // A closed account saves nothing.
    if (mCompte != nullptr)
        SaveTreeState(mCompte->GetPreferencesSet());
    RemoveEntry(mTopSpace);
    RemoveEntry(mTrackingGroup);
    RemoveEntry(mAnalysisSpace);
    RemoveEntry(mAnalysisGroup);
    RemoveEntry(mSettingsSpace);
    RemoveEntry(mSettingsGroup);
    // This row sits under the analysis group removed above, so only its reference is reset.
    mFiltersEntry = 0;
}

// The arguments change roles in the call: the kind becomes the entry to refresh, and entryId the
// row to select.
void QLRMainWindowCompteItem::RefreshEntries(std::int16_t kind, std::int64_t entryId) {
    if (kind == kFiltersEntry)
        RefreshFilterEntries(kind, entryId);
}

// Replaces the filters row or group at its own position with rows for the account's current
// sheets. If the analysis group holds neither, nothing is built and only the selection is carried
// out.
void QLRMainWindowCompteItem::RefreshFilterEntries(std::int64_t entryId, std::int64_t idToSelect) {
    if (entryId != kFiltersEntry || mView == nullptr)
        return;
    std::int32_t position = 0;
    bool expanded = false;
    std::int64_t former = 0;
    // The filters are a group when there are sheets and a plain entry otherwise, so both are
    // tried. The lookup also supplies the position, open state and reference used below.
    const bool wasGroup = mView->GetChildByID(mAnalysisGroup, kFiltersGroup, position, nullptr, &expanded, &former);
    if (!wasGroup && !mView->GetChildByID(mAnalysisGroup, kFiltersEntry, position, nullptr, &expanded, &former)) {
        if (idToSelect != 0)
            mView->SelectByID(idToSelect);
        return;
    }
    mView->RemoveItem(former);
    mFiltersEntry = 0;

    CPResourceSet* sheets = mCompte != nullptr ? mCompte->GetFiltersSetsSet() : nullptr;
    const std::int32_t count = sheets != nullptr ? sheets->CountResources() : 0;
    if (count == 0) {
        CPHierarchicViewItem item;
        item.FromData(kFiltersEntry, MacRomanText("Filtres").GetPtr(), Icons::kIconFiltres, true);
        mView->InsertItemAt(mAnalysisGroup, position, item, mFiltersEntry);
    } else {
        CPHierarchicViewItem group;
        group.FromData(kFiltersGroup, MacRomanText("Filtres").GetPtr(), 0, false);
        mView->InsertGroupAt(mAnalysisGroup, position, group, mFiltersEntry);
        CPHierarchicViewItem base;
        base.FromData(kFiltersEntry, CPPString::FromStringList(kListTexts, kBaseSheetText).GetPtr(),
                      Icons::kIconFiltres, true);
        std::int64_t ref = 0;
        mView->InsertItem(mFiltersEntry, base, ref);
        // Counting from 1 leaves 2201 to the base sheet: sheet 1 gets 2202 and sheet 3 gets 2204.
        for (std::int32_t i = 1; i <= count; ++i) {
            Str255 name;
            name[0] = 0;
            sheets->GetNameAt(i, name);
            CPHierarchicViewItem sheet;
            sheet.FromData(kFiltersEntry + i, name, Icons::kIconFiltres, true);
            mView->InsertItem(mFiltersEntry, sheet, ref);
        }
        // The former group's state, or the former entry's.
        mView->SetItemExpanded(mFiltersEntry, idToSelect != 0 || expanded);
    }
    // Comes after the rebuild, since the rows that carried these ids before have been removed.
    if (idToSelect != 0)
        mView->SelectByID(idToSelect);
}
