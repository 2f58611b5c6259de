#pragma once
// The operation list of an account on screen: one line per row of the list module, in the columns
// of the list's header, each line drawn from its row prepared once as the line drawn changes
// (QLRCompteListRowLook: its operation, font, colour and texts, never kept past that line); and
// the corner button above its scroller, with the columns, fonts, sizes and presentations of the
// list.

#include "app/account/views/QLRCompteListRowLook.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPMenu.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class QLRCompte;
class QLRCompteList;

class QLRCompteListView : public CPListWithHeaderView {
public:
    QLRCompteListView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window, CPPaneContainer* parent,
                      std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                      std::uint32_t resizeFlags);
    ~QLRCompteListView() override;

    // Follows the list's rows, with the columns and the sort of the list's presentation.
    void OpenOn(CPBroadcastArray& rows);
    // The list's preferences changed: every visible line is drawn again.
    void ListChanged();
    void ListGone();

    // The group value of a group row, in words.
    void GetGroupText(std::int32_t line, StringPtr text);
    // The font size of the lines: the header's.
    std::int16_t GetFontSize();

    CPListHeader* GetHeader() override;
    void RestoreDefaultColumns() override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void BeginDrawLine(std::int32_t line) override;
    // A group row's value, across the line.
    void DrawLineBackground(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override;
    // The list's font and the row's colour.
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    // The disclosure triangle of operations with split lines, split lines set in under their
    // operation; nothing for group rows.
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    // The triangle opens and closes; a double-click goes to the list as Return.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    // Return, Enter and Backspace go to the list.
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The selection changed: the bottom bar's count and total are drawn again.
    void CommandStatusChanged() override;

    // Printing: the pages the lines need under the column header in the area, and one page of
    // them, in the list's print font and size.
    std::uint16_t CountPrintPages(const Rect& area);
    void PrintLines(CPPrintDoc* document, CPGraphicEnv* env, const Rect& area, std::int32_t page);
    // While printing, a line is as high as the print size wants.
    std::int16_t GetLineHeight() override;

private:
    // The row of a line (from 1) prepared, in the header's font and size.
    void PrepareRow(std::int32_t line);
    // Below the column header's band.
    Rect PrintLinesArea(const Rect& area);
    // The indexes of the columns hidden for the print.
    std::vector<std::uint32_t> LeaveOutColumnsForPrint(std::int16_t width);

    QLRCompte& mCompte;
    QLRCompteList* mList;
    QLRCompteListRowLook mLook{mCompte};
};

// The corner button: the columns (shown ones checked), the list's fonts and sizes, and the
// presentations of the account and of the group.
class QLRCompteListDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRCompteListDisplayView(QLRCompte& compte, QLRCompteList& list, QLRCompteListView* listView, std::uint32_t id);
    ~QLRCompteListDisplayView() override;

    void ListGone() { mList = nullptr; }

    // The menu as the click shows it; the caller keeps it while it chooses.
    void BuildMenu(CPMenu& menu) override;
    // The item chosen in the menu BuildMenu made (a sub-menu's item with its id and index).
    void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;

private:
    QLRCompte& mCompte;
    QLRCompteList* mList;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
    // The header's place of each column listed, by item.
    CPArray_T<short> mPositions{8};
};
