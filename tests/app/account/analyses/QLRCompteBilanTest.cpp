// The category balance: its figures by mode and status, the objective columns, the period
// commands, the settings shared by its kinds, the cells' details and a table that keeps current.

#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/QLRCompteSubBilan.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "documents/account/QLRCompteTotaux.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/input/KeyModifiers.h"
#include "model/context/QLRWindowServices.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// The filters the cells hand over, kept instead of shown.
class RecordingOpener : public QLRCellDetailOpener {
public:
    RecordingOpener() { SetCellDetailOpener(this); }
    ~RecordingOpener() override { SetCellDetailOpener(nullptr); }
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

class BilanTest : public testing_modules::ModuleTest {
protected:
    BilanTest() {
        platform::EnsureApplication();
        compte = New("Courant");
        categories = compte->GetCategoriesSet();
    }
    ~BilanTest() override { platform::SetKeyModifierSource(nullptr); }

    std::int16_t AddCategorie(const std::string& label, std::uint8_t type, double objectif = 0.0) {
        Categorie record(type);
        record.type = type;
        record.objectif = objectif;
        const std::int16_t id = categories->GetUniqueID();
        CPPString name = CPPString::FromCString(label.c_str());
        categories->Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    }

    std::uint32_t AddOp(std::int16_t categorie, double montant, std::uint16_t month, std::uint16_t year,
                        std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation("op", montant, status, MakeCPDate(10, month, year));
        operation.categorie = static_cast<std::uint16_t>(categorie);
        operation.mois = month;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    void SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                   bool objectifs = false) {
        QLRCompteBilanPrefs prefs;
        compte->GetBilanPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.showObjectifs = objectifs ? 1 : 0;
        compte->SetBilanPrefs(prefs);
    }

    std::unique_ptr<QLRCompteBilan> Open(std::uint8_t kind = 0) {
        auto bilan = std::make_unique<QLRCompteBilan>(*compte, kind, *categories, true);
        auto view = std::make_unique<QLRTableView>(*bilan, bilan->GetTable(), &bilan->GetCorner(),
                                                   &bilan->GetColumns(), &bilan->GetRows(), &host, 1, 0, 0, 900, 300);
        view->CreatePanes();
        bilan->SetTableView(view.get());
        views.push_back(std::move(view));
        bilan->Open(nullptr);
        return bilan;
    }

    static double Cell(QLRCompteBilan& bilan, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        QLRAnalysisTable& table = bilan.GetTable();
        const std::int16_t rows = static_cast<std::int16_t>(bilan.GetCategories().CountResources());
        if (row == rows + 1) {
            table.BeginRowTotal();
            return table.GetRowTotal(column, line, color, style, justification);
        }
        if (row == rows + 2) {
            table.BeginColumnTotal();
            return table.GetColumnTotal(column, line, color, style, justification);
        }
        table.BeginRow(row);
        return table.GetCellValue(row, column, line, color, style, justification);
    }

    static std::string ColumnTitles(QLRCompteBilan& bilan) {
        std::string text;
        for (std::int16_t c = 1; c <= bilan.GetColumns().CountEntries(); ++c) {
            Str255 name{};
            std::uint8_t style = 0;
            RGBColor color{};
            bilan.GetColumns().GetEntryName(c, name, style, color);
            text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
        }
        return text;
    }

