// What the group invoiced by article and by client: a new group's year, the settings kept by the
// main instance, the mode commands as one table, the month count asked, a step from a November
// quarter, what counts (invoices only, by accounting month placed near the invoice's date), the
// cells of each mode with the average and the colours, the invoices behind each cell, the clients'
// twin, and pictures of both tables over six articles and four clients.

#include "app/business/sales/QLRUserVentes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/time/Clock.h"
#include "tests/app/business/sales/VentesTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_ventes;
using testing_pstring::Bytes;
using RecordingArticles = RecordingVentes_T<QLRUserVentesParArticles>;
using RecordingClients = RecordingVentes_T<QLRUserVentesParClients>;

// Holds what the tests on both sales tables share: the row numbers, the window title as bytes and
// the request sent to the invoice list when a cell is opened. Rows count from 1, one per article
// in the set's order, followed by Total and Cumul. Most tests store the settings in the group
// first and then build the module, because it takes its period, mode and average column from there
// as it is constructed.
class UserVentesTest : public VentesTest {
protected:
    std::int16_t Row(std::int16_t article) const {
        return static_cast<std::int16_t>(group->GetArticlesSet()->IndexOf(article));
    }
    // Counted from the set at each call, so it follows articles added or removed: with four
    // articles Total is row 5 and Cumul row 6.
    std::int16_t TotalRow() const { return static_cast<std::int16_t>(group->GetArticlesSet()->CountResources() + 1); }
    std::int16_t CumulRow() const { return static_cast<std::int16_t>(TotalRow() + 1); }
    static std::string Title(QLRModule& module) {
        Str255 text{};
        module.GetWindow()->GetTitle(text);
        return Bytes(text);
    }
    // The selection a cell's opening hands over; "" for none.
    template <typename Module>
    static std::string Opened(Module& module, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        // Clearing first leaves only the request made by this opening. The cell itself returns no
        // object; the request is recorded as a side effect, and the check for at most one means
        // that returning the first loses nothing.
        module.shown.clear();
        EXPECT_EQ(module.GetTable().GetCellObject(row, column, line, true), nullptr);
        EXPECT_LE(module.shown.size(), 1u);
        return module.shown.empty() ? "" : module.shown[0];
    }
};

TEST_F(UserVentesTest, ANewGroupOpensOnTheYearAndTheMainInstanceKeepsItsSettings) {
    platform::SetClockOverride(1718445600);  // 15 June 2024
    // Default settings replace any stored ones, so the module has no saved period and must take
    // its year from the clock.
    group->SetVentesParArticlesPrefs(QLRUserVentesParArticlesPrefs());
    {
        QLRUserVentesParArticles ventes(*group, true);
        // The override is dropped straight after construction, so the 2024 titles below prove that
        // the year was fixed in the constructor and is not read from the clock later.
        platform::SetClockOverride(0);
        ventes.Activate(nullptr);
        EXPECT_EQ(QLRUserVentesParArticles::GetGroupModule(*group), &ventes);
        EXPECT_EQ(Title(ventes), "Societe.soc (Ventes par articles)");
        EXPECT_EQ(ventes.GetModuleKind(), FourCC("eVpA"));
        Str255 printed{}, bracketed{};
        ventes.GetPrintTitles(printed, bracketed);
        EXPECT_EQ(Bytes(printed), "Societe.soc");
        // The titles are Mac Roman bytes, 8E being an accented e. The December literal is split
        // because a hex escape takes every hex digit after it and would swallow the "ce" of
        // "cembre"; the other months go on with a letter that is not a hex digit.
        EXPECT_EQ(Titles(ventes.GetColumns()),
                  "Janvier 24|F\x8Evrier 24|Mars 24|Avril 24|Mai 24|Juin 24|Juillet 24|Ao\x9Et 24|Septembre 24|"
                  "Octobre 24|Novembre 24|D\x8E" "cembre 24|Total");
        EXPECT_EQ(Titles(ventes.GetRows()), "Chaise|Table|Lampe|Tapis|Total|Cumul");
        EXPECT_EQ(ventes.GetDisplayMode(), 1);
        EXPECT_FALSE(ventes.GetShowMoyenne());
        // Another instance changes nothing that is stored.
        QLRUserVentesParArticles other(*group, false);
        // Mode 7 is set on the instance built with false while the main one is open; the mode 4
        // found on reopening shows that it was not stored.
        other.SetDisplayMode(7);
        ventes.ProcessCommand(qlr_period_command::kThreeMonths);
        ventes.SetDisplayMode(4);
        // The average was off, so this command turns it on, which later adds the Moyenne column.
        ventes.ProcessCommand(qlr_ventes_command::kObjectifs);
        ventes.SetDevise(FourCC("USD "));
    }
    EXPECT_EQ(QLRUserVentesParArticles::GetGroupModule(*group), nullptr);
    // The main instance is gone by now, so what this one shows can only come from the group. Being
    // built with false keeps it from storing settings but not from reading them.
    QLRUserVentesParArticles reopened(*group, false);
    EXPECT_EQ(reopened.GetPeriod().CountMonths(), 3);
    EXPECT_EQ(reopened.GetDisplayMode(), 4);
    EXPECT_TRUE(reopened.GetShowMoyenne());
    EXPECT_EQ(reopened.GetDevise(), FourCC("USD "));
    EXPECT_EQ(Titles(reopened.GetColumns()), "Janvier 24|F\x8Evrier 24|Mars 24|Total|Moyenne");
}

