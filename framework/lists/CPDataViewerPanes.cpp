/*
 * Builds the strips, header and row list of a data viewer on screen and on paper, and turns
 * clicks, keys, menu choices and drags into calls on the viewer or its provider. The panes share
 * state through the viewer alone: they enter themselves there when built, read its font and sort
 * when drawing, and write changes back to it. For a row, BeginDrawLine must run first, as it
 * readies the record and copies the font that line and cell drawing then use. Drawn lines are
 * numbered from 1 like the provider's records, while clicked lines count from 0 and get 1 added.
 * The viewer must outlive its panes, whose destructors still call it.
 */
#include "framework/lists/CPDataViewerPanes.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListCellText.h"
#include "framework/lists/CPListHeaderItem.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/views/CPMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Serves both as the drag flavour and as the type a dropped file must have.
constexpr OSType kTextFlavour = FourCC("TEXT");
constexpr std::int16_t kScreenTitleSize = 12;
// Compared with the submenu number that DisplayPopUp gives back, so these two must stay the
// numbers of the font and size menus.
constexpr std::int16_t kFontsMenuID = 250;
constexpr std::int16_t kSizesMenuID = 251;
constexpr std::int16_t kMenuTitleList = 276;
constexpr std::int16_t kFontTitle = 4;
constexpr std::int16_t kSizeTitle = 5;

// The badges of the user's order column.
constexpr RGBColor kSortedBadge{0x9999, 0x9999, 0x9999};
constexpr RGBColor kUnsortedBadge{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// True when the primary sort is the user's order column, ascending. The secondary sort is fetched
// because GetSortState fills all four values, but it has no say in the answer.
bool SortedOnUserOrderAscending(CPDataViewer* viewer) {
    std::int16_t column = 0;
    bool ascending = true;
    std::int16_t second = 0;
    bool secondAscending = true;
    viewer->GetSortState(column, ascending, second, secondAscending);
    return column == CPDataViewerDataProvider::kSortColumnID && ascending;
}

}  // namespace

// Top view.

CPDataViewerTopView::CPDataViewerTopView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, std::uint32_t resizeFlags)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, resizeFlags), mViewer(viewer) {
    mViewer->SetTopView(this);
}

CPDataViewerTopView::~CPDataViewerTopView() {
    mViewer->SetTopView(nullptr);
}

// Header.

void CPDataViewerHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::Read(stream, encoding);
    // The stored columns may differ from those the provider has now, so each read ends by defining
    // the provider's columns again.
    Refresh();
}

CPListView* CPDataViewerHeader::GetListView() {
    return mViewer->GetListView();
}

void CPDataViewerHeader::Refresh() {
    // Without a provider no column is defined, but the font is still handed on and the base
    // refresh still runs.
    if (CPDataViewerDataProvider* provider = mViewer->GetDataProvider()) {
        const std::int16_t count = provider->CountColumns();
        for (std::int16_t position = 1; position <= count; ++position) {
            const std::int16_t id = provider->MapColumn(position);
            // An id of 0 names no column, so that position is passed over and the following ones
            // are still defined.
            if (id == 0)
                continue;
            // Starting values for whatever GetColumnDescription leaves untouched: hidden, visible
            // when new, 40 wide within 15 to 2048. They are set again for each column so that
            // nothing carries over from the one before. A false answer leaves the column undefined
            // here.
            std::uint8_t show = 0;
            std::uint8_t visibleIfNew = 1;
            std::uint16_t width = 40;
            std::uint16_t minimum = 15;
            std::uint16_t maximum = 2048;
            Str255 title{};
            std::uint16_t style = 0;
            std::int16_t before = 0;
            if (mViewer->GetColumnDescription(id, show, visibleIfNew, width, minimum, maximum, title, style, before))
                DefineColumn(id, show != 0, visibleIfNew != 0, width, minimum, maximum, title, style, before);
        }
    }
    // The list's font and size, or the viewer's defaults passed in as fallback, go to the viewer
    // before the base refresh, so that code run by that refresh already finds them there.
    mViewer->SetFontNumber(GetListFont(DataViewerDefaultFont()));
    mViewer->SetFontSize(GetListFontSize(kDataViewerDefaultFontSize));
    CPListHeader::Refresh();
}

bool CPDataViewerHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                 bool& secondaryAscending) {
    // The header keeps no sort of its own here. Reading and setting both go straight to the
    // viewer, so rows and titles cannot disagree about it.
    mViewer->GetSortState(primary, ascending, secondary, secondaryAscending);
    return true;
}

