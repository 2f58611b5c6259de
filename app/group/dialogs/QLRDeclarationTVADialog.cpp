/*
 * Lets the user edit a VAT return and shows its rates and result. The dialog works on its own copy
 * of the record: refreshing reads the fields into the copy, computes it and renews the texts, and
 * the caller's record is written only once the dialog is accepted. Two tables tie the dialog's
 * item numbers to members of the record, and the items are created and read by going through them
 * in order. The group's VAT preferences decide which block is visible and what a period is.
 */
#include "app/group/dialogs/QLRDeclarationTVADialog.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "app/group/dialogs/QLRRecordDialog.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupPreferenceRecords.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Entries 4 to 6 are the period's labels, 7 to 10 the rate texts, 11 and 12 the result. Entries 8
// and 10 to 12 have a parameter to fill in.
constexpr std::int16_t kVatLabels = 629;
// These are the values found in the preferences' frequence, so they cannot be renumbered here
// alone.
enum : std::uint8_t { kMonthly = 0, kQuarterly = 1, kYearly = 2 };

// One amount field and the record's double it shows.
struct AmountBinding {
    std::int16_t item;
    double DeclarationTVA::*field;
    // Shown without decimals; otherwise with as many as the group's number format has.
    bool wholeUnits;
    bool positiveOrNull;
};

// The order counts: the constructor makes one field per entry and ReadFields matches them by
// position. The 18 must follow the number of entries, since with too few the rest would have a
// null member pointer.
constexpr std::array<AmountBinding, 18> kAmounts = {{
    {10, &DeclarationTVA::ventes, false, false},
    {12, &DeclarationTVA::exportHorsCEE, false, false},
    {14, &DeclarationTVA::acquisitionCEE, false, false},
    {16, &DeclarationTVA::livraisonCEE, false, false},
    {18, &DeclarationTVA::acquisitionPrestationCEE, false, false},
    {20, &DeclarationTVA::autreOpNonImposable, false, false},
    {23, &DeclarationTVA::baseN, true, false},
    {25, &DeclarationTVA::tvaN, true, false},
    {27, &DeclarationTVA::baseR, true, false},
    {29, &DeclarationTVA::tvaR, true, false},
    {32, &DeclarationTVA::baseN_dom, true, false},
    {34, &DeclarationTVA::tvaN_dom, true, false},
    {36, &DeclarationTVA::baseR_dom, true, false},
    {38, &DeclarationTVA::tvaR_dom, true, false},
    {41, &DeclarationTVA::tvaDed, true, false},
    {43, &DeclarationTVA::tvaDedImmo, true, false},
    {46, &DeclarationTVA::tvaCredit, true, true},
    {48, &DeclarationTVA::tvaDemandeRemboursement, true, true},
}};

// A rate text, the base and VAT it is computed from, and whether it is a normal rate.
struct RateText {
    std::int16_t item;
    double DeclarationTVA::*base;
    double DeclarationTVA::*tva;
    bool normal;
};

// The position in this table is also the position in mRateTexts.
constexpr std::array<RateText, 4> kRates = {{
    {24, &DeclarationTVA::baseN, &DeclarationTVA::tvaN, true},
    {28, &DeclarationTVA::baseR, &DeclarationTVA::tvaR, false},
    {33, &DeclarationTVA::baseN_dom, &DeclarationTVA::tvaN_dom, true},
    {37, &DeclarationTVA::baseR_dom, &DeclarationTVA::tvaR_dom, false},
}};

CPPString Replaced(std::int16_t entry, ConstStringPtr value) {
    CPPString text = CPPString::FromStringList(kVatLabels, entry);
    ReplaceParam(text.GetPtr(), 1, value);
    return text;
}

