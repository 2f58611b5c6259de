// The downloaded-operations module: which operations are candidates and which lines are shown in
// each mode, the line states, the preferences it writes at once, the store it reloads and rewrites
// beside the account, and the enabling of its commands.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_bankimport;
namespace cmd = qlr_internet_command;

using CompteTelTest = BankImportTest;

// A committed operation on a card with a separate statement is left to the card mode, while one on
// an immediate card is listed with the ordinary ones. Reconciled operations, status 2, are listed
// in no mode.
TEST_F(CompteTelTest, CandidatesFollowStatusShowPrevuAndTheCardModes) {
    const std::int16_t separate = AddMode("Visa", 2, "4970 XXXX XXXX 1234", true);
    const std::int16_t immediate = AddMode("CB", 3, "5131 XXXX XXXX 9999", false);
    AddOp({"committed", -10.0, 1});
    AddOp({"planned", -11.0, 0});
    AddOp({"reconciled", -12.0, 2});
    AddOp({"separate card", -13.0, 1, 0, static_cast<std::uint16_t>(separate)});
    AddOp({"immediate card", -14.0, 1, 0, static_cast<std::uint16_t>(immediate)});
    struct Case {
        const char* name;
        std::uint8_t showPrevu;
        bool cardMode;
        std::string candidates;
    };
    const Case cases[] = {
        {"planned shown", 1, false, "committed|planned|immediate card"},
        {"planned hidden", 0, false, "committed|immediate card"},
        {"card mode: the current card only", 1, true, "separate card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences are set before the module gathers its rows, as both the planned
        // operations and the current card depend on them.
        ChangePrefs([&](QLRCompteInternetPrefs& prefs) {
            prefs.showPrevu = c.showPrevu;
            prefs.encoursMode = static_cast<std::uint16_t>(separate);
        });
        auto tel = std::make_unique<TestTel>(*compte);
        if (c.cardMode)
            ASSERT_TRUE(tel->BeginCardConsultation());
        else
            tel->Rebuild();
        // Candidates reads the fixture's module, so the case's one takes its place for the check.
        // The second swap puts the fixture's back and lets this one end with the loop's turn.
        module.swap(tel);
        EXPECT_EQ(Candidates(), c.candidates);
        module.swap(tel);
    }
}

// Outside the card mode only the OPER line is shown; in it, the ECCB lines are. A card number in
// square brackets marks a line as dated, which hides it in both cases.
TEST_F(CompteTelTest, DisplayedLinesByModeAndCard) {
    const std::string store = std::string("OPER\t10/06/24\tvirement\t-1,00\t\t\r") +
                              "ECCB\t11/06/24\tcarte A\t-2,00\t4970 XXXX XXXX 1234\t\r" +
                              "ECCB\t12/06/24\tcarte B\t-3,00\t5131 XXXX XXXX 9999\t\r" +
                              "ECCB\t13/06/24\tsans numero\t-4,00\t\t\r" +
                              "ECCB\t14/06/24\tdatee\t-5,00\t[4970 XXXX XXXX 1234]\t\r";
    struct Case {
        const char* name;
        int cards;
        std::string shown;
    };
    // With a single card there is nothing to tell apart, so carte B is shown despite its other
    // number. With two, a line's number must fit the current card, and a line without one is kept
    // because it could belong to either.
    const Case cases[] = {
        {"one card: every undated card line", 1, "carte A|carte B|sans numero"},
        {"two cards: the current card's and those without a number", 2, "carte A|sans numero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto account = New(c.cards == 1 ? "Un.cpt" : "Deux.cpt");
        module = std::make_unique<TestTel>(*account);
        // Only the pointers change places: the module still refers to the same account object,
        // which compte now owns, so the helpers and the module work on the same one.
        compte.swap(account);
        // The card's full number must match the store's masked 4970 XXXX XXXX 1234, where the X
        // digits are not compared.
        const std::int16_t card = AddMode("Visa", 2, "4970 1234 5678 1234");
        if (c.cards == 2)
            AddMode("Master", 2, "5131 0000 0000 9999");
        ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
        // The store is found by name, the account's file name followed by (Tel), so each case
        // writes its own before opening.
        testing_files::WriteFileText(Path(c.cards == 1 ? "Un.cpt (Tel)" : "Deux.cpt (Tel)"), store);
        OpenModule();
        EXPECT_EQ(Displayed(), "virement");
        ASSERT_TRUE(module->BeginCardConsultation());
        EXPECT_EQ(Displayed(), c.shown);
        // The module goes before its account, which ends with this turn of the loop once the swap
        // has put the fixture's back.
        module.reset();
        compte.swap(account);
    }
}

TEST_F(CompteTelTest, ASettledLineLeavesTheDisplayAtOnceAndTheStoreAtTheNextRewrite) {
    WriteStore("OPER\t10/06/24\tB\t-1,00\t\t\rOPER\t09/06/24\tA\t-2,00\t\t\r");
    OpenModule();
    // The lines are shown by date, A of 9 June before B of 10 June, while the store keeps them in
    // the order written.
    EXPECT_EQ(Displayed(), "A|B");
    QLRInternetDataItem line;
    ASSERT_TRUE(module->GetDisplayedLine(1, line));
    // The number returned is the line's place among the held lines, not its displayed row, and is
    // what UnsettleLine needs to bring it back.
    const std::uint32_t held = module->SettleLine(line);
    EXPECT_EQ(Displayed(), "B");
    // Settling alone does not touch the file; the line is dropped from it only when Close rewrites
    // it.
    EXPECT_EQ(ReadStore(), "OPER\t10/06/24\tB\t-1,00\t\t\rOPER\t09/06/24\tA\t-2,00\t\t\r");
    // Undone, it comes back at its sorted place.
    EXPECT_EQ(module->UnsettleLine(held), 1u);
    EXPECT_EQ(Displayed(), "A|B");
    module->SettleLine(line);
    module->Close();
    EXPECT_EQ(ReadStore(), "OPER\t10/06/24\tB\t-1,00\t\t\r");
    // The copy went over the store: nothing else is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
        files += entry.path().string().find("(Tel)") != std::string::npos;
    EXPECT_EQ(files, 1);
}

TEST_F(CompteTelTest, TheBalanceAndTheCardAreWrittenAtOnceAndBroadcast) {
    // Collects the numbers of the balance messages, so that the test can count the broadcasts as
    // well as the writes.
    struct Inte : CPListener {
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_inte_message::kKind)
                numbers.push_back(number);
        }
        std::vector<std::int32_t> numbers;
    } inte;
    static_cast<QLRModule&>(*module).AddListener(&inte);
    module->SetBankBalance(Day(14, 6), 1234.56);
    EXPECT_DOUBLE_EQ(Prefs().solde, 1234.56);
    EXPECT_EQ(Prefs().date, Day(14, 6));
    // Held, the latest balance is written once on the release.
    module->HoldBankBalance();
    // While held, neither of these two balances reaches the preferences; the second replaces the
    // first, and 1.0 is never written.
    module->SetBankBalance(Day(14, 6), 1.0);
    module->SetBankBalance(Day(15, 6), 2.0);
    EXPECT_DOUBLE_EQ(Prefs().solde, 1234.56);
    module->ReleaseBankBalance();
    EXPECT_DOUBLE_EQ(Prefs().solde, 2.0);
    // Three balances were set but two messages sent: one for the direct change and one for the
    // release.
    EXPECT_EQ(inte.numbers, (std::vector<std::int32_t>{qlr_inte_message::kBalance, qlr_inte_message::kBalance}));
    // The account writes the record through at once, not when it closes.
    QLRCompteInternetPrefs stored;
    // Read from the account's own set, to show that the value has reached it and is not merely
    // kept by the module.
    ASSERT_TRUE(compte->GetPreferencesSet()->SafeGet(1006, &stored, sizeof stored));
    EXPECT_DOUBLE_EQ(stored.solde, 2.0);
}

