/*
 * Builds and removes the display tree of an open group from a fixed table of sections and entries,
 * filtered by conditions read from the group's preferences. BuildTree inserts what holds, sets a
 * default expansion, lets the state saved in the group override it, and only then asks the window
 * for a display. RemoveTree runs the other way: it reads and saves the expansion while the entries
 * still exist, then removes them. Both rely on the group pointer, which becomes null once the
 * group announces its closing, so they test it before use.
 */
#include "app/shell/mainwindow/QLRMainWindowGroupeItem.h"

#include "app/shell/QLRGroupGotoCommands.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <iterator>

namespace {

using Icons = QLRMainWindowDisplayView;

constexpr std::int64_t kSettingsSection = 1900;
constexpr std::uint32_t kOrganismeURSSAF = 1;
constexpr std::uint32_t kOrganismeMDA = 2;

// What the group's settings say of its tree.
struct GroupOptions {
    bool quobi = false;
    std::uint32_t organisme = 0;
    bool tva = false;
    bool bnc = false;
};

// The condition of a section or of an entry. A section's condition is tested before those of its
// entries, so an entry in a section left out is not inserted, whatever its own condition says.
enum class When { kAlways, kQuobi, kURSSAF, kMDA, kTVA, kBNC };

// The condition comes last and has a default, so a row of the table names one only when its entry
// depends on a setting.
struct Entry {
    std::int64_t id;
    const char* title;
    std::uint32_t icon;
    When when = When::kAlways;
};

struct Section {
    std::int64_t id;
    const char* title;
    When when;
    std::vector<Entry> entries;
};

// Built once, on the first call, then shared by reference; the order of the rows is the order in
// the tree. Two rows carry the id 3902, but their conditions ask for different values of the same
// field, so at most one of them is inserted and a search by id stays unambiguous.
const std::vector<Section>& Sections() {
    static const std::vector<Section> sections = {
        {1000, "Comptes", When::kAlways,
         {{1001, "Liste des comptes", Icons::kIconGroupe},
          {1004, "Echéancier", Icons::kIconEcheancier},
          {1600, "Portefeuille", Icons::kIconPortefeuille},
          {1500, "Détail", Icons::kIconDetail},
          {1501, "Recherche d'opérations", Icons::kIconDocument}}},
        {3010, "Facturation", When::kAlways,
         {{3011, "Devis / BL / Factures", Icons::kIconDocument}, {3020, "Ventes", Icons::kIconDocument}}},
        {3150, "Site marchand", When::kQuobi,
         {{3151, "Quobi - Site web", Icons::kIconQuobi}, {3152, "Quobi - Admin", Icons::kIconQuobi}}},
        {1200, "Activité", When::kAlways,
         {{3080, "Recettes", Icons::kIconDocument},
          {3090, "Dépenses", Icons::kIconDocument},
          {3100, "Résultat", Icons::kIconDocument}}},
        {3050, "Tiers", When::kAlways,
         {{3030, "Clients", Icons::kIconDocument},
          {3040, "Fournisseurs", Icons::kIconDocument},
          {3057, "Autres", Icons::kIconDocument}}},
        {3120, "Déclarations", When::kAlways,
         {{3902, "Maison des Artistes", Icons::kIconDocument, When::kMDA},
          {3902, "URSSAF", Icons::kIconDocument, When::kURSSAF},
          {3121, "TVA", Icons::kIconDocument, When::kTVA},
          {3130, "Clôture", Icons::kIconDocument},
          {3139, "Immobilisations", Icons::kIconDocument, When::kBNC}}},
        {1700, "Impressions", When::kAlways,
         {{3910, "Droits perçus", Icons::kIconImpression},
          {3911, "Revenus", Icons::kIconImpression},
          {3912, "Charges", Icons::kIconImpression}}},
        {kSettingsSection, "Paramètres du groupe", When::kAlways,
         {{1901, "Préférences", Icons::kIconResources},
          {1902, "Devises", Icons::kIconResources},
          {3001, "Taux de TVA", Icons::kIconResources, When::kTVA},
          {1903, "Catégories", Icons::kIconResources},
          {1906, "Familles 2035", Icons::kIconResources},
          {3051, "Tiers", Icons::kIconResources},
          {3200, "Articles", Icons::kIconResources},
          {1908, "Couleurs", Icons::kIconResources}}},
    };
    return sections;
}

// An organisme other than 1 or 2, such as the default 0, satisfies neither kURSSAF nor kMDA. The
// final return is reached only by a value outside the enumeration.
bool Holds(When when, const GroupOptions& options) {
    switch (when) {
    case When::kAlways:
        return true;
    case When::kQuobi:
        return options.quobi;
    case When::kURSSAF:
        return options.organisme == kOrganismeURSSAF;
    case When::kMDA:
        return options.organisme == kOrganismeMDA;
    case When::kTVA:
        return options.tva;
    case When::kBNC:
        return options.bnc;
    }
    return false;
}

// Without a group the defaults stand, which leaves just the sections and entries marked kAlways.
GroupOptions ReadOptions(QLRUserPreferences* group) {
    GroupOptions options;
    if (group == nullptr)
        return options;
    QLRUserSiteMarchandPrefs site;
    group->GetSiteMarchandPrefs(site);
    QLRUserAuteurActivitePrefs activite;
    group->GetAuteurActivitePrefs(activite);
    options.quobi = site.quobi != 0;
    options.organisme = activite.organisme;
    options.tva = group->IsAuteurTvaRegime1();
    options.bnc = activite.HasBNCActivity();
    return options;
}

// A range of display ids, both ends included, with the id that the first of them maps to; the
// others keep their distance from the first.
struct Mapping {
    std::int16_t first;
    std::int16_t last;
    std::int16_t shown;
};

// The ranges do not overlap, so the order of the rows does not matter. Display 2103 falls in 2101
// to 2106 and gives 1201 + (2103 - 2101) = 1203.
constexpr Mapping kCompteToGroup[] = {
    {2001, 2001, 1001}, {2002, 2002, 1005}, {2101, 2106, 1201}, {2201, 2201, 1301}, {2300, 2300, 1500},
    {2400, 2400, 1600}, {2900, 2900, 1900}, {2902, 2902, 1903}, {2903, 2903, 1904}, {2905, 2905, 1907},
    {2920, 2920, 3000}, {2921, 2921, 3001}, {2922, 2922, 3051}, {3051, 3051, 3001},
};

}  // namespace

