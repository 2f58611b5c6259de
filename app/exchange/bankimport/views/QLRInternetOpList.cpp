/*
 * Builds the list of operations a bank line can be matched with: its columns, their titles, its
 * corner menu and its rows. The header belongs to the module, which makes it on first use and
 * hands the same one to the header view, the corner menu and the list, so column choices outlast
 * these views. The views register with the module when made and clear their place when destroyed.
 * Selection runs both ways between list and module, with mFollowing stopping each change from
 * echoing back. Commands from clicks and menus go to the module, which runs them if enabled.
 */
#include "app/exchange/bankimport/views/QLRInternetOpList.h"

#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLROperationColumnTexts.h"
#include "app/exchange/bankimport/views/QLRInternetAmountColumns.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPCommandMenu.h"
#include "framework/views/CPMenu.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

namespace op_col = qlr_internet_op_column;
namespace tel_cmd = qlr_internet_command;

constexpr std::int16_t kOpColumnTitles = 362;
constexpr std::int16_t kOpColumnHelp = 403;
constexpr std::int16_t kOpListHelp = 404;
constexpr std::int16_t kOpMenuTitles = 276;
constexpr std::int16_t kOpFontTitle = 4;
constexpr std::int16_t kOpSizeTitle = 5;
constexpr std::int16_t kOpRowMargin = 5;
constexpr std::int16_t kOpNoteLength = 255;
constexpr std::int16_t kOpExpenseColor = 1;
constexpr std::int16_t kOpIncomeColor = 2;
constexpr std::uint16_t kOptionKey = 0x0800;
// "Opérations internet (colonnes)", Mac Roman.
constexpr char kOpColumnsName[] = "Op\x8Erations internet (colonnes)";

// The three columns that show one and the same amount: signed in kMontant, or split by sign
// between kDepense and kRecette. Refresh, the width change and the corner menu pass this trio on
// so that the two forms are handled together.
constexpr QLRInternetAmountColumns kOpAmountColumns{op_col::kMontant, op_col::kDepense, op_col::kRecette};

// The account's list writes these columns for both lists: their ids must mean the same here.
namespace shared_col = compte_list_column;
static_assert(op_col::kDate == shared_col::kDate && op_col::kDatePointage == shared_col::kDatePointe &&
              op_col::kNote == shared_col::kNote && op_col::kPieceJointe == shared_col::kPieceJointe &&
              op_col::kNoCheque == shared_col::kNoCheque && op_col::kNoPiece == shared_col::kNoPiece &&
              op_col::kLibelle == shared_col::kLibelle && op_col::kReleve == shared_col::kReleve &&
              op_col::kCategorie == shared_col::kCategorie && op_col::kMode == shared_col::kMode &&
              op_col::kTiers == shared_col::kTiers && op_col::kMontantTva == shared_col::kMontantTva &&
              op_col::kMontantHt == shared_col::kMontantHt && op_col::kMontant == shared_col::kMontant &&
              op_col::kDepense == shared_col::kDepense && op_col::kRecette == shared_col::kRecette &&
              op_col::kMois == shared_col::kMois && op_col::kTauxTva == shared_col::kTauxTva &&
              op_col::kPourcentageTva == shared_col::kPourcentageTva && op_col::kVirement == shared_col::kVirement &&
              op_col::kCreation == shared_col::kCreation && op_col::kModification == shared_col::kModification &&
              op_col::kAffaire == shared_col::kAffaire && op_col::kTitre == shared_col::kTitre);

struct InternetOpColumn {
    std::int16_t id;
    std::int16_t title;  // entry of list 362; 0: none
    // Passed to DefineColumn ahead of the shown flag; set here for the mark and end columns alone.
    bool always;
    bool shown;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    // Id of the column this one goes in front of when a stored layout lacks it, 0 when none is
    // named. Refresh passes 0 for a fresh layout, where the order of the table decides.
    std::int16_t before;
};