TEST_F(UserVentesTest, TheModeCommandsSwitchAmountsQuantitiesAndYears) {
    using namespace qlr_ventes_command;
    struct Case {
        std::int32_t command;
        std::uint16_t from, to;
    };
    // Modes 1 and 2 show amounts or quantities, 3 shows both, 4 and 5 add the year before, 6 and 7
    // the two years before. A command changes one side and keeps the other: kQuantites takes 4 to
    // 5, kPeriodesN2 takes 5 to 7. Given for what is already shown, it flips between amounts and
    // quantities: kMontants takes 1 to 2, kPeriodeN takes 2 to 1. Mode 3 counts as amounts when
    // the years change, so kPeriodesN1 takes it to 4.
    const Case cases[] = {
        {kQuantites, 1, 2}, {kMontants, 1, 2},  {kMontants, 2, 1},  {kMontants, 3, 1},  {kQuantites, 3, 2},
        {kQuantites, 4, 5}, {kMontants, 5, 4},  {kQuantites, 6, 7}, {kMontants, 7, 6},  {kPeriodeN, 7, 2},
        {kPeriodeN, 5, 2},  {kPeriodeN, 2, 1},  {kPeriodeN, 3, 1},  {kPeriodeN, 6, 1},  {kPeriodesN1, 2, 5},
        {kPeriodesN1, 7, 5}, {kPeriodesN1, 5, 4}, {kPeriodesN1, 3, 4}, {kPeriodesN2, 2, 7}, {kPeriodesN2, 5, 7},
        {kPeriodesN2, 7, 6}, {kPeriodesN2, 1, 6}, {kMontantsQuantites, 1, 3}, {kMontantsQuantites, 2, 3},
    };
    QLRUserVentesParArticles ventes(*group, false);
    for (const Case& c : cases) {
        // The starting mode is set directly, so no case depends on the one before it.
        ventes.SetDisplayMode(c.from);
        EXPECT_TRUE(ventes.ProcessCommand(c.command));
        EXPECT_EQ(ventes.GetDisplayMode(), c.to) << c.command << " from " << c.from;
    }
    // Indexed by mode; entry 0 is a filler because modes start at 1. Each mode marks two commands,
    // one for what is shown and one for the years, in the order in which the loop below asks for
    // them.
    const char* const marks[] = {"", "7000 9100", "7001 9100", "7002 9100", "7000 9103", "7001 9103", "7000 9104",
                                 "7001 9104"};
    for (std::uint16_t mode = 1; mode <= 7; ++mode) {
        ventes.SetDisplayMode(mode);
        std::string marked;
        for (const std::int32_t command : {kMontants, kQuantites, kMontantsQuantites, kPeriodeN, kPeriodesN1, kPeriodesN2}) {
            bool enabled = false, mark = false;
            ASSERT_TRUE(ventes.ValidateCommand(command, enabled, mark));
            // Amounts with quantities can be chosen from modes 1 and 2 only; the other commands
            // stay enabled in all seven modes.
            EXPECT_EQ(enabled, command != kMontantsQuantites || mode <= 2) << command << " in " << mode;
            if (mark)
                marked += (marked.empty() ? "" : " ") + std::to_string(command);
        }
        EXPECT_EQ(marked, marks[mode]) << mode;
    }
    ventes.SetDisplayMode(4);
    ventes.ProcessCommand(kMontantsQuantites);
    EXPECT_EQ(ventes.GetDisplayMode(), 4) << "disabled in modes 3 to 7";
    // The flags start at the opposite of the expected values, so the module has to write both of
    // them.
    bool enabled = false, marked = true;
    EXPECT_TRUE(ventes.ValidateCommand(kVentesParArticles, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    // The command is validated here yet not handled: false leaves it for the main window.
    EXPECT_FALSE(ventes.ProcessCommand(kVentesParArticles)) << "the main window's";
}

TEST_F(UserVentesTest, TheMonthCountRefusesLessThanOneAndStopsAtTenYearsAndANovemberQuarterSteps) {
    StoreArticles(11, 2024, 1, 2025);
    QLRUserVentesParArticles ventes(*group, false);
    using testing_analyses::AnswerMonthCount;
    // The answers run in order on one module. 0 and -2 are refused and leave the three stored
    // months, 200 is cut to 120, and 5 is taken as it is. The first pair names its type because
    // the others, bare braces, take theirs from it.
    for (const auto& [answer, months] : {std::pair{"0", 3}, {"-2", 3}, {"200", 120}, {"5", 5}}) {
        AnswerMonthCount(prompts, answer);
        ventes.ProcessCommand(qlr_period_command::kMonthCount);
        EXPECT_EQ(ventes.GetPeriod().CountMonths(), months) << answer;
    }
    // Back to three months from November 2024, so the next quarter starts in February 2025: the
    // step has to carry over the end of the year.
    ventes.ProcessCommand(qlr_period_command::kThreeMonths);
    ventes.ProcessCommand(qlr_period_command::kNext);
    EXPECT_EQ(Titles(ventes.GetColumns()), "F\x8Evrier 25|Mars 25|Avril 25|Total");
}

TEST_F(UserVentesTest, OnlyInvoicesCountUnderTheirAccountingMonthNearTheirDate) {
    const std::int16_t chaise = articles[0];
    // Two full years give 24 month columns and a Total: column 12 is December 2023, 15 is March
    // 2024, 24 is December 2024 and 25 is the Total.
    StoreArticles(1, 2023, 12, 2024);
    const std::uint32_t quote = AddDocument(FactureHeader::kDevis, 3, 2024, dupont, {{chaise, 2, 50.0}});
    AddDocument(FactureHeader::kBonLivraison, 3, 2024, dupont, {{chaise, 1, 50.0}});
    // Dated 5 January with December: December of the year before; 20 June with December: the same year.
    AddDocument(FactureHeader::kFacture, 12, 2024, dupont, {{chaise, 1, 10.0}}, 5, 1);
    AddDocument(FactureHeader::kFacture, 12, 2024, dupont, {{chaise, 1, 20.0}}, 20, 6);
    QLRUserVentesParArticles ventes(*group, false);
    const std::int16_t row = Row(chaise);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 15), 0.0) << "a quote or a delivery note counts nothing";
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 12), 10.0) << "December 2023";
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 24), 20.0) << "December 2024";
    Facture facture;
    group->GetFacture(quote, facture);
    // ChangeFacture takes both the old and the new state, so a copy is kept before the header is
    // altered.
    const Facture former = facture;
    facture.header.etat = FactureHeader::kFacture;
    // The module is already open and has shown 0 for March; its cell must follow the change
    // without the module being built again. The quote's 2 at 50.00 then count as 100.00.
    group->ChangeFacture(quote, former, facture);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 15), 100.0) << "once invoiced, under March 2024";
    ventes.SetDisplayMode(2);
    // The quote's 2 alone: the delivery note of the same month, with 1, still counts nothing. The
    // Total of 4 below adds the two December invoices of 1 each.
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 15), 2.0);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 25), 4.0);
}

