/*
 * Runs a list window over a document's records: it keeps the sort, the column header and the page
 * set-up in record sets, answers the edit and search commands, runs the contextual menu, and lays
 * out printed pages between a title band and a footer band. Subclasses steer it through virtual
 * methods: EditListRecord receives the record to edit, and the two menu-set getters add submenus
 * whose choices come back as record ids. FindCommandStatus links menu and commands, as it decides
 * which entries the menu gets and which are greyed. The page bands are drawn by one object shared
 * by the whole program.
 */
#include "model/viewers/QLRDataViewer.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "model/records/GroupPreferenceRecords.h"
#include "platform/memory/Handles.h"

#include <vector>

namespace {

constexpr std::int16_t kCommandTitles = 271;
constexpr std::int16_t kSelectNoneTitle = 25;
constexpr std::int16_t kPageTexts = 367;
constexpr std::int16_t kPageNumberText = 3;
// ShowContextMenu tells the two submenus apart by these ids, so they must differ.
constexpr std::int16_t kFirstSetMenu = 16;
constexpr std::int16_t kSecondSetMenu = 13;
constexpr std::int16_t kBandFontSize = 9;

// A set's records under a submenu of the menu's id, without the items a definition of that id holds.
class RecordsMenu : public CPSubMenu {
public:
    explicit RecordsMenu(std::int16_t menuID) { SetMenuID(menuID); }
};

// Draws the bands while gBands is null.
QLRPrintPageBands gPlainBands;
// Not owned: an object set here must stay alive until it is replaced or reset to null.
QLRPrintPageBands* gBands = nullptr;

}  // namespace

// The plain bands.

void QLRPrintPageBands::DrawPageHeader(CPGraphicEnv* env, const Rect& band, ConstStringPtr title) {
    env->Reset();
    env->SetTextAttributes(0, kBandFontSize, 1, 1);
    env->SetRGBColor(graphic_colors::kBlack);
    // In the viewer's header band of 21, this puts the text 15 below the band's top.
    env->DrawText(band.left, static_cast<std::int16_t>(band.bottom - 6), title);
}

void QLRPrintPageBands::DrawPageFooter(CPGraphicEnv* env, const Rect& band, std::uint16_t page, std::uint16_t count) {
    Str255 text{};
    GetListString(kPageTexts, kPageNumberText, text);
    // One buffer serves both numbers, as the first is already in the text when the second is made:
    // page 2 of 5 turns "Page ^1/^2" into "Page 2/5".
    Str255 number{};
    NumToPString(page, number);
    ReplaceParam(text, 1, number);
    NumToPString(count, number);
    ReplaceParam(text, 2, number);
    env->Reset();
    env->SetTextAttributes(0, kBandFontSize, 0, 1);
    env->SetRGBColor(graphic_colors::kBlack);
    env->DrawTextCentered(band.left, band.right, static_cast<std::int16_t>(band.bottom - 6), text);
}

void SetPrintPageBands(QLRPrintPageBands* bands) {
    gBands = bands;
}

QLRPrintPageBands& GetPrintPageBands() {
    return gBands != nullptr ? *gBands : gPlainBands;
}

// The viewer.

QLRDataViewer::QLRDataViewer(CPCommandHandler* owner, bool listFlag, CPResourceSet* pageSetupSet,
                             std::int16_t pageSetupID, CPResourceSet* prefsSet, std::int16_t prefsID,
                             std::int16_t columnHeaderID)
    : CPDataViewer(owner),
      mListFlag(listFlag),
      mPageSetupSet(pageSetupSet),
      mPageSetupID(pageSetupID),
      mPrefsSet(prefsSet),
      mPrefsID(prefsID),
      mColumnHeaderID(columnHeaderID) {
    // A missing or unreadable record leaves the header as the provider will describe it.
    if (mPrefsSet != nullptr && mColumnHeaderID != 0)
        mPrefsSet->GetArray(mColumnHeaderID, GetHeader()->GetItems());
    // A virtual call made during construction reaches this class's version, even if a subclass
    // overrides it. The same holds for the two save calls in the destructor.
    LoadPrintSettings();
}

