// The dialogs of the operation list's actions: the reconciliation reached through the list's
// reconcile command, the grouping dialog and the remittance dialog.

#include "tests/app/account/actions/ListActionsTesting.h"

#include "app/account/actions/QLRCompteListPointerAction.h"
#include "app/account/editing/QLRApplyToDialog.h"
#include "app/account/editing/QLRCompteChoosers.h"
#include "app/account/editing/QLRCompteListDialogs.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/context/QLRPaymentFileServices.h"
#include "model/records/GroupListRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "platform/views/PlatformWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using namespace testing_list_actions;
using testing_editing::IsEnabled;
using testing_editing::IsShown;
using testing_editing::ItemText;
using testing_editing::SetItemText;
using testing_prompts::ScriptedPrompts;

constexpr int kPointage = 1203;
enum { kPtOk = 1, kPtCancel = 2, kPtDate = 4, kPtReleve = 6, kPtDebit = 7, kPtCredit = 8, kPtAmount = 9,
       kPtTotal = 10, kPtKeep = 11, kPtRemove = 12 };

// The title comes back as a Pascal string, so it is converted to UTF-8 to be compared with the
// literals of the tests.
std::string WindowTitle(platform::DialogPort& panel) {
    Str255 title{};
    panel.DialogPanel()->GetTitle(title);
    return testing_editing::Utf8(title);
}

// Empty when the window is wide enough for a window manager to show its title whole, else what
// the title needs against the window's width.
std::string TitleCut(platform::DialogPort& panel) {
    const double needs = panel.DialogPanel()->GetTitleBarWidth();
    const double width = panel.DialogPanel()->GetFrame().width;
    // Returning both widths as text, rather than a bool, makes a failed comparison with the empty
    // string print how much room was lacking.
    return width >= needs ? std::string() : std::to_string(needs) + " in " + std::to_string(width);
}

// Counts the list's broadcasts of its reconciliation settings.
class PointageInfosListener final : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        // Both the kind and the number must match, so the list's other broadcasts do not disturb
        // the exact counts that the tests expect.
        if (kind == qlr_list_message::kKind && number == qlr_list_message::kPointageInfosChanged)
            ++heard;
    }
    int heard = 0;
};

class CompteListDialogsTest : public ListActionTest {
protected:
    // The list's reconcile command reaches the dialog through a runner set globally. It is set for
    // each test and cleared in the destructor, so that it does not outlast the fixture.
    CompteListDialogsTest() { InstallPointageDialog(); }
    ~CompteListDialogsTest() override { SetPointageDialogRunner(nullptr); }

    // The command acts on the selection, so the positions are selected first. The dialog runs
    // inside ProcessCommand, which means that its script must be complete before this is called.
    void Reconcile(const std::vector<std::uint32_t>& positions) {
        list->SelectPositions(positions);
        list->ProcessCommand(QLRCompteList::kPointerCommand);
    }
};

TEST_F(CompteListDialogsTest, TheReconciliationDialogShowsTheTotalAndHandsBackTheSignedAmount) {
    struct Case {
        const char* what;
        std::vector<double> montants;
        const char* typed;  // into the amount field; none: left as shown
        std::string title;
        // Tells which of the two labels is expected, debit or credit. A total of 0 counts as a
        // credit here, although an amount then typed is stored as a debit.
        bool debit;
        bool amountShown;
        std::string shownTotal;
        // Signed amounts expected afterwards, one for each entry of montants and in the same
        // order.
        std::vector<double> after;
    } const cases[] = {
        {"one debit, typed 40", {-42.10}, "40", "Pointage (-42,10)", true, true, "42,10", {-40.0}},
        {"one debit, emptied", {-42.10}, "", "Pointage (-42,10)", true, true, "42,10", {0.0}},
        {"one credit", {15.0}, "12,5", "Pointage (15,00)", false, true, "15,00", {12.5}},
        {"a total of 0 turns the amount into a debit", {0.0}, "5", "Pointage (0,00)", false, true, "0,00", {-5.0}},
        {"two: text only", {-10.0, -20.0}, nullptr, "Pointage (-30,00)", true, false, "30,00", {-10.0, -20.0}},
    };
    // The field shows no sign; the sign comes from the total. For -42.10 the field shows 42,10
    // under the debit label, and a typed 40 is stored as -40. For a credit of 15, a typed 12,5 is
    // stored as 12.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> positions;
        for (double montant : c.montants)
            positions.push_back(Put("Op", montant));
        std::string title;
        bool debit = false, credit = false, amount = false, total = false;
        std::string shown;
        // The lambda only runs once Reconcile opens the dialog, so it captures by reference and
        // leaves what it saw in locals that are checked after the dialog has closed.
        prompts.ExpectDialog(kPointage).Look([&](platform::DialogPort& panel) {
            title = WindowTitle(panel);
            debit = IsShown(panel, kPtDebit);
            credit = IsShown(panel, kPtCredit);
            amount = IsShown(panel, kPtAmount);
            total = IsShown(panel, kPtTotal);
            // The amount field and the total text exclude each other: one operation gets the
            // editable field, several get the plain text. The figure is read from whichever is
            // visible.
            shown = ItemText(panel, amount ? kPtAmount : kPtTotal);
            // A null pointer and an empty string are different cases: null leaves the field as
            // shown, while "" empties it and gives an amount of 0.
            if (c.typed != nullptr)
                SetItemText(panel, kPtAmount, c.typed);
        });
        prompts.Click(kPtOk);
        Reconcile(positions);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(debit, c.debit);
        EXPECT_EQ(credit, !c.debit);
        EXPECT_EQ(amount, c.amountShown);
        EXPECT_EQ(total, !c.amountShown);
        EXPECT_EQ(shown, c.shownTotal);
        // With several operations the amounts must stay as they were, because the dialog only
        // offers a text. The status becomes 2 for every selected operation in either case.
        for (std::size_t n = 0; n < positions.size(); ++n) {
            EXPECT_DOUBLE_EQ(Get(positions[n]).montant, c.after[n]) << n;
            EXPECT_EQ(Get(positions[n]).status, 2);
        }
    }
}

