// The general ledger and the trial balance: their order, merging and netting, their pages, the
// running balance; and the assistants that set the three reports up and hand the settings back.

#include "app/exchange/ledgers/QLRLedgerAssistants.h"
#include "app/exchange/ledgers/QLRUserBalance.h"
#include "app/exchange/ledgers/QLRUserGrandLivre.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPWindow.h"
#include "platform/files/DesktopServices.h"
#include "platform/time/Timer.h"
#include "tests/app/exchange/EntriesTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace testing_entries;

namespace {

// The using-declarations republish the steps that feed and tidy the report, so a test can hand it
// lines one by one and call the netting itself. Nothing is netted until the test asks for it, so
// NetOpenings must be called before the items are checked or pages counted.
class GrandLivreProbe : public QLRUserGrandLivre {
public:
    GrandLivreProbe(QLRUserPreferences* group, const QLRExportComptableInfos& settings)
        : QLRUserGrandLivre(group, settings, nullptr) {}
    using QLRUserGrandLivre::AddFileOpening;
    using QLRUserGrandLivre::AddOpening;
    using QLRUserGrandLivre::AddPeriodLine;
    using QLRUserGrandLivre::CountPages;
    using QLRUserGrandLivre::NetOpenings;
};

// The same opening for the balance. Its tidying step is NetItems, which also removes accounts,
// whereas the ledger's NetOpenings is used here to merge openings.
class BalanceProbe : public QLRUserBalance {
public:
    BalanceProbe(QLRUserPreferences* group, const QLRExportComptableInfos& settings)
        : QLRUserBalance(group, settings, nullptr) {}
    using QLRUserBalance::AddFileOpening;
    using QLRUserBalance::AddOpening;
    using QLRUserBalance::AddPeriodLine;
    using QLRUserBalance::CountPages;
    using QLRUserBalance::NetItems;
};

// Builds one entry line from the few values these tests vary; every line gets the journal "AC".
// Movement 0 is what the tests pass for openings, which belong to no movement of the period.
CPComptaEcriture LedgerLine(const std::string& number, CPDate date, std::uint32_t movement, double debit,
                            double credit, const std::string& title = "") {
    CPComptaEcriture line;
    SetText(line.journal, "AC");
    line.date = date;
    line.mouvement = movement;
    // Without a title the account is called "Compte " plus its number, which is why the ledger
    // heading expected below reads "Compte 606400 - Compte 606400".
    line.compte = CPComptaCompte(P(number), P(title.empty() ? "Compte " + number : title));
    SetText(line.libelle, "Ligne " + std::to_string(movement));
    line.debit = debit;
    line.credit = credit;
    return line;
}

// The texts drawn, each with its position.
struct Drawn {
    std::string text;
    double x, y;
};

// Draws one page into a recording context instead of a real one and keeps its ShowText calls. The
// order of drawing is preserved, and tests rely on it when they read running balances or whatever
// follows a given label. The first two recorded numbers of a call are taken as its position.
std::vector<Drawn> DrawPage(CPPrintable& report, std::int16_t number, const Rect& page) {
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage printed(number, true);
    report.DrawPage(nullptr, &printed, &env, page);
    std::vector<Drawn> drawn;
    for (const auto& call : context.Named("ShowText"))
        drawn.push_back({call.text, call.numbers[0], call.numbers[1]});
    return drawn;
}

std::vector<std::string> TextsOf(const std::vector<Drawn>& drawn) {
    std::vector<std::string> texts;
    for (const Drawn& d : drawn)
        texts.push_back(d.text);
    return texts;
}

// Matches the whole drawn string, so an amount must be given exactly as printed, with its decimal
// comma.
bool Has(const std::vector<Drawn>& drawn, const std::string& text) {
    for (const Drawn& d : drawn)
        if (d.text == text)
            return true;
    return false;
}

class LedgerReportsTest : public EntriesTest {
protected:
    // The application must exist before any page is drawn. The period spans the whole year, so the
    // lines dated in January fall inside it; Day takes the day first, then the month.
    LedgerReportsTest() {
        platform::EnsureApplication();
        settings.exportFrom = Day(1, 1);
        settings.exportUpto = Day(31, 12);
        settings.whichComptes = 0;
    }
};

TEST_F(LedgerReportsTest, TheLedgerGoesByAccountWithItsRunningBalance) {
    GrandLivreProbe report(&group, settings);
    // The two lines of 606400 go in against date order, and the earlier one has the higher
    // movement number. The running balance expected below therefore comes out only if the report
    // sorts by date before movement.
    report.AddPeriodLine(LedgerLine("606400", Day(9, 1), 8, 30, 0));
    report.AddPeriodLine(LedgerLine("606400", Day(3, 1), 9, 20, 0));
    report.AddPeriodLine(LedgerLine("706000", Day(3, 1), 2, 0, 100));
    report.AddOpening(LedgerLine("606400", Day(1, 1), 0, 0, 5));
    report.AddOpening(LedgerLine("606400", Day(1, 1), 0, 15, 0));
    // This account already has openings from entries, so the file's 99 must not count. The merged
    // opening is 15 - 5 = 10 on the debit side; with the file's amount it would be 109.
    report.AddFileOpening(LedgerLine("606400", Day(1, 1), 0, 99, 0));
    report.NetOpenings();
    // Four items remain: one merged opening and two period lines for 606400, and one line for
    // 706000. Items are numbered from 1, and the opening comes first.
    ASSERT_EQ(report.GetItems().GetCount(), 4u) << "the openings of an account merge";
    QLRGrandLivreItem opening;
    report.GetItems().GetItem(1, opening);
    EXPECT_EQ(opening.line.debit, 10);

    // Each class on its own page.
    const Rect page{0, 0, 745, 500};
    ASSERT_EQ(report.CountPages(page), 2);
    // Counting the pages comes first, then the reset, then the pages in ascending order. The
    // second page closes with totals that include the first page's lines, so the pages are not
    // independent.
    report.ResetDrawState();
    const std::vector<Drawn> first = DrawPage(report, 1, page);
    EXPECT_TRUE(Has(first, "Comptes de classe 6"));
    EXPECT_TRUE(Has(first, "Compte 606400 - Compte 606400"));
    // 10, then 30, then 60 after each line; the total balance 60.
    std::vector<std::string> balances;
    // The same amounts can also appear as plain debits, such as the 30,00 of 9 January. Only text
    // starting to the right of x = 440 is taken, which leaves the balance column.
    for (const Drawn& d : first)
        if (d.x + 50 > 490 && (d.text == "10,00" || d.text == "30,00" || d.text == "60,00"))
            balances.push_back(d.text);
    // The opening gives 10, the line of 3 January adds 20 and the line of 9 January adds 30. The
    // last two values repeat the closing 60 in the totals under the lines.
    EXPECT_EQ(balances, (std::vector<std::string>{"10,00", "30,00", "60,00", "60,00", "60,00"}))
        << testing::PrintToString(TextsOf(first));
    EXPECT_FALSE(Has(first, "Comptes de classe 7"));
    const std::vector<Drawn> second = DrawPage(report, 2, page);
    EXPECT_TRUE(Has(second, "Comptes de classe 7"));
    EXPECT_TRUE(Has(second, "Total g\xC3\xA9n\xC3\xA9ral"));
    // Class 6 ends at 60 debit and class 7 at 100 credit, so the overall balance is 60 - 100 =
    // -40. A credit balance is printed as negative.
    EXPECT_TRUE(Has(second, "-40,00")) << "the report's balance";
}

TEST_F(LedgerReportsTest, TheBalanceNetsItsAccounts) {
    // One row gives an account's opening and period amounts, whether the account survives the
    // netting, and the opening it should then show. The kept amounts are not checked for a dropped
    // account.
    struct NetCase {
        const char* name;
        double initialDebit, initialCredit, debit, credit;
        bool kept;
        double keptDebit, keptCredit;
    };
    // Netting leaves the opening on one side only: 50 against 20 becomes 30 debit, and 20 against
    // 50 becomes 30 credit. An opening of 40 against 40 becomes zero, and the account then stays
    // only if the period has movements, as with the debit of 10.
    const NetCase cases[] = {
        {"nothing at all", 0, 0, 0, 0, false, 0, 0},
        {"openings that cancel, no movement", 40, 40, 0, 0, false, 0, 0},
        {"openings that cancel, with movements", 40, 40, 10, 0, true, 0, 0},
        {"a debit opening", 50, 20, 0, 0, true, 30, 0},
        {"a credit opening", 20, 50, 0, 0, true, 0, 30},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceProbe report(&group, settings);
        report.AddOpening(LedgerLine("512000", Day(1, 1), 0, c.initialDebit, c.initialCredit));
        // A period line is added even when both its amounts are zero, so the first two cases also
        // show that such a line does not keep an account alive.
        report.AddPeriodLine(LedgerLine("512000", Day(5, 1), 4, c.debit, c.credit));
        report.NetItems();
        ASSERT_EQ(report.GetItems().GetCount(), c.kept ? 1u : 0u);
        if (!c.kept)
            continue;
        QLRBalanceItem item;
        report.GetItems().GetItem(1, item);
        EXPECT_EQ(item.initialDebit, c.keptDebit);
        EXPECT_EQ(item.initialCredit, c.keptCredit);
    }

    // The file's second record of an account is dropped; the client account takes the settings'
    // label.
    SetText(settings.compteClient.noCompte, "411000");
    // The label must be in the settings before the report is built with them. The line for 411000
    // is titled "Durand", yet the item is expected to read "Clients".
    SetText(settings.compteClient.libelle, "Clients");
    BalanceProbe report(&group, settings);
    report.AddPeriodLine(LedgerLine("411000", Day(5, 1), 4, 120, 0, "Durand"));
    report.AddFileOpening(LedgerLine("512000", Day(1, 1), 0, 70, 0, "Banque"));
    // The first file record wins in both title and amount: the bank stays at 70 under "Banque",
    // neither raised to 75 nor renamed "Encore".
    report.AddFileOpening(LedgerLine("512000", Day(1, 1), 0, 5, 0, "Encore"));
    QLRBalanceItem client, bank;
    report.GetItems().GetItem(1, client);
    report.GetItems().GetItem(2, bank);
    EXPECT_EQ(Text(client.account.intitule), "Clients");
    EXPECT_EQ(Text(bank.account.intitule), "Banque");
    EXPECT_EQ(bank.initialDebit, 70);
}

TEST_F(LedgerReportsTest, BalanceClassesShareAPageAndTheGrandTotalHasTwoRows) {
    BalanceProbe report(&group, settings);
    // The three period lines balance, 20 + 100 debit against 120 credit, so only the opening of
    // 300 moves the final balance. Accounts 401000 and 445660 share class 4 but not their first
    // two digits, which brings out two subclass totals under one class total.
    report.AddPeriodLine(LedgerLine("401000", Day(5, 1), 2, 0, 120));
    report.AddPeriodLine(LedgerLine("445660", Day(5, 1), 2, 20, 0));
    report.AddPeriodLine(LedgerLine("606400", Day(5, 1), 2, 100, 0));
    report.AddOpening(LedgerLine("512000", Day(1, 1), 0, 300, 0));
    const Rect page{0, 0, 745, 600};
    ASSERT_EQ(report.CountPages(page), 1) << "classes follow each other when they fit";
    report.ResetDrawState();
    const std::vector<Drawn> drawn = DrawPage(report, 1, page);
    for (const char* text : {"Comptes de classe 4", "Comptes de classe 5", "Comptes de classe 6",
                             "Total sous classe 40", "Total sous classe 44", "Total classe 4", "Balance du 01/01/24 au 31/12/24"})
        EXPECT_TRUE(Has(drawn, text)) << text;
    // The grand total: 300 opening, 120 debit, 120 credit, final 300; then 420 and 420 cumulated.
    std::vector<std::string> after;
    // Collects everything drawn after the grand total's label. The comparison is exact, so it also
    // requires that nothing else is drawn on the page after that total.
    bool seen = false;
    for (const Drawn& d : drawn) {
        if (d.text == "Total g\xC3\xA9n\xC3\xA9ral")
            seen = true;
        else if (seen)
            after.push_back(d.text);
    }
    // The first five values are the opening debit and credit, the period debit and credit, and the
    // final balance. The last three are the cumulated debit 300 + 120 = 420, the cumulated credit
    // 0 + 120 = 120, and their difference of 300.
    EXPECT_EQ(after, (std::vector<std::string>{"300,00", "0,00", "120,00", "120,00", "300,00", "420,00", "120,00",
                                                "300,00"}));
}

// ---- The assistants ------------------------------------------------------------------------------

struct Returned {
    std::int32_t request;
    QLRExportComptableInfos settings;
    bool success;
};

// Stores the settings in the group on success, as the report's display does.
class LedgerOwner : public CPDialogOwner_T<QLRExportComptableInfos> {
public:
    // The group is borrowed, not owned, and may be null; the owner then only records what it is
    // told.
    explicit LedgerOwner(QLRUserPreferences* group) : mGroup(group) {}
    void DialogReturned(std::int32_t request, const QLRExportComptableInfos& value, bool success) override {
        // Every answer is recorded, failures included, but only a successful one reaches the
        // group. A cancelled assistant thus leaves the stored settings as they were.
        returned.push_back({request, value, success});
        if (success && mGroup != nullptr)
            mGroup->PutExportComptableInfos(value);
    }
    std::vector<Returned> returned;

private:
    QLRUserPreferences* mGroup;
};

// Searches only the panel now showing, so an item must be looked up after the assistant has moved
// to its step. The result is null when there is no panel, when no item has the id, or when the
// item is not a T. Items count from 1.
template <typename T>
T* LedgerItem(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

// Sets the text, then calls TextChanged directly so that the form reacts as it does to an edit.
// The assertion for a missing field leaves only this helper; the calling test carries on.
void TypeInto(CPFormViewTextField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

void GrabLedger(CPAssistantForm* assistant, const std::string& name) {
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
}

class LedgerAssistantsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    LedgerAssistantsTest() {
        platform::EnsureApplication();
        // Replaces the desktop's opener with one that notes the path and reports success, so no
        // outside program starts. The lambda holds this fixture's address, hence the destructor
        // must take it out again.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    ~LedgerAssistantsTest() override { platform::SetDesktopOpener(nullptr); }

    std::vector<std::string> opened;
};

TEST_F(LedgerAssistantsTest, TheStepsSetThePeriodAndTheOpeningFile) {
    QLRUserPreferences& group = NewGroup();
    LedgerOwner owner(&group);
    auto* assistant = new QLRUserJournauxComptablesAssistantForm(&group, &owner, 7, nullptr);
    assistant->Run(true);
    GrabLedger(assistant, "journaux-infos");
    auto* upto = LedgerItem<CPFormViewDateField>(assistant, 32);
    ASSERT_NE(upto, nullptr);
    // An empty end date must block the step; typing the dates back in makes Next available again.
    TypeInto(upto, "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    TypeInto(upto, "31/12/24");
    TypeInto(LedgerItem<CPFormViewDateField>(assistant, 31), "01/01/24");
    TypeInto(LedgerItem<CPFormViewTextField>(assistant, 33), "ACHATS");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    assistant->GetNextButton()->Clicked();
    GrabLedger(assistant, "journaux-a-nouveaux");

    auto* fromFile = LedgerItem<CPControl>(assistant, 51);
    auto* edit = LedgerItem<CPFormViewButton>(assistant, 43);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->IsEnabled()) << "computed openings: no file";
    // Clicked is called directly rather than through a real mouse press, so the radio button's
    // value is set by hand first.
    fromFile->SetValue(1);
    dynamic_cast<CPFormViewRadioButton*>(LedgerItem<CPFormViewItem>(assistant, 51))->Clicked();
    EXPECT_TRUE(edit->IsEnabled());
    EXPECT_TRUE(LedgerItem<CPControl>(assistant, 44)->IsEnabled());

    // "Modifier" makes the file with its header only and opens it.
    edit->Clicked();
    CPFileSpec file;
    // The file belongs to the first day of the period, and that date also gives it its name, "AN
    // 2024-01-01.txt".
    ASSERT_TRUE(group.GetANouveauxFileSpec(Day(1, 1), file));
    const std::string path = FileSpecToPath(file);
    EXPECT_EQ(opened, std::vector<std::string>{path});
    // Binary mode keeps the accented bytes and the lone carriage return exactly as they were
    // written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The literals are split after \x8E because a hex escape takes in every hex digit that
    // follows: the "b" of "bit" and the "d" of "dit" would otherwise become part of it.
    EXPECT_EQ(bytes.str(), "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r");
    EXPECT_EQ(std::filesystem::path(path).filename(), "AN 2024-01-01.txt");

    // Next on this second step finishes the assistant, and the owner hears exactly once, with the
    // request number given at construction.
    assistant->GetNextButton()->Clicked();
    ASSERT_EQ(owner.returned.size(), 1u);
    EXPECT_EQ(owner.returned[0].request, 7);
    EXPECT_TRUE(owner.returned[0].success);
    EXPECT_EQ(owner.returned[0].settings.aNouveaux, 1);
    // "ACHATS" comes back as "ACHA": the journal code is cut to four characters.
    EXPECT_EQ(Text(owner.returned[0].settings.journalAchat), "ACHA");
    EXPECT_EQ(owner.returned[0].settings.exportUpto, Day(31, 12));

    // A second run shows what the owner stored; "Quitter" hands back a failure.
    auto* again = new QLRUserBalanceAssistantForm(&group, &owner, 8, nullptr);
    again->Run(true);
    EXPECT_EQ(LedgerItem<CPFormViewDateField>(again, 32)->GetDate(), Day(31, 12));
    GrabLedger(again, "balance-infos");
    // Quitting still answers the owner, with success false, so each run yields one answer however
    // it ends.
    again->GetQuitButton()->Clicked();
    ASSERT_EQ(owner.returned.size(), 2u);
    EXPECT_EQ(owner.returned[1].request, 8);
    EXPECT_FALSE(owner.returned[1].success);
}

// The return object answers from its destructor, so leaving the scope through an exception still
// delivers the settings and the request number. The owner is called during unwinding, where an
// exception escaping the destructor would end the program.
TEST_F(LedgerAssistantsTest, TheOwnerHearsAlsoWhenClosingThrows) {
    LedgerOwner owner(nullptr);
    QLRExportComptableInfos settings;
    settings.aNouveaux = 1;
    EXPECT_THROW(
        {
            CPDialogOwnedStackReturn_T<QLRExportComptableInfos> back(&owner, settings, 3, true);
            throw std::runtime_error("closing failed");
        },
        std::runtime_error);
    ASSERT_EQ(owner.returned.size(), 1u);
    EXPECT_EQ(owner.returned[0].request, 3);
    EXPECT_EQ(owner.returned[0].settings.aNouveaux, 1);
}

}  // namespace
