#include "documents/account/QLRTotaux.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <utility>

namespace {

// The fewest bytes a filter's totals take in the stream: the filter, two flags, the selection's
// length and the byte of the totals.
constexpr std::uint32_t kSmallestFiltreItem = 2 + 1 + 1 + 4 + 1;

std::int16_t ReadShort(CPStream& stream, const CPDataEncoding& encoding) {
    const auto bits = static_cast<std::uint16_t>(stream.ReadShortRaw());
    return static_cast<std::int16_t>(CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(bits) : bits);
}

void WriteShort(CPStream& stream, std::int16_t value, const CPDataEncoding& encoding) {
    const auto bits = static_cast<std::uint16_t>(value);
    stream.WriteShortRaw(static_cast<std::int16_t>(CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(bits) : bits));
}

}  // namespace

// ---- TresorCumul ------------------------------------------------------------------------------

TresorCumul::TresorCumul() : CPArray_T<TresorCumulItem>(5) {}

TresorCumul::TresorCumul(const TresorCumul& other)
    : CPArray_T<TresorCumulItem>(other),
      mStart(other.mStart),
      mLowest(other.mLowest),
      mHighest(other.mHighest),
      mExtremesValid(other.mExtremesValid),
      mPeriodFirst(other.mPeriodFirst),
      mPeriodLast(other.mPeriodLast),
      mPeriodLowest(other.mPeriodLowest),
      mPeriodHighest(other.mPeriodHighest),
      mPeriodValid(other.mPeriodValid) {}

void TresorCumul::Reset() {
    RemoveAll();
    mStart = 0.0;
    mLowest = 0.0;
    mHighest = 0.0;
    mExtremesValid = 1;
    mPeriodFirst = 0;
    mPeriodLast = 0;
    mPeriodLowest = 0.0;
    mPeriodHighest = 0.0;
    mPeriodValid = 0;
}

void TresorCumul::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    stream.ReadData(&mLowest, sizeof mLowest);
    stream.ReadData(&mHighest, sizeof mHighest);
    mExtremesValid = stream.ReadByte();
    // The days are kept as they lay in memory: only the count and size follow the encoding.
    CPArray::ReadFromStream(stream, encoding);
}

void TresorCumul::WriteToStream(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteData(&mLowest, sizeof mLowest);
    stream.WriteData(&mHighest, sizeof mHighest);
    stream.WriteByte(mExtremesValid);
    CPArray::WriteToStream(stream, encoding);
}

// ---- FiltreItem -------------------------------------------------------------------------------

FiltreItem::FiltreItem(std::int16_t filter) : mFilter(filter) {}

FiltreItem::FiltreItem(FiltreItem&& other) noexcept
    : mFilter(other.mFilter),
      mToBeComputed(other.mToBeComputed),
      mSplitLines(other.mSplitLines),
      mSelection(std::exchange(other.mSelection, nullptr)),
      mEncoding(other.mEncoding),
      mTotals(std::move(other.mTotals)) {}

FiltreItem& FiltreItem::operator=(FiltreItem&& other) noexcept {
    if (this != &other) {
        Release();
        mFilter = other.mFilter;
        mToBeComputed = other.mToBeComputed;
        mSplitLines = other.mSplitLines;
        mSelection = std::exchange(other.mSelection, nullptr);
        mEncoding = other.mEncoding;
        mTotals = std::move(other.mTotals);
    }
    return *this;
}

FiltreItem::~FiltreItem() {
    Release();
}

void FiltreItem::Release() {
    DisposeHandleAndClear(mSelection);
    mTotals.reset();
}

void FiltreItem::SetSelection(Handle selection) {
    DisposeHandleAndClear(mSelection);
    mSelection = selection;
}

std::uint32_t FiltreItem::CountTotals() const {
    return mTotals != nullptr ? mTotals->GetCount() : 0;
}

FiltreTotalItem FiltreItem::GetTotal(std::uint32_t index) const {
    if (mTotals == nullptr)
        throw CPException::FromCode(cp_error::kBadIndex);
    return TotalAt(*mTotals, index);
}

bool FiltreItem::FindTotal(std::uint16_t month, std::uint16_t year, std::uint32_t& index) const {
    index = 1;
    return mTotals != nullptr && FindSortedTotal(*mTotals, FiltreTotalItem(month, year), index);
}

void FiltreItem::AddTotal(const FiltreTotalItem& record) {
    if (mTotals == nullptr)
        mTotals = std::make_unique<CPEncodableArray_T<FiltreTotalItem>>(5);
    InsertSortedTotal(*mTotals, record);
}

void FiltreItem::PurgeZeroTotals() {
    if (mTotals == nullptr)
        return;
    for (std::uint32_t i = mTotals->GetCount(); i >= 1; --i) {
        if (TotalAt(*mTotals, i).montant.GetTotal() == 0.0)
            mTotals->RemoveItemAt(i);
    }
}

void FiltreItem::Read(CPStream& stream, const CPDataEncoding& encoding) {
    Release();
    mFilter = ReadShort(stream, encoding);
    mToBeComputed = stream.ReadByte();
    mSplitLines = stream.ReadByte();
    stream.ReadSizedHandle(mSelection, encoding);
    if (stream.ReadByte() != 0) {
        mTotals = std::make_unique<CPEncodableArray_T<FiltreTotalItem>>(5);
        mTotals->Read(stream, encoding);
    }
}

void FiltreItem::Write(CPStream& stream, const CPDataEncoding& encoding) {
    WriteShort(stream, mFilter, encoding);
    stream.WriteByte(mToBeComputed);
    stream.WriteByte(mSplitLines);
    stream.WriteSizedHandle(mSelection, encoding);
    stream.WriteByte(mTotals != nullptr ? 1 : 0);
    if (mTotals != nullptr)
        mTotals->Write(stream, encoding);
}