TEST_F(CompteListDialogsTest, TheReconciliationSettingsReachTheListAndTheNextDialog) {
    PointageInfosListener listener;
    list->AddListener(&listener);
    // The operation starts with status 1 and is dated 2 June, the date that the dialog has to
    // propose while none has been kept.
    const std::uint32_t first = Put("Un", -5.0, 1, Day(2, 6));
    prompts.ExpectDialog(kPointage)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(ItemText(panel, kPtDate), "02/06/24") << "the operation's own date";
            SetItemText(panel, kPtDate, "12/06/2024");
            SetItemText(panel, kPtReleve, "R123456");
        })
        .Click(kPtKeep)
        .Click(kPtRemove)
        .Click(kPtOk);
    Reconcile({first});
    // Date, statement reference and both boxes changed in the same dialog, yet the list broadcasts
    // once for the whole set.
    EXPECT_EQ(listener.heard, 1);
    const QLRCompteListPrefs& prefs = list->GetListPrefs();
    EXPECT_EQ(prefs.pointageKeepDate, 1);
    EXPECT_EQ(prefs.pointageRemoveOp, 1);
    // The typed date goes to two places: the list's settings, from which the next dialog takes its
    // proposal, and the operation's own reconciliation date.
    EXPECT_EQ(prefs.pointageDate, Day(12, 6));
    EXPECT_EQ(testing_pstring::Bytes(prefs.pointageReleve), "R1234") << "cut to five characters";
    EXPECT_EQ(Get(first).datePointe, Day(12, 6));
    EXPECT_EQ(testing_pstring::Bytes(Get(first).releve), "R1234");
    EXPECT_EQ(Operations(*compte).size(), 1u) << "hidden from the list, kept in the account";

    // Kept: the next dialog proposes the last date; emptied, it is stored as 0 and each
    // operation takes its own date.
    const std::uint32_t second = Put("Deux", -6.0, 1, Day(4, 6));
    std::string proposed;
    prompts.ExpectDialog(kPointage)
        .Look([&](platform::DialogPort& panel) {
            proposed = ItemText(panel, kPtDate);
            EXPECT_TRUE(IsEnabled(panel, kPtKeep));
            SetItemText(panel, kPtDate, "");
        })
        .Click(kPtOk);
    Reconcile({second});
    EXPECT_EQ(proposed, "12/06/24");
    EXPECT_EQ(list->GetListPrefs().pointageDate, 0u);
    EXPECT_EQ(Get(second).datePointe, Day(4, 6));
    // Emptying the date is itself a change of the settings, so a second broadcast follows.
    EXPECT_EQ(listener.heard, 2);
}

TEST_F(CompteListDialogsTest, CancelAndAWrongDateChangeNothing) {
    PointageInfosListener listener;
    list->AddListener(&listener);
    const std::uint32_t position = Put("Un", -5.0);
    // The point is copied out before the dialog runs, as the value behind the pointer may be
    // written again when the dialog closes.
    const Point before = *group.GetOperationDialogPosition();
    // There is no day 45 or month 45, so OK raises an alert, whose wording is not checked here,
    // and the dialog stays open. Cancel then has to close it without storing anything.
    prompts.ExpectDialog(kPointage)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kPtDate, "45/45/2024"); })
        .Click(kPtOk)
        .ExpectAlert(std::nullopt)
        .Click(kPtCancel);
    Reconcile({position});
    EXPECT_EQ(Get(position).status, 1);
    EXPECT_EQ(listener.heard, 0);
    // The undo command stays off because a cancelled reconciliation records no action to undo.
    EXPECT_EQ(Undo(), "(off) Annuler");
    EXPECT_EQ(group.GetOperationDialogPosition()->h, before.h) << "the position stored back";
}

// ---- Grouping ------------------------------------------------------------------------------------

constexpr int kGrouper = 1305;
enum { kGrOk = 1, kGrCancel = 2, kGrLabel = 4, kGrDate = 6, kGrMode = 8 };