// The order of the rows is the column order of a fresh layout, so kEnd stays last. Amounts start
// in the signed form: kMontant is shown, kDepense and kRecette are not. Columns with title 0 get
// an empty title, which also keeps them out of the corner menu. kMark is marked as shown here, yet
// Refresh hides it again.
constexpr InternetOpColumn kInternetOpColumns[] = {
    {op_col::kMark, 0, true, true, 15, 15, 15, 4098, 0},
    {op_col::kDatePointage, 3, false, false, 70, 45, 100, 0, 0},
    {op_col::kDate, 4, false, true, 70, 45, 100, 0, 0},
    {op_col::kNote, 5, false, true, 18, 18, 18, 2, op_col::kLibelle},
    {op_col::kPieceJointe, 6, false, false, 18, 18, 18, 2, op_col::kLibelle},
    {op_col::kNoPiece, 29, false, false, 50, 20, 200, 0, op_col::kLibelle},
    {op_col::kLibelle, 7, false, true, 1000, 20, 2000, 256, 0},
    {op_col::kCategorie, 8, false, true, 100, 10, 200, 0, 0},
    {op_col::kTiers, 11, false, true, 100, 10, 200, 0, op_col::kMode},
    {op_col::kMode, 13, false, true, 90, 20, 200, 0, 0},
    {op_col::kNoCheque, 14, false, false, 50, 20, 200, 5, op_col::kMode},
    {op_col::kMois, 10, false, true, 80, 20, 200, 0, 0},
    {op_col::kTauxTva, 17, false, true, 50, 20, 200, 0, 0},
    {op_col::kMontantTva, 21, false, true, 90, 20, 400, 1, 0},
    {op_col::kMontantHt, 22, false, true, 90, 20, 400, 1, 0},
    {op_col::kPourcentageTva, 28, false, false, 70, 20, 200, 1, op_col::kEnd},
    {op_col::kReleve, 15, false, false, 50, 20, 200, 5, 0},
    {op_col::kVirement, 16, false, false, 50, 20, 200, 0, 0},
    {op_col::kCreation, 1, false, false, 70, 45, 100, 0, 0},
    {op_col::kModification, 2, false, false, 70, 45, 100, 0, 0},
    {op_col::kTitre, 18, false, false, 100, 10, 200, 0, op_col::kEnd},
    {op_col::kNombreTitres, 19, false, false, 70, 20, 200, 1, op_col::kEnd},
    {op_col::kMontantDevise, 20, false, false, 90, 20, 400, 1, op_col::kEnd},
    {op_col::kMontant, 23, false, true, 90, 20, 400, 1, 0},
    {op_col::kDepense, 24, false, false, 90, 20, 400, 1, 0},
    {op_col::kRecette, 25, false, false, 90, 20, 400, 1, 0},
    {op_col::kEnd, 0, true, true, 18, 18, 18, 0, 0},
};

// The context menu's groups; 0 parts them.
struct InternetOpContextItem {
    std::int32_t command;
    const char* text;  // Mac Roman; when no menu item carries the command
};

// The letters after \x83 sit in a literal of their own because a hex escape takes every hex digit
// that follows: written in one piece, the "d" of "diter" would become part of the character code.
constexpr InternetOpContextItem kInternetOpContextItems[] = {
    {tel_cmd::kPointer, "Pointer"},
    {tel_cmd::kPointerWithFrais, "Pointer avec frais\xC9"},
    {tel_cmd::kPointerWithAcompte, "Pointer avec acompte"},
    {tel_cmd::kPointerWithErreur, "Pointer avec erreur"},
    {0, nullptr},
    {tel_cmd::kEdit, "\x83" "diter\xC9"},
    {tel_cmd::kReveal, "Voir dans la Liste"},
};

// Keeps the zeros, so that the groups stay parted in the menu built from this list.
std::vector<std::int32_t> InternetOpContextCommands() {
    std::vector<std::int32_t> commands;
    for (const InternetOpContextItem& item : kInternetOpContextItems)
        commands.push_back(item.command);
    return commands;
}

