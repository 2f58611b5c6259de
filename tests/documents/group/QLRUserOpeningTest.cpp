// The common part of a company group's opening: the currencies repaired around the euro, the
// default records, the last steps and the closing.

#include "tests/documents/group/GroupFileTesting.h"

#include "model/records/PreferenceRecordSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_group::UserRecorder;

const char* const kEuro = "EUR";
const char* const kChargesSociales = "Charges sociales personnelles obligatoires";

// A group that records the two last steps of its opening.
class RecordingGroup : public QLR3UserPreferences {
public:
    using QLR3UserPreferences::QLR3UserPreferences;
    void RunAutomaticBackup() override { steps.push_back("backup"); }
    void UpdateAuteurBaremes(bool quiet) override { steps.push_back(quiet ? "scales quietly" : "scales"); }
    std::vector<std::string> steps;
};

Devise MakeDevise(double taux, double base) {
    Devise devise;
    devise.taux = taux;
    devise.base = base;
    return devise;
}

struct DeviseSeen {
    std::int16_t id;
    std::string code;
    double taux;
    double base;
    bool operator==(const DeviseSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DeviseSeen& d) {
    return out << d.id << " " << d.code << " " << d.taux << "/" << d.base;
}

std::vector<DeviseSeen> Devises(QLRUserPreferences& group) {
    CPResourceSet* set = group.GetDevisesSet();
    std::vector<DeviseSeen> seen;
    for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
        const std::int16_t id = set->GetIDAt(position, false);
        Devise devise;
        set->Get(id, &devise, sizeof devise);
        Str255 name;
        set->GetName(id, name);
        seen.push_back({id, Bytes(name), devise.taux, devise.base});
    }
    std::sort(seen.begin(), seen.end(), [](const DeviseSeen& a, const DeviseSeen& b) { return a.id < b.id; });
    return seen;
}

class OpeningTest : public GroupFileTest {
protected:
    // A new group, changed by `prepare` and closed, then opened again as the container opens it.
    std::unique_ptr<QLR3UserPreferences> Reopen(const std::function<void(QLR3UserPreferences&)>& prepare) {
        {
            auto made = Open("Groupe.soc", true);
            prepare(*made);
        }
        return Open("Groupe.soc");
    }
};

