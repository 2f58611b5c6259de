#pragma once
// What an analysis module shares around its table: the settings it keeps (display mode, shown
// statuses, currency, extra columns, period), its table view, the mode, period and currency
// commands, and its printed pages. QLRAnalysisModule_T puts them on a module of any kind (an
// account's, the group's); the module is also the table's row source and fills the hooks.

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRTableView.h"
#include "app/account/analyses/table/QLRAnalysisModes.h"
#include "app/account/analyses/table/QLRAnalysisTable.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The commands every analysis takes (the display's toolbar sends them too): the period's, the
// display modes, the extra columns and the currency.
namespace qlr_analysis_command {
using namespace qlr_period_command;
constexpr std::int32_t kModeMontants = 9100;  // the standard modes 1 to 5: 9100 to 9104
constexpr std::int32_t kObjectifs = 9107;     // the extra columns: objectives, or averages
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_analysis_command

// Amounts without VAT ("HT") or with it ("TTC"), in the analyses that count them.
namespace qlr_vat_command {
constexpr std::int32_t kHT = 2107;
constexpr std::int32_t kTTC = 2108;
}  // namespace qlr_vat_command

// What the list commands do to records of the table: edit one, rename one, merge several into
// one, delete one.
enum class QLRRecordAction : std::uint8_t { kEdit, kRename, kMerge, kDelete };

// What an analysis asks of its module; a host display fills the hooks.
class QLRAnalysisHost {
public:
    virtual ~QLRAnalysisHost() = default;

    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}
    // The table view's selection changed.
    virtual void TableViewChanged() {}
    // The display's currency pop-up; none here.
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    // A printed page's title, and the text shown after it in brackets (left empty: none).
    virtual void GetPrintTitles(StringPtr title, StringPtr bracketed) = 0;
    // The choice of 2107 and 2108, for an analysis that counts amounts without or with VAT.
    virtual void ChooseVAT(bool) {}
    // A list command on records of a set of categories (else of allocations): the records chosen,
    // one but for a merge.
    virtual void ActOnRecords(QLRRecordAction, CPResourceSet&, bool, const CPArray_T<std::int16_t>&) {}
    // The preferences of the categories' (else the allocations') list.
    virtual void EditRecordsList(bool) {}
};

class QLRAnalysis {
public:
    // The list commands on the selected record: edit, rename and merge (delete is 15); they take
    // the first selected line when it is a record, or with `firstRecordLine` the first that is one.
    struct RecordCommandIds {
        std::int32_t edit = 0;
        std::int32_t rename = 0;
        std::int32_t merge = 0;
        bool firstRecordLine = false;
    };
    // A list whose records the table shows on its rows (else on its columns), with its
    // preferences and sort commands.
    struct RecordList {
        std::int32_t prefsCommand;
        std::int32_t sortCommand;
        CPResourceSet* set;
        bool categories;
        bool rows;
    };

    // The table, its corner and, for the months layouts, its column header.
    QLRAnalysis(QLRModule& module, QLRAnalysisHost& host, QLRAnalysisRowSource& source, const QLRAnalysisShape& shape,
                const QLRAnalysisModes& modes);
    // The module stops listening to the table view.
    ~QLRAnalysis();
    QLRAnalysis(const QLRAnalysis&) = delete;
    QLRAnalysis& operator=(const QLRAnalysis&) = delete;

    // The settings of a preferences record (the analyses' records share their first fields): a mode
    // outside the modes gives mode 1, a period of no month one month.
    template <typename Prefs>
    void ReadSettings(const Prefs& prefs, std::uint8_t Prefs::*extraColumns = &Prefs::showObjectifs);
    // The live settings into the record; the period too `withPeriod`.
    template <typename Prefs>
    void WriteSettings(Prefs& prefs, bool withPeriod, std::uint8_t Prefs::*extraColumns = &Prefs::showObjectifs) const;

    QLRModule& GetModule() const { return mModule; }
    const QLRAnalysisShape& GetShape() const { return mShape; }
    const QLRAnalysisModes& GetModes() const { return mModes; }
    QLRAnalysisTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    // The months layouts' column header; null for a second resource.
    QLRAnalysisColumns* GetMonthColumns() { return mMonthColumns.get(); }

    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    std::uint16_t GetDisplayMode() const { return mDisplayMode; }
    // Stored, the view's lines per cell, the table recomputed, the host told.
    void SetDisplayMode(std::uint16_t mode);
    bool GetShowExtraColumns() const { return mShowExtraColumns != 0; }
    void SetShowExtraColumns(bool shown);
    bool GetShowPrevu() const { return mShowPrevu != 0; }
    bool GetShowEngage() const { return mShowEngage != 0; }
    bool GetShowPointe() const { return mShowPointe != 0; }
    // Kept, the module's statuses broadcast ('MODU' 2), the table recomputed.
    void SetShowStatus(bool prevu, bool engage, bool pointe);
    // The analysis's own currency, 0 for none.
    OSType GetDevise() const { return mDevise; }
    // Kept, and the module's currency broadcast ('MODU' 1).
    void SetDevise(OSType code);
    // The currency chosen in the host's pop-up; the pop-up set to show one.
    OSType GetSelectedDevise();
    void UpdateDevisePopup(OSType devise);

