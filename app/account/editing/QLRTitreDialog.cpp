/*
 * Edits one security in a dialog whose split rows grow and shrink with the input. The constructor
 * fills the items from the record, hides the rows that are not needed and fits the window to the
 * rest. Run then loops over the user's actions, adjusting the count of filled rows before each
 * wait, and calls WriteBack once OK has passed validation. Until then the caller's name and record
 * are left as they were. The row count, the visible rows and the buttons' position must change
 * together.
 */
#include "app/account/editing/QLRTitreDialog.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/SecurityRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kTitreDialogID = 1209;
enum : std::int16_t {
    kTitreOk = 1,
    kTitreCancel = 2,
    kTitreName = 4,
    kTitreISIN = 6,
    kTitreSICOVAM = 8,
    kTitreQuantity = 11,
    kTitrePAMP = 13,
    kTitreSolde = 15,
    kTitreAchat = 18,
    kTitreVente = 20,
    kFirstSplitRow = 22,
};
constexpr int kSplitRowItems = 6;
constexpr int kSplitRows = static_cast<int>(Titre::kMaxSplits);
constexpr std::int64_t kMaxShares = 1000;
constexpr double kZeroBalance = 0.0001;
constexpr std::int16_t kButtonsGap = 18;
constexpr std::int16_t kBottomMargin = 14;
constexpr std::int16_t kTitleTexts = 443;
constexpr std::int16_t kTitleDateOpen = 15;
constexpr std::int16_t kTitleDateClose = 16;

// Rows count from 1 and offsets from 0 to 5: row 1 holds items 22 to 27, and the date of row 2 is
// 22 + 6 * 1 + 1 = 29.
std::int16_t RowItem(int row, int offset) {
    return static_cast<std::int16_t>(kFirstSplitRow + kSplitRowItems * (row - 1) + offset);
}

// The input items of one row, held by pointer because they are created in a loop once the dialog
// exists. Offsets 1, 2 and 4 of the row are theirs.
struct SplitRow {
    std::unique_ptr<CPDialogDateTextItem> date;
    std::unique_ptr<CPDialogMinMaxLongTextItem> from;
    std::unique_ptr<CPDialogMinMaxLongTextItem> to;
};

class TitreDialog : public CPDialog {
public:
    TitreDialog(ConstStringPtr name, const Titre& record, bool focusVente);
    bool Run(StringPtr name, Titre& record);

private:
    void ShowRow(int row, bool show) { ShowItems(RowItem(row, 0), RowItem(row, kSplitRowItems - 1), show); }
    void MoveButtons(int rows);
    // A date of 0 means the row is blank. The row must be at least 1, as row - 1 indexes the
    // array; Run tests mFilled >= 1 for that reason.
    bool RowHasDate(int row) const { return mRows[static_cast<std::size_t>(row - 1)].date->GetDate(false) != 0; }
    void WriteBack(StringPtr name, Titre& record);

    CPDialogTextItem mName;
    CPDialogTextItem mISIN;
    CPDialogTextItem mSICOVAM;
    CPDialogNumTextItem mQuantity;
    CPDialogNumTextItem mPAMP;
    CPDialogNumTextItem mSolde;
    CPDialogPosNumTextItem mAchat;
    CPDialogPosNumTextItem mVente;
    std::array<SplitRow, kSplitRows> mRows;
    // The filled rows; row mFilled + 1 is the blank one while there is room.
    int mFilled = 0;
    // Height from one row to the next, measured from the dialog's own items.
    std::int16_t mPitch = 0;
};

// Quantities differ from amounts only in their decimals. Without a current group the default
// format serves for both.
QLRNumberFormat TitreFormat(bool quantity) {
    QLRUserPreferences* groupe = GetCurrentGroup();
    QLRNumberFormat format = groupe != nullptr ? groupe->GetNumberFormat() : QLRNumberFormat{};
    if (quantity && groupe != nullptr)
        format.decimales = groupe->GetTitresQtyDecimals();
    return format;
}

