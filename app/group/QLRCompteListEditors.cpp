/*
 * Builds the list editors of an account's record sets from table entries, each giving the set, a
 * factory for its descriptor, three resource IDs, the visible columns, an optional translator of
 * cell text and the kind of detail window. QLRCompteListEditor makes its structure and provider
 * from the entry at construction and hands them to the viewer in SetData, so a subclass can still
 * swap the provider in its constructor. Cell text comes from the base list view and is then turned
 * into words by the entry's translator. Commands go to the viewer, then the current group, then
 * the account.
 */
#include "app/group/QLRCompteListEditors.h"

#include "app/group/QLRUserListViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/descriptors/SelectionDescriptors.h"
#include "model/records/MenuTexts.h"

namespace {

// Stands in while no detail is installed: its Open returns false, so a request to open a record is
// simply declined.
QLRCompteRecordDetail gNoDetail;
// Never null, which is what lets GetCompteRecordDetail return a reference. The pointer is
// borrowed: an installed detail must stay alive until another one, or null, is set.
QLRCompteRecordDetail* gDetail = &gNoDetail;

using namespace qlr_align;

// ---- Cell words ------------------------------------------------------------------------------

constexpr std::int16_t kAnswers = 257;
constexpr std::int16_t kPeriodUnits = 269;
constexpr std::int16_t kOperationKinds = 350;
constexpr std::int16_t kRelativeMonths = 375;

// The constant true lets a translator end with this call. In the translators below true means that
// `text` has been settled, false that it is left as it came in.
bool Words(std::int16_t list, std::int16_t item, StringPtr text) {
    GetListString(list, item, text);
    return true;
}

// A blank cell is an answer too, hence true; returning false instead would leave the raw number on
// show.
bool Empty(StringPtr text) {
    text[0] = 0;
    return true;
}

// 0 expense, 1 income, anything else nothing.
bool OperationKind(std::int32_t value, StringPtr text) {
    if (value == 0)
        return Words(kOperationKinds, 4, text);
    if (value == 1)
        return Words(kOperationKinds, 7, text);
    // Any other code blanks the cell, so a stray 5 does not appear as a figure.
    return Empty(text);
}

// The previous, current and next month by their codes, a month by its name; other values as read.
bool MonthWords(std::int32_t value, std::int32_t previous, std::int32_t current, std::int32_t next, StringPtr text) {
    // The three relative codes differ per caller and lie outside 1 to 12, so they cannot hide a
    // real month. Their words are items 1, 2 and 4 of the list, not three in a row.
    if (value == previous)
        return Words(kRelativeMonths, 1, text);
    if (value == current)
        return Words(kRelativeMonths, 2, text);
    if (value == next)
        return Words(kRelativeMonths, 4, text);
    if (value >= 1 && value <= 12) {
        GetMonthName(static_cast<std::uint16_t>(value), text);
        return true;
    }
    // `text` has not been touched here, so a value such as 13 stays on show as the number.
    return false;
}

// `shown` and `text` must be separate buffers, because `text` is written while `shown` still holds
// the value to translate.
bool ModeWords(std::int16_t column, ConstStringPtr shown, StringPtr text) {
    const std::int32_t value = PStringToNum(shown);
    switch (column) {
    case 2:
        // The enumeration is read one item further on than the value: 1 takes item 2. Values below
        // 1, and values for which the enumeration gives nothing, blank the cell.
        return value >= 1 ? GetEnumerationText(31, static_cast<std::int16_t>(value + 1), text) || Empty(text)
                          : Empty(text);
    case 5:
    case 8:
        // Here the value is the item number itself, without the shift used for column 2.
        return value >= 1 ? GetEnumerationText(30, static_cast<std::int16_t>(value), text) || Empty(text)
                          : Empty(text);
    case 15: {
        Str255 yes;
        GetListString(kAnswers, 1, yes);
        // The cell already holds a word, not a number, so it is compared with item 1 of the
        // answers list. That word is kept and a different answer is blanked.
        return EqualPStrings(shown, yes, true) ? Words(kAnswers, 1, text) : Empty(text);
    }
    default:
        return false;
    }
}

bool OpAutoWords(std::int16_t column, ConstStringPtr shown, StringPtr text) {
    const std::int32_t value = PStringToNum(shown);
    switch (column) {
    case 5:
    case 13:
        // The words sit at every second item: 3 gives item 7, 4 gives 9, 5 gives 11, 6 gives 13
        // and 7 gives 15. Values outside 3 to 7 are refused first, as the formula would land on
        // unrelated items.
        if (value >= 3 && value <= 7)
            return Words(kPeriodUnits, static_cast<std::int16_t>(7 + 2 * (value - 3)), text);
        return false;
    case 18:
        return OperationKind(value, text);
    case 25:
        // For this column -3 is the previous month, -2 the current and -1 the next; 1 to 12 are
        // named months.
        return MonthWords(value, -3, -2, -1, text);
    default:
        return false;
    }
}

// The predefined operations and split lines: their type and month columns.
template <std::int16_t kTypeColumn, std::int16_t kMonthColumn>
bool TemplateWords(std::int16_t column, ConstStringPtr shown, StringPtr text) {
    // The two column IDs are template arguments so that each instance is a plain function with the
    // signature the table entries take: columns 3 and 14 for the predefined operations, 3 and 9
    // for their split lines.
    const std::int32_t value = PStringToNum(shown);
    if (column == kTypeColumn)
        return OperationKind(value, text);
    if (column == kMonthColumn)
        return MonthWords(value, -3, -2, -1, text);
    return false;
}

bool LibelleWords(std::int16_t column, ConstStringPtr shown, StringPtr text) {
    if (column != 4)
        return false;
    // The field is an unsigned 16-bit month that may read signed.
    const std::int32_t value = PStringToNum(shown);
    // Adding 65536 brings a signed reading back to its unsigned value: -2 becomes 65534, the
    // previous month, and -1 becomes 65535, the current one. 0 is the next month here, unlike in
    // the other lists.
    return MonthWords(value < 0 ? value + 65536 : value, 65534, 65535, 0, text);
}

// ---- Descriptors -------------------------------------------------------------------------------

template <typename Structure>
std::unique_ptr<CPResourceStructure> Plain(CPResourceSet* set) {
    // Serves the descriptors that need no set but their own.
    return std::make_unique<Structure>(set);
}

// The factories take the whole account so that they share one signature in the table. The first
// set passed has to be the one the entry's getter returns, since the provider reads that set
// through this structure.
std::unique_ptr<CPResourceStructure> MakeModes(QLRCompte& c) {
    return std::make_unique<QLRModeDataStructure>(c.GetModesSet(), c.GetChequiersSet());
}
std::unique_ptr<CPResourceStructure> MakeChequiers(QLRCompte& c) {
    return Plain<QLRChequierDataStructure>(c.GetChequiersSet());
}
std::unique_ptr<CPResourceStructure> MakeOpAutos(QLRCompte& c) {
    // The order of the sets is positional, and several of these getters return the same pointer
    // type, so two swapped arguments would compile and make columns look up the wrong set.
    return std::make_unique<QLROpAutoDataStructure>(c.GetOpAutosSet(), c.GetAutosSsOpsSet(), c.GetSsOpPredsSet(),
                                                    c.GetCategoriesSet(), c.GetAffectationsSet(), c.GetModesSet(),
                                                    c.GetTargetsSet(), c.GetTauxTVASet(), c.GetTiersSet(),
                                                    c.GetAffairesSet());
}
std::unique_ptr<CPResourceStructure> MakeOpPreds(QLRCompte& c) {
    // Differs from the automatic operations in its first two sets; from the third on the order is
    // the same.
    return std::make_unique<QLROpPredDataStructure>(c.GetOpPredsSet(), c.GetPredSsOpsSet(), c.GetSsOpPredsSet(),
                                                    c.GetCategoriesSet(), c.GetAffectationsSet(), c.GetModesSet(),
                                                    c.GetTargetsSet(), c.GetTauxTVASet(), c.GetTiersSet(),
                                                    c.GetAffairesSet());
}
std::unique_ptr<CPResourceStructure> MakeSousOpPreds(QLRCompte& c) {
    return std::make_unique<QLRSousOpPredDataStructure>(c.GetSsOpPredsSet(), c.GetCategoriesSet(),
                                                        c.GetAffectationsSet(), c.GetTauxTVASet(), c.GetTiersSet(),
                                                        c.GetAffairesSet());
}
std::unique_ptr<CPResourceStructure> MakeDestinations(QLRCompte& c) {
    return Plain<QLRDestinationDataStructure>(c.GetTargetsSet());
}
std::unique_ptr<CPResourceStructure> MakeLibelles(QLRCompte& c) {
    return std::make_unique<QLRLibelleTelDataStructure>(c.GetLibellesSet(), c.GetCategoriesSet(),
                                                        c.GetAffectationsSet(), c.GetModesSet(), c.GetTauxTVASet(),
                                                        c.GetTiersSet(), c.GetAffairesSet());
}
std::unique_ptr<CPResourceStructure> MakeSelections(QLRCompte& c) {
    return std::make_unique<QLRSelectionDataStructure>(c.GetSelectionsSet(), c.GetCategoriesSet(),
                                                       c.GetAffectationsSet(), c.GetModesSet(), c.GetTauxTVASet(),
                                                       c.GetTiersSet(), c.GetAffairesSet());
}
std::unique_ptr<CPResourceStructure> MakeDico(QLRCompte& c) {
    return Plain<QLRDicoDataStructure>(c.GetDicoSet());
}
std::unique_ptr<CPResourceStructure> MakeTitres(QLRCompte& c) {
    return Plain<QLRTitreDataStructure>(c.GetTitresSet());
}

// ---- Visible columns -----------------------------------------------------------------------------

constexpr QLRListColumn kModeColumns[] = {{1, 250},           {2, 120, kLeft},  {5, 120, kLeft},
                                          {8, 120, kLeft},    {16, 80, kLeft}};
constexpr QLRListColumn kChequierColumns[] = {
    {1, 250}, {2, 100, kLeft}, {3, 100, kLeft}, {4, 100, kLeft}, {5, 100}};
// The first number is a column ID, not a position. OpAutoWords also translates columns 5, 13 and
// 18, which are absent here: words depend on the ID alone, not on this table.
constexpr QLRListColumn kOpAutoColumns[] = {{1, 250},         {2, 100, kLeft},  {16, 100, kRight},
                                            {19, 150, kRight, 40, 10000},       {21, 100, kLeft},
                                            {23, 100, kLeft}, {24, 100, kLeft}, {25, 100, kLeft}};
constexpr QLRListColumn kOpPredColumns[] = {{1, 250},         {5, 100, kRight}, {10, 100, kLeft},
                                            {12, 100, kLeft}, {13, 100, kLeft}, {14, 100, kLeft},
                                            {16, 100, kLeft}};
constexpr QLRListColumn kSousOpPredColumns[] = {
    {1, 250}, {5, 100, kRight}, {7, 100, kLeft}, {8, 100, kLeft}, {9, 100, kLeft}};
constexpr QLRListColumn kDestinationColumns[] = {{1, 500}, {2, 2024, kLeft, 200, 4048}};
constexpr QLRListColumn kLibelleColumns[] = {{1, 250},         {2, 400, kLeft},  {3, 120, kLeft},
                                             {4, 120, kLeft},  {5, 120, kLeft},  {6, 120, kLeft}};
// Shared by the selections and the dictionary, so a change here shows in both lists.
constexpr QLRListColumn kNameColumn[] = {{1, 250}};
constexpr QLRListColumn kTitreColumns[] = {{1, 250}, {2, 250}, {7, 250, kRight}, {8, 250, kRight}};

// Hidden at first, with their own settings when shown.
struct HiddenColumn {
    std::int16_t column;
    std::uint16_t width;
    std::uint16_t style;
};
// None of these IDs is in kModeColumns. Only width and style are given, so whether such a column
// shows is decided elsewhere.
constexpr HiddenColumn kModeHiddenColumns[] = {
    {3, 120, kLeft}, {4, 120, kLeft}, {11, 200, kLeft}, {12, 100, kRight}, {15, 100, kCentred}};

}  // namespace