// The date is part of the menu item's text only while a filter date is set, and the item is
// enabled only then.
TEST_F(CompteTelTest, TheFilterDateItemShowsTheDateUntilItIsReset) {
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.importDate = Day(15, 6); });
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(module->ValidateCommand(cmd::kResetFilterDate, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Bytes(module->GetFilterDateItemText()), "R\x8Einitialiser la date de filtrage (15/06/24)");
    // Moves the filter back by one day, from 15 to 14 June.
    module->ProcessCommand(cmd::kFilterDateBack);
    EXPECT_EQ(Prefs().importDate, Day(14, 6));
    module->ProcessCommand(cmd::kResetFilterDate);
    // The flags are filled by each call, so the state after the reset has to be asked for again.
    module->ValidateCommand(cmd::kResetFilterDate, enabled, marked);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Bytes(module->GetFilterDateItemText()), "R\x8Einitialiser la date de filtrage");
}

TEST_F(CompteTelTest, ReturnPointsOnlyWhenPointingIsEnabled) {
    RecordingActions actions;
    AddOp({"loyer", -500.0});
    WriteStore("OPER\t10/06/24\tLOYER\t-500,00\t\t\r");
    OpenModule();
    module->SelectLineAndRows(1, {});
    // Return counts as handled even when it can do nothing, here because no operation is selected
    // with the line.
    EXPECT_TRUE(module->HandleListKey(13));
    EXPECT_TRUE(actions.made.empty());
    // Lines count from 1 and operation rows from 0, so this selects the first of each.
    module->SelectLineAndRows(1, {0});
    EXPECT_TRUE(module->HandleListKey(13));
    ASSERT_EQ(actions.made.size(), 1u);
    EXPECT_EQ(actions.made[0].first, QLRInternetActionFactory::Kind::kPointer);
    EXPECT_EQ(actions.made[0].second, 1);
    // Other keys are reported as not handled, which leaves them to the caller.
    EXPECT_FALSE(module->HandleListKey('a'));
}

