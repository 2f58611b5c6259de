// The selection editor of an account: its rows loaded from a mask and written back only on OK, the
// row editors in the box (limits, amounts, label, lists, search), the saved selections' pop-up,
// and masks that come out of the dialog as the selection the writers make of them.

#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "model/records/MaskSelections.h"
#include "tests/app/account/editing/EditingTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_editing::IsEnabled;
using testing_editing::IsShown;
using testing_editing::ItemText;
using testing_pstring::Bytes;
using testing_pstring::P;
namespace item = qlr_selection_dialog;

// Drives the selection editor by scripted dialogs: a test fills a mask, queues the steps to take,
// then calls Edit, which opens the dialog and plays them. A mask comes in as the starting values
// of the rows and goes out changed only when the dialog ends with OK, so the tests compare it
// after the call. Masks hold Pascal strings and handles to lists of ids, which the helpers build,
// read back and free. One test builds the dialog object itself to read the rows' descriptions, and
// the last one compares the selections made from a mask before and after the dialog.
constexpr int kSelectionDialog = 1001;
// The account dialog's rows.
enum { kRowLibelle, kRowPiece, kRowMontant, kRowDate, kRowCheque, kRowMode, kRowCategorie, kRowTiers, kRowMois,
       kRowStatus, kRowDatePointe, kRowReleve, kRowTauxTVA, kRowTva, kRowSearch };