bool CPDataViewerHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                 bool secondaryAscending) {
    mViewer->SetSort(primary, ascending, secondary, secondaryAscending);
    return true;
}

bool CPDataViewerHeader::HandleColumnContextClick(CPPane*, Point, std::int16_t) {
    return false;
}

// Header view.

CPDataViewerHeaderView::CPDataViewerHeaderView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent,
                                               std::uint32_t id, const PaneRect& frame, std::uint32_t resizeFlags)
    : CPListHeaderView(viewer->GetHeader(), window, parent, id, frame, resizeFlags), mViewer(viewer) {
    mViewer->SetHeaderView(this);
    // Font and sort changes reach this view as messages from the viewer, which ListenToMessage
    // turns into a redraw.
    mViewer->AddListener(this);
}

CPDataViewerHeaderView::~CPDataViewerHeaderView() {
    mViewer->SetHeaderView(nullptr);
}

void CPDataViewerHeaderView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                             void* parameter) {
    // Viewer messages stop here, even those that need no redraw. Anything else, including a
    // message of the same kind from another sender, goes to the base view.
    if (kind == cp_datv_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mViewer)) {
        if (number == cp_datv_message::kFontChanged || number == cp_datv_message::kSortChanged)
            Invalidate();
        return;
    }
    CPListHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

CPListView* CPDataViewerHeaderView::GetListView() {
    return mViewer->GetListView();
}

void CPDataViewerHeaderView::PrepareTitleDrawing(CPGraphicEnv* env) {
    env->SetRGBColor(graphic_colors::kBlack);
    // The title strip does not grow with the rows on screen: a font size of 18 gives titles of 12,
    // a size of 10 stays 10. In print, 18 stays 18.
    const std::int16_t size =
        IsPrinting() ? mViewer->GetFontSize() : std::min<std::int16_t>(mViewer->GetFontSize(), kScreenTitleSize);
    env->SetTextAttributes(mViewer->GetFontNumber(), size, 0, 1);
}

// Display view.

CPDataViewerDisplayView::CPDataViewerDisplayView(CPDataViewer* viewer, std::uint32_t id)
    : CPListWithHeaderDisplayView(viewer->GetListView(), id),
      mViewer(viewer),
      mFontsMenu(std::make_unique<CPTextFontsMenu>()),
      mSizesMenu(std::make_unique<CPTextSizesMenu>()) {
    mViewer->SetDisplayView(this);
}

CPDataViewerDisplayView::~CPDataViewerDisplayView() {
    mViewer->SetDisplayView(nullptr);
}

// Builds the menu afresh for each click, so its marks match the current state. The order is fixed:
// the columns, a separator, the font submenu, the size submenu, then the layouts. The choice is
// decoded by counting, so an item added or moved here means changing the ranges below. With 5
// columns listed, items 1 to 5 are columns, 6 the separator, 7 the fonts, 8 the sizes, and 9
// onwards the layouts.
bool CPDataViewerDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    CPDataViewerHeader* header = mViewer->GetHeader();
    CPMenu menu;
    // The header's place of each column listed, by item.
    CPArray_T<short> positions(8);
    const std::int16_t count = header->CountColumns();
    for (std::int16_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title{};
        // Columns without a title or with an id below 1 get no item. Item numbers can therefore
        // run behind header positions, and the positions array maps them back: if position 2 is
        // skipped, item 2 stands for position 3.
        if (!header->GetColumnTitle(position, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        menu.AppendItem(title, true, visible, false);
        positions.AddItem(position);
    }
    // Taken before the separator and submenus are added. It may be 0, and the ranges below still
    // hold: the layouts then start at item 4.
    const auto listed = static_cast<std::int16_t>(positions.GetCount());
    mFontsMenu->CheckFont(mViewer->GetFontNumber());
    mSizesMenu->CheckSize(mViewer->GetFontSize());
    menu.AddSeparator(false);
    Str255 title{};
    menu.AddSubMenu(GetListString(kMenuTitleList, kFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kMenuTitleList, kSizeTitle, title), true, mSizesMenu.get());
    BuildResourceChoiceMenu(menu, nullptr, nullptr);

    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(point, this, nullptr, subMenu, subItem);
    // Nothing was chosen, so nothing changes.
    if (item <= 0)
        return false;
    if (item <= listed) {
        short position = 0;
        positions.GetItem(static_cast<std::uint32_t>(item), position);
        header->SetColumnVisible(position, !header->IsColumnVisible(position));
    } else if (item <= listed + 3) {
        // The submenu number, not the item, tells a size from a font. A choice without a subitem
        // changes nothing.
        if (subMenu == kSizesMenuID && subItem > 0) {
            mViewer->SetFontSize(mSizesMenu->GetItemSize(subItem));
        } else if (subMenu == kFontsMenuID && subItem > 0) {
            Str255 name{};
            mViewer->SetFontName(mFontsMenu->GetItemFontName(subItem, name));
        }
    } else {
        bool defaultLayout = false;
        // Layouts are numbered from 1 after the columns and the three fixed items: with 5 columns,
        // item 9 is layout 9 - 5 - 3 = 1. The default layout drops the header's columns, while
        // another one is refreshed against the provider.
        if (HandleResourceChoiceMenu(header, nullptr, nullptr, static_cast<std::int16_t>(item - listed - 3), nullptr,
                                     defaultLayout, nullptr)) {
            if (defaultLayout)
                header->RemoveAllColumns();
            else
                header->Refresh();
        }
    }
    return false;
}

// List view.

CPDataViewerListView::CPDataViewerListView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent,
                                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height, std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, viewer->GetHeader()),
      mViewer(viewer) {
    mViewer->SetListView(this);
    mViewer->AddListener(this);
    // The list works on the viewer's own rows array by address, so the array has to stay in place
    // for as long as this view uses it.
    SetArray(&mViewer->GetRowsArray());
    SetSingleSelection(false);
    SetMarkFlag(true);
    SetDragAsOneItem(true);
    SetDragFlag(true);
    SetColumnSeparator(true);
    SetLineSeparator(false);
    SetAlternatingRows(true);
    SetShowsFocusRing(false);
    SetFullWidthStyle();
}

