/*
 * Answers an account's service calls from members that a test can fill and inspect directly.
 * Record lists go through sets that share one encoded storage, and the getters hand out the sets'
 * addresses, so a caller's change is seen at once by the test. Operations and their splits live in
 * two maps, which the First and Next calls walk by key through two private helpers. A walk starts
 * with a First call, whose position is then passed to each Next call. ConverterOf supplies the
 * typed sets with their records' conversion functions, here and in the group's lists.
 */
#pragma once
// An account for the tests of the descriptors: its sets in a big-endian storage, as a document
// file keeps them, with the records' own converters, and its operations and split lines in memory.

#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"
#include "tests/framework/storage/sets/SetsTesting.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>

namespace testing_compte {

// T must offer both functions under these names, since their addresses make the pair; a record
// type lacking either fails to compile where its set is declared.
template <typename T>
CPRecordConverter_T<T> ConverterOf() {
    return {&T::ConvertToStorage, &T::ConvertFromStorage};
}

// The sets live as long as the account; operations and split lines are kept by id, in id order,
// and their ids stand for their positions.
class FakeCompte : public QLRCompteServices {
public:
    // The id is handed out first, then the operation's id is written into the caller's own record
    // before the copy is kept, so the caller sees both. The link has 16 bits: operation 65537
    // would be stored as 1.
    void AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& splitID) override {
        splitID = mNextSplitID++;
        split.operation = static_cast<std::uint16_t>(operationID);
        splits[splitID] = split;
    }
    // Assigning through the index also adds the operation when the id is not there yet.
    void ChangeOperation(std::uint32_t operationID, const Operation& operation) override {
        operations[operationID] = operation;
    }
    void ChangeSousOperation(std::uint32_t, const SousOperation& split, std::uint32_t splitID) override {
        splits[splitID] = split;
    }
    // The operation's splits stay in their own map; erasing an unknown id does nothing.
    void DeleteOperation(std::uint32_t operationID) override { operations.erase(operationID); }
    void DeleteSousOperation(std::uint32_t, std::uint32_t splitID) override { splits.erase(splitID); }

