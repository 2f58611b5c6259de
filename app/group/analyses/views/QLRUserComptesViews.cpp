/*
 * Shows a group's accounts as a list with headings, subtotals and a grand total, together with its
 * columns, column menu and bottom bar. The module owns the items, the header, the sort order, the
 * font and the selection; the views register with it when built and clear that link when deleted.
 * A cell is filled by loading its whole row, which takes live figures from an open account and
 * stored ones from a closed account, converts them and adds them up. Changes arrive as messages
 * from the module, the group and the open accounts, and mostly lead to a full redraw. The group's
 * preferences keep the column layout between sessions.
 */
#include "app/group/analyses/views/QLRUserComptesViews.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "model/context/QLRWindowServices.h"

#include "app/account/views/QLRGroupListLook.h"

#include <algorithm>
#include <cmath>

namespace {

namespace ccol = qlr_comptes_column;
namespace ccmd = qlr_comptes_command;

constexpr std::int16_t kColumnTitles = 425;
constexpr std::int16_t kMoreColumnTitles = 601;
constexpr std::int16_t kToolTips = 402;
// This tip and the next share their string list with the column tips, which are looked up by
// column id. A column with id 16 or 17 would show these texts.
constexpr std::int16_t kCornerTip = 16;
constexpr std::int16_t kPreferencesTip = 17;
constexpr std::int16_t kTotalTitle = 91;
constexpr std::int16_t kMenuTitles = 276;
constexpr std::int16_t kFontTitle = 4;
constexpr std::int16_t kSizeTitle = 5;
constexpr std::int16_t kContextTexts = 271;
constexpr std::int16_t kOpenText = 17;
constexpr std::int16_t kCloseText = 18;
constexpr std::int16_t kRepairText = 20;
constexpr std::int16_t kPrefsPanes = 604;
// Items 1 to 22 of the list are read, and the item number is also the page that is opened, so
// count and list must change together.
constexpr std::int16_t kPrefsPaneCount = 22;
constexpr char kComptesColumnsName[] = "Liste des comptes (colonnes)";
constexpr char kDefaultFont[] = "Lucida Grande";
constexpr std::int16_t kDefaultSize = 11;
constexpr std::int16_t kRowHeight = 18;
constexpr std::int16_t kIndent = 15;
constexpr double kZeroAmount = 0.0000001;
// The group's colours of the bank, real and final balances.
constexpr std::int16_t kBanqueColor = 5;
constexpr std::int16_t kReelColor = 4;
constexpr std::int16_t kFinalColor = 3;

// One line of the default layout, handed to DefineColumn by Refresh. The title is an item of a
// string list, and the starting width lies between the minimum and the maximum; equal values give
// a column of fixed width.
struct ComptesColumn {
    std::int16_t id;
    std::int16_t list;
    std::int16_t title;
    // Set for the account column alone, which the column menu also leaves out, so the user is
    // given no way to hide it there.
    bool always;
    bool visibleIfNew;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    // The column a new one follows (0: in order).
    std::int16_t after;
};

// The order matters beyond the default layout: a column named in the last field must be defined
// before the one that follows it. The internet column follows the outstanding one, which therefore
// comes earlier. The balances column has no entry; it can only come from a stored layout.
constexpr ComptesColumn kComptesColumns[] = {
    {ccol::kCompte, kColumnTitles, 22, true, true, 200, 10, 500, 16, 0},
    {ccol::kDevise, kColumnTitles, 23, false, false, 38, 38, 38, 18, 0},
    {ccol::kHistorique, kColumnTitles, 24, false, false, 70, 45, 100, 18, 0},
    {ccol::kBanque, kColumnTitles, 25, false, true, 100, 50, 400, 21, 0},
    {ccol::kReel, kColumnTitles, 26, false, true, 100, 50, 400, 21, 0},
    {ccol::kFinal, kColumnTitles, 27, false, true, 100, 50, 400, 21, 0},
    {ccol::kEncours, kColumnTitles, 28, false, true, 100, 50, 400, 21, ccol::kSoldes},
    {ccol::kInternet, kColumnTitles, 92, false, false, 100, 50, 400, 21, ccol::kEncours},
    {ccol::kSauvegarde, kColumnTitles, 35, false, true, 60, 60, 60, 18, 0},
    {ccol::kEcheancier, kColumnTitles, 36, false, true, 60, 60, 60, 18, 0},
    {ccol::kTresor, kColumnTitles, 30, false, false, 60, 60, 60, 18, 0},
    {ccol::kBilan, kColumnTitles, 31, false, false, 60, 60, 60, 18, 0},
    {ccol::kFiltres, kColumnTitles, 32, false, false, 60, 60, 60, 18, 0},
    {ccol::kTitres, kColumnTitles, 33, false, false, 60, 60, 60, 18, 0},
    {ccol::kBudget, kColumnTitles, 34, false, true, 60, 60, 60, 18, 0},
    {ccol::kPro, kMoreColumnTitles, 1, false, true, 60, 60, 60, 18, 0},
    {ccol::kVerrou, kMoreColumnTitles, 2, false, false, 70, 45, 100, 18, 0},
    {ccol::kChemin, kColumnTitles, 37, false, false, 300, 100, 4096, 16, 0},
};

// GetCellText treats the internet column as the last case left, so an amount column added here
// must also be added to its choice of figure, or it would show the internet balance.
bool IsAmountColumn(std::int16_t id) {
    return id == ccol::kBanque || id == ccol::kReel || id == ccol::kFinal || id == ccol::kEncours || id == ccol::kInternet;
}

void AmountText(QLRUserPreferences& group, double amount, StringPtr text) {
    GroupAmountText(&group, std::fabs(amount) < kZeroAmount ? 0.0 : amount, text);
}

}  // namespace

