// The company group file: what a new group writes, how an existing one is read, converted and
// checked, its password, its side files, and what comes back after closing. Files are built byte
// by byte from the layouts of the data part.

#include "tests/documents/group/GroupFileTesting.h"

#include "framework/foundation/io/Scrambler.h"
#include "tests/testing/FileHeldElsewhere.h"
#include "tests/testing/ResourceFileTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_preferences_test {

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

// A no-break space in UTF-8, the one French typography puts before the colon; the prompts below
// are compared byte for byte, so a plain space would not match.
const std::string kNbsp = "\xC2\xA0";
// The leading "1 " belongs to what Failure reports, not to the sentence a user sees: the container
// test further down expects the version text without it. These two strings are in Mac Roman, where
// 0x8F is è, while the question below is in UTF-8, where é takes the two bytes C3 A9. Mixing the
// encodings makes a comparison fail even though the texts read alike.
const std::string kDamaged = "1 Probl\x8Fme de lecture du groupe de comptes Pro !";
const std::string kBadVersion = "1 Impossible d'ouvrir cette version de fichier !";
const std::string kRepairQuestion = "Le groupe de comptes Pro est endommag\xC3\xA9, le r\xC3\xA9parer ?";

// Compares the data part as a whole with a default header whose byte 38 is 1, so a single stray
// byte fails. The resource part is then listed through a second opening of its file while the
// group is still open, which shows that the added records are written at opening and do not wait
// for the closing.
TEST_F(GroupFileTest, ANewGroupIsTheDefaultHeaderItsDefaultRecordsAndTheLastGroup) {
    auto group = Open("Pro.soc", true);
    EXPECT_EQ(ReadBytes(Path("Pro.soc")), HeaderBlock({{38, {1}}})) << "reload 1: a new group";
    // Its resource part holds what the opening adds: the euro as main currency, the system's
    // address book and the training-expense category.
    std::int16_t error = 0;
    auto resources = platform::ResourceFile::Open(Path("Pro.soc.rsrc"), 1, error);
    ASSERT_NE(resources, nullptr);
    std::vector<std::string> records;
    // Types and resources are both numbered from 1 up to and including their count. The listing
    // follows the file's own order, and the expected vector depends on that order as well as on
    // the ids and names.
    for (int n = 1; n <= resources->CountTypes(); ++n) {
        const std::uint32_t type = resources->GetIndType(n);
        for (int k = 1; k <= resources->CountResources(type); ++k) {
            const platform::ResourceInfo& info = resources->GetInfo(type, k);
            // A type is four characters packed into 32 bits, the first in the highest byte, so
            // shifts of 24, 16, 8 and 0 spell it out: 'DEVI', then its id and name, gives "DEVI 1
            // EUR".
            records.push_back(std::string{static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                                          static_cast<char>(type >> 8), static_cast<char>(type)} +
                              " " + std::to_string(info.id) + " " + info.name);
        }
    }
    EXPECT_EQ(records, (std::vector<std::string>{"DEVI 1 EUR", "EXTL 128 Carnet d'adresses",
                                                 "CATE 128 Formation continue"}));
    resources.reset();
    EXPECT_EQ(LastGroup(), Path("Pro.soc"));
    EXPECT_EQ(GetGroupFileType(Spec("Pro.soc")), FourCC("SOC3"));
    EXPECT_EQ(group->CountFactures(), 0u);
    Str255 name;
    group->GetFileName(name);
    EXPECT_EQ(Bytes(name), "Pro.soc") << "with its extension";
}

TEST_F(GroupFileTest, AGroupOpenedToReceiveACopyIsNotTheLastGroup) {
    auto group = Make("Copie.soc");
    // Calls Open directly on a group that Make has only built, because the flags differ from those
    // of an ordinary opening. The last group must stay empty, yet the file still gets its full
    // header.
    group->Open(true, true, false, false, false);
    EXPECT_EQ(LastGroup(), "");
    EXPECT_EQ(ReadBytes(Path("Copie.soc")).size(), kHeader);
}

TEST_F(GroupFileTest, ACopyReplacesTheFileThereAndIsNotTheLastGroup) {
    auto group = Open("Pro.soc", true);
    // The file being replaced is longer than a header, 5000 bytes against 2048. Comparing the
    // whole content afterwards therefore also proves that no tail of the old file survives the
    // copy.
    WriteBytes(Path("Copie.soc"), ByteVector(5000, 0x44));
    EXPECT_EQ(Failure([&] { group->SaveCopyTo(Spec("Copie.soc"), nullptr, 0, 0); }), "no exception");
    EXPECT_EQ(ReadBytes(Path("Copie.soc")), HeaderBlock({{38, {1}}})) << "a new group, closed, to be reloaded";
    EXPECT_EQ(LastGroup(), Path("Pro.soc")) << "the copy is not the last group";
    EXPECT_EQ(group->CountFactures(), 0u);
}

