/*
 * Checks a Facture through its public members and through raw images of its fixed-size parts. The
 * tests move from a fresh document, to which extra texts count as present, to copying. The copy
 * test relies on order: it compares the copies while the source is unchanged, then alters the
 * source and looks at the copies again.
 */
#include "model/records/Facture.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace facture_test {

namespace {

using testing_pstring::P;

// The explicit length keeps zero bytes inside the record, where a C string would stop at the
// first. Padding bytes are compared as well.
template <typename T>
std::string BytesOf(const T& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class Settings : public FactureGroupSettings {
public:
    bool HasPrecompte() const override { return false; }
    std::uint32_t GetRegimeTva() const override { return 3; }
};

TEST(FactureTest, AFreshDocumentIsAnEmptyInvoice) {
    const Facture facture;
    EXPECT_EQ(BytesOf(facture.header), BytesOf(FactureHeader()));
    EXPECT_EQ(BytesOf(facture.facturation), std::string(sizeof(FactureAddress), '\0'));
    EXPECT_EQ(BytesOf(facture.livraison), std::string(sizeof(FactureAddress), '\0'));
    EXPECT_EQ(BytesOf(facture.extra), std::string(sizeof(FactureExtra), '\0'));
    EXPECT_EQ(facture.CountLignes(), 0u);
    EXPECT_FALSE(facture.HasExtraTexts());

    // Braces are needed: with parentheses this line would declare a function. The settings object
    // is a temporary gone after this statement.
    const Facture forGroup{Settings()};
    EXPECT_EQ(forGroup.header.precompte, 0);
    EXPECT_EQ(forGroup.header.regimeTva, 3);
    EXPECT_EQ(forGroup.header.etat, FactureHeader::kFacture);
}

TEST(FactureTest, ExtraTextsAreTheClientVATNumberAndTheFourComments) {
    // Each call starts from a new document, so one text alone decides the answer.
    const auto with = [](auto set) {
        Facture facture;
        set(facture.extra);
        return facture.HasExtraTexts();
    };
    EXPECT_TRUE(with([](FactureExtra& e) { P("FR12").CopyTo(e.nii); }));
    EXPECT_TRUE(with([](FactureExtra& e) { P("a").CopyTo(e.commentaire1); }));
    EXPECT_TRUE(with([](FactureExtra& e) { P("b").CopyTo(e.commentaire2); }));
    EXPECT_TRUE(with([](FactureExtra& e) { P("c").CopyTo(e.commentaire3); }));
    EXPECT_TRUE(with([](FactureExtra& e) { P("d").CopyTo(e.commentaire4); }));
    // Only the texts count, not bytes left past an empty one.
    EXPECT_FALSE(with([](FactureExtra& e) { e.commentaire4[1] = 'x'; }));
}

TEST(FactureTest, CopiesOwnTheirLines) {
    Facture facture;
    P("Devis 12").CopyTo(facture.header.libelle);
    P("Paris").CopyTo(facture.livraison.ville);
    P("Merci").CopyTo(facture.extra.commentaire1);
    LigneFacture ligne;
    ligne.quantity = 2;
    facture.AddLigne(ligne);

    Facture copy(facture);
    // Two lines are put in first, so a count of 1 after the assignment shows replacement;
    // appending would give 3.
    Facture assigned;
    assigned.AddLigne(LigneFacture());
    assigned.AddLigne(LigneFacture());
    assigned = facture;
    for (Facture* other : {&copy, &assigned}) {
        EXPECT_EQ(BytesOf(other->header), BytesOf(facture.header));
        EXPECT_EQ(BytesOf(other->livraison), BytesOf(facture.livraison));
        EXPECT_EQ(BytesOf(other->extra), BytesOf(facture.extra));
        ASSERT_EQ(other->CountLignes(), 1u);
        EXPECT_EQ(static_cast<double>(other->GetLigne(1).quantity), 2.0);
    }

    ligne.quantity = 5;
    facture.SetLigne(1, ligne);
    // The source now holds two lines of quantity 5, while the copies must keep one line of
    // quantity 2.
    facture.AddLigne(ligne);
    EXPECT_EQ(static_cast<double>(copy.GetLigne(1).quantity), 2.0);
    EXPECT_EQ(copy.CountLignes(), 1u);
    EXPECT_EQ(assigned.CountLignes(), 1u);

    facture.RemoveAllLignes();
    EXPECT_EQ(facture.CountLignes(), 0u);
    EXPECT_EQ(copy.CountLignes(), 1u);
}

}  // namespace
}  // namespace facture_test
