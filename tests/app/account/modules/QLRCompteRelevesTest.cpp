// The bank statements: statements chained from the reconciled operations, the initial balance, the
// exact removal of an operation, the renaming with its PDF file and its undo, the modes shown
// apart, the PDF column and the cells' details.

#include "app/account/modules/QLRCompteReleves.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRTresorDetailFilters.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRWindowServices.h"
#include "platform/files/DesktopServices.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include "platform/locale/Calendar.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using testing_account::kDay;
using testing_pstring::Bytes;
using testing_pstring::P;

// Dates count in seconds. The tests add 3600 to stay on the same day and kDay to reach the next
// one, so these three constants name three different days with room between them.
const CPDate kJan3 = MakeCPDate(3, 1, 2024);
const CPDate kJan5 = MakeCPDate(5, 1, 2024);
const CPDate kJan8 = MakeCPDate(8, 1, 2024);

// The account's preferences dialog, as asked for.
class RelevesPrefsWindows : public QLRWindowServices {
public:
    // The object registers itself as the one set of window services, and its destructor puts a
    // null pointer back. Only one such object can be in force at a time, and its scope decides how
    // long the module can reach it.
    RelevesPrefsWindows() { SetWindowServices(this); }
    ~RelevesPrefsWindows() override { SetWindowServices(nullptr); }
    // Only the page number is kept, so the test can check both which page was asked for and that
    // it was asked for once.
    void OpenComptePrefsDialog(QLRCompte*, std::int16_t tab, std::int16_t) override { tabs.push_back(tab); }
    std::vector<std::int16_t> tabs;
};