TEST_F(GroupFileTest, RecordsOrdersAndFixedRecordsComeBackAfterClosing) {
    {
        // The inner block matters: the group is closed when it goes out of scope, and closing
        // writes the header and the orders. Reading it back while this object lived would not test
        // what the file holds.
        auto group = Open("Pro.soc", true);
        auto& devises = static_cast<QLRUserDevisesSet&>(*group->GetDevisesSet());
        // A new group has the euro as its main currency.
        ASSERT_TRUE(devises.Exists(1));
        Devise dollar;
        dollar.taux = 1.0;
        devises.Add(2, P("USD"), dollar);
        // Both arguments are positions, not ids. The euro (id 1) is first and the dollar (id 2)
        // second; moving position 2 to position 1 gives the order 2, 1, which is what GetIDAt(1,
        // true) must return after reopening.
        devises.MoveInIndex(2, 1);
        auto& tiers = static_cast<QLRUserTiersSet&>(*group->GetTiersSet());
        UserTiers dupont;
        preference_testing::SetText(dupont.nom, "Dupont");
        tiers.Add(7, P("Dupont"), dupont);
        group->GetComptesSet()->Add(3, P("Courant"), nullptr, 0);
        QLRUserBackupPrefs backup;
        backup.delay = 12;
        group->SetBackupPrefs(backup);
        group->SetDecimales(3);
    }
    // Precondition for the rest: with no side file beside the group, the third party read back
    // below can only come from the group's own resource file.
    ASSERT_FALSE(std::filesystem::exists(Path("Tiers.rsrc")));
    auto group = Open("Pro.soc");
    CPResourceSet& devises = *group->GetDevisesSet();
    ASSERT_EQ(devises.CountResources(), 2);
    EXPECT_EQ(devises.GetIDAt(1, true), 2) << "the user's order";
    Str255 name;
    EXPECT_EQ(Bytes(devises.GetName(1, name)), "EUR");
    auto& tiers = static_cast<QLRUserTiersSet&>(*group->GetTiersSet());
    UserTiers dupont;
    tiers.Get(7, dupont);
    EXPECT_EQ(Bytes(dupont.nom), "Dupont");
    EXPECT_TRUE(group->GetComptesSet()->Exists(3));
    QLRUserBackupPrefs backup;
    group->GetBackupPrefs(backup);
    EXPECT_EQ(backup.delay, 12u);
    EXPECT_EQ(group->GetDecimales(), 3) << "the header was written at closing";
    // Nothing in this test adds a dialog position, so the record comes from the group itself.
    EXPECT_TRUE(group->GetDialogPosSet()->Exists(2012)) << "the dialog positions too";
    // Each order record is named with its set's title.
    Str255 order;
    // Ids in the order set stand for lists: 1005 is the order of the currencies and 1000 that of
    // the accounts. The names come from the sets' titles, so changing a title changes what is
    // stored here.
    EXPECT_EQ(Bytes(group->GetResIndexesSet()->GetName(1005, order)), "Devises");
    EXPECT_EQ(Bytes(group->GetResIndexesSet()->GetName(1000, order)), "Comptes");
}

// Closing writes the header, the fixed records and the orders as one step: one update of the
// resource file, whose crash leaves them all old or all new.
TEST_F(GroupFileTest, ClosingWritesItsRecordsInOneUpdate) {
    const std::string resources = Path("Pro.soc") + ".rsrc";
    auto group = Open("Pro.soc", true);
    QLRUserBackupPrefs backup;
    backup.delay = 12;
    group->SetBackupPrefs(backup);
    // Moving position 1 to position 1 calls the reordering without changing which currency comes
    // first.
    group->GetDevisesSet()->MoveInIndex(1, 1);
    // Counted after the changes and just before the closing, so maps written by the opening or by
    // the setters are not charged to the closing. Separate updates for the header, fixed records
    // and orders could each add a map and exceed the limit of one.
    const std::size_t before = testing_resource_file::CountMaps(resources);
    group.reset();
    // At most one map more: a record rewritten at its size writes no map, and a new map may take
    // the place of an old one.
    EXPECT_LE(testing_resource_file::CountMaps(resources), before + 1);
    group = Open("Pro.soc");
    group->GetBackupPrefs(backup);
    EXPECT_EQ(backup.delay, 12u);
}

