#include "model/records/SecurityRecords.h"

#include "framework/foundation/text/DateText.h"

void TitreSplit::SwapBytes(TitreSplit& split) {
    split.date = Swapped(split.date);
    split.from = Swapped(split.from);
    split.to = Swapped(split.to);
}

void Titre::ConvertToStorage(Titre& r, const CPDataEncoding& encoding) {
    Convert(r, encoding, RecordDirection::kToStorage);
}

void Titre::ConvertFromStorage(Titre& r, const CPDataEncoding& encoding) {
    Convert(r, encoding, RecordDirection::kFromStorage);
}

// The split dates are left out of the date step: files keep them from 1904 in every storage.
void Titre::Convert(Titre& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(r.codeSICOVAM, encoding, direction);
            r.dateMAJ = ConvertDate(r.dateMAJ, encoding, direction);
            ConvertText(r.codeISIN, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

// All eight slots, whatever `nbOfSplits` says: the swap never depends on a count read from the file.
void Titre::SwapBytes(Titre& r) {
    r.initialQuantity = Swapped(r.initialQuantity);
    r.initialSolde = Swapped(r.initialSolde);
    r.initialPAMP = Swapped(r.initialPAMP);
    r.coursAchat = Swapped(r.coursAchat);
    r.coursVente = Swapped(r.coursVente);
    r.dateMAJ = Swapped(r.dateMAJ);
    r.nbOfSplits = Swapped(r.nbOfSplits);
    for (TitreSplit& split : r.splits)
        TitreSplit::SwapBytes(split);
}

namespace {

// Walks the splits in use, at most the eight slots whatever `nbOfSplits` claims.
template <class Counts>
bool SumSplits(const Titre& titre, Counts counts, std::uint32_t& fromSum, std::uint32_t& toSum) {
    fromSum = 0;
    toSum = 0;
    bool counted = false;
    const std::size_t used = ClampedCount(titre.nbOfSplits, Titre::kMaxSplits);
    for (std::size_t i = 0; i < used; ++i) {
        const TitreSplit& split = titre.splits[i];
        if (!counts(split.date))
            continue;
        fromSum += split.from;
        toSum += split.to;
        counted = true;
    }
    return counted;
}

}  // namespace

bool Titre::GetSplitsUpTo(CPDate date, std::uint32_t& fromSum, std::uint32_t& toSum) const {
    return SumSplits(
        *this, [&](CPDate splitDate) { return CompareCPDates(splitDate, date, false) <= 0; }, fromSum, toSum);
}

bool Titre::GetSplitsBetween(CPDate after, CPDate upTo, std::uint32_t& fromSum, std::uint32_t& toSum) const {
    return SumSplits(
        *this,
        [&](CPDate splitDate) {
            return CompareCPDates(splitDate, after, false) > 0 && CompareCPDates(splitDate, upTo, false) <= 0;
        },
        fromSum, toSum);
}