// Each test gets an account whose statements chain from 1000.00 and opens modules on it with Open.
// The test body holds the module while the fixture keeps its view, so the view outlives the module
// that points to it. Operations are added through the account rather than the module, which is how
// the tests see whether an open module follows its account.
class RelevesTest : public testing_modules::ModuleTest {
protected:
    RelevesTest() {
        platform::EnsureApplication();
        compte = New("Courant");
        // The expected cell texts group their thousands, as in "1 000,00", so this has to be set
        // before any cell is read.
        group.SetMilliers(true);
        SetInitial(1000.0);
        // Paths to be opened are recorded instead of reaching the desktop. The lambda captures
        // this fixture, so the destructor has to take it out again before the fixture goes.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    // The views go first, while the host they sit in and the account under them still exist. The
    // opener is global and would otherwise keep a pointer to a dead fixture for the tests that
    // follow.
    ~RelevesTest() override {
        views.clear();
        platform::SetDesktopOpener(nullptr);
    }

    // Only the third figure, the reconciled balance, is given a value, since the statements chain
    // from that one. Calling this while a module is open is allowed and moves its balances.
    void SetInitial(double pointe) {
        MontantSet report;
        report.Set(0.0, 0.0, pointe);
        compte->SetReport(report);
    }

    // The defaults make a real, reconciled operation without a mode. Status 2 puts it in a
    // statement, while status 1 or a non-zero fictive keeps it out. The returned position is the
    // key the tests pass back to GetOperation, ChangeOperation and DeleteOperation.
    std::uint32_t AddReconciled(const std::string& numero, double montant, CPDate datePointe, std::uint16_t mode = 0,
                                std::uint8_t fictive = 0, std::uint8_t status = 2) {
        // The same date serves as the operation's own date and, on the next line, as its
        // reconciliation date, so no test depends on a gap between the two. The label "op " plus
        // the number is what an alert quotes.
        Operation operation = testing_account::MakeOperation("op " + numero, montant, status, datePointe);
        operation.datePointe = datePointe;
        preference_testing::SetText(operation.releve, numero);
        operation.mode = mode;
        operation.fictive = fictive;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    // Builds a module with a real table view, as a window would. The view needs the module's
    // table, corner, columns and rows, so the module comes first. The module then receives the
    // view before its own Open runs. Each call adds another view, and Select works on the latest.
    std::unique_ptr<QLRCompteReleves> Open() {
        auto releves = std::make_unique<QLRCompteReleves>(*compte, true);
        auto view = std::make_unique<QLRTableView>(*releves, releves->GetTable(), &releves->GetCorner(),
                                                   &releves->GetColumns(), &releves->GetRows(), &host, 1, 0, 0, 960,
                                                   200);
        view->CreatePanes();
        // The module gets a plain pointer, taken before the next line moves the ownership into the
        // fixture's list. The view itself does not move in memory, so the pointer stays good.
        releves->SetTableView(view.get());
        views.push_back(std::move(view));
        releves->Open(nullptr);
        return releves;
    }

    // A statement without operations has zero dates. They print as 0 rather than as the day that a
    // zero date would convert to, which gives the "0-0" of the "?" statement.
    static unsigned Day(CPDate date) { return date == 0 ? 0 : GetCPDateDay(date); }

    // Every statement as "number dates initial>final -debit +credit xcount".
    static std::string Statements(QLRCompteReleves& releves) {
        std::string text;
        // Statements are numbered from 1, up to and including the count.
        for (std::int16_t index = 1; index <= releves.CountReleves(); ++index) {
            QLRReleveItem item;
            EXPECT_TRUE(releves.GetReleve(index, item));
            char line[200];
            // The minus and plus signs are part of the format, and the debit is held as a positive
            // amount. An operation of 200 and one of -100 in statement 12 therefore print as "12
            // 3-3 1000.00>1100.00 -100.00 +200.00 x2".
            std::snprintf(line, sizeof line, "%s %u-%u %.2f>%.2f -%.2f +%.2f x%llu", Bytes(item.numero).c_str(),
                          Day(item.debut), Day(item.fin), item.soldeInitial, item.soldeFinal,
                          item.debit, item.credit, static_cast<unsigned long long>(item.nombre));
            text += (text.empty() ? "" : " | ") + std::string(line);
        }
        return text;
    }

    // Asks the table for one cell the way a drawing does, between BeginRow and EndRow for that
    // row. Nothing is kept between calls, so each call shows the state of the module and of the
    // PDF folder at that moment.
    static std::string CellText(QLRCompteReleves& releves, std::int16_t row, std::int16_t column) {
        Str255 text{};
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        releves.GetTable().BeginRow(row);
        releves.GetTable().GetCellText(row, column, 1, text, color, style, justification);
        releves.GetTable().EndRow(row);
        return Bytes(text);
    }

    // Joins the row's cells with bars. An empty cell leaves two bars side by side, so a value that
    // slips into the wrong column changes the text. The number of cells follows the columns
    // present, which grow with the modes shown apart.
    static std::string Row(QLRCompteReleves& releves, std::int16_t row) {
        std::string text;
        for (std::int16_t column = 1; column <= releves.GetColumns().CountEntries(); ++column)
            text += (column == 1 ? "" : "|") + CellText(releves, row, column);
        return text;
    }

    // A star after a title means its style is not plain, so one comparison checks the names, their
    // order and their emphasis.
    static std::string ColumnTitles(QLRCompteReleves& releves) {
        std::string text;
        for (std::int16_t c = 1; c <= releves.GetColumns().CountEntries(); ++c) {
            Str255 name{};
            std::uint8_t style = 0;
            RGBColor color{};
            releves.GetColumns().GetEntryName(c, name, style, color);
            text += (text.empty() ? "" : "|") + Bytes(name) + (style != 0 ? "*" : "");
        }
        return text;
    }

    // Acts on the view opened last, so a test must call Open first. The commands on a statement
    // then apply to this row.
    void Select(std::int16_t row) {
        views.back()->GetSelection()->SelectLeftEntry(row, 0);
    }

    // The folder's name starts with the account's name, "Courant", as given in the constructor.
    // The name is in UTF-8 here, whereas the titles read from the module use the Mac Roman byte 8E
    // for the same accented letter.
    std::string PdfFolder() const { return temp / "Courant (Relev\xC3\xA9s)/Relev\xC3\xA9s PDF"; }
    void PutPdf(const std::string& name) {
        // The folder need not exist beforehand, and a second call on an existing one does no harm.
        // The tests look only at whether the file is there, so a few bytes are enough for its
        // content.
        std::filesystem::create_directories(PdfFolder());
        testing_files::WriteFileText(PdfFolder() + "/" + name, "%PDF");
    }
    bool PdfExists(const std::string& name) const { return std::filesystem::exists(PdfFolder() + "/" + name); }

    // Reads the numbers from the account itself, not from the module's statements. A renaming that
    // only changed what the module shows would not pass.
    std::vector<std::string> Releves(std::initializer_list<std::uint32_t> positions) {
        std::vector<std::string> numbers;
        for (std::uint32_t position : positions) {
            Operation operation;
            compte->GetOperation(position, operation);
            numbers.push_back(Bytes(operation.releve));
        }
        return numbers;
    }

    // Declared before the host and the views, so it is destroyed after them.
    std::unique_ptr<QLR3Compte> compte;
    testing_views::PaneHost host{960, 200};
    std::vector<std::unique_ptr<QLRTableView>> views;
    std::vector<std::string> opened;
};

// An account with nothing reconciled still gets one line. Its number is "?", it has no dates, and
// both balances equal the initial 1000.00. Amounts of zero are shown as empty cells, not as
// "0,00".
TEST_F(RelevesTest, WithoutReconciledOperationsOneStatementQuestionMark) {
    AddReconciled("9", -5.0, kJan3, 0, 0, 1);  // committed: no statement
    auto releves = Open();
    EXPECT_EQ(Statements(*releves), "? 0-0 1000.00>1000.00 -0.00 +0.00 x0");
    EXPECT_EQ(Row(*releves, 1), "||1 000,00|1 000,00||||");
    EXPECT_EQ(releves->GetModuleKind(), FourCC("eRel"));
}

// Number 12 appears on 3 January and again on 8 January with 13 in between, which makes three
// statements, not two. Each starts from the final balance before it: 1000 + 200 - 100 = 1100, then
// 1100 + 50 = 1150, then 1150 - 30 = 1120.
TEST_F(RelevesTest, ANumberComingBackStartsAnotherStatementAndBalancesChain) {
    AddReconciled("12", 200.0, kJan3);
    AddReconciled("12", -100.0, kJan3);
    AddReconciled("13", 50.0, kJan5);
    AddReconciled("12", -30.0, kJan8);
    AddReconciled("12", -999.0, kJan8, 0, 1);  // fictive: in no statement
    auto releves = Open();
    EXPECT_EQ(Statements(*releves), "12 3-3 1000.00>1100.00 -100.00 +200.00 x2 | "
                                    "13 5-5 1100.00>1150.00 -0.00 +50.00 x1 | "
                                    "12 8-8 1150.00>1120.00 -30.00 +0.00 x1");
    // The literals are cut after 8E because a letter such as "b" or "d" would otherwise be read as
    // a further hexadecimal digit of the escape.
    EXPECT_EQ(ColumnTitles(*releves), "D\x8E" "but|Fin|Solde initial*|Solde final*|D\x8E" "bit|Cr\x8E" "dit|Total*|PDF");
    // The total is credit less debit, 200 - 100 = 100. In the third statement, which has only a
    // debit, the credit cell stays empty and the total is -30.
    EXPECT_EQ(Row(*releves, 1), "03/01/24|03/01/24|1 000,00|1 100,00|100,00|200,00|100,00|");
    EXPECT_EQ(Row(*releves, 3), "08/01/24|08/01/24|1 150,00|1 120,00|30,00||-30,00|");
    Str255 title{};
    std::uint8_t style = 0;
    RGBColor color{};
    releves->GetRows().GetEntryName(2, title, style, color);
    EXPECT_EQ(Bytes(title), "13");
    EXPECT_NE(style, 0);

    // A change of the initial balance moves every statement.
    SetInitial(400.0);
    // The same open module is read again. With 600 less at the start, 1000>1100 becomes 400>500
    // and the last statement becomes 550>520. The first 34 characters end just inside the debit,
    // so this line checks the dates and balances.
    EXPECT_EQ(Row(*releves, 1).substr(0, 34), "03/01/24|03/01/24|400,00|500,00|10");
    EXPECT_EQ(Row(*releves, 3), "08/01/24|08/01/24|550,00|520,00|30,00||-30,00|");
}

// The fictive operation has the number, date and amount of the second real one and differs only in
// its fictive mark. A removal that searched by those values alone could take the wrong line. The
// positions noted here are used after other deletions, so the test also relies on a deletion
// leaving the remaining positions as they were.
TEST_F(RelevesTest, OperationsFollowTheAccountExactly) {
    const std::uint32_t first = AddReconciled("12", 10.50, kJan3);
    AddReconciled("12", 10.20, kJan3);
    const std::uint32_t fictive = AddReconciled("12", 10.20, kJan3, 0, 1);
    auto releves = Open();
    EXPECT_EQ(Statements(*releves), "12 3-3 1000.00>1020.70 -0.00 +20.70 x2");

    // Of the two real amounts, 10.50 and 10.20, the first goes, so the statement falls from
    // 1020.70 to 1010.20 and counts one operation.
    compte->DeleteOperation(first);
    EXPECT_EQ(Statements(*releves), "12 3-3 1000.00>1010.20 -0.00 +10.20 x1");
    // The fictive twin of a real line goes without taking the real one along.
    compte->DeleteOperation(fictive);
    EXPECT_EQ(Statements(*releves), "12 3-3 1000.00>1010.20 -0.00 +10.20 x1");

    // Unreconciling an operation takes it out; reconciling a new one puts it in, in date order.
    const std::uint32_t later = AddReconciled("14", -4.0, kJan8);
    EXPECT_EQ(releves->CountReleves(), 2);
    Operation operation;
    compte->GetOperation(later, operation);
    // Going back from status 2 to 1 empties statement 14, and a statement left without operations
    // disappears. The count of items checked below shows that the module dropped the line too, not
    // just its amount.
    operation.status = 1;
    compte->ChangeOperation(later, operation);
    EXPECT_EQ(Statements(*releves), "12 3-3 1000.00>1010.20 -0.00 +10.20 x1");
    EXPECT_EQ(releves->CountOperationItems(), 1u);
}

// The days the statements sort by are worked out once per operation: a change of time zone after
// that gives the order a fresh build gives, whether the module is read as it stands or changed.
TEST_F(RelevesTest, AChangeOfTimeZoneReordersTheStatementsAsAFreshBuildDoes) {
    // The override is global. Resetting it in a destructor covers a test that ends early as well,
    // and because the guard is declared before the module, the module is gone by then.
    struct ZoneGuard {
        ~ZoneGuard() { platform::SetTimeZoneOverride(""); }
    } guard;
    platform::SetTimeZoneOverride("Europe/Paris");
    // 10 January 2024 23:30 and 11 January 06:00 UTC: one day in Paris, two in New York.
    AddReconciled("9", -5.0, DateToCPDate(1704929400));
    // In Paris these times are 00:30 and 07:00 on 11 January, so the day is equal and the number
    // decides: 1 before 9. In New York they are 18:30 on the 10th and 01:00 on the 11th, so the
    // day decides: 9 before 1.
    AddReconciled("1", -7.0, DateToCPDate(1704952800));
    auto releves = Open();
    const auto numbers = [](QLRCompteReleves& module) {
        std::string text;
        for (std::int16_t index = 1; index <= module.CountReleves(); ++index) {
            QLRReleveItem item;
            EXPECT_TRUE(module.GetReleve(index, item));
            text += Bytes(item.numero) + " ";
        }
        return text;
    };
    EXPECT_EQ(numbers(*releves), "1 9 ");

    platform::SetTimeZoneOverride("America/New_York");
    // Nothing in the account has changed since the last reading, so the module must notice the new
    // zone by itself when it is asked for its statements.
    EXPECT_EQ(numbers(*releves), "9 1 ");
    // A second module built under the current zone gives the reference. Comparing the full texts
    // also covers the balances, which depend on the order of the chain.
    EXPECT_EQ(Statements(*releves), Statements(*Open()));

    platform::SetTimeZoneOverride("Europe/Paris");
    // This is noon UTC on 20 January, the 20th in both zones, so 5 comes last either way. The zone
    // changes and an operation arrives with no reading in between, so the new line must not be put
    // into an order worked out for New York.
    AddReconciled("5", -2.0, DateToCPDate(1705752000));
    EXPECT_EQ(numbers(*releves), "1 9 5 ");
    EXPECT_EQ(Statements(*releves), Statements(*Open()));
}

// Statement 12 occurs twice. Operations a and b share 3 January, one hour apart, and form the
// first. Operation d on the 8th forms the other, with 13 between them. Only the selected statement
// may change, so d keeps its "12" throughout.
TEST_F(RelevesTest, RenamingAStatementRenamesItsOperationsAndItsPdfBothWays) {
    const std::uint32_t a = AddReconciled("12", -100.0, kJan3);
    const std::uint32_t b = AddReconciled("12", -20.0, kJan3 + 3600);
    const std::uint32_t c = AddReconciled("13", 50.0, kJan5);
    const std::uint32_t d = AddReconciled("12", -30.0, kJan8);
    PutPdf("12.pdf");
    auto releves = Open();
    testing_modules::MenuTitles menu;
    Select(1);
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(releves->ValidateCommand(qlr_releves_command::kRename, enabled, marked));
    EXPECT_TRUE(enabled);
    // Eight letters are typed and five are kept, so "ABCDEFGH" becomes "ABCDE" in the operations
    // and in the file's name alike.
    prompts.ExpectText("Veuillez indiquer le nouveau n\xC2\xB0 de relev\xC3\xA9 :", "ABCDEFGH");
    ASSERT_TRUE(releves->ProcessCommand(qlr_releves_command::kRename));
    // The prompt proposes the statement's present number.
    EXPECT_EQ(prompts.Shown().back().text, "12");
    const std::vector<std::string> renamed{"ABCDE", "ABCDE", "13", "12"};
    EXPECT_EQ(Releves({a, b, c, d}), renamed);
    // The file moves even though another statement still bears the number 12.
    EXPECT_TRUE(PdfExists("ABCDE.pdf"));
    EXPECT_FALSE(PdfExists("12.pdf"));
    EXPECT_EQ(Statements(*releves).substr(0, 6), "ABCDE ");
    EXPECT_EQ(testing_modules::UndoTitle(*releves, menu), "Annuler Renommer");

    // One command serves both ways. Each call undoes or redoes depending on the last one, and the
    // title read from the menu tells which comes next. The operations and the file have to move
    // together each time.
    releves->ProcessCommand(undo_command::kCommand);
    const std::vector<std::string> before{"12", "12", "13", "12"};
    EXPECT_EQ(Releves({a, b, c, d}), before);
    EXPECT_TRUE(PdfExists("12.pdf"));
    EXPECT_FALSE(PdfExists("ABCDE.pdf"));
    EXPECT_EQ(testing_modules::UndoTitle(*releves, menu), "Refaire Renommer");

    releves->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Releves({a, b, c, d}), renamed);
    EXPECT_TRUE(PdfExists("ABCDE.pdf"));
    releves->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Releves({a, b, c, d}), before);
    EXPECT_TRUE(PdfExists("12.pdf"));
}

