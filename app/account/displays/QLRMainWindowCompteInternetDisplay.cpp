/*
 * Builds a main-window pane that sets a bank's downloaded lines against an account's operations.
 * The constructor splits the pane, gives each view this object as its module, then builds the
 * toolbar and opens the module last, once the views exist. Commands go through the account display
 * and then to the module, except the column reset, which the lines list takes directly. Activate
 * and Deactivate add and remove the menus in mirrored order. The divider's place is kept in the
 * account, so the saved display state is empty. Showing another pane deletes this one, so such
 * code uses only locals afterwards.
 */
#include "app/account/displays/QLRMainWindowCompteInternetDisplay.h"

#include "app/account/QLRCompteList.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/exchange/bankimport/views/QLRInternetOpList.h"
#include "app/exchange/bankimport/views/QLRInternetSoldesView.h"
#include "app/exchange/bankimport/views/QLRInternetDataViews.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>

namespace {

namespace tel = qlr_internet_command;

// The id 1 comes back three times without a clash because each use has its own parent: the
// balances are in the upper part, the holder in the lower part and the operations list in the
// holder.
constexpr std::uint32_t kInternetToolbarPane = 2;
constexpr std::uint32_t kInternetHolderPane = 1;
constexpr std::uint32_t kInternetSoldesPane = 1;
constexpr std::uint32_t kInternetOperationsPane = 1;
constexpr std::uint32_t kInternetCornerPane = 2;
// Activate refills the menu at position 2 from kInternetEditDefinition, and Deactivate puts
// definition 130 back in the same place.
constexpr std::int32_t kInternetEditPosition = 2;
constexpr std::int32_t kInternetStandardEdit = 130;
constexpr std::int32_t kInternetInsertBefore = 3;
// The pane RevealOperation opens, where it then expects to find an operation list.
constexpr std::int16_t kInternetListDisplay = 2001;
constexpr std::int16_t kInternetColorsMenu = 43;
// Sent by the button on the right of the toolbar; the lines list answers it, ahead of the module.
constexpr std::int32_t kInternetDefaultColumns = 600;
constexpr std::uint32_t kInternetLinesPane = 3;
constexpr std::uint32_t kInternetLinesCornerPane = 4;
constexpr std::uint32_t kInternetLinesHeaderPane = 5;
constexpr std::uint32_t kInternetBottomPane = 6;

// One row of the toolbar's table; BuildToolbar turns each row into a button that sends its command
// to the module.
struct InternetToolbarButton {
    const char* image;
    const char* toolTip;
    std::int32_t command;
    // True makes a toggle button, false a plain image button.
    bool twoStates;
};

// The rows are added in this order after the colour pull-down, so moving a row moves its button.
constexpr InternetToolbarButton kInternetButtons[] = {
    {"vtb_search.png", "Chercher la première opération associée à l'écriture de la banque", tel::kFind, false},
    {"vtb_search_next.png", "Chercher l'opération suivante associée à l'écriture de la banque", tel::kNext, false},
    {"vtb_search_no.png", "Ne pas rapprocher/Rapprocher cette écriture", tel::kNoReconcile, true},
    {"vtb_add.png", "Ajouter l'écriture de la banque à mes opérations", tel::kAdd, false},
    {"vtb_pointer.png", "Pointer l'opération avec l'écriture de la banque", tel::kPointer, false},
    {"vtb_remember.png", "Mémoriser l'écriture de la banque dans les libellés bancaires", tel::kMemorize, false},
    {"vtb_consultation_encours.png", "Consulter l'encours carte bancaire", tel::kCardConsultation, false},
    {"vtb_pointage_encours.png", "Pointer l'encours carte bancaire", tel::kCardPointing, false},
    {"vtb_download_releve.png", "Charger le fichier du relevé Internet", tel::kReadStatement, false},
};

}  // namespace

