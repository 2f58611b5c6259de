#pragma once
// A preferences dialog: one pane at a time beside the list of all its panes. Its items: 1 OK,
// 2 cancel, 3 and 4 two buttons the current pane enables, 5 the pane's title, 6 the list of panes,
// 7 a separator line. A concrete dialog gives the definition and opens its panes (`OpenPane`).

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPPrefsItem.h"

#include <cstdint>
#include <memory>

class CPDialogLineItem;
class CPPrefsDialog;

class CPPrefsPane {
public:
    // Registers with the owner; the list name is cut to 31 characters.
    CPPrefsPane(CPPrefsDialog* owner, std::int16_t number, ConstStringPtr listName, std::int16_t kind,
                std::int16_t extra, ConstStringPtr title);
    // The list name is text (list, index) of the string lists and the number is the index.
    CPPrefsPane(CPPrefsDialog* owner, std::int16_t list, std::int16_t index, std::int16_t kind, std::int16_t extra,
                std::int16_t titleList, std::int16_t titleIndex);
    virtual ~CPPrefsPane() = default;
    CPPrefsPane(const CPPrefsPane&) = delete;
    CPPrefsPane& operator=(const CPPrefsPane&) = delete;

    virtual bool IsItem3Enabled() { return false; }
    virtual bool IsItem4Enabled() { return false; }
    virtual void SetModified(bool modified) { mModified = modified; }
    virtual bool IsModified() { return mModified; }
    // When the dialog ends with OK and the pane is modified.
    virtual void ApplyChanges() {}
    // Waits and handles until the owner's handling ends the run: the last item.
    virtual std::int16_t Run(std::int16_t itemCount, bool flag);

    std::int16_t GetNumber() const { return mNumber; }
    std::int16_t GetKind() const { return mKind; }
    std::int16_t GetExtra() const { return mExtra; }
    CPPrefsDialog* GetOwner() const { return mOwner; }
    // The title shown above the pane.
    void GetTitle(StringPtr title) const;
    // The pane's name in the list, copied whole.
    static void GetTitle(const CPPrefsPane* pane, StringPtr title);

private:
    void SetListName(ConstStringPtr name);

    CPPrefsDialog* mOwner;
    std::int16_t mNumber;
    std::int16_t mKind;
    std::int16_t mExtra;
    Str255 mListName{};
    Str255 mTitle{};
    bool mModified = false;
};

// The list of the panes' names: a text list whose rows read the names from the panes.
class CPPrefsListItem : public CPDialogTextListItem {
public:
    explicit CPPrefsListItem(CPPrefsDialog* dialog);

    // The list name of the pane at row + 1; empty when none.
    void GetRowText(std::int32_t row, StringPtr text) override;
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;
    // True when the hit chose another pane than the current one; a hit on no row reselects the
    // current pane and beeps.
    virtual bool HandleListHit();

    // The rows again from the panes, after their order changed.
    void Reload();

private:
    CPPrefsDialog* mOwner;
};

class CPPrefsDialog : public CPDialog {
public:
    // Default item 1, cancel item 2; the third argument is not used.
    CPPrefsDialog(std::int32_t dialogID, ConstStringPtr title, std::int32_t unused, bool sorted);
    ~CPPrefsDialog() override;

    std::int16_t WaitForAction() override;
    bool HandleAction(std::int16_t item) override;

    virtual void SetPaneTitle(ConstStringPtr text);
    // Shows the pane of that number (the first when none has it) and the ones the user chooses;
    // writes back the number of the last one.
    virtual void Run(std::int16_t& number, bool flag);
    virtual void AddPane(std::int16_t number, CPPrefsPane* pane);
    // None outside 1..count.
    virtual CPPrefsPane* GetPane(std::int32_t position) const;
    // True when the user chose another pane, whose position is then written back.
    virtual bool ShowPane(std::int32_t& position, bool flag, bool& ok);
    // Whether the pane may be shown: none may here.
    virtual bool OpenPane(CPPrefsPane*) { return false; }
    virtual void ClosePane(CPPrefsPane*) {}
    virtual void PaneAdded(std::int16_t) {}
    virtual std::int16_t GetCurrentPaneIndex() const { return mCurrent; }

    const CPPrefsItemArray& GetPanes() const { return mPanes; }
    CPPrefsListItem* GetList() const { return mList.get(); }

private:
    std::unique_ptr<CPPrefsListItem> mList;
    std::unique_ptr<CPDialogStaticTextItem> mTitle;
    std::unique_ptr<CPDialogLineItem> mSeparator;
    CPPrefsItemArray mPanes;
    std::int16_t mCurrent = -1;
    bool mSorted;
    std::uint16_t mItemCount;
};
