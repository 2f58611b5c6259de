/*
 * Checks how a group loads, keeps and saves its fixed-size settings records, and how its setters
 * and getters treat them. Two tables, kFixedRecords and kDialogPositions, give the id, name and
 * size of each record. The storage tests put recognisable bytes into a resource set, have
 * ReadFixedRecords copy them into the group's fields, then have WriteFixedRecords put the fields
 * into an emptied or different set and compare. The same path is run against a real big-endian
 * resource file by redirecting the group's set pointers. The remaining tests cover user messages,
 * defaults, bounds, year changes and the per-month budget extras.
 */
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_group::TestGroup;
using testing_group::UserMessage;
using testing_group::UserRecorder;
using testing_pstring::Bytes;
using testing_pstring::P;

using Image = std::vector<std::uint8_t>;

// One row of the tables below. A row without a converter, as in kDialogPositions, leaves asStored
// null, so only the rows of kFixedRecords may be called through it.
struct FixedRecord {
    std::int16_t id;
    std::string name;  // Mac Roman
    // The byte count is the same in memory and in storage, because a converter changes bytes in
    // place and never the length.
    std::uint32_t size;
    // The record's bytes as a group file keeps them, from their native form.
    Image (*asStored)(const Image& native) = nullptr;
};

// Through the record type's own converter into the group file's encoding.
template <typename T>
Image AsStored(const Image& native) {
    // An empty result marks a row whose size disagrees with the type. The caller compares the
    // length with the row's size before the contents, so a wrong table entry is reported as such.
    if (native.size() != sizeof(T))
        return {};
    // The record is an aligned copy of its own, so the conversion can work in place and leaves the
    // caller's native bytes as they were.
    T record;
    std::memcpy(static_cast<void*>(&record), native.data(), sizeof(T));
    // BigEndian names the target encoding. Where the host is little-endian, a 16-bit 0x0102 held
    // as 02 01 becomes 01 02, while single bytes keep their value.
    T::ConvertToStorage(record, CPDataEncoding::BigEndian());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return Image(bytes, bytes + sizeof(T));
}

// Records of single bytes.
Image Unchanged(const Image& native) {
    // One byte has no order to swap. Row 1024 uses this, and its pattern is the single byte 1:
    // 1024 * 31 + 1 = 31745, which is 1 modulo 256.
    return native;
}

