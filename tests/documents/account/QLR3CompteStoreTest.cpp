// The operation store over a real account file: numbering, the lock date, the messages and their
// records, the deleted slots, and what a reopened account finds.

#include "tests/documents/account/AccountTesting.h"

#include "model/objects/DocumentModelObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace testing_account;

// Expected text for every refused position, whichever call was given it. Compared byte for byte,
// with è as the Mac Roman 0x8F.
const std::string kStoreDamaged = "1 Probl\x8Fme de lecture du compte !";

// Each test starts with a new, empty "Courant.cpt" held open in compte. The helpers act on
// whichever account compte points to, which lets a test swap in another one and use them
// unchanged.
class StoreTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // Reads the file from disk while the account is still open, so comparisons show what has
    // really been written and not what the account remembers.
    ByteVector File() const { return ReadBytes(Path("Courant.cpt")); }
    // The range must lie inside the file: nothing checks it, and an offset past the end would
    // build iterators outside the vector.
    ByteVector FileAt(std::size_t offset, std::size_t length) const {
        const ByteVector bytes = File();
        return ByteVector(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }
    // Passing false lets the account choose the id. The id is set in the local operation and so is
    // lost to the caller, who gets the position to work with.
    std::uint32_t Add(const std::string& label, double montant = 0.0, std::uint8_t status = 1) {
        Operation operation = MakeOperation(label, montant, status);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }
    // The parent is named by its position in the file, not by its id, as Add returns it.
    std::uint32_t AddSplit(std::uint32_t parent, const std::string& label, double montant) {
        SousOperation split = MakeSplit(label, montant);
        std::uint32_t position = 0;
        compte->AddSousOperation(parent, split, position);
        return position;
    }
    // Every live operation (position and label) and, under it, its live split lines.
    std::vector<std::pair<std::uint32_t, std::string>> Walk() {
        // Split lines are marked by two leading spaces and follow their operation directly, even
        // when their slots lie further on in the file. Deleted slots do not appear, so two walks
        // compare what an account holds, where it holds it and in what order.
        std::vector<std::pair<std::uint32_t, std::string>> seen;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte->FirstOperation(operation, position); more;
             more = compte->NextOperation(operation, position)) {
            seen.emplace_back(position, testing_pstring::Bytes(operation.libelle));
            SousOperation split;
            std::uint32_t at = 0;
            for (bool found = compte->FirstSousOperation(operation, split, at); found;
                 found = compte->NextSousOperation(operation, split, at))
                seen.emplace_back(at, "  " + testing_pstring::Bytes(split.libelle));
        }
        return seen;
    }

    // Resetting it closes the account. As a member of the derived fixture it is destroyed before
    // the base's application and group, to which the account holds pointers.
    std::unique_ptr<QLR3Compte> compte;
};

// Slots follow the information block without a gap. A new id is the counter plus one, and the
// counter then moves to that id plus one: ids 1 and 3 leave it at 4. A kept id of 10 moves it to
// 11, so the next new operation gets 12.
TEST_F(StoreTest, NewOperationsAreNumberedByTwoAndStoredInSlots) {
    const std::uint32_t first = Add("Loyer", -500.0);
    const std::uint32_t second = Add("Salaire", 2000.0);
    EXPECT_EQ(first, kBlock);
    EXPECT_EQ(second, kBlock + kSlot);
    EXPECT_EQ(File().size(), kBlock + 2 * kSlot);
    EXPECT_EQ(FileAt(kBlock, kSlot), Slot({.id = 1, .montant = -500.0, .libelle = "Loyer"}));
    EXPECT_EQ(FileAt(kBlock + kSlot, kSlot), Slot({.id = 3, .montant = 2000.0, .libelle = "Salaire"}));
    EXPECT_EQ(FileAt(342, 4), Join({BE16(4), BE16(2)})) << "autoIncrement 4, two operations";
    // The block is already up to date with both operations while the account is open: -500 + 2000
    // = 1500.
    EXPECT_EQ(FileAt(310, 8), BEDouble(1500.0)) << "the committed total";

    // A kept id: the counter goes past it.
    Operation kept = MakeOperation("Copie");
    kept.header.dataID = 10;
    std::uint32_t position = 0;
    compte->AddOperation(kept, position, true);
    EXPECT_EQ(kept.header.dataID, 10u);
    EXPECT_EQ(FileAt(342, 2), BE16(11));
    EXPECT_EQ(Add("Suivante"), kBlock + 3 * kSlot);
    // The id is a four-byte big-endian number at offset 14 of the slot, here the fourth slot: 11 +
    // 1 = 12.
    EXPECT_EQ(FileAt(kBlock + 3 * kSlot + 14, 4), BE32(12));
}

