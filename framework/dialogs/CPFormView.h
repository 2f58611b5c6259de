#pragma once
// The form: a scrolling pane whose items are built in code and placed by its arranger. It gives its
// subclasses a load / save / revert / defaults cycle over a record, a modified state (its own flag
// and the items' change tracking, announced by 'CMDN' 1), the standard form commands, the road of
// the items' actions (HandleItemAction), sub-forms that load, save and validate with it, and a zoom.
//
// Commands: 8 page setup, 9 print, 800 OK, 801 cancel, 802 save, 803 revert, 804 defaults,
// 805 next page, 806 previous page, 807 and 808 (nothing here), 891 zoom in, 892 zoom out. A form
// embedded in another answers none of them: its parent does.

#include "framework/dialogs/CPFormViewItem.h"
#include "framework/dialogs/CPFormViewItemsArranger.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPFormViewSubForm;
class CPWindow;

namespace form_command {
constexpr std::int32_t kPageSetup = 8;
constexpr std::int32_t kPrint = 9;
constexpr std::int32_t kOK = 800;
constexpr std::int32_t kCancel = 801;
constexpr std::int32_t kSave = 802;
constexpr std::int32_t kRevert = 803;
constexpr std::int32_t kDefaults = 804;
constexpr std::int32_t kNextPage = 805;
constexpr std::int32_t kPreviousPage = 806;
constexpr std::int32_t kCommand807 = 807;
constexpr std::int32_t kCommand808 = 808;
constexpr std::int32_t kZoomIn = 891;
constexpr std::int32_t kZoomOut = 892;
}  // namespace form_command

class CPFormView : public CPScrollingView,
                   public CPFormViewItemsArranger,
                   public CPCommandHandler,
                   public CPBroadcaster {
public:
    // Added to the parent pane, else to the window; a width or height of -1 reaches the parent's
    // edge. The parent form is none for a form of its own.
    CPFormView(CPWindow* window, CPPaneContainer* parentPane, std::uint32_t paneID, std::int32_t left,
               std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
               CPFormView* parentForm);
    // Deletes the items, last first.
    ~CPFormView() override;

    // Draws nothing: the items are panes of their own.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;

    CPPane* GetPane() override { return this; }
    // With the zoom.
    void FitWidth(bool withMargin) override;
    void FitHeight(bool withMargin) override;
    void FitBoth(bool withMargin) override;
    // The zoom in percent.
    std::int16_t GetScale() override;

    // The pane the zoom scales: the form itself.
    virtual CPPane* GetZoomPane();
    // Shows the record, clears the modified state, rebuilds the key-view loop and tells every
    // form it was opened.
    virtual void Open();
    virtual bool IsOpen();
    // The window's tab order anew; the first key item's text selected (else the first sub-form's).
    virtual void UpdateKeyViewLoop();
    virtual void SetFirstKeyItem(CPFormViewItem* item);
    virtual CPFormViewItem* GetFirstKeyItem();
    // Over the sub-forms in the base (a sub-form is saved only when modified).
    virtual void LoadRecord();
    virtual void SaveRecord();
    // LoadRecord.
    virtual void Revert();
    virtual void SetDefaults();
    // The items take their values as references; then 'CMDN' 1.
    virtual void ClearModified();
    virtual void SetModified();
    // The form's flag, else the items'.
    virtual bool IsModified();
    virtual bool AreItemsModified();
    virtual bool CanSave();
    // The first failing item's text goes into the message.
    virtual bool ValidateItems(StringPtr message);
    // Event 1 to this form, then to the inner form of each sub-form.
    virtual void SendOpenAction();
    // Passes the action to the parent form, then broadcasts 'CMDN' 1.
    virtual void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event);
    virtual void DoOK();
    virtual void DoCancel();
    virtual void DoSave();
    virtual void DoRevert();
    virtual void DoDefaults();
    virtual void DoNextPage();
    virtual void DoPreviousPage();
    virtual void DoCommand807();
    virtual void DoCommand808();
    virtual void IncreaseScale();
    virtual void DecreaseScale();
    // A null sub-form is ignored.
    virtual void AddSubForm(CPFormViewSubForm* subForm);
    virtual void RemoveSubForm(CPFormViewSubForm* subForm);
    // Turns off the radio buttons of the group in the whole form, but the one spared.
    virtual void UncheckRadioGroup(std::int16_t group, CPFormViewItem* except);
    // Within 10..1000 percent.
    // Same as the scale as a 16-bit value: nothing happens.
    virtual void SetScale(std::int32_t percent);
    // Item b's frame left (or top) less item a's.
    virtual std::int16_t GetHorizontalOffset(CPFormViewItem* a, CPFormViewItem* b);
    virtual std::int16_t GetVerticalOffset(CPFormViewItem* a, CPFormViewItem* b);
    virtual std::int16_t CountPages();
    virtual std::int16_t GetCurrentPage();
    // The arranger's fitting, then the scrolled image takes the pane's bounds times the scale.
    virtual void FitWidthToItems(bool withMargin);
    virtual void FitHeightToItems(bool withMargin);
    virtual void FitToItems(bool withMargin);

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // One-shot changes of items, played as one view animation when asked and possible, else
    // applied at once. Item lists end at their first null item.
    void FadeItem(CPFormViewItem* item, bool show, bool animate);
    void MoveItemBy(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, bool animate);
    void ResizeItemBy(CPFormViewItem* item, std::int16_t dw, std::int16_t dh, bool animate);
    void ResizeAndMoveItems(CPFormViewItem* const* resized, std::int16_t dw, std::int16_t dh,
                            CPFormViewItem* const* moved, std::int16_t dx, std::int16_t dy, bool animate);
    void MoveItemsBy(std::int16_t dx, std::int16_t dy, bool animate, CPFormViewItem* i1, CPFormViewItem* i2 = nullptr,
                     CPFormViewItem* i3 = nullptr, CPFormViewItem* i4 = nullptr, CPFormViewItem* i5 = nullptr,
                     CPFormViewItem* i6 = nullptr, CPFormViewItem* i7 = nullptr, CPFormViewItem* i8 = nullptr,
                     CPFormViewItem* i9 = nullptr);
    void ResizeItemsBy(std::int16_t dw, std::int16_t dh, bool animate, CPFormViewItem* i1,
                       CPFormViewItem* i2 = nullptr, CPFormViewItem* i3 = nullptr, CPFormViewItem* i4 = nullptr,
                       CPFormViewItem* i5 = nullptr, CPFormViewItem* i6 = nullptr, CPFormViewItem* i7 = nullptr,
                       CPFormViewItem* i8 = nullptr, CPFormViewItem* i9 = nullptr);
    // The item grows by (dx, dy) and the others move by as much: what lies below a growing box follows it.
    void GrowItemAndMoveItems(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, bool animate,
                              CPFormViewItem* i1 = nullptr, CPFormViewItem* i2 = nullptr,
                              CPFormViewItem* i3 = nullptr, CPFormViewItem* i4 = nullptr,
                              CPFormViewItem* i5 = nullptr, CPFormViewItem* i6 = nullptr,
                              CPFormViewItem* i7 = nullptr, CPFormViewItem* i8 = nullptr,
                              CPFormViewItem* i9 = nullptr);
    // The first list fades out, the second in, each where it stands.
    void SwapItems(CPFormViewItem* const* hidden, CPFormViewItem* const* shown, bool animate);
    void SwapItem(CPFormViewItem* hide, CPFormViewItem* show, bool animate);

    CPWindow* GetWindow() const { return mWindow; }
    CPFormView* GetParentForm() const { return mParentForm; }
    float GetZoomFactor() const { return mZoomFactor; }
    std::uint32_t CountSubForms() const { return mSubForms.GetCount(); }