TEST_F(CompteListDialogsTest, TheGroupingDialogHandsBackItsFieldsOnlyOnOk) {
    // The label is held in Mac Roman, where \x8E is the accented e. The window title is compared
    // in UTF-8, which is why the same words are spelled with other bytes further down.
    CPPString libelle = testing_pstring::P("Groupement d'op\x8Erations");
    CPDate date = Day(15, 6);
    std::int16_t mode = carte;
    std::string title, shownMode;
    prompts.ExpectDialog(kGrouper)
        .Look([&](platform::DialogPort& panel) {
            title = WindowTitle(panel);
            shownMode = ItemText(panel, kGrMode);
            SetItemText(panel, kGrLabel, "Courses");
            SetItemText(panel, kGrDate, "16/06/24");
        })
        .Click(kGrCancel);
    // Label and date were both changed in the dialog before Cancel, so finding the old values
    // afterwards shows that the fields are only handed back on OK.
    EXPECT_FALSE(RunGrouperDialog(*compte, 2, libelle.GetPtr(), date, mode));
    EXPECT_EQ(title, "Groupement d'op\xC3\xA9rations");
    EXPECT_EQ(shownMode, "Carte");
    EXPECT_EQ(testing_pstring::Bytes(libelle), "Groupement d'op\x8Erations");
    EXPECT_EQ(date, Day(15, 6));

    // At 120 characters the label is longer than the 99 that are handed back, so the cut is
    // exercised and not just the copy.
    const std::string longLabel(120, 'x');
    prompts.ExpectDialog(kGrouper)
        .Look([&](platform::DialogPort& panel) {
            SetItemText(panel, kGrLabel, longLabel);
            SetItemText(panel, kGrDate, "");
        })
        .Click(kGrOk);
    ASSERT_TRUE(RunGrouperDialog(*compte, 2, libelle.GetPtr(), date, mode));
    EXPECT_EQ(testing_pstring::Bytes(libelle), std::string(99, 'x')) << "cut to 99 characters";
    // An emptied date is accepted in this dialog and handed back as 0, whereas the apply-to dialog
    // refuses a ticked date without text.
    EXPECT_EQ(date, 0u);
    EXPECT_EQ(mode, carte);
}

// ---- Remittance ----------------------------------------------------------------------------------

constexpr int kRemise = 1307;
enum { kReOk = 1, kReNumber = 4, kReTotal = 6, kReGroup = 7, kReMode = 13, kReCopyNo = 15, kRePiece = 16,
       kReEdit = 17 };

