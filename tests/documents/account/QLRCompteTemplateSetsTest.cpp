// The automatic and predefined operations of an account keep their split-line lists, their loan
// and their transfer mirror in step when they are renamed, copied, edited and removed.

#include "tests/documents/account/AccountTesting.h"

#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// An account that notes the mirror calls instead of reaching another account: each new mirror
// gets the next id from 50.
class MirrorRecordingCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;

    // Stands in for the work on the other account: it logs the request, hands out a mirror id when
    // there is none, and reports success, so a test sees exactly what the sets asked for.
    bool UpdateTransferMirror(ConstStringPtr, const OperationAuto*, OperationAuto& current, bool, bool) override {
        // Logged before an id is given, so a request for a new mirror reads "update 2 0" and one
        // for an existing mirror shows its id.
        calls.push_back("update " + std::to_string(current.virement) + " " + std::to_string(current.virementDestID));
        // The call is already in the list here, so a first call gives 51. Removals count too: a
        // "remove" followed by an "update" gives 52.
        if (current.virementDestID == 0)
            current.virementDestID = static_cast<std::uint16_t>(50 + calls.size());
        return true;
    }
    bool RemoveTransferMirror(ConstStringPtr, std::int16_t targetID, std::int16_t mirrorID, bool, bool) override {
        // Removals share the list with updates, so a test can check the order of the two as well
        // as their arguments.
        calls.push_back("remove " + std::to_string(targetID) + " " + std::to_string(mirrorID));
        return true;
    }

    // Clearing this list also restarts the mirror ids, as they are computed from its size.
    std::vector<std::string> calls;
};

// The dialogs, as each test scripts them; unscripted ones cancel.
class ScriptedEditors : public QLREditorServices {
public:
    // Registers itself for the whole process. The destructor sets the pointer back to null, so
    // that no later test reaches a destroyed object.
    ScriptedEditors() { SetEditorServices(this); }
    ~ScriptedEditors() override { SetEditorServices(nullptr); }

    bool EditOperationAutoDialog(QLRCompte*, StringPtr, OperationAuto& record, CPArray_T<std::int16_t>& splits,
                                 bool& hasLoan, PlacementEmprunt& loan) override {
        // An empty std::function tests as false, which gives the cancelled answer; calling it
        // would throw std::bad_function_call.
        return autoDialog ? autoDialog(record, splits, hasLoan, loan) : false;
    }
    bool EditOpPredefinieDialog(QLRCompte*, StringPtr, OpPredefinie& record,
                                CPArray_T<std::int16_t>& splits) override {
        return predDialog ? predDialog(record, splits) : false;
    }

    std::function<bool(OperationAuto&, CPArray_T<std::int16_t>&, bool&, PlacementEmprunt&)> autoDialog;
    std::function<bool(OpPredefinie&, CPArray_T<std::int16_t>&)> predDialog;
};

CPArray_T<std::int16_t> Ids(std::initializer_list<std::int16_t> ids) {
    CPArray_T<std::int16_t> array;
    for (std::int16_t id : ids)
        array.AddItem(id);
    return array;
}

// Copies the array into a vector so that whole lists can be compared in one expectation. CPArray_T
// counts from 1, hence the loop from 1 up to and including the count.
std::vector<std::int16_t> Items(const CPArray_T<std::int16_t>& array) {
    std::vector<std::int16_t> items;
    for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
        std::int16_t id = 0;
        array.GetItem(i, id);
        items.push_back(id);
    }
    return items;
}

// Each test works on a fresh account in a file of its own. The fixture keeps direct pointers to
// the sets of automatic operations, predefined operations and loans, so that tests change a record
// through its set and then look at the companions the account keeps beside it.
class TemplateSetsTest : public AccountTest {
protected:
    void SetUp() override {
        // The recording account takes the place of a plain one, so the transfers in these tests
        // need no second account.
        compte = std::make_unique<MirrorRecordingCompte>(&app, &group, Spec("Courant.cpt"), false);
        compte->Open(true, false, false);
        // These pointers come from the account and are not deleted here. They must not be used
        // once compte is gone.
        autos = compte->GetOpAutosSet();
        preds = compte->GetOpPredsSet();
        loans = compte->GetPlacementEmpruntSet();
    }

    // An automatic operation under id 12 named "Loyer", with split lines 3 and 4 and loan 5.
    OperationAuto AddLoyer(std::uint16_t virement = 0, std::uint16_t virementDestID = 0) {
        // The loan and the split list are stored before the operation that refers to them, so the
        // record is complete from the moment it is added.
        PlacementEmprunt loan;
        loan.montant = 1234.0;
        loans->Put(5, P("Loyer"), &loan, sizeof loan);
        // The list is filed under 12, the operation's own id; that shared id is what ties the two
        // together.
        compte->PutAutoSplits(12, P("Loyer"), Ids({3, 4}));
        OperationAuto automatic(12);
        automatic.placementEmpruntID = 5;
        automatic.virement = virement;
        automatic.virementDestID = virementDestID;
        CPPString name = P("Loyer");
        // Adding the record by itself asks for no mirror: the tests that follow find no call from
        // this step in the log.
        autos->Add(12, name, &automatic, sizeof automatic);
        return automatic;
    }