// Writes a Pascal string: the length byte, then the characters with no ending zero, so "loyer"
// becomes 5 and five bytes. Nothing is checked here: the text must fit the field it goes to.
void SetField(unsigned char* field, const std::string& text) {
    field[0] = static_cast<unsigned char>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// Packs the ids in the form a mask keeps, a handle that opens with a two-byte count. The handle
// belongs to the mask it is put in and is freed when that mask is disposed of.
Handle Ids(const std::vector<std::int16_t>& ids) {
    CPArray_T<std::int16_t> array(5);
    for (const std::int16_t id : ids)
        array.AddItem(id);
    Handle block = nullptr;
    array.ToHandle(block, CPArray::kTwoByteCount);
    return block;
}

// The reverse of Ids. A null handle and an empty list both come back as an empty vector, so a test
// using it can't tell one from the other.
std::vector<std::int16_t> IdsOf(Handle block) {
    std::vector<std::int16_t> ids;
    if (block == nullptr)
        return ids;
    CPArray_T<std::int16_t> array(5);
    array.SetFromHandle(block);
    // Items of this array are numbered from 1, so the count itself is the last valid index.
    for (std::uint32_t n = 1; n <= array.GetCount(); ++n) {
        std::int16_t id = 0;
        array.GetItem(n, id);
        ids.push_back(id);
    }
    return ids;
}

// The field emptied, then the text typed into it.
testing_prompts::ScriptedPrompts& Enter(testing_prompts::ScriptedPrompts& prompts, int index,
                                        const std::string& text) {
    return prompts.Look([index](platform::DialogPort& panel) { testing_editing::SetItemText(panel, index, ""); })
        .Type(index, text);
}

// A mask whose lists are freed with it.
struct OwnedMask {
    // Copying is ruled out because two owners of the same list handles would both dispose of them.
    OwnedMask() = default;
    OwnedMask(const OwnedMask&) = delete;
    OwnedMask& operator=(const OwnedMask&) = delete;
    ~OwnedMask() { QLRSelectionMask::Dispose(mask); }
    QLRSelectionMask mask;
};

class SelectionMaskDialogTest : public testing_editing::EditingTest {
protected:
    // The dialog and its steps must already be queued in prompts. The result is true when the
    // dialog ended with OK and false when it was cancelled; the defaults offer the list modes and
    // the split-line search.
    bool Edit(QLRSelectionMask& mask, StringPtr name = nullptr, std::uint8_t renameMode = 0, bool listModes = true,
              bool splitLines = true) {
        return EditCompteSelectionMask(*compte, name, mask, renameMode, listModes, splitLines, false);
    }
    // The selection the writers make of the mask with the account's lists.
    std::vector<std::uint8_t> SelectionOf(const QLRSelectionMask& mask) {
        // The encoding is read from the account's own set of selections, the place such a
        // selection would be saved in.
        CPDataEncoding encoding;
        compte->GetSelectionsSet()->GetEncoding(encoding);
        Handle selection = nullptr;
        EXPECT_TRUE(MakeSelection(mask, selection, encoding, compte->GetCategoriesSet(), compte->GetModesSet(),
                                  compte->GetTiersSet(), compte->GetTauxTVASet()));
        // The bytes are copied out before the handle is disposed of, so that two selections can be
        // compared by value.
        std::vector<std::uint8_t> bytes(platform::HandleData(selection),
                                        platform::HandleData(selection) + platform::GetHandleSize(selection));
        platform::DisposeHandle(selection);
        return bytes;
    }
    std::int16_t SaveSelection(const std::string& name, const QLRSelectionMask& mask) {
        // The account hands out its set as the untyped base; adding a mask needs the typed set.
        // The id returned lets a test read that very record again later.
        auto* set = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(compte->GetSelectionsSet());
        const std::int16_t id = set->GetUniqueID();
        // Kept in a variable so that the pointer passed to Add stays valid during the call.
        CPPString text = P(name);
        set->Add(id, text.GetPtr(), mask);
        return id;
    }
};

TEST_F(SelectionMaskDialogTest, CancelLeavesTheMaskAndOkWritesTheRows) {
    OwnedMask kept;
    SetField(kept.mask.libelle, "loyer");
    // A plain copy of the structure, list handles included, to be compared byte for byte: a
    // cancelled dialog may not even swap a list for an equal one.
    const QLRSelectionMask before = kept.mask;
    prompts.ExpectDialog(kSelectionDialog)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(ItemText(panel, item::kLabelText), "loyer");
            EXPECT_TRUE(IsShown(panel, item::kSave));
            EXPECT_FALSE(IsShown(panel, item::kRename));
            EXPECT_FALSE(IsShown(panel, item::kLimitCombo)) << "one group at a time";
        })
        .Type(item::kLabelText, "edf")
        .SelectRow(item::kList, kRowCheque)
        .ChooseEntry(item::kLimitCombo, 2)
        .Type(item::kLimitFirst, "1234")
        .Click(item::kCancel);
    EXPECT_FALSE(Edit(kept.mask));
    EXPECT_EQ(std::memcmp(&kept.mask, &before, sizeof before), 0);

    prompts.ExpectDialog(kSelectionDialog)
        .Type(item::kLabelText, "edf")
        .SelectRow(item::kList, kRowCheque)
        .ChooseEntry(item::kLimitCombo, 2)
        .Type(item::kLimitFirst, "123456789")
        .Click(item::kOk);
    ASSERT_TRUE(Edit(kept.mask));
    // Type adds to what the field holds: the loaded "loyer" and "edf" make "loyeredf". It also
    // shows that the cancelled round left nothing behind, which would have given "loyeredfedf".
    EXPECT_EQ(Bytes(kept.mask.libelle), "loyeredf");
    EXPECT_EQ(kept.mask.chequeMode, 2);
    EXPECT_EQ(Bytes(kept.mask.chequeMin), "1234567") << "a cheque number keeps 7 characters";
}

