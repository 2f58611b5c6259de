/*
 * Carries out what the group's analyses have in common: opening on a host window or on one of
 * their own, swapping menus as that window comes and goes, and running list commands. A module
 * with its own window may also create a table view, which it then owns until its destructor. List
 * commands go through a handler made for the one command, of the category or allocation type.
 * EnableMenus and DisableMenus share mOwnMenuRef, which is nonzero while the module has a menu to
 * take out.
 */
#include "app/group/analyses/QLRUserAnalysisModule.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRTableView.h"
#include "app/group/QLRUserResourceHandler.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenuBar.h"

#include <memory>

namespace {

constexpr std::int16_t kUserWindowTitles = 360;
// Items of the categories' (354) and allocations' (355) string lists.
constexpr std::int16_t kNewNamePrompt = 1;
constexpr std::int16_t kJoinQuestion = 2;

// Where a window of its own puts its menus, and the standard "Édition" it leaves.
constexpr std::int32_t kOwnWindowEditMenu = 2;
constexpr std::int32_t kOwnWindowMenuBefore = 3;
constexpr std::int32_t kOwnWindowStandardEdit = 130;

CPMenuBar* OwnWindowMenuBar() {
    QLRContainer* container = GetGlobalContainer();
    return container != nullptr ? container->GetMenuBar() : nullptr;
}

// The flag alone picks the handler's type, so it must agree with the set passed: a category
// handler on the allocations set would still compile.
std::unique_ptr<QLRUserSharedListHandler> MakeHandler(QLRUserPreferences& group, CPResourceSet& set,
                                                      bool categories) {
    if (categories)
        return std::make_unique<QLRUserMergingByName_T<QLRUserCategorieHandler>>(&group, &set);
    return std::make_unique<QLRUserMergingByName_T<QLRUserAffectationHandler>>(&group, &set);
}

}  // namespace

QLRUserAnalysisModule::QLRUserAnalysisModule(QLRUserPreferences& group, std::uint8_t moduleNumber,
                                             std::int16_t moduleID, const QLRAnalysisShape& shape,
                                             const QLRAnalysisModes& modes)
    : QLRAnalysisModule_T<QLRUserModule>(shape, modes, group, moduleNumber, moduleID) {}

QLRUserAnalysisModule::~QLRUserAnalysisModule() {
    DisableMenus();
    if (mOwnTable == nullptr)
        return;
    // The module lets go of the view and the view leaves its window before the delete, so neither
    // keeps a pointer to it. The table, columns and rows the view was built on belong to the
    // module and are still there at this point.
    SetTableView(nullptr);
    mOwnTable->RemoveFromParent();
    delete mOwnTable;
}

void QLRUserAnalysisModule::SetOwnWindowMenus(std::int32_t menuDefinition, std::int32_t editDefinition) {
    mOwnMenuDefinition = menuDefinition;
    mOwnEditDefinition = editDefinition;
}

