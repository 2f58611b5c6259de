/*
 * Draws the heading and footer of a report page and turns the company, dates and amounts into the
 * text a report prints. DrawReportPageFrame is the entry for a page: it resets the colours, then
 * sets the text attributes before each text it draws, with sizes and styles from the look it is
 * given. The amount and company helpers accept a null group and fall back to two decimals with the
 * thousands setting off, or to an empty company. No state is kept here between calls.
 */
#include "app/business/reports/QLRReportFrame.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "model/records/AccountRecords.h"

void ResetReportColors(CPGraphicEnv& env) {
    env.SetRGBColor(graphic_colors::kBlack);
    env.SetBackColor(graphic_colors::kWhite);
}

CPPString ReportCompanyName(QLRUserPreferences* group) {
    CPPString company;
    if (group == nullptr)
        return company;
    QLRUserAddress address;
    group->GetUserAddress(address);
    company.Assign(address.company);
    if (company.Length() == 0)
        group->GetFileName(company);
    return company;
}

CPPString ReportPeriodTitle(ConstStringPtr pattern, CPDate debut, CPDate fin) {
    CPPString title;
    title.Assign(pattern);
    ReplaceParam(title, 1, ReportDate(debut));
    ReplaceParam(title, 2, ReportDate(fin));
    return title;
}

CPPString ReportDate(CPDate date) {
    CPPString text;
    DateToPString(date, text);
    return text;
}

CPPString ReportAmount(QLRUserPreferences* group, double value) {
    CPPString text;
    DoubleToPString(text, group != nullptr ? group->GetDecimales() : 2, group != nullptr && group->GetMilliers(),
                    value);
    return text;
}

double RoundReportAmount(QLRUserPreferences* group, double value) {
    // The fallback of two decimals matches ReportAmount, so a rounded value and its printed text
    // agree on the number of decimals.
    return RoundDouble(group != nullptr ? group->GetDecimales() : 2, value);
}

std::int16_t ReportFont() {
    return GetFontNumber(CPPString::FromCString("Arial"));
}

void DrawReportPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t font, QLRUserPreferences* group,
                         ConstStringPtr title, ConstStringPtr footer, std::int16_t pageNumber,
                         const QLRReportPageLook& look) {
    ResetReportColors(env);
    // The three heading texts share this baseline, 15 below the page's top; the footer sits 5
    // above its bottom.
    const std::int16_t y = static_cast<std::int16_t>(page.top + 15);
    env.SetTextAttributes(font, look.companySize, look.companyStyle, 0);
    env.DrawText(page.left, y, ReportCompanyName(group));
    env.SetTextAttributes(font, look.titleSize, look.titleStyle, 0);
    env.DrawTextCentered(page.left, page.right, y, title);
    env.SetTextAttributes(font, look.dateSize, qlr_report::kPlain, 0);
    env.DrawTextRight(page.right, y, ReportDate(GetCurrentCPDate()));
    CPPString number;
    // Copied first because ReplaceParam writes into its text, and the caller's footer pattern must
    // serve again for the next page.
    number.Assign(footer);
    Str255 digits;
    NumToPString(pageNumber, digits);
    ReplaceParam(number, 1, digits);
    env.SetTextAttributes(font, look.footerSize, qlr_report::kPlain, 0);
    env.DrawTextCentered(page.left, page.right, static_cast<std::int16_t>(page.bottom - 5), number);
}
