#pragma once
// The notes' views around the text: the header strip holding the toolbar with the note selector
// and the note buttons, and the place of the note's text under it. The main window's notes pane
// and the module's window of its own lay them out the same way.

#include "app/account/modules/QLRCompteNotes.h"
#include "framework/views/CPDrawnViews.h"

#include <cstdint>

class CPPopUpButton;
class CPViewToolbarView;

class QLRNotesHeaderView : public CPWindowHeaderView {
public:
    static constexpr std::int16_t kHeight = 34;

    // The toolbar fills the strip: the selector, then the five note buttons, on the left, their
    // commands to the module.
    QLRNotesHeaderView(QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       std::uint32_t binding);
    ~QLRNotesHeaderView() override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPPopUpButton* GetSelector() const { return mSelector; }

private:
    CPViewToolbarView* mToolbar = nullptr;
    CPPopUpButton* mSelector = nullptr;
};

class QLRNotesScrollView : public CPView {
public:
    // The notes view fills it and follows its size.
    QLRNotesScrollView(QLRCompte& compte, QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer* parent,
                       std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       std::uint32_t binding);
    ~QLRNotesScrollView() override;

    QLRNotesView* GetNotesView() const { return mNotesView; }

private:
    QLRNotesView* mNotesView = nullptr;
};

// The header on top and the note below, across the host's content.
struct QLRNotesLayout {
    QLRNotesHeaderView* header = nullptr;
    QLRNotesScrollView* scroll = nullptr;

    void Build(QLRCompte& compte, QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer& host);
    // The note being edited is the module's to save first.
    void Delete();
};

// The notes module in a window of its own, the header and the note laid out in it.
class QLRCompteNotesWindow : public QLRCompteNotes {
public:
    explicit QLRCompteNotesWindow(QLRCompte& compte) : QLRCompteNotes(compte) {}
    // The note being edited is saved before its view goes.
    ~QLRCompteNotesWindow() override;

    CPPopUpButton* GetNoteSelector() override;
    QLRNotesHeaderView* GetHeader() const { return mLayout.header; }

protected:
    void BuildOwnWindowViews(CPWindow& window) override;

private:
    QLRNotesLayout mLayout;
};
