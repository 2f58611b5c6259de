/*
 * Shows an account's operation list on screen and on paper, with a corner button whose menu
 * chooses columns, font and layout. Drawing goes through one prepared row: BeginDrawLine reads it,
 * and the background, the cells and the text getters reuse it as long as they ask for the same
 * line number. Any change of the list or its rows must therefore forget that row before anything
 * is drawn. Both views point to a list they do not own and register with it, and they work without
 * it once that pointer is null. Printing uses its own font size and line height, and hides columns
 * in the shared header for the length of one page.
 */
#include "app/account/views/QLRCompteListView.h"

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "platform/views/CocoaListViewController.h"

#include <algorithm>

namespace {

namespace column = compte_list_column;

constexpr std::int16_t kViewHelp = 403;

// A stored size too small to read prints at the default one.
std::int16_t PrintSize(const QLRCompteListPrefs& prefs) {
    // A stored 5 prints at 9, a stored 6 at 6. GetLineHeight and PrepareLineDrawing both take the
    // size from here, so the height of the lines matches their text.
    return static_cast<std::int16_t>(prefs.printSize >= 6 ? prefs.printSize : 9);
}

constexpr std::int16_t kListHelp = 31;
constexpr std::int16_t kDisplayHelp = 41;
// Framework list 276: the titles of the corner menu's sub-menus.
constexpr std::int16_t kMenuTitles = 276;
constexpr std::int16_t kFontTitle = 4;
constexpr std::int16_t kSizeTitle = 5;
constexpr std::int16_t kViewPresentationNames = 363;
constexpr std::int16_t kViewListPresentation = 1;

constexpr std::int16_t kDefaultFontSize = 11;
// Split lines are set in under their operation's label.
constexpr std::int16_t kSplitLineIndent = 14;
constexpr std::int16_t kGroupTextInset = 6;

// These four keys act on the operations, so HandleKey passes them to the list; the others stay
// with the table.
constexpr unsigned char kViewReturnKey = 0x0D;
constexpr unsigned char kViewEnterKey = 0x03;
constexpr unsigned char kViewBackspaceKey = 0x08;
constexpr unsigned char kViewDeleteKey = 0x7F;

constexpr RGBColor kGroupFill{0xE4E4, 0xE9E9, 0xF2F2};

}  // namespace

// ---- The list ----------------------------------------------------------------------------------

QLRCompteListView::QLRCompteListView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, &list.GetHeader()),
      mCompte(compte),
      mList(&list) {
    // The list learns of its view here, but no rows are attached yet: OpenOn does that once the
    // columns are loaded.
    list.SetListView(this);
    SetSingleSelection(false);
    SetLineSeparator(false);
    SetAlternatingRows(true);
}

// The list's pointer is cleared only if it still names this view, so a view that has since taken
// its place stays registered. After ListGone mList is null and the list is not touched.
QLRCompteListView::~QLRCompteListView() {
    if (mList != nullptr && mList->GetListView() == this)
        mList->SetListView(nullptr);
}

// The rows are detached while mList is still set, so GetHeader keeps answering during that call.
// From then on GetHeader returns null, and a line asked for is prepared as an empty row.
void QLRCompteListView::ListGone() {
    SetArray(nullptr);
    mList = nullptr;
    mLook.Forget();
    // The table no longer reaches the header, which goes with the list.
    if (auto* controller = GetListController())
        controller->SetCPPane(nullptr);
}

// The order matters: the presentation sets the font size, the size sets the line height (11 gives
// 18), and the rows come last, when columns and height are final.
void QLRCompteListView::OpenOn(CPBroadcastArray& rows) {
    mLook.Forget();
    if (mList != nullptr) {
        QLRCompteListHeader& header = mList->GetHeader();
        header.LoadDefaultPresentation();
        header.ShowSort();
    }
    SetLineHeight(static_cast<std::int16_t>(GetFontSize() + 7));
    SetArray(&rows);
}

