#pragma once
// A group module whose result is a grid of amounts (rows by months) with a period, shown by a
// table display with a lower pane: what the display tests and the benchmark show.

#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/QLRUserModule.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "app/shell/QLRTexts.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <string>

namespace testing_group_displays {

// Entries named after a prefix and their number.
class GridHeader : public CPTableHeader {
public:
    GridHeader(CPTable& table, bool isRowHeader, std::int32_t count, const char* prefix)
        : CPTableHeader(table, isRowHeader), mCount(count), mPrefix(prefix) {}
    std::int32_t CountOwnEntries() override { return mCount; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) override {
        CopyPString(text, MacRomanText((mPrefix + std::to_string(entry)).c_str()).GetPtr(), 255);
        style = 0;
    }

private:
    std::int32_t mCount;
    std::string mPrefix;
};

// Amounts of a grid: row r, month c.
class GridTable : public CPTable {
public:
    explicit GridTable(QLRUserPreferences& group) : mGroup(&group) {}
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t, RGBColor&, std::uint8_t&,
                       std::uint8_t&) override {
        return 100.0 * row + 10.0 * column;
    }
    // A cell's operations: every account of the balance module.
    void* GetCellObject(std::int16_t, std::int16_t, std::int16_t, bool) override {
        return new QLRUserModuleDetailFilter(*mGroup, 5, false, false, 7, 0, 0);
    }

private:
    QLRUserPreferences* mGroup;
};

// The parts made before the module.
struct GridParts {
    GridParts(QLRUserPreferences& group, std::int16_t rows, std::int16_t months)
        : table(group), rowHeader(table, true, rows, "Ligne "), columnHeader(table, false, months, "Mois ") {}
    GridTable table;
    GridHeader rowHeader;
    GridHeader columnHeader;
};

// A group module whose result is the grid, with the hooks of an analysis module.
class GridModule : private GridParts, public QLRUserModule {
public:
    static constexpr std::int16_t kModuleID = 1034;

    GridModule(QLRUserPreferences& group, std::int16_t rows = 3, std::int16_t months = 3,
               std::int16_t moduleId = kModuleID)
        : GridParts(group, rows, months), QLRUserModule(group, 5, moduleId), mPeriod(1, 2024, months, 2024) {}
    ~GridModule() override { SetTableView(nullptr); }

    OSType GetModuleKind() override { return FourCC("tGrd"); }
    virtual void PeriodChanged() { ++periodChanges; }
    virtual void TableViewChanged() {}
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    void SetTableView(QLRTableView* view) {
        if (mView != nullptr)
            mView->RemoveListener(this);
        mView = view;
        if (mView != nullptr)
            mView->AddListener(this);
    }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (&broadcaster == static_cast<CPBroadcaster*>(mView) && kind == cp_table_view_message::kKind) {
            if (number == cp_table_view_message::kSelectionChanged)
                TableViewChanged();
            return;
        }
        QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
    }
    // The keys the display hands over.
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t) override {
        keys += static_cast<char>(character);
        return true;
    }
    CPTable& GetTable() { return table; }
    CPTableHeader& GetRows() { return rowHeader; }
    CPTableHeader& GetColumns() { return columnHeader; }

    int periodChanges = 0;
    std::string keys;

private:
    QLRTableView* mView = nullptr;
    CPMonthPeriod mPeriod;
};

// The grid under its toolbar (a period label, a currency pop-up) with the lower pane below.
class GridDisplay : public QLRMainWindowGroupeTableWithSubViewDisplay_T<GridModule> {
public:
    GridDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                QLRUserPreferences& group, std::int16_t rows = 3, std::int16_t months = 3)
        : QLRMainWindowGroupeTableWithSubViewDisplay_T<GridModule>(owner, itemId, displayId, container, group, group,
                                                                   rows, months) {
        CPContainerView* upper = MakeUpperPane();
        PaneRect bounds;
        upper->GetContentBounds(bounds);
        const std::int16_t width = static_cast<std::int16_t>(bounds.right - bounds.left);
        auto* toolbar = new CPViewToolbarView(nullptr, upper, 2, 0, 0, width, 32, pane_resize::kWidth, 0);
        SetToolbar(toolbar);
        GridModule* module = this;
        auto* label =
            new CPMainWindowPeriodStaticText(CPPeriod(), module, nullptr, toolbar, 0, 0, 0, 260, 26, 0, nullptr);
        toolbar->AddStaticText(label, view_toolbar_kind::kLeft);
        SetPeriodControls(nullptr, label);
        auto* devises = new QLRDevisesPopUpButton(module, module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr,
                                                  toolbar, 0, 0, 0, 150, 26, 0);
        toolbar->AddPopUpButton(devises, view_toolbar_kind::kRight);
        SetDevisesPopUp(devises);
        MakeTableView(GetTable(), nullptr, &GetColumns(), &GetRows(), upper,
                      PaneRect{32, 0, bounds.bottom, width}, this);
        Open(GetOwnerWindow());
        SetSubViewMode();
    }
};

}  // namespace testing_group_displays
