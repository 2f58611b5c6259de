// The operation list: its rows sorted on two columns with group rows, kept in step with the
// account, its totals, the rows it leaves to the account's totals and takes back, its
// reconciliation settings, its walks and its keys.

#include "app/account/QLRCompteAction.h"
#include "app/account/QLRCompteList.h"
#include "documents/account/QLRCompteTotaux.h"
#include "platform/input/KeyModifiers.h"
#include "tests/app/account/ModuleTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_modules::CmodRecorder;
using testing_modules::ModuleTest;
using testing_modules::Rows;

// The dates hang on kNow, so the date groups the tests expect do not depend on a fixed calendar
// day.
constexpr CPDate kYesterday = kNow - kDay;
constexpr CPDate kTomorrow = kNow + kDay;
// Thirty-five days is longer than any month, so this date falls in an earlier calendar month
// whatever day kNow is.
constexpr CPDate kLastMonth = kNow - 35 * kDay;
constexpr CPDate kLastYear = kNow - 365 * kDay;

// The list of the test's account, owned by the account.
QLRCompteList& MakeList(QLRCompte& compte) {
    // Nothing here frees the list: the account deletes it when it goes, so the returned reference
    // is good only while the account lives.
    auto* list = new QLRCompteList(compte);
    // A test that expects the list to follow the account's later changes attaches it first. Some
    // tests below that only call Rebuild() do without.
    list->Attach(nullptr);
    return *list;
}

void Arrange(QLRCompteList& list, std::uint8_t first, bool firstUp, std::uint8_t second, bool secondUp,
             bool groups) {
    // Starts from the list's present preferences so that the settings not named here, such as the
    // reconciliation ones, keep their values.
    QLRCompteListPrefs prefs = list.GetListPrefs();
    prefs.classement1 = first;
    prefs.ascendant1 = firstUp ? 1 : 0;
    prefs.classement2 = second;
    prefs.ascendant2 = secondUp ? 1 : 0;
    prefs.displayGroups = groups ? 1 : 0;
    list.SetListPrefs(prefs);
}

void SetNoCheque(Operation& operation, const std::string& number) {
    preference_testing::SetText(operation.noCheque, number);
}

using CompteListTest = ModuleTest;

// Changes go in through the action and through the account itself, and only the first, empty
// Rebuild() is asked for. Everything checked after it comes from the list following the account's
// messages.
TEST_F(CompteListTest, TheListFollowsAnActionsOperations) {
    auto compte = New("Courant.cpt");
    QLRCompteList& list = MakeList(*compte);
    list.Rebuild();
    QLRCompteAction action(406, 3, 406, 2, *compte);

    Operation loyer = MakeOperation("Loyer", -500.0, 1);
    loyer.montantTva = -50.0;
    std::uint32_t loyerAt = 0;
    action.AddOperation(loyer, loyerAt);
    Operation salaire = MakeOperation("Salaire", 2000.0, 2, kYesterday);
    std::uint32_t salaireAt = 0;
    action.AddOperation(salaire, salaireAt);
    EXPECT_EQ(Rows(list), "#|Salaire|#|Loyer");
    EXPECT_EQ(list.GetOperationCount(), 2);
    // The sign of an amount picks depense or recette and the status picks the column within it:
    // status 1 counts in engage, status 2 in pointe.
    EXPECT_DOUBLE_EQ(list.GetTotalCell().depense.engage, -500.0);
    EXPECT_DOUBLE_EQ(list.GetTotalCell().recette.pointe, 2000.0);
    EXPECT_DOUBLE_EQ(list.GetTvaTotals().tva, -50.0);
    // The amount without tax is the amount less its tax: -500 - (-50) = -450 for the rent, plus
    // 2000 for the salary, which has no tax, gives 1550.
    EXPECT_DOUBLE_EQ(list.GetTvaTotals().ht, 1550.0);

    // Reconciled and dated before the salary: it moves, and its amounts move between the columns.
    compte->GetOperation(loyerAt, loyer);
    // Date, status and tax change in one call, so the list has to move the row, shift -500 from
    // engage to pointe and replace the tax, taking the former values out before the new ones go
    // in.
    loyer.date = kLastMonth;
    loyer.status = 2;
    loyer.montantTva = -40.0;
    action.ChangeOperation(loyerAt, loyer, false);
    EXPECT_EQ(Rows(list), "#|Loyer|#|Salaire");
    EXPECT_DOUBLE_EQ(list.GetTotalCell().depense.engage, 0.0);
    EXPECT_DOUBLE_EQ(list.GetTotalCell().depense.pointe, -500.0);
    EXPECT_DOUBLE_EQ(list.GetTvaTotals().tva, -40.0);

    // Deleted on the account and not through the action: the list must follow the account
    // whichever way a change reaches it.
    compte->DeleteOperation(salaireAt);
    EXPECT_EQ(Rows(list), "#|Loyer");
    EXPECT_EQ(list.GetOperationCount(), 1);
    EXPECT_DOUBLE_EQ(list.GetTotalCell().recette.pointe, 0.0);
    // Only the rent is left, with its new tax: -500 - (-40) = -460.
    EXPECT_DOUBLE_EQ(list.GetTvaTotals().ht, -460.0);
}