TEST_F(RelevesTest, ALockedOperationRefusesTheWholeRenaming) {
    // The account refuses any change of the operation labelled "op 12 verrou".
    class LockingCompte : public QLR3Compte {
    public:
        using QLR3Compte::QLR3Compte;
        // The test looks at the former label, not the new one. That lets the change below give the
        // operation its locking label, since it is still called "op 12" then. Every later change
        // of it is refused.
        bool CanChangeOperation(const Operation& former, const Operation& current) override {
            return Bytes(former.libelle) != "op 12 verrou" && QLR3Compte::CanChangeOperation(former, current);
        }
    };
    // The fixture's account is let go before the replacement is built on the same application and
    // group.
    compte.reset();
    compte = std::make_unique<LockingCompte>(&app, &group, Spec("Verrou"), false);
    // This account is built directly rather than by the fixture's New, so the test has to open it
    // and set its initial balance itself.
    compte->Open(true, false, false);
    SetInitial(0.0);
    const std::uint32_t a = AddReconciled("12", -100.0, kJan3);
    const std::uint32_t b = AddReconciled("12", -20.0, kJan5);
    Operation locked;
    compte->GetOperation(b, locked);
    preference_testing::SetText(locked.libelle, "op 12 verrou");
    compte->ChangeOperation(b, locked);
    auto releves = Open();
    testing_modules::MenuTitles menu;
    Select(1);
    // The alert quotes the label of the operation that refused. Operation a could have been
    // changed but keeps its number as well: the renaming goes through for the whole statement or
    // not at all.
    prompts.ExpectText(std::nullopt, "15")
        .ExpectAlert("Impossible de modifier l'op\xC3\xA9ration op 12 verrou car verrouill\xC3\xA9" "e.");
    releves->ProcessCommand(qlr_releves_command::kRename);
    const std::vector<std::string> kept{"12", "12"};
    EXPECT_EQ(Releves({a, b}), kept);
    // Searching backwards from position 0 is a test for a prefix. The undo entry is off because a
    // refused renaming leaves nothing to undo.
    EXPECT_EQ(testing_modules::UndoTitle(*releves, menu).rfind("(off) ", 0), 0u);

    // Cancelling asks nothing more.
    prompts.ExpectText(std::nullopt, std::nullopt);
    releves->ProcessCommand(qlr_releves_command::kRename);
    EXPECT_EQ(Releves({a, b}), kept);
}