CPDataViewerListView::~CPDataViewerListView() {
    mViewer->SetListView(nullptr);
}

CPDataViewerHeaderView* CPDataViewerListView::GetHeaderView() {
    return mViewer->GetHeaderView();
}

CPListHeader* CPDataViewerListView::GetHeader() {
    return mViewer->GetHeader();
}

void CPDataViewerListView::SetPrintPage(const CPDataViewerPageInfos& page) {
    mPrintPage = page;
}

void CPDataViewerListView::PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) {
    // Without a header view the base prints rows and titles together. With one, the call goes past
    // the direct base to CPListView, so that the titles are not printed a second time.
    if (GetHeaderView() == nullptr) {
        CPListWithHeaderView::PrintPage(env, pageRect, page);
        return;
    }
    CPListView::PrintPage(env, pageRect, page);
    // Printing the rows leaves its own colours and attributes behind, so they are reset before the
    // frame is drawn.
    env->Reset();
    env->SetRGBColor(graphic_colors::kBlack);
    env->FrameRect(pageRect);
}

std::int32_t CPDataViewerListView::FirstLineOfPage(std::int32_t) {
    // The page number is ignored: first row, last row and line height all come from the infos last
    // given to SetPrintPage, which must therefore be called before each page is printed.
    return mPrintPage.firstRow;
}

std::int32_t CPDataViewerListView::LastLineOfPage(const Rect&, std::int32_t) {
    return mPrintPage.lastRow;
}

std::int16_t CPDataViewerListView::GetLineHeight() {
    if (IsPrinting())
        return static_cast<std::int16_t>(mPrintPage.lineHeight);
    return CPListWithHeaderView::GetLineHeight();
}

void CPDataViewerListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                           void* parameter) {
    // A font change needs no clearing of the kept texts here: the redraw passes through
    // BeginDrawLine, and ScreenCellText then notices the new font.
    if (kind == cp_datv_message::kKind) {
        if (number == cp_datv_message::kFontChanged || number == cp_datv_message::kSortChanged)
            RedrawAll();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

bool CPDataViewerListView::SortedOnUserOrder() {
    return SortedOnUserOrderAscending(mViewer);
}

void CPDataViewerListView::MoveLine(std::int32_t from, std::int32_t to) {
    CPDataViewerDataProvider* provider = mViewer->GetDataProvider();
    // The beep below is the global one on purpose. This class's own Beep runs the delete command,
    // so an unqualified call would turn a refused move into a deletion.
    if (provider == nullptr || !SortedOnUserOrder()) {
        ::Beep();
        return;
    }
    // Both positions count from 0, as MoveRecord expects, so they pass unchanged. The lines are
    // refreshed after the provider has taken the new order.
    provider->MoveRecord(from, to);
    RefreshAllLines();
}

void CPDataViewerListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    // Commands change state along with the selection, so the viewer is refreshed too, which keeps
    // the count of selected rows in the bottom strip current.
    mViewer->Refresh();
}

void CPDataViewerListView::BeginDrawLine(std::int32_t line) {
    // The font is copied once per line, so all cells of a line are measured and drawn alike
    // without asking the viewer for each cell.
    mFontNumber = mViewer->GetFontNumber();
    mFontSize = mViewer->GetFontSize();
    mViewer->PrepareRow(line);
}

void CPDataViewerListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    CPListWithHeaderView::PrepareLineDrawing(env, line);
    env->SetTextAttributes(mFontNumber, mFontSize, 0, 1);
    // Lines below 1 stand for no record, so they get the font but no preparation by the provider.
    if (line >= 1)
        mViewer->PrepareRowDrawing(env, line);
}