// The five operations are picked so that the first column leaves ties. Salaire and Courses share a
// date, so the second column must order them: by amount upwards, -80 comes before 2000, and
// downwards the two swap.
TEST_F(CompteListTest, RebuildSortsOnTwoColumnsWithAGroupRowBeforeEachGroup) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0, 2, kYesterday);
    Add(*compte, "Salaire", 2000.0, 2, kNow);
    Add(*compte, "Courses", -80.0, 1, kNow);
    Add(*compte, "Impots", -300.0, 0, kLastYear);
    Add(*compte, "Cadeau", -40.0, 1, kLastMonth);
    QLRCompteList& list = MakeList(*compte);

    // One arrangement and the rows it must give, "#" standing for a group row. The columns used
    // are 0 for the date, 3 for the label, 7 for the amount and 8 for the status. Upwards on
    // column 8 runs from status 2 down to 0, the reverse of the stored numbers.
    struct Case {
        std::uint8_t first;
        bool firstUp;
        std::uint8_t second;
        bool secondUp;
        bool groups;
        std::string rows;
    } const cases[] = {
        // By date, then by amount (expenses first); a group per date class.
        {0, true, 7, true, true, "#|Impots|#|Cadeau|#|Loyer|#|Courses|Salaire"},
        {0, false, 7, false, true, "#|Salaire|Courses|#|Loyer|#|Cadeau|#|Impots"},
        // Reconciled first, then by label.
        {8, true, 3, true, true, "#|Loyer|Salaire|#|Cadeau|Courses|#|Impots"},
        // A label carries no group value: no group rows.
        {3, true, 0, true, true, "Cadeau|Courses|Impots|Loyer|Salaire"},
        {0, true, 7, true, false, "Impots|Cadeau|Loyer|Courses|Salaire"},
    };
    for (const Case& c : cases) {
        // Arrange() alone is not enough: preferences that leave the arrangement as it was do not
        // sort the rows again, so the rebuild is asked for outright.
        Arrange(list, c.first, c.firstUp, c.second, c.secondUp, c.groups);
        list.Rebuild();
        EXPECT_EQ(Rows(list), c.rows) << int(c.first) << " " << int(c.second);
        // Group rows are not operations: the count stays 5 whether the list shows nine rows or
        // five.
        EXPECT_EQ(list.GetOperationCount(), 5);
    }
}