    // Every value of the buffer, rows then columns then lines.
    static std::vector<double> Values(QLRCompteBilan& bilan) {
        std::vector<double> values;
        const std::int16_t rows = bilan.GetRows().CountEntries();
        const std::int16_t columns = bilan.GetColumns().CountEntries();
        for (std::int16_t r = 1; r <= rows; ++r)
            for (std::int16_t c = 1; c <= columns; ++c)
                for (std::int16_t l = 1; l <= 3; ++l)
                    values.push_back(Cell(bilan, r, c, l));
        return values;
    }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* categories = nullptr;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

TEST_F(BilanTest, OneMonthAverageEqualsTotalAndShiftPreviousKeepsOneMonth) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -700.0, 3, 2024);
    AddOp(loyer, -50.0, 3, 2024);
    AddOp(loyer, -1000.0, 4, 2024);
    SetPeriod(3, 2024, 3, 2024, 1, true);
    auto bilan = Open();
    EXPECT_EQ(ColumnTitles(*bilan), "Mars 24|Total|Moyenne|Objectif|Ecart");
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -750.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2), -750.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 3), -750.0);

    platform::SetKeyModifierSource([] { return platform::key_modifier::kShift; });
    bilan->ProcessCommand(qlr_bilan_command::kPrevious);
    EXPECT_EQ(bilan->GetPeriod().CountMonths(), 1);
    // Shift-next grows the period at its end; a plain next moves by the period's length.
    bilan->ProcessCommand(qlr_bilan_command::kNext);
    EXPECT_EQ(ColumnTitles(*bilan), "Mars 24|Avril 24|Total|Moyenne|Objectif|Ecart");
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 3), -1750.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 4), -875.0);
    platform::SetKeyModifierSource([] { return std::uint16_t{0}; });
    bilan->ProcessCommand(qlr_bilan_command::kNext);
    EXPECT_EQ(ColumnTitles(*bilan), "Mai 24|Juin 24|Total|Moyenne|Objectif|Ecart");
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    bilan->ProcessCommand(qlr_bilan_command::kPrevious);
    EXPECT_EQ(ColumnTitles(*bilan), "Avril 24|Mai 24|Total|Moyenne|Objectif|Ecart");
}

TEST_F(BilanTest, ObjectivesCountAsReconciledAmounts) {
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome);
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(salaire, 600.0, 1, 2024, 2);
    AddOp(salaire, 200.0, 2, 2024, 1);
    AddOp(loyer, -900.0, 1, 2024, 1);
    SetPeriod(1, 2024, 2, 2024, 1, true);
    auto bilan = Open();
    // Objectives typed through the cell, as the user enters them.
    prompts.ExpectText(std::nullopt, "500").ExpectText(std::nullopt, "-1000");
    RecordingOpener opener;
    bilan->GetTable().GetCellObject(1, 5, 0, true);
    bilan->GetTable().GetCellObject(2, 5, 0, true);
    EXPECT_TRUE(opener.filters.empty()) << "an objective cell opens no detail";
    // Columns: Janvier, Février, Total, Moyenne, Objectif, Ecart.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 4), 400.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 5), 500.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 6), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 5), -1000.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 6), 550.0);
    // The "Total" row sums the month columns only.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 3, 1), -300.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 3, 5), 0.0);

    bilan->SetShowStatus(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 5), 0.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 6), Cell(*bilan, 1, 4));
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 4), 100.0);

    // A formula that does not evaluate keeps the objective.
    prompts.ExpectText(std::nullopt, "12*(").ExpectAlert("Erreur de formule !");
    bilan->EditObjectif(salaire);
    Categorie record(Categorie::kExpense);
    categories->SafeGet(salaire, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 500.0);
}

TEST_F(BilanTest, ModesSplitACellIntoLinesWithTheirColours) {
    QLRUserPreferences& prefs = group;
    const std::int16_t divers = AddCategorie("Divers", Categorie::kExpense);
    AddOp(divers, -40.0, 3, 2026, 0);
    AddOp(divers, 25.0, 3, 2026, 2);
    AddOp(divers, -7.0, 3, 2025, 1);
    AddOp(divers, -3.0, 3, 2024, 1);
    SetPeriod(2, 2026, 3, 2026, 2);
    auto bilan = Open();
    EXPECT_EQ(views.back()->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 1), -40.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 2), 25.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 2, 1), -40.0) << "the Total row sums each line";
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 2, 2), 25.0);
    RGBColor expense{};
    RGBColor income{};
    prefs.GetColor(1, expense, nullptr);
    prefs.GetColor(2, income, nullptr);
    RGBColor color{};
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    bilan->GetTable().GetCellValue(1, 2, 1, color, style, justification);
    EXPECT_EQ(color.red, expense.red);
    EXPECT_EQ(color.blue, expense.blue);
    bilan->GetTable().GetCellValue(1, 2, 2, color, style, justification);
    EXPECT_EQ(color.red, income.red);
    EXPECT_EQ(color.green, income.green);
    Str255 title{};
    bilan->GetTable().GetValueTitle(2, title, color);
    EXPECT_EQ(testing_pstring::Bytes(title), "Recette");
    EXPECT_EQ(bilan->GetTable().GetCellFlag(1, color), 'D');

    bilan->ProcessCommand(qlr_bilan_command::kModeMontants + 2);
    EXPECT_EQ(views.back()->GetLineCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 1), -40.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 3), 25.0);
    EXPECT_EQ(bilan->GetTable().GetCellFlag(3, color), 0xC3);

    // Line 2 of March 2026 shows March 2025; line 3 March 2024; the Total column likewise.
    bilan->ProcessCommand(qlr_bilan_command::kModeMontants + 4);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 1), -15.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 2), -7.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 3), -3.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 3, 2), -7.0);
    bool enabled = false;
    bool marked = false;
    bilan->ValidateCommand(qlr_bilan_command::kModeMontants + 4, enabled, marked);
    EXPECT_TRUE(marked);
    bilan->ProcessCommand(qlr_bilan_command::kModeMontants);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 2, 1), -15.0);
    EXPECT_EQ(views.back()->GetLineCount(), 1);
}