// Leaves the title as it was for a command not in the table. The null test matters for command 0,
// which matches the separator entry and has no text to copy.
void InternetOpCommandTitle(std::int32_t command, StringPtr title) {
    for (const InternetOpContextItem& item : kInternetOpContextItems)
        if (item.command == command && item.text != nullptr)
            CPPString::FromCString(item.text).CopyTo(title);
}

// FindColumnByID gives 0 for a column the header does not have, so an id absent from the layout is
// passed over, as is a column already hidden.
void HideOpColumn(CPListHeader& header, std::int16_t id) {
    if (const std::int16_t index = header.FindColumnByID(id); index != 0 && header.IsColumnVisible(index))
        header.SetColumnVisible(index, false);
}

std::int16_t DefaultOpListFont() {
    return GetFontNumber(CPPString::FromCString("Lucida Grande").GetPtr());
}

}  // namespace

// The delete stands here, where QLRInternetOpHeader is a complete type, so that code knowing the
// class by a forward declaration alone can still let go of the pointer that holds it.
void QLRInternetOpHeaderDeleter::operator()(QLRInternetOpHeader* header) const {
    delete header;
}

// Makes the header on the first call and returns that same object afterwards. mOpHeader is still
// empty while the header's constructor runs, so nothing called from that constructor may call
// GetOpHeader: it would start making a second header.
QLRInternetOpHeader& QLRCompteTel::GetOpHeader() {
    if (!mOpHeader)
        mOpHeader.reset(new QLRInternetOpHeader(GetCompte(), *this));
    return *mOpHeader;
}

// ---- Header -------------------------------------------------------------------------------------

QLRInternetOpHeader::QLRInternetOpHeader(QLRCompte& compte, QLRCompteTel& module)
    : QLRStdListHeader(module), mCompte(compte), mModule(module) {
    // The stored columns must be in place before Refresh, which tells a stored layout from a fresh
    // one by the ids it finds. Without a preferences set or a record, the items stay empty and the
    // table's defaults apply.
    if (CPResourceSet* prefs = compte.GetPreferencesSet(); prefs != nullptr && prefs->Exists(kRecordID))
        prefs->GetArray(kRecordID, GetItems());
    Refresh();
}

QLRInternetOpHeader::~QLRInternetOpHeader() {
    // An exception leaving a destructor would end the program, so a failed write is dropped here.
    try {
        Store();
    } catch (...) {
        // The account keeps the columns it had.
    }
}

// Writes the items under the record the constructor reads back. An account without a preferences
// set keeps nothing.
void QLRInternetOpHeader::Store() {
    if (CPResourceSet* prefs = mCompte.GetPreferencesSet())
        prefs->PutArray(kRecordID, CPPString::FromCString(kOpColumnsName).GetPtr(), GetItems());
}

// Columns read from a stream may lack some of this list's, or carry titles that need completing,
// so they go through the same Refresh as stored ones.
void QLRInternetOpHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::Read(stream, encoding);
    Refresh();
}

// Brings the columns in line with the table after construction, after a read and after a
// presentation is chosen in the corner menu. The columns are defined first, since the later steps
// look them up by id to hide them or change their titles.
void QLRInternetOpHeader::Refresh() {
    // A fresh layout takes the table's order; a stored one gets its missing columns at their place.
    bool stored = false;
    // One column with a positive id is enough to count as a stored layout, and the loop stops
    // there. With no columns at all it does not run, and the layout is fresh.
    for (std::int16_t index = 1; index <= CountColumns() && !stored; ++index)
        stored = GetColumnID(index) >= 1;
    for (const InternetOpColumn& column : kInternetOpColumns) {
        const CPPString title =
            column.title != 0 ? CPPString::FromStringList(kOpColumnTitles, column.title) : CPPString();
        DefineColumn(column.id, column.always, column.shown, column.width, column.min, column.max, title.GetPtr(),
                     column.style, stored ? column.before : std::int16_t{0});
    }
    ShowOneAmountForm(*this, kOpAmountColumns);
    // Done on each refresh, so a layout that shows one of these columns has it hidden again.
    // kMontantTtc and kAffaire have no row in the table; they can be found here when the layout
    // itself brought them.
    for (const std::int16_t id : {op_col::kMark, op_col::kMontantTtc, op_col::kAffaire})
        HideOpColumn(*this, id);
    // The title from the string list has a numbered place, filled with the name the module gives.
    // This comes after DefineColumn, which is handed the unfilled title.
    if (const std::int16_t index = FindColumnByID(op_col::kMontantDevise); index != 0) {
        Str255 title{};
        Str255 devise{};
        GetColumnFullTitle(index, title);
        mModule.GetDeviseName(devise);
        ReplaceParam(title, 1, devise);
        SetColumnTitle(index, title);
    }
    SetColumnTitleSuffix(FindColumnByID(op_col::kNote), CPPString::FromCString("header_note.tiff").GetPtr());
    SetColumnTitleSuffix(FindColumnByID(op_col::kPieceJointe), CPPString::FromCString("header_pj.tiff").GetPtr());
    // The header can exist before its list, so the view may be null; the list's constructor then
    // sets the same height itself. A font size of 12 gives lines of 12 + 5 = 17.
    if (CPListView* view = GetListView())
        view->SetLineHeight(static_cast<std::int16_t>(GetListFontSize(kDefaultFontSize) + kOpRowMargin));
    CPListHeader::Refresh();
}

