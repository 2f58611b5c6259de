// The invoices' selection-mask dialog: which of "Mémoriser" and "Renommer" it offers, the saved
// selections' pop-up, and which criterion operations each hit reaches, through a recording
// subclass of the dialog.

#include "app/group/dialogs/QLRFacturesSelMaskDialog.h"

#include "app/account/selection/QLRSelectionMaskItems.h"
#include "app/group/dialogs/QLRGroupRecordEditors.h"
#include "model/records/QLRFacturesSelMask.h"
#include "tests/app/account/editing/EditingTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fsel_item = qlr_selection_dialog;
using testing_editing::IsShown;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs the selection dialog with its criterion operations replaced by ones that only log, so the
// log shows which operations a click reaches and in what order. A test queues its script on
// prompts, calls Run(), then compares the fixture's copy of the log. Two saved selections are put
// into the group beforehand for the pop-up, the deletion and the loading to work on. The last test
// goes through the group editors instead and so opens the dialog without the recording.
constexpr int kFacturesSelDialog = 1001;

// Overrides the operations that the base dialog calls while it runs, so a test needs no real
// criteria. Names and ids are written into the log entries, and the order of the entries is part
// of what the tests check.
class RecordingFacturesDialog : public QLRFacturesSelMaskDialog {
public:
    using QLRFacturesSelMaskDialog::QLRFacturesSelMaskDialog;

    void ClearCriteria() override { calls.push_back("clear"); }
    // Reports success, as LoadStoredMask does, so the dialog carries on as it would after a real
    // save.
    bool SaveMaskAs(StringPtr name) override {
        calls.push_back("save " + Bytes(name));
        return true;
    }
    bool LoadStoredMask(std::int16_t id) override {
        calls.push_back("load " + std::to_string(id));
        return true;
    }
    void LoadMask(const QLRFacturesSelMask&) override { calls.push_back("mask in"); }
    void SaveMask(QLRFacturesSelMask&) override { calls.push_back("mask out"); }

    std::vector<std::string> calls;
};

int FacturesPopUpEntry(platform::DialogPort& panel) {
    return panel.GetDialogItemAtIndex(fsel_item::kPredefined)->GetValue() + 1;  // the port counts from 0
}

// Reads the title as raw bytes, which is why the expected texts spell the accent as \x8E instead
// of UTF-8.
std::string FacturesSelTitle(platform::DialogPort& panel) {
    Str255 title{};
    panel.DialogPanel()->GetTitle(title);
    return Bytes(title);
}

// Fixes the resource type and the variable record size, so the fixture has only the storage to
// supply.
class SavedFacturesSelections : public CPResourceSet {
public:
    explicit SavedFacturesSelections(CPResourceStorage* storage)
        : CPResourceSet(storage, FourCC("FSEL"), kVariableSize) {}
};

class FacturesSelMaskDialogTest : public testing_editing::EditingTest {
protected:
    FacturesSelMaskDialogTest() {
        // Filler contents: the recording dialog only logs the id of a saved selection and does not
        // read its bytes.
        const unsigned char bytes[4] = {0, 0, 0, 0};
        // The group only borrows this pointer to a fixture member, and the destructor takes it
        // back.
        group.facturesSel = &savedSelections;
        CPResourceSet* set = &savedSelections;
        relances = set->GetUniqueID();
        set->Add(relances, P("Relances"), bytes, sizeof bytes);
        // Asked for after the first record has been added, so that the two ids differ.
        impayes = set->GetUniqueID();
        set->Add(impayes, P("Impay\x8Es"), bytes, sizeof bytes);
    }

    QLRFacturesSelMask& Mask() { return mask; }

    // Runs a recording dialog; the calls it saw are left in `calls`.
    bool Run(StringPtr name, std::uint8_t renameMode) {
        // A fresh dialog for each run, placed at the group's remembered position, so no log
        // entries carry over from an earlier run.
        RecordingFacturesDialog dialog(group, renameMode, group.GetEnumDialogPosition());
        const bool accepted = dialog.Run(name, Mask());
        // Copied out because the dialog ends with this function. Each run replaces the previous
        // log.
        calls = dialog.calls;
        return accepted;
    }

