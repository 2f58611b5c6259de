/*
 * Keeps, as constant tables, what each of a cell's three lines shows, and answers questions about
 * a line by looking its entry up. Modes and lines count from 1, and the two lookups, Mode and
 * GetLine, check the range, so callers may pass a number outside the tables. The two shared tables
 * are built on first use and do not change afterwards. LineAmounts gives the amounts a line takes
 * of a cell; the budgeted amount and the gap's subtraction are left to its caller, as a cell holds
 * no budget.
 */
#include "app/account/analyses/table/QLRAnalysisModes.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"

#include <utility>

namespace {

constexpr std::int16_t kBySign = QLRAnalysisLine::kBySign;
using Content = QLRLineContent;

// Every line the whole amount, titled "Montant", valued by its sign.
constexpr QLRAnalysisLine kAmountLine{Content::kAmount, 0, 1, ' ', 0, kBySign};

// A mode is its command, its number of lines and three lines; a line gives content, years back,
// title item, marker, title colour and value colour, in that order. The position in the list is
// the mode's number less one, so moving an entry renumbers the modes.
std::vector<QLRAnalysisMode> StandardModes() {
    return {
        {9100, 1, {kAmountLine, kAmountLine, kAmountLine}},
        {9101, 2, {{Content::kExpense, 0, 4, 'D', 1, 1}, {Content::kIncome, 0, 7, 'R', 2, 2}, {}}},
        {9102,
         3,
         {{Content::kPlanned, 0, 22, '?', 3, 3},
          {Content::kCommitted, 0, 25, 0xA5, 4, 4},
          {Content::kReconciled, 0, 28, 0xC3, 5, 5}}},
        // The third line is read though not shown.
        {9103,
         2,
         {{Content::kEarlierPeriod, 0, 56, 'N', 8, 8},
          {Content::kEarlierPeriod, 1, 58, '1', 9, 9},
          {Content::kEarlierPeriod, 2, 0, 0, 0, 0}}},
        {9104,
         3,
         {{Content::kEarlierPeriod, 0, 56, 'N', 8, 8},
          {Content::kEarlierPeriod, 1, 58, '1', 9, 9},
          {Content::kEarlierPeriod, 2, 60, '2', 10, 10}}},
    };
}

std::vector<QLRAnalysisMode> BudgetModes() {
    std::vector<QLRAnalysisMode> modes = {
        {3703,
         3,
         {{Content::kRealised, 0, 64, 'R', 0, 7},
          {Content::kBudgeted, 0, 66, 'B', 0, 6},
          {Content::kGap, 0, 68, 0xC6, 0, kBySign}}},
    };
    // Appending after the budget's own mode shifts the numbers by one: command 9100 is mode 2
    // here, mode 1 in the standard table.
    for (const QLRAnalysisMode& mode : StandardModes())
        modes.push_back(mode);
    return modes;
}

// Static because Mode returns a reference to it. Its command is 0, so CommandOfMode answers 0
// outside the table.
const QLRAnalysisMode& UnknownMode() {
    static const QLRAnalysisMode unknown{0, 1, {{Content::kAmount}, {Content::kAmount}, {Content::kAmount}}};
    return unknown;
}

}  // namespace

const QLRAnalysisModes& QLRAnalysisModes::Standard() {
    static const QLRAnalysisModes modes(StandardModes());
    return modes;
}

const QLRAnalysisModes& QLRAnalysisModes::Budget() {
    static const QLRAnalysisModes modes(BudgetModes());
    return modes;
}

QLRAnalysisModes::QLRAnalysisModes(std::vector<QLRAnalysisMode> modes, std::int16_t titleList)
    : mModes(std::move(modes)), mTitleList(titleList) {}

const QLRAnalysisMode& QLRAnalysisModes::Mode(std::uint16_t mode) const {
    // Mode 0 must be refused before the subtraction, which would give an index far out of range.
    // With five modes, 5 reads index 4, while 0 and 6 get the unknown mode.
    return mode >= 1 && mode <= mModes.size() ? mModes[mode - 1] : UnknownMode();
}

