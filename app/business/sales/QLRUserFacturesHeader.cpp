/*
 * Defines the columns of an invoice list and draws the strips around it. The header starts from
 * the column descriptions stored in the group. Refresh completes them from a fixed table and hands
 * their font and size to the module, and the destructor stores them again. Sort order, font and
 * totals live in the module, which the header, title strip, corner menu and totals strip consult
 * rather than keep copies. Clicks in the menus become calls on the header, and messages from the
 * module lead to rebuilt columns or a redrawn strip. After a change of layout, Refresh has to come
 * before ResetColumns.
 */
#include "app/business/sales/QLRUserFacturesHeader.h"

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "model/records/ListKeys.h"

#include <algorithm>

namespace {

namespace fcol = qlr_factures_column;

constexpr std::int16_t kFacturesColumnTitles = 637;
constexpr char kFacturesColumnsName[] = "Liste des factures (colonnes)";
constexpr char kFacturesDefaultFont[] = "Lucida Grande";
constexpr std::int16_t kFacturesDefaultSize = 11;
// The test is strictly greater: a screen exactly 1024 wide does not count as wide.
constexpr std::int16_t kWideScreen = 1024;
constexpr std::int16_t kFacturesMenuTitles = 276;
constexpr std::int16_t kFacturesFontTitle = 4;
constexpr std::int16_t kFacturesSizeTitle = 5;
// The strip uses entries 5 to 10 of this list as singular and plural pairs: 5/6 for the listed
// documents, 7/8 for the unsettled ones, 9/10 for the selection.
constexpr std::int16_t kStripTexts = 639;
// "Tri colonnes liste".
constexpr const char* kSortMenuItems[] = {
    "Crit\x8Fre de tri primaire croissant", "Crit\x8Fre de tri primaire d\x8E" "croissant",
    "Crit\x8Fre de tri secondaire croissant", "Crit\x8Fre de tri secondaire d\x8E" "croissant"};
// Comes after the four sort items and a separator, so it is item 6 in ChooseColumnMenuItem.
constexpr char kHideColumnItem[] = "Masque la colonne";

// Zero means that the real screen is measured; another value replaces its width for every header.
std::int16_t gScreenWidthForTesting = 0;

// One row of the table Refresh runs through. The id identifies the column in stored descriptions
// and sort keys, so it must stay stable, while the title is an entry of the title list and may
// differ from it: column 24 has title 25, column 31 title 26. Row order matters for a header
// without columns, since each row is placed among those already defined.
struct FacturesColumn {
    std::int16_t id;
    std::int16_t title;
    bool shown;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    // Where a column missing from stored descriptions goes (0: at the end).
    std::int16_t position;
};

// In the order they are defined.
constexpr FacturesColumn kFacturesColumns[] = {
    {1, 1, true, 70, 45, 100, 0, 0},        {2, 2, true, 100, 10, 200, 0, 0},
    {3, 3, true, 50, 20, 2000, 256, 0},     {4, 4, true, 150, 10, 400, 0, 0},
    {5, 5, true, 100, 10, 400, 0, 0},       {6, 6, true, 28, 28, 28, 0, 0},
    {7, 7, false, 70, 45, 100, 0, 0},       {8, 8, false, 100, 10, 200, 0, 0},
    {9, 9, false, 70, 45, 100, 0, 0},       {10, 10, false, 100, 10, 200, 0, 0},
    {11, 11, false, 70, 45, 100, 0, 0},     {12, 12, false, 100, 10, 200, 0, 0},
    {13, 13, false, 70, 45, 100, 0, 0},     {14, 14, false, 70, 45, 100, 0, 0},
    {15, 15, false, 70, 45, 100, 0, 0},     {16, 16, false, 90, 20, 400, 1, 23},
    {17, 17, true, 18, 18, 18, 2, 7},       {18, 18, false, 18, 18, 18, 2, 0},
    {19, 19, false, 70, 45, 100, 0, 0},     {20, 20, false, 90, 20, 200, 0, 0},
    {21, 21, false, 90, 20, 200, 0, 0},     {22, 22, false, list_column::kMonthWidth, 20, 200, 0, 0},
    {24, 25, true, 18, 18, 18, 2, 7},       {25, 26, false, 18, 18, 18, 2, 7},
    {31, 26, true, 18, 18, 18, 2, 7},       {26, 27, false, 90, 20, 200, 0, 0},
    {27, 28, true, 90, 20, 400, 1, 0},      {28, 29, true, 90, 20, 400, 1, 0},
    {29, 30, true, 90, 20, 400, 1, 0},
};

// Gives the width only, in 16 bits; Refresh compares it with kWideScreen.
std::int16_t MainScreenWidth() {
    if (gScreenWidthForTesting != 0)
        return gScreenWidthForTesting;
    const Rect screen = GetMainScreenRect();
    return static_cast<std::int16_t>(screen.right - screen.left);
}

// The first byte of a Pascal string is its length, so the characters start one byte further and
// the copy needs no closing zero.
std::string Text(const CPPString& text) {
    return std::string(reinterpret_cast<const char*>(text.GetPtr() + 1), text.GetPtr()[0]);
}

// Each placeholder replaced once, at its first occurrence.
void Replace(CPPString& text, std::int16_t param, ConstStringPtr value) {
    ReplaceParam(text, param, value);
}

// The group formats the amount, so the strip follows the group's own presentation of sums.
CPPString Amount(QLRUserPreferences& group, double amount) {
    Str255 text;
    GroupAmountText(&group, amount, text);
    return CPPString::FromPString(text);
}

}  // namespace