TEST_F(UserVentesTest, TheCellsOfEachModeWithTheAverageAndTheColours) {
    const std::int16_t chaise = articles[0];
    const std::int16_t table = articles[1];
    // Month m sells m chairs at 10.00, so the months run from 10.00 to 120.00 and sum to 780.00,
    // or 65.00 on average over twelve.
    for (std::uint16_t month = 1; month <= 12; ++month)
        AddInvoice(month, 2024, dupont, {{chaise, 1.0 * month, 10.0}});
    // The earlier years have sales in March only: chairs for 14.00 in 2023, chairs for 15.00 and a
    // table for 40.00 in 2022. The table returned in February 2024 gives the one negative cell.
    AddInvoice(3, 2023, martin, {{chaise, 2, 7.0}});
    AddInvoice(3, 2022, martin, {{chaise, 3, 5.0}, {table, 1, 40.0}});
    AddInvoice(2, 2024, martin, {{table, -1, 40.0}});
    // January to December in mode 1 with the average on, so column 13 is the Total and 14 the
    // average.
    StoreArticles(1, 2024, 12, 2024, 1, true);
    QLRUserVentesParArticles ventes(*group, false);
    const std::int16_t row = Row(chaise);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 13), 780.0);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 14), 65.0) << "the average over 12 months";
    for (std::int16_t column = 1; column <= 14; ++column)
        EXPECT_DOUBLE_EQ(Cell(ventes, Row(articles[2]), column), 0.0) << "a row without invoices";
    // A negative month in colour 1, a positive one in colour 2.
    RGBColor negative{}, positive{}, color{};
    group->GetColor(1, negative, nullptr);
    group->GetColor(2, positive, nullptr);
    std::uint8_t style = 0, justification = 0;
    // The row is begun before its cells are read, and begun again when the test moves on to
    // another row.
    ventes.GetTable().BeginRow(Row(table));
    EXPECT_DOUBLE_EQ(ventes.GetTable().GetCellValue(Row(table), 2, 1, color, style, justification), -40.0);
    EXPECT_EQ(color.red, negative.red);
    EXPECT_EQ(color.green, negative.green);
    ventes.GetTable().BeginRow(row);
    ventes.GetTable().GetCellValue(row, 13, 1, color, style, justification);
    EXPECT_EQ(color.green, positive.green);
    EXPECT_EQ(style, cp_table_style::kBold) << "the Total column";

    // Mode 3: amounts and quantities; mode 6 over three months: each of the four columns by year.
    ventes.SetDisplayMode(3);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 3, 1), 30.0);
    EXPECT_DOUBLE_EQ(Cell(ventes, row, 3, 2), 3.0);
    // With the average off and three months shown, the columns are January to March and the Total,
    // so column 4 below is the Total.
    ventes.SetShowMoyenne(false);
    ventes.ProcessCommand(qlr_period_command::kThreeMonths);
    ventes.SetDisplayMode(6);
    EXPECT_EQ(Titles(ventes.GetColumns()), "Janvier 24|F\x8Evrier 24|Mars 24|Total");
    struct Value {
        std::int16_t column, line;
        double value;
    };
    for (const Value& v : {Value{3, 1, 30.0}, Value{3, 2, 14.0}, Value{3, 3, 15.0}, Value{4, 1, 60.0},
                           Value{4, 2, 14.0}, Value{4, 3, 15.0}})
        EXPECT_DOUBLE_EQ(Cell(ventes, row, v.column, v.line), v.value) << v.column << " line " << v.line;
    // The Total row adds up the articles for the same line: 15.00 of chairs and 40.00 of the
    // table.
    EXPECT_DOUBLE_EQ(Cell(ventes, TotalRow(), 3, 3), 55.0) << "both articles, March 2022";
    Str255 title{};
    ventes.GetTable().GetValueTitle(3, title, color);
    EXPECT_EQ(Bytes(title), "Montants N-2");
    ventes.SetDisplayMode(7);
    ventes.GetTable().GetValueTitle(2, title, color);
    EXPECT_EQ(Bytes(title), "Quantites N-1");
    // The flag of a line tells how many years back it lies, so the third one carries '2'.
    EXPECT_EQ(ventes.GetTable().GetCellFlag(3, color), '2');
}

