/*
 * Shows one detail on screen and in print: the column header, the list of lines, the sliding
 * totals, the corner menu and the bottom strip, which work from the same QLRDetail. A change goes
 * to the detail first; the header, the list and the totals listen to it and bring themselves up to
 * date from its messages. The list prepares one row at a time for its cells to read, and sums the
 * running balances once, keeping them until a message drops them. Lines are counted from 1 when
 * the detail is asked for an item, but selected rows are counted from 0.
 */
#include "app/account/detail/QLRDetailViews.h"

#include "app/account/detail/QLRDetail.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/ListKeys.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

namespace col = detail_column;

// String list numbers, with the items taken from them: kCornerHelp belongs to kHelpTexts,
// kListHelp to kListHelpTexts, kViewDetailPresentation to kViewPresentationNames, and the font and
// size titles to kMenuTitles. kHelpTexts also serves the column tool tips, at the column id plus
// 5, so its items cannot be moved freely.
constexpr std::int16_t kColumnTitles = 362;
constexpr std::int16_t kLabels = 375;
constexpr std::int16_t kDetailTexts = 376;
constexpr std::int16_t kHelpTexts = 403;
constexpr std::int16_t kCornerHelp = 41;
constexpr std::int16_t kListHelpTexts = 405;
constexpr std::int16_t kListHelp = 1;
constexpr std::int16_t kViewPresentationNames = 363;
constexpr std::int16_t kViewDetailPresentation = 2;
constexpr std::int16_t kMenuTitles = 276;
constexpr std::int16_t kFontTitle = 4;
constexpr std::int16_t kSizeTitle = 5;
constexpr std::int16_t kFontsMenuID = 9100;
constexpr std::int16_t kSizesMenuID = 9101;
constexpr std::int16_t kSlideSteps = 30;

constexpr std::uint16_t kRight = 1;
constexpr std::uint16_t kElastic = 256;
constexpr std::uint16_t kNumber = 5;
constexpr std::uint16_t kArrowCursor = 4096;

constexpr RGBColor kBlackText{0, 0, 0};

// The default state of one column, which QLRDetailListHeader::Refresh hands to DefineColumn. The
// same rows answer the sort questions of GetSortKey and GetColumnOfSortKey, so a new column needs
// its sort key here as well as its width and title.
struct DetailColumn {
    std::int16_t id;
    std::int16_t title;  // list 362 item; 0 none
    bool fixed;
    // 0 hidden, 1 shown, 2 shown on a wide screen.
    std::uint8_t shown;
    // The starting width, followed by its bounds. Where the three are equal, as 18, 18, 18 for the
    // note, attachment and status columns, the width has no room to change.
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    // The id of the column to stand before. Refresh passes it only when the header does not have
    // the column yet, and passes 0 otherwise, so a column already in place is not given a position
    // again.
    std::int16_t anchor;
    // The list_column key the detail sorts by; -1 makes SetSort and ToggleSort give up before they
    // touch the order, as for the running balance, which itself depends on the order.
    int sortKey;
};

// Lookups by sort key take the first row that matches, so the order of rows counts when columns
// share a key. kMontantTtc, kMontant, kDepense and kRecette share list_column::kMontant, and
// kMontantTtc comes first; GetColumnOfSortKey therefore settles that key before it searches the
// table.
constexpr DetailColumn kDetailColumns[] = {
    {col::kNone, 0, true, 0, 15, 15, 15, kArrowCursor, 0, -1},
    {col::kDatePointe, 3, false, 0, 70, 45, 100, 0, 0, list_column::kDatePointe},
    {col::kDate, 4, false, 1, 70, 45, 100, 0, 0, list_column::kDate},
    {col::kNote, 5, false, 1, 18, 18, 18, 0, col::kLibelle, list_column::kNote},
    {col::kPieceJointe, 6, false, 0, 18, 18, 18, 0, col::kLibelle, list_column::kPieceJointe},
    {col::kNoPiece, 29, false, 0, 50, 20, 200, 0, col::kLibelle, list_column::kNoPiece},
    {col::kLibelle, 7, false, 1, 50, 20, 2000, kElastic, 0, list_column::kLibelle},
    {col::kCompte, 27, false, 1, 100, 10, 200, 0, col::kStatus, list_column::kCompte},
    {col::kCategorie, 8, false, 1, 100, 10, 200, 0, 0, list_column::kCategorie},
    {col::kTiers, 11, false, 1, 100, 10, 200, 0, col::kMode, list_column::kTiers},
    {col::kMode, 13, false, 1, 90, 20, 200, 0, 0, list_column::kMode},
    {col::kNoCheque, 14, false, 0, 50, 20, 200, kNumber, col::kMode, list_column::kNoCheque},
    {col::kMois, 10, false, 1, list_column::kMonthWidth, 20, 200, 0, 0, list_column::kMois},
    {col::kTauxTva, 17, false, 2, 50, 20, 200, 0, col::kMontant, list_column::kTva},
    {col::kMontantTva, 21, false, 2, 90, 20, 400, kRight, col::kMontant, list_column::kMontantTva},
    {col::kMontantHt, 22, false, 2, 90, 20, 400, kRight, col::kMontant, list_column::kMontantHorsTva},
    {col::kMontantTtc, 30, false, 0, 90, 20, 400, kRight, col::kMontant, list_column::kMontant},
    {col::kPourcentageTva, 28, false, 0, 70, 20, 200, kRight, col::kMontant, list_column::kTauxTva},
    {col::kReleve, 15, false, 0, 50, 20, 200, kNumber, 0, list_column::kReleve},
    {col::kVirement, 16, false, 0, 50, 20, 200, 0, 0, list_column::kVirement},
    {col::kCreation, 1, false, 0, 70, 45, 100, 0, 0, list_column::kCreation},
    {col::kModification, 2, false, 0, 70, 45, 100, 0, 0, list_column::kModification},
    {col::kTitre, 18, false, 0, 100, 10, 200, 0, col::kStatus, list_column::kTitre},
    {col::kQuantite, 19, false, 0, 70, 20, 200, kRight, col::kStatus, list_column::kQuantity},
    {col::kMontantDevise, 20, false, 0, 90, 20, 400, kRight, col::kStatus, list_column::kMontantOperation},
    {col::kMontant, 23, false, 1, 90, 20, 400, kRight, 0, list_column::kMontant},
    {col::kDepense, 24, false, 0, 90, 20, 400, kRight, 0, list_column::kMontant},
    {col::kRecette, 25, false, 0, 90, 20, 400, kRight, 0, list_column::kMontant},
    {col::kSolde, 26, false, 0, 90, 20, 400, kRight, col::kStatus, -1},
    {col::kStatus, 0, true, 1, 18, 18, 18, 0, 0, list_column::kStatus},
};

// Keys the table leaves out: the columns of stored presentations only.
int ExtraSortKey(std::int16_t columnId) {
    // These two columns can be sorted although they have no defaults above. Refresh hides them
    // each time, then shows one again only if the filter names it as its shown column.
    switch (columnId) {
    case col::kAffaire:
        return list_column::kAffaire;
    case col::kAffectation:
        return list_column::kAffectation;
    default:
        return -1;
    }
}

// Wider than the least screen the main window is made for (1280 points): at its first size there
// the label keeps its room only without the three VAT columns.
bool IsWideScreen() {
    // The test is strict: a screen exactly 1280 points wide gives false, and the columns marked 2
    // start hidden; one of 1440 shows them.
    const Rect screen = GetMainScreenRect();
    return screen.right - screen.left > 1280;
}

// Brings a computed coordinate into the 16-bit range of Rect before the cast, which could
// otherwise turn a large position into a negative one: 40000 becomes 32767, not -25536.
std::int16_t Clamp16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Cell and menu texts are Str255 buffers, one length byte and 255 characters, so a longer string
// is cut at 255 instead of running past the buffer.
void CopyCellText(StringPtr text, const CPPString& value) {
    CopyPString(text, value.GetPtr(), 255);
}

// An id of 0 means that the operation has no such record. That case, an absent set and an id the
// set no longer holds each give an empty name, so callers can copy the result into a cell without
// testing it.
CPPString NameOf(CPResourceSet* set, std::uint16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)))
        set->GetName(static_cast<std::int16_t>(id), name.GetPtr());
    return name;
}