// Checks the row-by-row upkeep against a full sort. After each step the rows, the count and the
// total kept by following the change are compared with those of a fresh Rebuild(), and the rows
// also with a written-out expectation, so that the two ways cannot drift together unnoticed.
TEST_F(CompteListTest, EachChangeLeavesTheRowsARebuildWouldGive) {
    auto compte = New("Courant.cpt");
    QLRCompteList& list = MakeList(*compte);
    // Cheque numbers sort padded but group exactly: "98" and " 98" sort together apart.
    Arrange(list, 2, true, 3, true, true);
    // Adds straight to the account, so the list learns of it only by message. Each operation is
    // worth -10, which makes the engage total ten times the number of operations counted. The
    // position returned lets later steps name the operation.
    auto add = [&](const std::string& label, const std::string& cheque) {
        Operation operation = MakeOperation(label, -10.0);
        SetNoCheque(operation, cheque);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    };
    // The position of "a" is kept because a later step moves it to another group.
    const std::uint32_t a = add("a", "98");
    add("c", "98");
    list.Rebuild();
    ASSERT_EQ(Rows(list), "#|a|c");

    // One change, the rows it must leave, and whether it hides a row, in which case the comparison
    // with a rebuild is skipped.
    struct Step {
        std::string what;
        std::function<void()> change;
        std::string rows;
        bool hides;
    };
    // These are filled while the steps run: the lambdas capture them by reference, and the steps
    // that delete bb and hide y read what earlier steps wrote. The steps therefore cannot be
    // reordered freely.
    std::uint32_t y = 0;
    std::uint32_t bb = 0;
    // Each step works on the rows the one before it left. Adding bb under " 98" shows the hard
    // case: it ties with "98" in the sort, so its label puts it between b and c, but its group
    // differs. One group becomes three, and c needs a group row of its own until bb is deleted.
    const std::vector<Step> steps = {
        {"into a group", [&] { add("b", "98"); }, "#|a|b|c", false},
        {"a group of its own in the middle of another", [&] { bb = add("bb", " 98"); }, "#|a|b|#|bb|#|c", false},
        {"a new group at the end", [&] { add("z", "99"); }, "#|a|b|#|bb|#|c|#|z", false},
        {"a new group at the start", [&] { y = add("y", "10"); }, "#|y|#|a|b|#|bb|#|c|#|z", false},
        {"the middle group emptied: the groups around it are one again", [&] { compte->DeleteOperation(bb); },
         "#|y|#|a|b|c|#|z", false},
        {"moved to another group",
         [&] {
             // Reads the whole record and alters only the cheque number. The label "a" still
             // decides its place in the new group, ahead of z.
             Operation operation;
             compte->GetOperation(a, operation);
             SetNoCheque(operation, "99");
             compte->ChangeOperation(a, operation);
         },
         "#|y|#|b|c|#|a|z", false},
        {"the only one of a group hidden", [&] { list.HideOperation(y); }, "#|b|c|#|a|z", true},
    };
    for (const Step& step : steps) {
        step.change();
        // The followed rows, count and total are copied before Rebuild() below replaces them.
        const std::string followed = Rows(list);
        const std::int32_t count = list.GetOperationCount();
        const ExtMontantSet cell = list.GetTotalCell();
        EXPECT_EQ(followed, step.rows) << step.what;
        // Hiding leaves the operation in the account, so a rebuild would bring its row back and
        // the comparison would mean nothing.
        if (step.hides)
            continue;
        list.Rebuild();
        EXPECT_EQ(Rows(list), followed) << step.what;
        EXPECT_EQ(list.GetOperationCount(), count) << step.what;
        EXPECT_DOUBLE_EQ(list.GetTotalCell().depense.engage, cell.depense.engage) << step.what;
    }
    EXPECT_EQ(list.GetOperationCount(), 4) << "the hidden operation is out of the totals";
    // b, c, a and z remain at -10 each, which gives -40; bb was deleted and y hidden.
    EXPECT_DOUBLE_EQ(list.GetTotalCell().depense.engage, -40.0);
}

