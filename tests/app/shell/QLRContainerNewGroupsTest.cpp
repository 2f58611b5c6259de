// The container's new group from a transfer file: made at the place given, replacing what is
// there, and filled from the file; and the new group of the group assistant, with the default
// lists of its kind: France's VAT rates as shipped, the usual payment modes, and in a group that
// charges VAT the default rates of its new accounts.

#include "documents/account/QLRCompteAssistants.h"
#include "documents/group/QLRUserAssistants.h"
#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using preference_testing::SetText;
using testing_pstring::Bytes;

class NewGroupFromXmdTest : public GroupComptesTest<> {
protected:
    // The transfer file of a group with two accounts and its company's name.
    void SetUp() override {
        QLRUserPreferences& group = NewGroup();
        QLRUserAddress address;
        SetText(address.company, "Atelier");
        group.SetUserAddress(address);
        prompts.ExpectSaveFile(temp / "Societe.xmd");
        ASSERT_TRUE(group.ExportXmd(true, false));
        app.CloseGroup();
    }

    // The open group's file, company and accounts.
    void ExpectImported(const std::string& folder, const std::string& name) {
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        ASSERT_NE(group, nullptr);
        CPFileSpec file;
        group->GetFileSpec(file);
        EXPECT_TRUE(EqualFileSpecs(file, Spec(folder + "/" + name + ".soc")));
        QLRUserAddress address;
        group->GetUserAddress(address);
        EXPECT_EQ(Bytes(address.company), "Atelier");
        EXPECT_EQ(group->CountComptes(), 2);
        EXPECT_TRUE(std::filesystem::is_regular_file(temp / (folder + "/Courant.cpt")));
    }
};

TEST_F(NewGroupFromXmdTest, TheGroupIsMadeInANewFolderOfItsName) {
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Import/Mes comptes"), Spec("Societe.xmd")));
    ExpectImported("Import/Mes comptes", "Mes comptes");
}

TEST_F(NewGroupFromXmdTest, AFileAtThePlaceOfTheFolderOrOfTheGroupIsReplaced) {
    testing_files::WriteFileText(temp / "Ancien", "un fichier");
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Ancien"), Spec("Societe.xmd")));
    ExpectImported("Ancien", "Ancien");

    app.CloseGroup();
    std::filesystem::create_directories(temp / "Dossier");
    testing_files::WriteFileText(temp / "Dossier/Dossier.soc", "pas un groupe");
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Dossier"), Spec("Societe.xmd")));
    ExpectImported("Dossier", "Dossier");
}

TEST_F(NewGroupFromXmdTest, AFileThatCannotBeReadLeavesTheNewGroupOpen) {
    testing_files::WriteFileText(temp / "Vide.xmd", "");
    EXPECT_FALSE(app.NewGroupFromXmd(Spec("Vide"), Spec("Vide.xmd")));
    ASSERT_NE(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(app.GetUserPreferences()->GetGroupDocument()->CountComptes(), 0);
}

// The application's data as installed: the lists shipped in the sources.
class NewGroupInFolderTest : public GroupComptesTest<QLRCocoaApplication> {
protected:
    NewGroupInFolderTest() {
        const std::filesystem::path modeles = temp.Path() / "installed" / "org.quillora.Quillora" / "Mod\xC3\xA8les";
        std::filesystem::create_directories(modeles);
        for (const char* kind : {"Cat\xC3\xA9gories", "Taux de TVA", "Modes"})
            std::filesystem::copy(std::filesystem::path(QLR_APP_DATA_DIR) / "Mod\xC3\xA8les" / kind, modeles / kind,
                                  std::filesystem::copy_options::recursive);
        environment.Set("XDG_DATA_DIRS", temp.Path() / "installed");
        environment.Set("XDG_DATA_HOME", temp.Path() / "data");
    }

    // The records of a set by their Mac Roman names, with their kind byte (a category's type).
    static std::map<std::string, std::uint8_t> Named(CPResourceSet* set) {
        std::map<std::string, std::uint8_t> named;
        for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            set->GetNameAt(i, name);
            Categorie categorie;
            std::uint8_t kind = 0;
            if (set->GetFixedDataSize() == sizeof categorie) {
                set->Get(set->GetIDAt(i, true), &categorie, sizeof categorie);
                kind = categorie.type;
            }
            named[Bytes(name)] = kind;
        }
        return named;
    }

    testing_environment::ScopedEnvironment environment;
};

