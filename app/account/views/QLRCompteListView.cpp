#include "app/account/views/QLRCompteListView.h"

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLROperationColumnTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "model/records/RecordText.h"
#include "platform/views/CocoaListViewController.h"

#include <algorithm>
#include <cmath>

namespace {

namespace column = compte_list_column;

constexpr std::int16_t kViewHelp = 403;
constexpr std::int16_t kListHelp = 31;
constexpr std::int16_t kDisplayHelp = 41;
constexpr std::int16_t kStatusLabels = 375;
constexpr std::int16_t kPrevuLabel = 29;
// Menu texts of the records that are not set.
constexpr std::int16_t kNotSetFeminine = 13;
constexpr std::int16_t kNotSetMasculine = 15;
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

constexpr unsigned char kViewReturnKey = 0x0D;
constexpr unsigned char kViewEnterKey = 0x03;
constexpr unsigned char kViewBackspaceKey = 0x08;
constexpr unsigned char kViewDeleteKey = 0x7F;

constexpr RGBColor kGroupFill{0xE4E4, 0xE9E9, 0xF2F2};
constexpr RGBColor kGroupText{0x2222, 0x2222, 0x4444};
constexpr RGBColor kSplitLineText{0x5555, 0x5555, 0x5555};

// What a group row of dates says, by date class (Mac Roman).
constexpr const char* kDateClassTexts[] = {
    "Sans date",
    "Ann\x8E" "es ant\x8Erieures",
    "L'ann\x8E" "e derni\x8Fre",
    "",
    "Plus t\x99t cette ann\x8E" "e",
    "Le mois dernier",
    "Plus t\x99t ce mois-ci",
    "Hier",
    "Aujourd'hui",
    "Demain",
    "Plus tard ce mois-ci",
    "Le mois prochain",
    "Plus tard cette ann\x8E" "e",
    "L'ann\x8E" "e prochaine",
    "Ann\x8E" "es suivantes",
};

void DateClassText(CPDate date, StringPtr text) {
    const std::uint8_t dateClass = GetDateClass(date);
    CPPString::FromCString(dateClass < std::size(kDateClassTexts) ? kDateClassTexts[dateClass] : "").CopyTo(text);
}

// A status as its mark: planned "?", committed "•", reconciled "√".
void StatusText(std::uint8_t status, StringPtr text) {
    static constexpr unsigned char kMarks[] = {'?', 0xA5, 0xC3};
    text[0] = 0;
    if (status < std::size(kMarks)) {
        text[0] = 1;
        text[1] = kMarks[status];
    }
}

void MonthText(std::uint16_t month, StringPtr text) {
    text[0] = 0;
    if (month >= 1 && month <= 12)
        GetMonthName(month, text);
}

template <std::size_t N>
void FieldText(const unsigned char (&field)[N], StringPtr text) {
    RecordText(field).CopyTo(text);
}

void NotSetText(bool feminine, StringPtr text) {
    if (!GetEnumerationText(feminine ? kNotSetFeminine : kNotSetMasculine, 1, text))
        text[0] = 0;
}

}  // namespace

// ---- The list ----------------------------------------------------------------------------------

QLRCompteListView::QLRCompteListView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, &list.GetHeader()),
      mCompte(compte),
      mList(&list) {
    list.SetListView(this);
    SetSingleSelection(false);
    SetLineSeparator(false);
    SetAlternatingRows(true);
}

QLRCompteListView::~QLRCompteListView() {
    if (mList != nullptr && mList->GetListView() == this)
        mList->SetListView(nullptr);
}

void QLRCompteListView::ListGone() {
    SetArray(nullptr);
    mList = nullptr;
    mPreparedLine = 0;
    // The table no longer reaches the header, which goes with the list.
    if (auto* controller = GetListController())
        controller->SetCPPane(nullptr);
}

void QLRCompteListView::OpenOn(CPBroadcastArray& rows) {
    mPreparedLine = 0;
    if (mList != nullptr) {
        QLRCompteListHeader& header = mList->GetHeader();
        header.LoadDefaultPresentation();
        header.ShowSort();
    }
    SetLineHeight(static_cast<std::int16_t>(GetFontSize() + 7));
    SetArray(&rows);
}