TEST_F(BilanTest, UntypedCategoriesAreTypedByTheirLastTwoYears) {
    const std::int16_t gains = AddCategorie("Gains", 0);
    const std::int16_t rien = AddCategorie("Rien", 0);
    const std::int16_t frais = AddCategorie("Frais", 0);
    AddOp(gains, 80.0, 6, 2023);
    AddOp(gains, -30.0, 1, 2024);
    AddOp(frais, -5.0, 2, 2024);
    // Older than two years: not counted.
    AddOp(frais, 500.0, 4, 2022);
    auto bilan = Open();
    const auto type = [&](std::int16_t id) {
        Categorie record(Categorie::kExpense);
        categories->SafeGet(id, &record, sizeof record);
        return record.type;
    };
    EXPECT_EQ(type(gains), Categorie::kIncome);
    EXPECT_EQ(type(rien), Categorie::kExpense);
    EXPECT_EQ(type(frais), Categorie::kExpense);
}

TEST_F(BilanTest, TheLastClosedKindLeavesItsSettingsToTheNext) {
    AddCategorie("Loyer", Categorie::kExpense);
    SetPeriod(1, 2024, 12, 2024);
    {
        auto all = Open(0);
        auto depenses = Open(1);
        EXPECT_EQ(compte->GetBilanModule(1), static_cast<QLRCompteModuleLink*>(depenses.get()));
        depenses->ProcessCommand(qlr_bilan_command::kModeMontants + 3);
        depenses->ProcessCommand(qlr_bilan_command::kThreeMonths);
        all.reset();
        EXPECT_EQ(compte->GetBilanModule(0), nullptr);
    }
    auto next = Open(0);
    EXPECT_EQ(next->GetDisplayMode(), 4);
    EXPECT_EQ(next->GetPeriod().CountMonths(), 3);
    EXPECT_EQ(next->GetModuleKind(), FourCC("eBil"));
}

TEST_F(BilanTest, MonthCountPromptAcceptsOneToAHundredAndTwenty) {
    AddCategorie("Loyer", Categorie::kExpense);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    // The field holds the current count, 1; typing goes after it.
    prompts.ExpectDialog(901).Type(4, "21").PressReturn();
    prompts.ExpectDialog(901).Type(4, "2").PressEscape();
    for (int i = 0; i < 2; ++i)
        bilan->ProcessCommand(qlr_bilan_command::kMonthCount);
    EXPECT_EQ(bilan->GetPeriod().CountMonths(), 1);
    prompts.ExpectDialog(901).Type(4, "20").PressReturn();
    bilan->ProcessCommand(qlr_bilan_command::kMonthCount);
    EXPECT_EQ(bilan->GetPeriod().CountMonths(), 120);
    EXPECT_EQ(bilan->GetColumns().CountEntries(), 121);
}

