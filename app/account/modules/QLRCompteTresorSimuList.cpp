/*
 * Puts the module's simulation items on screen and turns clicks into changes to them. The module
 * owns the items, their order and the font; the header, list, column chooser and bottom strip hold
 * references to it, and the last three also hand it their own pointer when built and clear it when
 * destroyed, so it must outlive them. A click goes from the list to CellAction(), which ticks the
 * item in the module or opens its record in one of the account's sets. BuildSimulationList() needs
 * the host and divider to exist already, and RemoveSimulationList() undoes it.
 */
#include "app/account/modules/QLRCompteTresorSimuList.h"

#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/account/views/QLRGroupListLook.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"

#include <algorithm>
#include <vector>

namespace {

namespace col = tresor_simu_column;

constexpr std::int16_t kSimuColumnTitles = 438;
constexpr std::int16_t kOriginalLayoutItem = 1;
constexpr std::int16_t kPrefsMenuTexts = 371;
constexpr std::int16_t kPrefsCategories = 4;
constexpr std::int16_t kPrefsAutomatiques = 10;
// Pages for SetPrefsTab(). They equal the two text indexes above, but those only pick the menu's
// wording, so either pair can change without the other.
constexpr std::int16_t kCategoriesPage = 4;
constexpr std::int16_t kAutomatiquesPage = 10;
// Name written with the record; reading it back goes by kRecordID alone.
constexpr char kSimuColumnsName[] = "Simulations (colonnes)";
constexpr char kCheckPicture[] = "smallpicture_coche.tiff";
constexpr std::int16_t kDefaultListSize = 11;

// Defaults for one column: its id, the index of its title in string list 438, its widths and
// whether it starts out shown.
struct SimuColumnDefault {
    std::int16_t id;
    std::int16_t title;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    bool shown;
};

// Refresh() adds columns in this order, which is not the order of the ids: kLibelle (3) comes
// before kType (2). The check column has 17 for width, minimum and maximum, so it keeps one size.
// In the other rows the default width lies between the two limits.
constexpr SimuColumnDefault kSimuColumns[] = {
    {col::kEnabled, 3, 17, 17, 17, 4098, true},  {col::kLibelle, 4, 150, 20, 400, 256, true},
    {col::kType, 5, 100, 70, 200, 0, true},      {col::kStart, 6, 70, 20, 200, 1, false},
    {col::kEnd, 7, 70, 20, 200, 1, false},       {col::kPeriod, 8, 70, 20, 200, 1, true},
    {col::kMontant, 9, 90, 20, 400, 1, true},
};

// An item's identity across a sort.
bool SameSimuItem(const TresorSimuDataItem& a, const TresorSimuDataItem& b) {
    // Simulations are looked up by simuID and the other types by resID, so all three fields are
    // compared to tell any two items apart.
    return a.type == b.type && a.resID == b.resID && a.simuID == b.simuID;
}

}  // namespace

// ---- Header ----

QLRCompteTresorSimuHeader::QLRCompteTresorSimuHeader(QLRCompte& compte, QLRCompteTresor& module)
    : mCompte(compte), mModule(module) {
    // Without a set or a stored record this body adds no column; the defaults come from Refresh().
    if (CPResourceSet* prefs = compte.GetPreferencesSet(); prefs != nullptr && prefs->Exists(kRecordID))
        prefs->GetArray(kRecordID, GetItems());
}

// The columns are saved as the header goes away. An exception leaving a destructor would end the
// program, so a failed save is swallowed here.
QLRCompteTresorSimuHeader::~QLRCompteTresorSimuHeader() {
    try {
        Store();
    } catch (...) {
        // The account keeps the columns it had.
    }
}

// Does nothing when the account has no preferences set, so callers need not check for one.
void QLRCompteTresorSimuHeader::Store() {
    if (CPResourceSet* prefs = mCompte.GetPreferencesSet())
        prefs->PutArray(kRecordID, CPPString::FromCString(kSimuColumnsName).GetPtr(), GetItems());
}

void QLRCompteTresorSimuHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    // The stored columns must be in place first, because Refresh() adds only the ids it cannot
    // find among them.
    CPListHeader::Read(stream, encoding);
    Refresh();
}

CPListView* QLRCompteTresorSimuHeader::GetListView() {
    return mModule.GetSimuListView();
}

void QLRCompteTresorSimuHeader::Refresh() {
    for (const SimuColumnDefault& column : kSimuColumns) {
        // Positions count from 1, so anything above 0 means the column is there and keeps its
        // stored width and visibility. A header holding ids 1, 3, 2 and 7 gets only 4, 5 and 6, of
        // which 6 alone is shown.
        if (FindColumnByID(column.id) > 0)
            continue;
        AddColumn(column.id, column.shown, column.width, column.min, column.max,
                  CPPString::FromStringList(kSimuColumnTitles, column.title).GetPtr(), column.style);
    }
    // Ticking goes through this column, so one stored as hidden is brought back.
    const std::int16_t check = FindColumnByID(col::kEnabled);
    if (check > 0 && !IsColumnVisible(check))
        SetColumnVisible(check, true);
    // The list takes its line height from the module's font size, so the module has to know the
    // header's font before the list is built.
    mModule.SetFontNumber(GetListFont(0));
    mModule.SetFontSize(GetListFontSize(kDefaultListSize));
}

bool QLRCompteTresorSimuHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                        bool& secondaryAscending) {
    // The module holds the sort in force, so the answer comes from there and not from the header's
    // own state.
    mModule.GetSort(primary, ascending, secondary, secondaryAscending);
    return true;
}

bool QLRCompteTresorSimuHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                        bool secondaryAscending) {
    // Selection is kept by line number, and sorting moves items to other lines. The selected items
    // are therefore copied before the sort and looked up again after it. The list may be null, in
    // which case only the sort is done.
    QLRCompteTresorSimuListView* list = mModule.GetSimuListView();
    std::vector<TresorSimuDataItem> selected;
    if (list != nullptr) {
        CPLineArray lines;
        list->GetSelectedLines(lines);
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            // The line array is read from 1 but holds rows from 0, while GetItem() counts from 1:
            // row 0 is item 1.
            selected.push_back(mModule.GetItem(static_cast<std::uint32_t>(line + 1)));
        }
    }
    // From here on the row numbers collected above no longer point at the same items; only the
    // copies can be used.
    mModule.SetSort(primary, ascending, secondary, secondaryAscending);
    if (list != nullptr) {
        CPLineArray lines;
        for (std::uint32_t index = 1; index <= mModule.CountItems(); ++index) {
            const TresorSimuDataItem item = mModule.GetItem(index);
            for (const TresorSimuDataItem& kept : selected) {
                if (SameSimuItem(item, kept)) {
                    // Back from item to row: an item now fourth is row 3.
                    const long line = static_cast<long>(index - 1);
                    lines.AddItem(line);
                    // One match is enough; going on could add the same row twice.
                    break;
                }
            }
        }
        list->SetSelectedLines(lines);
        list->RefreshAllLines();
    }
    return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

// ---- List ----

QLRCompteTresorSimuListView::QLRCompteTresorSimuListView(QLRCompte& compte, QLRCompteTresor& module,
                                                         CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                         std::int32_t top, std::int32_t width, std::int32_t height)
    : CPListWithHeaderView(nullptr, parent, id, left, top, width, height,
                           pane_resize::kWidth | pane_resize::kHeight, &module.GetSimuHeader()),
      mCompte(compte),
      mModule(module) {
    // The base class has already been given the address of the module's header, so that header
    // must exist before the list is built.
    mModule.SetSimuListView(this);
    SetSingleSelection(false);
    SetShowsFocusRing(false);
    if (QLRUserPreferences* group = compte.GetGroupe()) {
        ShowGroupListLook(*this, *group);
        group->AddListener(this);
    }
    // Five more than the font size: size 11 gives lines of 16. It is worked out once here, from
    // the size the module holds at that moment.
    SetLineHeight(static_cast<std::int16_t>(mModule.GetFontSize() + 5));
    // The list works on the module's own items through this pointer and does not keep a second
    // set.
    SetArray(&mModule.GetItems());
}

