#pragma once
// The group's settings lists edited in the main window: currencies, payment modes, colours (the
// list alone, its line count in the window's bottom bar), categories, budget items, allocations,
// business cases and the receipts and expenses categories (the list above, below it the operations of the
// selected record in all the group's accounts, or a help text). Each display is its list module
// and the display at once; one members table holds what they differ in, so that a display is one
// line of it and one class name.

#include "app/business/cases/QLRUserAffairesListe.h"
#include "app/group/QLRUserColorsListe.h"
#include "app/group/QLRUserDevisesListe.h"
#include "app/group/QLRUserListViews.h"
#include "app/group/QLRUserModesListe.h"
#include "app/business/vat/QLRUserDeclarationsTVAListe.h"
#include "app/business/vat/QLRUserTauxTVAListe.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "app/group/analyses/budget/QLRUserPostesListe.h"
#include "app/group/displays/QLRMainWindowGroupeListeDisplay.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPDataViewerBottomView;
class CPDataViewerDisplayView;
class CPDataViewerHeaderView;
class CPDataViewerListView;
class QLRDetailFilter;
class QLRDisplayRegistry;
class QLRUserDataViewer;

// What one list display differs in.
struct QLRGroupeListMember {
    // Its 'MODD' record in the group; 0: the list alone, which keeps none.
    std::int16_t prefsNumber;
    // The title of the set's menu (9200); none: no set menu.
    const char* menuTitle;
    // The "Édition" definition while it is current.
    std::int32_t editDefinition;
    // Add, delete and modify; none: "Présentation d'origine" alone.
    const char* addTip;
    const char* deleteTip;
    const char* modifyTip;
    bool sortButton;
    // One more left button; none without an image.
    const char* extraImage;
    const char* extraTip;
    std::int32_t extraCommand;
    // The pane ids of the toolbar, the list and "Présentation d'origine".
    std::uint32_t toolbarId;
    std::uint32_t listId;
    std::uint32_t defaultColumnsId;
    // The lower pane's help, lines parted by '\r'.
    const char* help;
    // The detail filter of a record; none: the list alone.
    QLRDetailFilter* (*makeFilter)(QLRUserPreferences& group, std::int16_t id);
    // The lower pane follows exactly one selected row; otherwise the first of several.
    bool exactlyOne;
    // The list's share of the height above the lower pane, in thirds.
    std::int16_t listThirds = 1;
    // The operations below with their running balance ("Solde").
    bool showBalance = true;
    // A text push button after the left buttons (120 wide), its command, and the display that
    // command shows for the first selected record; none without a title.
    const char* pushTitle = nullptr;
    std::int32_t pushCommand = 0;
    std::int16_t pushDisplay = 0;
    // A list without a lower pane counts its lines in the window's bottom bar, unless not.
    bool counter = true;
};

namespace qlr_groupe_list {
extern const QLRGroupeListMember kDevises;
extern const QLRGroupeListMember kModes;
extern const QLRGroupeListMember kColors;
extern const QLRGroupeListMember kCategories;
extern const QLRGroupeListMember kPostes;
extern const QLRGroupeListMember kAffectations;
extern const QLRGroupeListMember kAffaires;
extern const QLRGroupeListMember kRecettes;
extern const QLRGroupeListMember kDepenses;
extern const QLRGroupeListMember kTauxTVA;
extern const QLRGroupeListMember kFamilles;
extern const QLRGroupeListMember kDeclarationsTVA;
}  // namespace qlr_groupe_list

// The display side every list display shares: views, toolbar, menus, the lower pane that follows
// the selection, the split kept in the group and the list's state kept in the main window. The
// list module is the display itself (QLRMainWindowGroupeListEditor_T).
class QLRMainWindowGroupeListEditor : public QLRMainWindowGroupeListeDisplay {
public:
    static constexpr std::int32_t kSetMenu = 9200;
    static constexpr std::int16_t kHelpMode = 0;
    static constexpr std::int16_t kDetailMode = 1;
    static constexpr std::int16_t kLeastDivider = 50;

    QLRMainWindowGroupeListEditor(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRUserPreferences& group,
                                  CPCommandHandler* moduleHandler, QLRUserDataViewer& list,
                                  const QLRGroupeListMember& member);
    ~QLRMainWindowGroupeListEditor() override;

    // Add, delete, modify, sort and the extra button to the display; the default columns to the
    // list view.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Groupe", "Édition" refilled, then the set's menu under the set's name.
    void Activate() override;
    // "Édition" back to 130; the set's menu and "Groupe" out.
    void Deactivate() override;
    // The list alone keeps nothing in the group.
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // Mode 1: the shown record's operations; any other: the member's help.
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    void RebuildSubDisplay(std::int16_t mode, bool animate) override;

    // The lower pane after the list's selection: the selected record's operations, made again
    // only for another record; else the help, whose shown record is none.
    void FollowSelection();
    // The record on the first selected row; 0 for none.
    std::int16_t FirstSelectedRecord();
    // The records the shown record gathers (a budget line's or a family's categories).
    std::vector<std::int16_t> ShownRecordMembers();
    // After a choice of categories: the lower pane lists the shown record's operations again when
    // its categories changed.
    void FollowChosenMembers(const std::vector<std::int16_t>& before);