namespace {

// The module flag columns: the entry's flag each shows and the module number a double click toggles.
struct FlagColumn {
    std::int16_t column;
    std::uint8_t module;
    // A pointer to member, so one table serves both the reading of the flag and the lookup of the
    // module number. Any value but 0 counts as set.
    std::uint8_t UserCompte::*flag;
};
// Module numbers do not follow the column order, and 0 must stay unused because ModuleOfColumn
// returns it for a column without a flag. The save column, for example, gives 11 and the schedule
// column 9.
constexpr FlagColumn kFlagColumns[] = {
    {ccol::kSoldes, 3, &UserCompte::solde},     {ccol::kTresor, 4, &UserCompte::tresor},
    {ccol::kBilan, 5, &UserCompte::bilan},      {ccol::kFiltres, 6, &UserCompte::filters},
    {ccol::kTitres, 7, &UserCompte::titres},    {ccol::kBudget, 8, &UserCompte::budget},
    {ccol::kSauvegarde, 11, &UserCompte::save}, {ccol::kPro, 12, &UserCompte::pro},
    {ccol::kEcheancier, 9, &UserCompte::echeancier},
};

const FlagColumn* FindFlagColumn(std::int16_t columnId) {
    for (const FlagColumn& entry : kFlagColumns)
        if (entry.column == columnId)
            return &entry;
    return nullptr;
}

}  // namespace

// The callers use 0 as the test for an ordinary column: a double click then opens the account
// instead of toggling a flag.
std::uint8_t qlr_comptes_column::ModuleOfColumn(std::int16_t columnId) {
    const FlagColumn* entry = FindFlagColumn(columnId);
    return entry != nullptr ? entry->module : 0;
}

// False both for a flag that is off and for a column that has none, so callers that must tell the
// two apart ask ModuleOfColumn first.
bool qlr_comptes_column::FlagOfColumn(const UserCompte& record, std::int16_t columnId) {
    const FlagColumn* entry = FindFlagColumn(columnId);
    return entry != nullptr && record.*(entry->flag) != 0;
}

// ---- Top view ----

QLRUserComptesTopView::QLRUserComptesTopView(QLRUserComptes& module, CPPaneContainer* parent, std::uint32_t id,
                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height)
    : CPWindowHeaderView(nullptr, parent, id, left, top, width, height, pane_resize::kWidth), mModule(module) {
    // The module keeps a plain pointer to the view, which the destructor takes back so that it
    // never points at a deleted pane.
    mModule.SetTopView(this);
}

QLRUserComptesTopView::~QLRUserComptesTopView() {
    mModule.SetTopView(nullptr);
}

// ---- Header ----

QLRUserComptesHeader::QLRUserComptesHeader(QLRUserComptes& module) : mModule(module) {
    // The stored columns are loaded before Refresh runs, so that Refresh can tell new columns from
    // known ones. With no record the item array is left as it was.
    CPResourceSet* prefs = module.GetUserPreferences().GetPreferencesSet();
    if (prefs != nullptr && prefs->Exists(kRecordID))
        prefs->GetArray(kRecordID, GetItems());
    module.AddListener(this);
}

QLRUserComptesHeader::~QLRUserComptesHeader() {
    // An exception leaving a destructor would end the program, so a failed save is dropped here.
    try {
        Store();
    } catch (...) {
        // The group keeps the columns it had.
    }
}

void QLRUserComptesHeader::Store() {
    // Without a preferences set nothing is written and nothing is reported.
    if (CPResourceSet* prefs = mModule.GetUserPreferences().GetPreferencesSet())
        prefs->PutArray(kRecordID, CPPString::FromCString(kComptesColumnsName).GetPtr(), GetItems());
}

CPListView* QLRUserComptesHeader::GetListView() {
    return mModule.GetListView();
}

// Brings the stored layout in line with the table above, then passes the font and size to the
// module, from which the column menu reads them.
void QLRUserComptesHeader::Refresh() {
    for (const ComptesColumn& column : kComptesColumns) {
        std::int16_t before = 0;
        // A place is worked out only for a column the stored layout does not know. If the column
        // to follow stands at place 5 of 12, the new one goes before the column now at 6. If that
        // column is absent or last, `before` stays 0 and no neighbour is named.
        if (column.after != 0 && FindColumnByID(column.id) == 0) {
            const std::int16_t at = FindColumnByID(column.after);
            if (at > 0 && at < CountColumns())
                before = GetColumnID(static_cast<std::int16_t>(at + 1));
        }
        DefineColumn(column.id, column.always, column.visibleIfNew, column.width, column.min, column.max,
                     CPPString::FromStringList(column.list, column.title).GetPtr(), column.style, before);
    }
    // The balances column is no longer shown: a stored one stays hidden.
    if (const std::int16_t soldes = FindColumnByID(ccol::kSoldes); soldes > 0 && IsColumnVisible(soldes))
        SetColumnVisible(soldes, false);
    // Font number 0 means none is stored, and the default is then looked up by name.
    std::int16_t font = GetListFont(0);
    if (font == 0)
        font = GetFontNumber(CPPString::FromCString(kDefaultFont).GetPtr());
    const std::int16_t size = GetListFontSize(kDefaultSize);
    mModule.SetFont(font);
    mModule.SetFontSize(size);
}