    // Reads the stored record again, so the expectations see what the set wrote and not a copy the
    // test still holds.
    OperationAuto ReadAuto(std::int16_t id) {
        OperationAuto automatic;
        autos->Get(id, &automatic, sizeof automatic);
        return automatic;
    }

    std::string Name(CPResourceSet* set, std::int16_t id) {
        Str255 name;
        return testing_pstring::Bytes(set->GetName(id, name));
    }

    std::vector<std::int16_t> AutoSplits(std::int16_t id) {
        CPArray_T<std::int16_t> splits;
        compte->GetAutoSplits(id, splits);
        return Items(splits);
    }

    // Declared before compte and therefore destroyed after it: the dialogs stay registered while
    // the account is being torn down.
    ScriptedEditors editors;
    std::unique_ptr<MirrorRecordingCompte> compte;
    CPResourceSet* autos = nullptr;
    CPResourceSet* preds = nullptr;
    CPResourceSet* loans = nullptr;
};

TEST_F(TemplateSetsTest, RecordsReadBackWithTheirOwnListID) {
    // The record is built with 99 but stored under 12. The id it is stored under wins, otherwise
    // the operation would point to a list that belongs to another.
    OperationAuto automatic(99);
    CPPString name = P("Loyer");
    autos->Add(12, name, &automatic, sizeof automatic);
    EXPECT_EQ(ReadAuto(12).sousOpsID, 12);
    OperationAuto fresh;
    // A record that was never stored gets its list id already when it is initialised, from the id
    // it is meant for.
    autos->InitRecord(14, &fresh);
    EXPECT_EQ(fresh.sousOpsID, 14);

    OpPredefinie pred(77);
    preds->Add(8, name, &pred, sizeof pred);
    // Reading into the same variable overwrites the 77, so the 8 checked below can come from the
    // set alone.
    preds->Get(8, &pred, sizeof pred);
    EXPECT_EQ(pred.sousOpsID, 8);
}

TEST_F(TemplateSetsTest, RenamingReachesTheListAndTheLoan) {
    AddLoyer();
    CPPString renamed = P("Loyer garage");
    // Just the operation is renamed here. The list follows through the shared id 12, the loan
    // through the placementEmpruntID of 5 in the record.
    autos->SetName(12, renamed);
    EXPECT_EQ(Name(compte->GetAutosSsOpsSet(), 12), "Loyer garage");
    EXPECT_EQ(Name(loans, 5), "Loyer garage");

    // Predefined operations keep their lists in a set apart from those of the automatic ones, and
    // this one has no loan to follow.
    compte->PutPredSplits(8, P("Courses"), Ids({3}));
    OpPredefinie pred(8);
    CPPString name = P("Courses");
    preds->Add(8, name, &pred, sizeof pred);
    CPPString other = P("March\x8E");
    preds->SetName(8, other);
    EXPECT_EQ(Name(compte->GetPredSsOpsSet(), 8), "March\x8E");
}