// Items are kept in members by kind and created in the constructor. Layout then adapts them to the
// preferences, and Edit runs the dialog and hands back the result.
class DeclarationTVADialog : public QLRRecordDialog {
public:
    DeclarationTVADialog(QLRUserPreferences& groupe, const DeclarationTVA& record)
        : QLRRecordDialog(1501), mWorking(record), mMilliers(groupe.GetNumberFormat().milliers) {
        groupe.GetCalculTVAPrefs(mPrefs);
        const std::int16_t decimals = groupe.GetNumberFormat().decimales;
        mPeriodLabel = std::make_unique<CPDialogStaticTextItem>(this, 4, true);
        // The widest range, 1 to 12, is set here; Layout narrows it to 1 to 4 for quarters.
        mPeriode = std::make_unique<CPDialogMinMaxLongTextItem>(this, 5, record.periode, 1, 12, true);
        mAnnee = std::make_unique<CPDialogMinMaxLongTextItem>(this, 7, record.annee, 1900, 2100, false);
        for (const std::int16_t line : {8, 21, 30, 39, 44})
            mLines.push_back(std::make_unique<CPDialogLineItem>(this, line, true));
        for (const AmountBinding& amount : kAmounts) {
            const std::int16_t shown = amount.wholeUnits ? 0 : decimals;
            const double value = record.*amount.field;
            // Both kinds go in the same vector through their common base, so reading them back
            // needs no distinction.
            if (amount.positiveOrNull)
                mAmounts.push_back(std::make_unique<CPDialogPosOrNullNumTextItem>(this, amount.item, shown, mMilliers,
                                                                                   false, value));
            else
                mAmounts.push_back(
                    std::make_unique<CPDialogNumTextItem>(this, amount.item, shown, mMilliers, false, value));
        }
        for (const RateText& rate : kRates)
            mRateTexts.push_back(std::make_unique<CPDialogStaticTextItem>(this, rate.item, true));
        mResult = std::make_unique<CPDialogStaticTextItem>(this, 49, true);
    }

    // The items go in reverse order of creation.
    ~DeclarationTVADialog() override {
        mResult.reset();
        Unwind(mRateTexts);
        Unwind(mAmounts);
        Unwind(mLines);
        mAnnee.reset();
        mPeriode.reset();
        mPeriodLabel.reset();
    }

    bool Edit(StringPtr name, DeclarationTVA& record) {
        if (!Run())
            return false;
        // These two have no field in the dialog. They are stored as 0, after the last computation,
        // so the results already worked out are not touched. When the dialog is given up, neither
        // the record nor the name changes.
        mWorking.tvaAcquisitionCEE = 0.0;
        mWorking.tvaAchatPrestationCEE = 0.0;
        record = mWorking;
        Str255 number{};
        NumToPString(mWorking.annee, number);
        CPPString text = CPPString::FromPString(number);
        // The period has two digits, so that names sorted as text follow the calendar: "2024 - 03"
        // comes before "2024 - 12".
        text.Append(CPPString::FromCString(mWorking.periode <= 9 ? " - 0" : " - ").GetPtr());
        NumToPString(mWorking.periode, number);
        text.Append(number);
        text.CopyTo(name);
        return true;
    }

private:
    // A vector does not promise the order in which it destroys its elements, so they are taken off
    // the end one by one.
    template <typename Items>
    static void Unwind(Items& items) {
        while (!items.empty())
            items.pop_back();
    }