// Each cell's detail: the filter's class, its months and its criterion.
TEST_F(BilanTest, CellsOpenTheFiltersOfTheirFigures) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddCategorie("Salaire", Categorie::kIncome);
    SetPeriod(11, 2024, 2, 2025, 1, true);
    auto bilan = Open(1);
    bilan->SetShowStatus(true, false, true);
    struct Case {
        std::int16_t row, column;
        const char* type;  // "" for none
        std::uint32_t first, last;  // month * 10000 + year
        int criterion;
    };
    // Rows: Loyer, Salaire, Total, Cumul; columns: four months, Total, Moyenne, Objectif, Ecart.
    const Case cases[] = {
        {1, 2, "CatMonth", 122024, 122024, loyer},
        {1, 5, "CatMonths", 112024, 22025, loyer},
        {1, 6, "CatMonths", 112024, 22025, loyer},
        {1, 8, "", 0, 0, 0},
        {3, 4, "CatsMonth", 22025, 22025, 1},
        {3, 5, "CatsMonths", 112024, 22025, 1},
        {3, 7, "", 0, 0, 0},
        {4, 3, "CatsMonths", 112024, 12025, 1},
        {4, 5, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        void* object = bilan->GetTable().GetCellObject(c.row, c.column, 0, false);
        std::unique_ptr<QLRDetailFilter> filter(static_cast<QLRDetailFilter*>(object));
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        const std::string type = c.type;
        if (type.empty()) {
            EXPECT_EQ(filter, nullptr);
            continue;
        }
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetStatusMask(), 5);
        EXPECT_EQ(filter->GetSide(), 2);
        EXPECT_TRUE(filter->IsVatApart());
        EXPECT_EQ(filter->GetKind(), 10);
        if (type == "CatMonth") {
            auto* f = dynamic_cast<QLRCompteBilanCatMonthDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetMonth() * 10000u + f->GetYear(), c.first);
            EXPECT_EQ(f->GetCategorie(), c.criterion);
        } else if (type == "CatMonths") {
            auto* f = dynamic_cast<QLRCompteBilanCatMonthsDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetFirstMonthKey(), c.first);
            EXPECT_EQ(f->GetLastMonthKey(), c.last);
            EXPECT_EQ(f->GetCategorie(), c.criterion);
        } else if (type == "CatsMonth") {
            auto* f = dynamic_cast<QLRCompteBilanCatsMonthDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetMonth() * 10000u + f->GetYear(), c.first);
            EXPECT_EQ(f->GetCategoryType(), c.criterion);
        } else {
            auto* f = dynamic_cast<QLRCompteBilanCatsMonthsDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetFirstMonthKey(), c.first);
            EXPECT_EQ(f->GetLastMonthKey(), c.last);
            EXPECT_EQ(f->GetCategoryType(), c.criterion);
        }
    }
}

TEST_F(BilanTest, TheCumulOfTheThirdMonthListsTheFirstThreeMonths) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome);
    for (std::uint16_t month = 1; month <= 4; ++month)
        AddOp(loyer, -100.0 * month, month, 2024);
    AddOp(salaire, 1000.0, 2, 2024);
    AddOp(0, -1.0, 2, 2024);
    SetPeriod(1, 2024, 4, 2024);
    auto bilan = Open();
    EXPECT_DOUBLE_EQ(Cell(*bilan, 4, 3), -600.0 + 1000.0);
    RecordingOpener opener;
    views.back()->OpenCell(3, 4, 0, true);
    ASSERT_EQ(opener.filters.size(), 1u);
    testing_detail::RecordingLines lines(opener.filters.front().get());
    lines.Fill();
    // Three rent lines and the salary; the line without a category is left out.
    EXPECT_EQ(lines.Calls(), "3:-100.00 3:-200.00 3:-300.00 3:1000.00");
}

