// The group copy: a plain copy gives back every list with its order, the preferences, the
// password, the notes and the invoices; a copy into another currency re-bases the currencies and
// converts the amounts; a history date archives the older invoices; a failure is told once.

#include "documents/group/QLRUserPrefsCopyMaker.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_prefs_copy_maker_test {

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

// The no-break space U+00A0 as its two UTF-8 bytes. Expected prompts and alerts are compared with
// the program's text, so a plain space in its place would not match. In the literals that use hex
// escapes, a letter from a to f right after an escape would be read as part of it.
const std::string kCopyNbsp = "\xC2\xA0";

// A set's records in its order: id, name and bytes.
using Dump = std::vector<std::tuple<int, std::string, std::vector<std::uint8_t>>>;

// Flattens a list into values that can be compared with ==: two dumps are equal when the records
// come in the same order with the same ids, names and bytes. Positions run from 1 to the count. A
// null set gives an empty dump, so an absent list and an empty one look the same here.
Dump DumpSet(CPResourceSet* set) {
    Dump dump;
    if (set == nullptr)
        return dump;
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = set->GetIDAt(position, true);
        Str255 name;
        set->GetName(id, name);
        std::vector<std::uint8_t> record;
        const std::uint32_t size = set->ReadRecord(id, record);
        // ReadRecord returns the record's size; cutting the buffer to it keeps bytes past the
        // record out of the comparison.
        record.resize(size);
        dump.emplace_back(id, Bytes(name), record);
    }
    return dump;
}

using SetGetter = CPResourceSet* (QLRUserPreferences::*)();

// Pairs a label with a pointer to the getter, not with a set, so that one loop can ask the source
// and then its copy for the same list.
struct NamedSet {
    const char* name;
    SetGetter set;
};

// The position in this table ties a list to its expected dump, and tests pick lists out by label.
// Labels such as "SEL " and "TVA " hold four characters with the trailing space, which a
// comparison must keep.
const NamedSet kSets[] = {
    {"COLO", &QLRUserPreferences::GetColorsSet},        {"CPTE", &QLRUserPreferences::GetComptesSet},
    {"DEVI", &QLRUserPreferences::GetDevisesSet},       {"CATE", &QLRUserPreferences::GetCategoriesSet},
    {"AFFE", &QLRUserPreferences::GetAffectationsSet},  {"MODE", &QLRUserPreferences::GetModesSet},
    {"PBDG", &QLRUserPreferences::GetPostesSet},        {"FLTR", &QLRUserPreferences::GetFiltersSet},
    {"SEL ", &QLRUserPreferences::GetOpSelectionsSet},  {"TVA ", &QLRUserPreferences::GetTauxTVASet},
    {"DTVA", &QLRUserPreferences::GetDeclarationsTVASet}, {"CLFO", &QLRUserPreferences::GetTiersSet},
    {"AFFA", &QLRUserPreferences::GetAffairesSet},      {"ARTI", &QLRUserPreferences::GetArticlesSet},
    {"EXTL", &QLRUserPreferences::GetExternLinksSet},   {"WPOS", &QLRUserPreferences::GetWindowPosSet},
    {"IMMO", &QLRUserPreferences::GetImmobilisationsSet}, {"TIER", &QLRUserPreferences::GetDicoSet},
    {"NotT", &QLRUserPreferences::GetSmallNotesTextSet}, {"NotS", &QLRUserPreferences::GetSmallNotesStyleSet},
    {"NotI", &QLRUserPreferences::GetSmallNotesInfosSet},
};

// Hands over the object's own bytes, sizeof T of them, so T must be a flat record with no pointers
// or containers inside.
template <typename T>
void AddRecord(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record) {
    set->Add(id, P(name), &record, sizeof record);
}

template <typename T>
T GetRecord(CPResourceSet* set, std::int16_t id) {
    T record;
    set->Get(id, &record, sizeof record);
    return record;
}

// A rate reads as taux units of the main currency for base units of this one: taux 11.5 with base
// 10 means that 10 GBP are worth 11.5 EUR.
Devise MakeDevise(double taux, double base, const std::string& monnaie) {
    Devise devise;
    devise.taux = taux;
    devise.base = base;
    preference_testing::SetText(devise.monnaie, monnaie);
    return devise;
}

// Gives a record in the kFacture state with a chosen date; the copy sorts and archives invoices by
// that date.
Facture Dated(const std::string& label, CPDate date) {
    Facture facture = MakeFacture(label, 1);
    facture.header.etat = FactureHeader::kFacture;
    facture.header.date = date;
    return facture;
}

// The source group is opened by the constructor and held by this class, so it is closed before the
// members of the base fixture are destroyed. Tests that need data call FillSource themselves;
// without that call the source has no password and OpenCopy must be told so.
class CopyMakerTest : public GroupFileTest {
protected:
    CopyMakerTest() : source(Open("Source.soc", true)) {}

