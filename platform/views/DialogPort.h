#pragma once
// The panel of a framework dialog as the framework drives it, free of Qt: one item view per
// definition item, loaded at the definition's classic rectangles, and the modal runs that each
// user action ends with a code. Texts are Pascal strings (Mac Roman); indexes are the dialog's.
// The prompts interface makes it (PromptService::MakeDialogPort), so that tests script it.

#include "platform/views/DialogClient.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"

#include <cstdint>
#include <memory>

namespace platform {

class DialogPort;

// One item of the panel. What a kind has no use for does nothing and reads as empty or 0.
class CocoaDialogItem {
public:
    CocoaDialogItem(DialogPort* controller, std::int16_t index, int type);
    virtual ~CocoaDialogItem();
    CocoaDialogItem(const CocoaDialogItem&) = delete;
    CocoaDialogItem& operator=(const CocoaDialogItem&) = delete;

    std::int16_t GetIndex() const { return mIndex; }
    int GetType() const { return mType; }
    DialogPort* GetController() const { return mController; }
    // The item's top view, and the control inside it (the same view for most kinds).
    PlatformView* GetView() const;
    virtual PlatformView* GetControl() const { return GetView(); }

    ClassicRect GetRect() const;
    void SetRect(ClassicRect rect);
    void Show();
    void Hide();
    virtual void Refresh();
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    // The control's title (buttons) or text (fields); 256-byte buffers.
    virtual void SetTitle(const unsigned char*) {}
    virtual void GetTitle(unsigned char* title) const;
    virtual void SetStringValue(const unsigned char* text) { SetTitle(text); }
    virtual void GetStringValue(unsigned char* text) const { GetTitle(text); }
    // A static text's colour, components from 0 to 65535.
    virtual void SetTextColor(std::uint16_t, std::uint16_t, std::uint16_t) {}
    // Selects the whole text of a field.
    virtual void SelectText() {}
    // A field's selection in characters, the end excluded (the insertion point when both are
    // equal), and the text typed over it.
    virtual void SetTextSelection(std::int32_t, std::int32_t) {}
    virtual void GetTextSelection(std::int32_t& start, std::int32_t& end) const;
    virtual void InsertText(const unsigned char*) {}

    // Check boxes and radio buttons 0 or 1; pop-ups, combo boxes, tab views 0-based entries
    // (-1 none); a progress bar its value; a list its selected row (-1 none).
    virtual void SetValue(std::int32_t) {}
    virtual std::int32_t GetValue() const { return 0; }
    // Raised while the framework sets the value: the change is not reported back.
    void SetSettingValue(bool setting) { mSettingValue = setting; }
    bool GetSettingValue() const { return mSettingValue; }

    // Entries of a pop-up or combo box (0-based); a pop-up takes a null title as a separator.
    virtual void AddEntry(const unsigned char*) {}
    virtual void InsertEntry(const unsigned char*, std::int32_t) {}
    virtual void RemoveEntry(std::int32_t) {}
    virtual void SetEntryTitle(std::int32_t, const unsigned char*) {}
    // Empty outside the entries.
    virtual void GetEntryTitle(std::int32_t, unsigned char* title) const { title[0] = 0; }
    virtual void EnableEntry(std::int32_t, bool) {}
    virtual std::int32_t CountEntries() const { return 0; }

    // A colour selector, components from 0 to 65535.
    virtual void SetColor(std::uint16_t, std::uint16_t, std::uint16_t) {}
    virtual void GetColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;

    // A tab view, or the tab view a tab page belongs to (tabs 0-based).
    virtual std::int32_t NumberOfTabItems() const { return 0; }
    virtual void SelectTabItemAtIndex(std::int32_t) {}
    virtual std::int32_t SelectedTabItemIndex() const { return -1; }
    virtual void GetTabItemLabel(std::int32_t, unsigned char* label) const;
    virtual void SetTabItemLabel(std::int32_t, const unsigned char*) {}
    virtual void RemoveTabItem(std::int32_t) {}