std::uint16_t QLRAnalysisModes::ModeOfCommand(std::int32_t command) const {
    for (std::size_t index = 0; index < mModes.size(); ++index)
        if (mModes[index].command == command)
            return static_cast<std::uint16_t>(index + 1);
    return 0;
}

std::int32_t QLRAnalysisModes::CommandOfMode(std::uint16_t mode) const {
    return Mode(mode).command;
}

const QLRAnalysisLine& QLRAnalysisModes::GetLine(std::uint16_t mode, std::int16_t line) const {
    static const QLRAnalysisLine none;
    return line >= 1 && line <= 3 ? Mode(mode).lines[line - 1] : none;
}

bool QLRAnalysisModes::ReadsEarlierYears(std::uint16_t mode) const {
    // Looks at the three lines whatever the mode's line count, as a line that is not shown may
    // still be read.
    for (const QLRAnalysisLine& line : Mode(mode).lines)
        if (line.yearsBack > 0)
            return true;
    return false;
}

// The cell must already be that of the line's own year: an earlier period is summed here just like
// a plain amount.
MontantSet QLRAnalysisModes::LineAmounts(std::uint16_t mode, std::int16_t line, const ExtMontantSet& cell) const {
    MontantSet set;
    switch (GetLine(mode, line).content) {
    case Content::kAmount:
    case Content::kEarlierPeriod:
    case Content::kRealised:
    case Content::kGap:
        set = cell.Sum();
        break;
    case Content::kExpense:
        set = cell.depense;
        break;
    case Content::kIncome:
        set = cell.recette;
        break;
    case Content::kPlanned:
        // A single status stays in its own part, so the later filter on shown statuses still
        // applies: a planned 120 becomes 0 once planned amounts are hidden.
        set.Set(cell.TotalPrevu(), 0.0, 0.0);
        break;
    case Content::kCommitted:
        set.Set(0.0, cell.TotalEngage(), 0.0);
        break;
    case Content::kReconciled:
        set.Set(0.0, 0.0, cell.TotalPointe());
        break;
    case Content::kNone:
    case Content::kBudgeted:
        break;
    }
    return set;
}

std::int16_t QLRAnalysisModes::LineColorNumber(std::uint16_t mode, std::int16_t line, double value) const {
    const std::int16_t number = GetLine(mode, line).valueColor;
    if (number == kBySign)
        return value < 0.0 ? 1 : 2;
    return number;
}

void QLRAnalysisModes::LineTitle(QLRUserPreferences* group, std::uint16_t mode, std::int16_t line, StringPtr text,
                                 RGBColor& color) const {
    const QLRAnalysisLine& shown = GetLine(mode, line);
    text[0] = 0;
    if (shown.titleItem == 0)
        return;
    CopyPString(text, CPPString::FromStringList(mTitleList, shown.titleItem).GetPtr(), 255);
    // Without a group, a coloured title keeps the colour the caller passed in.
    if (shown.titleColor == 0)
        color = RGBColor{0, 0, 0};
    else if (group != nullptr)
        group->GetColor(shown.titleColor, color, nullptr);
}

unsigned char QLRAnalysisModes::LineMarker(std::uint16_t mode, std::int16_t line) const {
    return GetLine(mode, line).marker;
}

std::uint16_t QLRAnalysisModes::DetailStatusMask(std::uint16_t mode, std::int16_t line, bool prevu, bool engage,
                                                 bool pointe) const {
    const Content content = GetLine(mode, line).content;
    const bool anyStatus = content != Content::kPlanned && content != Content::kCommitted &&
                           content != Content::kReconciled;
    std::uint16_t mask = 0;
    if (prevu && (anyStatus || content == Content::kPlanned))
        mask |= 1;
    if (engage && (anyStatus || content == Content::kCommitted))
        mask |= 2;
    if (pointe && (anyStatus || content == Content::kReconciled))
        mask |= 4;
    return mask;
}

std::uint8_t QLRAnalysisModes::DetailSide(std::uint16_t mode, std::int16_t line) const {
    const Content content = GetLine(mode, line).content;
    return content == Content::kExpense ? 0 : content == Content::kIncome ? 1 : 2;
}

std::uint16_t QLRAnalysisModes::DetailYearsBack(std::uint16_t mode, std::int16_t line) const {
    return GetLine(mode, line).yearsBack;
}