TEST_F(TemplateSetsTest, ACopyHasItsOwnListLoanAndMirror) {
    AddLoyer(2, 7);
    std::int16_t copyID = 0;
    CPPString name = P("Loyer");
    // With false the copy is made without a dialog; the new id comes back in copyID.
    ASSERT_TRUE(autos->Duplicate(12, name, false, &copyID, nullptr));
    ASSERT_NE(copyID, 12);
    const OperationAuto copy = ReadAuto(copyID);
    EXPECT_EQ(copy.sousOpsID, copyID);
    EXPECT_EQ(AutoSplits(copyID), (std::vector<std::int16_t>{3, 4}));
    // Shortening the source's list to one line shows whether the copy shares it: the copy must
    // still read 3 and 4.
    compte->PutAutoSplits(12, P("Loyer"), Ids({3}));
    EXPECT_EQ(AutoSplits(copyID), (std::vector<std::int16_t>{3, 4})) << "a list of its own";
    ASSERT_NE(copy.placementEmpruntID, 0);
    // A loan shared under id 5 would change or vanish for both operations at once, so the copy
    // needs another id with the same contents.
    EXPECT_NE(copy.placementEmpruntID, 5);
    PlacementEmprunt loan;
    ASSERT_TRUE(loans->SafeGet(static_cast<std::int16_t>(copy.placementEmpruntID), &loan, sizeof loan));
    EXPECT_DOUBLE_EQ(loan.montant, 1234.0);
    // The source's mirror id 7 is reset to 0 before the mirror is asked for. Had it been passed
    // on, two operations would drive the same mirror in account 2.
    EXPECT_EQ(compte->calls, (std::vector<std::string>{"update 2 0"})) << "never the source's mirror";
    // The first logged call gives 50 + 1, and the id set by the mirror call has to be in the
    // stored record, not just in the one passed along.
    EXPECT_EQ(copy.virementDestID, 51);
    EXPECT_EQ(ReadAuto(12).virementDestID, 7);

    // A copy through the framework's adding (a paste) gets its own list and loan too.
    OperationAuto pasted = ReadAuto(12);
    // The pasted record still carries list 12 and loan 5 from its source; adding it under 30 has
    // to replace both.
    autos->AddAt(12, 30, name, &pasted, sizeof pasted, nullptr);
    EXPECT_EQ(ReadAuto(30).sousOpsID, 30);
    // One line and not two, because the source's list was shortened above and the paste copies it
    // as it stands now.
    EXPECT_EQ(AutoSplits(30), (std::vector<std::int16_t>{3}));
    EXPECT_NE(ReadAuto(30).placementEmpruntID, 5);
    EXPECT_NE(ReadAuto(30).placementEmpruntID, copy.placementEmpruntID);

    compte->PutPredSplits(8, P("Courses"), Ids({3, 4}));
    OpPredefinie pred(8);
    CPPString predName = P("Courses");
    preds->Add(8, predName, &pred, sizeof pred);
    std::int16_t predCopy = 0;
    ASSERT_TRUE(preds->Duplicate(8, predName, false, &predCopy, nullptr));
    CPArray_T<std::int16_t> splits;
    ASSERT_TRUE(compte->GetPredSplits(predCopy, splits));
    EXPECT_EQ(Items(splits), (std::vector<std::int16_t>{3, 4}));
    // The name "Courses" is already taken by list 8. Lists are told apart by id, so neither is
    // renamed or replaced.
    compte->PutPredSplits(40, P("Courses"), Ids({1}));
    EXPECT_EQ(Name(compte->GetPredSsOpsSet(), 40), "Courses") << "lists may share a name";
    EXPECT_EQ(Name(compte->GetPredSsOpsSet(), 8), "Courses");
}

TEST_F(TemplateSetsTest, ACancelledCopyOrEditWritesNothing) {
    AddLoyer(2, 7);
    // Counts taken before the attempts would reveal a half-made copy or a loan left behind.
    const std::int32_t count = autos->CountResources();
    const std::int32_t loanCount = loans->CountResources();
    std::int16_t copyID = 0;
    CPPString name = P("Loyer");
    // With true the copy goes through the dialog, and no script is set, so it is cancelled. The
    // copy must not exist before the dialog is confirmed.
    EXPECT_FALSE(autos->Duplicate(12, name, true, &copyID, nullptr));
    EXPECT_FALSE(autos->EditRecord(12, name, nullptr));
    EXPECT_EQ(autos->CountResources(), count);
    EXPECT_EQ(loans->CountResources(), loanCount);
    EXPECT_EQ(AutoSplits(12), (std::vector<std::int16_t>{3, 4}));
    EXPECT_EQ(ReadAuto(12).virementDestID, 7);
    // A cancelled dialog must not reach the other account either, so neither an update nor a
    // removal is logged.
    EXPECT_TRUE(compte->calls.empty());
}