TEST_F(UserVentesTest, EachCellOpensTheInvoicesBehindIt) {
    // Six months with the average on: columns 1 to 6 are months, 7 is the Total and 8 the average.
    StoreArticles(1, 2024, 6, 2024, 1, true);
    RecordingArticles ventes(*group, false);
    const std::int16_t row = Row(articles[1]);
    const int table = articles[1];
    struct Case {
        std::uint16_t mode;
        std::int16_t row, column, line;
        std::string selection;
    };
    const std::string t = std::to_string(table);
    const Case cases[] = {
        {1, row, 5, 1, "kind 3 article " + t + " client 0 acc 1 5/2024-0/0"},
        {1, row, 7, 1, "kind 3 article " + t + " client 0 acc 1 1/2024-6/2024"},
        {1, row, 8, 1, "kind 3 article " + t + " client 0 acc 1 1/2024-6/2024"},
        {4, row, 7, 2, "kind 3 article " + t + " client 0 acc 1 1/2023-6/2023"},
        {6, row, 2, 3, "kind 3 article " + t + " client 0 acc 1 2/2022-0/0"},
        {1, TotalRow(), 5, 1, "kind 3 article 0 client 0 acc 1 5/2024-0/0"},
        {1, TotalRow(), 7, 1, ""},
        {1, CumulRow(), 5, 1, "kind 3 article 0 client 0 acc 1 1/2024-5/2024"},
        {1, CumulRow(), 7, 1, ""},
    };
    for (const Case& c : cases) {
        ventes.SetDisplayMode(c.mode);
        EXPECT_EQ(Opened(ventes, c.row, c.column, c.line), c.selection)
            << c.row << "," << c.column << " line " << c.line << " mode " << c.mode;
    }
    // The invoice list shows nothing when the group has none open.
    QLRUserVentesParArticles plain(*group, false);
    // This module does not record its requests, so the real opening runs and has to cope with a
    // group that has no invoice list.
    EXPECT_EQ(plain.GetTable().GetCellObject(row, 5, 1, true), nullptr);

    // Without articles the Total and Cumul rows open nothing.
    while (group->GetArticlesSet()->CountResources() > 0)
        group->GetArticlesSet()->Remove(group->GetArticlesSet()->GetIDAt(1, true));
    RecordingArticles empty(*group, false);
    EXPECT_EQ(Titles(empty.GetRows()), "Total|Cumul");
    // With no article rows, Total moves up to row 1 and Cumul to row 2. Column 5 is a month that
    // opened something above, so only the missing articles can explain the empty result.
    EXPECT_EQ(Opened(empty, 1, 5), "");
    EXPECT_EQ(Opened(empty, 2, 5), "");
}

