/*
 * Shows the documents of a QLRUserFactures module as rows under a column header, and turns clicks,
 * keys, menus, drags and printing on them into commands or text. Rows count from 1 here while the
 * base list counts lines from 0, so most crossings add or take away 1. Drawing goes through mRow,
 * a cache of one row's header, texts and colours: PrepareRow fills it, and setting mRow.line to 0
 * throws it away. Printing borrows the same column header as the screen, so widths are changed for
 * the length of one drawing and then given back. The module must call ModuleGoing before it
 * disappears, because the view keeps a reference to it.
 */
#include "app/business/sales/QLRUserFacturesView.h"

#include "app/account/views/QLRGroupListLook.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/context/QLRContainerServices.h"
#include "model/context/QLRSmallNoteHandler.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

namespace fcol = qlr_factures_column;
namespace fcmd = qlr_factures_command;

constexpr std::int16_t kEtatTexts = 606;
constexpr std::int16_t kContextTexts = 639;
// Amounts are doubles, so equality is tested within this margin: a solde of 0.00005 counts as
// zero, one of 0.01 does not.
constexpr double kViewSettledLimit = 0.0001;
constexpr OSType kViewTextType = FourCC("TEXT");
constexpr OSType kAccountFileType = FourCC("CPT3");
// Owner type under which GetNoteHelp asks the group for a document's note, together with the
// document's id.
constexpr OSType kFactureNoteOwner = FourCC("fact");
constexpr std::uint16_t kOptionModifier = 2048;

bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) < kViewSettledLimit;
}

// The text is emptied first, so a null set, an id of 0 or an id the set no longer has gives an
// empty cell and not the previous content of the buffer.
void SetName(CPResourceSet* set, std::uint16_t id, StringPtr text) {
    text[0] = 0;
    if (set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)))
        set->GetName(static_cast<std::int16_t>(id), text);
}

// The number that goes with the document's current etat. The result can be null, which both
// callers test before reading it.
ConstStringPtr OwnNumber(const FactureHeader& header) {
    return QLRUserFacturesCommands::NumberOfKind(header, header.etat);
}

}  // namespace

QLRUserFacturesView::QLRUserFacturesView(QLRUserFactures& module, CPPaneContainer* parent, std::uint32_t id,
                                         std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    : CPListWithHeaderView(nullptr, parent, id, left, top, width, height, pane_resize::kWidth | pane_resize::kHeight,
                           &FacturesCommandsOf(module).GetHeader()),
      mModule(module),
      mGroup(module.GetUserPreferences()) {
    // The view makes itself known to the commands and to the module; the destructor withdraws both
    // links. GetHeader also relies on the commands, which hold the column header given to the base
    // class above.
    FacturesCommandsOf(module).SetView(this);
    module.SetViewLink(this);
    SetSingleSelection(false);
    SetShowsFocusRing(false);
    // Documents are dragged out as text; the rows themselves keep the list's sort.
    SetCanDrag(true);
    ShowGroupListLook(*this, mGroup);
    mGroup.AddListener(this);
    module.AddListener(this);
    if (QLRContainerServices* container = mGroup.GetApplication())
        container->GetContainerBroadcaster().AddListener(this, true);
    // The base class was built with a null array, so the list has no rows until this point. The
    // array stays the module's own, which is why ModuleGoing has to detach it.
    SetArray(&module.GetRows());
    // The row height follows the font: a size of 9 gives rows of 14.
    SetLineHeight(static_cast<std::int16_t>(module.GetListFontSize() + 5));
}

QLRUserFacturesView::~QLRUserFacturesView() {
    // Once ModuleGoing has run, mModule refers to an object that may be destroyed: nothing below
    // may touch it.
    if (mModuleGone)
        return;
    // Another view may have taken this one's place in the meantime; its link is left alone, and
    // the same goes for the module's link below.
    if (QLRUserFacturesCommands* commands = GetFacturesCommands(mModule); commands != nullptr &&
                                                                          commands->GetView() == this)
        commands->SetView(nullptr);
    if (mModule.GetViewLink() == this)
        mModule.SetViewLink(nullptr);
}

// To be called while the module still exists. It detaches the module's row array and marks the
// view so that its destructor leaves the module alone. Row 0 does not exist, so a cached line of 0
// matches no row.
void QLRUserFacturesView::ModuleGoing() {
    mRow.line = 0;
    SetArray(nullptr);
    mModuleGone = true;
}

// The header belongs to the module's commands and not to the view, so a width changed here is
// changed for whoever else reads that header.
CPListHeader* QLRUserFacturesView::GetHeader() {
    return &FacturesCommandsOf(mModule).GetHeader();
}

// ---- Rows -------------------------------------------------------------------------------------

bool QLRUserFacturesView::GetRowDocument(std::int32_t row, FacturesDataItem& item, FactureHeader& header) {
    // Rows run from 1 to CountRows(); anything else returns false and leaves item and header
    // untouched. The item's type is not tested here, so callers that want documents alone must
    // look at item.type themselves.
    if (row < 1 || static_cast<std::uint32_t>(row) > mModule.CountRows())
        return false;
    mModule.GetRow(static_cast<std::uint32_t>(row), item);
    // A document that cannot be read must not stop the drawing of the list: its row gets a blank
    // header and still counts as found, so the result is true.
    try {
        mGroup.ReadFactureHeader(item.id, header);
    } catch (...) {
        header = FactureHeader();
    }
    return true;
}

bool QLRUserFacturesView::GetRowTotalTTC(std::int32_t row, double& total) {
    FacturesDataItem item;
    FactureHeader header;
    if (!GetRowDocument(row, item, header))
        return false;
    total = header.total_ttc;
    return true;
}

bool QLRUserFacturesView::GetRowAmounts(std::int32_t row, double* ht, double* tva, double* ttc) {
    FacturesDataItem item;
    FactureHeader header;
    if (!GetRowDocument(row, item, header))
        return false;
    // A group row answers true with three zeros, so a caller adding up rows can include it without
    // changing the sum. Rows that are neither group nor document answer false. The amounts are
    // handed over as stored, without the currency conversion that the cells apply.
    if (item.type == FacturesDataItem::kGroup)
        header.total_ht = header.total_tva = header.total_ttc = 0.0;
    else if (item.type != FacturesDataItem::kDocument)
        return false;
    if (ht != nullptr)
        *ht = header.total_ht;
    if (tva != nullptr)
        *tva = header.total_tva;
    if (ttc != nullptr)
        *ttc = header.total_ttc;
    return true;
}

// ---- Cells ------------------------------------------------------------------------------------

void QLRUserFacturesView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    // Reads the document again at each call and bypasses mRow, so asking for the text of another
    // row does not disturb the row being drawn.
    text[0] = 0;
    FacturesDataItem item;
    FactureHeader header;
    if (GetRowDocument(line, item, header))
        GetHeaderCellText(header, columnId, text);
}