TEST_F(SelectionMaskDialogTest, TheLimitFieldsFollowTheKindAndTheDeleteKeyResetsTheRow) {
    OwnedMask edited;
    // A new mask has this row on "tout", so the first look finds the pop-up with no value field;
    // the placeholder stands where the first field will come.
    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowCheque)
        .Look([](platform::DialogPort& panel) {
            EXPECT_TRUE(IsShown(panel, item::kLimitCombo));
            EXPECT_FALSE(IsShown(panel, item::kLimitFirst)) << "\"tout\" shows no field";
            EXPECT_TRUE(IsShown(panel, item::kLimitFirstPlace));
            EXPECT_FALSE(IsShown(panel, item::kLimitSecond));
        })
        .ChooseEntry(item::kLimitCombo, item::kBetween)
        .Look([](platform::DialogPort& panel) {
            EXPECT_TRUE(IsShown(panel, item::kLimitFirst));
            EXPECT_TRUE(IsShown(panel, item::kLimitSecond)) << "\"compris entre\" shows the second field";
            EXPECT_FALSE(IsShown(panel, item::kLimitSecondPlace));
        })
        .Type(item::kLimitFirst, "100")
        .Type(item::kLimitSecond, "200")
        .PressKey(item::kList, 8, 0)
        .Look([](platform::DialogPort& panel) {
            // Key 8, the backspace code, was sent to the list and not to a field: there it resets
            // the whole row, taking the kind from "compris entre" back to "tout" and emptying both
            // 100 and 200, which hides the second field again.
            EXPECT_EQ(ItemText(panel, item::kLimitFirst), "");
            EXPECT_EQ(ItemText(panel, item::kLimitSecond), "");
            EXPECT_EQ(ItemText(panel, item::kLimitCombo), "tout");
            EXPECT_FALSE(IsShown(panel, item::kLimitSecond));
        })
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    // 1 is the mode of "tout", and the limits were cleared with it: the mask holds no trace of the
    // values typed before the reset.
    EXPECT_EQ(edited.mask.chequeMode, 1);
    EXPECT_EQ(Bytes(edited.mask.chequeMin), "");
}

TEST_F(SelectionMaskDialogTest, TheLabelOperatorSwitchesItsJoinersAndTheMaskKeepsTheSeparator) {
    OwnedMask edited;
    prompts.ExpectDialog(kSelectionDialog)
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(ItemText(panel, item::kLabelInsert), "ou"); })
        .Type(item::kLabelText, "loyer|edf")
        .ChooseEntry(item::kLabelOperator, 1)
        .Look([](platform::DialogPort& panel) {
            // Entry 1 asks for all the words. The text already typed is rewritten with the joiner
            // of the new operator, "|" becoming "&", and the insert button changes its title from
            // "ou" to "et".
            EXPECT_EQ(ItemText(panel, item::kLabelText), "loyer&edf");
            EXPECT_EQ(ItemText(panel, item::kLabelInsert), "et");
        })
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    EXPECT_EQ(edited.mask.libelleOperateur, QLRSelectionMask::kAllWords);
    // The mask keeps the single byte C2 between words whichever operator is chosen; the operator
    // is stored apart. The literal is cut in two because the letters "edf" are hexadecimal digits
    // and would be read as part of the escape.
    EXPECT_EQ(Bytes(edited.mask.libelle), "loyer\xC2" "edf");

    // Shown back with the operator's joiner.
    prompts.ExpectDialog(kSelectionDialog)
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(ItemText(panel, item::kLabelText), "loyer&edf"); })
        .Click(item::kCancel);
    EXPECT_FALSE(Edit(edited.mask));
}

TEST_F(SelectionMaskDialogTest, AnExpenseBetweenTenAndFiftyIsKeptSignedAndReopensTheSame) {
    OwnedMask edited;
    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowMontant)
        .ChooseEntry(item::kAmountKind, item::kExpense)
        .ChooseEntry(item::kAmountCombo, item::kBetween);
    // Enter empties the field first, as Type alone would add the digits to whatever the field
    // shows.
    Enter(prompts, item::kAmountFirst, "10");
    Enter(prompts, item::kAmountSecond, "50").Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    EXPECT_EQ(edited.mask.montantType, item::kExpense);
    EXPECT_EQ(edited.mask.montantMode, item::kBetween);
    // An expense is typed without its sign and stored negative. Changing the sign turns the order
    // round: 10 to 50 becomes -50 to -10, so the larger figure typed is the minimum and min stays
    // below max.
    EXPECT_DOUBLE_EQ(edited.mask.montantMin, -50.0);
    EXPECT_DOUBLE_EQ(edited.mask.montantMax, -10.0);

    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowMontant)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(ItemText(panel, item::kAmountKind), "D\xC3\xA9pense");
            // Loading undoes both steps: the maximum, -10, comes back as the first field without
            // its sign, and the minimum, -50, as the second.
            EXPECT_EQ(ItemText(panel, item::kAmountFirst), "10,00");
            EXPECT_EQ(ItemText(panel, item::kAmountSecond), "50,00");
        })
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    // OK with nothing touched must give the same bounds: a sign or an order turned once too often
    // would show here.
    EXPECT_DOUBLE_EQ(edited.mask.montantMin, -50.0);
    EXPECT_DOUBLE_EQ(edited.mask.montantMax, -10.0);
}

