// The small notes and attached files of operations and split lines.

#include "framework/foundation/text/CPText.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

constexpr OSType kOperationKind = FourCC("repo");
constexpr OSType kSplitKind = FourCC("poss");

// The account's rewrites of operations ('CPTE' 7) and split lines ('CPTE' 10).
class Writes : public CPListener {
public:
    explicit Writes(CPBroadcaster& compte) { compte.AddListener(this); }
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
    std::uint32_t Add(QLRCompte& compte, const std::string& label) {
        Operation operation = MakeOperation(label, -10.0);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
};

TEST_F(CompteNotesTest, AnOperationsNoteIsStoredOnceUnderOneIdAndAnEmptyTextWithoutNoteWritesNothing) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer du mois de mars");
    Writes writes(*compte);
    const QLRSmallNoteInfos window;

    compte->SetNote(kOperationKind, loyer, 0, CPText(), window);
    EXPECT_TRUE(writes.numbers.empty());
    EXPECT_FALSE(compte->HasOperationNote(loyer));

    compte->SetNote(kOperationKind, loyer, 0, CPText::FromPString(P("Payer avant le 5")), window);
    EXPECT_EQ(writes.numbers, std::vector<std::int32_t>{qlr_compte_message::kOperationChanged});
    Operation operation;
    compte->GetOperation(loyer, operation);
    ASSERT_NE(operation.note, 0);
    const auto id = static_cast<std::int16_t>(operation.note);
    Str255 name;
    compte->GetSmallNotesTextSet()->GetName(id, name);
    EXPECT_EQ(Bytes(name), "Loyer du mois de") << "the text record's name is cut to 16";
    EXPECT_TRUE(compte->GetSmallNotesInfosSet()->Exists(id));

    compte->SetNote(kOperationKind, loyer, 0, CPText::FromPString(P("Pay\x8E")), window);
    EXPECT_EQ(writes.numbers.size(), 1u) << "the same note id: the operation is not written again";
    CPText read;
    QLRSmallNoteInfos readWindow;
    ASSERT_TRUE(compte->GetNote(kOperationKind, loyer, 0, read, readWindow));
    Str255 text;
    read.GetPString(text);
    EXPECT_EQ(Bytes(text), "Pay\x8E");
    EXPECT_EQ(Count(compte->GetSmallNotesTextSet()), 1);
}

TEST_F(CompteNotesTest, AttachingWhereAFileIsAttachedMovesTheLinkInPlace) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer");
    testing_files::WriteFileText(Path("Mars.pdf"), "pdf");
    testing_files::WriteFileText(Path("Avril.pdf"), "pdf");
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Mars.pdf")));
    Operation operation;
    compte->GetOperation(loyer, operation);
    const std::uint16_t link = operation.pj;
    ASSERT_NE(link, 0);

    Writes writes(*compte);
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Avril.pdf")));
    EXPECT_TRUE(writes.numbers.empty());
    compte->GetOperation(loyer, operation);
    EXPECT_EQ(operation.pj, link);
    CPFileSpec file;
    ASSERT_TRUE(compte->ResolveOperationFile(loyer, file, false, P(""), 0));
    EXPECT_EQ(Bytes(GetFileSpecName(file, true)), "Avril.pdf");

    compte->DetachOperationFile(loyer);
    EXPECT_FALSE(compte->HasOperationFile(loyer));
    compte->DetachOperationFile(loyer);
    EXPECT_EQ(writes.numbers.size(), 1u) << "detaching without a file does nothing";
}

}  // namespace
