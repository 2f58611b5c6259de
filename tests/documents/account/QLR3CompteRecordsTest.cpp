// The account's fixed settings records, kept in its preferences set from one opening to the next,
// those read on demand, and the account's link with its group: the group's lists it takes and the
// default payment modes a new account starts with.

#include "tests/documents/account/AccountTesting.h"

#include "model/descriptors/ListDescriptors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace testing_account;

// Adds a record to a resource file that is not open.
void Plant(const std::string& path, std::uint32_t type, std::int16_t id, const std::string& name, ByteVector data) {
    // The asserts are fatal, but in a helper they end Plant alone: the calling test goes on to its
    // next line with the failure recorded. The file must already exist, and nothing else may hold
    // it, so a test plants before it opens the account.
    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->Add(type, id, &name, std::move(data)), 0);
    ASSERT_EQ(file->Update(), 0);
}

// Copies the characters byte for byte with no change of encoding, so the Mac Roman bytes written
// in the literals (\x8E for é, \x8F for è) reach the file as they are.
ByteVector Raw(const std::string& text) {
    return ByteVector(text.begin(), text.end());
}

using RecordsTest = AccountTest;

// Opens an account that has an information block but no settings, lets it close, then looks in the
// resource file for what the closing left: a "PREF" record for each setting, with its name and
// size, and a "HIER" record for each list.
TEST_F(RecordsTest, ClosingANewAccountWritesItsSettingsAndListOrders) {
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0));
    Plant(Path("Courant.cpt.rsrc"), FourCC("vers"), 2, "", {0x01, 0x00});
    // The account returned is a temporary, destroyed at the end of this statement. Closing is what
    // writes the records, so they are in the file by the time the next statement reads it.
    Existing("Courant.cpt");
    const std::vector<StoredRecord> records = StoredRecords(Path("Courant.cpt.rsrc"));

    // A hexadecimal escape in a literal takes every hexadecimal digit that follows it, so
    // "Ech\x8E" "ancier" is cut in two: joined, the a would become part of the escape. Sizes are
    // those of the stored records in bytes.
    const struct {
        std::int16_t id;
        const char* name;
        std::size_t size;
    } settings[] = {
        {900, "Banque", 657},        {901, "Default Values", 14},       {1014, "User Address", 406},
        {1000, "Liste", 52},         {1001, "Suivi", 20},               {1038, "Affectations", 22},
        {1039, "Suivi crois\x8E", 22}, {1009, "Filtres", 22},           {1005, "Tr\x8Esorerie", 28},
        {1011, "Portefeuille", 20},  {1006, "Internet", 34},            {1002, "Notes", 2},
        {1044, "Ech\x8E" "ancier", 40}, {1083, "S\x8Eparateurs", 2},
    };
    // The trace gives the id of the failing row. A missing record ends the test at once, since the
    // name and size checks read through the optional.
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.id);
        const auto record = FindStored(records, "PREF", setting.id);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->name, setting.name);
        EXPECT_EQ(record->data.size(), setting.size);
    }
    // The list preferences' numbers, big-endian: the balances shown in mode 5, print font 3.
    const ByteVector liste = FindStored(records, "PREF", 1000)->data;
    // Offset 10 is where the next test also looks for soldesMode, after setting it to 2; the
    // default read here is thus the other half of that check.
    EXPECT_EQ(ByteVector(liste.begin() + 10, liste.begin() + 12), (ByteVector{0, 5}));
    EXPECT_EQ(ByteVector(liste.begin() + 14, liste.begin() + 16), (ByteVector{0, 3}));
    EXPECT_FALSE(FindStored(records, "vers", 2).has_value()) << "an older version's record goes";

    // No list was given a single entry here, yet each of these orders is expected in the file: the
    // record is written for an empty list too. Its title is checked, its contents are not.
    const struct {
        std::int16_t id;
        const char* title;
    } orders[] = {
        {1001, "Cat\x8Egories"},  {1002, "Modes"},         {1004, "Taux de TVA"},  {1006, "Titres"},
        {1007, "Op\x8Erations automatiques"},              {1011, "Ch\x8Equiers"}, {1012, "S\x8Election"},
        {1013, "Dictionnaire"},   {1014, "Destinations"},  {1015, "Feuilles de filtres"},
        {1016, "Tiers"},          {1018, "Affaires"},      {1022, "Simulations"},  {1023, "Affectations"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.id);
        const auto record = FindStored(records, "HIER", order.id);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->name, order.title);
    }
}

