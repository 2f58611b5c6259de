#pragma once
// The group's list of quotes, delivery notes and invoices: which documents are listed (all of
// them, a selection mask, a one-shot quick filter or a text search), in which order, their totals,
// the list kept in step with the group's document changes, remembered from one opening of the
// group to the next, grouped by the first sort key, and printed. A row is a document's position
// in the group's store; headers are read from the group at each use, never cached.
//
// The list has no drawing of its own: the display that shows it supplies its pop-ups and its
// list view through the two small interfaces below, and the printed rows come from a row drawer.

#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/QLRFacturesSelMask.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CPFormattedStream;
class CPGraphicEnv;
class CPImExStructure;
class CPPrintDoc;
class CPPrintPage;
class CPResourceSet;

// 'FACS' messages of the invoice list.
namespace qlr_facs_message {
constexpr OSType kKind = FourCC("FACS");
constexpr std::int32_t kSortChanged = 1;     // the module's QLRUserFacturesPrefs
constexpr std::int32_t kDisplayChanged = 2;  // the module's QLRUserFacturesPrefs
constexpr std::int32_t kPrintChanged = 3;    // the module's QLRUserFacturesPrefs
constexpr std::int32_t kRefresh = 5;         // null
}  // namespace qlr_facs_message

// The pop-ups the list's display owns: the module fills them and shows its state in them.
class QLRUserFacturesPopups {
public:
    virtual ~QLRUserFacturesPopups() = default;
    virtual void ShowDevise(OSType code) = 0;
    // The group's saved masks, for "Montrer".
    virtual void FillShowPopup(CPResourceSet* masks) = 0;
    virtual void FillColorModePopup(std::uint8_t colorMode) = 0;
    virtual void FillClientPopup(CPResourceSet* tiers) = 0;
    virtual void ShowNoteState(bool hasNote) = 0;
    virtual void ShowEnclosureState(bool hasEnclosure) = 0;
};

class QLRFacturesRowDrawer;

// The list view as the module sees it; rows are 1-based indexes of the module's rows.
class QLRUserFacturesViewLink {
public:
    virtual ~QLRUserFacturesViewLink() = default;
    virtual std::vector<std::uint32_t> GetSelectedRows() = 0;
    virtual void SetSelectedRows(const std::vector<std::uint32_t>& rows) = 0;
    // Selects that row alone and scrolls it into sight.
    virtual void SelectRow(std::uint32_t row) = 0;
    virtual void Refresh() = 0;
    virtual void SetRowHeight(std::int16_t height) = 0;
    // What draws the printed pages' column header and rows in the list's own columns; none leaves
    // them to the plain drawer.
    virtual QLRFacturesRowDrawer* GetRowDrawer() { return nullptr; }
};

class QLRUserFactures;

// The list's commands, keys and panes as a library above this one carries them out; a module
// without one answers no command of its own.
class QLRUserFacturesCommandPart {
public:
    virtual ~QLRUserFacturesCommandPart() = default;
    virtual bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) = 0;
    virtual bool ProcessCommand(std::int32_t command) = 0;
    // A key typed in the list (its character and modifier word); true when handled.
    virtual bool HandleListEvent(unsigned char character, std::uint16_t modifiers) = 0;
};

// What every new list is given as its command part (none: nothing).
using QLRFacturesCommandPartMaker = std::unique_ptr<QLRUserFacturesCommandPart> (*)(QLRUserFactures& module);
void SetFacturesCommandPartMaker(QLRFacturesCommandPartMaker maker);

// Draws the list's column header and rows on a printed page.
class QLRFacturesRowDrawer {
public:
    virtual ~QLRFacturesRowDrawer() = default;
    virtual std::int16_t GetHeaderHeight() = 0;
    virtual std::int16_t GetLineHeight() = 0;
    virtual void DrawHeader(CPGraphicEnv& env, const Rect& band) = 0;
    // Rows first to last (1-based, inclusive), one every `rowHeight` from the body's top.
    virtual void DrawRows(CPGraphicEnv& env, const Rect& body, std::uint32_t first, std::uint32_t last,
                          std::int16_t rowHeight) = 0;
    // The pages were cut anew: what was worked out for the pages before goes.
    virtual void PagesCut() {}
};

// The cells' texts in fixed columns: date, number, label, client, HT and TTC; a group row shows
// its label. What prints when no list view draws its own columns.
class QLRFacturesPlainRowDrawer : public QLRFacturesRowDrawer {
public:
    explicit QLRFacturesPlainRowDrawer(QLRUserFactures& module) : mModule(module) {}
    std::int16_t GetHeaderHeight() override { return 16; }
    std::int16_t GetLineHeight() override;
    void DrawHeader(CPGraphicEnv& env, const Rect& band) override;
    void DrawRows(CPGraphicEnv& env, const Rect& body, std::uint32_t first, std::uint32_t last,
                  std::int16_t rowHeight) override;

private:
    QLRUserFactures& mModule;
};

