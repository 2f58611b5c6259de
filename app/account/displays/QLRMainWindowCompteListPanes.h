#pragma once
// The account's list panes: each list editor of the account's records shown in the main window
// with a toolbar and its "Paramètres" and "Édition" menus. Ten of them split their area and show
// below the list the operations of the selected record; the five others show the list alone with
// its line count in the window's bottom bar. One members table holds what the panes differ in, so
// that a pane is one line of it and one class name.

#include "app/account/analyses/QLRCompteAffairesListes.h"
#include "app/account/analyses/QLRCompteRecordListes.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/group/QLRCompteListEditors.h"

#include <cstdint>
#include <memory>
#include <type_traits>

class CPDataViewerBottomView;
class CPDataViewerDisplayView;
class CPDataViewerHeaderView;
class CPDataViewerListView;
class CPGraphicEnv;
class CPResourceSet;
class QLRDetailFilter;
class QLRDisplayRegistry;

// What one list pane differs in.
struct QLRCompteListPaneMember {
    std::int16_t displayId;
    // Its 'MODD' record in the account.
    std::int16_t moduleId;
    CPResourceSet* (QLRCompte::*set)();
    const char* addTip;
    const char* deleteTip;
    const char* modifyTip;
    // The extra left button; none without an image.
    const char* extraImage;
    const char* extraTip;
    std::int32_t extraCommand;
    // Whether the operations of the selected record show below the list.
    bool withDetail;
    // The detail filter of a record of the set; none: the help stays below for every record.
    QLRDetailFilter* (*makeFilter)(QLRCompte& compte, std::int16_t id);
    // The category of a record, whose colour its row takes; none: the set's own record colour.
    std::uint16_t (*rowCategory)(CPResourceSet& set, std::int16_t id);
    // The toolbar's and the list's pane ids.
    std::uint32_t toolbarId;
    std::uint32_t listId;
};

namespace qlr_list_pane {
extern const QLRCompteListPaneMember kCategories;
extern const QLRCompteListPaneMember kAffectations;
extern const QLRCompteListPaneMember kChequiers;
extern const QLRCompteListPaneMember kModes;
extern const QLRCompteListPaneMember kOpAutos;
extern const QLRCompteListPaneMember kDestinations;
extern const QLRCompteListPaneMember kTitres;
extern const QLRCompteListPaneMember kAffaires;
extern const QLRCompteListPaneMember kTiers;
extern const QLRCompteListPaneMember kTauxTVA;
extern const QLRCompteListPaneMember kOpPreds;
extern const QLRCompteListPaneMember kSousOpPreds;
extern const QLRCompteListPaneMember kLibellesBancaires;
extern const QLRCompteListPaneMember kSelections;
extern const QLRCompteListPaneMember kDico;
}  // namespace qlr_list_pane

// The display side every list pane shares: views, toolbar, menus, the lower part that follows the
// selection, the layout kept in the account and the state kept in the main window. The list
// editor is the pane itself (QLRMainWindowCompteListPane_T); its commands come after the account
// display's and the lower part's.
class QLRMainWindowCompteListPane : public QLRMainWindowCompteDisplay_T<QLRDataViewer> {
public:
    static constexpr std::int32_t kParametresMenu = 9200;
    static constexpr std::int32_t kListEditDefinition = 9201;
    static constexpr std::int32_t kDetailMenu = 9000;
    static constexpr std::int16_t kLeastDivider = 50;
    static constexpr std::int16_t kHelpKind = 0;
    static constexpr std::int16_t kDetailKind = 1;

    QLRMainWindowCompteListPane(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                CPContainerView* container, QLRCompte& compte, QLRDataViewer& editor,
                                const QLRCompteListPaneMember& member);
    ~QLRMainWindowCompteListPane() override;

    // Add, delete, modify, sort and the extra button to the list editor; the default columns to
    // the list view.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The account's menus, "Édition" from 9201, then "Paramètres" titled with the set's title.
    void Activate() override;
    // "Édition" back to 130; "Paramètres", the lower part's menu, "Compte" and "Groupe" out.
    void Deactivate() override;
    // The divider and the lower part from the account's record.
    void RestoreLayout() override;
    // The same, then the list's scroll position and selected lines.
    void RestoreDisplayState(QLRDisplayState& state) override;
    // The record written (the defaults for a pane without lower part), the list's position and
    // selected lines kept.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // Kind 1: the selected record's operations; otherwise the help text.
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    void RebuildSubDisplay(std::int16_t mode, bool animate) override;
    // "Détail" leaves the menu bar while the lower part is hidden, and comes back with it.
    void SubViewDidCollapse() override;
    void SubViewDidExpand() override;

    // Closing is the main window's, which the list editor shares: the account display's route, the
    // lower part's, then the list editor's.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // The lower part after the list's selection: one line's record shows its operations.
    void FollowSelection();
    // The colour of a row (from 1) of a list whose rows take their category's; false: default.
    bool GetRowColor(std::int32_t row, RGBColor& color);
    // That colour given to the row's drawing; none leaves the default.
    void ApplyRowColor(CPGraphicEnv* env, std::int32_t row);

