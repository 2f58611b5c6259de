/*
 * Runs an assistant in one window: ShowStep replaces the current panel with the one the subclass
 * creates, puts fresh navigation buttons on it and notes whether steps come before and after.
 * GoNext and GoBack ask GetNextStep and GetPreviousStep where to go and call End when there is
 * nowhere, which leads through ClosePanel to the deletion of the object. Code that calls ShowStep,
 * GoNext, GoBack or End must therefore not touch the assistant afterwards unless it checks a copy
 * of mAlive, as Run does. Frames and item ids restart with each step, so an id has meaning only
 * within its panel.
 */
#include "framework/dialogs/CPAssistantForm.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPTextControls.h"

namespace {

constexpr Rect kStartFrame{11, 17, 305, 414};
// Each start bounds the range before it, and TakeItemID checks no limit, so a step has to stay
// within them: 26 static texts (5 to 30), 12 fields (31 to 42), 7 buttons (43 to 49), 15 radios,
// 15 check boxes and 5 lists.
constexpr std::int32_t kFirstStaticTextID = 5;
constexpr std::int32_t kFirstFieldID = 31;
constexpr std::int32_t kFirstButtonID = 43;
constexpr std::int32_t kFirstRadioID = 50;
constexpr std::int32_t kFirstCheckBoxID = 65;
constexpr std::int32_t kFirstListID = 80;
constexpr std::int32_t kFirstPopUpID = 85;

constexpr std::uint32_t kWindowAttributes = 14;
constexpr std::int16_t kWindowWidth = 600;
constexpr std::int16_t kWindowHeight = 445;
constexpr std::int16_t kPictureHeight = 420;
constexpr std::int16_t kTitleLeft = 150;
constexpr std::int16_t kTitleTop = 20;
constexpr std::int16_t kTitleHeight = 24;
// Leaves the title line a width of 600 - 150 - 20 = 430.
constexpr std::int16_t kTitleRightMargin = 20;

// The navigation buttons, in the panel.
constexpr std::int16_t kButtonTop = 330;
constexpr std::int16_t kButtonWidth = 100;
constexpr std::int16_t kButtonHeight = 24;
// The lefts are one button width apart, so the three buttons stand edge to edge from 131 to 431.
constexpr std::int16_t kNextLeft = 331;
constexpr std::int16_t kBackLeft = 231;
constexpr std::int16_t kQuitLeft = 131;
constexpr std::uint32_t kButtonResizeFlags = 2;
constexpr std::int16_t kStepCaptions = 263;

constexpr RGBColor kBlack{0, 0, 0};

}  // namespace

CPAssistantFormInitializer::CPAssistantFormInitializer() {
    ResetLayout();
}

void CPAssistantFormInitializer::ResetLayout() {
    mContentFrame = kStartFrame;
    mColumnFrame = kStartFrame;
    mLastItemFrame = kStartFrame;
    mNextStaticTextID = kFirstStaticTextID;
    mNextFieldID = kFirstFieldID;
    mNextButtonID = kFirstButtonID;
    mNextRadioID = kFirstRadioID;
    mNextCheckBoxID = kFirstCheckBoxID;
    mNextListID = kFirstListID;
    mNextPopUpID = kFirstPopUpID;
}

// Hands out the current number, then advances it: the first two fields of a step get 31 and 32.
// The 0 at the end is reached just for a value outside the enumeration.
std::int32_t CPAssistantFormInitializer::TakeItemID(IdKind kind) {
    switch (kind) {
    case IdKind::kStaticText:
        return mNextStaticTextID++;
    case IdKind::kField:
        return mNextFieldID++;
    case IdKind::kButton:
        return mNextButtonID++;
    case IdKind::kRadio:
        return mNextRadioID++;
    case IdKind::kCheckBox:
        return mNextCheckBoxID++;
    case IdKind::kList:
        return mNextListID++;
    case IdKind::kPopUp:
        return mNextPopUpID++;
    }
    return 0;
}