// Refills the cache even when the line is the one already held, whereas DrawCell and
// PrepareLineDrawing refill it only for a different line. This is what makes a row read its
// document afresh when its drawing begins.
void QLRUserFacturesView::BeginDrawLine(std::int32_t line) {
    PrepareRow(line);
}

// Everything that depends on the row is dropped together: both colours, the cell texts and the
// header. The line is recorded even if no document is found, so the cells that follow do not
// repeat the search; they test hasDocument instead.
void QLRUserFacturesView::PrepareRow(std::int32_t line) {
    mRow.line = line;
    mRow.hasColor[0] = mRow.hasColor[1] = false;
    mRow.cells.Forget();
    FacturesDataItem item;
    mRow.hasDocument = GetRowDocument(line, item, mRow.header);
}

RGBColor QLRUserFacturesView::GetPreparedRowColor(bool relief) {
    const int kind = relief ? 1 : 0;
    // The plain and the relief colour are kept apart, each worked out at its first request for the
    // row, since finding one can mean a lookup in the group's sets.
    if (!mRow.hasColor[kind]) {
        mRow.color[kind] = GetRowColor(mRow.header, relief);
        mRow.hasColor[kind] = true;
    }
    return mRow.color[kind];
}

void QLRUserFacturesView::GetHeaderCellText(const FactureHeader& h, std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    // Amounts are held in the group's main currency. They are converted only when the module shows
    // another one; a devise of 0 means no choice was made and leaves the value as it is. Only the
    // lambda's own copy changes, never the header.
    const auto amount = [&](double value) {
        const OSType devise = mModule.GetDevise();
        if (devise != 0 && devise != mGroup.GetMainDevise())
            value = mGroup.ConvertFromMainDevise(devise, value);
        DoubleToPString(text, mGroup.GetDecimales(), mGroup.GetMilliers(), value);
    };
    // 255 is the longest text a Pascal string can hold, its length being one byte.
    const auto copy = [&](ConstStringPtr field) { CopyPString(text, field, 255); };
    switch (columnId) {
    case fcol::kDate:
        // This column follows the etat and shows the date that goes with it; cases 7, 9 and 11
        // show each of the three dates whatever the etat. A document in none of the three passes
        // date 0.
        DateToPString(h.etat == FactureHeader::kFacture        ? h.date
                      : h.etat == FactureHeader::kBonLivraison ? h.date_bl
                      : h.etat == FactureHeader::kDevis        ? h.date_devis
                                                               : 0,
                      text);
        return;
    case fcol::kNumero:
        if (ConstStringPtr number = OwnNumber(h))
            copy(number);
        return;
    case fcol::kLibelle: copy(h.libelle); return;
    case fcol::kClient: SetName(mGroup.GetTiersSet(), h.client, text); return;
    case fcol::kReference: copy(h.reference); return;
    case fcol::kEtat: {
        // Index in the kEtatTexts list, 0 meaning no text. For a kDevis document, etatDevis
        // decides: 2 gives entry 9, 3 gives entry 10, and any other value gives entry 8.
        std::int16_t index = 0;
        if (h.etat == FactureHeader::kFacture)
            index = 12;
        else if (h.etat == FactureHeader::kBonLivraison)
            index = 11;
        else if (h.etat == FactureHeader::kDevis)
            index = h.etatDevis == 2 ? 9 : h.etatDevis == 3 ? 10 : 8;
        if (index != 0)
            CPPString::FromStringList(kEtatTexts, index).CopyTo(text);
        return;
    }
    case 7: DateToPString(h.date_devis, text); return;
    case 8: copy(h.no_devis); return;
    case 9: DateToPString(h.date_bl, text); return;
    case 10: copy(h.no_bl); return;
    case 11: DateToPString(h.date, text); return;
    case 12: copy(h.numero); return;
    case 13: DateToPString(h.header.creation, text); return;
    case 14: DateToPString(h.header.modification, text); return;
    case fcol::kEcheance: DateToPString(h.echeance, text); return;
    case fcol::kSolde: amount(h.solde); return;
    case fcol::kTotalHT: amount(h.total_ht); return;
    case fcol::kTotalTVA: amount(h.total_tva); return;
    case fcol::kTotalTTC: amount(h.total_ttc); return;
    case fcol::kSoldee:
        // The letter compares solde with zero, then with the total. For a total of 120, a solde of
        // 0 gives O, 120 gives N and 50 gives P. The order counts: a document whose total is zero
        // meets both tests and must come out as O. CellPicture follows the same order.
        if (h.etat == FactureHeader::kFacture)
            CPPString::FromCString(NearlyEqual(h.solde, 0.0)           ? "O"
                                   : NearlyEqual(h.solde, h.total_ttc) ? "N"
                                                                       : "P")
                .CopyTo(text);
        return;
    case 18: NumToPString(h.relances, text); return;
    // The latest date that is filled in wins: relance3, then relance2, then relance1. With none,
    // the 0 of relance1 is passed on.
    case 19: DateToPString(h.relance3 != 0 ? h.relance3 : h.relance2 != 0 ? h.relance2 : h.relance1, text); return;
    case 20: SetName(mGroup.GetModesSet(), h.mode, text); return;
    case 21:
        // Both the account and the operation are needed: a document that names an account but has
        // no entry there leaves the cell empty.
        if (h.compte != 0 && h.operation != 0) {
            // An entry is named by its account's file: the column reads the account's name.
            SetName(mGroup.GetComptesSet(), h.compte, text);
            WithoutCptExtension(text).CopyTo(text);
        }
        return;
    case 22: GetMonthName(h.mois, text); return;
    case fcol::kAffaire: SetName(mGroup.GetAffairesSet(), h.affaire, text); return;
    case fcol::kNote:
        if (h.note != 0)
            CPPString::FromCString("N").CopyTo(text);
        return;
    case fcol::kPieceJointe:
        if (h.pj != 0)
            CPPString::FromCString("P").CopyTo(text);
        return;
    case fcol::kAffectation: SetName(mGroup.GetAffectationsSet(), h.affectation, text); return;
    case fcol::kDocument:
        // The text asks whether the file is there, while the picture drawn in this column depends
        // on the number alone.
        if (QLRUserFacturesCommands::HasDocumentFile(mGroup, h, true))
            CPPString::FromCString("D").CopyTo(text);
        return;
    default:
        return;
    }
}