// ---- Column descriptions ----------------------------------------------------------------------

QLRUserFacturesHeader::QLRUserFacturesHeader(QLRUserFactures& module) : mModule(module) {
    // Reading may fail halfway; the handler then empties the items, so that Refresh starts from no
    // columns instead of a partial set.
    try {
        CPResourceSet* prefs = module.GetUserPreferences().GetPreferencesSet();
        // Without a stored record the items stay empty and the first Refresh defines the whole
        // table.
        if (prefs != nullptr && prefs->Exists(kRecordID))
            prefs->GetArray(kRecordID, GetItems());
    } catch (...) {
        // Unreadable descriptions leave the definitions alone.
        GetItems().RemoveAll();
    }
    // From here on the module's sort and display messages reach ListenToMessage.
    module.AddListener(this);
}

// Storing happens here, so the module and its group must still be alive when the header goes. An
// exception leaving a destructor would end the program, hence the catch.
QLRUserFacturesHeader::~QLRUserFacturesHeader() {
    try {
        Store();
    } catch (...) {
        // The group keeps the columns it had.
    }
}

// Pass 0 to return to the real screen width.
void QLRUserFacturesHeader::SetScreenWidthForTesting(std::int16_t width) {
    gScreenWidthForTesting = width;
}

// Writes under the same kRecordID the constructor reads. Before the first Refresh the module has
// not yet received the stored font and size, so copying its values back would overwrite the stored
// ones; mRefreshed prevents that.
void QLRUserFacturesHeader::Store() {
    // The list's font and size live in the descriptions, once they were given to the list.
    if (mRefreshed) {
        // The module knows its font by number but the descriptions take a name, so it is converted
        // here; Refresh goes the other way.
        Str255 name;
        GetFontName(static_cast<std::int16_t>(mModule.GetListFont()), name);
        SetListFont(name, static_cast<std::int16_t>(mModule.GetListFontSize()));
    }
    // A group without a preferences set simply stores nothing.
    if (CPResourceSet* prefs = mModule.GetUserPreferences().GetPreferencesSet())
        prefs->PutArray(kRecordID, CPPString::FromCString(kFacturesColumnsName).GetPtr(), GetItems());
}

// The columns just read may lack some that the table defines, and they carry their own font;
// Refresh settles both.
void QLRUserFacturesHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::Read(stream, encoding);
    Refresh();
}

// Null as long as the list has no command part or no view has been given to it.
CPListView* QLRUserFacturesHeader::GetListView() {
    QLRUserFacturesCommands* commands = GetFacturesCommands(mModule);
    return commands != nullptr ? commands->GetView() : nullptr;
}