    // The record commands work on the first list whose selection names a record.
    void SetRecordCommands(const RecordCommandIds& commands, std::vector<RecordList> lists);
    // The selected record of a list (by its place in SetRecordCommands), by the commands' rule.
    bool GetSelectedRecord(std::size_t list, std::int16_t& id);
    // Every selected line of the list that is one of its records.
    void GetSelectedRecords(std::size_t list, CPArray_T<std::int16_t>& ids);
    // Where the module keeps whether it counts amounts with VAT (none: no such choice).
    void SetVATFlag(const std::uint8_t* withVAT) { mWithVAT = withVAT; }

    QLRTableView* GetTableView() const { return mTableView; }
    // The module listens to the view (and no more to the former one).
    void SetTableView(QLRTableView* view);
    // After a change of the period: the column header (and the rows `rowsToo`) changed, the
    // table recomputed, the host told.
    void PeriodDone(bool rowsToo);
    // The period replaced, then as after a change of it.
    void SetPeriod(const CPMonthPeriod& period) {
        mPeriod = period;
        PeriodDone(false);
    }

    // The display modes, the period's commands, 9107 and 9200, HT and TTC, the record commands.
    // False for another command.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ProcessCommand(std::int32_t command);
    // 'TABV' 11 from the table view goes to the host; true when taken.
    bool TakeMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number);

    // The table view's pages between the header and footer bands, and one of them printed.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst);
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);

private:
    bool IsRecordCommand(std::int32_t command) const;
    // The first list whose selection names a record, and that record.
    bool ChooseRecord(std::size_t& list, std::int16_t& id);
    bool ValidateListCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ProcessListCommand(std::int32_t command);

    QLRModule& mModule;
    QLRAnalysisHost& mHost;
    QLRAnalysisShape mShape;
    const QLRAnalysisModes& mModes;
    OSType mDevise = 0;
    std::uint8_t mShowPrevu = 1;
    std::uint8_t mShowEngage = 1;
    std::uint8_t mShowPointe = 1;
    std::uint8_t mShowExtraColumns = 0;
    std::uint16_t mDisplayMode = 1;
    CPMonthPeriod mPeriod;
    QLRTableView* mTableView = nullptr;
    RecordCommandIds mRecordCommands;
    std::vector<RecordList> mRecordLists;
    const std::uint8_t* mWithVAT = nullptr;
    QLRAnalysisTable mTable;
    CPTableTopLeft mCorner;
    std::unique_ptr<QLRAnalysisColumns> mMonthColumns;
};

template <typename Prefs>
void QLRAnalysis::ReadSettings(const Prefs& prefs, std::uint8_t Prefs::*extraColumns) {
    mDevise = prefs.devise;
    mShowPrevu = prefs.showPrevu;
    mShowEngage = prefs.showEngage;
    mShowPointe = prefs.showPointe;
    mShowExtraColumns = prefs.*extraColumns;
    mDisplayMode = prefs.displayMode >= 1 && prefs.displayMode <= mModes.CountModes() ? prefs.displayMode : 1;
    mPeriod = CPMonthPeriod(prefs.period.begin, prefs.period.end);
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(1);
}

template <typename Prefs>
void QLRAnalysis::WriteSettings(Prefs& prefs, bool withPeriod, std::uint8_t Prefs::*extraColumns) const {
    prefs.devise = mDevise;
    prefs.showPrevu = mShowPrevu;
    prefs.showEngage = mShowEngage;
    prefs.showPointe = mShowPointe;
    prefs.*extraColumns = mShowExtraColumns;
    prefs.displayMode = mDisplayMode;
    if (withPeriod) {
        prefs.period.begin = mPeriod.GetStartDate();
        prefs.period.end = mPeriod.GetEndDate();
    }
}

// An analysis module over a module base (an account's module, the group's): the analysis, the
// module's operations that every analysis answers alike, and the row source and hooks the derived
// module fills. Commands go to the analysis, then to the table view, then to the base.
template <typename Base>
class QLRAnalysisModule_T : public Base, public QLRAnalysisHost, public QLRAnalysisRowSource {
public:
    template <typename... BaseArgs>
    QLRAnalysisModule_T(const QLRAnalysisShape& shape, const QLRAnalysisModes& modes, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), mAnalysis(*this, *this, *this, shape, modes) {}