TEST_F(SelectionMaskDialogTest, DateFieldsTakeDatesAndFormulasAndRefuseWhatTheEvaluatorRejects) {
    OwnedMask edited;
    struct Case {
        const char* typed;
        bool accepted;
    } const cases[] = {
        {"15/03/2024", true},
        {"DebM()-1", true},
        {"15/03+#", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The same mask serves all the cases, so a later dialog opens with the date accepted
        // before it; the field is then set whole, which replaces that text.
        prompts.ExpectDialog(kSelectionDialog)
            .SelectRow(item::kList, kRowDate)
            .ChooseEntry(item::kLimitCombo, 2);
        // Set whole: each letter typed would open the function chooser.
        const std::string typed = c.typed;
        prompts.Look([typed](platform::DialogPort& panel) {
            testing_editing::SetItemText(panel, item::kLimitFirst, typed);
        });
        prompts.Click(item::kOk);
        // A refused text doesn't end the dialog: OK brings up the alert and the box stays open, so
        // the script has to leave it by Cancel, and Edit returns false.
        if (!c.accepted)
            prompts.ExpectAlert("Caract\xC3\xA8re incorrect\xC2\xA0!").Click(item::kCancel);
        EXPECT_EQ(Edit(edited.mask), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(edited.mask.dateMode, 2);
            // The mask keeps the text as typed, not the date it works out to: "DebM()-1" is stored
            // as those eight characters.
            EXPECT_EQ(Bytes(edited.mask.dateMin), c.typed);
        }
    }

    // A letter opens the date functions; the call chosen goes into the field.
    std::string text;
    // The letter opens a second dialog, the chooser 907, from within the first. Its steps are
    // queued in the same chain, and after its Click(1) the script goes on in the selection dialog.
    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowDatePointe)
        .ChooseEntry(item::kLimitCombo, 6)
        .Look([](platform::DialogPort& panel) { testing_editing::SetItemText(panel, item::kLimitFirst, ""); })
        .PressKey(item::kLimitFirst, 'f', 0)
        .ExpectDialog(907)
        .SelectRow(3, 5)
        .Click(1)
        .Click(item::kLimitAnd)  // the wait the chooser interrupted ends with nothing done
        .Look([&](platform::DialogPort& panel) { text = ItemText(panel, item::kLimitFirst); })
        .Click(item::kCancel);
    EXPECT_FALSE(Edit(edited.mask));
    // Only the start is compared: the field was emptied before the key, so the call has to be at
    // the very beginning, and the "f" typed is not left in front of it.
    EXPECT_EQ(text.substr(0, 5), "FinM(");
}

TEST_F(SelectionMaskDialogTest, RecordRowsChooseTheirIdsAndEveryEntryMeansNoRestriction) {
    OwnedMask edited;
    // Id 0 stands for the entry of operations with no category. Choosing only it gives the list
    // {0}, which is a restriction, whereas choosing it with all the categories gives no list at
    // all.
    struct Case {
        const char* what;
        std::vector<int> chosen;
        std::vector<std::int16_t> ids;
    } const cases[] = {
        {"one category", {categorie}, {categorie}},
        {"no category", {0}, {0}},
        {"every category and the none entry", {0, categorie}, {}},
    };
    // One mask goes through the cases in turn, so the last one also checks that the list {0} left
    // by the second is removed rather than kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.ExpectDialog(kSelectionDialog)
            .SelectRow(item::kList, kRowCategorie)
            .ExpectRecordChoices(std::nullopt, c.chosen)
            .Click(item::kOk);
        ASSERT_TRUE(Edit(edited.mask));
        EXPECT_EQ(IdsOf(edited.mask.categories), c.ids);
    }
}