QLRCompteTresorSimuListView::~QLRCompteTresorSimuListView() {
    mModule.SetSimuListView(nullptr);
}

CPListHeader* QLRCompteTresorSimuListView::GetHeader() {
    return &mModule.GetSimuHeader();
}

void QLRCompteTresorSimuListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    // An empty Pascal string is set first, so a line outside 1 to CountItems() comes out blank
    // instead of keeping the caller's old bytes.
    text[0] = 0;
    if (line < 1 || static_cast<std::uint32_t>(line) > mModule.CountItems())
        return;
    mModule.GetItemText(mModule.GetItem(static_cast<std::uint32_t>(line)), columnId, text);
}

void QLRCompteTresorSimuListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId,
                                           const Rect& rect, std::uint16_t style, bool selected) {
    // Only the check column is drawn here, as a picture; the rest is text that the base class
    // draws.
    if (columnId != col::kEnabled) {
        CPListWithHeaderView::DrawCell(env, line, columnId, rect, style, selected);
        return;
    }
    if (env == nullptr || line < 1 || static_cast<std::uint32_t>(line) > mModule.CountItems())
        return;
    if (mModule.GetItem(static_cast<std::uint32_t>(line)).enabled == 0)
        return;
    constexpr std::int16_t kSize = 12;
    // Centres the 12 by 12 picture in the cell. For a cell from 0 to 17 across, (0 + 17 - 12) / 2
    // gives 2, so it spans 2 to 14. The Rect below is filled in the order top, left, bottom,
    // right.
    const std::int16_t h = static_cast<std::int16_t>((rect.left + rect.right - kSize) / 2);
    const std::int16_t v = static_cast<std::int16_t>((rect.top + rect.bottom - kSize) / 2);
    env->DrawImageFile(CPPString::FromCString(kCheckPicture).GetPtr(),
                       Rect{v, h, static_cast<std::int16_t>(v + kSize), static_cast<std::int16_t>(h + kSize)});
}

bool QLRCompteTresorSimuListView::AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point, bool doubleClick,
                                                  std::uint16_t) {
    // The work is done in CellAction(), and the answer is false in every case, so no cell is
    // opened for typing.
    if (columnId == col::kEnabled || doubleClick)
        CellAction(line, columnId);
    return false;
}

void QLRCompteTresorSimuListView::CellAction(std::int32_t line, std::int16_t columnId) {
    // Rows count from 0 here, unlike in GetCellText() and DrawCell(), so the last valid one is
    // CountItems() - 1, and row 0 becomes item 1 below.
    if (line < 0 || static_cast<std::uint32_t>(line) >= mModule.CountItems())
        return;
    const auto index = static_cast<std::uint32_t>(line + 1);
    const TresorSimuDataItem item = mModule.GetItem(index);
    if (columnId == col::kEnabled) {
        // Passes the opposite of the present state: an item with enabled at 0 is switched on, any
        // other value is switched off.
        mModule.SetItemEnabled(index, item.enabled == 0);
        RedrawAll();
        return;
    }
    // The item is only a line in the forecast; what gets edited is the record behind it. Its type
    // decides which set holds that record, and for simulations also which id: simuID in place of
    // resID.
    CPResourceSet* set = nullptr;
    std::int16_t id = item.resID;
    if (item.type == TresorSimuDataItem::kCategorie) {
        set = mCompte.GetCategoriesSet();
    } else if (item.type == TresorSimuDataItem::kAutomatique) {
        set = mCompte.GetOpAutosSet();
    } else {
        set = mCompte.GetSimulationsSet();
        id = item.simuID;
    }
    // The record may be gone while its line is still listed, so it is checked before its name is
    // read and its editor opened.
    if (set == nullptr || !set->Exists(id))
        return;
    Str255 name;
    set->GetName(id, name);
    set->EditRecord(id, name, nullptr);
}

