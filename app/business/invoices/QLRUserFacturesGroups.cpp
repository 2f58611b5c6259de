// The invoice list's groups under its first sort key: group rows, collapsing into the hidden
// rows, the remembered states of groups, and what a group row says and sums.

#include "app/business/invoices/QLRUserFactures.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/ListKeys.h"
#include "model/records/OperationRecords.h"

#include <iterator>

namespace {

namespace group_key = invoice_group_kind;

// String list ids and item numbers in those lists. They are looked up in pairs by GetGroupLabel
// and GroupRecordName, so an item number means nothing outside its own list.
constexpr std::int16_t kDocumentKinds = 600;
constexpr std::int16_t kFactureTitle = 11;
constexpr std::int16_t kBonLivraisonTitle = 9;
constexpr std::int16_t kDevisTitle = 1;
constexpr std::int16_t kListTexts = 636;
constexpr std::int16_t kSoldeeTitle = 39;
constexpr std::int16_t kSetTexts = 272;
constexpr std::int16_t kNoRecord = 2;

// What a group of dates says, by period class (Mac Roman); "^1" is the year.
constexpr const char* kPeriodLabels[] = {
    "Sans date",          "Ann\x8E" "e ^1",        "Ann\x8E" "e pr\x8E" "c\x8E" "dente", "",
    "Ces derniers mois",  "Le dernier mois",      "Ces derniers jours",                 "Hier",
    "Aujourd'hui",        "Demain",               "Les prochains jours",                "Le prochain mois",
    "Les prochains mois", "L'an prochain",        "Ann\x8E" "e ^1",
};

// Takes the highest-numbered reminder that has a date, without comparing the dates. With relance1
// and relance2 set and relance3 zero, the answer is relance2; with none set it is 0.
CPDate LastReminder(const FactureHeader& header) {
    return header.relance3 != 0 ? header.relance3 : header.relance2 != 0 ? header.relance2 : header.relance1;
}

// The date a date key groups by; false for the other keys.
bool KeyDate(std::uint16_t key, const FactureHeader& header, CPDate& date) {
    // This switch alone decides which keys count as dates, for SameGroup as for GetGroupLabel. A
    // key added here is at once grouped by period and labelled by period. On false, the caller's
    // date is left as it was.
    switch (key) {
    case group_key::kDocumentDate:
        date = header.GetDocumentDate();
        return true;
    case group_key::kDateDevis:
        date = header.date_devis;
        return true;
    case group_key::kDateLivraison:
        date = header.date_bl;
        return true;
    case group_key::kDateFacture:
        date = header.date;
        return true;
    case group_key::kCreation:
        date = header.header.creation;
        return true;
    case group_key::kModification:
        date = header.header.modification;
        return true;
    case group_key::kEcheance:
        date = header.echeance;
        return true;
    case group_key::kDerniereRelance:
        // No reminder yet is the group "Sans date".
        date = LastReminder(header);
        return true;
    default:
        return false;
    }
}

// The field an other key groups by.
std::uint32_t KeyField(std::uint16_t key, const FactureHeader& header) {
    // Each field is widened to 32 bits so that one comparison serves all keys. A key without a
    // case gives 0 for every document, which SameGroup would read as one single group; KeyGroups
    // is where keys that must not group are refused.
    switch (key) {
    case group_key::kClient:
        return header.client;
    case group_key::kEtat:
        return header.etat;
    case group_key::kSoldee:
        return header.soldee;
    case group_key::kRelances:
        return header.relances;
    case group_key::kMode:
        return header.mode;
    case group_key::kCompte:
        return header.compte;
    case group_key::kMois:
        return header.mois;
    case group_key::kAffaire:
        return header.affaire;
    case group_key::kDevise:
        return header.devise;
    case group_key::kAffectation:
        return header.affectation;
    default:
        return 0;
    }
}

// An id of 0, a missing set and an id no longer in the set all give the same stock text, so a
// group row still has something to show after its record was deleted. The null test must stay
// ahead of Exists.
void GroupRecordName(CPResourceSet* set, std::uint16_t id, StringPtr text) {
    if (id != 0 && set != nullptr && set->Exists(static_cast<std::int16_t>(id)))
        set->GetName(static_cast<std::int16_t>(id), text);
    else
        CPPString::FromStringList(kSetTexts, kNoRecord).CopyTo(text);
}

}  // namespace