// The row is forgotten before the redraw; otherwise a request for the same line number would get
// the old texts.
void QLRCompteListView::ListChanged() {
    mLook.Forget();
    RedrawAll();
}

void QLRCompteListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    if (mList != nullptr && mList->GetBottomView() != nullptr)
        mList->GetBottomView()->ListChanged();
}

// Null once the list has gone, so each caller has to test it.
CPListHeader* QLRCompteListView::GetHeader() {
    return mList != nullptr ? &mList->GetHeader() : nullptr;
}

void QLRCompteListView::RestoreDefaultColumns() {
    if (mList != nullptr)
        mList->GetHeader().RestoreDefaultPresentation();
}

// Forgets first, because the inherited handling may ask for a row while it deals with the message.
void QLRCompteListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                        void* parameter) {
    mLook.Forget();
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

std::int16_t QLRCompteListView::GetFontSize() {
    CPListHeader* header = GetHeader();
    return header != nullptr ? header->GetListFontSize(kDefaultFontSize) : kDefaultFontSize;
}

// Without a list or header this still works: font 0 and the default size are used, and the row is
// empty.
void QLRCompteListView::PrepareRow(std::int32_t line) {
    CPListHeader* header = GetHeader();
    mLook.Prepare(mList, line, header != nullptr ? header->GetListFont(0) : 0, GetFontSize());
}

// Prepares without comparing line numbers, so every line painted is read afresh; the later calls
// for that line only compare and reuse.
void QLRCompteListView::BeginDrawLine(std::int32_t line) {
    PrepareRow(line);
}

void QLRCompteListView::DrawLineBackground(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    if (line != mLook.GetLine())
        PrepareRow(line);
    if (!mLook.IsGroup() || !mLook.HasOperation() || mList == nullptr)
        return;
    // One text across the line, under the cells, which draw nothing of it.
    PrepareLineDrawing(env, line);
    // A selected group row gets no fill, which would cover the selection already painted, and its
    // text takes the highlight colour. An unselected row sets its colour again after the fill,
    // because the fill has replaced the one from PrepareLineDrawing.
    if (!selected) {
        env->SetRGBColor(kGroupFill);
        env->FillRect(rect);
        RGBColor color;
        mLook.GetTextColor(true, color);
        env->SetRGBColor(color);
    } else {
        RGBColor color;
        env->GetHighlightTextColor(color);
        env->SetRGBColor(color);
    }
    Str255 text;
    mLook.GetGroupText(text);
    // Half the space left over by the font goes under the text. With a bottom of 118, a line
    // height of 18, an ascent of 11 and an offset of 1, the baseline is 118 - (1 + 3) = 114.
    const int baseline = rect.bottom - (mTextVerticalOffset + (GetLineHeight() - env->GetFontAscent()) / 2);
    env->DrawText(static_cast<std::int16_t>(rect.left + kGroupTextInset), static_cast<std::int16_t>(baseline), text);
}

// Reset comes first because it would undo the font and colour set after it. In print the font and
// size come from the preferences, but the style still comes from the row, so groups stay bold.
void QLRCompteListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    if (line != mLook.GetLine())
        PrepareRow(line);
    env->Reset();
    if (IsPrinting() && mList != nullptr) {
        const QLRCompteListPrefs& prefs = mList->GetListPrefs();
        env->SetTextAttributes(static_cast<std::int16_t>(prefs.printFont), PrintSize(prefs), mLook.GetFontStyle(), 1);
    } else {
        env->SetTextAttributes(mLook.GetFont(), mLook.GetFontSize(), mLook.GetFontStyle(), 1);
    }
    RGBColor color;
    if (mLook.GetTextColor(env->IsColor(), color))
        env->SetRGBColor(color);
}

void QLRCompteListView::GetGroupText(std::int32_t line, StringPtr text) {
    if (line != mLook.GetLine())
        PrepareRow(line);
    mLook.GetGroupText(text);
}

// Made anew by GetText at each call, without touching the cells kept for drawing.
void QLRCompteListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    if (line != mLook.GetLine())
        PrepareRow(line);
    mLook.GetText(columnId, text);
}

void QLRCompteListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                 std::uint16_t style, bool selected) {
    if (line != mLook.GetLine())
        PrepareRow(line);
    if (!mLook.HasOperation() || mList == nullptr)
        return;
    // A group row is drawn whole with its line's background.
    const std::uint8_t type = mLook.GetRow().type;
    if (type == list_row_kind::kGroup)
        return;
    if (columnId == column::kDisclosure) {
        const auto row = static_cast<std::uint32_t>(line);
        if (type == list_row_kind::kOperation && mList->CanExpand(row)) {
            // The triangle gets a square as large as the cell allows, against its left edge and
            // centred in height: in a cell 16 wide and 18 high from top 100, it is 16 on a side
            // and starts at 101.
            const int size = std::min<int>(rect.right - rect.left, rect.bottom - rect.top);
            const auto top = static_cast<std::int16_t>(rect.top + (rect.bottom - rect.top - size) / 2);
            const Rect box{top, rect.left, static_cast<std::int16_t>(top + size),
                           static_cast<std::int16_t>(rect.left + size)};
            env->DrawDisclosureTriangle(box, 0, mList->IsExpanded(row));
        }
        return;
    }
    // Group rows have already returned, so any type but an operation is a split line here. The
    // indent stops at the right edge, so a very narrow column gives an empty cell and not a
    // reversed one.
    Rect cell = rect;
    if (type != list_row_kind::kOperation && columnId == column::kLibelle)
        cell.left = static_cast<std::int16_t>(std::min<int>(cell.right, cell.left + kSplitLineIndent));
    // Held by reference, so that the width measured while drawing stays with the cell and is not
    // measured again.
    QLRCompteListRowLook::Cell& prepared = mLook.GetCell(columnId);
    DrawCellText(env, prepared.text, prepared.width, cell, style, selected);
}

// Returns false when the click has been used up here. A single click on the disclosure column of
// an expandable row toggles it; a double click in any column does what the Return key does.
bool QLRCompteListView::AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point, bool doubleClick,
                                        std::uint16_t modifiers) {
    if (mList == nullptr)
        return true;
    // The table's lines count from 0, the list's rows from 1.
    const auto row = static_cast<std::uint32_t>(line + 1);
    if (columnId == column::kDisclosure && !doubleClick && mList->CanExpand(row)) {
        mList->ToggleRow(row);
        return false;
    }
    if (doubleClick) {
        mList->HandleKey(kViewReturnKey, modifiers);
        return false;
    }
    return true;
}

bool QLRCompteListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    if (mList != nullptr && (key == kViewReturnKey || key == kViewEnterKey || key == kViewBackspaceKey || key == kViewDeleteKey))
        return mList->HandleKey(key, modifiers);
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

bool QLRCompteListView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kViewHelp, kListHelp);
    return true;
}

// ---- The corner button -------------------------------------------------------------------------

QLRCompteListDisplayView::QLRCompteListDisplayView(QLRCompte& compte, QLRCompteList& list,
                                                   QLRCompteListView* listView, std::uint32_t id)
    : CPListWithHeaderDisplayView(listView, id),
      mCompte(compte),
      mList(&list),
      mFontsMenu(std::make_unique<CPTextFontsMenu>()),
      mSizesMenu(std::make_unique<CPTextSizesMenu>()) {
    // The two sub-menus belong to this view while the menu gets plain pointers to them, so the
    // view has to outlive the menu's use of them.
    list.SetDisplayView(this);
}

QLRCompteListDisplayView::~QLRCompteListDisplayView() {
    if (mList != nullptr && mList->GetDisplayView() == this)
        mList->SetDisplayView(nullptr);
}