// The sets are written to here, so the document must keep them alive until its viewers are gone.
QLRDataViewer::~QLRDataViewer() {
    if (mPrefsSet != nullptr && mColumnHeaderID != 0)
        mPrefsSet->PutArray(mColumnHeaderID, CPPString(), GetHeader()->GetItems());
    SavePrefs();
    SavePrintSettings();
}

void QLRDataViewer::SetOptionFlags(bool extra, bool pair603, bool with605, bool with606, bool with607) {
    // The flags are read when the contextual menu is built, so a change shows the next time it
    // opens.
    mExtraFlag = extra;
    mPairFlag = pair603;
    m605Flag = with605;
    m606Flag = with606;
    m607Flag = with607;
}

void QLRDataViewer::SetData(CPDataViewerDataProvider* provider, bool owns) {
    SetDataProvider(provider, owns);
    Refresh();
    // Without a provider the former name stays. It names the stored sort record and titles the
    // printed pages when there is no window.
    if (provider != nullptr)
        provider->GetName(mName);
}

// Preferences.

void QLRDataViewer::LoadPrefs(void*) {
    QLRDataViewerPrefs prefs;
    prefs.sortColumn = 0;
    prefs.sortAscendant = 1;
    // A failed read may have left something in prefs, so the defaults are set again: column 0,
    // ascending.
    if (mPrefsSet != nullptr && !mPrefsSet->SafeGet(mPrefsID, &prefs, sizeof prefs)) {
        prefs.sortColumn = 0;
        prefs.sortAscendant = 1;
    }
    // Going through SortByColumn, and so SetSort, also brings the permission to drag rows in line
    // with the restored column.
    SortByColumn(static_cast<std::int16_t>(prefs.sortColumn), prefs.sortAscendant != 0);
}

void QLRDataViewer::SavePrefs() {
    if (mPrefsSet == nullptr)
        return;
    // The second sort column is fetched because GetSortState gives all four values, but it is not
    // stored: after reopening, the first column and its direction alone come back.
    std::int16_t column = 0;
    bool ascending = true;
    std::int16_t second = 0;
    bool secondAscending = true;
    GetSortState(column, ascending, second, secondAscending);
    QLRDataViewerPrefs prefs;
    // The cast keeps the bits, so a negative column id survives: -1 is stored as 65535 and
    // LoadPrefs turns it back into -1.
    prefs.sortColumn = static_cast<std::uint16_t>(column);
    prefs.sortAscendant = ascending ? 1 : 0;
    mPrefsSet->Put(mPrefsID, mName, &prefs, sizeof prefs);
}

void QLRDataViewer::SetSort(std::int16_t column, bool ascending, std::int16_t secondColumn, bool secondAscending) {
    CPDataViewerDataProvider* provider = GetDataProvider();
    // Without a sort column in the provider, or before there is a list view, the drag setting is
    // left as it was.
    if (provider != nullptr && provider->HasSortColumn() && GetListView() != nullptr)
        GetListView()->SetCanDrag(column == CPDataViewerDataProvider::kSortColumnID);
    CPDataViewer::SetSort(column, ascending, secondColumn, secondAscending);
}

void QLRDataViewer::SortByColumn(std::int16_t column, bool ascending) {
    std::int16_t current = 0;
    bool currentAscending = true;
    std::int16_t second = 0;
    bool secondAscending = true;
    // Read first so that the second sort key stays as it is while the first one changes.
    GetSortState(current, currentAscending, second, secondAscending);
    SetSort(column, ascending, second, secondAscending);
}

// Page setup.

