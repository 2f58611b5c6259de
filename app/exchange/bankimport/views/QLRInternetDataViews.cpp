/*
 * Shows the downloaded lines: a title strip, the list, its corner menu and a bar with the
 * selection's totals. Each view registers itself with the module when built and withdraws when
 * destroyed, so that other code reaches it through the module. Selection runs both ways: the list
 * hands changes to the module, and ShowModuleSelection brings the module's selection back under a
 * flag that stops the echo. Font and column choices go through the shared header, and the module's
 * font message makes strip and list redraw. Menu commands and double clicks are passed to the
 * module.
 */
#include "app/exchange/bankimport/views/QLRInternetDataViews.h"

#include "app/account/views/QLRGroupListLook.h"
#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/views/CPCommandMenu.h"
#include "framework/views/CPMenu.h"
#include "model/context/QLRContainerServices.h"

#include <algorithm>
#include <iterator>

namespace {

namespace data_col = qlr_internet_line_column;
namespace tel_cmd = qlr_internet_command;

constexpr std::int16_t kDataListHelp = 404;
constexpr std::int16_t kDataListHelpEntry = 2;
// Framework list 276: the corner menu's sub-menu titles; 363: the presentations' names.
constexpr std::int16_t kDataMenuTitles = 276;
constexpr std::int16_t kDataFontTitle = 4;
constexpr std::int16_t kDataSizeTitle = 5;
constexpr std::int16_t kDataPresentationNames = 363;
constexpr std::int16_t kDataListPresentation = 1;
constexpr std::int16_t kDataHeaderMostSize = 12;
constexpr std::int16_t kDataDefaultSize = 11;
// The colours of the group: income and zero, expense.
constexpr std::int16_t kDataIncomeColor = 2;
constexpr std::int16_t kDataExpenseColor = 1;
constexpr std::int16_t kDataBold = 1;
constexpr std::int16_t kDataItalic = 2;
constexpr OSType kDataTextType = FourCC("TEXT");
constexpr OSType kDataAnyType = FourCC("????");

// The context menu's commands with the texts shown when no menu bar names them (Mac Roman).
struct InternetLineCommand {
    std::int32_t command;
    const char* title;
};
// The codes are Mac Roman, where \x8E is é and \xC9 the ellipsis; escapes keep them independent of
// the source file's encoding.
constexpr InternetLineCommand kInternetLineCommands[] = {
    {tel_cmd::kAdd, "Ajouter\xC9"},
    {tel_cmd::kMemorize, "M\x8Emoriser le libell\x8E\xC9"},
    {tel_cmd::kFind, "Chercher"},
    {tel_cmd::kNext, "Suivant"},
    {tel_cmd::kPointer, "Pointer"},
    {tel_cmd::kPointerWithFrais, "Pointer avec frais\xC9"},
    {tel_cmd::kPointerWithAcompte, "Pointer avec acompte"},
    {tel_cmd::kPointerWithErreur, "Pointer avec erreur"},
    {tel_cmd::kCardPointing, "Pointage de l'encours carte"},
};

void InternetLineCommandTitle(std::int32_t command, StringPtr title) {
    for (const InternetLineCommand& entry : kInternetLineCommands)
        if (entry.command == command)
            CPPString::FromCString(entry.title).CopyTo(title);
}

}  // namespace

// ---- The header strip ------------------------------------------------------------------------

QLRInternetDataHeaderView::QLRInternetDataHeaderView(QLRCompte& compte, QLRCompteTel& module,
                                                     CPPaneContainer* window, CPPaneContainer* parent,
                                                     std::uint32_t id, const PaneRect& frame,
                                                     std::uint32_t resizeFlags)
    : CPListHeaderView(&module.GetLinesHeader(), window, parent, id, frame, resizeFlags),
      mCompte(compte),
      mModule(module) {
    mModule.QLRModule::AddListener(this);
    mModule.SetLinesHeaderView(this);
}

QLRInternetDataHeaderView::~QLRInternetDataHeaderView() {
    // Another strip may have registered in the meantime; clearing without this test would cut that
    // one off. The other views here make the same test.
    if (mModule.GetLinesHeaderView() == this)
        mModule.SetLinesHeaderView(nullptr);
}