// The counter is stored in 16 bits and must be able to go one past the last id. Keeping 65534
// takes it to 65535, its highest value, after which no operation can be added.
TEST_F(StoreTest, IdsThatSixteenBitsCannotFollowAreRefused) {
    Operation kept = MakeOperation("Copie");
    kept.header.dataID = 65534;
    std::uint32_t position = 0;
    compte->AddOperation(kept, position, true);
    EXPECT_EQ(FileAt(342, 2), BE16(65535));
    const ByteVector before = File();
    // Both ways fail for the same limit. A new id would be 65535 + 1 = 65536, and a kept id of
    // 65535 would need a counter of 65536.
    for (bool keep : {false, true}) {
        Operation operation = MakeOperation("Trop");
        operation.header.dataID = 65535;
        EXPECT_EQ(Failure([&] { compte->AddOperation(operation, position, keep); }),
                  "1 Une erreur est intervenue\xCA!")
            << keep;
    }
    EXPECT_EQ(File(), before) << "nothing stored";
    EXPECT_EQ(compte->CountOperations(), 1);
}

// Adds an operation of 15 January, locks the account at 31 January, then tries changes that touch
// the locked period. Each must fail with its message and leave the file byte for byte as it was;
// two permitted changes follow.
TEST_F(StoreTest, TheLockDateRefusesChangesOnOrBeforeItAndChangesNothing) {
    const CPDate january15 = MakeCPDate(15, 1, 2024);
    const CPDate january31 = MakeCPDate(31, 1, 2024);
    const CPDate february1 = MakeCPDate(1, 2, 2024);
    Operation early = MakeOperation("Loyer", -500.0, 1, january15);
    std::uint32_t position = 0;
    // Has to come before the lock date is set, or the operation itself would be refused.
    compte->AddOperation(early, position, false);
    compte->SetDateVerrouillage(january31);

    const std::string added = "1 Impossible d'ajouter l'op\x8Eration ^ \x88 une date ant\x8Erieure \x88 la date de verrouillage.";
    // Puts the label in place of the first ^, as the program's message does. The text must contain
    // one, since replacing at a position that was not found throws.
    auto named = [](std::string text, const std::string& label) { return text.replace(text.find('^'), 1, label); };
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string failure;
    } const cases[] = {
        {"added on the lock date",
         [&] {
             Operation op = MakeOperation("Jour", -1.0, 1, january31);
             std::uint32_t at = 0;
             compte->AddOperation(op, at, false);
         },
         named(added, "Jour")},
        {"added after it but reconciled on it",
         [&] {
             Operation op = MakeOperation("Point\x8E", -1.0, 2, february1);
             // The operation's own date is past the lock, but it has status 2 and a reconciliation
             // date on the lock day. That value is 3600 above january31 and still counts as on it:
             // the comparison goes by day.
             op.datePointe = january31 + 3600;
             std::uint32_t at = 0;
             compte->AddOperation(op, at, false);
         },
         named(added, "Point\x8E")},
        {"an amount changed",
         [&] {
             Operation op = early;
             op.montant = -600.0;
             compte->ChangeOperation(position, op);
         },
         "1 Impossible de modifier l'op\x8Eration Loyer car verrouill\x8E" "e."},
        {"a date moved after it",
         [&] {
             Operation op = early;
             // The new date would be allowed by itself. The stored operation's date decides as
             // well, so an operation cannot be moved out of the locked period.
             op.date = february1;
             compte->ChangeOperation(position, op);
         },
         "1 Impossible de modifier l'op\x8Eration Loyer car verrouill\x8E" "e."},
        {"deleted", [&] { compte->DeleteOperation(position); },
         "1 Impossible de supprimer l'op\x8Eration Loyer car verrouill\x8E" "e."},
    };
    const ByteVector before = File();
    // The file is compared after each case and not once at the end, so a write that came before a
    // refusal is pinned to the case that made it.
    for (const Case& c : cases) {
        EXPECT_EQ(Failure(c.run), c.failure) << c.what;
        EXPECT_EQ(File(), before) << c.what;
    }

    // After it and not reconciled; the label alone of a locked operation.
    Operation later = MakeOperation("Courses", -20.0, 1, february1);
    std::uint32_t at = 0;
    compte->AddOperation(later, at, false);
    Operation relabelled = early;
    // A label touches neither date nor amount, so the lock lets it through even on an operation of
    // 15 January.
    preference_testing::SetText(relabelled.libelle, "Loyer janvier");
    compte->ChangeOperation(position, relabelled);
    // Loyer and Courses: the two refused additions left nothing in the count either.
    EXPECT_EQ(compte->CountOperations(), 2);
}