// Columns without a title or a valid id are skipped, so an item's number is not its column's
// position. mPositions keeps the link: if the second column is skipped, items 1 and 2 stand for
// positions 1 and 3. ChooseMenuItem depends on this array and on the order in which the items are
// added.
void QLRCompteListDisplayView::BuildMenu(CPMenu& menu) {
    mPositions.RemoveAll();
    if (mList == nullptr)
        return;
    QLRCompteListHeader& header = mList->GetHeader();
    const std::int16_t count = header.CountColumns();
    for (std::int16_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title{};
        if (!header.GetColumnTitle(position, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        menu.AppendItem(title, !QLRCompteListHeader::IsFixedColumn(id), visible, false);
        mPositions.AddItem(position);
    }
    mFontsMenu->CheckFont(header.GetListFont(0));
    mSizesMenu->CheckSize(header.GetListFontSize(kDefaultFontSize));
    // The separator and two sub-menus take exactly three item numbers between the columns and the
    // layouts; ChooseMenuItem counts on those three.
    menu.AddSeparator(false);
    Str255 title{};
    menu.AddSubMenu(GetListString(kMenuTitles, kFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kMenuTitles, kSizeTitle, title), true, mSizesMenu.get());
    QLRUserPreferences* group = mList->GetGroup();
    BuildResourceChoiceMenu(menu, mCompte.GetListColumnsSet(), group != nullptr ? group->GetListColumnsSet() : nullptr);
}

// Finds the part of the menu from the item number. With 8 columns listed, items 1 to 8 toggle a
// column, 9 to 11 are the separator and sub-menus, and item 12 becomes 12 - 8 - 3 = 1, the first
// of the layout choices.
void QLRCompteListDisplayView::ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) {
    if (mList == nullptr || item <= 0)
        return;
    QLRCompteListHeader& header = mList->GetHeader();
    const auto listed = static_cast<std::int16_t>(mPositions.GetCount());
    if (item <= listed) {
        short position = 0;
        mPositions.GetItem(static_cast<std::uint32_t>(item), position);
        header.SetColumnVisible(position, !header.IsColumnVisible(position));
        return;
    }
    // The separator and the two sub-menus.
    if (item <= listed + 3) {
        // Name and size start from the current values, so choosing one of them keeps the other
        // when both are stored.
        Str255 name{};
        GetFontName(header.GetListFont(0), name);
        std::int16_t size = header.GetListFontSize(kDefaultFontSize);
        if (!ChooseTextFontOrSize(*mFontsMenu, *mSizesMenu, subMenu, subItem, name, size))
            return;
        header.SetListFont(name, size);
        // The line height follows the new size by the same rule as OpenOn, size plus 7; without
        // it, larger text would not fit its lines.
        if (auto* listView = GetListView()) {
            listView->SetLineHeight(static_cast<std::int16_t>(size + 7));
            listView->RedrawAll();
        }
        return;
    }
    QLRUserPreferences* group = mList->GetGroup();
    bool defaultLayout = false;
    const CPPString defaultName = CPPString::FromStringList(kViewPresentationNames, kViewListPresentation);
    if (HandleResourceChoiceMenu(&header, mCompte.GetListColumnsSet(),
                                 group != nullptr ? group->GetListColumnsSet() : nullptr,
                                 static_cast<std::int16_t>(item - listed - 3), defaultName, defaultLayout, nullptr)) {
        // The default layout is restored by the header itself; after any other handled choice, the
        // header and its columns only have to be brought up to date.
        if (defaultLayout)
            header.RestoreDefaultPresentation();
        else {
            header.Refresh();
            header.ResetColumns();
        }
    }
}

bool QLRCompteListDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PopUpMenu(point);
    return true;
}

bool QLRCompteListDisplayView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kViewHelp, kDisplayHelp);
    return true;
}

// ---- Printing -----------------------------------------------------------------------------------

std::int16_t QLRCompteListView::GetLineHeight() {
    if (IsPrinting() && mList != nullptr)
        return static_cast<std::int16_t>(PrintSize(mList->GetListPrefs()) + 4);
    return CPListWithHeaderView::GetLineHeight();
}