TEST_F(UserVentesTest, TheClientsTwinShowsTheClientsAndOpensTheirInvoices) {
    // Dupont buys 2 at 10.00 and 1 at 5.00, so the row must add up both articles of the invoice to
    // 25.00.
    AddInvoice(5, 2024, dupont, {{articles[0], 2, 10.0}, {articles[1], 1, 5.0}});
    AddInvoice(5, 2024, martin, {{articles[0], 1, 3.0}});
    QLRUserVentesParClientsPrefs prefs;
    // A period of one month leaves May in column 1 and the Total in column 2, which are the two
    // columns read below.
    SetPeriod(prefs, 5, 2024, 5, 2024);
    group->SetVentesParClientsPrefs(prefs);
    RecordingClients clients(*group, true);
    clients.Activate(nullptr);
    EXPECT_EQ(QLRUserVentesParClients::GetGroupModule(*group), &clients);
    // Each of the two tables has its own place in the group: opening the clients' one must not
    // register as the articles' one.
    EXPECT_EQ(QLRUserVentesParArticles::GetGroupModule(*group), nullptr);
    EXPECT_EQ(Title(clients), "Societe.soc (Ventes par clients)");
    EXPECT_EQ(clients.GetModuleKind(), FourCC("eVpC"));
    EXPECT_EQ(Titles(clients.GetRows()), "Dupont|Martin|Total|Cumul") << "the clients alone";
    // Rows are looked up in the module's own row set, because the table lists the clients alone
    // and other accounts must not shift the numbers.
    const auto rowOf = [&](std::int16_t id) { return static_cast<std::int16_t>(clients.GetRowSet().IndexOf(id)); };
    EXPECT_DOUBLE_EQ(Cell(clients, rowOf(dupont), 1), 25.0);
    EXPECT_DOUBLE_EQ(Cell(clients, rowOf(martin), 2), 3.0);
    // The clients' twin fills in the client and leaves the article at 0, the reverse of the
    // articles' table.
    EXPECT_EQ(Opened(clients, rowOf(martin), 1), "kind 3 article 0 client " + std::to_string(martin) + " acc 1 5/2024-0/0");
    clients.SetDisplayMode(5);
}