// The header neither reports nor takes a sort: the order of the lines belongs to the module.
bool QLRUserComptesHeader::GetSort(std::int16_t&, bool&, std::int16_t&, bool&) {
    return false;
}

bool QLRUserComptesHeader::SetSort(std::int16_t, bool, std::int16_t, bool) {
    return false;
}

bool QLRUserComptesHeader::GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) {
    CPPString::FromStringList(kToolTips, columnId).CopyTo(text);
    // An empty string in the list means the column has no tip.
    return text[0] != 0;
}

void QLRUserComptesHeader::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // A font change rebuilds the columns only once the platform header exists; before that there
    // is nothing to reset.
    if (kind == qlr_cpts_message::kKind && number == qlr_cpts_message::kFontChanged && GetPlatformHeader() != nullptr)
        ResetColumns();
}

// ---- List ----

QLRUserComptesListView::QLRUserComptesListView(QLRUserComptes& module, CPPaneContainer* parent, std::uint32_t id,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height)
    : CPListWithHeaderView(nullptr, parent, id, left, top, width, height, pane_resize::kWidth | pane_resize::kHeight,
                           &module.GetHeader()),
      mModule(module),
      mGroup(module.GetUserPreferences()) {
    // The list is made known to the module early, since the header finds its list through the
    // module.
    mModule.SetListView(this);
    // Several lines may be selected; a double click on a flag column and the deletion act on the
    // whole selection.
    SetSingleSelection(false);
    SetShowsFocusRing(false);
    ShowGroupListLook(*this, mGroup);
    mGroup.AddListener(this);
    mModule.AddListener(this);
    SetLineHeight(kRowHeight);
    // The list shows the module's own array, so line n of the list is item n of the module, both
    // counted from 1.
    SetArray(&mModule.GetItems());
    // Accounts already open are listened to here. Those opened later are picked up in
    // ListenToMessage when the group says one was attached.
    CPObjectArray_T<QLRCompte> open;
    mGroup.GetOpenComptes(open);
    for (std::uint32_t i = 1; i <= open.GetCount(); ++i)
        if (QLRCompte* compte = open.GetObjectAt(i))
            compte->AddListener(this, true);
}

QLRUserComptesListView::~QLRUserComptesListView() {
    mModule.SetListView(nullptr);
}

CPListHeader* QLRUserComptesListView::GetHeader() {
    return &mModule.GetHeader();
}

// Adds one account's figures to the row, so it serves an account's own line (`own` true) and,
// called repeatedly, a subtotal or total. Only the own line also takes the record, currency, name
// and history date. An account id the group does not know leaves the row unchanged.
void QLRUserComptesListView::AddCompteFigures(std::uint16_t compteID, QLRUserComptesRow& row, bool own) {
    std::int32_t position = 0;
    UserCompte record;
    if (!mGroup.GetCompteIndex(static_cast<std::int16_t>(compteID), position) ||
        !mGroup.GetUserCompteAt(position, record))
        return;
    double finalSolde = 0.0;
    double reel = 0.0;
    double banque = 0.0;
    double encours = 0.0;
    double internet = 0.0;
    OSType devise = 0;
    bool locked = false;
    QLRCompte* compte = nullptr;
    // The `false` lookup is followed by two more checks, as an account that is already closed must
    // be read from the group's record and not from the object.
    if (mGroup.FindOpenCompte(position, compte, false) && compte != nullptr && !compte->IsClosed()) {
        MontantSet soldes;
        compte->GetSoldesCumules(soldes);
        // An open account gives running balances, each including the next: final covers real, and
        // real covers bank. They are taken as they are, unlike the stored parts below.
        finalSolde = soldes.prevu;
        reel = soldes.engage;
        banque = soldes.pointe;
        encours = compte->GetEncours();
        QLRCompteInternetPrefs internetPrefs;
        compte->GetInternetStatementPrefs(internetPrefs);
        internet = internetPrefs.solde;
        devise = compte->GetDevise();
        if (own) {
            row.compte = compte;
            row.historique = compte->GetHistoriqueDate();
        }
    } else {
        compte = nullptr;
        // Only an account that is not open is checked. It counts as locked when its stored
        // password differs from the group's; a group password that cannot be read is compared as
        // an empty text.
        if (record.hasPassword != 0) {
            Str255 stored;
            UnscrambleString(record.password, record.crypt, stored);
            Str255 password = {0};
            if (!mGroup.GetPassword(password))
                password[0] = 0;
            locked = !EqualPStrings(stored, password, true);
        }
        // The record keeps the three parts apart, each as a carried-over amount plus a sum, so
        // they are added up here. With p = 10, c = 20 and r = 100, final is 130, real 120 and bank
        // 100.
        const double p = record.reports.prevu + record.sums.prevu;
        const double c = record.reports.engage + record.sums.engage;
        const double r = record.reports.pointe + record.sums.pointe;
        finalSolde = p + c + r;
        reel = c + r;
        banque = r;
        encours = record.encours;
        internet = record.soldeInternet;
        devise = mGroup.GetDeviseCode(static_cast<std::int16_t>(record.devise));
        if (own)
            row.historique = record.historique;
    }
    // Each amount is converted and rounded before it is added, so a total equals the sum of the
    // lines shown. With two decimals, two amounts of 10.004 give 10.00 + 10.00 = 20.00, where
    // adding first would give 20.01.
    const std::int16_t decimals = mGroup.GetDecimales();
    const auto converted = [&](double amount) {
        return RoundConvertedAmount(mModule.ConvertAmount(devise, 0, amount, 0.0), decimals);
    };
    row.finalSolde += converted(finalSolde);
    row.reel += converted(reel);
    row.banque += converted(banque);
    row.encours += converted(encours);
    row.internet += converted(internet);
    // Once set by one account, the mark stays for the rest of the row's additions.
    row.locked = row.locked || locked;
    if (own) {
        row.record = record;
        // This stays the account's own currency, for the currency column, although the amounts
        // beside it have been converted.
        row.devise = devise;
        if (CPResourceSet* comptes = mModule.GetComptesSet()) {
            comptes->GetName(static_cast<std::int16_t>(compteID), row.name);
            // An entry named after its file shows the account's name, without the file's ".cpt".
            WithoutCptExtension(row.name).CopyTo(row.name);
        }
    }
}

