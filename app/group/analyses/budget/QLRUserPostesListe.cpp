/*
 * Shows and edits the group's budget lines, and gives access to their operations. The provider
 * supplies the text of each cell and builds the categories column by walking the sub-items of the
 * line. The list sets out the columns, changes which categories sit under a line and makes the
 * filter of a detail window. The view picks, cell by cell, between plain and coloured drawing. The
 * categories are the sub-item set of the budget lines, so choosing them moves records in that
 * tree, and the next read of the column shows the result.
 */
#include "app/group/analyses/budget/QLRUserPostesListe.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "app/group/QLRListColumns.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/viewers/QLRDataViewer.h"

#include <algorithm>

namespace {

// "Souhaitez-vous ouvrir tous les comptes Pro ?" and the accounts it opens.
constexpr std::int16_t kBudgetLinesQuestions = 603;
constexpr std::int16_t kBudgetLinesProQuestion = 11;
// The same number goes to the test for closed accounts and to the call that opens them, so both
// concern one group of accounts.
constexpr std::int16_t kBudgetLinesProComptes = 12;
// "Catégories", the third column's title.
constexpr std::int16_t kPostesTitles = 359;
constexpr std::int16_t kPostesCategoriesTitle = 2;
constexpr std::uint8_t kPostesDetailTotals = 1;
constexpr std::uint16_t kPosteDetailStatuses = 7;
constexpr std::uint8_t kPosteDetailSides = 2;

}  // namespace

// ---- Provider ----

QLRUserPostesProvider::QLRUserPostesProvider(CPResourceSet* postes, CPDataStructure* structure)
    : CPDataViewerResourceProvider(postes, structure), mPostes(postes) {}

void QLRUserPostesProvider::GetCategoriesText(CPResourceSet& postes, std::int16_t poste, StringPtr text) {
    text[0] = 0;
    CPResourceSet* categories = postes.GetSubItemSet();
    if (categories == nullptr || poste == 0)
        return;
    CPPString joined;
    const std::int32_t count = postes.CountSubItems(poste);
    for (std::int32_t n = 1; n <= count; ++n) {
        Str255 name{};
        categories->GetName(postes.GetSubItemAt(poste, n), name);
        // The separator goes before each name but the first: "Loyer" alone stays "Loyer", and with
        // "Eau" after it gives "Loyer, Eau".
        if (n > 1)
            joined.Append(CPPString::FromCString(", ").GetPtr());
        joined.Append(name);
    }
    CopyPString(text, joined.GetPtr(), 255);
}

StringPtr QLRUserPostesProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    if (column != kCategoriesColumn)
        return CPDataViewerResourceProvider::GetCellText(index, column, text);
    // The index is a place in the list, while the tree is read by record id, hence the conversion.
    GetCategoriesText(*mPostes, static_cast<std::int16_t>(GetRecordID(index)), text);
    return text;
}

// ---- List ----

QLRUserPostesListe::QLRUserPostesListe(QLRUserPreferences* group)
    : QLRUserListeParts_T(group->GetPostesSet()), QLRUserPlainListe(group, 1055, 1065, 10021), mGroup(group) {
    SetOptionFlags(true, false, false, false, false);
}

void QLRUserPostesListe::SetData() {
    SetDataStructure(&mListStructure, false);
    QLRDataViewer::SetData(&mListProvider, false);
}

// The base fills in its defaults first; the widths and alignments set here then replace them, so
// the order matters.
bool QLRUserPostesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                              StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 250}, {2, 80, kLeft}, {3, 300, kLeft, 0, 1024}}, column, show, visibleIfNew, width, minimum,
                     maximum, style);
    if (column == QLRUserPostesProvider::kCategoriesColumn)
        GetListString(kPostesTitles, kPostesCategoriesTitle, title);
    return true;
}

// The clicked row isn't passed on: the chooser works on the selected rows, so a double click with
// several lines selected goes through each of them. Other clicks keep the plain list's behaviour.
bool QLRUserPostesListe::ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                                   std::uint16_t modifiers) {
    if (doubleClick && column == QLRUserPostesProvider::kCategoriesColumn) {
        ChooseCategories(record_viewer_command::kExtraCommand);
        return true;
    }
    return QLRUserPlainListe::ClickCell(row, column, point, doubleClick, modifiers);
}

// The name is left empty for id 0, for an id the set doesn't hold, or without a set.
void QLRUserPostesListe::GetRecordName(std::int16_t id, StringPtr name) {
    name[0] = 0;
    CPResourceSet* postes = mGroup->GetPostesSet();
    if (postes != nullptr && id != 0 && postes->Exists(id))
        postes->GetName(id, name);
}

