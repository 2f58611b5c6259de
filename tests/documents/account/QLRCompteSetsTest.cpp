// The account's record sets: the table of the 35 sets, what the list sets add to the framework
// (messages, refusals and clearing on removal, colours, sorting of categories, editors), the
// preferences set's conversion by id, and the third parties' and business cases' copies.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/text/StringLists.h"
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;

// The 'RSRC' messages of a set and the 'CPTE' messages of the account, in the order they come.
class ListMessages : public CPListener {
public:
    // One listener on both broadcasters keeps a single log, which is what lets a test check that
    // the set's message comes before the account's.
    ListMessages(CPBroadcaster& set, CPBroadcaster& compte) : mSet(&set) {
        set.AddListener(this);
        compte.AddListener(this);
    }
    // A message of the set's kind counts only if it comes from mSet itself, so other sets'
    // messages are left out. The account's begin and end of changes are dropped too, as they would
    // surround the messages under test.
    void ListenToMessage(CPBroadcaster& from, OSType kind, std::int32_t number, void* parameter) override {
        if (kind == cp_rsrc_message::kKind && &from == mSet)
            log.push_back("RSRC " + std::to_string(number));
        else if (kind == qlr_compte_message::kKind && number != qlr_compte_message::kBeginChanges &&
                 number != qlr_compte_message::kEndChanges)
            log.push_back("CPTE " + std::to_string(number) + (parameter == compte ? " account" : ""));
    }
    std::vector<std::string> log;
    // To be set before the first message: while it is null, a message with a null parameter would
    // be logged as carrying the account.
    const void* compte = nullptr;

private:
    CPBroadcaster* mSet;
};

class SetsTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // The record goes in as raw bytes of its in-memory size, so T must be the very structure the
    // set expects. The name is copied first because Add gets a pointer to it, and a set with
    // unique names may store another one.
    template <typename T>
    static void AddNamed(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record = T()) {
        CPPString text = testing_pstring::P(name);
        set->Add(id, text.GetPtr(), &record, sizeof record);
    }

    // The operation is taken by value, so whatever AddOperation does to its record does not reach
    // the caller's copy.
    std::uint32_t AddOperation(Operation operation) {
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(SetsTest, TheAccountKeeps35SetsInTheirOrderWithTheirTitles) {
    const std::string defaults = "Ressources/Sans-nom";
    // One row per set, in the order GetSetAt gives them. A type is always four characters, padded
    // with a blank as in "TVA " and "SEL ". The names column joins the set's title and the name of
    // a new record with a slash.
    const struct {
        const char* type;
        std::string names;
        bool unique;
    } expected[] = {
        {"HIER", defaults, false},
        {"PREF", defaults, false},
        {"CATE", "Cat\x8Egories/Nouvelle cat\x8Egorie", true},
        {"AFFE", "Affectations/Nouvelle affectation", true},
        {"DEST", "Destinations/Nouvelle destination", true},
        {"TVA ", "Taux de TVA/Nouveau taux de TVA", true},
        {"MODE", "Modes/Nouveau mode", true},
        {"CHQS", "Ch\x8Equiers/Nouveau ch\x8Equier", true},
        {"AUSO", defaults, false},
        {"AUTO", "Op\x8Erations automatiques/Nouvelle op\x8Eration automatique", true},
        {"GNRT", "Op\x8Erations g\x8En\x8Er\x8E" "es/Nouvelle g\x8En\x8Eration", true},
        {"PDSO", defaults, false},
        {"PDEF", "Op\x8Erations pr\x8E" "d\x8E" "finies/Nouvelle op\x8Eration pr\x8E" "d\x8E" "finie", true},
        {"SPDF", "Sous-op\x8Erations pr\x8E" "d\x8E" "finies/Nouvelle sous-op\x8Eration pr\x8E" "d\x8E" "finie",
         true},
        {"TIER", "Dictionnaire/Nouveau mot", true},
        {"TITR", "Titres/Nouveau titre", true},
        {"LIBM", "Libell\x8Es bancaires/Nouveau libell\x8E bancaire", true},
        {"FLTR", "Filtre/Nouveau filtre", true},
        {"FLTS", "Feuilles de filtres/Nouvelle feuille de filtres", true},
        {"SEL ", "S\x8Election/Nouvelle s\x8Election", true},
        {"VRMT", defaults, false},
        {"SIMU", "Simulations/Nouvelle simulation", true},
        {"PLEM", defaults, true},
        {"LCOL", "Pr\x8Esentations (compte)/Sans-nom", true},
        {"MODD", defaults, true},
        {"CALC", defaults, true},
        {"WPOS", defaults, true},
        {"FMTX", defaults, true},
        {"CLFO", "Tiers/Nouveau tiers", true},
        {"AFFA", "Affaires/Nouvelle affaire", true},
        {"TEXT", defaults, true},
        {"styl", defaults, true},
        {"NotT", defaults, true},
        {"NotS", defaults, true},
        {"NotI", defaults, true},
    };
    // The count is asserted because the loop asks for a set at every index of the table.
    ASSERT_EQ(compte->CountSets(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        CPResourceSet* set = compte->GetSetAt(i);
        const OSType type = set->GetResourceType();
        // A type packs its four characters into 32 bits, the first one in the top byte: 0x43415445
        // gives 'C', 'A', 'T', 'E'.
        const std::string fourChars = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                                       static_cast<char>(type >> 8), static_cast<char>(type)};
        SCOPED_TRACE(fourChars);
        EXPECT_EQ(fourChars, expected[i].type) << "set " << i + 1;
        Str255 title;
        Str255 newName;
        // Two buffers are needed, since both names are written within one expression and a shared
        // one could be overwritten before it was read.
        EXPECT_EQ(Text(set->GetTypeName(title)) + "/" + Text(set->GetDefaultName(newName)), expected[i].names);
        EXPECT_EQ(set->WantsUniqueNames(), expected[i].unique);
        EXPECT_EQ(set->GetStorage(), compte->GetStorage()) << "never the side file's";
    }
    Str255 base;
    EXPECT_EQ(Text(compte->GetFiltersSetsSet()->GetUndefinedName(base)), "Feuille de base");
    EXPECT_EQ(compte->GetFiltersSetsSet()->GetSubItemSet(), compte->GetFiltersSet());
}

// The numbers 15 to 17 and 22 to 24 tell the account's listeners which list has changed.
TEST_F(SetsTest, AListRecordAddedIsFollowedByOneAccountMessageAndARewriteByNone) {
    struct Case {
        CPResourceSet* set;
        std::int32_t number;
        // The record is a plain block of bytes of the structure's size, which lets one loop handle
        // six different types.
        std::vector<std::uint8_t> record;
    } const cases[] = {
        {compte->GetCategoriesSet(), 15, std::vector<std::uint8_t>(sizeof(Categorie), 1)},
        {compte->GetAffectationsSet(), 16, std::vector<std::uint8_t>(sizeof(Affectation))},
        {compte->GetModesSet(), 17, std::vector<std::uint8_t>(sizeof(Mode))},
        {compte->GetTauxTVASet(), 22, std::vector<std::uint8_t>(sizeof(TauxTVA))},
        {compte->GetTiersSet(), 23, std::vector<std::uint8_t>(sizeof(UserTiers))},
        {compte->GetAffairesSet(), 24, std::vector<std::uint8_t>(sizeof(UserAffaire))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ListMessages messages(*c.set, *compte);
        // The message carries the account as an untyped pointer. The cast to QLRCompte gives the
        // address of that base part, which may differ from that of the whole object, and a
        // comparison through void* needs the same one.
        messages.compte = static_cast<QLRCompte*>(compte.get());
        CPPString name = testing_pstring::P("Nouveau");
        const std::int16_t id = c.set->GetUniqueID();
        c.set->Add(id, name.GetPtr(), c.record.data(), static_cast<std::uint32_t>(c.record.size()));
        // The set's own message, 4, comes first and the account's follows with the account as its
        // parameter. A rewrite gives just the set's message 5, so a listener that looks at the
        // account alone does not learn of it.
        EXPECT_EQ(messages.log, (std::vector<std::string>{"RSRC 4", "CPTE " + std::to_string(c.number) + " account"}));
        messages.log.clear();
        c.set->Set(id, c.record.data(), static_cast<std::uint32_t>(c.record.size()));
        EXPECT_EQ(messages.log, (std::vector<std::string>{"RSRC 5"}));
    }
}

TEST_F(SetsTest, AListItemStillUsedIsRefusedWithItsName) {
    AddNamed<Categorie>(compte->GetCategoriesSet(), 5, "Loyer");
    AddNamed<Affectation>(compte->GetAffectationsSet(), 6, "Maison");
    AddNamed<Mode>(compte->GetModesSet(), 7, "Virement");
    AddNamed<TauxTVA>(compte->GetTauxTVASet(), 8, "Normal");
    AddNamed<UserTiers>(compte->GetTiersSet(), 9, "Dupont");
    AddNamed<UserAffaire>(compte->GetAffairesSet(), 10, "Chantier");
    AddNamed<Chequier>(compte->GetChequiersSet(), 11, "Carnet");
    // This mode names cheque book 11 outright, without asking for one. That is the use that keeps
    // the book from being removed below.
    Mode fixed;
    fixed.chequierID = 11;
    AddNamed(compte->GetModesSet(), 12, "Ch\x8Fque", fixed);

    // The operation uses the category, the mode and the third party, and its split the
    // affectation, the VAT rate and the business case. A check that looked at operations alone
    // would let the last three go.
    Operation operation = MakeOperation("Loyer", -500.0);
    operation.categorie = 5;
    operation.mode = 7;
    operation.tiers = 9;
    const std::uint32_t position = AddOperation(operation);
    SousOperation split = MakeSplit("Charges", -50.0);
    split.affectation = 6;
    split.tva = 8;
    split.affaire = 10;
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(position, split, splitPosition);

    const struct {
        CPResourceSet* set;
        std::int16_t id;
        std::string name;
    } refused[] = {
        {compte->GetCategoriesSet(), 5, "Loyer"},       {compte->GetAffectationsSet(), 6, "Maison"},
        {compte->GetModesSet(), 7, "Virement"},         {compte->GetTauxTVASet(), 8, "Normal"},
        {compte->GetTiersSet(), 9, "Dupont"},           {compte->GetAffairesSet(), 10, "Chantier"},
        {compte->GetChequiersSet(), 11, "Carnet"},
    };
    // A refusal shows an alert with the item's name, returns false and leaves the record in place.
    // Mode 12 has to stay until the loop is over, because it is what makes book 11 count as used.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        prompts.ExpectAlert("Impossible de supprimer " + r.name + "\xC2\xA0!");
        EXPECT_FALSE(RemoveRecordFromPane(*r.set, r.id));
        EXPECT_TRUE(r.set->Exists(r.id));
    }
    // The cheque mode itself goes: an operation names no cheque mode here.
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetModesSet(), 12));
}