void CPDataViewerListView::DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    Rect drawn = rect;
    if (IsPrinting()) {
        // Top and bottom both move down by 2, so a printed row shifts without changing its height.
        drawn.top = static_cast<std::int16_t>(drawn.top + 2);
        drawn.bottom = static_cast<std::int16_t>(drawn.bottom + 2);
    }
    try {
        CPListWithHeaderView::DrawLine(env, line, drawn, selected);
    } catch (...) {
        // One row that cannot be drawn leaves the rest of the list drawn.
    }
}

void CPDataViewerListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    // Emptied first, so a viewer that writes nothing yields an empty cell and not leftover text.
    text[0] = 0;
    mViewer->GetCellText(line, columnId, text);
}

void CPDataViewerListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                    std::uint16_t style, bool selected) {
    if (columnId != CPDataViewerDataProvider::kSortColumnID) {
        // Printing goes to the base class, because the kept texts and widths were measured for the
        // screen.
        if (IsPrinting()) {
            CPListWithHeaderView::DrawCell(env, line, columnId, rect, style, selected);
            return;
        }
        Str255 text{};
        GetCellText(line, columnId, text);
        const std::int16_t room = CellTextRoom(rect);
        // The reference points into the kept texts and lasts until the next clearing, which
        // another call may cause. It is used up before this method returns and must not be stored.
        const ShownText& shown = ScreenCellText(env, text, room, style);
        // A text that does not fit even once cut is left to the cutting each time.
        if (shown.width > room) {
            CPListWithHeaderView::DrawCell(env, line, columnId, rect, style, selected);
            return;
        }
        // Rebuilt as a length byte followed by the characters. The size fits the byte, since the
        // kept text came from such a string of at most 255.
        Str255 cut;
        cut[0] = static_cast<unsigned char>(shown.text.size());
        std::memcpy(cut + 1, shown.text.data(), shown.text.size());
        std::int16_t width = shown.width;
        DrawCellText(env, cut, width, rect, style, selected);
        return;
    }
    // Inset by 2 at the left, right and bottom. A cell from top 0 to bottom 16 and left 100 to
    // right 140 gives a badge from 0 to 14 and 102 to 138.
    const Rect badge{rect.top, static_cast<std::int16_t>(rect.left + 2), static_cast<std::int16_t>(rect.bottom - 2),
                     static_cast<std::int16_t>(rect.right - 2)};
    // The darker grey shows that the rows stand in the user's order, the state in which MoveLine
    // accepts a move. The paler one shows another sort.
    env->SetRGBColor(SortedOnUserOrder() ? kSortedBadge : kUnsortedBadge);
    env->FillRoundRect(badge, 4);
    env->SetRGBColor(kWhite);
    Str255 text{};
    mViewer->GetCellText(line, columnId, text);
    Str255 number{};
    // The text is turned into a number and back, so the badge shows a plain number however the
    // cell text was written.
    NumToPString(PStringToNum(text), number);
    env->DrawTextCentered(static_cast<std::int16_t>(rect.left + 2), static_cast<std::int16_t>(rect.right - 2),
                          static_cast<std::int16_t>(rect.bottom - 6), number);
    // The badge's colours would otherwise carry over to whatever is drawn next.
    env->Reset();
}