// Null means that nothing is drawn in the cell. The columns handled here must match DrawCell's
// pictureColumn test: a column added to one alone would either show its letter or stay blank.
const char* QLRUserFacturesView::CellPicture(std::int16_t columnId, const FactureHeader& header) {
    switch (columnId) {
    case fcol::kSoldee:
        if (header.etat != FactureHeader::kFacture)
            return nullptr;
        return NearlyEqual(header.solde, 0.0)                  ? "smallpicture_solde.tiff"
               : NearlyEqual(header.solde, header.total_ttc) ? "smallpicture_passolde.tiff"
                                                             : "smallpicture_acompte.tiff";
    case fcol::kNote:
        return header.note != 0 ? "smallpicture_note.tiff" : nullptr;
    case fcol::kPieceJointe:
        return header.pj != 0 ? "smallpicture_pj.tiff" : nullptr;
    case fcol::kDocument: {
        // Having a number is enough for the picture, so drawing the list does not look for a file
        // for each row.
        ConstStringPtr number = OwnNumber(header);
        return number != nullptr && number[0] != 0 ? "smallpicture_doc.tiff" : nullptr;
    }
    default:
        return nullptr;
    }
}

void QLRUserFacturesView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                   std::uint16_t style, bool selected) {
    if (env == nullptr)
        return;
    const bool pictureColumn = columnId == fcol::kSoldee || columnId == fcol::kNote ||
                               columnId == fcol::kPieceJointe || columnId == fcol::kDocument;
    // The cells of a row normally find it prepared already; this covers a cell drawn for a line
    // other than the cached one.
    if (line != mRow.line)
        PrepareRow(line);
    if (!pictureColumn) {
        // The text and its width are taken from the row's cells, which PrepareRow empties. A row
        // without a document supplies no text but still goes through DrawCellText.
        CPListRowCells::Cell& cell = mRow.cells.Get(columnId, [&](StringPtr text) {
            if (mRow.hasDocument)
                GetHeaderCellText(mRow.header, columnId, text);
        });
        DrawCellText(env, cell.text, cell.width, rect, style, selected);
        return;
    }
    if (!mRow.hasDocument)
        return;
    const char* picture = CellPicture(columnId, mRow.header);
    if (picture == nullptr)
        return;
    // A square as high as the cell, centred on it.
    const auto size = static_cast<std::int16_t>(std::min<std::int32_t>(rect.bottom - rect.top, 12));
    // The size is capped at 12. In a cell 40 wide and 15 high placed at 0, 0, the picture is 12 on
    // each side, with left at 20 - 6 = 14 and top at 7 - 6 = 1.
    const auto left = static_cast<std::int16_t>((rect.left + rect.right) / 2 - size / 2);
    const auto top = static_cast<std::int16_t>((rect.top + rect.bottom) / 2 - size / 2);
    env->DrawImageFile(CPPString::FromCString(picture).GetPtr(),
                       Rect{top, left, static_cast<std::int16_t>(top + size), static_cast<std::int16_t>(left + size)});
}