// Fills the row for one line, counted from 1, and returns false outside the list. Nothing is
// cached: GetCellText and DrawCell each load the row anew for every cell, so work added here is
// repeated many times in a redraw.
bool QLRUserComptesListView::LoadRow(std::int32_t line, QLRUserComptesRow& row) {
    // The figures are added to, so the row has to start from fresh values.
    row = QLRUserComptesRow();
    CPBroadcastArray_T<QLRUserComptesItem>& items = mModule.GetItems();
    if (line < 1 || static_cast<std::uint32_t>(line) > items.GetCount())
        return false;
    row.item = mModule.GetItem(static_cast<std::uint32_t>(line));
    if (row.item.IsCompte()) {
        AddCompteFigures(row.item.compteID, row, true);
        return true;
    }
    row.devise = mModule.GetDevise();
    const bool total = row.item.IsTotal();
    for (std::uint32_t n = total ? 1 : static_cast<std::uint32_t>(line + 1); n <= items.GetCount(); ++n) {
        const QLRUserComptesItem item = mModule.GetItem(n);
        if (!item.IsCompte()) {
            if (total)
                continue;
            break;
        }
        AddCompteFigures(item.compteID, row, false);
    }
    return true;
}

void QLRUserComptesListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    // Emptied first, so that each early return below leaves a blank cell.
    text[0] = 0;
    QLRUserComptesRow row;
    if (!LoadRow(line, row))
        return;
    const bool compte = row.item.IsCompte();
    switch (columnId) {
    case ccol::kCompte:
        if (compte)
            CopyPString(text, row.name, 255);
        else if (row.item.IsTotal())
            CPPString::FromCString("Solde global").CopyTo(text);
        else
            CopyPString(text, row.item.text, 255);
        return;
    case ccol::kDevise:
        if (compte)
            QLRUserPreferences::GetDeviseCodeText(row.devise, text);
        return;
    case ccol::kHistorique:
        if (compte)
            DateToPString(row.historique, text);
        return;
    case ccol::kVerrou:
        if (compte)
            DateToPString(row.record.lockDate, text);
        return;
    case ccol::kChemin:
        if (compte) {
            // The path is looked up through the account's position in the group. If the position
            // or the file is not found, the cell stays blank.
            std::int32_t position = 0;
            CPFileSpec file;
            if (mGroup.GetCompteIndex(static_cast<std::int16_t>(row.item.compteID), position) &&
                mGroup.GetCompteFileSpec(position, file, 0))
                CPPString::FromFileSpecPath(file).CopyTo(text);
        }
        return;
    default:
        break;
    }
    if (IsAmountColumn(columnId)) {
        // A locked account's own line shows no amounts; DrawCell puts a lock picture there
        // instead.
        if (compte && row.locked)
            return;
        const double amount = columnId == ccol::kBanque    ? row.banque
                              : columnId == ccol::kReel    ? row.reel
                              : columnId == ccol::kFinal   ? row.finalSolde
                              : columnId == ccol::kEncours ? row.encours
                                                          : row.internet;
        AmountText(mGroup, amount, text);
        return;
    }
    // The text form of a set flag. On screen DrawCell draws a picture for these columns and
    // returns before any text is drawn.
    if (compte && ccol::ModuleOfColumn(columnId) != 0 && ccol::FlagOfColumn(row.record, columnId))
        CPPString::FromCString("\xC3").CopyTo(text);
}

void QLRUserComptesListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                      std::uint16_t style, bool selected) {
    if (env == nullptr)
        return;
    QLRUserComptesRow row;
    if (!LoadRow(line, row))
        return;
    const bool compte = row.item.IsCompte();
    // Headings and the total get a band made of three pictures. The right end goes to the last
    // visible column, searched from the back because trailing columns may be hidden. If one column
    // is both first and last, it takes the left picture.
    if (!compte) {
        const std::int16_t first = GetHeader()->GetColumnID(1);
        std::int16_t last = 0;
        CPListHeader* header = GetHeader();
        for (std::int16_t index = header->CountColumns(); index >= 1 && last == 0; --index)
            if (header->IsColumnVisible(index))
                last = header->GetColumnID(index);
        const char* picture = columnId == first  ? "list_group_bkg_light_left.tiff"
                              : columnId == last ? "list_group_bkg_light_right.tiff"
                                                 : "list_group_bkg_light_center.tiff";
        env->DrawImageFile(CPPString::FromCString(picture).GetPtr(), rect);
    }
    if (compte && row.locked && IsAmountColumn(columnId)) {
        constexpr std::int16_t kSize = 12;
        // Right-aligned with a gap of 4, like the amount it replaces. In a cell ending at 100 the
        // picture starts at 84, and in a row 18 high it starts 3 below the top.
        const auto h = static_cast<std::int16_t>(rect.right - kSize - 4);
        const auto v = static_cast<std::int16_t>((rect.top + rect.bottom - kSize) / 2);
        env->DrawImageFile(CPPString::FromCString("smallpicture_lock.tiff").GetPtr(),
                           Rect{v, h, static_cast<std::int16_t>(v + kSize), static_cast<std::int16_t>(h + kSize)});
        return;
    }
    if (compte && ccol::ModuleOfColumn(columnId) != 0) {
        // These columns are finished here for an account, flag set or not, so the text of
        // GetCellText is not drawn as well. Headings pass on to the base drawing.
        if (!ccol::FlagOfColumn(row.record, columnId))
            return;
        constexpr std::int16_t kSize = 12;
        // Centred in the column: with a width of 60 the picture starts 24 from the left edge.
        const auto h = static_cast<std::int16_t>((rect.left + rect.right - kSize) / 2);
        const auto v = static_cast<std::int16_t>((rect.top + rect.bottom - kSize) / 2);
        env->DrawImageFile(CPPString::FromCString("smallpicture_coche.tiff").GetPtr(),
                           Rect{v, h, static_cast<std::int16_t>(v + kSize), static_cast<std::int16_t>(h + kSize)});
        return;
    }
    // A copy is moved, so that accounts stand indented under their heading while the given
    // rectangle stays as it was.
    Rect cell = rect;
    if (compte && columnId == ccol::kCompte)
        cell.left = static_cast<std::int16_t>(cell.left + kIndent);
    // The group's colours apply to account lines only, and not to a selected one while the group's
    // line listing setting is on. Internet shares the bank colour, and outstanding shares the real
    // one.
    if (compte && IsAmountColumn(columnId) && !(selected && mGroup.GetLinesListing())) {
        const std::int16_t index = columnId == ccol::kBanque || columnId == ccol::kInternet ? kBanqueColor
                                   : columnId == ccol::kReel || columnId == ccol::kEncours  ? kReelColor
                                                                                          : kFinalColor;
        RGBColor color{0, 0, 0};
        // If the group has no such colour, the drawing colour is left alone and the black above is
        // not used.
        if (mGroup.GetColor(index, color, nullptr))
            env->SetRGBColor(color);
    }
    if (!compte)
        env->SetTextStyle(1);
    CPListWithHeaderView::DrawCell(env, line, columnId, cell, style, selected);
}

// Used only to catch the double click; the answer is always false, so no cell is edited in place.
bool QLRUserComptesListView::AcceptsCellEdit(std::int32_t, std::int16_t columnId, Point, bool doubleClick,
                                             std::uint16_t) {
    if (doubleClick)
        DoubleClick(columnId);
    return false;
}

// Acts on the selected lines, not on the line clicked. In a flag column each selected account is
// switched on its own, so of two accounts, one in the module and one out, the two change places.
// Headings and unknown accounts are passed over.
void QLRUserComptesListView::DoubleClick(std::int16_t columnId) {
    const std::uint8_t module = ccol::ModuleOfColumn(columnId);
    if (module == 0) {
        mModule.OpenSelected(false);
        return;
    }
    for (const QLRUserComptesItem& item : mModule.GetSelectedItems()) {
        std::int32_t position = 0;
        if (!item.IsCompte() || !mGroup.GetCompteIndex(static_cast<std::int16_t>(item.compteID), position))
            continue;
        mGroup.SetCompteInModule(position, module, !mGroup.IsCompteInModule(position, module));
    }
}