const CPDataViewerListView::ShownText& CPDataViewerListView::ScreenCellText(CPGraphicEnv* env, ConstStringPtr text,
                                                                        std::int16_t room, std::uint16_t style) {
    // A bound on the texts kept: a long scroll does not keep every text it met.
    constexpr std::size_t kKeptTexts = 4096;
    // Widths hold for one font and size, so a change of either empties the store. So does reaching
    // 4096 texts: all go at once, and those still visible are worked out again when next drawn.
    // This comes before the lookup, so the entry returned below is not wiped by its own call.
    if (mWidthsFontNumber != mFontNumber || mWidthsFontSize != mFontSize || mShownTexts.size() >= kKeptTexts) {
        mShownTexts.clear();
        mWidthsFontNumber = mFontNumber;
        mWidthsFontSize = mFontSize;
    }
    const auto truncation = static_cast<std::uint16_t>(style & list_column_style::kTruncation);
    // The key is the text followed by three bytes: room low, room high, truncation. For "AB" in a
    // room of 300 (0x012C) they follow as 0x2C, 0x01 and the truncation. As the tail has a fixed
    // length, two different texts cannot give the same key. Room belongs in it because a column's
    // width decides where the text is cut.
    std::string key(reinterpret_cast<const char*>(text + 1), text[0]);
    key.push_back(static_cast<char>(room & 0xFF));
    key.push_back(static_cast<char>((room >> 8) & 0xFF));
    key.push_back(static_cast<char>(truncation));
    const auto known = mShownTexts.find(key);
    if (known != mShownTexts.end())
        return known->second;
    // A text that fits is kept whole, as the cutting would keep it.
    ShownText shown{std::string(reinterpret_cast<const char*>(text + 1), text[0]), env->TextWidth(text)};
    if (shown.width > room) {
        // CutListText shortens the string in place, so it works on a copy. The width is measured
        // again afterwards and can still exceed the room when the room is tiny, a case DrawCell
        // checks.
        Str255 cut;
        CopyPString(cut, text, 255);
        CutListText(*env, cut, room, style);
        shown = ShownText{std::string(reinterpret_cast<const char*>(cut + 1), cut[0]), env->TextWidth(cut)};
    }
    // The reference stays valid when the map grows, since an unordered_map does not move its
    // elements. Clearing is what ends it.
    return mShownTexts.emplace(std::move(key), std::move(shown)).first->second;
}

bool CPDataViewerListView::HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) {
    // A press below the last row names no record.
    if (line < 0 || line >= GetLineCount())
        return false;
    // Row and cell are both offered the click, whatever the row answers. The editor opens only on
    // a double click that neither took, and the caller learns only about the cell.
    const bool rowTakes = mViewer->ClickRow(line + 1, point, doubleClick, modifiers);
    // The cell has the click before the record's editor: a double click that one column takes
    // for a choice of its own opens only that choice.
    const bool cellTakes = CPListWithHeaderView::HandleClick(line, point, doubleClick, modifiers);
    if (!rowTakes && !cellTakes && doubleClick)
        mViewer->EditSelection();
    return cellTakes;
}

bool CPDataViewerListView::AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                                           std::uint16_t modifiers) {
    // The line counts from 0 as in HandleClick, hence the added 1. There is no range check here,
    // so the caller must pass an existing line.
    return mViewer->ClickCell(line + 1, columnId, point, doubleClick, modifiers);
}

void CPDataViewerListView::HandleContextClick(std::int32_t line, Point point) {
    // A context click outside the rows is dropped, as there is no record to name.
    if (line >= 0 && line < GetLineCount())
        mViewer->ContextClickRow(line + 1, point);
}

void CPDataViewerListView::HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point) {
    if (line >= 0 && line < GetLineCount())
        mViewer->ContextClickCell(line + 1, columnId, point);
}

bool CPDataViewerListView::HandleKey(unsigned char key, std::uint16_t) {
    // 13 is Return and 3 the keypad's Enter; 8 is Backspace and 0x7F Delete.
    switch (key) {
    case 13:
    case 3:
        ProcessCommandIfEnabled(data_viewer_command::kEdit);
        return false;
    case 8:
    case 0x7F:
        // A view that does not take the deletion itself hands it to the viewer, as its beep does.
        if (!ProcessCommandIfEnabled(data_viewer_command::kDelete))
            Beep();
        return true;
    default:
        return false;
    }
}

void CPDataViewerListView::Beep() {
    mViewer->ProcessCommandIfEnabled(data_viewer_command::kDelete);
}