void QLRCompteListView::ListChanged() {
    mPreparedLine = 0;
    RedrawAll();
}

void QLRCompteListView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    if (mList != nullptr && mList->GetBottomView() != nullptr)
        mList->GetBottomView()->ListChanged();
}

CPListHeader* QLRCompteListView::GetHeader() {
    return mList != nullptr ? &mList->GetHeader() : nullptr;
}

void QLRCompteListView::RestoreDefaultColumns() {
    if (mList != nullptr)
        mList->GetHeader().RestoreDefaultPresentation();
}

void QLRCompteListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                        void* parameter) {
    mPreparedLine = 0;
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

std::int16_t QLRCompteListView::GetFontSize() {
    CPListHeader* header = GetHeader();
    return header != nullptr ? header->GetListFontSize(kDefaultFontSize) : kDefaultFontSize;
}

void QLRCompteListView::PrepareRow(std::int32_t line) {
    mPreparedLine = line;
    mHasOperation = false;
    mHasSplitLine = false;
    mRow = ListDataItem();
    if (mList == nullptr || line < 1 || static_cast<std::uint32_t>(line) > mList->CountRows())
        return;
    mList->GetRows().GetItem(static_cast<std::uint32_t>(line), mRow);
    const auto row = static_cast<std::uint32_t>(line);
    // A row whose operation has gone is drawn empty.
    mHasOperation = mList->ReadRowOperation(row, mOperation);
    if (mHasOperation && mRow.type == list_row_kind::kSplitLine)
        mHasSplitLine = mList->ReadRowSousOperation(row, mSplitLine);
}

void QLRCompteListView::BeginDrawLine(std::int32_t line) {
    PrepareRow(line);
}

void QLRCompteListView::DrawLineBackground(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    if (line != mPreparedLine)
        PrepareRow(line);
    if (mRow.type != list_row_kind::kGroup || !mHasOperation || mList == nullptr)
        return;
    // One text across the line, under the cells, which draw nothing of it.
    PrepareLineDrawing(env, line);
    if (!selected) {
        env->SetRGBColor(kGroupFill);
        env->FillRect(rect);
        env->SetRGBColor(kGroupText);
    } else {
        RGBColor color;
        env->GetHighlightTextColor(color);
        env->SetRGBColor(color);
    }
    Str255 text;
    GetGroupText(line, text);
    const int baseline = rect.bottom - (mTextVerticalOffset + (GetLineHeight() - env->GetFontAscent()) / 2);
    env->DrawText(static_cast<std::int16_t>(rect.left + kGroupTextInset), static_cast<std::int16_t>(baseline), text);
}

void QLRCompteListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    if (line != mPreparedLine)
        PrepareRow(line);
    CPListHeader* header = GetHeader();
    const std::int16_t font = header != nullptr ? header->GetListFont(0) : 0;
    const bool group = mRow.type == list_row_kind::kGroup;
    env->Reset();
    env->SetTextAttributes(font, GetFontSize(), group ? 1 : 0, 1);
    if (group) {
        env->SetRGBColor(kGroupText);
        return;
    }
    if (!mHasOperation || mList == nullptr || !env->IsColor())
        return;
    RGBColor color;
    Operation coloured = mOperation;
    // A split line by expense and income goes by its own sign.
    if (mHasSplitLine)
        coloured.montant = mSplitLine.montant;
    if (mList->GetOperationColor(coloured, color))
        env->SetRGBColor(color);
    else if (mRow.type != list_row_kind::kOperation)
        env->SetRGBColor(kSplitLineText);
}

bool QLRCompteListView::GetAmountText(std::int16_t columnId, double amount, StringPtr text) {
    // The amount with its VAT is the amount itself.
    return GetSignedAmountColumnText(columnId == column::kMontantTtc ? column::kMontant : columnId, amount,
                                     [this](double value, StringPtr out) { mList->FormatAmount(value, out); }, text);
}

