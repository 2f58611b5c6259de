// The filter analysis: the filters of the current sheet by month, the average column, the cells'
// details, the sheet and filter commands, and a table that keeps current.

#include "app/account/analyses/QLRCompteFiltres.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPopUpButton.h"
#include "platform/system/SystemInfo.h"
#include "model/sets/QLRSelectionMaskSet.h"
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

class FiltresTest : public testing_modules::ModuleTest {
protected:
    FiltresTest() {
        platform::EnsureApplication();
        compte = New("Courant");
        categories = compte->GetCategoriesSet();
        affectations = compte->GetAffectationsSet();
        filters = dynamic_cast<QLRSortedMaskSet*>(compte->GetFiltersSet());
        sheets = compte->GetFiltersSetsSet();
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

    std::int16_t AddSheet(const std::string& label) {
        const std::int16_t id = sheets->GetUniqueID();
        sheets->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), nullptr, 0, nullptr);
        return id;
    }

    // A filter of the operations of one category, under the sheet (0: the base sheet).
    std::int16_t AddFilter(const std::string& label, std::int16_t categorie, std::int16_t sheet = 0) {
        QLRSelectionMask mask;
        qlr_mask_set::Owner owner(mask);
        CPArray_T<std::int16_t> ids(5);
        ids.AddItem(categorie);
        ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
        const std::int16_t id = filters->GetUniqueID();
        filters->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), mask, nullptr);
        if (sheet != 0)
            sheets->MoveSubItem(id, sheet);
        return id;
    }

    std::uint32_t AddOp(std::int16_t categorie, double montant, std::uint16_t month, std::uint16_t year,
                        std::int16_t affectation = 0, std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation("op", montant, status, MakeCPDate(10, month, year));
        operation.categorie = static_cast<std::uint16_t>(categorie);
        operation.affectation = static_cast<std::uint16_t>(affectation);
        operation.mois = month;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    void SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                  bool average = false, std::int16_t sheet = 0) {
        QLRCompteFiltresPrefs prefs;
        compte->GetFiltresPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.showAverage = average ? 1 : 0;
        prefs.setID = sheet;
        compte->SetFiltresPrefs(prefs);
    }

    std::unique_ptr<QLRCompteFiltres> Open() {
        auto filtres = std::make_unique<QLRCompteFiltres>(*compte, true);
        auto view = std::make_unique<QLRTableView>(*filtres, filtres->GetTable(), &filtres->GetCorner(),
                                                   &filtres->GetColumns(), &filtres->GetRows(), &host, 1, 0, 0,
                                                   900, 300);
        view->CreatePanes();
        filtres->SetTableView(view.get());
        views.push_back(std::move(view));
        filtres->Open(nullptr);
        return filtres;
    }

    static double Cell(QLRCompteFiltres& filtres, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        QLRAnalysisTable& table = filtres.GetTable();
        const std::int16_t rows = static_cast<std::int16_t>(filtres.GetRows().CountEntries() - 2);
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

    static std::vector<double> Values(QLRCompteFiltres& filtres) {
        std::vector<double> values;
        for (std::int16_t r = 1; r <= filtres.GetRows().CountEntries(); ++r)
            for (std::int16_t c = 1; c <= filtres.GetColumns().CountEntries(); ++c)
                for (std::int16_t l = 1; l <= 3; ++l)
                    values.push_back(Cell(filtres, r, c, l));
        return values;
    }

    bool Enabled(QLRCompteFiltres& filtres, std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        filtres.ValidateCommand(command, enabled, marked);
        return enabled;
    }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    QLRSortedMaskSet* filters = nullptr;
    CPResourceSet* sheets = nullptr;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

TEST_F(FiltresTest, WithoutSheetsTheBaseSheetShowsItsFiltersByTheirShortNames) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t eau = AddCategorie("Eau");
    AddFilter("[12]Loyer", loyer);
    AddFilter("[Ouvert", eau);
    AddOp(loyer, -700.0, 2, 2025);
    AddOp(eau, -30.0, 2, 2025);
    AddOp(eau, -20.0, 3, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    EXPECT_EQ(Titles(filtres->GetRows()), "Loyer|[Ouvert|Total|Cumul");
    EXPECT_EQ(Titles(filtres->GetColumns()), "Janvier 25|F\x8Evrier 25|Mars 25|Total");
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 2), -700.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 2, 4), -50.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 3, 2), -730.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 4, 3), -750.0) << "the running sum of the Total row";
    EXPECT_EQ(filtres->GetModuleKind(), FourCC("eFil"));
    Str255 title{};
    filtres->GetWindow()->GetTitle(title);
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Filtres)");

    views.back()->GetSelection()->SelectLeftEntry(1, 0);
    EXPECT_TRUE(Enabled(*filtres, qlr_filtres_command::kDeleteFilter));
    for (std::int32_t command : {qlr_filtres_command::kCopyToSheet, qlr_filtres_command::kMoveToSheet,
                                 qlr_filtres_command::kRenameSheet, qlr_filtres_command::kDeleteSheet})
        EXPECT_FALSE(Enabled(*filtres, command)) << command;
    // The base sheet cannot go.
    prompts.ExpectAlert("Vous ne pouvez supprimer la feuille de filtres de base !");
    filtres->DeleteSheet();
}