TEST_F(OpeningTest, TheCurrenciesAreRepairedAroundTheEuro) {
    struct Case {
        const char* what;
        std::function<void(CPResourceSet&)> prepare;
        std::vector<DeviseSeen> expected;
    };
    const Case cases[] = {
        {"a main currency at 1.0/2.0 comes back to 1.0",
         [](CPResourceSet& set) {
             const Devise euro = MakeDevise(1.0, 2.0);
             set.Set(1, &euro, sizeof euro);
         },
         {{1, kEuro, 1.0, 1.0}}},
        {"a euro under id 7 becomes the main currency",
         [](CPResourceSet& set) {
             const Devise dollar = MakeDevise(0.9, 1.0);
             set.Remove(1);
             set.Add(7, P(kEuro), &dollar, sizeof dollar);
             set.Add(3, P("USD"), &dollar, sizeof dollar);
         },
         {{1, kEuro, 1.0, 1.0}, {3, "USD", 0.9, 1.0}}},
        {"francs as main currency gain a euro at the fixed rate",
         [](CPResourceSet& set) {
             set.Remove(1);
             const Devise francs = MakeDevise(1.0, 1.0);
             set.Add(1, P("FRF"), &francs, sizeof francs);
         },
         {{1, "FRF", 1.0, 1.0}, {128, kEuro, 6.55957, 1.0}}},
        {"the ecu is the euro now",
         [](CPResourceSet& set) { set.SetName(1, P("XEU")); },
         {{1, kEuro, 1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("Groupe.soc"));
        std::filesystem::remove(Path("Groupe.soc.rsrc"));
        auto group = Reopen([&](QLR3UserPreferences& made) { c.prepare(*made.GetDevisesSet()); });
        EXPECT_EQ(Devises(*group), c.expected) << c.what;
    }

    Devise euro;
    auto group = Open("Groupe.soc");
    ASSERT_TRUE(group->GetDevisesSet()->SafeGet(1, &euro, sizeof euro));
    EXPECT_EQ(Bytes(euro.monnaie), "Euro");
    EXPECT_EQ(Bytes(euro.symbol), "\xDB");
}

TEST_F(OpeningTest, ANewGroupHasTheSystemsAddressBookAndATrainingCategory) {
    auto group = Open("Groupe.soc", true);
    CPResourceSet* links = group->GetExternLinksSet();
    ASSERT_EQ(links->CountResources(), 1);
    const std::int16_t link = links->GetIDAt(1, false);
    Str255 name;
    links->GetName(link, name);
    EXPECT_EQ(Bytes(name), "Carnet d'adresses");
    QLRExternLink record;
    links->Get(link, &record, sizeof record);
    EXPECT_EQ(record.type, 1);

    CPResourceSet* categories = group->GetCategoriesSet();
    ASSERT_TRUE(categories->ExistsNamed(P("Formation continue")));
    Categorie categorie;
    categories->Get(categories->GetIDByName(P("Formation continue")), &categorie, sizeof categorie);
    EXPECT_EQ(categorie.type, Categorie::kExpense);
    EXPECT_EQ(Bytes(categorie.noCompte), "628200");

    group.reset();
    group = Open("Groupe.soc");
    EXPECT_EQ(group->GetExternLinksSet()->CountResources(), 1) << "added once";
    EXPECT_EQ(group->GetCategoriesSet()->CountResources(), 1);
}

TEST_F(OpeningTest, TheTrainingCategoryIsLookedForByItsNumberAndFiledUnderSocialCharges) {
    struct Case {
        const char* what;
        std::uint8_t type;  // 0: no category of that number
        bool family;
        bool added;
        bool underFamily;
    };
    const Case cases[] = {
        {"an expense category of that number, whatever its name", Categorie::kExpense, false, false, false},
        {"an income category of that number does not count", Categorie::kIncome, false, true, false},
        {"filed under the social charges", 0, true, true, true},
        {"at the top without them", 0, false, true, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("Groupe.soc"));
        std::filesystem::remove(Path("Groupe.soc.rsrc"));
        std::int16_t family = 0;
        auto group = Reopen([&](QLR3UserPreferences& made) {
            CPResourceSet* categories = made.GetCategoriesSet();
            while (categories->CountResources() > 0)
                categories->Remove(categories->GetIDAt(1, false));
            if (c.type != 0) {
                Categorie stages(c.type);
                SetRecordText(stages.noCompte, P("628200"));
                categories->Add(categories->GetUniqueID(), P("Stages"), &stages, sizeof stages);
            }
            if (c.family) {
                const UserCatFamily record;
                family = made.GetFamiliesSet()->GetUniqueID();
                made.GetFamiliesSet()->Add(family, P(kChargesSociales), &record, sizeof record);
            }
        });
        CPResourceSet* categories = group->GetCategoriesSet();
        EXPECT_EQ(categories->ExistsNamed(P("Formation continue")), c.added) << c.what;
        if (!c.added)
            continue;
        std::int16_t parent = 0;
        EXPECT_EQ(group->GetFamiliesSet()->GetSubItemParent(categories->GetIDByName(P("Formation continue")),
                                                            &parent),
                  c.underFamily)
            << c.what << ": a category at the top has no family";
        EXPECT_EQ(parent, c.underFamily ? family : 0) << c.what;
    }
}

TEST_F(OpeningTest, TheModesAreSortedByName) {
    auto group = Reopen([](QLR3UserPreferences& made) {
        CPResourceSet* modes = made.GetModesSet();
        for (const char* name : {"Virement", "Carte", "Ch\x8Fque"}) {
            const Mode mode;
            modes->Add(modes->GetUniqueID(), P(name), &mode, sizeof mode);
        }
    });
    std::vector<std::string> names;
    CPResourceSet* modes = group->GetModesSet();
    for (std::int32_t position = 1; position <= modes->CountResources(); ++position) {
        Str255 name;
        modes->GetName(modes->GetIDAt(position, true), name);
        names.push_back(Bytes(name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Carte", "Ch\x8Fque", "Virement"}));
}

TEST_F(OpeningTest, OpeningEndsWithTheBackupAndTheScalesQuietOnlyForANewGroup) {
    {
        RecordingGroup created(nullptr, nullptr, &app, Spec("Nouveau.soc"));
        created.Open(true, false, true, true, true);
        EXPECT_EQ(created.steps, (std::vector<std::string>{"backup", "scales quietly"}));
    }
    // A copy's group gets no default records, but still the backup and the scales.
    RecordingGroup copy(nullptr, nullptr, &app, Spec("Copie.soc"));
    copy.Open(true, true, false, false, false);
    EXPECT_EQ(copy.steps, (std::vector<std::string>{"backup", "scales quietly"}));
    EXPECT_EQ(copy.GetExternLinksSet()->CountResources(), 0);
    EXPECT_EQ(copy.GetCategoriesSet()->CountResources(), 0);

    RecordingGroup again(nullptr, nullptr, &app, Spec("Nouveau.soc"));
    again.Open(false, false, true, false, true);
    EXPECT_EQ(again.steps, (std::vector<std::string>{"backup", "scales"}));

    UserRecorder messages(again);
    again.Close();
    again.Close();
    EXPECT_EQ(messages.messages.size(), 1u) << "a second closing is silent";
}

}  // namespace
