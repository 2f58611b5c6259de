#include "model/records/SecurityRecords.h"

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
