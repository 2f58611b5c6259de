// The small notes and attached files of operations and split lines.

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPText.h"
#include "platform/time/Timer.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

// With this kind a note belongs to the operation itself, and the tests pass 0 as the split line.
// With the other kind the note calls take the operation's position and then the split line's.
constexpr OSType kOperationKind = FourCC("repo");
constexpr OSType kSplitKind = FourCC("poss");

// The account's rewrites of operations ('CPTE' 7) and split lines ('CPTE' 10).
class Writes : public CPListener {
public:
    // Listening starts on construction. The tests make this object after their preparations, so
    // that only the writes that follow are counted.
    explicit Writes(CPBroadcaster& compte) { compte.AddListener(this); }
    // Keeps the numbers in order of arrival and drops other messages, so an empty list means that
    // neither an operation nor a split line was rewritten.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_compte_message::kKind &&
            (number == qlr_compte_message::kOperationChanged || number == qlr_compte_message::kSousOperationChanged))
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

std::int32_t Count(CPResourceSet* set) {
    return set->CountResources();
}

class CompteNotesTest : public AccountTest {
protected:
    // The container opens real note windows.
    CompteNotesTest() { platform::EnsureApplication(); }

    // Returns the position AddOperation gives back, which is how the note and file calls below
    // designate the operation.
    std::uint32_t Add(QLRCompte& compte, const std::string& label) {
        Operation operation = MakeOperation(label, -10.0);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
};

// Follows one note through three calls: an empty text that leaves no trace, a first text that
// creates the records and puts their id in the operation, and a second text that replaces the
// first under the same id.
TEST_F(CompteNotesTest, AnOperationsNoteIsStoredOnceUnderOneIdAndAnEmptyTextWithoutNoteWritesNothing) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer du mois de mars");
    Writes writes(*compte);
    const QLRSmallNoteInfos window;

    compte->SetNote(kOperationKind, loyer, 0, CPText(), window);
    EXPECT_TRUE(writes.numbers.empty());
    EXPECT_FALSE(compte->HasOperationNote(loyer));

    compte->SetNote(kOperationKind, loyer, 0, CPText::FromPString(P("Payer avant le 5")), window);
    // One write, because the operation has to take the new note's id.
    EXPECT_EQ(writes.numbers, std::vector<std::int32_t>{qlr_compte_message::kOperationChanged});
    Operation operation;
    compte->GetOperation(loyer, operation);
    // Zero in this field means that the operation has no note.
    ASSERT_NE(operation.note, 0);
    const auto id = static_cast<std::int16_t>(operation.note);
    Str255 name;
    compte->GetSmallNotesTextSet()->GetName(id, name);
    // The label has 21 characters, and its first 16 end just after "de".
    EXPECT_EQ(Bytes(name), "Loyer du mois de") << "the text record's name is cut to 16";
    // The text and the window's settings are two records in two sets, tied together by the shared
    // id.
    EXPECT_TRUE(compte->GetSmallNotesInfosSet()->Exists(id));

    compte->SetNote(kOperationKind, loyer, 0, CPText::FromPString(P("Pay\x8E")), window);
    EXPECT_EQ(writes.numbers.size(), 1u) << "the same note id: the operation is not written again";
    CPText read;
    QLRSmallNoteInfos readWindow;
    ASSERT_TRUE(compte->GetNote(kOperationKind, loyer, 0, read, readWindow));
    Str255 text;
    read.GetPString(text);
    EXPECT_EQ(Bytes(text), "Pay\x8E");
    // Still one text record after two texts, so the second was stored over the first and not
    // beside it.
    EXPECT_EQ(Count(compte->GetSmallNotesTextSet()), 1);
}

// The operation holds the number of a file reference, not the file itself. Attaching another file
// points the same reference elsewhere, so the operation's record need not change.
TEST_F(CompteNotesTest, AttachingWhereAFileIsAttachedMovesTheLinkInPlace) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer");
    testing_files::WriteFileText(Path("Mars.pdf"), "pdf");
    testing_files::WriteFileText(Path("Avril.pdf"), "pdf");
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Mars.pdf")));
    Operation operation;
    compte->GetOperation(loyer, operation);
    // Kept to compare with the field after the second attachment.
    const std::uint16_t link = operation.pj;
    ASSERT_NE(link, 0);

    // Made after the first attachment, so that the empty list below speaks for the second alone.
    Writes writes(*compte);
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Avril.pdf")));
    EXPECT_TRUE(writes.numbers.empty());
    compte->GetOperation(loyer, operation);
    EXPECT_EQ(operation.pj, link);
    CPFileSpec file;
    ASSERT_TRUE(compte->ResolveOperationFile(loyer, file, false, P(""), 0));
    // The reference number is the same, yet it now leads to the second file.
    EXPECT_EQ(Bytes(GetFileSpecName(file, true)), "Avril.pdf");

    compte->DetachOperationFile(loyer);
    EXPECT_FALSE(compte->HasOperationFile(loyer));
    // A second call with nothing attached. The single write counted below comes from the first
    // detachment.
    compte->DetachOperationFile(loyer);
    EXPECT_EQ(writes.numbers.size(), 1u) << "detaching without a file does nothing";
}