    // Lists of every kind with an amount, an order changed by hand, notes, preferences, a password.
    void FillSource() {
        QLRUserPreferences& g = *source;
        // The ids and amounts set here are repeated as literals in the currency test (200 with
        // 100.0, 130 with 50.0, 150 with 300.0 and so on), so a change here has to be made there
        // too.
        Categorie loyer(Categorie::kExpense);
        loyer.objectif = 100.0;
        AddRecord(g.GetCategoriesSet(), 200, "Loyer", loyer);
        AddRecord(g.GetCategoriesSet(), 201, "Assurance", Categorie(Categorie::kExpense));
        // Moves the record in last place to the first, so the order differs from the one the
        // additions left. A copy that rebuilt the order from the records alone would then show up
        // in the dumps.
        g.GetCategoriesSet()->MoveInIndex(g.GetCategoriesSet()->CountResources(), 1);
        Affectation maison;
        maison.objectif = 50.0;
        AddRecord(g.GetAffectationsSet(), 130, "Maison", maison);
        CPArray_T<BudgetItem> items;
        BudgetItem mars(3, 2024);
        mars.montant = 200.0;
        items.AddItem(mars);
        // A budget line is stored together with its items, which the general Add has no argument
        // for, hence the cast to the list's own type. It relies on GetPostesSet returning a
        // QLRUserPostesSet.
        dynamic_cast<QLRUserPostesSet*>(g.GetPostesSet())->Add(140, P("Charges"), Poste(), items);
        UserTiers client;
        client.objectif = 300.0;
        AddRecord(g.GetTiersSet(), 150, "Dupont", client);
        UserAffaire affaire;
        affaire.objectif = 40.0;
        AddRecord(g.GetAffairesSet(), 160, "Chantier", affaire);
        DeclarationTVA declaration;
        declaration.ventes = 1000.0;
        declaration.acquisitionPrestationCEE = 10.0;
        // This box is outside the currency conversion: the currency test expects 7.0 to come back
        // as it is while ventes and acquisitionPrestationCEE change.
        declaration.tvaCreditAReporter = 7.0;
        AddRecord(g.GetDeclarationsTVASet(), 170, "Mars", declaration);
        Article article;
        article.pu = 12.5;
        AddRecord(g.GetArticlesSet(), 180, "Vis", article);
        Immobilisation immo;
        immo.montantAchat = 1500.0;
        immo.montantCession = 500.0;
        AddRecord(g.GetImmobilisationsSet(), 190, "Camion", immo);
        AddRecord(g.GetDicoSet(), 210, "Boulangerie", CPNullStruct());
        const char text[] = "Rappeler";
        // The size leaves out the terminating zero: sizeof text is 9 and 8 bytes are stored. The
        // text and its window record share the id 220 and the name, and the style record of the
        // stream test uses them again.
        g.GetSmallNotesTextSet()->Put(220, P("Mars"), text, sizeof text - 1);
        QLRSmallNoteInfos window;
        g.GetSmallNotesInfosSet()->Put(220, P("Mars"), &window, sizeof window);

        g.SetDecimales(3);
        g.SetMilliers(false);
        QLRUserAddress address;
        preference_testing::SetText(address.company, "Atelier Martin");
        g.SetUserAddress(address);
        // From here on a copy of this group asks for the password when it is opened, which is what
        // OpenCopy expects by default.
        g.SetPassword(true, P("Secret"));
        QLRUserComptesPrefs comptes;
        comptes.sortOrder = 2;
        g.SetComptesPrefs(comptes);
        const std::uint8_t pref[4] = {1, 2, 3, 4};
        g.GetPreferencesSet()->Put(1050, P("Export"), pref, sizeof pref);
        // The counterpart of 1050: a copy takes preference records from a list of ids, and 10030
        // is not on it, so the copy must not have this one.
        g.GetPreferencesSet()->Put(10030, P("Not copied"), pref, sizeof pref);
    }

    // Opens a copy made by the test, giving its password.
    std::unique_ptr<QLR3UserPreferences> OpenCopy(const std::string& name, bool locked = true) {
        // The expected prompt has to be registered before Open, which is the call that asks. Pass
        // false for a copy of a source that FillSource has not filled, as no prompt comes up then.
        if (locked)
            prompts.ExpectPassword("Mot de passe pour " + name + kCopyNbsp + ":", "Secret");
        return Open(name);
    }

    std::unique_ptr<QLR3UserPreferences> source;
};