// Deleting marks slots and does not shrink the file. The split lines go first, each one with its
// own messages, then the operation, whose message comes while its slot is still unmarked on disk.
TEST_F(StoreTest, DeletingAnOperationDeletesItsSplitLinesFirstAndMarksEverySlot) {
    const std::uint32_t courses = Add("Courses", -30.0);
    const std::uint32_t pain = AddSplit(courses, "Pain", -10.0);
    const std::uint32_t lait = AddSplit(courses, "Lait", -20.0);
    const std::uint32_t autre = Add("Autre", -5.0);
    Operation parent;
    compte->GetOperation(courses, parent);
    // An operation keeps the count and the sum of its split lines in its own record: two lines,
    // -10 + -20 = -30.
    EXPECT_EQ(parent.sousOpsNbr, 2);
    EXPECT_EQ(parent.montantSousOp, -30.0);

    CompteRecorder recorder(*compte);
    // Neither 0 nor 1, the two values the slot's mark takes, so if message 8 never came the check
    // below would fail instead of passing by chance.
    std::uint8_t deletedWhenEightCame = 0xFF;
    // Called while the message is being sent, in the middle of the deletion, which is the one
    // moment that shows whether the slot was marked before or after the listeners heard.
    recorder.onMessage = [&](const CompteMessage& message) {
        if (message.number == qlr_compte_message::kOperationDeleted)
            deletedWhenEightCame = File()[courses + 5];
    };
    compte->DeleteOperation(courses);

    // Each split line's going changes the operation's split totals first.
    ASSERT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{7, 11, 7, 11, 8}));
    // The operation's changes name it alone; a split line's message carries two positions, the
    // operation's first and then the line's.
    EXPECT_EQ(recorder.messages[0].positions, std::vector<std::uint32_t>{courses});
    EXPECT_EQ(recorder.messages[1].positions, (std::vector<std::uint32_t>{courses, pain}));
    EXPECT_EQ(recorder.messages[1].label, "Pain");
    EXPECT_EQ(recorder.messages[1].deleted, 1) << "the split line as deleted";
    EXPECT_EQ(recorder.messages[3].positions, (std::vector<std::uint32_t>{courses, lait}));
    EXPECT_EQ(recorder.messages[4].positions, std::vector<std::uint32_t>{courses});
    EXPECT_EQ(recorder.messages[4].label, "Courses");
    EXPECT_EQ(deletedWhenEightCame, 0) << "still live in the file when 8 is heard";

    for (const std::uint32_t slot : {courses, pain, lait})
        EXPECT_EQ(File()[slot + 5], 1) << slot;
    // Four records were added and three are marked deleted, yet the length still counts all four.
    // Positions of the remaining slots therefore stay valid.
    EXPECT_EQ(File().size(), kBlock + 4 * kSlot) << "the slots stay";
    EXPECT_EQ(Walk(), (std::vector<std::pair<std::uint32_t, std::string>>{{autre, "Autre"}}));
    EXPECT_EQ(compte->CountOperations(), 1);
    MontantSet total;
    compte->GetTotal(total);
    EXPECT_EQ(total.engage, -5.0);
    recorder.messages.clear();
    // A marked slot is still an accepted position, so deleting it a second time is neither an
    // error nor an event.
    compte->DeleteOperation(courses);
    EXPECT_TRUE(recorder.messages.empty()) << "already deleted";
}

