#pragma once
// What the account's analysis tables and modules use beside their table: the selected lines and
// records, the month columns' titles, the period's commands, prompts and steps, the currency
// pop-up, the printed page, and the edit, rename, merge and delete commands on a category or an
// allocation.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CPGraphicEnv;
class CPPopUpButton;
class CPPrintDoc;
class CPPrintPage;
class CPResourceSet;
class CPTableView;
class QLRCompte;
class QLRModule;
class QLRTotaux;
class QLRUserPreferences;
template <typename T>
class CPArray_T;

// The commands on a module's period of months (the display's toolbar sends them too).
namespace qlr_period_command {
constexpr std::int32_t kPeriodStart = 9105;
constexpr std::int32_t kMonthCount = 9106;
constexpr std::int32_t kPrevious = 9108;
constexpr std::int32_t kNext = 9109;
constexpr std::int32_t kThreeMonths = 9110;  // 3, 6, 9, 12, 24 months: 9110 to 9114
}  // namespace qlr_period_command

namespace qlr_analysis {

// The positions of the table's whole rows (or whole columns) selected, whichever way the view
// shows them; nothing for any other selection.
void SelectedLines(CPTableView* view, bool tableRows, CPArray_T<std::int16_t>& positions);
// The record of the first selected line when that line is one of the set's rows (the rows after
// them, "Non défini" and totals, name none).
bool SelectedRecord(CPTableView* view, bool tableRows, CPResourceSet* set, std::int16_t& id);
// The records of every selected table row (or column) that is one of the set's.
void SelectedRecords(CPTableView* view, bool tableRows, CPResourceSet* set, CPArray_T<std::int16_t>& ids);

// The month and year of column c (1-based) of a period.
void ColumnMonth(const CPMonthPeriod& period, std::int32_t column, std::uint16_t& month, std::uint16_t& year);
// A month column's title: "Mai 24".
void MonthColumnTitle(const CPMonthPeriod& period, std::int32_t column, StringPtr text);
// The title and emphasis of the extra column `extra` past the months: "Total", then "Moyenne",
// "Objectif" and "Ecart" when objectives are shown. False for any other.
bool ObjectifColumnTitle(std::int32_t extra, bool objectifs, StringPtr text, std::uint8_t& style);
// The period commands are always enabled; a count of months is marked when the period has it.
// False for another command.
bool ValidatePeriodCommand(const CPMonthPeriod& period, std::int32_t command, bool& enabled, bool& marked);
// Runs a period command; `changed` follows a change of the period, `rowsToo` after a step, which
// changes the rows' headers too (a prompt cancelled or refused changes nothing). False for another
// command.
bool ProcessPeriodCommand(CPMonthPeriod& period, std::int32_t command,
                          const std::function<void(bool rowsToo)>& changed, bool fewerIsOne = false);
// The previous (-1) or next (1) period by the modifier keys: Option moves one month, Shift
// shortens or lengthens (never below one month), none moves by the period's own length.
void StepPeriod(CPMonthPeriod& period, int direction, std::uint16_t modifiers);
// "Date de début de période ?" with the period's start as the default answer: true with the date
// read; false on cancel or a text that is no date (letters alone included).
bool AskPeriodStartDate(const CPMonthPeriod& period, CPDate& date);
// The same, and the period then starts in the date's month.
bool AskPeriodStart(CPMonthPeriod& period);
// "Afficher combien de mois ?": 1 to 120 months, anything else changes nothing; with `fewerIsOne`
// a count below 1 is one month.
bool AskMonthCount(CPMonthPeriod& period, bool fewerIsOne = false);
// The months of the period's title: "Novembre 2024/Février 2025", or "Janvier/Juin 2025" within
// one year.
void PeriodText(const CPMonthPeriod& period, StringPtr text);

// Every category of the set without a type gets one from its last 24 months in the totals (from
// the current month two years ago): income when they add up above 0, else an expense.
void ClassifyUntypedCategories(CPResourceSet& categories, QLRTotaux& totaux);

enum class ObjectifAnswer { kCancelled, kBadFormula, kValue };
// "Objectif mensuel pour ^1 (ex: -1000) ?" prefilled with the objective; the answer is a formula.
ObjectifAnswer AskObjectif(QLRUserPreferences* group, ConstStringPtr name, double& objectif);
// Asks the monthly objective of the set's record (`objectif` is its field in `record`) and writes
// the record back; a formula that does not evaluate warns (`warns`) or beeps. True once written.
bool EditRecordObjectif(QLRUserPreferences* group, CPResourceSet& set, std::int16_t id, void* record,
                        std::size_t size, double& objectif, bool warns);

// The currency at the position chosen in the pop-up (0 without one).
OSType SelectedDevise(QLRUserPreferences* group, CPPopUpButton* popup);
// Selects the currency's position and shows its name.
void UpdateDevisePopup(QLRUserPreferences* group, CPPopUpButton* popup, OSType devise);

// The page less the header and footer bands.
Rect PrintBody(const Rect& page);
// The table view's pages in the body of the page: 1 across, the pages down.
void CountPrintPages(CPTableView* view, const Rect& page, std::uint16_t& across, std::uint16_t& down,
                     bool& acrossFirst);
// The header with the title (and the text in brackets when given), the view's page in the body,
// the footer.
void PrintTablePage(QLRModule& module, CPTableView* view, CPPrintDoc* document, CPPrintPage* page,
                    CPGraphicEnv* env, const Rect& pageRect, ConstStringPtr title, ConstStringPtr period = nullptr);

// A category (string list 354) or an allocation (355) of the account, edited, renamed, merged or
// deleted on the user's word.
class RecordCommands {
public:
    RecordCommands(QLRCompte& compte, CPResourceSet& set, bool categories);

    // The set's record editor.
    void Edit(std::int16_t id);
    // "Nouveau nom…"; onto an existing name only when the user agrees to join the two.
    void Rename(std::int16_t id);
    // The chosen record takes the place of every other one of `ids`, which then go.
    void Merge(const CPArray_T<std::int16_t>& ids);
    // Refused with the account's name while used; else after the user's confirmation.
    void Delete(std::int16_t id);

private:
    QLRCompte& mCompte;
    CPResourceSet& mSet;
    bool mCategories;
    std::int16_t mList;
};

}  // namespace qlr_analysis
