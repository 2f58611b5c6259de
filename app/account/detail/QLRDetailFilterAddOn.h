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

class CPResourceSet;
class QLRCompte;
class QLRUserPreferences;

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

// The group's categories of one type (1 expense, 2 income, 3 savings; 0 every type), matched by
// name in each account; an operation without category never passes.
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

    CPResourceSet* mCategories;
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
