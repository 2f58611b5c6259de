// The group's business lists as sets: which records an invoice or another record holds back, what
// the group clears when one goes, their colours, and the directories whose removal unlinks the
// third parties tied to them.

#include "tests/documents/group/GroupFileTesting.h"

#include "documents/group/QLRUserSets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

// Each test gets its own fixture object, holding one group open from construction to the end of
// the test. The CPResourceSet pointers the tests work with are obtained from that group, so they
// are used only while it is there.
class GroupBusinessSetsTest : public GroupFileTest {
protected:
    GroupBusinessSetsTest() : group(Open("Pro.soc", true)) {}

    // Writes the record's raw bytes into the set, so Record must be the type that set stores. The
    // default argument does not help the compiler deduce Record: a call has to pass a record or
    // name the type. The id handed back is what the tests then write into other records as a
    // reference.
    template <typename Record>
    std::int16_t Add(CPResourceSet* set, const std::string& name, const Record& record = Record()) {
        const std::int16_t id = set->GetUniqueID();
        CPPString text = P(name);
        set->Add(id, text.GetPtr(), &record, sizeof record);
        return id;
    }

    // A record of zeros, of the set's size.
    static void AddBlank(CPResourceSet* set, std::int16_t id, const std::string& name) {
        // The size is asked of the set at run time because the loop over affaires, articles and
        // rates knows only a CPResourceSet pointer. With every byte zero, the record itself refers
        // to nothing.
        const std::vector<unsigned char> zeros(set->GetDataSize(), 0);
        CPPString text = P(name);
        set->Add(id, text.GetPtr(), zeros.data(), static_cast<std::uint32_t>(zeros.size()));
    }

    // The group's only invoice, read whole.
    Facture OnlyFacture() {
        FactureHeader header;
        std::uint32_t at = 0;
        Facture facture;
        // A plain EXPECT, since the ASSERT macros can only be used in functions returning void.
        // ReadFacture has to come before NextFacture, which is handed the same position variable.
        EXPECT_TRUE(group->FirstFacture(header, at));
        group->ReadFacture(at, facture);
        EXPECT_FALSE(group->NextFacture(header, at)) << "one invoice only";
        return facture;
    }

    // As a member of the derived class it is destroyed before anything GroupFileTest holds.
    std::unique_ptr<QLR3UserPreferences> group;
};

TEST_F(GroupBusinessSetsTest, ARecordAnInvoiceNamesStaysAndItsRemovalClearsTheInvoice) {
    using Names = std::function<void(Facture&, std::uint16_t)>;
    using Named = std::function<std::uint16_t(const Facture&)>;
    const Names inHeader = [](Facture& f, std::uint16_t id) { f.header.affaire = id; };
    const Named headerAffaire = [](const Facture& f) { return f.header.affaire; };
    // GetLigne's result is kept in a local copy, so the change reaches the invoice only through
    // SetLigne. One setter serves both the article and the rate case: the line gets the same id in
    // both fields, and each case looks at its own field afterwards.
    const Names inLine = [](Facture& f, std::uint16_t id) {
        LigneFacture ligne = f.GetLigne(1);
        ligne.article = id;
        ligne.tauxTVA = id;
        f.SetLigne(1, ligne);
    };
    const Named lineArticle = [](const Facture& f) { return f.GetLigne(1).article; };
    const Named lineTauxTVA = [](const Facture& f) { return f.GetLigne(1).tauxTVA; };
    struct Case {
        const char* what;
        CPResourceSet* set;
        Names names;
        Named named;
    } cases[] = {
        {"affaire", group->GetAffairesSet(), inHeader, headerAffaire},
        {"article", group->GetArticlesSet(), inLine, lineArticle},
        {"taux de TVA", group->GetTauxTVASet(), inLine, lineTauxTVA},
    };
    for (const Case& c : cases) {
        // The same id in all three sets would blur which one held the record back.
        const std::int16_t id = static_cast<std::int16_t>(500 + (&c - cases));
        AddBlank(c.set, id, c.what);
        // The control record: it must stay removable while the invoice exists, which shows that
        // the answer depends on the id named and not on there being an invoice.
        const std::int16_t unused = c.set->GetUniqueID();
        AddBlank(c.set, unused, std::string(c.what) + " libre");
        EXPECT_TRUE(c.set->CanRemoveRecord(id)) << c.what << ": no invoice yet";

        Facture facture = MakeFacture("F1", 1);
        c.names(facture, static_cast<std::uint16_t>(id));
        std::uint32_t at = 0;
        group->AddFacture(facture, at, false);
        EXPECT_FALSE(c.set->CanRemoveRecord(id)) << c.what;
        EXPECT_TRUE(c.set->CanRemoveRecord(unused)) << c.what;

        // Remove goes ahead although CanRemoveRecord has just answered false. The two are
        // separate, so code that wants the refusal respected has to ask first.
        c.set->Remove(id);
        EXPECT_FALSE(c.set->Exists(id)) << c.what;
        // Read again from the group, because the local facture still holds the id it was given.
        EXPECT_EQ(c.named(OnlyFacture()), 0) << c.what << ": the invoice forgets it";
        EXPECT_TRUE(c.set->CanRemoveRecord(unused));
        // The next pass expects no invoice at its start and exactly one in OnlyFacture, so this
        // one has to go.
        group->DeleteFacture(at);
    }
}