// Formats with the group's settings, so that list, totals and bottom strip write the same amount
// the same way. GetText relies on this when it compares two formatted amounts to recognise zero.
CPPString FormatDetailAmount(QLRDetail& detail, double amount) {
    Str255 text;
    GroupAmountText(detail.GetGroup(), amount, text);
    return CPPString::FromPString(text);
}

// Parameter n of the text without the minus sign written before it ("-^4" becomes "^4").
void DropMinusBefore(StringPtr text, int n) {
    // The pattern is a Pascal string: its length, 3, then the minus, the caret and the digit. The
    // digit is made from one character, so n must lie between 0 and 9.
    const unsigned char signed_[] = {3, '-', '^', static_cast<unsigned char>('0' + n)};
    const int at = FindPString(text, signed_, true);
    if (at == 0)
        return;
    // Closes the gap over the minus and shortens the length byte. With "a-^4" the length is 4 and
    // the match is at 2: the 2 bytes from position 3 move to position 2, and the length becomes 3
    // for "a^4". The ranges overlap, hence memmove.
    std::memmove(text + at, text + at + 1, static_cast<std::size_t>(text[0] - at));
    --text[0];
}

// False when the detail has no group or the group has no such colour. Indexes used in this module
// are 1 for expense, 2 for income, and 3 to 5 for planned, committed and reconciled.
bool GroupColor(QLRDetail& detail, std::int16_t index, RGBColor& color) {
    QLRUserPreferences* group = detail.GetGroup();
    return group != nullptr && group->GetColor(index, color, nullptr);
}

}  // namespace

// ---- Column header ----

QLRDetailListHeader::QLRDetailListHeader(QLRDetail& detail) : mDetail(detail) {
    // Listening lets the header follow a sort order or display currency changed elsewhere than by
    // a click on the header; see ListenToMessage.
    detail.AddListener(this);
}

QLRDetailListHeader::~QLRDetailListHeader() = default;

int QLRDetailListHeader::GetSortKey(std::int16_t columnId) {
    for (const DetailColumn& column : kDetailColumns)
        if (column.id == columnId)
            return column.sortKey;
    return ExtraSortKey(columnId);
}

// The reverse of GetSortKey, used to mark the sorted column. Several columns can have one key, so
// the answer is the column chosen to stand for it: sorting by the amount marks kMontant even if it
// was asked from kMontantTtc. A key that no column has gives 0.
std::int16_t QLRDetailListHeader::GetColumnOfSortKey(int key) {
    switch (key) {
    case list_column::kMontant:
        return col::kMontant;
    case list_column::kAffaire:
        return col::kAffaire;
    case list_column::kAffectation:
        return col::kAffectation;
    default:
        break;
    }
    for (const DetailColumn& column : kDetailColumns)
        if (column.sortKey == key)
            return column.id;
    return 0;
}

CPListView* QLRDetailListHeader::GetListView() {
    return mDetail.GetListView();
}

// Works by column id, as an index changes when columns move. FindColumnByID gives 0 for a column
// the header does not have, which counts as not shown.
bool QLRDetailListHeader::IsShown(std::int16_t columnId) {
    const std::int16_t index = FindColumnByID(columnId);
    return index != 0 && IsColumnVisible(index);
}

// Keeps the single amount column and the expense and income pair exclusive: showing one hides the
// other, and hiding one brings the other back. Hiding kDepense, for example, also hides kRecette
// and shows kMontant, so the list is not left without amounts. Refresh starts from the state of
// kMontant and restores the same rule.
void QLRDetailListHeader::ShowColumn(std::int16_t columnId, bool shown) {
    const auto set = [this](std::int16_t id, bool visible) {
        if (const std::int16_t index = FindColumnByID(id); index != 0 && IsColumnVisible(index) != visible)
            SetColumnVisible(index, visible);
    };
    if (columnId == col::kDepense || columnId == col::kRecette) {
        set(col::kDepense, shown);
        set(col::kRecette, shown);
        set(col::kMontant, !shown);
    } else if (columnId == col::kMontant) {
        set(col::kMontant, shown);
        set(col::kDepense, !shown);
        set(col::kRecette, !shown);
    } else {
        set(columnId, shown);
    }
}

// Rebuilds the columns in layers, and the order matters: table defaults, then the amount pair,
// then the currency column, and last what the filter asks for, which so overrides the rest.
// mRefreshing stops the work from starting again when a message arrives during the calls below;
// ListenToMessage tests it too.
void QLRDetailListHeader::Refresh() {
    if (mRefreshing)
        return;
    mRefreshing = true;
    const bool wide = IsWideScreen();
    for (const DetailColumn& column : kDetailColumns) {
        CPPString title = column.title != 0 ? CPPString::FromStringList(kColumnTitles, column.title) : CPPString();
        // The title of this column has a parameter for the currency's name, so it must be made
        // again when the display currency changes. That is why the currency message leads to a
        // whole Refresh.
        if (column.id == col::kMontantDevise) {
            Str255 name;
            mDetail.GetDeviseName(name);
            ReplaceParam(title.GetPtr(), 1, name);
        }
        const bool shown = column.shown == 1 || (column.shown == 2 && wide);
        // The anchor counts only for a column that is missing at this moment, so the lookup must
        // come before DefineColumn adds it.
        const std::int16_t before = FindColumnByID(column.id) == 0 ? column.anchor : 0;
        DefineColumn(column.id, false, shown, column.width, column.min, column.max, title.GetPtr(), column.style,
                     before);
    }
    const auto hide = [this](std::int16_t id) {
        if (const std::int16_t index = FindColumnByID(id); index != 0 && IsColumnVisible(index))
            SetColumnVisible(index, false);
    };
    const auto show = [this](std::int16_t id) {
        if (const std::int16_t index = FindColumnByID(id); index != 0 && !IsColumnVisible(index))
            SetColumnVisible(index, true);
    };
    hide(col::kNone);
    // The visibility of kMontant decides for the pair, whatever was stored for the other two
    // columns. This makes the three agree before the filter's wishes are applied.
    if (IsShown(col::kMontant)) {
        hide(col::kDepense);
        hide(col::kRecette);
    } else {
        show(col::kDepense);
        show(col::kRecette);
    }
    // A currency code of 0 means that none is known. The converted column appears only when both
    // codes are known and differ, since with equal currencies it would repeat the amount.
    const OSType display = mDetail.GetDevise();
    if (mDetail.GetDefaultDevise() != 0 && display != 0 && display != mDetail.GetDefaultDevise())
        show(col::kMontantDevise);
    else
        hide(col::kMontantDevise);
    hide(col::kAffectation);
    hide(col::kAffaire);
    if (QLRDetailFilter* filter = mDetail.GetFilter()) {
        // For side 0 or 1 the single amount column is enough, so it replaces the pair even where
        // the pair was chosen.
        if (filter->GetSide() == 0 || filter->GetSide() == 1) {
            show(col::kMontant);
            hide(col::kDepense);
            hide(col::kRecette);
        }
        if (filter->GetShowBalance())
            show(col::kSolde);
        if (filter->GetShowAccount())
            show(col::kCompte);
        // The shown column comes before the hidden one: if a filter named the same column for
        // both, it would end hidden.
        if (filter->GetShownColumn() != 0)
            show(filter->GetShownColumn());
        if (filter->GetHiddenColumn() != 0)
            hide(filter->GetHiddenColumn());
    }
    SetColumnTitleSuffix(FindColumnByID(col::kNote), CPPString::FromCString("header_note.tiff").GetPtr());
    SetColumnTitleSuffix(FindColumnByID(col::kPieceJointe), CPPString::FromCString("header_pj.tiff").GetPtr());
    CPListHeader::Refresh();
    mRefreshing = false;
    // The stored font and size go to the detail; the sort column of the filter applies once.
    const std::int16_t size = GetListFontSize(11);
    // Compared first, so that an unchanged size does not set off the detail's handling of a new
    // font size, which has the list change its line height and redraw.
    if (mDetail.GetListFontSize() != size)
        mDetail.SetListFontSize(size);
}