TEST_F(SelectionMaskDialogTest, DescriptionsShowWhatTheRowsSelect) {
    OwnedMask shown;
    // 999 is an id the account has no category for: the description shows it as "?" after the
    // known name, giving "Logement,?", instead of dropping it.
    shown.mask.categories = Ids({categorie, 999});
    shown.mask.modes = Ids({0});
    // Months are flags counted from 0 for January. All are cleared first, so that 0, 2 and 4 leave
    // January, March and May.
    for (std::uint8_t& month : shown.mask.mois)
        month = 0;
    shown.mask.mois[0] = shown.mask.mois[2] = shown.mask.mois[4] = 1;
    // Only one of the three statuses is turned off, and the other two are then named in the
    // description.
    shown.mask.prevu = 0;
    shown.mask.pieceMode = 4;
    SetField(shown.mask.pieceMin, "F1");
    SetField(shown.mask.pieceMax, "F9");
    shown.mask.sousOps = 1;
    QLRCompteSelectionHandler handler(*compte);
    // Queued with no steps: the dialog is built here directly and never run, but the script still
    // has to expect it.
    prompts.ExpectDialog(kSelectionDialog);
    QLRCompteSelectionMaskDialog dialog(handler, 0, nullptr);
    // Must come before the descriptions are read: each row describes the values loaded into it.
    dialog.LoadMask(shown.mask, false);
    // The two month cases differ by width alone: at 400 the names are whole, at 90
    // "Janvier,Mars,Mai" gives way to "Jan,Mar,Mai". A row without a restriction, as cheques and
    // third parties here, has an empty description.
    struct Case {
        QLRSelectionMaskItem* row;
        std::int16_t width;
        std::string description;
    } const cases[] = {
        {dialog.mCategorie, 400, "Logement,?"},
        {dialog.mMode, 400, "Non d\x8E" "fini"},
        {dialog.mMois, 400, "Janvier,Mars,Mai"},
        {dialog.mMois, 90, "Jan,Mar,Mai"},
        {dialog.mStatus, 400, "Engag\x8E, Point\x8E"},
        {dialog.mPiece, 400, "compris entre F1 et F9"},
        {dialog.mCheque, 400, ""},
        {dialog.mTiers, 400, ""},
        {dialog.mSearch, 400, "dans le compte, et recherche dans les sous-op\x8Erations"},
    };
    for (const Case& c : cases) {
        Str255 title;
        c.row->GetTitle(title);
        // The row's title and the width name the case in a failure, since the table has no label
        // of its own.
        SCOPED_TRACE(Bytes(title) + " " + std::to_string(c.width));
        Str255 text;
        c.row->GetDescription(text, c.width);
        EXPECT_EQ(Bytes(text), c.description);
    }
    Str255 none;
    // With all three cleared the description is "-" and not empty, which would read like a row
    // without a restriction. The mask is loaded again for the rows to take the change.
    shown.mask.prevu = shown.mask.engage = shown.mask.pointe = 0;
    dialog.LoadMask(shown.mask, false);
    dialog.mStatus->GetDescription(none, 400);
    EXPECT_EQ(Bytes(none), "-") << "no status ticked";
}