bool QLRUserFactures::KeyGroups(std::uint16_t key) {
    // Sort keys start at 1, so 0 groups nothing, and neither does a key beyond kLast. A new sort
    // key up to kLast groups by default, and needs a case in KeyDate or KeyField unless it is
    // listed here.
    switch (key) {
    case 2: case 3: case 5: case 8: case 10: case 12: case 16: case 24: case 25: case 27: case 28: case 29:
        return false;
    default:
        return key >= 1 && key <= group_key::kLast;
    }
}

bool QLRUserFactures::SameGroup(std::uint16_t key, const FactureHeader& a, const FactureHeader& b) {
    CPDate dateA = 0;
    CPDate dateB = 0;
    // Both calls get the same key and so answer alike: the field comparison below is reached only
    // by keys that are not dates. Two different dates are still one group when they fall in the
    // same class.
    if (KeyDate(key, a, dateA) && KeyDate(key, b, dateB))
        return SameDateClass(dateA, dateB);
    return KeyField(key, a) == KeyField(key, b);
}

// Finds the items again by content, because inserting and removing group rows shifts the indexes.
// An item that is no longer in the visible rows, such as a document of a collapsed group, drops
// out of the selection.
void QLRUserFactures::RestoreSelection(const std::vector<FacturesDataItem>& items) {
    if (mView == nullptr)
        return;
    std::vector<std::uint32_t> rows;
    for (std::uint32_t n = 1; n <= CountRows(); ++n) {
        FacturesDataItem row;
        mRows.GetItem(n, row);
        for (const FacturesDataItem& item : items)
            if (row.Equals(item)) {
                rows.push_back(n);
                // One match is enough: going on could list the same row twice if the items held a
                // duplicate.
                break;
            }
    }
    mView->SetSelectedRows(rows);
}

// Any document of the group will do as position, since the state is built from the first sort key
// and that document's header. A state already stored for the group is replaced, otherwise one is
// added. This relies on Equals matching the group whatever the expanded flag, as does the lookup
// in BuildGroups.
void QLRUserFactures::StoreGroupState(std::uint32_t position, bool expanded) {
    FactureHeader header;
    GetUserPreferences().ReadFactureHeader(position, header);
    QLRFacturesGroupPref state;
    state.FromFacture(mPrefs.classement1, header, expanded ? 1 : 0);
    for (std::uint32_t n = 1; n <= mGroupStates.GetCount(); ++n) {
        QLRFacturesGroupPref stored;
        mGroupStates.GetItem(n, stored);
        if (stored.Equals(state)) {
            mGroupStates.SetItem(n, state);
            return;
        }
    }
    mGroupStates.AddItem(state);
}

bool QLRUserFactures::SetGrouped(bool on) {
    const bool was = mPrefs.regroupement != 0;
    if (was == on)
        return was;
    if (on)
        BuildGroups();
    else
        RemoveGroups();
    // Set after the rows have changed, so anything that asks IsGrouped while they are being
    // rebuilt still gets the former state.
    mPrefs.regroupement = on ? 1 : 0;
    return was;
}