TEST_F(BilanTest, TheTableFollowsTheAccountAsAFreshOneWould) {
    std::vector<std::int16_t> ids = {AddCategorie("Loyer", Categorie::kExpense),
                                     AddCategorie("Salaire", Categorie::kIncome),
                                     AddCategorie("Livret", Categorie::kSavings)};
    SetPeriod(1, 2024, 6, 2024, 3, true);
    auto bilan = Open();
    std::mt19937 random(61);
    std::vector<std::uint32_t> positions;
    for (int step = 1; step <= 60; ++step) {
        const int action = positions.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            positions.push_back(AddOp(ids[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                                      static_cast<std::uint16_t>(1 + random() % 6), 2024,
                                      static_cast<std::uint8_t>(random() % 3)));
        } else if (action == 1) {
            Operation operation;
            const std::uint32_t position = positions[random() % positions.size()];
            compte->GetOperation(position, operation);
            Operation changed = operation;
            changed.montant = static_cast<double>(random() % 500) - 250.0;
            changed.categorie = static_cast<std::uint16_t>(ids[random() % 3]);
            compte->ChangeOperation(position, changed);
        } else {
            const std::size_t index = random() % positions.size();
            compte->DeleteOperation(positions[index]);
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 20 == 0) {
            auto fresh = std::make_unique<QLRCompteBilan>(*compte, 0, *categories, false);
            fresh->SetDisplayMode(bilan->GetDisplayMode());
            EXPECT_EQ(Values(*bilan), Values(*fresh)) << "step " << step;
        }
    }
}

TEST_F(BilanTest, DeletingAUsedCategoryWarnsWithTheAccountsName) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t vide = AddCategorie("Vide", Categorie::kExpense);
    AddOp(loyer, -10.0, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectAlert("Impossible de supprimer cette cat\xC3\xA9gorie, elle est utilis\xC3\xA9" "e dans Courant !");
    bilan->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_TRUE(categories->Exists(loyer));
    selection.SelectLeftEntry(2, 0);
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    bilan->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_FALSE(categories->Exists(vide));
    // The Total row is never a selected category.
    selection.SelectLeftEntry(2, 0);
    bool enabled = true;
    bool marked = false;
    bilan->ValidateCommand(qlr_bilan_command::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(BilanTest, SavingsWithoutCategoriesShowOnlyZeroTotals) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -10.0, 1, 2024);
    SetPeriod(1, 2024, 3, 2024);
    QLRCompteSubBilan epargne(*compte, 3, true);
    epargne.Open(nullptr);
    EXPECT_EQ(epargne.GetRows().CountEntries(), 2);
    for (std::int16_t c = 1; c <= epargne.GetColumns().CountEntries(); ++c) {
        EXPECT_DOUBLE_EQ(Cell(epargne, 1, c), 0.0);
        EXPECT_DOUBLE_EQ(Cell(epargne, 2, c), 0.0);
    }
    Str255 title{};
    epargne.GetWindow()->GetTitle(title);
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Suivi de l'\x8Epargne)");
    EXPECT_EQ(epargne.GetModuleKind(), FourCC("eBiE"));
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(epargne.ValidateCommand(qlr_bilan_command::kSuiviGeneral + 14, enabled, marked));
    EXPECT_TRUE(enabled);
    epargne.ValidateCommand(qlr_bilan_command::kSuiviGeneral, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(BilanTest, ACategoryWhoseTypeChangesMovesBetweenOpenAnalyses) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t prime = AddCategorie("Prime", Categorie::kExpense);
    AddCategorie("Salaire", Categorie::kIncome);
    AddOp(prime, 300.0, 2, 2024);
    AddOp(loyer, -100.0, 2, 2024);
    SetPeriod(1, 2024, 3, 2024);
    QLRCompteSubBilan depenses(*compte, 1, true);
    QLRCompteSubBilan recettes(*compte, 2, true);
    depenses.Open(nullptr);
    recettes.Open(nullptr);
    EXPECT_EQ(depenses.GetRows().CountEntries(), 4);
    EXPECT_DOUBLE_EQ(Cell(depenses, 3, 2), 200.0);

    Categorie record(Categorie::kExpense);
    categories->SafeGet(prime, &record, sizeof record);
    record.type = Categorie::kIncome;
    categories->Set(prime, &record, sizeof record);
    EXPECT_EQ(depenses.GetRows().CountEntries(), 3);
    EXPECT_EQ(recettes.GetRows().CountEntries(), 4);
    EXPECT_DOUBLE_EQ(Cell(depenses, 2, 2), -100.0);
    EXPECT_DOUBLE_EQ(Cell(recettes, 3, 2), 300.0);
}

TEST_F(BilanTest, AnotherCurrencyConvertsEveryValueFromTheAccounts) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0) << "the account's own currency at first";
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    const double expected = group.ConvertFromMainDevise(usd, group.ConvertToMainDevise(compte->GetDevise(), -100.0));
    ASSERT_NE(expected, -100.0);
    bilan->SetDevise(usd);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), expected);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 1), expected);
    QLRCompteBilanPrefs prefs;
    bilan->GetPrefs(prefs);
    EXPECT_EQ(prefs.devise, usd);
}