TEST_F(CompteListDialogsTest, TheRemittanceDialogEnablesOkAndTheLabelBoxByItsBoxes) {
    // Each case gives the state of group on entry and the boxes to click, then what is expected:
    // OK enabled at the start, the dialog confirmed, and the three flags handed back. In the third
    // case the number box is ticked, which allows the label box to be ticked, and is then
    // unticked: copyNoRemise ends at 0 and copyNoPiece at 1.
    struct Case {
        const char* what;
        std::uint8_t group;
        std::vector<int> clicks;
        bool okAtStart;
        bool confirmed;
        std::uint8_t copyNoRemise, copyNoPiece, edit;
    } const cases[] = {
        {"default settings: OK from the start", 1, {}, true, true, 0, 0, 0},
        {"after a remittance: OK waits for the document box", 0, {kReEdit}, false, true, 0, 0, 1},
        {"the label box keeps its tick once the number box is off", 1, {kReCopyNo, kRePiece, kReCopyNo}, true, true, 0,
         1, 0},
        {"nothing ticked: OK stays off", 0, {}, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The locals are made anew for each case because the dialog writes its results through the
        // pointers and references it is given.
        CPPString no = testing_pstring::P("R-0012");
        CPPString libelle = testing_pstring::P("Remise du 15/06/24");
        CPDate date = Day(15, 6);
        std::int16_t mode = 0;
        std::uint8_t group = c.group, copyNoRemise = 0, copyNoPiece = 0, edit = 0;
        bool okAtStart = false, hidden = true, pieceOffFirst = false;
        std::string total;
        prompts.ExpectDialog(kRemise).Look([&](platform::DialogPort& panel) {
            okAtStart = IsEnabled(panel, kReOk);
            // The label box depends on the number box, which starts unticked in all the cases, so
            // it has to be disabled when the dialog opens.
            pieceOffFirst = !IsEnabled(panel, kRePiece);
            total = ItemText(panel, kReTotal);
            // The range runs from item 7 to item 14, one past the mode pop-up, and a single
            // visible item is enough to turn hidden false.
            for (int index = kReGroup; index <= kReMode + 1; ++index)
                hidden = hidden && !IsShown(panel, index);
        });
        for (int click : c.clicks)
            prompts.Click(click);
        // OK is clicked in each case. Where it is disabled the click does nothing and the dialog
        // stays open, so Escape is added to end it.
        prompts.Click(kReOk);
        if (!c.confirmed)
            prompts.PressEscape();
        EXPECT_EQ(RunRemiseDialog(*compte, 3, no.GetPtr(), group, libelle.GetPtr(), date, mode, copyNoRemise,
                                  copyNoPiece, edit, 1234.5),
                  c.confirmed);
        EXPECT_EQ(okAtStart, c.okAtStart);
        EXPECT_TRUE(pieceOffFirst);
        EXPECT_TRUE(hidden) << "the gathering rows stay hidden";
        EXPECT_EQ(total, "1234,50");
        // Without confirmation group must come back as it went in; the values below only hold for
        // a confirmed dialog.
        if (!c.confirmed) {
            EXPECT_EQ(group, c.group);
            continue;
        }
        // Group comes back as 0 from each confirmed run, including those that went in with 1.
        EXPECT_EQ(group, 0);
        EXPECT_EQ(copyNoRemise, c.copyNoRemise);
        EXPECT_EQ(copyNoPiece, c.copyNoPiece);
        EXPECT_EQ(edit, c.edit);
        EXPECT_EQ(testing_pstring::Bytes(no), "R-0012");
        EXPECT_EQ(date, Day(15, 6));
    }
}

// ---- Choosers ------------------------------------------------------------------------------------

constexpr int kEnumeration = 907;

// Reads the texts in display order. Item 3 of the chooser is its list, whose rows count from 0, so
// an index in the result can be passed to SelectRow.
std::vector<std::string> ChooserRows(platform::DialogPort& panel) {
    std::vector<std::string> rows;
    platform::CocoaDialogItem* list = panel.GetDialogItemAtIndex(3);
    for (std::int32_t row = 0; row < list->Count(); ++row) {
        Str255 text{};
        list->GetRowAtIndex(row, text);
        rows.push_back(testing_editing::Utf8(text));
    }
    return rows;
}

TEST_F(CompteListDialogsTest, TheChequeBookChooserHandsBackTheBookChosen) {
    QLRRecordEditors editors;
    std::string title;
    // Starts as something other than the empty string that stands for success, so the check fails
    // if the lambda never ran.
    std::string cut = "?";
    prompts.ExpectDialog(kEnumeration)
        .Look([&](platform::DialogPort& panel) {
            title = WindowTitle(panel);
            cut = TitleCut(panel);
        })
        .SelectRow(3, 0)
        .Click(1);
    std::int16_t id = 0;
    ASSERT_TRUE(editors.ChooseChequierDialog(compte.get(), nullptr, id));
    // Row 0 of the chooser is the first book of the set, and GetIDAt counts from 1.
    EXPECT_EQ(id, compte->GetChequiersSet()->GetIDAt(1, true));
    EXPECT_EQ(title, "Choisissez un ch\xC3\xA9quier\xC2\xA0:");
    EXPECT_EQ(cut, "") << "the title whole under a window manager";
    prompts.ExpectDialog(kEnumeration).PressEscape();
    EXPECT_FALSE(editors.ChooseChequierDialog(compte.get(), nullptr, id));
}

TEST_F(CompteListDialogsTest, TheDestinationsAreListedOnceAndAChoiceIsAlwaysARealDestination) {
    // Open beside the account, which is open too.
    auto livretCompte = New("Livret.cpt");
    auto epargneCompte = New("Epargne.cpt");
    // This account is closed at once, unlike the two before it, because its file is deleted below.
    New("Perdu.cpt")->Close();
    CompteTarget target;
    std::int16_t livret = 0, perdu = 0;
    // Livret is now both an open account and a known destination, which is the case that could
    // list it twice.
    ASSERT_TRUE(compte->AddTarget(Spec("Livret.cpt"), testing_pstring::P("Livret.cpt"), livret, target));
    ASSERT_TRUE(compte->AddTarget(Spec("Perdu.cpt"), testing_pstring::P("Perdu"), perdu, target));
    // The file is deleted only after the destination has been added, which leaves an entry in the
    // set that no longer leads to a file.
    std::filesystem::remove(temp / "Perdu.cpt");

    QLRRecordEditors editors;
    std::vector<std::string> rows;
    std::string title;
    std::string cut = "?";
    prompts.ExpectDialog(kEnumeration)
        .Look([&](platform::DialogPort& panel) {
            rows = ChooserRows(panel);
            title = WindowTitle(panel);
            cut = TitleCut(panel);
        })
        .SelectRow(3, 2)
        .Click(1);
    std::int16_t id = 0;
    ASSERT_TRUE(editors.ChooseTargetDialog(compte.get(), id, nullptr));
    // The known destinations come first, in the order they were added, followed by open accounts
    // that are not yet destinations. The account asking for the choice is not listed.
    EXPECT_EQ(rows, (std::vector<std::string>{"Livret", "Perdu", "Epargne"})) << "accounts without their files' \".cpt\"";
    // Row 2 was Epargne, an open account without a destination of its own. Choosing it adds one to
    // the set, and the id handed back is that of the new entry.
    EXPECT_NE(id, 0) << "created";
    EXPECT_NE(id, livret);
    EXPECT_TRUE(compte->GetTargetsSet()->Exists(id));

    // Known now: listed among the destinations with its id, not created again.
    const std::int32_t count = compte->GetTargetsSet()->CountResources();
    std::int16_t again = 0;
    prompts.ExpectDialog(kEnumeration).SelectRow(3, 2).Click(1);
    ASSERT_TRUE(editors.ChooseTargetDialog(compte.get(), again, nullptr));
    EXPECT_EQ(again, id);
    EXPECT_EQ(compte->GetTargetsSet()->CountResources(), count);

    prompts.ExpectDialog(kEnumeration).SelectRow(3, 1).Click(1);
    ASSERT_TRUE(editors.ChooseTargetDialog(compte.get(), again, nullptr));
    EXPECT_EQ(again, perdu) << "an unresolved destination keeps its id";
    prompts.ExpectDialog(kEnumeration).PressEscape();
    EXPECT_FALSE(editors.ChooseTargetDialog(compte.get(), again, nullptr));
    EXPECT_EQ(title, "Choisissez une destination\xC2\xA0:");
    EXPECT_EQ(cut, "") << "the title whole under a window manager";
    livretCompte->Close();
    epargneCompte->Close();
}

// ---- Settlement ----------------------------------------------------------------------------------

constexpr int kReglement = 1300;
enum { kRgOk = 1, kRgDate = 4, kRgKeep = 5, kRgMode = 7, kRgNumber = 10, kRgAcompte = 12, kRgAmount = 13,
       kRgTotal = 14, kRgPointe = 16, kRgGenerate = 17, kRgNotices = 18 };

// Payment files whose checks answer as told and that record what they are asked.
class PaymentFilesDouble final : public QLRPaymentFileServices {
public:
    PaymentFilesDouble() { SetPaymentFileServices(this); }
    ~PaymentFilesDouble() override { SetPaymentFileServices(nullptr); }
    bool CheckTeletransmission(QLRCompteModuleLink&, const CPArray_T<ListDataItem>&, std::int16_t kind,
                               bool) override {
        // The kind is recorded before answering, so a refused check leaves its trace too.
        // CheckPaymentNotices gives the same answer but records nothing.
        checked.push_back(kind);
        return answer;
    }
    bool CheckPaymentNotices(QLRCompteModuleLink&, const CPArray_T<ListDataItem>&, bool) override { return answer; }
    bool answer = true;
    std::vector<int> checked;
};

class ReglementDialogTest : public CompteListDialogsTest {
protected:
    // The two modes differ in the kind of file their names suggest: a transfer, and a direct debit
    // whose accents are in Mac Roman.
    ReglementDialogTest() {
        Mode virement;
        virementSepa = Add(compte->GetModesSet(), "Virement SEPA", virement);
        Mode prelevement;
        prelevementMode = Add(compte->GetModesSet(), "pr\x8El\x8Fvement", prelevement);
    }

    // Gathers what RunReglementDialog hands back through its many reference parameters, so that a
    // test can check one value. The text and the file are kept as plain strings.
    struct Result {
        bool confirmed = false;
        CPDate date = 0;
        std::int16_t mode = 0;
        std::int16_t chequier = 0;
        std::string number;
        double amount = 0.0;
        std::uint8_t acompte = 0;
        CPDate datePointe = 0;
        std::uint8_t generate = 0, kind = 0, sequence = 0, notices = 0;
        std::string file;
    };

    Result Run(std::int16_t count, double total, std::int16_t mode = 0) {
        Result result;
        // The mode is both input and output: the dialog opens on it and hands back the one chosen,
        // so it is set before the call.
        result.mode = mode;
        Str255 number{};
        CPFileSpec file;
        CPArray_T<ListDataItem> rows;
        result.confirmed = RunReglementDialog(*list, count, result.date, result.mode, result.chequier, number,
                                              result.amount, result.acompte, total, result.datePointe, rows,
                                              result.generate, result.kind, result.sequence, file, result.notices);
        // The number and the file arrive in a Pascal string and a file spec, and are converted
        // once the dialog has filled them.
        result.number = testing_pstring::Bytes(number);
        result.file = FileSpecToPath(file);
        return result;
    }

    std::int16_t virementSepa = 0;
    std::int16_t prelevementMode = 0;
};

TEST_F(ReglementDialogTest, OneOperationOrSeveral) {
    std::string title, shown;
    bool acompteEnabled = true, totalShown = false;
    prompts.ExpectDialog(kReglement)
        .Look([&](platform::DialogPort& panel) {
            title = WindowTitle(panel);
            acompteEnabled = IsEnabled(panel, kRgAcompte);
            shown = ItemText(panel, kRgAmount);
            EXPECT_EQ(ItemText(panel, kRgDate), "15/06/24") << "today";
            SetItemText(panel, kRgAmount, "40");
        })
        .Click(kRgAcompte)
        .Click(kRgOk);
    Result one = Run(1, -42.10);
    ASSERT_TRUE(one.confirmed);
    EXPECT_EQ(title, "R\xC3\xA8glement (-42,10)");
    EXPECT_TRUE(acompteEnabled);
    EXPECT_EQ(shown, "42,10");
    // The total of -42.10 is shown unsigned as 42,10, and the typed 40 takes the sign of the total
    // again.
    EXPECT_DOUBLE_EQ(one.amount, -40.0);
    EXPECT_EQ(one.acompte, 1);
    EXPECT_EQ(one.date, Day(15, 6));
    EXPECT_EQ(list->GetListPrefs().pointageDate, Day(15, 6)) << "kept for the next reconciliation";

    prompts.ExpectDialog(kReglement)
        .Look([&](platform::DialogPort& panel) {
            acompteEnabled = IsEnabled(panel, kRgAcompte);
            totalShown = IsShown(panel, kRgTotal) && !IsShown(panel, kRgAmount);
            // The amount field is hidden for several operations but still holds a value. Setting
            // it to 5 with a total of 0 shows which sign is given when the total has none.
            SetItemText(panel, kRgAmount, "5");
        })
        .Click(kRgOk);
    const Result several = Run(2, 0.0);
    EXPECT_FALSE(acompteEnabled);
    EXPECT_TRUE(totalShown);
    EXPECT_DOUBLE_EQ(several.amount, -5.0) << "a total of 0 gives a debit";
}

TEST_F(ReglementDialogTest, TheModeNameProposesTheFileKind) {
    // The row is found from words within the name, whatever the case or the accents. The accented
    // spellings cover both Latin-1 (\xE9) and Mac Roman (\x8E) bytes. A name that suggests
    // nothing, such as Carte, gets row 0, the same as a transfer.
    const struct {
        const char* name;
        int row;
    } cases[] = {{"prelevement", 1}, {"PR\xE9L\xE8VEMENT SEPA", 1}, {"pr\x8El\x8Fvement", 1}, {"virement", 0},
                 {"Virement SEPA", 0}, {"Traite LCR", 2}, {"Carte", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProposedPaymentFileRow(testing_pstring::P(c.name)), c.row) << c.name;
}

TEST_F(ReglementDialogTest, ThePaymentFileIsChosenWithAReferenceAfterItsChecks) {
    PaymentFilesDouble files;
    const std::string path = Path("Prelevements.xml");
    std::vector<std::string> firstRows;
    bool tickedWithoutReference = true;
    // The first click on the file box is refused because the number field holds no reference. Once
    // REF1 is entered, the second click opens two choosers, for the kind and then the sequence,
    // and asks where to save. Both choosers are confirmed as they open, so the results show what
    // was proposed.
    prompts.ExpectDialog(kReglement)
        .Click(kRgGenerate)
        .ExpectAlert("Vous devez indiquer votre r\xC3\xA9" "f\xC3\xA9rence de t\xC3\xA9l\xC3\xA9transmission dans la "
                     "rubrique No.")
        .Look([&](platform::DialogPort& panel) {
            tickedWithoutReference = panel.GetDialogItemAtIndex(kRgGenerate)->GetValue() != 0;
            SetItemText(panel, kRgNumber, "REF1");
        })
        .Click(kRgGenerate)
        .ExpectDialog(kEnumeration)
        .Look([&](platform::DialogPort& panel) { firstRows = ChooserRows(panel); })
        .Click(1)
        .ExpectDialog(kEnumeration)
        .Click(1)
        .ExpectSaveFile(path)
        .Click(kRgOk);
    const Result result = Run(1, -10.0, prelevementMode);
    ASSERT_TRUE(result.confirmed);
    EXPECT_FALSE(tickedWithoutReference);
    EXPECT_EQ(firstRows, (std::vector<std::string>{"Virements", "Pr\xC3\xA9l\xC3\xA8vements", "LCR"}));
    // Kinds count from 1 and chooser rows from 0, so row 1, the direct debits, reaches the checks
    // as kind 2. The refused first click asked for no check.
    EXPECT_EQ(files.checked, (std::vector<int>{2}));
    EXPECT_EQ(result.generate, 1);
    EXPECT_EQ(result.kind, 2) << "the mode's name proposed the direct debits";
    EXPECT_EQ(result.sequence, 2) << "recurrent proposed";
    EXPECT_EQ(result.file, path);
    EXPECT_EQ(result.number, "REF1");
    bool sawSaveName = false;
    // The proposed file name is not part of the script, so it is looked up among the prompts
    // shown. The flag catches the case where no save prompt is found and the loop checks nothing.
    for (const testing_prompts::ShownPrompt& shown : prompts.Shown())
        if (shown.kind == testing_prompts::PromptKind::SaveFile) {
            sawSaveName = true;
            EXPECT_EQ(shown.text, "Pr\xC3\xA9l\xC3\xA8vements 15/06/2024.xml");
        }
    EXPECT_TRUE(sawSaveName);

    // Checks that fail leave the box unticked and no file.
    files.answer = false;
    prompts.ExpectDialog(kReglement)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kRgNumber, "REF1"); })
        .Click(kRgGenerate)
        .ExpectDialog(kEnumeration)
        .Click(1)
        .Click(kRgNotices)
        .Click(kRgOk);
    const Result refused = Run(1, -10.0, virementSepa);
    EXPECT_EQ(refused.generate, 0);
    EXPECT_EQ(refused.kind, 0);
    EXPECT_EQ(refused.notices, 0);
}