// A template does not block the removal as an operation does. Its reference is set to 0 instead,
// so it is not left with the id of a category that no longer exists.
TEST_F(SetsTest, ACategoryOnlyATemplateUsesGoesAndTheTemplateLosesIt) {
    AddNamed<Categorie>(compte->GetCategoriesSet(), 5, "Loyer");
    OperationAuto automatic;
    automatic.categorie = 5;
    AddNamed(compte->GetOpAutosSet(), 20, "Loyer mensuel", automatic);
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetCategoriesSet(), 5));
    EXPECT_FALSE(compte->GetCategoriesSet()->Exists(5));
    // The same variable is read again. It held 5 before the call, so the 0 checked next has come
    // from the stored record.
    compte->GetOpAutosSet()->Get(20, &automatic, sizeof automatic);
    EXPECT_EQ(automatic.categorie, 0);
}

// The difference from the refused book is askForChequier: a mode that asks for the book each time
// does not hold on to the one it names. The book goes and the mode's chequierID returns to 0.
TEST_F(SetsTest, AChequeBookNamedOnlyByAnAskingModeGoesAndTheModeForgetsIt) {
    AddNamed<Chequier>(compte->GetChequiersSet(), 11, "Carnet");
    Mode asking;
    asking.askForChequier = 1;
    asking.chequierID = 11;
    AddNamed(compte->GetModesSet(), 12, "Ch\x8Fque", asking);
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetChequiersSet(), 11));
    Mode mode;
    compte->GetModesSet()->Get(12, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, 0);
}

