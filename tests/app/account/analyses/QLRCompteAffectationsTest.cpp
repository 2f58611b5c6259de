// The allocation analysis: its rows with "Non défini", HT and TTC, a table that keeps current
// and matches a fresh one, the cells' details, objectives, deletion, settings, the period
// commands, line markers, the currency pop-up, printed pages and a picture.

#include "app/account/analyses/QLRCompteAffectations.h"

#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/input/KeyModifiers.h"
#include "platform/system/SystemInfo.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class AffectationsOpener : public QLRCellDetailOpener {
public:
    AffectationsOpener() { SetCellDetailOpener(this); }
    ~AffectationsOpener() override { SetCellDetailOpener(nullptr); }
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

class AffectationsTest : public testing_modules::ModuleTest {
protected:
    AffectationsTest() {
        platform::EnsureApplication();
        compte = New("Courant");
        affectations = compte->GetAffectationsSet();
        maison = AddAffectation("Maison");
        voiture = AddAffectation("Voiture");
    }
    ~AffectationsTest() override { platform::SetKeyModifierSource(nullptr); }

    std::int16_t AddAffectation(const std::string& label, double objectif = 0.0) {
        Affectation record;
        record.objectif = objectif;
        const std::int16_t id = affectations->GetUniqueID();
        CPPString name = CPPString::FromCString(label.c_str());
        affectations->Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    }

    // An income of that month, its VAT included in the amount; a split line of its own
    // allocation when `splitAmount` is not 0.
    std::uint32_t AddOp(std::int16_t affectation, double montant, std::uint16_t month, std::uint16_t year,
                        double tva = 0.0, std::int16_t splitAffectation = 0, double splitAmount = 0.0,
                        std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation("op", montant, status, MakeCPDate(10, month, year));
        operation.affectation = static_cast<std::uint16_t>(affectation);
        operation.montantTva = tva;
        operation.mois = month;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        if (splitAmount != 0.0) {
            SousOperation split = testing_account::MakeSplit("part", splitAmount);
            split.affectation = static_cast<std::uint16_t>(splitAffectation);
            split.mois = month;
            std::uint32_t at = 0;
            compte->AddSousOperation(position, split, at);
        }
        return position;
    }

