#pragma once
// A group table display of a family strip (allocations, business cases, receipts, expenses, result
// crossed with another list): its module M and a table display with a lower pane at once, with
// the line modes, the period and the currency above the table, its own "Suivi" and "Édition"
// while it is current, and "list" commands that show the list displays of its rows and columns on
// the window's next tick. The displays of one family keep one split in the group (their modules
// share their id) and one set of table settings. A cross table titles the main window with its
// module's title.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/cross/QLRUserSuiviCroise.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <cstdint>
#include <type_traits>

// What one display of a family differs in.
struct QLRGroupeSegmentMember {
    std::int32_t suiviDefinition;
    std::int32_t editDefinition;
    // The list displays of the rows' and the columns' records; 0: none.
    std::int16_t rowsList;
    std::int16_t columnsList;
    // The number the table view keeps its column widths and row heights under.
    std::int16_t tableSettings = qlr_groupe_suivi::kTableSettings;
};

template <typename M>
class QLRMainWindowGroupeSegmentDisplay_T : public QLRMainWindowGroupeSuiviDisplay_T<M> {
public:
    QLRMainWindowGroupeSegmentDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                        CPContainerView* container, QLRUserPreferences& group,
                                        const QLRGroupeSegmentMember& member)
        : QLRMainWindowGroupeSuiviDisplay_T<M>(owner, itemId, displayId, container, group, member.suiviDefinition,
                                               member.editDefinition, member.tableSettings, group, true),
          mMember(member) {
        // Each kind of module opens on the window under its own name.
        if constexpr (requires(M& module, CPWindow* window) { module.OpenAnalysis(window); })
            M::OpenAnalysis(this->GetOwnerWindow());
        else if constexpr (requires(M& module, CPWindow* window) { module.OpenTable(window); })
            M::OpenTable(this->GetOwnerWindow());
        else
            M::OpenModule(this->GetOwnerWindow());
        this->ModuleOpened();
    }

    // ---- Module hooks ----
    // The list commands: the rows' list (a by-month table has no other), or the columns' records.
    void EditRecordsList(bool rows) override {
        if (rows || mMember.columnsList == 0)
            ShowRowsList();
        else
            ShowColumnsList();
    }

    // On the window's next tick, so that this display is not deleted under its own command.
    void ShowRowsList() { ShowList(mMember.rowsList); }
    void ShowColumnsList() { ShowList(mMember.columnsList); }

    const QLRGroupeSegmentMember& GetMember() const { return mMember; }

private:
    void ShowList(std::int16_t displayId) {
        if (this->GetOwner() != nullptr && displayId != 0)
            this->GetOwner()->ShowDisplayLater(0, displayId, false);
    }

    const QLRGroupeSegmentMember& mMember;
};

// A cross table (M a QLRUserSuiviCroise): the main window shows the module's title, "^1 (Suivi des
// recettes par clients) - Janvier/Décembre 2025 - HT", and follows each change of the period, the
// figures or the VAT basis; the period's label follows each computation.
template <typename M>
class QLRMainWindowGroupeCroiseDisplay_T : public QLRMainWindowGroupeSegmentDisplay_T<M> {
    static_assert(std::is_base_of_v<QLRUserSuiviCroise, M>);

public:
    using QLRMainWindowGroupeSegmentDisplay_T<M>::QLRMainWindowGroupeSegmentDisplay_T;

    void GetTitle(StringPtr title) override { M::GetTitle(title); }
    void Recompute() override {
        M::Recompute();
        this->ShowPeriod(M::GetPeriod());
        TitleChanged();
    }
    void SetTTC(bool withVAT) override {
        M::SetTTC(withVAT);
        TitleChanged();
    }

private:
    // The module titled the window alone; the main window puts its name before.
    void TitleChanged() {
        QLRMainWindow* owner = this->GetOwner();
        if (owner != nullptr && owner->GetCurrentDisplay() == static_cast<QLRMainWindowDisplay*>(this))
            owner->UpdateTitle();
    }
};