TEST_F(CopyMakerTest, APlainCopyGivesBackEveryListItsOrderPreferencesNotesAndInvoices) {
    FillSource();
    // The three invoices share one day, so sorting by day has nothing to move and they must come
    // back in the order they were added, which is not alphabetical.
    const CPDate day = MakeCPDate(10, 4, 2024);
    std::vector<std::uint32_t> ids;
    for (const char* label : {"Cuisine", "Salon", "Cave"}) {
        Facture facture = Dated(label, day);
        std::uint32_t position = 0;
        source->AddFacture(facture, position, false);
        ids.push_back(facture.header.header.dataID);
    }
    // Dumped before the copy is made, so the expected values cannot follow a change that copying
    // might make to the source.
    std::vector<Dump> expected;
    for (const NamedSet& named : kSets)
        expected.push_back(DumpSet(((*source).*named.set)()));

    // After the destination come the progress dialog, the target currency and the history date.
    // With nullptr, 0 and 0 nothing is shown, converted or archived.
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0);
    auto copy = OpenCopy("Copie.soc");
    for (std::size_t n = 0; n < std::size(kSets); ++n) {
        // Taken out before the call: g++'s check of the index, on a call through the element
        // itself, reads an index it never set.
        const auto set = kSets[n].set;
        EXPECT_EQ(DumpSet(((*copy).*set)()), expected[n]) << kSets[n].name;
        const std::string name = kSets[n].name;
        // FillSource puts nothing into the seven lists named here, so they may compare as empty.
        // The other lists must hold records, or their comparison would prove nothing; that
        // includes COLO, DEVI and EXTL, which FillSource leaves alone and which a new group has to
        // bring itself.
        if (name != "CPTE" && name != "MODE" && name != "FLTR" && name != "SEL " && name != "TVA " &&
            name != "WPOS" && name != "NotS") {
            EXPECT_FALSE(expected[n].empty()) << name << " has records to compare";
        }
    }
    EXPECT_EQ(copy->GetDecimales(), 3);
    EXPECT_FALSE(copy->GetMilliers());
    QLRUserAddress address;
    copy->GetUserAddress(address);
    EXPECT_EQ(Bytes(address.company), "Atelier Martin");
    QLRUserComptesPrefs comptes;
    copy->GetComptesPrefs(comptes);
    EXPECT_EQ(comptes.sortOrder, 2);
    // Starts as zeros, so the value 4 in the last byte shows that the record was read to its end.
    std::uint8_t pref[4] = {};
    EXPECT_TRUE(copy->GetPreferencesSet()->SafeGet(1050, pref, sizeof pref));
    EXPECT_EQ(pref[3], 4);
    EXPECT_FALSE(copy->GetPreferencesSet()->Exists(10030)) << "only the listed records";

    ASSERT_EQ(copy->CountFactures(), 3u);
    FactureHeader header;
    std::uint32_t position = 0;
    std::vector<std::string> labels;
    std::vector<std::uint32_t> copiedIds;
    // FirstFacture and NextFacture share header and position: the position one call leaves is
    // where the next goes on, so neither may be reset inside the loop.
    for (bool more = copy->FirstFacture(header, position); more; more = copy->NextFacture(header, position)) {
        labels.push_back(Bytes(header.libelle));
        copiedIds.push_back(header.header.dataID);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Cuisine", "Salon", "Cave"}));
    EXPECT_EQ(copiedIds, ids);
    EXPECT_EQ(copy->GetHeader().reload, 1);
}

// The category order moved by hand is in memory only: the copy takes it without writing it into
// the source, whose files stay byte for byte as they were.
TEST_F(CopyMakerTest, ACopyReadsItsSourceAndNeverWritesIt) {
    FillSource();
    const Dump categories = DumpSet(source->GetCategoriesSet());
    std::vector<std::pair<std::string, std::string>> files;
    // The prefix takes in the data file and those named after it, such as the one ending in .rsrc.
    // They are read while the source is still open, with the moved order not yet written.
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
        if (entry.path().filename().string().rfind("Source.soc", 0) == 0)
            files.emplace_back(entry.path().string(), testing_files::ReadFileText(entry.path().string()));
    // Without a file the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());

    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0);
    // Compared with == inside EXPECT_TRUE so that a failure prints the path instead of the
    // contents of two binary files.
    for (const auto& [path, bytes] : files)
        EXPECT_TRUE(testing_files::ReadFileText(path) == bytes) << path << " was written";
    EXPECT_EQ(DumpSet(OpenCopy("Copie.soc")->GetCategoriesSet()), categories);
}

// Every resource of a closed file in its map order: type, id, name, attributes and bytes.
using Stored = std::vector<std::tuple<std::uint32_t, int, std::string, int, std::vector<std::uint8_t>>>;

// Reads the resource file directly, without the group classes, so the group that wrote it must be
// closed first. Types and indexes count from 1. A file that does not open is recorded as a test
// failure and gives an empty list; two missing files would compare equal, but the test has failed
// by then.
Stored StoredResources(const std::string& path) {
    std::int16_t error = 0;
    const auto file = platform::ResourceFile::Open(path, 1, error);
    Stored stored;
    if (file == nullptr) {
        ADD_FAILURE() << path << " does not open: " << error;
        return stored;
    }
    for (int t = 1; t <= file->CountTypes(); ++t) {
        const std::uint32_t type = file->GetIndType(t);
        for (int index = 1; index <= file->CountResources(type); ++index) {
            const platform::ResourceInfo& info = file->GetInfo(type, index);
            std::vector<std::uint8_t> data;
            EXPECT_EQ(file->ReadData(type, index, data), 0);
            stored.emplace_back(type, info.id, info.name, info.attributes, data);
        }
    }
    return stored;
}

