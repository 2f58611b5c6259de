/*
 * Checks what the VAT statement's table shows a user: which lines of the return become rows, and
 * the text, style, colour, titles and details of its cells. Tests store preferences, operations or
 * returns through the fixture, open the statement, then ask the module's rows, columns and table
 * directly. Preferences are set before opening, since the module is opened on them. Cells are
 * addressed by the return's line number, which is turned into a row at the time of the call
 * because the rows shown vary with the options and amounts.
 */
#include "tests/app/business/vat/VatTesting.h"

#include "app/business/vat/QLRUserTVADetailFilters.h"
#include "platform/system/SystemInfo.h"

namespace {

using namespace testing_vat;

std::string Lines(QLRUserTVA& tva) {
    std::string text;
    for (std::int16_t row = 1; row <= tva.CountRows(); ++row)
        text += (text.empty() ? "" : " ") + std::to_string(tva.GetRowLine(row));
    return text;
}

const char kWarning[] = "Attention, le d\xC3\xA9tail peut ne pas \xC3\xAAtre fid\xC3\xA8le au montant du fait "
                        "d'acquisitions ou achats de prestations CE.";

class UserTVATableTest : public VatTest {
protected:
    // The sink captures this fixture, so the destructor has to take it out: left in place, a later
    // alert sound would write to a destroyed object.
    UserTVATableTest() { platform::SetAlertSoundSink([this] { ++beeps; }); }
    ~UserTVATableTest() override { platform::SetAlertSoundSink(nullptr); }
    // Searches the rows afresh at each call, because adding an operation can insert lines and
    // shift those below. Gives 0, which is no row, for a line not shown.
    std::int16_t RowOf(std::int16_t line) {
        for (std::int16_t row = 1; row <= module->CountRows(); ++row)
            if (module->GetRowLine(row) == line)
                return row;
        return 0;
    }
    // The table hands over a filter the caller owns, or null when the cell has no detail.
    // GetCellDetail takes the column first, then the row.
    std::unique_ptr<QLRDetailFilter> Detail(std::int16_t line, std::int16_t column) {
        return std::unique_ptr<QLRDetailFilter>(module->GetTable().GetCellDetail(column, RowOf(line)));
    }
    // The value argument picks one of the values stacked in a cell, counted from 1. The shade is
    // copied out only when asked for; the justification is dropped.
    std::uint8_t Style(std::int16_t line, std::int16_t column, std::int16_t value, RGBColor* color = nullptr) {
        RGBColor shade{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        module->GetTable().GetCellValue(RowOf(line), column, value, shade, style, justification);
        if (color != nullptr)
            *color = shade;
        return style;
    }
    int beeps = 0;
};

TEST_F(UserTVATableTest, TheRowTitlesColumnTakesTheWidthOfTheLongestTitleShown) {
    Open();
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t column = 0;
    std::int16_t row = 0;
    view->ComputeFitSizes(left, top, column, row);
    EXPECT_GT(left, CPTableDisplayInfos().RowHeaderWidth) << "the titles are wider than the default column";
    EXPECT_EQ(view->GetHeaderSize(CPTableView::kLeft), left);
    // An overseas sale adds longer titles: the column follows.
    const std::uint16_t dom = AddRate("DOM 2,1", 1, 4, 2.1);
    AddOp(1021.0, 21.0, dom, Day(6, 3), Day(20, 3));
    ASSERT_EQ(module->CountRows(), 25);
    view->ComputeFitSizes(left, top, column, row);
    EXPECT_EQ(view->GetHeaderSize(CPTableView::kLeft), left);
}

TEST_F(UserTVATableTest, TheRowsShowTheLinesOfTheReturnThatTheOptionsAndAmountsCallFor) {
    struct Case {
        bool dom, taux;
        const char* lines;
    };
    const Case cases[] = {
        {false, false, "1 2 3 4 5 6 7 8 10 11 19 20 21 22 23 24 25 26 27 28 29"},
        {false, true, "1 2 3 4 5 6 7 8 9 10 11 12 19 20 21 22 23 24 25 26 27 28 29"},
        {true, false, "1 2 3 4 5 6 7 8 10 11 13 14 16 17 19 20 21 22 23 24 25 26 27 28 29"},
        {true, true, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29"},
    };
    for (const Case& c : cases) {
        SetPrefs([&](QLRUserCalculTVAPrefs& prefs) {
            prefs.dom = c.dom ? 1 : 0;
            prefs.showTaux = c.taux ? 1 : 0;
        });
        Open();
        EXPECT_EQ(Lines(*module), c.lines) << c.dom << c.taux;
        EXPECT_EQ(module->GetRows().CountEntries(), module->CountRows());
        // The module is detached before the view goes, so that it does not keep a pointer to a
        // destroyed view; the next case's Open makes both anew.
        module->SetTableView(nullptr);
        view.reset();
        module.reset();
    }
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) {
        prefs.dom = 0;
        prefs.showTaux = 0;
    });
    Open();
    std::string before;
    for (std::int16_t row = 1; row <= module->CountRows(); ++row)
        if (module->GetRows().HasSeparatorBefore(row))
            before += (before.empty() ? "" : " ") + std::to_string(module->GetRowLine(row));
    EXPECT_EQ(before, "7 20 25 26 28") << "line 13 is not shown";
    EXPECT_TRUE(module->GetRows().IsDividerEntry(RowOf(7)));
    EXPECT_FALSE(module->GetRows().IsDividerEntry(RowOf(6)));
    Str255 title{};
    std::uint8_t style = 0;
    RGBColor color{};
    module->GetRows().GetEntryName(RowOf(19), title, style, color);
    EXPECT_EQ(Bytes(title), "Total TVA per\x8Due");
    EXPECT_EQ(style, qlr_tva_table::kBold);
}

TEST_F(UserTVATableTest, ASaleOnAnOverseasRateShowsTheOverseasLinesAndCountsInTheTotal) {
    const std::uint16_t dom = AddRate("DOM 2,1", 1, 4, 2.1);
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    Open();
    EXPECT_EQ(module->CountRows(), 21);
    AddOp(1021.0, 21.0, dom, Day(6, 3), Day(20, 3));
    EXPECT_EQ(module->CountRows(), 25);
    EXPECT_EQ(Text(17, ColumnOf(3), 1), "21,00");
    EXPECT_EQ(Text(19, ColumnOf(3), 1), "221,00");
}

TEST_F(UserTVATableTest, ARateLineShowsTaxOverBaseInTheComputedAndDeclaredValuesOnly) {
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) { prefs.showTaux = 1; });
    const std::uint16_t reduit = AddRate("Ventes 5,5", 1, 2, 5.5);
    AddOp(1055.0, 55.0, reduit, Day(5, 3), Day(20, 3));
    Store(2024, 3, [](DeclarationTVA& d) {
        d.baseR = 1000;
        d.tvaR = 55;
    });
    Open();
    const std::int16_t march = ColumnOf(3);
    // 55.00 of VAT over a base of 1000.00 is 5.50 percent, for the computed operations and for the
    // stored return alike. The difference between them has no rate, so its cell stays empty.
    EXPECT_EQ(Text(12, march, 1), "5,50");
    EXPECT_EQ(Text(12, march, 2), "5,50");
    EXPECT_EQ(Text(12, march, 3), "");
    EXPECT_EQ(Text(11, march, 1), "55,00");
}