// Brings the columns in line with the table, whether they come from storage, from a stream or from
// nothing. It can be run again at will, and it is the step that passes font and size to the
// module.
void QLRUserFacturesHeader::Refresh() {
    const bool wide = MainScreenWidth() > kWideScreen;
    for (const FacturesColumn& column : kFacturesColumns) {
        // Zero leaves the column at the end. Otherwise this is the id of the column now holding
        // the wanted position. With an empty header, column 17 comes when 16 columns exist, so
        // position 7 gives column 7 as the one to precede; column 16 wants position 23 when only
        // 15 exist, so it goes to the end.
        std::int16_t before = 0;
        if (column.position > 0 && FindColumnByID(column.id) == 0 && column.position <= CountColumns())
            before = GetColumnID(column.position);
        // The reference column ignores the table's flag: it is shown by default only on a wide
        // screen, for example at 1280 but not at 1024.
        const bool shown = column.id == fcol::kReference ? wide : column.shown;
        DefineColumn(column.id, false, shown, column.width, column.min, column.max,
                     CPPString::FromStringList(kFacturesColumnTitles, column.title).GetPtr(), column.style, before);
    }
    const std::pair<std::int16_t, const char*> pictures[] = {
        {fcol::kNote, "header_note.tiff"}, {fcol::kPieceJointe, "header_pj.tiff"}, {fcol::kDocument, "header_doc.tiff"}};
    // Indexes start at 1 and FindColumnByID gives 0 for an unknown id, hence the test before the
    // index is used.
    for (const auto& [id, picture] : pictures)
        if (const std::int16_t index = FindColumnByID(id); index > 0)
            SetColumnTitleSuffix(index, CPPString::FromCString(picture).GetPtr());
    // These three are hidden at each Refresh, even when the stored descriptions show them.
    for (const std::int16_t id : {fcol::kDevise, fcol::kAffaire, fcol::kAffectation})
        if (const std::int16_t index = FindColumnByID(id); index > 0 && IsColumnVisible(index))
            SetColumnVisible(index, false);
    // Font 0 stands for no font in the descriptions; the default font's number is then looked up
    // by name.
    std::int16_t font = GetListFont(0);
    if (font == 0)
        font = GetFontNumber(CPPString::FromCString(kFacturesDefaultFont).GetPtr());
    const std::int16_t size = GetListFontSize(kFacturesDefaultSize);
    mModule.SetListFont(static_cast<std::uint16_t>(font));
    mModule.SetListFontSize(static_cast<std::uint16_t>(size));
    // Set only once the module has both values, since Store takes them back from there.
    mRefreshed = true;
    // The base class comes last so that it works on the completed columns.
    CPListHeader::Refresh();
}

// Answers from the module, which owns the sort; the header's own ids serve directly as its sort
// keys.
bool QLRUserFacturesHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                    bool& secondaryAscending) {
    std::uint16_t key1 = 0;
    std::uint16_t key2 = 0;
    mModule.GetSort(key1, ascending, key2, secondaryAscending);
    primary = static_cast<std::int16_t>(key1);
    secondary = static_cast<std::int16_t>(key2);
    return true;
}

