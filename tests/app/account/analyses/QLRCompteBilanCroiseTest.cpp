// The cross table: categories against allocations with the id-0 row and column, VAT in and out,
// the periods one and two years back, the cells' details, its title and a table that keeps current.

#include "app/account/analyses/QLRCompteBilanCroise.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class CroiseTest : public testing_modules::ModuleTest {
protected:
    CroiseTest() {
        platform::EnsureApplication();
        compte = New("Courant");
        categories = compte->GetCategoriesSet();
        affectations = compte->GetAffectationsSet();
    }

    std::int16_t AddCategorie(const std::string& label) {
        Categorie record(Categorie::kExpense);
        const std::int16_t id = categories->GetUniqueID();
        categories->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), &record, sizeof record);
        return id;
    }

    std::int16_t AddAffectation(const std::string& label) {
        Affectation record;
        const std::int16_t id = affectations->GetUniqueID();
        affectations->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), &record, sizeof record);
        return id;
    }

    std::uint32_t AddOp(std::int16_t categorie, std::int16_t affectation, double montant, std::uint16_t month,
                        std::uint16_t year, double tva = 0.0, std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation("op", montant, status, MakeCPDate(10, month, year));
        operation.categorie = static_cast<std::uint16_t>(categorie);
        operation.affectation = static_cast<std::uint16_t>(affectation);
        operation.montantTva = tva;
        operation.mois = month;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    void SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                   bool ttc = false) {
        QLRCompteBilanCroisePrefs prefs;
        compte->GetBilanCroisePrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.display_ttc = ttc ? 1 : 0;
        compte->SetBilanCroisePrefs(prefs);
    }

    std::unique_ptr<QLRCompteBilanCroise> Open() {
        auto croise = std::make_unique<QLRCompteBilanCroise>(*compte, true);
        auto view = std::make_unique<QLRTableView>(*croise, croise->GetTable(), &croise->GetCorner(),
                                                   &croise->GetColumns(), &croise->GetRows(), &host, 1, 0, 0, 900,
                                                   300);
        view->CreatePanes();
        croise->SetTableView(view.get());
        views.push_back(std::move(view));
        croise->Open(nullptr);
        return croise;
    }

    // Data cells and the "Total" column through the cells, the "Total" row through the row totals.
    static double Cell(QLRCompteBilanCroise& croise, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        QLRAnalysisTable& table = croise.GetTable();
        if (row == croise.GetRows().CountEntries()) {
            table.BeginRowTotal();
            return table.GetRowTotal(column, line, color, style, justification);
        }
        table.BeginRow(row);
        return table.GetCellValue(row, column, line, color, style, justification);
    }

    static std::string Titles(CPTableHeader& header) {
        std::string text;
        for (std::int16_t entry = 1; entry <= header.CountEntries(); ++entry) {
            Str255 name{};
            std::uint8_t style = 0;
            RGBColor color{};
            header.GetEntryName(entry, name, style, color);
            text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
        }
        return text;
    }

    static std::vector<double> Values(QLRCompteBilanCroise& croise) {
        std::vector<double> values;
        for (std::int16_t r = 1; r <= croise.GetRows().CountEntries(); ++r)
            for (std::int16_t c = 1; c <= croise.GetColumns().CountEntries(); ++c)
                for (std::int16_t l = 1; l <= 3; ++l)
                    values.push_back(Cell(croise, r, c, l));
        return values;
    }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

TEST_F(CroiseTest, WithoutAllocationsEveryAmountLiesInTheUndefinedColumn) {
    const std::int16_t loyer = AddCategorie("Loyer");
    AddOp(loyer, 0, -700.0, 2, 2025);
    AddOp(0, 0, -20.0, 3, 2025);
    SetPeriod(1, 2025, 6, 2025);
    auto croise = Open();
    EXPECT_EQ(Titles(croise->GetColumns()), "Non d\x8E" "fini|Total");
    EXPECT_EQ(Titles(croise->GetRows()), "Loyer|Non d\x8E" "fini|Total");
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1), -700.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 2, 1), -20.0) << "the row of the lines without category";
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 2), -700.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 3, 1), -720.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 3, 2), -720.0);
    EXPECT_EQ(croise->GetModuleKind(), FourCC("eBiA"));
}

TEST_F(CroiseTest, TheTitleCarriesThePeriod) {
    struct Case {
        std::uint16_t m0, y0, m1, y1;
        const char* title;
    };
    const Case cases[] = {
        {11, 2024, 2, 2025, "Courant (Suivi crois\x8E) - Novembre 2024/F\x8Evrier 2025"},
        {1, 2025, 6, 2025, "Courant (Suivi crois\x8E) - Janvier/Juin 2025"},
    };
    for (const Case& c : cases) {
        SetPeriod(c.m0, c.y0, c.m1, c.y1);
        auto croise = Open();
        Str255 title{};
        croise->GetWindow()->GetTitle(title);
        EXPECT_EQ(testing_pstring::Bytes(title), c.title);
    }
}