// Black is the answer without relief, for a colorMode that has no case below, and whenever the
// colour looked for is missing.
RGBColor QLRUserFacturesView::GetRowColor(const FactureHeader& header, bool relief) {
    RGBColor color{0, 0, 0};
    if (!relief)
        return color;
    // The lookup writes into a separate variable, so a failed one leaves black in place.
    // recordColor below does the same for the colour of a record, and also accepts a null set or
    // an id of 0.
    const auto groupColor = [&](std::int16_t index) {
        RGBColor found{0, 0, 0};
        if (mGroup.GetColor(index, found, nullptr))
            color = found;
    };
    const auto recordColor = [&](CPResourceSet* set, std::uint16_t id) {
        RGBColor found{0, 0, 0};
        if (set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)) &&
            set->GetRecordColor(static_cast<std::int16_t>(id), found))
            color = found;
    };
    switch (mModule.GetFacturesPrefs().colorMode) {
    case 0: groupColor(0); break;
    // A total of exactly zero takes the colour of positive totals, index 2; only a negative one
    // takes index 1.
    case 1: groupColor(header.total_ttc >= 0.0 ? 2 : 1); break;
    case 4: recordColor(mGroup.GetModesSet(), header.mode); break;
    case 5:
        groupColor(header.etat == FactureHeader::kFacture        ? 5
                   : header.etat == FactureHeader::kBonLivraison ? 4
                                                                 : 3);
        break;
    case 6: recordColor(mGroup.GetTiersSet(), header.client); break;
    case 7: recordColor(mGroup.GetAffairesSet(), header.affaire); break;
    case 8: recordColor(mGroup.GetAffectationsSet(), header.affectation); break;
    default: break;
    }
    return color;
}

// The base class goes first, so the colour, font, size and style set afterwards are the ones the
// cells are drawn with.
void QLRUserFacturesView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) {
    CPListWithHeaderView::PrepareLineDrawing(env, line);
    if (env == nullptr)
        return;
    if (line != mRow.line)
        PrepareRow(line);
    if (mRow.hasDocument)
        env->SetRGBColor(GetPreparedRowColor(CanDrawRelief(env)));
    env->SetTextFont(static_cast<std::int16_t>(mModule.GetListFont()));
    // mPrintSize is other than 0 only inside WithPageColumns, where the text may have to be
    // smaller than on screen for the columns to fit the page.
    env->SetTextSize(mPrintSize != 0 ? mPrintSize : static_cast<std::int16_t>(mModule.GetListFontSize()));
    env->SetTextStyle(0);
}

// ---- Clicks and menus -------------------------------------------------------------------------

std::int32_t QLRUserFacturesView::DoubleClickCommand(std::int16_t columnId, std::uint16_t modifiers) {
    switch (columnId) {
    case fcol::kNote: return fcmd::kShowNote;
    case fcol::kDocument: return fcmd::kOpenDocument;
    case fcol::kPieceJointe: return (modifiers & kOptionModifier) != 0 ? fcmd::kShowEnclosure : fcmd::kOpenEnclosure;
    default: return fcmd::kEdit;
    }
}

bool QLRUserFacturesView::AcceptsCellEdit(std::int32_t, std::int16_t columnId, Point, bool doubleClick,
                                          std::uint16_t modifiers) {
    // A double click is used up here by running the column's command, and the false result keeps
    // the cell from being edited as well. Any other click is accepted.
    if (doubleClick)
        mModule.ProcessCommandIfEnabled(DoubleClickCommand(columnId, modifiers));
    return !doubleClick;
}