TEST_F(NewGroupInFolderTest, EachKindOfGroupGetsItsDefaultLists) {
    for (const std::int16_t kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "professional" : "personal");
        const std::string folder = kind == 0 ? "Atelier" : "Famille";
        ASSERT_TRUE(app.NewGroupInFolder(Spec(folder), kind));
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        const std::map<std::string, std::uint8_t> categories = Named(group->GetCategoriesSet());
        const std::map<std::string, std::uint8_t> taux = Named(group->GetTauxTVASet());
        if (kind == 0) {
            EXPECT_EQ(categories.count("Ventes de marchandises"), 1u);
            EXPECT_EQ(categories.at("Prestations de services"), Categorie::kIncome) << "a sales category";
            EXPECT_EQ(categories.count("Alimentation"), 0u);
            // Sales rates, which articles and sales documents take.
            TauxTVA reduit;
            std::int16_t id = 0;
            ASSERT_TRUE(group->GetTauxTVASet()->GetByName(testing_pstring::P("Taux r\x8E" "duit 5,5 %"), &id, &reduit,
                                                          sizeof reduit));
            EXPECT_DOUBLE_EQ(reduit.taux, 5.5);
            EXPECT_EQ(reduit.GetKindCode(), 2) << "sales of goods at a reduced rate";
            EXPECT_EQ(taux.count("Taux normal 20 %"), 1u);
        } else {
            EXPECT_EQ(categories.at("Alimentation"), Categorie::kExpense);
            EXPECT_EQ(categories.at("Salaires"), Categorie::kIncome);
            EXPECT_EQ(categories.count("Ventes de marchandises"), 0u);
            EXPECT_TRUE(taux.empty()) << "a household charges no VAT";
        }
        // Either kind pays and is paid by the usual means before its accounts bring their own.
        std::set<std::string> modes;
        for (const auto& [name, kindByte] : Named(group->GetModesSet()))
            modes.insert(name);
        EXPECT_EQ(modes, (std::set<std::string>{"Virement", "Ch\x8Fque", "Carte bancaire", "Pr\x8El\x8Fvement",
                                                "Esp\x8F" "ces"}));
        app.CloseGroup();
    }
}

// ---- France's VAT rates and a new professional group ------------------------------------------