// Expense and income keep one width: a change to either is given to both, each found by id because
// the two need not be neighbours. The base method is called by its class name, which keeps these
// calls from coming back here.
void QLRDetailListHeader::SetColumnWidth(std::int16_t index, std::uint16_t width) {
    const std::int16_t columnId = GetColumnID(index);
    if (columnId == col::kDepense || columnId == col::kRecette) {
        CPListHeader::SetColumnWidth(FindColumnByID(col::kDepense), width);
        CPListHeader::SetColumnWidth(FindColumnByID(col::kRecette), width);
        return;
    }
    CPListHeader::SetColumnWidth(index, width);
}

// The help item is the column id plus 5, so column ids and the help list must stay in step. An
// empty text gives false, meaning that there is no tip.
bool QLRDetailListHeader::GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) {
    CopyCellText(text, CPPString::FromStringList(kHelpTexts, static_cast<std::int16_t>(columnId + 5)));
    return text[0] != 0;
}

// The detail owns the sort order and the header only translates its key into a column. There is
// one level of sorting, so the secondary column is given as 0.
bool QLRDetailListHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                  bool& secondaryAscending) {
    std::uint8_t key = 0;
    mDetail.GetSortOrder(key, ascending);
    primary = GetColumnOfSortKey(key);
    secondary = 0;
    secondaryAscending = true;
    return true;
}

// Changes the detail's order and then the header's mark. The selection is held by row number, and
// a new order moves the lines, so the selected lines are saved before the sort and found again
// after it. A column without a key returns false before anything has changed.
bool QLRDetailListHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                  bool secondaryAscending) {
    const int key = GetSortKey(primary);
    if (key < 0)
        return false;
    std::vector<DetailItem> selection;
    QLRDetailListView* list = mDetail.GetListView();
    if (list != nullptr)
        list->SaveSelection(selection);
    mDetail.SetSortOrder(static_cast<std::uint8_t>(key), ascending);
    if (list != nullptr)
        list->RestoreSelection(selection);
    return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

// Compares keys and not columns: a second click on the sorted column reverses the order, while a
// column with another key starts ascending. Expense and income both sort as the amount, so
// clicking one after the other also reverses the order.
void QLRDetailListHeader::ToggleSort(std::int16_t columnId) {
    if (columnId == col::kDepense || columnId == col::kRecette)
        columnId = col::kMontant;
    const int key = GetSortKey(columnId);
    if (key < 0)
        return;
    std::uint8_t current = 0;
    bool ascending = true;
    mDetail.GetSortOrder(current, ascending);
    SetSort(columnId, current == key ? !ascending : true, 0, true);
}

// Adds to the header's own menu what depends on the state of the detail. Items 1 and 2 are the
// ascending and descending orders; the one in force is checked and disabled, as choosing it would
// change nothing.
void QLRDetailListHeader::BuildColumnMenu(std::int16_t columnId, CPMenu& menu) {
    std::uint8_t key = 0;
    bool ascending = true;
    mDetail.GetSortOrder(key, ascending);
    if (GetSortKey(columnId) >= 0 && GetColumnOfSortKey(key) == columnId) {
        const std::int16_t item = ascending ? 1 : 2;
        menu.CheckItem(item);
        menu.EnableItem(item, false);
    }
    // These two columns are fixed and have no title, so they are not listed in the corner menu and
    // could not be brought back from it.
    if (columnId == col::kNone || columnId == col::kStatus)
        menu.EnableItem(kHideColumn, false);
    if (columnId != col::kMontantDevise)
        return;
    QLRUserPreferences* group = mDetail.GetGroup();
    CPResourceSet* devises = group != nullptr ? group->GetDevisesSet() : nullptr;
    if (devises == nullptr)
        return;
    // The separator takes an item number of its own. The currencies therefore start at item 8, and
    // ChooseColumnMenuItem subtracts 7 to find a position in the set; an item added before them
    // changes that number.
    menu.AddSeparator(false);
    const std::int32_t count = devises->CountResources();
    for (std::int32_t n = 1; n <= count; ++n) {
        Str255 name;
        devises->GetName(devises->GetIDAt(n, true), name);
        menu.AppendItem(name, true, false, false);
    }
}

// Carries out an item of the menu that BuildColumnMenu prepared. Item 0, when nothing was chosen,
// matches no case and stops at the test of item 7.
void QLRDetailListHeader::ChooseColumnMenuItem(std::int16_t columnId, std::int16_t item) {
    switch (item) {
    case 1:
    case 2:
        SetSort(columnId, item == 1, 0, true);
        return;
    case kHideColumn:
        if (columnId != col::kNone && columnId != col::kStatus)
            ShowColumn(columnId, false);
        return;
    default:
        break;
    }
    // The currencies after the menu's own six items and a separator.
    if (columnId != col::kMontantDevise || item <= 7)
        return;
    QLRUserPreferences* group = mDetail.GetGroup();
    // Asks for the currency set again instead of keeping it from the building of the menu, and
    // checks the position against its count: with 3 currencies, items 8 to 10 are accepted.
    CPResourceSet* devises = group != nullptr ? group->GetDevisesSet() : nullptr;
    if (devises == nullptr || item - 7 > devises->CountResources())
        return;
    Str255 name;
    devises->GetName(devises->GetIDAt(item - 7, true), name);
    (void)name;
    if (group != nullptr)
        mDetail.SetDevise(group->GetDeviseCodeAt(static_cast<std::int16_t>(item - 7)));
}

// An index that belongs to no column gives id 0 and false, leaving the click unhandled. Otherwise
// the click counts as handled even if the menu is closed without a choice.
bool QLRDetailListHeader::HandleColumnContextClick(CPPane* pane, Point, std::int16_t index) {
    const std::int16_t columnId = GetColumnID(index);
    if (columnId == 0)
        return false;
    CPMenu menu(kMenu, 0);
    BuildColumnMenu(columnId, menu);
    std::int32_t tag = 0;
    std::int16_t subIndex = 0;
    ChooseColumnMenuItem(columnId, menu.DisplayPopUp(Point{}, pane, nullptr, tag, subIndex));
    return true;
}

// Follows changes of the detail. For the sort order it calls the base SetSort, since its own
// SetSort would set the detail's order once more. For the currency it redefines the columns,
// because a title and the visibility of a column depend on it, unless a Refresh is already under
// way.
void QLRDetailListHeader::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_detail_message::kKind && number == qlr_detail_message::kSortOrder) {
        std::int16_t primary = 0;
        bool ascending = true;
        std::int16_t secondary = 0;
        bool secondaryAscending = true;
        GetSort(primary, ascending, secondary, secondaryAscending);
        CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
    } else if (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged && !mRefreshing) {
        Refresh();
        ResetColumns();
    }
}

// ---- List ----

struct QLRDetailListView::Row {
    // The line the row was prepared for, from 1. The value 0 matches no line, so setting it makes
    // the next cell prepare the row again.
    std::int32_t line = 0;
    DetailItem item;
    Operation operation;
    SousOperation split;
    // The amount the detail gives for the line. It is held apart from the two VAT figures below,
    // which are worked out from the stored records and then converted from the account's currency.
    double amount = 0.0;
    double vat = 0.0;
    double ht = 0.0;
    bool income = true;
};

QLRDetailListView::QLRDetailListView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent,
                                     std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height, std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, &detail.GetHeader()),
      mDetail(&detail),
      mRow(std::make_unique<Row>()) {
    SetSingleSelection(false);
    SetAlternatingRows(true);
    // The line height is the font size plus 5, so 11 gives 16. ListenToMessage applies the same
    // sum when the font changes; the two must agree.
    SetLineHeight(static_cast<std::int16_t>(detail.GetListFontSize() + 5));
    detail.AddListener(this);
    if (QLRUserPreferences* group = detail.GetGroup()) {
        SetColumnSeparator(group->GetColumnsSep() != 0);
        SetLineSeparator(group->GetLinesSep() != 0);
    }
}

// Tells the detail that its list has gone, so that it does not go on using a pointer to it.
QLRDetailListView::~QLRDetailListView() {
    if (mDetail != nullptr)
        mDetail->ListViewGone();
}

CPListHeader* QLRDetailListView::GetHeader() {
    return mDetail != nullptr ? &mDetail->GetHeader() : nullptr;
}