// Every set keeps its records; every list the user orders or arranges as a tree keeps its order
// too, one order each: every other one of them has its second record moved first.
TEST_F(GroupFileTest, EverySetKeepsItsRecordsAndOrderInTheGroupFile) {
    // One set and whether the user can order it. The flag decides who takes part in the
    // alternation below, so a wrong flag shifts the expected order of the sets that follow it.
    struct Entry {
        CPResourceSet* set;
        bool ordered;
    };
    // A function and not a stored list, since the pointers belong to one group and must be fetched
    // again from the reopened one. Both passes rely on the same sequence: the alternation is
    // recomputed from the position in this list, so entries may be added but the two passes must
    // keep sharing it.
    auto setsOf = [](QLR3UserPreferences& group) {
        return std::vector<Entry>{
            {group.GetResIndexesSet(), false},     {group.GetPreferencesSet(), false},
            {group.GetComptesSet(), true},         {group.GetComptesEventsSet(), false},
            {group.GetDevisesSet(), true},         {group.GetCategoriesSet(), true},
            {group.GetAffectationsSet(), true},    {group.GetModesSet(), true},
            {group.GetPostesSet(), true},          {group.GetPostesExtraSet(), false},
            {group.GetFiltersSet(), false},        {group.GetFiltersSetsSet(), true},
            {group.GetDicoSet(), true},            {group.GetOpSelectionsSet(), true},
            {group.GetFacturesSelSet(), true},     {group.GetColumnsSet(), false},
            {group.GetListColumnsSet(), false},    {group.GetFacturesColumnsSet(), false},
            {group.GetTauxTVASet(), true},         {group.GetDeclarationsTVASet(), true},
            {group.GetAffairesSet(), true},        {group.GetImmobilisationsSet(), true},
            {group.GetFamiliesSet(), true},        {group.GetExternLinksSet(), false},
            {group.GetExternIDSet(), false},       {group.GetTiersSet(), true},
            {group.GetArticlesSet(), true},        {group.GetModuleDisplayPrefsSet(), false},
            {group.GetTablePrefsSet(), false},     {group.GetWindowPosSet(), false},
            {group.GetDialogPosSet(), false},      {group.GetPageSetupSet(), false},
            {group.GetSmallNotesTextSet(), false}, {group.GetSmallNotesStyleSet(), false},
            {group.GetSmallNotesInfosSet(), false}};
    };
    auto codeOf = [](CPResourceSet* set) {
        const OSType type = set->GetResourceType();
        return std::string{static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                           static_cast<char>(type >> 8), static_cast<char>(type)};
    };
    // Shared zero content for every record. It must be at least as long as the largest fixed size
    // in the list, since Add is given that size as its length; a third party already takes 1596 of
    // the 2000 bytes.
    const std::vector<std::uint8_t> bytes(2000, 0);
    {
        auto group = Open("Pro.soc", true);
        // Flips for ordered sets only, because the others leave the loop before the flip. Accounts
        // are moved, currencies not, categories moved, allocations not, payment modes moved, and
        // so on.
        bool move = true;
        for (const Entry& e : setsOf(*group)) {
            // The order set's records are orders: 2 zero bytes are an empty one.
            const std::uint32_t size = e.set->GetFixedDataSize() != 0       ? e.set->GetFixedDataSize()
                                       : e.set == group->GetResIndexesSet() ? 2
                                                                            : 24;
            // Ids the order records do not use.
            e.set->Add(77, P("Premier"), bytes.data(), size);
            e.set->Add(78, P("Second"), bytes.data(), size);
            if (!e.ordered)
                continue;
            // Checks the flag in the table against the set itself, before asking for a move. An
            // ordered set that cannot be moved stops the test here, with its type code in the
            // message.
            ASSERT_TRUE(e.set->CanMoveInIndex()) << codeOf(e.set);
            if (move)
                e.set->MoveInIndex(e.set->IndexOf(78), e.set->IndexOf(77));
            move = !move;
        }
    }
    auto group = Open("Pro.soc");
    // Restarts at the same value as in the writing pass and flips under the same condition, which
    // keeps it in step with the moves made there.
    bool moved = true;
    for (const Entry& e : setsOf(*group)) {
        Str255 name;
        EXPECT_TRUE(e.set->Exists(77) && e.set->Exists(78)) << codeOf(e.set);
        EXPECT_EQ(Bytes(e.set->GetName(77, name)), "Premier") << codeOf(e.set);
        if (!e.ordered)
            continue;
        // The payment modes are sorted by name at every opening.
        const bool sorted = e.set == group->GetModesSet();
        // The expectation is an equality of two truths: "Second" precedes "Premier" exactly when
        // it was moved. Payment modes are the fifth ordered set, so they were moved, but sorting
        // by name puts "Premier" back in front and the expected answer becomes false.
        EXPECT_EQ(e.set->IndexOf(78) < e.set->IndexOf(77), moved && !sorted) << codeOf(e.set);
        moved = !moved;
    }
}