    const QLRGroupeListMember& GetMember() const { return mMember; }
    bool HasDetail() const { return mMember.makeFilter != nullptr; }
    CPResourceSet* GetSet() const;
    CPDataViewerListView* GetListView() const { return mListView; }
    CPDataViewerDisplayView* GetCornerView() const { return mDisplayView; }
    CPDataViewerBottomView* GetBottomView() const { return mBottomView; }
    std::int16_t GetShownRecord() const { return mShownRecord; }
    std::int32_t GetSetMenuRef() const { return mSetMenuRef; }
    // How many times the lower pane was made.
    std::int32_t CountRebuilds() const { return mRebuilds; }

protected:
    using ListViewMaker = CPDataViewerListView* (*)(QLRUserDataViewer& list, CPPaneContainer* parent,
                                                     std::uint32_t id, const PaneRect& frame);
    // The views, the list opened on the main window, the help below.
    void BuildDisplay(ListViewMaker makeListView);
    // The list's views go while the list is still whole.
    void CloseDisplay();
    // The list takes its set's provider.
    virtual void BindList() = 0;

private:
    // The record on the row the lower pane follows; 0 for none.
    std::int16_t FollowedRecord();
    void ApplySplit();

    QLRUserDataViewer& mList;
    const QLRGroupeListMember& mMember;
    CPDataViewerHeaderView* mHeaderView = nullptr;
    CPDataViewerListView* mListView = nullptr;
    CPDataViewerDisplayView* mDisplayView = nullptr;
    CPDataViewerBottomView* mBottomView = nullptr;
    std::int32_t mSetMenuRef = 0;
    std::int16_t mShownRecord = 0;
    std::int32_t mRebuilds = 0;
};

// A list display: its module first, then the display. The module's refresh follows the selection
// first.
template <typename List, typename ListView>
class QLRMainWindowGroupeListEditor_T : public List,
                                        public QLRMainWindowGroupeDisplay_T<List, QLRMainWindowGroupeListEditor> {
public:
    QLRMainWindowGroupeListEditor_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRUserPreferences& group,
                                    const QLRGroupeListMember& member)
        : List(&group),
          QLRMainWindowGroupeDisplay_T<List, QLRMainWindowGroupeListEditor>(
              this, owner, itemId, displayId, container, group, static_cast<List*>(this),
              static_cast<QLRUserDataViewer&>(*this), member) {
        this->BuildDisplay(&MakeListView);
    }
    ~QLRMainWindowGroupeListEditor_T() override { this->CloseDisplay(); }

    void BindList() override { List::SetData(); }

    void Refresh() override {
        this->FollowSelection();
        List::Refresh();
    }
    void ChooseCategories(std::int32_t command) override {
        const std::vector<std::int16_t> before = this->ShownRecordMembers();
        List::ChooseCategories(command);
        this->FollowChosenMembers(before);
    }
    // Closing is the main window's, whose window the list shares.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        return command != cp_window::kCloseCommand && Display::ValidateCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        return command != cp_window::kCloseCommand && Display::ProcessCommand(command);
    }

private:
    using Display = QLRMainWindowGroupeDisplay_T<List, QLRMainWindowGroupeListEditor>;

private:
    static CPDataViewerListView* MakeListView(QLRUserDataViewer& list, CPPaneContainer* parent, std::uint32_t id,
                                              const PaneRect& frame) {
        return new ListView(list.GetUserPreferences(), &list, nullptr, parent, id, frame.left, frame.top,
                            frame.right - frame.left, frame.bottom - frame.top,
                            pane_resize::kWidth | pane_resize::kHeight);
    }
};

// The currency list has no list view of its own: the plain one, lines in the group's listing look.
class QLRUserDevisesListView : public CPDataViewerListView {
public:
    QLRUserDevisesListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                           CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
};

using QLRMainWindowGroupeDevisesDisplay = QLRMainWindowGroupeListEditor_T<QLRUserDevisesListe, QLRUserDevisesListView>;
using QLRMainWindowGroupeModesDisplay = QLRMainWindowGroupeListEditor_T<QLRUserModesListe, QLRUserModesListView>;
using QLRMainWindowGroupeColorsDisplay = QLRMainWindowGroupeListEditor_T<QLRUserColorsListe, QLRUserColorsListView>;
using QLRMainWindowGroupeCategoriesDisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserListeAllCategories, QLRUserCategoriesListView>;
using QLRMainWindowGroupePostesDisplay = QLRMainWindowGroupeListEditor_T<QLRUserPostesListe, QLRUserPostesListView>;
using QLRMainWindowGroupeTauxTVADisplay = QLRMainWindowGroupeListEditor_T<QLRUserTauxTVAListe, QLRUserTauxTVAListView>;
using QLRMainWindowGroupeFamillesDisplay = QLRMainWindowGroupeListEditor_T<QLRUserFamillesListe, QLRUserFamillesListView>;
using QLRMainWindowGroupeDeclarationsTVADisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserDeclarationsTVAListe, QLRUserTauxTVAListView>;
using QLRMainWindowGroupeAffectationsDisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserAffectationsListe, QLRUserAffectationsListView>;
// The business cases, the operations of the one selected below.
using QLRMainWindowGroupeAffairesDisplay = QLRMainWindowGroupeListEditor_T<QLRUserAffairesListe, QLRUserAffairesListView>;
using QLRMainWindowGroupeRecettesDisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserListeRecettes, QLRUserCategoriesListView>;
using QLRMainWindowGroupeDepensesDisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserListeDepenses, QLRUserCategoriesListView>;

// The list displays under their ids: 1902, 1907, 1908, 1903 (also 3101 and 3112), 1905 (also
// 3113), 3071, 3061, 3081 and 3091.
void RegisterGroupeListEditors(QLRDisplayRegistry& registry);
