#pragma once
// Data structures of selection masks and of the group's filters: every criterion of a stored
// mask as a field, so that masks can be listed, exchanged and scripted. Field 1 is the mask's
// name; the record argument of the get and set operations points to the mask's 16-bit id.
//
// Each get reads the mask from its set with its own lists and frees them afterwards; each set
// writes the whole mask back. A list criterion shows as the names of its records joined by ",".

#include "framework/storage/describe/CPDataStructure.h"
#include "model/records/SelectionMask.h"

#include <cstdint>

class CPResourceSet;

class QLRSelectionDataStructure : public CPResourceStructure {
public:
    static constexpr std::int16_t kFieldCount = 39;
    static constexpr std::int16_t kNameList = 379;

    // The set of masks, then the sets the lists name their records in. A linked set may be
    // null: its list then reads empty and cannot be set.
    QLRSelectionDataStructure(CPResourceSet* masks, CPResourceSet* categories, CPResourceSet* affectations,
                              CPResourceSet* modes, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                              CPResourceSet* affaires);
    // The first `fieldCount` fields (at most 40, the filter's sheet last).
    QLRSelectionDataStructure(CPResourceSet* masks, CPResourceSet* categories, CPResourceSet* affectations,
                              CPResourceSet* modes, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                              CPResourceSet* affaires, std::int16_t fieldCount);

    ~QLRSelectionDataStructure() override;
    QLRSelectionDataStructure(const QLRSelectionDataStructure&) = delete;
    QLRSelectionDataStructure& operator=(const QLRSelectionDataStructure&) = delete;

    // A mask id the set lacks throws the bare code 1; a number text that does not parse, the
    // bare code 9 (through SetFieldText), before anything changes.
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    // Fields set one after the other on the same mask (an import) build on the mask as set, not
    // as it reads back from a set that keeps masks in a stored form: a row set in parts (its
    // mode before its values) would not survive the steps between. Once the set holds another
    // mask than the one written, it is read again.
    void SetFieldData(void* record, std::int16_t n, const void* data) override;
    // The months read as all twelve letters, which their 12-byte field would cut to eleven.
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;

protected:
    // Fields 2 to 39, when the structure has them.
    bool IsMaskField(std::int16_t n);
    static std::int16_t IDOf(const void* record);

private:
    // The set a list field names its records in; false for a field that is no list.
    bool LinkedSetOf(OSType key, CPResourceSet*& set) const;

    // The mask last set, and how the set gave it back then.
    struct Pending {
        std::int16_t id = 0;
        QLRSelectionMask written;
        QLRSelectionMask stored;
    };
    void ForgetPending();

    Pending* mPending = nullptr;
    CPResourceSet* mCategories;    // not owned, nor the others
    CPResourceSet* mAffectations;
    CPResourceSet* mModes;
    CPResourceSet* mTauxTVA;
    CPResourceSet* mTiers;
    CPResourceSet* mAffaires;
};

// The group's filters: the mask fields and the filter sheet each filter is filed under.
class QLRFilterDataStructure : public QLRSelectionDataStructure {
public:
    static constexpr std::int16_t kFieldCount = 40;
    static constexpr std::int16_t kSheetField = 40;

    // The sheets' set holds the tree whose sub-items are the filters.
    QLRFilterDataStructure(CPResourceSet* filters, CPResourceSet* sheets, CPResourceSet* categories,
                           CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tauxTVA,
                           CPResourceSet* tiers, CPResourceSet* affaires);

    void GetFieldName(std::int16_t n, StringPtr name) override;
    // The sheet: its name, empty when none holds the filter. Setting the name of a sheet makes
    // the filter that sheet's first sub-item; another name changes nothing.
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;

private:
    CPResourceSet* mSheets;  // not owned
};
