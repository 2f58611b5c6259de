#pragma once
// The framework's modal dialog, built from its definition: one platform item per definition item
// at the scaled rectangle, item objects registered by index, and the modal wait that answers the
// item the user hit.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"

#include "platform/views/DialogPort.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DialogDefinition;
class CPDialogItem;
class CPGraphicEnv;

// One item of a definition as the loader reads it.
struct CDDialogItemInfos {
    std::int16_t index = 0;
    std::int16_t type = 0;
    Rect rect{};
    Str255 title{};
    std::int16_t tab = 0;
    std::int16_t offset = 0;
    std::int16_t hOffset = 0;
    std::int16_t vOffset = 0;
    bool marks = false;
    bool skip = false;
};

class CPDialog : public CPNullObject, private platform::DialogClient {
public:
    // A default or cancel item below 1 leaves it unset. A null title: the definition's.
    CPDialog(std::int32_t dialogID, ConstStringPtr title, std::int32_t defaultItem, std::int32_t cancelItem);
    virtual ~CPDialog();
    CPDialog(const CPDialog&) = delete;
    CPDialog& operator=(const CPDialog&) = delete;

    // The object registered before for the index; code 7 outside 1..item count.
    virtual CPDialogItem* SetItemObject(CPDialogItem* object, std::int16_t index);
    // None outside 1..item count.
    virtual CPDialogItem* GetItemObject(std::int16_t index) const;
    // -1 when the run ended without an item to handle.
    virtual std::int16_t WaitForAction();
    // True when the dialog is to end.
    virtual bool HandleAction(std::int16_t item);
    virtual bool ValidateAllItems();
    virtual bool ValidateItems(std::int16_t first, std::int16_t last);
    // The items of a classic 'DITL' resource of the id (with its 'DLOG' when there is one), found
    // through the resource files open; the title given is replaced.
    virtual void ReadCarbonDITL(std::int32_t dialogID, StringPtr title, Rect& dialogRect,
                                std::vector<CDDialogItemInfos>& records);
    virtual void ReadDialogItemDefinition(const DialogDefinition* definition, StringPtr title, Rect& dialogRect,
                                          bool& convert, std::vector<CDDialogItemInfos>& records);
    virtual void LoadDialogItems(std::vector<CDDialogItemInfos>& records, bool convert);
    virtual void LoadCocoaDialogItem(const CDDialogItemInfos& record, platform::PlatformView* container,
                                     platform::PlatformView* boxContent, platform::PlatformView* tabItemView,
                                     ConstStringPtr tabTitle);
    virtual void AutoResizeDialog();
    // Asked by a list of the dialog for its keys: true ends the wait with `item` (-1: none).
    bool HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& item) override;

    static void ItemTypeAsString(std::int16_t type, StringPtr text);

    std::int32_t GetDialogID() const { return mDialogID; }
    double GetHScale() const { return mHScale; }
    double GetVScale() const { return mVScale; }
    std::uint16_t GetItemCount() const { return mItemCount; }
    void SetItemCount(std::uint16_t count);

    void Show();
    void StopModal(std::int16_t item);
    std::int16_t GetStopItem() const { return mPendingItem; }

    void SetDefaultItem(std::int32_t item) { mDefaultItem = item; }
    void SetCancelItem(std::int32_t item) { mCancelItem = item; }
    bool HasDefaultItem() const { return mDefaultItem != -1; }
    std::int32_t GetDefaultItem() const { return mDefaultItem; }
    bool HasCancelItem() const { return mCancelItem != -1; }
    std::int32_t GetCancelItem() const { return mCancelItem; }

    // By index, through the registered object or else directly on the platform item.
    void ShowItem(std::int16_t index, bool show);
    void ShowItems(std::int16_t first, std::int16_t last, bool show);
    void HideItem(std::int16_t index);
    void UnhideItem(std::int16_t index);
    void EnableItem(std::int16_t index, bool enable);
    void EnableRegisteredItem(std::int16_t index, bool enable);
    void EnableItems(std::int16_t first, std::int16_t last, bool enable);
    bool IsItemEnabled(std::int16_t index) const;
    bool ItemAcceptsFocus(std::int16_t index) const;
    void GetItemRect(std::int16_t index, Rect& rect);
    void SetItemRect(std::int16_t index, const Rect& rect);
    void MoveItemBy(std::int16_t index, std::int16_t dx, std::int16_t dy);
    void MoveItemsBy(std::int16_t first, std::int16_t last, std::int16_t dx, std::int16_t dy);
    void ResizeItemBy(std::int16_t index, std::int16_t dw, std::int16_t dh);
    void SetItemSize(std::int16_t index, std::int16_t width, std::int16_t height);
    void GetItemOffset(std::int16_t first, std::int16_t second, std::int16_t& dh, std::int16_t& dv);
    std::int16_t GetItemHOffset(std::int16_t first, std::int16_t second);
    std::int16_t GetItemVOffset(std::int16_t first, std::int16_t second);
    void SwapItemRects(std::int16_t first, std::int16_t second);
    void SetStaticText(std::int16_t index, ConstStringPtr text);

    platform::CocoaDialogItem* GetPlatformItem(std::int16_t index) const;
    platform::PlatformView* GetItemView(std::int16_t index) const;
    std::int16_t GetItemType(std::int16_t index) const;
    void RedrawItem(std::int16_t index);

    // The window.
    void SetTitle(ConstStringPtr title);
    void GetTitle(StringPtr title) const;
    // Horizontal in the high half, vertical in the low one; 0xFFFFFFFF centres the window.
    void SetPosition(std::uint32_t position);
    std::uint32_t GetPosition() const;
    void SetSize(std::int16_t width, std::int16_t height);
    void ResizeBy(std::int16_t dw, std::int16_t dh);
    void GetSize(std::int16_t& width, std::int16_t& height) const;
    void Redraw();
    platform::DialogPort* GetController() const { return mController.get(); }
    // The environment a user item is being drawn in; none outside a drawing, since there is no
    // current context on this platform outside a paint.
    CPGraphicEnv* GetGraphicEnv() const { return mGraphicEnv; }

    // True when an item other than `index` takes the focus; it is written to `index`.
    bool FindNextFocusItem(std::int16_t& index, bool backward) const;

    // Nothing on this platform.
    void Update() {}
    void SetItemRange(std::int16_t, std::int16_t) {}
    bool SetFocusItem(std::int16_t) { return false; }
    bool HasFocusItem() const { return false; }
    std::int16_t GetFocusItem() const { return -1; }
    bool IsKeyExit() const { return false; }