void QLRCompteListView::GetOperationText(std::int16_t columnId, StringPtr text) {
    const Operation& op = mOperation;
    text[0] = 0;
    // The list's amounts are in its own currency.
    const double amount = mList->ConvertFromAccount(mCompte, op.montant);
    if (GetAmountText(columnId, amount, text))
        return;
    const auto converted = [this](double value, StringPtr out) {
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, value), out);
    };
    if (GetOperationColumnText(mCompte, op, columnId, converted, text))
        return;
    switch (columnId) {
    case column::kQuantite:
        if (op.isATitre != 0) {
            DoubleToPString(text, 4, false, op.quantity);
            StripTrailingZeros(text);
        }
        break;
    case column::kMontantDevise:
        // The amount as entered when it was entered in the list's currency.
        mList->FormatAmount(op.deviseOrigine != 0 && op.deviseOrigine == mList->GetDevise() ? op.montantOrigine
                                                                                               : amount,
                            text);
        break;
    case column::kStatus:
        StatusText(op.status, text);
        break;
    case column::kAffectation:
        GetLinkedRecordName(mCompte.GetAffectations(), op.affectation, text);
        break;
    case column::kSolde: {
        double balance = 0;
        if (mList->GetRunningBalance(static_cast<std::uint32_t>(mPreparedLine), balance))
            mList->FormatAmount(balance, text);
        break;
    }
    default:
        break;
    }
}

void QLRCompteListView::GetSplitLineText(std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    double amount = 0;
    if (!mList->GetRowAmount(static_cast<std::uint32_t>(mPreparedLine), amount))
        return;
    if (GetAmountText(columnId, amount, text))
        return;
    // The remainder row shows its amount alone.
    if (!mHasSplitLine)
        return;
    const SousOperation& split = mSplitLine;
    switch (columnId) {
    case column::kLibelle:
        FieldText(split.libelle, text);
        break;
    case column::kCategorie:
        GetLinkedRecordName(mCompte.GetCategories(), split.categorie, text);
        break;
    case column::kMois:
        MonthText(split.mois, text);
        break;
    case column::kTauxTva:
        GetLinkedRecordName(mCompte.GetTauxTVA(), split.tva, text);
        break;
    case column::kMontantTva:
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, split.montantTva), text);
        break;
    case column::kMontantHt:
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, split.montant - split.montantTva), text);
        break;
    case column::kTiers:
        GetLinkedRecordName(mCompte.GetTiers(), split.tiers, text);
        break;
    case column::kAffaire:
        GetLinkedRecordName(mCompte.GetAffaires(), split.affaire, text);
        break;
    case column::kAffectation:
        GetLinkedRecordName(mCompte.GetAffectations(), split.affectation, text);
        break;
    default:
        break;
    }
}

void QLRCompteListView::GetGroupText(std::int32_t line, StringPtr text) {
    if (line != mPreparedLine)
        PrepareRow(line);
    text[0] = 0;
    if (mRow.type != list_row_kind::kGroup || !mHasOperation || mList == nullptr)
        return;
    const Operation& op = mOperation;
    const std::uint8_t kind = mList->GetListPrefs().classement1;
    auto name = [&](CPResourceSet* set, std::uint16_t id, bool feminine) {
        GetLinkedRecordName(set, id, text);
        if (text[0] == 0)
            NotSetText(feminine, text);
    };
    switch (kind) {
    case list_group_kind::kDate:
        DateClassText(op.date, text);
        break;
    case list_group_kind::kDatePointe:
        DateClassText(op.GetPointageDate(), text);
        break;
    case list_group_kind::kCreation:
        DateClassText(op.header.creation, text);
        break;
    case list_group_kind::kModification:
        DateClassText(op.header.modification, text);
        break;
    case list_group_kind::kNoCheque:
        FieldText(op.noCheque, text);
        break;
    case list_group_kind::kReleve:
        FieldText(op.releve, text);
        break;
    case list_group_kind::kCategorie:
        name(mCompte.GetCategories(), op.categorie, true);
        break;
    case list_group_kind::kMode:
        name(mCompte.GetModes(), op.mode, false);
        break;
    case list_group_kind::kTva:
        name(mCompte.GetTauxTVA(), op.tva, false);
        break;
    case list_group_kind::kVirement:
        name(mCompte.GetDestinations(), op.virementId, false);
        break;
    case list_group_kind::kTiers:
        name(mCompte.GetTiers(), op.tiers, false);
        break;
    case list_group_kind::kAffaire:
        name(mCompte.GetAffaires(), op.affaire, true);
        break;
    case list_group_kind::kAffectation:
        name(mCompte.GetAffectations(), op.affectation, true);
        break;
    case list_group_kind::kTitre:
        name(mCompte.GetTitres(), op.titre, false);
        break;
    case list_group_kind::kMois: {
        MonthText(op.mois, text);
        Str255 year;
        NumToPString(YearOfAttributionMonth(op.mois, op.date), year);
        const CPPString joined = CPPString::Concat(CPPString::Concat(text, CPPString::FromCString(" ")), year);
        joined.CopyTo(text);
        break;
    }
    case list_group_kind::kStatus:
        if (op.status <= 2)
            CPPString::FromStringList(kStatusLabels, static_cast<std::int16_t>(kPrevuLabel + op.status)).CopyTo(text);
        break;
    case list_group_kind::kDeviseOrigine:
        if (op.deviseOrigine != 0)
            CPPString::FromFourCharCode(op.deviseOrigine).CopyTo(text);
        break;
    default:
        break;
    }
}

void QLRCompteListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    if (line != mPreparedLine)
        PrepareRow(line);
    text[0] = 0;
    if (!mHasOperation || mList == nullptr)
        return;
    switch (mRow.type) {
    case list_row_kind::kOperation:
        GetOperationText(columnId, text);
        break;
    case list_row_kind::kSplitLine:
    case list_row_kind::kSplitLineOfOperation:
        GetSplitLineText(columnId, text);
        break;
    case list_row_kind::kGroup:
        // The group's value runs across the line (DrawCell); exported in the label's column.
        if (columnId == column::kLibelle)
            GetGroupText(line, text);
        break;
    default:
        break;
    }
}

void QLRCompteListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                 std::uint16_t style, bool selected) {
    if (line != mPreparedLine)
        PrepareRow(line);
    if (!mHasOperation || mList == nullptr)
        return;
    // A group row is drawn whole with its line's background.
    if (mRow.type == list_row_kind::kGroup)
        return;
    if (columnId == column::kDisclosure) {
        const auto row = static_cast<std::uint32_t>(line);
        if (mRow.type == list_row_kind::kOperation && mList->CanExpand(row)) {
            const int size = std::min<int>(rect.right - rect.left, rect.bottom - rect.top);
            const auto top = static_cast<std::int16_t>(rect.top + (rect.bottom - rect.top - size) / 2);
            const Rect box{top, rect.left, static_cast<std::int16_t>(top + size),
                           static_cast<std::int16_t>(rect.left + size)};
            env->DrawDisclosureTriangle(box, 0, mList->IsExpanded(row));
        }
        return;
    }
    Rect cell = rect;
    if (mRow.type != list_row_kind::kOperation && columnId == column::kLibelle)
        cell.left = static_cast<std::int16_t>(std::min<int>(cell.right, cell.left + kSplitLineIndent));
    CPListWithHeaderView::DrawCell(env, line, columnId, cell, style, selected);
}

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
    list.SetDisplayView(this);
}

QLRCompteListDisplayView::~QLRCompteListDisplayView() {
    if (mList != nullptr && mList->GetDisplayView() == this)
        mList->SetDisplayView(nullptr);
}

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
    menu.AddSeparator(false);
    Str255 title{};
    menu.AddSubMenu(GetListString(kMenuTitles, kFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kMenuTitles, kSizeTitle, title), true, mSizesMenu.get());
    QLRUserPreferences* group = mList->GetGroup();
    BuildResourceChoiceMenu(menu, mCompte.GetListColumnsSet(), group != nullptr ? group->GetListColumnsSet() : nullptr);
}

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
        Str255 name{};
        GetFontName(header.GetListFont(0), name);
        std::int16_t size = header.GetListFontSize(kDefaultFontSize);
        if (!ChooseTextFontOrSize(*mFontsMenu, *mSizesMenu, subMenu, subItem, name, size))
            return;
        header.SetListFont(name, size);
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