TEST_F(ReglementDialogTest, ChequeNumbersProposedSkipUsedOnesAndFollowTheModeAndTheDate) {
    // An operation already carries number 1000, so the first proposal has to be 1001.
    Operation used = testing_account::MakeOperation("Ancien", -3.0, 1, Day(1, 6));
    testing_pstring::P("0001000").CopyTo(used.noCheque);
    Store(used);
    std::vector<std::string> proposals;
    // The typed text marks whether the field is rewritten. Choosing the mode already in force
    // leaves it alone, while a new date replaces it with a proposal once the click on another
    // field ends the editing of the date.
    prompts.ExpectDialog(kReglement)
        .Look([&](platform::DialogPort& panel) {
            proposals.push_back(ItemText(panel, kRgNumber));
            SetItemText(panel, kRgNumber, "typed");
        })
        .ChooseEntry(kRgMode, compte->GetModesSet()->IndexOf(cheque) + 1)
        .Look([&](platform::DialogPort& panel) {
            proposals.push_back(ItemText(panel, kRgNumber));
            SetItemText(panel, kRgDate, "16/06/24");
        })
        .Click(kRgPointe)
        .Look([&](platform::DialogPort& panel) { proposals.push_back(ItemText(panel, kRgNumber)); })
        .Click(kRgOk);
    const Result result = Run(1, -10.0, cheque);
    ASSERT_TRUE(result.confirmed);
    EXPECT_EQ(proposals, (std::vector<std::string>{"0001001", "typed", "0001001"}))
        << "the used number skipped; the same mode again proposes nothing new; a new date does";
    EXPECT_EQ(result.chequier, chequier);
    EXPECT_EQ(result.number, "0001001");
    Str255 next;
    // Asking the account again shows that confirming used up 0001001, so 0001002 follows.
    compte->GetNextChequeNumber(chequier, next);
    EXPECT_EQ(testing_pstring::Bytes(next), "0001002") << "the number taken is used";
}

