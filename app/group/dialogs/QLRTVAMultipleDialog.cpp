/*
 * Shares out an operation's totals over rows of one rate and three amounts, and keeps what is left
 * in the first row without a rate. RemainderRow gives that row's number n, on which the rest
 * depends: rows before n are rated and summed, row n holds the remainder, rows after n are
 * emptied. Refresh recomputes this on each pass and lays the window out again when n has changed,
 * while HandleItem completes the row the user touched. Amounts are rounded to the group's decimals
 * at each step. After OK, Edit turns the rows into lines.
 */
#include "app/group/dialogs/QLRTVAMultipleDialog.h"

#include "app/group/dialogs/QLRRecordDialog.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"

#include <array>
#include <memory>

namespace {

// At most nine rows can be rated; the tenth can only hold the remainder.
constexpr int kRows = 10;
constexpr std::int16_t kRateMenu = 13;
constexpr std::int16_t kRemainderHT = 46;
constexpr std::int16_t kTotalLabel = 49;
constexpr std::int16_t kTotalHT = 50;
constexpr std::int16_t kAjuster = 53;
constexpr double kTolerance = 0.0001;

bool CountsAsZero(double value) {
    return value > -kTolerance && value < kTolerance;
}

// Each row takes four items in a run: rate, then the amounts ht, tva and ttc. Row 1 starts at 6
// and row 10 at 42, so the last amount is item 45, just before kRemainderHT.
std::int16_t RateItem(int row) {
    return static_cast<std::int16_t>(4 * row + 2);
}

// One row: its rate and its three amounts.
struct SplitRow {
    std::unique_ptr<CPResourceSetPopUpItem> rate;
    std::unique_ptr<CPDialogNumTextItem> ht;
    std::unique_ptr<CPDialogNumTextItem> tva;
    std::unique_ptr<CPDialogNumTextItem> ttc;
};

// The three amounts are summed separately; ttc is not derived from the other two.
struct Sums {
    double ht = 0.0;
    double tva = 0.0;
    double ttc = 0.0;
};

class TVAMultipleDialog : public QLRRecordDialog {
public:
    TVAMultipleDialog(QLRUserPreferences& groupe, CPResourceSet& tauxTVA, const CPArray_T<QLRTVAMultipleItem>& lines,
                      double montantTVA, double montantTTC)
        : QLRRecordDialog(1510),
          mSet(tauxTVA),
          mDecimals(groupe.GetNumberFormat().decimales),
          mMilliers(groupe.GetNumberFormat().milliers),
          mMontantTVA(montantTVA),
          mMontantTTC(montantTTC) {
        for (int row = 1; row <= kRows; ++row) {
            QLRTVAMultipleItem line;
            // GetItem counts from 1. A row beyond the stored lines starts from a default line.
            if (static_cast<std::uint32_t>(row) <= lines.GetCount())
                lines.GetItem(static_cast<std::uint32_t>(row), &line);
            SplitRow& items = mRows[static_cast<std::size_t>(row - 1)];
            const std::int16_t first = RateItem(row);
            items.rate = std::make_unique<CPResourceSetPopUpItem>(this, first, &mSet, kRateMenu,
                                                                  static_cast<std::int16_t>(line.tva), false, false,
                                                                  false, false, false);
            items.ht = MakeAmount(first + 1, line.montantHT);
            items.tva = MakeAmount(first + 2, line.montantTVA);
            items.ttc = MakeAmount(first + 3, line.montantHT + line.montantTVA);
        }
        // Item 49 is a label and gets no object, so the indices close up: 46 to 48 fill places 0
        // to 2, and 50 to 52 fill places 3 to 5.
        for (std::int16_t index = kRemainderHT; index <= 52; ++index)
            if (index != kTotalLabel)
                mTexts[static_cast<std::size_t>(index < kTotalLabel ? index - kRemainderHT : index - kTotalHT + 3)] =
                    std::make_unique<CPDialogStaticTextItem>(this, index, true);
        mRows[0].ht->SelectText();
    }

    // Items go in the reverse of the order in which they were made, while the dialog they belong
    // to still exists.
    ~TVAMultipleDialog() override {
        for (auto text = mTexts.rbegin(); text != mTexts.rend(); ++text)
            text->reset();
        for (auto row = mRows.rbegin(); row != mRows.rend(); ++row) {
            row->ttc.reset();
            row->tva.reset();
            row->ht.reset();
            row->rate.reset();
        }
    }