TEST_F(BilanTest, ResetTotalsOnlyInvalidateTheBuffer) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    Cell(*bilan, 1, 1);
    ASSERT_TRUE(bilan->GetTable().IsBufferValid());
    compte->GetTotaux()->BroadcastMessage(qlr_toto_message::kKind, qlr_toto_message::kReset, nullptr);
    EXPECT_FALSE(bilan->GetTable().IsBufferValid());
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0);
    EXPECT_TRUE(bilan->GetTable().IsBufferValid());
}

TEST_F(BilanTest, AChartIsTitledByItsRowOrColumn) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -700.0, 3, 2024);
    SetPeriod(3, 2024, 3, 2024);
    auto bilan = Open();
    const struct {
        std::int16_t kind;
        std::int16_t index;
        const char* title;
    } cases[] = {{0, 1, "Loyer"}, {1, 1, "Mars 24"}, {1, 2, "Total"}, {0, 9, ""}, {1, 0, ""}};
    for (const auto& c : cases) {
        Str255 title;
        CopyPString(title, testing_pstring::P("old"), 255);
        views.back()->GetChartTitle(c.kind, c.index, title);
        EXPECT_EQ(testing_pstring::Bytes(title), c.title) << c.kind << "," << c.index;
    }
}

TEST_F(BilanTest, PicturesOfTheBalanceInThreeModes) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense, -800.0);
    const std::int16_t courses = AddCategorie("Alimentation", Categorie::kExpense, -400.0);
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome, 2500.0);
    for (std::uint16_t year = 2022; year <= 2024; ++year) {
        for (std::uint16_t month = 1; month <= 4; ++month) {
            AddOp(loyer, -780.0 - 10.0 * (year - 2022), month, year, 2);
            AddOp(courses, -300.0 - 17.0 * month, month, year, static_cast<std::uint8_t>(month % 3));
            AddOp(salaire, 2450.0 + 25.0 * month, month, year, month < 4 ? 2 : 1);
        }
    }
    SetPeriod(1, 2024, 4, 2024, 1, true);
    auto bilan = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    for (std::uint16_t mode : {1, 3, 5}) {
        bilan->SetDisplayMode(mode);
        view.FitRowsAndColumns();
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "bilan-mode" + std::to_string(mode)).empty());
    }
}

TEST_F(BilanTest, RenamingOntoAnExistingCategoryAsksBeforeJoiningThem) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t logement = AddCategorie("Logement", Categorie::kExpense);
    const std::uint32_t position = AddOp(loyer, -500.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    const std::string join =
        "Attention, la cat\xC3\xA9gorie existe d\xC3\xA9j\xC3\xA0, regrouper les deux cat\xC3\xA9gories ensemble ?";
    // Declined, then an empty name: nothing changes.
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Logement").ExpectAlert(join, 2);
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    prompts.ExpectText(std::nullopt, "");
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_TRUE(categories->Exists(loyer));
    EXPECT_TRUE(categories->Exists(logement));

    prompts.ExpectText(std::nullopt, "Logement").ExpectAlert(join, 1);
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_FALSE(categories->Exists(loyer));
    Operation operation;
    compte->GetOperation(position, operation);
    EXPECT_EQ(operation.categorie, logement);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -500.0) << "the joined row carries the amount";

    // A new name simply renames.
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectText(std::nullopt, "Habitation");
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    Str255 name{};
    categories->GetName(logement, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Habitation");
}

// The list-editing command opens the account's preferences on the categories' page: the page is
// the account's remembered one, the dialog's argument a field to reach.
TEST_F(BilanTest, EditingTheCategoriesOpensThePreferencesOnTheirPage) {
    struct RecordingServices : QLRWindowServices {
        std::vector<std::pair<int, int>> opened;
        void OpenComptePrefsDialog(QLRCompte*, std::int16_t tab, std::int16_t argument) override {
            opened.emplace_back(tab, argument);
        }
    } services;
    QLRWindowServices& former = GetWindowServices();
    SetWindowServices(&services);
    auto bilan = Open();
    bilan->ProcessCommand(qlr_bilan_command::kCategoriesPrefs);
    SetWindowServices(&former);
    EXPECT_EQ(services.opened, (std::vector<std::pair<int, int>>{{4, 0}}));
}