// The group's fixed records, in the order they are read and written.
const std::vector<FixedRecord> kFixedRecords = {
    {1014, "Identit\x8E", 406, &AsStored<QLRUserAddress>},
    {1042, "Comptes", 6, &AsStored<QLRUserComptesPrefs>},
    {1003, "Soldes globaux", 6, &AsStored<QLRUserSoldesPrefs>},
    {1008, "Bilan global", 20, &AsStored<QLRCompteBilanPrefs>},
    {1036, "Affectations globales", 22, &AsStored<QLRCompteAffectationsPrefs>},
    {1037, "BilanCroise global", 22, &AsStored<QLRCompteBilanCroisePrefs>},
    {1013, "Filtres globaux", 22, &AsStored<QLRCompteFiltresPrefs>},
    {1016, "Tr\x8Esorerie globale", 28, &AsStored<QLRCompteTresorPrefs>},
    {1017, "Portefeuille global", 20, &AsStored<QLRCompteTitresPrefs>},
    {1010, "Budget", 20, &AsStored<QLRUserBudgetPrefs>},
    {1025, "Convertisseur Euro", 26, &AsStored<QLREuroConverterPrefs>},
    {1035, "Envoi des soldes", 1294, &AsStored<QLRUserSendSoldesPrefs>},
    {1040, "Backup", 10, &AsStored<QLRUserBackupPrefs>},
    {1045, "Ech\x8E" "ancier", 1, &AsStored<QLRUserEcheancierPrefs>},
    {1041, "GrophView", 7, &AsStored<QLRGraphViewPrefs>},
    {1021, "Calcul de TVA", 20, &AsStored<QLRUserCalculTVAPrefs>},
    {1022, "Tiers", 22, &AsStored<QLRUserTiersPrefs>},
    {1023, "Affaires", 22, &AsStored<QLRUserAffairesPrefs>},
    {1024, "Plan comptable", 1, &Unchanged},
    {1026, "Tableau de bord", 20, &AsStored<QLRUserTdBPrefs>},
    {1059, "Achats", 108, &AsStored<QLRUserAchatsPrefs>},
    {1027, "Factures", 264, &AsStored<QLRUserFacturesPrefs>},
    {1028, "Ventes par articles", 16, &AsStored<QLRUserVentesParArticlesPrefs>},
    {1086, "Ventes par clients", 16, &AsStored<QLRUserVentesParClientsPrefs>},
    {1029, "Dossier comptable", 108, &AsStored<QLRDossierComptableInfos>},
    {1032, "Totaux par Cat\x8Egories", 10, &AsStored<QLRCategoriesReportInfos>},
    {1033, "Totaux par Tiers", 10, &AsStored<QLRTiersReportInfos>},
    {1034, "Totaux par TVA", 10, &AsStored<QLRTVAReportInfos>},
    {1030, "Honoraires", 10, &AsStored<QLRHonorairesReportInfos>},
    {1031, "Immobilisations", 8, &AsStored<QLRUserImmosPrefs>},
    {1092, "Synchronisation", 260, &AsStored<QLRUserSynchronisationPrefs>},
    {1093, "Site marchand", 524, &AsStored<QLRUserSiteMarchandPrefs>},
    {1094, "Activit\x8E", 386, &AsStored<QLRUserAuteurActivitePrefs>},
    {1095, "Bar\x8Fmes", 274, &AsStored<QLRUserAuteurBaremePrefs>},
    {1043, "Livre de comptes", 10, &AsStored<QLRLivreComptesInfos>},
};

// The order matters: the tests pair these rows by index with their positions arrays, so row 0 is
// the enumerations dialog and row 3 the sub-operations one. The literal for 2013 is split after
// \x8E because the f that follows is a hexadecimal digit and would be taken into the escape.
const std::vector<FixedRecord> kDialogPositions = {
    {2012, "Position Enum\x8Erations", 4},
    {2013, "Position Pr\x8E" "f\x8Erences", 4},
    {2010, "Position Op\x8Erations", 4},
    {2011, "Position Sous)op\x8Erations", 4},
};

