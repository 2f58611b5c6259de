// The fixed assets' table: its columns around the fiscal-year ends, the figures of an asset at
// each of them (computed by hand from the rate and the days), its disposal, the fiscal-year end
// asked, the commands on an asset, and a picture of three assets.

#include "app/business/accounting/QLRUserImmos.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
namespace immos_cmd = qlr_immos_command;

// Lets the module run in a bare host window, with no menu control to find or update.
class TestImmos : public QLRUserImmos {
public:
    using QLRUserImmos::QLRUserImmos;
    CPControl* GetDeviseMenuControl() override { return nullptr; }
};

// Records the group's settings messages.
class SettingsRecorder : public CPListener {
public:
    // Both the kind and the number must match, so other messages sent by the group are not
    // counted.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_user_message::kKind && number == qlr_user_message::kSettingsChanged)
            ++changes;
    }
    int changes = 0;
};

class UserImmosTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    UserImmosTest() {
        platform::EnsureApplication();
        platform::SetClockOverride(1718445600);
        // An EXPECT and not an ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
    }
    // The module is detached and the view destroyed before the module, since the view refers to
    // the module's table and entries.
    ~UserImmosTest() override {
        if (module != nullptr)
            module->SetTableView(nullptr);
        view.reset();
        module.reset();
    }

    // By default the asset is linear and wholly professional. The 60 of the duration counts
    // months: five years, hence the yearly rate of 20,00 that the tests expect.
    std::int16_t AddAsset(const std::string& name, double montant, CPDate date, std::uint8_t type = 1,
                          double pro = 100.0) {
        Immobilisation asset;
        asset.montantAchat = montant;
        asset.dateAchat = date;
        asset.type = type;
        asset.duree = 60;
        asset.pourcentagePro = pro;
        return AddNamed<Immobilisation>(group->GetImmobilisationsSet(), name, asset);
    }
    // The assets are normally added first, so that the columns are built from their dates. A
    // second opening in the same test must be preceded by taking down the first.
    TestImmos& Open() {
        module = std::make_unique<TestImmos>(*group, true);
        module->OpenTable(nullptr);
        view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(), &module->GetColumns(),
                                              &module->GetRows(), &host, 1, 0, 0, 1400, 600);
        view->CreatePanes();
        module->SetTableView(view.get());
        return *module;
    }
    // Joins the titles from left to right with bars, so that one comparison checks the names, the
    // order and the number of columns.
    std::string Titles() {
        std::string text;
        for (std::int16_t column = 1; column <= module->GetColumns().CountEntries(); ++column) {
            Str255 title{};
            std::uint8_t style = 0;
            RGBColor color{};
            module->GetColumns().GetEntryName(column, title, style, color);
            text += (text.empty() ? "" : "|") + Bytes(title);
        }
        return text;
    }
    // The column titled so.
    std::int16_t Column(const std::string& title) {
        // Columns are looked up by title because their positions shift with the number of fiscal
        // years shown.
        for (std::int16_t column = 1; column <= module->GetColumns().CountEntries(); ++column) {
            Str255 text{};
            std::uint8_t style = 0;
            RGBColor color{};
            module->GetColumns().GetEntryName(column, text, style, color);
            if (Bytes(text) == title)
                return column;
        }
        // Fails the test but lets it go on, so the caller then reads column 0.
        ADD_FAILURE() << "no column " << title;
        return 0;
    }
    // Line 1 to 3 of a cell of the asset's row, as shown.
    std::string Text(std::int16_t row, const std::string& column, std::int16_t line,
                     std::uint8_t* justification = nullptr) {
        Str255 text{};
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t just = 0;
        module->GetTable().GetCellText(row, Column(column), line, text, color, style, just);
        if (justification != nullptr)
            *justification = just;
        return Bytes(text);
    }
    // From top to bottom: the residual value, the depreciation of the period, then the earlier
    // depreciation. An empty line leaves nothing between its slashes, so " /  / " is a cell with
    // no figures.
    std::string Lines(std::int16_t row, const std::string& column) {
        return Text(row, column, 1) + " / " + Text(row, column, 2) + " / " + Text(row, column, 3);
    }

    QLRUserPreferences* group = nullptr;
    testing_views::PaneHost host{1400, 600};
    std::unique_ptr<QLRTableView> view;
    std::unique_ptr<TestImmos> module;
};