// Each set: its type, record size (0 for any size), title and new-record name.
TEST_F(GroupFileTest, EachSetHasItsTypeSizeAndTitles) {
    auto group = Open("Pro.soc", true);
    struct Case {
        CPResourceSet* set;
        OSType type;
        std::uint32_t size;
        std::string title;
        std::string newName;
    };
    const std::string kUnnamed = "Sans-nom";
    const std::string kResources = "Ressources";
    // Titles and names are in Mac Roman, with 0x8E for é. One literal is split after \x8E because
    // the next letter, c, is also a hexadecimal digit and would be swallowed by the escape. Note
    // the codes that mislead: 'TIER' is the dictionary, while the third parties are 'CLFO'. Sizes
    // given as numbers are fixed by the file format; those given with sizeof follow the structure.
    const Case cases[] = {
        {group->GetResIndexesSet(), FourCC("HIER"), 0, kResources, kUnnamed},
        {group->GetPreferencesSet(), FourCC("PREF"), 0, kResources, kUnnamed},
        {group->GetColorsSet(), FourCC("COLO"), 6, "Couleurs", kUnnamed},
        {group->GetComptesSet(), FourCC("CPTE"), 456, "Comptes", "Nouveau compte"},
        {group->GetComptesEventsSet(), FourCC("CEVT"), 0, kResources, kUnnamed},
        {group->GetDevisesSet(), FourCC("DEVI"), 54, "Devises", "Nouvelle devise"},
        {group->GetCategoriesSet(), FourCC("CATE"), 40, "Cat\x8Egories", "Nouvelle cat\x8Egorie"},
        {group->GetAffectationsSet(), FourCC("AFFE"), 10, "Affectations", "Nouvelle affectation"},
        {group->GetModesSet(), FourCC("MODE"), 98, "Modes", "Nouveau mode"},
        {group->GetPostesSet(), FourCC("PBDG"), 0, "Postes", "Nouveau poste"},
        {group->GetPostesExtraSet(), FourCC("PBDX"), 0, kResources, kUnnamed},
        {group->GetFiltersSet(), FourCC("FLTR"), 564, "Filtre", "Nouveau filtre"},
        {group->GetFiltersSetsSet(), FourCC("FLTS"), 0, "Feuilles de filtres", "Nouvelle feuille de filtres"},
        {group->GetDicoSet(), FourCC("TIER"), 1, "Dictionnaire", "Nouveau mot"},
        {group->GetOpSelectionsSet(), FourCC("SEL "), 564, "S\x8Election", "Nouvelle s\x8Election"},
        {group->GetFacturesSelSet(), FourCC("FSEL"), 0, "S\x8Election", "Nouvelle s\x8Election"},
        {group->GetColumnsSet(), FourCC("UCOL"), 0, "Pr\x8Esentations", kUnnamed},
        {group->GetListColumnsSet(), FourCC("LCOL"), 0, "Pr\x8Esentations (groupe de comptes)", kUnnamed},
        {group->GetFacturesColumnsSet(), FourCC("FCOL"), 0, "Pr\x8Esentations", kUnnamed},
        {group->GetTauxTVASet(), FourCC("TVA "), 30, "Taux de TVA", "Nouveau taux de TVA"},
        {group->GetDeclarationsTVASet(), FourCC("DTVA"), 206, "Declaration de TVA", "Nouvelle d\x8E" "claration de TVA"},
        {group->GetAffairesSet(), FourCC("AFFA"), 10, "Affaires", "Nouvelle affaire"},
        {group->GetImmobilisationsSet(), FourCC("IMMO"), 44, "Immobilisations", "Nouvelle immobilisation"},
        {group->GetFamiliesSet(), FourCC("FCAT"), 18, "Familles", "Nouvelle famille"},
        {group->GetExternLinksSet(), FourCC("EXTL"), 1548, "R\x8Epertoires", "Nouveau r\x8Epertoire"},
        {group->GetExternIDSet(), FourCC("EXID"), 256, kResources, kUnnamed},
        {group->GetTiersSet(), FourCC("CLFO"), 1596, "Tiers", "Nouveau tiers"},
        {group->GetArticlesSet(), FourCC("ARTI"), 80, "Articles", "Nouvel article"},
        {group->GetModuleDisplayPrefsSet(), FourCC("MODD"), sizeof(QLRModuleDisplayPrefs), kResources, kUnnamed},
        {group->GetTablePrefsSet(), FourCC("CALC"), sizeof(CPTableDisplayInfos), kResources, kUnnamed},
        {group->GetWindowPosSet(), FourCC("WPOS"), 16, kResources, kUnnamed},
        {group->GetDialogPosSet(), FourCC("DPOS"), 4, kResources, kUnnamed},
        {group->GetPageSetupSet(), FourCC("FMTX"), 0, kResources, kUnnamed},
        {group->GetSmallNotesTextSet(), FourCC("NotT"), 0, kResources, kUnnamed},
        {group->GetSmallNotesStyleSet(), FourCC("NotS"), 0, kResources, kUnnamed},
        {group->GetSmallNotesInfosSet(), FourCC("NotI"), sizeof(QLRSmallNoteInfos), kResources, kUnnamed},
    };
    for (const Case& c : cases) {
        // Stops at a missing set, since every check after it goes through the pointer. The type is
        // printed as a number, because OSType is an integer.
        ASSERT_NE(c.set, nullptr) << c.type;
        EXPECT_EQ(c.set->GetResourceType(), c.type) << c.type;
        EXPECT_EQ(c.set->GetFixedDataSize(), c.size) << c.type;
        Str255 text;
        EXPECT_EQ(Bytes(c.set->GetTypeName(text)), c.title) << c.type;
        EXPECT_EQ(Bytes(c.set->GetDefaultName(text)), c.newName) << c.type;
    }
    Str255 text;
    EXPECT_EQ(Bytes(group->GetFiltersSetsSet()->GetUndefinedName(text)), "Feuille de base");
    // Orders and preferences may share a name between records; categories stand for the lists in
    // which a name must be unique.
    EXPECT_FALSE(group->GetResIndexesSet()->WantsUniqueNames());
    EXPECT_FALSE(group->GetPreferencesSet()->WantsUniqueNames());
    EXPECT_TRUE(group->GetCategoriesSet()->WantsUniqueNames());
}

// The two selection sets have the same title, "Sélection", and the records here use the same ids
// and names in both, so only the type and the order record tell them apart. Moving one list and
// not the other would expose an order stored under a shared id: both lists would come back in the
// same order.
TEST_F(GroupFileTest, OperationAndInvoiceSelectionsKeepTheirOrdersApart) {
    const std::uint8_t mask[] = {1, 2, 3};
    {
        auto group = Open("Pro.soc", true);
        // The operations' selections are masks; the invoices' keep their stored bytes.
        auto* selections = dynamic_cast<QLRSortableMaskSet*>(group->GetOpSelectionsSet());
        ASSERT_NE(selections, nullptr);
        const QLRSelectionMask none{};
        selections->Add(1, P("Un"), none);
        selections->Add(2, P("Deux"), none);
        group->GetFacturesSelSet()->Add(1, P("Un"), mask, sizeof mask);
        group->GetFacturesSelSet()->Add(2, P("Deux"), mask, sizeof mask);
        group->GetOpSelectionsSet()->MoveInIndex(2, 1);
    }
    auto group = Open("Pro.soc");
    EXPECT_EQ(group->GetOpSelectionsSet()->GetIDAt(1, true), 2);
    EXPECT_EQ(group->GetFacturesSelSet()->GetIDAt(1, true), 1);
    std::uint8_t read[3] = {};
    // The third byte is enough to show that the three came back in place: the buffer starts at
    // zero, so a short or failed read would leave 0 instead of 3.
    group->GetFacturesSelSet()->Get(2, read, sizeof read);
    EXPECT_EQ(read[2], 3) << "kept as stored";
}

// ---- The header ---------------------------------------------------------------------------------