// Returning false tells OpenRecordDetail's caller that nothing was opened.
bool QLRCompteRecordDetail::Open(QLRCompte&, QLRCompteDetailKind, std::int16_t, bool) {
    return false;
}

QLRCompteRecordDetail& GetCompteRecordDetail() {
    return *gDetail;
}

// Null brings back the refusing default instead of being stored. The previous detail is not
// deleted.
void SetCompteRecordDetail(QLRCompteRecordDetail* detail) {
    gDetail = detail != nullptr ? detail : &gNoDetail;
}

namespace qlr_compte_list {
// GetColumnDescription recognises the mode list by the address of this object, so an editor given
// a copy of the entry would lose the hidden columns' settings.
const QLRCompteListMember kModes{&QLRCompte::GetModesSet,      MakeModes,    1066, 1076, 10032,
                                 kModeColumns,                 ModeWords,    QLRCompteDetailKind::kMode};
// A null translator leaves the cells exactly as the base list view gives them.
const QLRCompteListMember kChequiers{&QLRCompte::GetChequiersSet, MakeChequiers, 1064, 1074, 10030,
                                     kChequierColumns,            nullptr,       QLRCompteDetailKind::kChequier};
const QLRCompteListMember kOpAutos{&QLRCompte::GetOpAutosSet, MakeOpAutos, 1059, 1069, 10025,
                                   kOpAutoColumns,            OpAutoWords, QLRCompteDetailKind::kAutomatique};
// With kNone the editor declines to open a record before it looks up an ID.
const QLRCompteListMember kOpPreds{&QLRCompte::GetOpPredsSet,    MakeOpPreds, 1060, 1070, 10026, kOpPredColumns,
                                   TemplateWords<3, 14>,         QLRCompteDetailKind::kNone};
const QLRCompteListMember kSousOpPreds{&QLRCompte::GetSsOpPredsSet, MakeSousOpPreds,    1061,
                                       1071,                        10027,              kSousOpPredColumns,
                                       TemplateWords<3, 9>,         QLRCompteDetailKind::kNone};
const QLRCompteListMember kDestinations{&QLRCompte::GetTargetsSet, MakeDestinations, 1062, 1072, 10028,
                                        kDestinationColumns,       nullptr,          QLRCompteDetailKind::kNone};
const QLRCompteListMember kLibellesBancaires{&QLRCompte::GetLibellesSet, MakeLibelles, 1063, 1073, 10029,
                                             kLibelleColumns,            LibelleWords, QLRCompteDetailKind::kNone};
// The three IDs are told apart by position, not by value: 1072 is the first one here and the
// second one of kDestinations.
const QLRCompteListMember kSelections{&QLRCompte::GetSelectionsSet, MakeSelections, 1072, 1084, 10037,
                                      kNameColumn,                  nullptr,        QLRCompteDetailKind::kNone};
const QLRCompteListMember kDico{&QLRCompte::GetDicoSet, MakeDico, 1073, 1085, 10038,
                                kNameColumn,            nullptr,  QLRCompteDetailKind::kNone};
const QLRCompteListMember kTitres{&QLRCompte::GetTitresSet, MakeTitres, 1065, 1075, 10031,
                                  kTitreColumns,            nullptr,    QLRCompteDetailKind::kNone};
}  // namespace qlr_compte_list