    void Layout() override {
        if (mPrefs.dom == 0) {
            ShowItems(30, 38, false);
            // The height of the hidden block is the distance from item 30 to item 39, and must be
            // measured before 39 moves. If it is 90, items 39 to 49 and items 1 and 2 go up by 90
            // and the dialog gets 90 shorter.
            const std::int16_t block = GetItemVOffset(30, 39);
            MoveItemsBy(39, 49, 0, static_cast<std::int16_t>(-block));
            MoveItemsBy(1, 2, 0, static_cast<std::int16_t>(-block));
            ResizeBy(0, static_cast<std::int16_t>(-block));
        }
        switch (mPrefs.frequence) {
        case kMonthly:
        case kQuarterly:
            mPeriodLabel->SetText(CPPString::FromStringList(kVatLabels, mPrefs.frequence == kMonthly ? 4 : 5));
            mPeriodLabel->SetEnabledLook(true);
            mPeriode->SetMinMax(1, mPrefs.frequence == kMonthly ? 12 : 4);
            break;
        // The label looks disabled for a yearly return, but the period keeps its value from 1 to
        // 12, which still goes into the name.
        case kYearly:
            mPeriodLabel->SetText(CPPString::FromStringList(kVatLabels, 6));
            mPeriodLabel->SetEnabledLook(false);
            mPeriode->SetMinMax(1, 12);
            break;
        // An unknown frequency leaves the label as it is and the range set by the constructor.
        default:
            break;
        }
    }

    // Fields hidden by Layout are read like the others, so the amounts they were created with stay
    // in the record.
    void ReadFields() {
        mWorking.periode = static_cast<std::uint16_t>(mPeriode->GetValue());
        mWorking.annee = static_cast<std::uint16_t>(mAnnee->GetValue());
        std::size_t next = 0;
        for (const AmountBinding& amount : kAmounts)
            mWorking.*amount.field = mAmounts[next++]->GetValue();
    }

    void Refresh() override {
        ReadFields();
        for (std::size_t index = 0; index < kRates.size(); ++index) {
            const RateText& rate = kRates[index];
            const double base = mWorking.*rate.base;
            // A base of 0 allows no division, so a text without a rate is shown instead.
            if (base == 0.0) {
                mRateTexts[index]->SetText(CPPString::FromStringList(kVatLabels, rate.normal ? 7 : 9));
                continue;
            }
            Str255 value{};
            // A VAT of 196 on a base of 1000 gives 19.6, shown with two decimals.
            DoubleToPString(value, 2, false, mWorking.*rate.tva * 100.0 / base);
            mRateTexts[index]->SetText(Replaced(rate.normal ? 8 : 10, value).GetPtr());
        }
        // This needs the fields just read, and the result below is taken from the record it has
        // computed.
        mWorking.Compute(true);
        Str255 value{};
        // The sign of tvaDue chooses the sentence, but the amount shown comes from another member:
        // the sum to pay, or the credit to carry forward. At exactly 0 the text is emptied.
        if (mWorking.tvaDue > 0.0)
            mResult->SetText(Replaced(11, DoubleToPString(value, 0, mMilliers, mWorking.tvaAReverser)).GetPtr());
        else if (mWorking.tvaDue < 0.0)
            mResult->SetText(Replaced(12, DoubleToPString(value, 0, mMilliers, mWorking.tvaCreditAReporter)).GetPtr());
        else
            mResult->SetText(CPPString());
    }

    // Refreshing once more makes sure that the last values typed are in the copy Edit hands back.
    // No input is refused here.
    bool Accept() override {
        Refresh();
        return true;
    }

    // The copy being edited, starting from the caller's record.
    DeclarationTVA mWorking;
    QLRUserCalculTVAPrefs mPrefs;
    bool mMilliers;
    std::unique_ptr<CPDialogStaticTextItem> mPeriodLabel;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mPeriode;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mAnnee;
    std::vector<std::unique_ptr<CPDialogLineItem>> mLines;
    std::vector<std::unique_ptr<CPDialogNumTextItem>> mAmounts;
    std::vector<std::unique_ptr<CPDialogStaticTextItem>> mRateTexts;
    std::unique_ptr<CPDialogStaticTextItem> mResult;
};

}  // namespace

bool EditDeclarationTVADialog(QLRUserPreferences& groupe, DeclarationTVA& record, StringPtr name) {
    DeclarationTVADialog dialog(groupe, record);
    // Declared after the dialog whose address it receives, so it is destroyed while the dialog
    // still exists.
    QLRDialogPointPosition position(&dialog, groupe.GetOperationDialogPosition());
    return dialog.Edit(name, record);
}