// The simulation refers to loan record 3 through placementEmpruntID. Removing the simulation
// removes that record too, while number 4, which it does not name, stays.
TEST_F(SetsTest, ASimulationTakesItsLoanRecordAlong) {
    AddNamed<PlacementEmprunt>(compte->GetPlacementEmpruntSet(), 3, "Pr\x90t");
    AddNamed<PlacementEmprunt>(compte->GetPlacementEmpruntSet(), 4, "Livret");
    Simulation simulation;
    simulation.placementEmpruntID = 3;
    AddNamed(compte->GetSimulationsSet(), 1, "Achat maison", simulation);
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetSimulationsSet(), 1));
    EXPECT_FALSE(compte->GetPlacementEmpruntSet()->Exists(3));
    EXPECT_TRUE(compte->GetPlacementEmpruntSet()->Exists(4));
}

TEST_F(SetsTest, AColourIsAskedOfTheGroupForColourIdsFromOne) {
    RGBColor third{0x3000, 0x3100, 0x3200};
    group.ProPrefs().colors[3].color = third;
    // The return value and the colour are separate answers. Ids of 0 and below give false. From 1
    // up the group is asked and the answer is true, yet for 40 the caller's colour is left as it
    // was.
    const struct {
        std::int16_t colorID;
        bool found;
        bool changed;
    } cases[] = {{0, false, false}, {3, true, true}, {-1, false, false}, {40, true, false}};
    for (CPResourceSet* set : {compte->GetCategoriesSet(), compte->GetAffectationsSet(), compte->GetModesSet(),
                               compte->GetTiersSet(), compte->GetAffairesSet()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(set->GetResourceType()) + " " + std::to_string(c.colorID));
            const std::int16_t id = set->GetUniqueID();
            std::vector<std::uint8_t> record(set->GetFixedDataSize(), 0);
            CPPString name = testing_pstring::P("Couleur " + std::to_string(id));
            set->Add(id, name.GetPtr(), record.data(), static_cast<std::uint32_t>(record.size()));
            set->Get(id, record.data(), static_cast<std::uint32_t>(record.size()));
            // The colour id sits at a different offset in each structure: 18 in a category, 26 in
            // a third party and 8 in the other three. A change to one of these layouts has to be
            // followed here, as the bytes are patched without the type.
            const std::size_t at = set == compte->GetCategoriesSet() ? 18 : set == compte->GetTiersSet() ? 26 : 8;
            std::memcpy(record.data() + at, &c.colorID, 2);
            set->Set(id, record.data(), static_cast<std::uint32_t>(record.size()));

            // The colour starts at 1, 2, 3, so a red of 1 afterwards shows that GetColor did not
            // write to it.
            RGBColor color{1, 2, 3};
            EXPECT_EQ(set->GetColor(id, color), c.found);
            EXPECT_EQ(color.red, c.changed ? third.red : 1);
        }
        RGBColor color{1, 2, 3};
        EXPECT_FALSE(set->GetColor(999, color)) << "a missing record";
    }
    RGBColor color{1, 2, 3};
    EXPECT_FALSE(compte->GetChequiersSet()->GetColor(1, color)) << "the framework's answer";
}