// ---- The editor --------------------------------------------------------------------------------

QLRCompteListEditorParts::QLRCompteListEditorParts(QLRCompte& compte, const QLRCompteListMember& member)
    : mEditorStructure(member.makeStructure(compte)),
      mEditorProvider(
          std::make_unique<CPDataViewerResourceProvider>((compte.*member.set)(), mEditorStructure.get())) {}

QLRCompteListEditorParts::~QLRCompteListEditorParts() = default;

// `compte` is dereferenced at once and must not be null. Structure and provider live in a base
// class rather than in members, so that they can outlast the viewer base that uses them, provided
// the parts base is declared first.
QLRCompteListEditor::QLRCompteListEditor(QLRCompte* compte, const QLRCompteListMember& member)
    : QLRCompteListEditorParts(*compte, member),
      QLRDataViewer(compte, false, compte->GetPageSetupSet(), member.pageSetupID, compte->GetPreferencesSet(),
                    member.sortID, member.columnHeaderID),
      mCompte(compte),
      mMember(member) {}

void QLRCompteListEditor::SetData() {
    // The viewer gets raw pointers while the editor parts keep ownership. The provider is read
    // here and not at construction, which is how a replacement made by a subclass constructor
    // takes effect.
    SetDataStructure(mEditorStructure.get(), false);
    QLRDataViewer::SetData(mEditorProvider.get(), false);
    // The list view may not exist, in which case there is nothing to make draggable.
    if (GetListView() != nullptr)
        GetListView()->SetCanDrag(true);
}

