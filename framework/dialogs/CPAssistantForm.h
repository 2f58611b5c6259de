#pragma once
// The step-by-step assistant: a window of fixed size over a background picture, with a title
// line, that shows one step at a time as a panel with the buttons "Quitter", "Retour" and "Suite"
// (or "Fin" on the last step). An assistant derives from it and tells which panel a
// step shows (CreatePanel), which step follows (GetNextStep) and which one precedes
// (GetPreviousStep); it acts on the result in its End, then lets the base close.
//
// The assistant deletes itself when it ends: the caller makes it on the heap, calls Run and keeps
// no pointer to it. Steps are 16-bit numbers; 65535 after the last one.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <memory>

class CPAssistantFormPanel;
class CPFormView;
class CPFormViewButton;
class CPImageView;
class CPStaticText;

namespace assistant_form {
constexpr std::uint16_t kNoStep = 65535;
// The navigation buttons' item ids, which are also their commands.
constexpr std::int32_t kNextButton = 2;
constexpr std::int32_t kQuitButton = 3;
constexpr std::int32_t kBackButton = 4;
}  // namespace assistant_form

// The layout state of the step being built: three frames the items are placed against and the
// next item id of each kind. Every step starts again from the same state.
class CPAssistantFormInitializer {
public:
    // The kinds of items that count their ids apart.
    enum class IdKind { kStaticText, kField, kButton, kRadio, kCheckBox, kList, kPopUp };

    CPAssistantFormInitializer();
    virtual ~CPAssistantFormInitializer() = default;

    // The frames at (11, 17, 305, 414), the ids from 5, 31, 43, 50, 65, 80 and 85.
    void ResetLayout();
    // The kind's next id; the next one of that kind follows it.
    std::int32_t TakeItemID(IdKind kind);

protected:
    Rect mContentFrame;
    Rect mColumnFrame;
    Rect mLastItemFrame;
    std::int32_t mNextStaticTextID = 0;
    std::int32_t mNextFieldID = 0;
    std::int32_t mNextButtonID = 0;
    std::int32_t mNextRadioID = 0;
    std::int32_t mNextCheckBoxID = 0;
    std::int32_t mNextListID = 0;
    std::int32_t mNextPopUpID = 0;
};

class CPAssistantForm : public CPAssistantFormInitializer, public CPWindowOwner, public CPBroadcaster {
public:
    // A modal panel of 600 x 445 keeping its position, the picture and the title line in it.
    CPAssistantForm(CPCommandHandler* owner, ConstStringPtr title);
    // The panel, the title line and the picture go; the window closes.
    ~CPAssistantForm() override;

    // What every step panel's form is made with: no parent pane, reference 1, no parent form.
    virtual CPPaneContainer* GetPanelParent();
    virtual std::uint32_t GetPanelReference();
    virtual CPFormView* GetPanelParentForm();
    virtual bool IsDarkMode();
    // Whether the background picture is there.
    virtual bool HasPanel();
    virtual void SetTitleText(ConstStringPtr text);
    // Shows the start step; modal, the window's modal run follows (it keeps its position), else
    // the window is centred and shown.
    virtual void Run(bool modal);
    // The panel goes, the modal run ends and the assistant deletes itself.
    virtual void ClosePanel();
    virtual void ShowCurrentStep();
    // To the next step; past the last one (or with none), End(true).
    virtual void GoNext();
    // To the previous step; with none, End(false).
    virtual void GoBack();
    // An assistant applies its results on success, then calls this, which closes.
    virtual void End(bool success);
    virtual void GetContentFrame(Rect& frame);
    virtual void SetContentFrame(const Rect& frame);
    virtual void GetColumnFrame(Rect& frame);
    virtual void SetColumnFrame(const Rect& frame);
    virtual void GetLastItemFrame(Rect& frame);
    virtual void SetLastItemFrame(const Rect& frame);
    // The step's panel, or none.
    virtual CPAssistantFormPanel* CreatePanel(std::uint16_t step) = 0;
    // True with the step to show (65535 after the last step); false when there is none.
    virtual bool GetNextStep(std::uint16_t& step);
    virtual bool GetPreviousStep(std::uint16_t& step);
    // The old panel goes, the layout starts again, the new panel gets the navigation buttons
    // and opens. No panel ends the assistant without success.
    virtual void ShowStep(std::uint16_t step);

    std::uint16_t GetCurrentStep() const { return mCurrentStep; }
    bool HasPreviousStep() const { return mHasPrevious != 0; }
    bool HasNextStep() const { return mHasNext != 0; }
    CPAssistantFormPanel* GetCurrentPanel() const { return mPanel; }
    CPFormViewButton* GetNextButton() const { return mNextButton; }
    CPFormViewButton* GetBackButton() const { return mBackButton; }
    CPFormViewButton* GetQuitButton() const { return mQuitButton; }
    CPStaticText* GetTitleLine() const { return mTitleLine; }

protected:
    // The step Run and ShowCurrentStep show.
    std::uint16_t mStartStep = 1;
    // The last step's button reads "Suite" too, for an assistant whose panel asks for it by name.
    bool mSuiteOnLastStep = false;

private:
    void DeletePanel();

    CPImageView* mBackground = nullptr;
    CPStaticText* mTitleLine = nullptr;
    CPAssistantFormPanel* mPanel = nullptr;
    std::uint16_t mCurrentStep = 0;
    std::uint8_t mHasPrevious = 0;
    std::uint8_t mHasNext = 0;
    CPFormViewButton* mNextButton = nullptr;
    CPFormViewButton* mBackButton = nullptr;
    CPFormViewButton* mQuitButton = nullptr;
    // False once the assistant is deleted: Run must not go on after a first step that ended it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