// Two sessions on one account file. The first leaves its rows when the account closes, and the
// second takes them in its first Rebuild(). The hidden operation tells the two sources apart: it
// is missing from the rows left but present in the account.
TEST_F(CompteListTest, ReopenedTheListTakesTheRowsItLeftOnce) {
    // Creates the account and closes it at once, so that both sessions below open it through
    // Existing().
    New("Courant.cpt").reset();
    std::uint32_t hidden = 0;
    {
        auto compte = Existing("Courant.cpt");
        auto* list = new QLR3CompteList(*compte);
        // This list must follow the three additions made after its empty rebuild; the list of the
        // second session only rebuilds and is not attached.
        list->Attach(nullptr);
        list->Rebuild();
        Add(*compte, "Loyer", -500.0, 1, kYesterday);
        Add(*compte, "Salaire", 2000.0, 2, kNow);
        hidden = Add(*compte, "Courses", -80.0, 1, kNow);
        // Hidden last, so the rows left at the end of this block hold two operations while the
        // account holds three.
        list->HideOperation(hidden);
        ASSERT_EQ(Rows(*list), "#|Loyer|#|Salaire");
    }
    auto compte = Existing("Courant.cpt");
    auto* list = new QLR3CompteList(*compte);
    // Set up before the rebuild, to show that taking the saved rows announces kRebuilt just as
    // sorting does.
    CmodRecorder cmod(*list);
    list->Rebuild();
    EXPECT_EQ(Rows(*list), "#|Loyer|#|Salaire") << "the rows left, not the operations sorted again";
    EXPECT_EQ(list->GetOperationCount(), 2);
    // The totals cover the operations that have a row: -500, not -580 with the hidden Courses.
    EXPECT_DOUBLE_EQ(list->GetTotalCell().depense.engage, -500.0);
    EXPECT_DOUBLE_EQ(list->GetTotalCell().recette.pointe, 2000.0);
    EXPECT_EQ(cmod.numbers, std::vector<std::int32_t>{qlr_cmod_message::kRebuilt});

    // The saved rows were used up by the first call, so this one sorts all the operations and the
    // hidden one returns under the same date group as Salaire.
    list->Rebuild();
    EXPECT_EQ(Rows(*list), "#|Loyer|#|Salaire|Courses") << "taken once: then sorted from the account";
    EXPECT_EQ(list->GetOperationCount(), 3);
}

TEST_F(CompteListTest, ClosingTheListLeavesItsRowsWithTheAccountsTotals) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0);
    auto* list = new QLR3CompteList(*compte);
    list->Rebuild();
    // A copy, since the list's own rows go with it when it is deleted below.
    CPArray_T<ListDataItem> expected;
    expected.AssignFrom(list->GetRows());
    // Deleted here before its account. The account must forget it, which the next check shows, or
    // it would delete the list a second time when it closes.
    delete list;
    EXPECT_EQ(compte->GetCompteList(), nullptr);
    CPArray_T<ListDataItem> saved;
    // Taking the rows hands them over: a second call for them would no longer find this set.
    ASSERT_TRUE(compte->GetTotaux()->TakeSavedRows(saved));
    ASSERT_EQ(saved.GetCount(), expected.GetCount());
    // Positions in the array run from 1 to the count, not from 0.
    for (std::uint32_t index = 1; index <= saved.GetCount(); ++index) {
        ListDataItem a;
        ListDataItem b;
        saved.GetItem(index, a);
        expected.GetItem(index, b);
        EXPECT_TRUE(a.Equals(b)) << index;
    }
}