// The lines start below the header and overlap it by one unit: a top of 40 and a header of 18 give
// 57. Counting and printing both use this area, so they agree on the lines in a page.
Rect QLRCompteListView::PrintLinesArea(const Rect& area) {
    Rect lines = area;
    lines.top = static_cast<std::int16_t>(lines.top + GetHeaderHeight() - 1);
    return lines;
}

// Brackets the calculation with BeginPrint and EndPrint, without a document or drawing
// environment, so that the print measures apply although nothing is drawn. An empty list still
// counts as one page.
std::uint16_t QLRCompteListView::CountPrintPages(const Rect& area) {
    BeginPrint(nullptr, nullptr);
    std::uint16_t first = 1;
    std::uint16_t last = 1;
    bool flag = false;
    GetPageRange(PrintLinesArea(area), first, last, flag);
    EndPrint();
    return std::max<std::uint16_t>(last, 1);
}

void QLRCompteListView::PrintLines(CPPrintDoc* document, CPGraphicEnv* env, const Rect& area, std::int32_t page) {
    if (env == nullptr)
        return;
    // The columns are hidden before printing begins, and only after the test on env, so that early
    // return leaves nothing to put back.
    const std::vector<std::uint32_t> left = LeaveOutColumnsForPrint(static_cast<std::int16_t>(area.right - area.left));
    BeginPrint(document, env);
    // Any page may be drawn first (the preview): the page's first line comes from its number.
    mNextLineToPrint = (page - 1) * LinesPerPage(PrintLinesArea(area)) + 1;
    CPListWithHeaderView::PrintPage(env, area, page);
    EndPrint();
    // Only the columns hidden for this page are made visible again, so those the user had hidden
    // stay so. The columns are then reset to bring the table back to its screen layout.
    if (CPListHeader* header = GetHeader(); header != nullptr && !left.empty()) {
        CPListHeaderItems& items = header->GetItems();
        for (std::uint32_t index : left) {
            CPListHeaderItem item;
            items.GetItem(index, item);
            item.visible = 1;
            items.SetItem(index, item);
        }
        header->ResetColumns();
    }
}

// A page narrower than the screen cannot hold every column beside a readable label: the rightmost
// columns are left out of the print (never the date, the label, the amount or the balance) until
// the label has its room.
std::vector<std::uint32_t> QLRCompteListView::LeaveOutColumnsForPrint(std::int16_t width) {
    // The label is elastic, so it is counted at this width and not at its minimum, which could be
    // too narrow to read.
    constexpr int kLabelRoom = 150;
    std::vector<std::uint32_t> left;
    CPListHeader* header = GetHeader();
    if (header == nullptr)
        return left;
    CPListHeaderItems& items = header->GetItems();
    // Adds up the visible columns, elastic ones at their minimum and others at their wanted width,
    // and keeps 12 back from the page: a width of 540 allows 528. The font entry takes no room and
    // is skipped.
    const auto fits = [&] {
        int wanted = 0;
        for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
            CPListHeaderItem item;
            items.GetItem(index, item);
            if (item.visible == 0 || item.columnId == CPListHeaderItem::kFontColumn)
                continue;
            if ((item.style & list_column_style::kFitting) == list_column_style::kElastic)
                wanted += item.columnId == column::kLibelle ? kLabelRoom : item.min;
            else
                wanted += item.wantedWidth;
        }
        return wanted <= width - 12;
    };
    // The sum is made again after each column hidden, so no more go than needed: with 528 allowed,
    // 600 loses 50, then 40, and stops at 510. If the four protected columns alone are too wide,
    // the loop simply ends at the first column.
    for (std::uint32_t index = items.GetCount(); index >= 1 && !fits(); --index) {
        CPListHeaderItem item;
        items.GetItem(index, item);
        if (item.visible == 0 || item.columnId == column::kDate || item.columnId == column::kLibelle ||
            item.columnId == column::kMontant || item.columnId == column::kSolde)
            continue;
        // This changes the header's own items, the same ones the screen uses, so the caller must
        // restore every index returned.
        item.visible = 0;
        items.SetItem(index, item);
        left.push_back(index);
    }
    return left;
}
