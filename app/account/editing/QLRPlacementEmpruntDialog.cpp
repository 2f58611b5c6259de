/*
 * Runs a calculator for savings and loans, and computes and draws the loan's month-by-month
 * repayment table. The dialog's loop reads the fields into working values, switches the visible
 * panel if needed, computes the results, refreshes the table and buttons, then waits for an
 * action. That order matters: the panel's title and row count use the values just read, and the
 * table reads amount, rate, payment and interest through pointers to the dialog's own fields. One
 * month-to-month step serves both the drawn rows and the copied schedule, so the two agree. The
 * caller's record is written only on OK.
 */
#include "app/account/editing/QLRPlacementEmpruntDialog.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPClipboard.h"
#include "model/records/OperationRecords.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kCalculatorDialogID = 1000;
// The numbers of a panel's items must stay consecutive: the panels and ShowItems take a first and
// a last item, and ShowResults clears the loan results by counting from kCalcPayment to kCalcCost.
enum : std::int16_t {
    kCalcOk = 1,
    kCalcCancel = 2,
    kCalcKind = 3,
    kCalcKindFrame = 4,
    kCalcPlacementPanel = 5,
    kCalcFirstQuestion = 6,
    kCalcSecondQuestion = 7,
    kCalcFirstQuestionText = 8,
    kCalcSecondQuestionText = 9,
    kCalcAmountLabel = 10,
    kCalcAmount = 11,
    kCalcRate = 13,
    kCalcYearlyRate = 14,
    kCalcMonthlyRate = 15,
    kCalcDuration = 17,
    kCalcYears = 18,
    kCalcMonths = 19,
    kCalcPlacementResult = 20,
    kCalcLoanPanel = 21,
    kCalcLoanAmount = 23,
    kCalcLoanRate = 25,
    kCalcLoanYearlyRate = 26,
    kCalcLoanMonthlyRate = 27,
    kCalcLoanDuration = 29,
    kCalcLoanYears = 30,
    kCalcLoanMonths = 31,
    kCalcFees = 33,
    kCalcInsurance = 35,
    kCalcInsuranceRate = 36,
    kCalcInsurancePerMonth = 37,
    kCalcPayment = 38,
    kCalcInterest = 39,
    kCalcCost = 40,
    kCalcCompute = 41,
    kCalcTableButton = 42,
    kCalcCopy = 43,
    kCalcTablePanel = 44,
    kCalcTableTitle = 45,
    kCalcTableHeader = 46,
    kCalcTable = 47,
};

constexpr std::int16_t kCalcKindsMenu = 52;
constexpr std::int16_t kCalculatorTexts = 370;
// Entries 1 to 6 are the questions, two for each placement kind, and ShowPanel picks them by
// number. The six column titles run from kCalcFirstColumnText, 20, to 25, just before the row
// pattern at 26.
enum : std::int16_t {
    kCalcAmountText = 7,
    kCalcCapitalText = 8,
    kCalcResultText = 9,
    kCalcPaymentText = 11,
    kCalcPaymentWithInsuranceText = 12,
    kCalcInterestText = 13,
    kCalcCostText = 14,
    kCalcCostWithFeesText = 15,
    kCalcDataText = 17,
    kCalcTableText = 18,
    kCalcTableTitleText = 19,
    kCalcFirstColumnText = 20,
    kCalcRowText = 26,
};

// Unit codes stored in the record for both the rate and the duration.
constexpr std::uint8_t kCalcYearUnit = 7;
constexpr std::uint8_t kCalcMonthUnit = 5;
// The pop-up's entries.
constexpr std::int16_t kCalcLoanEntry = 4;

// The platform math library's two factors; a rate of 0 takes their limits.
double compound(double rate, double periods) { return std::pow(1.0 + rate, periods); }
// Present value of 1 paid at the end of each period. At a rate of 0 the formula would divide 0 by
// 0, so its limit, the number of periods, is returned. Callers also pass negative periods: the
// result is then minus the value those payments have grown to at the end, and -12 periods at rate
// 0 give -12.
double annuity(double rate, double periods) {
    return rate == 0.0 ? periods : (1.0 - std::pow(1.0 + rate, -periods)) / rate;
}

// Falls back on a default-constructed format when there is no current group.
QLRNumberFormat CalculatorNumberFormat() {
    QLRUserPreferences* groupe = GetCurrentGroup();
    return groupe != nullptr ? groupe->GetNumberFormat() : QLRNumberFormat{};
}

