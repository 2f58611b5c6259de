// The common part of a company group's opening: the currencies repaired around the euro, the
// default records, the last steps and the closing; a group file that does not read whole refused
// before anything is written.

#include "tests/documents/group/GroupFileTesting.h"
#include "tests/platform/resources/ClassicResourceReader.h"

#include "model/records/PreferenceRecordSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_group::UserRecorder;

const char* const kEuro = "EUR";
// The opening finds this family by its name; the test below gives the record whatever id is free.
const char* const kChargesSociales = "Charges sociales personnelles obligatoires";

// A group that records the two last steps of its opening.
class RecordingGroup : public QLR3UserPreferences {
public:
    using QLR3UserPreferences::QLR3UserPreferences;
    // The two overrides only note that they were called, and in which order, so neither a backup
    // nor an update of the scales takes place in the tests.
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
    // The rates are compared exactly. That holds here because they are stored and read back as
    // they are, with no arithmetic in between.
    bool operator==(const DeviseSeen&) const = default;
};

// GoogleTest prints values through this operator; without it a failed comparison would show the
// raw bytes of the records.
std::ostream& operator<<(std::ostream& out, const DeviseSeen& d) {
    return out << d.id << " " << d.code << " " << d.taux << "/" << d.base;
}

std::vector<DeviseSeen> Devises(QLRUserPreferences& group) {
    CPResourceSet* set = group.GetDevisesSet();
    std::vector<DeviseSeen> seen;
    // Positions count from 1 up to and including the number of records.
    for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
        const std::int16_t id = set->GetIDAt(position, false);
        Devise devise;
        set->Get(id, &devise, sizeof devise);
        Str255 name;
        set->GetName(id, name);
        seen.push_back({id, Bytes(name), devise.taux, devise.base});
    }
    // Sorted by id, so the expected lists can be written in rising ids whatever order the file
    // holds the records in.
    std::sort(seen.begin(), seen.end(), [](const DeviseSeen& a, const DeviseSeen& b) { return a.id < b.id; });
    return seen;
}