// Follows one setting that has a record and one that has none through three openings: the first
// reads the planted values and changes the list preferences, closing writes them, and a later
// opening finds them.
TEST_F(RecordsTest, AMissingSettingKeepsItsDefaultUntilTheNextClosingWritesIt) {
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0));
    // Default values with a month rule of 0 and category 7, stored big-endian.
    Plant(Path("Courant.cpt.rsrc"), FourCC("PREF"), 901, "Default Values",
          Stored(14, {{0, {1, 2}}, {4, {0, 7}}, {6, {0, 0}}}));
    {
        // The braces matter: the account must be destroyed before the file is read again below,
        // because the changed preferences are looked for as the closing leaves them.
        auto compte = Existing("Courant.cpt");
        QLRCompteDefaultValues values;
        compte->GetDefaultValues(values);
        // The planted record has {0, 7} at offset 4 and {0, 0} at offset 6. The first comes back
        // as 7, while the stored zero month is turned into 0xFFFE on reading, so callers never see
        // the 0 itself here.
        EXPECT_EQ(values.categorie, 7);
        EXPECT_EQ(values.mois, 0xFFFE) << "0 means the current month";
        QLRCompteListPrefs prefs;
        compte->GetListPrefs(prefs);
        EXPECT_EQ(prefs.soldesMode, QLRCompteListPrefs().soldesMode) << "no record: the default";
        // Asking for a setting without a record hands out the default and writes nothing: the file
        // still has no record 1000 while the account is open.
        EXPECT_FALSE(FindStored(StoredRecords(Path("Courant.cpt.rsrc")), "PREF", 1000).has_value());
        prefs.soldesMode = 2;
        compte->SetListPrefs(prefs);
    }
    const auto liste = FindStored(StoredRecords(Path("Courant.cpt.rsrc")), "PREF", 1000);
    ASSERT_TRUE(liste.has_value());
    EXPECT_EQ(ByteVector(liste->data.begin() + 10, liste->data.begin() + 12), (ByteVector{0, 2}));
    QLRCompteListPrefs prefs;
    // A fresh account, opened for this one call, has nothing in memory from the first, so the 2 it
    // returns was read from the file.
    Existing("Courant.cpt")->GetListPrefs(prefs);
    EXPECT_EQ(prefs.soldesMode, 2);
}

// Unlike the list preferences, these four settings reach the resource file as soon as they are
// set: the records are read back below while the account is still open.
TEST_F(RecordsTest, SettingsReadOnDemandAreNamedAndNotKept) {
    auto compte = New("Courant.cpt");
    QLRComptePalmPrefs palm;
    // A marker value: if the failed read cleared the record or filled it with defaults, the 0x55
    // would be gone.
    palm.enabled = 0x55;
    EXPECT_FALSE(compte->GetPalmPrefs(palm)) << "none yet";
    EXPECT_EQ(palm.enabled, 0x55) << "the caller's record as it was";

    QLRExportComptableInfos export_;
    QLRImportComptableInfos import_;
    QLRComptePointagePrefs internet;
    palm.enabled = 1;
    EXPECT_TRUE(compte->SetExportComptableInfos(export_));
    EXPECT_TRUE(compte->SetImportComptableInfos(import_));
    EXPECT_TRUE(compte->SetInternetPrefs(internet));
    EXPECT_TRUE(compte->SetPalmPrefs(palm));
    const std::vector<StoredRecord> records = StoredRecords(Path("Courant.cpt.rsrc"));
    const struct {
        std::int16_t id;
        const char* name;
        std::size_t size;
    } expected[] = {{902, "Export comptable", 1944}, {903, "Import comptable", 278}, {904, "Internet", 2310},
                    {905, "PalmOS", 270}};
    for (const auto& e : expected) {
        const auto record = FindStored(records, "PREF", e.id);
        ASSERT_TRUE(record.has_value()) << e.id;
        EXPECT_EQ(record->name, e.name);
        EXPECT_EQ(record->data.size(), e.size);
    }
    // Read into a new record rather than into palm, which already holds the 1 and would pass the
    // check whatever the call did.
    QLRComptePalmPrefs read;
    EXPECT_TRUE(compte->GetPalmPrefs(read));
    EXPECT_EQ(read.enabled, 1);

    // The export settings carry the account's name in their bank account, from its 17th byte.
    ASSERT_TRUE(compte->GetExportComptableInfos(export_));
    // The bank account is looked at as raw bytes. At offset 16 stands a Pascal string, a length
    // byte of 7 followed by "Courant". The settings were stored as constructed, so the name was
    // filled in by the account, without the file's .cpt extension.
    const auto* bank = reinterpret_cast<const unsigned char*>(&export_.compteBanque);
    EXPECT_EQ(testing_pstring::Bytes(bank + 16), "Courant");
}

