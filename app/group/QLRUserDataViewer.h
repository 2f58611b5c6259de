#pragma once
// The base of the lists of group records: a record viewer on the group document that carries the
// records' creations, modifications and deletions into the group's accounts (each list says what
// that means for one account and one record), offers "Mettre à jour les comptes…" (9051) and
// "Catégories associées" (9052) when its options say so, and goes with the group.
//
// The provider of the lists whose records a group resource handler serves hands the record
// commands to the handler.

#include "app/group/QLRUserResourceHandler.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "model/viewers/QLRDataViewer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct CPFileSpec;
class QLRCompte;
class QLRUserPreferences;

using QLRRecordNames = std::vector<CPPString>;
using QLRComptesFiles = CPArray_T<CPFileSpec>;

class QLRUserDataViewer : public QLRDataViewer, public CPLifeDependant, public CPLifeControler {
public:
    // `updatesComptes` switches 9051 on and carries the changes into the accounts. The three
    // numbers are the records of the page setup, the sort and the column header.
    QLRUserDataViewer(QLRUserPreferences* group, bool updatesComptes, std::int16_t pageSetupID,
                      std::int16_t sortID, std::int16_t columnHeaderID);
    ~QLRUserDataViewer() override;

    QLRUserPreferences* GetUserPreferences() const { return mGroup; }

    // 9051 with a selection and the update option; 9052 with one row and the associated
    // categories; what the viewer does not take, the current group.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    bool NewRecord() override;
    bool EditRecords(const CPRecordIDs& ids) override;
    // Each record's copies leave the accounts once the record has left the group, so that a
    // refused or cancelled deletion changes no account.
    bool DeleteRecords(const CPRecordIDs& ids) override;

    virtual void UpdateAccounts();
    virtual void UpdateAccountsWith(const CPRecordIDs& ids, const QLRRecordNames& names, bool create,
                                    bool overwrite);
    // For each account, opened for the time of its step when it was closed.
    virtual void UpdateRecordsInAccounts(const CPRecordIDs& ids, const QLRRecordNames& names,
                                         const QLRComptesFiles& files, bool create, bool overwrite);
    virtual void UpdateRecordInAccounts(std::int16_t id, ConstStringPtr name, const QLRComptesFiles& files,
                                        bool create, bool overwrite);
    virtual void UpdateAccountRecord(std::int16_t id, ConstStringPtr name, QLRCompte& compte, bool create,
                                     bool overwrite) = 0;
    virtual void RenameInAccounts(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName,
                                  const QLRComptesFiles& files);
    virtual void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName,
                                 QLRCompte& compte) = 0;
    virtual void DeleteFromAccounts(const QLRRecordNames& names);
    virtual void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) = 0;
    // 9052: nothing here.
    virtual void ChooseCategories(std::int32_t command);
    virtual void GetRecordName(std::int16_t id, StringPtr name) = 0;

    // The i-th name is the i-th record's.
    void GetRecordNames(const CPRecordIDs& ids, QLRRecordNames& names);
    // Run first when the viewer goes, while it is whole: the group may delete it before its host.
    void SetDeletionHandler(std::function<void()> handler) { mOnDeletion = std::move(handler); }

protected:
    // A rename of the lists whose records the accounts keep copies of: the new name asked (item 1
    // of the list's strings `texts`), the same name exactly changing nothing; onto another
    // record's name, whether to join them (item 2); then whether to carry the new name into the
    // accounts. The provider renames the group's record at the record's index.
    bool RenameWithAccounts(std::int16_t id, CPResourceSet& set, std::int16_t texts,
                            CPDataViewerDataProvider& provider);
    // In an account's set: the record of the old name takes the new one, or, when another record
    // bears it, `join` (old record, bearer); nothing without such a record or for the same name.
    static void RenameInCompteSet(CPResourceSet* set, ConstStringPtr oldName, ConstStringPtr newName,
                                  const std::function<void(std::int16_t, std::int16_t)>& join);
    // The account's record of that name goes when its set lets it go.
    static void DeleteFromCompteSet(CPResourceSet* set, ConstStringPtr name);

private:
    template <typename Each>
    void EachCompte(const QLRComptesFiles& files, Each each);

    QLRUserPreferences* mGroup;  // not owned
    std::function<void()> mOnDeletion;
};

// A list whose records the accounts keep no copies of: nothing reaches the accounts.
class QLRUserPlainListe : public QLRUserDataViewer {
public:
    QLRUserPlainListe(QLRUserPreferences* group, std::int16_t pageSetupID, std::int16_t sortID,
                      std::int16_t columnHeaderID)
        : QLRUserDataViewer(group, false, pageSetupID, sortID, columnHeaderID) {}

    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    void GetRecordName(std::int16_t, StringPtr name) override { name[0] = 0; }
};

// The descriptor and the provider of a list over one set, made before the viewer and gone after it.
template <typename Structure, typename Provider>
struct QLRUserListeParts_T {
    explicit QLRUserListeParts_T(CPResourceSet* set) : mListStructure(set), mListProvider(set, &mListStructure) {}

    Structure mListStructure;
    Provider mListProvider;
};

// Modify, delete, rename and merge go to the handler.
class QLRUserDataViewerResourceHandlerProvider : public CPDataViewerResourceProvider {
public:
    // Neither is owned.
    QLRUserDataViewerResourceHandlerProvider(QLRUserResourceHandler* handler, CPDataStructure* structure);

    bool EditRecord(std::int32_t index) override;
    bool DeleteRecord(std::int32_t index) override;
    bool RenameRecord(std::int32_t index, ConstStringPtr name) override;
    // The records at those positions, in that order.
    virtual bool MergeRecords(const std::vector<std::int32_t>& indexes);

    QLRUserResourceHandler* GetHandler() const { return mHandler; }

private:
    std::int16_t IDAt(std::int32_t index);

    QLRUserResourceHandler* mHandler;
};