CPAssistantForm::CPAssistantForm(CPCommandHandler* owner, ConstStringPtr title) : CPWindowOwner(owner) {
    auto* window = new CPWindow(this, cp_window::kModalPanel, title, kWindowAttributes, nullptr);
    SetWindow(window);
    SetClosesWindow(true);
    // The panel, the picture and the title line fill the content; the desktop's frame is around it.
    window->SetContentSize(kWindowWidth, kWindowHeight);

    mBackground = new CPImageView(CPPString::FromCString("assistant_background.png"), window, nullptr, 0, 0, 0,
                                  kWindowWidth, kPictureHeight, 0);
    // From the panel's left to a margin before the window's right edge: the title never runs past it.
    mTitleLine = new CPStaticText(nullptr, nullptr, 0, window, nullptr, 0, kTitleLeft, kTitleTop,
                                  kWindowWidth - kTitleLeft - kTitleRightMargin, kTitleHeight, 0, nullptr);
    mTitleLine->SetFont(1, 14, false);
    // The picture is light whatever the appearance.
    if (IsDarkMode() && HasPanel())
        mTitleLine->SetTextColor(kBlack);
}

CPAssistantForm::~CPAssistantForm() {
    *mAlive = false;
    // Does nothing after ClosePanel, which has already deleted the panel.
    DeletePanel();
    // Covers an assistant deleted without ClosePanel while its modal run is still on.
    if (CPWindow* window = GetWindow(); window != nullptr && window->IsModal())
        window->EndModal();
    // The views are taken out of the window before they are deleted, so it is not left with
    // pointers to them. The CPWindowOwner base is destroyed after this body.
    if (mTitleLine != nullptr) {
        mTitleLine->RemoveFromParent();
        delete mTitleLine;
    }
    if (mBackground != nullptr) {
        mBackground->RemoveFromParent();
        delete mBackground;
    }
}

CPPaneContainer* CPAssistantForm::GetPanelParent() {
    return nullptr;
}

std::uint32_t CPAssistantForm::GetPanelReference() {
    return 1;
}

CPFormView* CPAssistantForm::GetPanelParentForm() {
    return nullptr;
}

// The constructor calls this too, and there this version runs, not a subclass's override.
bool CPAssistantForm::IsDarkMode() {
    CPWindow* window = GetWindow();
    return window != nullptr && window->IsDarkMode();
}

// Answers for the picture, not for mPanel, so it stays true between steps.
bool CPAssistantForm::HasPanel() {
    return mBackground != nullptr;
}

void CPAssistantForm::SetTitleText(ConstStringPtr text) {
    if (mTitleLine != nullptr)
        mTitleLine->SetText(text, false);
}

void CPAssistantForm::Run(bool modal) {
    // A copy of the pointer keeps the flag readable after the assistant, and mAlive with it, is
    // gone.
    const std::shared_ptr<bool> alive = mAlive;
    ShowCurrentStep();
    if (!*alive)
        return;
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (modal) {
        // Nothing of the assistant is used after this call, since a button may end and delete it
        // during the run.
        window->BeginModal();
    } else {
        window->Center();
        window->Show();
    }
}

void CPAssistantForm::ClosePanel() {
    DeletePanel();
    if (CPWindow* window = GetWindow(); window != nullptr && window->IsModal())
        window->EndModal();
    // Requires an object made with new, and has to be the last statement: no member may be used
    // after it, here or in the callers.
    delete this;
}

void CPAssistantForm::ShowCurrentStep() {
    ShowStep(mStartStep);
}

void CPAssistantForm::GoNext() {
    // A copy, because GetNextStep takes the current step in and writes the next one over it;
    // mCurrentStep changes in ShowStep, once the new panel exists.
    std::uint16_t step = mCurrentStep;
    if (GetNextStep(step) && step != assistant_form::kNoStep)
        ShowStep(step);
    else
        End(true);
}