// Fills the menu and, in step with it, one command per menu item, separators included as 0. The
// two must keep the same length, because the chosen item's position is looked up in commands. If
// the first group's three commands are all enabled, they are items 1 to 3, the separator is item
// 4, and kGenerateOperation, if enabled, is item 5, found at commands[4].
void QLRUserFacturesView::BuildContextMenu(CPMenu& menu, std::vector<std::int32_t>& commands) {
    commands.clear();
    const std::vector<std::vector<std::int32_t>> groups = {
        {fcmd::kEdit, fcmd::kDuplicate, fcmd::kHide}, {fcmd::kGenerateOperation}, {fcmd::kSendByEmail},
        {fcmd::kCopy, fcmd::kExport}, {6105, 6106, 6107, 6108}, {6109, 6110, 6111, 6112}};
    for (const auto& group : groups) {
        for (const std::int32_t command : group) {
            bool enabled = false;
            bool marked = false;
            // A command the module does not recognise or has disabled is left out of the menu
            // altogether, not shown greyed. Neither the menu nor the vector gets an entry, so they
            // stay in step.
            if (!mModule.ValidateCommand(command, enabled, marked) || !enabled)
                continue;
            Str255 text;
            QLRUserFacturesCommands::GetCommandText(command, text);
            menu.AppendItem(text, true, marked, false);
            commands.push_back(command);
        }
        // Added even when the whole group was left out; the 0 pushed next to it holds its place in
        // commands.
        menu.AddSeparator(false);
        commands.push_back(0);
    }
    // The notes' and enclosures' entries are always there: the module refuses them without a
    // selection.
    const std::pair<std::int16_t, std::int32_t> fixed[] = {
        {11, fcmd::kShowNote}, {12, fcmd::kRemoveNote}, {0, 0},
        {13, fcmd::kSetEnclosure}, {14, fcmd::kShowEnclosure}, {15, fcmd::kOpenEnclosure}, {16, fcmd::kRemoveEnclosure}};
    // The pair with index 0 is the separator; its command is 0 too, so the single push_back below
    // serves both kinds of item.
    for (const auto& [index, command] : fixed) {
        if (index == 0) {
            menu.AddSeparator(false);
        } else {
            menu.AppendItem(CPPString::FromStringList(kContextTexts, index).GetPtr(), true, false, false);
        }
        commands.push_back(command);
    }
}

void QLRUserFacturesView::HandleCellContextClick(std::int32_t, std::int16_t, Point point) {
    if (!IsActive())
        return;
    CPMenu menu;
    std::vector<std::int32_t> commands;
    BuildContextMenu(menu, commands);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t chosen = menu.DisplayPopUp(PanePoint{point.v, point.h}, this, nullptr, subMenu, subItem);
    // The choice counts from 1. Anything outside the vector, and the 0 of a separator, runs no
    // command.
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= commands.size() && commands[chosen - 1] != 0)
        mModule.ProcessCommandIfEnabled(commands[static_cast<std::size_t>(chosen - 1)]);
}

bool QLRUserFacturesView::GetNoteHelp(std::int32_t line, std::int16_t columnId, CPPString& text) {
    FacturesDataItem item;
    FactureHeader header;
    // The note shows as help over the client column, not over the note column. The cheap column
    // test comes first, so hovering over another column does not read the document.
    if (columnId != fcol::kClient || !GetRowDocument(line, item, header) || item.type != FacturesDataItem::kDocument ||
        header.note == 0)
        return false;
    CPText note;
    QLRSmallNoteInfos window;
    if (!mGroup.GetNote(kFactureNoteOwner, item.id, 0, note, window))
        return false;
    // A Str255 limits the help to the first 255 characters at most; a longer note has to be opened
    // to be read whole.
    Str255 shown;
    note.GetPString(shown);
    text = CPPString::FromPString(shown);
    return true;
}

bool QLRUserFacturesView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    std::int32_t line = 0;
    const Point where{static_cast<std::int16_t>(point.v), static_cast<std::int16_t>(point.h)};
    if (FindLineAtPoint(where, line)) {
        CPListHeader* header = GetHeader();
        const std::int16_t index = header->FindColumnAtPosition(static_cast<std::int16_t>(point.h));
        // FindLineAtPoint counts from 0 and GetNoteHelp from 1, hence the + 1. GetLineRect below
        // takes the line as it was found.
        if (GetNoteHelp(line + 1, header->GetColumnID(index), text)) {
            Rect row;
            GetLineRect(line, row);
            // The area is the one cell: the row's height, from the left edge of this column to the
            // left edge of the next.
            area = PaneRect{row.top, header->GetColumnLeft(index), row.bottom,
                            header->GetColumnLeft(static_cast<std::int16_t>(index + 1))};
            return true;
        }
    }
    return CPListWithHeaderView::GetHelpText(point, text, area);
}

// ---- Drag and drop ----------------------------------------------------------------------------

void QLRUserFacturesView::WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) {
    QLRFactureDataStructure descriptor(&mGroup);
    CPImExStructure fields(&descriptor, false);
    // Records come out in the order of lines. These count from 0, so 1 is added for
    // GetRowDocument; group rows and rows that no longer exist are skipped.
    for (std::uint32_t n = 1; n <= lines.GetCount(); ++n) {
        long line = 0;
        lines.GetItem(n, line);
        FacturesDataItem item;
        FactureHeader header;
        if (!GetRowDocument(static_cast<std::int32_t>(line + 1), item, header) ||
            item.type != FacturesDataItem::kDocument)
            continue;
        Facture facture;
        mGroup.ReadFacture(item.id, facture);
        // The records of the lines follow their document's record at once, the order in which the
        // import reads them back. They are written only if exporting the document returned true,
        // since without its record they would belong to nothing.
        if (mGroup.ExportFactureFields(facture, fields, stream))
            for (std::uint32_t l = 1; l <= facture.CountLignes(); ++l)
                mGroup.ExportLigneFactureFields(facture.GetLigne(l), fields, stream);
    }
}

void QLRUserFacturesView::MoveLinesTo(const CPLineArray& lines, std::int32_t target) {
    if (AcceptsOwnDrops())
        CPListWithHeaderView::MoveLinesTo(lines, target);
}

