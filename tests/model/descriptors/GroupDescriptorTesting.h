/*
 * Supplies a group whose lists are real sets over one storage, along with short helpers to fill
 * them and read them back. Texts are written in UTF-8 in the tests and pass through Mac before
 * they reach a record or a record's name. Tests usually add records with AddNamed, act through a
 * descriptor, then look at the result with Stored. The group also records how it was asked for the
 * eco-contribution total.
 */
#pragma once
// The group's lists for the tests of the group's and the invoices' descriptors, as typed sets
// over a big-endian storage, as group files keep them; the eco-contribution total of invoicing
// is whatever the test sets.

#include "framework/foundation/text/CharacterSets.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/testing/GroupDouble.h"

#include <cstdint>
#include <string>

namespace testing_group_descriptors {

using testing_compte::ConverterOf;
using testing_pstring::Bytes;
using testing_pstring::P;

// The Mac Roman form of a UTF-8 text.
inline std::string Mac(const std::string& utf8) {
    CPPString text = P(utf8);
    // The conversion works in place, so Bytes reads the converted text: "é" has gone from two
    // bytes to one.
    UTF8ToMacRomanPString(text);
    return Bytes(text);
}

inline CPPString MacP(const std::string& utf8) {
    return P(Mac(utf8));
}

// A field of N bytes holds a length byte and at most N - 1 characters: 31 for an array of 32. A
// longer text is a fatal failure that leaves the field unchanged, but it returns from this helper
// only, and the calling test goes on.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& utf8) {
    const std::string text = Mac(utf8);
    ASSERT_LT(text.size(), N);
    P(text).CopyTo(field);
}

template <typename T>
void AddNamed(CPResourceSet_T<T>& set, std::int16_t id, const std::string& utf8Name, const T& record = T{}) {
    CPPString name = MacP(utf8Name);
    set.Add(id, name, record);
}

// Gives a copy: a change to it reaches the set only when the test calls Set with it.
template <typename T>
T Stored(CPResourceSet_T<T>& set, std::int16_t id) {
    T record{};
    set.Get(id, record);
    return record;
}

// The categories, VAT returns and fixed assets have no getter here; tests hand those sets to the
// descriptors themselves.
class GroupLists : public testing_model::GroupDouble {
public:
    CPResourceSet* GetAffaires() override { return &affairesSet; }
    CPResourceSet* GetAffectations() override { return &affectationsSet; }
    CPResourceSet* GetArticles() override { return &articlesSet; }
    CPResourceSet* GetCatFamilies() override { return &famillesSet; }
    CPResourceSet* GetExternIDs() override { return &externIDsSet; }
    CPResourceSet* GetExternLinks() override { return &externLinksSet; }
    CPResourceSet* GetModes() override { return &modesSet; }
    CPResourceSet* GetTauxTVA() override { return &tauxSet; }
    CPResourceSet* GetTiers() override { return &tiersSet; }

    double GetFactureTotalEcoParticipation(const Facture& facture) override {
        ++ecoCalls;
        // Kept so that a test can check that the invoice arrived with its lines.
        lastLineCount = facture.CountLignes();
        return ecoTotal;
    }

    double ecoTotal = 0;
    int ecoCalls = 0;
    std::uint32_t lastLineCount = 0;

    // Declared before the sets, which take its address and must be destroyed first.
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<UserAffaire> affairesSet{&storage, FourCC("AFFA"), ConverterOf<UserAffaire>()};
    CPResourceSet_T<Affectation> affectationsSet{&storage, FourCC("AFFE"), ConverterOf<Affectation>()};
    CPResourceSet_T<Article> articlesSet{&storage, FourCC("ARTI"), ConverterOf<Article>()};
    CPResourceSet_T<Categorie> categoriesSet{&storage, FourCC("CATE"), ConverterOf<Categorie>()};
    CPResourceSet_T<UserCatFamily> famillesSet{&storage, FourCC("FCAT"), ConverterOf<UserCatFamily>()};
    CPResourceSet_T<DeclarationTVA> declarationsSet{&storage, FourCC("DTVA"), ConverterOf<DeclarationTVA>()};
    CPResourceSet_T<QLRExternID> externIDsSet{&storage, FourCC("EXID"), ConverterOf<QLRExternID>()};
    CPResourceSet_T<QLRExternLink> externLinksSet{&storage, FourCC("EXTL"), ConverterOf<QLRExternLink>()};
    CPResourceSet_T<Immobilisation> immobilisationsSet{&storage, FourCC("IMMO"), ConverterOf<Immobilisation>()};
    CPResourceSet_T<Mode> modesSet{&storage, FourCC("MODE"), ConverterOf<Mode>()};
    CPResourceSet_T<TauxTVA> tauxSet{&storage, FourCC("TVA "), ConverterOf<TauxTVA>()};
    CPResourceSet_T<UserTiers> tiersSet{&storage, FourCC("CLFO"), ConverterOf<UserTiers>()};
};

}  // namespace testing_group_descriptors