// Adds, changes and deletes one split line and checks the order of its messages against those of
// its operation, and what the store gives a listener during the change.
TEST_F(StoreTest, SplitLineMessagesAndTheirParent) {
    const std::uint32_t courses = Add("Courses", -30.0);
    CompteRecorder recorder(*compte);
    std::string heardDuringTen;
    recorder.onMessage = [&](const CompteMessage& message) {
        if (message.number != qlr_compte_message::kSousOperationChanged)
            return;
        SousOperation stored;
        // positions[0] is the operation and positions[1] the split line. Reading through the
        // account here proves that message 10 is sent before the new record is stored.
        compte->GetSousOperation(message.positions[1], stored);
        heardDuringTen = testing_pstring::Bytes(stored.libelle);
    };
    const std::uint32_t pain = AddSplit(courses, "Pain", -10.0);
    SousOperation split;
    compte->GetSousOperation(pain, split);
    // Split lines are numbered from 1 within their operation, and the operation field holds the
    // parent's id, which is 1 for the first operation of an account.
    EXPECT_EQ(split.header.dataID, 1u);
    EXPECT_EQ(split.operation, 1);
    preference_testing::SetText(split.libelle, "Baguette");
    split.montant = -12.0;
    compte->ChangeSousOperation(courses, split, pain);
    EXPECT_EQ(heardDuringTen, "Pain") << "a listener of 10 still reads the former split line";
    compte->DeleteSousOperation(courses, pain);

    // The operation's change (7) comes as its split totals are written: before the line's
    // message when the line is added or deleted, after it when it is changed.
    ASSERT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{7, 9, 10, 7, 7, 11}));
    // The message already carries the new label while the store still returns "Pain", so a
    // listener has both versions at hand.
    EXPECT_EQ(recorder.messages[2].label, "Baguette");
    Operation parent;
    compte->GetOperation(courses, parent);
    EXPECT_EQ(parent.sousOpsNbr, 0);
    EXPECT_EQ(parent.montantSousOp, 0.0);
    // The next line counts from the live ones.
    const std::uint32_t lait = AddSplit(courses, "Lait", -3.0);
    compte->GetSousOperation(lait, split);
    // With its single line deleted the operation has no live lines, so the number 1 is given out
    // again. A split line's id can thus be reused, although the deleted slot remains in the file.
    EXPECT_EQ(split.header.dataID, 1u);
}

// Status 3 belongs to none of the three totals. The operation's 50 must not slip into one of them,
// while counting, walking and access by index treat it like any other.
TEST_F(StoreTest, AStatusOutsideTheThreeIsStoredAndWalkedButNotTotalled) {
    const std::uint32_t position = Add("Autre statut", 50.0, 3);
    EXPECT_EQ(Walk(), (std::vector<std::pair<std::uint32_t, std::string>>{{position, "Autre statut"}}));
    MontantSet total;
    compte->GetTotal(total);
    EXPECT_TRUE(total.IsZero());
    EXPECT_EQ(compte->CountOperations(), 1);
    Operation operation;
    std::uint32_t at = 0;
    EXPECT_TRUE(compte->GetOperationByIndex(1, operation, at));
    // Indexes count from 1, so 2 is the first one past the end, and it gives false rather than an
    // error.
    EXPECT_FALSE(compte->GetOperationByIndex(2, operation, at));
}

