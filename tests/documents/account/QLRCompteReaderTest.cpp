// The account reader on files built byte by byte, and the balances of an account file.

#include "documents/account/QLRCompteReader.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

// MakeAccount adds kLoisirs to the category set but not kRemoved, so a record naming kRemoved
// stands for one whose category has gone.
constexpr std::int16_t kLoisirs = 20;
constexpr std::int16_t kRemoved = 99;

// An operation slot naming a category.
ByteVector NamedSlot(std::uint32_t id, const std::string& label, std::uint16_t categorie, std::uint8_t deleted = 0,
                     std::uint16_t sousOpsNbr = 0) {
    // The category overwrites two bytes at offset 162 of the finished slot. A split line keeps its
    // own at 138, which is why NamedSplit cannot share this code.
    return Slot({.id = id,
                 .montant = -10.0,
                 .deleted = deleted,
                 .libelle = label,
                 .sousOpsNbr = sousOpsNbr,
                 .more = {{162, BE16(categorie)}}});
}

// std::copy overwrites bytes in place and does not grow the slot, so the label must end before
// offset 138, where the category is then written.
ByteVector NamedSplit(std::uint16_t parent, std::uint32_t id, const std::string& label, std::uint16_t categorie) {
    ByteVector slot = SplitSlot(parent, id, -4.0);
    const ByteVector text = Text(label);
    std::copy(text.begin(), text.end(), slot.begin() + 20);
    const ByteVector category = BE16(categorie);
    std::copy(category.begin(), category.end(), slot.begin() + 138);
    return slot;
}

// A closed file's saved totals: their header, then bytes that would read as an operation.
ByteVector SavedTotals() {
    // The fake slot has an id and is not deleted. A walk that read past the header would return it
    // as a third operation, and the count of 2 in the test would fail.
    ByteVector block = Stored(kSlot, Header(0, 4, 0));
    const ByteVector fake = NamedSlot(9, "Totaux", 0);
    block.insert(block.end(), fake.begin(), fake.end());
    return block;
}

struct Walked {
    std::string label;
    std::string categorie;
};

// First and Next fill the same record and the same six buffers at every step, so the label and the
// category, which is names[0], are copied into strings before the loop moves on. The key carries
// the position from one call to the next.
std::vector<Walked> WalkNamed(QLRCompteReader& reader) {
    std::vector<Walked> walked;
    Operation operation;
    Str255 names[6];
    std::uint32_t key = 0;
    for (bool more = reader.FirstOperationNamed(operation, names[0], names[1], names[2], names[3], names[4], names[5],
                                                key);
         more;
         more = reader.NextOperationNamed(operation, names[0], names[1], names[2], names[3], names[4], names[5], key))
        walked.push_back({Bytes(operation.libelle), Bytes(names[0])});
    // An exhausted walk leaves empty names and a default record.
    for (const auto& name : names)
        EXPECT_EQ(name[0], 0);
    EXPECT_EQ(operation.libelle[0], 0);
    return walked;
}

class ReaderTest : public AccountTest {
protected:
    // An account file with the category kLoisirs, whose data part is then `data`.
    void MakeAccount(const std::string& name, const ByteVector& data) {
        {
            // The inner block destroys the account before WriteBytes replaces the data of the same
            // file. The category added here outlives that replacement, which is how the reader can
            // still give its name.
            auto compte = New(name);
            Categorie categorie{};
            compte->GetCategoriesSet()->Add(kLoisirs, P("Loisirs"), &categorie, sizeof categorie);
        }
        WriteBytes(Path(name), data);
    }
};