// The pictures' group: six articles and four clients, invoiced over the first half of three years.
class VentesPicturesTest : public UserVentesTest {
protected:
    VentesPicturesTest() {
        // Brings the four articles of the base fixture to six, which is also the number of prices
        // below.
        for (const char* name : {"Bureau", "\x83tag\x8Fre"})
            articles.push_back(AddNamed<Article>(group->GetArticlesSet(), name));
        clients = {dupont, martin, AddTiers("Lef\x8Fvre SARL", 1), AddTiers("Garnier", 1)};
        // Matched to the articles by position, so another article needs another price here, or the
        // loop would read past the end.
        const double prices[] = {89.0, 420.0, 35.5, 129.0, 310.0, 74.9};
        // One invoice for each month, article and year, 6 x 6 x 3 = 108 in all. The quantity is a
        // remainder of 7 less 1, so it runs from -1 to 5 and some cells come out negative: January
        // 2022 with the first article gives 2023 % 7 - 1 = -1. The client turns with the article
        // and the month, so the sales are spread over all four.
        for (std::uint16_t month = 1; month <= 6; ++month)
            for (std::size_t n = 0; n < articles.size(); ++n)
                for (const std::uint16_t year : {2022, 2023, 2024})
                    AddInvoice(month, year, clients[(n + month) % clients.size()],
                               {{articles[n], static_cast<double>((month + n + year) % 7) - 1.0, prices[n]}});
    }
    // The module's window in each mode, as "<name>-mode<n>".
    static void Pictures(QLRUserVentes& ventes, const std::string& name) {
        ventes.Activate(nullptr);
        std::unique_ptr<QLRTableView> view = MakeView(ventes, ventes.GetWindow(), 1000, 600);
        // Tall enough for mode 6's eight rows of three lines.
        ventes.GetWindow()->SetContentSize(1000, 600);
        // Climbs from the main view to the top-level widget, so the picture shows the whole window
        // and not just the table.
        QWidget* window = ventes.GetWindow()->GetMainView()->GetWidget()->window();
        // One mode for each row height: one line in mode 1, two in mode 3 and three in mode 6.
        // Pending events are handled after each switch so that the grab shows the new mode.
        for (const std::uint16_t mode : {1, 3, 6}) {
            ventes.SetDisplayMode(mode);
            testing_views::ProcessEvents();
            EXPECT_FALSE(testing_views::GrabToPng(window, name + "-mode" + std::to_string(mode)).empty());
        }
        // The view dies when this function returns while the module lives on in the caller, so the
        // module has to let go of it first.
        ventes.SetTableView(nullptr);
    }

    std::vector<std::int16_t> clients;
};

TEST_F(VentesPicturesTest, PicturesOfTheArticlesAndOfTheClientsInModesOneThreeAndSix) {
    // The second quarter lies within the months invoiced in all three years, so mode 6 has figures
    // on each of its lines.
    StoreArticles(4, 2024, 6, 2024, 1, true);
    QLRUserVentesParClientsPrefs prefs;
    SetPeriod(prefs, 4, 2024, 6, 2024, 1, true);
    // Stored before the clients' module is built further down, which reads its period and average
    // from here.
    group->SetVentesParClientsPrefs(prefs);
    QLRUserVentesParArticles articlesTable(*group, false);
    Pictures(articlesTable, "ventes-articles");
    QLRUserVentesParClients clientsTable(*group, false);
    // The two clients added for the pictures follow the first two, and with Total and Cumul they
    // make six rows, against eight for the articles.
    EXPECT_EQ(Titles(clientsTable.GetRows()), "Dupont|Martin|Lef\x8Fvre SARL|Garnier|Total|Cumul");
    Pictures(clientsTable, "ventes-clients");
}

}  // namespace
