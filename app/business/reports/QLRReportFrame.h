#pragma once
// What the printed reports over a period share: the group's accounts they read, the threshold
// under which an amount counts as nothing, the page's heading and footer, and amounts and dates
// written as the group writes them.

#include "app/exchange/ledgers/QLRReportComptes.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPGraphicEnv;
class QLRUserPreferences;

namespace qlr_report {
constexpr double kZeroLimit = 0.0001;
constexpr std::int16_t kPlain = 0;
constexpr std::int16_t kBold = 1;
// The bands above and below a page's body.
constexpr std::int16_t kHeaderHeight = 25;
constexpr std::int16_t kFooterHeight = 20;

// Whether an amount counts: at or beyond the threshold either way.
inline bool Counts(double value) {
    return value <= -kZeroLimit || value >= kZeroLimit;
}
}  // namespace qlr_report

// The sizes of a report's heading and footer: the company (bold unless said), the title centred
// (plain unless said), today's date plain at the right, the page number centred at the foot.
struct QLRReportPageLook {
    std::int16_t companySize = 9;
    std::int16_t dateSize = 9;
    std::int16_t footerSize = 9;
    std::int16_t titleSize = 9;
    std::int16_t companyStyle = qlr_report::kBold;
    std::int16_t titleStyle = qlr_report::kPlain;
};

// Colours back to black on white, then the heading (the company, or the group file's name) and
// the footer ("- n -", item `footer` of the list).
void DrawReportPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t font, QLRUserPreferences* group,
                         ConstStringPtr title, ConstStringPtr footer, std::int16_t pageNumber,
                         const QLRReportPageLook& look);
void ResetReportColors(CPGraphicEnv& env);
// The company of the group's address, or the group file's name when it has none.
CPPString ReportCompanyName(QLRUserPreferences* group);
// The title of a list's item with the period's two dates for ^1 and ^2.
CPPString ReportPeriodTitle(ConstStringPtr pattern, CPDate debut, CPDate fin);
// With the group's decimals and thousands setting.
CPPString ReportAmount(QLRUserPreferences* group, double value);
CPPString ReportDate(CPDate date);
// Rounded at the group's decimals.
double RoundReportAmount(QLRUserPreferences* group, double value);
// "Arial".
std::int16_t ReportFont();