TEST_F(SetsTest, CategoriesSortByKindThenName) {
    // The kinds do not sort by their number. They rank 7, 2, 1, 3, 0, which gives Z, then S, then
    // A and B by name, then L and D.
    const struct {
        std::int16_t id;
        const char* name;
        std::uint8_t type;
    } categories[] = {{1, "D", 0}, {2, "L", 3}, {3, "A", 1}, {4, "S", 2}, {5, "Z", 7}, {6, "B", 1}};
    for (const auto& c : categories)
        AddNamed(compte->GetCategoriesSet(), c.id, c.name, Categorie(c.type));
    compte->GetCategoriesSet()->SortIndex();
    std::string order;
    for (std::int32_t i = 1; i <= compte->GetCategoriesSet()->CountResources(); ++i) {
        Str255 name;
        order += Text(compte->GetCategoriesSet()->GetNameAt(i, name));
    }
    EXPECT_EQ(order, "ZSABLD") << "type 7 first, then income, expense by name, savings, none";
}

TEST_F(SetsTest, NamesRepeatOnlyInTheSetsThatAllowIt) {
    for (CPResourceSet* set : {compte->GetAutosSsOpsSet(), compte->GetPredSsOpsSet(), compte->GetPreferencesSet(),
                               compte->GetResIndexesSet(), compte->GetEventsSet()}) {
        SCOPED_TRACE(set->GetResourceType());
        const std::uint8_t bytes[2] = {0, 0};
        for (std::int16_t id : {10001, 10002}) {
            // Add gets the pointer to this name and could change the text to make it unique.
            // Checking it after the call, and the stored name of the second record later, shows
            // that these sets accept the duplicate.
            CPPString name = testing_pstring::P("Pareil");
            set->Add(id, name.GetPtr(), bytes, sizeof bytes);
            EXPECT_EQ(Text(name.GetPtr()), "Pareil");
        }
        Str255 name;
        EXPECT_EQ(Text(set->GetName(10002, name)), "Pareil");
    }
    AddNamed<Categorie>(compte->GetCategoriesSet(), 5, "Loyer");
    // In a set with unique names the second "Loyer" is still added, but is stored as "Loyer 1".
    AddNamed<Categorie>(compte->GetCategoriesSet(), 6, "Loyer");
    Str255 name;
    EXPECT_EQ(Text(compte->GetCategoriesSet()->GetName(6, name)), "Loyer 1");
}

TEST_F(SetsTest, PreferenceRecordsConvertByTheirIdAndAnUnknownIdSoundsTheAlert) {
    int beeps = 0;
    // The sink captures the local counter by reference, so it has to be taken away before the test
    // returns. The last line does that.
    platform::SetAlertSoundSink([&] { ++beeps; });
    CPResourceSet* prefs = compte->GetPreferencesSet();
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    CPPString name = testing_pstring::P("Autre");

    // No conversion is known for record 1003, so the alert sounds and the bytes are stored as they
    // came.
    prefs->Put(1003, name.GetPtr(), bytes, sizeof bytes);
    EXPECT_EQ(beeps, 1) << "writing";
    CPDataEncoding encoding;
    std::uint8_t stored[4] = {};
    // ReadResource gives the bytes as they lie in the file, without conversion. It makes no sound
    // either: the count goes from 1 to 2 just with the Get that follows.
    prefs->ReadResource(1003, encoding, stored, sizeof stored);
    EXPECT_EQ(ByteVector(stored, stored + 4), ByteVector(bytes, bytes + 4)) << "kept as given";
    std::uint8_t read[4] = {};
    prefs->Get(1003, read, sizeof read);
    EXPECT_EQ(beeps, 2) << "reading";
    EXPECT_EQ(ByteVector(read, read + 4), ByteVector(bytes, bytes + 4));

    beeps = 0;
    // Unlike 1003, id 10023 is silent both ways, which the count of 0 at the end confirms.
    prefs->Put(10023, name.GetPtr(), bytes, sizeof bytes);
    prefs->Get(10023, read, sizeof read);
    // A known record: converted both ways, silently.
    QLRCompteNotesPrefs notes;
    // The two bytes differ so that their order can be seen: 0x0102 has to lie in the file as 1, 2.
    // The field is set to 0 before reading back, so the value must come from the record.
    notes.defaultNote = 0x0102;
    prefs->Put(1002, name.GetPtr(), &notes, sizeof notes);
    prefs->ReadResource(1002, encoding, stored, sizeof stored);
    EXPECT_EQ(ByteVector(stored, stored + 2), (ByteVector{1, 2})) << "big-endian in the file";
    notes.defaultNote = 0;
    prefs->Get(1002, &notes, sizeof notes);
    EXPECT_EQ(notes.defaultNote, 0x0102);
    EXPECT_EQ(beeps, 0);
    platform::SetAlertSoundSink(nullptr);
}

