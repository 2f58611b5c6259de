// Label completion: which labels are proposed and in what order, and what choosing one, or going
// back from it, does to the operation dialog.

#include "tests/app/account/editing/OperationDialogTesting.h"

#include "app/account/editing/QLROpLibelleTextItem.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

constexpr unsigned char kBackspace = 8;
constexpr int kLibelleLabel = 9;
constexpr int kDate = 12;
constexpr int kAmount = 16;
constexpr int kCheque = 31;
constexpr int kLibelleStatus = 35;
constexpr int kCategorie = 38;
constexpr int kMonth = 41;
constexpr int kDatePointe = 55;
constexpr int kReleve = 57;

class CompletionTest : public OperationDialogTest {
protected:
    // The returned number is the one the tests compare with an entry's operationID.
    std::uint32_t StoreLabel(const std::string& label, CPDate date, double montant = -10.0) {
        return Store(testing_account::MakeOperation(label, montant, 1, date));
    }

    // Takes UTF-8 and hands back UTF-8, though the search works on Mac Roman text. The search's
    // own answer is ignored here, so a refused or fruitless search simply gives an empty vector.
    // The array's items are numbered from 1.
    std::vector<std::string> Labels(const std::string& typed) {
        CPArray_T<QLROpLibItem> entries;
        FindOperationLabels(*compte, MacRoman(typed), entries);
        std::vector<std::string> labels;
        for (std::uint32_t i = 1; i <= entries.GetCount(); ++i) {
            QLROpLibItem entry;
            entries.GetItem(i, entry);
            labels.push_back(Utf8(entry.libelle));
        }
        return labels;
    }

    // Reads the current preferences first, so that only saisieRapide changes when they are written
    // back. The tests call it before they make the dialog.
    void TurnCompletionOn() {
        QLRCompteListPrefs prefs;
        compte->GetListPrefs(prefs);
        prefs.saisieRapide = 1;
        compte->SetListPrefs(prefs);
    }
};

