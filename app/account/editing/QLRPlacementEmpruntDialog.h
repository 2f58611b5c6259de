#pragma once
// The investment and loan calculator (dialog 1000): six questions on a fixed-rate investment and
// the monthly payment, interest and cost of a loan, with the loan's amortisation table. It works
// on a calculation record and writes the inputs and the result back on OK only.

#include "framework/dialogs/CPDialogListItem.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLREditorServices.h"

#include <cstdint>
#include <vector>

struct PlacementEmprunt;

// True when the user ended with OK, the record (when given) then holding the inputs and the
// result; "Annuler" is shown only `withCancel`.
bool EditPlacementEmpruntDialog(PlacementEmprunt* record, bool withCancel);

// One month of a loan: its interest and principal, and the interest and principal still due after it.
struct QLRAmortissementRow {
    double interest = 0.0;
    double principal = 0.0;
    double remainingInterest = 0.0;
    double remainingPrincipal = 0.0;
};

// Month `month` (from 1) of a loan of `amount` at the monthly rate `rate` (a fraction) repaid by
// `payment` a month, `interest` its total interest: worked out again from month 1.
QLRAmortissementRow ComputeAmortissementRow(double amount, double rate, double payment, double interest,
                                            std::int32_t month);
// Months 1 to `months` in one pass, as the rows above give them.
std::vector<QLRAmortissementRow> ComputeAmortissementSchedule(double amount, double rate, double payment,
                                                              double interest, std::int32_t months);
// The six texts of a row: month, year of the loan, then the four amounts in the format, a remainder
// below 0 as 0.
void GetAmortissementRowTexts(const QLRAmortissementRow& row, std::int32_t month, const QLRNumberFormat& format,
                              Str255 (&texts)[6]);

// The column titles over the table, in its columns.
class QLRAmortissementHeader : public CPDialogCustomItem {
public:
    QLRAmortissementHeader(CPDialog* dialog, std::int16_t index);
    void Draw(CPGraphicEnv* env, const Rect& area) override;
};

// The schedule, row m showing month m; it reads the dialog's working values when it draws a row.
class QLRAmortissementTable : public CPDialogListItem {
public:
    QLRAmortissementTable(CPDialog* dialog, std::int16_t index, const double* amount, const double* rate,
                          const double* payment, const double* interest);

    // Rows added or removed one at a time until there are `count`.
    void SetRowCount(std::int32_t count);
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;

private:
    const double* mAmount;
    const double* mRate;
    const double* mPayment;
    const double* mInterest;
};