// `commands` must stay parallel to the menu, one entry per item, separators included, because
// HandleCellContextClick turns the chosen item number into an index. For a closed account where
// only information is offered besides, the result is open, repair, 0, information, and item 4
// reads entry 3.
void QLRUserComptesListView::BuildContextMenu(std::int32_t line, CPMenu& menu, std::vector<std::int32_t>& commands) {
    commands.clear();
    const QLRUserComptesItem item = mModule.GetItem(static_cast<std::uint32_t>(line));
    const auto add = [&](std::int16_t list, std::int16_t index, std::int32_t cmd) {
        menu.AppendItem(CPPString::FromStringList(list, index).GetPtr(), true, false, false);
        commands.push_back(cmd);
    };
    if (!item.IsCompte()) {
        add(kContextTexts, kOpenText, ccmd::kOpen);
        return;
    }
    QLRCompte* compte = nullptr;
    // An open account can be closed; one that is not open can be opened or repaired.
    if (mGroup.GetOpenCompteById(static_cast<std::int16_t>(item.compteID), compte, false) && compte != nullptr) {
        add(kContextTexts, kCloseText, ccmd::kClose);
    } else {
        add(kContextTexts, kOpenText, ccmd::kOpen);
        add(kContextTexts, kRepairText, ccmd::kRepair);
    }
    bool enabled = false;
    bool marked = false;
    // Collected before anything is appended, so that the separator appears only when a command
    // follows it.
    std::vector<std::int32_t> more;
    for (const std::int32_t cmd : {ccmd::kInfo, ccmd::kReveal})
        if (mModule.ValidateCommand(cmd, enabled, marked) && enabled)
            more.push_back(cmd);
    if (!more.empty()) {
        menu.AddSeparator(false);
        // A separator takes an item number too; 0 marks it as no command.
        commands.push_back(0);
        for (const std::int32_t cmd : more) {
            const char* text = cmd == ccmd::kInfo ? "Informations\xC9" : "Montrer le fichier";
            menu.AppendItem(CPPString::FromCString(text).GetPtr(), true, false, false);
            commands.push_back(cmd);
        }
    }
    if (mModule.ValidateCommand(ccmd::kRemove, enabled, marked) && enabled) {
        menu.AddSeparator(false);
        commands.push_back(0);
        menu.AppendItem(CPPString::FromCString("Retirer du groupe").GetPtr(), true, false, false);
        commands.push_back(ccmd::kRemove);
    }
}

void QLRUserComptesListView::HandleCellContextClick(std::int32_t line, std::int16_t, Point point) {
    CPMenu menu;
    std::vector<std::int32_t> commands;
    BuildContextMenu(line, menu, commands);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t chosen = menu.DisplayPopUp(PanePoint{point.v, point.h}, this, nullptr, subMenu, subItem);
    // Nothing chosen, or a number beyond the list, ends here before the index is taken.
    if (chosen < 1 || static_cast<std::size_t>(chosen) > commands.size())
        return;
    const std::int32_t cmd = commands[static_cast<std::size_t>(chosen - 1)];
    bool enabled = false;
    bool marked = false;
    // Checked again because open, close and repair were put in the menu without asking the module
    // whether they are enabled.
    if (cmd != 0 && mModule.ValidateCommand(cmd, enabled, marked) && enabled)
        mModule.ProcessCommand(cmd);
}

void QLRUserComptesListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    // The base has dealt with the change by now, so the module hears of it afterwards.
    mModule.ListSelectionChanged();
}

bool QLRUserComptesListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    // Return (13) and Enter (3) go to the module with their own codes, while Backspace (8) and
    // forward Delete (0x7F) both reach it as 8.
    if (key == 13 || key == 3)
        return mModule.HandleKey(key);
    if (key == 8 || key == 0x7F)
        return mModule.HandleKey(8);
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

// Moving by hand makes sense only in the default order, as another sort would decide the place.
// Both lines must be accounts with the same item text, so a move cannot cross from one heading to
// another.
bool QLRUserComptesListView::CanMoveRow(std::int32_t from, std::int32_t to) {
    if (mModule.GetSortOrder() != QLRUserComptes::kSortDefault)
        return false;
    const QLRUserComptesItem moved = mModule.GetItem(static_cast<std::uint32_t>(from));
    const QLRUserComptesItem target = mModule.GetItem(static_cast<std::uint32_t>(to));
    return moved.IsCompte() && target.IsCompte() && EqualPStrings(moved.text, target.text, true);
}

void QLRUserComptesListView::MoveLinesTo(const CPLineArray& lines, std::int32_t target) {
    // One line at a time; several are refused with a beep.
    if (lines.GetCount() != 1) {
        Beep();
        return;
    }
    long line = 0;
    lines.GetItem(1, line);
    // The line array and the target count from 0, the module's items from 1: entry 2 is item 3.
    const auto from = static_cast<std::int32_t>(line + 1);
    const std::int32_t to = target + 1;
    CPResourceSet* comptes = mModule.GetComptesSet();
    if (comptes == nullptr || !CanMoveRow(from, to)) {
        Beep();
        return;
    }
    // The move is made in the group's account set, not in the list. Its index can differ from the
    // line number, since headings take lines too, so both places are found by account id.
    const std::int32_t fromIndex = comptes->IndexOf(static_cast<std::int16_t>(mModule.GetItem(from).compteID));
    const std::int32_t toIndex = comptes->IndexOf(static_cast<std::int16_t>(mModule.GetItem(to).compteID));
    comptes->MoveInIndex(static_cast<std::int16_t>(fromIndex), static_cast<std::int16_t>(toIndex));
}

// Writes one field per dragged line: the file name for an account, the item's text for a heading
// or total.
void QLRUserComptesListView::WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) {
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        const QLRUserComptesItem item = mModule.GetItem(static_cast<std::uint32_t>(line + 1));
        Str255 text;
        CopyPString(text, item.text, 255);
        if (item.IsCompte()) {
            std::int32_t position = 0;
            CPFileSpec file;
            // An account whose file cannot be found stops the writing with a beep; fields already
            // written stay in the stream.
            if (!mGroup.GetCompteIndex(static_cast<std::int16_t>(item.compteID), position) ||
                !mGroup.GetCompteFileSpec(position, file, 0)) {
                Beep();
                return;
            }
            GetFileSpecName(file, false).CopyTo(text);
        }
        stream.WriteField(text, true);
    }
}