QLRMainWindowGroupeItem::QLRMainWindowGroupeItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view,
                                                 QLRUserPreferences* group)
    : QLRMainWindowDocumentItem(owner, view, qlr_item::kGroupe), mGroup(group) {
    // A null group is accepted: the item then has nothing to listen to and shows the unconditional
    // tree.
    if (group != nullptr)
        group->AddListener(this);
}

void QLRMainWindowGroupeItem::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                              void* parameter) {
    // The sender is compared too, so that a closing message from another broadcaster does not make
    // the item forget its own group.
    if (kind == qlr_user_message::kKind && number == qlr_user_message::kClosing && mGroup != nullptr &&
        &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        // The state has to be saved here, while the pointer is still set: a RemoveTree that comes
        // after this message finds no group and saves nothing.
        SaveTreeState(mGroup->GetPreferencesSet());
        mGroup->RemoveListener(this);
        mGroup = nullptr;
    }
    QLRMainWindowDocumentItem::ListenToMessage(broadcaster, kind, number, parameter);
}

QLRDisplayDocument QLRMainWindowGroupeItem::GetDocument() const {
    QLRDisplayDocument document;
    document.group = mGroup;
    return document;
}

// Answering true even for entry 0 keeps the main window from searching the sections itself; a 0
// simply expands nothing.
bool QLRMainWindowGroupeItem::GetSectionToExpand(std::int16_t displayId, std::int64_t& entryId) const {
    entryId = qlr_group_goto::SectionToExpand(displayId);
    return true;
}

std::int16_t QLRMainWindowGroupeItem::MapPreviousDisplay(std::int16_t previousItemId,
                                                         std::int16_t previousDisplayId) {
    for (const Mapping& mapping : kCompteToGroup)
        if (previousDisplayId >= mapping.first && previousDisplayId <= mapping.last)
            return static_cast<std::int16_t>(mapping.shown + (previousDisplayId - mapping.first));
    // A previous display of 0 means there was none, and falls through to the list of accounts.
    if (previousItemId == qlr_item::kGroupe && previousDisplayId != 0)
        return previousDisplayId;
    return qlr_display::kComptesList;
}

void QLRMainWindowGroupeItem::BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) {
    const GroupOptions options = ReadOptions(mGroup);
    bool first = true;
    // Every entry shows, built or not: an entry without a display empties the area.
    for (const Section& section : Sections()) {
        if (!Holds(section.when, options))
            continue;
        // A narrow space goes before the first section inserted and a wider one before each later
        // section. The flag changes only after an insertion, so a section left out does not count
        // as the first.
        mInserted.push_back(InsertSpace(first ? 2 : 10));
        first = false;
        const std::int64_t group = InsertGroup(0, section.id, section.title);
        // The references of spaces and sections are kept, not those of the entries: removing a
        // section takes its entries with it.
        mInserted.push_back(group);
        if (section.id == kSettingsSection)
            mSettingsSection = group;
        for (const Entry& entry : section.entries)
            if (Holds(entry.when, options))
                InsertEntry(group, entry.id, entry.title, entry.icon);
    }

    // The default expansion: everything closed, then the section 1000 opened, then the settings
    // section set as the window remembers it from the last group tree removed.
    if (mView != nullptr) {
        mView->SetAllExpanded(0, false);
        std::int64_t comptes = 0;
        std::int32_t line = 0;
        if (mView->FindByID(1000, comptes, line))
            mView->SetAllExpanded(comptes, true);
        if (mSettingsSection != 0)
            mView->SetItemExpanded(mSettingsSection, mOwner != nullptr && mOwner->IsGroupSettingsExpanded());
    }
    // Comes after the defaults so that the group's own record wins; without a readable record the
    // defaults remain.
    if (mGroup != nullptr)
        RestoreTreeState(mGroup->GetPreferencesSet());

    // Last, because showing a display expands and selects entries that must already be in the
    // tree.
    if (show && mOwner != nullptr)
        mOwner->ShowDisplay(MapPreviousDisplay(previousItemId, previousDisplayId), true);
}

void QLRMainWindowGroupeItem::RemoveTree() {
    // Read before the entries go, since the reference means nothing afterwards. The window keeps
    // this flag for the next group tree, apart from the state saved in the group.
    if (mOwner != nullptr && mView != nullptr && mSettingsSection != 0)
        mOwner->SetGroupSettingsExpanded(mView->IsItemExpanded(mSettingsSection));
    if (mGroup != nullptr)
        SaveTreeState(mGroup->GetPreferencesSet());
    // Taken by reference, because RemoveEntry sets each one to 0 as it removes it.
    for (std::int64_t& ref : mInserted)
        RemoveEntry(ref);
    mInserted.clear();
    mSettingsSection = 0;
}

// An id of 0 leaves the selection as it is.
void QLRMainWindowGroupeItem::RefreshEntries(std::int16_t, std::int64_t entryId) {
    if (entryId != 0 && mView != nullptr)
        mView->SelectByID(entryId);
}