TEST_F(TemplateSetsTest, EditingWritesTheListTheLoanAndMovesTheMirror) {
    AddLoyer(2, 7);
    editors.autoDialog = [](OperationAuto& record, CPArray_T<std::int16_t>& splits, bool& hasLoan,
                            PlacementEmprunt& loan) {
        // The dialog has to receive the stored list and loan. The ASSERT_TRUE on EditRecord shows
        // that this script really ran, as an unscripted dialog answers false.
        EXPECT_EQ(Items(splits), (std::vector<std::int16_t>{3, 4}));
        EXPECT_TRUE(hasLoan);
        EXPECT_DOUBLE_EQ(loan.montant, 1234.0);
        splits.AddItem(6);
        loan.montant = 999.0;
        record.virement = 9;  // another destination
        return true;
    };
    CPPString name = P("Loyer");
    ASSERT_TRUE(autos->EditRecord(12, name, nullptr));
    EXPECT_EQ(AutoSplits(12), (std::vector<std::int16_t>{3, 4, 6}));
    PlacementEmprunt loan;
    // The changed loan is written back under its old id 5, so the operation's reference to it
    // stays valid.
    loans->Get(5, &loan, sizeof loan);
    EXPECT_DOUBLE_EQ(loan.montant, 999.0);
    // The removal uses the old pair, account 2 and mirror 7, though the record already says 9. The
    // update then starts from 0, since mirror 7 means nothing in account 9.
    EXPECT_EQ(compte->calls, (std::vector<std::string>{"remove 2 7", "update 9 0"}))
        << "the former mirror goes before the new one is made";
    EXPECT_EQ(ReadAuto(12).virementDestID, 52);

    // Emptying the log leaves the next expectation with the calls of the second edit alone.
    compte->calls.clear();
    editors.autoDialog = [](OperationAuto& record, CPArray_T<std::int16_t>&, bool&, PlacementEmprunt&) {
        record.virement = 0;
        return true;
    };
    ASSERT_TRUE(autos->EditRecord(12, name, nullptr));
    EXPECT_EQ(compte->calls, (std::vector<std::string>{"remove 9 52"})) << "no destination: only removed";
    // The mirror id is cleared along with the destination; a leftover 52 would point to a mirror
    // that was removed.
    EXPECT_EQ(ReadAuto(12).virementDestID, 0);

    // A new loan gets an id of its own.
    OperationAuto plain(20);
    CPPString plainName = P("Assurance");
    autos->Add(20, plainName, &plain, sizeof plain);
    editors.autoDialog = [](OperationAuto&, CPArray_T<std::int16_t>&, bool& hasLoan, PlacementEmprunt&) {
        // Operation 20 was added without a loan, so the dialog opens without one. Ticking it there
        // must create the loan, store it and put its id in the record.
        EXPECT_FALSE(hasLoan);
        hasLoan = true;
        return true;
    };
    ASSERT_TRUE(autos->EditRecord(20, plainName, nullptr));
    const std::uint16_t loanID = ReadAuto(20).placementEmpruntID;
    ASSERT_NE(loanID, 0);
    EXPECT_NE(loanID, 5);
    EXPECT_EQ(Name(loans, static_cast<std::int16_t>(loanID)), "Assurance");

    OpPredefinie pred(8);
    preds->Add(8, name, &pred, sizeof pred);
    // Predefined operation 8 has no list yet. The dialog starts from an empty one, so adding 3
    // leaves exactly that line, and the edit creates the list.
    editors.predDialog = [](OpPredefinie&, CPArray_T<std::int16_t>& splits) {
        splits.AddItem(3);
        return true;
    };
    ASSERT_TRUE(preds->EditRecord(8, name, nullptr));
    CPArray_T<std::int16_t> splits;
    ASSERT_TRUE(compte->GetPredSplits(8, splits));
    EXPECT_EQ(Items(splits), (std::vector<std::int16_t>{3}));
}

TEST_F(TemplateSetsTest, RemovalTakesTheCompanionsAndLeavesThePredefinedSplitLines) {
    AddLoyer(2, 7);
    SousOpPredefinie line;
    CPPString lineName = P("Frais");
    compte->GetSsOpPredsSet()->Add(3, lineName, &line, sizeof line);
    std::vector<std::uint32_t> positions;
    // Two operations differ in their automatic id alone. The one made from 13 is the check that
    // removing 12 does not touch the others.
    for (std::uint16_t automatique : {12, 13}) {
        Operation operation = MakeOperation("Loyer", -100.0);
        operation.automatique = automatique;
        operation.categorie = 4;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        positions.push_back(position);
    }
    autos->RemoveResource(12, autos->IndexOf(12));
    EXPECT_FALSE(autos->Exists(12));
    EXPECT_FALSE(compte->GetAutosSsOpsSet()->Exists(12));
    EXPECT_FALSE(loans->Exists(5));
    EXPECT_TRUE(compte->GetSsOpPredsSet()->Exists(3));
    Operation made;
    compte->GetOperation(positions[0], made);
    // The operation already made stays in the account and loses its link, so it does not refer to
    // an id that may be given out again.
    EXPECT_EQ(made.automatique, 0);
    EXPECT_EQ(made.categorie, 4) << "otherwise unchanged";
    compte->GetOperation(positions[1], made);
    EXPECT_EQ(made.automatique, 13);
    // The mirror in account 2 goes with the operation, by a single removal and no update.
    EXPECT_EQ(compte->calls, (std::vector<std::string>{"remove 2 7"}));

    compte->PutPredSplits(8, P("Courses"), Ids({3}));
    OpPredefinie pred(8);
    // The operation is named "Frais" and its list "Courses": the removal has to find the list by
    // id 8, not by name.
    preds->Add(8, lineName, &pred, sizeof pred);
    preds->RemoveResource(8, preds->IndexOf(8));
    EXPECT_FALSE(compte->GetPredSsOpsSet()->Exists(8));
    EXPECT_TRUE(compte->GetSsOpPredsSet()->Exists(3));
}

}  // namespace