// The additions are interleaved so that Courses has a line on either side of Essence in the file,
// and a deleted slot is left at the end. Reopening has to rebuild the links between lines and
// operations from the records alone.
TEST_F(StoreTest, AReopenedAccountWalksTheSameRecordsAtTheSamePositions) {
    const std::uint32_t courses = Add("Courses", -30.0);
    Add("Loyer", -500.0, 2);
    AddSplit(courses, "Pain", -10.0);
    const std::uint32_t essence = Add("Essence", -60.0);
    AddSplit(courses, "Lait", -20.0);
    AddSplit(essence, "Sans plomb", -60.0);
    compte->DeleteOperation(Add("Erreur", -1.0));
    const auto before = Walk();
    MontantSet total;
    compte->GetTotal(total);
    // Closes the first account before the second is opened. Assigning directly would open the file
    // again while the old account still had it.
    compte.reset();

    compte = Existing("Courant.cpt");
    EXPECT_EQ(Walk(), before);
    MontantSet reopened;
    compte->GetTotal(reopened);
    EXPECT_EQ(reopened.engage, total.engage);
    // Loyer is the one operation with status 2, so the reconciled total is its -500.
    EXPECT_EQ(reopened.pointe, -500.0);
    Operation operation;
    std::uint32_t position = 0;
    // New ids run 1, 3, 5: Courses, Loyer, then Essence. Split lines take no operation number, so
    // "Pain", added in between, does not shift them.
    ASSERT_TRUE(compte->FindOperationById(5, operation, position));
    EXPECT_EQ(position, essence);
    SousOperation split;
    // "Lait" is the second line of Courses and has id 2 there. The search needs the operation's
    // position as well, because Essence numbers its own lines from 1.
    ASSERT_TRUE(compte->FindSousOperationById(courses, 2, split, position));
    EXPECT_EQ(testing_pstring::Bytes(split.libelle), "Lait");
}

// A position is accepted when it is the start of a slot inside the file and that slot holds the
// kind of record the call expects. Two slots exist, so kBlock + 2 * kSlot is the first position
// past the end.
TEST_F(StoreTest, PositionsThatAreNoCurrentSlotOfTheirKindAreRefused) {
    const std::uint32_t courses = Add("Courses", -30.0);
    const std::uint32_t pain = AddSplit(courses, "Pain", -10.0);
    const ByteVector before = File();
    Operation operation = MakeOperation("X");
    SousOperation split = MakeSplit("Y", 1.0);
    std::uint32_t at = 0;
    struct Case {
        const char* what;
        std::function<void()> run;
    } const cases[] = {
        {"in the block", [&] { compte->GetOperation(0, operation); }},
        {"inside a slot", [&] { compte->GetOperation(courses + 4, operation); }},
        {"past the end", [&] { compte->GetOperation(kBlock + 2 * kSlot, operation); }},
        {"a split line read as an operation", [&] { compte->GetOperation(pain, operation); }},
        {"an operation read as a split line", [&] { compte->GetSousOperation(courses, split); }},
        {"a rewrite of a split line's slot", [&] { compte->ChangeOperation(pain, operation); }},
        {"a deletion past the end", [&] { compte->DeleteOperation(0xFFFFFF00); }},
        {"a split line under a split line", [&] { compte->AddSousOperation(pain, split, at); }},
        {"a split line's rewrite at its parent", [&] { compte->ChangeSousOperation(courses, split, courses); }},
        {"a split line's deletion inside a slot", [&] { compte->DeleteSousOperation(courses, pain + 1); }},
    };
    // Attached after the setup, so it would hear nothing but messages from the refused calls: the
    // position must be checked before listeners are told, not just before the write.
    CompteRecorder recorder(*compte);
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.run), kStoreDamaged) << c.what;
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(recorder.messages.empty());
}

// An account that says what its notes and attached files are asked, and a group that says what
// currency it records.
class RecordingCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;
    void RemoveNoteRecords(std::uint16_t noteID, OSType kind, std::uint32_t operationPosition,
                           std::uint32_t splitPosition) override {
        // The kind is a four-character code, highest byte first, so shifting by 24, 16, 8 and 0
        // spells it in reading order. The request is logged and goes no further: the base method
        // is not called.
        log.push_back("note " + std::to_string(noteID) + " " + std::string{static_cast<char>(kind >> 24),
                                                                          static_cast<char>(kind >> 16),
                                                                          static_cast<char>(kind >> 8),
                                                                          static_cast<char>(kind)} +
                      " " + std::to_string(operationPosition) + " " + std::to_string(splitPosition));
    }
    void RemoveFileLink(std::uint16_t linkID, std::uint32_t position) override {
        log.push_back("file " + std::to_string(linkID) + " " + std::to_string(position));
    }
    std::vector<std::string> log;
};