bool QLRCompteTresorSimuListView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Deleting is offered only while something is selected; other commands are left to the base
    // class.
    if (command == qlr_tresor_command::kDelete) {
        enabled = HasSelection();
        return true;
    }
    return CPListWithHeaderView::ValidateCommand(command, enabled, marked);
}

void QLRCompteTresorSimuListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                  void* parameter) {
    // Follows changes to the group's list look, which the constructor applied once and then
    // subscribed to. The base class still gets every message afterwards.
    if (kind == qlr_user_message::kKind)
        FollowGroupListLook(*this, number, parameter);
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Column chooser ----

QLRCompteTresorSimuDisplayView::QLRCompteTresorSimuDisplayView(QLRCompteTresor& module,
                                                               QLRCompteTresorSimuListView* list, std::uint32_t id)
    : CPListWithHeaderDisplayView(list, id), mModule(module) {
    mModule.SetSimuDisplayView(this);
}

QLRCompteTresorSimuDisplayView::~QLRCompteTresorSimuDisplayView() {
    mModule.SetSimuDisplayView(nullptr);
}

void QLRCompteTresorSimuDisplayView::BuildColumnMenu(CPMenu& menu) {
    QLRCompteTresorSimuHeader& header = mModule.GetSimuHeader();
    // Columns without a valid id or a title get no menu item. ChooseColumnMenuItem() must skip
    // exactly the same ones, since it finds the column by counting menu positions.
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        if (!header.GetColumnTitle(index, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        menu.AppendItem(title, true, visible, false);
    }
    menu.AddSeparator(false);
    menu.AppendItem(CPPString::FromStringList(kOriginalLayoutList, kOriginalLayoutItem).GetPtr(), true, false, false);
}

void QLRCompteTresorSimuDisplayView::ChooseColumnMenuItem(std::int16_t item) {
    QLRCompteTresorSimuHeader& header = mModule.GetSimuHeader();
    std::int16_t position = 0;
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        if (!header.GetColumnTitle(index, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        // The position counts menu items and the index counts columns. If column 2 has no title,
        // menu item 2 is column 3.
        if (++position == item) {
            header.SetColumnVisible(index, !visible);
            return;
        }
    }
    // The separator, then the original layout.
    if (item == position + 2) {
        // Refresh() adds only missing columns, so removing them all first is what brings back the
        // default order, widths and visibility. With seven titled columns the separator is item 8
        // and this one is item 9.
        header.RemoveAllColumns();
        header.Refresh();
    }
}

bool QLRCompteTresorSimuDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t,
                                           std::uint16_t) {
    CPMenu menu;
    BuildColumnMenu(menu);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(point, this, nullptr, subMenu, subItem);
    // Zero means that nothing was chosen. The menu has no submenus, so the two submenu results are
    // not read.
    if (item > 0)
        ChooseColumnMenuItem(item);
    return true;
}

// ---- Bottom strip ----

QLRCompteTresorSimuBottomView::QLRCompteTresorSimuBottomView(QLRCompte& compte, QLRCompteTresor& module,
                                                             CPPaneContainer* parent, std::uint32_t id,
                                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                                             bool bevel)
    : CPView(nullptr, parent, id, left, top, width, kHeight, pane_resize::kWidth | pane_resize::kTopMargin),
      mCompte(compte),
      mModule(module),
      mBevel(bevel) {
    mModule.SetSimuBottomView(this);
    // Account messages reach ListenToMessage() through this subscription.
    compte.AddListener(this);
}

QLRCompteTresorSimuBottomView::~QLRCompteTresorSimuBottomView() {
    mModule.SetSimuBottomView(nullptr);
}

void QLRCompteTresorSimuBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env != nullptr)
        DrawListPreferencesStrip(*env, area, kButtonWidth, mBevel, mBevel, 65);
}