// A group is a run of neighbouring documents that SameGroup accepts, so the rows must already be
// sorted by the first key. They must also hold no group rows: hidden rows are emptied first, and
// documents of a collapsed group would be lost with them. Documents of clients 4, 4, 7 become
// group, 4, 4, group, 7.
void QLRUserFactures::BuildGroups() {
    // Taken before any row moves, while the view's indexes still match the rows.
    const std::vector<FacturesDataItem> selection = SelectedItems();
    mHidden.RemoveAll();
    const std::uint16_t key = mPrefs.classement1;
    if (KeyGroups(key)) {
        CPStackArrayLoad batch(mRows);
        QLRUserPreferences& group = GetUserPreferences();
        FactureHeader previous;
        bool started = false;
        std::uint32_t n = 1;
        while (n <= mRows.GetCount()) {
            FacturesDataItem row;
            mRows.GetItem(n, row);
            if (row.type != FacturesDataItem::kDocument) {
                ++n;
                continue;
            }
            FactureHeader header;
            group.ReadFactureHeader(row.id, header);
            // Each document is compared with the one just before it, so previous moves along with
            // the run.
            if (started && SameGroup(key, previous, header)) {
                previous = header;
                ++n;
                continue;
            }
            started = true;
            previous = header;
            QLRFacturesGroupPref state;
            state.FromFacture(key, header, 1);
            // A group with no remembered state starts expanded.
            std::uint8_t expanded = 1;
            for (std::uint32_t k = 1; k <= mGroupStates.GetCount(); ++k) {
                QLRFacturesGroupPref stored;
                mGroupStates.GetItem(k, stored);
                if (stored.Equals(state))
                    expanded = stored.extended;
            }
            FacturesDataItem head;
            head.type = FacturesDataItem::kGroup;
            // The group takes the position of its first document as its identity: FindGroupRow,
            // the hidden copy and the label all go by it.
            head.id = row.id;
            head.expanded = expanded;
            mRows.InsertItemAt(n, head);
            ++n;
            // Now n is on the group's first document again. The next turn compares it with itself,
            // finds the same group and steps past it, so no second group row is made.
            if (expanded != 0)
                continue;
            // The hidden rows are a series of blocks, each a copy of the group row followed by its
            // documents. Expanding and summing both depend on the copy coming first.
            mHidden.AddItem(head);
            // The group's documents go to the hidden rows, in their order.
            mHidden.AddItem(row);
            // Removing a row brings the next one to the same index, so n stays put here and in the
            // loop below. It ends on the first document of the next group, or past the end.
            mRows.RemoveItemAt(n);
            while (n <= mRows.GetCount()) {
                FacturesDataItem next;
                mRows.GetItem(n, next);
                if (next.type != FacturesDataItem::kDocument)
                    break;
                FactureHeader nextHeader;
                group.ReadFactureHeader(next.id, nextHeader);
                if (!SameGroup(key, previous, nextHeader))
                    break;
                previous = nextHeader;
                mHidden.AddItem(next);
                mRows.RemoveItemAt(n);
            }
        }
    }
    RestoreSelection(selection);
}

void QLRUserFactures::RemoveGroups() {
    const std::vector<FacturesDataItem> selection = SelectedItems();
    {
        // The inner scope ends the batch on the rows before RestoreSelection hands new indexes to
        // the view.
        CPStackArrayLoad batch(mRows);
        std::uint32_t n = 1;
        while (n <= mRows.GetCount()) {
            FacturesDataItem row;
            mRows.GetItem(n, row);
            if (row.type != FacturesDataItem::kGroup) {
                ++n;
                continue;
            }
            // A collapsed group must give its documents back before its row goes, or they would
            // leave the list with it. Nothing is remembered, so the stored states survive for the
            // next BuildGroups.
            if (row.expanded == 0)
                ExpandGroup(n, false);
            // The group's first document slides into index n, so n is not advanced.
            mRows.RemoveItemAt(n);
        }
        mHidden.RemoveAll();
    }
    RestoreSelection(selection);
}

// Moves the group's block from the hidden rows to just under its row. Without remember, the row
// keeps its collapsed flag although its documents are visible again; ExpandAllGroups and
// ApplyGroupStates use that to carry the flags through a save.
void QLRUserFactures::ExpandGroup(std::uint32_t index, bool remember) {
    FacturesDataItem row;
    mRows.GetItem(index, row);
    if (row.type != FacturesDataItem::kGroup || row.expanded != 0)
        return;
    CPStackArrayLoad batch(mRows);
    if (remember) {
        row.expanded = 1;
        mRows.SetItem(index, row);
    }
    for (std::uint32_t h = 1; h <= mHidden.GetCount(); ++h) {
        FacturesDataItem hidden;
        mHidden.GetItem(h, hidden);
        if (hidden.type != FacturesDataItem::kGroup || hidden.id != row.id)
            continue;
        // Once the copy of the group row is gone, h is on the block's first document, and stays
        // there as each one is moved out. For a group at row 3, they land at rows 4, 5 and so on,
        // in their former order.
        mHidden.RemoveItemAt(h);
        std::uint32_t at = index + 1;
        while (h <= mHidden.GetCount()) {
            FacturesDataItem moved;
            mHidden.GetItem(h, moved);
            if (moved.type == FacturesDataItem::kGroup)
                break;
            mRows.InsertItemAt(at++, moved);
            mHidden.RemoveItemAt(h);
        }
        break;
    }
    // The state is stored from the first document now under the group row. The test on the index
    // covers a group row that is last, with nothing beneath it.
    if (remember && index < CountRows()) {
        FacturesDataItem first;
        mRows.GetItem(index + 1, first);
        if (first.type == FacturesDataItem::kDocument)
            StoreGroupState(first.id, true);
    }
}