// The three extern links are cleared on the way into the account, whether the record is added or
// rewritten, while directoryID is kept. Callers must not expect to read back the links they passed
// in.
TEST_F(SetsTest, TheAccountsCopiesOfThirdPartiesNeverCarryDirectoryLinks) {
    UserTiers tiers;
    tiers.externLinkID = 4;
    tiers.personExternID = 5;
    tiers.companyExternID = 6;
    tiers.directoryID = 7;
    AddNamed(compte->GetTiersSet(), 9, "Dupont", tiers);
    UserTiers stored;
    compte->GetTiersSet()->Get(9, &stored, sizeof stored);
    EXPECT_EQ(stored.externLinkID + stored.personExternID + stored.companyExternID, 0);
    EXPECT_EQ(stored.directoryID, 7);
    // tiers still holds the links 4, 5 and 6, since AddNamed takes its record as const, so this
    // call really offers them a second time.
    compte->GetTiersSet()->Set(9, &tiers, sizeof tiers);
    compte->GetTiersSet()->Get(9, &stored, sizeof stored);
    EXPECT_EQ(stored.externLinkID + stored.personExternID + stored.companyExternID, 0);
}

TEST_F(SetsTest, ThirdPartiesSortByKindAndARenamedCopyMergesIntoItsNamesake) {
    const struct {
        std::int16_t id;
        const char* name;
        std::uint8_t type;
    } parties[] = {{1, "Autre", 4}, {2, "Client", 1}, {3, "Sans", 0}, {4, "Employ\x8E", 3}, {5, "Associ\x8E", 5},
                   {6, "Fournisseur", 2}};
    for (const auto& p : parties) {
        UserTiers tiers;
        tiers.type = p.type;
        AddNamed(compte->GetTiersSet(), p.id, p.name, tiers);
    }
    compte->GetTiersSet()->SortIndex();
    std::vector<std::int16_t> order;
    for (std::int32_t i = 1; i <= compte->GetTiersSet()->CountResources(); ++i)
        order.push_back(compte->GetTiersSet()->GetIDAt(i, true));
    // The kinds come in the order 3, 1, 2, 5, 4, 0: employee, client, supplier, associate, other,
    // none. As each kind occurs once here, the names play no part.
    EXPECT_EQ(order, (std::vector<std::int16_t>{4, 2, 6, 5, 1, 3}));

    Operation operation = MakeOperation("Facture", -10.0);
    operation.tiers = 6;
    AddOperation(operation);
    // "Client" is already the name of third party 2, so number 6 is removed and its operation now
    // points to 2. A rename to a free name, as further down, keeps the record and its id.
    compte->RenameTiers(6, testing_pstring::P("Client"));
    EXPECT_FALSE(compte->GetTiersSet()->Exists(6));
    std::uint32_t position = 0;
    ASSERT_TRUE(compte->FirstOperation(operation, position));
    EXPECT_EQ(operation.tiers, 2);
    compte->RenameTiers(2, testing_pstring::P("Premier client"));
    Str255 name;
    EXPECT_EQ(Text(compte->GetTiersSet()->GetName(2, name)), "Premier client");
}