// DoubleToPString writes straight into the string's own buffer; the group's format decides the
// decimals and the milliers option.
CPPString FormattedAmount(const QLRNumberFormat& format, double value) {
    CPPString text;
    DoubleToPString(text.GetPtr(), format.decimales, format.milliers, value);
    return text;
}

// For rates, percentages and month counts, which do not take the group's milliers option.
CPPString PlainNumber(std::int16_t decimals, double value) {
    CPPString text;
    DoubleToPString(text.GetPtr(), decimals, false, value);
    return text;
}

// Entry of the calculator's texts with ^1, ^2, ... replaced in order.
CPPString CalculatorText(std::int16_t entry, std::initializer_list<CPPString> values) {
    // The pattern is edited in place, so the values must be listed in the order of their markers:
    // the first replaces ^1.
    CPPString text = CPPString::FromStringList(kCalculatorTexts, entry);
    int n = 1;
    for (const CPPString& value : values)
        ReplaceParam(text.GetPtr(), n++, value.GetPtr());
    return text;
}

// The columns' left and right edges across a width: month, year, then the four amounts.
std::array<std::int16_t, 7> AmortissementColumnEdges(std::int16_t left, std::int16_t width) {
    // Month takes 10% of the width, year 8% and each amount 20.5%. With left 0 and width 500 the
    // edges are 0, 50, 90, 192, 295, 397 and 500. Scaling from the left edge each time, instead of
    // adding column widths, keeps rounding from building up, and the last edge falls exactly on
    // left + width.
    static constexpr std::array<int, 7> kPerMille = {0, 100, 180, 385, 590, 795, 1000};
    std::array<std::int16_t, 7> edges{};
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = static_cast<std::int16_t>(left + width * kPerMille[i] / 1000);
    return edges;
}

constexpr std::int16_t kCalcSmallTextSize = 10;
constexpr std::int16_t kCalcColumnPadding = 4;

// Centred for the month and the year, right-aligned for the amounts.
void DrawAmortissementColumns(CPGraphicEnv& env, const Rect& rect, const Str255 (&texts)[6]) {
    // Set before anything is measured, since TextWidth depends on the font size in force. The
    // header and the rows both draw through here, which gives them the same column proportions.
    env.SetTextAttributes(0, kCalcSmallTextSize, 0, 1);
    const auto edges = AmortissementColumnEdges(rect.left, static_cast<std::int16_t>(rect.right - rect.left));
    const auto baseline = static_cast<std::int16_t>(rect.bottom - 4);
    for (std::size_t column = 0; column < 6; ++column) {
        if (column < 2) {
            const int middle = (edges[column] + edges[column + 1]) / 2;
            env.DrawText(static_cast<std::int16_t>(middle - env.TextWidth(texts[column]) / 2), baseline,
                         texts[column]);
        } else {
            env.DrawTextRight(static_cast<std::int16_t>(edges[column + 1] - kCalcColumnPadding), baseline, texts[column]);
        }
    }
}

// One step of the repayment: interest is due on the principal still owed before the payment, and
// the rest of the payment reduces that principal. With 100000 owed, a monthly rate of 10%/12 and a
// payment of 1321.51, interest is 833.33, principal 488.17 and 99511.83 remains. The payment must
// exclude a fixed monthly insurance, which would otherwise count as principal.
QLRAmortissementRow NextAmortissementMonth(const QLRAmortissementRow& before, double rate, double payment) {
    QLRAmortissementRow month;
    month.interest = before.remainingPrincipal * rate;
    month.principal = payment - month.interest;
    month.remainingInterest = before.remainingInterest - month.interest;
    month.remainingPrincipal = before.remainingPrincipal - month.principal;
    return month;
}

// Holds the dialog, its items and the working values. The table item keeps pointers to mA, mR, mM
// and mT, so those fields must live as long as it does and the object must stay where it was
// built.
class PlacementEmpruntDialog : public CPDialog {
public:
    PlacementEmpruntDialog(const PlacementEmprunt* record, bool withCancel);

    // True on OK, with the record written back.
    bool Run(PlacementEmprunt* record);

private:
    std::int16_t Kind() const { return mKind.GetPopUp()->GetValue(); }
    // Turning a button on changes only the others' platform buttons: both objects are set.
    static void Choose(CPDialogRadioButton& on, CPDialogRadioButton& off) {
        off.SetValue(false);
        on.SetValue(true);
    }
    // The pair the radio button belongs to, the button first; false for another item.
    bool ChooseRadio(std::int16_t item);
    void Load(const PlacementEmprunt& record);
    void ReadInputs(std::int16_t kind);
    void ShowPanel(std::int16_t kind);
    void ShowResults(std::int16_t kind);
    void UpdateButtons(std::int16_t kind);
    void AskQuestion(bool first);
    void CopyTable();
    void WriteBack(PlacementEmprunt& record, std::int16_t kind);