// Asks the module at each call, so the strip and the list can be built in either order and a
// destroyed list is no longer returned.
CPListView* QLRInternetDataHeaderView::GetListView() {
    return mModule.GetLinesListView();
}

// Titles follow the list's font but stop growing at 12: a list size of 11 gives 11, one of 18
// gives 12.
void QLRInternetDataHeaderView::PrepareTitleDrawing(CPGraphicEnv* env) {
    env->Reset();
    env->SetTextAttributes(static_cast<std::int16_t>(mModule.GetFont()),
                           std::min<std::int16_t>(static_cast<std::int16_t>(mModule.GetFontSize()),
                                                  kDataHeaderMostSize),
                           0, 1);
}

void QLRInternetDataHeaderView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                void* parameter) {
    if (kind == qlr_inte_message::kKind && number == qlr_inte_message::kFont) {
        Redraw();
        return;
    }
    CPListHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- The lines list ---------------------------------------------------------------------------

QLRInternetDataListView::QLRInternetDataListView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, &module.GetLinesHeader()),
      mCompte(compte),
      mModule(module) {
    mModule.GetLinesHeader().SetListView(this);
    mModule.SetLinesListView(this);
    mModule.QLRModule::AddListener(this);
    // Two chances to find the group: the container tells of one opened later, and FollowGroup
    // takes one already open.
    if (QLRContainerServices* container = compte.GetContainer())
        container->GetContainerBroadcaster().AddListener(this);
    FollowGroup();
    SetSingleSelection(false);
    SetAlwaysActiveLook(true);
    SetShowsFocusRing(false);
    SetFullWidthStyle();
    // Five is added to the text size, so size 11 gives rows 16 high; the font message repeats the
    // same sum.
    SetLineHeight(static_cast<std::int16_t>(mModule.GetFontSize() + 5));
    // The list gets the address of the module's own array, so that array must outlive the view. It
    // comes before the selection, which is limited to the lines the list counts.
    SetArray(&mModule.GetDisplayedLines());
    ShowModuleSelection();
}

QLRInternetDataListView::~QLRInternetDataListView() {
    if (mModule.GetLinesHeader().GetListView() == this)
        mModule.GetLinesHeader().SetListView(nullptr);
    if (mModule.GetLinesListView() == this)
        mModule.SetLinesListView(nullptr);
}

// Called at construction and whenever a group opens; the test for the same group keeps the view
// from registering twice with it.
void QLRInternetDataListView::FollowGroup() {
    QLRUserPreferences* group = GetCurrentGroup();
    if (group == nullptr || group == mGroup)
        return;
    mGroup = group;
    group->AddListener(this, true);
    ShowGroupListLook(*this, *group);
}

CPListHeader* QLRInternetDataListView::GetHeader() {
    return &mModule.GetLinesHeader();
}

// Loads one row into members shared by the drawing and text methods. Line numbers start at 1; with
// a number outside the displayed lines mHasLine is false, and mLine must then not be used.
void QLRInternetDataListView::LoadRow(std::int32_t line) {
    mHasLine = line >= 1 && mModule.GetDisplayedLine(static_cast<std::uint32_t>(line), mLine);
    mFont = mModule.GetFont();
    mFontSize = mModule.GetFontSize();
}

void QLRInternetDataListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    LoadRow(line);
    env->Reset();
    std::int16_t style = 0;
    if (mHasLine) {
        // The styles are bits and can add up: a line with both is drawn with 1 + 2 = 3, bold
        // italic.
        if (mLine.noReconcile != 0)
            style |= kDataItalic;
        if (mLine.markedAdded != 0 && mModule.IsCardConsultation())
            style |= kDataBold;
    }
    env->SetTextAttributes(static_cast<std::int16_t>(mFont), static_cast<std::int16_t>(mFontSize), style, 1);
    // In dark mode the group's colours are left out, and the text keeps the environment's own
    // colour.
    if (!mHasLine || IsDarkMode())
        return;
    RGBColor color{0, 0, 0};
    Str255 name{};
    if (QLRUserPreferences* group = GetCurrentGroup();
        group != nullptr &&
        group->GetColor(mLine.amount < 0.0 ? kDataExpenseColor : kDataIncomeColor, color, name))
        env->SetRGBColor(color);
}

void QLRInternetDataListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    // Loads the row again rather than relying on PrepareLineDrawing, since a cell's text may be
    // asked for outside drawing.
    LoadRow(line);
    if (mHasLine)
        GetInternetLineCellText(mLine, columnId, text);
}

bool QLRInternetDataListView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kDataListHelp, kDataListHelpEntry);
    return true;
}

// Carries a selection change from the list to the module. It does nothing beyond the base call
// while ShowModuleSelection is at work, or the module would get back the selection it had just
// given.
void QLRInternetDataListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    if (mShowingModuleSelection)
        return;
    CPLineArray lines(8);
    GetSelectedLines(lines);
    std::vector<std::uint32_t> selected;
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        selected.push_back(static_cast<std::uint32_t>(line + 1));
    }
    mModule.TakeListSelection(selected);
}

// Brings the module's selection into the list and scrolls to its first line. The list must already
// have its lines: numbers above the current count are dropped, and an empty result clears the
// selection without scrolling.
void QLRInternetDataListView::ShowModuleSelection() {
    CPLineArray lines(8);
    const auto count = static_cast<std::uint32_t>(std::max(GetLineCount(), 0));
    for (std::uint32_t line : mModule.GetSelectedLines())
        if (line >= 1 && line <= count)
            lines.AddItem(static_cast<long>(line - 1));
    mShowingModuleSelection = true;
    // The flag must fall on failure too; left set, later selections made by the user would no
    // longer reach the module.
    try {
        SetSelectedLines(lines);
    } catch (...) {
        mShowingModuleSelection = false;
        throw;
    }
    mShowingModuleSelection = false;
    if (lines.GetCount() > 0) {
        long first = 0;
        lines.GetItem(1, first);
        ScrollTo(static_cast<std::int32_t>(first));
    }
}

bool QLRInternetDataListView::HandleClick(std::int32_t line, Point point, bool doubleClick,
                                          std::uint16_t modifiers) {
    // The base class goes first so that the module acts on the selection as the click left it.
    const bool goOn = CPListWithHeaderView::HandleClick(line, point, doubleClick, modifiers);
    if (doubleClick)
        mModule.MatchSelectedLineOrAdd();
    mModule.NotifySelectionChanged();
    return goOn && !doubleClick;
}

// A 0 divides the groups of the menu. The card command is offered only while card pointing is not
// already on.
std::vector<std::int32_t> QLRInternetDataListView::GetContextCommands() {
    std::vector<std::int32_t> commands{tel_cmd::kAdd,     tel_cmd::kMemorize,          0,
                                       tel_cmd::kFind,    tel_cmd::kNext,              0,
                                       tel_cmd::kPointer, tel_cmd::kPointerWithFrais,  tel_cmd::kPointerWithAcompte,
                                       tel_cmd::kPointerWithErreur};
    if (!mModule.IsCardPointing()) {
        commands.push_back(0);
        commands.push_back(tel_cmd::kCardPointing);
    }
    return commands;
}

void QLRInternetDataListView::HandleContextClick(std::int32_t, Point point) {
    CPMenu menu;
    // The returned list pairs menu items with their commands, so the popup can turn the chosen
    // item back into one.
    const std::vector<std::int32_t> itemCommands =
        AppendCommandItems(menu, mModule, GetContextCommands(), InternetLineCommandTitle);
    ChooseContextCommand(PopUpCommandMenu(menu, itemCommands, this, PanePoint{point.v, point.h}));
}

void QLRInternetDataListView::ChooseContextCommand(std::int32_t command) {
    if (command != 0)
        mModule.ProcessCommandIfEnabled(command);
}

bool QLRInternetDataListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    // The module sees a key first, but only without modifiers; a key it does not use goes to the
    // list as usual.
    if (modifiers == 0 && mModule.HandleListKey(key))
        return true;
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