// A one-shot quick filter; zeros pass everything.
struct QLRFacturesQuickFilter {
    // 0 all, 1 quotes, 2 delivery notes, 3 invoices.
    std::uint8_t kind = 0;
    std::uint8_t unsettledOnly = 0;
    std::uint8_t overdueOnly = 0;
    std::uint8_t quoteOrigin = 0;
    std::int16_t article = 0;
    std::int16_t client = 0;
    // Periods by accounting month (`mois`) rather than by the document's date.
    std::uint8_t byAccountingMonth = 0;
    std::uint16_t yearFrom = 0;
    std::uint16_t monthFrom = 0;
    std::uint16_t yearTo = 0;
    std::uint16_t monthTo = 0;
};

// One printed page of the list.
struct FacturesPageInfos {
    std::uint16_t firstRow = 0;
    std::uint16_t lastRow = 0;
    std::uint16_t rowHeight = 0;
    // 0 the page is full, 1 the first sort key's group changed, 2 the second's.
    std::uint16_t breakKind = 0;
    double broughtHT = 0;
    double broughtTVA = 0;
    double endHT = 0;
    double endTVA = 0;
};

// The list's totals over its document rows.
struct QLRFacturesTotals {
    std::uint64_t count = 0;
    double totalHT = 0;
    double totalTVA = 0;
    double totalTTC = 0;
    std::uint64_t unsettledCount = 0;
    double unsettledBalance = 0;
};

class QLRUserFactures : public QLRUserModule {
public:
    static constexpr std::int16_t kModuleID = 19;
    static constexpr std::int16_t kWindowPositionID = 1027;
    static constexpr OSType kModuleKind = FourCC("eFac");
    // Record 1060 of the group's settings, the saved list.
    static constexpr std::int16_t kSavedListID = 1060;

    // On the group's invoicing preferences; the main list is the one the group points to.
    QLRUserFactures(QLRUserPreferences& group, bool main);
    // Saves the list; the main list gives the preferences back to the group.
    ~QLRUserFactures() override;