bool QLRCompteListEditor::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                               std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                               StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    // Settings are layered and the last writer wins: first the viewer's description, then the
    // entry's columns, then the hidden mode columns.
    ApplyListColumns(mMember.columns, column, show, visibleIfNew, width, minimum, maximum, style);
    // For column 11 of the modes, for example, width ends as 200 and style as left aligned
    // whatever the earlier steps set; the other values stay.
    if (&mMember == &qlr_compte_list::kModes) {
        for (const HiddenColumn& hidden : kModeHiddenColumns) {
            if (hidden.column == column) {
                width = hidden.width;
                style = hidden.style;
            }
        }
    }
    return true;
}

// The order of the three handlers has to match ObeyCommand, so that a menu item's state comes from
// the object that would carry the command out.
bool QLRCompteListEditor::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (QLRDataViewer::FindCommandStatus(command, enabled, checked))
        return true;
    QLRUserPreferences* current = GetCurrentGroup();
    if (current != nullptr && current->ValidateCommand(command, enabled, checked))
        return true;
    return mCompte->ValidateCommand(command, enabled, checked);
}

bool QLRCompteListEditor::ObeyCommand(std::int32_t command) {
    if (QLRDataViewer::ObeyCommand(command))
        return true;
    QLRUserPreferences* current = GetCurrentGroup();
    // There may be no current group; the command then goes straight to the account.
    if (current != nullptr && current->ProcessCommand(command))
        return true;
    return mCompte->ProcessCommand(command);
}

