#pragma once
// The form items that hold other items: a plain pane, a titled box, a tab view and the sub-form,
// which embeds a whole second form. An item made with one of them as its container is placed in
// it, deleted with it and reached by the form's cascades (modified state, validation, radio
// groups, enabling).
//
// Boxes nest by levels: a box in the form and a box in it are primary boxes, a box in that one is
// a secondary box, and the next level starts again with a primary one.
//
// A tab view makes one tab per child pane, with the child's id: items made with the tab item as
// their container (a container item, a box, a sub-form) are its pages.

#include "framework/dialogs/CPFormView.h"
#include "framework/views/CPBoxView.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPFormViewContainerItem : public CPContainerView, public CPFormViewItem {
public:
    CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                            std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                            std::uint32_t resizeFlags);

private:
    CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                            const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

class CPFormViewBox : public CPBoxView, public CPFormViewItem {
public:
    // The title may be none. The box's type is its container's box level.
    CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title, std::int32_t itemID,
                  std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                  std::uint32_t resizeFlags);

    // 1 in a container at level 0, 2 in one at level 1, else 0.
    std::int16_t GetBoxLevel() override;

private:
    CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title, std::int32_t itemID,
                  const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

class CPFormViewTab : public CPTabView, public CPFormViewItem {
public:
    CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID, std::int16_t left,
                  std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    // Event 4 to the form once it is open.
    void TabSelected() override;

private:
    CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                  const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

// The item that embeds a form: its inner form is modified, validated, cleared, loaded, saved and
// given defaults with the form it is in, which lists it while it exists.
class CPFormViewSubForm : public CPView, public CPFormViewItem {
public:
    CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID, std::int16_t left,
                      std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);
    // Leaves the form's list of sub-forms first.
    ~CPFormViewSubForm() override;

    virtual CPFormView* GetFormView() = 0;
    virtual bool CanSave();

    // The inner form's.
    void ResetModified() override;
    bool IsModified() override;
    bool Validate(StringPtr message) override;
    // To the right (or bottom) edge of the sub-form's own items, never with a margin.
    void FitWidth(bool withMargin) override;
    void FitHeight(bool withMargin) override;
    void FitBoth(bool withMargin) override;

private:
    CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                      const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

// A sub-form owning one inner form of type F, made for an owner of type Owner as
// F(owner, window, parent pane, pane id, left, top, width, height, resize flags, parent form).
// The sub-form takes the size of its fitted inner form.
template <typename Owner, typename F>
class CPFormViewSubForm_T : public CPFormViewSubForm {
public:
    CPFormViewSubForm_T(Owner* owner, CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                        std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                        std::uint32_t resizeFlags)
        : CPFormViewSubForm(form, container, itemID, left, top, width, height, resizeFlags) {
        mInnerForm = new F(owner, form->GetWindow(), this, 1, 0, 0, -1, -1, 12, form);
        mInnerForm->FitToItems(true);
        ResizeTo(mInnerForm->GetWidth(), mInnerForm->GetHeight(), true);
        if (mContainer != nullptr) {
            mContainer->SetLastItem(mKind, this);
            mContainer->SetCurrentLine(GetBottom());
        }
    }
    ~CPFormViewSubForm_T() override {
        mInnerForm->RemoveFromParent();
        delete mInnerForm;
    }

    CPFormView* GetFormView() override { return mInnerForm; }
    F* GetInnerForm() const { return mInnerForm; }

private:
    F* mInnerForm = nullptr;
};