// Drops what was computed from the old state before asking for a redraw; in the other order a cell
// could be drawn from the old row. Messages of the detail or the module end here with a full
// redraw. Those of the line array also go on to the base list, which has its own work to do when
// lines come and go.
void QLRDetailListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                        void* parameter) {
    if (kind == qlr_detail_message::kKind || kind == qlr_module_message::kKind) {
        mRow->line = 0;
        BalancesChanged();
        if (kind == qlr_detail_message::kKind && number == qlr_detail_message::kListFont && mDetail != nullptr)
            SetLineHeight(static_cast<std::int16_t>(mDetail->GetListFontSize() + 5));
        RedrawAll();
        if (QLRDetailBottomView* bottom = mDetail != nullptr ? mDetail->GetBottomView() : nullptr)
            bottom->Invalidate();
        return;
    }
    if (kind == FourCC("ARAY")) {
        mRow->line = 0;
        BalancesChanged();
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// The bottom strip shows the number and the sum of the selected lines, so it is redrawn along with
// the commands that depend on the selection.
void QLRDetailListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    if (QLRDetailBottomView* bottom = mDetail != nullptr ? mDetail->GetBottomView() : nullptr)
        bottom->Invalidate();
}

// Fills the shared row for one line. The old contents are cleared first and the line number set at
// once, so an invalid line or one without account leaves an empty row that GetCellText shows as
// blank, and is not prepared again for each column. Balance lines stop after their amount, as they
// have no operation to read.
void QLRDetailListView::PrepareRow(std::int32_t line) {
    Row& row = *mRow;
    row = Row{};
    row.line = line;
    if (mDetail == nullptr || line < 1 || static_cast<std::uint32_t>(line) > mDetail->CountItems())
        return;
    row.item = mDetail->GetItem(static_cast<std::uint32_t>(line));
    QLRCompte* compte = row.item.compte;
    if (compte == nullptr)
        return;
    bool vatLine = false;
    double stored = 0.0;
    row.amount = mDetail->GetItemAmount(row.item, stored, row.income, vatLine);
    if (!qlr_detail_line::IsOperationKind(row.item.kind))
        return;
    compte->GetOperation(row.item.operation, row.operation);
    QLRDetailFilter* filter = mDetail->GetFilter();
    const bool splitLines = filter != nullptr && filter->HasSplitLines();
    // Balance kinds have already returned, so the kinds that reach this test are 3 to 6, and 5 or
    // above means a split line or its VAT.
    if (row.item.kind >= qlr_detail_line::kSplitLine) {
        compte->GetSousOperation(row.item.splitLine, row.split);
        row.vat = row.split.montantTva;
        row.ht = row.split.montant - row.split.montantTva;
    } else {
        // When the filter lists split lines on rows of their own, the operation's row keeps only
        // the rest, or the parts would count twice. With an amount of 120 including 20 of VAT, and
        // split lines of 60 including 10, the VAT left is 20 - 10 = 10 and the net amount 120 - 20
        // - (60 - 10) = 50.
        row.vat = row.operation.montantTva - (splitLines ? row.operation.montantTvaSousOp : 0.0);
        row.ht = row.operation.montant - row.operation.montantTva -
                 (splitLines ? row.operation.montantSousOp - row.operation.montantTvaSousOp : 0.0);
    }
    row.vat = mDetail->ConvertFromAccount(*compte, row.vat);
    row.ht = mDetail->ConvertFromAccount(*compte, row.ht);
}

// The balance after a line, from prefix sums of the stored amounts, with an entry 0 of zero in
// front. The test of the size notices only a change in the number of lines; a new order with the
// same count depends on BalancesChanged, which ListenToMessage calls.
double QLRDetailListView::GetRunningBalance(std::int32_t line) {
    if (mDetail == nullptr)
        return 0.0;
    const std::uint32_t count = mDetail->CountItems();
    // Prefix sums once per change of lines or order: drawing every row stays linear.
    if (mBalances.size() != count + 1) {
        mBalances.assign(count + 1, 0.0);
        for (std::uint32_t index = 1; index <= count; ++index) {
            double stored = 0.0;
            bool income = false;
            bool vat = false;
            mDetail->GetItemAmount(mDetail->GetItem(index), stored, income, vat);
            mBalances[index] = mBalances[index - 1] + stored;
        }
    }
    if (line < 1 || static_cast<std::uint32_t>(line) > count)
        return 0.0;
    std::uint8_t column = 0;
    bool ascending = true;
    mDetail->GetSortOrder(column, ascending);
    // Always accumulated in the ascending order of the sort.
    return ascending ? mBalances[static_cast<std::size_t>(line)]
                     : mBalances[count] - mBalances[static_cast<std::size_t>(line) - 1];
}

// Gives the text of one cell, for drawing and for print. The text is emptied first, so a case that
// returns without writing leaves a blank cell. Balance lines are treated apart, since they have no
// operation and most columns mean nothing for them.
void QLRDetailListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    if (mRow->line != line)
        PrepareRow(line);
    const Row& row = *mRow;
    QLRCompte* compte = row.item.compte;
    if (mDetail == nullptr || compte == nullptr)
        return;
    const bool operationLine = qlr_detail_line::IsOperationKind(row.item.kind);
    // Kinds 7 to 9 also lie above kSplitLine, so the test of operationLine is needed to keep the
    // unrealised gains out.
    const bool splitLine = row.item.kind >= qlr_detail_line::kSplitLine && operationLine;
    const Operation& op = row.operation;
    const auto amount = [&](double value) { CopyCellText(text, FormatDetailAmount(*mDetail, value)); };
    const auto date = [&](CPDate value) {
        if (value != 0)
            DateToPString(value, text);
    };
    if (!operationLine) {
        switch (columnId) {
        case col::kDate:
            CopyCellText(text, CPPString::FromStringList(kDetailTexts, 1));
            return;
        case col::kLibelle: {
            // Maps the kind to its label: carried-forward kinds 0 to 2 take items 2 to 4, and gain
            // kinds 7 to 9 take items 5 to 7. The account's name then fills parameter 1 of the
            // label.
            const std::int16_t item = row.item.kind <= qlr_detail_line::kReportPrevu
                                          ? static_cast<std::int16_t>(2 + row.item.kind)
                                          : static_cast<std::int16_t>(5 + row.item.kind - 7);
            CPPString label = CPPString::FromStringList(kDetailTexts, item);
            Str255 name;
            static_cast<QLRCompteServices*>(compte)->GetName(name);
            ReplaceParam(label.GetPtr(), 1, name);
            CopyCellText(text, label);
            return;
        }
        case col::kMontant:
            amount(row.amount);
            return;
        case col::kDepense:
            // A balance line writes in both side columns, with zero on the side it does not belong
            // to: -50 reads -50 under expense and 0 under income.
            amount(row.amount < 0.0 ? row.amount : 0.0);
            return;
        case col::kRecette:
            amount(row.amount >= 0.0 ? row.amount : 0.0);
            return;
        case col::kMontantDevise:
            amount(mDetail->ConvertAmount(mDetail->GetDefaultDevise(), 0, row.amount, 0.0));
            return;
        case col::kSolde:
            amount(GetRunningBalance(line));
            return;
        case col::kCompte:
            static_cast<QLRCompteServices*>(compte)->GetName(text);
            return;
        case col::kStatus:
            if (IsPrinting())
                CopyCellText(text, CPPString::FromCString(row.item.status == 2 ? "\xC3" : (row.item.status == 1 ? "\xA5" : "?")));
            return;
        default:
            return;
        }
    }
    switch (columnId) {
    case col::kDate:
        date(op.date);
        return;
    case col::kDatePointe:
        date(op.GetPointageDate());
        return;
    case col::kNote:
        // Only the operation's main line carries the mark, so its VAT line and split lines do not
        // repeat it. DrawCell asks for this text on screen as well and draws the picture when it
        // is not empty.
        if (row.item.kind == qlr_detail_line::kOperation && op.note != 0)
            CopyCellText(text, CPPString::FromCString("N"));
        return;
    case col::kPieceJointe:
        if (row.item.kind == qlr_detail_line::kOperation && op.pj != 0)
            CopyCellText(text, CPPString::FromCString("P"));
        return;
    case col::kNoCheque:
        // The number belongs to the whole operation, so split lines leave it blank, as they do for
        // the other fields guarded by the same test. The limit is the size of the field less its
        // length byte.
        if (!splitLine)
            CopyPString(text, op.noCheque, sizeof op.noCheque - 1);
        return;
    case col::kLibelle: {
        CPPString label;
        Str255 part;
        CopyPString(part, op.libelle, sizeof op.libelle - 1);
        label.Append(part);
        // A split line is shown as the operation's label, a joining text and its own label, so
        // that it can be recognised when sorted away from its operation. The whole is cut at 255
        // characters on copying.
        if (splitLine) {
            label.Append(CPPString::FromStringList(kDetailTexts, 20).GetPtr());
            CopyPString(part, row.split.libelle, sizeof row.split.libelle - 1);
            label.Append(part);
        }
        CopyCellText(text, label);
        return;
    }
    case col::kCategorie:
        CopyCellText(text, NameOf(compte->GetCategoriesSet(), splitLine ? row.split.categorie : op.categorie));
        return;
    case col::kMode:
        if (!splitLine)
            CopyCellText(text, NameOf(compte->GetModesSet(), op.mode));
        return;
    case col::kMois: {
        const std::uint16_t month = splitLine ? row.split.mois : op.mois;
        // A month outside 1 to 12 is taken as not set and leaves the cell blank instead of being
        // looked up.
        if (month >= 1 && month <= 12)
            GetMonthName(month, text);
        return;
    }
    case col::kTauxTva:
        CopyCellText(text, NameOf(compte->GetTauxTVASet(), splitLine ? row.split.tva : op.tva));
        return;
    case col::kMontantTva:
        amount(mDetail->ConvertFromAccount(*compte, splitLine ? row.split.montantTva : op.montantTva));
        return;
    case col::kMontantHt:
        amount(mDetail->ConvertFromAccount(*compte, splitLine ? row.split.montant - row.split.montantTva
                                                               : op.montant - op.montantTva));
        return;
    case col::kMontantTtc:
        amount(mDetail->ConvertFromAccount(*compte, splitLine ? row.split.montant : op.montant));
        return;
    case col::kReleve:
        if (!splitLine)
            CopyPString(text, op.releve, sizeof op.releve - 1);
        return;
    case col::kVirement:
        if (!splitLine)
            CopyCellText(text, NameOf(compte->GetTargetsSet(), op.virementId));
        return;
    case col::kCreation:
        if (!splitLine)
            date(op.header.creation);
        return;
    case col::kModification:
        if (!splitLine)
            date(op.header.modification);
        return;
    case col::kQuantite:
        if (!splitLine) {
            QLRUserPreferences* group = mDetail->GetGroup();
            // Quantities get two more decimals than the group's amounts, or 4 without a group, and
            // lose the zeros at the end: with 2 decimals in the group, 1.5 is first written with 4
            // decimals and then shortened.
            DoubleToPString(text, group != nullptr ? group->GetDecimales() + 2 : 4, false, op.quantity);
            StripTrailingZeros(text);
        }
        return;
    case col::kMontantDevise:
        amount(mDetail->ConvertAmount(mDetail->GetDefaultDevise(), 0, row.amount, 0.0));
        return;
    case col::kMontant:
        amount(row.amount);
        return;
    case col::kDepense:
        // The column already says which side it is, so the sign is turned round: an amount of -50
        // on the expense side reads 50. Unlike a balance line, an operation leaves the other side
        // blank.
        if (!row.income)
            amount(-row.amount);
        return;
    case col::kRecette:
        if (row.income)
            amount(row.amount);
        return;
    case col::kStatus:
        // The status is text only in print. On screen the cell stays empty here and DrawCell
        // paints a coloured square.
        if (IsPrinting())
            CopyCellText(text, CPPString::FromCString(row.item.status == 2 ? "\xC3" : (row.item.status == 1 ? "\xA5" : "?")));
        return;
    case col::kTiers:
        CopyCellText(text, NameOf(compte->GetTiersSet(), splitLine ? row.split.tiers : op.tiers));
        return;
    case col::kTitre:
        if (!splitLine)
            CopyCellText(text, NameOf(compte->GetTitresSet(), op.titre));
        return;
    case col::kSolde:
        amount(GetRunningBalance(line));
        return;
    case col::kCompte:
        static_cast<QLRCompteServices*>(compte)->GetName(text);
        return;
    case col::kPourcentageTva:
        // VAT as a percentage of the net amount, taken from the figures of PrepareRow: 10 of VAT
        // on 50 gives 20. Both must be at least 0.0001 in size; this avoids a division by zero and
        // leaves the cell blank where there is no VAT.
        if ((row.vat >= 0.0001 || row.vat <= -0.0001) && (row.ht >= 0.0001 || row.ht <= -0.0001))
            DoubleToPString(text, 2, false, row.vat * 100.0 / row.ht);
        return;
    case col::kNoPiece:
        if (!splitLine)
            CopyPString(text, op.noPiece, sizeof op.noPiece - 1);
        return;
    default:
        return;
    }
}

