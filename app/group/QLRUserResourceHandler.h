#pragma once
// What the group's lists and analyses do to the records of one group set: sort, modify, rename,
// merge and delete them, and tie them to the same-named records of each account (the group record
// of an operation's category, allocation or payment mode, and the copy of a group record into an
// account). The lists mix a handler in and hand it their record commands.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>

class CPResourceSet;
class QLRCompte;
class QLRUserPreferences;
struct Operation;
struct SousOperation;

class QLRUserResourceHandler {
public:
    explicit QLRUserResourceHandler(QLRUserPreferences* group) : mGroup(group) {}
    virtual ~QLRUserResourceHandler() = default;
    QLRUserResourceHandler(const QLRUserResourceHandler&) = delete;
    QLRUserResourceHandler& operator=(const QLRUserResourceHandler&) = delete;

    QLRUserPreferences* GetUserPreferences() const { return mGroup; }

    virtual CPResourceSet* GetResourceSet() = 0;
    virtual CPResourceSet* GetCompteResourceSet(QLRCompte& compte) = 0;
    virtual std::int16_t GetOperationResourceId(QLRCompte& compte, const Operation& operation) = 0;
    virtual std::int16_t GetSousOperationResourceId(QLRCompte& compte, const Operation& operation,
                                                    const SousOperation& sousOperation) = 0;
    // The group record of the same name as the account's record the operation names; 0 for none.
    virtual std::int16_t FindForOperation(QLRCompte& compte, const Operation& operation);
    virtual std::int16_t FindForSousOperation(QLRCompte& compte, const Operation& operation,
                                              const SousOperation& sousOperation);
    virtual StringPtr GetTitle(StringPtr text);
    virtual StringPtr GetListTitle(StringPtr text);
    // "Trier les " and the set's title.
    virtual StringPtr GetSortCommandText(StringPtr text);
    virtual void OpenPreferences() = 0;
    virtual void Sort();
    virtual bool Modify(std::int16_t id);
    virtual bool Rename(std::int16_t id, ConstStringPtr newName);
    virtual bool Merge(const CPArray_T<std::int16_t>& ids);
    virtual bool Delete(std::int16_t id);
    virtual bool ExistsInGroup(QLRCompte& compte, std::int16_t compteID);
    // Rewrites the account's record of the same name (false), else adds one (true).
    virtual bool CopyToSet(std::int16_t groupID, QLRCompte& compte);

private:
    QLRUserPreferences* mGroup;  // not owned
};

// The categories, allocations, payment modes, third parties and business cases of the group:
// their group operations, their messages (string lists 354, 355, 356, 611 and 609) and their page
// of the group's preferences.
class QLRUserSharedListHandler : public QLRUserResourceHandler {
public:
    // How one of the three lists is used and changed in the group.
    struct Traits {
        CPResourceSet* (QLRCompte::*compteSet)();
        std::uint16_t Operation::*operationField;
        std::uint16_t SousOperation::*sousOperationField;  // null: the split lines name none
        bool (QLRUserPreferences::*isUsed)(std::int16_t, StringPtr);
        void (QLRUserPreferences::*replace)(std::int16_t, std::int16_t);
        void (QLRUserPreferences::*rename)(std::int16_t, ConstStringPtr);
        std::int16_t prefsPage;
        std::int16_t texts;
    };

    QLRUserSharedListHandler(QLRUserPreferences* group, CPResourceSet* set, const Traits& traits);

    const Traits& GetTraits() const { return mTraits; }

    CPResourceSet* GetResourceSet() override { return mSet; }
    CPResourceSet* GetCompteResourceSet(QLRCompte& compte) override;
    std::int16_t GetOperationResourceId(QLRCompte& compte, const Operation& operation) override;
    std::int16_t GetSousOperationResourceId(QLRCompte& compte, const Operation& operation,
                                            const SousOperation& sousOperation) override;
    // The group's preferences on the list's page.
    void OpenPreferences() override;
    // An empty name, or a cancelled prompt, changes nothing. A name another record bears merges
    // the two, in the group and its open accounts.
    bool Rename(std::int16_t id, ConstStringPtr newName) override;
    // The records chosen are merged into one the user picks.
    bool Merge(const CPArray_T<std::int16_t>& ids) override;
    // A record in use is refused with the name of what uses it; else the user confirms.
    bool Delete(std::int16_t id) override;

protected:
    // One merged record: the group's own records name the kept one, then the record goes.
    virtual void MergeInto(std::int16_t id, std::int16_t kept);

private:
    CPResourceSet* mSet;  // not owned
    Traits mTraits;
};

class QLRUserCategorieHandler : public QLRUserSharedListHandler {
public:
    explicit QLRUserCategorieHandler(QLRUserPreferences* group);
    QLRUserCategorieHandler(QLRUserPreferences* group, CPResourceSet* set);
};

class QLRUserAffectationHandler : public QLRUserSharedListHandler {
public:
    explicit QLRUserAffectationHandler(QLRUserPreferences* group);
    QLRUserAffectationHandler(QLRUserPreferences* group, CPResourceSet* set);
};

class QLRUserModeHandler : public QLRUserSharedListHandler {
public:
    explicit QLRUserModeHandler(QLRUserPreferences* group);
    QLRUserModeHandler(QLRUserPreferences* group, CPResourceSet* set);
};

// The third parties, of the group's set or of one of its kind sets.
class QLRUserTiersHandler : public QLRUserSharedListHandler {
public:
    explicit QLRUserTiersHandler(QLRUserPreferences* group);
    QLRUserTiersHandler(QLRUserPreferences* group, CPResourceSet* set);
};

class QLRUserAffairesHandler : public QLRUserSharedListHandler {
public:
    explicit QLRUserAffairesHandler(QLRUserPreferences* group);
    QLRUserAffairesHandler(QLRUserPreferences* group, CPResourceSet* set);
};

// A merge carried into the accounts: each merged record takes the kept one's name, which the group
// turns into a merge of the two in its own records and in every open account, so that the merged
// operations stay counted by the analyses.
template <typename Handler>
class QLRUserMergingByName_T : public Handler {
public:
    using Handler::Handler;

protected:
    void MergeInto(std::int16_t id, std::int16_t kept) override {
        Str255 name{};
        this->GetResourceSet()->GetName(kept, name);
        (this->GetUserPreferences()->*this->GetTraits().rename)(id, name);
    }
};