TEST_F(CroiseTest, WithVATTheOlderPeriodsFollowTheSameChoice) {
    const std::int16_t achats = AddCategorie("Achats");
    const std::int16_t chantier = AddAffectation("Chantier");
    AddOp(achats, chantier, -120.0, 3, 2025, -20.0);
    AddOp(achats, chantier, -60.0, 3, 2024, -10.0);
    AddOp(achats, chantier, -12.0, 3, 2023, -2.0);
    SetPeriod(1, 2025, 6, 2025, 5);
    auto croise = Open();
    EXPECT_EQ(views.back()->GetLineCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 1), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -50.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 3), -10.0);
    bool enabled = false;
    bool marked = false;
    croise->ValidateCommand(qlr_croise_command::kHT, enabled, marked);
    EXPECT_TRUE(marked);

    croise->ProcessCommand(qlr_croise_command::kTTC);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 1), -120.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -60.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 3), -12.0);
    croise->ProcessCommand(qlr_bilan_command::kModeMontants + 3);
    EXPECT_EQ(views.back()->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -60.0);
    croise->ValidateCommand(qlr_croise_command::kTTC, enabled, marked);
    EXPECT_TRUE(marked);

    // Line 2 of mode 4 lists a year earlier, with VAT.
    std::unique_ptr<QLRDetailFilter> filter(
        static_cast<QLRDetailFilter*>(croise->GetTable().GetCellObject(1, 1, 2, false)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetBasis(), 2);
    EXPECT_FALSE(filter->IsVatApart());
    testing_detail::RecordingLines lines(filter.get());
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:-60.00");

    // Stored with the module, given to the next.
    croise.reset();
    QLRCompteBilanCroisePrefs prefs;
    compte->GetBilanCroisePrefs(prefs);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(prefs.displayMode, 4);
}

// Each cell's detail: the filter's class, its months, criterion, mask, side and basis.
TEST_F(CroiseTest, CellsOpenTheFiltersOfTheirFigures) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    SetPeriod(11, 2024, 2, 2025);
    auto croise = Open();
    croise->SetShowStatus(true, false, true);
    enum Kind { kBoth, kCategorie, kAffectation, kTotal };
    struct Case {
        std::int16_t row, column, line;
        std::uint16_t mode;
        Kind kind;
        std::uint32_t first, last;  // month * 10000 + year
        std::uint16_t mask;
        std::uint8_t side;
    };
    // Rows: Loyer, Non défini, Total; columns: Chantier, Non défini, Total.
    const Case cases[] = {
        {1, 1, 0, 1, kBoth, 112024, 22025, 5, 2},
        {1, 2, 0, 1, kCategorie, 112024, 22025, 5, 2},
        {1, 3, 0, 1, kCategorie, 112024, 22025, 5, 2},
        {2, 1, 0, 1, kAffectation, 112024, 22025, 5, 2},
        {3, 1, 0, 1, kAffectation, 112024, 22025, 5, 2},
        {2, 2, 0, 1, kTotal, 112024, 22025, 5, 2},
        {3, 3, 0, 1, kTotal, 112024, 22025, 5, 2},
        {1, 1, 1, 2, kBoth, 112024, 22025, 5, 0},
        {1, 1, 2, 2, kBoth, 112024, 22025, 5, 1},
        {1, 1, 1, 3, kBoth, 112024, 22025, 1, 2},
        {1, 1, 2, 3, kBoth, 112024, 22025, 0, 2},
        {1, 1, 3, 3, kBoth, 112024, 22025, 4, 2},
        {1, 1, 2, 5, kBoth, 112023, 22024, 5, 2},
        {2, 2, 3, 5, kTotal, 112022, 22023, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " line " + std::to_string(c.line) +
                     " mode " + std::to_string(c.mode));
        croise->SetDisplayMode(c.mode);
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(croise->GetTable().GetCellObject(c.row, c.column, c.line, false)));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetStatusMask(), c.mask);
        EXPECT_EQ(filter->GetSide(), c.side);
        EXPECT_EQ(filter->GetBasis(), 0);
        EXPECT_TRUE(filter->IsVatApart());
        EXPECT_EQ(filter->GetKind(), 10);
        auto* months = dynamic_cast<QLRCompteMonthsDetailFilter*>(filter.get());
        ASSERT_NE(months, nullptr);
        EXPECT_EQ(months->GetFirstMonthKey(), c.first);
        EXPECT_EQ(months->GetLastMonthKey(), c.last);
        switch (c.kind) {
        case kBoth: {
            auto* f = dynamic_cast<QLRCompteBilanCroiseDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetCategorie(), loyer);
            EXPECT_EQ(f->GetAffectation(), chantier);
            break;
        }
        case kCategorie: {
            auto* f = dynamic_cast<QLRCompteBilanCroiseCategorieDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetCategorie(), loyer);
            break;
        }
        case kAffectation: {
            auto* f = dynamic_cast<QLRCompteBilanCroiseAffectationDetailFilter*>(filter.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetAffectation(), chantier);
            break;
        }
        case kTotal:
            EXPECT_NE(dynamic_cast<QLRCompteBilanCroiseTotalDetailFilter*>(filter.get()), nullptr);
            break;
        }
    }
}