void QLRInternetOpHeader::SetColumnWidth(std::int16_t index, std::uint16_t width) {
    SetAmountColumnWidth(*this, kOpAmountColumns, index, width);
}

// When the shown columns do not fit in the width, the framework's fitting is skipped and the
// columns keep their widths.
void QLRInternetOpHeader::FitColumns(std::int16_t totalWidth) {
    if (RoomForShownColumns(*this, totalWidth))
        CPListHeader::FitColumns(totalWidth);
}

// Help entries sit five places after the column id: id 3 reads entry 8 of the list. Changing a
// column id therefore also changes which help text it gets.
bool QLRInternetOpHeader::GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) {
    CPPString::FromStringList(kOpColumnHelp, static_cast<std::int16_t>(columnId + 5)).CopyTo(text);
    return true;
}

// ---- Header view --------------------------------------------------------------------------------

QLRInternetOpHeaderView::QLRInternetOpHeaderView(QLRCompte&, QLRCompteTel& module, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, const PaneRect& frame,
                                                 std::uint32_t resizeFlags)
    : QLRStdListHeaderView(module.GetOpHeader(), window, parent, id, frame, resizeFlags), mModule(module) {
    mModule.SetOpHeaderView(this);
}

QLRInternetOpHeaderView::~QLRInternetOpHeaderView() {
    // Another header view may have registered since, so the place is cleared only if it still
    // holds this one.
    if (mModule.GetOpHeaderView() == this)
        mModule.SetOpHeaderView(nullptr);
}

// Handles two cases itself: the split amount columns, which borrow the sort state of kMontant, and
// the two icon columns, which are drawn here in full. Other columns go to the base class
// unchanged.
void QLRInternetOpHeaderView::DrawColumnHeader(CPGraphicEnv* env, std::int16_t index, std::int16_t columnId,
                                               ConstStringPtr title, std::uint16_t style, bool pressed,
                                               bool secondState, const Rect& rect) {
    if (columnId == op_col::kDepense || columnId == op_col::kRecette) {
        std::int16_t primary = 0;
        bool ascending = true;
        std::int16_t secondary = 0;
        bool secondaryAscending = true;
        // The sort names kMontant even when the split pair is what the user sees. Sorted by
        // kMontant in descending order, ascending is false, so both columns are drawn pressed with
        // secondState true. The primary sort is tested before the secondary one.
        GetHeader()->GetSort(primary, ascending, secondary, secondaryAscending);
        // The pair stands for "Montant" in the sort.
        if (primary == op_col::kMontant) {
            pressed = true;
            secondState = !ascending;
        } else if (secondary == op_col::kMontant) {
            pressed = true;
            secondState = !secondaryAscending;
        }
    } else if (columnId == op_col::kNote || columnId == op_col::kPieceJointe) {
        // Draws the cell background and then the icon over it, placed from the left and bottom
        // edges of the cell. The return that follows keeps the base class from drawing the title
        // on top.
        env->DrawHeaderCell(rect, CanDrawRelief(env), IsActive(), pressed, secondState, IsPrinting());
        const bool note = columnId == op_col::kNote;
        env->DrawImageFileAt(CPPString::FromCString(note ? "header_note.tiff" : "header_pj.tiff").GetPtr(),
                             static_cast<std::int16_t>(rect.left + (note ? 4 : 5)),
                             static_cast<std::int16_t>(rect.bottom - 13), 16);
        return;
    }
    QLRStdListHeaderView::DrawColumnHeader(env, index, columnId, title, style, pressed, secondState, rect);
}