void QLRDataViewer::LoadPrintSettings() {
    if (mPageSetupSet == nullptr || mPageSetupID == 0 || !mPageSetupSet->Exists(mPageSetupID))
        return;
    Handle stored = nullptr;
    if (!mPageSetupSet->GetHandle(mPageSetupID, stored))
        return;
    // The bytes are copied out before the handle is disposed of, as the data pointer is void
    // afterwards.
    const std::uint8_t* data = platform::HandleData(stored);
    const std::vector<std::uint8_t> block(data, data + platform::GetHandleSize(stored));
    platform::DisposeHandle(stored);
    // A block the platform cannot read leaves the panels' own format.
    GetPrintFormat().SetSettingsHandle(block);
}

void QLRDataViewer::SavePrintSettings() {
    const std::vector<std::uint8_t>& block = GetPrintFormat().GetSettingsHandle();
    // An empty block means there is nothing to keep; returning here leaves a set-up stored earlier
    // untouched instead of replacing it with an empty record.
    if (mPageSetupSet == nullptr || mPageSetupID == 0 || block.empty())
        return;
    mPageSetupSet->Put(mPageSetupID, CPPString(), block.data(), static_cast<std::uint32_t>(block.size()));
}

// Commands.

bool QLRDataViewer::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    using namespace record_viewer_command;
    if (GetDataProvider() == nullptr)
        return CPDataViewer::FindCommandStatus(command, enabled, checked);
    switch (command) {
    case kEditRecord:
        enabled = HasSelection();
        checked = false;
        return true;
    // Known but disabled: returning true keeps the entry in the contextual menu, greyed.
    // ObeyCommand has no case for it and passes it to the framework, so a subclass that enables it
    // must also carry it out.
    case kListCommand:
        enabled = false;
        checked = false;
        return true;
    case kSearch:
    case kSearchAgain:
        enabled = true;
        checked = false;
        return true;
    default:
        return CPDataViewer::FindCommandStatus(command, enabled, checked);
    }
}

bool QLRDataViewer::ObeyCommand(std::int32_t command) {
    using namespace record_viewer_command;
    if (GetDataProvider() == nullptr)
        return CPDataViewer::ObeyCommand(command);
    switch (command) {
    case kEditRecord: {
        CPRecordIndexes selected(8);
        GetSelectedRows(selected);
        // Edits the first selected record alone (items count from 1); EditSelectedRecords goes
        // through the whole selection. With nothing selected the command still counts as handled.
        if (selected.GetCount() > 0) {
            unsigned int index = 0;
            selected.GetItem(1, index);
            EditListRecord(static_cast<std::int32_t>(index));
        }
        return true;
    }
    case kSearch:
    case kSearchAgain: {
        Str255 text{};
        if (GetWindow() != nullptr)
            GetWindow()->GetSearchString(text);
        // The first byte of a Pascal string is its length, so 0 means no search text, which is
        // also the case without a window. Both search commands take this same path.
        if (text[0] == 0)
            RebuildRows();
        else
            Find(text);
        return true;
    }
    default:
        return CPDataViewer::ObeyCommand(command);
    }
}

bool QLRDataViewer::FindCommandStatusThen(std::initializer_list<CPCommandHandler*> next, std::int32_t command,
                                          bool& enabled, bool& checked) {
    // The class name makes this a non-virtual call. A subclass can therefore call this helper from
    // its own FindCommandStatus without coming back to itself without end; ObeyCommandThen does
    // likewise.
    if (QLRDataViewer::FindCommandStatus(command, enabled, checked))
        return true;
    for (CPCommandHandler* handler : next)
        if (handler != nullptr && handler->ValidateCommand(command, enabled, checked))
            return true;
    return false;
}

bool QLRDataViewer::ObeyCommandThen(std::initializer_list<CPCommandHandler*> next, std::int32_t command) {
    if (QLRDataViewer::ObeyCommand(command))
        return true;
    // The first handler that takes the command ends the search, so the order of the list is the
    // order of priority.
    for (CPCommandHandler* handler : next)
        if (handler != nullptr && handler->ProcessCommand(command))
            return true;
    return false;
}

