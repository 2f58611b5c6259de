/*
 * Proposes earlier labels while one is being typed, and refills the owning dialog from the
 * operation or split line behind the proposal shown. FindCompletions walks the whole account and
 * collects one entry per label; the list is kept in label order while CountLabel adds to it, then
 * sorted again for display. GetCompletion and ShowCompletion take a 1-based rank in that list and
 * read the record again through the position saved in the entry. ShowPrefix goes back to the saved
 * record, so that record has to be set before completion is used.
 */
#include "app/account/editing/QLROpLibelleTextItem.h"

#include "app/account/editing/QLRCompteOperationDialog.h"
#include "app/account/editing/QLRCompteSsOperationDialog.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>

namespace {

constexpr int kLibelleLabelLength = 99;

// Case does not count, accents do.
bool BeginsWith(ConstStringPtr label, ConstStringPtr prefix) {
    // Byte 0 of a Pascal string is its length. A shorter label cannot match, and the substring
    // below needs as many characters as the prefix has.
    if (label[0] < prefix[0])
        return false;
    const CPPString head = CPPString::FromSubstring(label, 1, prefix[0]);
    return EqualPStringsWithOptions(head, prefix, false, true);
}

template <typename Entry>
int CompareLabels(const Entry& key, const Entry& element, std::uint32_t, void*) {
    // BinarySearch and InsertSorted must both use this one order, or a label already in the list
    // could be missed and entered twice.
    return ComparePStrings(key.libelle, element.libelle);
}

// One more operation carrying the label: the entry of that exact label counts it and takes its
// date and ids when it is as recent or more, else a new entry goes in at its place.
template <typename Entry, typename Take>
void CountLabel(CPArray_T<Entry>& entries, ConstStringPtr label, CPDate date, Take take) {
    Entry key;
    // Cut to 99 characters, which fill the 100 bytes of libelle together with the length byte.
    // Longer labels that share their first 99 characters are counted as one.
    CopyPString(key.libelle, label, kLibelleLabelLength);
    std::uint32_t index = 0;
    bool found = false;
    if (entries.BinarySearch(key, nullptr, &CompareLabels<Entry>, index, found) && found) {
        Entry entry;
        entries.GetItem(index, entry);
        // A new entry starts at 0, so this counts the further occurrences: a label met three times
        // ends at 2.
        ++entry.count;
        // Between equal dates the one met later in the walk wins.
        if (date >= entry.date) {
            entry.date = date;
            take(entry);
        }
        entries.SetItem(index, entry);
        return;
    }
    key.date = date;
    take(key);
    entries.InsertSorted(key, nullptr, &CompareLabels<Entry>);
}

// A negative result puts a first. On the same date, a count of 5 comes before a count of 2.
int LatestFirst(const QLROpLibItem& a, const QLROpLibItem& b, std::uint32_t, void*) {
    if (a.date != b.date)
        return a.date > b.date ? -1 : 1;
    if (a.count != b.count)
        return a.count > b.count ? -1 : 1;
    return 0;
}

int FrequentFirst(const QLRSousOpLibItem& a, const QLRSousOpLibItem& b, std::uint32_t, void*) {
    if (a.count != b.count)
        return a.count > b.count ? -1 : 1;
    if (a.date != b.date)
        return a.date > b.date ? -1 : 1;
    return 0;
}

}  // namespace

bool FindOperationLabels(QLRCompte& compte, ConstStringPtr prefix, CPArray_T<QLROpLibItem>& entries) {
    // Emptied before the length test, so that a prefix that is too short also clears the proposals
    // of the previous search.
    entries.RemoveAll();
    if (prefix[0] < kMinimumCompletionLength)
        return false;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        if (!BeginsWith(operation.libelle, prefix))
            continue;
        // The position left by FirstOperation or NextOperation is the key that GetOperation is
        // given later to read the record again.
        CountLabel(entries, operation.libelle, operation.date,
                   [position](QLROpLibItem& entry) { entry.operationID = position; });
    }
    // This gives up the label order CountLabel searches by, so it can only come after the whole
    // walk.
    entries.Sort(nullptr, &LatestFirst);
    return entries.GetCount() != 0;
}

bool FindSousOperationLabels(QLRCompte& compte, ConstStringPtr prefix, CPArray_T<QLRSousOpLibItem>& entries) {
    entries.RemoveAll();
    if (prefix[0] < kMinimumCompletionLength)
        return false;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        if (operation.sousOpsNbr < 1)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition)) {
            if (!BeginsWith(split.libelle, prefix))
                continue;
            // A split line is dated by its parent operation. Both positions are kept because
            // ShowCompletion loads the parent along with the line.
            CountLabel(entries, split.libelle, operation.date, [position, splitPosition](QLRSousOpLibItem& entry) {
                entry.operationID = position;
                entry.sousOperationID = splitPosition;
            });
        }
    }
    entries.Sort(nullptr, &FrequentFirst);
    return entries.GetCount() != 0;
}

// ---- The operation's label --------------------------------------------------------------------------