    OSType GetModuleKind() override { return kModuleKind; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override;
    void SetPopups(QLRUserFacturesPopups* popups) { mPopups = popups; }
    void SetViewLink(QLRUserFacturesViewLink* view) { mView = view; }
    QLRUserFacturesViewLink* GetViewLink() const { return mView; }
    // The part made by the maker when the list was built; replacing it deletes the former one.
    void SetCommandPart(std::unique_ptr<QLRUserFacturesCommandPart> part);
    QLRUserFacturesCommandPart* GetCommandPart() const { return mCommandPart.get(); }
    // The command part's first, then the group module's.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleListEvent(unsigned char character, std::uint16_t modifiers);
    // None: the view's, else the plain drawer.
    void SetRowDrawer(QLRFacturesRowDrawer* drawer) { mRowDrawer = drawer; }

    // Loads the saved list, opens and rebuilds (or takes the saved rows back), follows the saved
    // masks and the third parties, fills the pop-ups; its own window when none is given.
    void Open(CPWindow* window) override;
    void BeginRebuild() override;
    void Rebuild() override;
    void FactureAdded(std::uint32_t position, const Facture& facture) override;
    void FactureChanged(std::uint32_t position, const Facture& former, const Facture& current) override;
    void FactureRemoved(std::uint32_t position, const Facture& facture) override;
    void DocumentAdded(std::uint32_t position, const FactureHeader& header);
    void DocumentChanged(std::uint32_t position, const FactureHeader& former, const FactureHeader& current);
    void DocumentRemoved(std::uint32_t position, const FactureHeader& header);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // For scripts, 'Fact': the listed documents, by their 1-based place among the document rows.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;

    // ---- Rows
    CPBroadcastArray_T<FacturesDataItem>& GetRows() { return mRows; }
    std::uint32_t CountRows() const { return mRows.GetCount(); }
    // A bad index throws CPException code 7.
    void GetRow(std::uint32_t index, FacturesDataItem& row) const;
    void SetRow(std::uint32_t index, const FacturesDataItem& row);
    // The document rows in order: header, position and 1-based row; false at the end.
    bool FirstListedDocument(FactureHeader& header, std::uint32_t& position, std::uint32_t& row);
    bool NextListedDocument(FactureHeader& header, std::uint32_t& position, std::uint32_t& row);
    bool FindDocumentRow(std::uint32_t position, std::uint32_t& index) const;
    bool SelectDocument(std::uint32_t position);
    void EnsureListed(std::uint32_t position);
    void RemoveFromList(std::uint32_t position);

    // ---- What is listed
    void ShowAll();
    bool IsShowingAll() const { return mShowAll != 0; }
    void SetMask(const QLRFacturesSelMask& mask);
    bool ApplySavedMask(std::int16_t id);
    // True when the list follows the mask rather than showing all.
    bool GetMask(QLRFacturesSelMask& mask);
    void SetQuickFilter(const QLRFacturesQuickFilter& filter);
    // At most 32 characters; an empty text shows all.
    void SetSearchText(ConstStringPtr text);

    // ---- Order and display
    void SetSort(std::uint16_t key1, bool ascending1, std::uint16_t key2, bool ascending2);
    void GetSort(std::uint16_t& key1, bool& ascending1, std::uint16_t& key2, bool& ascending2) const;
    void SetColorMode(std::uint8_t mode);
    void SetPrintOptions(bool break1, bool break2, std::uint16_t font, std::uint16_t size);
    void SetListFont(std::uint16_t font);
    void SetListFontByName(ConstStringPtr name);
    void SetListFontSize(std::uint16_t size);
    std::uint16_t GetListFont() const { return mListFont; }
    std::uint16_t GetListFontSize() const { return mListFontSize; }
    const QLRUserFacturesPrefs& GetFacturesPrefs() const { return mPrefs; }
    // Copies the record and hands it to the group ('USER' 16).
    void SetFacturesPrefs(const QLRUserFacturesPrefs& prefs);
    // 'FACS' 5: the selection or the commands' state changed.
    void SelectionChanged() { NotifyDisplayChanged(); }
    // The view's selected rows, in its order; none without a view.
    std::vector<FacturesDataItem> GetSelectedItems() { return SelectedItems(); }
    void CommandStatusChanged() { NotifyDisplayChanged(); }

    // Each selected document read whole and written through the group: its fields in the
    // columns' order, then its lines when the columns count them.
    void WriteSelectedDocuments(CPImExStructure& fields, CPFormattedStream& writer);

    // ---- Totals
    const QLRFacturesTotals& GetTotals() const { return mTotals; }
    // The selected rows, with the sums of their documents (a group row counts with nothing).
    std::uint32_t GetSelectionTotals(double& totalHT, double& totalTTC);

    // ---- Find: a mask stepped through the listed documents; the beep when nothing follows.
    void SetFindMask(const QLRFacturesSelMask& mask);
    bool HasFindMask() const { return mFindMaskSet != 0; }
    void GetFindMask(QLRFacturesSelMask& mask) const { QLRFacturesSelMask::Copy(mask, mFindMask); }
    // From the row after `start` (the first document when negative).
    bool FindNext(std::int32_t start);

    // ---- The saved list, record 1060 "Sélection des factures", written by the group's totals.
    void LoadSavedList();
    void SaveSavedList();
    void StoreListInTotals();
    // False when the totals hold no saved rows not yet taken back.
    bool RestoreListFromTotals();

    // ---- Groups under the first sort key. Switching on builds them, off removes them; the
    // former state is answered and the same state again changes nothing.
    bool SetGrouped(bool on);
    bool IsGrouped() const { return mPrefs.regroupement != 0; }
    void BuildGroups();
    void RemoveGroups();
    // On a group row only: expanding needs it collapsed, collapsing with `remember` expanded.
    void ExpandGroup(std::uint32_t index, bool remember);
    void CollapseGroup(std::uint32_t index, bool remember);
    // Without remembering, before the list is saved.
    void ExpandAllGroups();
    // The saved groups' flags remembered, and those saved collapsed collapsed again.
    void ApplyGroupStates();
    bool FindGroupRow(std::uint32_t position, std::uint32_t& index) const;
    // Empty for a document row.
    void GetGroupLabel(const FacturesDataItem& row, StringPtr text);
    // Zeros for a document row.
    void GetGroupTotals(std::uint32_t index, double& totalHT, double& totalTVA, double& totalTTC);
    // Keys of numbers, texts, notes, enclosures and amounts group nothing.
    static bool KeyGroups(std::uint16_t key);
    // Dates by their period against today, the other keys by their field.
    static bool SameGroup(std::uint16_t key, const FactureHeader& a, const FactureHeader& b);

    // ---- Printing: the rows cut into pages, each with the bands, the column header and the
    // running totals. An empty list has no page, so nothing to print: its print commands are off.
    bool CanPrint() override { return CountRows() > 0; }
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    std::uint16_t Paginate(const Rect& pageRect);
    void PrintListPage(CPGraphicEnv& env, const Rect& pageRect, std::uint32_t number);
    const CPArray_T<FacturesPageInfos>& GetPages() const { return mPages; }

    // The order of two rows under the module's sort keys.
    int CompareRows(const FacturesDataItem& a, const FacturesDataItem& b) const;

    // Opens the account of the group's entry of that id when asked; false without one.
    bool OpenDocumentAccount(std::int16_t compteID, bool openWhenClosed, QLRCompte*& compte);

protected:
    void NotifyDisplayChanged();
    void Broadcast(std::int32_t number, void* parameter) { BroadcastMessage(qlr_facs_message::kKind, number, parameter); }

private:
    // A listing's headers by position, each read once as its document is inserted.
    using HeaderCache = std::unordered_map<std::uint32_t, FactureHeader>;
    struct SortContext {
        QLRUserServices* group;
        QLRUserPreferences* prefs;
        std::uint16_t key1, key2;
        bool ascending1, ascending2;
        // None: each comparison reads its two documents.
        HeaderCache* headers = nullptr;
    };
    static int CompareWith(const SortContext& context, const FacturesDataItem& a, const FacturesDataItem& b);
    static int CompareHeaders(const SortContext& context, const FactureHeader& a, const FactureHeader& b);
    static int CompareItems(const FacturesDataItem& key, const FacturesDataItem& item, std::uint32_t, void* context);
    SortContext MakeSortContext(HeaderCache* headers = nullptr) const;
    void InsertDocument(CPArray_T<FacturesDataItem>& rows, std::uint32_t position, const SortContext& context);
    void InsertDocumentRow(std::uint32_t position);
    void ReplaceRows(const CPArray_T<FacturesDataItem>& rows);
    void RunQuickFilter();
    void RunSearch();
    bool PassesQuickFilter(std::uint32_t position, const FactureHeader& header);
    void ComputeTotals();
    void AddToTotals(const FactureHeader& header, int sign);
    // Removes every row of the position; true when one was there.
    bool RemoveDocumentRows(std::uint32_t position, const FactureHeader& header);
    bool IsLiveDocument(std::uint32_t position) const;
    void SavePrefs();
    struct PageLayout {
        Rect header, footer, columns, totals, body;
        std::int16_t rowHeight;
        int rowsPerPage;
    };
    QLRFacturesRowDrawer& RowDrawer();
    PageLayout MakePageLayout(const Rect& page);
    void DrawPageTotals(CPGraphicEnv& env, const Rect& box, const FacturesPageInfos& page);
    // The view's selected rows, in its order.
    std::vector<FacturesDataItem> SelectedItems();
    void RestoreSelection(const std::vector<FacturesDataItem>& items);
    void StoreGroupState(std::uint32_t position, bool expanded);
    void FillPopups();

    bool mMain;
    CPBroadcastArray_T<FacturesDataItem> mRows;
    CPArray_T<FacturesDataItem> mHidden{5};
    CPArray_T<QLRFacturesGroupPref> mGroupStates{5};
    std::uint8_t mShowAll = 1;
    QLRFacturesSelMask mMask;
    std::uint16_t mListFont = 0;
    std::uint16_t mListFontSize = 12;
    QLRFacturesTotals mTotals;
    QLRFacturesSelMask mFindMask;
    std::uint8_t mFindMaskSet = 0;
    std::uint8_t mSearchPending = 0;
    unsigned char mSearchText[33] = {};
    QLRFacturesQuickFilter mQuickFilter;
    std::uint8_t mQuickFilterPending = 0;
    CPArray_T<FacturesPageInfos> mPages{5};
    QLRUserFacturesPrefs mPrefs;
    QLRUserFacturesPopups* mPopups = nullptr;
    QLRUserFacturesViewLink* mView = nullptr;
    QLRFacturesRowDrawer* mRowDrawer = nullptr;
    std::unique_ptr<QLRFacturesPlainRowDrawer> mPlainDrawer;
    std::unique_ptr<QLRUserFacturesCommandPart> mCommandPart;
    CPResourceSet* mFollowedMasks = nullptr;
    CPResourceSet* mFollowedTiers = nullptr;
};

// The account operation of a document kept in step after a change: made, changed in place, or
// deleted and made again; payments recorded; then the document's files renamed or deleted and
// the client's history updated. The document's link, balance and settled flag change in place;
// the caller writes it to the group afterwards.
struct FactureSummary;
void SyncFactureOperation(QLRUserFactures& module, const FactureSummary& before, Facture& facture, bool isNew);