    bool Edit(CPArray_T<QLRTVAMultipleItem>& lines, double& totalTVA, double& totalTTC) {
        if (!Run())
            return false;
        const int n = RemainderRow();
        // Taken from the items, not from lines, so emptying lines next loses nothing.
        const Sums rated = RatedSums(n);
        lines.RemoveAll();
        for (int row = 1; row < n; ++row) {
            const SplitRow& items = Row(row);
            QLRTVAMultipleItem line;
            line.tva = items.rate->GetValue();
            line.montantHT = Round(items.ht->GetValue());
            line.montantTVA = Round(items.tva->GetValue());
            lines.AddItem(&line);
        }
        const Sums remainder = Remainder(rated);
        // The remainder becomes a line of its own unless both its amounts count as zero. The
        // totals handed back below cover the rated rows only, without this line.
        if (!CountsAsZero(remainder.ht) || !CountsAsZero(remainder.tva)) {
            QLRTVAMultipleItem line;
            line.montantHT = remainder.ht;
            line.montantTVA = remainder.tva;
            lines.AddItem(&line);
        }
        totalTVA = rated.tva;
        totalTTC = rated.ttc;
        return true;
    }

private:
    std::unique_ptr<CPDialogNumTextItem> MakeAmount(int index, double value) {
        return std::make_unique<CPDialogNumTextItem>(this, static_cast<std::int16_t>(index), mDecimals, mMilliers,
                                                     false, value);
    }

    double Round(double value) const { return RoundDouble(mDecimals, value); }
    SplitRow& Row(int row) { return mRows[static_cast<std::size_t>(row - 1)]; }

    // The first row without a rate among the first nine; the tenth otherwise.
    int RemainderRow() {
        for (int row = 1; row < kRows; ++row)
            if (Row(row).rate->GetValue() == 0)
                return row;
        return kRows;
    }

    Sums RatedSums(int n) {
        Sums sums;
        for (int row = 1; row < n; ++row) {
            // Each term and each partial sum is rounded, so binary fractions cannot build up into
            // a visible difference.
            sums.ht = Round(sums.ht + Round(Row(row).ht->GetValue()));
            sums.tva = Round(sums.tva + Round(Row(row).tva->GetValue()));
            sums.ttc = Round(sums.ttc + Round(Row(row).ttc->GetValue()));
        }
        return sums;
    }

    double TotalTVA(const Sums& rated) const { return CountsAsZero(mMontantTVA) ? rated.tva : mMontantTVA; }

    // With totals of 120 including 20 VAT, and one rated row of 50, 10 and 60, this leaves (120 -
    // 20) - 50 = 50, 20 - 10 = 10 and 120 - 60 = 60. When the VAT total is given as 0, the VAT
    // left is 0 and the first amount becomes (120 - 10) - 50 = 60.
    Sums Remainder(const Sums& rated) const {
        const double totalTVA = TotalTVA(rated);
        return Sums{Round(Round(mMontantTTC - totalTVA) - rated.ht), Round(totalTVA - rated.tva),
                    Round(mMontantTTC - rated.ttc)};
    }

    void SetText(std::size_t text, double value) {
        Str255 shown{};
        mTexts[text]->SetText(DoubleToPString(shown, mDecimals, mMilliers, value));
    }

    // The rows in use shown, the remainder's texts over the remainder row's fields, the totals
    // under them; the window and the items below follow.
    void PlaceRows(int n) {
        const std::int16_t pitch = GetItemVOffset(RateItem(1), RateItem(2));
        // Negative when rows disappear: from 10 rows to 2 at a pitch of 24 gives -192. The rows
        // themselves stay in place; only what lies below them moves.
        const auto shift = static_cast<std::int16_t>((n - mShownRows) * pitch);
        ResizeBy(0, shift);
        MoveItemsBy(1, 2, 0, shift);
        MoveItemsBy(kTotalLabel, kAjuster, 0, shift);
        // Has to come before the loop below: it brings back the amount fields of the former
        // remainder row, and the loop then hides those of the new one. The rate pop-up of row n
        // stays visible, so that a rate can be chosen there.
        for (int row = 1; row <= kRows; ++row)
            ShowItems(RateItem(row), static_cast<std::int16_t>(RateItem(row) + 3), row <= n);
        for (std::int16_t column = 0; column < 3; ++column) {
            const auto field = static_cast<std::int16_t>(RateItem(n) + 1 + column);
            ShowItem(field, false);
            Rect rect{};
            GetItemRect(field, rect);
            SetItemRect(static_cast<std::int16_t>(kRemainderHT + column), rect);
            Rect total{};
            GetItemRect(static_cast<std::int16_t>(kTotalHT + column), total);
            // The totals take only the column's left and right edges; their vertical place comes
            // from the move above.
            total.left = rect.left;
            total.right = rect.right;
            SetItemRect(static_cast<std::int16_t>(kTotalHT + column), total);
        }
        mShownRows = n;
    }

