#pragma once
// The group's quotes, delivery notes and invoices in the main window (3011, 3012): the documents
// list under a toolbar of document actions, its totals in the window's bottom bar, the
// "Factures" menu and its own "Édition". Shown, it lists what another display asked for (the
// sales, the dashboard), else the listing it had when it was left, else every document (also
// with the option key held); the most recent documents in sight.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <memory>

class CPPane;
class CPPopUpButton;
class CPViewToolbarView;
class QLRDisplayRegistry;
class QLRUserFacturesBottomView;
class QLRUserFacturesDisplayView;
class QLRUserFacturesView;

class QLRMainWindowGroupeFacturesDisplay : public QLRUserFactures,
                                           public QLRMainWindowGroupeDisplay_T<QLRUserFactures>,
                                           private QLRUserFacturesPopups,
                                           private QLRUserFacturesControls {
public:
    static constexpr std::int32_t kFacturesMenu = 6100;
    static constexpr std::int32_t kFacturesEdit = 6101;

    QLRMainWindowGroupeFacturesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRUserPreferences& group);
    // The totals bar, the corner and the list, then the toolbar.
    ~QLRMainWindowGroupeFacturesDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The pop-up filled with the group's currencies first: the module learns its group when it
    // opens, after the toolbar is built, and follows its changes of currencies from there.
    void RefreshDevise() override;
    // "Groupe", "Édition" from 6101, then "Factures".
    void Activate() override;
    void Deactivate() override;
    // A pending request, else the saved listing unless the option key is held, else everything;
    // then the list at its bottom.
    void RestoreLayout() override;
    // A pending request alone; else the saved listing with the kept scroll and selection, or
    // everything with the kept scroll.
    void RestoreDisplayState(QLRDisplayState& state) override;
    // The listing saved by the module, the scroll and selection kept.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    QLRUserFacturesView* GetListView() const { return mList; }
    QLRUserFacturesDisplayView* GetCornerView() const { return mCorner; }
    QLRUserFacturesBottomView* GetTotalsView() const { return mTotals; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    // The toolbar's control of that command; none when it has none.
    CPPane* GetToolbarControl(std::int32_t command) const;
    std::int32_t GetFacturesMenuRef() const { return mMenuRef; }

private:
    // ---- The module's pop-ups
    void ShowDevise(OSType code) override;
    void FillShowPopup(CPResourceSet* masks) override;
    void FillColorModePopup(std::uint8_t colorMode) override;
    void FillClientPopup(CPResourceSet* tiers) override;
    void ShowNoteState(bool) override {}
    void ShowEnclosureState(bool) override {}
    // ---- The commands' reading of the controls
    std::int16_t ReadPopupItem(std::int32_t command) override;
    OSType ReadCurrency() override;
    void GetSearchText(StringPtr text) override { text[0] = 0; }

    // The pending request, when there is one, is the listing; false without one.
    bool TakeRequest();
    // The saved listing is what the module opened on, when it had one.
    bool HasSavedListing() const { return mSavedListing; }
    CPPopUpButton* PopUpOf(std::int32_t command) const;

    CPViewToolbarView* mToolbar = nullptr;
    QLRUserFacturesView* mList = nullptr;
    QLRUserFacturesDisplayView* mCorner = nullptr;
    QLRUserFacturesBottomView* mTotals = nullptr;
    CPPopUpButton* mDevises = nullptr;
    CPPopUpButton* mShow = nullptr;
    CPPopUpButton* mClient = nullptr;
    CPPopUpButton* mColors = nullptr;
    CPPopUpButton* mNote = nullptr;
    CPPopUpButton* mEnclosure = nullptr;
    bool mSavedListing = false;
    std::int32_t mMenuRef = 0;
};

// 3011 and 3012 under the invoices' strip.
void RegisterGroupeFacturesDisplay(QLRDisplayRegistry& registry);