// The result is dropped, so a list without a detail window ignores the request without a word.
void QLRCompteListEditor::EditListRecord(std::int32_t index) {
    OpenRecordDetail(index);
}

bool QLRCompteListEditor::OpenRecordDetail(std::int32_t position) {
    if (mMember.detail == QLRCompteDetailKind::kNone)
        return false;
    // The entry's member pointer picks the set, and GetIDAt turns the list position into a record
    // ID. DestinationsProvider makes the same lookup with the same `true`, and the two must agree
    // for a line to mean one record.
    CPResourceSet* set = (mCompte->*mMember.set)();
    return GetCompteRecordDetail().Open(*mCompte, mMember.detail, set->GetIDAt(position, true), true);
}

// This constructor and those that follow just bind a class to its table entry. The account must
// not be null, as the base constructor dereferences it.
QLRCompteModesListe::QLRCompteModesListe(QLRCompte* compte) : QLRCompteListEditor(compte, qlr_compte_list::kModes) {}
QLRCompteChequiersListe::QLRCompteChequiersListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kChequiers) {}
QLRCompteOpAutosListe::QLRCompteOpAutosListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kOpAutos) {}
QLRCompteOpPredsListe::QLRCompteOpPredsListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kOpPreds) {}
QLRCompteSousOpPredsListe::QLRCompteSousOpPredsListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kSousOpPreds) {}
QLRCompteLibelleBancaireListe::QLRCompteLibelleBancaireListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kLibellesBancaires) {}
QLRCompteSelectionsListe::QLRCompteSelectionsListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kSelections) {}
QLRCompteDicoListe::QLRCompteDicoListe(QLRCompte* compte) : QLRCompteListEditor(compte, qlr_compte_list::kDico) {}