    ~FacturesSelMaskDialogTest() override {
        // Must be cleared here: savedSelections is destroyed right after this body, while the
        // group belongs to the base fixture and lives on a little longer.
        group.facturesSel = nullptr;
        QLRFacturesSelMask::Dispose(mask);
    }

    // Can use the group's storage at this point because base class members are built before those
    // of the derived class.
    SavedFacturesSelections savedSelections{&group.Storage()};
    QLRFacturesSelMask mask;
    std::int16_t relances = 0;
    std::int16_t impayes = 0;
    std::vector<std::string> calls;
};

// Rename mode 1. Renaming changes the title at once, but the criteria are only read at the start
// and written on OK, so the log holds neither a save nor a load.
TEST_F(FacturesSelMaskDialogTest, FromTheSetTheRecordIsShownAndRenameIsOffered) {
    Str255 name{};
    P("Impay\x8Es").CopyTo(name);
    // IndexOf counts from 1, so the first saved record falls on kFirstSaved itself and the second
    // on kFirstSaved + 1.
    const std::int16_t entry = static_cast<std::int16_t>(QLRSelectionMaskDialog::kFirstSaved +
                                                         group.GetFacturesSelSet()->IndexOf(impayes) - 1);
    prompts.ExpectDialog(kFacturesSelDialog)
        .Look([&](platform::DialogPort& panel) {
            EXPECT_TRUE(IsShown(panel, fsel_item::kRename));
            EXPECT_FALSE(IsShown(panel, fsel_item::kSave));
            EXPECT_EQ(FacturesPopUpEntry(panel), entry);
            EXPECT_EQ(FacturesSelTitle(panel), "Impay\x8Es");
        })
        .Click(fsel_item::kRename)
        .ExpectText(std::nullopt, "")
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(FacturesSelTitle(panel), "Impay\x8Es") << "an empty name keeps the old"; })
        .Click(fsel_item::kRename)
        .ExpectText(std::nullopt, "Retards")
        .Look([](platform::DialogPort& panel) { EXPECT_EQ(FacturesSelTitle(panel), "Retards"); })
        .Click(fsel_item::kOk);
    ASSERT_TRUE(Run(name, 1));
    EXPECT_EQ(Bytes(name), "Retards");
    EXPECT_EQ(calls, (std::vector<std::string>{"mask in", "mask out"}));
}

// Rename mode 0. Saving hands over the current title as the name and leaves the dialog open, so
// Cancel can still follow.
TEST_F(FacturesSelMaskDialogTest, FromTheListShowIsTheTitleAndSaveIsOffered) {
    Str255 name{};
    P("Montrer...").CopyTo(name);
    prompts.ExpectDialog(kFacturesSelDialog)
        .Look([](platform::DialogPort& panel) {
            EXPECT_TRUE(IsShown(panel, fsel_item::kSave));
            EXPECT_FALSE(IsShown(panel, fsel_item::kRename));
            EXPECT_EQ(FacturesPopUpEntry(panel), QLRSelectionMaskDialog::kCustom);
            EXPECT_EQ(FacturesSelTitle(panel), "Montrer...");
        })
        .Click(fsel_item::kSave)
        .Click(fsel_item::kCancel);
    EXPECT_FALSE(Run(name, 0));
    EXPECT_EQ(Bytes(name), "Montrer...");
    EXPECT_EQ(calls, (std::vector<std::string>{"mask in", "save Montrer..."})) << "cancel writes no mask";
}