// France's rates as shipped, in the file's order: each one's kind code and the four kind bytes
// that code stands for in the table of rate kinds (affectation, typeOfTaux, typeOfTVA,
// immobilisation). Names in Mac Roman.
struct ShippedRate {
    const char* name;
    const char* written;
    double taux;
    int code;
    int affectation;
    int typeOfTaux;
    int typeOfTVA;
    int immobilisation;
};
const ShippedRate kFrance[] = {
    // Sales of goods, at the normal rate then at the reduced ones.
    {"Taux normal 20 %", "20", 20.0, 1, 1, 1, 1, 0},
    {"Taux interm\x8E" "diaire 10 %", "10", 10.0, 2, 1, 2, 1, 0},
    {"Taux r\x8E" "duit 5,5 %", "5,5", 5.5, 2, 1, 2, 1, 0},
    {"Taux particulier 2,1 %", "2,1", 2.1, 2, 1, 2, 1, 0},
    // Purchases ("Achats"), purchases of services ("Achats prestations"), both of fixed assets.
    {"Achats 20 %", "20", 20.0, 9, 4, 1, 1, 0},
    {"Achats 10 %", "10", 10.0, 9, 4, 1, 1, 0},
    {"Achats 5,5 %", "5,5", 5.5, 9, 4, 1, 1, 0},
    {"Achats 2,1 %", "2,1", 2.1, 9, 4, 1, 1, 0},
    {"Achats prestations 20 %", "20", 20.0, 11, 4, 1, 2, 0},
    {"Achats prestations 10 %", "10", 10.0, 11, 4, 1, 2, 0},
    {"Achats prestations 5,5 %", "5,5", 5.5, 11, 4, 1, 2, 0},
    {"Achats prestations 2,1 %", "2,1", 2.1, 11, 4, 1, 2, 0},
    {"Achats immobilis\x8Es 20 %", "20", 20.0, 10, 4, 1, 1, 1},
    {"Achats prest. immo. 20 %", "20", 20.0, 12, 4, 1, 2, 1},
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The file as the list reader takes it, read byte for byte: Mac Roman lines ending in CR, each
// the name, the rate, no account number, the kind bytes, and "Oui" for a fixed asset.
TEST(ShippedTauxTVATest, FranceHoldsTheSaleAndPurchaseKindsOfTheTable) {
    std::ifstream file(std::filesystem::path(QLR_APP_DATA_DIR) / "Mod\xC3\xA8les/Taux de TVA/Taux de TVA France.txt",
                       std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << "CR alone ends a line";
    std::vector<std::string> lines = Split(bytes, '\r');
    EXPECT_EQ(lines.back(), "") << "the last line ends too";
    lines.pop_back();
    ASSERT_EQ(lines.size(), std::size(kFrance));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ShippedRate& rate = kFrance[i];
        std::vector<std::string> wanted = {rate.name,
                                           rate.written,
                                           "",
                                           std::to_string(rate.affectation),
                                           std::to_string(rate.typeOfTaux),
                                           std::to_string(rate.typeOfTVA)};
        if (rate.immobilisation != 0)
            wanted.push_back("Oui");
        EXPECT_EQ(Split(lines[i], '\t'), wanted) << "line " << i + 1;
    }
}

// A person's new group: the creation assistant, then accounts made as the account assistant makes
// them, the group's VAT regime set before each as its settings assistant has the person do.
class NewProGroupTest : public NewGroupInFolderTest {
protected:
    NewProGroupTest() {
        platform::EnsureApplication();
        std::filesystem::create_directories(temp.Path() / "home" / "Documents");
        environment.Set("HOME", temp / "home");
        environment.Set("XDG_CONFIG_HOME", temp / "config");
        GetGroupAssistantChoices() = QLRGroupAssistantChoices();
    }
    ~NewProGroupTest() override {
        for (std::int32_t i = app.CountOpenComptes(); i >= 1; --i)
            delete app.GetOpenCompte(i);
        GetGroupAssistantChoices() = QLRGroupAssistantChoices();
    }

    static void SetRegimeTva(QLRUserPreferences& group, std::uint32_t regime) {
        QLRUserAuteurActivitePrefs prefs{};
        group.GetAuteurActivitePrefs(prefs);
        prefs.regimeTva = regime;
        group.SetAuteurActivitePrefs(prefs, false);
    }

    // A new cheque account of that name in the group's folder, as the account assistant makes it.
    QLRCompte* NewCompte(QLRUserPreferences& group, const std::string& name) {
        CPFileSpec file;
        group.GetFileSpec(file);
        EXPECT_TRUE(SetFileSpecName(file, testing_pstring::P(name + ".cpt")));
        QLRCompte* compte = nullptr;
        EXPECT_TRUE(CreateNewCompte(&app, &group, qlr_new_compte_kind::kCheque, file, true, compte));
        return compte;
    }

    // The names of the account's default rates for debits and for credits ("" for none).
    static std::pair<std::string, std::string> DefaultRates(QLRCompte& compte) {
        QLRCompteDefaultValues values;
        compte.GetDefaultValues(values);
        const auto name = [&](std::uint16_t id) {
            Str255 text{};
            if (id != 0)
                compte.GetTauxTVASet()->GetName(static_cast<std::int16_t>(id), text);
            return Bytes(text);
        };
        return {name(values.tvaDep), name(values.tvaRec)};
    }
};

TEST_F(NewProGroupTest, ItOffersSaleAndPurchaseRatesTheUsualModesAndItsAccountsDefaultRates) {
    auto* assistant = new QLRUserNewComptesAssistantForm(&app);
    assistant->GetNextButton()->Clicked();  // "Professionnel", as proposed
    assistant->GetNextButton()->Clicked();  // its folder in Documents, as proposed
    ASSERT_NE(app.GetUserPreferences(), nullptr);
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    EXPECT_TRUE(std::filesystem::is_regular_file(
        temp.Path() / "home/Documents/Comptes professionnels/Comptes Artiste-Auteur/Comptes Artiste-Auteur.soc"));

    // Every rate of the list, with its kind: sales feed the collected VAT, purchases the
    // deductible VAT.
    CPResourceSet& rates = *group.GetTauxTVASet();
    ASSERT_EQ(rates.CountResources(), static_cast<std::int32_t>(std::size(kFrance)));
    for (const ShippedRate& wanted : kFrance) {
        TauxTVA rate;
        std::int16_t id = 0;
        ASSERT_TRUE(rates.GetByName(testing_pstring::P(wanted.name), &id, &rate, sizeof rate)) << wanted.name;
        EXPECT_DOUBLE_EQ(rate.taux, wanted.taux) << wanted.name;
        EXPECT_EQ(rate.GetKindCode(), wanted.code) << wanted.name;
        EXPECT_EQ(rate.affectation, wanted.affectation) << wanted.name;
        EXPECT_EQ(rate.immobilisation, wanted.immobilisation) << wanted.name;
    }

    // The usual French payment modes and their kinds (0 other, 1 cheque, 2 card, 4 transfer), for
    // the group's documents before any account brings its own.
    std::map<std::string, int> modes;
    CPResourceSet& modesSet = *group.GetModesSet();
    for (std::int32_t i = 1; i <= modesSet.CountResources(); ++i) {
        const std::int16_t id = modesSet.GetIDAt(i, false);
        Str255 name;
        modesSet.GetName(id, name);
        Mode mode;
        modesSet.Get(id, &mode, sizeof mode);
        modes[Bytes(name)] = mode.type;
    }
    EXPECT_EQ(modes, (std::map<std::string, int>{{"Virement", 4},
                                                 {"Ch\x8Fque", 1},
                                                 {"Carte bancaire", 2},
                                                 {"Pr\x8El\x8Fvement", 0},
                                                 {"Esp\x8F" "ces", 0}}));

    // Each new account takes the group's VAT regime as it stands: where VAT applies it enters its
    // debits as purchases at the normal rate and its credits as sales at the normal rate; elsewhere
    // (0 as made, 2 not applicable, 3 withheld at source) no rate.
    const struct {
        std::uint32_t regime;
        const char* debits;
        const char* credits;
    } regimes[] = {{0, "", ""}, {1, "Achats 20 %", "Taux normal 20 %"}, {2, "", ""}, {3, "", ""}};
    for (const auto& c : regimes) {
        SCOPED_TRACE(c.regime);
        SetRegimeTva(group, c.regime);
        QLRCompte* compte = NewCompte(group, "Compte " + std::to_string(c.regime));
        ASSERT_NE(compte, nullptr);
        EXPECT_EQ(DefaultRates(*compte), std::make_pair(std::string(c.debits), std::string(c.credits)));
    }
}

}  // namespace