bool QLRInternetDataListView::IsApplicationInFront() {
    return IsFrontProcess();
}

bool QLRInternetDataListView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item) {
    if (CPListWithHeaderView::IsDragFromSelf(drag, item))
        return true;
    if (!IsApplicationInFront())
        return false;
    OSType creator = 0;
    OSType type = 0;
    return FindFileFlavor(drag, item, creator, type) && (type == kDataTextType || type == kDataAnyType);
}

// Not a mere question: when a fitting file is dropped, the import runs here before the method
// returns. Calling it again for the same drag would import again.
bool QLRInternetDataListView::AcceptsDrop(CPDragRef drag, CPDragItemRef item) {
    if (CPListWithHeaderView::AcceptsDrop(drag, item))
        return true;
    // Here the drop is also the drag's test: only what that test takes comes in.
    CPFileSpec file;
    if (!IsDragFromSelf(drag, item) || !GetDroppedFile(drag, item, file))
        return false;
    CPFileSpec store;
    mModule.GetStoreFileSpec(store);
    ImportBankFile(mModule, store, file, false, true);
    return true;
}

// Messages from the followed group are used here and still go on to the base class, while the
// opened-group and font messages end here. The same kind of message from another group is only
// passed on.
void QLRInternetDataListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                              void* parameter) {
    if (kind == qlr_user_message::kKind && parameter != nullptr && mGroup != nullptr &&
        &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        FollowGroupListLook(*this, number, parameter);
    } else if (kind == qlr_user_message::kKind && number == qlr_user_message::kClosing && mGroup != nullptr &&
               &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        // The pointer is dropped so that nothing here uses the group after it closes, and
        // FollowGroup can take the next one.
        mGroup = nullptr;
    } else if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kGroupOpened) {
        FollowGroup();
        return;
    } else if (kind == qlr_inte_message::kKind && number == qlr_inte_message::kFont) {
        SetLineHeight(static_cast<std::int16_t>(mModule.GetFontSize() + 5));
        RedrawAll();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- The corner menu -------------------------------------------------------------------------

QLRInternetDataDisplayView::QLRInternetDataDisplayView(QLRCompte& compte, QLRCompteTel& module,
                                                       QLRInternetDataListView* listView, std::uint32_t id)
    : CPListWithHeaderDisplayView(listView, id),
      mCompte(compte),
      mModule(module),
      mFontsMenu(std::make_unique<CPTextFontsMenu>()),
      mSizesMenu(std::make_unique<CPTextSizesMenu>()) {
    mModule.SetLinesDisplayView(this);
}

QLRInternetDataDisplayView::~QLRInternetDataDisplayView() {
    if (mModule.GetLinesDisplayView() == this)
        mModule.SetLinesDisplayView(nullptr);
}

void QLRInternetDataDisplayView::BuildMenu(CPMenu& menu) {
    // Menu items and columns do not share numbers, because columns without a title or with an id
    // below 1 are skipped. This list, rebuilt with each menu, gives ChooseMenuItem the position
    // behind each item.
    mPositions.clear();
    QLRInternetDataHeader& header = mModule.GetLinesHeader();
    for (std::int16_t position = 1; position <= header.CountColumns(); ++position) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title{};
        if (!header.GetColumnTitle(position, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        menu.AppendItem(title, true, visible, false);
        mPositions.push_back(position);
    }
    mFontsMenu->CheckFont(static_cast<std::int16_t>(mModule.GetFont()));
    mSizesMenu->CheckSize(static_cast<std::int16_t>(mModule.GetFontSize()));
    // From here come the separator, the fonts and the sizes, three items in all, which
    // ChooseMenuItem counts on; adding one means changing its offsets.
    menu.AddSeparator(false);
    Str255 title{};
    menu.AddSubMenu(GetListString(kDataMenuTitles, kDataFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kDataMenuTitles, kDataSizeTitle, title), true, mSizesMenu.get());
    BuildResourceChoiceMenu(menu, nullptr, nullptr);
}

// Splits the item number by range, relying on the last BuildMenu. With six titled columns, 1 to 6
// are columns, 7 is the separator, 8 and 9 the sub-menus, and 10 onward the presentation items.
void QLRInternetDataDisplayView::ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) {
    if (item <= 0)
        return;
    QLRInternetDataHeader& header = mModule.GetLinesHeader();
    const auto listed = static_cast<std::int16_t>(mPositions.size());
    if (item <= listed) {
        const std::int16_t position = mPositions[static_cast<std::size_t>(item - 1)];
        const std::int16_t id = header.GetColumnID(position);
        const bool shown = !header.IsColumnVisible(position);
        const auto show = [&header](std::int16_t columnId, bool on) {
            const std::int16_t index = header.FindColumnByID(columnId);
            if (index != 0)
                header.SetColumnVisible(index, on);
        };
        // "Montant" or the pair "Dépense" / "Recette", never both.
        if (id == data_col::kMontant) {
            show(data_col::kMontant, shown);
            show(data_col::kDepense, !shown);
            show(data_col::kRecette, !shown);
        } else if (id == data_col::kDepense || id == data_col::kRecette) {
            show(data_col::kDepense, shown);
            show(data_col::kRecette, shown);
            show(data_col::kMontant, !shown);
        } else {
            header.SetColumnVisible(position, shown);
        }
        return;
    }
    // The separator and the two sub-menus.
    if (item <= listed + 3) {
        Str255 name{};
        GetFontName(static_cast<std::int16_t>(mModule.GetFont()), name);
        // Name and size start from the current ones, so that the one not chosen keeps its value.
        auto size = static_cast<std::int16_t>(mModule.GetFontSize());
        if (!ChooseTextFontOrSize(*mFontsMenu, *mSizesMenu, subMenu, subItem, name, size))
            return;
        // The header keeps them with its columns; its refresh hands them to the module.
        header.SetListFont(name, size);
        header.Refresh();
        return;
    }
    bool defaultLayout = false;
    const CPPString defaultName = CPPString::FromStringList(kDataPresentationNames, kDataListPresentation);
    // The item is passed on relative to its own group: with six listed columns, item 10 becomes 1.
    if (HandleResourceChoiceMenu(&header, nullptr, nullptr, static_cast<std::int16_t>(item - listed - 3),
                                 defaultName.GetPtr(), defaultLayout, nullptr) &&
        defaultLayout) {
        // With no column left, Refresh builds them all again from the table of defaults, widths
        // and visibility included.
        header.RemoveAllColumns();
        header.Refresh();
    }
}

bool QLRInternetDataDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PopUpMenu(point);
    return true;
}