class RecordingGroup : public testing_group::TestGroup {
public:
    using TestGroup::TestGroup;
    // Records the request without passing it to the test group, so the test sees exactly what the
    // account asked for.
    void SetCompteDevise(QLRCompte* compte, OSType code) override { recorded.emplace_back(compte, code); }
    std::vector<std::pair<QLRCompte*, OSType>> recorded;
};

// Notes and files are given different numbers, 4 to 7, so each log entry can be traced to one
// record. The first split line has a note and no file, the second a file and no note; a missing
// one must not be logged.
TEST_F(StoreTest, NotesAndAttachedFilesGoWithTheirOperationsAndSplitLines) {
    // Declared before the account that points to it, and therefore destroyed after it.
    RecordingGroup recordingGroup;
    recordingGroup.AddDevise(1, "EUR", 1.0, 1.0, "Euro", "E");
    RecordingCompte recording(&app, &recordingGroup, Spec("Livret.cpt"));
    recording.Open(true, false, false);
    Operation operation = MakeOperation("Facture");
    operation.note = 4;
    operation.pj = 5;
    std::uint32_t position = 0;
    recording.AddOperation(operation, position, false);
    SousOperation split = MakeSplit("Ligne", 1.0);
    split.note = 6;
    std::uint32_t splitPosition = 0;
    recording.AddSousOperation(position, split, splitPosition);
    split = MakeSplit("Autre", 2.0);
    split.pj = 7;
    std::uint32_t otherPosition = 0;
    recording.AddSousOperation(position, split, otherPosition);
    recording.DeleteOperation(position);
    const std::string op = std::to_string(position);
    // The operation's own note and file come first, then those of its lines. An operation's note
    // has kind "repo" and a split position of 0; a line's has kind "poss" and both positions.
    EXPECT_EQ(recording.log, (std::vector<std::string>{"note 4 repo " + op + " 0", "file 5 " + op,
                                                       "note 6 poss " + op + " " + std::to_string(splitPosition),
                                                       "file 7 " + std::to_string(otherPosition)}));

    recording.SetDevise(TextCode("CHF"));
    ASSERT_EQ(recordingGroup.recorded.size(), 1u);
    EXPECT_EQ(recordingGroup.recorded[0].first, &recording);
    EXPECT_EQ(recordingGroup.recorded[0].second, TextCode("CHF"));
}

// The model object remembers a position in the file and works out the index on request. Deleting
// Loyer before it moves Courses from index 2 to 1, while its position still holds.
TEST_F(StoreTest, OperationObjectsOfTheModelAreFoundByPosition) {
    const std::uint32_t loyer = Add("Loyer");
    const std::uint32_t courses = Add("Courses");
    QLROperationModelObject object(nullptr, compte.get(), courses);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(object.GetName(name)), "Courses");
    std::int32_t index = 0;
    EXPECT_TRUE(object.GetIndex(index));
    EXPECT_EQ(index, 2);
    compte->DeleteOperation(loyer);
    EXPECT_TRUE(object.GetIndex(index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(object.Delete());
    // Once its own operation is deleted the object has no index to give and answers false,
    // although the position it keeps is still that of a slot.
    EXPECT_FALSE(object.GetIndex(index));
}

}  // namespace