// QLRCompteTel is the first base, so the module is already built when the display base receives
// this object as its content.
QLRMainWindowCompteInternetDisplay::QLRMainWindowCompteInternetDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                       std::int16_t displayId,
                                                                       CPContainerView* container, QLRCompte& compte)
    : QLRCompteTel(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteTel>(owner, itemId, displayId, container, compte, this) {
    // A pane can be built without an owner: the module is then opened with a null window and no
    // bottom bar is made.
    CPWindow* window = owner != nullptr ? owner->GetMainWindow() : nullptr;
    // This sets mUpper, which the lines below use at once, and provides the split view whose
    // second part receives the operations.
    MakeSplitView(mUpper);
    PaneRect bounds;
    mUpper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    mUpper->SetAutoResize(pane_resize::kWidth | pane_resize::kHeight);
    // The balances take the top 50 points; the bank lines start under the toolbar.
    mSoldes = new QLRInternetSoldesView(compte, *this, nullptr, mUpper, kInternetSoldesPane, 0, 0, width, kSoldesHeight,
                                        pane_resize::kWidth);
    // The toolbar starts at 50 and is 34 high, so it ends at 84, which is kLinesTop; changing
    // either height means changing kLinesTop too.
    mToolbar = new CPViewToolbarView(nullptr, mUpper, kInternetToolbarPane, 0, kSoldesHeight, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    CPPane* lower = nullptr;
    // Part 2 is the lower one. When it is not found, the holder, the operations list and its
    // corner all stay null.
    if (GetSplitView() != nullptr && GetSplitView()->FindPaneByID(2, lower)) {
        auto* lowerPart = static_cast<CPContainerView*>(lower);
        PaneRect part;
        lowerPart->GetContentBounds(part);
        const std::int32_t lowerWidth = part.right - part.left;
        const std::int32_t lowerHeight = part.bottom - part.top;
        mOperationsHolder = new CPContainerView(nullptr, lowerPart, kInternetHolderPane, 0, 0, lowerWidth, lowerHeight,
                                                pane_resize::kWidth | pane_resize::kHeight);
        mOperations = new QLRInternetOpListView(compte, *this, nullptr, mOperationsHolder, kInternetOperationsPane, 0, 0,
                                                lowerWidth, lowerHeight, pane_resize::kWidth | pane_resize::kHeight);
        // The list's table shows it above its scroller.
        mOperationsCorner = new QLRInternetOpDisplayView(compte, *this, mOperations, kInternetCornerPane);
    }
    // The divider starts in the middle, rounded down: a container 601 points high puts it at 300.
    // A layout kept in the account is applied later, by RestoreLayout.
    if (QLRMainWindowSplitView* split = GetSplitView()) {
        PaneRect whole;
        container->GetContentBounds(whole);
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) / 2));
    }
    // The bank lines under the toolbar, down to the bottom of the upper part as the divider left it.
    mUpper->GetContentBounds(bounds);
    // The bounds are read again because moving the divider changed the upper part's height. At 300
    // high the lines get 300 - 84 = 216; at 60 the result would be -24, so it is held at 0.
    const std::int32_t linesHeight = std::max<std::int32_t>(bounds.bottom - bounds.top - kLinesTop, 0);
    mLinesList = new QLRInternetDataListView(compte, *this, nullptr, mUpper, kInternetLinesPane, 0, kLinesTop, width,
                                             linesHeight, pane_resize::kWidth | pane_resize::kHeight);
    mLinesCorner = new QLRInternetDataDisplayView(compte, *this, mLinesList, kInternetLinesCornerPane);
    // No width: it leaves the columns to the table, which fits them to itself.
    mLinesHeaderView = new QLRInternetDataHeaderView(compte, *this, nullptr, nullptr, kInternetLinesHeaderPane,
                                                     PaneRect{0, 0, 17, 0}, 0);
    // This bar is placed in a view of the main window, not in the container, which is why the
    // destructor has to remove it explicitly.
    if (CPContainerView* bottom = owner != nullptr ? owner->GetRightBottomView() : nullptr) {
        PaneRect bar;
        bottom->GetContentBounds(bar);
        mBottomBar = new QLRInternetBottomView(compte, *this, nullptr, bottom, kInternetBottomPane, 0, 0,
                                               bar.right - bar.left, QLRInternetBottomView::kHeight,
                                               pane_resize::kWidth, false);
    }
    // Open comes after the toolbar and the views, so the module finds them in place when it
    // starts.
    BuildToolbar(mToolbar);
    Open(window);
}