TEST_F(SelectionMaskDialogTest, AllThenCustomGivesTheRowsBackAndSavingReplacesOrAdds) {
    OwnedMask edited;
    SetField(edited.mask.libelle, "loyer");
    // The record keeps "loyer" while the mask goes on with "edf", so the text in the field tells
    // which of the two the pop-up has loaded.
    const std::int16_t saved = SaveSelection("Courses", edited.mask);
    SetField(edited.mask.libelle, "edf");
    // The label becomes "edfedf" by typing. "All" empties it, and "Custom" must bring back that
    // edited text, not the "edf" the dialog opened with; the saved entry then replaces it by
    // "loyer".
    prompts.ExpectDialog(kSelectionDialog)
        .Type(item::kLabelText, "edf")
        .ChooseEntry(item::kPredefined, QLRSelectionMaskDialog::kAll)
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(ItemText(panel, item::kLabelText), ""); })
        .ChooseEntry(item::kPredefined, QLRSelectionMaskDialog::kCustom)
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(ItemText(panel, item::kLabelText), "edfedf"); })
        .ChooseEntry(item::kPredefined, QLRSelectionMaskDialog::kFirstSaved)
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(ItemText(panel, item::kLabelText), "loyer"); })
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    // OK writes the rows as they are at that moment, so a saved selection picked in the pop-up
    // becomes the mask of the caller.
    EXPECT_EQ(Bytes(edited.mask.libelle), "loyer");

    // Saved under the same name: replaced on "Oui", a second record on "Non".
    CPResourceSet* set = compte->GetSelectionsSet();
    // Button 1 answers "Oui" and button 2 "Non". The different labels, "gaz" and "eau", make it
    // possible to see later which answer changed the first record.
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button);
        Str255 name{};
        prompts.ExpectDialog(kSelectionDialog);
        Enter(prompts, item::kLabelText, button == 1 ? "gaz" : "eau")
            .Click(item::kSave)
            .ExpectText(std::nullopt, "Courses")
            .ExpectAlert("Remplacer la s\xC3\xA9lection de m\xC3\xAAme nom ?", button)
            .Click(item::kCancel);
        // Saving takes effect at once: the dialog is cancelled and returns false, yet the record
        // is in the set and its name has been written to the caller's buffer.
        EXPECT_FALSE(Edit(edited.mask, name));
        // The set keeps names unique: the second record is named after the first.
        EXPECT_EQ(Bytes(name), button == 1 ? "Courses" : "Courses 1");
    }
    // One record before the loop, replaced in the first round and joined by another in the second.
    ASSERT_EQ(set->CountResources(), 2);
    OwnedMask replaced;
    dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(set)->Get(saved, replaced.mask);
    // Read by the id given when it was first saved: replacing changes the contents and keeps the
    // id. "eau" here would mean that the answer "Non" had overwritten it too.
    EXPECT_EQ(Bytes(replaced.mask.libelle), "gaz");
}

TEST_F(SelectionMaskDialogTest, RenameModeOneRenamesOnlyToANonEmptyName) {
    OwnedMask edited;
    Str255 name{};
    // The buffer carries the name in and the new one out, so it is a full Str255, with room for a
    // longer name than the one it starts with.
    CPPString::FromCString("Courses").CopyTo(name);
    prompts.ExpectDialog(kSelectionDialog)
        .Look([](platform::DialogPort& panel) {
            // Mode 1 puts the rename button in the place of the save button, the opposite of mode
            // 0 in the first test.
            EXPECT_TRUE(IsShown(panel, item::kRename));
            EXPECT_FALSE(IsShown(panel, item::kSave));
        })
        .Click(item::kRename)
        .ExpectText(std::nullopt, "")
        .Click(item::kRename)
        .ExpectText(std::nullopt, "Alimentation")
        .Click(item::kOk);
    // Two renames were asked for: the empty answer doesn't close the dialog or bar a second try,
    // and the name returned is the last one given.
    ASSERT_TRUE(Edit(edited.mask, name, 1, false));
    EXPECT_EQ(Bytes(name), "Alimentation");
}