// ---- The group's lists and the default payment modes ----------------------------------------------

class GroupLinkTest : public AccountTest {
protected:
    // Points the application's data folder at the test's temporary folder and writes two default
    // mode files there, so that attaching an account imports known lines. Each line is a name, a
    // tab, a type number and a carriage return; the names inside are Mac Roman, while the file
    // names are UTF-8.
    GroupLinkTest() {
        app.dataKind = 5;
        app.dataFolder = testing_files::Spec(temp.Path().string());
        // Cheque modes: a card first, then a cheque.
        WriteBytes(Path("Modes ch\xC3\xA8que.txt"), Raw("CB\t2\rCh\x8Fque\t1\rAutre ch\x8Fque\t1\r"));
        WriteBytes(Path("Modes par d\xC3\xA9" "faut.txt"), Raw("Virement\t4\rPr\x8El\x8Fvement\t0\r"));
    }

    // Names of a set's records, in its order.
    static std::vector<std::string> Names(CPResourceSet* set) {
        // Positions in a set count from 1 up to and including CountResources, so the usual loop
        // from 0 would ask for an entry that is not there and miss the last.
        std::vector<std::string> names;
        for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            names.push_back(testing_pstring::Bytes(set->GetNameAt(i, name)));
        }
        return names;
    }

    template <typename T>
    static void AddNamed(CPResourceSet_T<T>& set, std::int16_t id, const std::string& name, T record = T()) {
        // The converted name is held in a local so that the pointer passed to Add stays valid for
        // the length of the call.
        CPPString text = testing_pstring::P(name);
        set.Add(id, text.GetPtr(), record);
    }
};

// The file lists CB (type 2), then Chèque and Autre chèque (both type 1). The new cheque book goes
// to the first type 1 line of the file, not to the first in the sorted names, which would be Autre
// chèque.
TEST_F(GroupLinkTest, ANewChequeAccountGetsItsModesAndAChequeBookForItsFirstChequeMode) {
    auto compte = New("Courant.cpt");
    EXPECT_EQ(Names(compte->GetModesSet()), (std::vector<std::string>{"Autre ch\x8Fque", "CB", "Ch\x8Fque"}))
        << "sorted by name";
    ASSERT_EQ(compte->GetChequiersSet()->CountResources(), 1);
    const std::int16_t book = compte->GetChequiersSet()->GetIDAt(1, true);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(compte->GetChequiersSet()->GetName(book, name)), "Ch\x8Equier");
    // "Chèque" came first in the file, so it has the lower id and comes first in the set's order.
    const std::int16_t cheque = compte->GetModesSet()->GetIDByName(testing_pstring::P("Ch\x8Fque"));
    const std::int16_t other = compte->GetModesSet()->GetIDByName(testing_pstring::P("Autre ch\x8Fque"));
    Mode mode;
    compte->GetModesSet()->Get(cheque, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, book);
    EXPECT_EQ(mode.askForChequier, 0);
    // Autre chèque has the same type as Chèque but keeps a chequierID of 0: one book is made, and
    // it is tied to one mode.
    compte->GetModesSet()->Get(other, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, 0);
}

