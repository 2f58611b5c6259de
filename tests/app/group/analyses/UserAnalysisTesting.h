#pragma once
// Helpers for the tests of the group's analyses over the three accounts (A in euros, B in dollars,
// C out of the balance): the stored settings of an analysis, a module shown in a table view (of a
// host, or of its own window), the amounts a cell's detail lists.

#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRDetailFilter.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/foundation/text/DateText.h"
#include "tests/app/account/analyses/AnalysisTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "platform/time/Clock.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace testing_user_analyses {

using namespace testing_three_comptes;
using testing_analyses::Cell;
using testing_analyses::Titles;

// The group's filters the cells and lists hand over, kept instead of shown.
class RecordingGroupOpener : public QLRCellDetailOpener {
public:
    RecordingGroupOpener() { SetCellDetailOpener(this); }
    ~RecordingGroupOpener() override { SetCellDetailOpener(nullptr); }
    void OpenGroupCellDetail(QLRUserPreferences&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

// The amounts a filter lists once filled, sorted, two decimals each, " " between them.
inline std::string Listed(QLRDetailFilter& filter) {
    testing_detail::RecordingLines lines(&filter);
    lines.Fill();
    std::vector<double> amounts;
    for (const std::string& call : lines.calls) {
        const std::size_t colon = call.find(':');
        if (colon != std::string::npos && call[0] != '-')
            amounts.push_back(std::atof(call.c_str() + colon + 1));
    }
    std::sort(amounts.begin(), amounts.end());
    std::string text;
    for (double amount : amounts) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", amount);
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    filter.DetachDetail();
    return text;
}

// A cell, the mode it is read in, and the amounts its detail lists (nullptr: no detail).
struct CellDetailCase {
    std::int16_t row, column, line;
    std::uint16_t mode;
    const char* listed;
};

// Each cell's detail, of the kind given (0: any), lists what the case says.
template <typename Module>
void ExpectCellDetails(Module& module, std::initializer_list<CellDetailCase> cases, std::int16_t kind = 0) {
    for (const CellDetailCase& c : cases) {
        module.SetDisplayMode(c.mode);
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(module.GetTable().GetCellObject(c.row, c.column, c.line, false)));
        const std::string where = std::to_string(c.row) + "," + std::to_string(c.column) + " line " +
                                  std::to_string(c.line) + " mode " + std::to_string(c.mode);
        if (c.listed == nullptr) {
            EXPECT_EQ(filter, nullptr) << where;
            continue;
        }
        ASSERT_NE(filter, nullptr) << where;
        if (kind != 0) {
            EXPECT_EQ(filter->GetKind(), kind) << where;
        }
        EXPECT_EQ(Listed(*filter), c.listed) << where;
    }
}

// The objective cell of the record's row asks "-1000*2" and keeps it; "abc", or a division by zero,
// beeps and keeps the objective as it was. `Record` starts with its objective.
template <typename Record, typename Module>
void ExpectObjectivePrompt(testing_prompts::ScriptedPrompts& prompts, Module& module, CPResourceSet& set,
                           std::int16_t id, std::int16_t objectifColumn) {
    const auto objectif = [&] {
        Record record;
        set.Get(id, &record, sizeof record);
        return record.objectif;
    };
    Str255 name{};
    set.GetName(id, name);
    const std::int16_t row = static_cast<std::int16_t>(set.IndexOf(id));
    prompts.ExpectText("Objectif mensuel pour " + testing_pstring::Bytes(name) + " (ex: -1000) ?", "-1000*2");
    EXPECT_EQ(module.GetTable().GetCellObject(row, objectifColumn, 1, true), nullptr);
    EXPECT_DOUBLE_EQ(objectif(), -2000.0);
    for (const char* bad : {"abc", "1/0"}) {
        prompts.ExpectText(std::nullopt, bad);
        module.GetTable().GetCellObject(row, objectifColumn, 1, true);
        EXPECT_DOUBLE_EQ(objectif(), -2000.0) << bad;
    }
    EXPECT_DOUBLE_EQ(Cell(module, row, objectifColumn), -2000.0);
}

// The list, its header view and its list view in a host, as a display builds them.
template <typename List, typename ListView>
struct UserListWindow {
    UserListWindow(QLRUserPreferences& group, int width = 700, int height = 300)
        : host(width, height), list(std::make_unique<List>(&group)) {
        header = std::make_unique<CPDataViewerHeaderView>(list.get(), nullptr, &host, 1,
                                                          PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, 0);
        view = std::make_unique<ListView>(&group, list.get(), nullptr, &host, 2, 0, 0, width, height, 0);
        list->SetData();
        list->Open(&host);
    }
    ~UserListWindow() {
        view.reset();
        header.reset();
        list.reset();
    }