TEST_F(ReaderTest, TheWalksReadEveryLiveRecordWithItsNamesUpToTheSavedTotals) {
    // The slots lie in this order from kBlock on, so the first operation the walk may return,
    // Courses, is at kBlock + 3 * kSlot. The split names parent 2, the id of Courses, and stands
    // three slots before it.
    const ByteVector slots = Join({
        // A split line before its operation, a slot of kind 2 without data id, a deleted one.
        NamedSplit(2, 1, "Avant", kLoisirs),
        NamedSlot(0, "Sans id", kLoisirs),
        NamedSlot(1, "Supprimee", kLoisirs, 1),
        NamedSlot(2, "Courses", kLoisirs, 0, 1),
        NamedSlot(3, "Orpheline", kRemoved),
    });
    struct Case {
        std::string name;
        ByteVector tail;
    };
    // The last slot ends where the data ends, or the saved totals follow, or a piece of a slot.
    const std::vector<Case> cases = {
        {"Fin.cpt", {}},
        {"Totaux.cpt", SavedTotals()},
        {"Bout.cpt", ByteVector(100, 0xA5)},
    };
    for (const Case& c : cases) {
        // The block's -20.0 matches the two operations that count, Courses and Orpheline, at -10.0
        // each. The slot without id and the deleted one add nothing to it.
        MakeAccount(c.name, Join({InfoBlock(0, -20.0, 0, 2), slots, c.tail}));
        QLR3CompteReader reader(Spec(c.name));
        const std::vector<Walked> walked = WalkNamed(reader);
        // The size is asserted, not just expected, because the lines below index both entries.
        ASSERT_EQ(walked.size(), 2u) << c.name;
        EXPECT_EQ(walked[0].label, "Courses") << c.name;
        EXPECT_EQ(walked[0].categorie, "Loisirs") << c.name;
        // A category the file no longer has gives no name.
        EXPECT_EQ(walked[1].label, "Orpheline") << c.name;
        EXPECT_EQ(walked[1].categorie, "") << c.name;

        Operation courses;
        std::uint32_t key = 0;
        // The named walk above has already run to its end on this reader. A new First call starts
        // again from the beginning, whatever was read before.
        ASSERT_TRUE(reader.FirstOperation(courses, key));
        EXPECT_EQ(key, kBlock + 3 * kSlot);
        SousOperation split;
        Str255 categorie;
        Str255 affectation;
        Str255 affaire;
        std::uint32_t splitKey = 0;
        // The search for splits goes by the parent's id and has to look at the whole data part.
        // Starting from the operation's own position would miss this one, found at kBlock.
        ASSERT_TRUE(reader.FirstSousOperationOfNamed(courses, split, categorie, affectation, affaire, splitKey))
            << c.name;
        EXPECT_EQ(Bytes(split.libelle), "Avant");
        EXPECT_EQ(Bytes(categorie), "Loisirs");
        EXPECT_EQ(splitKey, kBlock);
        EXPECT_FALSE(reader.NextSousOperationOfNamed(courses, split, categorie, affectation, affaire, splitKey));
        EXPECT_EQ(categorie[0], 0);
    }
}

TEST_F(ReaderTest, OnlyDeletedSlotsOrAShortDataPartGiveNoOperation) {
    MakeAccount("Supprimees.cpt", Join({InfoBlock(0, 0, 0, 0), NamedSlot(1, "Une", kLoisirs, 1),
                                        NamedSlot(2, "Deux", kLoisirs, 1)}));
    QLR3CompteReader deleted(Spec("Supprimees.cpt"));
    Operation operation;
    Str255 names[6];
    // The buffers start out filled, so the empty names checked below can come only from the failed
    // call.
    for (auto& name : names)
        P("rempli").CopyTo(name);
    std::uint32_t key = 0;
    EXPECT_FALSE(deleted.FirstOperationNamed(operation, names[0], names[1], names[2], names[3], names[4], names[5], key));
    for (const auto& name : names)
        EXPECT_EQ(name[0], 0);

    // 300 bytes end before offset 360, where the block holds the currency, so the file has no
    // complete block. The walk answers that with false, while GetReport throws the reading error.
    MakeAccount("Court.cpt", ByteVector(300, 0));
    QLR3CompteReader shortFile(Spec("Court.cpt"));
    EXPECT_FALSE(shortFile.FirstOperation(operation, key));
    MontantSet report;
    EXPECT_EQ(Failure([&] { shortFile.GetReport(report); }),
              "1 Probl\x8F" "me de lecture du compte !");
}