    // A list's rows (0-based). A row outside the list is ignored, and reads as empty.
    virtual void AddRow(const unsigned char*) {}
    virtual void InsertRow(const unsigned char*, std::int32_t) {}
    virtual void DeleteRowAtIndex(std::int32_t) {}
    virtual void SetRow(const unsigned char*, std::int32_t) {}
    virtual void DeleteAllRows() {}
    virtual void SortRows() {}
    virtual void GetRowAtIndex(std::int32_t, unsigned char* text) const;
    virtual std::int32_t Count() const { return 0; }
    // A list's selection beyond the one row of SetValue: several rows allowed or one, each row
    // selected or not (extending the selection), every row, the first selected row scrolled into
    // view.
    virtual void SetMultipleSelection(bool) {}
    virtual bool IsRowSelected(std::int32_t) const { return false; }
    virtual void SetRowSelected(std::int32_t, bool) {}
    virtual void SelectAllRows() {}
    virtual void ScrollToRow(std::int32_t) {}
    // The rows scrolled by a count of rows (towards the top for a negative count), as far as they
    // go; the first row shown.
    virtual void ScrollRows(std::int32_t) {}
    virtual std::int32_t FirstVisibleRow() const { return 0; }

protected:
    // Takes the widget as the item's view, in the container at the frame.
    void SetView(PlatformView* container, QWidget* widget, const ViewRect& frame);
    QWidget* GetWidget() const;

private:
    struct Impl;
    DialogPort* mController;
    std::int16_t mIndex;
    int mType;
    bool mSettingValue = false;
    std::unique_ptr<Impl> mImpl;
};

class DialogPort {
public:
    virtual ~DialogPort() = default;

    // None detaches the dialog: nothing is asked of it any more.
    virtual void SetCPDialog(DialogClient* dialog) = 0;
    virtual DialogClient* GetCPDialog() const = 0;
    virtual PlatformWindow* DialogPanel() = 0;
    // The top-down content view the items go in.
    virtual PlatformView* DialogView() = 0;
    // None when the index has no item.
    virtual CocoaDialogItem* GetDialogItemAtIndex(std::int16_t index) const = 0;
    // The content view's frame: top 0, left 0, bottom its height, right its width.
    virtual ClassicRect Frame() const = 0;
    // The item whose field has the focus, if any.
    virtual CocoaDialogItem* GetActiveControl() const = 0;

    // The views the dialog makes for a tab page's items and a box's content.
    virtual PlatformView* MakeTabItemView(const ViewRect& frame, const unsigned char* label) = 0;
    virtual PlatformView* MakeBoxContentView(const ViewRect& frame) = 0;

    // Loaders: each makes the item of that index in the container (the content view, a tab
    // page or a box content) at the position, registers it and answers it.
    // Button types: 1 default (Return), 2 cancel (Escape), other plain.
    virtual CocoaDialogItem* LoadButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                 PlatformView* container, ClassicRect position, int buttonType) = 0;
    virtual CocoaDialogItem* LoadRadioButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                      PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadCheckBoxWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                   PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadEditFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                    PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadPasswordFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                        PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadStaticTextWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                     PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadPopUpWithIndex(std::int16_t index, int type, PlatformView* container,
                                                ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadComboBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                                   ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadProgressBarWithIndex(std::int16_t index, int type, double max,
                                                      PlatformView* container, ClassicRect position) = 0;
    // The title is not used.
    virtual CocoaDialogItem* LoadColorSelectorWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                        PlatformView* container, ClassicRect position) = 0;
    // The content view becomes the box's content.
    virtual CocoaDialogItem* LoadBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                              PlatformView* content, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadTabViewWithIndex(std::int16_t index, int type, PlatformView* container,
                                                  ClassicRect position) = 0;
    // The page view, labelled with the title, becomes a tab of the tab view of that index.
    virtual CocoaDialogItem* LoadTabItemWithIndex(std::int16_t index, int type, std::int16_t tabIndex,
                                                  PlatformView* tabView, const unsigned char* title,
                                                  PlatformView* container, ClassicRect position) = 0;
    virtual CocoaDialogItem* LoadListWithIndex(std::int16_t index, int type, PlatformView* container,
                                               ClassicRect position, bool marks) = 0;
    virtual CocoaDialogItem* LoadUserItemWithIndex(std::int16_t index, int type, PlatformView* container,
                                                   ClassicRect position) = 0;

    // Shows the panel in front.
    virtual void Show() = 0;
    // Runs the panel modally until something stops the run.
    virtual void RunModal() = 0;
    virtual void BeginModalSession() = 0;
    virtual void EndModalSession() = 0;
    // Shows the panel if hidden, clears the last refused key and the double-click flag, and
    // runs until an action stops the run: answers its code (an item's index, 1 for Return, 2
    // for Escape, or a quit code).
    virtual std::int32_t RunModalSession() = 0;
    // Ends the running session with the code; nothing when none runs.
    virtual void StopRun(std::int32_t code) = 0;
    virtual void Close() = 0;
    virtual void Center() = 0;
    // Set when a list was double-clicked during the current run.
    virtual bool GetDoubleClick() const = 0;
    virtual void SetDoubleClick(bool doubleClick) = 0;

    // The conversions between classic rectangles and frames in the top-down content view.
    static ViewRect RectToDialogRect(ClassicRect rect);
    static ClassicRect DialogRectToRect(const ViewRect& frame);
};

}  // namespace platform