// ---- Destinations --------------------------------------------------------------------------------

namespace {

// One more column than the descriptor's: the account file each destination resolves to.
class DestinationsProvider : public CPDataViewerResourceProvider {
public:
    // The account is kept by reference because resolving a destination needs more than the set, so
    // it must outlive the provider.
    DestinationsProvider(QLRCompte& compte, CPDataStructure* structure)
        : CPDataViewerResourceProvider(compte.GetTargetsSet(), structure), mCompte(compte) {}

    std::int16_t CountColumns() override {
        return static_cast<std::int16_t>(CPDataViewerResourceProvider::CountColumns() + 1);
    }
    std::int16_t MapColumn(std::int16_t position) override {
        // The extra column comes after the descriptor's own: if those number 2, positions up to 2
        // go to the base class and position 3 is the path.
        if (position > CPDataViewerResourceProvider::CountColumns())
            return QLRCompteDestinationsListe::kPathColumn;
        return CPDataViewerResourceProvider::MapColumn(position);
    }
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override {
        if (column != QLRCompteDestinationsListe::kPathColumn)
            return CPDataViewerResourceProvider::GetColumnDescription(column, show, visibleIfNew, width, minimum,
                                                                      maximum, title, style, beforeColumn);
        // Skips the resource provider and calls its base, since the descriptor knows nothing of
        // this column. The title and `show` are written afterwards so that they replace the values
        // set by that call.
        CPDataViewerDataProvider::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title,
                                                       style, beforeColumn);
        GetListString(kAnswers, 5, title);
        show = 1;
        return true;
    }
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override {
        if (column != QLRCompteDestinationsListe::kPathColumn)
            return CPDataViewerResourceProvider::GetCellText(index, column, text);
        // The question mark goes in first, so each early exit leaves it on show: a missing record
        // as well as a destination that does not resolve.
        CopyPString(text, MacRomanQuestionMark(), 255);
        CPResourceSet* targets = GetResourceSet();
        const std::int16_t id = targets->GetIDAt(index, true);
        if (!targets->Exists(id))
            return text;
        CompteTarget target;
        targets->Get(id, &target, sizeof target);
        Str255 name;
        targets->GetName(id, name);
        CPFileSpec file;
        // The path replaces the question mark only when the target resolves to a file.
        if (mCompte.ResolveTarget(target, name, file, false))
            CPPString::FromFileSpecPath(file).CopyTo(text);
        return text;
    }

private:
    static ConstStringPtr MacRomanQuestionMark() {
        // A Pascal string: the length byte 1, then the one character.
        static const unsigned char kQuestion[] = {1, '?'};
        return kQuestion;
    }

    QLRCompte& mCompte;
};

}  // namespace

QLRCompteDestinationsListe::QLRCompteDestinationsListe(QLRCompte* compte)
    : QLRCompteListEditor(compte, qlr_compte_list::kDestinations) {
    // Frees the provider built by the base constructor. This must happen before SetData, which
    // passes the raw pointer to the viewer; a swap after that would leave the viewer with a
    // dangling one.
    mEditorProvider = std::make_unique<DestinationsProvider>(*compte, mEditorStructure.get());
}

// ---- Securities ----------------------------------------------------------------------------------

QLRCompteTitresListe::QLRCompteTitresListe(QLRCompte* compte) : QLRCompteListEditor(compte, qlr_compte_list::kTitres) {}

bool QLRCompteTitresListe::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    // This command is answered here and reported as enabled without asking the viewer, the group
    // or the account; ObeyCommand takes it in the same way.
    if (command != kUpdateCours)
        return QLRCompteListEditor::FindCommandStatus(command, enabled, checked);
    enabled = true;
    checked = false;
    return true;
}

