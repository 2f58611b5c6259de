#pragma once
// "Rapprochement Internet" (display 2004): the account's downloaded-operations module in the main
// window, the bank's lines above with their toolbar, the account's operations below, the card
// pop-up in the toolbar while a card is reconciled, and the "Internet" menu. The layout is kept in
// the account under the module's id. The balances sit above the toolbar and the operations list
// fills the lower part; the bank lines' list takes the rest of the upper part.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/exchange/bankimport/QLRCompteTel.h"

#include <cstdint>
#include <memory>

class QLRDisplayRegistry;
class QLRInternetOpDisplayView;
class QLRInternetOpListView;
class QLRInternetSoldesView;
class QLRInternetBottomView;
class QLRInternetDataDisplayView;
class QLRInternetDataHeaderView;
class QLRInternetDataListView;

class QLRMainWindowCompteInternetDisplay : public QLRCompteTel, public QLRMainWindowCompteDisplay_T<QLRCompteTel> {
public:
    static constexpr std::int16_t kDisplayID = 2004;
    static constexpr std::int32_t kInternetMenu = 2400;
    static constexpr std::int32_t kInternetEditDefinition = 2401;
    static constexpr std::int16_t kSoldesHeight = 50;
    static constexpr std::int16_t kLinesTop = 84;
    static constexpr std::int16_t kLeastDivider = 50;
    static constexpr std::int16_t kCardPopUpWidth = 150;
    static constexpr std::int16_t kBankLabelsDisplay = 2910;

    QLRMainWindowCompteInternetDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRCompte& compte);
    ~QLRMainWindowCompteInternetDisplay() override;

    // ---- Module ----
    CPPopUpButton* GetCardPopup() override { return mCardPopUp; }
    CPPopUpButton* GetColorPopup() override { return mColorPullDown; }
    // A card reconciliation puts the card pop-up in the toolbar, once.
    bool BeginCardConsultation() override;
    bool BeginCardPointing(std::uint32_t lineIndex) override;
    // Its end takes it out.
    bool EndCardMode() override;
    // The account's list pane with that operation selected; a beep without a list.
    void RevealOperation(std::uint32_t id) override;
    // The account's bank labels pane.
    void OpenBankLabelsEditor() override;
    // A printed page's balances band: the balances view's.
    std::int16_t GetBalancesPrintHeight() override;
    void DrawBalancesForPrint(CPGraphicEnv& env, const Rect& rect) override;

    // ---- Display ----
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The account's menus, "Édition" from 2401, then "Internet" after "Compte".
    void Activate() override;
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetUpperPart() const { return mUpper; }
    CPContainerView* GetOperationsHolder() const { return mOperationsHolder; }
    std::int32_t GetInternetMenuRef() const { return mInternetMenuRef; }
    QLRInternetSoldesView* GetSoldesPane() const { return mSoldes; }
    QLRInternetOpListView* GetOperationsList() const { return mOperations; }
    QLRInternetOpDisplayView* GetOperationsCorner() const { return mOperationsCorner; }
    QLRInternetDataListView* GetLinesList() const { return mLinesList; }
    QLRInternetBottomView* GetBottomBar() const { return mBottomBar; }

private:
    void AddCardPopUp();
    // The account's item selected and that pane shown; false when the account has no item.
    bool ShowComptePane(std::int16_t displayId);

    CPContainerView* mUpper = nullptr;
    CPContainerView* mOperationsHolder = nullptr;
    CPViewToolbarView* mToolbar = nullptr;
    CPPopUpButton* mColorPullDown = nullptr;
    CPPopUpButton* mCardPopUp = nullptr;
    std::int32_t mInternetMenuRef = 0;
    QLRInternetSoldesView* mSoldes = nullptr;
    QLRInternetOpListView* mOperations = nullptr;
    QLRInternetOpDisplayView* mOperationsCorner = nullptr;
    QLRInternetDataListView* mLinesList = nullptr;
    QLRInternetDataDisplayView* mLinesCorner = nullptr;
    // Not shown (the list's table draws its own titles): the titles of printed pages.
    QLRInternetDataHeaderView* mLinesHeaderView = nullptr;
    QLRInternetBottomView* mBottomBar = nullptr;
};

// Display 2004 for an account's item.
void RegisterCompteInternetDisplay(QLRDisplayRegistry& registry);
