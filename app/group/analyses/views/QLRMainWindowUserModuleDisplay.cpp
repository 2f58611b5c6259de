/*
 * Builds a main window display around one group module and takes the two apart in a fixed order.
 * The registry holds the builders; a builder creates the module on the document's group, opens it,
 * lays its views over the container and wraps the lot in the display. From then on the display
 * offers the module the commands it does not take itself. Teardown follows one path, whether the
 * display is deleted or the group announces its closing: views first, module second, because the
 * accounts views still call the module from their destructors.
 */
#include "app/group/analyses/views/QLRMainWindowUserModuleDisplay.h"

#include "app/group/analyses/QLRUserComptes.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/analyses/views/QLRUserComptesViews.h"
#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPView.h"

namespace {

namespace display = qlr_user_module_display;

template <typename Pane>
void DropPane(Pane* pane) {
    DeletePane(pane);
}

QLRMainWindowDisplay* BuildComptesDisplay(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                          CPContainerView& container, const QLRDisplayDocument& document) {
    // Without a group there is nothing to show, and the caller gets null instead of a display.
    if (document.group == nullptr)
        return nullptr;
    auto* module = new QLRUserComptes(*document.group);
    module->OpenModule(window.GetMainWindow());
    PaneRect bounds;
    container.GetContentBounds(bounds);
    BuildUserComptesViews(*module, &container, bounds);
    // The closure holds only the module and asks it for the views when it runs, so it must run
    // before the module is deleted.
    return new QLRMainWindowUserModuleDisplay(&window, itemId, displayId, &container, *document.group, module,
                                              [module] {
                                                  // The column menu was built on the list, so it goes
                                                  // before the list does.
                                                  DropPane(module->GetDisplayView());
                                                  DropPane(module->GetListView());
                                                  DropPane(module->GetBottomView());
                                              });
}

QLRMainWindowDisplay* BuildEcheancierDisplay(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                             CPContainerView& container, const QLRDisplayDocument& document) {
    if (document.group == nullptr)
        return nullptr;
    auto* module = new QLRUserEcheancier(*document.group, true);
    module->OpenModule(window.GetMainWindow());
    PaneRect bounds;
    container.GetContentBounds(bounds);
    // The new view's pointer is not kept here; the closure below finds it again through the
    // module.
    new QLRUserEcheancierView(*module, nullptr, &container, 1, bounds.left, bounds.top, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, pane_resize::kWidth | pane_resize::kHeight);
    return new QLRMainWindowUserModuleDisplay(&window, itemId, displayId, &container, *document.group, module,
                                              [module] { DropPane(module->GetView()); });
}

}  // namespace

QLRMainWindowUserModuleDisplay::QLRMainWindowUserModuleDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                               std::int16_t displayId, CPContainerView* container,
                                                               QLRUserPreferences& group, QLRUserModule* module,
                                                               std::function<void()> dropViews)
    : QLRMainWindowDisplay(owner, itemId, displayId, container),
      mGroup(&group),
      mModule(module),
      mDropViews(std::move(dropViews)) {
    // The display, not the group, deletes the module: its views go first.
    group.RemoveDependant(module);
    // Listening is what lets the module go in time when the group closes before the display.
    group.AddListener(this);
}

QLRMainWindowUserModuleDisplay::~QLRMainWindowUserModuleDisplay() {
    DropModule();
}

// Can be called twice: after a closing group has dropped the module, the destructor's call finds
// null and returns.
void QLRMainWindowUserModuleDisplay::DropModule() {
    if (mModule == nullptr)
        return;
    if (mDropViews)
        mDropViews();
    QLRUserModule* module = mModule;
    // Cleared before the deletion, so that a command or a second call arriving meanwhile finds no
    // module.
    mModule = nullptr;
    delete module;
}

void QLRMainWindowUserModuleDisplay::GetTitle(StringPtr title) {
    title[0] = 0;
    if (mGroup != nullptr)
        GetUserGroupName(*mGroup, title);
}

bool QLRMainWindowUserModuleDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The window's own display answers first; the module is asked only about what that one
    // declines, in the same order as in ProcessCommand.
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked) ||
           (mModule != nullptr && mModule->ValidateCommand(command, enabled, marked));
}

bool QLRMainWindowUserModuleDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowDisplay::ProcessCommand(command) || (mModule != nullptr && mModule->ProcessCommand(command));
}

void QLRMainWindowUserModuleDisplay::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                     void*) {
    // The sender is compared too, as the same kind and number from another broadcaster must not
    // close this display. The cast gives both sides the same base address to compare.
    if (kind == qlr_user_message::kKind && number == qlr_user_message::kClosing && mGroup != nullptr &&
        &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        // The module goes while the group still exists, and only then is the group forgotten. The
        // display itself may live on, with an empty title and no module.
        DropModule();
        mGroup = nullptr;
    }
}

void RegisterUserModuleDisplays(QLRDisplayRegistry& registry) {
    registry.Register(display::kComptes, BuildComptesDisplay);
    registry.Register(display::kEcheancier, BuildEcheancierDisplay);
}