bool QLRCompteTresorSimuBottomView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t,
                                          std::uint16_t) {
    // The pop-up belongs to the first 80 units of the strip; a click further right is reported as
    // handled but opens nothing.
    if (point.h >= kButtonWidth)
        return true;
    CPMenu menu;
    menu.AppendItem(CPPString::FromStringList(kPrefsMenuTexts, kPrefsCategories).GetPtr(), true, false, false);
    menu.AppendItem(CPPString::FromStringList(kPrefsMenuTexts, kPrefsAutomatiques).GetPtr(), true, false, false);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    // The result needs no test here, because ChoosePreferencesItem() ignores anything but 1 and 2,
    // including 0 for no choice.
    ChoosePreferencesItem(menu.DisplayPopUp(point, this, nullptr, subMenu, subItem));
    return true;
}

void QLRCompteTresorSimuBottomView::ChoosePreferencesItem(std::int16_t item) {
    if (item != 1 && item != 2)
        return;
    // The page is set before the dialog is opened, so that the dialog can start on it.
    mCompte.SetPrefsTab(item == 1 ? kCategoriesPage : kAutomatiquesPage);
    mCompte.OpenPrefsDialog(0);
}

void QLRCompteTresorSimuBottomView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_compte_message::kKind &&
        (number == 6 || number == 7 || number == 8 || number == 12 || number == 14))
        Invalidate();
}

// ---- The module's list in a window of its own ----

void QLRCompteTresor::BuildSimulationList() {
    // A second call while the list exists does nothing. The host and divider come from
    // BuildTresorViews(), which must have run.
    if (mSimuListView != nullptr || mSimuHost == nullptr || mDivider == nullptr)
        return;
    PaneRect bounds;
    mDivider->GetContentBounds(bounds);
    const std::int32_t total = bounds.bottom - bounds.top;
    // The stored height is used, but never less than 150. With 500 available and 100 stored, the
    // divider goes to 350; the second limit keeps the curve from shrinking below kLeastSize.
    const std::int32_t wanted = std::max<std::int32_t>(static_cast<std::int32_t>(mPrefs.simuOffset), 150);
    mDivider->UncollapsePane(2, false);
    mDivider->SetDividerPosition(1, std::max<std::int32_t>(total - wanted, QLRCompteTresorViewDivider::kLeastSize));
    // The list fills the host as it now stands, the strip along its bottom.
    PaneRect host;
    mSimuHost->GetContentBounds(host);
    const std::int32_t width = host.right - host.left;
    // Read after the divider has moved, because the host had no height while collapsed. The
    // minimum of one strip keeps the list's height from going negative: a host of 150 gives a list
    // of 130 with the strip starting at 130.
    const std::int32_t height = std::max<std::int32_t>(host.bottom - host.top, QLRCompteTresorSimuBottomView::kHeight);
    const std::int32_t listHeight = height - QLRCompteTresorSimuBottomView::kHeight;
    auto* list = new QLRCompteTresorSimuListView(GetCompte(), *this, mSimuHost, 1, 0, 0, width, listHeight);
    // The pointers are not kept here: the chooser and strip register themselves with the module,
    // which is how RemoveSimulationList() reaches them.
    new QLRCompteTresorSimuDisplayView(*this, list, 2);
    new QLRCompteTresorSimuBottomView(GetCompte(), *this, mSimuHost, 3, 0, listHeight, width, true);
}

void QLRCompteTresor::RemoveSimulationList() {
    // The chooser was built on the list, so it goes first, while the list is still alive.
    delete mSimuDisplayView;
    const auto remove = [](CPPane* pane) {
        if (pane == nullptr)
            return;
        // The pane is taken out of its parent before it is deleted, so the parent keeps no pointer
        // to freed memory.
        if (CPPaneContainer* parent = pane->GetParent())
            parent->RemovePane(pane);
        delete pane;
    };
    remove(mSimuListView);
    remove(mSimuBottomView);
    if (mDivider != nullptr && mBuildsViews)
        mDivider->CollapsePane(2, false);
}