    void SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                  bool ttc = false, bool objectifs = false) {
        QLRCompteAffectationsPrefs prefs;
        compte->GetAffectationsPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.display_ttc = ttc ? 1 : 0;
        prefs.showObjectifs = objectifs ? 1 : 0;
        compte->SetAffectationsPrefs(prefs);
    }

    std::unique_ptr<QLRCompteAffectations> Open() {
        auto module = std::make_unique<QLRCompteAffectations>(*compte, true);
        auto view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(),
                                                   &module->GetColumns(), &module->GetRows(), &host, 1, 0, 0, 900,
                                                   300);
        view->CreatePanes();
        module->SetTableView(view.get());
        views.push_back(std::move(view));
        module->Open(nullptr);
        return module;
    }

    static double Cell(QLRCompteAffectations& module, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        QLRAnalysisTable& table = module.GetTable();
        const std::int16_t rows = static_cast<std::int16_t>(module.GetAffectations().CountResources() + 1);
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

    // Each row's first month, "|" between rows.
    static std::string FirstMonth(QLRCompteAffectations& module) {
        std::string text;
        for (std::int16_t r = 1; r <= module.GetRows().CountEntries(); ++r) {
            char value[32];
            std::snprintf(value, sizeof value, "%.2f", Cell(module, r, 1));
            text += (text.empty() ? "" : "|") + std::string(value);
        }
        return text;
    }

    static std::string Names(CPTableHeader& header) {
        std::string text;
        for (std::int16_t e = 1; e <= header.CountEntries(); ++e) {
            Str255 name{};
            std::uint8_t style = 0;
            RGBColor color{};
            header.GetEntryName(e, name, style, color);
            text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
        }
        return text;
    }

    static std::string Title(QLRModule& module) {
        Str255 title{};
        module.GetWindow()->GetTitle(title);
        return testing_pstring::Bytes(title);
    }

    static std::vector<double> Values(QLRCompteAffectations& module) {
        std::vector<double> values;
        const std::int16_t rows = module.GetRows().CountEntries();
        const std::int16_t columns = module.GetColumns().CountEntries();
        for (std::int16_t r = 1; r <= rows; ++r)
            for (std::int16_t c = 1; c <= columns; ++c)
                for (std::int16_t l = 1; l <= 3; ++l)
                    values.push_back(Cell(module, r, c, l));
        return values;
    }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* affectations = nullptr;
    std::int16_t maison = 0;
    std::int16_t voiture = 0;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

TEST_F(AffectationsTest, HTAndTTCChangeTheTitleAndEveryFigure) {
    AddOp(maison, 120.0, 5, 2024, 20.0);
    AddOp(voiture, 100.0, 5, 2024, 0.0, maison, 40.0);
    AddOp(0, 50.0, 5, 2024, 10.0);
    SetPrefs(5, 2024, 6, 2024);
    auto module = Open();
    EXPECT_EQ(Names(module->GetRows()), "Maison|Voiture|Non d\x8E" "fini|Total|Cumul");
    EXPECT_EQ(Names(module->GetColumns()), "Mai 24|Juin 24|Total");
    EXPECT_EQ(Title(*module), "Courant (Suivi des affectations) - HT");
    // The split line counts under its own allocation, the rest under the operation's.
    EXPECT_EQ(FirstMonth(*module), "140.00|60.00|40.00|240.00|240.00");

    bool enabled = false;
    bool marked = false;
    module->ValidateCommand(qlr_affectations_command::kHT, enabled, marked);
    EXPECT_TRUE(marked);
    module->ProcessCommand(qlr_affectations_command::kTTC);
    EXPECT_EQ(Title(*module), "Courant (Suivi des affectations) - TTC");
    EXPECT_EQ(FirstMonth(*module), "160.00|60.00|50.00|270.00|270.00");
    module->ValidateCommand(qlr_affectations_command::kHT, enabled, marked);
    EXPECT_FALSE(marked);
    EXPECT_EQ(module->GetModuleKind(), FourCC("eBiA"));
}

TEST_F(AffectationsTest, FiguresAreNeitherRoundedNorConverted) {
    AddOp(maison, 10.004, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    module->SetDevise(FourCC("USD "));
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 10.004);
    QLRCompteAffectationsPrefs prefs;
    module->GetPrefs(prefs);
    EXPECT_EQ(prefs.devise, FourCC("USD ")) << "the choice is kept";
}

TEST_F(AffectationsTest, ANewOperationReachesTheTableAtOnce) {
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 0.0);
    int broadcasts = 0;
    struct Counter : CPListener {
        int* count;
        void ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) override { ++*count; }
    } counter;
    counter.count = &broadcasts;
    module->GetTable().AddListener(&counter);
    AddOp(maison, 75.0, 5, 2024);
    EXPECT_GT(broadcasts, 0) << "the table tells its views";
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 75.0);
    module->GetTable().RemoveListener(&counter);
}

TEST_F(AffectationsTest, TheTableFollowsTheAccountAsAFreshOneWould) {
    const std::vector<std::int16_t> ids = {0, maison, voiture};
    SetPrefs(1, 2024, 6, 2024, 3, true, true);
    auto module = Open();
    std::mt19937 random(1032);
    std::vector<std::uint32_t> positions;
    for (int step = 1; step <= 60; ++step) {
        const int action = positions.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            const bool split = random() % 3 == 0;
            positions.push_back(AddOp(ids[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                                      static_cast<std::uint16_t>(1 + random() % 6), 2024,
                                      static_cast<double>(random() % 50), ids[random() % 3],
                                      split ? static_cast<double>(random() % 300) - 150.0 : 0.0,
                                      static_cast<std::uint8_t>(random() % 3)));
        } else if (action == 1) {
            Operation operation;
            const std::uint32_t position = positions[random() % positions.size()];
            compte->GetOperation(position, operation);
            Operation changed = operation;
            changed.montant = static_cast<double>(random() % 500) - 250.0;
            changed.affectation = static_cast<std::uint16_t>(ids[random() % 3]);
            changed.status = static_cast<std::uint8_t>(random() % 3);
            compte->ChangeOperation(position, changed);
        } else {
            const std::size_t index = random() % positions.size();
            compte->DeleteOperation(positions[index]);
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 20 == 0) {
            QLRCompteAffectations fresh(*compte, false);
            fresh.SetDisplayMode(module->GetDisplayMode());
            EXPECT_EQ(Values(*module), Values(fresh)) << "step " << step;
        }
    }
}