TEST_F(UserTVATableTest, TotalsAreBoldForecastDeclaredCellsItalicAndColoursFollowTheSign) {
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) { prefs.previsionnel = 1; });
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    AddOp(-2400.0, -400.0, achats, Day(10, 6));
    Store(2024, 3, [](DeclarationTVA& d) { d.tvaN = 200; });
    Open();
    const std::int16_t march = ColumnOf(3);
    const std::int16_t june = ColumnOf(6);
    EXPECT_EQ(Style(8, march, 1), 0);
    EXPECT_EQ(Style(19, march, 1), qlr_tva_table::kBold);
    // Italic marks the declared value of a forecast period, not its computed one; on a total line
    // it combines with bold.
    EXPECT_EQ(Style(8, june, 2), qlr_tva_table::kItalic);
    EXPECT_EQ(Style(25, june, 2), qlr_tva_table::kBold | qlr_tva_table::kItalic);
    EXPECT_EQ(Style(25, june, 1), qlr_tva_table::kBold);
    RGBColor positive{};
    RGBColor negative{};
    group->GetColor(2, positive, nullptr);
    group->GetColor(1, negative, nullptr);
    RGBColor color{};
    Style(25, march, 1, &color);
    EXPECT_EQ(color.red, positive.red);
    EXPECT_EQ(color.green, positive.green);
    Style(25, june, 1, &color);
    EXPECT_EQ(color.red, negative.red);
    EXPECT_EQ(color.green, negative.green);

    Str255 title{};
    std::uint8_t style = 0;
    module->GetColumns().GetEntryName(march, title, style, color);
    EXPECT_EQ(Bytes(title), "Mars 2024");
    EXPECT_EQ(style, qlr_tva_table::kBold);
    module->GetColumns().GetEntryName(june, title, style, color);
    EXPECT_EQ(Bytes(title), "Juin 2024");
    EXPECT_EQ(style, qlr_tva_table::kItalic);
}

