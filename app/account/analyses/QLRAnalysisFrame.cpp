/*
 * Turns table selections into record ids, moves a period of months, and prepares titles, prompts
 * and printed pages for the analysis views. A selection goes from the view to line positions and
 * from there to ids in a resource set. Period commands go through ProcessPeriodCommand, which
 * sets, asks or steps the period and then tells the caller through a callback. The free functions
 * keep no state and work on the objects passed in, while RecordCommands holds references to an
 * account and a set that must outlive it.
 */
#include "app/account/analyses/QLRAnalysisFrame.h"

#include "app/shell/QLRModule.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPNumberPrompt.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/GroupListRecords.h"

#include <cmath>
#include <string>

namespace qlr_analysis {

namespace {
// Numbers of string lists. The code below picks their strings by position, so the order of the
// strings in a list matters as much as their text.
constexpr std::int16_t kAnalysisPrompts = 353;
constexpr std::int16_t kAnalysisTableTitles = 276;
constexpr std::int16_t kAnalysisExtraTitles = 375;
constexpr std::int16_t kObjectifErrors = 351;
}  // namespace

// A whole line is recognised by a zero coordinate: an item with top 0 gives its left as the
// position, one with left 0 gives its top. Items with both coordinates set are single cells or
// blocks and are passed over. The output is emptied first, so a null view or a view without a
// selection leaves it empty.
void SelectedLines(CPTableView* view, bool tableRows, CPArray_T<std::int16_t>& positions) {
    positions.RemoveAll();
    if (view == nullptr || view->GetSelection() == nullptr)
        return;
    CPTableSelection& selection = *view->GetSelection();
    // True for table rows in an unswapped view and for table columns in a swapped one; the other
    // two cases look for the opposite kind of item.
    const bool visualRows = tableRows != view->IsSwapped();
    for (std::int32_t index = 1; index <= selection.CountItems(); ++index) {
        CPTableSelectionItem item;
        selection.GetItem(index, item);
        if (visualRows && item.top == 0 && item.left > 0)
            positions.AddItem(item.left);
        else if (!visualRows && item.left == 0 && item.top > 0)
            positions.AddItem(item.top);
    }
}

// The first selected position decides alone: if it lies past the set's rows the answer is false,
// even when a later line would name a record. The id is written on success and otherwise keeps the
// caller's value. The set must not be null once a line is selected.
bool SelectedRecord(CPTableView* view, bool tableRows, CPResourceSet* set, std::int16_t& id) {
    CPArray_T<std::int16_t> positions{5};
    SelectedLines(view, tableRows, positions);
    std::int16_t row = 0;
    if (positions.GetCount() == 0)
        return false;
    positions.GetItem(1, row);
    if (row < 1 || row > set->CountResources())
        return false;
    id = set->GetIDAt(row, true);
    return true;
}

// Lines outside the set are skipped instead of ending the search, so records selected together
// with a total row still come through, in the order of the selection.
void SelectedRecords(CPTableView* view, bool tableRows, CPResourceSet* set, CPArray_T<std::int16_t>& ids) {
    CPArray_T<std::int16_t> positions{5};
    SelectedLines(view, tableRows, positions);
    ids.RemoveAll();
    for (std::uint32_t index = 1; index <= positions.GetCount(); ++index) {
        std::int16_t row = 0;
        positions.GetItem(index, row);
        if (row >= 1 && row <= set->CountResources())
            ids.AddItem(set->GetIDAt(row, true));
    }
}

void ColumnMonth(const CPMonthPeriod& period, std::int32_t column, std::uint16_t& month, std::uint16_t& year) {
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    period.GetStartMonth(m0, y0);
    // A zero-based month index counted from January of the start year. For a start in November
    // 2024, column 4 gives 11 - 2 + 4 = 13, hence month 13 % 12 + 1 = 2 and year 2024 + 1:
    // February 2025. Columns must start at 1, since column 0 of a period starting in January would
    // give -1 and month 0.
    const std::int32_t index = m0 - 2 + column;
    month = static_cast<std::uint16_t>(index % 12 + 1);
    year = static_cast<std::uint16_t>(y0 + index / 12);
}

void MonthColumnTitle(const CPMonthPeriod& period, std::int32_t column, StringPtr text) {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    ColumnMonth(period, column, month, year);
    Str255 name{};
    Str255 digits{};
    GetMonthName(month, name);
    TwoDigitYearText(year, digits);
    CPPString title = CPPString::FromPStringTruncated(name, 255);
    title.Append(CPPString::FromChar(' ').GetPtr());
    title.Append(digits);
    CopyPString(text, title.GetPtr(), 255);
}

// The style is written for the bold titles alone, so the caller sets its default beforehand. When
// the answer is false neither text nor style has been touched.
bool ObjectifColumnTitle(std::int32_t extra, bool objectifs, StringPtr text, std::uint8_t& style) {
    enum : std::int32_t { kTotal = 1, kMoyenne, kObjectif, kEcart };
    if (extra == kTotal) {
        CopyPString(text, CPPString::FromStringList(kAnalysisTableTitles, 1).GetPtr(), 255);
        style = cp_table_style::kBold;
        return true;
    }
    if (extra < kMoyenne || extra > kEcart || !objectifs)
        return false;
    // The three titles stand together in the list: extra columns 2, 3 and 4 read strings 71, 72
    // and 73.
    CopyPString(text, CPPString::FromStringList(kAnalysisExtraTitles, static_cast<std::int16_t>(69 + extra)).GetPtr(),
                255);
    if (extra == kEcart)
        style = cp_table_style::kBold;
    return true;
}

namespace {
// Indexed by the command less kThreeMonths: command 9113 reads entry 3, which is 12 months.
// Another length needs the + 4 in both functions below to grow with the table.
constexpr std::int32_t kPeriodMonthCounts[] = {3, 6, 9, 12, 24};
}  // namespace

// The mark is written for the month counts alone; for the other period commands it keeps the value
// the caller gave it.
bool ValidatePeriodCommand(const CPMonthPeriod& period, std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_period_command;
    if (command >= kThreeMonths && command <= kThreeMonths + 4) {
        enabled = true;
        marked = period.CountMonths() == kPeriodMonthCounts[command - kThreeMonths];
        return true;
    }
    if (command != kPeriodStart && command != kMonthCount && command != kPrevious && command != kNext)
        return false;
    enabled = true;
    return true;
}

// True means that the command was one of these, not that the period changed: a cancelled prompt
// also returns true, without the callback. The callback is called untested, so it must hold a
// function; an empty std::function would throw.
bool ProcessPeriodCommand(CPMonthPeriod& period, std::int32_t command,
                          const std::function<void(bool rowsToo)>& changed, bool fewerIsOne) {
    using namespace qlr_period_command;
    if (command >= kThreeMonths && command <= kThreeMonths + 4) {
        period.SetMonthCount(kPeriodMonthCounts[command - kThreeMonths]);
        changed(false);
        return true;
    }
    switch (command) {
    case kPeriodStart:
        if (AskPeriodStart(period))
            changed(false);
        return true;
    case kMonthCount:
        if (AskMonthCount(period, fewerIsOne))
            changed(false);
        return true;
    case kPrevious:
    case kNext:
        StepPeriod(period, command == kNext ? 1 : -1, GetCurrentKeyModifiers());
        changed(true);
        return true;
    default:
        return false;
    }
}

// Option is tested first and wins when both keys are down. For six months from September 2024, the
// next period starts in March 2025 without a key and in October 2024 with Option; with Shift the
// start stays and the length becomes seven.
void StepPeriod(CPMonthPeriod& period, int direction, std::uint16_t modifiers) {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    period.GetStartMonth(month, year);
    const std::int32_t count = period.CountMonths();
    constexpr std::uint16_t kShiftKey = 0x0200;
    constexpr std::uint16_t kOptionKey = 0x0800;
    const auto moveStart = [&](std::int32_t months) {
        // Months counted from year 0, so that a step across New Year needs no special case:
        // January 2025 less one month is 2025 * 12 + 0 - 1 = 24299, which divides back into year
        // 2024 and month 12.
        const std::int32_t index = year * 12 + (month - 1) + months;
        period.SetStartMonth(static_cast<std::uint16_t>(index % 12 + 1), static_cast<std::uint16_t>(index / 12));
        // The length read before the move is set again, so a moved start cannot leave the period
        // longer or shorter.
        period.SetMonthCount(count);
    };
    if ((modifiers & kOptionKey) != 0)
        moveStart(direction);
    else if ((modifiers & kShiftKey) != 0)
        period.SetMonthCount(count + direction < 1 ? 1 : count + direction);
    else
        moveStart(direction * count);
}

bool AskPeriodStartDate(const CPMonthPeriod& period, CPDate& date) {
    Str255 text{};
    DateToPString(period.GetStartDate(), text);
    // Cleared before the prompt so that a cancel hands back 0, and so that the final test can tell
    // a reading that left no date.
    date = 0;
    if (!AskTextRes(kAnalysisPrompts, 56, text))
        return false;
    // A text without any digit is no date, whatever the lenient reading makes of it (today).
    bool digit = false;
    // Pascal strings keep their length in byte 0, so the characters run from 1 to text[0]
    // inclusive.
    for (int i = 1; i <= text[0]; ++i)
        digit = digit || (text[i] >= '0' && text[i] <= '9');
    return digit && TextToCPDate(text, date, false) && date != 0;
}

bool AskPeriodStart(CPMonthPeriod& period) {
    CPDate date = 0;
    if (!AskPeriodStartDate(period, date))
        return false;
    const std::int32_t count = period.CountMonths();
    // A throwaway period of a single date serves to find its month and year. The day is dropped:
    // 17 March 2025 makes the period start in March 2025, with the length it had before.
    CPMonthPeriod chosen(date, date);
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    chosen.GetStartMonth(month, year);
    period.SetStartMonth(month, year);
    period.SetMonthCount(count);
    return true;
}

bool AskMonthCount(CPMonthPeriod& period, bool fewerIsOne) {
    std::int32_t count = period.CountMonths();
    if (!AskLongNumberRes(kAnalysisPrompts, 57, count))
        return false;
    // Only the lower bound can be adjusted. With the flag, 0 becomes 1; without it 0 is refused,
    // and 121 is refused either way instead of being cut to 120. A refusal leaves the period as it
    // was.
    if (fewerIsOne && count < 1)
        count = 1;
    // Ten years at most keeps the table and its lookups of a sane size.
    if (count < 1 || count > 120)
        return false;
    period.SetMonthCount(count);
    return true;
}

void PeriodText(const CPMonthPeriod& period, StringPtr text) {
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    period.GetStartMonth(m0, y0);
    period.GetEndMonth(m1, y1);
    Str255 first{};
    Str255 last{};
    GetMonthName(m0, first);
    GetMonthName(m1, last);
    // Brings its own leading space, so it can be appended directly to a month name.
    const auto year = [](std::uint16_t value) { return CPPString::FromCString((" " + std::to_string(value)).c_str()); };
    CPPString result = CPPString::FromPStringTruncated(first, 255);
    if (y0 != y1)
        result.Append(year(y0).GetPtr());
    result.Append(CPPString::FromCString("/").GetPtr());
    result.Append(last);
    result.Append(year(y1).GetPtr());
    CopyPString(text, result.GetPtr(), 255);
}

// Reads the totals month by month for each record whose type is 0 and writes the record back with
// a type. Records that cannot be read, or that already have a type, are left alone.
void ClassifyUntypedCategories(CPResourceSet& categories, QLRTotaux& totaux) {
    const std::uint16_t month = GetCurrentMonth();
    const std::uint16_t year = GetCurrentYear();
    const std::int32_t count = categories.CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = categories.GetIDAt(position, true);
        Categorie record(Categorie::kExpense);
        if (!categories.SafeGet(id, &record, sizeof record) || record.type != 0)
            continue;
        double total = 0.0;
        std::uint16_t m = month;
        // The 24 months begin in the current month two years ago and therefore stop before the
        // current one: in March 2025 they run from March 2023 to February 2025, leaving out the
        // unfinished month.
        std::uint16_t y = static_cast<std::uint16_t>(year - 2);
        for (int step = 0; step < 24; ++step) {
            ExtMontantSet cell;
            totaux.GetCategoryMonthTotal(id, m, y, cell);
            total += cell.GetTotal();
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        // A total of exactly 0, as for a category without movements, makes an expense.
        record.type = total > 0.0 ? Categorie::kIncome : Categorie::kExpense;
        categories.Set(id, &record, sizeof record);
    }
}

// The objective is written with kValue alone, so after a cancel or a bad formula the caller still
// holds the former figure.
ObjectifAnswer AskObjectif(QLRUserPreferences* group, ConstStringPtr name, double& objectif) {
    CPPString prompt = CPPString::FromStringList(kAnalysisPrompts, 58);
    ReplaceParam(prompt.GetPtr(), 1, name);
    Str255 text{};
    // Without preferences the prefilled number has two decimals.
    DoubleToPString(text, group != nullptr ? group->GetResultDecimals() : 2, group != nullptr && group->GetMilliers(),
                    objectif);
    if (!AskText(prompt.GetPtr(), text))
        return ObjectifAnswer::kCancelled;
    double value = 0.0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    // A division by zero evaluates to a value that is no amount: it is refused like any error.
    if (!EvaluateFormula(text, nullptr, value, code, position, length) || !std::isfinite(value))
        return ObjectifAnswer::kBadFormula;
    objectif = value;
    return ObjectifAnswer::kValue;
}

// The objective must refer to the field inside the record buffer. SafeGet fills the buffer and
// with it the figure proposed in the prompt, AskObjectif then changes the field through the
// reference, and Set stores the whole buffer. With a separate variable the record would be written
// back without the new objective.
bool EditRecordObjectif(QLRUserPreferences* group, CPResourceSet& set, std::int16_t id, void* record,
                        std::size_t size, double& objectif, bool warns) {
    if (!set.SafeGet(id, record, size))
        return false;
    Str255 name{};
    set.GetName(id, name);
    const ObjectifAnswer answer = AskObjectif(group, name, objectif);
    if (answer == ObjectifAnswer::kBadFormula) {
        if (warns)
            ShowWarningAlert(CPPString::FromStringList(kObjectifErrors, 22).GetPtr());
        else
            Beep();
    }
    // A cancel leaves here silently; a bad formula arrives after its alert or beep. Neither writes
    // to the set.
    if (answer != ObjectifAnswer::kValue)
        return false;
    set.Set(id, record, size);
    return true;
}

OSType SelectedDevise(QLRUserPreferences* group, CPPopUpButton* popup) {
    if (group == nullptr || popup == nullptr)
        return 0;
    return group->GetDeviseCodeAt(popup->GetValue());
}

void UpdateDevisePopup(QLRUserPreferences* group, CPPopUpButton* popup, OSType devise) {
    if (group == nullptr || popup == nullptr)
        return;
    const std::int32_t position = group->GetDeviseIndex(devise);
    // When no position is found the button keeps its former value, but its title still takes the
    // name of the currency asked for.
    if (position > 0)
        popup->SetValue(position);
    Str255 name{};
    group->GetDeviseName(devise, name);
    popup->SetTitle(name);
}

Rect PrintBody(const Rect& page) {
    const Rect header = QLRModule::GetPrintHeaderRect(page);
    const Rect footer = QLRModule::GetPrintFooterRect(page);
    // The fields of a Rect go top, left, bottom, right, so the body lies between the header's
    // bottom edge and the footer's top edge.
    return Rect{header.bottom, page.left, footer.top, page.right};
}

void CountPrintPages(CPTableView* view, const Rect& page, std::uint16_t& across, std::uint16_t& down,
                     bool& acrossFirst) {
    // These values stand when there is no view: 0 pages down, so nothing to print.
    across = 1;
    down = 0;
    acrossFirst = true;
    if (view == nullptr)
        return;
    std::uint16_t first = 0;
    bool done = false;
    view->GetPageRange(PrintBody(page), first, down, done);
}

// Draws the table in the same PrintBody rectangle that CountPrintPages measures with. The two must
// go on sharing it, or the pages counted would no longer match the pages drawn. A null page is
// numbered 1 in the footer.
void PrintTablePage(QLRModule& module, CPTableView* view, CPPrintDoc* document, CPPrintPage* page,
                    CPGraphicEnv* env, const Rect& pageRect, ConstStringPtr title, ConstStringPtr period) {
    if (env == nullptr || view == nullptr)
        return;
    module.DrawPrintHeader(*env, QLRModule::GetPrintHeaderRect(pageRect), title, period);
    view->PrintPage(document, page, env, PrintBody(pageRect));
    const std::int32_t number = page != nullptr ? page->GetPageNumber() : 1;
    module.DrawPrintFooter(*env, QLRModule::GetPrintFooterRect(pageRect), number,
                           static_cast<std::int32_t>(view->GetPages().GetCount()));
}

// The flag chooses both the prompts and the account methods called, and nothing checks it against
// the set: true must come with the categories, false with the allocations.
RecordCommands::RecordCommands(QLRCompte& compte, CPResourceSet& set, bool categories)
    : mCompte(compte), mSet(set), mCategories(categories), mList(categories ? 354 : 355) {}

void RecordCommands::Edit(std::int16_t id) {
    Str255 name{};
    mSet.GetName(id, name);
    mSet.EditRecord(id, name, nullptr);
}

void RecordCommands::Rename(std::int16_t id) {
    Str255 name{};
    mSet.GetName(id, name);
    if (!AskTextRes(mList, 1, name) || name[0] == 0)
        return;
    // The storage throws for a name it lacks.
    const std::int16_t existing = mSet.ExistsNamed(name) ? mSet.GetIDByName(name) : 0;
    // Giving a record its own name back finds its own id and asks nothing; the question is for a
    // name held by another record.
    if (existing != 0 && existing != id && !AskOkCancelRes(mList, 2))
        return;
    if (mCategories)
        mCompte.RenameCategorie(id, name);
    else
        mCompte.RenameAffectation(id, name);
}

// The target can be any record the user picks, not just one of the ids; the first id is merely the
// one proposed. With ids 4, 7 and 9 and target 7, records 4 and 9 are replaced by 7 and removed. A
// single id merged into itself changes nothing.
void RecordCommands::Merge(const CPArray_T<std::int16_t>& ids) {
    if (ids.GetCount() == 0)
        return;
    std::int16_t target = 0;
    ids.GetItem(1, target);
    if (!ChooseResourceSetRecord(CPPString::FromStringList(mList, 5).GetPtr(), mSet, target, false))
        return;
    for (std::uint32_t index = 1; index <= ids.GetCount(); ++index) {
        std::int16_t id = 0;
        ids.GetItem(index, id);
        // The existence test also covers an id listed twice, since its first turn has already
        // removed the record.
        if (id == target || !mSet.Exists(id))
            continue;
        if (mCategories)
            mCompte.ReplaceCategorie(id, target);
        else
            mCompte.ReplaceAffectation(id, target);
        // Removal comes after the replacement; the other way round, whatever uses the id would for
        // a time name a record that is gone.
        mSet.Remove(id);
    }
}

// Use is tested before the question, so the user is not asked to confirm a deletion that would
// then be refused. The test also fills in the account name shown in the refusal.
void RecordCommands::Delete(std::int16_t id) {
    Str255 compteName{};
    const bool used = mCategories ? mCompte.IsCategorieUsed(id, compteName) : mCompte.IsAffectationUsed(id, compteName);
    if (used) {
        CPPString message = CPPString::FromStringList(mList, 3);
        ReplaceParam(message.GetPtr(), 1, compteName);
        ShowWarningAlert(message.GetPtr());
        return;
    }
    CPPString question = CPPString::FromStringList(mList, 4);
    Str255 name{};
    mSet.GetName(id, name);
    ReplaceParam(question.GetPtr(), 1, name);
    if (AskOkCancel(question.GetPtr()))
        mSet.Remove(id);
}

}  // namespace qlr_analysis