TEST_F(UserImmosTest, WithoutAssetsTheTableShowsTheTotalAndTheColumnsOfThisYear) {
    Open();
    // With no asset, the single row is the total's.
    EXPECT_EQ(module->GetRows().CountEntries(), 1);
    // The clock stands in 2024, so the one fiscal-year column ends on 31 December of that year.
    EXPECT_EQ(Titles(), "Mise en service|Montant|Amortissement|Taux|Ce jour|Au 31/12/24|Date cession|"
                        "Valeur r\x8Es.|Prix cession|Plus-value");
    std::string lines;
    RGBColor color{};
    for (std::int16_t line = 1; line <= 3; ++line) {
        Str255 title{};
        module->GetTable().GetValueTitle(line, title, color);
        // The flag is a character code; appending it to its title checks the pairing of the two as
        // well as the order of the lines.
        lines += Bytes(title) + static_cast<char>(module->GetTable().GetCellFlag(line, color)) + "|";
    }
    EXPECT_EQ(lines, "Valeur r\x8EsiduelleV|Amortissement sur p\x8EriodeP|Amortissement ant\x8Erieur" "A|");
    EXPECT_EQ(view->GetLineCount(), 3);
}

TEST_F(UserImmosTest, ALinearAssetShowsItsRateAndItsFiguresAtEachFiscalYearEnd) {
    // With half professional use the amount itself is halved, and the rest follows from it: 600.00
    // × 20 % × 184 / 365 = 60.49, leaving 539.51; a whole year then takes 120.00, leaving 419.51.
    struct Case {
        double pro;
        const char* montant;
        const char* at2024;
        const char* at2025;
    };
    // 1,200.00 × 20 % × 184 / 365 days of 2024 = 120.99; then a whole year of 240.00.
    const Case cases[] = {
        {100.0, "1200,00", "1079,01 / 120,99 / ", "839,01 / 240,00 / 120,99"},
        {50.0, "600,00", "539,51 / 60,49 / ", "419,51 / 120,00 / 60,49"},
    };
    for (const Case& c : cases) {
        CPResourceSet* set = group->GetImmobilisationsSet();
        // Each case starts from an empty set, so that its asset is in row 1. Removing the first
        // until none is left avoids walking a list that shrinks.
        while (set->CountResources() > 0)
            set->Remove(set->GetIDAt(1, true));
        AddAsset("Ordinateur", 1200.0, MakeCPDate(1, 7, 2024), 1, c.pro);
        Open();
        EXPECT_EQ(Text(1, "Taux", 1), "20,00") << c.pro;
        EXPECT_EQ(Text(1, "Montant", 1), c.montant);
        std::uint8_t justification = 0;
        EXPECT_EQ(Text(1, "Mise en service", 1, &justification), "01/07/24");
        EXPECT_EQ(justification, 2);
        // The literal is cut after \x8E because the a that follows is a hex digit and would be
        // read as part of the escape.
        EXPECT_EQ(Text(1, "Amortissement", 1, &justification), "Lin\x8E" "aire");
        EXPECT_EQ(justification, 3);
        EXPECT_EQ(Lines(1, "Au 31/12/24"), c.at2024) << c.pro;
        // What was the period's depreciation in 2024 becomes the earlier depreciation in 2025:
        // 1079.01 − 240.00 = 839.01, with 120.99 on the third line.
        EXPECT_EQ(Lines(1, "Au 31/12/25"), c.at2025) << c.pro;
        EXPECT_EQ(Lines(1, "Valeur r\x8Es."), " /  / ") << "not disposed of";
        // A start in mid-year pushes the end into a sixth year: after 2024 and four whole years,
        // 1079.01 − 960.00 = 119.01 is still to be written off in 2029.
        EXPECT_EQ(Titles().find("Au 31/12/29") != std::string::npos, true) << Titles();
        // No column comes before the year the asset was put into service.
        EXPECT_EQ(Titles().find("Au 31/12/23"), std::string::npos);
        // The same order as the destructor's, needed here because the next case opens a new module
        // in place of this one.
        module->SetTableView(nullptr);
        view.reset();
        module.reset();
    }
}

TEST_F(UserImmosTest, ADisposedAssetShowsItsDateFiguresPriceAndGain) {
    const std::int16_t id = AddAsset("Machine", 1200.0, MakeCPDate(1, 7, 2024));
    Immobilisation asset;
    CPResourceSet* set = group->GetImmobilisationsSet();
    // The stored record is read back first, so that the purchase, duration and rate set by
    // AddAsset survive the change.
    set->SafeGet(id, &asset, sizeof asset);
    // The flag marks the asset as disposed of; the date and the price are filled in along with it.
    asset.sortie = 1;
    // The day of disposal itself is not counted: from 1 January to 29 June, 31 + 28 + 31 + 30 + 31
    // + 29 = 180 days.
    asset.dateSortie = MakeCPDate(30, 6, 2025);
    asset.montantCession = 1000.0;
    set->Set(id, &asset, sizeof asset);
    Open();
    EXPECT_EQ(Text(1, "Date cession", 1), "30/06/25");
    // Depreciated up to the day before the disposal: 1,200.00 × 20 % × 180 / 365 days of 2025 =
    // 118.36 after 120.99, leaving 960.65; sold 1,000.00, a gain of 39.35.
    EXPECT_EQ(Lines(1, "Valeur r\x8Es."), "960,65 / 118,36 / 120,99");
    EXPECT_EQ(Text(1, "Prix cession", 1), "1000,00");
    EXPECT_EQ(Text(1, "Plus-value", 1), "39,35");
}