TEST_F(AffectationsTest, CellsOpenTheFiltersOfTheirFigures) {
    SetPrefs(11, 2024, 2, 2025, 1, false, true);
    auto module = Open();
    module->SetShowStatus(true, false, true);
    enum Type { kNone, kAffMonth, kAffMonths, kMonth, kMonths };
    struct Case {
        std::int16_t row, column;
        Type type;
        std::uint32_t first, last;  // month * 10000 + year
        std::int16_t affectation;
        bool vatApart;
    };
    // Rows: Maison, Voiture, Non défini, Total, Cumul; columns: four months, Total, Moyenne,
    // Objectif, Ecart.
    const Case cases[] = {
        {1, 2, kAffMonth, 122024, 122024, maison, true},
        {2, 5, kAffMonths, 112024, 22025, voiture, true},
        {3, 1, kAffMonth, 112024, 112024, 0, true},
        {3, 6, kAffMonths, 112024, 22025, 0, true},
        {3, 7, kNone, 0, 0, 0, false},
        {1, 8, kNone, 0, 0, 0, false},
        {4, 4, kMonth, 22025, 22025, 0, true},
        {4, 5, kMonths, 112024, 22025, 0, true},
        {4, 7, kNone, 0, 0, 0, false},
        {5, 3, kMonths, 112024, 12025, 0, true},
        {5, 5, kNone, 0, 0, 0, false},
    };
    for (bool ttc : {false, true}) {
        module->SetTTC(ttc);
        for (const Case& c : cases) {
            std::unique_ptr<QLRDetailFilter> filter(
                static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(c.row, c.column, 0, false)));
            SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + (ttc ? " TTC" : " HT"));
            if (c.type == kNone) {
                EXPECT_EQ(filter, nullptr);
                continue;
            }
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->GetStatusMask(), 5);
            EXPECT_EQ(filter->GetSide(), 2);
            EXPECT_EQ(filter->GetKind(), 10);
            EXPECT_EQ(filter->GetBasis(), ttc ? 2 : 0);
            // The "Total" row's whole period keeps the VAT apart even with it.
            const bool wholeTotal = c.type == kMonths && c.row == 4;
            EXPECT_EQ(filter->IsVatApart(), wholeTotal || !ttc);
            auto* criterion = dynamic_cast<QLRCompteAffectationFilterAddOn*>(filter.get());
            ASSERT_NE(criterion, nullptr);
            EXPECT_EQ(criterion->IsEveryAffectation(), c.type == kMonth || c.type == kMonths);
            EXPECT_EQ(criterion->GetAffectation(), c.affectation);
            if (c.type == kAffMonth || c.type == kMonth) {
                auto* f = dynamic_cast<QLRCompteMonthDetailFilter*>(filter.get());
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->GetMonth() * 10000u + f->GetYear(), c.first);
            } else {
                auto* f = dynamic_cast<QLRCompteMonthsDetailFilter*>(filter.get());
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->GetFirstMonthKey(), c.first);
                EXPECT_EQ(f->GetLastMonthKey(), c.last);
            }
        }
    }
}