// ---- Corner pane --------------------------------------------------------------------------------

QLRInternetOpDisplayView::QLRInternetOpDisplayView(QLRCompte& compte, QLRCompteTel& module,
                                                   QLRInternetOpListView* listView, std::uint32_t id)
    : QLRStdListDisplayView(module, listView, id),
      mCompte(compte),
      mModule(module),
      mFontsMenu(std::make_unique<CPTextFontsMenu>()),
      mSizesMenu(std::make_unique<CPTextSizesMenu>()) {
    mModule.SetOpDisplayView(this);
}

QLRInternetOpDisplayView::~QLRInternetOpDisplayView() {
    if (mModule.GetOpDisplayView() == this)
        mModule.SetOpDisplayView(nullptr);
}

// Fills the menu in a fixed order that ChooseMenuItem decodes by number: the columns, a separator,
// the font sub-menu, the size sub-menu, then the presentations. An item added or moved here needs
// the same change there.
void QLRInternetOpDisplayView::BuildMenu(CPMenu& menu) {
    QLRInternetOpHeader& header = mModule.GetOpHeader();
    mPositions.RemoveAll();
    const std::int16_t count = header.CountColumns();
    for (std::int16_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title{};
        // Skipped columns make item numbers differ from header positions, which is why mPositions
        // is kept. In a fresh layout the untitled mark column is at position 1, so menu item 1
        // stands for position 2.
        if (!header.GetColumnTitle(position, id, visible, title) || id < 1 || title[0] == 0)
            continue;
        // The long title alone, without its short form in brackets.
        for (int at = 1; at < title[0]; ++at) {
            // Title is a Pascal string with its length in byte 0, and the loop stops one short of
            // the end so that at + 1 is still a character. For "Note [N]" the space is at 5, so
            // the length becomes 4 and "Note" remains.
            if (title[at] == ' ' && title[at + 1] == '[') {
                title[0] = static_cast<unsigned char>(at - 1);
                break;
            }
        }
        menu.AppendItem(title, true, visible, false);
        mPositions.AddItem(position);
    }
    mFontsMenu->CheckFont(header.GetListFont(DefaultOpListFont()));
    mSizesMenu->CheckSize(header.GetListFontSize(QLRInternetOpHeader::kDefaultFontSize));
    menu.AddSeparator(false);
    Str255 title{};
    menu.AddSubMenu(GetListString(kOpMenuTitles, kOpFontTitle, title), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kOpMenuTitles, kOpSizeTitle, title), true, mSizesMenu.get());
    BuildResourceChoiceMenu(menu, mModule.GetPresentations(0), mModule.GetPresentations(1));
}