// The third parties sort in the order a comparison of their whole records gives, equal names
// included; records stored too short to hold their kind sort as new ones. A name or a kind
// changed after a sort counts at the next one.
TEST_F(SetsTest, ThirdPartiesSortAsTheirWholeRecordsCompareAndSeeTheirChanges) {
    CPResourceSet& set = *compte->GetTiersSet();
    // The cast to a reference throws if the set is not a sortable index, so the test stops here
    // instead of going on with a bad pointer.
    auto& index = dynamic_cast<CPSortableResourceIndex&>(set);
    const struct {
        std::int16_t id;
        const char* name;
        std::uint8_t type;
    } parties[] = {{1, "Durand", 2},   {2, "Dur\x8E", 2}, {3, "Abel", 1},    {4, "Client 10", 1},
                   {5, "Client 9", 1}, {6, "\x80ke", 5},  {7, "Zo\x8E", 0}, {8, "Martin", 3},
                   {9, "Inconnu", 7},  {10, "Autre", 4}, {11, "Durand SA", 2}};
    for (const auto& p : parties) {
        UserTiers tiers;
        tiers.type = p.type;
        AddNamed(compte->GetTiersSet(), p.id, p.name, tiers);
    }
    // Equal up to their NULs, where the comparison of names ends them.
    const std::string equalNames[] = {std::string("Bob\0x", 5), std::string("Bob\0y", 5)};
    std::int16_t id = 12;
    // The names are built with an explicit length of 5, which keeps the NUL and the letter after
    // it. Both end at "Bob" for the comparison and so count as equal.
    for (const std::string& name : equalNames)
        AddNamed(compte->GetTiersSet(), id++, name, UserTiers());
    CPDataEncoding encoding;
    set.GetEncoding(encoding);
    const std::uint8_t supplier = 2;
    // The qualified call runs the base class's version, which stores these records at the size
    // given. One byte is enough to hold the kind, so "Court" sorts as a supplier. "Vide" has no
    // byte at all and takes the kind of a new record, client.
    set.CPResourceSet::AddResource(id++, encoding, testing_pstring::P("Court"), &supplier, sizeof supplier);
    set.CPResourceSet::AddResource(id++, encoding, testing_pstring::P("Vide"), nullptr, 0);

    // Sorts the index twice and compares: once on a copy, with the full comparison of items, and
    // once through SortIndex. The copy has to be taken before SortIndex, so that both sorts start
    // from the same order and equal names can be compared too.
    const auto sortedAndExpected = [&] {
        CPArray_T<CPHierResourceItem> expected(5);
        expected.AssignFrom(index.GetItems());
        // The comparison captures nothing and gets the index through the context pointer. What is
        // passed there must be a CPSortableResourceIndex pointer, because it is cast back from
        // void* to that type.
        expected.Sort(&index, [](const CPHierResourceItem& a, const CPHierResourceItem& b, std::uint32_t,
                                 void* context) {
            return static_cast<CPSortableResourceIndex*>(context)->CompareItems(a, b);
        });
        set.SortIndex();
        std::vector<std::int16_t> sorted;
        std::vector<std::int16_t> byRecords;
        for (std::uint32_t i = 1; i <= expected.GetCount(); ++i) {
            sorted.push_back(set.GetIDAt(static_cast<std::int32_t>(i), true));
            CPHierResourceItem item{};
            expected.GetItem(i, item);
            byRecords.push_back(item.id);
        }
        // id has moved one past the last record added, so id - 1 is their number, 15.
        EXPECT_EQ(sorted.size(), static_cast<std::size_t>(id - 1));
        EXPECT_EQ(sorted, byRecords);
        return sorted;
    };
    const std::vector<std::int16_t> first = sortedAndExpected();
    // Kind 7 comes first, then the employee, then the clients from Abel to Vide. "Client 10"
    // precedes "Client 9" because digits compare as characters. Court leads the suppliers,
    // followed by 1, 11 and 2.
    EXPECT_EQ(first, (std::vector<std::int16_t>{9, 8, 3, 13, 12, 4, 5, 15, 14, 1, 11, 2, 6, 10, 7}));

    // Martin becomes a client and Abel becomes Zacharie. Number 8 therefore moves between "Client
    // 9" and "Vide", and number 3 goes to the end of the clients. A sort relying on kinds or names
    // remembered from the first time would leave them where they were.
    UserTiers record;
    set.Get(8, &record, sizeof record);
    record.type = 1;
    set.Set(8, &record, sizeof record);
    set.SetName(3, testing_pstring::P("Zacharie"));
    EXPECT_EQ(sortedAndExpected(), (std::vector<std::int16_t>{9, 13, 12, 4, 5, 8, 15, 3, 14, 1, 11, 2, 6, 10, 7}));
}