// Sets the font and colour that the cells of the line are then drawn with. The environment is
// reset first, so nothing of the line before remains. Without colour, the text attributes alone
// apply.
void QLRDetailListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    if (mRow->line != line)
        PrepareRow(line);
    CPListHeader* header = GetHeader();
    const std::int16_t font = header != nullptr ? header->GetListFont(0) : 0;
    env->Reset();
    env->SetTextAttributes(font, mDetail != nullptr ? mDetail->GetListFontSize() : 12, 0, 1);
    if (mDetail == nullptr || !env->IsColor())
        return;
    std::int16_t index = 0;
    // The colour follows what the totals are split by: with totals by status, mode 0, it shows the
    // status of the line, and in the other modes its side. Status 0 to 2 gives index 3 to 5; the
    // clamp keeps an unexpected status within those three.
    if (mDetail->GetTotalsMode() != 0)
        index = mRow->income ? 2 : 1;
    else
        index = static_cast<std::int16_t>(3 + std::clamp<int>(mRow->item.status, 0, 2));
    RGBColor color;
    if (GroupColor(*mDetail, index, color))
        env->SetRGBColor(color);
}

// Draws the marks and the status itself on screen and leaves the other cells, and everything in
// print, to the base list.
void QLRDetailListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                 std::uint16_t style, bool selected) {
    if ((columnId == col::kNote || columnId == col::kPieceJointe) && !IsPrinting()) {
        // On screen the mark is a picture, centred.
        Str255 mark;
        GetCellText(line, columnId, mark);
        if (mark[0] == 0)
            return;
        const CPPString name =
            CPPString::FromCString(columnId == col::kNote ? "smallpicture_note.tiff" : "smallpicture_pj.tiff");
        // The side of the picture is the least of the cell's width, its height and 12. In a cell
        // 18 wide and 16 high it is 12, placed 3 from the left and 2 from the top.
        const int size = std::min<int>({rect.right - rect.left, rect.bottom - rect.top, 12});
        env->DrawImageFileAt(name.GetPtr(), Clamp16(rect.left + (rect.right - rect.left - size) / 2),
                             Clamp16(rect.top + (rect.bottom - rect.top - size) / 2), Clamp16(size));
        return;
    }
    if (columnId != col::kStatus || IsPrinting() || mDetail == nullptr) {
        CPListWithHeaderView::DrawCell(env, line, columnId, rect, style, selected);
        return;
    }
    if (mRow->line != line)
        PrepareRow(line);
    // The status as a square of its colour.
    RGBColor color;
    // Without a colour from the group nothing is painted, because the variable would have no known
    // value. The index is the one PrepareLineDrawing uses for totals by status.
    if (!GroupColor(*mDetail, static_cast<std::int16_t>(3 + std::clamp<int>(mRow->item.status, 0, 2)), color))
        return;
    const int size = std::min<int>({rect.right - rect.left, rect.bottom - rect.top, 12});
    const auto top = Clamp16(rect.top + (rect.bottom - rect.top - size) / 2);
    const auto left = Clamp16(rect.left + (rect.right - rect.left - size) / 2);
    env->SetRGBColor(color);
    env->FillRect(Rect{top, left, Clamp16(top + size), Clamp16(left + size)});
}