// Relies on mPositions as the last BuildMenu left it, so the columns must not be reordered between
// the two calls.
void QLRInternetOpDisplayView::ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) {
    QLRInternetOpHeader& header = mModule.GetOpHeader();
    const auto listed = static_cast<std::int16_t>(mPositions.GetCount());
    if (item <= 0)
        return;
    if (item <= listed) {
        short position = 0;
        mPositions.GetItem(static_cast<std::uint32_t>(item), position);
        const std::int16_t id = header.GetColumnID(position);
        // ToggleAmountForm takes the choice when the column is one of the amount trio; for the
        // others it returns false and the column's own visibility is flipped.
        if (!ToggleAmountForm(header, kOpAmountColumns, id))
            header.SetColumnVisible(position, !header.IsColumnVisible(position));
        return;
    }
    // The three items after the columns are the separator and the two sub-menus. With 10 columns
    // listed these are items 11 to 13.
    if (item <= listed + 3) {
        auto* list = dynamic_cast<QLRStdListView*>(header.GetListView());
        Str255 name{};
        // The name and size start from the present ones because a sub-menu changes one of the two,
        // while SetListFont is given both.
        GetFontName(header.GetListFont(DefaultOpListFont()), name);
        std::int16_t size = header.GetListFontSize(QLRInternetOpHeader::kDefaultFontSize);
        if (!ChooseTextFontOrSize(*mFontsMenu, *mSizesMenu, subMenu, subItem, name, size))
            return;
        // With a list on screen the font is set through it and its lines are redrawn; otherwise
        // the header alone records the choice.
        if (list != nullptr) {
            list->SetListFont(name, size);
            list->RedrawAll();
        } else {
            header.SetListFont(name, size);
        }
        return;
    }
    bool defaultLayout = false;
    // The presentations are numbered from 1 after the columns and the three items above: with 10
    // columns, item 14 is passed on as 1. The two sets must come in the order BuildMenu gave them.
    if (HandleResourceChoiceMenu(&header, mModule.GetPresentations(0), mModule.GetPresentations(1),
                                 static_cast<std::int16_t>(item - listed - 3), nullptr, defaultLayout, nullptr)) {
        // With its columns gone, the header looks fresh to Refresh, which then lays them out again
        // in the table's order with the default widths and visibility.
        if (defaultLayout)
            header.RemoveAllColumns();
        header.Refresh();
    }
}

bool QLRInternetOpDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PopUpMenu(point);
    return false;
}

// ---- List ---------------------------------------------------------------------------------------

QLRInternetOpListView::QLRInternetOpListView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags)
    : QLRStdListView(window, parent, module.GetOpHeader(), id, left, top, width, height, resizeFlags),
      mCompte(compte),
      mModule(module) {
    mModule.SetOpListView(this);
    // The cast picks the QLRModule base as the broadcaster; ListenToMessage compares the sender
    // with the address obtained through the same cast.
    static_cast<QLRModule&>(mModule).AddListener(this);
    mCompte.AddListener(this);
    // Several operations can be selected at once, so this comes before the module's selection is
    // copied in below.
    SetSingleSelection(false);
    SetLineHeight(static_cast<std::int16_t>(
        module.GetOpHeader().GetListFontSize(QLRInternetOpHeader::kDefaultFontSize) + kOpRowMargin));
    // The header was refreshed before the table showed it.
    module.GetOpHeader().ResetColumns();
    FollowModuleSelection();
}

QLRInternetOpListView::~QLRInternetOpListView() {
    if (mModule.GetOpListView() == this)
        mModule.SetOpListView(nullptr);
    // The header stays with the module; its table goes with this list.
    GetHeader()->SetPlatformHeader(nullptr);
}

// Copies the module's selection into the list. Setting the lines can call CommandStatusChanged,
// which would send the selection back to the module; mFollowing makes it stop after the base
// class's part.
void QLRInternetOpListView::FollowModuleSelection() {
    mFollowing = true;
    try {
        CPLineArray lines(8);
        // Module rows and selected lines both count from 0, so no shift is needed. A row past the
        // end of the list is left out: with 3 lines, rows 0 to 2 are kept and row 3 is dropped.
        for (const std::uint32_t row : mModule.GetSelectedRows())
            if (row < static_cast<std::uint32_t>(GetLineCount()))
                lines.AddItem(static_cast<long>(row));
        CPLineArray current(8);
        GetSelectedLines(current);
        bool same = current.GetCount() == lines.GetCount();
        // Items of a CPLineArray count from 1, unlike the lines they hold. The comparison goes
        // item by item in order, and an equal selection is left alone.
        for (std::uint32_t i = 1; same && i <= lines.GetCount(); ++i) {
            long a = 0;
            long b = 0;
            current.GetItem(i, a);
            lines.GetItem(i, b);
            same = a == b;
        }
        if (!same)
            SetSelectedLines(lines);
    } catch (...) {
        // The flag is cleared before the exception goes on; left set, it would keep the list from
        // passing later selections to the module.
        mFollowing = false;
        throw;
    }
    mFollowing = false;
}