// The type has to be set between opening and attaching, since AttachToGroup picks the mode file by
// the account's type. Type 4 takes the second file, whose lines have types 4 and 0, and no cheque
// book appears.
TEST_F(GroupLinkTest, OtherTypesTakeTheirOwnFileAndNoChequeBook) {
    auto compte = Make("Epargne.cpt");
    compte->Open(true, true, false);  // as the copy maker does: no link yet
    EXPECT_EQ(compte->GetModesSet()->CountResources(), 0);
    compte->SetType(4);
    compte->AttachToGroup(true);
    EXPECT_EQ(Names(compte->GetModesSet()), (std::vector<std::string>{"Pr\x8El\x8Fvement", "Virement"}));
    EXPECT_EQ(compte->GetChequiersSet()->CountResources(), 0);

    // No file of the type: nothing to import.
    auto caisse = Make("Caisse.cpt");
    // Neither file written by the fixture serves type 5. Attaching must then leave the modes empty
    // rather than fail or fall back on another type's file.
    caisse->Open(true, true, false);
    caisse->SetType(5);
    caisse->AttachToGroup(true);
    EXPECT_EQ(caisse->GetModesSet()->CountResources(), 0);
}

// The account owns a "Loyer" under id 5 and the group has one under id 1 with another kind. The
// merge goes by name, so the account ends with one "Loyer", its own, and gains "Salaire".
TEST_F(GroupLinkTest, TheGroupsListsJoinByNameAndItsAddressBecomesTheAccounts) {
    AddNamed(group.categories, 1, "Loyer", Categorie(Categorie::kExpense));
    AddNamed(group.categories, 2, "Salaire", Categorie(Categorie::kIncome));
    TauxTVA normal;
    normal.taux = 20.0;
    AddNamed(group.tauxTVA, 1, "Normal", normal);
    AddNamed(group.tiers, 1, "Dupont", UserTiers());
    AddNamed(group.modes, 1, "Ignor\x8E", Mode());
    QLRUserAddress address;
    testing_pstring::P("Quillora SARL").CopyTo(address.company);
    group.SetUserAddress(address);

    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0));
    {
        auto compte = Make("Courant.cpt");
        compte->Open(false, true, true);
        Categorie own(Categorie::kSavings);
        // A target amount the group's "Loyer" does not have, so that an overwritten record would
        // show.
        own.objectif = 99.0;
        CPPString name = testing_pstring::P("Loyer");
        compte->GetCategoriesSet()->Add(5, name.GetPtr(), &own, sizeof own);

        // Not listed by the group, not new: nothing happens.
        compte->AttachToGroup(false);
        EXPECT_EQ(compte->GetCategoriesSet()->CountResources(), 1);

        group.listed.push_back(compte.get());
        CompteRecorder recorder(*compte);
        compte->AttachToGroup(false);
        // By name Loyer would come before Salaire. The order is reversed because the income kind
        // sorts ahead of the savings kind that the account's own Loyer kept.
        EXPECT_EQ(Names(compte->GetCategoriesSet()), (std::vector<std::string>{"Salaire", "Loyer"}))
            << "merged, then sorted by kind";
        compte->GetCategoriesSet()->Get(5, &own, sizeof own);
        EXPECT_EQ(own.objectif, 99.0) << "an existing name keeps its record";
        EXPECT_EQ(Names(compte->GetTauxTVASet()), (std::vector<std::string>{"Normal"}));
        EXPECT_EQ(Names(compte->GetTiersSet()), (std::vector<std::string>{"Dupont"}));
        EXPECT_EQ(compte->GetModesSet()->CountResources(), 0) << "the group's modes are not taken";
        QLRUserAddress taken;
        compte->GetAddress(taken);
        EXPECT_EQ(testing_pstring::Bytes(taken.company), "Quillora SARL");
        EXPECT_EQ(recorder.Numbers().back(), qlr_compte_message::kAddressSet);
        // The group holds a bare pointer to the account, which the closing brace destroys; the
        // list is emptied first so that the pointer does not outlive it.
        group.listed.clear();
    }
}

