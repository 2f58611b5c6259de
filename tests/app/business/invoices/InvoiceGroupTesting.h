#pragma once
// A company group opened through the container, with what invoices refer to: a royalty category
// ("751ECR") beside an ordinary income category, VAT rates of 20 %, 5.5 % and one of kind 2
// (no VAT), articles filed under each category, and a client.

#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/GroupListRecords.h"
#include "model/context/QLRContainerServices.h"
#include "platform/text/TextServices.h"
#include "tests/documents/group/FailingGroup.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <cstdint>
#include <string>

namespace testing_invoices {

using testing_group_comptes::AddNamed;

// The application's templates of quotes, delivery notes, invoices and reminders are those of the
// sources; it has no data of other kinds, so that a new group's lists hold only what a test adds.
class InvoiceApplication : public testing_group::TestApplication {
public:
    bool GetDataFolder(std::int16_t kind, CPFileSpec& folder) override {
        Str255 name;
        if (kind < 18 || kind > 21 || !GetModelesKindFolderName(kind, name))
            return false;
        return PathToFileSpec(std::string(QLR_APP_DATA_DIR) + "/Mod\xC3\xA8les/" + platform::PStringToUtf8(name), folder);
    }
    // A group whose store the test may have refuse a new document.
    QLRContainerGroup* NewGroupDocument(const CPFileSpec& file) override {
        return new testing_group_file::FailingGroup(nullptr, nullptr, this, file);
    }
};

class InvoiceGroupTest : public testing_group_comptes::GroupComptesTest<InvoiceApplication> {
protected:
    InvoiceGroupTest() : group(NewGroup()) {
        CPResourceSet* categories = group.GetCategoriesSet();
        ventes = AddNamed(categories, "Ventes", Categorie(Categorie::kIncome));
        Categorie droits;
        droits.SetCode(CategorieCode::k751ECR);
        droitsAuteur = AddNamed(categories, "Droits d'auteur", droits);
        TauxTVA normal;
        taux20 = AddNamed(group.GetTauxTVASet(), "20%", normal);
        TauxTVA reduit;
        reduit.taux = 5.5;
        taux55 = AddNamed(group.GetTauxTVASet(), "5,5%", reduit);
        TauxTVA sansTva;
        sansTva.taux = 20.0;
        sansTva.affectation = 2;
        tauxExport = AddNamed(group.GetTauxTVASet(), "Export", sansTva);
        Article livre;
        livre.categorie = static_cast<std::uint16_t>(ventes);
        livre.prixAchat = 4.0;
        livre.catalogue = 1;
        SetText(livre.reference, "LIV-01");
        articleLivre = AddNamed(group.GetArticlesSet(), "Livre", livre);
        Article texte;
        texte.categorie = static_cast<std::uint16_t>(droitsAuteur);
        SetText(texte.reference, "DA-01");
        articleDroits = AddNamed(group.GetArticlesSet(), "Droits de texte", texte);
        UserTiers tiers;
        client = AddNamed(group.GetTiersSet(), "Librairie Martin", tiers);
    }

    template <std::size_t N>
    static void SetText(unsigned char (&field)[N], const char* text) {
        preference_testing::SetText(field, text);
    }

    static LigneFacture Ligne(std::int16_t article, double quantity, double pu, std::int16_t taux, double remise = 0.0,
                              double eco = 0.0, const char* reference = "REF") {
        LigneFacture ligne;
        ligne.article = static_cast<std::uint16_t>(article);
        ligne.quantity = quantity;
        ligne.pu = pu;
        ligne.tauxTVA = static_cast<std::uint16_t>(taux);
        ligne.remise = remise;
        ligne.ecoParticipation = eco;
        preference_testing::SetText(ligne.reference, reference);
        return ligne;
    }
    // A line without article: a comment, or a special line by its "=" reference.
    static LigneFacture Texte(const char* reference, const char* libelle = "") {
        LigneFacture ligne;
        preference_testing::SetText(ligne.reference, reference);
        preference_testing::SetText(ligne.libelle, libelle);
        return ligne;
    }

    QLRUserPreferences& group;
    std::int16_t ventes = 0;
    std::int16_t droitsAuteur = 0;
    std::int16_t taux20 = 0;
    std::int16_t taux55 = 0;
    std::int16_t tauxExport = 0;
    std::int16_t articleLivre = 0;
    std::int16_t articleDroits = 0;
    std::int16_t client = 0;
};

}  // namespace testing_invoices