class OpeningTest : public GroupFileTest {
protected:
    // A new group, changed by `prepare` and closed, then opened again as the container opens it.
    std::unique_ptr<QLR3UserPreferences> Reopen(const std::function<void(QLR3UserPreferences&)>& prepare) {
        {
            // The new group lives only inside this block. It must be closed before the file is
            // opened again, as the repairs under test are those made on reading an existing file.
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
             // Id 1 is the main currency's place, and a new group already has the euro there; only
             // its base is spoilt.
             const Devise euro = MakeDevise(1.0, 2.0);
             set.Set(1, &euro, sizeof euro);
         },
         {{1, kEuro, 1.0, 1.0}}},
        {"a euro under id 7 becomes the main currency",
         [](CPResourceSet& set) {
             // The same 0.9 record is used for the dollar and for the euro under id 7. The repair
             // therefore has to correct the euro's rate as well as move it to id 1, while the
             // dollar keeps its id and its rate.
             const Devise dollar = MakeDevise(0.9, 1.0);
             set.Remove(1);
             set.Add(7, P(kEuro), &dollar, sizeof dollar);
             set.Add(3, P("USD"), &dollar, sizeof dollar);
         },
         {{1, kEuro, 1.0, 1.0}, {3, "USD", 0.9, 1.0}}},
        {"francs as main currency gain a euro at the fixed rate",
         [](CPResourceSet& set) {
             // The francs hold id 1 and stay the main currency, so the missing euro is added under
             // another id, 128, with the official rate of 6.55957 francs.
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
        // The data file and its side file are both removed, so that a case does not start from
        // what the case before left. Removing a file that does not exist is no error, which covers
        // the first round.
        std::filesystem::remove(Path("Groupe.soc"));
        std::filesystem::remove(Path("Groupe.soc.rsrc"));
        auto group = Reopen([&](QLR3UserPreferences& made) { c.prepare(*made.GetDevisesSet()); });
        EXPECT_EQ(Devises(*group), c.expected) << c.what;
    }

    Devise euro;
    // This reopens the file of the last case, in which the currency was renamed to the ecu, to
    // look at the texts of the repaired record. The byte 0xDB is the euro sign in Mac Roman.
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
    // The type and the number are what later openings recognise this category by, as the next test
    // shows.
    EXPECT_EQ(categorie.type, Categorie::kExpense);
    EXPECT_EQ(Bytes(categorie.noCompte), "628200");

    // The group is closed by hand first. In a plain assignment the right side runs before the old
    // group is released, and the file would be opened twice at once.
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
        // Stays 0 in the cases that make no family, which is also the parent expected for a
        // category at the top.
        std::int16_t family = 0;
        auto group = Reopen([&](QLR3UserPreferences& made) {
            CPResourceSet* categories = made.GetCategoriesSet();
            // A new group already has its training category, and with it left in place nothing
            // would have to be added in any case. The first record is removed each time because
            // the others move up.
            while (categories->CountResources() > 0)
                categories->Remove(categories->GetIDAt(1, false));
            if (c.type != 0) {
                // The number is the one looked for, but the name is another. As an expense it
                // stands in for the training category; as an income it does not, and a second
                // category of that number is added.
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
        // Without an added category there is no record whose family could be asked for.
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
        // The names are added out of order, so that the order read after the reopening can only
        // come from the sorting.
        for (const char* name : {"Virement", "Carte", "Ch\x8Fque"}) {
            const Mode mode;
            modes->Add(modes->GetUniqueID(), P(name), &mode, sizeof mode);
        }
    });
    std::vector<std::string> names;
    CPResourceSet* modes = group->GetModesSet();
    for (std::int32_t position = 1; position <= modes->CountResources(); ++position) {
        Str255 name;
        // With true the position is one in the set's own order, the one that MoveInIndex changes
        // in the damaged group below. "Carte" and "Ch\x8Fque" are already told apart by their
        // second letter, before the accented byte counts.
        modes->GetName(modes->GetIDAt(position, true), name);
        names.push_back(Bytes(name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Carte", "Ch\x8Fque", "Virement"}));
}

TEST_F(OpeningTest, OpeningEndsWithTheBackupAndTheScalesQuietOnlyForANewGroup) {
    {
        // The groups are built here directly, since the helper of the fixture would make the plain
        // class without the notes. The block closes this one so that the same file can be opened
        // again further down.
        RecordingGroup created(nullptr, nullptr, &app, Spec("Nouveau.soc"));
        created.Open(true, false, true, true, true);
        EXPECT_EQ(created.steps, (std::vector<std::string>{"backup", "scales quietly"}));
    }
    // A copy's group gets no default records, but still the backup and the scales.
    RecordingGroup copy(nullptr, nullptr, &app, Spec("Copie.soc"));
    // The second argument marks the group of a copy. The file is new here too, so the scales are
    // updated quietly, but no address book and no training category are put in.
    copy.Open(true, true, false, false, false);
    EXPECT_EQ(copy.steps, (std::vector<std::string>{"backup", "scales quietly"}));
    EXPECT_EQ(copy.GetExternLinksSet()->CountResources(), 0);
    EXPECT_EQ(copy.GetCategoriesSet()->CountResources(), 0);

    RecordingGroup again(nullptr, nullptr, &app, Spec("Nouveau.soc"));
    // The first argument is false for a file that exists already, and the scales are then not
    // quiet.
    again.Open(false, false, true, false, true);
    EXPECT_EQ(again.steps, (std::vector<std::string>{"backup", "scales"}));

    // Attached after the opening, so the list holds only what the closing sends.
    UserRecorder messages(again);
    again.Close();
    again.Close();
    EXPECT_EQ(messages.messages.size(), 1u) << "a second closing is silent";
}

// ---- A group file that does not read whole ----------------------------------------------------

namespace fs = std::filesystem;

// The alerts are compared in UTF-8, where the accented letters take two bytes, such as 0xC3 0xA8.
// The names in the records are in Mac Roman, where the same letter is the single byte 0x8F.
const std::string kUnreadableGroup = "Probl\xC3\xA8me de lecture du groupe de comptes Pro !";
const std::string kRepairGroup = "Le groupe de comptes Pro est endommag\xC3\xA9, le r\xC3\xA9parer ?";

// The blocks of a type's records in a resource file, each from its length word to its last byte,
// in the file's order, read from the file's bytes as the layout places them.
std::vector<std::pair<std::size_t, std::size_t>> Blocks(const ByteVector& rsrc, OSType type) {
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    // A block is a length word of four bytes followed by the data, and its end is the offset just
    // after the last byte: ten bytes of data stored at 300 give the pair 300 and 314.
    for (const testing_resources::Resource& resource : testing_resources::ReadResources(rsrc))
        if (resource.type == type)
            blocks.emplace_back(resource.at, resource.at + 4 + resource.data.size());
    // The resources may be listed in another order than their data lies in the file. Sorting by
    // offset makes neighbours in the list follow each other in the file, as far as the type goes.
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

// The bytes with the range from `from` to `to` overwritten by bytes of no meaning, the same each run.
ByteVector WithGarbage(ByteVector bytes, std::size_t from, std::size_t to) {
    // The start value is fixed, so the damage is the same in each run and a failure can be
    // repeated. The unsigned product wraps around by rule, and the byte is taken from the middle
    // bits, which vary better than the lowest ones.
    std::uint32_t seed = 0x2545F491;
    // The second bound stops at the end of the file when the range reaches beyond it. The bytes
    // came in by value, so the caller's copy stays whole.
    for (std::size_t at = from; at < to && at < bytes.size(); ++at) {
        seed = seed * 1103515245 + 12345;
        bytes[at] = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

// The size must not exceed that of `bytes`, as the end of the copied range is not checked.
ByteVector CutAt(const ByteVector& bytes, std::size_t size) {
    return ByteVector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// A group made as a person makes one: categories in their order, third parties, two invoices of
// two lines, then closed; its two files' bytes kept.
class DamagedGroupTest : public GroupFileTest {
protected:
    DamagedGroupTest() {
        // The folder has to exist before a file can be created in it.
        fs::create_directory(Path("modele"));
        {
            auto group = Open("modele/Pro.soc", true);
            CPResourceSet& categories = *group->GetCategoriesSet();
            for (const char* name : {"Loyer", "Courses", "Salaire", "Imp\x99ts", "Loisirs", "Sant\x8E"}) {
                const Categorie categorie(Categorie::kExpense);
                categories.Add(categories.GetUniqueID(), P(name), &categorie, sizeof categorie);
            }
            // Moving "Loisirs" to the front gives the set an order that differs from the order of
            // adding. This makes the order visible in the checks and worth damaging.
            categories.MoveInIndex(categories.IndexOf(categories.GetIDByName(P("Loisirs"))), 1);
            // The cast gives access to the Add that takes a whole third party. It is not checked
            // at run time and rests on the group's set being of this class.
            auto& tiers = static_cast<QLRUserTiersSet&>(*group->GetTiersSet());
            for (const char* name : {"Dupont", "Martin"}) {
                UserTiers person;
                preference_testing::SetText(person.nom, name);
                tiers.Add(tiers.GetUniqueID(), P(name), person);
            }
            for (const char* label : {"Cuisine", "Salon"}) {
                Facture facture = MakeFacture(label, 2);
                std::uint32_t position = 0;
                group->AddFacture(facture, position, false);
                // Overwritten in each round, so it ends as the position of "Salon", the second
                // invoice.
                secondInvoice = position;
            }
        }
        // Read only after the block above has closed the group, when what it had to write is in
        // the files.
        soc = ReadBytes(Path("modele/Pro.soc"));
        rsrc = ReadBytes(Path("modele/Pro.soc.rsrc"));
    }

    // The group's two files as given (a side file of none: missing) in a folder of their own.
    std::string Place(const std::string& folder, const ByteVector& data, const std::optional<ByteVector>& side) {
        fs::create_directory(Path(folder));
        WriteBytes(Path(folder + "/Pro.soc"), data);
        // No value leaves the side file missing, while an empty value writes a file of no bytes;
        // the two are separate cases below. The file is named Pro.soc in each folder because the
        // alerts quote the group's name.
        if (side)
            WriteBytes(Path(folder + "/Pro.soc.rsrc"), *side);
        return folder + "/Pro.soc";
    }

    ByteVector soc;
    ByteVector rsrc;
    // Where the second invoice's header slot lies in the data file.
    std::uint32_t secondInvoice = 0;
};

TEST_F(DamagedGroupTest, AWholeGroupOpensWithoutAQuestionAndKeepsItsBytes) {
    const std::string file = Place("entier", soc, rsrc);
    const auto before = testing_files::FolderFiles(Path("entier"));
    // The second round would show a change that the first opening left to be found later. No alert
    // is announced to the prompts in either round.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(app.OpenGroup(Spec(file), false)) << round;
        QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
        EXPECT_EQ(group.CountFactures(), 2u) << round;
        EXPECT_EQ(group.GetCategoriesSet()->GetIDAt(1, true), group.GetCategoriesSet()->GetIDByName(P("Loisirs")));
        app.CloseGroup();
        EXPECT_EQ(testing_files::FolderFiles(Path("entier")), before)
            << "round " << round << ": nothing changed, nothing written";
    }
}

// Each damage of the group's data file or of its resource part (its side file): the opening tells
// it in words, or asks to repair it and is told "Annuler"; no group is shown, and every file of the
// folder keeps its bytes, none added (no journal, no copy).
TEST_F(DamagedGroupTest, AGroupFileThatDoesNotReadWholeIsRefusedAndKeepsItsBytes) {
    // The blocks are in file order, so the garbage from the second to the end of the fourth covers
    // whole records with their length words, and a cut two bytes into the third falls inside its
    // length word.
    const auto categories = Blocks(rsrc, FourCC("CATE"));
    ASSERT_GE(categories.size(), 4u);
    // The longest order is chosen, starting from an empty pair, so that the garbage falls on real
    // entries. The damage below begins four bytes in and spares the length word.
    std::pair<std::size_t, std::size_t> order{};
    const auto orders = Blocks(rsrc, FourCC("HIER"));
    for (const auto& block : orders)
        if (block.second - block.first > order.second - order.first)
            order = block;
    // A resource file begins with four big-endian words: the offsets of the data and of the map,
    // then their lengths. The map's offset is thus at 4 and its length at 12.
    const std::size_t map = testing_resources::Be(rsrc, 4, 4);
    // With a map of 600 bytes at 5000, for example, the middle is 5300, and the garbage covers
    // 5284 up to 5316.
    const std::size_t mapMiddle = map + testing_resources::Be(rsrc, 12, 4) / 2;
    // Makes sure that a cut 100 bytes into the second invoice really shortens the file.
    ASSERT_GT(soc.size(), secondInvoice + 100u);
    struct Damage {
        const char* what;
        ByteVector data;
        std::optional<ByteVector> side;
        std::string message;
        int button;  // 2: "Annuler" to the repair question
    };
    // Two outcomes are expected. If only the end of the data file is lost, with the header and the
    // first invoice whole, a repair is offered and declined with button 2. For damage to the
    // header, a slot's content or the resource part, the opening only says that the group cannot
    // be read, and button 1 closes the alert.
    const Damage damages[] = {
        {"garbage over the header's settings", WithGarbage(soc, 300, 700), rsrc, kUnreadableGroup, 1},
        {"garbage over the header's zeros", WithGarbage(soc, 1400, 1500), rsrc, kUnreadableGroup, 1},
        {"garbage over the header's counts", WithGarbage(soc, 20, 40), rsrc, kUnreadableGroup, 1},
        {"garbage over an invoice slot", WithGarbage(soc, kHeader + kSlot, kHeader + kSlot + 40), rsrc,
         kUnreadableGroup, 1},
        {"data file empty", {}, rsrc, kUnreadableGroup, 1},
        {"data file cut in its header", CutAt(soc, 1000), rsrc, kUnreadableGroup, 1},
        {"data file cut before its first slot", CutAt(soc, kHeader - 1), rsrc, kUnreadableGroup, 1},
        {"data file cut in a slot", CutAt(soc, secondInvoice + 100), rsrc, kRepairGroup, 2},
        {"data file cut before an invoice", CutAt(soc, secondInvoice), rsrc, kRepairGroup, 2},
        {"garbage over a record set", soc, WithGarbage(rsrc, categories[1].first, categories[3].second),
         kUnreadableGroup, 1},
        {"garbage over an order", soc, WithGarbage(rsrc, order.first + 4, order.second), kUnreadableGroup, 1},
        {"garbage over the middle of the map", soc, WithGarbage(rsrc, mapMiddle - 16, mapMiddle + 16),
         kUnreadableGroup, 1},
        {"side file missing", soc, std::nullopt, kUnreadableGroup, 1},
        {"side file empty", soc, ByteVector{}, kUnreadableGroup, 1},
        {"side file cut in its header", soc, CutAt(rsrc, 10), kUnreadableGroup, 1},
        {"side file cut in its records", soc, CutAt(rsrc, categories[2].first + 2), kUnreadableGroup, 1},
        {"side file cut in its map", soc, CutAt(rsrc, mapMiddle), kUnreadableGroup, 1},
    };
    // The group remembered as the last one must not change through an opening that fails, so it is
    // noted before the first case.
    const std::string last = LastGroup();
    int n = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A folder for each case keeps its listing free of files from the others, so that an added
        // journal or copy would show.
        const std::string folder = "cas-" + std::to_string(++n);
        const std::string file = Place(folder, d.data, d.side);
        const auto before = testing_files::FolderFiles(Path(folder));
        // The answer is set before the call, because the alert comes up and is closed while
        // OpenGroup runs.
        prompts.ExpectAlert(d.message, d.button);
        EXPECT_FALSE(app.OpenGroup(Spec(file), false));
        // The open group can be reached through the application and through the current
        // preferences; both must be empty after the refusal.
        EXPECT_EQ(app.GetUserPreferences(), nullptr);
        EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
        EXPECT_EQ(LastGroup(), last);
        EXPECT_EQ(testing_files::FolderFiles(Path(folder)), before);
    }
}

// Where the opening can repair, it asks before it writes, an end slot's cut included: "Annuler"
// keeps every byte, "OK" repairs and the group opens, then opens again without a question.
TEST_F(DamagedGroupTest, ARepairIsAskedFirstAndAnnulerKeepsEveryByte) {
    // In the third case the second invoice is whole but lies behind an end slot. The repair cuts
    // there too, so the three cases end with the same single invoice and the same file size.
    const struct {
        const char* what;
        ByteVector data;
    } cases[] = {
        {"cut in a slot", CutAt(soc, secondInvoice + 100u)},
        {"cut before an invoice", CutAt(soc, secondInvoice)},
        {"an end slot before an invoice", Join({CutAt(soc, secondInvoice), PartSlot(7, 0, 0),
                                                ByteVector(soc.begin() + secondInvoice, soc.end())})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.what;
        const std::string file = Place(folder, c.data, rsrc);
        const auto before = testing_files::FolderFiles(Path(folder));
        prompts.ExpectAlert(kRepairGroup, 2);
        EXPECT_FALSE(app.OpenGroup(Spec(file), false));
        EXPECT_EQ(testing_files::FolderFiles(Path(folder)), before);

        // The same file is opened again after the refusal, this time with "OK". That the question
        // comes back shows that the first answer left the damage as it was.
        prompts.ExpectAlert(kRepairGroup, 1);
        ASSERT_TRUE(app.OpenGroup(Spec(file), false));
        EXPECT_EQ(app.GetUserPreferences()->GetGroupDocument()->CountFactures(), 1u);
        app.CloseGroup();
        // The second invoice's position is also the length of everything before it, so a file of
        // that size ends right after the first invoice.
        EXPECT_EQ(ReadBytes(Path(folder + "/Pro.soc")).size(), secondInvoice) << "cut after the first invoice";
        ASSERT_TRUE(app.OpenGroup(Spec(file), false)) << "repaired: nothing asked";
        EXPECT_EQ(app.GetUserPreferences()->GetGroupDocument()->CountFactures(), 1u);
        app.CloseGroup();
    }
}

}  // namespace