TEST_F(CompteTelTest, CommandsEnabledBySelectionAndMode) {
    AddMode("Visa", 2, "4970");
    AddOp({"loyer", -500.0});
    WriteStore("OPER\t10/06/24\tLOYER\t-500,00\t\t\rOPER\t11/06/24\tEDF\t-80,00\t\t\r");
    OpenModule();
    struct Case {
        std::int32_t command;
        bool none;        // nothing selected
        bool line;        // a line
        bool both;        // a line and an operation
    };
    // Finding and consulting the card need no selection, adding and card pointing need a line, and
    // dating, pointing and editing need an operation as well. The command for lines marked as
    // added stays off throughout, as no line here is marked.
    const Case cases[] = {
        {cmd::kAdd, false, true, true},         {cmd::kDater, false, false, true},
        {cmd::kPointer, false, false, true},    {cmd::kEdit, false, false, true},
        {cmd::kFind, true, true, true},         {cmd::kCardConsultation, true, true, true},
        {cmd::kCardPointing, false, true, true}, {cmd::kMarkedAdded, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A line number of 0 stands for no selected line. The three selections follow the order of
        // the expected flags below.
        const std::pair<std::uint32_t, std::vector<std::uint32_t>> selections[] = {{0, {}}, {1, {}}, {1, {0}}};
        const bool expected[] = {c.none, c.line, c.both};
        for (int k = 0; k < 3; ++k) {
            module->SelectLineAndRows(selections[k].first, selections[k].second);
            bool enabled = false;
            bool marked = false;
            module->ValidateCommand(c.command, enabled, marked);
            EXPECT_EQ(enabled, expected[k]) << k;
        }
    }
    // In consultation, dating is refused with its message and pointing is off.
    ASSERT_TRUE(module->BeginCardConsultation());
    // Starts as true, so that the false expected below can only come from ValidateCommand.
    bool enabled = true;
    bool marked = false;
    module->SelectLineAndRows(0, {});
    module->ValidateCommand(cmd::kCardPointing, enabled, marked);
    EXPECT_FALSE(enabled);
    prompts.ExpectAlert("Vous êtes en simple consultation de l'encours carte bancaire et ne pouvez pas en pointer le "
                        "contenu.");
    module->ProcessCommand(cmd::kDater);
}

// The sets of cards are derived from the account's payment modes, so they must follow a mode
// changed directly in its set, without a call to the module.
TEST_F(CompteTelTest, CardSetsFollowThePaymentModes) {
    const std::int16_t visa = AddMode("Visa", 2, "4970", true);
    const std::int16_t store = AddMode("Magasin", 3, "1111");
    AddMode("Cheque", 1);
    // Modes of types 2 and 3 are cards and type 1 is not, so the cheque mode is left out. Of the
    // two cards, only Visa has a separate statement.
    EXPECT_EQ(module->GetCardSet().CountResources(), 2);
    EXPECT_EQ(module->GetSeparateCardSet().CountResources(), 1);
    EXPECT_TRUE(module->GetSeparateCardSet().Exists(visa));
    EXPECT_FALSE(module->GetSeparateCardSet().Exists(store));
    // A card that becomes a plain mode leaves both sets at their next use.
    CPResourceSet* modes = compte->GetModesSet();
    Mode mode;
    modes->Get(visa, &mode, sizeof mode);
    // Only the type changes: the separate statement flag stays set, so the second set must check
    // the type too.
    mode.type = 1;
    modes->Set(visa, &mode, sizeof mode);
    EXPECT_EQ(module->GetCardSet().CountResources(), 1);
    EXPECT_EQ(module->GetSeparateCardSet().CountResources(), 0);
    // Setting the separate statement on a card adds it there.
    modes->Get(store, &mode, sizeof mode);
    mode.releveSepare = 1;
    modes->Set(store, &mode, sizeof mode);
    EXPECT_TRUE(module->GetSeparateCardSet().Exists(store));
}

TEST_F(CompteTelTest, WithoutCardsTheCardCommandsStayOff) {
    WriteStore("OPER\t10/06/24\tLOYER\t-500,00\t\t\r");
    OpenModule();
    module->SelectLineAndRows(1, {});
    for (std::int32_t command : {cmd::kCardConsultation, cmd::kCardPointing}) {
        // Both flags start as true, so the command must be switched off by the call itself. The
        // selected line is a debit, which leaves the absence of a card as the reason.
        bool enabled = true;
        bool marked = true;
        module->ValidateCommand(command, enabled, marked);
        EXPECT_FALSE(enabled) << command;
    }
    // Without a card to choose, opening leaves the current card at 0.
    EXPECT_EQ(Prefs().encoursMode, 0);
}

}  // namespace

namespace {

// Given no window to live in, the module creates one, shows it and owns it. It must not fall back
// on the fixture's host window.
TEST_F(CompteTelTest, WithoutAHostTheModuleOpensInAWindowOfItsOwnNamedAfterTheAccount) {
    module->Open(nullptr);
    CPWindow* own = module->GetWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, host.get());
    Str255 title;
    EXPECT_EQ(Bytes(own->GetTitle(title)), "Courant (Internet)");
    EXPECT_TRUE(own->IsVisible());
    module.reset();  // and its window with it
}

}  // namespace