TEST_F(SelectionMaskDialogTest, TheDetailFilterOffersNeitherListModesNorTheSplitLineSearch) {
    OwnedMask edited;
    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowSearch)
        .Look([](platform::DialogPort& panel) {
            // Without the list modes the pop-up keeps a single entry, against four below when they
            // are allowed.
            EXPECT_EQ(panel.GetDialogItemAtIndex(item::kSearchCombo)->CountEntries(), 1);
            EXPECT_FALSE(IsEnabled(panel, item::kSearchSplit));
        })
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask, nullptr, 0, false, false));

    // The same mask is opened again with the defaults: having gone through the restricted dialog
    // must not keep the other modes or the split-line box from being offered.
    prompts.ExpectDialog(kSelectionDialog)
        .SelectRow(item::kList, kRowSearch)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(panel.GetDialogItemAtIndex(item::kSearchCombo)->CountEntries(), 4);
            EXPECT_TRUE(IsEnabled(panel, item::kSearchSplit));
        })
        .ChooseEntry(item::kSearchCombo, 3)
        .Click(item::kOk);
    ASSERT_TRUE(Edit(edited.mask));
    // The mode is stored as the number of the entry in the pop-up, counted from 1.
    EXPECT_EQ(edited.mask.selectionMode, 3);
}

TEST_F(SelectionMaskDialogTest, MasksComeOutOfTheDialogAsTheSelectionTheWritersMake) {
    // The dialog is closed by OK with no row touched, so a difference can come only from loading
    // the rows and writing them back. The cases pick the kinds of value that loading converts or
    // splits: joined labels, signed amounts, pairs of limits, formulas and flags.
    struct Case {
        const char* what;
        std::function<void(QLRSelectionMask&)> fill;
    } const cases[] = {
        {"empty", [](QLRSelectionMask&) {}},
        {"label or", [](QLRSelectionMask& m) { SetField(m.libelle, "loyer\xC2" "edf"); }},
        {"label and",
         [](QLRSelectionMask& m) {
             SetField(m.libelle, "a\xC2" "b");
             m.libelleOperateur = QLRSelectionMask::kAllWords;
         }},
        {"income at most 100",
         [](QLRSelectionMask& m) {
             // A single bound goes into the minimum field even when it is an upper one: "at most
             // 100" has montantMin at 100 and leaves montantMax alone.
             m.montantType = 3;
             m.montantMode = 7;
             m.montantMin = 100;
         }},
        {"expense between", [](QLRSelectionMask& m) {
             // Amounts of an expense are given here as the mask stores them, negative and with the
             // lower one first.
             m.montantType = 2;
             m.montantMode = 4;
             m.montantMin = -50;
             m.montantMax = -10;
         }},
        {"dates", [](QLRSelectionMask& m) {
             m.dateMode = 4;
             SetField(m.dateMin, "01/02/2024");
             SetField(m.dateMax, "29/02/2024");
         }},
        {"date formula", [](QLRSelectionMask& m) {
             m.datePointeMode = 6;
             SetField(m.datePointeMin, "DebM(Date)");
         }},
        {"numbers", [](QLRSelectionMask& m) {
             m.chequeMode = 3;
             SetField(m.chequeMin, "1000");
             m.pieceMode = 6;
             SetField(m.pieceMin, "F");
             m.releveMode = 2;
             SetField(m.releveMin, "12");
         }},
        {"statuses and months", [](QLRSelectionMask& m) {
             // One status and the month at index 5, June, are turned off; the others keep the
             // values of a new mask.
             m.pointe = 0;
             m.mois[5] = 0;
         }},
        {"VAT amount", [](QLRSelectionMask& m) {
             m.tvaMode = 6;
             m.tvaType = 1;
             m.tvaMin = 20;
         }},
        {"no split lines", [](QLRSelectionMask& m) {
             SetField(m.libelle, "x");
             m.sousOps = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedMask original;
        c.fill(original.mask);
        OwnedMask edited;
        // The dialog works on a second mask, so that the original stays as it was filled and can
        // serve as the reference.
        QLRSelectionMask::Copy(edited.mask, original.mask);
        prompts.ExpectDialog(kSelectionDialog).Click(item::kOk);
        ASSERT_TRUE(Edit(edited.mask));
        // What is compared is the selection built from each mask, not the masks: fields that have
        // no effect on the selection may differ after the dialog.
        EXPECT_EQ(SelectionOf(edited.mask), SelectionOf(original.mask));
    }
}

}  // namespace