// The menu leaves the bar first, in case the pane goes without having been deactivated. Each
// corner view is deleted before the list it was built on.
QLRMainWindowCompteInternetDisplay::~QLRMainWindowCompteInternetDisplay() {
    RemoveInstalledMenu(mInternetMenuRef);
    // The toolbar owns its items, so the two pop-up pointers are only cleared here; deleting them
    // as well would free them twice.
    mCardPopUp = nullptr;
    mColorPullDown = nullptr;
    delete mOperationsCorner;
    mOperationsCorner = nullptr;
    DeletePane(mOperations);
    DeletePane(mSoldes);
    // The bar lives in the main window's bottom bar, outside this pane's parts.
    DeletePane(mBottomBar);
    delete mLinesCorner;
    // The header view was made without a parent, so no container would delete it.
    delete mLinesHeaderView;
    DeletePane(mLinesList);
    DeletePane(mToolbar);
}

// ---- Module -------------------------------------------------------------------------------------

void QLRMainWindowCompteInternetDisplay::AddCardPopUp() {
    // A pop-up already in place is kept, so starting a second card operation does not add another
    // one.
    if (mCardPopUp != nullptr || mToolbar == nullptr)
        return;
    // The pop-up is 150 wide and 28 - 2 = 26 high. It is made against the module side of this
    // object, so its command goes where the other toolbar commands go.
    mCardPopUp = new CPPopUpButton(static_cast<QLRCompteTel*>(this), nullptr, tel::kCardPopup, nullptr, mToolbar, 0,
                                   0, 0, kCardPopUpWidth, compte_toolbar::kImageSize - 2, 0);
    mToolbar->AddPopUpButton(mCardPopUp, view_toolbar_kind::kLeft);
}

// The pop-up is added before the module starts, so that GetCardPopup already returns it while the
// module sets up the consultation.
bool QLRMainWindowCompteInternetDisplay::BeginCardConsultation() {
    AddCardPopUp();
    return QLRCompteTel::BeginCardConsultation();
}

// Same order as for the consultation: first the pop-up, then the module's own start.
bool QLRMainWindowCompteInternetDisplay::BeginCardPointing(std::uint32_t lineIndex) {
    AddCardPopUp();
    return QLRCompteTel::BeginCardPointing(lineIndex);
}

// The pop-up goes first and its pointer is cleared, so GetCardPopup returns null while the module
// ends the card mode. Without a pop-up, only the module's part runs.
bool QLRMainWindowCompteInternetDisplay::EndCardMode() {
    if (mCardPopUp != nullptr && mToolbar != nullptr) {
        mToolbar->RemoveItem(mCardPopUp, true);
        mCardPopUp = nullptr;
    }
    return QLRCompteTel::EndCardMode();
}

// The account is turned into its id in the group, and that id into its sidebar item; if either
// step fails, nothing is shown and the result is false.
bool QLRMainWindowCompteInternetDisplay::ShowComptePane(std::int16_t displayId) {
    // Copied from the member because the window is still needed after SelectItem, when this object
    // may be gone.
    QLRMainWindow* window = mOwner;
    QLRUserPreferences* group = window != nullptr ? window->GetUserPreferences() : nullptr;
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    if (group == nullptr || !group->GetCompteIdOf(&GetCompte(), compteId) || !window->GetCompteItemId(compteId, itemId))
        return false;
    // The other pane replaces this one: only locals from here on.
    window->SelectItem(itemId, false, true);
    // SelectItem brings the account's item forward, and this call then picks the pane wanted
    // within it.
    window->ShowDisplay(displayId, false);
    return true;
}

void QLRMainWindowCompteInternetDisplay::RevealOperation(std::uint32_t id) {
    // Taken before the switch, which deletes this pane.
    QLRCompte& compte = GetCompte();
    if (!ShowComptePane(kInternetListDisplay))
        return;
    // The list asked for here is the one belonging to the pane just shown, reached through the
    // account, which outlives the switch.
    if (auto* list = dynamic_cast<QLRCompteList*>(compte.GetCompteList()))
        list->SelectOperation(id, 1);
    else
        ::Beep();
}

void QLRMainWindowCompteInternetDisplay::OpenBankLabelsEditor() {
    ShowComptePane(kBankLabelsDisplay);
}

// Returns 0 without a balances view, and DrawBalancesForPrint then draws nothing, so the two agree
// on a missing band.
std::int16_t QLRMainWindowCompteInternetDisplay::GetBalancesPrintHeight() {
    return mSoldes != nullptr ? mSoldes->GetPrintHeight() : 0;
}

void QLRMainWindowCompteInternetDisplay::DrawBalancesForPrint(CPGraphicEnv& env, const Rect& rect) {
    if (mSoldes != nullptr)
        mSoldes->DrawForPrint(&env, rect);
}