TEST_F(GroupFileTest, AHeaderIsReadInEitherByteOrderToldByItsMarker) {
    // Big-endian with 0 decimals: its decimals do not tell the byte order.
    MakeFile("Big.soc", HeaderBlock({{306, BE16(0)}, {26, BE32(0)}}));
    // Zero reads the same in either byte order, so a reader that judged the order from the
    // decimals could not decide; the marker has to.
    EXPECT_EQ(Open("Big.soc")->GetDecimales(), 0);

    // This host's own form, as an older version wrote it: read as it is.
    QLRProUserPrefs native;
    native.decimales = 3;
    native.toolBarPos = Point{40, 12};
    // The structure is copied raw, in the host's byte order, into a block of full header length;
    // the zero filling matters because a file shorter than its header is refused.
    ByteVector bytes(kHeader, 0);
    std::memcpy(bytes.data(), &native, sizeof native);
    MakeFile("Native.soc", bytes);
    auto group = Open("Native.soc");
    EXPECT_EQ(group->GetDecimales(), 3);
    EXPECT_EQ(group->GetHeader().toolBarPos.v, 40);
    EXPECT_EQ(group->GetHeader().titresQtyDecimals, 5);
    // Closing is what rewrites the header, so the file must not be read before this.
    group.reset();
    // The decimals are a 16-bit number at offset 306, stored big-endian: 3 is written 00 03, which
    // puts the 3 at byte 307. On a little-endian host the file held it at byte 306 before.
    EXPECT_EQ(ReadBytes(Path("Native.soc"))[307], 3) << "written back in storage form";
}

TEST_F(GroupFileTest, DamagedOrUnknownHeadersAreRefusedAndLeftAsFound) {
    struct Case {
        const char* name;
        ByteVector data;
        std::string failure;
    };
    const ByteVector header = HeaderBlock();
    // Each case breaks one thing: the marker at offset 0, the version at offset 18, the length
    // (1218 bytes where a header takes 2048), and the archive size at offset 34, which announces
    // two slots when one follows. The version has its own message; the other three count as
    // damage.
    const Case cases[] = {
        {"neither byte order", Stored(kHeader, {{0, {0x12, 0x34, 0x56, 0x78}}}), kDamaged},
        {"another version", HeaderBlock({{18, {1}}}), kBadVersion},
        {"shorter than its header", ByteVector(header.begin(), header.begin() + 1218), kDamaged},
        {"archive past the end", Join({HeaderBlock({{34, BE32(kSlot * 2)}}), HeaderSlot(1)}), kDamaged},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so a resource file left by the previous case would
        // otherwise be opened with the next case's data.
        std::filesystem::remove(Path("Pro.soc.rsrc"));
        MakeFile("Pro.soc", c.data);
        EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), c.failure) << c.name;
        // Compares every byte after the refusal: a header completed, converted or rewritten before
        // the checks were over would show here.
        EXPECT_EQ(ReadBytes(Path("Pro.soc")), c.data) << c.name << ": nothing written";
    }
}

TEST_F(GroupFileTest, APersonalGroupIsConvertedOnceAndKeepsItsPath) {
    // Its standard preferences at the start of the data part, then data of its own.
    QLRStdUserPrefs personal;
    personal.decimales = 3;
    personal.milliers = 1;
    personal.toolBarPos = Point{50, 60};
    personal.resultDecimals = 2;
    preference_testing::SetText(personal.colors[4].name, "Rouge vif");
    personal.colors[4].color = RGBColor{0xFFFF, 0, 0};
    // Converts the structure in place to big-endian, so it must come after all the fields are set;
    // from here on its members no longer hold usable values on a little-endian host.
    QLRStdUserPrefs::ConvertToStorage(personal, preference_testing::kBigEndian);
    // The 700 bytes after the preferences stand for the personal group's own data. They make the
    // file differ in length from a header, so the size check below shows whether they were cut
    // off.
    ByteVector data(sizeof personal + 700, 0x5A);
    std::memcpy(data.data(), &personal, sizeof personal);
    MakeFile("Famille.grp", data);
    ASSERT_EQ(GetGroupFileType(Spec("Famille.grp")), FourCC("USR3"));
    {
        auto group = Open("Famille.grp");
        EXPECT_EQ(group->GetDecimales(), 3);
        EXPECT_TRUE(group->GetMilliers());
        EXPECT_EQ(group->GetResultDecimals(), 2);
        EXPECT_EQ(group->GetHeader().toolBarPos.h, 60);
        EXPECT_EQ(group->GetHeader().reload, 1);
        RGBColor color;
        Str255 name;
        ASSERT_TRUE(group->GetColor(4, color, name));
        EXPECT_EQ(Bytes(name), "Rouge vif");
        EXPECT_EQ(color.red, 0xFFFF);
        // Read while the group is still open: the conversion replaces the data part during the
        // opening and does not wait for the closing.
        EXPECT_EQ(ReadBytes(Path("Famille.grp")).size(), kHeader) << "the personal group's data went";
    }
    // The file keeps its .grp name but its type changes from 'USR3' to 'SOC3', so the type follows
    // the content and not the extension. This is what stops a second conversion.
    EXPECT_EQ(GetGroupFileType(Spec("Famille.grp")), FourCC("SOC3")) << "told by its header";
    auto again = Open("Famille.grp");  // no question, no conversion
    EXPECT_EQ(again->GetDecimales(), 3);
}

// ---- The password -----------------------------------------------------------------------------------

class GroupPasswordTest : public GroupFileTest {
protected:
    // A group whose password is "Café".
    void MakeLocked(const std::string& name) {
        // The password field starts at offset 50 and holds a scrambled Pascal string: a length
        // byte, then the characters. Copying scrambled[0] + 1 bytes takes both, 5 bytes for the 4
        // characters of "Café", where é is a single Mac Roman byte.
        Str255 scrambled = {0};
        ScrambleString(P("Caf\x8E"), 1, scrambled);
        MakeFile(name, HeaderBlock({{50, ByteVector(scrambled, scrambled + scrambled[0] + 1)}}));
    }