    // Declared before the items because their constructors read its decimals and milliers option.
    QLRNumberFormat mFormat;
    // The working values: amount, monthly rate, months, payment without insurance per month,
    // total interest; and the inputs read with them.
    double mA = 0.0;
    // A fraction per month, not the percentage typed: 10% a year on a loan is held as 0.00833.
    double mR = 0.0;
    std::int16_t mN = 0;
    double mM = 0.0;
    // Total paid less the amount borrowed, so it includes a fixed monthly insurance when there is
    // one.
    double mT = 0.0;
    double mFees = 0.0;
    double mInsurance = 0.0;
    // The last placement result computed, kept unrounded for WriteBack; 0 until there has been
    // one.
    double mLastResult = 0.0;
    // Set by the compute button. While a flag is on, its side's results are recomputed on each
    // pass of the loop, so they follow the fields without another press.
    bool mPlacementLive = false;
    bool mLoanLive = false;
    bool mTableShown = false;
    // No kind has the value 0, and mPanelChanged starts true, so the first pass of Run sets up the
    // panel.
    std::int16_t mShownKind = 0;
    bool mPanelChanged = true;

    // Declared before the three panels, which are given its address as they are built.
    CPDialogGroupBoxPopUpItem mKind;
    CPDialogPanelItem mPlacementPanel;
    CPDialogPanelItem mLoanPanel;
    CPDialogPanelItem mTablePanel;
    CPDialogRadioButton mFirstQuestion;
    CPDialogRadioButton mSecondQuestion;
    CPDialogNumTextItem mAmount;
    CPDialogNumTextItem mRate;
    CPDialogRadioButton mYearlyRate;
    CPDialogRadioButton mMonthlyRate;
    CPDialogMinMaxLongTextItem mDuration;
    CPDialogRadioButton mYears;
    CPDialogRadioButton mMonths;
    CPDialogNumTextItem mLoanAmount;
    CPDialogNumTextItem mLoanRate;
    CPDialogRadioButton mLoanYearlyRate;
    CPDialogRadioButton mLoanMonthlyRate;
    CPDialogMinMaxLongTextItem mLoanDuration;
    CPDialogRadioButton mLoanYears;
    CPDialogRadioButton mLoanMonths;
    CPDialogNumTextItem mFeesItem;
    CPDialogNumTextItem mInsuranceItem;
    CPDialogRadioButton mInsuranceRate;
    CPDialogRadioButton mInsurancePerMonth;
    CPDialogButton mTableButton;
    QLRAmortissementHeader mHeader;
    QLRAmortissementTable mTable;
};

PlacementEmpruntDialog::PlacementEmpruntDialog(const PlacementEmprunt* record, bool withCancel)
    : CPDialog(kCalculatorDialogID, nullptr, kCalcOk, withCancel ? kCalcCancel : -1),
      mFormat(CalculatorNumberFormat()),
      mKind(this, kCalcKind, kCalcKindFrame, kCalcKindsMenu, kCalcLoanEntry),
      mPlacementPanel(this, kCalcPlacementPanel, kCalcFirstQuestion, kCalcPlacementResult, &mKind, false),
      mLoanPanel(this, kCalcLoanPanel, kCalcLoanPanel + 1, kCalcCost, &mKind, false),
      mTablePanel(this, kCalcTablePanel, kCalcTableTitle, kCalcTable, &mKind, false),
      mFirstQuestion(this, kCalcFirstQuestion, kCalcFirstQuestion, kCalcSecondQuestion, true),
      mSecondQuestion(this, kCalcSecondQuestion, kCalcFirstQuestion, kCalcSecondQuestion, false),
      mAmount(this, kCalcAmount, mFormat.decimales, mFormat.milliers, false, 100000.0),
      mRate(this, kCalcRate, 2, false, false, 5.0),
      mYearlyRate(this, kCalcYearlyRate, kCalcYearlyRate, kCalcMonthlyRate, true),
      mMonthlyRate(this, kCalcMonthlyRate, kCalcYearlyRate, kCalcMonthlyRate, false),
      mDuration(this, kCalcDuration, 1, 1, 999, false),
      mYears(this, kCalcYears, kCalcYears, kCalcMonths, true),
      mMonths(this, kCalcMonths, kCalcYears, kCalcMonths, false),
      mLoanAmount(this, kCalcLoanAmount, mFormat.decimales, mFormat.milliers, false, 100000.0),
      mLoanRate(this, kCalcLoanRate, 2, false, false, 10.0),
      mLoanYearlyRate(this, kCalcLoanYearlyRate, kCalcLoanYearlyRate, kCalcLoanMonthlyRate, true),
      mLoanMonthlyRate(this, kCalcLoanMonthlyRate, kCalcLoanYearlyRate, kCalcLoanMonthlyRate, false),
      mLoanDuration(this, kCalcLoanDuration, 10, 1, 999, false),
      mLoanYears(this, kCalcLoanYears, kCalcLoanYears, kCalcLoanMonths, true),
      mLoanMonths(this, kCalcLoanMonths, kCalcLoanYears, kCalcLoanMonths, false),
      mFeesItem(this, kCalcFees, mFormat.decimales, mFormat.milliers, false, 0.0),
      mInsuranceItem(this, kCalcInsurance, 0, false, false, 0.0),
      mInsuranceRate(this, kCalcInsuranceRate, kCalcInsuranceRate, kCalcInsurancePerMonth, true),
      mInsurancePerMonth(this, kCalcInsurancePerMonth, kCalcInsuranceRate, kCalcInsurancePerMonth, false),
      mTableButton(this, kCalcTableButton),
      mHeader(this, kCalcTableHeader),
      mTable(this, kCalcTable, &mA, &mR, &mM, &mT) {
    // The button exists in the dialog in both cases and is only hidden when the caller wants none.
    // The copy button stays hidden until the table is shown.
    ShowItem(kCalcCancel, withCancel);
    HideItem(kCalcCopy);
    if (record != nullptr)
        Load(*record);
}

