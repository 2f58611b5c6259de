#pragma once
// The label fields of the operation and split-line dialogs, which propose the labels of the
// account's earlier operations (or split lines) beginning with what was typed, and fill the rest
// of the dialog from the one shown. Three characters at least; case does not count, accents do.

#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPArray.h"
#include "model/records/OperationRecords.h"

#include <cstdint>

class QLRCompte;
class QLRCompteOperationDialog;
class QLRCompteSsOperationDialog;

// One proposed label: the latest operation carrying it and how many others carry it too.
struct QLROpLibItem {
    unsigned char libelle[100] = {};
    CPDate date = 0;
    std::int64_t count = 0;
    std::uint32_t operationID = 0;
};

struct QLRSousOpLibItem {
    unsigned char libelle[100] = {};
    CPDate date = 0;
    std::int64_t count = 0;
    std::uint32_t operationID = 0;
    std::uint32_t sousOperationID = 0;
};

// Fewer typed characters propose nothing.
constexpr int kMinimumCompletionLength = 3;

// The entries of the account's operations whose label begins with `prefix`: one per label,
// the latest first, the more frequent first between equal dates. False when there is none.
bool FindOperationLabels(QLRCompte& compte, ConstStringPtr prefix, CPArray_T<QLROpLibItem>& entries);
// The same over the split lines, the more frequent first, then the latest.
bool FindSousOperationLabels(QLRCompte& compte, ConstStringPtr prefix, CPArray_T<QLRSousOpLibItem>& entries);

class QLROpLibelleTextItem : public CPDialogAutoTextItem {
public:
    QLROpLibelleTextItem(QLRCompteOperationDialog* dialog, std::int16_t index, QLRCompte& compte);

    // On or off; switching on keeps a copy of the record the dialog was filled from.
    void SetCompletion(bool on, bool clear, const Operation& operation);
    void SetSavedOperation(const Operation& operation) { mSaved = operation; }

    bool FindCompletions(ConstStringPtr prefix) override;
    std::int16_t CountCompletions() override { return static_cast<std::int16_t>(mEntries.GetCount()); }
    void GetCompletion(std::int16_t n, StringPtr text) override;
    // The dialog as the record had it, then the typed text.
    void ShowPrefix() override;
    // The dialog from the entry's operation, then its label.
    void ShowCompletion(std::int16_t n) override;

private:
    QLRCompteOperationDialog* mOwner;
    QLRCompte& mCompte;
    CPArray_T<QLROpLibItem> mEntries;
    Operation mSaved;
};

class QLRSsOpLibelleTextItem : public CPDialogAutoTextItem {
public:
    QLRSsOpLibelleTextItem(QLRCompteSsOperationDialog* dialog, std::int16_t index, QLRCompte& compte);

    void SetCompletion(bool on, bool clear, const Operation& parent, const SousOperation& split);
    void SetSavedRecords(const Operation& parent, const SousOperation& split);

    bool FindCompletions(ConstStringPtr prefix) override;
    std::int16_t CountCompletions() override { return static_cast<std::int16_t>(mEntries.GetCount()); }
    void GetCompletion(std::int16_t n, StringPtr text) override;
    void ShowPrefix() override;
    void ShowCompletion(std::int16_t n) override;

private:
    QLRCompteSsOperationDialog* mOwner;
    QLRCompte& mCompte;
    CPArray_T<QLRSousOpLibItem> mEntries;
    Operation mSavedParent;
    SousOperation mSavedSplit;
};