bool CPDataViewerListView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item) {
    // Answers true for a drag that can be taken, and false for one the base class recognises as
    // the list's own. Beyond that, the provider must accept pasting and the item must carry text
    // or a text file.
    if (CPListWithHeaderView::IsDragFromSelf(drag, item))
        return false;
    CPDataViewerDataProvider* provider = mViewer->GetDataProvider();
    if (provider == nullptr || !provider->CanPaste())
        return false;
    std::uint32_t size = 0;
    if (GetFlavorDataSize(drag, item, kTextFlavour, size))
        return true;
    OSType creator = 0;
    OSType type = 0;
    return FindFileFlavor(drag, item, creator, type) && type == kTextFlavour;
}

bool CPDataViewerListView::AcceptsDrop(CPDragRef drag, CPDragItemRef item) {
    CPDataViewerDataProvider* provider = mViewer->GetDataProvider();
    // Asked again at the drop, because this method relies on no earlier answer.
    if (provider == nullptr || !provider->CanPaste())
        return false;
    std::uint32_t size = 0;
    // Text carried by the drag itself comes before a file: an item offering both is read from its
    // text, and the file is not opened.
    if (GetFlavorDataSize(drag, item, kTextFlavour, size)) {
        CPHandleStream stream(true, true);
        ReadFlavorToStream(drag, item, kTextFlavour, stream);
        // Filling the stream leaves its position behind the data, so it goes back to the start
        // before the provider reads.
        stream.SetPosition(0, 1);
        provider->ReadRecords(stream, kTextFlavour);
        return true;
    }
    OSType creator = 0;
    OSType type = 0;
    CPFileSpec file;
    // The type is checked once a file is found, so a file of another type is refused before the
    // provider sees it.
    if (!FindFileFlavor(drag, item, creator, type) || !GetDroppedFile(drag, item, file))
        return false;
    if (type != kTextFlavour)
        return false;
    provider->ReadFile(file);
    return true;
}

void CPDataViewerListView::AddSelectionToDrag(CPDragRef, CPDragItemRef item) {
    CPDataViewerDataProvider* provider = mViewer->GetDataProvider();
    if (provider == nullptr)
        return;
    CPRecordIndexes indexes(16);
    // With no row selected the provider is still asked to write, with an empty list of indexes.
    mViewer->GetSelectedRows(indexes);
    CPHandleStream stream(true, true);
    provider->WriteRecords(indexes, kTextFlavour, stream, 0);
    // Must come while the stream still exists, as the block added is the stream's own handle.
    AddDragFlavorFromBlock(item, kTextFlavour, stream.GetHandle());
}

void CPDataViewerListView::ExportLine(std::int32_t line, CPFormattedStream& stream) {
    // Exporting draws nothing, but the record must be prepared before its cell texts are asked
    // for, just as in drawing.
    BeginDrawLine(line);
    CPListWithHeaderView::ExportLine(line, stream);
}

// Bottom view.

CPDataViewerBottomView::CPDataViewerBottomView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent,
                                               std::uint32_t id, std::int32_t left, std::int32_t top,
                                               std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mViewer(viewer) {
    mViewer->SetBottomView(this);
    mViewer->AddListener(this);
}

CPDataViewerBottomView::~CPDataViewerBottomView() {
    mViewer->SetBottomView(nullptr);
}

void CPDataViewerBottomView::GetCountText(StringPtr text) {
    CPDataViewerListView* list = mViewer->GetListView();
    // Without a list view the strip counts 0 lines.
    const std::int32_t lines = list != nullptr ? list->GetLineCount() : 0;
    CPRecordIndexes selected(16);
    mViewer->GetSelectedRows(selected);
    // 0 and 1 both take the singular text, as French does. With 12 rows and 3 selected, the plural
    // text gets 12 for its first parameter and 3 for its second.
    GetListString(data_viewer_text::kCountList, lines < 2 ? data_viewer_text::kOneLine : data_viewer_text::kLines,
                  text);
    Str255 number{};
    NumToPString(lines, number);
    // Put in before the same buffer is reused for the selected count.
    ReplaceParam(text, 1, number);
    NumToPString(static_cast<std::int32_t>(selected.GetCount()), number);
    ReplaceParam(text, 2, number);
}

void CPDataViewerBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->Reset();
    env->SetTextAttributes(0, 10, 0, 1);
    env->SetRGBColor(graphic_colors::kBlack);
    Str255 text{};
    GetCountText(text);
    env->DrawText(static_cast<std::int16_t>(area.left + 6), static_cast<std::int16_t>(area.top + 14), text);
}

bool CPDataViewerBottomView::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    return false;
}

void CPDataViewerBottomView::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}