TEST_F(AffectationsTest, TheUndefinedRowsDetailListsOnlyWhatHasNoAllocation) {
    AddOp(maison, 30.0, 5, 2024);
    AddOp(0, 12.0, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    AffectationsOpener opener;
    views.back()->OpenCell(1, 3, 0, true);
    ASSERT_EQ(opener.filters.size(), 1u);
    testing_detail::RecordingLines lines(opener.filters.front().get());
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:12.00");
}

TEST_F(AffectationsTest, ObjectivesAreEditedFromTheirCellAndABadFormulaOnlyBeeps) {
    SetPrefs(5, 2024, 5, 2024, 1, false, true);
    auto module = Open();
    int beeps = 0;
    platform::SetAlertSoundSink([&] { ++beeps; });
    prompts.ExpectText("Objectif mensuel pour Maison (ex: -1000) ?", "250");
    EXPECT_EQ(module->GetTable().GetCellObject(1, 4, 0, true), nullptr);
    Affectation record;
    affectations->SafeGet(maison, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 250.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 4), 250.0) << "the objective column";
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 5), -250.0) << "the gap to the average";

    prompts.ExpectText(std::nullopt, "douze");
    module->EditObjectif(maison);
    affectations->SafeGet(maison, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 250.0);
    EXPECT_EQ(beeps, 1);
    // "Non défini" has no objective to edit.
    EXPECT_EQ(module->GetTable().GetCellObject(3, 4, 0, true), nullptr);
    platform::SetAlertSoundSink(nullptr);
}

TEST_F(AffectationsTest, DeletingAUsedAllocationWarnsWithTheAccountsName) {
    AddOp(voiture, 10.0, 5, 2024, 0.0, maison, 4.0);
    const std::int16_t vide = AddAffectation("Vide");
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectAlert("Impossible de supprimer cette affectation, elle est utilis\xC3\xA9" "e dans Courant !");
    module->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_TRUE(affectations->Exists(maison)) << "a split line uses it";
    selection.SelectLeftEntry(3, 0);
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    module->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_FALSE(affectations->Exists(vide));
    // "Non défini" (now the third row) is no allocation.
    selection.SelectLeftEntry(3, 0);
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(qlr_bilan_command::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(AffectationsTest, RenamingOntoAnotherNameJoinsTheTwoAndMergingMovesEveryUse) {
    const std::uint32_t toit = AddOp(maison, 30.0, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectText("Nouveau nom pour l'affectation ?", "Logement");
    module->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    Str255 name{};
    affectations->GetName(maison, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Logement");

    prompts.ExpectText(std::nullopt, "Voiture");
    prompts.ExpectAlert("Attention, cette affectation existe d\xC3\xA9j\xC3\xA0, regrouper les deux affectations "
                        "ensemble ?",
                        1);
    module->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_FALSE(affectations->Exists(maison));
    Operation operation;
    compte->GetOperation(toit, operation);
    EXPECT_EQ(operation.affectation, voiture);

    const std::int16_t velo = AddAffectation("Velo");
    const std::uint32_t course = AddOp(velo, 8.0, 5, 2024);
    selection.SelectLeftEntry(2, 0);
    prompts.ExpectRecordChoice(std::nullopt, voiture);
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(affectations->Exists(velo));
    compte->GetOperation(course, operation);
    EXPECT_EQ(operation.affectation, voiture);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 38.0);
}

TEST_F(AffectationsTest, ARegisteredModuleLeavesItsSettingsToTheNext) {
    SetPrefs(5, 2024, 5, 2024);
    {
        auto module = Open();
        EXPECT_EQ(compte->GetAffectationsModule(), module.get());
        module->SetDisplayMode(4);
        module->SetTTC(true);
        module->ProcessCommand(qlr_bilan_command::kThreeMonths);
    }
    auto next = Open();
    EXPECT_EQ(next->GetDisplayMode(), 4);
    EXPECT_TRUE(next->GetTTC());
    EXPECT_EQ(next->GetPeriod().CountMonths(), 3);
    EXPECT_EQ(Title(*next), "Courant (Suivi des affectations) - TTC");
}

TEST_F(AffectationsTest, PictureOfTheAllocationsInHT) {
    const std::int16_t bureau = AddAffectation("Bureau", 400.0);
    for (std::uint16_t month = 1; month <= 4; ++month) {
        AddOp(maison, -300.0 - 10.0 * month, month, 2024, -50.0);
        AddOp(voiture, -80.0 * month, month, 2024, 0.0, bureau, -25.0, month < 3 ? 2 : 1);
        AddOp(0, 1200.0 + 15.0 * month, month, 2024);
    }
    SetPrefs(1, 2024, 4, 2024, 1, false, true);
    auto module = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "affectations-ht").empty());
}

TEST_F(AffectationsTest, ThePeriodCommandsMoveTheMonthsAndTheFiguresFollow) {
    AddOp(maison, 60.0, 5, 2024);
    AddOp(maison, 40.0, 9, 2024);
    SetPrefs(3, 2024, 4, 2024);
    auto module = Open();
    EXPECT_EQ(Names(module->GetColumns()), "Mars 24|Avril 24|Total");
    platform::SetKeyModifierSource([] { return std::uint16_t{0}; });
    module->ProcessCommand(qlr_bilan_command::kNext);
    EXPECT_EQ(Names(module->GetColumns()), "Mai 24|Juin 24|Total");
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 60.0);
    // Shift shortens, never below one month; Option moves by one month.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kShift; });
    module->ProcessCommand(qlr_bilan_command::kPrevious);
    module->ProcessCommand(qlr_bilan_command::kPrevious);
    EXPECT_EQ(Names(module->GetColumns()), "Mai 24|Total");
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    module->ProcessCommand(qlr_bilan_command::kPrevious);
    EXPECT_EQ(Names(module->GetColumns()), "Avril 24|Total");
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 0.0);

    prompts.ExpectText(std::nullopt, "15/09/2024");
    module->ProcessCommand(qlr_bilan_command::kPeriodStart);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 1);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 40.0);
    // The field holds the count, 1; typing goes after it. 121 is refused.
    prompts.ExpectDialog(901).Type(4, "21").PressReturn();
    module->ProcessCommand(qlr_bilan_command::kMonthCount);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 1);
    prompts.ExpectDialog(901).Type(4, "2").PressReturn();
    module->ProcessCommand(qlr_bilan_command::kMonthCount);
    EXPECT_EQ(module->GetColumns().CountEntries(), 13);
}