// The way back from FollowModuleSelection: the user's selection in the list becomes the module's.
// The base class is called first, even while following, so its own status handling still takes
// place.
void QLRInternetOpListView::CommandStatusChanged() {
    QLRStdListView::CommandStatusChanged();
    if (mFollowing)
        return;
    CPLineArray lines(8);
    GetSelectedLines(lines);
    std::vector<std::uint32_t> rows;
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        rows.push_back(static_cast<std::uint32_t>(line));
    }
    // An unchanged selection is not sent again. During SelectRows the flag makes ListenToMessage
    // pass over the module's command message, so the list is not made to follow a selection it has
    // just given.
    if (rows != mModule.GetSelectedRows()) {
        mFollowing = true;
        mModule.SelectRows(rows);
        mFollowing = false;
    }
}

// Over the note column of a line with a note, gives the note's text; anywhere else, the list's
// general help. It returns true in both cases.
bool QLRInternetOpListView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    GetBounds(area);
    std::int32_t line = 0;
    QLRStdListData row;
    CPListHeader* header = GetHeader();
    // FindLineAtPoint counts lines from 0 and GetRowData from 1, so the first line, 0, is asked
    // for as row 1.
    if (FindLineAtPoint(Point{point.v, point.h}, line) && GetRowData(line + 1, row) &&
        header->GetColumnID(header->FindColumnAtPosition(point.h)) == op_col::kNote) {
        // Stays 0 for a row that is neither an operation nor a sub-operation, and 0 means no note,
        // which leads to the general help below.
        std::uint16_t note = 0;
        if (row.kind == QLRStdListData::kOperation) {
            Operation operation;
            mCompte.GetOperation(row.operationID, operation);
            note = operation.note;
        } else if (row.kind == QLRStdListData::kSousOperation) {
            SousOperation split;
            mCompte.GetSousOperation(row.sousOperationID, split);
            note = split.note;
        }
        CPText noteText;
        Str255 name{};
        if (note != 0 && mCompte.GetNoteText(static_cast<std::int16_t>(note), name, noteText)) {
            Str255 first{};
            noteText.GetPString(first);
            text = CPPString::FromPStringTruncated(first, kOpNoteLength);
            // The help area keeps the list's full width but shrinks to the height of this line. If
            // the line has no rectangle, the area stays the whole list.
            Rect lineRect{};
            if (GetLineRect(line, lineRect))
                area = PaneRect{lineRect.top, area.left, lineRect.bottom, area.right};
            return true;
        }
    }
    text = CPPString::FromStringList(kOpListHelp, 1);
    return true;
}

// Double-clicks are turned into commands here and return false, so they do not open a cell for
// editing; single clicks keep the base class's behaviour. With the Option key a double-click on
// the enclosure column shows the enclosure instead of opening it.
bool QLRInternetOpListView::AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                                            std::uint16_t modifiers) {
    if (!doubleClick)
        return QLRStdListView::AcceptsCellEdit(line, columnId, point, doubleClick, modifiers);
    if (columnId == op_col::kNote)
        mModule.ProcessCommandIfEnabled(tel_cmd::kShowNote);
    else if (columnId == op_col::kPieceJointe)
        mModule.ProcessCommandIfEnabled((modifiers & kOptionKey) != 0 ? tel_cmd::kShowEnclosure
                                                                      : tel_cmd::kOpenEnclosure);
    else
        mModule.EditCandidate();
    return false;
}

// Hands the caller the commands that go with the appended items, replacing whatever the array
// held. HandleContextClick builds its menu from the same list, so a change to the table reaches
// both.
void QLRInternetOpListView::BuildContextMenu(CPMenu& menu, CPArray_T<std::int32_t>& commands) {
    commands.RemoveAll();
    for (const std::int32_t command :
         AppendCommandItems(menu, mModule, InternetOpContextCommands(), InternetOpCommandTitle))
        commands.AddItem(command);
}