// Fills the placement fields and the loan fields alike from the record, so changing the kind
// afterwards starts from the same amount, rate and duration.
void PlacementEmpruntDialog::Load(const PlacementEmprunt& record) {
    mAmount.SetValue(record.montant);
    mLoanAmount.SetValue(record.montant);
    mRate.SetValue(record.taux);
    mLoanRate.SetValue(record.taux);
    const auto duree = static_cast<std::int32_t>(record.duree);
    mDuration.SetValue(duree);
    mLoanDuration.SetValue(duree);
    const bool yearlyRate = record.tauxUnit == kCalcYearUnit;
    ChooseRadio(yearlyRate ? kCalcYearlyRate : kCalcMonthlyRate);
    ChooseRadio(yearlyRate ? kCalcLoanYearlyRate : kCalcLoanMonthlyRate);
    const bool years = record.dureeUnit == kCalcYearUnit;
    ChooseRadio(years ? kCalcYears : kCalcMonths);
    ChooseRadio(years ? kCalcLoanYears : kCalcLoanMonths);
    mFeesItem.SetValue(record.frais);
    mInsuranceItem.SetValue(record.assurance);
    ChooseRadio(record.assuranceType == 0 ? kCalcInsuranceRate : kCalcInsurancePerMonth);
    // Types 0 to 2 are the placements, the ones with two questions. The code that means the first
    // question is 0 for type 0 and 2 for types 1 and 2, which mirrors kAmountCodes in WriteBack.
    if (record.type <= 2) {
        const std::uint8_t firstQuestionCode = record.type == 0 ? 0 : 2;
        AskQuestion(record.montantType == firstQuestionCode);
    }
    // The record counts kinds from 0 and the pop-up from 1, so type 3, the loan, is entry 4.
    mKind.GetPopUp()->SetValue(static_cast<std::int16_t>(record.type + 1));
}

// Looks the item up in the six pairs, switches it on and its partner off. A false result tells Run
// that the item is no radio button and still has to be handled.
bool PlacementEmpruntDialog::ChooseRadio(std::int16_t item) {
    const std::pair<CPDialogRadioButton*, CPDialogRadioButton*> pairs[] = {
        {&mFirstQuestion, &mSecondQuestion}, {&mYearlyRate, &mMonthlyRate},
        {&mYears, &mMonths},                 {&mLoanYearlyRate, &mLoanMonthlyRate},
        {&mLoanYears, &mLoanMonths},         {&mInsuranceRate, &mInsurancePerMonth},
    };
    for (const auto& [first, second] : pairs) {
        if (item == first->GetIndex()) {
            Choose(*first, *second);
            return true;
        }
        if (item == second->GetIndex()) {
            Choose(*second, *first);
            return true;
        }
    }
    return false;
}

// The amount's label changes with the question, because the same field holds the known amount for
// one and the known capital or result for the other.
void PlacementEmpruntDialog::AskQuestion(bool first) {
    ChooseRadio(first ? kCalcFirstQuestion : kCalcSecondQuestion);
    SetStaticText(kCalcAmountLabel, CPPString::FromStringList(kCalculatorTexts, first ? kCalcAmountText : kCalcCapitalText));
}

