#pragma once
// The group's accounts list: one row per account file of the group under a heading for each
// section of the chosen order (by type, currency, owner or bank; one section named after the
// group by default), the whole group's total last. From here accounts are added to the group,
// removed from it, opened, closed, shown in the file manager and inspected, and whole groups and
// bank statement files imported and exported. One per group; its views follow its rows.

#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/AccountRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPFileSpec;
class CPPopUpButton;
class QLRUserComptesBottomView;
class QLRUserComptesDisplayView;
class QLRUserComptesHeader;
class QLRUserComptesHeaderView;
class QLRUserComptesListView;
class QLRUserComptesTopView;

// A row: an account (its id in the group's account set, under its section's text), a heading
// (id 0, the section's text) or the total (id 0, no text).
struct QLRUserComptesItem {
    unsigned char text[256];
    std::uint16_t compteID;

    QLRUserComptesItem() : text{0}, compteID(0) {}
    bool IsCompte() const { return compteID != 0; }
    bool IsHeading() const { return compteID == 0 && text[0] != 0; }
    bool IsTotal() const { return compteID == 0 && text[0] == 0; }
};

// 'CPTS' 1: the list's font or its size changed.
namespace qlr_cpts_message {
constexpr OSType kKind = FourCC("CPTS");
constexpr std::int32_t kFontChanged = 1;
}  // namespace qlr_cpts_message

namespace qlr_comptes_command {
constexpr std::int32_t kSave = 5;
constexpr std::int32_t kSaveAs = 6;
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kClear = 15;
constexpr std::int32_t kImport = 500;
constexpr std::int32_t kExport = 501;
constexpr std::int32_t kAddExisting = 2000;
constexpr std::int32_t kInfo = 2001;
constexpr std::int32_t kReveal = 2003;
constexpr std::int32_t kOpen = 2005;
constexpr std::int32_t kClose = 2006;
constexpr std::int32_t kRemove = 2007;
constexpr std::int32_t kSendSoldes = 2025;
constexpr std::int32_t kComptesList = 2028;
constexpr std::int32_t kShopOrders = 2031;
constexpr std::int32_t kFirstSort = 2200;
constexpr std::int32_t kLastSort = 2204;
constexpr std::int32_t kSortPopup = 3022;
constexpr std::int32_t kInfoControl = 3023;
constexpr std::int32_t kRepair = 3032;
constexpr std::int32_t kDevisePopup = 9200;
constexpr std::int32_t kGroupName = 9310;
}  // namespace qlr_comptes_command