// Here no invoice exists: the article's tva field alone holds the rate back.
TEST_F(GroupBusinessSetsTest, ARateAnArticleNamesStaysAndItsRemovalClearsTheArticle) {
    CPResourceSet* taux = group->GetTauxTVASet();
    const std::int16_t normal = Add(taux, "Normal", TauxTVA());
    Article article;
    article.tva = static_cast<std::uint16_t>(normal);
    const std::int16_t conseil = Add(group->GetArticlesSet(), "Conseil", article);
    EXPECT_FALSE(taux->CanRemoveRecord(normal));
    taux->Remove(normal);
    // The same variable is read over. It held the rate's id until now, so a zero can only come
    // from the stored record.
    group->GetArticlesSet()->Get(conseil, &article, sizeof article);
    EXPECT_EQ(article.tva, 0);
}

TEST_F(GroupBusinessSetsTest, AFixedAssetAlwaysGoesAndFamilyZeroNeverDoes) {
    Immobilisation immobilisation;
    const std::int16_t camion = Add(group->GetImmobilisationsSet(), "Camion", immobilisation);
    EXPECT_TRUE(group->GetImmobilisationsSet()->CanRemoveRecord(camion));
    group->GetImmobilisationsSet()->Remove(camion);
    EXPECT_FALSE(group->GetImmobilisationsSet()->Exists(camion));

    CPResourceSet* families = group->GetFamiliesSet();
    const std::int16_t charges = Add(families, "Charges", UserCatFamily());
    // Family 0 is asked about without having been added by the test, and the answer is no. The
    // family just added, which nothing names, may go.
    EXPECT_FALSE(families->CanRemoveRecord(0));
    EXPECT_TRUE(families->CanRemoveRecord(charges));
    Str255 name;
    EXPECT_EQ(Bytes(families->GetName(charges, name)), "Charges");
}

TEST_F(GroupBusinessSetsTest, RecordsWithAColourIdShowTheGroupsColour) {
    RGBColor five{};
    // The expected colour is taken from the group itself, so the test does not depend on what
    // colour 5 happens to be.
    group->GetColor(5, five, nullptr);
    UserAffaire affaire;
    affaire.colorID = 5;
    Article article;
    article.colorID = 5;
    Immobilisation immobilisation;
    immobilisation.colorID = 5;
    UserCatFamily family;
    family.colorID = 5;
    // Most rows add their record while the array is being initialised, so the records exist before
    // the loop starts. Rates and directories are listed to show that these sets give no colour.
    struct Case {
        const char* what;
        CPResourceSet* set;
        std::int16_t id;
        bool coloured;
    } cases[] = {
        {"affaire", group->GetAffairesSet(), Add(group->GetAffairesSet(), "Chantier", affaire), true},
        {"affaire sans couleur", group->GetAffairesSet(), Add(group->GetAffairesSet(), "Etude", UserAffaire()), false},
        {"article", group->GetArticlesSet(), Add(group->GetArticlesSet(), "Vis", article), true},
        {"immobilisation", group->GetImmobilisationsSet(),
         Add(group->GetImmobilisationsSet(), "Local", immobilisation), true},
        {"famille", group->GetFamiliesSet(), Add(group->GetFamiliesSet(), "Charges", family), true},
        {"famille 0", group->GetFamiliesSet(), 0, false},
        {"taux de TVA", group->GetTauxTVASet(), Add(group->GetTauxTVASet(), "Normal", TauxTVA()), false},
        {"r\x8Epertoire", group->GetExternLinksSet(), Add(group->GetExternLinksSet(), "Carnet", QLRExternLink()),
         false},
    };
    for (const Case& c : cases) {
        // A recognisable value is put in before each call. When GetRecordColor answers false it
        // must not have written to it, so red is still 1.
        RGBColor color{1, 2, 3};
        EXPECT_EQ(c.set->GetRecordColor(c.id, color), c.coloured) << c.what;
        if (c.coloured) {
            EXPECT_EQ(color.red, five.red) << c.what;
            EXPECT_EQ(color.green, five.green) << c.what;
            EXPECT_EQ(color.blue, five.blue) << c.what;
        } else {
            EXPECT_EQ(color.red, 1) << c.what << ": left as it was";
        }
    }
}