// Gives the text of a note for the tip over the note column. VAT lines and balance lines are
// refused, as the note is asked of the operation or the split line itself. False lets GetHelpText
// fall back on the general help.
bool QLRDetailListView::GetCellHelp(std::int32_t line, std::int16_t columnId, CPPString& text) {
    if (columnId != detail_column::kNote || mDetail == nullptr || line < 1 ||
        static_cast<std::uint32_t>(line) > mDetail->CountItems())
        return false;
    const DetailItem item = mDetail->GetItem(static_cast<std::uint32_t>(line));
    if (item.compte == nullptr ||
        (item.kind != qlr_detail_line::kOperation && item.kind != qlr_detail_line::kSplitLine))
        return false;
    const bool split = item.kind == qlr_detail_line::kSplitLine;
    CPText note;
    QLRSmallNoteInfos window;
    // The code tells the account whether the note belongs to a split line or to an operation; for
    // an operation the split line position is given as 0.
    if (!item.compte->GetNote(FourCC(split ? "poss" : "repo"), item.operation, split ? item.splitLine : 0, note,
                              window))
        return false;
    Str255 words;
    note.GetPString(words);
    text = CPPString::FromPString(words);
    return true;
}

bool QLRDetailListView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    GetBounds(area);
    std::int32_t row = 0;
    CPListHeader* header = GetHeader();
    // FindLineAtPoint counts rows from 0 and GetCellHelp counts lines from 1, hence the addition.
    // The test of the header comes first because the column is looked up through it.
    if (header != nullptr && FindLineAtPoint(point, row) &&
        GetCellHelp(row + 1, header->GetColumnID(header->FindColumnAtPosition(point.h)), text))
        return true;
    text = CPPString::FromStringList(kListHelpTexts, kListHelp);
    return true;
}

// Gives the rows as text, with tabs between columns and a return after each line, by running the
// list's export into memory. Dragged text therefore has the contents of an exported file.
std::string QLRDetailListView::GetRowsText(const CPLineArray& rows) {
    CPHandleStream memory(true, true);
    {
        // The writer lives only in this inner block: it is gone before the size is read, so
        // anything it writes on closing is counted.
        CPTabCrStream records(memory, true);
        ExportLines(rows, records);
    }
    std::uint32_t length = memory.GetSize();
    std::string text(length, '\0');
    // Writing has left the position at the end of the stream, so it goes back to the start before
    // the read. An empty export skips the read and gives an empty string.
    memory.SetPosition(0, CPStream::kFromStart);
    if (length > 0)
        memory.Read(text.data(), length);
    text.resize(length);
    return text;
}