// A run of new records gathered in memory (a transfer file's operations) leaves the file byte for
// byte as the same changes written one by one: slots added and rewritten within the run, a slot
// from before it rewritten where it stands, a run inside the run, the information block once.
TEST_F(StoreTest, GatheredNewRecordsLeaveTheSameFileAsWritesOneByOne) {
    // Puts the given account into compte for the length of the step, because Add and the other
    // helpers work on compte, then swaps it back. One lambda can so run the same changes on both
    // accounts.
    const auto before = [this](std::unique_ptr<QLR3Compte>& account) {
        std::swap(compte, account);
        Add("Loyer", -500.0);
        std::swap(compte, account);
    };
    const auto run = [this](std::unique_ptr<QLR3Compte>& account) {
        std::swap(compte, account);
        const std::uint32_t courses = Add("Courses", -30.0, 2);
        AddSplit(courses, "Pain", -10.0);
        AddSplit(courses, "Lait", -20.0);
        Operation changed;
        // The first slot, Loyer, was written before the gathering began, so this change reaches
        // back to a record that is already on disk.
        compte->GetOperation(kBlock, changed);
        changed.montant = -550.0;
        compte->ChangeOperation(kBlock, changed);
        Add("Salaire", 2000.0, 0);
        std::swap(compte, account);
    };
    auto direct = New("Direct.cpt");
    before(direct);
    run(direct);
    auto gathered = New("Rassemble.cpt");
    before(gathered);
    {
        // Refers to the account object itself. The swaps inside run exchange the pointers and
        // leave the object where it is, so the reference stays good.
        QLRCompte::NewRecordsGathered outer(*gathered);
        {
            QLRCompte::NewRecordsGathered inner(*gathered);
            run(gathered);
            inner.Write();
        }
        std::swap(compte, gathered);
        // Three operations and two split lines: Loyer, Courses, Pain, Lait and Salaire. The outer
        // run has not been written yet, so the walk must also see records still in memory.
        EXPECT_EQ(Walk().size(), 5u) << "the account reads what waits";
        std::swap(compte, gathered);
        outer.Write();
    }
    EXPECT_EQ(ReadBytes(Path("Rassemble.cpt")), ReadBytes(Path("Direct.cpt")));
    MontantSet total;
    gathered->GetTotal(total);
    // -550 - 30 + 2000 = 1420, over operations of status 1, 2 and 0. The split lines of Courses
    // are not added on top of its -30.
    EXPECT_DOUBLE_EQ(total.GetTotal(), 1420.0);
}

// A copy holds its writes and puts the data down in one go: the file ends byte for byte as the
// same steps written one by one leave it, changes to held slots and a deletion included.
TEST_F(StoreTest, HeldWritesLeaveTheSameFileAsWritesOneByOne) {
    // Covers each kind of step within one hold: additions, a change to a slot not yet on disk, and
    // a deletion that takes two split lines with it.
    const auto run = [this](std::unique_ptr<QLR3Compte>& account) {
        std::swap(compte, account);
        const std::uint32_t loyer = Add("Loyer", -500.0);
        const std::uint32_t courses = Add("Courses", -30.0);
        AddSplit(courses, "Pain", -10.0);
        AddSplit(courses, "Lait", -20.0);
        Operation changed;
        compte->GetOperation(loyer, changed);
        changed.montant = -550.0;
        compte->ChangeOperation(loyer, changed);
        compte->DeleteOperation(courses);
        Add("Salaire", 2000.0);
        std::swap(compte, account);
    };
    auto direct = New("Direct.cpt");
    run(direct);
    auto held = New("Tenu.cpt");
    // Starts after the account has been created, so the information block is already in the file;
    // that is why its size stays at kBlock until WriteHeld.
    held->HoldWrites();
    run(held);
    EXPECT_EQ(ReadBytes(Path("Tenu.cpt")).size(), kBlock) << "nothing but the block before the end of the hold";
    held->WriteHeld();
    EXPECT_EQ(ReadBytes(Path("Tenu.cpt")), ReadBytes(Path("Direct.cpt")));

    // Held again over records already on the disk: only what changed is rewritten, the same way.
    const auto more = [this](std::unique_ptr<QLR3Compte>& account) {
        // Changes the first slot, written by the earlier hold, and adds an operation with one
        // split line. Add runs first inside the call, as its position is the parent AddSplit
        // needs.
        std::swap(compte, account);
        Operation operation;
        compte->GetOperation(kBlock, operation);
        operation.montant = -600.0;
        compte->ChangeOperation(kBlock, operation);
        AddSplit(Add("Essence", -80.0), "Plein", -80.0);
        std::swap(compte, account);
    };
    more(direct);
    // WriteHeld ended the first hold, so a new one has to be started before the second round of
    // changes.
    held->HoldWrites();
    more(held);
    held->WriteHeld();
    EXPECT_EQ(ReadBytes(Path("Tenu.cpt")), ReadBytes(Path("Direct.cpt")));
}