TEST_F(FiltresTest, TheAverageColumnDividesByThePeriodsMonths) {
    const std::int16_t loyer = AddCategorie("Loyer");
    AddFilter("Loyer", loyer);
    AddOp(loyer, -600.0, 2, 2025);
    AddOp(loyer, -600.0, 7, 2025);
    SetPrefs(1, 2025, 12, 2025, 1, true);
    auto filtres = Open();
    EXPECT_EQ(filtres->GetColumns().CountEntries(), 14);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 13), -1200.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 14), -100.0);
    filtres->ProcessCommand(qlr_filtres_command::kShowAverage);
    EXPECT_EQ(filtres->GetColumns().CountEntries(), 13);
}

// Each cell's detail: the filter's class, months, filter, mask and side; the sums of filters have none.
TEST_F(FiltresTest, CellsOpenTheFiltersOfTheirFigures) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t filtre = AddFilter("Loyer", loyer);
    SetPrefs(11, 2024, 2, 2025, 1, true);
    auto filtres = Open();
    filtres->SetShowStatus(true, true, false);
    struct Case {
        std::int16_t row, column, line;
        std::uint16_t mode;
        bool month;
        std::uint32_t first, last;  // month * 10000 + year
        std::uint16_t mask;
        std::uint8_t side;
    };
    // Columns: four months, Total, Moyenne.
    const Case cases[] = {
        {1, 2, 0, 1, true, 122024, 122024, 3, 2},
        {1, 5, 0, 1, false, 112024, 22025, 3, 2},
        {1, 6, 0, 1, false, 112024, 22025, 3, 2},
        {1, 3, 2, 2, true, 12025, 12025, 3, 1},
        {1, 3, 2, 3, true, 12025, 12025, 2, 2},
        {1, 3, 3, 3, true, 12025, 12025, 0, 2},
        {1, 4, 2, 4, true, 22024, 22024, 3, 2},
        {1, 5, 3, 5, false, 112022, 22023, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " line " + std::to_string(c.line) +
                     " mode " + std::to_string(c.mode));
        filtres->SetDisplayMode(c.mode);
        std::unique_ptr<QLRDetailFilter> detail(
            static_cast<QLRDetailFilter*>(filtres->GetTable().GetCellObject(c.row, c.column, c.line, false)));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetKind(), 11);
        EXPECT_EQ(detail->GetStatusMask(), c.mask);
        EXPECT_EQ(detail->GetSide(), c.side);
        EXPECT_EQ(detail->GetBasis(), 0);
        EXPECT_TRUE(detail->IsVatApart());
        auto* criterion = dynamic_cast<QLRCompteFiltreFilterAddOn*>(detail.get());
        ASSERT_NE(criterion, nullptr);
        EXPECT_EQ(criterion->GetFiltre(), filtre);
        if (c.month) {
            auto* f = dynamic_cast<QLRCompteFiltresFiltreMonthDetailFilter*>(detail.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetMonth() * 10000u + f->GetYear(), c.first);
        } else {
            auto* f = dynamic_cast<QLRCompteFiltresFiltreMonthsDetailFilter*>(detail.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetFirstMonthKey(), c.first);
            EXPECT_EQ(f->GetLastMonthKey(), c.last);
        }
    }
    // The Total and Cumul rows are sums of filters: no detail, and a word why.
    filtres->SetDisplayMode(1);
    for (std::int16_t row : {2, 3}) {
        prompts.ExpectAlert("Impossible d'obtenir le d\xC3\xA9tail de sommes de filtres, d\xC3\xA9sol\xC3\xA9 !");
        EXPECT_EQ(filtres->GetTable().GetCellObject(row, 1, 0, true), nullptr);
    }
}