// ---- The selection bar -----------------------------------------------------------------------

QLRInternetBottomView::QLRInternetBottomView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags, bool framed)
    : CPView(window, parent, id, left, top, width, height, resizeFlags),
      mCompte(compte),
      mModule(module),
      mFramed(framed) {
    mModule.SetBottomView(this);
    compte.AddListener(this);
}

QLRInternetBottomView::~QLRInternetBottomView() {
    if (mModule.GetBottomView() == this)
        mModule.SetBottomView(nullptr);
}

void QLRInternetBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env == nullptr)
        return;
    env->Reset();
    env->SetTextAttributes(0, 10, 0, 1);
    env->SetRGBColor(RGBColor{0, 0, 0});
    if (mFramed)
        env->DrawPlacard(area, true);
    Str255 text{};
    if (!GetInternetSelectionSummary(mModule, text))
        return;
    env->SetRGBColor(RGBColor{0, 0, 0});
    env->DrawText(static_cast<std::int16_t>(area.left + 6), static_cast<std::int16_t>(area.top + 14), text);
}

bool QLRInternetBottomView::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    return false;
}

void QLRInternetBottomView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // The totals are worked out in Draw, so marking the bar for redrawing is enough. Account
    // messages with another number, and messages of another kind, are ignored.
    if (kind == qlr_compte_message::kKind &&
        (number == 6 || number == 7 || number == 8 || number == 12 || number == 14))
        Invalidate();
}
