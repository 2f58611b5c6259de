/*
 * Copies a document value and works out the amounts its special lines show. Assign, which
 * operator= calls, replaces a value field by field. GetSubtotal picks the number of decimals and
 * passes the lines to ComputeLineRunningTotal, which walks from the first line on each call and
 * keeps no result, so edited lines count at once.
 */
#include "model/records/Facture.h"

#include "model/context/QLRUserServices.h"

Facture::Facture() = default;

Facture::Facture(const FactureGroupSettings& group) : header(group) {}

Facture::Facture(const Facture& other)
    : header(other.header),
      facturation(other.facturation),
      livraison(other.livraison),
      lignes(other.lignes),
      extra(other.extra) {}

Facture Facture::FromGroup(QLRUserServices& group) {
    Facture facture;
    facture.header = FactureHeader(group);
    return facture;
}

Facture& Facture::Assign(const Facture& other) {
    if (this == &other)
        return *this;
    header = other.header;
    facturation = other.facturation;
    livraison = other.livraison;
    lignes.AssignFrom(other.lignes);
    extra = other.extra;
    return *this;
}

bool Facture::HasExtraTexts() const {
    for (const unsigned char* text :
         {extra.nii, extra.commentaire1, extra.commentaire2, extra.commentaire3, extra.commentaire4}) {
        // These are length-prefixed strings, so a zero first byte means an empty text.
        if (text[0] != 0)
            return true;
    }
    return false;
}

LigneFacture Facture::GetLigne(std::uint32_t n) const {
    LigneFacture ligne;
    lignes.GetItem(n, ligne);
    return ligne;
}

double Facture::GetSubtotal(std::uint32_t n) const {
    QLRUserServices* group = GetCurrentUserPreferences();
    return ComputeLineRunningTotal(lignes, n, group != nullptr ? group->GetDecimales() : 2);
}

double ComputeLineRunningTotal(const CPArray_T<LigneFacture>& lignes, std::uint32_t index, int decimals) {
    if (index == 0 || index > lignes.GetCount())
        return 0.0;
    double subtotal = 0.0;
    double total = 0.0;
    for (std::uint32_t n = 1; n <= index; ++n) {
        LigneFacture ligne;
        lignes.GetItem(n, ligne);
        // A line with an article adds its amount without its kind being looked at; asked for at
        // its own position, it ends the loop and gives 0.
        if (ligne.article != 0) {
            const double amount = ligne.GetTotalHT(decimals);
            subtotal += amount;
            total += amount;
            continue;
        }
        switch (ligne.GetLineKind()) {
        case LigneFacture::kZeroLine:
            subtotal = 0.0;
            break;
        case LigneFacture::kSubtotalLine:
            if (n == index)
                return subtotal;
            subtotal = 0.0;
            break;
        case LigneFacture::kTotalLine:
            if (n == index)
                return total;
            break;
        default:
            break;
        }
    }
    return 0.0;
}
