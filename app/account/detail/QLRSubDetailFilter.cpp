/*
 * Builds a detail from the lines of another detail. Fill walks the parent's items and AcceptLine
 * keeps those that match the status mask, side and basis fixed at construction. Names and titles
 * also start from the parent's, with a suffix for what this filter narrows. The parent is held by
 * plain pointer and read again at each call, so it must outlive any use of this filter.
 */
#include "app/account/detail/QLRSubDetailFilter.h"

namespace {

constexpr std::int16_t kKindSubDetail = 39;

// The parent must already have its filter: the pointer is dereferenced here, even while the
// constructor is still initialising its base.
QLRDetailFilter& ParentFilter(QLRDetailLines& parent) {
    return *parent.GetFilter();
}

}  // namespace

// The masks are intersected, so a sub-detail can't show a status its parent leaves out: a parent
// mask of 3 with statuses 6 gives 2.
QLRSubDetailFilter::QLRSubDetailFilter(QLRDetailLines& parent, std::uint16_t statuses, std::uint8_t side,
                                       std::uint8_t basis)
    : QLRDetailFilter(ParentFilter(parent).IsVatApart(), ParentFilter(parent).HasSplitLines(),
                      static_cast<std::uint16_t>(ParentFilter(parent).GetStatusMask() & statuses), side, basis),
      mParent(&parent) {
    SetKind(kKindSubDetail);
    parent.GetLinesBroadcaster().AddListener(this);
}

void QLRSubDetailFilter::GetName(StringPtr text) {
    mParent->GetFilterName(text);
}

void QLRSubDetailFilter::GetDescription(StringPtr text) {
    using qlr_detail_text::AppendWord;
    QLRDetailFilter& parent = ParentFilter(*mParent);
    CPPString words;
    const std::uint16_t mask = GetStatusMask();
    // Mask 7 covers all three statuses and a mask equal to the parent's adds nothing, so neither
    // is worded. Mask 5 under a parent's 7 appends strings 29 and 31.
    if (mask != 7 && mask != parent.GetStatusMask()) {
        for (std::int16_t bit = 0; bit < 3; ++bit)
            if ((mask & (1u << bit)) != 0)
                AppendWord(words, CPPString::FromStringList(375, static_cast<std::int16_t>(29 + bit)).GetPtr());
    }
    // Side 2 restricts nothing, as AcceptLine shows, and so gets no word; the last test keeps any
    // value above 2 from taking the text of side 1.
    if (GetSide() != 2 && GetSide() != parent.GetSide() && GetSide() <= 1)
        AppendWord(words, CPPString::FromStringList(375, GetSide() == 0 ? 8 : 9).GetPtr());
    if (GetBasis() != 2 && GetBasis() != parent.GetBasis() && GetBasis() <= 1)
        AppendWord(words, CPPString::FromStringList(375, GetBasis() == 0 ? 48 : 49).GetPtr());
    CopyPString(text, words.GetPtr(), 255);
}

void QLRSubDetailFilter::GetTitle(StringPtr text) {
    Str255 title;
    mParent->GetTitle(title);
    Str255 description;
    GetDescription(description);
    CPPString words = CPPString::FromPString(title);
    words.Append(qlr_detail_text::DetailSuffix(description).GetPtr());
    CopyPString(text, words.GetPtr(), 255);
}

void QLRSubDetailFilter::GetKindTitle(StringPtr text) {
    Str255 title;
    mParent->GetFilterKindTitle(title);
    Str255 description;
    GetDescription(description);
    CPPString words = CPPString::FromPString(title);
    words.Append(qlr_detail_text::DetailSuffix(description).GetPtr());
    CopyPString(text, words.GetPtr(), 255);
}

OSType QLRSubDetailFilter::GetParentAccountDevise(QLRCompte* compte) {
    return mParent->GetAccountDevise(compte);
}

// The sign of the amount decides the side: 0 keeps negative amounts, 1 positive ones, 2 both. With
// side 0 and basis 0, an amount of -50 on a kOperationTva line passes the sign tests but is
// refused as VAT.
bool QLRSubDetailFilter::AcceptLine(std::uint8_t kind, std::int8_t status, double amount) {
    if (!AcceptStatus(status))
        return false;
    if (amount < 0.0 && GetSide() == 1)
        return false;
    if (amount > 0.0 && GetSide() == 0)
        return false;
    // NaN compares false with everything, so it gets past both sign tests; only the comparison
    // with itself catches it.
    if (amount == 0.0 || amount != amount)
        return false;
    const bool vatKind = kind == qlr_detail_line::kOperationTva || kind == qlr_detail_line::kSplitLineTva;
    switch (GetBasis()) {
    case 2:
        return true;
    case 1:
        return vatKind;
    case 0:
        return !vatKind;
    // An unknown basis accepts no line, so the detail stays empty.
    default:
        return false;
    }
}

void QLRSubDetailFilter::Fill() {
    DetailItems& lines = mParent->GetItems();
    const std::uint32_t count = lines.GetCount();
    CPStackArrayLoad batch(GetItems());
    // The parent's items are numbered from 1, so the last index is the count itself.
    for (std::uint32_t index = 1; index <= count; ++index) {
        DetailItem item;
        lines.GetItem(index, item);
        double stored = 0.0;
        bool income = false;
        bool vat = false;
        // The amount is asked of the parent, and the same value is both tested and stored in the
        // new line, so the two details agree on it.
        mParent->GetItemAmount(item, stored, income, vat);
        if (AcceptLine(item.kind, item.status, stored))
            GetDetail()->AddItem(item.kind, item.compte, item.operation, item.splitLine, item.date, item.status, vat,
                                 false, stored);
    }
}