// Turns the visible side's fields into an amount, a monthly rate and a number of months, the terms
// in which the formulas work.
void PlacementEmpruntDialog::ReadInputs(std::int16_t kind) {
    std::int32_t months = 0;
    if (kind < kCalcLoanEntry) {
        mA = mAmount.GetValue();
        mR = mRate.GetValue() / 100.0;
        // A placement's yearly rate becomes the monthly rate that compounds to it: 5% a year gives
        // about 0.407% a month, and twelve such months give 5% again.
        if (mYearlyRate.GetValue())
            mR = compound(mR, 1.0 / 12.0) - 1.0;
        months = mDuration.GetValue() * (mYears.GetValue() ? 12 : 1);
    } else {
        mFees = mFeesItem.GetValue();
        mInsurance = mInsuranceItem.GetValue();
        mA = mLoanAmount.GetValue();
        mR = mLoanRate.GetValue() / 100.0;
        // Insurance given as a rate is added before the yearly rate is divided, so it shares the
        // loan rate's unit: 10% plus 0.5% a year gives 0.875% a month. The payment then already
        // contains it.
        if (mInsuranceRate.GetValue())
            mR += mInsurance / 100.0;
        // A loan's yearly rate is simply divided by twelve, unlike a placement's.
        if (mLoanYearlyRate.GetValue())
            mR /= 12.0;
        months = mLoanDuration.GetValue() * (mLoanYears.GetValue() ? 12 : 1);
    }
    // At the duration items' maximum, 999 years make 11988 months, which fits in 16 bits.
    mN = static_cast<std::int16_t>(months);
}

// Called only when the kind or the table state has changed. Running it on each pass would select
// the amount field again while the user is working in another one.
void PlacementEmpruntDialog::ShowPanel(std::int16_t kind) {
    const bool placement = kind < kCalcLoanEntry;
    const bool table = !placement && mTableShown;
    ShowItems(kCalcFirstQuestion, kCalcPlacementResult, placement);
    // Starts after the panel item itself. The loan fields and the table exclude each other, so the
    // fields come back only when the table goes.
    ShowItems(kCalcLoanPanel + 1, kCalcCost, !placement && !table);
    ShowItems(kCalcTableTitle, kCalcTable, table);
    if (placement) {
        // First of the two question texts for kinds 1, 2 and 3; the second is the next entry, so
        // kind 2 uses 3 and 4.
        static constexpr std::int16_t kQuestions[] = {1, 3, 5};
        const std::int16_t first = kQuestions[kind - 1];
        SetStaticText(kCalcFirstQuestionText, CPPString::FromStringList(kCalculatorTexts, first));
        SetStaticText(kCalcSecondQuestionText,
                      CPPString::FromStringList(kCalculatorTexts, static_cast<std::int16_t>(first + 1)));
        mAmount.SelectText();
    } else if (!table) {
        mLoanAmount.SelectText();
        mTableButton.SetTitle(CPPString::FromStringList(kCalculatorTexts, kCalcTableText));
    } else {
        // The title and the row count rely on ReadInputs having run in the same pass. The rate
        // shown is the monthly one, turned back into a percentage.
        SetStaticText(kCalcTableTitle, CalculatorText(kCalcTableTitleText, {FormattedAmount(mFormat, mA),
                                                                    PlainNumber(mFormat.decimales, mR * 100.0),
                                                                    PlainNumber(0, mN)}));
        mTable.SetRowCount(mN);
        mTableButton.SetTitle(CPPString::FromStringList(kCalculatorTexts, kCalcDataText));
    }
}