QLROpLibelleTextItem::QLROpLibelleTextItem(QLRCompteOperationDialog* dialog, std::int16_t index, QLRCompte& compte)
    : CPDialogAutoTextItem(dialog, index, nullptr, false, static_cast<std::int16_t>(kLibelleLabelLength)),
      mOwner(dialog), mCompte(compte) {
    // Completion stays off until SetCompletion turns it on with a record to go back to.
    SetAutoComplete(false, false);
}

void QLROpLibelleTextItem::SetCompletion(bool on, bool clear, const Operation& operation) {
    if (on)
        mSaved = operation;
    SetAutoComplete(on, clear);
}

bool QLROpLibelleTextItem::FindCompletions(ConstStringPtr prefix) {
    CPDialogAutoTextItem::FindCompletions(prefix);
    // With completion off the list is emptied too, so CountCompletions gives 0 and no earlier
    // proposal can be picked.
    if (!IsAutoComplete()) {
        mEntries.RemoveAll();
        return false;
    }
    return FindOperationLabels(mCompte, prefix, mEntries);
}

void QLROpLibelleTextItem::GetCompletion(std::int16_t n, StringPtr text) {
    // Set before the range check, so that an n outside the list gives an empty string.
    text[0] = 0;
    if (n < 1 || n > CountCompletions())
        return;
    QLROpLibItem entry;
    mEntries.GetItem(static_cast<std::uint32_t>(n), entry);
    Operation operation;
    mCompte.GetOperation(entry.operationID, operation);
    CopyPString(text, operation.libelle, kLibelleLabelLength);
}

void QLROpLibelleTextItem::ShowPrefix() {
    // The reload comes before the base call, so that the typed text is put back over the saved
    // record's label.
    mOwner->LoadOperation(mSaved, true, false, nullptr, false);
    CPDialogAutoTextItem::ShowPrefix();
}

void QLROpLibelleTextItem::ShowCompletion(std::int16_t n) {
    if (n < 1 || n > CountCompletions())
        return;
    QLROpLibItem entry;
    mEntries.GetItem(static_cast<std::uint32_t>(n), entry);
    Operation operation;
    // This is a local copy: the fields reset below keep their values in the account's own
    // operation.
    mCompte.GetOperation(entry.operationID, operation);
    // What made the earlier operation reconciled or a transfer is its own.
    operation.status = 1;
    operation.datePointe = 0;
    operation.releve[0] = 0;
    operation.virementId = 0;
    operation.virementKey = 0;
    operation.virementTargetKey = 0;
    operation.noCheque[0] = 0;
    mOwner->LoadOperation(operation, true, false, nullptr, false);
    CPDialogAutoTextItem::ShowCompletion(n);
}

// ---- The split line's label -------------------------------------------------------------------------

QLRSsOpLibelleTextItem::QLRSsOpLibelleTextItem(QLRCompteSsOperationDialog* dialog, std::int16_t index,
                                               QLRCompte& compte)
    : CPDialogAutoTextItem(dialog, index, nullptr, false, static_cast<std::int16_t>(kLibelleLabelLength)),
      mOwner(dialog), mCompte(compte) {
    SetAutoComplete(false, false);
}

void QLRSsOpLibelleTextItem::SetCompletion(bool on, bool clear, const Operation& parent, const SousOperation& split) {
    if (on)
        SetSavedRecords(parent, split);
    SetAutoComplete(on, clear);
}

void QLRSsOpLibelleTextItem::SetSavedRecords(const Operation& parent, const SousOperation& split) {
    mSavedParent = parent;
    mSavedSplit = split;
}

bool QLRSsOpLibelleTextItem::FindCompletions(ConstStringPtr prefix) {
    CPDialogAutoTextItem::FindCompletions(prefix);
    if (!IsAutoComplete()) {
        mEntries.RemoveAll();
        return false;
    }
    return FindSousOperationLabels(mCompte, prefix, mEntries);
}

void QLRSsOpLibelleTextItem::GetCompletion(std::int16_t n, StringPtr text) {
    text[0] = 0;
    if (n < 1 || n > CountCompletions())
        return;
    QLRSousOpLibItem entry;
    mEntries.GetItem(static_cast<std::uint32_t>(n), entry);
    SousOperation split;
    mCompte.GetSousOperation(entry.sousOperationID, split);
    CopyPString(text, split.libelle, kLibelleLabelLength);
}

void QLRSsOpLibelleTextItem::ShowPrefix() {
    mOwner->LoadSplitLine(mSavedParent, mSavedSplit, true);
    CPDialogAutoTextItem::ShowPrefix();
}

void QLRSsOpLibelleTextItem::ShowCompletion(std::int16_t n) {
    if (n < 1 || n > CountCompletions())
        return;
    QLRSousOpLibItem entry;
    mEntries.GetItem(static_cast<std::uint32_t>(n), entry);
    Operation parent;
    mCompte.GetOperation(entry.operationID, parent);
    SousOperation split;
    mCompte.GetSousOperation(entry.sousOperationID, split);
    // The line is loaded with the parent it was found under; mSavedParent only serves ShowPrefix.
    mOwner->LoadSplitLine(parent, split, true);
    CPDialogAutoTextItem::ShowCompletion(n);
}