    const QLRCompteListPaneMember& GetMember() const { return mMember; }
    CPResourceSet* GetSet() const;
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPDataViewerListView* GetListView() const { return mListView; }
    CPDataViewerBottomView* GetBottomView() const { return mBottomView; }
    std::int16_t GetSelectedRecordID() const { return mSelectedID; }
    std::int32_t GetParametresMenuRef() const { return mParametresRef; }
    std::int32_t GetDetailMenuRef() const { return GetSubDisplayMenu(); }
    // How many times the lower part was made again.
    std::int32_t CountRebuilds() const { return mRebuilds; }

protected:
    using ListViewMaker = CPDataViewerListView* (*)(QLRDataViewer& editor, QLRUserPreferences* group,
                                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t top,
                                                     std::int32_t width, std::int32_t height,
                                                     std::uint32_t resizeFlags);
    // The views, the list editor opened on the main window, the help below.
    void BuildPane(ListViewMaker makeListView);
    // The editor takes its set's provider.
    virtual void BindEditor() = 0;
    // The editor's views go while the editor is still whole.
    void ClosePane();

private:
    CPWindow* GetOwnerWindow() const;
    void ApplyDisplayPrefs();
    void InstallDetailMenu();
    void RemoveDetailMenu();
    // The id of the record on the one selected line; 0 for none.
    std::int16_t SelectedRecordID();

    QLRDataViewer& mEditor;
    const QLRCompteListPaneMember& mMember;
    CPViewToolbarView* mToolbar = nullptr;
    CPDataViewerHeaderView* mHeaderView = nullptr;
    CPDataViewerListView* mListView = nullptr;
    CPDataViewerDisplayView* mDisplayView = nullptr;
    CPDataViewerBottomView* mBottomView = nullptr;
    std::int32_t mParametresRef = 0;
    std::int16_t mSelectedID = 0;
    std::int32_t mRebuilds = 0;
};

// A list pane: its list editor first, then the display. The editor's refresh follows the
// selection first; rows of the lists that name a category take its colour.
template <typename Editor, typename ListView>
class QLRMainWindowCompteListPane_T : public Editor, public QLRMainWindowCompteListPane {
public:
    QLRMainWindowCompteListPane_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRCompte& compte,
                                  const QLRCompteListPaneMember& member)
        : Editor(&compte),
          QLRMainWindowCompteListPane(owner, itemId, displayId, container, compte, static_cast<QLRDataViewer&>(*this),
                                      member) {
        BuildPane(&MakeListView);
    }
    ~QLRMainWindowCompteListPane_T() override { ClosePane(); }

    void BindEditor() override { Editor::SetData(); }
    void Refresh() override {
        FollowSelection();
        Editor::Refresh();
    }
    void PrepareRowDrawing(CPGraphicEnv* env, std::int32_t row) override {
        if (GetMember().rowCategory == nullptr) {
            Editor::PrepareRowDrawing(env, row);
            return;
        }
        ApplyRowColor(env, row);
    }

private:
    static CPDataViewerListView* MakeListView(QLRDataViewer& editor, QLRUserPreferences* group,
                                              CPPaneContainer* parent, std::uint32_t id, std::int32_t top,
                                              std::int32_t width, std::int32_t height, std::uint32_t resizeFlags) {
        if constexpr (std::is_base_of_v<QLRCompteRecordsListView, ListView>)
            return new ListView(group, &static_cast<Editor&>(editor), nullptr, parent, id, 0, top, width, height,
                                resizeFlags);
        else
            return new ListView(group, false, &editor, nullptr, parent, id, 0, top, width, height, resizeFlags);
    }
};

// Destinations that lead to one account file merged ("Réparer", 959): answered first on every
// route, as the display, as the list editor and as its command handler, always enabled; the other
// commands go the display's way on each route.
class QLRMainWindowCompteDestinationsDisplay
    : public QLRMainWindowCompteListPane_T<QLRCompteDestinationsListe, QLRCompteRecordsListView> {
public:
    static constexpr std::int32_t kRepairCommand = 959;

    QLRMainWindowCompteDestinationsDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRCompte& compte);

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
};

using QLRMainWindowCompteCategoriesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteCategoriesListe, QLRCompteCategoriesListView>;
using QLRMainWindowCompteAffectationsDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteAffectationsListe, QLRCompteAffectationsListView>;
using QLRMainWindowCompteChequiersDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteChequiersListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteModesDisplay = QLRMainWindowCompteListPane_T<QLRCompteModesListe, QLRCompteModesListView>;
using QLRMainWindowCompteOpAutomatiquesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteOpAutosListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteTitresDisplay = QLRMainWindowCompteListPane_T<QLRCompteTitresListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteAffairesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteAffairesListe, QLRCompteAffairesListView>;
using QLRMainWindowCompteTiersDisplay = QLRMainWindowCompteListPane_T<QLRCompteTiersListe, QLRCompteTiersListView>;
using QLRMainWindowCompteTauxTVADisplay =
    QLRMainWindowCompteListPane_T<QLRCompteTauxTVAListe, QLRCompteTauxTVAListView>;
using QLRMainWindowCompteOpPredefiniesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteOpPredsListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteSousOpPredefiniesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteSousOpPredsListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteLibellesBancairesDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteLibelleBancaireListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteSelectionsDisplay =
    QLRMainWindowCompteListPane_T<QLRCompteSelectionsListe, QLRCompteRecordsListView>;
using QLRMainWindowCompteDicoDisplay = QLRMainWindowCompteListPane_T<QLRCompteDicoListe, QLRCompteRecordsListView>;

// The fifteen panes under their display ids.
void RegisterCompteListPanes(QLRDisplayRegistry& registry);