void PlacementEmpruntDialog::ShowResults(std::int16_t kind) {
    // With no positive amount or less than one month there is nothing to compute, and stopping
    // here keeps the divisions below away from zero. A placement's old result is emptied and its
    // flag dropped, so the compute button must be pressed again.
    if (mA <= 0.0 || mN < 1) {
        if (kind < kCalcLoanEntry && mPlacementLive) {
            SetStaticText(kCalcPlacementResult, CPPString());
            mPlacementLive = false;
        } else {
            if (mLoanLive)
                for (std::int16_t item = kCalcPayment; item <= kCalcCost; ++item)
                    SetStaticText(item, CPPString());
            mLoanLive = false;
        }
        return;
    }
    if (kind < kCalcLoanEntry) {
        if (!mPlacementLive)
            return;
        // Kind 1 is a single sum left to grow: 100000 at 5% a year for one year gives 105000.
        double factor = compound(mR, mN);
        // Kind 2 is a payment at the start of each month, valued at the end. The negative period
        // count makes annuity negative, hence the minus sign, and 1 + rate adds the extra month
        // each payment earns. Twelve months at 1% give 12.81.
        if (kind == 2)
            factor = annuity(mR, -mN) * -(1.0 + mR);
        else if (kind == 3)
            factor = -annuity(mR, -mN) / compound(mR, mN);
        // The factor leads from the first question's known amount to its answer; the second
        // question asks the reverse and divides by it.
        const double result = mFirstQuestion.GetValue() ? mA * factor : mA / factor;
        SetStaticText(kCalcPlacementResult,
                      result == 0.0 ? CPPString() : CalculatorText(kCalcResultText, {FormattedAmount(mFormat, result)}));
        mLastResult = result;
        return;
    }
    if (!mLoanLive)
        return;
    // The constant payment that repays the loan at each month's end. The two minus signs cancel,
    // since annuity is negative here. 100000 at 10% a year over 120 months gives 1321.51, and at
    // rate 0 it comes down to the amount divided by the months.
    mM = compound(mR, mN) * -mA / annuity(mR, -mN);
    const bool perMonth = mInsurancePerMonth.GetValue();
    // Only a fixed monthly insurance is added here; one given as a rate is already inside mM
    // through mR.
    const double insurance = perMonth ? mInsurance : 0.0;
    const double cost = (mM + insurance) * mN;
    // In the example of 120 payments of 1321.51, the cost is 158580.88 and this is 58580.88, shown
    // as 59% of the amount. The fees are left out and only join the cost text.
    mT = cost - mA;
    SetStaticText(kCalcPayment, perMonth && mInsurance != 0.0
                                ? CalculatorText(kCalcPaymentWithInsuranceText, {FormattedAmount(mFormat, mM),
                                                                             FormattedAmount(mFormat, mInsurance),
                                                                             FormattedAmount(mFormat, mM + mInsurance)})
                                : CalculatorText(kCalcPaymentText, {FormattedAmount(mFormat, mM)}));
    SetStaticText(kCalcInterest, CalculatorText(kCalcInterestText, {FormattedAmount(mFormat, mT), PlainNumber(0, mT * 100.0 / mA)}));
    SetStaticText(kCalcCost, mFees == 0.0 ? CalculatorText(kCalcCostText, {FormattedAmount(mFormat, cost)})
                                      : CalculatorText(kCalcCostWithFeesText, {FormattedAmount(mFormat, cost),
                                                                           FormattedAmount(mFormat, mFees),
                                                                           FormattedAmount(mFormat, cost + mFees)}));
}

// The table button needs computed loan results. While the table is shown, the copy button replaces
// the compute button, as the fields are out of sight.
void PlacementEmpruntDialog::UpdateButtons(std::int16_t kind) {
    const bool loan = kind == kCalcLoanEntry;
    const bool table = loan && mTableShown;
    ShowItem(kCalcTableButton, loan);
    EnableItem(kCalcTableButton, mLoanLive);
    ShowItem(kCalcCompute, !table);
    ShowItem(kCalcCopy, table);
}

void PlacementEmpruntDialog::CopyTable() {
    Str255 texts[6];
    std::string text;
    // Formats whatever texts holds at the moment of the call, so the array must be filled before
    // each use.
    const auto appendRow = [&text, &texts] {
        const CPPString row = CalculatorText(
            kCalcRowText, {CPPString::FromPString(texts[0]), CPPString::FromPString(texts[1]),
                       CPPString::FromPString(texts[2]), CPPString::FromPString(texts[3]),
                       CPPString::FromPString(texts[4]), CPPString::FromPString(texts[5])});
        // The row is a Pascal string: byte 0 is its length and the characters start at byte 1.
        text.append(reinterpret_cast<const char*>(row.GetPtr() + 1), row.GetPtr()[0]);
        text += '\n';
    };
    for (std::int16_t column = 0; column < 6; ++column)
        CPPString::FromStringList(kCalculatorTexts, static_cast<std::int16_t>(kCalcFirstColumnText + column))
            .CopyTo(texts[column]);
    appendRow();
    // Computes the whole schedule in one pass, where asking for rows one by one would restart from
    // the first month each time.
    const auto schedule = ComputeAmortissementSchedule(mA, mR, mM, mT, mN);
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        GetAmortissementRowTexts(schedule[i], static_cast<std::int32_t>(i + 1), mFormat, texts);
        appendRow();
    }
    CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
}