// The column count goes from 8 to 9 and back while the module stays open, so the columns have to
// follow the account's set of modes and not only what was there at the opening.
TEST_F(RelevesTest, AModeShownApartAddsItsColumnAtOnce) {
    CPResourceSet* modes = compte->GetModesSet();
    Mode carte;
    // This identifier is what the operations store as their mode. Operations added without one
    // keep 0 and add nothing to the new column.
    const std::int16_t id = modes->GetUniqueID();
    modes->Add(id, P("Carte").GetPtr(), &carte, sizeof carte);
    AddReconciled("12", -40.0, kJan3, static_cast<std::uint16_t>(id));
    AddReconciled("12", -2.5, kJan3, static_cast<std::uint16_t>(id));
    AddReconciled("12", 100.0, kJan3);
    AddReconciled("13", 7.0, kJan5);
    auto releves = Open();
    EXPECT_EQ(releves->GetColumns().CountEntries(), 8);

    carte.releveSepare = 1;
    modes->Set(id, &carte, sizeof carte);
    // An assertion, because the lines below read column 9 and make no sense if it is missing.
    ASSERT_EQ(releves->GetColumns().CountEntries(), 9);
    EXPECT_EQ(ColumnTitles(*releves).substr(ColumnTitles(*releves).rfind('|') + 1), "Carte");
    // The two card operations add up to -40 - 2.5 = -42.5. The 100 without a mode counts in the
    // statement but not here. Statement 13 has no card operation, so its cell is empty and
    // GetSepareAmount returns false instead of giving a zero.
    EXPECT_EQ(CellText(*releves, 1, 9), "-42,50");
    EXPECT_EQ(CellText(*releves, 2, 9), "");
    double amount = 0.0;
    EXPECT_TRUE(releves->GetSepareAmount(1, 1, amount));
    EXPECT_DOUBLE_EQ(amount, -42.5);
    EXPECT_FALSE(releves->GetSepareAmount(2, 1, amount));

    carte.releveSepare = 0;
    modes->Set(id, &carte, sizeof carte);
    EXPECT_EQ(releves->GetColumns().CountEntries(), 8);
}