// The whole stream form written, then read into the other set: how a list travelled before.
bool CopyThroughStream(CPResourceSet& from, CPResourceSet& to) {
    CPHandleStream stream(true, true);
    const bool written = from.WriteAllToStream(stream, CPDataEncoding::Native());
    // Writing leaves the position at the end of the stream; without going back to the start the
    // read would find nothing.
    stream.SetPosition(0, CPStream::kFromStart);
    // Change messages are switched off while the list is filled, then put back to what they were,
    // not simply switched on.
    const bool former = to.SetBroadcasting(false);
    const bool read = to.ReadAllFromStream(stream, CPDataEncoding::Native());
    to.SetBroadcasting(former);
    return written && read;
}

// Each list copied record by record into one new group and through its whole stream form into
// another: the two files hold the same bytes, a third party named only in its billing address
// (stored as it is, read with its own names filled), raw style records and the orders included.
TEST_F(CopyMakerTest, AListCopiedHoldsTheBytesItsStreamFormWouldHaveWritten) {
    FillSource();
    // Only the billing address has a name here. Reading the record fills its own name from it,
    // which the check on record 151 sees further down as "Durand".
    UserTiers billingOnly;
    preference_testing::SetText(billingOnly.facturation.nom, "Durand");
    preference_testing::SetText(billingOnly.facturation.prenom, "Anne");
    AddRecord(source->GetTiersSet(), 151, "Durand", billingOnly);
    // The name Durand is already taken by 151, so this record is stored as "Durand 1". Adding it
    // second matters: the copy has to keep the name it finds, not work out a new one in the
    // destination.
    AddRecord(source->GetTiersSet(), 149, "Durand", UserTiers());
    AddRecord(source->GetCategoriesSet(), 202, "Eau", Categorie(Categorie::kIncome));
    CPResourceSet sourceStyles(source->GetStorage(), FourCC("styl"), CPResourceSet::kVariableSize);
    // The data begins with a zero byte, so its length of 3 is given outright; a length taken from
    // the text would be 0. The next record covers the other extreme, with neither name nor bytes.
    sourceStyles.Add(220, P("Mars"), "\x00\x01\x02", 3);
    sourceStyles.Add(300, nullptr, "", 0);
    const std::uint8_t pref[2] = {7, 8};
    source->GetPreferencesSet()->Put(1046, P("Import"), pref, sizeof pref);

    auto direct = Open("Direct.soc", true);
    auto streamed = Open("Streamed.soc", true);
    std::vector<SetGetter> getters;
    for (const NamedSet& named : kSets)
        if (std::string(named.name) != "COLO")
            getters.push_back(named.set);
    // These two lists are not in kSets and are added by hand.
    getters.push_back(&QLRUserPreferences::GetPreferencesSet);
    getters.push_back(&QLRUserPreferences::GetResIndexesSet);
    for (const SetGetter get : getters) {
        CPResourceSet& from = *((*source).*get)();
        // Both files receive a list in the same turn of the loop. StoredResources compares in map
        // order, so filling them in different sequences could make equal contents differ.
        EXPECT_TRUE(from.CopyAllTo(*((*direct).*get)(), false));
        EXPECT_TRUE(CopyThroughStream(from, *((*streamed).*get)()));
    }
    {
        // Gone before their groups close: a set must not outlive its storage.
        CPResourceSet directStyles(direct->GetStorage(), FourCC("styl"), CPResourceSet::kVariableSize);
        CPResourceSet streamedStyles(streamed->GetStorage(), FourCC("styl"), CPResourceSet::kVariableSize);
        EXPECT_TRUE(sourceStyles.CopyAllTo(directStyles, false));
        EXPECT_TRUE(CopyThroughStream(sourceStyles, streamedStyles));
    }
    UserTiers read;
    direct->GetTiersSet()->Get(151, &read, sizeof read);
    EXPECT_EQ(Bytes(read.nom), "Durand") << "the names filled on reading are the ones copied";
    Str255 name;
    EXPECT_EQ(Bytes(direct->GetTiersSet()->GetName(149, name)), "Durand 1") << "the name as the source made it";
    // Closing both groups completes their files, which are then opened directly. The checks on the
    // records of the open group therefore come before this point.
    direct.reset();
    streamed.reset();

    const Stored copied = StoredResources(Path("Direct.soc.rsrc"));
    EXPECT_EQ(copied, StoredResources(Path("Streamed.soc.rsrc")));
    // Two files that were both nearly empty would be equal as well; this makes sure there was
    // something to compare.
    EXPECT_GT(copied.size(), 20u);
    const auto styles = std::count_if(copied.begin(), copied.end(),
                                      [](const auto& stored) { return std::get<0>(stored) == FourCC("styl"); });
    EXPECT_EQ(styles, 2) << "the style records reached the file";
}