void CPAssistantForm::GoBack() {
    std::uint16_t step = mCurrentStep;
    if (GetPreviousStep(step))
        ShowStep(step);
    else
        End(false);
}

// The outcome is not used here. An override has to read its results before calling this, because
// the object is deleted on return.
void CPAssistantForm::End(bool) {
    ClosePanel();
}

void CPAssistantForm::GetContentFrame(Rect& frame) {
    frame = mContentFrame;
}

void CPAssistantForm::SetContentFrame(const Rect& frame) {
    mContentFrame = frame;
}

void CPAssistantForm::GetColumnFrame(Rect& frame) {
    frame = mColumnFrame;
}

void CPAssistantForm::SetColumnFrame(const Rect& frame) {
    mColumnFrame = frame;
}

void CPAssistantForm::GetLastItemFrame(Rect& frame) {
    frame = mLastItemFrame;
}

void CPAssistantForm::SetLastItemFrame(const Rect& frame) {
    mLastItemFrame = frame;
}

// With this default any step is the last: its button takes the second caption and GoNext calls
// End(true).
bool CPAssistantForm::GetNextStep(std::uint16_t&) {
    return false;
}

bool CPAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

// The old panel and layout go first, so CreatePanel starts from the initial frames and ids. While
// it runs, mCurrentStep still holds the step being left, so a panel has to rely on the argument.
void CPAssistantForm::ShowStep(std::uint16_t step) {
    DeletePanel();
    ResetLayout();
    mPanel = CreatePanel(step);
    if (mPanel == nullptr) {
        // End deletes the assistant, so the return must follow at once.
        End(false);
        return;
    }
    mCurrentStep = step;
    // Each query gets its own copy of the step, as either may overwrite it. The value left by
    // GetNextStep is used again below: after step 4, a result of true with 65535 sets mHasNext to
    // 1 yet gives the last step's caption, unless mSuiteOnLastStep is set.
    std::uint16_t other = step;
    mHasPrevious = GetPreviousStep(other) ? 1 : 0;
    other = step;
    mHasNext = GetNextStep(other) ? 1 : 0;

    // "Suite", or "Fin" on the last step: one nothing follows, or one whose next step is 65535,
    // which ends the assistant with success (the button then stays enabled).
    const bool last = mHasNext == 0 || (other == assistant_form::kNoStep && !mSuiteOnLastStep);
    const CPPString next = CPPString::FromStringList(kStepCaptions, last ? 2 : 1);
    // The buttons are made on the panel and the assistant never deletes them itself; DeletePanel
    // just drops its pointers.
    mNextButton = new CPFormViewButton(mPanel, mPanel, 0, next, assistant_form::kNextButton, kNextLeft, kButtonTop,
                                       kButtonWidth, kButtonHeight, kButtonResizeFlags);
    mBackButton = new CPFormViewButton(mPanel, mPanel, 0, CPPString::FromCString("Retour"),
                                       assistant_form::kBackButton, kBackLeft, kButtonTop, kButtonWidth, kButtonHeight,
                                       kButtonResizeFlags);
    mQuitButton = new CPFormViewButton(mPanel, mPanel, 0, CPPString::FromCString("Quitter"),
                                       assistant_form::kQuitButton, kQuitLeft, kButtonTop, kButtonWidth, kButtonHeight,
                                       kButtonResizeFlags);
    mNextButton->SetDefaultButton(true);
    mQuitButton->SetCancelButton(true);
    // Opened last, when the buttons and the step flags are already set and the panel can ask for
    // them.
    mPanel->Open();
}

void CPAssistantForm::DeletePanel() {
    CPAssistantFormPanel* panel = mPanel;
    // Cleared before the deletion, so code run by the panel's destructor finds no current panel or
    // buttons, and a nested call returns without deleting twice.
    mPanel = nullptr;
    mNextButton = nullptr;
    mBackButton = nullptr;
    mQuitButton = nullptr;
    if (panel == nullptr)
        return;
    panel->RemoveFromParent();
    delete panel;
}
