#pragma once
// An account's bank statements, rebuilt from its reconciled operations: a statement is a run of
// operations, in reconciliation-date order, that carry the same statement number. One table line
// a statement, a column per payment mode shown apart, a PDF copy per statement beside the account
// file, and an undoable renaming of a statement's number.

#include "app/account/QLRCompteAction.h"
#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRTableView.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <vector>

class CPDayKeyMemo;
class CPFileSpec;
class CPPopUpButton;
class QLRCompteReleves;

namespace qlr_releves_command {
constexpr std::int32_t kRename = 3801;
constexpr std::int32_t kModes = 3802;
constexpr std::int32_t kPdfPopUp = 3803;
constexpr std::int32_t kAttachPdf = 3804;
constexpr std::int32_t kRevealPdf = 3805;
constexpr std::int32_t kOpenPdf = 3806;
constexpr std::int32_t kDeletePdf = 3807;
constexpr std::int32_t kPdfFolder = 3808;
constexpr std::int32_t kReleves = 1103;
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_releves_command

// Column numbers of the table; the modes shown apart follow the last.
namespace qlr_releves_column {
constexpr std::int16_t kDebut = 1;
constexpr std::int16_t kFin = 2;
constexpr std::int16_t kSoldeInitial = 3;
constexpr std::int16_t kSoldeFinal = 4;
constexpr std::int16_t kDebit = 5;
constexpr std::int16_t kCredit = 6;
constexpr std::int16_t kTotal = 7;
constexpr std::int16_t kPdf = 8;
}  // namespace qlr_releves_column

// One reconciled operation. Its fields lie with no padding between them: a rebuild keeps one for
// each reconciled operation of the account, in memory it touches for the first time.
struct QLRReleveOpItem {
    CPDate date = 0;
    // The calendar day of the date (year, month, day as decimal digits), worked out once: a sort
    // compares it many times.
    std::int32_t day = 0;
    double montant = 0.0;
    std::int16_t mode = 0;
    unsigned char numero[6]{};
};

struct QLRReleveItem {
    unsigned char numero[6]{};
    CPDate debut = 0;
    CPDate fin = 0;
    double soldeInitial = 0.0;
    double soldeFinal = 0.0;
    double debit = 0.0;
    double credit = 0.0;
    std::uint64_t nombre = 0;
};

// The statements' own order: reconciliation day, number, amount; the mode keeps equal items apart.
int CompareReleveOps(const QLRReleveOpItem& a, const QLRReleveOpItem& b, std::uint32_t, void*);

// Sorts the lines exactly as the array's own sort with CompareReleveOps does, lines it holds equal
// included. Each line's key is worked out once as plain integers, and the keys are put in order a
// byte at a time, least significant first, without comparing lines; that order stands when the
// lines the sort holds equal are alike in every field, since their order then shows nowhere.
// Otherwise, or when a statement number is more than plain ASCII, the array's own quicksort runs
// on a copy of the lines. Its room is kept from one sort to the next.
class QLRReleveOpSorter {
public:
    void Sort(CPArray_T<QLRReleveOpItem>& items);

private:
    // 24 bytes: a rebuild touches two of them a line for the first time.
    struct Key {
        // A plain number's five bytes padded with zeros, first byte highest, then the mode's two
        // bytes turned so that unsigned order is signed order. The number sorts before the
        // amount and the mode after it: each byte is sorted on in its own turn.
        std::uint64_t numberAndMode = 0;
        // The amount's bits turned so that unsigned order is numeric order, a NaN after all.
        std::uint64_t amount = 0;
        // The day turned so that unsigned order is signed order.
        std::uint32_t day = 0;
        // The line's place before the sort, from 0.
        std::uint32_t index = 0;
    };
    // False when a number has no plain key.
    bool MakeKeys(const CPArray_T<QLRReleveOpItem>& items);
    void SortByBytes();
    template <typename Byte>
    void SortOnByte(Byte byte);
    bool EqualLinesAlike(const CPArray_T<QLRReleveOpItem>& items) const;
    void SortByComparison(CPArray_T<QLRReleveOpItem>& items);

    std::vector<Key> mKeys;
    std::vector<Key> mSpare;
    std::vector<std::uint32_t> mOrder;
    std::vector<QLRReleveOpItem> mCopy;
};

// What one statement paid with one mode shown apart.
struct QLRReleveSepareItem {
    std::uint32_t releve = 0;
    std::uint16_t mode = 0;
    double montant = 0.0;
};

// The account's payment modes whose statement shows them apart.
class QLRCompteRelevesSeparesModes : public CPSubResourceSet_T<Mode> {
public:
    explicit QLRCompteRelevesSeparesModes(CPResourceSet* modes) : CPSubResourceSet_T<Mode>(modes) {}
    bool Filter(ConstStringPtr, const Mode& record) override { return record.releveSepare != 0; }
};

class QLRCompteRelevesTable : public CPTable, public CPListener {
public:
    QLRCompteRelevesTable(QLRCompte& compte, QLRCompteReleves& module);
    ~QLRCompteRelevesTable() override;

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    void PrepareRow(std::int16_t row) override;
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    // The dates and the PDF flag are texts.
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                     RGBColor& color, std::uint8_t& style, std::uint8_t& justification) override;
    // The detail filter of a cell (owned by the caller), or none.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteReleves& mModule;
    QLRTableBuffer mBuffer;
    QLRReleveItem mRow;
    std::int16_t mRowIndex = 0;
    OSType mDevise = 0;
};