// Shows one dialog per selected line, in the order of the selection, and applies each answer
// before the next dialog appears. A later line's dialog therefore starts from the tree as the
// earlier answers left it.
void QLRUserPostesListe::ChooseCategories(std::int32_t) {
    CPResourceSet* postes = mGroup->GetPostesSet();
    CPResourceSet* categories = postes != nullptr ? postes->GetSubItemSet() : nullptr;
    if (categories == nullptr)
        return;
    CPRecordIndexes selected;
    GetSelectedRows(selected);
    for (std::uint32_t n = 1; n <= selected.GetCount(); ++n) {
        unsigned int index = 0;
        selected.GetItem(n, index);
        const auto poste = static_cast<std::int16_t>(GetRecordID(static_cast<std::int32_t>(index)));
        if (poste == 0)
            continue;
        // A copy of the ids is needed because the moves below change the sub-items, and walking
        // them by position meanwhile would skip some.
        CPArray_T<std::int16_t> former(5);
        const std::int32_t count = postes->CountSubItems(poste);
        for (std::int32_t child = 1; child <= count; ++child)
            former.AddItem(postes->GetSubItemAt(poste, child));
        // The choice starts from the line's present categories; the former list stays untouched,
        // as it is still needed to detach them.
        CPArray_T<std::int16_t> chosen(5);
        for (std::uint32_t item = 1; item <= former.GetCount(); ++item) {
            std::int16_t id = 0;
            former.GetItem(item, id);
            chosen.AddItem(id);
        }
        Str255 name{};
        postes->GetName(poste, name);
        // The dialog's position travels packed in one integer and is written back even after a
        // cancel, so the next dialog uses the updated place.
        std::uint32_t position = PackDialogPoint(*mGroup->GetEnumDialogPosition());
        const bool confirmed = ChooseResourceSetRecords(name, *categories, chosen, false, &position);
        UnpackDialogPoint(position, *mGroup->GetEnumDialogPosition());
        // Cancelling leaves this line's categories as they were and goes on to the next selected
        // line.
        if (!confirmed)
            continue;
        // Detaching comes before attaching. With 4 and 7 before and 7 and 9 chosen, 4 and 7 go to
        // the root, then 7 and 9 go under the line, leaving 4 at the root. In the reverse order 7
        // would end at the root too.
        for (std::uint32_t item = 1; item <= former.GetCount(); ++item) {
            std::int16_t id = 0;
            former.GetItem(item, id);
            postes->MoveSubItem(id, 0);
        }
        for (std::uint32_t item = 1; item <= chosen.GetCount(); ++item) {
            std::int16_t id = 0;
            chosen.GetItem(item, id);
            postes->MoveSubItem(id, poste);
        }
    }
    RedrawList();
}

// The position counts from 1 in the set's order and isn't a record id; GetIDAt converts it. Out of
// range, the answer is null, which callers must test.
QLRDetailFilter* QLRUserPostesListe::NewBudgetLineDetailFilter(std::int32_t position) {
    CPResourceSet* postes = mGroup->GetPostesSet();
    if (postes == nullptr || position < 1 || position > postes->CountResources())
        return nullptr;
    auto* filter = new QLRUserPosteDetailFilter(*mGroup, true, kPosteDetailStatuses, kPosteDetailSides, 0,
                                                postes->GetIDAt(position, true));
    filter->SetShowBalance(true);
    return filter;
}

// The question is asked only when some accounts are closed, and they are opened before the detail
// is created. Answering no still shows the detail.
void QLRUserPostesListe::ShowBudgetLineDetail(std::int32_t position) {
    if (!mGroup->AreModuleComptesOpen(kBudgetLinesProComptes) && AskYesNoRes(kBudgetLinesQuestions, kBudgetLinesProQuestion))
        mGroup->OpenModuleComptes(kBudgetLinesProComptes, false);
    if (QLRDetailFilter* filter = NewBudgetLineDetailFilter(position))
        QLRUserDetail::New(*mGroup, filter, kPostesDetailTotals, mGroup->GetWindowPosSet(),
                           mGroup->GetModuleDisplayPrefsSet(), true);
}

// ---- View ----

QLRUserPostesListView::QLRUserPostesListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags)
    : QLRUserRecordListView_T<QLRUserPostesListe>(group, viewer, window, parent, id, left, top, width, height,
                                                  resizeFlags) {}

// Reads the number through the plain list view by qualified call: this class's own GetCellText
// calls this test and would recurse without end. A colour text of "0" answers true, "12" false.
bool QLRUserPostesListView::WithoutColor(std::int32_t line, std::int16_t columnId) {
    if (columnId != QLRUserPostesListe::kColorField)
        return false;
    Str255 text{};
    CPDataViewerListView::GetCellText(line, columnId, text);
    return PStringToNum(text) == 0;
}

void QLRUserPostesListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    if (WithoutColor(line, columnId))
        CPDataViewerListView::GetCellText(line, columnId, text);
    else
        QLRCompteColorListView::GetCellText(line, columnId, text);
}

// Uses the same test as GetCellText, so a cell's text and its drawing follow the same branch.
void QLRUserPostesListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                     std::uint16_t style, bool selected) {
    if (WithoutColor(line, columnId))
        CPDataViewerListView::DrawCell(env, line, columnId, rect, style, selected);
    else
        QLRCompteColorListView::DrawCell(env, line, columnId, rect, style, selected);
}