// Bytes that tell every record and every offset apart.
std::vector<std::uint8_t> Pattern(std::int16_t id, std::uint32_t size) {
    // The result depends only on the id and the offset, so a shorter pattern is always the start
    // of a longer one for the same id.
    std::vector<std::uint8_t> bytes(size);
    // The cast keeps the low eight bits. Record 1043 starts with 1043 * 31 + 1 = 32334, which is
    // 78, then 85, 92 and so on. The step of 7 is odd, so a value comes back only after 256
    // offsets.
    for (std::uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(id * 31 + i * 7 + 1);
    return bytes;
}

// The buffer is sized from what the set really holds, so a record of the wrong length shows up as
// a difference from the expected bytes rather than being cut to fit.
std::vector<std::uint8_t> Stored(CPResourceSet& set, std::int16_t id) {
    std::vector<std::uint8_t> bytes(set.GetResourceSize(id));
    // The patterns are compared in the host's own byte order, hence the native encoding for the
    // read.
    CPDataEncoding encoding = CPDataEncoding::Native();
    set.ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Compares records as raw memory, padding included. It suits the records here because they are
// themselves loaded and stored as blocks of bytes.
template <typename T>
std::vector<std::uint8_t> BytesOf(const T& record, std::size_t size = sizeof(T)) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// What a group wrote to its in-memory sets: every fixed record's pattern, and the four positions.
void ExpectPatternsAndPositions(TestGroup& written, const Point (&positions)[4]) {
    // EXPECT rather than ASSERT, so one wrong record does not hide the others; the id in the
    // message tells which row failed.
    for (const FixedRecord& row : kFixedRecords)
        EXPECT_EQ(Stored(written.prefs, row.id), Pattern(row.id, row.size)) << row.id;
    for (std::size_t i = 0; i < kDialogPositions.size(); ++i) {
        Point stored{};
        // A missing position ends this helper only, since ASSERT returns from the function it
        // stands in; the calling test goes on.
        ASSERT_TRUE(written.dialogPositions.SafeGet(kDialogPositions[i].id, stored));
        EXPECT_EQ(stored.v, positions[i].v);
        EXPECT_EQ(stored.h, positions[i].h);
    }
}

// A group built in Paris on 15 May 2024; the four process-wide positions are put back after each test.
class FixedRecordsTest : public ::testing::Test {
protected:
    // The positions outlive the group, so without this reset a test that moved a dialog would
    // change what the next one starts from.
    void TearDown() override { ForgetDialogPositions(); }

    // The getters hand out pointers to the shared positions themselves, so writing through them
    // resets the values for every group in the process.
    void ForgetDialogPositions() {
        *group.GetEnumDialogPosition() = Point{};
        *group.GetPrefsDialogPosition() = Point{};
        *group.GetOperationDialogPosition() = Point{};
        *group.GetSousOperationDialogPosition() = Point{};
    }

    // Must stay before the group: members are built in declaration order, so the place and date
    // are pinned when the group is constructed and are released only after it is destroyed.
    testing_group::ParisPin paris;
    TestGroup group;
};

// The storage is empty here, so reading finds no record and has to leave every field at the value
// its constructor gave it.
TEST_F(FixedRecordsTest, ANewGroupKeepsItsDefaultsAndWritesThe35RecordsWithTheirNamesAndSizes) {
    group.ReadFixedRecords();
    QLRUserComptesPrefs comptes;
    group.GetComptesPrefs(comptes);
    EXPECT_EQ(BytesOf(comptes), BytesOf(QLRUserComptesPrefs()));
    QLRUserBackupPrefs backup;
    group.GetBackupPrefs(backup);
    EXPECT_EQ(BytesOf(backup), BytesOf(QLRUserBackupPrefs()));

    group.WriteFixedRecords();
    ASSERT_EQ(group.prefs.CountResources(), 35);
    for (const FixedRecord& row : kFixedRecords) {
        ASSERT_TRUE(group.prefs.Exists(row.id)) << row.id;
        Str255 name;
        group.prefs.GetName(row.id, name);
        EXPECT_EQ(Bytes(name), row.name) << row.id;
        EXPECT_EQ(group.prefs.GetResourceSize(row.id), row.size) << row.id;
    }
    // The names and sizes above would also match a record full of wrong bytes, so two records are
    // compared whole with a freshly built default.
    EXPECT_EQ(Stored(group.prefs, 1040), BytesOf(QLRUserBackupPrefs()));
    EXPECT_EQ(Stored(group.prefs, 1027), BytesOf(QLRUserFacturesPrefs()));
    ASSERT_EQ(group.dialogPositions.CountResources(), 4);
    for (const FixedRecord& row : kDialogPositions) {
        Str255 name;
        group.dialogPositions.GetName(row.id, name);
        EXPECT_EQ(Bytes(name), row.name) << row.id;
        EXPECT_EQ(group.dialogPositions.GetResourceSize(row.id), row.size) << row.id;
    }
}

// The sets are filled directly, without the group's setters, so that what the fields hold can only
// come from ReadFixedRecords.
TEST_F(FixedRecordsTest, TheFixedRecordsAndDialogPositionsRoundTripThroughTheStorage) {
    for (const FixedRecord& row : kFixedRecords) {
        CPPString name = P(row.name);
        const std::vector<std::uint8_t> bytes = Pattern(row.id, row.size);
        group.prefs.Add(row.id, name, bytes.data(), row.size);
    }
    // A Point lists v before h, so the first entry means v 10 and h 20. Negative values check that
    // the sign survives.
    const Point positions[] = {{10, 20}, {30, 40}, {-5, 60}, {70, -80}};
    for (std::size_t i = 0; i < kDialogPositions.size(); ++i) {
        CPPString name = P(kDialogPositions[i].name);
        group.dialogPositions.Add(kDialogPositions[i].id, name, positions[i]);
    }

    group.ReadFixedRecords();
    QLRUserAddress address;
    group.GetUserAddress(address);
    EXPECT_EQ(BytesOf(address), Pattern(1014, 406));
    QLRLivreComptesInfos livre;
    group.GetLivreComptesInfos(livre);
    EXPECT_EQ(BytesOf(livre), Pattern(1043, 10));
    EXPECT_EQ(group.GetEnumDialogPosition()->v, 10);
    EXPECT_EQ(group.GetPrefsDialogPosition()->h, 40);
    EXPECT_EQ(group.GetOperationDialogPosition()->v, -5);
    EXPECT_EQ(group.GetSousOperationDialogPosition()->h, -80);

    // Everything goes; what the fields held comes back.
    group.Storage().SetDictionary(platform::PlistValue::MakeDictionary());
    // Proves that the storage is really empty; otherwise the records added above could pass for
    // ones written from the fields.
    ASSERT_EQ(group.prefs.CountResources(), 0);
    group.WriteFixedRecords();
    ExpectPatternsAndPositions(group, positions);
}

// A group file's resource part, opened as the documents open theirs, with the group's two
// settings sets over it: records big-endian, Mac Roman, dates from 1904.
class FixedGroupFile {
public:
    // The steps build on each other: the file must exist before it is opened, and its resource
    // part must be open before there is a reference number to give to the storage. The sets can be
    // used only after the last step.
    explicit FixedGroupFile(const std::string& path) : stream(testing_files::Spec(path)) {
        stream.Create(FourCC("QlrG"), FourCC("SOC3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        stream.OpenResourcePart(CPFileStream::kReadWrite);
        storage.SetRefNum(stream.GetResourceRefNum());
    }

    // The bytes the file holds for a record, as they are.
    Image Raw(OSType type, std::int16_t id) {
        // Asks the storage by type and id rather than through a set, so the comparison does not
        // depend on the set under test.
        Image bytes(storage.GetResourceSize(type, id));
        CPDataEncoding encoding;
        storage.ReadResource(type, id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }

    // The declaration order is needed: both sets point at the storage and the storage uses the
    // stream's reference number, so the sets are destroyed first and the stream last.
    CMacFileStream stream;
    MacResourceStorage storage;
    testing_group::PrefsSet prefs{&storage};
    QLRDialogPosSet positions{&storage};
};

// Goes through four stages: native patterns into memory, memory into the fields, fields into the
// file, and file into a second group that writes them natively again. The file's bytes are checked
// on the way, because two opposite conversion errors would cancel out in the round trip.
TEST_F(FixedRecordsTest, TheFixedRecordsGoBigEndianIntoAGroupFileAndComeBack) {
    testing_files::TempFolder folder;
    FixedGroupFile file(folder / "Groupe.grp");
    CPDataEncoding fileEncoding;
    file.storage.GetEncoding(fileEncoding);
    // The test means something only if the file's byte order differs from the host's. Were they
    // equal, unconverted records would pass too, so it stops here in that case.
    ASSERT_TRUE(CPDataEncoding::SwapsIntegers(fileEncoding));

    // Native patterns in, through the in-memory storage.
    for (const FixedRecord& row : kFixedRecords) {
        CPPString name = P(row.name);
        const Image bytes = Pattern(row.id, row.size);
        group.prefs.Add(row.id, name, bytes.data(), row.size);
    }
    const Point positions[] = {{10, 20}, {300, 40}, {-5, 60}, {70, -80}};
    // The same points as big-endian 16-bit pairs, written out by hand. 300 is 0x012C and so shows
    // the byte order in both bytes; -5 is 0xFFFB and -80 is 0xFFB0 in two's complement.
    const Image storedPositions[] = {
        {0x00, 0x0A, 0x00, 0x14}, {0x01, 0x2C, 0x00, 0x28}, {0xFF, 0xFB, 0x00, 0x3C}, {0x00, 0x46, 0xFF, 0xB0}};
    for (std::size_t i = 0; i < kDialogPositions.size(); ++i) {
        CPPString name = P(kDialogPositions[i].name);
        group.dialogPositions.Add(kDialogPositions[i].id, name, positions[i]);
    }
    group.ReadFixedRecords();

    // Written to the file: each record in its type's stored form, under its name.
    group.preferencesSet = &file.prefs;
    // The group reaches its sets through these two pointers, so changing them sends the next write
    // to the file while the fields stay as they were read.
    group.dialogPosSet = &file.positions;
    group.WriteFixedRecords();
    ASSERT_EQ(file.prefs.CountResources(), 35);
    for (const FixedRecord& row : kFixedRecords) {
        // The expected bytes come from the record type's own converter, so this checks that the
        // write applies it, once and to the right record. The fields inside each type are not
        // spelled out here.
        const Image expected = row.asStored(Pattern(row.id, row.size));
        ASSERT_EQ(expected.size(), row.size) << row.id;
        EXPECT_EQ(file.Raw(FourCC("PREF"), row.id), expected) << row.id;
        Str255 name;
        file.prefs.GetName(row.id, name);
        EXPECT_EQ(Bytes(name), row.name) << row.id;
    }
    for (std::size_t i = 0; i < kDialogPositions.size(); ++i)
        EXPECT_EQ(file.Raw(FourCC("DPOS"), kDialogPositions[i].id), storedPositions[i]) << kDialogPositions[i].id;
    // The positions are shared by the whole process. Left in place, they would make the reader
    // look right even if it read nothing from the file.
    ForgetDialogPositions();

    // Read back by a group that starts from its defaults, then written natively: the patterns again.
    TestGroup reader;
    // Both pointers must be changed before ReadFixedRecords, or the reader would look in its own
    // empty sets and keep its defaults.
    reader.preferencesSet = &file.prefs;
    reader.dialogPosSet = &file.positions;
    reader.ReadFixedRecords();
    // Back to the reader's in-memory sets, so the following write gives native bytes that can be
    // compared directly with the patterns.
    reader.preferencesSet = &reader.prefs;
    reader.dialogPosSet = &reader.dialogPositions;
    reader.WriteFixedRecords();
    ExpectPatternsAndPositions(reader, positions);
}

// Covers the three cases in which stored and expected sizes differ: a record that is too short,
// one that is too long, and one that is absent.
TEST_F(FixedRecordsTest, ReadingTakesAtMostTheRecordAndKeepsWhatAShortOneLacks) {
    QLRUserComptesPrefs comptes;
    comptes.sortOrder = 9;
    group.SetComptesPrefs(comptes);
    // Four bytes, against the six of the whole record. They fill devise, and sortOrder lies beyond
    // them, so it must keep the 9 set above.
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(P("USD"));
    CPPString name = P("Comptes");
    group.prefs.Add(1042, name, &usd, sizeof usd);
    // A stored record longer than its field gives only the field's bytes.
    std::vector<std::uint8_t> longer = Pattern(1043, 40);
    // Forty bytes are stored for a ten-byte field. Copying them all would overrun the field, and
    // the first ten are exactly Pattern(1043, 10).
    CPPString livreName = P("Livre de comptes");
    group.prefs.Add(1043, livreName, longer.data(), 40);

    group.ReadFixedRecords();
    group.GetComptesPrefs(comptes);
    EXPECT_EQ(comptes.devise, usd);
    EXPECT_EQ(comptes.sortOrder, 9);
    QLRLivreComptesInfos livre;
    group.GetLivreComptesInfos(livre);
    EXPECT_EQ(BytesOf(livre), Pattern(1043, 10));
    // No budget record was added, so this one must still equal a default-built record.
    QLRUserBudgetPrefs budget;
    group.GetBudgetPrefs(budget);
    EXPECT_EQ(BytesOf(budget), BytesOf(QLRUserBudgetPrefs()));
}

// Each row runs one setter and expects exactly one message. The recorder has to exist before the
// first setter runs, or there would be nothing to catch the message.
TEST_F(FixedRecordsTest, SettersSendTheirUserMessagesWithTheirParameters) {
    UserRecorder recorder(group);
    // The address of the group's own standard preferences. Several setters pass this whole block,
    // so their rows compare the pointer and not the value that was set.
    const void* pro = &group.GetProPrefs();
    QLRUserAchatsPrefs achats;
    QLRUserFacturesPrefs factures;
    QLRUserImmosPrefs immos;
    QLRUserAuteurActivitePrefs activite;
    QLRUserAuteurBaremePrefs baremes;
    struct Case {
        const char* what;
        std::function<void()> set;
        std::int32_t number;
        const void* parameter;  // null: a byte holding the value
        // Looked at only when parameter is null. These setters are checked by the first byte the
        // message carried, for instance 0 for lines off and 1 for lines on.
        std::uint8_t byte;
    };
    const Case cases[] = {
        {"decimales", [&] { group.SetDecimales(3); }, 10, pro, 0},
        {"milliers", [&] { group.SetMilliers(true); }, 11, pro, 0},
        {"columns", [&] { group.SetColumnsSep(false); }, 12, nullptr, 0},
        {"lines off", [&] { group.SetLinesSep(false); }, 13, nullptr, 0},
        {"lines on", [&] { group.SetLinesSep(true); }, 13, nullptr, 1},
        {"quantities", [&] { group.SetTitresQtyDecimals(3); }, 10, pro, 0},
        {"results", [&] { group.SetResultDecimals(1); }, 10, pro, 0},
        {"listing", [&] { group.SetLinesListing(false); }, 14, nullptr, 0},
        {"achats", [&] { group.SetAchatsPrefs(achats); }, 15, &achats, 0},
        {"factures", [&] { group.SetFacturesPrefs(factures); }, 16, &factures, 0},
        {"immos", [&] { group.SetImmosPrefs(immos); }, 22, &immos, 0},
        {"activite", [&] { group.SetAuteurActivitePrefs(activite, false); }, 22, &activite, 0},
        {"baremes", [&] { group.SetAuteurBaremePrefs(baremes); }, 23, &baremes, 0},
    };
    // The rows share one group and run in order, which is why the line separator, set to false and
    // then to true, ends up true in the checks after the loop.
    for (const Case& c : cases) {
        recorder.messages.clear();
        c.set();
        // Has to be an ASSERT, since the next line takes element 0 and would read past the end of
        // an empty list.
        ASSERT_EQ(recorder.messages.size(), 1u) << c.what;
        const UserMessage& message = recorder.messages[0];
        EXPECT_EQ(message.number, c.number) << c.what;
        if (c.parameter != nullptr)
            EXPECT_EQ(message.parameter, c.parameter) << c.what;
        else
            EXPECT_EQ(message.firstByte, c.byte) << c.what;
    }
    EXPECT_EQ(group.GetDecimales(), 3);
    EXPECT_TRUE(group.GetMilliers());
    EXPECT_FALSE(group.GetColumnsSep());
    EXPECT_TRUE(group.GetLinesSep());
    EXPECT_EQ(group.GetTitresQtyDecimals(), 3);
    EXPECT_EQ(group.GetResultDecimals(), 1);
    EXPECT_FALSE(group.GetLinesListing());

    // The counterpart of the table: these setters store their value silently, so a message added
    // to one of them would fail here.
    recorder.messages.clear();
    group.SetBudgetPrefs(QLRUserBudgetPrefs());
    group.SetUserAddress(QLRUserAddress());
    group.SetBackupPrefs(QLRUserBackupPrefs());
    group.SetArticleDecimals(2);
    EXPECT_TRUE(recorder.messages.empty());
}

// Read straight after construction, with nothing loaded, so the values are those of the
// constructor alone.
TEST_F(FixedRecordsTest, TheStandardPreferencesStartAsANewGroupWantsThem) {
    EXPECT_EQ(group.GetDecimales(), 2);
    EXPECT_FALSE(group.GetMilliers());
    EXPECT_TRUE(group.GetColumnsSep());
    EXPECT_TRUE(group.GetLinesSep());
    EXPECT_EQ(group.GetTitresQtyDecimals(), 5);
    EXPECT_EQ(group.GetResultDecimals(), 0);
    EXPECT_TRUE(group.GetLinesListing());
    // The getter does not give back what was set: after a setting of 2 it still answers 4.
    group.SetArticleDecimals(2);
    EXPECT_EQ(group.GetArticleDecimals(), 4);
}

// Valid indexes run from 0 to 31. The last entry is filled through the group's own table, so a hit
// there shows that the final slot can be reached.
TEST_F(FixedRecordsTest, ColoursAreTheThirtyTwoOfTheStandardPreferences) {
    group.ProPrefs().colors[31].color = RGBColor{1, 2, 3};
    P("Ardoise").CopyTo(group.ProPrefs().colors[31].name);
    RGBColor color{};
    Str255 name;
    ASSERT_TRUE(group.GetColor(31, color, name));
    EXPECT_EQ(color.green, 2);
    EXPECT_EQ(Bytes(name), "Ardoise");
    // The name is optional: a null pointer asks for the colour only.
    ASSERT_TRUE(group.GetColor(0, color, nullptr));
    EXPECT_EQ(color.red, group.GetProPrefs().colors[0].color.red);
    color = RGBColor{7, 7, 7};
    // The two indexes just outside the range. The call must answer false and leave the caller's
    // colour alone, hence the 7s put there first.
    EXPECT_FALSE(group.GetColor(32, color, name));
    EXPECT_FALSE(group.GetColor(-1, color, name));
    EXPECT_EQ(color.red, 7);
}

// Both the setter and the getter stop after ascendant2, so reserved3 crosses in neither direction.
// Three different values of it, one in each object and the group's own default, show where any
// stray copy came from.
TEST_F(FixedRecordsTest, InvoicingSettingsCopyTheirFieldsUpToTheLastFlag) {
    QLRUserFacturesPrefs in;
    in.nextNoFacture = 41;
    in.ascendant2 = 0;
    in.reserved3 = 0x33;
    group.SetFacturesPrefs(in);
    QLRUserFacturesPrefs out;
    out.nextNoFacture = 0;
    out.reserved3 = 0x5A;
    group.GetFacturesPrefs(out);
    EXPECT_EQ(out.nextNoFacture, 41u);
    EXPECT_EQ(out.ascendant2, 0);
    EXPECT_EQ(out.reserved3, 0x5A);
    group.WriteFixedRecords();
    // reserved3 is the last byte of the record. It still holds the group's default and not the
    // 0x33 passed to the setter.
    EXPECT_EQ(Stored(group.prefs, 1027).back(), QLRUserFacturesPrefs().reserved3);
}

// The current year is the pinned 2024, so the expected values do not change with the day the test
// is run.
TEST_F(FixedRecordsTest, TheArtistAuthorSettingsComeToTheCurrentYear) {
    QLRUserAuteurActivitePrefs activite;
    activite.annee_ref = 1995;
    group.SetAuteurActivitePrefs(activite, false);
    group.GetAuteurActivitePrefs(activite);
    EXPECT_EQ(activite.annee_ref, 2024);

    // Moving from 2023 to 2024 shifts the amounts by one year. The 100 stays as the current amount
    // and also becomes last year's, the 90 moves from N_1 to N_2, and the 80 drops out.
    QLRUserAuteurBaremePrefs baremes;
    baremes.annee_ref = 2023;
    baremes.minimumForfaitaire_N = 100;
    baremes.minimumForfaitaire_N_1 = 90;
    baremes.minimumForfaitaire_N_2 = 80;
    group.SetAuteurBaremePrefs(baremes);
    group.GetAuteurBaremePrefs(baremes);
    EXPECT_EQ(baremes.annee_ref, 2024);
    EXPECT_EQ(baremes.minimumForfaitaire_N, 100);
    EXPECT_EQ(baremes.minimumForfaitaire_N_1, 100);
    EXPECT_EQ(baremes.minimumForfaitaire_N_2, 90);
}

// These two records are not among the 35 of the table. The getters go to the set at the time of
// the call and answer false when it holds no record.
TEST_F(FixedRecordsTest, AccountingExchangeRecordsAreReadAndWrittenOnDemand) {
    QLRExportComptableInfos exported;
    EXPECT_FALSE(group.GetExportComptableInfos(exported));
    QLRImportComptableInfos imported;
    EXPECT_FALSE(group.GetImportComptableInfos(imported));

    // Fills the record with a value unlike its defaults, so a getter that returned true without
    // copying anything would be noticed.
    std::memset(static_cast<void*>(&exported), 0x21, sizeof exported);
    ASSERT_TRUE(group.PutExportComptableInfos(exported));
    ASSERT_TRUE(group.PutImportComptableInfos(imported));
    Str255 name;
    // The records are in the set as soon as the Put calls return, with no WriteFixedRecords in
    // between.
    group.prefs.GetName(902, name);
    EXPECT_EQ(Bytes(name), "Export comptable");
    group.prefs.GetName(903, name);
    EXPECT_EQ(Bytes(name), "Import comptable");
    QLRExportComptableInfos back;
    ASSERT_TRUE(group.GetExportComptableInfos(back));
    EXPECT_EQ(BytesOf(back), BytesOf(exported));
}

// ---- Budget extras --------------------------------------------------------------------------------

PosteExtraItem Item(std::uint16_t month, std::uint16_t year, const std::string& formula) {
    // The month and year given here may differ from those passed to SetPosteExtraItem, which the
    // test below relies on.
    PosteExtraItem item;
    item.month = month;
    item.year = year;
    P(formula).CopyTo(item.formula);
    return item;
}

// The months are added out of order, and one is added twice, to show that the record sorts them
// and replaces instead of duplicating.
TEST_F(FixedRecordsTest, BudgetExtrasKeepTheirMonthsInOrderUnderTheLinesName) {
    CPPString line = P("Loyer");
    group.postes.Add(5, line, Poste());
    PosteExtraItem found;
    EXPECT_FALSE(group.GetPosteExtraItem(5, 1, 2024, found));

    group.SetPosteExtraItem(5, 2, 2024, Item(2, 2024, "fevrier"));
    Str255 name;
    group.postesExtra.GetName(5, name);
    EXPECT_EQ(Bytes(name), "Loyer");
    group.SetPosteExtraItem(5, 12, 2023, Item(12, 2023, "decembre"));
    // The item itself carries month 0 and year 0. The arguments decide where it goes and are
    // written into it, as the month read back at the end shows.
    group.SetPosteExtraItem(5, 1, 2024, Item(0, 0, "janvier"));
    group.SetPosteExtraItem(5, 2, 2024, Item(2, 2024, "fevrier bis"));

    PosteExtra record;
    QLRPostesExtraSet::Items items;
    ASSERT_TRUE(group.postesExtra.SafeGet(5, record, items));
    ASSERT_EQ(items.GetCount(), 3u);
    std::vector<std::string> formulas;
    // Items are numbered from 1, so the loop includes the count itself.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        PosteExtraItem item;
        items.GetItem(i, item);
        formulas.push_back(Bytes(item.formula));
    }
    // The year counts before the month, which puts December 2023 ahead of January 2024. February
    // appears once, with the later formula.
    EXPECT_EQ(formulas, (std::vector<std::string>{"decembre", "janvier", "fevrier bis"}));

    ASSERT_TRUE(group.GetPosteExtraItem(5, 1, 2024, found));
    EXPECT_EQ(Bytes(found.formula), "janvier");
    EXPECT_EQ(found.month, 1);
    EXPECT_FALSE(group.GetPosteExtraItem(5, 3, 2024, found));
    EXPECT_FALSE(group.GetPosteExtraItem(6, 1, 2024, found));
}

}  // namespace