TEST_F(FiltresTest, AMonthsDetailListsWhatTheFilterKeeps) {
    const std::int16_t loyer = AddCategorie("Loyer");
    AddFilter("Loyer", loyer);
    AddOp(loyer, -700.0, 1, 2025);
    AddOp(loyer, -710.0, 2, 2025);
    AddOp(AddCategorie("Eau"), -30.0, 2, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    std::unique_ptr<QLRDetailFilter> detail(
        static_cast<QLRDetailFilter*>(filtres->GetTable().GetCellObject(1, 4, 0, true)));
    testing_detail::RecordingLines lines(detail.get());
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:-700.00 3:-710.00");
}

TEST_F(FiltresTest, DeletingASheetDeletesItsFiltersFromTheAccount) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t a = AddFilter("Loyer", loyer, maison);
    const std::int16_t b = AddFilter("Charges", loyer, maison);
    const std::int16_t kept = AddFilter("Autre", loyer);
    SetPrefs(1, 2025, 3, 2025, 1, false, maison);
    auto filtres = Open();
    EXPECT_EQ(filtres->GetCurrentSheet(), maison);
    EXPECT_EQ(Titles(filtres->GetRows()), "Loyer|Charges|Total|Cumul");
    EXPECT_TRUE(Enabled(*filtres, qlr_filtres_command::kDeleteSheet));
    // Declined, then confirmed.
    prompts.ExpectAlert("Confirmez-vous la suppression de la feuille de filtres et de ses filtres ?", 2);
    filtres->ProcessCommand(qlr_filtres_command::kDeleteSheet);
    EXPECT_TRUE(sheets->Exists(maison));
    prompts.ExpectAlert(std::nullopt, 1);
    filtres->ProcessCommand(qlr_filtres_command::kDeleteSheet);
    EXPECT_FALSE(sheets->Exists(maison));
    EXPECT_FALSE(filters->Exists(a));
    EXPECT_FALSE(filters->Exists(b));
    EXPECT_TRUE(filters->Exists(kept));
    EXPECT_EQ(filtres->GetCurrentSheet(), 0);
    EXPECT_EQ(Titles(filtres->GetRows()), "Autre|Total|Cumul");
}

TEST_F(FiltresTest, ASheetFromAnAllocationHasAFilterForEachCategoryFoundWithIt) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t eau = AddCategorie("Eau");
    const std::int16_t chantier = AddAffectation("Chantier");
    const std::int16_t vide = AddAffectation("Vide");
    AddOp(eau, -30.0, 1, 2025, chantier);
    AddOp(loyer, -700.0, 1, 2025, chantier);
    AddOp(0, -5.0, 1, 2025, chantier);
    AddOp(eau, -3.0, 1, 2025, chantier);
    AddOp(loyer, -1.0, 1, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    const std::int32_t before = filters->CountResources();
    prompts.ExpectRecordChoice("Pour quellle affectation ?", vide)
        .ExpectText("Nom de la nouvelle feuille de filtres :", "Vide")
        .ExpectAlert("Aucune cat\xC3\xA9gorie de d\xC3\xA9pense ou de revenu n'a \xC3\xA9t\xC3\xA9 trouv\xC3\xA9"
                     "e pour cette affectation.");
    filtres->ProcessCommand(qlr_filtres_command::kSheetFromAffectation);
    EXPECT_EQ(sheets->CountResources(), 0);
    EXPECT_EQ(filters->CountResources(), before);

    prompts.ExpectRecordChoice(std::nullopt, chantier).ExpectText(std::nullopt, "Chantier");
    filtres->ProcessCommand(qlr_filtres_command::kSheetFromAffectation);
    ASSERT_EQ(sheets->CountResources(), 1);
    EXPECT_NE(filtres->GetCurrentSheet(), 0);
    EXPECT_EQ(Titles(filtres->GetRows()), "Eau|Loyer|Non d\x8E" "fini|Total|Cumul");
    const std::int16_t first = sheets->GetSubItemAt(filtres->GetCurrentSheet(), 1);
    Str255 name{};
    filters->GetName(first, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "[" + std::to_string(first) + "]Eau");
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 1), -33.0) << "the filter takes the category, whatever the allocation";
}