TitreDialog::TitreDialog(ConstStringPtr name, const Titre& record, bool focusVente)
    : CPDialog(kTitreDialogID, nullptr, kTitreOk, kTitreCancel),
      mName(this, kTitreName, name, !focusVente, 1, 255),
      mISIN(this, kTitreISIN, record.codeISIN, false, 12),
      mSICOVAM(this, kTitreSICOVAM, record.codeSICOVAM, false, 10),
      mQuantity(this, kTitreQuantity, TitreFormat(true).decimales, TitreFormat(true).milliers, false,
                record.initialQuantity),
      mPAMP(this, kTitrePAMP, TitreFormat(false).decimales, TitreFormat(false).milliers, false, record.initialPAMP),
      mSolde(this, kTitreSolde, TitreFormat(false).decimales, TitreFormat(false).milliers, false,
             record.initialSolde),
      mAchat(this, kTitreAchat, TitreFormat(false).decimales, TitreFormat(false).milliers, false, record.coursAchat),
      mVente(this, kTitreVente, TitreFormat(false).decimales, TitreFormat(false).milliers, focusVente,
             record.coursVente) {
    // The items of all rows are created now, the hidden ones too, so showing a row later only
    // changes its visibility.
    for (int row = 1; row <= kSplitRows; ++row) {
        SplitRow& items = mRows[static_cast<std::size_t>(row - 1)];
        items.date = std::make_unique<CPDialogDateTextItem>(this, RowItem(row, 1), 0, false, false);
        items.from = std::make_unique<CPDialogMinMaxLongTextItem>(this, RowItem(row, 2), 1, 1, kMaxShares, false);
        items.to = std::make_unique<CPDialogMinMaxLongTextItem>(this, RowItem(row, 4), 1, 1, kMaxShares, false);
    }
    // A security without an update date keeps the plain title.
    if (record.dateMAJ != 0) {
        Str255 title;
        GetTitle(title);
        Str255 date;
        DateToPString(record.dateMAJ, date);
        CPPString full = CPPString::Concat(title, CPPString::FromStringList(kTitleTexts, kTitleDateOpen));
        full += date;
        full += CPPString::FromStringList(kTitleTexts, kTitleDateClose);
        SetTitle(full);
    }
    // A damaged record may count more splits than there are rows.
    const auto stored = static_cast<std::int16_t>(record.nbOfSplits);
    // The signed cast turns a count such as 65535 into -1, which the clamp raises to 0; a count
    // above the rows is cut to their number. The loop below therefore stays inside both arrays.
    mFilled = std::clamp<int>(stored, 0, kSplitRows);
    for (int row = 1; row <= mFilled; ++row) {
        const TitreSplit& split = record.splits[row - 1];
        SplitRow& items = mRows[static_cast<std::size_t>(row - 1)];
        items.date->SetDate(split.date);
        items.from->SetValue(split.from);
        items.to->SetValue(split.to);
    }
    Rect first;
    Rect second;
    GetItemRect(RowItem(1, 1), first);
    GetItemRect(RowItem(2, 1), second);
    mPitch = static_cast<std::int16_t>(second.top - first.top);
    // With 3 filled rows, 4 are shown; when all are filled there is no blank one to add.
    const int shown = std::min(mFilled + 1, kSplitRows);
    for (int row = shown + 1; row <= kSplitRows; ++row)
        ShowRow(row, false);
    // The buttons a little below the last row shown, the window ending a margin below them.
    Rect lastDate;
    Rect ok;
    GetItemRect(RowItem(shown, 1), lastDate);
    GetItemRect(kTitreOk, ok);
    // With the last date ending at 200 and OK starting at 300, dv is 200 + 18 - 300 = -82: the
    // buttons move up.
    const auto dv = static_cast<std::int16_t>(lastDate.bottom + kButtonsGap - ok.top);
    MoveItemBy(kTitreOk, 0, dv);
    MoveItemBy(kTitreCancel, 0, dv);
    std::int16_t width = 0;
    std::int16_t height = 0;
    GetSize(width, height);
    // The rectangle of OK was read before the move, so dv is added to get its new bottom.
    SetSize(width, static_cast<std::int16_t>(ok.bottom + dv + kBottomMargin));
}