    // The prompt contains the file name, so tests that use it must lock a file called Pro.soc.
    const std::string kPrompt = "Mot de passe pour Pro.soc" + kNbsp + ":";
    const std::string kSecondTry = "Mauvais mot de passe, deuxi\xC3\xA8me essai" + kNbsp + ":";
};

TEST_F(GroupPasswordTest, CapitalsAndMissingAccentsAreAcceptedAndRemembered) {
    MakeLocked("Pro.soc");
    // Answers are queued before the opening, which asks for the password itself and would
    // otherwise find none.
    prompts.ExpectPassword(kPrompt, "cafe");
    auto group = Open("Pro.soc");
    Str255 password;
    ASSERT_TRUE(group->GetPassword(password));
    EXPECT_EQ(Bytes(password), "Caf\x8E");
    // Two passwords are kept apart: the group's own, with its accent, and the one the user
    // actually typed. The first must not be replaced by the looser spelling that was accepted.
    group->GetAcceptedPassword(password);
    EXPECT_EQ(Bytes(password), "cafe");
    EXPECT_TRUE(group->CheckPassword()) << "asked once in the run";
}

TEST_F(GroupPasswordTest, ASecondTryThenAWarningOrACancelStopQuietly) {
    MakeLocked("Pro.soc");
    // The accepted answer is typed in UTF-8, where É is C3 89, and matched against a Mac Roman
    // "Café". It therefore goes through a change of encoding as well as of case.
    prompts.ExpectPassword(kPrompt, "the").ExpectPassword(kSecondTry, "CAF\xC3\x89");
    EXPECT_NE(Open("Pro.soc"), nullptr);

    // The group opened above is a temporary, gone at the end of its statement, so this opening
    // starts again from the first prompt. Two wrong answers bring the alert and then a bare 0, a
    // failure without a message, so that the user is not told twice.
    prompts.ExpectPassword(kPrompt, "the").ExpectPassword(kSecondTry, "lait").ExpectAlert(
        "Mot de passe incorrect !");
    EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), "bare 0");
    // No value stands for a cancelled prompt. It stops at once: no second try and no alert are
    // expected.
    prompts.ExpectPassword(kPrompt, std::nullopt);
    EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), "bare 0");
}

TEST_F(GroupPasswordTest, SettingItRewritesTheHeaderWithNothingLeftOfTheFormerOne) {
    auto group = Open("Pro.soc", true);
    // The order is the point of the test: a long password first, then a short one. The first takes
    // 21 bytes with its length and the second 6, so 15 bytes of the former would remain if only
    // the new string were written.
    group->SetPassword(true, P("un mot de passe long"));
    group->SetPassword(true, P("court"));
    Str255 scrambled = {0};
    ScrambleString(P("court"), 1, scrambled);
    const ByteVector bytes = ReadBytes(Path("Pro.soc"));
    // Bytes 50 to 305 are the whole 256-byte field, not just the part in use. They are read with
    // the group still open, so setting a password writes the header without waiting for the
    // closing.
    EXPECT_EQ(ByteVector(bytes.begin() + 50, bytes.begin() + 306),
              Stored(256, {{0, ByteVector(scrambled, scrambled + scrambled[0] + 1)}}));
    // With false the password is removed and the text given is not used; GetPassword then reports
    // that there is none.
    group->SetPassword(false, P("ignored"));
    Str255 password;
    EXPECT_FALSE(group->GetPassword(password));
}

// ---- Side files ------------------------------------------------------------------------------------

// Each side file in turn is a resource file or bytes that are none: the one that opens holds its
// sets, the other's sets stay in the group file, silently, and their orders stay in the group.
TEST_F(GroupFileTest, ThirdPartiesAndArticlesLiveInTheirSideFilesWhenTheseOpen) {
    // Describes one folder: which side file is a real resource file, which is not, and where each
    // type must therefore be found. Each case has its own folder because the side files have fixed
    // names and are looked for beside the group.
    struct Case {
        std::string folder;
        std::string opens;
        std::string damaged;
        std::vector<OSType> inSideFile;
        std::vector<OSType> inGroupFile;
    };
    const Case cases[] = {
        {"a", "Tiers.rsrc", "Articles.rsrc", {FourCC("CLFO"), FourCC("EXID")}, {FourCC("ARTI")}},
        {"b", "Articles.rsrc", "Tiers.rsrc", {FourCC("ARTI")}, {FourCC("CLFO"), FourCC("EXID")}},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directory(Path(c.folder));
        const std::string group = c.folder + "/Pro.soc";
        ASSERT_EQ(platform::ResourceFile::Create(Path(c.folder + "/" + c.opens)), 0);
        WriteBytes(Path(c.folder + "/" + c.damaged), ByteVector(40, 0x33));
        {
            // Closed at the end of this block, before the files are inspected, so that everything
            // the group writes late is on disk.
            auto opened = Open(group, true);
            UserTiers dupont;
            static_cast<QLRUserTiersSet&>(*opened->GetTiersSet()).Add(7, P("Dupont"), dupont);
            QLRExternID person;
            static_cast<QLRExternIDResourceSet&>(*opened->GetExternIDSet()).Add(3, P("Dupont"), person);
            Article article;
            static_cast<QLRUserArticlesSet&>(*opened->GetArticlesSet()).Add(5, P("Vis"), article);
        }
        std::int16_t error = 0;
        auto side = platform::ResourceFile::Open(Path(c.folder + "/" + c.opens), 1, error);
        ASSERT_NE(side, nullptr) << c.opens;
        auto own = platform::ResourceFile::Open(Path(group + ".rsrc"), 1, error);
        ASSERT_NE(own, nullptr) << c.opens;
        // Each set received a single record, hence a count of 1 where it lives. In the group file
        // a count of zero or below passes, so a type that is absent altogether is accepted.
        for (const OSType type : c.inSideFile) {
            EXPECT_EQ(side->CountResources(type), 1) << c.opens << " " << type;
            EXPECT_LE(own->CountResources(type), 0) << c.opens << " " << type << ": not in the group file";
        }
        for (const OSType type : c.inGroupFile)
            EXPECT_EQ(own->CountResources(type), 1) << c.damaged << " " << type << ": not used";
        // The order records of both lists must be in the group file even when the records
        // themselves are in a side file; -1 is the answer for a resource that is not found.
        for (const std::int16_t order : {qlr_user_order::kTiers, qlr_user_order::kArticles})
            EXPECT_NE(own->FindResource(FourCC("HIER"), order), -1) << c.opens << ": order " << order;
        EXPECT_EQ(ReadBytes(Path(c.folder + "/" + c.damaged)), ByteVector(40, 0x33)) << c.damaged << ": left alone";
    }
}