TEST_F(FiltresTest, FiltersMoveUpAndDownAndToAnotherSheet) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t autre = AddSheet("Autre");
    AddFilter("Un", loyer, maison);
    AddFilter("Deux", loyer, maison);
    AddFilter("Trois", loyer, maison);
    SetPrefs(1, 2025, 3, 2025, 1, false, maison);
    auto filtres = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(3, 0);
    int beeps = 0;
    platform::SetAlertSoundSink([&beeps] { ++beeps; });
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Trois|Deux|Total|Cumul");
    EXPECT_TRUE(selection.IsLeftEntrySelected(2)) << "the filter stays selected";
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    EXPECT_EQ(Titles(filtres->GetRows()), "Trois|Un|Deux|Total|Cumul") << "the first one only beeps";
    EXPECT_EQ(beeps, 1);
    platform::SetAlertSoundSink(nullptr);
    filtres->ProcessCommand(qlr_filtres_command::kFilterDown);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Trois|Deux|Total|Cumul");

    prompts.ExpectRecordChoice("S\xC3\xA9lectionnez une feuille :", autre);
    filtres->ProcessCommand(qlr_filtres_command::kMoveToSheet);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Deux|Total|Cumul");
    EXPECT_EQ(sheets->CountSubItems(autre), 1);
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectRecordChoice(std::nullopt, autre);
    filtres->ProcessCommand(qlr_filtres_command::kCopyToSheet);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Deux|Total|Cumul");
    EXPECT_EQ(sheets->CountSubItems(autre), 2);
}

