#pragma once
// The criterion of a detail filter: what makes a figure particular (these dates, this search,
// this category). The combined filter classes put a criterion first among their bases and hand it
// to their filter part; the VAT tests answer as the amount tests unless a criterion says more.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "model/records/OperationRecords.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CPResourceSet;
class QLRCompte;
class QLRUserPreferences;

// The name of a record of the set, empty when the set or the record is missing.
CPPString RecordName(CPResourceSet* set, std::int16_t id);

class QLRDetailFilterAddOn {
public:
    virtual ~QLRDetailFilterAddOn() = default;

    // Appends the criterion's words (", " first when the text is not empty).
    virtual void AppendDescription(CPPString& text) = 0;
    virtual bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) = 0;
    virtual bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                 std::uint32_t splitId, const SousOperation& split) = 0;
    virtual bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
        return AcceptOperation(compte, id, operation);
    }
    virtual bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                    std::uint32_t splitId, const SousOperation& split) {
        return AcceptSplitLine(compte, id, operation, splitId, split);
    }
};

// The operations whose reconciliation date (or date) lies between two days, inclusive; a first
// date of 0 means from the beginning.
class QLRDatesFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRDatesFilterAddOn(CPDate first, CPDate last) : mFirst(first), mLast(last) {}

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    CPDate GetFirstDate() const { return mFirst; }
    CPDate GetLastDate() const { return mLast; }

private:
    bool InRange(const Operation& operation) const;

    CPDate mFirst;
    CPDate mLast;
};

// A search: the operations and split lines a selection keeps. The criterion owns the selection
// (callers that keep theirs hand over a copy).
class QLRSelectionFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRSelectionFilterAddOn(ConstStringPtr name, Handle selection, const CPDataEncoding& encoding);
    ~QLRSelectionFilterAddOn() override;
    QLRSelectionFilterAddOn(const QLRSelectionFilterAddOn&) = delete;
    QLRSelectionFilterAddOn& operator=(const QLRSelectionFilterAddOn&) = delete;

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    // Whether the selection searches the split lines: the combined filters list them then.
    bool HasSplitLineCriterion() const { return mSplitLineCriterion; }

private:
    CPPString mName;
    Handle mSelection;
    CPDataEncoding mEncoding;
    bool mSplitLineCriterion;
};

// One category of the account, by id.
class QLRCompteCategorieFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRCompteCategorieFilterAddOn(QLRCompte& compte, std::int16_t categorie);

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    std::int16_t GetCategorie() const { return mCategorie; }

private:
    CPResourceSet* mCategories;
    std::int16_t mCategorie;
};

// One category of the group, matched in each account by its name, ignoring case and accents; id 0
// keeps what has no category. The name follows the group's category set.
class QLRUserCategorieFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserCategorieFilterAddOn(QLRUserPreferences& group, std::int16_t categorie);

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    bool Matches(QLRCompte& compte, std::uint16_t categorie);
    void ReadName();

    CPResourceSet* mCategories;
    std::int16_t mCategorie;
    CPPString mName;
};

// The group's categories that an account's category name stands for, by the group category
// criterion's rule: every one of that name, case and accents ignored. Names met are remembered
// until the group's categories change.
class QLRGroupCategoryNames : public CPListener {
public:
    explicit QLRGroupCategoryNames(CPResourceSet* categories);
    // Empty when the group has no such category.
    const std::vector<std::int16_t>& Find(ConstStringPtr name);
    CPResourceSet* GetCategories() const { return mCategories; }
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    CPResourceSet* mCategories;
    std::map<std::string, std::vector<std::int16_t>> mFound;
};

// The group's categories of one type (1 expense, 2 income, 3 savings; 0 every type), matched by
// name in each account as the category criterion matches; an operation without category never
// passes.
class QLRUserTypeOfCategorieFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRUserTypeOfCategorieFilterAddOn(QLRUserPreferences& group, std::uint8_t type);

    // The type's word in front of the text.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

