#pragma once
// Menu buttons: each is a control and a menu at once. The pop-up button shows its chosen item;
// the pull-down button shows a fixed title item (kept first in its menu and not counted by the
// menu part) and offers actions; the image pull-down shows an image. Choosing an item sends the
// control's command; the owner reads the choice with GetValue. The constructors that begin with a
// menu id fill the menu with that id's item texts (empty texts are separators in a pull-down).
//
// The resource-set pop-up lists the records of a set under up to four items of its own (new
// record, edit the chosen record, the set's list editor, sort) and follows the set's changes.

#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPMenu.h"

#include <cstdint>
#include <functional>

class CPResourceSet;

namespace platform {
class CocoaPopUpButtonController;
}  // namespace platform

// The item texts of the built-in pop-up menus by menu id and 1-based index: false past the last
// item or for an id without texts. The application gives the source; without one there are none.
using MenuListStringSource = std::function<bool(std::int16_t menuID, std::int16_t index, StringPtr text)>;
void SetMenuListStringSource(MenuListStringSource source);
bool GetMenuListString(std::int16_t menuID, std::int16_t index, StringPtr text);

class CPMenuControl : public CPControl {
public:
    CPMenuControl(CPCommandHandler* owner, CPBroadcaster* broadcaster) : CPControl(owner, broadcaster) {}

    virtual CPMenu* GetMenu() = 0;
    virtual platform::PlatformView* GetNSPopUpButton() = 0;
};

class CPPopUpButton : public CPMenuControl, public CPMenu {
public:
    CPPopUpButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                  CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height, std::uint32_t resizeFlags);
    CPPopUpButton(std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                  CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                  std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPPopUpButton() override;

    // The chosen item's 1-based position (a pull-down's items count from its title item, which is
    // 0); a position outside the items changes nothing, and 0 reads as none chosen
    // (0 puts a pull-down back on its title).
    void SetValue(std::int32_t value) override;
    std::int32_t GetValue() override;
    CPMenu* GetMenu() override { return this; }
    platform::PlatformView* GetNSPopUpButton() override { return GetNSControl(); }
    virtual StringPtr GetSelectedText(StringPtr text);
    virtual void Clicked();
    // Every item answers as the control: enabled without a command, else as the owner says.
    bool ValidateItem(std::int16_t index, bool& enabled, bool& marked) override;
    // Sends the control's command.
    std::int16_t ItemSelected(std::int16_t index) override;

    platform::CocoaPopUpButtonController* GetPopUpController() const { return mPopUp; }

protected:
    // The steps of every menu button: the controller, the menu bound to the button's own, the
    // menu id's texts (separators for empty ones in a pull-down), then the parent.
    CPPopUpButton(bool pullsDown, std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                  std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                  std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                  std::uint32_t resizeFlags);

    platform::CocoaPopUpButtonController* mPopUp = nullptr;
};

class CPPullDownButton : public CPPopUpButton {
public:
    CPPullDownButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                     CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    CPPullDownButton(std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                     CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPPullDownButton() override;

    platform::PlatformView* GetNSPullDownButton() { return GetNSControl(); }

private:
    // The title item's own action.
    void ControlAction() override { SendCommand(); }
};

class CPImagePullDownButton : public CPPullDownButton {
public:
    CPImagePullDownButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                          CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                          CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    CPImagePullDownButton(ConstStringPtr imageName, ConstStringPtr toolTip, std::int16_t menuID,
                          CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                          CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPImagePullDownButton() override;
};

// Options word: 2 new record, 4 edit the chosen record, 8 the list editor, 16 sort.
namespace resource_popup_option {
constexpr std::uint16_t kNew = 2;
constexpr std::uint16_t kEdit = 4;
constexpr std::uint16_t kList = 8;
constexpr std::uint16_t kSort = 16;
}  // namespace resource_popup_option

class CPResourceSetPopUpButton : public CPPopUpButton {
public:
    // The set must outlive the button; the menu id's texts come between the option items and the
    // records. Starts with the initial record chosen (none for 0).
    CPResourceSetPopUpButton(CPResourceSet* set, std::int16_t menuID, std::uint16_t options, CPCommandHandler* owner,
                             CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                             std::int16_t initialID);
    ~CPResourceSetPopUpButton() override;

    // A record id: 0, or one the set lacks, chooses none (the last item above the records).
    void SetValue(std::int32_t value) override;
    // The chosen record's id; 0 for none or an item above the records.
    std::int32_t GetValue() override;
    // The set's changes rebuild the menu; 'CMDN' 1 updates the enabled state.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    std::int16_t ItemSelected(std::int16_t index) override;

    virtual void RemoveAllItems();
    // Rebuilds the menu; the chosen record (or item above the records) stays chosen.
    virtual void Rebuild();
    virtual void InsertItemAt(std::int16_t position, ConstStringPtr title, bool enabled, bool marked);
    virtual void InsertRecordsAt(std::int16_t position, CPResourceSet* set);
    virtual void InsertSeparatorAt(std::int16_t position);
    virtual std::int16_t CountHeaderItems();
    virtual std::int16_t CountAllItems();
    virtual std::int16_t GetRecordOffset();

    std::int16_t InsertItems(std::int16_t position, CPResourceSet* set) override;
    std::int16_t InsertSeparator(std::int16_t position) override;
    void RemoveVariableItems() override;

    std::int16_t GetCurrentID() const { return mCurrentID; }

private:
    struct Option {
        bool wanted = false;
        bool shown = false;
        std::int16_t position = 0;
    };
    enum OptionIndex { kNewOption, kEditOption, kListOption, kSortOption, kOptionCount };

    void ShiftPositions(std::int16_t position, std::int16_t by);
    // The record (0 for none) becomes the current one; the edit item follows.
    void TakeCurrent(std::int16_t id);
    void ShowOption(OptionIndex option, ConstStringPtr title, bool& separated);
    void CreateRecord();
    void EditRecord();
    void EditList();
    void SortRecords();

    CPResourceSet* mSet;
    std::int16_t mCurrentID = 0;
    Option mOptions[kOptionCount];
    std::int16_t mHeaderCount = 1;
    std::int16_t mFirstRecord = 1;
};

// Wraps a pop-up button made elsewhere for a moment: its menu (after a pull-down's title item)
// and its choice.
class CPMenuControlController : public CPControlController {
public:
    explicit CPMenuControlController(platform::PlatformView* popUpButton);
    ~CPMenuControlController() override;

    // 1-based (a pull-down's title item is 0); nothing outside the items.
    void SelectItem(std::int16_t item) override;
    std::int16_t GetSelectedItem() override;
    virtual CPMenu* GetMenu();

private:
    std::unique_ptr<CPMenu> mMenu;
};