void QLRUserAnalysisModule::EnableMenus() {
    CPMenuBar* bar = OwnWindowMenuBar();
    if (bar == nullptr || mOwnMenuDefinition == 0)
        return;
    // A reference kept may name a menu another window's activation took out.
    DisableMenus();
    // This must follow DisableMenus, which may put the standard "Édition" back and would undo the
    // refill. If the bar has no such menu, the module's own menu is still inserted.
    if (std::int32_t edit = 0; bar->GetMenuRef(kOwnWindowEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, mOwnEditDefinition);
    mOwnMenuRef = bar->InsertMenuFromDefinition(mOwnMenuDefinition, mOwnMenuDefinition, kOwnWindowMenuBefore);
}

// Does nothing while mOwnMenuRef is 0, so it can be called repeatedly, as when the destructor runs
// after the menus have already gone.
void QLRUserAnalysisModule::DisableMenus() {
    CPMenuBar* bar = OwnWindowMenuBar();
    if (bar == nullptr || mOwnMenuRef == 0)
        return;
    if (std::int32_t edit = 0; bar->GetMenuRef(kOwnWindowEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, kOwnWindowStandardEdit);
    bar->RemoveMenu(mOwnMenuRef);
    mOwnMenuRef = 0;
}

// The temporary handler lives until the end of the statement, so it is destroyed once
// OpenPreferences returns.
void QLRUserAnalysisModule::EditRecordsList(bool categories) {
    QLRUserPreferences& group = GetUserPreferences();
    MakeHandler(group, *(categories ? group.GetCategoriesSet() : group.GetAffectationsSet()), categories)
        ->OpenPreferences();
}

void QLRUserAnalysisModule::ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool categories,
                                         const CPArray_T<std::int16_t>& ids) {
    ActThrough(*MakeHandler(GetUserPreferences(), set, categories), action, set, ids);
}

void QLRUserAnalysisModule::ActThrough(QLRUserSharedListHandler& handler, QLRRecordAction action, CPResourceSet& set,
                                       const CPArray_T<std::int16_t>& ids) {
    // Merging is the one action that takes the whole list of ids; the others act on item 1 alone.
    if (action == QLRRecordAction::kMerge) {
        handler.Merge(ids);
        return;
    }
    std::int16_t id = 0;
    ids.GetItem(1, id);
    if (action == QLRRecordAction::kEdit) {
        handler.Modify(id);
    } else if (action == QLRRecordAction::kDelete) {
        handler.Delete(id);
    } else {
        // The record itself counts as bearing the name: answering its own name asks too.
        const std::int16_t texts = handler.GetTraits().texts;
        // The buffer goes in holding the current name and comes back with the answer. Cancelling
        // or answering an empty name leaves the record as it was.
        Str255 name{};
        set.GetName(id, name);
        if (!AskTextRes(texts, kNewNamePrompt, name) || name[0] == 0)
            return;
        if (set.ExistsNamed(name) && !AskOkCancelRes(texts, kJoinQuestion))
            return;
        handler.Rename(id, name);
    }
}

void QLRUserAnalysisModule::OpenOn(CPWindow* window, std::int16_t titleItem, std::int16_t currentId) {
    // Only a null window makes the module title, fill and show one itself; on a host window the
    // work ends with the base's Open.
    const bool own = window == nullptr;
    QLRUserModule::Open(window);
    if (!own)
        return;
    SetWindowTitle(titleItem);
    CPWindow* host = GetWindow();
    // A view already set is kept, so opening again does not create a second one.
    if (host != nullptr && GetTableView() == nullptr) {
        PaneRect bounds;
        host->GetContentBounds(bounds);
        // The view starts at 0, 0 and takes the content's size, not its corners: bounds from 10 to
        // 610 across and 20 to 420 down give 600 by 400.
        mOwnTable = new QLRTableView(*this, GetTable(), &GetCorner(), &GetColumns(), &GetRows(), host, 1, 0, 0,
                                     bounds.right - bounds.left, bounds.bottom - bounds.top);
        mOwnTable->SetAutoResize(pane_resize::kWidth | pane_resize::kHeight);
        mOwnTable->CreatePanes();
        SetTableView(mOwnTable);
    }
    // Id 0 means there is none to give. The id is set before Show, so the window already has it
    // when it appears.
    if (auto* ownWindow = dynamic_cast<QLRWindow*>(GetWindow()); ownWindow != nullptr && currentId != 0)
        ownWindow->SetCurrentId(currentId);
    if (CPWindow* shown = GetWindow())
        shown->Show();
}

void QLRUserAnalysisModule::SetWindowTitle(std::int16_t titleItem, ConstStringPtr suffix) {
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    CPPString title = CPPString::FromStringList(kUserWindowTitles, titleItem);
    Str255 name{};
    GetUserPreferences().GetFileName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    // Appended after the replacement, so a ^1 inside the suffix would stay as written.
    if (suffix != nullptr)
        title.Append(suffix);
    window->SetTitle(title.GetPtr());
}

// `objectif` must refer to the field inside `record`, not to a copy, for the new value to be part
// of what is written. The figures are recomputed only when the edit reports success.
void QLRUserAnalysisModule::EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size,
                                               double& objectif) {
    if (qlr_analysis::EditRecordObjectif(&GetUserPreferences(), set, id, record, size, objectif, false))
        GetTable().RecomputeAndBroadcast();
}