// Stores what the fields hold, not the working values: the record keeps the rate and duration in
// the units the user chose, so Load can show them again.
void PlacementEmpruntDialog::WriteBack(PlacementEmprunt& record, std::int16_t kind) {
    record.type = static_cast<std::uint8_t>(kind - 1);
    const bool loan = kind == kCalcLoanEntry;
    record.montant = loan ? mLoanAmount.GetValue() : mAmount.GetValue();
    record.taux = loan ? mLoanRate.GetValue() : mRate.GetValue();
    record.tauxUnit = (loan ? mLoanYearlyRate : mYearlyRate).GetValue() ? kCalcYearUnit : kCalcMonthUnit;
    record.duree = static_cast<std::uint32_t>(loan ? mLoanDuration.GetValue() : mDuration.GetValue());
    record.dureeUnit = (loan ? mLoanYears : mYears).GetValue() ? kCalcYearUnit : kCalcMonthUnit;
    // Fees and insurance come from the loan panel's fields for the placements too, so they are
    // kept when the record is not a loan.
    record.frais = mFeesItem.GetValue();
    record.assurance = mInsuranceItem.GetValue();
    record.assuranceType = mInsuranceRate.GetValue() ? 0 : 1;
    if (loan) {
        record.montantType = 0;
        // The stored loan result is the full monthly payment, with a fixed insurance added to mM.
        const double insurance = mInsurancePerMonth.GetValue() ? mInsuranceItem.GetValue() : 0.0;
        record.resultat = mM + insurance;
        return;
    }
    // The amount's code for the first and the second question, by kind.
    static constexpr std::uint8_t kAmountCodes[3][2] = {{0, 1}, {2, 1}, {2, 0}};
    // Kind 2 with the second question stores 1; Load compares that with 2 for type 1 and selects
    // the second question again.
    record.montantType = kAmountCodes[kind - 1][mFirstQuestion.GetValue() ? 0 : 1];
    record.resultat = mLastResult;
}

// Returns true on OK and false when the dialog is abandoned. A null record is accepted: the
// calculator then works without anything to load or write.
bool PlacementEmpruntDialog::Run(PlacementEmprunt* record) {
    Show();
    for (;;) {
        // A pop-up value outside 1 to 4 counts as the loan, which keeps kind - 1 within the
        // placement tables.
        const std::int16_t kind = Kind() < 1 || Kind() > kCalcLoanEntry ? kCalcLoanEntry : Kind();
        ReadInputs(kind);
        if (kind != mShownKind || mPanelChanged) {
            ShowPanel(kind);
            mShownKind = kind;
            mPanelChanged = false;
        }
        ShowResults(kind);
        // The rows depend on mM and mT, which ShowResults has just set, so the list is refreshed
        // after it.
        if (kind == kCalcLoanEntry && mTableShown)
            mTable.RefreshList();
        UpdateButtons(kind);

        const std::int16_t item = WaitForAction();
        switch (item) {
        case -1:
            break;
        // A click on a question's text counts as a click on its radio button.
        case kCalcFirstQuestionText:
        case kCalcSecondQuestionText:
        case kCalcFirstQuestion:
        case kCalcSecondQuestion:
            AskQuestion(item == kCalcFirstQuestion || item == kCalcFirstQuestionText);
            break;
        // Only raises the flag of the current side; the figures appear on the next pass, in
        // ShowResults.
        case kCalcCompute:
            (kind < kCalcLoanEntry ? mPlacementLive : mLoanLive) = true;
            break;
        case kCalcTableButton:
            // The table is drawn from the computed payment and interest, so it opens only once the
            // loan has results.
            if (kind == kCalcLoanEntry && mLoanLive) {
                mTableShown = !mTableShown;
                mPanelChanged = true;
            }
            break;
        case kCalcCopy:
            CopyTable();
            break;
        case kCalcOk:
            if (record != nullptr)
                WriteBack(*record, kind);
            return true;
        case kCalcCancel:
            // "Annuler", or Escape where the caller shows no "Annuler": the calculator is left
            // without writing, whoever opened it.
            return false;
        default:
            if (ChooseRadio(item))
                break;
            // HandleAction returning true is not enough to leave: the item must also be the
            // dialog's cancel item.
            if (HandleAction(item) && item == GetCancelItem())
                return false;
            break;
        }
    }
}

}  // namespace