// Feeds the list a set of saved rows in which only three are usable. The others name a deleted
// operation, position zero, a place where no operation starts, or a record of the wrong sort, have
// an unknown type, or repeat a row already taken.
TEST_F(CompteListTest, SavedRowsThatNameNoLiveOperationAreDropped) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0);
    const std::uint32_t gone = Add(*compte, "Parti", -1.0);
    SousOperation eau = MakeSplit("Eau", -100.0);
    std::uint32_t eauAt = 0;
    compte->AddSousOperation(loyer, eau, eauAt);
    compte->DeleteOperation(gone);

    // Both words are written through sousOp whatever the type. For types 1 and 4 the first word is
    // the operation itself; for types 2 and 3 it is the split line and the second word its
    // operation.
    auto row = [](std::uint8_t type, std::uint32_t first, std::uint32_t second = 0) {
        ListDataItem item;
        item.type = type;
        item.data.sousOp.sousOp = first;
        item.data.sousOp.op = second;
        return item;
    };
    // Split-line rows name the split line first, then its operation.
    const ListDataItem rows[] = {
        row(4, loyer),     row(1, loyer),      row(1, gone),    row(1, 0),          row(1, loyer + 3),
        row(1, eauAt),     row(1, 0xFFFFFF00), row(4, gone),    row(2, eauAt, loyer), row(3, eauAt, gone),
        row(2, loyer, loyer), row(0, loyer),   row(9, loyer),   row(1, loyer),
    };
    CPArray_T<ListDataItem> saved;
    for (const ListDataItem& item : rows)
        saved.AddItem(item);
    // Puts the rows where a closing list would leave them, so the new list finds them in its first
    // Rebuild().
    compte->GetTotaux()->SetSavedRows(saved);

    QLR3CompteList* list = new QLR3CompteList(*compte);
    list->Rebuild();
    ASSERT_EQ(list->CountRows(), 3u);
    // Survivors in their saved order: the group row, the operation row and its split line. The
    // closing repeat of the operation row is dropped.
    const std::uint8_t kept[] = {4, 1, 2};
    for (std::uint32_t index = 1; index <= 3; ++index) {
        ListDataItem item;
        list->GetRows().GetItem(index, item);
        EXPECT_EQ(item.type, kept[index - 1]) << index;
    }
    EXPECT_EQ(list->GetOperationCount(), 1);
    // The operation counts once, at its own -500. The split line kept beside it adds nothing to
    // the total.
    EXPECT_DOUBLE_EQ(list->GetTotalCell().depense.engage, -500.0);
}

// Whether an operation is open is settled by the split rows that truly follow it, not by the flag
// saved in its row: Loyer is saved as closed yet opens, Eau is saved as open yet closes.
TEST_F(CompteListTest, SavedSplitLineRowsStayOnlyUnderTheirOperationWhichOpens) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0);
    const std::uint32_t eau = Add(*compte, "Eau", -50.0);
    SousOperation part = MakeSplit("Part", -100.0);
    std::uint32_t partAt = 0;
    compte->AddSousOperation(loyer, part, partAt);

    // For an operation row the second word holds the open flag; for split rows it holds the
    // operation they belong to.
    auto row = [](std::uint8_t type, std::uint32_t first, std::uint32_t second = 0) {
        ListDataItem item;
        item.type = type;
        item.data.sousOp.sousOp = first;
        item.data.sousOp.op = second;
        return item;
    };
    // The last two stand under the wrong operation; the second operation says it is open.
    const ListDataItem rows[] = {row(1, loyer), row(2, partAt, loyer), row(3, 0, loyer),
                                 row(1, eau, 1), row(2, partAt, loyer), row(3, 0, loyer)};
    CPArray_T<ListDataItem> saved;
    for (const ListDataItem& item : rows)
        saved.AddItem(item);
    compte->GetTotaux()->SetSavedRows(saved);

    QLR3CompteList* list = new QLR3CompteList(*compte);
    list->Rebuild();
    // The "?" rows are those of types 2 and 3. The pair under Eau names Loyer as its operation and
    // is dropped.
    EXPECT_EQ(Rows(*list), "Loyer|?|?|Eau");
    EXPECT_TRUE(list->IsExpanded(1));
    // Row 4 is Eau, after Loyer and its two split rows.
    EXPECT_FALSE(list->IsExpanded(4));
    // Closed, its rows go; opened again, they come back from the account.
    list->CollapseRow(1);
    EXPECT_EQ(Rows(*list), "Loyer|Eau");
    // The saved rows are gone by now, so this pair is built from the split line stored in the
    // account.
    list->ExpandRow(1);
    EXPECT_EQ(Rows(*list), "Loyer|?|?|Eau");
}

