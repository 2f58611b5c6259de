#pragma once
// What the account's analysis tables share beside their own figures: the lines a display mode
// shows with their titles and markers, the period commands, the currency pop-up, the printed
// page, and the edit, rename, merge and delete commands on a category or an allocation.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPGraphicEnv;
class CPPopUpButton;
class CPPrintDoc;
class CPPrintPage;
class CPResourceSet;
class CPTableView;
class QLRCompte;
class QLRModule;
class QLRUserPreferences;
template <typename T>
class CPArray_T;

namespace qlr_analysis {

// Lines per cell: 1 in mode 1, 2 in modes 2 and 4, 3 in modes 3 and 5.
std::int16_t LinesForMode(std::uint16_t mode);
// Modes 4 and 5 show the same months one and two years earlier on lines 2 and 3.
bool ShowsPeriods(std::uint16_t mode);
// The line's title (string list 350) and the colour of its line; empty for a line the mode lacks.
void LineTitle(QLRUserPreferences* group, std::uint16_t mode, std::int16_t line, StringPtr text, RGBColor& color);
// The one-character marker drawn before a line: a blank, the title's first letter, ?, • and √, or
// N, 1 and 2.
unsigned char LineMarker(std::uint16_t mode, std::int16_t line);
// The status mask of a cell's detail: the statuses shown, only the line's own in mode 3.
std::uint16_t DetailStatusMask(std::uint16_t mode, std::int16_t line, bool prevu, bool engage, bool pointe);
// The side of a cell's detail: expenses on line 1 and income on line 2 of mode 2, else both.
std::uint8_t DetailSide(std::uint16_t mode, std::int16_t line);
// Years a line of modes 4 and 5 looks back.
std::uint16_t LineYearOffset(std::uint16_t mode, std::int16_t line);

// The positions of the table's whole rows (or whole columns) selected, whichever way the view
// shows them; nothing for any other selection.
void SelectedLines(CPTableView* view, bool tableRows, CPArray_T<std::int16_t>& positions);
// The record of the first selected line when that line is one of the set's rows (the rows after
// them, "Non défini" and totals, name none).
bool SelectedRecord(CPTableView* view, bool tableRows, CPResourceSet* set, std::int16_t& id);
// The records of every selected table row that is one of the set's rows.
void SelectedRecords(CPTableView* view, CPResourceSet* set, CPArray_T<std::int16_t>& ids);

// The month and year of column c (1-based) of a period.
void ColumnMonth(const CPMonthPeriod& period, std::int32_t column, std::uint16_t& month, std::uint16_t& year);
// A month column's title: "Mai 24".
void MonthColumnTitle(const CPMonthPeriod& period, std::int32_t column, StringPtr text);
// The title and emphasis of the extra column `extra` past the months: "Total", then "Moyenne",
// "Objectif" and "Ecart" when objectives are shown. False for any other.
bool ObjectifColumnTitle(std::int32_t extra, bool objectifs, StringPtr text, std::uint8_t& style);
// The previous (-1) or next (1) period by the modifier keys: Option moves one month, Shift
// shortens or lengthens (never below one month), none moves by the period's own length.
void StepPeriod(CPMonthPeriod& period, int direction, std::uint16_t modifiers);
// "Date de début de période ?" with the period's start as the default answer: true with the date
// read; false on cancel or a text that is no date (letters alone included).
bool AskPeriodStartDate(const CPMonthPeriod& period, CPDate& date);
// The same, and the period then starts in the date's month.
bool AskPeriodStart(CPMonthPeriod& period);
// "Afficher combien de mois ?": 1 to 120 months, anything else changes nothing.
bool AskMonthCount(CPMonthPeriod& period);
// The months of the period's title: "Novembre 2024/Février 2025", or "Janvier/Juin 2025" within
// one year.
void PeriodText(const CPMonthPeriod& period, StringPtr text);

enum class ObjectifAnswer { kCancelled, kBadFormula, kValue };
// "Objectif mensuel pour ^1 (ex: -1000) ?" prefilled with the objective; the answer is a formula.
ObjectifAnswer AskObjectif(QLRUserPreferences* group, ConstStringPtr name, double& objectif);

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