// Refuses a primary column that is no sort key and changes nothing then. A secondary one that is
// no key is replaced by kEcheance instead of failing the call.
bool QLRUserFacturesHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                    bool secondaryAscending) {
    if (!fcol::IsSortKey(primary))
        return false;
    if (!fcol::IsSortKey(secondary))
        secondary = fcol::kEcheance;
    QLRUserFacturesCommands* commands = GetFacturesCommands(mModule);
    QLRUserFacturesView* view = commands != nullptr ? commands->GetView() : nullptr;
    // Sorting moves the rows, so the selection is kept as data items and found again afterwards;
    // row numbers would point at other documents.
    std::vector<FacturesDataItem> selection;
    if (view != nullptr)
        view->SaveSelection(selection);
    // The module is sorted before the base class is told, because GetSort reads the module.
    mModule.SetSort(static_cast<std::uint16_t>(primary), ascending, static_cast<std::uint16_t>(secondary),
                    secondaryAscending);
    if (view != nullptr)
        view->RestoreSelection(selection);
    return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

// The item order is a contract with ChooseColumnMenuItem, which knows the items only by number.
void QLRUserFacturesHeader::BuildColumnMenu(std::int16_t columnId, CPMenu& menu) {
    std::int16_t primary = 0;
    std::int16_t secondary = 0;
    bool ascending = true;
    bool secondaryAscending = true;
    GetSort(primary, ascending, secondary, secondaryAscending);
    for (int item = 1; item <= 4; ++item) {
        // Items 1 and 2 concern the primary key, 3 and 4 the secondary; odd items are ascending.
        // For a column that is the primary key in ascending order, item 1 is the current one.
        const bool primaryItem = item <= 2;
        const bool ascendingItem = item % 2 == 1;
        const bool current = primaryItem ? columnId == primary && ascending == ascendingItem
                                         : columnId == secondary && secondaryAscending == ascendingItem;
        // The sort already in force is ticked and disabled, so it cannot be chosen again.
        menu.AppendItem(CPPString::FromCString(kSortMenuItems[item - 1]).GetPtr(), !current, current, false);
    }
    // The separator counts as item 5.
    menu.AddSeparator(false);
    menu.AppendItem(CPPString::FromCString(kHideColumnItem).GetPtr(), true, false, false);
}

// Returns true only when a sort was asked for; hiding a column or an unknown item gives false.
bool QLRUserFacturesHeader::ChooseColumnMenuItem(std::int16_t columnId, std::int16_t item) {
    std::int16_t primary = 0;
    std::int16_t secondary = 0;
    bool ascending = true;
    bool secondaryAscending = true;
    GetSort(primary, ascending, secondary, secondaryAscending);
    switch (item) {
    case 1:
    case 2:
        // The former primary key becomes the secondary one with its direction. With column 1
        // ascending as primary, item 2 on column 3 sorts by 3 descending, then by 1 ascending.
        SetSort(columnId, item == 1, primary, ascending);
        return true;
    case 3:
    case 4:
        // Only the secondary key changes; the primary is passed back as it was.
        SetSort(primary, ascending, columnId, item == 3);
        return true;
    case 6:
        if (const std::int16_t index = FindColumnByID(columnId); index > 0)
            SetColumnVisible(index, false);
        return false;
    default:
        return false;
    }
}

// Columns that are no sort key get no menu at all, so they cannot be hidden from here; the corner
// menu is the other way to do it.
bool QLRUserFacturesHeader::HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) {
    const std::int16_t columnId = GetColumnID(index);
    if (!fcol::IsSortKey(columnId))
        return false;
    CPMenu menu;
    BuildColumnMenu(columnId, menu);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(PanePoint{position.v, position.h}, pane, nullptr, subMenu, subItem);
    return ChooseColumnMenuItem(columnId, item);
}

// Other lists may send the same kind of message, so the sender must be this header's module.
void QLRUserFacturesHeader::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind != qlr_facs_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(&mModule))
        return;
    // Columns are rebuilt only once a platform header exists; before that there is nothing on
    // screen to reset.
    if ((number == qlr_facs_message::kSortChanged || number == qlr_facs_message::kDisplayChanged) &&
        GetPlatformHeader() != nullptr)
        ResetColumns();
}

// ---- Title strip ------------------------------------------------------------------------------

QLRUserFacturesHeaderView::QLRUserFacturesHeaderView(QLRUserFactures& module, CPPaneContainer* parent,
                                                     std::uint32_t id, const PaneRect& frame)
    : CPListHeaderView(&FacturesCommandsOf(module).GetHeader(), nullptr, parent, id, frame, pane_resize::kWidth),
      mModule(module) {}

QLRUserFacturesHeaderView::~QLRUserFacturesHeaderView() = default;

CPListView* QLRUserFacturesHeaderView::GetListView() {
    QLRUserFacturesCommands* commands = GetFacturesCommands(mModule);
    return commands != nullptr ? commands->GetView() : nullptr;
}

// The base class prepares first, then its colour, font, size and style are replaced by the list's.
void QLRUserFacturesHeaderView::PrepareTitleDrawing(CPGraphicEnv* env) {
    CPListHeaderView::PrepareTitleDrawing(env);
    env->SetRGBColor(RGBColor{0, 0, 0});
    env->SetTextFont(static_cast<std::int16_t>(mModule.GetListFont()));
    const auto size = static_cast<std::int16_t>(mModule.GetListFontSize());
    // On screen the titles stop at 12 points to fit the strip, while a print keeps the full size:
    // a 14 point list has titles of 12 on screen and 14 on paper.
    env->SetTextSize(IsPrinting() ? size : std::min<std::int16_t>(size, 12));
    env->SetTextStyle(0);
}