private:
    bool Matches(QLRCompte& compte, std::uint16_t categorie);

    QLRGroupCategoryNames mCategories;
    std::uint8_t mType;
};

// The account's categories of one type (1 expense, 2 income, 3 savings; 0 every type); an operation
// or split line without category never passes. Adds nothing to the description.
class QLRCompteTypeOfCategorieFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRCompteTypeOfCategorieFilterAddOn(QLRCompte& compte, std::uint8_t type);

    void AppendDescription(CPPString&) override {}
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    std::uint8_t GetCategoryType() const { return mType; }

private:
    bool AcceptsCategorie(std::uint16_t categorie);

    CPResourceSet* mCategories;
    std::uint8_t mType;
};

// A stored filter's selection: the operations and split lines its mask keeps. The selection is
// built once, from the mask as it is when the criterion is made; a filter whose mask cannot be read
// or built keeps no selection and so passes nothing.
class QLRFiltreSelectionAddOn : public QLRDetailFilterAddOn {
public:
    ~QLRFiltreSelectionAddOn() override;
    QLRFiltreSelectionAddOn(const QLRFiltreSelectionAddOn&) = delete;
    QLRFiltreSelectionAddOn& operator=(const QLRFiltreSelectionAddOn&) = delete;

    // ", " and the filter's name; a filter that is gone leaves the ", " alone.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    bool HasSplitLineCriterion() const { return mSplitLineCriterion; }
    bool HasSelection() const { return mSelection != nullptr; }
    std::int16_t GetFiltre() const { return mFiltre; }

protected:
    // `build` makes the selection of the mask read from `filters`; false when it cannot.
    using SelectionBuilder = bool (*)(void* owner, const struct QLRSelectionMask& mask, Handle& selection,
                                      const CPDataEncoding& encoding);
    QLRFiltreSelectionAddOn(CPResourceSet* filters, std::int16_t filtre, SelectionBuilder build, void* owner);

private:
    CPResourceSet* mFilters;
    std::int16_t mFiltre;
    Handle mSelection = nullptr;
    CPDataEncoding mEncoding = CPDataEncoding::Native();
    bool mSplitLineCriterion = false;
};

// One filter of the account's filter sheets.
class QLRCompteFiltreFilterAddOn : public QLRFiltreSelectionAddOn {
public:
    QLRCompteFiltreFilterAddOn(QLRCompte& compte, std::int16_t filtre);
};

// One filter of the group's filter sheets, evaluated in the account of each operation.
class QLRUserFiltresFilterAddOn : public QLRFiltreSelectionAddOn {
public:
    QLRUserFiltresFilterAddOn(QLRUserPreferences& group, std::int16_t filtre);
};

// The group's categories under one node of a tree of the group (a budget line, a family; 0: under
// any node). An operation's category is matched by its name in the group as the category
// criterion matches; an operation without category, or whose category the group does not know,
// never passes.
class QLRUserCategoryTreeAddOn : public QLRDetailFilterAddOn {
public:
    // ", " and the node's name.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    std::int16_t GetNode() const { return mNode; }

protected:
    QLRUserCategoryTreeAddOn(CPResourceSet* tree, CPResourceSet* categories, std::int16_t node)
        : mTree(tree), mCategories(categories), mNode(node) {}

private:
    bool Matches(QLRCompte& compte, std::uint16_t categorie);

    CPResourceSet* mTree;
    QLRGroupCategoryNames mCategories;
    std::int16_t mNode;
};

// One budget line of the group (0: any budget line).
class QLRUserPosteAddOn : public QLRUserCategoryTreeAddOn {
public:
    QLRUserPosteAddOn(QLRUserPreferences& group, std::int16_t poste);
};

// One family of the group's categories (0: any family).
class QLRUserFamilleAddOn : public QLRUserCategoryTreeAddOn {
public:
    QLRUserFamilleAddOn(QLRUserPreferences& group, std::int16_t famille);
};