// The note has to disappear from four places: the text set, the window settings set, the open
// window and the split line's own field.
TEST_F(CompteNotesTest, DeletingASplitLinesNoteRemovesItsRecordsClosesItsWindowAndClearsIt) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer");
    SousOperation split = MakeSplit("Eau", -4.0);
    std::uint32_t eau = 0;
    compte->AddSousOperation(loyer, split, eau);
    // A split line's note is designated by two positions, the operation's and then the line's.
    compte->SetNote(kSplitKind, loyer, eau, CPText::FromPString(P("Relev\x8E")), QLRSmallNoteInfos());
    ASSERT_TRUE(compte->HasSousOperationNote(loyer, eau));
    // Opens the note's window, so that deleting the note has a window to close.
    ASSERT_TRUE(compte->EditSousOperationNote(loyer, eau));
    ASSERT_EQ(app.CountOpenSmallNotes(), 1);

    Writes writes(*compte);
    compte->DeleteNote(kSplitKind, loyer, eau);
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
    EXPECT_EQ(Count(compte->GetSmallNotesTextSet()), 0);
    EXPECT_EQ(Count(compte->GetSmallNotesInfosSet()), 0);
    // The one write is the split line's. The operation that holds the line is not rewritten for
    // it.
    EXPECT_EQ(writes.numbers, std::vector<std::int32_t>{qlr_compte_message::kSousOperationChanged});
    // Reads the line again from the account, since the local copy dates from before the note was
    // set.
    compte->GetSousOperation(eau, split);
    EXPECT_EQ(split.note, 0);
}

// Covers what hangs on an operation directly, its note and file, and what hangs on it through a
// split line, whose note and open window must go as well.
TEST_F(CompteNotesTest, DeletingAnOperationTakesItsNoteItsFileAndItsSplitLinesOpenNoteWindow) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer");
    SousOperation split = MakeSplit("Eau", -4.0);
    std::uint32_t eau = 0;
    compte->AddSousOperation(loyer, split, eau);
    compte->SetNote(kOperationKind, loyer, 0, CPText::FromPString(P("Note")), QLRSmallNoteInfos());
    compte->SetNote(kSplitKind, loyer, eau, CPText::FromPString(P("Ligne")), QLRSmallNoteInfos());
    testing_files::WriteFileText(Path("Quittance.pdf"), "pdf");
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Quittance.pdf")));
    // The window opened is the split line's, so the deletion must reach beyond the operation's own
    // note to close it.
    ASSERT_TRUE(compte->EditSousOperationNote(loyer, eau));
    Operation operation;
    compte->GetOperation(loyer, operation);
    // The reference number is taken before the deletion, because it is read from the operation's
    // record and is needed afterwards to ask whether the reference still exists.
    const auto link = static_cast<std::int16_t>(operation.pj);
    ASSERT_TRUE(compte->FileReferenceExists(link));

    compte->DeleteOperation(loyer);
    // Two text records existed, one for the operation and one for the line, so zero shows that
    // both were removed.
    EXPECT_EQ(Count(compte->GetSmallNotesTextSet()), 0);
    EXPECT_FALSE(compte->FileReferenceExists(link));
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
}