// Third parties stored with bytes a conversion could normalise (junk in reserved bytes and text
// tails, lengths past their arrays, odd flags, a signalling NaN) and ones the name rule of reading
// changes: the group's copy stores each as reading and storing them again would.
TEST_F(CopyMakerTest, ThirdPartiesCopiedHoldTheBytesTheirConversionsWouldHaveWritten) {
    // Empties the contact texts by setting their length byte to 0. The bytes after it keep their
    // junk, which must reach the copy untouched.
    const auto noContact = [](UserTiers& r) {
        for (unsigned char* text : {r.genre, r.nom, r.prenom, r.code, r.conditions, r.telephone, r.portable, r.fax,
                                    r.email, r.web})
            text[0] = 0;
    };
    struct Case {
        const char* name;
        std::function<void(UserTiers&)> shape;
    };
    // A shape changes a few fields of a record already full of junk; whatever it does not name
    // stays junk. The first one changes nothing. The last three decide which names are present,
    // because reading fills an empty contact name from the billing address.
    const Case cases[] = {
        {"Octets quelconques", [](UserTiers&) {}},
        {"NaN", [](UserTiers& r) { r.objectif = std::bit_cast<double>(std::uint64_t{0x7FF0000000000001u}); }},
        {"Drapeaux", [](UserTiers& r) { r.hasLivraison = 0xFE; r.honoraires = 3; r.generique = 0x80; }},
        {"Facturation seule", [&](UserTiers& r) {
             noContact(r);
             // The length byte says 3, so the billing name is whatever three junk bytes follow it.
             r.facturation.nom[0] = 3;
             r.facturation.societe[0] = 0;
         }},
        {"Sans nom", [&](UserTiers& r) {
             noContact(r);
             r.facturation.societe[0] = 0;
             r.facturation.nom[0] = 0;
             r.facturation.prenom[0] = 0;
         }},
        {"Facturation vide", [](UserTiers& r) {
             r.facturation.societe[0] = 0;
             r.facturation.nom[0] = 0;
             r.facturation.prenom[0] = 0;
             r.nom[0] = 4;
         }},
    };
    CPResourceSet& tiers = *source->GetTiersSet();
    CPDataEncoding encoding;
    tiers.GetEncoding(encoding);
    std::int16_t id = 400;
    for (const Case& c : cases) {
        std::array<std::uint8_t, sizeof(UserTiers)> bytes;
        for (std::size_t n = 0; n < bytes.size(); ++n)
            bytes[n] = static_cast<std::uint8_t>(n * 37 + static_cast<std::size_t>(id));
        // This compiles only while UserTiers is trivially copyable and the same size as the array,
        // which is what lets its reserved bytes be set too.
        auto record = std::bit_cast<UserTiers>(bytes);
        c.shape(record);
        tiers.AddResource(id++, encoding, P(c.name), &record, sizeof record);
    }
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0);
    {
        // The inner block closes this group, so its file is complete before it is read below.
        auto streamed = Open("Streamed.soc", true);
        EXPECT_TRUE(CopyThroughStream(tiers, *streamed->GetTiersSet()));
    }
    // Copie.soc is a copy of the whole group while Streamed.soc received a single list, so only
    // the CLFO records can be compared.
    const auto thirdParties = [](const Stored& stored) {
        Stored kept;
        for (const auto& resource : stored)
            if (std::get<0>(resource) == FourCC("CLFO"))
                kept.push_back(resource);
        return kept;
    };
    const Stored copied = thirdParties(StoredResources(Path("Copie.soc.rsrc")));
    const Stored streamed = thirdParties(StoredResources(Path("Streamed.soc.rsrc")));
    // The source holds no third parties but these, since FillSource is not called. Both counts are
    // asserted because the loop indexes the two lists together.
    ASSERT_EQ(copied.size(), std::size(cases));
    ASSERT_EQ(streamed.size(), copied.size());
    for (std::size_t n = 0; n < copied.size(); ++n)
        EXPECT_EQ(copied[n], streamed[n]) << std::get<2>(copied[n]);
}

// The copy holds its orders as a close stores them (no marker, no unplaced child, each list's
// own title): opening and closing it stores the same order records.
TEST_F(CopyMakerTest, ACopysOrdersAreStoredAsItsCloseStoresThem) {
    FillSource();
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0);
    // Reads the file again at each call and keeps the HIER records alone, so the same lambda gives
    // the state before and after the copy is reopened.
    const auto orders = [&] {
        Stored stored = StoredResources(Path("Copie.soc.rsrc"));
        std::erase_if(stored, [](const auto& resource) { return std::get<0>(resource) != FourCC("HIER"); });
        return stored;
    };
    const Stored copied = orders();
    EXPECT_GT(copied.size(), 3u);
    // Opened and closed at once, with no change in between: what the close stores must match what
    // the copy had already stored.
    OpenCopy("Copie.soc").reset();
    EXPECT_EQ(orders(), copied);
}

// Naming the currency the group already uses must act like naming none. A second currency is added
// because re-basing by mistake would show in its rate.
TEST_F(CopyMakerTest, ACopyIntoTheMainCurrencyChangesNoAmountAndNoCurrency) {
    FillSource();
    AddRecord(source->GetDevisesSet(), 2, "USD", MakeDevise(0.9, 1.0, "Dollar"));
    const Dump devises = DumpSet(source->GetDevisesSet());
    const Dump categories = DumpSet(source->GetCategoriesSet());
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, source->GetMainDevise(), 0);
    auto copy = OpenCopy("Copie.soc");
    EXPECT_EQ(DumpSet(copy->GetDevisesSet()), devises);
    EXPECT_EQ(DumpSet(copy->GetCategoriesSet()), categories);
}