// Columns with ordinary titles go straight to the base class. For the note, enclosure and document
// columns it draws the header with an empty title, and a picture is added for the first two.
void QLRUserFacturesHeaderView::DrawColumnHeader(CPGraphicEnv* env, std::int16_t index, std::int16_t columnId,
                                                 ConstStringPtr title, std::uint16_t style, bool pressed,
                                                 bool secondState, const Rect& rect) {
    if (columnId != fcol::kNote && columnId != fcol::kPieceJointe && columnId != fcol::kDocument) {
        CPListHeaderView::DrawColumnHeader(env, index, columnId, title, style, pressed, secondState, rect);
        return;
    }
    // An empty Pascal string: just a length byte of 0.
    const unsigned char none[1] = {0};
    CPListHeaderView::DrawColumnHeader(env, index, columnId, none, style, pressed, secondState, rect);
    if (columnId == fcol::kDocument)
        return;
    constexpr std::int16_t kIcon = 16;
    const auto left = static_cast<std::int16_t>(rect.left + (columnId == fcol::kNote ? 4 : 5));
    // The icon sits 16 above the bottom edge but never starts above the strip: with a top of 0, a
    // bottom of 17 gives 1 and a bottom of 14 gives 0.
    const auto top = static_cast<std::int16_t>(std::max<std::int32_t>(rect.top, rect.bottom - 13 - 3));
    const char* picture = columnId == fcol::kNote ? "header_note.tiff" : "header_pj.tiff";
    env->DrawImageFile(CPPString::FromCString(picture).GetPtr(),
                       Rect{top, left, static_cast<std::int16_t>(top + kIcon), static_cast<std::int16_t>(left + kIcon)});
}

// ---- Corner pane ------------------------------------------------------------------------------

QLRUserFacturesDisplayView::QLRUserFacturesDisplayView(QLRUserFactures& module, CPListWithHeaderView* list,
                                                       std::uint32_t id)
    : CPListWithHeaderDisplayView(list, id), mModule(module) {}

QLRUserFacturesDisplayView::~QLRUserFacturesDisplayView() = default;

// Gives column indexes, not ids, in header order. BuildMenu and ChooseMenuItem both rely on it to
// match item n with entry n - 1, so the two must keep using the same filter.
std::vector<std::int16_t> QLRUserFacturesDisplayView::MenuColumns() {
    std::vector<std::int16_t> listed;
    QLRUserFacturesHeader& header = FacturesCommandsOf(mModule).GetHeader();
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        // Leaves out columns without a title, and kDevise, which Refresh keeps hidden.
        if (header.GetColumnTitle(index, id, visible, title) && id >= 1 && title[0] != 0 && id != fcol::kDevise)
            listed.push_back(index);
    }
    return listed;
}

// With n listed columns, items 1 to n are the columns, n + 1 the separator, n + 2 the fonts, n + 3
// the sizes, and the stored layouts follow from n + 4. ChooseMenuItem computes with these
// positions.
void QLRUserFacturesDisplayView::BuildMenu(CPMenu& menu) {
    QLRUserFacturesHeader& header = FacturesCommandsOf(mModule).GetHeader();
    for (const std::int16_t index : MenuColumns()) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        header.GetColumnTitle(index, id, visible, title);
        menu.AppendItem(title, true, visible, false);
    }
    menu.AddSeparator(false);
    auto* fonts = new CPTextFontsMenu();
    fonts->CheckFont(static_cast<std::int16_t>(mModule.GetListFont()));
    auto* sizes = new CPTextSizesMenu();
    sizes->CheckSize(static_cast<std::int16_t>(mModule.GetListFontSize()));
    Str255 title;
    menu.AddSubMenu(GetListString(kFacturesMenuTitles, kFacturesFontTitle, title), true, fonts);
    menu.AddSubMenu(GetListString(kFacturesMenuTitles, kFacturesSizeTitle, title), true, sizes);
    BuildResourceChoiceMenu(menu, mModule.GetUserPreferences().GetFacturesColumnsSet(), nullptr);
}