bool QLRUserFacturesView::AcceptsDrag(CPDragRef drag, CPDragItemRef item) {
    // The lock refuses everything, including what the base class would accept.
    if (mDropLock)
        return false;
    std::uint32_t size = 0;
    if (GetFlavorDataSize(drag, item, kViewTextType, size))
        return true;
    OSType creator = 0;
    OSType type = 0;
    if (FindFileFlavor(drag, item, creator, type) && (type == kViewTextType || type == kAccountFileType))
        return true;
    return CPListWithHeaderView::AcceptsDrag(drag, item);
}

bool QLRUserFacturesView::AcceptsDrop(CPDragRef drag, CPDragItemRef item) {
    // A drag that started in this list counts as handled. Without this test its own text would be
    // read below and the dragged documents would be added again as new ones.
    if (CPListWithHeaderView::AcceptsDrop(drag, item) || IsDragFromSelf(drag, item))
        return true;
    QLRUserFacturesCommands* commands = GetFacturesCommands(mModule);
    if (commands == nullptr)
        return false;
    CPHandleStream text(true, true);
    // Text carried by the drag is preferred to a file; an empty text does not count and lets the
    // file be tried.
    if (ReadFlavorToStream(drag, item, kViewTextType, text) && text.GetSize() != 0) {
        commands->PostDropText(platform::HandleData(text.GetHandle()), text.GetSize());
        return true;
    }
    CPFileSpec file;
    // Only a TEXT file is imported. Any other, an account file included, gives false here although
    // AcceptsDrag lets it over the list.
    if (!GetDroppedFile(drag, item, file) || GetDroppedFileType(file) != kViewTextType)
        return false;
    commands->PostImportFile(file);
    return true;
}

// ---- Keys, selection, messages ----------------------------------------------------------------

bool QLRUserFacturesView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    // These keys act on documents and go to the module without passing through the list. 0x7F is
    // handed on as 8, so both deleting keys do the same thing.
    if (key == 13 || key == 3 || key == 8 || key == 0x7F)
        return mModule.HandleListEvent(key == 0x7F ? 8 : key, modifiers);
    const bool handled = CPListWithHeaderView::HandleKey(key, modifiers);
    // With these keys the base class can move the selection by itself, so the module has to be
    // told. A key the list did not handle changes nothing and is not reported.
    if (handled && (key == 1 || key == 4 || key == 11 || key == 12 || key == 30 || key == 31))
        mModule.SelectionChanged();
    return handled;
}

void QLRUserFacturesView::CommandStatusChanged() {
    CPListWithHeaderView::CommandStatusChanged();
    mModule.CommandStatusChanged();
}