// Without remember, this is meant for a row already flagged collapsed whose documents are still
// visible, as after ExpandAllGroups. The flag is then neither checked nor changed, so calling it
// on an expanded row would hide the documents under a row still marked expanded.
void QLRUserFactures::CollapseGroup(std::uint32_t index, bool remember) {
    FacturesDataItem row;
    mRows.GetItem(index, row);
    if (row.type != FacturesDataItem::kGroup || (remember && row.expanded == 0))
        return;
    CPStackArrayLoad batch(mRows);
    // The copy goes in before the documents, which opens the block that ExpandGroup and
    // GetGroupTotals look for.
    mHidden.AddItem(row);
    if (remember) {
        row.expanded = 0;
        mRows.SetItem(index, row);
        StoreGroupState(row.id, false);
    }
    // Rows are 1-based, so index + 1 exists as long as index is below the count. The row under the
    // group is taken each time until another group row, or the end, is reached.
    while (index < mRows.GetCount()) {
        FacturesDataItem next;
        mRows.GetItem(index + 1, next);
        if (next.type == FacturesDataItem::kGroup)
            break;
        mHidden.AddItem(next);
        mRows.RemoveItemAt(index + 1);
    }
}

void QLRUserFactures::ExpandAllGroups() {
    CPStackArrayLoad batch(mRows);
    // The count is read anew each turn because expanding adds rows; the documents just inserted
    // are passed over as n advances. A second call finds no hidden blocks left and changes
    // nothing.
    for (std::uint32_t n = 1; n <= mRows.GetCount(); ++n) {
        FacturesDataItem row;
        mRows.GetItem(n, row);
        if (row.type == FacturesDataItem::kGroup && row.expanded == 0)
            ExpandGroup(n, false);
    }
}

// The counterpart of ExpandAllGroups: it expects every group's documents to be visible, with the
// flags telling which groups were collapsed.
void QLRUserFactures::ApplyGroupStates() {
    const std::vector<FacturesDataItem> selection = SelectedItems();
    {
        CPStackArrayLoad batch(mRows);
        for (std::uint32_t n = 1; n <= mRows.GetCount(); ++n) {
            FacturesDataItem row;
            mRows.GetItem(n, row);
            if (row.type != FacturesDataItem::kGroup)
                continue;
            StoreGroupState(row.id, row.expanded != 0);
            // Collapsing removes only rows after n, so the next turn lands on the following group
            // row.
            if (row.expanded == 0)
                CollapseGroup(n, false);
        }
    }
    RestoreSelection(selection);
}

// Only the document that heads the group is matched; the position of another member is not found,
// and index is then left untouched.
bool QLRUserFactures::FindGroupRow(std::uint32_t position, std::uint32_t& index) const {
    for (std::uint32_t n = 1; n <= mRows.GetCount(); ++n) {
        FacturesDataItem row;
        mRows.GetItem(n, row);
        if (row.type == FacturesDataItem::kGroup && row.id == position) {
            index = n;
            return true;
        }
    }
    return false;
}