bool QLRUserComptesListView::AddDroppedFile(const CPFileSpec& file) {
    // Files of another type are refused before the group is asked to add anything. An AddCompte
    // result of 0 also counts as a refusal.
    if (GetFileSpecType(file) != FourCC("CPT3"))
        return false;
    return mGroup.AddCompte(file, 0) != 0;
}

bool QLRUserComptesListView::AcceptsDrop(CPDragRef drag, CPDragItemRef item) {
    CPFileSpec file;
    // Once the item is a file, the answer is final: a refused file is not offered to the base
    // list.
    if (GetDroppedFile(drag, item, file))
        return AddDroppedFile(file);
    return CPListWithHeaderView::AcceptsDrop(drag, item);
}

bool QLRUserComptesListView::ValidateCommand(std::int32_t cmd, bool& enabled, bool& marked) {
    return CPListWithHeaderView::ValidateCommand(cmd, enabled, marked);
}

bool QLRUserComptesListView::ProcessCommand(std::int32_t cmd) {
    // The list's own deletion asks only about the invoices.
    if (cmd == ccmd::kClear) {
        mModule.RemoveSelected(true);
        return true;
    }
    return CPListWithHeaderView::ProcessCommand(cmd);
}

// Decides which news changes what the rows show. In the end the base receives each message as
// well, whatever was done with it here.
void QLRUserComptesListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                             void* parameter) {
    if (kind == qlr_compte_message::kKind) {
        switch (number) {
        // Other account messages leave the list as it is. A redraw loads the rows again, so the
        // new figures need not be passed along.
        case 1: case 6: case 7: case 8: case 12: case 14: case 18: case 21:
            RedrawAll();
            break;
        default:
            break;
        }
    } else if (kind == qlr_cpts_message::kKind || kind == FourCC("MODU")) {
        if (kind == qlr_cpts_message::kKind || number == 1)
            RedrawAll();
    } else if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mGroup)) {
        if (number == qlr_user_message::kCompteAttached && parameter != nullptr) {
            // The parameter is the account just attached. Without this call its later changes
            // would not reach the list.
            static_cast<QLRCompte*>(parameter)->AddListener(this, true);
            RedrawAll();
        } else if (number == qlr_user_message::kCompteDetached) {
            // The account's line now falls back from live figures to the group's record.
            RedrawAll();
        } else if (number == qlr_user_message::kModuleFlagChanged) {
            RedrawAll();
        } else {
            // Remaining group messages may concern the look of lists, which ListenToMessage leaves
            // to the shared helper.
            FollowGroupListLook(*this, number, parameter);
        }
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Column menu ----

QLRUserComptesDisplayView::QLRUserComptesDisplayView(QLRUserComptes& module, QLRUserComptesListView* list,
                                                     std::uint32_t id)
    : CPListWithHeaderDisplayView(list, id), mModule(module) {
    mModule.SetDisplayView(this);
}

QLRUserComptesDisplayView::~QLRUserComptesDisplayView() {
    mModule.SetDisplayView(nullptr);
}

namespace {

// The header's places of the columns the menu lists: every titled one but the account's name and
// the balances column.
std::vector<std::int16_t> MenuColumns(QLRUserComptesHeader& header) {
    // Returns places in the header, counted from 1, not column ids. Both the building of the menu
    // and the reading of the choice call this, so item n means the same column in each.
    std::vector<std::int16_t> listed;
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        if (header.GetColumnTitle(index, id, visible, title) && id >= 1 && title[0] != 0 && id != ccol::kCompte &&
            id != ccol::kSoldes)
            listed.push_back(index);
    }
    return listed;
}

}  // namespace

// Adds the columns in header order, with a mark on the visible ones. Click appends the separator
// and submenus after them, and ChooseColumnMenuItem counts on that order.
void QLRUserComptesDisplayView::BuildColumnMenu(CPMenu& menu) {
    QLRUserComptesHeader& header = mModule.GetHeader();
    for (const std::int16_t index : MenuColumns(header)) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        header.GetColumnTitle(index, id, visible, title);
        menu.AppendItem(title, true, visible, false);
    }
}

void QLRUserComptesDisplayView::ChooseColumnMenuItem(std::int16_t item, std::int32_t, std::int16_t subItem) {
    QLRUserComptesHeader& header = mModule.GetHeader();
    const std::vector<std::int16_t> listed = MenuColumns(header);
    // The first items are the columns, and choosing one flips its visibility. Menu items count
    // from 1 and the vector from 0.
    if (item >= 1 && static_cast<std::size_t>(item) <= listed.size()) {
        const std::int16_t index = listed[static_cast<std::size_t>(item - 1)];
        header.SetColumnVisible(index, !header.IsColumnVisible(index));
        return;
    }
    const auto position = static_cast<std::int16_t>(listed.size());
    // A separator, then the fonts and the sizes.
    if (subItem <= 0)
        return;
    // With 16 columns listed, item 17 is the separator, 18 the fonts and 19 the sizes.
    if (item == position + 2) {
        // The shown menu is gone from here, so a new fonts menu turns the item number back into a
        // name. It relies on both listing the fonts in the same order.
        CPTextFontsMenu fonts;
        Str255 name;
        fonts.GetItemFontName(subItem, name);
        mModule.SetFontByName(name);
    } else if (item == position + 3) {
        // The size menu built in Click starts at 9, so its item 1 gives 9 and item 10 gives 18. A
        // change to that loop's start must be made here too.
        mModule.SetFontSize(static_cast<std::int16_t>(8 + subItem));
    }
}