TEST_F(FiltresTest, SheetNamesAreAskedAgainUntilUsable) {
    AddSheet("Maison");
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    prompts.ExpectText("Nom de la nouvelle feuille de filtres :", "")
        .ExpectAlert("Nom de feuille de filtres incorrect !")
        .ExpectText(std::nullopt, "Maison")
        .ExpectAlert("Nom de feuille de filtres d\xC3\xA9j\xC3\xA0 existant !")
        .ExpectText(std::nullopt, "Travaux");
    filtres->ProcessCommand(qlr_filtres_command::kNewSheet);
    ASSERT_EQ(sheets->CountResources(), 2);
    const std::int16_t travaux = filtres->GetCurrentSheet();
    Str255 name{};
    sheets->GetName(travaux, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Travaux");
    prompts.ExpectText("Renommer la feuille de filtres :", std::nullopt);
    filtres->ProcessCommand(qlr_filtres_command::kRenameSheet);
    sheets->GetName(travaux, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Travaux");
    // The sheet shown is stored with the module.
    filtres.reset();
    QLRCompteFiltresPrefs prefs;
    compte->GetFiltresPrefs(prefs);
    EXPECT_EQ(prefs.setID, travaux);
}

// A display's filter analysis: its sheet pop-up.
class FiltresWithPopup : public QLRCompteFiltres {
public:
    using QLRCompteFiltres::QLRCompteFiltres;
    CPPopUpButton* GetSheetPopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

TEST_F(FiltresTest, TheSheetPopUpListsTheSheetsAndChoosesOne) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t voiture = AddSheet("Voiture");
    AddFilter("Loyer", loyer, maison);
    AddFilter("Essence", loyer, voiture);
    SetPrefs(1, 2025, 3, 2025, 1, false, voiture);
    FiltresWithPopup filtres(*compte, true);
    CPPopUpButton popup(&filtres, nullptr, qlr_filtres_command::kSheetPopup, nullptr, &host, 3, 0, 0, 200, 22, 0);
    filtres.popup = &popup;
    filtres.Open(nullptr);
    const auto items = [&popup] {
        std::string text;
        for (std::int16_t item = 1; item <= popup.CountItems(); ++item) {
            Str255 name{};
            popup.GetItemText(item, name);
            text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
        }
        return text;
    };
    const std::string header = items().substr(0, items().find("|Feuille de base"));
    EXPECT_NE(header.find("Nouvelle feuille de filtres..."), std::string::npos) << items();
    EXPECT_NE(items().find("|Feuille de base|Maison|Voiture"), std::string::npos) << items();
    EXPECT_EQ(popup.GetValue(), 7) << "the stored sheet is shown";
    EXPECT_EQ(Titles(filtres.GetRows()), "Essence|Total|Cumul");

    popup.SetValue(6);
    filtres.ProcessCommand(qlr_filtres_command::kSheetPopup);
    EXPECT_EQ(filtres.GetCurrentSheet(), maison);
    EXPECT_EQ(Titles(filtres.GetRows()), "Loyer|Total|Cumul");
    popup.SetValue(5);
    filtres.ProcessCommand(qlr_filtres_command::kSheetPopup);
    EXPECT_EQ(filtres.GetCurrentSheet(), 0);

    // A sheet that goes leaves the pop-up, which keeps its own first items.
    filtres.SelectSheet(voiture);
    sheets->Remove(voiture);
    EXPECT_EQ(filtres.GetCurrentSheet(), 0);
    EXPECT_EQ(items(), header + "|Feuille de base|Maison");
    EXPECT_EQ(popup.GetValue(), 5);
}

TEST_F(FiltresTest, TheTableFollowsTheAccountAsAFreshOneWould) {
    const std::vector<std::int16_t> cats = {AddCategorie("Loyer"), AddCategorie("Salaire"), AddCategorie("Eau")};
    const std::int16_t sheet = AddSheet("Maison");
    AddFilter("Loyer", cats[0], sheet);
    AddFilter("Tout sauf eau", cats[1], sheet);
    AddFilter("Eau", cats[2], sheet);
    SetPrefs(1, 2025, 6, 2025, 5, true, sheet);
    auto filtres = Open();
    std::mt19937 random(116);
    std::vector<std::uint32_t> positions;
    for (int step = 1; step <= 60; ++step) {
        const int action = positions.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            positions.push_back(AddOp(cats[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                                      static_cast<std::uint16_t>(1 + random() % 6),
                                      static_cast<std::uint16_t>(2023 + random() % 3), 0,
                                      static_cast<std::uint8_t>(random() % 3)));
        } else if (action == 1) {
            Operation operation;
            const std::uint32_t position = positions[random() % positions.size()];
            compte->GetOperation(position, operation);
            Operation changed = operation;
            changed.montant = static_cast<double>(random() % 500) - 250.0;
            changed.categorie = static_cast<std::uint16_t>(cats[random() % 3]);
            compte->ChangeOperation(position, changed);
        } else {
            const std::size_t index = random() % positions.size();
            compte->DeleteOperation(positions[index]);
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 20 == 0) {
            QLRCompteFiltres fresh(*compte, false);
            fresh.SelectSheet(filtres->GetCurrentSheet());
            fresh.SetDisplayMode(filtres->GetDisplayMode());
            EXPECT_EQ(Values(*filtres), Values(fresh)) << "step " << step;
        }
    }
}

TEST_F(FiltresTest, PictureOfAFilterSheet) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t courses = AddCategorie("Alimentation");
    const std::int16_t salaire = AddCategorie("Salaire");
    const std::int16_t sheet = AddSheet("Budget du foyer");
    AddFilter("[1]Logement", loyer, sheet);
    AddFilter("[2]Courses du mois", courses, sheet);
    AddFilter("Revenus", salaire, sheet);
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddOp(loyer, -780.0, month, 2025, 0, 2);
        AddOp(courses, -300.0 - 12.5 * month, month, 2025, 0, static_cast<std::uint8_t>(month % 3));
        AddOp(salaire, 2450.0, month, 2025, 0, month < 5 ? 2 : 1);
    }
    SetPrefs(1, 2025, 6, 2025, 2, true, sheet);
    auto filtres = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "filtres-feuille").empty());
}

}  // namespace