class QLRUserComptes : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 2;
    static constexpr std::int16_t kModuleID = 1014;
    // The sort orders: default, type, currency, owner, bank.
    static constexpr std::uint8_t kSortDefault = 0;
    static constexpr std::uint8_t kSortType = 1;
    static constexpr std::uint8_t kSortDevise = 2;
    static constexpr std::uint8_t kSortOwner = 3;
    static constexpr std::uint8_t kSortBank = 4;

    // The group's accounts module, its preferences read from the group, with its column header.
    explicit QLRUserComptes(QLRUserPreferences& group);
    // The preferences back into the group.
    ~QLRUserComptes() override;

    OSType GetModuleKind() override { return FourCC("eGrp"); }

    // Opened; in a window of its own, titled with the group's name and shown; the stored order.
    virtual void OpenModule(CPWindow* window);
    virtual void SetSortOrder(std::uint8_t order);
    std::uint8_t GetSortOrder() const { return mPrefs.sortOrder; }

    // The list's currency, kept in the preferences.
    void SetDevise(OSType code) override;
    OSType GetDevise() override;

    void BeginRebuild() override;
    // The rows in the order's sections, a heading before each, the total last.
    void Rebuild() override;
    void AttachCompte(QLRCompte& compte) override;
    void CompteOpened(QLRCompte& compte) override;
    void CompteClosing(QLRCompte& compte) override;

    // The heading of the account's section in the current order.
    void GetSectionText(const UserCompte& record, StringPtr text);
    // -1, 0 or 1 by the current order's key, then by the accounts' places in the group.
    int CompareItems(std::uint16_t a, std::uint16_t b);

    virtual void Import();
    virtual void Export();
    virtual void CopySelection();
    virtual void AddExistingCompte();
    virtual void RemoveSelected(bool confirmed);
    virtual void ShowSelectedInfo();
    virtual void OpenSelected(bool repair);
    virtual void CloseSelected();
    virtual void RevealSelected();
    virtual void SendSoldes();
    virtual void ImportShopOrders();
    // The controls of a display that shows the module: the currency pop-up (9200), the sort
    // pull-down (3022) and the actions pull-down (3023); none of a window of its own.
    virtual CPPopUpButton* GetDevisesMenuControl() { return nullptr; }
    virtual CPPopUpButton* GetSortMenuControl() { return nullptr; }
    virtual CPPopUpButton* GetActionsMenuControl() { return nullptr; }
    // The actions pull-down's items serve accounts only: enabled while a selected row is one.
    void ListSelectionChanged();
    // Return or Enter open, Backspace removes.
    virtual bool HandleKey(unsigned char character);
    // The keys a display hands the module.
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override;
    // The list's pages between the module's header band (title and date) and its footer.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The accounts the selected rows stand for, in list order: a heading for its section's
    // accounts and the total for all of them when `withHeadings`; each once.
    std::vector<std::uint16_t> GetSelectedComptes(bool withHeadings);
    bool SelectionHasCompte();
    std::vector<QLRUserComptesItem> GetSelectedItems();

    void SetFont(std::int16_t font);
    void SetFontByName(ConstStringPtr name);
    void SetFontSize(std::int16_t size);
    std::int16_t GetFont() const { return mFont; }
    std::int16_t GetFontSize() const { return mFontSize; }

    CPBroadcastArray_T<QLRUserComptesItem>& GetItems() { return mItems; }
    QLRUserComptesItem GetItem(std::uint32_t index);
    QLRUserComptesHeader& GetHeader() { return *mHeader; }

    QLRUserComptesTopView* GetTopView() const { return mTopView; }
    void SetTopView(QLRUserComptesTopView* view) { mTopView = view; }
    QLRUserComptesHeaderView* GetHeaderView() const { return mHeaderView; }
    void SetHeaderView(QLRUserComptesHeaderView* view) { mHeaderView = view; }
    QLRUserComptesDisplayView* GetDisplayView() const { return mDisplayView; }
    void SetDisplayView(QLRUserComptesDisplayView* view) { mDisplayView = view; }
    QLRUserComptesListView* GetListView() const { return mListView; }
    void SetListView(QLRUserComptesListView* view) { mListView = view; }
    QLRUserComptesBottomView* GetBottomView() const { return mBottomView; }
    void SetBottomView(QLRUserComptesBottomView* view) { mBottomView = view; }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    bool ReadRecord(std::uint16_t compteID, UserCompte& record, std::int32_t* position = nullptr);
    void ImportQif(const CPFileSpec& file);
    void ClearAndRebuild();
    // Whether the account's row stands under another heading than its entry now gives.
    bool LeftItsSection(std::int16_t compteID);
    // What a display's control chose: 3022 a sort order, 3023 an account action, 9200 a currency.
    void TakeControlChoice(std::int32_t command);

    QLRUserComptesTopView* mTopView = nullptr;
    std::unique_ptr<QLRUserComptesHeader> mHeader;
    QLRUserComptesHeaderView* mHeaderView = nullptr;
    QLRUserComptesDisplayView* mDisplayView = nullptr;
    QLRUserComptesListView* mListView = nullptr;
    QLRUserComptesBottomView* mBottomView = nullptr;
    CPBroadcastArray_T<QLRUserComptesItem> mItems{5};
    QLRUserComptesPrefs mPrefs;
    std::int16_t mFont = 0;
    std::int16_t mFontSize = 12;
};