void QLRUserFacturesView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                          void* parameter) {
    // Any message may mean that a document, a colour or a preference has changed, so the cached
    // row is given up at once; the cost is one more reading at the next drawing.
    mRow.line = 0;
    // Only the group whose look is being followed counts here; messages from another group fail
    // this comparison. When the followed group closes, the view falls back on its own, so
    // mLookGroup does not go on pointing at a closed group.
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mLookGroup)) {
        if (number == qlr_user_message::kClosing)
            mLookGroup = &mGroup;
        else
            FollowGroupListLook(*this, number, parameter);
    } else if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kGroupOpened && parameter != nullptr) {
        // The list takes the look of the group that is now open, and follows it.
        mLookGroup = static_cast<QLRUserPreferences*>(parameter);
        mLookGroup->AddListener(this, true);
        ShowGroupListLook(*this, *mLookGroup);
        // This is the one message that is not passed on to the base class.
        return;
    } else if ((kind == FourCC("MODU") && number == 1) ||
               (kind == qlr_facs_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
                (number == qlr_facs_message::kSortChanged || number == qlr_facs_message::kDisplayChanged))) {
        RedrawAll();
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

// The selection is remembered as items and not as row numbers, so RestoreSelection can find the
// same documents again after the rows were sorted or rebuilt.
void QLRUserFacturesView::SaveSelection(std::vector<FacturesDataItem>& items) {
    items.clear();
    for (const std::uint32_t row : GetSelectedRows()) {
        FacturesDataItem item;
        mModule.GetRow(row, item);
        items.push_back(item);
    }
}

void QLRUserFacturesView::RestoreSelection(const std::vector<FacturesDataItem>& items) {
    std::vector<std::uint32_t> rows;
    // Goes through the present rows and keeps those matching a saved type and id. Items that have
    // left the list are dropped silently, and rows that are neither document nor group are never
    // selected again. The break adds a row once even if an item was saved twice.
    for (std::uint32_t row = 1; row <= mModule.CountRows(); ++row) {
        FacturesDataItem item;
        mModule.GetRow(row, item);
        for (const FacturesDataItem& saved : items)
            if (saved.type == item.type && saved.id == item.id &&
                (item.type == FacturesDataItem::kDocument || item.type == FacturesDataItem::kGroup)) {
                rows.push_back(row);
                break;
            }
    }
    SetSelectedRows(rows);
}

std::vector<std::uint32_t> QLRUserFacturesView::GetSelectedRows() {
    CPLineArray lines;
    GetSelectedLines(lines);
    std::vector<std::uint32_t> rows;
    for (std::uint32_t n = 1; n <= lines.GetCount(); ++n) {
        long line = 0;
        lines.GetItem(n, line);
        rows.push_back(static_cast<std::uint32_t>(line + 1));
    }
    return rows;
}

void QLRUserFacturesView::SetSelectedRows(const std::vector<std::uint32_t>& rows) {
    CPLineArray lines;
    // Rows are unsigned, so a 0 would wrap to a huge number when 1 is taken away; it is skipped
    // instead.
    for (const std::uint32_t row : rows)
        if (row >= 1)
            lines.AddItem(static_cast<long>(row - 1));
    SetSelectedLines(lines);
    // The module is told even when the rows are empty or the same as before.
    mModule.SelectionChanged();
}

// Row 0 is ignored. Unlike SetSelectedRows, this does not call the module's SelectionChanged
// itself.
void QLRUserFacturesView::SelectRow(std::uint32_t row) {
    if (row < 1)
        return;
    SelectOneLine(static_cast<std::int32_t>(row - 1));
    ScrollTo(static_cast<std::int32_t>(row - 1));
}

void QLRUserFacturesView::Refresh() {
    // Without this, a redraw could take the texts of the last prepared row from the cache although
    // its document has changed.
    mRow.line = 0;
    RedrawAll();
}

void QLRUserFacturesView::SetRowHeight(std::int16_t height) {
    SetLineHeight(height);
}

// ---- Printing ---------------------------------------------------------------------------------

std::int16_t QLRUserFacturesView::GetLineHeight() {
    // While printing, the height comes from the page set by DrawRows; a height of 0 means no page
    // was set and leaves the list's own.
    if (IsPrinting() && mPrintPage.rowHeight != 0)
        return static_cast<std::int16_t>(mPrintPage.rowHeight);
    return CPListWithHeaderView::GetLineHeight();
}

std::int16_t QLRUserFacturesView::GetHeaderHeight() {
    return CPListWithHeaderView::GetHeaderHeight();
}

std::int32_t QLRUserFacturesView::FirstLineOfPage(std::int32_t page) {
    // The page number is ignored when DrawRows has chosen the rows. A firstRow of 0 means no
    // choice, since rows count from 1.
    if (IsPrinting() && mPrintPage.firstRow != 0)
        return mPrintPage.firstRow;
    return CPListWithHeaderView::FirstLineOfPage(page);
}

std::int32_t QLRUserFacturesView::LastLineOfPage(const Rect& pageRect, std::int32_t first) {
    // The requested last row is cut to the number of lines: with rows 41 to 80 asked for and 65 in
    // the list, printing stops at 65.
    if (IsPrinting() && mPrintPage.firstRow != 0)
        return std::min<std::int32_t>(mPrintPage.lastRow, GetLineCount());
    return CPListWithHeaderView::LastLineOfPage(pageRect, first);
}

void QLRUserFacturesView::DrawRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    Rect row = rect;
    if (IsPrinting()) {
        // On paper the whole row moves down by 2 and keeps its height: 100 to 114 becomes 102 to
        // 116.
        row.top = static_cast<std::int16_t>(row.top + 2);
        row.bottom = static_cast<std::int16_t>(row.bottom + 2);
    }
    CPListWithHeaderView::DrawRow(env, line, row, selected);
}