// ---- FiltresArray -----------------------------------------------------------------------------

bool FiltresArray::Find(std::int16_t filter, std::uint32_t& index) const {
    const auto at = std::lower_bound(mItems.begin(), mItems.end(), filter,
                                     [](const FiltreItem& item, std::int16_t id) { return item.GetFilter() < id; });
    index = static_cast<std::uint32_t>(at - mItems.begin()) + 1;
    return at != mItems.end() && at->GetFilter() == filter;
}

void FiltresArray::Insert(FiltreItem&& item) {
    std::uint32_t index = 0;
    Find(item.GetFilter(), index);
    mItems.insert(mItems.begin() + (index - 1), std::move(item));
}

void FiltresArray::RemoveAt(std::uint32_t index) {
    if (index < 1 || index > mItems.size())
        throw CPException::FromCode(cp_error::kBadIndex);
    mItems.erase(mItems.begin() + (index - 1));
}

void FiltresArray::Read(CPStream& stream, const CPDataEncoding& encoding) {
    mItems.clear();
    const auto count = static_cast<std::uint32_t>(stream.ReadLong(encoding));
    if (std::uint64_t{count} * kSmallestFiltreItem > stream.GetRemaining())
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    mItems.reserve(count);
    // As stored: the order is the writer's.
    for (std::uint32_t i = 0; i < count; ++i) {
        FiltreItem item;
        item.Read(stream, encoding);
        mItems.push_back(std::move(item));
    }
}

void FiltresArray::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(mItems.size()), encoding);
    for (FiltreItem& item : mItems)
        item.Write(stream, encoding);
}

// ---- QLRTotaux --------------------------------------------------------------------------------

QLRTotaux::QLRTotaux() = default;

QLRTotaux::~QLRTotaux() = default;

void QLRTotaux::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}

void QLRTotaux::ResetAll() {
    ResetKinds(TotauxKinds());
}

void QLRTotaux::Reset(std::int16_t kind) {
    ResetKinds(TotauxKinds::OfKind(kind));
}

void QLRTotaux::ResetKinds(const TotauxKinds& kinds) {
    if (kinds.categories) {
        mCategoryTotals.RemoveAll();
        mCategoryGrandTotal.Clear();
    }
    if (kinds.filtres)
        mFilterItems.RemoveAll();
    if (kinds.tresor)
        for (TresorCumul& cumul : mTresorCumuls)
            cumul.Reset();
    if (kinds.titres) {
        mTitreTotals.RemoveAll();
        mTitresPeriod = CPPeriod(0, 0);
        mTitresOverall.period = TitreTotalValues();
        mTitresOverall.total = TitreTotalValues();
    }
    Send(qlr_toto_message::kReset);
}

void QLRTotaux::ComputeAll() {
    ComputeKinds(TotauxKinds());
}

void QLRTotaux::Compute(std::int16_t kind) {
    ComputeKinds(TotauxKinds::OfKind(kind));
}

void QLRTotaux::ComputeKinds(const TotauxKinds&) {}

void QLRTotaux::RecomputeAll() {
    ResetAll();
    ComputeAll();
}

void QLRTotaux::AddOperation(QLRCompte&, const Operation&, const TotauxKinds&, bool, bool) {}

void QLRTotaux::ChangeOperation(QLRCompte&, const Operation&, const Operation&, const TotauxKinds&) {}

void QLRTotaux::RemoveOperation(QLRCompte&, const Operation&, const TotauxKinds&) {}

void QLRTotaux::AddSplitLine(QLRCompte&, const Operation&, const SousOperation&, const TotauxKinds&, bool, bool) {}

void QLRTotaux::ChangeSplitLine(QLRCompte&, const Operation&, const SousOperation&, const SousOperation&,
                                const TotauxKinds&) {}

void QLRTotaux::RemoveSplitLine(QLRCompte&, const Operation&, const SousOperation&, const TotauxKinds&) {}

void QLRTotaux::PurgeCategoryTotals() {
    mKeptCurrent[kCategories] = 1;
    CPResourceSet* categories = GetCategoriesSet();
    for (std::uint32_t i = mCategoryTotals.GetCount(); i >= 1; --i) {
        const CatTotalItem item = TotalAt(mCategoryTotals, i);
        // A set that cannot be asked counts as one that lost the category.
        const bool deleted = item.categorie != 0 && (categories == nullptr || !categories->Exists(item.categorie));
        if (item.montant.IsZero() || deleted)
            mCategoryTotals.RemoveItemAt(i);
    }
}

void QLRTotaux::DropDeletedFilterItems() {
    CPResourceSet* filters = GetFiltersSet();
    for (std::uint32_t i = mFilterItems.GetCount(); i >= 1; --i) {
        if (filters == nullptr || !filters->Exists(mFilterItems.At(i).GetFilter()))
            mFilterItems.RemoveAt(i);
    }
}

void QLRTotaux::SetTresorStartBalances(const MontantSet& balances) {
    const double reel = balances.pointe + balances.engage;
    mTresorCumuls[kCumulPointe].SetStart(balances.pointe);
    mTresorCumuls[kCumulReel].SetStart(reel);
    mTresorCumuls[kCumulFinal].SetStart(reel + balances.prevu);
    Send(qlr_toto_message::kTresorChanged);
}

void QLRTotaux::GetTitresSoldes(MontantSet& soldes) {
    soldes.Clear();
}

void QLRTotaux::Send(std::int32_t number) {
    BroadcastMessage(qlr_toto_message::kKind, number, nullptr);
}