TEST_F(CroiseTest, TheUndefinedCellsOpenTheWholeCategoryAllocationOrPeriod) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    AddOp(loyer, chantier, -100.0, 1, 2025);
    AddOp(loyer, 0, -10.0, 1, 2025);
    AddOp(0, chantier, -1.0, 1, 2025);
    AddOp(0, 0, -1000.0, 1, 2025);
    SetPeriod(1, 2025, 1, 2025);
    auto croise = Open();
    struct Case {
        std::int16_t row, column;
        const char* lines;
    };
    const Case cases[] = {
        {1, 1, "3:-100.00"},
        {1, 2, "3:-100.00 3:-10.00"},
        {2, 1, "3:-100.00 3:-1.00"},
        {2, 2, "3:-100.00 3:-10.00 3:-1.00 3:-1000.00"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(croise->GetTable().GetCellObject(c.row, c.column, 0, true)));
        testing_detail::RecordingLines lines(filter.get());
        lines.Fill();
        EXPECT_EQ(lines.Calls(), c.lines) << c.row << "," << c.column;
    }
    // The cell of the lines with neither shows only them.
    EXPECT_DOUBLE_EQ(Cell(*croise, 2, 2), -1000.0);
}

TEST_F(CroiseTest, DeletingAUsedAllocationWarnsWithTheAccountsName) {
    AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    const std::int16_t vide = AddAffectation("Vide");
    AddOp(0, chantier, -10.0, 1, 2025);
    SetPeriod(1, 2025, 1, 2025);
    auto croise = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectTopEntry(1, 0);
    prompts.ExpectAlert("Impossible de supprimer cette affectation, elle est utilis\xC3\xA9" "e dans Courant !");
    croise->ProcessCommand(qlr_croise_command::kDelete);
    EXPECT_TRUE(affectations->Exists(chantier));
    selection.SelectTopEntry(2, 0);
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    croise->ProcessCommand(qlr_croise_command::kDelete);
    EXPECT_FALSE(affectations->Exists(vide));
    EXPECT_EQ(Titles(croise->GetColumns()), "Chantier|Non d\x8E" "fini|Total");
    // The undefined column names no record.
    selection.SelectTopEntry(2, 0);
    bool enabled = true;
    bool marked = false;
    croise->ValidateCommand(qlr_croise_command::kRename, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(CroiseTest, TheTableFollowsTheAccountAsAFreshOneWould) {
    const std::vector<std::int16_t> cats = {AddCategorie("Loyer"), AddCategorie("Salaire"), 0};
    const std::vector<std::int16_t> affs = {AddAffectation("Chantier"), AddAffectation("Atelier"), 0};
    SetPeriod(1, 2025, 6, 2025, 5, true);
    auto croise = Open();
    std::mt19937 random(115);
    std::vector<std::uint32_t> positions;
    for (int step = 1; step <= 60; ++step) {
        const int action = positions.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            const double montant = static_cast<double>(random() % 2000) - 1000.0;
            positions.push_back(AddOp(cats[random() % 3], affs[random() % 3], montant,
                                      static_cast<std::uint16_t>(1 + random() % 6),
                                      static_cast<std::uint16_t>(2023 + random() % 3), montant / 6.0,
                                      static_cast<std::uint8_t>(random() % 3)));
        } else if (action == 1) {
            Operation operation;
            const std::uint32_t position = positions[random() % positions.size()];
            compte->GetOperation(position, operation);
            Operation changed = operation;
            changed.montant = static_cast<double>(random() % 500) - 250.0;
            changed.montantTva = changed.montant / 6.0;
            changed.affectation = static_cast<std::uint16_t>(affs[random() % 3]);
            compte->ChangeOperation(position, changed);
        } else {
            const std::size_t index = random() % positions.size();
            compte->DeleteOperation(positions[index]);
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 20 == 0) {
            QLRCompteBilanCroise fresh(*compte, false);
            fresh.SetDisplayTTC(croise->GetDisplayTTC());
            fresh.SetDisplayMode(croise->GetDisplayMode());
            EXPECT_EQ(Values(*croise), Values(fresh)) << "step " << step;
        }
    }
}

TEST_F(CroiseTest, PictureOfTheCrossTable) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t materiel = AddCategorie("Mat\x8Eriel");
    const std::int16_t ventes = AddCategorie("Ventes");
    const std::int16_t chantier = AddAffectation("Chantier Dupont");
    const std::int16_t atelier = AddAffectation("Atelier");
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddOp(loyer, atelier, -800.0, month, 2025, 0.0, 2);
        AddOp(materiel, chantier, -120.0 * month, month, 2025, -20.0 * month);
        AddOp(ventes, chantier, 1500.0 + 10.0 * month, month, 2025, 250.0);
        AddOp(materiel, 0, -35.5, month, 2024);
    }
    SetPeriod(1, 2025, 6, 2025, 3);
    auto croise = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "bilan-croise").empty());
}

}  // namespace