// Editors that record what they are given and answer as told.
class Editors : public QLREditorServices {
public:
    // The object registers itself as the application's editors and withdraws in its destructor, so
    // the global pointer does not outlive it. A test gets these editors simply by declaring one.
    Editors() { SetEditorServices(this); }
    ~Editors() override { SetEditorServices(nullptr); }
    bool EditCategorieDialog(StringPtr name, Categorie&, bool, std::int16_t&, bool, const QLRNumberFormat& format,
                             Point*) override {
        seen = Text(name) + " " + std::to_string(format.decimales) + (format.milliers ? " milliers" : "");
        // The dialog hands back the new name through the buffer it was given, even when it then
        // answers with a cancel. The caller's result depends on confirm alone.
        CPPString::FromCString("Renomm\x8E").CopyTo(name);
        return confirm;
    }
    std::string seen;
    bool confirm = true;
};

TEST_F(SetsTest, EditorsAreTheApplicationsAndACancelAddsNothing) {
    CPResourceSet* categories = compte->GetCategoriesSet();
    std::int16_t id = 0;
    // The pane offers the set's name of a new record.
    Str255 name;
    categories->GetDefaultName(name);
    // With no editor registered, New returns false just as for a cancel, and the set stays empty.
    EXPECT_FALSE(categories->New(&id, name, nullptr)) << "no editor yet: cancelled";
    EXPECT_EQ(categories->CountResources(), 0);

    Editors editors;
    // The number format is read from the group when the dialog opens, so these settings must
    // precede New. The text recorded by the editor shows both of them.
    group.SetDecimales(3);
    group.SetMilliers(true);
    categories->GetDefaultName(name);
    ASSERT_TRUE(categories->New(&id, name, nullptr));
    EXPECT_EQ(editors.seen, "Nouvelle cat\x8Egorie 3 milliers");
    EXPECT_EQ(Text(categories->GetName(id, name)), "Renomm\x8E");
    editors.confirm = false;
    EXPECT_FALSE(categories->New(&id, name, nullptr));
    // Still the one record from the confirmed call: the cancelled one added nothing, although the
    // dialog had changed the name.
    EXPECT_EQ(categories->CountResources(), 1);

    // The dictionary asks for the word.
    prompts.ExpectText("\xC3\x89l\xC3\xA9ment du dictionnaire\xC2\xA0:", "Abonnement");
    compte->GetDicoSet()->GetDefaultName(name);
    // The dictionary does not go through the editor services. Its word comes from a text prompt,
    // and the answer has to be queued before New is called.
    ASSERT_TRUE(compte->GetDicoSet()->New(&id, name, nullptr));
    EXPECT_EQ(Text(compte->GetDicoSet()->GetName(id, name)), "Abonnement");
}

TEST_F(SetsTest, ReaderSetsListAnotherFilesRecordsInItsOrderConverted) {
    Categorie loyer(Categorie::kExpense);
    loyer.objectif = 750.0;
    AddNamed(compte->GetCategoriesSet(), 9, "Loyer", loyer);
    AddNamed(compte->GetCategoriesSet(), 4, "Salaire", Categorie(Categorie::kIncome));
    // The reader set works on the storage of the account without the account's own set. Its order
    // is that of the stored records, so the expense added first, 9, leads. Sorted by kind, the
    // income, 4, would have come first.
    QLRCompteReaderCategoriesSet reader(compte->GetStorage());
    ASSERT_EQ(reader.CountResources(), 2);
    EXPECT_EQ(reader.GetIDAt(1, true), 9) << "the storage's order";
    Categorie read;
    // The typed Get converts the stored bytes back to the in-memory form, which the 750.0 checks.
    reader.Get(9, read);
    EXPECT_EQ(read.objectif, 750.0);
}

}  // namespace