// ---- Checking the invoices -----------------------------------------------------------------------

TEST_F(GroupFileTest, AnEndSlotCutsTheFileThere) {
    // The archive lies between the header and the first invoice, and its size is stored at offset
    // 34. After it come invoice A, the end slot (kind 7) and invoice B. The file is cut where the
    // end slot begins, so header, archive and A remain and B goes with the end slot, although B is
    // well formed.
    const ByteVector archive(kSlot, 0x77);
    MakeFile("Pro.soc", Join({HeaderBlock({{26, BE32(1)}, {34, BE32(kSlot)}}), archive, HeaderSlot(1, "A"),
                              PartSlot(7, 0, 0), HeaderSlot(2, "B")}));
    auto group = Open("Pro.soc");
    EXPECT_EQ(ReadBytes(Path("Pro.soc")).size(), kHeader + 2 * kSlot) << "2048 + archive + the slot's position";
    EXPECT_EQ(group->CountFactures(), 1u);
    FactureHeader header;
    std::uint32_t position = 0;
    // Positions are offsets from the start of the file: A is the first invoice but starts one slot
    // after the header. NextFacture then finds nothing, since B was cut off.
    ASSERT_TRUE(group->FirstFacture(header, position));
    EXPECT_EQ(position, kHeader + kSlot) << "positions count the archive";
    EXPECT_FALSE(group->NextFacture(header, position));
}

TEST_F(GroupFileTest, InvoiceCountsAreCheckedAtOpening) {
    // Four slots, of which two are counted: A and C. The part is not an invoice, and B, the header
    // built with an extra 1, is left out too.
    const ByteVector slots = Join({HeaderSlot(1, "A"), PartSlot(3, 2, 1), HeaderSlot(3, "B", 1), HeaderSlot(4, "C")});
    struct Case {
        const char* name;
        std::uint32_t stored;
        int answer;  // 0: no question
        std::string failure;
    };
    // The stored count is compared with the 2 found. 0 and 0xFFFF, which is -1 when read as a
    // signed 16-bit number, are replaced without a question; 5 is a plausible count that is wrong,
    // so the user is asked. Answer 1 repairs and 2 gives up with a bare 0.
    const Case cases[] = {
        {"right", 2, 0, "no exception"},
        {"none stored: replaced silently", 0, 0, "no exception"},
        {"negative as 16 bits: replaced silently", 0xFFFF, 0, "no exception"},
        {"wrong, repaired", 5, 1, "no exception"},
        {"wrong, not repaired", 5, 2, "bare 0"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("Pro.soc.rsrc"));
        const ByteVector data = Join({HeaderBlock({{26, BE32(c.stored)}}), slots});
        MakeFile("Pro.soc", data);
        if (c.answer != 0)
            prompts.ExpectAlert(kRepairQuestion, c.answer);
        std::uint32_t count = 0;
        // The group is a temporary inside the lambda, so it is closed before the file is read
        // below. The count is taken out through the captured variable, which stays 0 when the
        // opening fails.
        EXPECT_EQ(Failure([&] { count = Open("Pro.soc")->CountFactures(); }), c.failure) << c.name;
        if (c.failure == "no exception") {
            EXPECT_EQ(count, 2u) << c.name;
            const ByteVector written = ReadBytes(Path("Pro.soc"));
            // The count sits in the four bytes from offset 26, big-endian. It must be corrected in
            // the file too, or the question would come back at each opening.
            EXPECT_EQ(ByteVector(written.begin() + 26, written.begin() + 30), BE32(2)) << c.name;
        } else {
            EXPECT_EQ(ReadBytes(Path("Pro.soc")), data) << c.name;
        }
    }
}

TEST_F(GroupFileTest, DamagedSlotsAreRefusedAndShortPiecesCutOnlyWhenRepaired) {
    // A slot of kind 1 or 8 is refused outright, with no repair offered, unlike a wrong count or a
    // short piece at the end.
    for (const std::uint8_t kind : {1, 8}) {
        std::filesystem::remove(Path("Pro.soc.rsrc"));
        MakeFile("Pro.soc", Join({HeaderBlock(), PartSlot(kind, 1, 0)}));
        EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), kDamaged) << int(kind);
    }
    std::filesystem::remove(Path("Pro.soc.rsrc"));
    MakeFile("Pro.soc", Join({HeaderBlock(), Stored(kSlot, {{0, {0xA5, 0xB1, 0xC9, 0x1E, 2}}})}));
    EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), kDamaged) << "a wrong marker";

    std::filesystem::remove(Path("Pro.soc.rsrc"));
    // The stored count is right, so the 100 bytes after A, too few for a slot, are the one reason
    // for the question.
    const ByteVector data = Join({HeaderBlock({{26, BE32(1)}}), HeaderSlot(1, "A"), ByteVector(100, 0xA5)});
    MakeFile("Pro.soc", data);
    prompts.ExpectAlert(kRepairQuestion, 2);
    EXPECT_EQ(Failure([&] { Open("Pro.soc"); }), "bare 0");
    EXPECT_EQ(ReadBytes(Path("Pro.soc")), data);
    // Uses the same file again, which is possible because the refusal just before left it
    // untouched. This time the answer is 1: the short piece is cut and the file ends exactly after
    // A.
    prompts.ExpectAlert(kRepairQuestion, 1);
    EXPECT_EQ(Open("Pro.soc")->CountFactures(), 1u);
    EXPECT_EQ(ReadBytes(Path("Pro.soc")).size(), kHeader + kSlot);
}

}  // namespace