// 0 stands for no command, as on a separator, and runs nothing.
void QLRInternetOpListView::ChooseContextCommand(std::int32_t command) {
    if (command != 0)
        mModule.ProcessCommandIfEnabled(command);
}

void QLRInternetOpListView::HandleContextClick(std::int32_t, Point point) {
    CPMenu menu;
    const std::vector<std::int32_t> itemCommands =
        AppendCommandItems(menu, mModule, InternetOpContextCommands(), InternetOpCommandTitle);
    ChooseContextCommand(PopUpCommandMenu(menu, itemCommands, this, PanePoint{point.v, point.h}));
}

// Text is emptied first, so each early return leaves a blank cell. Rows other than operations,
// sub-operations included, show no text from here.
void QLRInternetOpListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    QLRStdListData row;
    if (!GetRowData(line, row) || row.kind != QLRStdListData::kOperation)
        return;
    Operation op;
    mCompte.GetOperation(row.operationID, op);
    // The account's own amounts; the columns the account's list alone fills stay empty here.
    const auto format = [this](double amount, StringPtr out) { GroupAmountText(mModule.GetGroup(), amount, out); };
    // The signed and split amount columns are tried first; a column they do not cover falls
    // through to the texts shared with the other operation columns.
    if (!GetSignedAmountColumnText(columnId, op.montant, format, text))
        GetOperationColumnText(mCompte, op, columnId, format, text);
}

void QLRInternetOpListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                     std::uint16_t style, bool selected) {
    bool coloured = false;
    if (columnId == op_col::kMontant || columnId == op_col::kDepense || columnId == op_col::kRecette) {
        QLRStdListData row;
        RGBColor color{0, 0, 0};
        QLRUserPreferences* group = mModule.GetGroup();
        // A selected line keeps its selection colours, and a device without colour or a module
        // without a group draws in the usual one.
        if (!selected && env->IsColor() && group != nullptr && GetRowData(line, row)) {
            Operation op;
            mCompte.GetOperation(row.operationID, op);
            // The sign picks the colour: -12.50 takes the expense colour, while 12.50 and also 0
            // take the income colour. If the group gives no colour, the cell is drawn as it stands
            // and nothing needs resetting afterwards.
            coloured = group->GetColor(op.montant < 0 ? kOpExpenseColor : kOpIncomeColor, color, nullptr);
            if (coloured)
                env->SetRGBColor(color);
        }
    }
    QLRStdListView::DrawCell(env, line, columnId, rect, style, selected);
    // The next cells in the line's own colour.
    if (coloured)
        env->SetRGBColor(RGBColor{0, 0, 0});
}

bool QLRInternetOpListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    // The module gets each key first; the list's own keys work for those it does not take.
    if (mModule.HandleListKey(key))
        return true;
    return QLRStdListView::HandleKey(key, modifiers);
}

// Sorts messages by sender: the module's colour mode and command messages, then the account's
// changes. The module's other messages end here, while those from further senders go to the base
// class.
void QLRInternetOpListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    if (&broadcaster == static_cast<CPBroadcaster*>(&static_cast<QLRModule&>(mModule))) {
        if (kind == qlr_inte_message::kKind && number == qlr_inte_message::kColorMode) {
            RedrawAll();
        } else if (kind == qlr_cmdn_message::kKind && !mFollowing) {
            // The lines must be brought up to date before the selection is followed, because rows
            // beyond the line count are dropped. With 3 lines shown and 5 candidates in the
            // module, a selected row 4 would otherwise be lost.
            if (GetLineCount() != static_cast<std::int32_t>(mModule.CountCandidates()))
                Refresh();
            FollowModuleSelection();
        }
        return;
    }
    if (&broadcaster == static_cast<CPBroadcaster*>(&mCompte)) {
        // The module has its candidates already: it listened first.
        Refresh();
        return;
    }
    QLRStdListView::ListenToMessage(broadcaster, kind, number, parameter);
}