TEST_F(GroupBusinessSetsTest, RemovingADirectoryUnlinksItsThirdPartiesAndKeepsTheOthersIds) {
    CPResourceSet* links = group->GetExternLinksSet();
    CPResourceSet* externIDs = group->GetExternIDSet();
    CPResourceSet* tiers = group->GetTiersSet();
    const std::int16_t carnet = Add(links, "Carnet", QLRExternLink());
    const std::int16_t annuaire = Add(links, "Annuaire", QLRExternLink());

    // Linked through the directory, only listed in it, and tied to another directory.
    auto make = [&](const std::string& name, std::int16_t link, std::int16_t directory) {
        // Each third party gets two records in the extern id set, one for the person and one for
        // the company, so three calls make the six counted below. Lie fills only externLinkID and
        // Liste only directoryID, which lets the two fields be checked apart.
        UserTiers record;
        record.type = 1;
        record.externLinkID = static_cast<std::uint16_t>(link);
        record.directoryID = static_cast<std::uint16_t>(directory);
        preference_testing::SetText(record.nom, name);
        EXPECT_TRUE(record.SetPersonExternID(*externIDs, P("personne-" + name).GetPtr()));
        EXPECT_TRUE(record.SetCompanyExternID(*externIDs, P("societe-" + name).GetPtr()));
        return Add(tiers, name, record);
    };
    const std::int16_t lie = make("Lie", carnet, 0);
    const std::int16_t liste = make("Liste", 0, carnet);
    const std::int16_t autre = make("Autre", annuaire, annuaire);
    UserTiers before;
    // The ids are noted before the removal, which sets them to zero in the record. Without this
    // copy the test could not ask whether the records they named are gone.
    tiers->Get(lie, &before, sizeof before);
    const std::int32_t idsBefore = externIDs->CountResources();
    ASSERT_EQ(idsBefore, 6);

    // Third parties name this directory in two fields, yet it may be removed, unlike a rate that
    // an article names.
    EXPECT_TRUE(links->CanRemoveRecord(carnet));
    links->Remove(carnet);
    EXPECT_FALSE(links->Exists(carnet));

    UserTiers record;
    tiers->Get(lie, &record, sizeof record);
    EXPECT_EQ(record.externLinkID, 0);
    EXPECT_EQ(record.personExternID, 0);
    EXPECT_EQ(record.companyExternID, 0);
    EXPECT_FALSE(externIDs->Exists(static_cast<std::int16_t>(before.personExternID))) << "its records go";
    EXPECT_FALSE(externIDs->Exists(static_cast<std::int16_t>(before.companyExternID)));
    // Only Lie's person and company records go: 6 - 2 leaves 4, two for Liste and two for Autre.
    EXPECT_EQ(externIDs->CountResources(), idsBefore - 2);

    tiers->Get(liste, &record, sizeof record);
    EXPECT_EQ(record.directoryID, 0);
    Str255 text;
    ASSERT_TRUE(record.GetPersonExternID(*externIDs, text));
    EXPECT_EQ(Bytes(text), "personne-Liste") << "only listed there: its ids stay";
    ASSERT_TRUE(record.GetCompanyExternID(*externIDs, text));
    EXPECT_EQ(Bytes(text), "societe-Liste");

    // Autre is tied to the other directory in both fields, so it shows that the removal compares
    // ids and does not clear every link it meets.
    tiers->Get(autre, &record, sizeof record);
    EXPECT_EQ(record.externLinkID, static_cast<std::uint16_t>(annuaire));
    EXPECT_EQ(record.directoryID, static_cast<std::uint16_t>(annuaire));
    EXPECT_NE(record.personExternID, 0);
}

}  // namespace