TEST_F(CompletionTest, ThreeCharactersProposeTheLabelsThatBeginWithThemWhateverTheirCase) {
    StoreLabel("Loyer", Day(1, 2));
    StoreLabel("loyer", Day(1, 3));
    // StoreLabel does not convert its text, so the label is given as the Mac Roman byte 0x99,
    // which is "ô"; Labels gives it back as UTF-8.
    StoreLabel("L\x99yer", Day(1, 4));
    StoreLabel("Le loyer", Day(1, 5));
    // Two characters propose nothing, even though "lo" begins two stored labels. Case is ignored
    // in the search but keeps labels apart: "loy" gives both spellings, with 1 March ahead of 1
    // February. Accents do count, so "loy" does not find "Lôyer", and "Le loyer" never appears
    // because the typed text is not at its beginning.
    const struct {
        std::string typed;
        std::vector<std::string> labels;
    } cases[] = {
        {"lo", {}},
        {"loy", {"loyer", "Loyer"}},
        {"LOYE", {"loyer", "Loyer"}},
        {"lôy", {"Lôyer"}},
        {"xyz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Labels(c.typed), c.labels) << c.typed;
}

TEST_F(CompletionTest, OneEntryPerLabelKeepsItsLatestOperationAndCountsTheOthers) {
    StoreLabel("Gaz", Day(10, 3));
    StoreLabel("Gaz", Day(10, 2));
    // Has the same date as the first one stored, so the date alone cannot decide which operation
    // the entry keeps.
    const std::uint32_t last = StoreLabel("Gaz", Day(10, 3));
    CPArray_T<QLROpLibItem> entries;
    ASSERT_TRUE(FindOperationLabels(*compte, P("Gaz"), entries));
    ASSERT_EQ(entries.GetCount(), 1u);
    QLROpLibItem entry;
    entries.GetItem(1, entry);
    EXPECT_EQ(entry.date, Day(10, 3));
    EXPECT_EQ(entry.operationID, last) << "the last of the latest met in the account's order";
    // Three operations share the label; the one kept is not counted, which leaves 2.
    EXPECT_EQ(entry.count, 2);
}

TEST_F(CompletionTest, OperationsPutTheLatestFirstAndSplitLinesTheMostFrequent) {
    StoreLabel("Essence A", Day(1, 4));
    StoreLabel("Essence A", Day(2, 4));
    StoreLabel("Essence B", Day(3, 4));
    // "Essence B" was used once, on 3 April, and still comes before "Essence A", used twice but
    // last on 2 April: frequency plays no part for operations.
    EXPECT_EQ(Labels("ess"), (std::vector<std::string>{"Essence B", "Essence A"}));

    // Stores one parent operation on the given date, then adds a split line for each label to it.
    // The number Store returns serves as the parent's position.
    const auto withSplits = [&](CPDate date, const std::vector<std::string>& labels) {
        Operation parent = testing_account::MakeOperation("Courses", -30.0, 1, date);
        const std::uint32_t position = Store(parent);
        for (const std::string& label : labels) {
            SousOperation split = testing_account::MakeSplit(label, -10.0);
            std::uint32_t at = 0;
            compte->AddSousOperation(position, split, at);
        }
    };
    // The dates work against the expected order: "Pain" is used twice on 1 April and "Pain blanc"
    // once on 6 April, so sorting by date would put "Pain blanc" first. "Pâtes" must be left out,
    // as it does not begin with "Pai".
    withSplits(Day(1, 4), {"Pain", "Pain"});
    withSplits(Day(5, 4), {"Pâtes"});
    withSplits(Day(6, 4), {"Pain blanc"});
    CPArray_T<QLRSousOpLibItem> entries;
    ASSERT_TRUE(FindSousOperationLabels(*compte, P("Pai"), entries));
    ASSERT_EQ(entries.GetCount(), 2u);
    QLRSousOpLibItem first;
    entries.GetItem(1, first);
    EXPECT_EQ(Bytes(first.libelle), "Pain") << "the more frequent first";
    // As with operations, the count leaves out the line that the entry keeps: two uses give 1.
    EXPECT_EQ(first.count, 1);
    EXPECT_NE(first.sousOperationID, 0u);
}

TEST_F(CompletionTest, AProposalFillsTheDialogAsACommittedOperationAndBackspaceRestoresIt) {
    // The stored operation carries a reconciliation date, a statement number and a cheque number,
    // so the test can tell the fields a proposal copies from those it must leave empty.
    Operation reconciled = testing_account::MakeOperation("Loyer", -800.0, 2, Day(5, 3));
    reconciled.datePointe = Day(6, 3);
    P("12").CopyTo(reconciled.releve);
    P("0001111").CopyTo(reconciled.noCheque);
    reconciled.categorie = static_cast<std::uint16_t>(categorie);
    reconciled.mois = 3;
    Store(reconciled);
    TurnCompletionOn();
    auto dialog = MakeDialog();
    Operation operation = NewOperation();

    struct Fields {
        std::string label, date, amount, status, categorie, month, pointe, releve, cheque;
    };
    // Makes a step that copies the dialog's texts into the given Fields. It holds a reference, and
    // the step is carried out during Run, so the Fields must outlive that call.
    const auto read = [](Fields& fields) {
        return [&fields](platform::DialogPort& panel) {
            fields = {ItemText(panel, kLibelleLabel),  ItemText(panel, kDate),       ItemText(panel, kAmount),
                      ItemText(panel, kLibelleStatus), ItemText(panel, kCategorie),  ItemText(panel, kMonth),
                      ItemText(panel, kDatePointe), ItemText(panel, kReleve), ItemText(panel, kCheque)};
        };
    };
    Fields before;
    Fields proposed;
    Fields restored;
    prompts.Look(read(before))
        .Type(kLibelleLabel, "Loy")
        .Look(read(proposed))
        .PressKey(kLibelleLabel, kBackspace, 0)
        .Look(read(restored))
        .PressEscape();
    Run(*dialog, operation);

    EXPECT_EQ(proposed.label, "Loyer");
    // The stored amount is -800.0; the amount box shows it without its sign.
    EXPECT_EQ(proposed.amount, "800,00");
    EXPECT_EQ(proposed.categorie, "Logement");
    EXPECT_EQ(proposed.status, "Engagé");
    EXPECT_EQ(proposed.pointe, "");
    EXPECT_EQ(proposed.releve, "");
    EXPECT_EQ(proposed.cheque, "");
    EXPECT_EQ(proposed.date, before.date) << "the dialog's date stays";
    EXPECT_EQ(proposed.month, before.month) << "and so does its month";

    // Backspace removes the proposal but not the typing: the label returns to the three letters
    // typed, while the other fields return to what they held before.
    EXPECT_EQ(restored.label, "Loy");
    EXPECT_EQ(restored.amount, before.amount);
    EXPECT_EQ(restored.categorie, before.categorie);
    EXPECT_EQ(restored.status, before.status);
}

TEST_F(CompletionTest, CompletionIsOffForAnEditedOperation) {
    StoreLabel("Loyer", Day(1, 3));
    TurnCompletionOn();
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // With "Lo" already there, the single "y" makes the three characters that would propose
    // "Loyer" in a new operation. The preference is on, so isNew = false is what keeps the label
    // at "Loy".
    P("Lo").CopyTo(operation.libelle);
    std::string label;
    prompts.Type(kLibelleLabel, "y");
    Read(kLibelleLabel, label);
    prompts.PressEscape();
    Run(*dialog, operation, {.isNew = false});
    EXPECT_EQ(label, "Loy");
}

}  // namespace