bool QLRCompteTitresListe::ObeyCommand(std::int32_t command) {
    if (command != kUpdateCours)
        return QLRCompteListEditor::ObeyCommand(command);
    GetCompte()->UpdateAllTitresCours();
    return true;
}

// ---- List views ----------------------------------------------------------------------------------

QLRCompteRecordsListView::QLRCompteRecordsListView(QLRUserPreferences* group, QLRCompteListEditor* editor,
                                                   CPPaneContainer* window, CPPaneContainer* parent,
                                                   std::uint32_t id, std::int32_t left, std::int32_t top,
                                                   std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPDataViewerListView(editor, window, parent, id, left, top, width, height, resizeFlags),
      mGroup(group),
      mEditor(editor) {
    SetUpUserListView(*this);
}

void QLRCompteRecordsListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    CPDataViewerListView::GetCellText(line, columnId, text);
    const auto words = mEditor->GetMember().cellText;
    if (words == nullptr)
        return;
    // The translator needs the original text while it overwrites `text`, hence the copy.
    Str255 shown;
    CopyPString(shown, text, 255);
    // The result can be ignored: a translator that returns false has left `text` alone, so the
    // original stays.
    words(columnId, shown, text);
}

bool QLRCompteModesListView::RowColor(std::int32_t line, RGBColor& color, StringPtr name) {
    if (mGroup == nullptr)
        return false;
    Str255 shown{};
    // The qualified call fetches the untranslated colour number. Going through this class's own
    // GetCellText would come back to RowColor and recurse.
    CPDataViewerListView::GetCellText(line, kColorColumn, shown);
    const std::int32_t number = PStringToNum(shown);
    // An empty cell counts as no colour instead of being looked up as a number, and the ID must
    // exist in the group's set before the colour is read.
    return shown[0] != 0 && mGroup->GetColorsSet()->Exists(static_cast<std::int16_t>(number)) &&
           mGroup->GetColor(static_cast<std::int16_t>(number), color, name);
}

void QLRCompteModesListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    RGBColor color{};
    // The colour's name takes the place of its number. When there is no such colour the call below
    // fills `text` afresh, so nothing left by the failed lookup matters.
    if (columnId == kColorColumn && RowColor(line, color, text))
        return;
    QLRCompteRecordsListView::GetCellText(line, columnId, text);
}

Rect QLRCompteModesListView::SwatchRect(const Rect& cell) {
    // Rect runs top, left, bottom, right. A cell with top 40, left 100 and bottom 56 gives a
    // swatch from 41 to 53 and from 102 to 127, so 25 wide and 12 high.
    return Rect{static_cast<std::int16_t>(cell.top + 1), static_cast<std::int16_t>(cell.left + 2),
                static_cast<std::int16_t>(cell.bottom - 3), static_cast<std::int16_t>(cell.left + 27)};
}

Rect QLRCompteModesListView::NameRect(const Rect& cell) {
    // Starts where the swatch ends, at left + 27; the two offsets must change together or the name
    // would overlap the swatch.
    return Rect{cell.top, static_cast<std::int16_t>(cell.left + 27), cell.bottom, cell.right};
}

void QLRCompteModesListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                      std::uint16_t style, bool selected) {
    RGBColor color{};
    Str255 name{};
    // The column is tested first, so the colour lookup is made just for cells of the colour
    // column. Without a colour the cell is drawn in the ordinary way over its full width.
    if (columnId != kColorColumn || !RowColor(line, color, name)) {
        QLRCompteRecordsListView::DrawCell(env, line, columnId, rect, style, selected);
        return;
    }
    env->SetRGBColor(color);
    env->FillRoundRect(SwatchRect(rect), 4);
    // Comes before the text is drawn, so that the name is not painted with the swatch's colour.
    env->Reset();
    QLRCompteRecordsListView::DrawCell(env, line, columnId, NameRect(rect), style, selected);
}