TEST_F(CompteListTest, ReturnEnterAndBackspaceGiveCommands) {
    namespace key = platform::key_modifier;
    // A key, the list's mode and the command expected. Return (0x0D) and Enter (0x03) share their
    // commands. With Command held, Shift or Option picks another command, but both together, or
    // Control, give none. Without it the mode decides: a plain key gives 3000 in edition and 3015
    // in reconciliation, and Option swaps the two.
    struct Case {
        std::uint16_t character;
        std::uint16_t modifiers;
        QLRCompteList::Mode mode;
        std::int32_t command;  // 0: not taken
    } const cases[] = {
        {0x0D, key::kCommand, QLRCompteList::Mode::kEdition, 3100},
        {0x03, key::kCommand, QLRCompteList::Mode::kPointage, 3100},
        {0x0D, key::kCommand | key::kShift, QLRCompteList::Mode::kEdition, 3102},
        {0x0D, key::kCommand | key::kOption, QLRCompteList::Mode::kReglement, 3101},
        {0x0D, key::kCommand | key::kShift | key::kOption, QLRCompteList::Mode::kEdition, 0},
        {0x0D, key::kCommand | key::kControl, QLRCompteList::Mode::kEdition, 0},
        {0x0D, 0, QLRCompteList::Mode::kEdition, 3000},
        {0x0D, key::kOption, QLRCompteList::Mode::kEdition, 3015},
        {0x03, 0, QLRCompteList::Mode::kPointage, 3015},
        {0x0D, key::kOption, QLRCompteList::Mode::kPointage, 3000},
        {0x0D, key::kShift, QLRCompteList::Mode::kReglement, 3016},
        {0x0D, key::kOption, QLRCompteList::Mode::kReglement, 3000},
        {0x08, 0, QLRCompteList::Mode::kEdition, 15},
        {0x7F, 0, QLRCompteList::Mode::kPointage, 15},
        {'a', key::kCommand, QLRCompteList::Mode::kEdition, 0},
        {0x1F, 0, QLRCompteList::Mode::kEdition, 0},
    };
    // Stands in for the command handling: it notes the number and reports the command as done, so
    // that no real command runs.
    class CommandList : public QLRCompteList {
    public:
        using QLRCompteList::QLRCompteList;
        bool ProcessCommand(std::int32_t command) override {
            commands.push_back(command);
            return true;
        }
        std::vector<std::int32_t> commands;
    };
    auto compte = New("Courant.cpt");
    auto* list = new CommandList(*compte);
    for (const Case& c : cases) {
        // Cleared for each case, so that a key that is not taken is seen to give no command at
        // all.
        list->commands.clear();
        list->SetMode(c.mode);
        // The result must agree with the command: true only when one was given.
        EXPECT_EQ(list->HandleKey(c.character, c.modifiers), c.command != 0) << c.character << " " << c.modifiers;
        EXPECT_EQ(list->commands, c.command != 0 ? std::vector<std::int32_t>{c.command} : std::vector<std::int32_t>{})
            << c.character << " " << c.modifiers;
    }
}

TEST_F(CompteListTest, ReconciliationSettingsAreBroadcast) {
    auto compte = New("Courant.cpt");
    QLRCompteList& list = MakeList(*compte);
    std::vector<QLRCompteListPrefs> heard;
    // Keeps a copy of the preferences sent with each message. Kind and number are checked before
    // the cast, because the parameter is read as preferences for this message only.
    struct Listener : CPListener {
        std::vector<QLRCompteListPrefs>& heard;
        explicit Listener(std::vector<QLRCompteListPrefs>& h) : heard(h) {}
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
            if (kind == qlr_list_message::kKind && number == qlr_list_message::kPointageInfosChanged)
                heard.push_back(*static_cast<const QLRCompteListPrefs*>(parameter));
        }
    } listener(heard);
    list.AddListener(&listener);

    // The statement number is given seven characters and keeps the first five, "12345".
    list.SetPointageInfos(true, true, kYesterday, testing_pstring::P("1234567"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].pointageRemoveOp, 1);
    EXPECT_EQ(heard[0].pointageKeepDate, 1);
    EXPECT_EQ(heard[0].pointageDate, kYesterday);
    EXPECT_EQ(testing_pstring::Bytes(heard[0].pointageReleve), "12345");

    // Sets only the date and whether to keep it; the removal setting and the statement number stay
    // as the call before left them.
    list.SetPointageDate(false, kTomorrow);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].pointageKeepDate, 0);
    EXPECT_EQ(heard[1].pointageDate, kTomorrow);
    EXPECT_EQ(heard[1].pointageRemoveOp, 1);
    EXPECT_EQ(testing_pstring::Bytes(list.GetListPrefs().pointageReleve), "12345");

    // The settled amounts run apart from the settings.
    list.AddReglementTotal(-30.0);
    list.AddReglementTotal(50.0);
    list.AddReglementTotal(-5.0);
    // Expenses are summed as a positive figure: 30 + 5 = 35. The 50 received is kept apart and not
    // netted against them.
    EXPECT_DOUBLE_EQ(list.GetReglementTotal().depense, 35.0);
    EXPECT_DOUBLE_EQ(list.GetReglementTotal().recette, 50.0);
    EXPECT_EQ(heard.size(), 2u);
}

