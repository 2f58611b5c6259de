/*
 * Makes the texts of the downloaded-lines list and of the selection bar. Both functions first
 * empty the caller's buffer, which must have room for a Str255, and format amounts through the
 * current group. The summary works from the module's selection at each call and stores nothing.
 */
#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

namespace {

constexpr std::int16_t kInternetListTexts = 441;
constexpr std::int16_t kLabelSeparator = 10;
constexpr std::int16_t kSummaryText = 11;

void InternetAmountText(double amount, StringPtr text) {
    GroupAmountText(GetCurrentGroup(), amount, text);
}

}  // namespace

void GetInternetLineCellText(const QLRInternetDataItem& line, std::int16_t column, StringPtr text) {
    namespace col = qlr_internet_line_column;
    text[0] = 0;
    switch (column) {
        case col::kDate:
            DateToPString(line.date, text);
            break;
        case col::kNumero:
            CopyPString(text, line.numero, 255);
            break;
        case col::kLibelle: {
            CPPString whole = CPPString::FromPString(line.libelle);
            // The separator is added only with a second label, so a single label stays as it is.
            if (line.libelle2[0] != 0) {
                whole.Append(CPPString::FromStringList(kInternetListTexts, kLabelSeparator).GetPtr());
                whole.Append(line.libelle2);
            }
            CopyPString(text, whole.GetPtr(), 255);
            break;
        }
        case col::kMontant:
            InternetAmountText(line.amount, text);
            break;
        // An amount of -12.5 shows as 12.5 here and leaves the income cell empty; zero shows as
        // income.
        case col::kDepense:
            if (line.amount < 0.0)
                InternetAmountText(-line.amount, text);
            break;
        case col::kRecette:
            if (line.amount >= 0.0)
                InternetAmountText(line.amount, text);
            break;
        default:
            break;
    }
}

bool GetInternetSelectionSummary(QLRCompteTel& module, StringPtr text) {
    text[0] = 0;
    const std::vector<std::uint32_t> lines = module.GetSelectedLines();
    const std::vector<std::uint32_t> rows = module.GetSelectedRows();
    if (lines.empty() && rows.empty())
        return false;
    double lineTotal = 0.0;
    for (std::uint32_t index : lines) {
        QLRInternetDataItem line;
        // Selected lines are numbered from 1, unlike the rows below; a number with no displayed
        // line adds nothing.
        if (module.GetDisplayedLine(index, line))
            lineTotal += line.amount;
    }
    double operationTotal = 0.0;
    for (std::uint32_t row : rows) {
        // A selected row past the end of the rows is passed over rather than read.
        if (row >= module.GetRows().size())
            continue;
        const QLRStdListData& data = module.GetRows()[row];
        if (data.kind != QLRStdListData::kOperation)
            continue;
        Operation operation;
        module.GetCompte().GetOperation(data.operationID, operation);
        operationTotal += operation.montant;
    }
    CPPString summary = CPPString::FromStringList(kInternetListTexts, kSummaryText);
    // Lines of -80 and operations of -75 give a difference of -5; zero shows that both selections
    // balance.
    const double amounts[] = {lineTotal, operationTotal, lineTotal - operationTotal};
    for (int n = 0; n < 3; ++n) {
        Str255 amount{};
        InternetAmountText(amounts[n], amount);
        // The text's parameters are numbered from 1, the amounts from 0.
        ReplaceParam(summary.GetPtr(), n + 1, amount);
    }
    CopyPString(text, summary.GetPtr(), 255);
    return true;
}