class QLRCompteRelevesColumns : public CPTableHeader {
public:
    QLRCompteRelevesColumns(CPTable& table, QLRCompteReleves& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    // A gap before the balances, the movements, the total and the modes.
    bool IsDividerEntry(std::int16_t entry) override;

private:
    QLRCompteReleves& mModule;
};

class QLRCompteRelevesRows : public CPTableHeader {
public:
    QLRCompteRelevesRows(CPTable& table, QLRCompteReleves& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRCompteReleves& mModule;
};

class QLRCompteReleves : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1019;
    static constexpr std::int16_t kNumberLength = 5;

    QLRCompteReleves(QLRCompte& compte, bool main);
    // The main module gives its preferences back to the account.
    ~QLRCompteReleves() override;

    // Attaches (a window of its own without one) and feeds every operation once.
    virtual void Open(CPWindow* window);
    // The statements, built first when out of date.
    virtual std::int16_t CountReleves();
    virtual bool GetReleve(std::int16_t index, QLRReleveItem& item);
    virtual std::int16_t CountSepareModes();
    virtual void GetSepareModeName(std::int16_t n, StringPtr name);
    virtual std::int16_t GetSepareModeId(std::int16_t n);
    virtual bool GetSepareAmount(std::int16_t releve, std::int16_t n, double& amount);
    virtual void AddReleveOperation(const Operation& operation);
    virtual void RemoveReleveOperation(const Operation& operation);
    virtual void BuildReleves();

    // The statement's PDF file: true when it exists; false without a folder or a number.
    virtual bool GetPdfFile(const QLRReleveItem& item, CPFileSpec& file);
    virtual bool HasPdf(const QLRReleveItem& item);
    // Copies the source into the folder (made when missing); an existing file stays.
    virtual bool AttachPdf(const QLRReleveItem& item, const CPFileSpec& source);
    virtual void OpenPdf(const QLRReleveItem& item);
    virtual void RevealPdf(const QLRReleveItem& item);
    // False when there is no file, the new name has none or the renaming fails.
    virtual bool RenamePdf(const QLRReleveItem& item, ConstStringPtr numero);
    virtual void DeletePdf(const QLRReleveItem& item);
    virtual void OpenPdfFolder();

    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    // The pane's pop-ups; none here.
    virtual CPPopUpButton* GetDevisesPopUp() { return nullptr; }
    virtual CPPopUpButton* GetPdfPopUp() { return nullptr; }
    virtual OSType GetChosenDevise();
    virtual void UpdateDevisesPopUp();
    // The item chosen in the PDF pull-down, which goes back to its title.
    virtual std::int16_t GetPdfPopUpChoice();
    virtual void TableSelectionChanged() {}
    virtual void DoPdfPopUp();
    virtual void ChoosePdf();
    virtual void RevealSelectedPdf();
    virtual void OpenSelectedPdf();
    virtual void DeleteSelectedPdf();
    virtual void EditModes();
    virtual void RenameReleve();
    bool GetSelectedReleve(QLRReleveItem& item);
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetDevise(OSType code) override;
    // The chosen currency, else the account's.
    OSType GetDevise() override;
    OSType GetModuleKind() override { return FourCC("eRel"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // The operation items are made again from the account.
    void Rebuild() override;
    void Reset() override;

    QLRCompteRelevesTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteRelevesColumns& GetColumns() { return mColumns; }
    QLRCompteRelevesRows& GetRows() { return mRows; }
    CPResourceSet& GetSeparesModes() { return mSeparesModes; }
    std::uint32_t CountOperationItems() const { return mItems.GetCount(); }

protected:
    void OperationAdded(std::uint32_t position, const Operation& operation) override;
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override;
    void OperationDeleted(std::uint32_t position, const Operation& operation) override;

private:
    // After a change of time zone, every item's day worked out again and the items sorted anew.
    void FollowTimeZone();

    QLRCompteRelevesSeparesModes mSeparesModes;
    CPArray_T<QLRReleveOpItem> mItems{5};
    // Each rebuild sorts them all again.
    QLRReleveOpSorter mSorter;
    CPArray_T<QLRReleveItem> mReleves{5};
    CPArray_T<QLRReleveSepareItem> mSepares{5};
    // The time zone the items' days were worked out in.
    std::uint64_t mItemsZone = 0;
    bool mMain;
    bool mOutOfDate = true;
    bool mFeeding = false;
    // While a rebuild feeds the items: the day keys of the dates already met.
    CPDayKeyMemo* mFeedingDays = nullptr;
    QLRCompteRelevesTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteRelevesColumns mColumns;
    QLRCompteRelevesRows mRows;
    QLRTableView* mTableView = nullptr;
    QLRCompteRelevesPrefs mPrefs;
};

// The renaming of one statement: the number of its operations (those within its dates) and its
// PDF file's name, undone and redone together.
class QLRCompteRelevesSetAction : public QLRCompteAction {
public:
    QLRCompteRelevesSetAction(QLRCompte& compte, QLRCompteReleves& module, const QLRReleveItem& releve,
                              ConstStringPtr numero);

    // Every operation is checked against the lock first: one locked refuses the whole renaming.
    bool Do() override;
    bool Undo() override;
    bool Redo() override;

private:
    // The PDF file of the kept statement renamed after the other number, then the numbers swapped.
    void SwapNumbers();

    QLRCompteReleves& mModule;
    QLRReleveItem mReleve;
    unsigned char mOther[6]{};
};