TEST_F(ReglementDialogTest, ANumberOutsideTheBookRebasesItOnYes) {
    QLRRecordEditors editors;
    // The settlement dialog opens the chequebook editor through these services, so they are
    // registered before Run.
    SetEditorServices(&editors);
    // Number 5000 lies outside the book, which raises the question on OK. Answering with button 1
    // opens the chequebook editor, dialog 1210, and confirming that makes 5000 the first number of
    // the stored book.
    prompts.ExpectDialog(kReglement)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kRgNumber, "0005000"); })
        .Click(kRgOk)
        .ExpectAlert("Souhaitez-vous mettre \xC3\xA0 jour le ch\xC3\xA9quier ?", 1)
        .ExpectDialog(1210)
        .Click(1);
    ASSERT_TRUE(Run(1, -10.0, cheque).confirmed);
    Chequier book;
    compte->GetChequiersSet()->SafeGet(chequier, &book, sizeof book);
    EXPECT_EQ(book.first, 5000u);
    SetEditorServices(nullptr);
}

TEST_F(ReglementDialogTest, AnEstimatedDateBeforeTheLastStatementIsMovedOnYesAndUntickingPutsToday) {
    // The literal is split after \x8E because the following e is a hexadecimal digit and would be
    // read as part of the escape. This reconciled operation supplies the last statement date, 15
    // March.
    Operation pointed = testing_account::MakeOperation("Point\x8E" "e", -3.0, 2, Day(10, 3));
    pointed.datePointe = Day(15, 3);
    Store(pointed);
    // A kept date of 2 March differs from today, 15 June, so the text in the date field tells
    // which of the two was used.
    list->SetPointageDate(true, Day(2, 3));
    std::string before, after;
    prompts.ExpectDialog(kReglement)
        .Look([&](platform::DialogPort& panel) {
            before = ItemText(panel, kRgDate);
            SetItemText(panel, kRgPointe, "10/03/24");
        })
        .Click(kRgKeep)
        .Look([&](platform::DialogPort& panel) { after = ItemText(panel, kRgDate); })
        .Click(kRgOk)
        .ExpectAlert("La date de pointage estim\xC3\xA9" "e est ant\xC3\xA9rieure \xC3\xA0 la date du dernier relev\xC3\xA9, "
                     "l'ajuster ?",
                     1);
    const Result result = Run(1, -10.0);
    ASSERT_TRUE(result.confirmed);
    EXPECT_EQ(before, "02/03/24") << "the kept date";
    EXPECT_EQ(after, "15/06/24") << "today once unticked";
    // The estimate of 10 March is before the statement of 15 March, so answering yes moves it to
    // the day after the statement. Dates count in seconds, and 86400 of them make one day.
    EXPECT_EQ(result.datePointe, Day(15, 3) + 86400);
    EXPECT_EQ(list->GetListPrefs().pointageKeepDate, 0);
}