void QLRDataViewer::EditSelectedRecords() {
    CPRecordIndexes selected(8);
    // The selection is copied before the first edit, so the loop does not follow later changes of
    // the selection. The indexes are those of the rows before any edit.
    GetSelectedRows(selected);
    for (std::uint32_t i = 1; i <= selected.GetCount(); ++i) {
        unsigned int index = 0;
        selected.GetItem(i, index);
        EditListRecord(static_cast<std::int32_t>(index));
    }
}

void QLRDataViewer::EditListRecord(std::int32_t) {}

CPResourceSet* QLRDataViewer::GetFirstMenuSet() {
    // Null means no submenu; a subclass that returns a set here must also override
    // FirstMenuSetChosen to receive the choice.
    return nullptr;
}

void QLRDataViewer::FirstMenuSetChosen(std::int16_t) {}

CPResourceSet* QLRDataViewer::GetSecondMenuSet() {
    return nullptr;
}

void QLRDataViewer::SecondMenuSetChosen(std::int16_t) {}

// The contextual menu.

void QLRDataViewer::AppendSeparator(CPMenu& menu, ContextMenuItems& items) {
    menu.AddSeparator(false);
    // The commands list keeps one entry per menu item, so that item n has its command at n - 1.
    // With Copy first and a separator second, commands[1] is 0. Code that adds an item must add an
    // entry too.
    items.commands.push_back(0);
}

void QLRDataViewer::AppendCommand(CPMenu& menu, ContextMenuItems& items, std::int32_t command, ConstStringPtr title) {
    bool enabled = false;
    bool marked = false;
    // A command this viewer does not know gets no item and no entry, so the numbering still
    // agrees.
    if (!FindCommandStatus(command, enabled, marked))
        return;
    Str255 text{};
    if (title != nullptr)
        CopyPString(text, title, 255);
    else
        GetCommandText(command, text);
    menu.AppendItem(text, enabled, marked, false);
    items.commands.push_back(command);
}

void QLRDataViewer::BuildContextMenu(CPMenu& menu, ContextMenuItems& items) {
    using namespace data_viewer_command;
    AppendCommand(menu, items, kCopy);
    AppendSeparator(menu, items);
    for (std::int32_t command : {kEdit, kRename, kDuplicate, kDelete})
        AppendCommand(menu, items, command);
    if (mPairFlag) {
        AppendSeparator(menu, items);
        AppendCommand(menu, items, 603);
        AppendSeparator(menu, items);
        AppendCommand(menu, items, 604);
    }
    if (m605Flag || m606Flag || m607Flag) {
        AppendSeparator(menu, items);
        if (m605Flag)
            AppendCommand(menu, items, 605);
        if (m606Flag)
            AppendCommand(menu, items, 606);
        if (m607Flag)
            AppendCommand(menu, items, 607);
    }
    if (mListFlag) {
        AppendSeparator(menu, items);
        AppendCommand(menu, items, record_viewer_command::kListCommand);
    }
    if (mExtraFlag) {
        // When both are on, the list command's separator already opens this group.
        if (!mListFlag)
            AppendSeparator(menu, items);
        AppendCommand(menu, items, record_viewer_command::kExtraCommand);
    }
    bool enabled = false;
    bool marked = false;
    // Unlike the entries above, this one is left out rather than greyed when nothing is selected.
    if (FindCommandStatus(record_viewer_command::kEditRecord, enabled, marked) && enabled)
        AppendCommand(menu, items, record_viewer_command::kEditRecord);
    const std::pair<CPResourceSet*, std::int16_t*> sets[] = {{GetFirstMenuSet(), &items.firstSetItem},
                                                             {GetSecondMenuSet(), &items.secondSetItem}};
    const std::int16_t menuIDs[] = {kFirstSetMenu, kSecondSetMenu};
    for (int s = 0; s < 2; ++s) {
        CPResourceSet* set = sets[s].first;
        if (set == nullptr)
            continue;
        AppendSeparator(menu, items);
        // The menu is given a plain pointer while items owns the submenu, so items has to live
        // until the pop-up has returned.
        std::unique_ptr<CPMenu> subMenu = std::make_unique<RecordsMenu>(menuIDs[s]);
        subMenu->AppendItems(set, false);
        Str255 title{};
        set->GetTypeName(title);
        *sets[s].second = menu.AddSubMenu(title, true, subMenu.get());
        // The submenu's title takes an item of its own in the parent menu, and it has no command.
        items.commands.push_back(0);
        items.subMenus.push_back(std::move(subMenu));
    }
    AppendSeparator(menu, items);
    Str255 title{};
    AppendCommand(menu, items, kSelectNone, GetListString(kCommandTitles, kSelectNoneTitle, title));
}