private:
    void BroadcastStatusChanged();
    void SetImageToBounds();

    CPWindow* mWindow;
    CPFormView* mParentForm;
    CPObjectArray_T<CPFormViewSubForm> mSubForms{5};
    std::uint8_t mModified = 0;
    CPFormViewItem* mFirstKeyItem = nullptr;
    std::uint8_t mOpen = 0;
    std::int16_t mScale = 100;
    float mZoomFactor = 1.0f;
};

// A form over a copy of a record of type T: loading and reverting show the copy, saving reads the
// items back into it, the defaults show a record built by T's default constructor.
template <typename T>
class CPFormViewWithData_T : public CPFormView {
public:
    using CPFormView::CPFormView;

    void LoadRecord() override { RecordToItems(mRecord); }
    void SaveRecord() override { ItemsToRecord(mRecord); }
    void Revert() override { RecordToItems(mRecord); }
    void SetDefaults() override {
        T defaults{};
        RecordToItems(defaults);
    }

    virtual void RecordToItems(const T& record) = 0;
    virtual void ItemsToRecord(T& record) = 0;

    const T& GetRecord() const { return mRecord; }

protected:
    T mRecord{};
};

// The same over a record held by an owner (a document, another record holder): the form copies
// the record from the owner when it is built and gives it back when it saves.
template <typename Owner, typename T>
class CPFormViewWithDataOwner_T : public CPFormViewWithData_T<T> {
public:
    CPFormViewWithDataOwner_T(Owner* owner, CPWindow* window, CPPaneContainer* parentPane, std::uint32_t paneID,
                              std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                              std::uint32_t resizeFlags, CPFormView* parentForm)
        : CPFormViewWithData_T<T>(window, parentPane, paneID, left, top, width, height, resizeFlags, parentForm),
          mOwner(owner) {}

    Owner* GetOwner() const { return mOwner; }

protected:
    Owner* mOwner;
};