// Imports the mode files installed with the program instead of the fixture's two, and checks that
// each is found and that its lines give plausible records.
TEST_F(GroupLinkTest, TheShippedDefaultModesReadAsModes) {
    app.dataFolder = testing_files::Spec(std::string(QLR_INSTALLED_DATA_DIR) + "/Mod\xC3\xA8les/Modes");
    auto compte = Make("Courant.cpt");
    compte->Open(true, true, false);
    QLRModeDataStructure descriptor(compte->GetModesSet(), compte->GetChequiersSet());
    // File names come from string list 422, by entry number. The set starts empty and all five
    // files go into it, so the loop below checks their modes together.
    for (std::int16_t entry : {5, 7, 8, 9, 10}) {
        const CPPString name = CPPString::FromStringList(422, entry);
        SCOPED_TRACE(testing_pstring::Bytes(name.GetPtr()));
        ASSERT_TRUE(compte->ImportDefaultList(5, name, *compte->GetModesSet(), descriptor));
    }
    bool cheque = false;
    for (std::int32_t i = 1; i <= compte->GetModesSet()->CountResources(); ++i) {
        Mode mode;
        Str255 name;
        const std::int16_t id = compte->GetModesSet()->GetIDAt(i, true);
        compte->GetModesSet()->Get(id, &mode, sizeof mode);
        compte->GetModesSet()->GetName(id, name);
        EXPECT_LE(mode.type, 5) << testing_pstring::Bytes(name);
        // One match is enough, and it must have both the name and type 1: a file read with its
        // columns confused, or its name converted wrongly, would leave cheque false.
        cheque = cheque || (mode.type == 1 && testing_pstring::Bytes(name) == "Ch\x8Fque");
    }
    EXPECT_TRUE(cheque);
}

// Copies three sets of raw records from one account to another and reads them back under the ids
// they had in the source: 3, 4 and 5.
TEST_F(GroupLinkTest, TheShellsSetsCopyWholeIntoAnotherAccount) {
    auto source = New("Courant.cpt");
    auto target = New("Copie.cpt");
    // Each record is filled with its own byte value, 0x42 or 0x17, and has its own length, so a
    // copy that mixed up two sets would not compare equal.
    const ByteVector window(16, 0x42);
    const ByteVector page(100, 0x17);
    const ByteVector note = Raw("Une note");
    CPPString name = testing_pstring::P("Fen\x90tre");
    source->GetWindowPosSet()->Add(3, name.GetPtr(), window.data(), 16);
    name = testing_pstring::P("Page");
    source->GetPageSetupSet()->Add(4, name.GetPtr(), page.data(), 100);
    name = testing_pstring::P("Note");
    source->GetSmallNotesTextSet()->Add(5, name.GetPtr(), note.data(), static_cast<std::uint32_t>(note.size()));
    for (auto [from, to] : {std::pair{source->GetWindowPosSet(), target->GetWindowPosSet()},
                            std::pair{source->GetPageSetupSet(), target->GetPageSetupSet()},
                            std::pair{source->GetSmallNotesTextSet(), target->GetSmallNotesTextSet()}})
        EXPECT_TRUE(from->CopyAllTo(*to, false));
    ByteVector read(100);
    target->GetPageSetupSet()->Get(4, read.data(), 100);
    EXPECT_EQ(read, page);
    // The buffer is cut to 16 bytes and cleared first, so nothing left from the page record can
    // make the window comparison pass.
    read.assign(16, 0);
    target->GetWindowPosSet()->Get(3, read.data(), 16);
    EXPECT_EQ(read, window);
    EXPECT_EQ(target->GetSmallNotesTextSet()->GetResourceSize(5), note.size());
}

}  // namespace