TEST_F(UserImmosTest, TheFiscalYearEndAskedMovesEveryColumnAndAnUnreadableOneChangesNothing) {
    AddAsset("Ordinateur", 1200.0, MakeCPDate(1, 7, 2024));
    Open();
    // The expected answer must be queued before the command, which asks its question while it
    // runs.
    prompts.ExpectText("Veuillez entrer la date d'arr\xC3\xAAt des comptes :", "30/06/2024");
    module->ProcessCommand(immos_cmd::kFiscalYearEnd);
    const std::string titles = Titles();
    // An asset put into service on 1 July 2024 falls in the year that ends on 30 June 2025, so
    // that is the column to look for.
    EXPECT_NE(titles.find("Au 30/06/25"), std::string::npos) << titles;
    EXPECT_EQ(titles.find("Au 31/12/"), std::string::npos) << titles;
    // Past the last date the files hold.
    prompts.ExpectText(std::nullopt, "01/01/2099");
    module->ProcessCommand(immos_cmd::kFiscalYearEnd);
    EXPECT_EQ(Titles(), titles);

    // Stored when the module goes; every opening starts again from 31 December.
    SettingsRecorder recorder;
    // Added only now, so that the count covers what the module's end sends and nothing from the
    // commands above.
    group->AddListener(&recorder);
    view.reset();
    module->SetTableView(nullptr);
    module.reset();
    EXPECT_EQ(recorder.changes, 1);
    QLRUserImmosPrefs stored;
    group->GetImmosPrefs(stored);
    // The month is enough to tell the date entered, in June, from the usual one in December.
    EXPECT_EQ(GetCPDateMonth(stored.finExercice), 6);
    // The recorder is a local variable, so the group must drop it before the test returns.
    group->RemoveListener(&recorder);
    Open();
    EXPECT_NE(Titles().find("Au 31/12/24"), std::string::npos);
}

TEST_F(UserImmosTest, AnAssetsCommandsWantItsWholeLineAndDeletingAsksFirst) {
    AddAsset("Machine", 1200.0, MakeCPDate(1, 7, 2024));
    Open();
    // Starts as true, so the command must be actively refused while nothing is selected.
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(immos_cmd::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
    // Selecting the row's left entry takes the whole line, which the command needs to know its
    // asset.
    view->GetSelection()->SelectLeftEntry(1, 0);
    module->ValidateCommand(immos_cmd::kDelete, enabled, marked);
    EXPECT_TRUE(enabled);
    // Button 2 refuses and leaves the asset; button 1, further down, accepts.
    prompts.ExpectAlert("Supprimer l'immobilisation Machine ?", 2);
    module->ProcessCommand(immos_cmd::kDelete);
    EXPECT_EQ(group->GetImmobilisationsSet()->CountResources(), 1);
    prompts.ExpectAlert("Supprimer l'immobilisation Machine ?", 1);
    module->ProcessCommand(immos_cmd::kDelete);
    EXPECT_EQ(group->GetImmobilisationsSet()->CountResources(), 0);
    // The asset's row has gone at once, leaving the total.
    EXPECT_EQ(module->GetRows().CountEntries(), 1);
}

TEST_F(UserImmosTest, APictureOfThreeAssets) {
    AddAsset("Ordinateur portable", 1200.0, MakeCPDate(1, 7, 2024));
    // This asset differs from the first by its accented name, its start in an earlier year and its
    // half professional use; the next one is of the other type.
    AddAsset("Machine \x88 caf\x8E", 480.0, MakeCPDate(15, 3, 2023), 1, 50.0);
    AddAsset("V\x8Ehicule utilitaire", 18000.0, MakeCPDate(1, 1, 2022), 2);
    Open();
    host.Widget()->resize(1400, 400);
    // The view is given the host's new size so that the two match in the picture.
    view->ResizeTo(1400, 400, true);
    // Checks only that a picture was produced; how it looks is for a person to judge.
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "fixed-assets").empty());
}

}  // namespace