void QLRDetailListView::AddLineFlavours(CPDragRef drag, CPDragItemRef item, std::int32_t line) {
    CPListWithHeaderView::AddLineFlavours(drag, item, line);
    // The export takes an array of rows, so the single dragged line is wrapped in one. The text is
    // added after the base list's own flavours.
    CPLineArray one;
    const long row = line;
    one.AddItem(row);
    const std::string text = GetRowsText(one);
    AddDragFlavor(item, FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
}

void QLRDetailListView::AddLinesFlavours(CPDragRef drag, CPDragItemRef item, const CPLineArray& lines) {
    CPListWithHeaderView::AddLinesFlavours(drag, item, lines);
    const std::string text = GetRowsText(lines);
    AddDragFlavor(item, FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
}

// Lines are not edited in place, so the answer is false whatever the cell. The call serves to
// catch the double click, which opens something instead.
bool QLRDetailListView::AcceptsCellEdit(std::int32_t, std::int16_t columnId, Point, bool doubleClick,
                                        std::uint16_t modifiers) {
    if (doubleClick)
        DoubleClickCell(columnId, modifiers);
    return false;
}

// The column decides what a double click opens: the note, the attachment or, elsewhere, the line's
// editor. The first two go through ProcessCommandIfEnabled, so a line for which the command is
// disabled does nothing.
void QLRDetailListView::DoubleClickCell(std::int16_t columnId, std::uint16_t modifiers) {
    if (mDetail == nullptr)
        return;
    if (columnId == col::kNote)
        mDetail->ProcessCommandIfEnabled(qlr_detail_command::kShowNote);
    else if (columnId == col::kPieceJointe)
        mDetail->ProcessCommandIfEnabled((modifiers & 0x0800) != 0 ? qlr_detail_command::kShowEnclosure
                                                                   : qlr_detail_command::kOpenEnclosure);
    else
        mDetail->EditLine();
}

// The commands of the context menu in order, with 0 for a separator. The position in this list is
// also the item number less one, which HandleContextClick uses to find the chosen command.
std::vector<std::int32_t> QLRDetailListView::ContextCommands() {
    return {qlr_detail_command::kEdit, 0, qlr_detail_command::kCopy, qlr_detail_command::kExport, 0,
            qlr_detail_command::kDelete, 0, qlr_detail_command::kShowInList};
}

void QLRDetailListView::HandleContextClick(std::int32_t, Point point) {
    if (mDetail == nullptr)
        return;
    CPMenu menu;
    const std::vector<std::int32_t> commands = ContextCommands();
    for (std::int32_t command : commands) {
        if (command == 0) {
            menu.AddSeparator(false);
            continue;
        }
        Str255 title;
        switch (command) {
        case qlr_detail_command::kEdit:
            GetListString(406, 1, title);
            break;
        case qlr_detail_command::kDelete:
            GetListString(271, 10, title);
            break;
        case qlr_detail_command::kShowInList:
            GetListString(408, 17, title);
            break;
        case qlr_detail_command::kCopy:
            CopyCellText(title, CPPString::FromCString("Copier"));
            break;
        // The export title stands in the default branch, so a command added to ContextCommands
        // needs a case of its own here or it would be shown as an export.
        default:
            CopyCellText(title, CPPString::FromCString("Exporter..."));
            break;
        }
        bool enabled = false;
        bool marked = false;
        mDetail->ValidateCommand(command, enabled, marked);
        menu.AppendItem(title, enabled, false, false);
    }
    std::int32_t tag = 0;
    std::int16_t subIndex = 0;
    const std::int16_t item = menu.DisplayPopUp(point, this, nullptr, tag, subIndex);
    // Separators count as items: item 3 is commands[2], the copy command, and item 2 is the 0 of
    // the first separator and is ignored. An answer of 0, when nothing was chosen, fails the first
    // test.
    if (item >= 1 && static_cast<std::size_t>(item) <= commands.size() && commands[item - 1] != 0)
        mDetail->ProcessCommandIfEnabled(commands[item - 1]);
}

// Three keys are left to the detail, which acts on the selected lines; the others keep the base
// list's handling. Without a detail the base list gets them all.
bool QLRDetailListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    if (mDetail != nullptr && (key == 13 || key == 3 || key == 8))
        return mDetail->HandleKey(key, modifiers);
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

// Notes the selected lines by content and not by row, so that they can be found after a sort. They
// are added to what the vector already holds, so callers pass an empty one.
void QLRDetailListView::SaveSelection(std::vector<DetailItem>& lines) {
    if (mDetail == nullptr)
        return;
    for (std::int32_t row : mDetail->GetSelectedRows())
        lines.push_back(mDetail->GetItem(static_cast<std::uint32_t>(row) + 1));
}

// Selects again the lines equal to a saved one by SameLine. A saved line that has gone is simply
// left out, and if two lines are equal in all those fields both are selected. Each line is
// compared with the saved ones, so the work grows with the product of the two counts.
void QLRDetailListView::RestoreSelection(const std::vector<DetailItem>& lines) {
    if (mDetail == nullptr)
        return;
    std::vector<std::int32_t> rows;
    for (std::uint32_t index = 1; index <= mDetail->CountItems(); ++index) {
        const DetailItem line = mDetail->GetItem(index);
        if (std::any_of(lines.begin(), lines.end(), [&](const DetailItem& saved) { return saved.SameLine(line); }))
            rows.push_back(static_cast<std::int32_t>(index - 1));
    }
    mDetail->SelectRows(rows);
}

// ---- Totals ----

QLRDetailTotauxView::QLRDetailTotauxView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, std::uint32_t resizeFlags)
    : QLRSlidingPanels(window, parent, id, left, top, width, height, resizeFlags), mDetail(detail) {
    // Listens before the first fill, so that later changes reach the panels.
    detail.AddListener(this);
    RefreshPanels();
}

QLRDetailTotauxView::~QLRDetailTotauxView() = default;

// Panels are numbered from 1 and totals modes from 0: mode 0, by status, is panel 1; mode 1, by
// side, is panel 2; mode 2, VAT, is panel 3. SetCurrentPanel applies the reverse, and an unknown
// mode falls back on panel 1.
std::int16_t QLRDetailTotauxView::GetCurrentPanel() {
    const std::uint8_t mode = mDetail.GetTotalsMode();
    return mode == 2 ? 3 : (mode == 1 ? 2 : 1);
}

void QLRDetailTotauxView::SetCurrentPanel(std::int16_t panel) {
    const std::uint8_t mode = panel == 3 ? 2 : (panel == 2 ? 1 : 0);
    // An unchanged mode is not set again, so the detail has nothing to announce when the panel
    // only follows a mode it already has.
    if (mode != mDetail.GetTotalsMode())
        mDetail.SetTotalsMode(mode);
}

// The one source of what a cell shows: amount, label item and colour index for a panel and a cell,
// both from 1. Drawing and texts ask here, so a change applies to both. False means that the panel
// has no such cell, and the outputs are then left as they were.
bool QLRDetailTotauxView::GetCellInfo(std::int16_t panel, std::int16_t cell, double& amount, std::int16_t& label,
                                      std::int16_t& color) {
    ExtMontantSet totals;
    mDetail.GetTotals(totals);
    TvaMontant pair;
    mDetail.GetVATTotals(pair);
    const auto sign = [](double value) -> std::int16_t { return value > 0.0 ? 2 : 1; };
    // The two sides are added, not subtracted, so expense totals must come with their minus sign:
    // -30 and 100 give 70. A total of exactly zero gets the expense colour, as sign asks for more
    // than zero.
    const double all = totals.depense.prevu + totals.depense.engage + totals.depense.pointe + totals.recette.prevu +
                       totals.recette.engage + totals.recette.pointe;
    switch (panel) {
    case 1: {
        const double pointe = totals.depense.pointe + totals.recette.pointe;
        const double engage = totals.depense.engage + totals.recette.engage;
        const double prevu = totals.depense.prevu + totals.recette.prevu;
        const double amounts[] = {pointe, engage, prevu, all};
        const std::int16_t labels[] = {31, 30, 29, 32};
        const std::int16_t colors[] = {5, 4, 3, sign(all)};
        // The bounds come before the lookup because the cell number indexes the arrays directly;
        // the arrays and this limit must be changed together.
        if (cell < 1 || cell > 4)
            return false;
        amount = amounts[cell - 1];
        label = labels[cell - 1];
        color = colors[cell - 1];
        return true;
    }
    case 2: {
        const double depense = totals.depense.prevu + totals.depense.engage + totals.depense.pointe;
        const double recette = totals.recette.prevu + totals.recette.engage + totals.recette.pointe;
        const double amounts[] = {depense, recette, all};
        const std::int16_t labels[] = {8, 9, 32};
        const std::int16_t colors[] = {1, 2, sign(all)};
        if (cell < 1 || cell > 3)
            return false;
        amount = amounts[cell - 1];
        label = labels[cell - 1];
        color = colors[cell - 1];
        return true;
    }
    case 3: {
        const double amounts[] = {pair.ht, pair.tva, pair.ht + pair.tva};
        if (cell < 1 || cell > 3)
            return false;
        amount = amounts[cell - 1];
        // Labels 48 to 50 follow the cells: net amount, VAT and their sum.
        label = static_cast<std::int16_t>(47 + cell);
        color = sign(amount);
        return true;
    }
    default:
        return false;
    }
}

// Gives the words of one cell. When the display currency is known and differs from the default
// one, the amount is followed by its converted value, each with its symbol, between the texts 18
// and 19 of the list. An unknown cell gives two empty strings.
void QLRDetailTotauxView::GetCellTexts(std::int16_t panel, std::int16_t cell, CPPString& label, CPPString& amount) {
    double value = 0.0;
    std::int16_t labelId = 0;
    std::int16_t color = 0;
    label = CPPString();
    amount = CPPString();
    if (!GetCellInfo(panel, cell, value, labelId, color))
        return;
    label = CPPString::FromStringList(kLabels, labelId);
    amount = FormatDetailAmount(mDetail, value);
    const OSType display = mDetail.GetDevise();
    const OSType defaultDevise = mDetail.GetDefaultDevise();
    if (defaultDevise == 0 || display == 0 || display == defaultDevise)
        return;
    QLRUserPreferences* group = mDetail.GetGroup();
    if (group == nullptr)
        return;
    // The converted part is finished first because the one symbol buffer serves both currencies:
    // the display symbol must be appended before the default one replaces it.
    CPPString converted = FormatDetailAmount(mDetail, mDetail.ConvertAmount(defaultDevise, 0, value, 0.0));
    Str255 symbol;
    group->GetDeviseSymbol(display, symbol);
    converted.Append(CPPString::FromCString(" ").GetPtr());
    converted.Append(symbol);
    group->GetDeviseSymbol(defaultDevise, symbol);
    amount.Append(CPPString::FromCString(" ").GetPtr());
    amount.Append(symbol);
    amount.Append(CPPString::FromStringList(kDetailTexts, 18).GetPtr());
    amount.Append(converted.GetPtr());
    amount.Append(CPPString::FromStringList(kDetailTexts, 19).GetPtr());
}

void QLRDetailTotauxView::DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) {
    const std::int16_t count = CountCells(panel);
    for (std::int16_t cell = 1; cell <= count; ++cell) {
        const Rect frame = GetPanelRow(rect, cell, count);
        DrawCellFrame(env, frame);
        double value = 0.0;
        std::int16_t labelId = 0;
        std::int16_t colorIndex = 0;
        if (!GetCellInfo(panel, cell, value, labelId, colorIndex))
            continue;
        CPPString label;
        CPPString amount;
        GetCellTexts(panel, cell, label, amount);
        // Black stays in use in an environment without colour or when the detail has no group, as
        // the result of GroupColor is not tested here.
        RGBColor color = kBlackText;
        if (env->IsColor())
            GroupColor(mDetail, colorIndex, color);
        env->SetTextAttributes(0, 12, 0, 1);
        env->SetRGBColor(color);
        const std::int16_t baseline = Clamp16(frame.top + (IsPrinting() ? 20 : 17));
        const std::int16_t amountWidth = env->TextWidth(amount.GetPtr());
        env->DrawTextRight(Clamp16(frame.right - 8), baseline, amount.GetPtr());
        Str255 text;
        CopyCellText(text, label);
        // The amount is drawn first and whole; the label is shortened to what remains after
        // margins of 8 on each side and a gap of 8. In a frame 200 wide with an amount of 60, the
        // label gets 200 - 60 - 24 = 116. With no room left it is not drawn.
        const int room = frame.right - frame.left - amountWidth - 24;
        if (room > 0) {
            env->TruncateTextEllipsis(text, Clamp16(room), 0, true);
            env->DrawText(Clamp16(frame.left + 8), baseline, text);
        }
    }
}

// The second button, or a click with the 0x1000 modifier, opens the menu of panels, and a double
// click opens the detail behind a row. A single click returns false, as nothing was done with it.
bool QLRDetailTotauxView::ClickPanel(CPGraphicEnv*, std::int16_t panel, PanePoint point, std::int16_t button,
                                     std::int16_t clickCount, std::uint16_t modifiers) {
    if (button == 2 || (modifiers & 0x1000) != 0) {
        CPMenu menu(kMenu, 0);
        menu.CheckItem(GetCurrentPanel());
        std::int32_t tag = 0;
        std::int16_t subIndex = 0;
        ChooseMenuItem(menu.DisplayPopUp(PanePoint{}, this, nullptr, tag, subIndex));
        return true;
    }
    if (clickCount == 2) {
        PaneRect bounds;
        GetBounds(bounds);
        // The panel's rectangle is made at origin 0, 0 with the size of the view, and split into
        // the same number of rows as in DrawPanel, so that the row found is the one seen.
        const Rect panelRect{0, 0, Clamp16(bounds.bottom - bounds.top), Clamp16(bounds.right - bounds.left)};
        const std::int16_t cell = FindPanelRow(panelRect, point, CountCells(panel));
        if (cell > 0)
            OpenPanelDetail(panel, cell);
        return true;
    }
    return false;
}