private:
    // What the panel asks.
    std::int32_t DialogID() override { return mDialogID; }
    bool MayAskItemObjects() override { return mMarker == 128; }
    bool HasItemObject(std::int16_t index) override { return GetItemObject(index) != nullptr; }
    void SetPendingValue(std::int16_t index, std::int32_t value, bool changed) override;
    bool KeyPressed(std::int16_t index, std::uint16_t modifiers, unsigned char key) override;
    bool ReturnMovesOn(std::int16_t index) override;
    bool IsTextList(std::int16_t index) override;
    void GetRowText(std::int16_t index, std::int32_t row, unsigned char* text) override;
    bool GetRowColor(std::int16_t index, std::int32_t row, std::uint16_t& red, std::uint16_t& green,
                     std::uint16_t& blue) override;
    bool GetMark(std::int16_t index, std::int32_t row) override;
    void SetMark(std::int16_t index, std::int32_t row, bool marked) override;
    void DrawRow(std::int16_t index, platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                 std::int32_t row, const platform::ShortRect& rect, bool highlighted) override;
    void KeyDown(std::int16_t index, unsigned char key, std::uint16_t modifiers) override;
    bool GetUserFlag(std::int16_t index) override;
    void MoveRow(std::int16_t index, std::int32_t from, std::int32_t to) override;
    void DrawUserItem(std::int16_t index, platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                      const platform::ShortRect& rect) override;

    double mHScale = 1.2;
    double mVScale = 1.1;
    std::uint32_t mMarker = 128;
    std::int32_t mDialogID;
    std::uint16_t mItemCount = 0;
    std::vector<CPDialogItem*> mItems;  // not owned; slot 0 is index 1
    std::unique_ptr<platform::DialogPort> mController;
    const DialogDefinition* mDefinition = nullptr;
    std::int32_t mDefaultItem = -1;
    std::int32_t mCancelItem = -1;
    std::int16_t mPendingItem = -1;
    CPGraphicEnv* mGraphicEnv = nullptr;
    // How far right and down the items reach, as AutoResizeDialog found them; 0 without items.
    int mItemsRight = 0;
    int mItemsBottom = 0;
};

// Owns a dialog made on the heap; code 2 when given none.
class CPStackDialog {
public:
    explicit CPStackDialog(CPDialog* dialog);
    virtual ~CPStackDialog();
    CPStackDialog(const CPStackDialog&) = delete;
    CPStackDialog& operator=(const CPStackDialog&) = delete;
    CPDialog* Get() const { return mDialog; }

private:
    CPDialog* mDialog;
};

// Puts the dialog at the caller's position and stores its position back when it goes.
class CPStackDialogPos {
public:
    CPStackDialogPos(CPDialog* dialog, std::uint32_t* position);
    virtual ~CPStackDialogPos();
    CPStackDialogPos(const CPStackDialogPos&) = delete;
    CPStackDialogPos& operator=(const CPStackDialogPos&) = delete;

private:
    CPDialog* mDialog;
    std::uint32_t* mPosition;
};

// A dialog shown for a while (seconds; 0 until the user hits an item), without its item 1.
class CPSplashDialog : public CPDialog {
public:
    CPSplashDialog(std::int32_t dialogID, std::uint32_t seconds);
    ~CPSplashDialog() override = default;

    void Run();

private:
    std::uint32_t mSeconds;
    std::uint32_t mShownTicks = 0;
};