TEST_F(RelevesTest, ThePdfColumnAndCommandsFollowTheFolder) {
    AddReconciled("12", -100.0, kJan3);
    // The slash in this number cannot stand in a file name, which is why the attached file is
    // looked for below as "13:2.pdf".
    AddReconciled("13/2", 50.0, kJan5);
    auto releves = Open();
    EXPECT_EQ(CellText(*releves, 1, qlr_releves_column::kPdf), "");
    Select(1);
    // The flag starts as false, so a command the module does not answer for counts as not enabled.
    const auto enabled = [&](std::int32_t command) {
        bool on = false;
        bool marked = false;
        releves->ValidateCommand(command, on, marked);
        return on;
    };
    EXPECT_TRUE(enabled(qlr_releves_command::kAttachPdf));
    EXPECT_FALSE(enabled(qlr_releves_command::kOpenPdf));

    // A file put there by anyone shows at the next drawing.
    PutPdf("12.pdf");
    EXPECT_EQ(CellText(*releves, 1, qlr_releves_column::kPdf), "Oui");
    EXPECT_TRUE(enabled(qlr_releves_command::kOpenPdf));
    releves->ProcessCommand(qlr_releves_command::kOpenPdf);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], PdfFolder() + "/12.pdf");

    // Attaching copies the chosen file under the statement's number; "/" is ":" in its name.
    const std::string source = temp / "scan.pdf";
    testing_files::WriteFileText(source, "%PDF-2");
    Select(2);
    prompts.ExpectOpenFile(source);
    releves->ProcessCommand(qlr_releves_command::kAttachPdf);
    EXPECT_TRUE(PdfExists("13:2.pdf"));
    EXPECT_EQ(CellText(*releves, 2, qlr_releves_column::kPdf), "Oui");

    // The second row is still selected, so only its file goes. The cell's file being gone also
    // switches the deletion command off again.
    releves->ProcessCommand(qlr_releves_command::kDeletePdf);
    EXPECT_FALSE(PdfExists("13:2.pdf"));
    EXPECT_TRUE(PdfExists("12.pdf"));
    EXPECT_FALSE(enabled(qlr_releves_command::kDeletePdf));
    // Nothing selected: nothing to attach.
    views.back()->GetSelection()->Clear();
    EXPECT_FALSE(enabled(qlr_releves_command::kAttachPdf));
    EXPECT_TRUE(enabled(qlr_releves_command::kPdfFolder));

    // "Modes…" opens the preferences on their modes page and goes on along the chain.
    RelevesPrefsWindows windows;
    EXPECT_FALSE(releves->ProcessCommand(qlr_releves_command::kModes));
    EXPECT_EQ(windows.tabs, std::vector<std::int16_t>{7});
}

