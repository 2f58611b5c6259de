#pragma once
// The panel of a framework dialog on Qt, free of Qt: an application-modal dialog window whose
// items are widgets at their converted rectangles (no layouts), and whose modal runs are nested
// event loops each action stops with a code. Made by the Qt prompts (PromptService).

#include "platform/views/DialogPort.h"

#include <map>
#include <memory>
#include <utility>

class QEvent;
class QObject;

namespace platform {

class CocoaDialogController final : public DialogPort {
public:
    // The panel (800 × 500, centred), its content view and an empty item register.
    explicit CocoaDialogController(DialogClient* dialog);
    ~CocoaDialogController() override;
    CocoaDialogController(const CocoaDialogController&) = delete;
    CocoaDialogController& operator=(const CocoaDialogController&) = delete;

    void SetCPDialog(DialogClient* dialog) override { mDialog = dialog; }
    DialogClient* GetCPDialog() const override { return mDialog; }
    PlatformWindow* DialogPanel() override;
    PlatformView* DialogView() override;
    CocoaDialogItem* GetDialogItemAtIndex(std::int16_t index) const override;
    void SetDialogItem(std::unique_ptr<CocoaDialogItem> item);
    ClassicRect Frame() const override;
    CocoaDialogItem* GetActiveControl() const override;
    // The dialog when it may be asked of the item object of that index, else none.
    DialogClient* GetCPDialogItemAtIndex(std::int16_t index) const;

    PlatformView* MakeTabItemView(const ViewRect& frame, const unsigned char* label) override;
    PlatformView* MakeBoxContentView(const ViewRect& frame) override;

    CocoaDialogItem* LoadButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                         PlatformView* container, ClassicRect position, int buttonType) override;
    CocoaDialogItem* LoadRadioButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                              PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadCheckBoxWithIndex(std::int16_t index, int type, const unsigned char* title,
                                           PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadEditFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                            PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadPasswordFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadStaticTextWithIndex(std::int16_t index, int type, const unsigned char* title,
                                             PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadPopUpWithIndex(std::int16_t index, int type, PlatformView* container,
                                        ClassicRect position) override;
    CocoaDialogItem* LoadComboBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                           ClassicRect position) override;
    CocoaDialogItem* LoadProgressBarWithIndex(std::int16_t index, int type, double max, PlatformView* container,
                                              ClassicRect position) override;
    CocoaDialogItem* LoadColorSelectorWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                PlatformView* container, ClassicRect position) override;
    CocoaDialogItem* LoadBoxWithIndex(std::int16_t index, int type, PlatformView* container, PlatformView* content,
                                      ClassicRect position) override;
    CocoaDialogItem* LoadTabViewWithIndex(std::int16_t index, int type, PlatformView* container,
                                          ClassicRect position) override;
    CocoaDialogItem* LoadTabItemWithIndex(std::int16_t index, int type, std::int16_t tabIndex, PlatformView* tabView,
                                          const unsigned char* title, PlatformView* container,
                                          ClassicRect position) override;
    CocoaDialogItem* LoadListWithIndex(std::int16_t index, int type, PlatformView* container, ClassicRect position,
                                       bool marks) override;
    CocoaDialogItem* LoadUserItemWithIndex(std::int16_t index, int type, PlatformView* container,
                                           ClassicRect position) override;

    void Show() override;
    void RunModal() override;
    void BeginModalSession() override {}
    void EndModalSession() override {}
    std::int32_t RunModalSession() override;
    void Close() override;
    void Center() override;
    bool GetDoubleClick() const override { return mDoubleClick; }
    void SetDoubleClick(bool doubleClick) override { mDoubleClick = doubleClick; }

    // What the item views report. A run that is not active is not stopped; value changes reach
    // the item object only during a run.
    bool IsRunning() const;
    // From a stop to the next run, while the dialog answers the stop: a key typed then waits
    // for that run (DeferUntilNextRun), where it comes after the answer, as it came after the
    // stop; with no next run it is dropped with the dialog.
    bool IsStopping() const;
    void DeferUntilNextRun(QObject* target, std::unique_ptr<QEvent> event);
    void StopRun(std::int32_t code) override;
    void ButtonClick(std::int16_t index) { StopRun(index); }
    // Check boxes and radio buttons (0 or 1), pop-ups and combo boxes (the 0-based entry).
    void ToggleClick(std::int16_t index, std::int32_t value);
    void EntryChosen(std::int16_t index, std::int32_t entry);
    void TabChanged(std::int16_t index);
    void ListDoubleClick(std::int16_t index);
    void DidReceiveReturn() { StopRun(1); }
    void DidReceiveEscape() { StopRun(2); }
    // The item object's key filter; true when the index has none.
    bool FieldKeyPressed(std::int16_t index, unsigned char key, std::uint16_t modifiers);
    // Whether Return in the field of that index goes on to the next item (DialogClient).
    bool FieldReturnMovesOn(std::int16_t index);

    // The key event a field refused last (its address and time): forgotten when its key is
    // released, at the next turn of the event loop and at each run.
    bool IsLastEvent(const void* event, std::uint64_t timestamp) const {
        return event != nullptr && event == mLastEvent && timestamp == mLastEventTime;
    }
    void SetLastEvent(const void* event, std::uint64_t timestamp);
    void ForgetLastEvent() { mLastEvent = nullptr; }

private:
    std::int32_t Run();
    // Made and registered; defined with the kinds it makes.
    template <typename Kind, typename... Args>
    CocoaDialogItem* Load(Args&&... args) {
        auto item = std::make_unique<Kind>(this, std::forward<Args>(args)...);
        CocoaDialogItem* loaded = item.get();
        SetDialogItem(std::move(item));
        return loaded;
    }

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    DialogClient* mDialog;
    std::map<std::int16_t, std::unique_ptr<CocoaDialogItem>> mItems;
    bool mDoubleClick = false;
    const void* mLastEvent = nullptr;
    std::uint64_t mLastEventTime = 0;
};

}  // namespace platform