    // As the account does, the walks' positions are the keys of what they find.
    bool FirstOperation(Operation& operation, std::int32_t& position) override {
        return TakeOperation(operations.begin(), operation, position);
    }
    // The search is for the first key above the position, so the walk goes on even if the
    // operation found last was deleted meanwhile. With ids 1, 4 and 9, position 4 gives 9, and
    // position 9 gives the end.
    bool NextOperation(Operation& operation, std::int32_t& position) override {
        return TakeOperation(operations.upper_bound(static_cast<std::uint32_t>(position)), operation, position);
    }
    bool FirstSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) override {
        return TakeSplit(splits.begin(), operation, splitID, position);
    }
    bool NextSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) override {
        return TakeSplit(splits.upper_bound(static_cast<std::uint32_t>(position)), operation, splitID, position);
    }
    // An unknown id throws std::out_of_range here and in GetSousOperation, instead of adding an
    // empty record as the index operator would.
    void GetOperation(std::uint32_t operationID, Operation& operation) override {
        operation = operations.at(operationID);
    }
    void GetSousOperation(std::uint32_t splitID, SousOperation& split) override { split = splits.at(splitID); }

    CPResourceSet* GetAffaires() override { return &affaires; }
    CPResourceSet* GetAffectations() override { return &affectations; }
    CPResourceSet* GetCategories() override { return &categories; }
    CPResourceSet* GetChequiers() override { return &chequiers; }
    CPResourceSet* GetDestinations() override { return &destinations; }
    CPResourceSet* GetDico() override { return &dico; }
    CPResourceSet* GetModes() override { return &modes; }
    CPResourceSet* GetOpsAuto() override { return &opsAuto; }
    CPResourceSet* GetOpsAutoSousOps() override { return &opsAutoSousOps; }
    CPResourceSet* GetOpsPred() override { return &opsPred; }
    CPResourceSet* GetOpsPredSousOps() override { return &opsPredSousOps; }
    CPResourceSet* GetSousOpsPred() override { return &sousOpsPred; }
    CPResourceSet* GetTauxTVA() override { return &tauxTVA; }
    CPResourceSet* GetTiers() override { return &tiers; }
    CPResourceSet* GetTitres() override { return &titres; }
    // The copy takes the length byte and the characters after it, so text needs room for the
    // name's length plus one.
    StringPtr GetName(StringPtr text) override {
        std::memcpy(text, static_cast<ConstStringPtr>(name), name.Length() + 1u);
        return text;
    }
    void GetDefaultValues(QLRCompteDefaultValues& values) override { values = defaultValues; }

    // The account's name (Mac Roman) and what its new operations start from.
    CPPString name;
    QLRCompteDefaultValues defaultValues;

    // Must stay declared before the sets: members are built in order and destroyed in reverse, so
    // the storage outlives the sets that hold its address.
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<UserAffaire> affaires{&storage, FourCC("AFFA"), ConverterOf<UserAffaire>()};
    CPResourceSet_T<Affectation> affectations{&storage, FourCC("AFFE"), ConverterOf<Affectation>()};
    CPResourceSet_T<Categorie> categories{&storage, FourCC("CATE"), ConverterOf<Categorie>()};
    CPResourceSet_T<Chequier> chequiers{&storage, FourCC("CHQS"), ConverterOf<Chequier>()};
    CPResourceSet_T<CompteTarget> destinations{&storage, FourCC("DEST"), ConverterOf<CompteTarget>()};
    CPResourceSet dico{&storage, FourCC("DICO"), 0};
    CPResourceSet_T<Mode> modes{&storage, FourCC("MODE"), ConverterOf<Mode>()};
    CPResourceSet_T<OperationAuto> opsAuto{&storage, FourCC("AUTO"), ConverterOf<OperationAuto>()};
    CPResourceSet opsAutoSousOps{&storage, FourCC("SOPA"), CPResourceSet::kVariableSize};
    CPResourceSet_T<OpPredefinie> opsPred{&storage, FourCC("PDEF"), ConverterOf<OpPredefinie>()};
    CPResourceSet opsPredSousOps{&storage, FourCC("SOPP"), CPResourceSet::kVariableSize};
    CPResourceSet_T<SousOpPredefinie> sousOpsPred{&storage, FourCC("SPDF"), ConverterOf<SousOpPredefinie>()};
    CPResourceSet_T<TauxTVA> tauxTVA{&storage, FourCC("TVA "), ConverterOf<TauxTVA>()};
    // Names of third parties only: one byte per record.
    CPResourceSet tiers{&storage, FourCC("TIER"), 1};
    CPResourceSet_T<Titre> titres{&storage, FourCC("TITR"), ConverterOf<Titre>()};

    std::map<std::uint32_t, Operation> operations;
    // A test that puts splits here itself does not advance mNextSplitID, so it should pick ids
    // that AddSousOperation will not hand out later.
    std::map<std::uint32_t, SousOperation> splits;

private:
    // At the end of the map both outputs are left as they were and the result is false.
    bool TakeOperation(std::map<std::uint32_t, Operation>::iterator at, Operation& operation, std::int32_t& position) {
        if (at == operations.end())
            return false;
        operation = at->second;
        position = static_cast<std::int32_t>(at->first);
        return true;
    }
    // Skips the splits of other operations from the given place on. Both sides are compared as 16
    // bits because that is how AddSousOperation stores the link. With splits 1, 2 and 3 of
    // operations 3, 5 and 3, a walk of operation 3 gives 1, then 3, then false.
    bool TakeSplit(std::map<std::uint32_t, SousOperation>::iterator at, const Operation& operation,
                   std::uint32_t& splitID, std::int32_t& position) {
        for (; at != splits.end(); ++at) {
            if (at->second.operation == static_cast<std::uint16_t>(operation.header.dataID)) {
                splitID = at->first;
                position = static_cast<std::int32_t>(at->first);
                return true;
            }
        }
        return false;
    }

    // Goes up with each added split and is not lowered by deletions, so a deleted split's id is
    // not given to a later one. The first id is 1.
    std::uint32_t mNextSplitID = 1;
};

}  // namespace testing_compte