// The target GBP: 11.5 per 10 units. Each other currency re-based by the rule of its base.
TEST_F(CopyMakerTest, ACopyIntoAnotherCurrencyRebasesSwapsAndConvertsEveryAmount) {
    FillSource();
    // FillSource sets 3 decimals; the amounts expected below are rounded to 2.
    source->SetDecimales(2);
    CPResourceSet* devises = source->GetDevisesSet();
    // With the target's base at 10, the others cover the three relations: CHF has the same base,
    // JPY a greater one (100) and EUR a smaller one (1).
    AddRecord(devises, 2, "CHF", MakeDevise(9.5, 10.0, "Franc suisse"));
    AddRecord(devises, 3, "JPY", MakeDevise(0.6, 100.0, "Yen"));
    AddRecord(devises, 4, "GBP", MakeDevise(11.5, 10.0, "Livre"));
    const Devise euro = GetRecord<Devise>(devises, 1);
    // The rate expected for EUR below has this base written in as 1.0.
    ASSERT_EQ(euro.base, 1.0);

    source->SaveCopyTo(Spec("Copie.soc"), nullptr, QLRUserPreferences::DeviseCodeFromText(P("GBP")), 0);
    auto copy = OpenCopy("Copie.soc");
    CPResourceSet* copied = copy->GetDevisesSet();
    struct Case {
        std::int16_t id;
        const char* name;
        double taux;
        double base;
    };
    // The target and the former main currency exchange places: GBP takes id 1 and EUR takes id 4.
    // For JPY, 100 yen are 0.6 EUR, or 0.6 / 1.15 = 0.5217 GBP; that is 0.05217 for 10 yen, which
    // is 0.6 / 11.5 with base 100 / 10 = 10. CHF works the same way and ends with base 10 / 10 =
    // 1.
    const Case cases[] = {
        {1, "GBP", 1.0, 1.0},                                   // the target, now the main one
        {4, "EUR", (10.0 / 1.0) * (euro.taux / 11.5), 1.0},     // base smaller than the target's
        {2, "CHF", 9.5 / 11.5, 1.0},                            // the same base
        {3, "JPY", 0.6 / 11.5, 10.0},                           // a greater base
    };
    for (const Case& c : cases) {
        const Devise devise = GetRecord<Devise>(copied, c.id);
        Str255 name;
        copied->GetName(c.id, name);
        EXPECT_EQ(Bytes(name), c.name) << c.id;
        EXPECT_DOUBLE_EQ(devise.taux, c.taux) << c.name;
        EXPECT_DOUBLE_EQ(devise.base, c.base) << c.name;
    }
    // The currency's long name moves along with its code and rate.
    EXPECT_EQ(Bytes(GetRecord<Devise>(copied, 1).monnaie), "Livre");

    // Amounts from euros into pounds: 1 EUR is 0.869565... GBP, rounded to 2 decimals.
    const auto pounds = [](double euros) { return std::round(euros * 10.0 / 11.5 * 100.0) / 100.0; };
    EXPECT_DOUBLE_EQ(GetRecord<Categorie>(copy->GetCategoriesSet(), 200).objectif, pounds(100.0));
    EXPECT_DOUBLE_EQ(GetRecord<Affectation>(copy->GetAffectationsSet(), 130).objectif, pounds(50.0));
    EXPECT_DOUBLE_EQ(GetRecord<UserTiers>(copy->GetTiersSet(), 150).objectif, pounds(300.0));
    EXPECT_DOUBLE_EQ(GetRecord<UserAffaire>(copy->GetAffairesSet(), 160).objectif, pounds(40.0));
    EXPECT_DOUBLE_EQ(GetRecord<Article>(copy->GetArticlesSet(), 180).pu, pounds(12.5));
    const DeclarationTVA declaration = GetRecord<DeclarationTVA>(copy->GetDeclarationsTVASet(), 170);
    EXPECT_DOUBLE_EQ(declaration.ventes, pounds(1000.0));
    EXPECT_DOUBLE_EQ(declaration.acquisitionPrestationCEE, pounds(10.0));
    EXPECT_DOUBLE_EQ(declaration.tvaCreditAReporter, 7.0) << "not among the converted boxes";
    const Immobilisation immo = GetRecord<Immobilisation>(copy->GetImmobilisationsSet(), 190);
    EXPECT_DOUBLE_EQ(immo.montantAchat, pounds(1500.0));
    EXPECT_DOUBLE_EQ(immo.montantCession, pounds(500.0));
    Poste poste;
    CPArray_T<BudgetItem> items;
    dynamic_cast<QLRUserPostesSet*>(copy->GetPostesSet())->Get(140, poste, items);
    // Asserted before the item is read, since the array counts from 1 and has no item 1 when it is
    // empty.
    ASSERT_EQ(items.GetCount(), 1u);
    BudgetItem item;
    items.GetItem(1, item);
    EXPECT_DOUBLE_EQ(item.montant, pounds(200.0));
}