    // The records of the set selected, in that order.
    void Select(std::initializer_list<std::int16_t> ids) {
        CPRecordIndexes indexes(5);
        for (std::int16_t id : ids)
            indexes.AddItem(static_cast<unsigned int>(list->GetListedSet()->IndexOf(id)));
        list->SetSelectedRows(indexes);
    }
    // The cell of the set's record, as the view shows it.
    std::string Text(std::int16_t id, std::int16_t column) {
        std::uint32_t row = 0;
        EXPECT_TRUE(list->FindRow(static_cast<unsigned int>(list->GetListedSet()->IndexOf(id)), row));
        Str255 text{};
        view->GetCellText(static_cast<std::int32_t>(row), column, text);
        return testing_pstring::Bytes(text);
    }

    testing_views::PaneHost host;
    std::unique_ptr<List> list;
    std::unique_ptr<CPDataViewerHeaderView> header;
    std::unique_ptr<ListView> view;
};

class UserAnalysisTest : public ThreeComptesTest<> {
public:
    UserAnalysisTest() { platform::EnsureApplication(); }

    // The period from the first of the first month to the 28th of the last, and the mode.
    template <typename Prefs>
    static void SetShown(Prefs& prefs, std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                         std::uint16_t mode, bool objectifs) {
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.showObjectifs = objectifs ? 1 : 0;
    }

    // An operation of the attribution month and year in the account's category and allocation.
    static std::uint32_t AddAt(QLRCompte& compte, double montant, const std::string& categorie,
                               const std::string& affectation, std::uint8_t status, std::uint16_t month,
                               std::uint16_t year) {
        Operation operation = Made(compte, montant, categorie, affectation, status);
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    // The module in a table view of that container; the caller deletes the view before the module.
    template <typename Module>
    static std::unique_ptr<QLRTableView> MakeView(Module& module, CPPaneContainer* parent, std::int32_t width,
                                                  std::int32_t height) {
        auto view = std::make_unique<QLRTableView>(module, module.GetTable(), &module.GetCorner(),
                                                   &module.GetColumns(), &module.GetRows(), parent, 1, 0, 0, width,
                                                   height);
        view->CreatePanes();
        module.SetTableView(view.get());
        return view;
    }
    // The module in a table view of the host, which the test keeps.
    template <typename Module>
    QLRTableView& ShowIn(Module& module) {
        views.push_back(MakeView(module, &host, 900, 300));
        return *views.back();
    }

    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

// The sample household "Famille Martin" (operations of 2025) copied and opened with every account,
// the clock at 15 June 2024, for the pictures.
class SampleHouseholdTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    SampleHouseholdTest() {
        platform::EnsureApplication();
        platform::SetClockOverride(1718445600);
    }
    QLRUserPreferences* OpenSample() {
        const std::filesystem::path sample = std::filesystem::path(QLR_BUILD_DATA) / "Exemples" / "Famille Martin";
        EXPECT_TRUE(std::filesystem::exists(sample));
        std::filesystem::copy(sample, temp / "Famille Martin", std::filesystem::copy_options::recursive);
        if (!app.OpenGroup(Spec("Famille Martin/Famille Martin.soc"), false))
            return nullptr;
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position)
            group->OpenCompte(position, false);
        return group;
    }
};

}  // namespace testing_user_analyses
