#pragma once
// The display modes of an analysis table: the command that chooses each, how many lines a cell
// shows, and for each of its three lines what it holds, its title (string list 350), its marker and
// the colours of its title and values. The analyses of an account and of the group share five
// modes; the budget has six, its first showing the realised and the budgeted amounts and their gap.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/AmountRecords.h"

#include <cstdint>
#include <vector>

class QLRUserPreferences;

// What a line of a cell holds.
enum class QLRLineContent : std::uint8_t {
    kNone,
    // Expenses and income of each status added together.
    kAmount,
    kExpense,
    kIncome,
    // One status's expenses and income.
    kPlanned,
    kCommitted,
    kReconciled,
    // The amount of the same months `yearsBack` years earlier.
    kEarlierPeriod,
    // The amount of the shown statuses, the budgeted amount, the first less the second.
    kRealised,
    kBudgeted,
    kGap,
};

struct QLRAnalysisLine {
    // A colour number that colours a value by its sign: 2 from 0 up, 1 below.
    static constexpr std::int16_t kBySign = -1;

    QLRLineContent content = QLRLineContent::kNone;
    std::uint16_t yearsBack = 0;
    // String list 350's item; 0 for a line without a title.
    std::int16_t titleItem = 0;
    unsigned char marker = 0;
    // A colour number of the group; a title's 0 is black, a value's 0 keeps the colour it has.
    std::int16_t titleColor = 0;
    std::int16_t valueColor = 0;
};

struct QLRAnalysisMode {
    std::int32_t command = 0;
    std::int16_t lineCount = 1;
    QLRAnalysisLine lines[3];
};

class QLRAnalysisModes {
public:
    // Modes 1 to 5: amounts; expenses and income; planned, committed and reconciled; periods N
    // and N-1; periods N, N-1 and N-2 (commands 9100 to 9104).
    static const QLRAnalysisModes& Standard();
    // Mode 1 realised, budgeted and gap (command 3703), then the standard five as modes 2 to 6.
    static const QLRAnalysisModes& Budget();

    // The lines' titles are items of string list `titleList`.
    explicit QLRAnalysisModes(std::vector<QLRAnalysisMode> modes, std::int16_t titleList = 350);

    std::uint16_t CountModes() const { return static_cast<std::uint16_t>(mModes.size()); }
    // The mode a command chooses, 0 for none; the command of a mode.
    std::uint16_t ModeOfCommand(std::int32_t command) const;
    std::int32_t CommandOfMode(std::uint16_t mode) const;
    // A mode outside the table shows one line, each of its lines the whole amount.
    std::int16_t LinesForMode(std::uint16_t mode) const { return Mode(mode).lineCount; }
    const QLRAnalysisLine& GetLine(std::uint16_t mode, std::int16_t line) const;
    // Whether a line of the mode reads the same months one or two years earlier.
    bool ReadsEarlierYears(std::uint16_t mode) const;

    // The planned, committed and reconciled parts a line takes of a cell.
    MontantSet LineAmounts(std::uint16_t mode, std::int16_t line, const ExtMontantSet& cell) const;
    // The colour number of a line's value (0: none).
    std::int16_t LineColorNumber(std::uint16_t mode, std::int16_t line, double value) const;
    // The line's title and the colour of its title; empty, the colour untouched, for a line
    // without one.
    void LineTitle(QLRUserPreferences* group, std::uint16_t mode, std::int16_t line, StringPtr text,
                   RGBColor& color) const;
    unsigned char LineMarker(std::uint16_t mode, std::int16_t line) const;

    // What a cell's detail lists of a line (line 0: the whole cell): the statuses shown, only the
    // line's own for a status line; expenses (0), income (1) or both (2); the years it looks back.
    std::uint16_t DetailStatusMask(std::uint16_t mode, std::int16_t line, bool prevu, bool engage,
                                   bool pointe) const;
    std::uint8_t DetailSide(std::uint16_t mode, std::int16_t line) const;
    std::uint16_t DetailYearsBack(std::uint16_t mode, std::int16_t line) const;

private:
    const QLRAnalysisMode& Mode(std::uint16_t mode) const;

    std::vector<QLRAnalysisMode> mModes;
    std::int16_t mTitleList;
};