// ---- Apply to ------------------------------------------------------------------------------------

constexpr int kApplyTo = 1304;
enum { kApOk = 1, kApCancel = 2, kApLibelleBox = 3, kApLibelle = 4, kApDateBox = 5, kApDate = 6, kApCategorieBox = 14,
       kApCategorie = 15, kApModeBox = 17, kApMode = 18, kApTiersBox = 32, kApTiers = 33 };

TEST_F(CompteListDialogsTest, TheApplyToBoxesFollowTheChangesAndOkSaysWhatToApply) {
    UserTiers dupont;
    const std::int16_t tiers = Add(compte->GetTiersSet(), "Dupont", dupont);
    // The flags change meaning across the call: on entry they mark the values that the selected
    // rows share, on return the values to apply. That is why the flags set here must come back as
    // 0 when nothing is touched.
    ApplyInfos shared;
    shared.hasCategorie = 1;
    shared.categorie = categorie;
    shared.hasTiers = 1;
    shared.tiers = tiers;
    shared.hasTva = 1;
    const std::int32_t tiersEntry = compte->GetTiersSet()->IndexOf(tiers) + 1;

    struct Case {
        const char* what;
        // A std::function, since the last script captures the pop-up entry of the third party.
        std::function<void(ScriptedPrompts&)> script;
        std::function<void(const ApplyInfos&)> check;
    } const cases[] = {
        {"untouched: the shared category shown, nothing to apply",
         [](ScriptedPrompts& p) {
             p.Look([](platform::DialogPort& panel) {
                 EXPECT_EQ(ItemText(panel, kApCategorie), "Logement");
                 EXPECT_EQ(panel.GetDialogItemAtIndex(kApCategorieBox)->GetValue(), 0);
             });
         },
         [](const ApplyInfos& infos) {
             EXPECT_EQ(infos.hasCategorie + infos.hasLibelle + infos.hasTiers + infos.hasTva + infos.hasMode, 0);
         }},
        {"a typed label ticks its box",
         [](ScriptedPrompts& p) { p.Type(kApLibelle, "Courses"); },
         [](const ApplyInfos& infos) {
             EXPECT_EQ(infos.hasLibelle, 1);
             EXPECT_EQ(testing_pstring::Bytes(infos.libelle), "Courses");
         }},
        {"ticking Mode fills its first entry",
         [](ScriptedPrompts& p) {
             p.Click(kApModeBox).Look([](platform::DialogPort& panel) { EXPECT_NE(ItemText(panel, kApMode), ""); });
         },
         [](const ApplyInfos& infos) { EXPECT_EQ(infos.hasMode, 1); }},
        {"the third party used without change unticks its box",
         [tiersEntry](ScriptedPrompts& p) {
             // The box is ticked first, then the value the rows already share is chosen again. As
             // this changes nothing, the box must lose its tick.
             p.Click(kApTiersBox).ChooseEntry(kApTiers, tiersEntry).Look([](platform::DialogPort& panel) {
                 EXPECT_EQ(panel.GetDialogItemAtIndex(kApTiersBox)->GetValue(), 0);
             });
         },
         [](const ApplyInfos& infos) { EXPECT_EQ(infos.hasTiers, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on its own copy, because the dialog rewrites the flags that the next
        // case needs as input.
        ApplyInfos infos = shared;
        prompts.ExpectDialog(kApplyTo);
        c.script(prompts);
        prompts.Click(kApOk);
        ASSERT_TRUE(RunApplyToDialog(*compte, infos));
        c.check(infos);
        EXPECT_EQ(infos.hasTva, 0) << "never applied from the dialog";
    }

    ApplyInfos kept = shared;
    prompts.ExpectDialog(kApplyTo).Type(kApLibelle, "Courses").Click(kApCancel);
    EXPECT_FALSE(RunApplyToDialog(*compte, kept));
    // Comparing the bytes covers the whole record, so a change to a field that the test does not
    // name would show as well.
    EXPECT_EQ(std::memcmp(&kept, &shared, sizeof kept), 0) << "cancel leaves the record";
}

TEST_F(CompteListDialogsTest, TheApplyToPopUpsShowNoTextForValuesTheRowsDoNotShare) {
    enum { kType = 12, kVirement = 21, kStatus = 24, kMois = 30, kStatusBox = 23 };
    // No flag is set, which stands for rows that share none of these values.
    ApplyInfos infos;
    prompts.ExpectDialog(kApplyTo)
        .Look([](platform::DialogPort& panel) {
            // The items come from two different enums; converting each to int gives the braced
            // list the single type that the loop needs.
            for (const int item : {int{kType}, int{kApCategorie}, int{kApMode}, int{kVirement}, int{kStatus},
                                   int{kMois}, int{kApTiers}})
                EXPECT_EQ(ItemText(panel, item), "") << "item " << item;
        })
        .Click(kStatusBox)
        .Click(kApCategorieBox)
        .Look([](platform::DialogPort& panel) {
            EXPECT_EQ(ItemText(panel, kStatus), "Pr\xC3\xA9vu") << "a ticked box shows its first entry";
            EXPECT_EQ(ItemText(panel, kApCategorie), "Non d\xC3\xA9" "finie");
            EXPECT_EQ(ItemText(panel, kType), "");
        })
        .Click(kApOk);
    ASSERT_TRUE(RunApplyToDialog(*compte, infos));
    EXPECT_EQ(infos.hasStatus, 1);
    // Zero is a real value here, the first entry of the pop-up, so only the flag tells a status to
    // apply from one left alone.
    EXPECT_EQ(infos.status, 0);
    EXPECT_EQ(infos.hasCategorie, 1);
    EXPECT_EQ(infos.categorie, 0) << "its first entry: no category";
    EXPECT_EQ(infos.hasDebCred + infos.hasMois + infos.hasMode, 0);
}

TEST_F(CompteListDialogsTest, ADayAfterTodayIsReadInThePreviousMonthWhenTheListSaysSo) {
    QLRCompteListPrefs prefs = list->GetListPrefs();
    // The settings are read, changed in one field and stored back whole, which keeps the others as
    // they were.
    prefs.dateParDefautPassee = 1;
    list->SetListPrefs(prefs);
    ApplyInfos infos;
    prompts.ExpectDialog(kApplyTo).Type(kApDate, "20").Click(kApOk);
    ASSERT_TRUE(RunApplyToDialog(*compte, infos));
    EXPECT_EQ(infos.hasDate, 1);
    // Today is 15 June, so the 20th of this month is still to come and is taken as 20 May. Typing
    // the day also ticked the date box, as hasDate shows.
    EXPECT_EQ(infos.date, Day(20, 5));

    ApplyInfos fresh;
    // Ticking the date box leaves the field empty, so OK raises an alert and keeps the dialog open
    // until Cancel.
    prompts.ExpectDialog(kApplyTo).Click(kApDateBox).Click(kApOk).ExpectAlert(std::nullopt).Click(kApCancel);
    EXPECT_FALSE(RunApplyToDialog(*compte, fresh)) << "a ticked empty date is refused";
}

}  // namespace