// The balances lead to one type of filter. The debit, the credit, the total and the mode shown
// apart lead to another, which is limited to the statement. The dates and the PDF column lead to
// none.
TEST_F(RelevesTest, EachColumnGivesItsOwnDetail) {
    CPResourceSet* modes = compte->GetModesSet();
    Mode carte;
    carte.releveSepare = 1;
    const std::int16_t id = modes->GetUniqueID();
    modes->Add(id, P("Carte").GetPtr(), &carte, sizeof carte);
    AddReconciled("12", -100.0, kJan3, static_cast<std::uint16_t>(id));
    auto releves = Open();
    struct Case {
        std::int16_t column;
        const char* type;  // empty: no filter
    };
    const Case cases[] = {
        {1, ""},
        {2, ""},
        {3, typeid(QLRCompteTresorDetailFilter).name()},
        {4, typeid(QLRCompteTresorDetailFilter).name()},
        {5, typeid(QLRCompteReleveDateDetailFilter).name()},
        {6, typeid(QLRCompteReleveDateDetailFilter).name()},
        {7, typeid(QLRCompteReleveDateDetailFilter).name()},
        {8, ""},
        {9, typeid(QLRCompteReleveDateDetailFilter).name()},
    };
    for (const Case& c : cases) {
        // The cell hands over a new object that the caller has to delete, hence the unique_ptr
        // around it.
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(releves->GetTable().GetCellObject(1, c.column, 1, true)));
        // Compares the names of the exact dynamic types, so a class derived from the expected one
        // would not match. No filter compares as an empty string.
        EXPECT_EQ(filter != nullptr ? std::string(typeid(*filter).name()) : std::string(), c.type) << c.column;
        if (filter != nullptr && c.column == 9) {
            Str255 text{};
            filter->GetDescription(text);
            EXPECT_EQ(Bytes(text), "12 Carte");
        }
    }
    // There is only one statement, so row 2 lies past the end and must give nothing.
    EXPECT_EQ(releves->GetTable().GetCellObject(2, 3, 1, true), nullptr);
}