void QLRDataViewer::ShowContextMenu(Point point) {
    CPDataViewerListView* list = GetListView();
    if (list == nullptr || !list->IsActive())
        return;
    CPMenu menu;
    ContextMenuItems items;
    BuildContextMenu(menu, items);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t chosen = menu.DisplayPopUp(PanePoint{point.v, point.h}, list, nullptr, subMenu, subItem);
    // The submenu's id decides first, because subItem is then a position among a set's records and
    // not an index into commands.
    if (subMenu == kFirstSetMenu || subMenu == kSecondSetMenu) {
        CPResourceSet* set = subMenu == kFirstSetMenu ? GetFirstMenuSet() : GetSecondMenuSet();
        // The set is asked for again after the pop-up, so the position is checked against its
        // present count before it becomes an id.
        if (set != nullptr && subItem > 0 && subItem <= set->CountResources()) {
            const std::int16_t id = set->GetIDAt(subItem, true);
            if (subMenu == kFirstSetMenu)
                FirstMenuSetChosen(id);
            else
                SecondMenuSetChosen(id);
        }
        return;
    }
    // Nothing chosen (0) and items that carry no command both end here without effect.
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= items.commands.size()) {
        const std::int32_t command = items.commands[static_cast<std::size_t>(chosen) - 1];
        if (command != 0)
            ProcessCommandIfEnabled(command);
    }
}

bool QLRDataViewer::ContextClickRow(std::int32_t row, Point point) {
    // The provider has the first say. The click counts as handled either way, even if an inactive
    // list shows no menu.
    if (CPDataViewer::ContextClickRow(row, point))
        return true;
    ShowContextMenu(point);
    return true;
}

// Printed pages.

void QLRDataViewer::ComputePageLayout(const Rect& pageRect, CPDataViewerPageLayout& layout) {
    const Rect body{static_cast<std::int16_t>(pageRect.top + kHeaderBand), pageRect.left,
                    static_cast<std::int16_t>(pageRect.bottom - kFooterBand), pageRect.right};
    // The framework lays out the rows in the reduced body first; the bands are set afterwards so
    // that they hold. A page from 0 to 800 gives a title at 0 to 21, rows at 21 to 780 and a
    // footer at 780 to 800.
    CPDataViewer::ComputePageLayout(body, layout);
    layout.title = Rect{pageRect.top, pageRect.left, body.top, pageRect.right};
    layout.footer = Rect{body.bottom, pageRect.left, pageRect.bottom, pageRect.right};
}

void QLRDataViewer::DrawPageHeader(CPGraphicEnv* env, const Rect& area, std::uint16_t) {
    Str255 title{};
    if (GetWindow() != nullptr)
        GetWindow()->GetTitle(title);
    else
        CopyPString(title, mName, 255);
    GetPrintPageBands().DrawPageHeader(env, area, title);
}

void QLRDataViewer::DrawPageFooter(CPGraphicEnv* env, const Rect& area, std::uint16_t page) {
    GetPrintPageBands().DrawPageFooter(env, area, page, static_cast<std::uint16_t>(CountPages()));
}