    QLRAnalysis& GetAnalysis() { return mAnalysis; }
    const QLRAnalysis& GetAnalysis() const { return mAnalysis; }
    QLRAnalysisTable& GetTable() { return mAnalysis.GetTable(); }
    CPTableTopLeft& GetCorner() { return mAnalysis.GetCorner(); }
    // The headers the row source built (and the months' column header).
    CPTableHeader& GetColumns() { return *mAnalysis.GetTable().GetColumnHeader(); }
    CPTableHeader& GetRows() { return *mAnalysis.GetTable().GetRowHeader(); }
    const CPMonthPeriod& GetPeriod() const { return mAnalysis.GetPeriod(); }
    std::uint16_t GetDisplayMode() const { return mAnalysis.GetDisplayMode(); }
    void SetDisplayMode(std::uint16_t mode) { mAnalysis.SetDisplayMode(mode); }
    QLRTableView* GetTableView() const { return mAnalysis.GetTableView(); }
    virtual void SetTableView(QLRTableView* view) { mAnalysis.SetTableView(view); }
    virtual OSType GetSelectedDevise() { return mAnalysis.GetSelectedDevise(); }
    virtual void UpdateDevisePopup() { mAnalysis.UpdateDevisePopup(GetDevise()); }

    void SetShowStatus(bool prevu, bool engage, bool pointe) override {
        mAnalysis.SetShowStatus(prevu, engage, pointe);
    }
    bool GetShowPrevu() override { return mAnalysis.GetShowPrevu(); }
    bool GetShowEngage() override { return mAnalysis.GetShowEngage(); }
    bool GetShowPointe() override { return mAnalysis.GetShowPointe(); }
    void SetDevise(OSType code) override {
        mAnalysis.SetDevise(code);
        UpdateDevisePopup();
    }
    // The analysis's own currency, else the module's default one.
    OSType GetDevise() override {
        const OSType own = mAnalysis.GetDevise();
        return own != 0 ? own : GetDefaultDevise();
    }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (mAnalysis.ValidateCommand(command, enabled, marked))
            return true;
        if (QLRTableView* view = GetTableView(); view != nullptr && view->ValidateCommand(command, enabled, marked))
            return true;
        return Base::ValidateCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        if (mAnalysis.ProcessCommand(command))
            return true;
        if (QLRTableView* view = GetTableView(); view != nullptr && view->ProcessCommand(command))
            return true;
        return Base::ProcessCommand(command);
    }
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (!mAnalysis.TakeMessage(broadcaster, kind, number))
            Base::ListenToMessage(broadcaster, kind, number, parameter);
    }
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        mAnalysis.GetPageRange(pageRect, across, down, acrossFirst);
    }
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        mAnalysis.PrintPage(document, page, env, pageRect);
    }
    // The module's window title.
    void GetPrintTitles(StringPtr title, StringPtr) override {
        if (CPWindow* window = this->GetWindow(); window != nullptr)
            window->GetTitle(title);
    }

protected:
    // The currency shown while the analysis has none of its own.
    virtual OSType GetDefaultDevise() = 0;

private:
    QLRAnalysis mAnalysis;
};

// An analysis module whose settings are kept in one preferences record of its document (an
// account's, the group's): read at construction, and written back with the period when a
// registered module goes.
template <typename Base, typename Prefs>
class QLRAnalysisPrefs_T : public Base {
public:
    // How the record is read from its document and written back, and its extra columns' flag.
    struct PrefsStore {
        std::function<void(Prefs&)> read;
        std::function<void(const Prefs&)> write;
        std::uint8_t Prefs::*extraColumns;
    };

    template <typename... BaseArgs>
    QLRAnalysisPrefs_T(bool registered, PrefsStore store, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), mRegistered(registered), mStore(std::move(store)) {
        mStore.read(mPrefs);
        this->GetAnalysis().ReadSettings(mPrefs, mStore.extraColumns);
    }
    ~QLRAnalysisPrefs_T() override {
        if (!mRegistered)
            return;
        Prefs prefs = mPrefs;
        this->GetAnalysis().WriteSettings(prefs, true, mStore.extraColumns);
        mStore.write(prefs);
    }

    bool IsRegistered() const { return mRegistered; }
    // The settings as read at construction, with the live mode, statuses, extra columns and
    // currency, and the module's own fields.
    void GetPrefs(Prefs& prefs) const {
        prefs = mPrefs;
        this->GetAnalysis().WriteSettings(prefs, false, mStore.extraColumns);
    }

protected:
    // The module's own fields are kept here; the analysis keeps the shared ones.
    Prefs mPrefs;

private:
    bool mRegistered;
    PrefsStore mStore;
};