// Replays the loan from its first month up to the one asked for, so the cost grows with the month.
// A month of 0 or less leaves the starting balances.
QLRAmortissementRow ComputeAmortissementRow(double amount, double rate, double payment, double interest,
                                            std::int32_t month) {
    QLRAmortissementRow row;
    row.remainingPrincipal = amount;
    row.remainingInterest = interest;
    for (std::int32_t j = 1; j <= month; ++j)
        row = NextAmortissementMonth(row, rate, payment);
    return row;
}

std::vector<QLRAmortissementRow> ComputeAmortissementSchedule(double amount, double rate, double payment,
                                                              double interest, std::int32_t months) {
    std::vector<QLRAmortissementRow> rows;
    // The test matters because a negative count converted to size_t would ask for an enormous
    // reservation. Such a count gives an empty schedule.
    rows.reserve(months > 0 ? static_cast<std::size_t>(months) : 0u);
    QLRAmortissementRow row;
    row.remainingPrincipal = amount;
    row.remainingInterest = interest;
    for (std::int32_t j = 1; j <= months; ++j) {
        row = NextAmortissementMonth(row, rate, payment);
        rows.push_back(row);
    }
    return rows;
}

void GetAmortissementRowTexts(const QLRAmortissementRow& row, std::int32_t month, const QLRNumberFormat& format,
                              Str255 (&texts)[6]) {
    NumToPString(month, texts[0]);
    // Years of the loan, counted from 1 and not calendar years: month 12 is in year 1 and month 13
    // in year 2.
    NumToPString((month - 1) / 12 + 1, texts[1]);
    DoubleToPString(texts[2], format.decimales, format.milliers, row.interest);
    DoubleToPString(texts[3], format.decimales, format.milliers, row.principal);
    // Rounding can leave a balance slightly below zero after the last payment; both balances are
    // shown as 0 in that case.
    DoubleToPString(texts[4], format.decimales, format.milliers,
                    row.remainingInterest < 0.0 ? 0.0 : row.remainingInterest);
    DoubleToPString(texts[5], format.decimales, format.milliers,
                    row.remainingPrincipal < 0.0 ? 0.0 : row.remainingPrincipal);
}

QLRAmortissementHeader::QLRAmortissementHeader(CPDialog* dialog, std::int16_t index)
    : CPDialogCustomItem(dialog, index) {}

// Lays the titles out in the item's local rectangle and ignores the one passed in.
void QLRAmortissementHeader::Draw(CPGraphicEnv* env, const Rect&) {
    Rect local;
    GetLocalRect(local);
    Str255 titles[6];
    for (std::int16_t column = 0; column < 6; ++column)
        CPPString::FromStringList(kCalculatorTexts, static_cast<std::int16_t>(kCalcFirstColumnText + column))
            .CopyTo(titles[column]);
    env->SetRGBColor(RGBColor{0, 0, 0});
    DrawAmortissementColumns(*env, local, titles);
}

// Keeps the addresses, not the values, so a refresh shows the dialog's latest figures. The four
// variables must outlive the table.
QLRAmortissementTable::QLRAmortissementTable(CPDialog* dialog, std::int16_t index, const double* amount,
                                             const double* rate, const double* payment, const double* interest)
    : CPDialogListItem(dialog, index), mAmount(amount), mRate(rate), mPayment(payment), mInterest(interest) {
    SetAcceptsFocus(false);
}

// Adds or removes rows at the end only, so going from 120 to 180 months adds 60. A negative count
// empties the list. A row's data is its month number, counted from 1.
void QLRAmortissementTable::SetRowCount(std::int32_t count) {
    while (CountRows() < count) {
        const std::int32_t month = CountRows() + 1;
        AddRow(&month, sizeof month);
    }
    while (CountRows() > (count < 0 ? 0 : count))
        DeleteRow(CountRows() - 1);
}

// Computes the row's figures at drawing time from the pointed-to values, taking the month from the
// row's position and not from its stored data. The background is filled first and the highlight
// applied last, over the finished row.
void QLRAmortissementTable::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    env.SetRGBColor(env.GetWhiteColor());
    env.FillRect(rect);
    const std::int32_t month = row + 1;
    Str255 texts[6];
    GetAmortissementRowTexts(ComputeAmortissementRow(*mAmount, *mRate, *mPayment, *mInterest, month), month,
                             CalculatorNumberFormat(), texts);
    env.SetRGBColor(env.GetTextColor());
    DrawAmortissementColumns(env, rect, texts);
    if (highlighted)
        HighlightRow(env, rect);
}

bool EditPlacementEmpruntDialog(PlacementEmprunt* record, bool withCancel) {
    PlacementEmpruntDialog dialog(record, withCancel);
    // Checked before Run, since a dialog without a controller cannot be shown; the record is then
    // left unchanged.
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(record);
}
