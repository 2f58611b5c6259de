#pragma once
// The group's schedule: the planned and committed operations of the accounts ticked for it
// (their `echeancier` flag) that pass their alert thresholds, and the days on which their forecast
// balances cross their balance thresholds, kept current as the accounts change, shown in a month
// calendar and, on request, written into the desktop's calendar named after the group.
//
// An account that is not open gives the schedule the group stored for it; an account changed
// becomes stale and its items are made again just before the calendar draws.

#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPArray.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>
#include <vector>

class CPResourceSet;
class QLRUserEcheancierView;

// An account of the schedule, and whether its items must be made again.
struct QLREcheancierCompteInfos {
    std::uint16_t compteID = 0;
    std::uint8_t stale = 0;
};

namespace qlr_echeancier {
constexpr std::uint8_t kOperation = 1;
constexpr std::uint8_t kCrossing = 2;
// The line offset of an item that did not fit in its day.
constexpr std::uint16_t kHidden = 65535;
constexpr std::int32_t kSynchronizeCommand = 4310;
constexpr std::int32_t kAutoSynchronizeCommand = 4311;
}  // namespace qlr_echeancier

class QLRUserEcheancier : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 9;
    static constexpr std::int16_t kModuleID = 1029;

    // The group's own schedule when `main`.
    QLRUserEcheancier(QLRUserPreferences& group, bool main);
    // Writes the calendar first when the group asks for automatic synchronisation.
    ~QLRUserEcheancier() override;

    // The same code as the budget's.
    OSType GetModuleKind() override { return FourCC("eBud"); }

    // Opened; in a window of its own, titled and shown.
    virtual void OpenModule(CPWindow* window);
    // "<group> (Echéancier) - <month> <year>" of the month the calendar shows.
    virtual void UpdateTitle();
    // After the calendar moved to another month: the title follows it.
    virtual void PeriodChanged() { UpdateTitle(); }
    // One page: the month between the module's header and footer bands.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void BeginRebuild() override;
    // Every ticked account's items, opening those without a stored schedule.
    void Rebuild() override;
    void AttachCompte(QLRCompte&) override {}
    void CompteOpened(QLRCompte& compte) override;
    // Its items stay.
    void CompteClosing(QLRCompte& compte) override;

    // The account's items, from the open account, else from the group's stored schedule, else,
    // when `open`, from the account opened for it.
    void AddCompteItems(std::uint16_t compteID, bool open);
    void RemoveCompteItems(std::uint16_t compteID);
    // No longer followed: its items and its entry go.
    void RemoveCompte(std::uint16_t compteID);
    void MarkCompteStale(QLRCompte& compte);
    // Each stale account's items made again (without opening).
    void RefreshStaleComptes();
    // Crossings before operations, then by day, then the larger magnitude, then account and id.
    static int CompareItems(const QLRUserEcheancierItem& a, const QLRUserEcheancierItem& b);
    // The same, each item's day key (CPDateSortKey without the time) given.
    static int CompareItemsOnDays(const QLRUserEcheancierItem& a, std::int64_t dayA, const QLRUserEcheancierItem& b,
                                  std::int64_t dayB);
    // What the item tells ("Recette prévue"...), `today` deciding whether a planned date passed;
    // empty for an item of no kind.
    static void GetItemText(const QLRUserEcheancierItem& item, CPDate today, StringPtr text);
    // The day the item shows on: today for a planned operation whose date passed.
    static CPDate GetShownDate(const QLRUserEcheancierItem& item, CPDate today);
    // The same as a day key (CPDateSortKey without the time), from the keys of the item's date and
    // of today.
    static std::int64_t GetShownDay(const QLRUserEcheancierItem& item, std::int64_t itemDay, std::int64_t today);
    // The group's calendar emptied and filled with the items; stops quietly without a calendar.
    void SynchronizeCalendar();
    void ToggleSynchronize();
    bool IsSynchronized();

    // The account's name, empty when the group lacks it.
    void GetCompteName(std::uint16_t compteID, StringPtr name);
    // The calendar event's notes, lines ending in CR.
    void GetItemNotes(const QLRUserEcheancierItem& item, CPDate today, StringPtr notes);

    CPArray_T<QLRUserEcheancierItem>& GetItems() { return mItems; }
    const std::vector<QLREcheancierCompteInfos>& GetCompteInfos() const { return mInfos; }
    QLRUserEcheancierView* GetView() const { return mView; }
    void SetView(QLRUserEcheancierView* view) { mView = view; }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLREcheancierCompteInfos* FindInfos(std::uint16_t compteID);
    // The items in their places among those listed.
    void InsertItems(std::vector<QLRUserEcheancierItem> added);
    void Redraw();

    bool mMain;
    bool mOwnWindow = false;
    QLRUserEcheancierView* mView = nullptr;
    CPArray_T<QLRUserEcheancierItem> mItems{5};
    std::vector<QLREcheancierCompteInfos> mInfos;
};

// The stored schedule of the account in the group's set ('CEVT'): false when there is none or its
// header is not of version 1. A record whose count says more items than its bytes hold gives the
// whole items it holds.
bool ReadStoredEcheancier(CPResourceSet& set, std::int16_t compteID, CPArray_T<QLRUserEcheancierItem>& items);

// The group's name: its file's name without the extension.
void GetUserGroupName(QLRUserPreferences& group, StringPtr name);