TEST_F(RelevesTest, OwnWindowTitleAndPicture) {
    AddReconciled("12", 1250.0, kJan3);
    AddReconciled("12", -320.45, kJan3);
    AddReconciled("13", -84.9, kJan5);
    AddReconciled("14", 2100.0, kJan8);
    // One statement out of three has a file, so the picture shows the PDF column both filled and
    // empty.
    PutPdf("13.pdf");
    auto releves = Open();
    Str255 title{};
    releves->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Courant (Relev\x8Es)");
    // The view laid out again once the statements were built, and again for a new one.
    EXPECT_EQ(views.back()->CountLeftEntries(), 3);
    // The new date is the day after statement 14, so the fourth statement goes at the end. The
    // view's own count is checked, which shows that the module told the view and did not just
    // update its list.
    AddReconciled("15", 10.0, kJan8 + kDay);
    EXPECT_EQ(views.back()->CountLeftEntries(), 4);
    EXPECT_EQ(views.back()->CountTopEntries(), 8);
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "releves").empty());
}

// The statements' sort gives the lines the very order the array's own sort gives them, lines it
// holds equal included, whichever way it takes: lines held equal that are alike, lines held equal
// that differ (a time of day, the sign of a zero, a NaN's payload), numbers that are not plain ASCII.
TEST(ReleveOpSorterTest, TheOrderIsTheArraySortsOwnEqualLinesIncluded) {
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        std::vector<double> amounts;
        std::vector<CPDate> times;  // added to a day's first second
        std::uint32_t lines;
    };
    const double nan = std::nan("");
    // The same NaN with its lowest bit set. The two differ only in their bits, so a swap between
    // them can be seen only by comparing bits.
    const double otherNan = std::bit_cast<double>(std::bit_cast<std::uint64_t>(nan) | 1);
    // The line counts are large beside the possible values, so repeats are common. For the zeros,
    // 40 days, 1 number, 3 amounts and 4 modes make 480 combinations for 500 lines, so some lines
    // must be identical. The strings with a zero byte in the middle are given their length, which
    // would otherwise stop at that byte.
    const std::vector<Case> cases = {
        {"alike", {"1", "2", "10", "9", "A", "a"}, {-1.0, 2.5, 2.5, 0.0, 100.0, -7.25}, {0}, 3000},
        {"special amounts", {"3", "12"}, {nan, 1e300, -1e300, 0.0, 5.0, -5.0, HUGE_VAL, -HUGE_VAL}, {0}, 800},
        {"another time of day", {"1", "2"}, {1.0, -1.0}, {0, 3600}, 700},
        {"zeros of both signs", {"7"}, {0.0, -0.0, 3.0}, {0}, 500},
        {"two NaNs", {"7", "8"}, {nan, otherNan, 1.0}, {0}, 500},
        {"numbers beyond ASCII", {"R\x8E" "1", "Re1", "R1", std::string("1\0x", 3), std::string("1\0y", 3)},
         {1.0, 2.0}, {0}, 600},
        {"a single line", {"1"}, {1.0}, {0}, 1},
    };
    // One sorter serves all the cases, from 3000 lines down to a single one, so anything left over
    // from a larger sort would show in a smaller one.
    QLRReleveOpSorter sorter;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::size_t range) {
        // A simple linear generator on 32 bits that wraps on overflow. The upper half is used
        // because the low bits of such a generator repeat quickly. The first call gives 54236, and
        // 54236 modulo 40 is 36.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>(seed >> 16) % range;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CPArray_T<QLRReleveOpItem> items;
        for (std::uint32_t n = 0; n < test.lines; ++n) {
            QLRReleveOpItem item;
            const std::uint32_t day = static_cast<std::uint32_t>(next(40));
            item.date = kJan3 + day * kDay + test.times[next(test.times.size())];
            // This only has to grow with the date and need not be a real calendar day: 36 days on
            // gives 20240139. An added time of day changes the date but not this value, which
            // makes lines of one day that still differ.
            item.day = 20240103 + static_cast<std::int32_t>(day);
            const std::string& number = test.numbers[next(test.numbers.size())];
            // The number is a Pascal string, with its length in the first byte and the text after
            // it. Copying by length keeps an embedded zero byte.
            item.numero[0] = static_cast<unsigned char>(number.size());
            std::memcpy(item.numero + 1, number.data(), number.size());
            item.montant = test.amounts[next(test.amounts.size())];
            // Gives modes from -1 to 2.
            item.mode = static_cast<std::int16_t>(next(4)) - 1;
            items.AddItem(item);
        }
        // The copy is taken before either sort. The order of equal lines can depend on the order
        // they came in, so both sides need the same start.
        CPArray_T<QLRReleveOpItem> expected(items);
        expected.Sort(nullptr, &CompareReleveOps);
        // Twice over the same room, the second time on lines already in order.
        for (int pass = 0; pass < 2; ++pass) {
            sorter.Sort(items);
            ASSERT_EQ(items.GetCount(), expected.GetCount());
            for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
                QLRReleveOpItem got;
                QLRReleveOpItem want;
                items.GetItem(index, got);
                expected.GetItem(index, want);
                // The amounts are compared by their bits, because 0.0 == -0.0 would hide a swap
                // and a NaN is not even equal to itself.
                ASSERT_TRUE(got.date == want.date && got.day == want.day && got.mode == want.mode &&
                            std::bit_cast<std::uint64_t>(got.montant) == std::bit_cast<std::uint64_t>(want.montant) &&
                            std::memcmp(got.numero, want.numero, sizeof got.numero) == 0)
                    << "line " << index << " of pass " << pass;
            }
            // The array's own sort may move equal lines again when it runs on sorted ones. The
            // reference therefore gets a second sort too, so that the second pass compares like
            // with like.
            if (pass == 0)
                expected.Sort(nullptr, &CompareReleveOps);
        }
    }
}

}  // namespace