TEST_F(ReaderTest, TheBlockGivesTheCurrencyInitialBalancesAndTotalsAndAMissingFileThrows) {
    // The initial balances are read from offsets 278, 286 and 294, the totals from the block's
    // first figures. The values all differ, so a mix-up of the two sets, or of two fields in one,
    // would show.
    MakeAccount("Bloc.cpt", InfoBlock(1.5, -2.5, 3.5, 0,
                                      {{278, BEDouble(10.0)}, {286, BEDouble(20.0)}, {294, BEDouble(30.0)},
                                       {360, {'E', 'U', 'R', ' '}}}));
    QLR3CompteReader reader(Spec("Bloc.cpt"));
    MontantSet report;
    MontantSet total;
    reader.GetReport(report);
    reader.GetTotal(total);
    EXPECT_EQ(report.prevu, 10.0);
    EXPECT_EQ(report.pointe, 30.0);
    EXPECT_EQ(total.engage, -2.5);
    EXPECT_EQ(reader.GetDevise(), qlr_devise::kEuro);
    EXPECT_NE(Failure([&] { QLR3CompteReader missing(Spec("Absent.cpt")); }), "no exception");
}

TEST_F(ReaderTest, AnAccountFilesBalancesComeFromTheOpenAccountOrFromTheClosedFile) {
    auto open = New("Ferme.cpt");
    MontantSet report;
    report.Set(100.0, 200.0, 300.0);
    open->SetReport(report);
    Operation operation = MakeOperation("Loyer", -1.0, 1);
    std::uint32_t position = 0;
    open->AddOperation(operation, position, false);
    auto asking = New("Autre.cpt");

    MontantSet soldes;
    // False here does not mean failure: the balances came from the account that is still open. The
    // committed -1.0 moves engage alone, from 200 to 199, and leaves prevu and pointe at the
    // initial 100 and 300.
    EXPECT_FALSE(asking->GetCompteFileSoldes(Spec("Ferme.cpt"), soldes));
    EXPECT_EQ(soldes.prevu, 100.0);
    EXPECT_EQ(soldes.engage, 199.0);
    EXPECT_EQ(soldes.pointe, 300.0);

    // Closing the account forces the next call to read the file, and it then returns true.
    // Clearing soldes first makes sure the same three figures are not left over from the call
    // above.
    open.reset();
    soldes.Clear();
    EXPECT_TRUE(asking->GetCompteFileSoldes(Spec("Ferme.cpt"), soldes));
    EXPECT_EQ(soldes.prevu, 100.0);
    EXPECT_EQ(soldes.engage, 199.0);
    EXPECT_EQ(soldes.pointe, 300.0);

    // Not an account file, or none: nothing read, nothing told.
    testing_files::WriteFileText(Path("Notes.txt"), std::string(600, 'x'));
    // False also comes back when nothing could be read, and soldes then keeps what the caller put
    // there. A caller that must tell this case from an open account has to set the values
    // beforehand, as with 7.0 here.
    soldes.Set(7.0, 7.0, 7.0);
    EXPECT_FALSE(asking->GetCompteFileSoldes(Spec("Notes.txt"), soldes));
    EXPECT_FALSE(asking->GetCompteFileSoldes(Spec("Absent.cpt"), soldes));
    EXPECT_EQ(soldes.prevu, 7.0);

    // A damaged one is told.
    MakeFile("Abime.cpt", ByteVector(100, 0));
    prompts.ExpectAlert("Erreur : 1, Probl\xC3\xA8me de lecture du compte\xC2\xA0!");
    EXPECT_FALSE(asking->GetCompteFileSoldes(Spec("Abime.cpt"), soldes));
    // The count covers the whole test, so it also shows that the text file and the absent file
    // raised no alert.
    EXPECT_EQ(prompts.Shown().size(), 1u);
}

}  // namespace