// Asking for the file's location also does work: when a file with the older suffix exists and none
// with the new one, the older file is renamed.
TEST_F(CompteNotesTest, TheDownloadedOperationsFileIsNamedAfterTheAccountAndTakesTheOlderName) {
    auto compte = New("Courant.cpt");
    testing_files::WriteFileText(Path("Courant.cpt (Minitel)"), "ancien");
    CPFileSpec file;
    compte->GetTelFileSpec(file);
    EXPECT_EQ(Bytes(GetFileSpecName(file, true)), "Courant.cpt (Tel)");
    EXPECT_TRUE(FileSpecIsFile(file)) << "the older file renamed";
    EXPECT_FALSE(FileSpecIsFile(Spec("Courant.cpt (Minitel)")));

    // An older file appears again while the new name is taken. It must stay where it is, for
    // renaming it would replace the contents already there.
    testing_files::WriteFileText(Path("Courant.cpt (Minitel)"), "autre");
    compte->GetTelFileSpec(file);
    EXPECT_EQ(testing_files::ReadFileText(Path("Courant.cpt (Tel)")), "ancien") << "renamed once";
    EXPECT_TRUE(FileSpecIsFile(Spec("Courant.cpt (Minitel)")));
}

// Two accounts whose long names begin alike keep their bank lines apart; the store an earlier
// version named from the first 25 characters goes to the one account that name can be, and stays
// where it is while two accounts could own it.
TEST_F(CompteNotesTest, EachAccountHasAStoreOfItsOwnAndTakesOverTheCutNameOnlyAlone) {
    // This name and the next share their first 29 characters, so a name cut at 25 cannot tell them
    // apart.
    const std::string martin = "Compte courant de la famille Martin.cpt";
    const std::string durand = "Compte courant de la famille Durand.cpt";
    const std::string cut = "Compte courant de la fami (Tel)";
    // Only this account exists when the cut store is first looked for, so the store can belong to
    // no other and is renamed to the full name.
    auto first = New(martin);
    testing_files::WriteFileText(Path(cut), "OPER\t10/06/24\tLOYER\t-500,00\t\t\r");
    CPFileSpec file;
    first->GetTelFileSpec(file);
    EXPECT_EQ(Bytes(GetFileSpecName(file, true)), martin + " (Tel)");
    EXPECT_EQ(testing_files::ReadFileText(Path(martin + " (Tel)")), "OPER\t10/06/24\tLOYER\t-500,00\t\t\r");
    EXPECT_FALSE(FileSpecIsFile(Spec(cut)));

    // Made after the first account has taken its store. From here on the cut name fits two
    // accounts.
    auto second = New(durand);
    CPFileSpec other;
    second->GetTelFileSpec(other);
    EXPECT_EQ(Bytes(GetFileSpecName(other, true)), durand + " (Tel)");
    EXPECT_FALSE(EqualFileSpecs(file, other));

    // An older store that either account may own is given to neither.
    DeleteFileSpec(file);
    // The first account's own store was deleted just above, so that its presence cannot be the
    // reason why the cut one is left alone.
    testing_files::WriteFileText(Path(cut), "mixed");
    first->GetTelFileSpec(file);
    second->GetTelFileSpec(other);
    // Both calls still give a location, but there is no file at either.
    EXPECT_FALSE(FileSpecIsFile(file));
    EXPECT_FALSE(FileSpecIsFile(other));
    EXPECT_EQ(testing_files::ReadFileText(Path(cut)), "mixed");
}

// Text and styles of a note are kept in separate sets under one id. Storing a text without styles
// must therefore delete the old style record, or the new text would be shown with styles made for
// another.
TEST_F(CompteNotesTest, ANoteTextWithoutStylesRemovesTheStoredStyles) {
    auto compte = New("Courant.cpt");
    CPText styled = CPText::FromPString(P("Bilan"));
    // Four bytes with no particular contents: the test looks at whether a style record exists, not
    // at what it holds.
    Handle style = NewHandleChecked(4);
    styled.SetStyleHandle(style);
    EXPECT_TRUE(compte->PutNoteText(130, P("Bilan"), styled));
    ASSERT_TRUE(compte->GetNotesStyleSet()->Exists(130));

    CPText plain;
    // The length, 7, covers the characters without the terminating zero.
    plain.SetTextHandle(NewHandleFromData("Bilan 2", 7));
    EXPECT_TRUE(compte->PutNoteText(130, P("Bilan"), plain));
    EXPECT_FALSE(compte->GetNotesStyleSet()->Exists(130));
    CPText read;
    Str255 name;
    // False says that no styles were found, not that the read failed: the name and the text are
    // filled in, as the next checks show.
    EXPECT_FALSE(compte->GetNoteText(130, name, read)) << "no styles read";
    EXPECT_EQ(Bytes(name), "Bilan");
    Str255 text;
    read.GetPString(text);
    EXPECT_EQ(Bytes(text), "Bilan 2");
    EXPECT_TRUE(compte->RemoveNoteText(130));
    EXPECT_FALSE(compte->GetNotesTextSet()->Exists(130));
}

}  // namespace