TEST_F(UserTVATableTest, ThePrintedPagesAreTheTableViewsUnderTheHeaderBand) {
    for (std::uint32_t month = 1; month <= 12; ++month)
        AddOp(1200.0, 200.0, ventes, Day(5, month), Day(20, month));
    Open();
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    module->GetPageRange(Rect{0, 0, 800, 560}, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    EXPECT_GE(down, 2) << "twelve periods of three values do not hold on one page";
}

TEST_F(UserTVATableTest, TheValuesOfACellHaveTheirTitlesAndLetters) {
    Open();
    struct Case {
        std::uint8_t declarations, encours;
        std::int16_t count;
        const char* letters;
        const char* second;
    };
    const Case cases[] = {
        {1, 1, 3, "CDE", "TVA d\x8E" "clar\x8E" "e"},
        {1, 0, 2, "CD", "TVA d\x8E" "clar\x8E" "e"},
        {0, 0, 1, "C", ""},
    };
    for (const Case& c : cases) {
        // The commands toggle, so each is sent only when the preference differs from what the case
        // wants. From the second case to the third, just the declared value is switched off.
        if ((module->GetPrefs().showDeclarations != 0) != (c.declarations != 0))
            module->ProcessCommand(qlr_tva_command::kShowDeclarations);
        if ((module->GetPrefs().showEncours != 0) != (c.encours != 0))
            module->ProcessCommand(qlr_tva_command::kShowEncours);
        EXPECT_EQ(module->CountSubColumns(), c.count);
        EXPECT_EQ(view->GetLineCount(), c.count);
        std::string letters;
        RGBColor color{};
        for (std::int16_t value = 1; value <= c.count; ++value)
            letters += static_cast<char>(module->GetTable().GetCellFlag(value, color));
        EXPECT_EQ(letters, c.letters);
        Str255 title{};
        module->GetTable().GetValueTitle(1, title, color);
        EXPECT_EQ(Bytes(title), "TVA constat\x8E" "e");
        if (c.count >= 2) {
            module->GetTable().GetValueTitle(2, title, color);
            EXPECT_EQ(Bytes(title), c.second);
        }
    }
}

TEST_F(UserTVATableTest, AFiguresDetailListsTheOperationsBehindItAfterTheWarningItCallsFor) {
    testing_user_analyses::RecordingGroupOpener opener;
    const std::uint16_t prestations = AddRate("Presta CE 20", 8, 1, 20.0);
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    AddOp(-1000.0, 0.0, acquisitions, Day(7, 3), Day(20, 3));
    // With a VAT part of its own, which no line of collected VAT lists.
    AddOp(-510.0, -10.0, prestations, Day(8, 3), Day(20, 3));
    // Paid in January 2025 for month 12, which makes it a December 2024 payment. The December sale
    // below must stay out of its detail.
    AddPayment(-300.0, Day(15, 1, 2025), 12);
    AddOp(120.0, 20.0, ventes, Day(10, 12), Day(20, 12));
    Open();
    const std::int16_t march = ColumnOf(3);

    prompts.ExpectAlert(kWarning);
    auto taxes = Detail(8, march);
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->GetKind(), QLRUserTVADetailFilter::kKind);
    EXPECT_EQ(testing_user_analyses::Listed(*taxes), "200.00") << "the acquisition's own VAT is 0: not listed";

    prompts.ExpectAlert(kWarning);
    auto total = Detail(19, march);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(testing_user_analyses::Listed(*total), "200.00") << "no purchase of services";

    // Sales are listed without their VAT: 1200.00 - 200.00. No alert is queued, as this line calls
    // for none.
    auto sales = Detail(1, march);
    EXPECT_EQ(testing_user_analyses::Listed(*sales), "1000.00");
    Str255 description{};
    sales->GetDescription(description);
    EXPECT_EQ(Bytes(description), "Mars 2024");

    auto reversee = Detail(27, ColumnOf(12));
    ASSERT_NE(reversee, nullptr);
    EXPECT_EQ(testing_user_analyses::Listed(*reversee), "-300.00");

    struct Refused {
        std::int16_t line;
        int beeps;
    };
    // The carried credit and the VAT to pay are no operations' sums: the user hears why nothing opens.
    for (const Refused refused : {Refused{22, 1}, Refused{26, 1}, Refused{28, 0}, Refused{29, 0}}) {
        beeps = 0;
        EXPECT_EQ(Detail(refused.line, march), nullptr) << refused.line;
        EXPECT_EQ(beeps, refused.beeps) << refused.line;
    }
    EXPECT_TRUE(prompts.Shown().size() == 2) << "no other question";
}

}  // namespace