// Finds the largest text size, from the list's own down to 7, at which the columns fit the page,
// and the width each needs at that size. It reads all the rows of the list and not those of one
// page, so every page of the same width gets the same columns.
QLRUserFacturesView::PageColumns QLRUserFacturesView::FitPageColumns(CPGraphicEnv& env, std::int16_t pageWidth) {
    // A cell and a printed title each keep 8 points beside their text.
    constexpr int kTextMargin = 8;
    constexpr std::int16_t kSmallestSize = 7;
    const CPListHeaderItems& items = GetHeader()->GetItems();
    const std::uint32_t count = items.GetCount();
    const auto listSize = static_cast<std::int16_t>(mModule.GetListFontSize());
    env.SetTextFont(static_cast<std::int16_t>(mModule.GetListFont()));
    env.SetTextStyle(0);
    env.SetTextSize(listSize);

    // The texts a column must show: its title, and the widest of its cells at the list's size
    // (the widest at one size is the widest at a smaller one).
    struct Column {
        CPListHeaderItem item;
        bool fitted = false;
        CPPString title;
        CPPString widest;
        // -1 means that no cell of the column has any text; its title alone then sets the width.
        int widestWidth = -1;
    };
    std::vector<Column> columns(count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        Column& column = columns[n - 1];
        items.GetItem(n, column.item);
        const CPListHeaderItem& item = column.item;
        // Only a visible column whose width may vary and which shows text is fitted. The others
        // keep their width and have 0 in page.wanted, which WithPageColumns reads as leave alone.
        // Having min below max also gives std::clamp the valid range it requires.
        column.fitted = item.visible != 0 && item.min < item.max &&
                        (item.style & list_column_style::kTitleKind) != list_column_style::kPicture;
        Str255 title;
        CPListHeaderView::ShortTitle(item.title, title);
        column.title = CPPString::FromPString(title);
    }
    for (std::int32_t line = 1; line <= GetLineCount(); ++line) {
        FacturesDataItem row;
        FactureHeader header;
        if (!GetRowDocument(line, row, header))
            continue;
        for (Column& column : columns) {
            if (!column.fitted)
                continue;
            Str255 text;
            GetHeaderCellText(header, column.item.columnId, text);
            if (text[0] == 0)
                continue;
            if (const int width = env.TextWidth(text); width > column.widestWidth) {
                column.widest = CPPString::FromPString(text);
                column.widestWidth = width;
            }
        }
    }

    PageColumns page;
    page.pageWidth = pageWidth;
    page.wanted.assign(count, 0);
    // Each pass measures again and overwrites wanted, so the result belongs to the last size
    // tried. A list in 10 tries 10, 9, 8 and 7 and stops at the first that fits. At 7 the widths
    // are kept even if they are too wide, and FitColumns has the last word; a list already at 7 or
    // less gets a single pass.
    for (std::int16_t size = listSize;; --size) {
        env.SetTextSize(size);
        int total = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            const Column& column = columns[n];
            if (!column.fitted) {
                total += column.item.visible != 0 ? column.item.wantedWidth : 0;
                continue;
            }
            int needs = env.TextWidth(column.title.GetPtr());
            if (column.widestWidth >= 0)
                needs = std::max<int>(needs, env.TextWidth(column.widest.GetPtr()));
            // A title of 30 and a widest cell of 52 need 52 + 8 = 60; if the column allows 20 to
            // 55, it gets 55.
            page.wanted[n] = static_cast<std::uint16_t>(std::clamp<int>(needs + kTextMargin, column.item.min, column.item.max));
            total += page.wanted[n];
        }
        page.size = size;
        if (total <= pageWidth - CPListHeader::kFitReserve || size <= kSmallestSize)
            break;
    }
    return page;
}

// Runs draw with the header's columns and the text size fitted to the page, then puts both back.
// The header is the one the screen uses, so everything that prints columns has to go through here.
template <typename Draw>
void QLRUserFacturesView::WithPageColumns(CPGraphicEnv& env, const Rect& page, Draw draw) {
    const auto width = static_cast<std::int16_t>(page.right - page.left);
    // Measuring reads the whole list, so the result is kept and used again by the title band and
    // the rows as long as the width is the same.
    if (!mPageColumns || mPageColumns->pageWidth != width)
        mPageColumns = FitPageColumns(env, width);
    CPListHeader& header = *GetHeader();
    // Must be a copy taken before any width changes: it is what the destructor below puts back.
    const CPListHeaderItems shown(header.GetItems());
    struct GiveBack {
        CPListHeader& header;
        const CPListHeaderItems& shown;
        std::int16_t& printSize;
        // Done in a destructor so that the screen's columns and text size come back even if draw
        // throws. shown is declared before giveBack and therefore outlives it.
        ~GiveBack() {
            CPListHeaderItems& items = header.GetItems();
            for (std::uint32_t n = 1; n <= shown.GetCount() && n <= items.GetCount(); ++n) {
                CPListHeaderItem item;
                shown.GetItem(n, item);
                items.SetItem(n, item);
            }
            printSize = 0;
        }
    } giveBack{header, shown, mPrintSize};
    CPListHeaderItems& items = header.GetItems();
    for (std::uint32_t n = 1; n <= items.GetCount() && n <= mPageColumns->wanted.size(); ++n) {
        if (mPageColumns->wanted[n - 1] == 0)
            continue;
        CPListHeaderItem item;
        items.GetItem(n, item);
        item.wantedWidth = mPageColumns->wanted[n - 1];
        items.SetItem(n, item);
    }
    // Comes after the wanted widths are set, as it shares out the page's width from them.
    header.FitColumns(width);
    mPrintSize = mPageColumns->size;
    draw();
}

void QLRUserFacturesView::DrawHeader(CPGraphicEnv& env, const Rect& band) {
    // The band should be as wide as the body given to DrawRows; with another width the columns are
    // measured again and the titles may not stand above their cells.
    WithPageColumns(env, band, [&] {
        CPListHeaderPrintView title(GetHeader(), this, band);
        title.DrawPrintedBand(nullptr, &env, band);
    });
}

void QLRUserFacturesView::DrawRows(CPGraphicEnv& env, const Rect& body, std::uint32_t first, std::uint32_t last,
                                   std::int16_t rowHeight) {
    FacturesPageInfos page;
    page.firstRow = static_cast<std::uint16_t>(first);
    page.lastRow = static_cast<std::uint16_t>(last);
    page.rowHeight = static_cast<std::uint16_t>(rowHeight);
    // Set before printing starts, because GetLineHeight, FirstLineOfPage and LastLineOfPage read
    // it while the base class prints.
    SetPrintPage(page);
    WithPageColumns(env, body, [&] {
        BeginPrint(nullptr, &env);
        // The page number is always 1: the rows come from mPrintPage, so each call prints its own
        // range as a single page.
        CPListView::PrintPage(&env, body, 1);
        EndPrint();
    });
    // A blank page gives the choice of rows and their height back to the base class.
    SetPrintPage(FacturesPageInfos{});
}
