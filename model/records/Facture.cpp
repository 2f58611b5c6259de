#include "model/records/Facture.h"

Facture::Facture() = default;

Facture::Facture(const FactureGroupSettings& group) : header(group) {}

Facture::Facture(const Facture& other)
    : header(other.header),
      facturation(other.facturation),
      livraison(other.livraison),
      lignes(other.lignes),
      extra(other.extra) {}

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