void QLRUserFactures::GetGroupLabel(const FacturesDataItem& row, StringPtr text) {
    // Cases below that have nothing to say, such as unsettled documents or an unknown state, leave
    // this empty text in place.
    text[0] = 0;
    if (row.type != FacturesDataItem::kGroup)
        return;
    QLRUserPreferences& group = GetUserPreferences();
    FactureHeader header;
    group.ReadFactureHeader(row.id, header);
    const std::uint16_t key = mPrefs.classement1;
    CPDate date = 0;
    if (KeyDate(key, header, date)) {
        const std::uint8_t period = GetDateClass(date);
        // A class beyond the table gives an empty label instead of reading past its end. The year
        // replaces "^1" where the label has it: class 1 with a date in 2019 reads "Année 2019".
        // The other labels are unaffected.
        CPPString label = CPPString::FromCString(period < std::size(kPeriodLabels) ? kPeriodLabels[period] : "");
        Str255 year;
        NumToPString(GetCPDateYear(date), year);
        ReplaceParam(label.GetPtr(), 1, year);
        label.CopyTo(text);
        return;
    }
    switch (key) {
    case group_key::kClient:
        GroupRecordName(group.GetTiersSet(), header.client, text);
        break;
    case group_key::kEtat: {
        const std::int16_t item = header.etat == FactureHeader::kFacture        ? kFactureTitle
                                  : header.etat == FactureHeader::kBonLivraison ? kBonLivraisonTitle
                                  : header.etat == FactureHeader::kDevis        ? kDevisTitle
                                                                                : 0;
        if (item != 0)
            CPPString::FromStringList(kDocumentKinds, item).CopyTo(text);
        break;
    }
    case group_key::kSoldee:
        if (header.soldee != 0)
            CPPString::FromStringList(kListTexts, kSoldeeTitle).CopyTo(text);
        break;
    case group_key::kRelances:
        NumToPString(header.relances, text);
        break;
    case group_key::kMode:
        GroupRecordName(group.GetModesSet(), header.mode, text);
        break;
    case group_key::kCompte:
        // An entry is named by its account's file: the heading reads the account's name.
        GroupRecordName(group.GetComptesSet(), header.compte, text);
        WithoutCptExtension(text).CopyTo(text);
        break;
    case group_key::kAffaire:
        GroupRecordName(group.GetAffairesSet(), header.affaire, text);
        break;
    case group_key::kAffectation:
        GroupRecordName(group.GetAffectationsSet(), header.affectation, text);
        break;
    case group_key::kMois: {
        // Documents without an accounting month have no name to show.
        if (header.mois == 0)
            break;
        CPPString label;
        Str255 part;
        GetMonthName(header.mois, part);
        label += part;
        label += CPPString::FromCString(" ").GetPtr();
        // The year is worked out from the month together with the invoice date of the document
        // heading the group.
        NumToPString(YearOfAttributionMonth(header.mois, header.date), part);
        label += part;
        label.CopyTo(text);
        break;
    }
    case group_key::kDevise:
        group.GetDeviseName(header.devise, text);
        break;
    default:
        break;
    }
}

void QLRUserFactures::GetGroupTotals(std::uint32_t index, double& totalHT, double& totalTVA, double& totalTTC) {
    totalHT = totalTVA = totalTTC = 0;
    FacturesDataItem row;
    if (index < 1 || index > CountRows())
        return;
    mRows.GetItem(index, row);
    if (row.type != FacturesDataItem::kGroup)
        return;
    // A collapsed group's documents follow its copy among the hidden rows.
    const CPArray* rows = &mRows;
    std::uint32_t from = index + 1;
    // The hidden copy decides where the documents are, not the row's expanded flag, so the sums
    // stay right while a row flagged collapsed has its documents visible. A copy found at hidden
    // row 4 starts the sum at hidden row 5; with none found, it starts just under the group row.
    for (std::uint32_t h = 1; h <= mHidden.GetCount(); ++h) {
        FacturesDataItem hidden;
        mHidden.GetItem(h, hidden);
        if (hidden.type == FacturesDataItem::kGroup && hidden.id == row.id) {
            rows = &mHidden;
            from = h + 1;
            break;
        }
    }
    QLRUserPreferences& group = GetUserPreferences();
    // The sum runs to the next group row or the end of the array, in either array. Every
    // document's header is read again on each call, so the cost grows with the size of the group.
    for (std::uint32_t n = from; n <= rows->GetCount(); ++n) {
        FacturesDataItem item;
        rows->GetItem(n, &item);
        if (item.type == FacturesDataItem::kGroup)
            break;
        FactureHeader header;
        group.ReadFactureHeader(item.id, header);
        totalHT += header.total_ht;
        totalTVA += header.total_tva;
        totalTTC += header.total_ttc;
    }
}