// Items 1 to 3 are the panels in order, as ClickPanel checks the item with the current panel's
// number; item 4 shows or hides the totals. An answer of 0 does nothing.
void QLRDetailTotauxView::ChooseMenuItem(std::int16_t item) {
    if (item >= 1 && item <= 3)
        SlideToPanel(item, kSlideSteps);
    else if (item == 4)
        mDetail.ToggleTotals();
}

bool QLRDetailTotauxView::GetPanelToolTip(std::int16_t, PanePoint, CPPString& text) {
    text = CPPString::FromStringList(kDetailTexts, 11);
    return true;
}

// Only the row is passed on, since the detail knows from its totals mode which panel the row
// belongs to.
void QLRDetailTotauxView::OpenPanelDetail(std::int16_t, std::int16_t row) {
    mDetail.OpenSubDetail(row);
}

void QLRDetailTotauxView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) {
    if (kind == qlr_detail_message::kKind && number == qlr_detail_message::kTotalsMode) {
        // With this message the parameter points to the new mode as one byte; the sender must
        // supply it, as it is read without a test. The mode is turned into a panel by the rule of
        // GetCurrentPanel. Other messages of the detail or module change figures only and refresh
        // the panels where they are.
        const std::uint8_t mode = *static_cast<const std::uint8_t*>(parameter);
        SlideToPanel(mode == 2 ? 3 : (mode == 1 ? 2 : 1), kSlideSteps);
        return;
    }
    if (kind == qlr_detail_message::kKind || kind == qlr_module_message::kKind)
        RefreshPanels();
}

// ---- Corner button ----

QLRDetailDisplayView::QLRDetailDisplayView(QLRDetail& detail, QLRDetailListView* listView, std::uint32_t id)
    : CPListWithHeaderDisplayView(listView, id),
      mDetail(detail),
      mFontsMenu(std::make_unique<CPTextFontsMenu>()),
      mSizesMenu(std::make_unique<CPTextSizesMenu>()) {}

QLRDetailDisplayView::~QLRDetailDisplayView() = default;

// Lists the columns, then a separator, the font menu, the size menu and the stored presentations.
// mColumns is filled in the same pass, one id for each column item, so that ChooseMenuItem can
// turn an item back into a column although some columns are skipped.
void QLRDetailDisplayView::BuildMenu(CPMenu& menu) {
    mColumns.clear();
    QLRDetailListHeader& header = mDetail.GetHeader();
    const std::int16_t count = header.CountColumns();
    for (std::int16_t index = 1; index <= count; ++index) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title{};
        // The fixed columns have no title of their own.
        if (!header.GetColumnTitle(index, id, visible, title) || title[0] == 0 || id == col::kNone ||
            id == col::kStatus)
            continue;
        menu.AppendItem(title, true, visible, false);
        mColumns.push_back(id);
    }
    menu.AddSeparator(false);
    mFontsMenu->CheckFont(header.GetListFont(0));
    mSizesMenu->CheckSize(mDetail.GetListFontSize());
    Str255 title{};
    menu.AddSubMenu(GetListString(kMenuTitles, kFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kMenuTitles, kSizeTitle, title), true, mSizesMenu.get());
    BuildResourceChoiceMenu(menu, mDetail.GetColumnsSet(), nullptr);
}

// Reads the item by its place in the menu made by BuildMenu, which must have run just before. With
// 10 columns listed, items 1 to 10 are columns, 11 the separator, 12 the fonts, 13 the sizes, and
// 14 the first stored presentation, passed on as 14 - 10 - 3 = 1.
void QLRDetailDisplayView::ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) {
    if (item <= 0)
        return;
    QLRDetailListHeader& header = mDetail.GetHeader();
    const auto listed = static_cast<std::int16_t>(mColumns.size());
    if (item <= listed) {
        const std::int16_t id = mColumns[static_cast<std::size_t>(item - 1)];
        // Goes through ShowColumn and not straight to the visibility, so that the amount column
        // and the expense and income pair stay exclusive.
        header.ShowColumn(id, !header.IsShown(id));
        return;
    }
    if (item <= listed + 3) {
        // The font and size entries mean something only with a choice in their submenu; without
        // one there is nothing to apply.
        if (subItem <= 0)
            return;
        if (subMenu == mSizesMenu->GetMenuID() || item == listed + 3) {
            mDetail.SetListFontSize(mSizesMenu->GetItemSize(subItem));
        } else {
            Str255 name{};
            mFontsMenu->GetItemFontName(subItem, name);
            mDetail.SetListFontByName(name);
        }
        return;
    }
    bool defaultLayout = false;
    const CPPString defaultName = CPPString::FromStringList(kViewPresentationNames, kViewDetailPresentation);
    if (HandleResourceChoiceMenu(&header, mDetail.GetColumnsSet(), nullptr, static_cast<std::int16_t>(item - listed - 3),
                                 defaultName.GetPtr(), defaultLayout, nullptr)) {
        // For the default layout the header's columns are removed first. Refresh then finds none
        // of them and defines each from the table, with its anchor.
        if (defaultLayout)
            header.GetItems().RemoveAll();
        header.Refresh();
        header.ResetColumns();
    }
}

bool QLRDetailDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PopUpMenu(point);
    return true;
}

bool QLRDetailDisplayView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kHelpTexts, kCornerHelp);
    return true;
}

// ---- Bottom strip ----

QLRDetailBottomView::QLRDetailBottomView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mDetail(detail) {}

QLRDetailBottomView::~QLRDetailBottomView() = default;

// Fills the strip's sentence: parameter 1 is the number of lines, 2 the number selected, 3 the net
// sum, 4 the expenses and 5 the income of the selection. Selected amounts of 100 and -30 give 70,
// 30 and 100.
CPPString QLRDetailBottomView::GetText() {
    const std::uint32_t count = mDetail.CountItems();
    const std::vector<std::int32_t> rows = mDetail.GetSelectedRows();
    double positive = 0.0;
    double negative = 0.0;
    for (std::int32_t row : rows) {
        // A selected row may lie beyond the lines after some have been removed; it adds nothing to
        // the sums, since GetItem is asked only for lines that exist.
        if (row < 0 || static_cast<std::uint32_t>(row) >= count)
            continue;
        double stored = 0.0;
        bool income = false;
        bool vat = false;
        mDetail.GetItemAmount(mDetail.GetItem(static_cast<std::uint32_t>(row) + 1), stored, income, vat);
        if (stored > 0.0)
            positive += stored;
        else
            negative -= stored;
    }
    // Item 13 is the wording for no line or one, item 14 for several.
    CPPString text = CPPString::FromStringList(kDetailTexts, count < 2 ? 13 : 14);
    Str255 number;
    NumToPString(static_cast<std::int32_t>(count), number);
    ReplaceParam(text.GetPtr(), 1, number);
    NumToPString(static_cast<std::int32_t>(rows.size()), number);
    ReplaceParam(text.GetPtr(), 2, number);
    ReplaceParam(text.GetPtr(), 3, FormatDetailAmount(mDetail, positive - negative).GetPtr());
    const CPPString expenses = FormatDetailAmount(mDetail, negative);
    // The expenses follow a minus sign: none at all read 0,00, never -0,00.
    if (EqualPStrings(expenses, FormatDetailAmount(mDetail, 0.0), true))
        DropMinusBefore(text.GetPtr(), 4);
    ReplaceParam(text.GetPtr(), 4, expenses.GetPtr());
    ReplaceParam(text.GetPtr(), 5, FormatDetailAmount(mDetail, positive).GetPtr());
    return text;
}

void QLRDetailBottomView::Draw(CPGraphicEnv* env, const PaneRect&, const PaneRect&) {
    env->SetTextAttributes(0, 10, 0, 1);
    env->SetRGBColor(kBlackText);
    // The text is made anew at each drawing and nothing is kept, so invalidating the strip is
    // enough to bring it up to date; the list does so when its lines or selection change.
    env->DrawText(6, 12, GetText().GetPtr());
}

bool QLRDetailBottomView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kDetailTexts, 12);
    return true;
}