TEST_F(AffectationsTest, EachModeTitlesAndMarksItsLines) {
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    struct Case {
        std::uint16_t mode;
        std::string markers;  // lines 1 to 3, "." for none
        std::string firstTitle;
    };
    const Case cases[] = {
        {1, "   ", "Montant"},
        {2, "DR.", "D\x8Epense"},
        {3, "?\xA5\xC3", ""},
        {4, "N1.", ""},
        {5, "N12", ""},
    };
    for (const Case& c : cases) {
        module->ProcessCommand(qlr_bilan_command::kModeMontants + c.mode - 1);
        SCOPED_TRACE(c.mode);
        std::string markers;
        for (std::int16_t line = 1; line <= 3; ++line) {
            RGBColor color{};
            const unsigned char marker = module->GetTable().GetCellFlag(line, color);
            markers += marker == 0 ? '.' : static_cast<char>(marker);
        }
        EXPECT_EQ(markers, c.markers);
        if (!c.firstTitle.empty()) {
            Str255 title{};
            RGBColor color{};
            module->GetTable().GetValueTitle(1, title, color);
            EXPECT_EQ(testing_pstring::Bytes(title), c.firstTitle);
        }
    }
}

// A display's allocation analysis: its toolbar's currency pop-up.
class AffectationsWithPopup : public QLRCompteAffectations {
public:
    using QLRCompteAffectations::QLRCompteAffectations;
    CPPopUpButton* GetDevisePopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

TEST_F(AffectationsTest, TheCurrencyPopUpKeepsTheChoiceAndLeavesTheFigures) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    AddOp(maison, 100.0, 1, 2024);
    SetPrefs(1, 2024, 1, 2024);
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    {
        AffectationsWithPopup module(*compte, true);
        QLRDevisesPopUpButton popup(&module, &module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr, &host, 2, 0,
                                    0, 160, 22, 0);
        module.popup = &popup;
        module.Open(nullptr);
        popup.FillDevises();
        bool enabled = false;
        bool marked = false;
        module.ValidateCommand(qlr_bilan_command::kDevise, enabled, marked);
        EXPECT_TRUE(enabled);
        popup.SetValue(group.GetDeviseIndex(usd));
        module.ProcessCommand(qlr_bilan_command::kDevise);
        EXPECT_EQ(module.GetDevise(), usd);
        EXPECT_DOUBLE_EQ(Cell(module, 1, 1), 100.0) << "the totalizer's figures stay";
        // Shown again in the account's currency, the pop-up follows.
        module.SetDevise(compte->GetDevise());
        EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(compte->GetDevise()));
        module.SetDevise(usd);
        EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(usd));
    }
    QLRCompteAffectationsPrefs prefs;
    compte->GetAffectationsPrefs(prefs);
    EXPECT_EQ(prefs.devise, usd) << "written back with the settings";
}