// ---- The container's opening of a group -----------------------------------------------------------

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;

const std::string kGroupInUse = "Le groupe de comptes est d\xC3\xA9j\xC3\xA0 ouvert par une autre application !";

// What 'CONT' 1 and 2 carry, read through the group document they point to.
class GroupNameRecorder : public CPListener {
public:
    // Registers itself with the container, so it has to be created before the first opening, or
    // that opening's message would be missed.
    explicit GroupNameRecorder(CPBroadcaster& container) { container.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_cont_message::kKind || parameter == nullptr)
            return;
        Str255 name;
        // The parameter comes as a void pointer, so the cast must name exactly the type the sender
        // passed; nothing checks it. The name is copied into a string at once, because the group
        // announced as closing does not outlive the message for long.
        static_cast<QLRUserPreferences*>(parameter)->GetFileName(name);
        heard.push_back(std::to_string(number) + " " + Bytes(name));
    }

    std::vector<std::string> heard;
};

using ContainerGroupTest = GroupFileTest;

// The fixture is the same as for the group tests; the alias gives these tests their own suite
// name. Here the group is opened through the container, which shows failures as alerts and returns
// false instead of letting the exception out.
TEST_F(ContainerGroupTest, TheContainerOpensAndReopensTheGroupAndItsMessagesCarryIt) {
    GroupNameRecorder recorder(app);
    ASSERT_TRUE(app.OpenGroup(Spec("Pro.soc"), true));
    auto* group = app.GetUserPreferences()->GetGroupDocument();
    EXPECT_EQ(LastGroup(), Path("Pro.soc"));
    group->SetDecimales(3);
    QLRUserBackupPrefs backup;
    backup.delay = 9;
    group->SetBackupPrefs(backup);

    // The group open here is opened again: closed, then opened anew.
    ASSERT_TRUE(app.OpenGroup(Spec("Pro.soc"), false));
    // Number 1 announces an opening and 2 a closing. Reopening gives 2 before 1, so listeners let
    // go of the old group before they meet the new one. The list is compared before CloseGroup,
    // whose message would lengthen it.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"1 Pro.soc", "2 Pro.soc", "1 Pro.soc"}));
    // Fetched again because the earlier pointer refers to the group closed by the reopening.
    group = app.GetUserPreferences()->GetGroupDocument();
    EXPECT_EQ(group->GetDecimales(), 3) << "the closing wrote the header";
    group->GetBackupPrefs(backup);
    EXPECT_EQ(backup.delay, 9u) << "and the fixed records";
    app.CloseGroup();
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
}

TEST_F(ContainerGroupTest, FailuresAreShownAndTheGroupGoes) {
    MakeFile("Ancien.soc", HeaderBlock({{18, {1}}}));
    // The text must arrive without the "1 " that Failure puts before it in the tests above.
    prompts.ExpectAlert("Impossible d'ouvrir cette version de fichier !");
    EXPECT_FALSE(app.OpenGroup(Spec("Ancien.soc"), false));
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
    EXPECT_EQ(LastGroup(), "") << "refused before the group was set up";

    MakeFile("Pro.soc", HeaderBlock());
    // Keeps the file open from elsewhere for the rest of the test. Held is checked first: if the
    // hold had failed, the opening would succeed and the test would blame the container.
    testing_files::FileHeldElsewhere holder(Path("Pro.soc"));
    ASSERT_TRUE(holder.Held());
    prompts.ExpectAlert(kGroupInUse);
    EXPECT_FALSE(app.OpenGroup(Spec("Pro.soc"), false));
}

TEST_F(ContainerGroupTest, OnlyARealPersonalGroupIsOfferedTheConversion) {
    QLRStdUserPrefs personal;
    QLRStdUserPrefs::ConvertToStorage(personal, preference_testing::kBigEndian);
    ByteVector data(sizeof personal);
    std::memcpy(data.data(), &personal, sizeof personal);
    MakeFile("Famille.grp", data);
    // The file name is in typographic quotes, three UTF-8 bytes each. The literal is split after
    // \x9C because the F of the name is a hexadecimal digit and would be read as part of the
    // escape. Answer 2 declines, and the bytes must then be unchanged.
    prompts.ExpectAlert("Convertir \xE2\x80\x9C" "Famille.grp\xE2\x80\x9D en groupe de comptes Pro ?", 2);
    EXPECT_FALSE(app.OpenGroup(Spec("Famille.grp"), false));
    EXPECT_EQ(ReadBytes(Path("Famille.grp")), data) << "refused: left as it was";

    // The text was checked above, so only the answer matters here. The last opening has no answer
    // queued: the converted file must go through without a question.
    prompts.ExpectAlert(std::nullopt, 1);
    ASSERT_TRUE(app.OpenGroup(Spec("Famille.grp"), false));
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Famille.grp"), false)) << "converted: nothing asked";
}

}  // namespace

}  // namespace user_preferences_test