// Its tests leave FillSource out, so the groups hold nothing but these invoices for a walk to find
// and their copies open without a password.
class CopyHistoryTest : public CopyMakerTest {
protected:
    // Stored in this order: two of 5 March (evening, then morning; the dates are at noon), one of
    // 1 March, one of 1 June.
    void AddInvoices() {
        // Dates count in seconds from a noon value, so + 6 * 3600 is 18:00 and - 4 * 3600 is 08:00
        // on the same day. The order of adding goes against both the hours and the days.
        const std::pair<const char*, CPDate> invoices[] = {
            {"Soir", MakeCPDate(5, 3, 2024) + 6 * 3600}, {"Matin", MakeCPDate(5, 3, 2024) - 4 * 3600},
            {"Premier", MakeCPDate(1, 3, 2024)},          {"Juin", MakeCPDate(1, 6, 2024)}};
        for (const auto& [label, date] : invoices) {
            Facture facture = Dated(label, date);
            std::uint32_t position = 0;
            source->AddFacture(facture, position, false);
            ids[label] = facture.header.header.dataID;
        }
    }
    // Lists the invoices that the group loads, in its own order. Archived ones do not appear,
    // which is how the history test tells them apart.
    std::vector<std::pair<std::string, std::uint32_t>> Walk(QLR3UserPreferences& group) {
        std::vector<std::pair<std::string, std::uint32_t>> walked;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            walked.emplace_back(Bytes(header.libelle), header.header.dataID);
        return walked;
    }

    std::map<std::string, std::uint32_t> ids;
};

// Soir comes before Matin although it is ten hours later: within a day the order of the source
// counts, not the time. Premier, added third, moves to the front because its day is earlier.
TEST_F(CopyHistoryTest, InvoicesAreSortedByDayThenBySourceOrderAndKeepTheirIds) {
    AddInvoices();
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0);
    auto copy = OpenCopy("Copie.soc", false);
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"Premier", ids["Premier"]}, {"Soir", ids["Soir"]}, {"Matin", ids["Matin"]}, {"Juin", ids["Juin"]}};
    EXPECT_EQ(Walk(*copy), expected);
    EXPECT_EQ(copy->GetHeader().historiqueDate, 0u);
}

TEST_F(CopyHistoryTest, AHistoryDateArchivesTheOlderInvoicesAndAnArchiveIsCopiedWhole) {
    AddInvoices();
    struct Case {
        CPDate date;
        std::vector<std::string> loaded;
    };
    // The first case sets the limit at noon on 5 March, and Matin, at 08:00 that day, is still
    // loaded: whole days are compared. In the last case no invoice is older, yet the date is still
    // expected in the header.
    const Case cases[] = {
        {MakeCPDate(5, 3, 2024), {"Soir", "Matin", "Juin"}},
        {MakeCPDate(2, 3, 2024), {"Soir", "Matin", "Juin"}},
        {MakeCPDate(1, 7, 2024), {}},   // after every invoice: none loaded, the offset at the end
        {MakeCPDate(1, 1, 2024), {"Premier", "Soir", "Matin", "Juin"}},
    };
    for (const Case& c : cases) {
        // All turns write to the same two files. That works because the copies opened in one turn
        // are closed at its end; a copy onto the file of an open group is refused.
        source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, c.date);
        const std::size_t size = ReadBytes(Path("Copie.soc")).size();
        auto copy = OpenCopy("Copie.soc", false);
        std::vector<std::string> loaded;
        for (const auto& [label, id] : Walk(*copy))
            loaded.push_back(label);
        EXPECT_EQ(loaded, c.loaded) << c.date;
        EXPECT_EQ(copy->CountFactures(), c.loaded.size());
        EXPECT_EQ(copy->GetHeader().historiqueDate, c.date);
        if (c.loaded.empty()) {
            // The offset counts from the end of the file header, hence the kHeader added before
            // comparing it with the file size.
            EXPECT_EQ(copy->GetHeader().historiqueOffset + kHeader, size) << "past the last invoice's parts";
        }

        // The archive travels with a copy of the copy: every invoice comes back.
        copy->SaveCopyTo(Spec("Encore.soc"), nullptr, 0, 0);
        auto again = OpenCopy("Encore.soc", false);
        EXPECT_EQ(again->CountFactures(), 4u);
    }
}

// With no invoice at all the given date is dropped, unlike the case where invoices exist and none
// is older.
TEST_F(CopyHistoryTest, AHistoryDateWithoutInvoicesLeavesNoArchive) {
    source->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, MakeCPDate(1, 1, 2024));
    auto copy = OpenCopy("Copie.soc", false);
    EXPECT_EQ(copy->GetHeader().historiqueDate, 0u);
    EXPECT_EQ(copy->GetHeader().historiqueOffset, 0u);
}

// ---- Failures -----------------------------------------------------------------------------------

// A copy whose third step fails with what the test gives.
class FailingCopyMaker : public QLR3UserPrefsCopyMaker {
public:
    FailingCopyMaker(QLR3UserPreferences& source, CPDialDialog* progress, std::function<void()> fail)
        : QLR3UserPrefsCopyMaker(source, progress), mFail(std::move(fail)) {}

protected:
    // Throws from inside the base class's CopyTo, so the error handling under test is the real
    // one.
    void CopySets() override { mFail(); }

private:
    std::function<void()> mFail;
};