    void Refresh() override {
        const int n = RemainderRow();
        if (n != mShownRows)
            PlaceRows(n);
        const Sums rated = RatedSums(n);
        SplitRow& remainderRow = Row(n);
        // Matters for row 10, where a rate can be picked but is not kept; in the other rows the
        // rate is already 0 here.
        remainderRow.rate->SetValue(0);
        const Sums remainder = Remainder(rated);
        // The hidden fields are filled too, so a row that is given a rate starts from the amounts
        // still left.
        remainderRow.ht->SetValue(remainder.ht);
        remainderRow.tva->SetValue(remainder.tva);
        remainderRow.ttc->SetValue(remainder.ttc);
        SetText(0, remainder.ht);
        SetText(1, remainder.tva);
        SetText(2, remainder.ttc);
        const double totalTVA = TotalTVA(rated);
        SetText(3, Round(mMontantTTC - totalTVA));
        SetText(4, totalTVA);
        SetText(5, mMontantTTC);
        // Taking the rate away from row 2 of 4 therefore also drops rows 3 and 4.
        for (int row = n + 1; row <= kRows; ++row)
            ClearRow(row);
        EnableItem(1, n > 1);
    }

    void ClearRow(int row) {
        SplitRow& items = Row(row);
        items.rate->SetValue(0);
        items.ht->SetValue(0.0);
        items.tva->SetValue(0.0);
        items.ttc->SetValue(0.0);
    }

    bool HandleItem(std::int16_t item) override {
        if (item == kAjuster) {
            Adjust();
            return true;
        }
        if (item < RateItem(1) || item > RateItem(kRows) + 3)
            return false;
        // Answering true keeps the item from the framework, so its normal handling is called here,
        // and before Complete reads the new values.
        HandleAction(item);
        // Undoes RateItem: item 6 gives row 1 and column 0, item 45 gives row 10 and column 3.
        Complete((item - 2) / 4, (item - 2) % 4);
        return true;
    }

    // The row's other amounts from the one the user gave, when its rate exists.
    void Complete(int row, int column) {
        SplitRow& items = Row(row);
        const std::int16_t id = items.rate->GetValue();
        if (id == 0 || !mSet.Exists(id))
            return;
        TauxTVA rate;
        mSet.Get(id, &rate, sizeof rate);
        const double t = rate.GetApplicableTaux();
        double ht = Round(items.ht->GetValue());
        double tva = Round(items.tva->GetValue());
        double ttc = Round(items.ttc->GetValue());
        switch (column) {
        case 1:
            // At 20 percent, 100 gives 20 and 120.
            tva = Round(ht * t / 100.0);
            ttc = Round(ht + tva);
            break;
        case 2:
            // A rate of zero would divide by zero, so the amount before VAT is set to 0 instead.
            ht = CountsAsZero(t) ? 0.0 : Round(tva * 100.0 / t);
            ttc = Round(tva + ht);
            break;
        default:
            // Also used when the rate itself changed: ttc is kept and split again. At 20 percent,
            // 10.00 gives 8.33, and the VAT is the difference, 1.67, so the two add up to ttc
            // despite the rounding.
            ht = Round(ttc * 100.0 / (t + 100.0));
            tva = Round(ttc - ht);
            break;
        }
        items.ht->SetValue(ht);
        items.tva->SetValue(tva);
        items.ttc->SetValue(ttc);
        if (column == 0)
            items.ht->SelectText();
    }

    // The last rated row takes what completes the totals.
    void Adjust() {
        const int n = RemainderRow();
        if (n <= 1)
            return;
        // The last rated row is left out here because it is about to be replaced, but it counts in
        // the VAT total below: with no VAT total given, it thus keeps its own VAT.
        const Sums before = RatedSums(n - 1);
        const double totalTVA = TotalTVA(RatedSums(n));
        SplitRow& last = Row(n - 1);
        // The amounts come from the totals, not from the row's rate. With totals of 120 including
        // 20 VAT and earlier rows of 50, 10 and 60, the row gets 50, 10 and 60, and the remainder
        // drops to zero.
        last.ht->SetValue(Round(Round(mMontantTTC - totalTVA) - before.ht));
        last.tva->SetValue(Round(totalTVA - before.tva));
        last.ttc->SetValue(Round(mMontantTTC - before.ttc));
        for (int row = n + 1; row <= kRows; ++row)
            ClearRow(row);
    }

    // The items are not checked on OK; the condition is the one Refresh puts on the button, at
    // least one rated row.
    bool Validate() override { return true; }
    bool Accept() override { return true; }

    CPResourceSet& mSet;
    std::int16_t mDecimals;
    bool mMilliers;
    double mMontantTVA;
    double mMontantTTC;
    // The number of rows the window is laid out for; PlaceRows measures its shift from it,
    // starting from all ten.
    int mShownRows = kRows;
    std::array<SplitRow, kRows> mRows;
    // The remainder (46-48), then the totals (50-52).
    std::array<std::unique_ptr<CPDialogStaticTextItem>, 6> mTexts;
};

}  // namespace

bool EditTVAMultipleDialog(QLRUserPreferences& groupe, CPResourceSet& tauxTVA, CPArray_T<QLRTVAMultipleItem>& lines,
                           double& totalTVA, double& totalTTC, double montantTVA, double montantTTC) {
    TVAMultipleDialog dialog(groupe, tauxTVA, lines, montantTVA, montantTTC);
    return dialog.Edit(lines, totalTVA, totalTTC);
}