// The deletion acts on the group's set straight away and not on the mask, so Cancel does not bring
// the record back. The pop-up falls to the custom entry because the selection it showed is gone.
TEST_F(FacturesSelMaskDialogTest, DeletingTheEditedSelectionHoldsEvenOnCancel) {
    Str255 name{};
    P("Relances").CopyTo(name);
    *group.GetEnumDialogPosition() = Point{12, 34};
    prompts.ExpectDialog(kFacturesSelDialog)
        .ChooseEntry(fsel_item::kPredefined, QLRSelectionMaskDialog::kDelete)
        .ExpectRecordChoice(std::nullopt, relances)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(FacturesPopUpEntry(panel), QLRSelectionMaskDialog::kCustom);
        })
        .Click(fsel_item::kCancel);
    EXPECT_FALSE(Run(name, 1));
    EXPECT_FALSE(group.GetFacturesSelSet()->Exists(relances));
    EXPECT_TRUE(group.GetFacturesSelSet()->Exists(impayes));
    ASSERT_FALSE(prompts.Shown().empty());
    // It is enough that one of the prompts shown carried a position.
    bool placed = false;
    for (const auto& shown : prompts.Shown())
        placed = placed || shown.position.has_value();
    EXPECT_TRUE(placed) << "the chooser opens at the group's remembered position";

    // A cancelled choice removes nothing.
    prompts.ExpectDialog(kFacturesSelDialog)
        .ChooseEntry(fsel_item::kPredefined, QLRSelectionMaskDialog::kDelete)
        .ExpectRecordChoice(std::nullopt, std::nullopt)
        .Click(fsel_item::kCancel);
    EXPECT_FALSE(Run(name, 1));
    // The one left is "Impayés", as the first run had already removed "Relances".
    EXPECT_EQ(group.GetFacturesSelSet()->CountResources(), 1);
}

// A saved selection must be loaded after the clearing and not before, or the clearing would wipe
// what was just loaded. The log pins that order.
TEST_F(FacturesSelMaskDialogTest, ResetAllAndASavedSelectionReachTheCriteria) {
    struct Case {
        const char* what;
        int item;
        int entry;
        std::vector<std::string> calls;
    };
    // The id at position 1 of the set is the one that the kFirstSaved entry stands for.
    const std::int16_t firstSaved = group.GetFacturesSelSet()->GetIDAt(1, true);
    const Case cases[] = {
        {"Remise \xC3\xA0 z\xC3\xA9ro", fsel_item::kReset, 0, {"mask in", "clear", "mask out"}},
        {"Tout", fsel_item::kPredefined, QLRSelectionMaskDialog::kAll, {"mask in", "clear", "mask out"}},
        {"saved", fsel_item::kPredefined, QLRSelectionMaskDialog::kFirstSaved,
         {"mask in", "clear", "load " + std::to_string(firstSaved), "mask out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps differ by case, so they are added to prompts one statement at a time instead
        // of in a single chain.
        prompts.ExpectDialog(kFacturesSelDialog);
        if (c.item == fsel_item::kReset) {
            prompts.Click(fsel_item::kReset);
        } else {
            // "Tout" acts when it is chosen again, after the criteria became the user's own.
            if (c.entry == QLRSelectionMaskDialog::kAll)
                prompts.ChooseEntry(c.item, QLRSelectionMaskDialog::kCustom);
            prompts.ChooseEntry(c.item, c.entry);
        }
        // A reset leaves the pop-up on "Tout", just as choosing that entry does. Only the saved
        // selection keeps its own entry.
        const int shown = c.entry == QLRSelectionMaskDialog::kFirstSaved ? c.entry : QLRSelectionMaskDialog::kAll;
        prompts.Look([shown](platform::DialogPort& panel) { EXPECT_EQ(FacturesPopUpEntry(panel), shown); })
            .Click(fsel_item::kOk);
        // No name is passed here, and OK must still be accepted without one.
        ASSERT_TRUE(Run(nullptr, 0));
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(FacturesSelMaskDialogTest, TheGroupEditorsOpenTheDialog) {
    QLRGroupRecordEditors editors;
    Str255 name{};
    P("Atteindre...").CopyTo(name);
    prompts.ExpectDialog(kFacturesSelDialog)
        .Look([](platform::DialogPort& panel) {
            // Pending events are handled first so that the panel is drawn before the picture is
            // taken.
            testing_views::ProcessEvents();
            testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "selection-1001-factures");
        })
        .Click(fsel_item::kOk);
    EXPECT_TRUE(editors.EditFacturesSelectionMask(&group, name, Mask(), 0));
    prompts.ExpectDialog(kFacturesSelDialog).Click(fsel_item::kCancel);
    EXPECT_FALSE(editors.EditFacturesSelectionMask(&group, name, Mask(), 0));
}

}  // namespace