// Every call stores the preferences in the account, but the rows are sorted again only when the
// arrangement changes. The first call alters showTotaux alone, the second the first sort column.
TEST_F(CompteListTest, NewPreferencesGoToTheAccountAndRearrangeTheRows) {
    auto compte = New("Courant.cpt");
    Add(*compte, "b", -1.0);
    Add(*compte, "a", -2.0);
    QLRCompteList& list = MakeList(*compte);
    list.Rebuild();
    // The recorders come after the first rebuild, so they hold only what the two SetListPrefs()
    // calls send.
    CompteRecorder account(*compte);
    CmodRecorder cmod(list);

    QLRCompteListPrefs prefs = list.GetListPrefs();
    prefs.showTotaux = 1;
    list.SetListPrefs(prefs);
    EXPECT_TRUE(cmod.numbers.empty()) << "the same arrangement";
    prefs.classement1 = 3;
    list.SetListPrefs(prefs);
    EXPECT_EQ(Rows(list), "a|b");
    EXPECT_EQ(cmod.numbers, std::vector<std::int32_t>{qlr_cmod_message::kRebuilt});
    // Two messages from the account against one kRebuilt from the list: the call that left the
    // rows alone was stored as well.
    EXPECT_EQ(account.Numbers(), (std::vector<std::int32_t>{qlr_compte_message::kListPrefsSet,
                                                            qlr_compte_message::kListPrefsSet}));
    // Read back from the account, not from the list, to show that both settings reached it.
    QLRCompteListPrefs stored;
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.classement1, 3);
    EXPECT_EQ(stored.showTotaux, 1);
}

TEST_F(CompteListTest, OperationRowsAreWalkedFoundAndSelected) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0, 1, kYesterday);
    const std::uint32_t salaire = Add(*compte, "Salaire", 2000.0);
    const std::uint32_t courses = Add(*compte, "Courses", -80.0);
    QLRCompteList& list = MakeList(*compte);
    list.Rebuild();
    list.HideOperation(courses);
    ASSERT_EQ(Rows(list), "#|Loyer|#|Salaire");

    std::vector<std::string> walked;
    Operation operation;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    // The position and row from one call are handed to the next, which goes on from there. Group
    // rows 1 and 3 are stepped over and the hidden operation is not met.
    for (bool found = list.GetFirstOperation(operation, position, row); found;
         found = list.GetNextOperation(operation, position, row))
        walked.push_back(testing_pstring::Bytes(operation.libelle) + "@" + std::to_string(row));
    EXPECT_EQ(walked, (std::vector<std::string>{"Loyer@2", "Salaire@4"}));

    std::uint32_t found = 0;
    EXPECT_TRUE(list.FindRow(salaire, &found));
    EXPECT_EQ(found, 4u);
    // The row number is optional, so a caller may ask only whether the operation has a row.
    EXPECT_FALSE(list.FindRow(courses));

    // Selected on the account, not on the list: the selection arrives by the account's message.
    compte->SelectOperation(loyer, 1);
    ASSERT_EQ(list.GetSelection().GetCount(), 1u);
    QLRCompteListSelection selected;
    list.GetSelection().GetItem(1, selected);
    EXPECT_EQ(selected.kind, 1);
    EXPECT_EQ(selected.operationID, loyer);
    // Courses exists in the account but is hidden, so the list has no row to select and keeps its
    // former selection.
    compte->SelectOperation(courses, 1);
    list.GetSelection().GetItem(1, selected);
    EXPECT_EQ(selected.operationID, loyer) << "an operation without a row";
}

}  // namespace