TEST_F(BilanTest, MergingMovesEverySelectedCategoryIntoTheChosenOne) {
    const std::int16_t eau = AddCategorie("Eau", Categorie::kExpense);
    const std::int16_t gaz = AddCategorie("Gaz", Categorie::kExpense);
    const std::int16_t energie = AddCategorie("Energie", Categorie::kExpense);
    const std::int16_t loisirs = AddCategorie("Loisirs", Categorie::kExpense);
    AddOp(eau, -30.0, 1, 2024);
    AddOp(gaz, -70.0, 1, 2024);
    AddOp(loisirs, -5.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    constexpr std::uint32_t kAdd = 0x0100;
    selection.SelectLeftEntry(1, 0);
    selection.SelectLeftEntry(2, kAdd);
    selection.SelectLeftEntry(3, kAdd);
    // Cancelled: nothing moves.
    prompts.ExpectRecordChoice("Regrouper avec quelle cat\xC3\xA9gorie ?", std::nullopt);
    bilan->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_EQ(categories->CountResources(), 4);
    prompts.ExpectRecordChoice(std::nullopt, energie);
    bilan->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(categories->Exists(eau));
    EXPECT_FALSE(categories->Exists(gaz));
    EXPECT_TRUE(categories->Exists(energie));
    EXPECT_TRUE(categories->Exists(loisirs));
    EXPECT_EQ(bilan->GetRows().CountEntries(), 4);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 1), -5.0);
}

// A display's balance: its toolbar's currency pop-up.
class BilanWithPopup : public QLRCompteBilan {
public:
    using QLRCompteBilan::QLRCompteBilan;
    CPPopUpButton* GetDevisePopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

TEST_F(BilanTest, TheCurrencyPopUpChoosesAndFollowsTheShownCurrency) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    BilanWithPopup bilan(*compte, 0, *categories, true);
    QLRDevisesPopUpButton popup(&bilan, &bilan, nullptr, QLRDevisesPopUpButton::kCommand, nullptr, &host, 2, 0, 0,
                                160, 22, 0);
    bilan.popup = &popup;
    bilan.Open(nullptr);
    popup.FillDevises();
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    popup.SetValue(group.GetDeviseIndex(usd));
    bilan.ProcessCommand(qlr_bilan_command::kDevise);
    EXPECT_EQ(bilan.GetDevise(), usd);
    EXPECT_NE(Cell(bilan, 1, 1), -100.0);
    // Shown again in the account's currency, the pop-up follows.
    bilan.SetDevise(compte->GetDevise());
    EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(compte->GetDevise()));
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1), -100.0);
}

TEST_F(BilanTest, APrintedPageHasTheTitleTheTableAndThePageNumber) {
    for (int n = 1; n <= 40; ++n)
        AddOp(AddCategorie("Poste " + std::to_string(n), Categorie::kExpense), -1.0 * n, 1, 2024);
    SetPeriod(1, 2024, 3, 2024);
    auto bilan = Open();
    const Rect page{0, 0, 400, 560};
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    bilan->GetPageRange(page, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    ASSERT_GE(down, 2) << "forty rows do not fit on one page";

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage printed(1, true);
    bilan->PrintPage(nullptr, &printed, &env, page);
    std::string shown;
    for (const auto& call : context.Named("ShowText"))
        shown += call.text + "|";
    EXPECT_NE(shown.find("Courant (Suivi) - "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Poste 1|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Page 1/" + std::to_string(down)), std::string::npos) << shown;
    // The table stays between the bands.
    const Rect header = QLRModule::GetPrintHeaderRect(page);
    const Rect footer = QLRModule::GetPrintFooterRect(page);
    for (const auto& call : context.Named("ShowText")) {
        if (call.text.rfind("Poste", 0) == 0) {
            EXPECT_GT(call.numbers[1], header.bottom) << call.text;
            EXPECT_LT(call.numbers[1], footer.top) << call.text;
        }
    }
}

}  // namespace