// Takes the item numbers laid out by BuildMenu. With 20 listed columns, 5 toggles the fifth, 22
// and 23 are font and size, and 24 is the first layout entry.
void QLRUserFacturesDisplayView::ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) {
    QLRUserFacturesHeader& header = FacturesCommandsOf(mModule).GetHeader();
    const std::vector<std::int16_t> listed = MenuColumns();
    if (item >= 1 && static_cast<std::size_t>(item) <= listed.size()) {
        const std::int16_t index = listed[static_cast<std::size_t>(item - 1)];
        header.SetColumnVisible(index, !header.IsColumnVisible(index));
        return;
    }
    const auto columns = static_cast<std::int16_t>(listed.size());
    if (item == columns + 2 || item == columns + 3) {
        // Fresh menus are enough here: they only serve to turn the chosen sub-item into a name or
        // a size.
        CPTextFontsMenu fonts;
        CPTextSizesMenu sizes;
        Str255 name;
        GetFontName(static_cast<std::int16_t>(mModule.GetListFont()), name);
        std::int16_t size = static_cast<std::int16_t>(mModule.GetListFontSize());
        // One call handles both sub-menus, so comparing with the former size tells which of the
        // two was changed.
        const std::int16_t formerSize = size;
        if (!ChooseTextFontOrSize(fonts, sizes, subMenu, subItem, name, size))
            return;
        if (size != formerSize)
            mModule.SetListFontSize(static_cast<std::uint16_t>(size));
        else
            mModule.SetListFontByName(name);
        return;
    }
    bool defaultLayout = false;
    // Numbers the layout entries from 1. The separator after the columns gives -2 and is rejected
    // by the test below.
    const auto entry = static_cast<std::int16_t>(item - columns - 3);
    if (entry >= 1 && HandleResourceChoiceMenu(&header, mModule.GetUserPreferences().GetFacturesColumnsSet(), nullptr,
                                               entry, CPPString::FromCString(kFacturesColumnsName).GetPtr(),
                                               defaultLayout, nullptr)) {
        // The default layout means no columns at all, which makes Refresh define them afresh from
        // the table.
        if (defaultLayout)
            header.RemoveAllColumns();
        header.Refresh();
        header.ResetColumns();
    }
}

// A click anywhere in the corner opens the menu, whatever the button or modifiers.
bool QLRUserFacturesDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PopUpMenu(point);
    return true;
}

// Claims the whole pane with an empty text.
bool QLRUserFacturesDisplayView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString();
    return true;
}

// ---- Totals strip -----------------------------------------------------------------------------

QLRUserFacturesBottomView::QLRUserFacturesBottomView(QLRUserFactures& module, bool placard, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width)
    : CPPlacardView(nullptr, parent, id, left, top, width, kHeight, pane_resize::kWidth | pane_resize::kTopMargin),
      mModule(module),
      mPlacard(placard) {
    // The strip hears both the list's own messages and those on its documents; ListenToMessage
    // sorts them out.
    module.AddListener(this);
}

QLRUserFacturesBottomView::~QLRUserFacturesBottomView() = default;

