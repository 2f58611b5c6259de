#pragma once
// A group list (a record viewer over one of the group's sets) shown in the main window: one object
// that is the list M and the display. The display keeps the list's first visible line and its
// selected rows between showings. The variant with a lower pane lists under the list the
// operations of the record on the single selected row, gathered from all the group's accounts, or
// a help text, and keeps its split in the group under the display's preferences number.
//
// M is a QLRUserDataViewer; the display class builds M, its panes and list view (SetListPanes),
// opens the list, supplies MakeDetailFilter when it has a lower pane, and ends its construction
// with the help in the lower pane (RebuildSubDisplay(0, false)).

#include "app/group/displays/QLRMainWindowGroupeDisplay.h"
#include "framework/lists/CPDataViewerResourceProvider.h"

#include <cstdint>
#include <memory>
#include <utility>

class CPDataViewer;
class CPListView;
class CPResourceSet;
class CPViewToolbarView;
class QLRDetailFilter;

class QLRMainWindowGroupeListeDisplay : public QLRMainWindowGroupeDisplay {
public:
    QLRMainWindowGroupeListeDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRUserPreferences& group,
                                    CPCommandHandler* moduleHandler, std::int16_t prefsNumber);
    // The toolbar, the list's two other panes, then its list view.
    ~QLRMainWindowGroupeListeDisplay() override;

    // Nothing: a list shown anew starts at its top, unselected.
    void RestoreLayout() override;
    // The list scrolled to the kept first line, the kept rows selected.
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    // The panes the display class built for the list; the display deletes them.
    void SetToolbar(CPViewToolbarView* toolbar) { mToolbar = toolbar; }
    void SetListPanes(CPListView* listView, CPPane* firstPane, CPPane* secondPane);
    void SetDisplayMenu(std::int32_t ref) { mDisplayMenu = ref; }

    CPListView* GetListPane() const { return mListView; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    std::int32_t GetDisplayMenu() const { return mDisplayMenu; }
    std::int16_t GetPrefsNumber() const { return mPrefsNumber; }

protected:
    void DeleteListPanes();
    void RestoreList(const QLRDisplayState& state);
    void SaveList(QLRDisplayState& state);

private:
    CPViewToolbarView* mToolbar = nullptr;
    std::int32_t mDisplayMenu = 0;
    std::int16_t mPrefsNumber;
    CPListView* mListView = nullptr;
    CPPane* mFirstPane = nullptr;
    CPPane* mSecondPane = nullptr;
};

class QLRMainWindowGroupeListeWithSubViewDisplay : public QLRMainWindowGroupeListeDisplay {
public:
    static constexpr std::int16_t kLeastDivider = 50;
    static constexpr std::uint16_t kHelpTypeSize = 30;
    static constexpr std::int16_t kHelpReferenceWidth = 1024;
    static const char* const kHelpText;

    QLRMainWindowGroupeListeWithSubViewDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                               CPContainerView* container, QLRUserPreferences& group,
                                               CPCommandHandler* moduleHandler, std::int16_t prefsNumber);
    ~QLRMainWindowGroupeListeWithSubViewDisplay() override;

    // The split view over the display's area: the upper pane (the toolbar and the list) above.
    CPContainerView* MakeUpperPane();
    CPContainerView* GetUpperPane() const { return mUpperPane; }
    std::int16_t GetShownRecordId() const { return mShownRecordId; }

    // The split kept under the preferences number; nothing else.
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // Mode 1: the operations of the shown record in all the group's accounts (opened first); any
    // other mode: the help.
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // The detail filter of a record of the list; none leaves the lower pane empty.
    virtual QLRDetailFilter* MakeDetailFilter(std::int16_t recordId) = 0;

protected:
    // The lower pane after the list's selection, before the list's own refresh: the operations of
    // the single selected row's record (not rebuilt for the record already shown), else the help.
    void FollowListSelection(CPDataViewer& list, CPResourceSet* set);

private:
    void ApplySplit();

    CPContainerView* mUpperPane = nullptr;
    std::int16_t mShownRecordId = 0;
};

// M with the list display.
template <typename M, typename Display = QLRMainWindowGroupeListeDisplay>
class QLRMainWindowGroupeListeDisplay_T : public M, public QLRMainWindowGroupeDisplay_T<M, Display> {
public:
    template <typename... ModuleArgs>
    QLRMainWindowGroupeListeDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group,
                                      std::int16_t prefsNumber, ModuleArgs&&... args)
        : M(std::forward<ModuleArgs>(args)...),
          QLRMainWindowGroupeDisplay_T<M, Display>(this, owner, itemId, displayId, container, group, Handler(),
                                                   prefsNumber) {}

private:
    CPCommandHandler* Handler() { return static_cast<M*>(this); }
};

// The same with the lower pane; M's refresh moves the lower pane first.
template <typename M>
class QLRMainWindowGroupeListeWithSubViewDisplay_T
    : public QLRMainWindowGroupeListeDisplay_T<M, QLRMainWindowGroupeListeWithSubViewDisplay> {
public:
    using QLRMainWindowGroupeListeDisplay_T<M, QLRMainWindowGroupeListeWithSubViewDisplay>::
        QLRMainWindowGroupeListeDisplay_T;

    void Refresh() override {
        CPResourceSet* set = nullptr;
        if (auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(M::GetDataProvider()))
            set = provider->GetResourceSet();
        this->FollowListSelection(*this, set);
        M::Refresh();
    }
};