bool QLRUserComptesDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    CPMenu menu;
    BuildColumnMenu(menu);
    menu.AddSeparator(false);
    CPTextFontsMenu fonts;
    // Marks the module's current font, as the loop below does for the size.
    fonts.CheckFont(mModule.GetFont());
    CPSubMenu sizes;
    for (std::int16_t size = 9; size <= 18; ++size) {
        Str255 text;
        NumToPString(size, text);
        sizes.AppendItem(text, true, size == mModule.GetFontSize(), false);
    }
    Str255 title;
    menu.AddSubMenu(GetListString(kMenuTitles, kFontTitle, title), true, &fonts);
    menu.AddSubMenu(GetListString(kMenuTitles, kSizeTitle, title), true, &sizes);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(point, this, nullptr, subMenu, subItem);
    if (item > 0)
        ChooseColumnMenuItem(item, subMenu, subItem);
    // The click counts as handled even when the menu was left without a choice.
    return true;
}

bool QLRUserComptesDisplayView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    // The whole pane answers with one text, wherever the pointer is.
    GetBounds(area);
    text = CPPString::FromStringList(kToolTips, kCornerTip);
    return true;
}

// ---- Bottom bar ----

QLRUserComptesBottomView::QLRUserComptesBottomView(QLRUserComptes& module, bool secondPlacard,
                                                   CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                   std::int32_t top, std::int32_t width)
    : CPView(nullptr, parent, id, left, top, width, kHeight, pane_resize::kWidth | pane_resize::kTopMargin),
      mModule(module),
      mSecondPlacard(secondPlacard) {
    // This link is also how the display's teardown finds the bar, since the builder does not keep
    // the pointer.
    mModule.SetBottomView(this);
}

QLRUserComptesBottomView::~QLRUserComptesBottomView() {
    mModule.SetBottomView(nullptr);
}

void QLRUserComptesBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env != nullptr)
        DrawListPreferencesStrip(*env, area, kButtonWidth, true, mSecondPlacard,
                                 static_cast<std::int16_t>(area.left + kButtonWidth - 14));
}

// Pairs each title with its item number in the string list before sorting, because the sorted
// place no longer tells the page. A list of Comptes, Budget would come out as Budget with 2, then
// Comptes with 1.
std::vector<std::pair<CPPString, std::int16_t>> QLRUserComptesBottomView::PreferencePanes() {
    std::vector<std::pair<CPPString, std::int16_t>> panes;
    for (std::int16_t item = 1; item <= kPrefsPaneCount; ++item)
        panes.emplace_back(CPPString::FromStringList(kPrefsPanes, item), item);
    // A stable sort keeps equal titles in list order, so the repeated call in
    // ChoosePreferencesItem gives the same sequence as the menu.
    std::stable_sort(panes.begin(), panes.end(), [](const auto& a, const auto& b) {
        return ComparePStrings(a.first.GetPtr(), b.first.GetPtr()) < 0;
    });
    return panes;
}

bool QLRUserComptesBottomView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    // Only the button at the left opens the menu; a click on the rest of the bar is taken and
    // ignored.
    if (point.h >= kButtonWidth)
        return true;
    CPMenu menu;
    for (const auto& pane : PreferencePanes())
        menu.AppendItem(pane.first.GetPtr(), true, false, false);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    ChoosePreferencesItem(menu.DisplayPopUp(point, this, nullptr, subMenu, subItem));
    return true;
}

bool QLRUserComptesBottomView::GetHelpText(PanePoint, CPPString& text, PaneRect& area) {
    GetBounds(area);
    text = CPPString::FromStringList(kToolTips, kPreferencesTip);
    return true;
}

// Takes a menu item number, counted from 1, and rebuilds the sorted list to find its page. A
// number outside the list, such as 0 when nothing was chosen, does nothing.
void QLRUserComptesBottomView::ChoosePreferencesItem(std::int16_t item) {
    const auto panes = PreferencePanes();
    if (item < 1 || static_cast<std::size_t>(item) > panes.size())
        return;
    const std::int16_t page = panes[static_cast<std::size_t>(item - 1)].second;
    QLRUserPreferences& group = mModule.GetUserPreferences();
    // The page is also set in the group, before the dialog opens on it.
    group.SetPreferencesPage(static_cast<std::uint16_t>(page));
    GetWindowServices().OpenGroupPrefsDialog(&group, page);
}

// ---- The views together ----

void BuildUserComptesViews(QLRUserComptes& module, CPPaneContainer* container, const PaneRect& bounds) {
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // The list takes what the bar leaves, but at least 40. In an area too low for both, the bar
    // therefore starts below the list's 40 and runs past the bottom edge.
    const std::int32_t listHeight = std::max<std::int32_t>(height - QLRUserComptesBottomView::kHeight, 40);
    // The list comes first because the column menu is built on it. The pointers to the other two
    // views are not kept, as each view registers with the module.
    auto* list = new QLRUserComptesListView(module, container, 1, bounds.left, bounds.top, width, listHeight);
    new QLRUserComptesDisplayView(module, list, 2);
    new QLRUserComptesBottomView(module, false, container, 3, bounds.left, bounds.top + listHeight, width);
    // Done last, when the list is registered and the header can reach it through the module.
    module.GetHeader().ResetColumns();
}