// SaveCopyTo builds its destination itself and goes through the virtual CopyTo, so this override
// is the way to make it fail partway.
class FailingSource : public QLR3UserPreferences {
public:
    using QLR3UserPreferences::QLR3UserPreferences;
    void CopyTo(QLR3UserPreferences& destination, CPDialDialog* progress, OSType devise, CPDate date) override {
        FailingCopyMaker maker(*this, progress, [] { throw CPException::FromCode(-43); });
        maker.CopyTo(destination, devise, date);
    }
};

// Whatever the step throws, the caller gets a failure of code 0, the quiet one, because the user
// has already been told. Code 0 from the start means there is nothing to tell, so no alert is
// expected. The dial stays at 30 instead of running to its end.
TEST_F(CopyMakerTest, AFailureIsToldOnceStopsAtThirtyAndEndsQuietly) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::optional<std::string> alert;
    };
    const std::string text = "Probl\xC3\xA8me rencontr\xC3\xA9 lors de la copie du compte" + kCopyNbsp + "!";
    const Case cases[] = {
        {"a coded exception", [] { throw CPException::FromCode(-43); }, "Erreur : -43, " + text},
        {"a bare code", [] { throw std::int16_t{-39}; }, "Erreur : -39, " + text},
        {"code 0", [] { throw CPException::FromCode(0); }, std::nullopt},
        {"another failure", [] { throw std::runtime_error("disk"); },
         "Probl\xC3\xA8me rencontr\xC3\xA9 lors de la copie du compte !"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so that one does not meet the destination left by the one
        // before.
        const std::string name = "Copie" + std::to_string(++n) + ".soc";
        if (c.alert)
            prompts.ExpectAlert(*c.alert);
        auto destination = Make(name);
        destination->Open(true, true, false, false, false);
        CPDialDialog progress(P("Copie"), 0, -1);
        FailingCopyMaker maker(*source, &progress, c.fail);
        // Failure gives the error as text that starts with its code; the first two characters are
        // "0 " for code 0 and would be "-4" if -43 came through.
        EXPECT_EQ(Failure([&] { maker.CopyTo(*destination, 0, 0); }).substr(0, 2), "0 ") << c.what;
        EXPECT_EQ(progress.GetProgress(), 30) << c.what;
    }
}

TEST_F(CopyMakerTest, SaveCopyToLetsTheFailedCopyGoAndPassesTheQuietFailureOn) {
    FailingSource failing(nullptr, nullptr, &app, Spec("Failing.soc"));
    failing.Open(true, false, true, false, false);
    // A file of 100 known bytes stands at the destination beforehand. If the copy were written
    // straight over it, the comparison below would show it.
    WriteBytes(Path("Copie.soc"), ByteVector(100, 0x44));
    prompts.ExpectAlert("Erreur : -43, Probl\xC3\xA8me rencontr\xC3\xA9 lors de la copie du compte" + kCopyNbsp + "!");
    EXPECT_EQ(Failure([&] { failing.SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0); }).substr(0, 2), "0 ");
    // The partly filled copy goes, made as it was under a name of its own: the file there stays.
    EXPECT_EQ(ReadBytes(Path("Copie.soc")), ByteVector(100, 0x44));
    for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_NE(item.path().filename().string().rfind(".qlr", 0), 0u) << item.path();
}

TEST_F(CopyMakerTest, ACopyOntoTheGroupsOwnFileOrAnOpenGroupsFileIsRefusedAndChangesNothing) {
    FillSource();
    const Dump tiers = DumpSet(source->GetTiersSet());
    const Dump affaires = DumpSet(source->GetAffairesSet());
    ASSERT_FALSE(tiers.empty());
    ASSERT_FALSE(affaires.empty());
    // Held until the end of the test so that its file counts as open during the attempt to copy
    // over it.
    auto other = Open("Autre.soc", true);
    for (const std::string name : {"Source.soc", "Autre.soc"}) {
        prompts.ExpectAlert("Impossible d'enregistrer une copie sur \xC2\xAB" + kCopyNbsp + name + kCopyNbsp + "\xC2\xBB" + kCopyNbsp +
                            ": ce fichier est ouvert.");
        EXPECT_EQ(Failure([&] { source->SaveCopyTo(Spec(name), nullptr, 0, 0); }).substr(0, 2), "0 ") << name;
    }
    EXPECT_EQ(DumpSet(source->GetTiersSet()), tiers);
    EXPECT_EQ(DumpSet(source->GetAffairesSet()), affaires);
    EXPECT_TRUE(FileSpecIsFile(Spec("Source.soc")));
    EXPECT_TRUE(FileSpecIsFile(Spec("Autre.soc")));
    // The source has to be closed before its file can be opened again. Reading the lists from disk
    // then shows that the refused copies did no harm to the file either, beyond what the open
    // group could show.
    source.reset();
    auto reopened = OpenCopy("Source.soc");
    EXPECT_EQ(DumpSet(reopened->GetTiersSet()), tiers);
    EXPECT_EQ(DumpSet(reopened->GetAffairesSet()), affaires);
}

}  // namespace

}  // namespace user_prefs_copy_maker_test