// Both texts are empty when nothing is listed, and `selected` alone is empty when no document is
// selected. Draw depends on this to decide what to show.
void QLRUserFacturesBottomView::GetTexts(std::string& shown, std::string& selected) {
    shown.clear();
    selected.clear();
    const QLRFacturesTotals& totals = mModule.GetTotals();
    if (totals.count == 0)
        return;
    QLRUserPreferences& group = mModule.GetUserPreferences();
    Str255 number;
    NumToPString(static_cast<std::int32_t>(totals.count), number);
    // One document takes entry 5, twelve take entry 6. The placeholders are 1 for the count, 2 for
    // the total HT and 3 for the total TTC.
    CPPString text = CPPString::FromStringList(kStripTexts, totals.count == 1 ? 5 : 6);
    Replace(text, 1, number);
    Replace(text, 2, Amount(group, totals.totalHT).GetPtr());
    Replace(text, 3, Amount(group, totals.totalTTC).GetPtr());
    // The unsettled part joins the same string, and only when there is something unsettled; its
    // placeholder 2 is the balance.
    if (totals.unsettledCount >= 1) {
        CPPString unsettled = CPPString::FromStringList(kStripTexts, totals.unsettledCount == 1 ? 7 : 8);
        NumToPString(static_cast<std::int32_t>(totals.unsettledCount), number);
        Replace(unsettled, 1, number);
        Replace(unsettled, 2, Amount(group, totals.unsettledBalance).GetPtr());
        text.Append(unsettled.GetPtr());
    }
    shown = Text(text);
    double ht = 0.0;
    double ttc = 0.0;
    // The selection is totalled at each call, so the text follows it without any stored state.
    const std::uint32_t count = mModule.GetSelectionTotals(ht, ttc);
    if (count == 0)
        return;
    CPPString selection = CPPString::FromStringList(kStripTexts, count == 1 ? 9 : 10);
    NumToPString(static_cast<std::int32_t>(count), number);
    Replace(selection, 1, number);
    Replace(selection, 2, Amount(group, ht).GetPtr());
    Replace(selection, 3, Amount(group, ttc).GetPtr());
    selected = Text(selection);
}

void QLRUserFacturesBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    if (env == nullptr)
        return;
    // Without the placard only the text is drawn, over whatever background is there.
    if (mPlacard)
        CPPlacardView::Draw(env, area, update);
    env->SetRGBColor(RGBColor{0, 0, 0});
    env->SetTextFont(0);
    env->SetTextSize(10);
    env->SetTextStyle(0);
    std::string shown;
    std::string selected;
    GetTexts(shown, selected);
    if (shown.empty())
        return;
    // DrawText takes Pascal strings, which hold 255 characters at most, hence the truncation.
    const CPPString first = CPPString::FromCStringTruncated(shown.c_str(), 255);
    const auto h = static_cast<std::int16_t>(area.left + 6);
    const auto v = static_cast<std::int16_t>(area.top + 14);
    env->DrawText(h, v, first.GetPtr());
    // The second text starts where the first ends, measured with the font and size set above; no
    // gap is added here, so any space has to come from the texts.
    if (!selected.empty())
        env->DrawText(static_cast<std::int16_t>(h + env->TextWidth(first.GetPtr())), v,
                      CPPString::FromCStringTruncated(selected.c_str(), 255).GetPtr());
}

// The strip only displays; clicks are left unhandled.
bool QLRUserFacturesBottomView::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    return false;
}

void QLRUserFacturesBottomView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // The sender is not checked for these messages, unlike the ones below.
    const bool facs = kind == qlr_facs_message::kKind && (number == 4 || number == qlr_facs_message::kRefresh);
    // Relies on the message numbers from kRebuilt to kFactureRemoved being consecutive; one
    // inserted between them would also redraw the strip.
    const bool umod = kind == qlr_umod_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
                      number >= qlr_umod_message::kRebuilt && number <= qlr_umod_message::kFactureRemoved;
    if (facs || umod) {
        // Counts the redraws asked for; drawing does not use it.
        ++mInvalidations;
        Invalidate();
    }
}

// ---- The panes together -----------------------------------------------------------------------

QLRUserFacturesPanes BuildUserFacturesViews(QLRUserFactures& module, CPPaneContainer* container,
                                            const PaneRect& bounds) {
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // The list keeps at least 40 in height. In a container too low for both, the totals strip,
    // placed right under the list, then falls partly or wholly outside the bounds.
    const std::int32_t listHeight = std::max<std::int32_t>(height - QLRUserFacturesBottomView::kHeight, 40);
    // The list is made first because the corner pane is built on it.
    auto* list = new QLRUserFacturesView(module, container, 1, bounds.left, bounds.top, width, listHeight);
    auto* display = new QLRUserFacturesDisplayView(module, list, 2);
    auto* bottom = new QLRUserFacturesBottomView(module, true, container, 3, bounds.left, bounds.top + listHeight, width);
    QLRUserFacturesHeader& header = FacturesCommandsOf(module).GetHeader();
    // Refresh completes the columns and gives the module its font before ResetColumns builds them
    // for display.
    header.Refresh();
    header.ResetColumns();
    return {list, display, bottom};
}