// The buttons and the window's bottom by a count of rows.
void TitreDialog::MoveButtons(int rows) {
    // A negative count moves the buttons up and shrinks the window.
    const auto dv = static_cast<std::int16_t>(rows * mPitch);
    MoveItemBy(kTitreOk, 0, dv);
    MoveItemBy(kTitreCancel, 0, dv);
    ResizeBy(0, dv);
}

void TitreDialog::WriteBack(StringPtr name, Titre& record) {
    mName.GetText(name);
    mISIN.GetText(record.codeISIN);
    mSICOVAM.GetText(record.codeSICOVAM);
    record.initialQuantity = mQuantity.GetValue();
    record.initialSolde = mSolde.GetValue();
    record.initialPAMP = mPAMP.GetValue();
    record.coursAchat = mAchat.GetValue();
    record.coursVente = mVente.GetValue();
    record.dateMAJ = GetCurrentCPDate();
    std::vector<TitreSplit> splits;
    for (int row = 1; row <= mFilled; ++row) {
        const SplitRow& items = mRows[static_cast<std::size_t>(row - 1)];
        TitreSplit split;
        split.date = items.date->GetDate(false);
        // A row cleared between two filled ones is still within mFilled; it is dropped here and
        // the later ones close up.
        if (split.date == 0)
            continue;
        split.from = static_cast<std::uint16_t>(items.from->GetValue());
        split.to = static_cast<std::uint16_t>(items.to->GetValue());
        splits.push_back(split);
    }
    // Splits are stored in date order whatever the order of entry; those of the same date keep
    // their order on screen.
    std::stable_sort(splits.begin(), splits.end(),
                     [](const TitreSplit& a, const TitreSplit& b) { return a.date < b.date; });
    record.nbOfSplits = static_cast<std::uint16_t>(splits.size());
    // Entries past the count are reset, so a removed split leaves nothing behind in the record.
    for (std::size_t i = 0; i < Titre::kMaxSplits; ++i)
        record.splits[i] = i < splits.size() ? splits[i] : TitreSplit();
}

bool TitreDialog::Run(StringPtr name, Titre& record) {
    Show();
    std::int16_t previous = 0;
    for (;;) {
        // At most one row is added or removed per turn of the loop. If rows 2 and 3 of 3 are both
        // blank, mFilled drops to 2 on one turn and to 1 on the next.
        if (mFilled < kSplitRows && RowHasDate(mFilled + 1)) {
            ++mFilled;
            if (mFilled < kSplitRows) {
                ShowRow(mFilled + 1, true);
                MoveButtons(1);
            }
        } else if (mFilled >= 1 && !RowHasDate(mFilled)) {
            // When the last row of all is cleared, it becomes the blank row itself, so nothing is
            // hidden or moved.
            if (mFilled < kSplitRows) {
                ShowRow(mFilled + 1, false);
                MoveButtons(-1);
            }
            --mFilled;
        }
        const std::int16_t item = WaitForAction();
        if (item == -1)
            continue;
        // Entering the balance while it is practically zero proposes quantity times PAMP, such as
        // 10 * 25.5 = 255. The test on the previous item keeps the proposal from returning while
        // the user stays in the field.
        if (item == kTitreSolde && previous != kTitreSolde && std::fabs(mSolde.GetValue()) < kZeroBalance) {
            mSolde.SetValue(mQuantity.GetValue() * mPAMP.GetValue());
            mSolde.SelectText();
        }
        previous = item;
        if (item == kTitreOk) {
            // A row whose date was cleared can still hold its ratio. The rows past the filled ones
            // go back to no date and 1 for 1 before the items are validated.
            for (int row = mFilled + 1; row <= kSplitRows; ++row) {
                SplitRow& items = mRows[static_cast<std::size_t>(row - 1)];
                items.date->SetDate(0);
                items.from->SetValue(1);
                items.to->SetValue(1);
            }
            // A refused value keeps the dialog open with nothing written.
            if (!ValidateAllItems())
                continue;
            WriteBack(name, record);
            return true;
        }
        if (HandleAction(item))
            return false;
    }
}

}  // namespace

// Returns false without touching the record when the dialog could not be created.
bool EditTitreDialog(StringPtr name, Titre& record, bool focusVente) {
    TitreDialog dialog(name, record, focusVente);
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record);
}