TEST_F(AffectationsTest, APrintedPageHasTheTitleTheTableAndThePageNumber) {
    for (int n = 1; n <= 40; ++n)
        AddOp(AddAffectation("Poste " + std::to_string(n)), 1.0 * n, 1, 2024);
    SetPrefs(1, 2024, 3, 2024, 1, true);
    auto module = Open();
    const Rect page{0, 0, 400, 560};
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    module->GetPageRange(page, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    ASSERT_GE(down, 2) << "forty rows do not fit on one page";

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage printed(1, true);
    module->PrintPage(nullptr, &printed, &env, page);
    std::string shown;
    for (const auto& call : context.Named("ShowText"))
        shown += call.text + "|";
    EXPECT_NE(shown.find("Courant (Suivi des affectations) - TTC"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Maison|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Page 1/" + std::to_string(down)), std::string::npos) << shown;
    const Rect header = QLRModule::GetPrintHeaderRect(page);
    const Rect footer = QLRModule::GetPrintFooterRect(page);
    for (const auto& call : context.Named("ShowText")) {
        if (call.text.rfind("Poste", 0) == 0) {
            EXPECT_GT(call.numbers[1], header.bottom) << call.text;
            EXPECT_LT(call.numbers[1], footer.top) << call.text;
        }
    }
}

TEST_F(AffectationsTest, MergingJoinsEverySelectedAllocationIntoTheChosenOne) {
    const std::int16_t velo = AddAffectation("Velo");
    const std::uint32_t toit = AddOp(maison, 30.0, 5, 2024);
    const std::uint32_t course = AddOp(velo, 8.0, 5, 2024, 0.0, maison, 3.0);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    constexpr std::uint32_t kAdd = 0x0100;
    selection.SelectLeftEntry(1, 0);
    selection.SelectLeftEntry(3, kAdd);
    // "Non défini" joins nothing.
    selection.SelectLeftEntry(4, kAdd);
    prompts.ExpectRecordChoice("Regrouper avec quelle affectation ?", std::nullopt);
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_EQ(affectations->CountResources(), 3);
    prompts.ExpectRecordChoice(std::nullopt, voiture);
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(affectations->Exists(maison));
    EXPECT_FALSE(affectations->Exists(velo));
    Operation operation;
    compte->GetOperation(toit, operation);
    EXPECT_EQ(operation.affectation, voiture);
    compte->GetOperation(course, operation);
    EXPECT_EQ(operation.affectation, voiture);
    EXPECT_EQ(Names(module->GetRows()), "Voiture|Non d\x8E" "fini|Total|Cumul");
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 38.0);
}

}  // namespace