// ---- Display ------------------------------------------------------------------------------------

void QLRMainWindowCompteInternetDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    using namespace compte_toolbar;
    // The cast picks the module side of this object as the target. Commands sent there still
    // arrive at the overrides below, which handle both sides.
    CPCommandHandler* module = static_cast<QLRCompteTel*>(this);
    mColorPullDown = AddImagePullDown(*toolbar, module, "vtb_colors_arrow.png",
                                      "Choisir la couleur d'affichage des opérations", kInternetColorsMenu,
                                      tel::kColor, view_toolbar_kind::kLeft);
    for (const InternetToolbarButton& button : kInternetButtons) {
        if (button.twoStates)
            AddToggleImageButton(*toolbar, module, button.image, button.toolTip, button.command,
                                 view_toolbar_kind::kLeft);
        else
            AddImageButton(*toolbar, module, button.image, button.toolTip, button.command, view_toolbar_kind::kLeft);
    }
    // The bank lines' list takes it once it exists; the module passes it on.
    AddImageButton(*toolbar, module, "vtb_list_default_columns.png", "Présentation d'origine", kInternetDefaultColumns,
                   view_toolbar_kind::kRight);
}

// The base runs first because it refills "Édition" itself; loading the pane's version before it
// would be undone.
void QLRMainWindowCompteInternetDisplay::Activate() {
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kInternetEditPosition, kInternetEditDefinition);
    // Inserted before menu 3 after the account's menus were, so it lands between "Compte" and menu
    // 3. The reference kept is what Deactivate and the destructor use to remove it.
    mInternetMenuRef = bar->InsertMenuFromDefinition(kInternetMenu, kInternetMenu, kInternetInsertBefore);
}

// Undoes Activate backwards: the standard "Édition", then the pane's own menu, then the account's
// menus through the base.
void QLRMainWindowCompteInternetDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kInternetEditPosition, kInternetStandardEdit);
    RemoveInstalledMenu(mInternetMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

// Reads the preferences stored under kModuleID, the same key SaveDisplayState writes, so the two
// must change together.
void QLRMainWindowCompteInternetDisplay::RestoreLayout() {
    analysis_pane::ApplySplitPrefs(GetCompte().GetModuleDisplayPrefsSet(), kModuleID, GetSplitView(), kLeastDivider);
}

void QLRMainWindowCompteInternetDisplay::RestoreDisplayState(QLRDisplayState&) {
    // The lists' positions come back with the lists.
    RestoreLayout();
}

// The flag is 0 when the lower part is collapsed and 1 when it is open, and the position is that
// of the divider. Both go to the account rather than into the returned object.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteInternetDisplay::SaveDisplayState() {
    QLRModuleDisplayPrefs prefs;
    if (QLRMainWindowSplitView* split = GetSplitView()) {
        prefs.flag = split->IsCollapsed(2) ? 0 : 1;
        prefs.position = split->GetDividerPosition(1);
    }
    analysis_pane::WriteDisplayPrefs(GetCompte().GetModuleDisplayPrefsSet(), kModuleID, prefs);
    return std::make_unique<QLRDisplayState>();
}

// The column reset is answered by the list that owns the columns. Without that list it takes the
// normal route, like other commands: account display first, module second.
bool QLRMainWindowCompteInternetDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == kInternetDefaultColumns && mLinesList != nullptr)
        return mLinesList->ValidateCommand(command, enabled, marked);
    return QLRMainWindowCompteDisplay_T<QLRCompteTel>::ValidateCommand(command, enabled, marked);
}

// Must divert the same command as ValidateCommand, or the button would be enabled by one object
// and carried out by another.
bool QLRMainWindowCompteInternetDisplay::ProcessCommand(std::int32_t command) {
    if (command == kInternetDefaultColumns && mLinesList != nullptr)
        return mLinesList->ProcessCommand(command);
    return QLRMainWindowCompteDisplay_T<QLRCompteTel>::ProcessCommand(command);
}

// The joined display passes the key to the module's own handler if it has one, and returns false
// otherwise.
bool QLRMainWindowCompteInternetDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTel>::HandleKey(key, modifiers);
}

void RegisterCompteInternetDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteInternetDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // No account means no pane: the module holds a reference to one and
                          // cannot be built without it.
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteInternetDisplay(&window, itemId, displayId, &container,
                                                                        *document.compte);
                      });
}
