/*
 * Checks how a structure reads and writes the fields of records kept in a resource set, where the
 * "record" handed to the untyped calls is the address of a 16-bit id. The fixture stores two Fiche
 * records, and the tests go through the structure, then look at the set itself and at the notices
 * collected by a listener. Field 1 is the record's name, which lies outside the record's bytes;
 * the numbers after it follow the field table. The later tests cover the stream form, a set that
 * counts typed calls, in-memory conversions and a wide record copied as text.
 */
#include "framework/storage/describe/CPDataStructure.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sets::BareCodeOf;
using testing_sets::NameOf;
using testing_sets::RecordingListener;

namespace {

constexpr OSType kFicheType = FourCC("FICH");

// The place of an entry in this table is its field number, counted from 1, so the name entry has
// to stay first. Moving or inserting an entry means changing the enum below in the same way.
constexpr CPFieldEntry kStoredFicheFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Fiche, piece, "piec", kPString),
    CP_FIELD(Fiche, nombre, "nomb", kShort),
    CP_FIELD(Fiche, montant, "mont", kNumber),
    CP_FIELD(Fiche, categorie, "cate", kLink),
};
// Numbers follow the table above: kName is 1, kStoredPiece 2, and so on up to kStoredCategorie, 5.
enum : std::int16_t { kName = 1, kStoredPiece, kStoredNombre, kStoredMontant, kStoredCategorie };

// Holds one filled record, 128, and one zeroed record, 129. The order of the members matters: the
// set keeps the address of the storage, and the structure and the listener refer to the set, so
// each is declared after what it uses and destroyed before it.
class ResourceStructureTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        Str255 name;
        P("Loyer").CopyTo(name);
        set.Add(kLoyer, name, FilledFiche());
        P("Charges").CopyTo(name);
        set.Add(kCharges, name, Fiche{});
        // Drops the notices of the two additions, so that a test sees only those it causes itself.
        listener.Take();
    }

    // Passes the address of the id as the record, which is what the untyped calls of a resource
    // structure expect. With raw set, a link comes out as its stored number.
    std::string Text(std::int16_t id, std::int16_t n, bool raw = false) {
        Str255 text;
        structure.GetFieldText(&id, n, text, raw);
        return Bytes(text);
    }
    void SetText(std::int16_t id, std::int16_t n, const std::string& value) {
        CPPString text = P(value);
        structure.SetFieldText(&id, n, text);
    }
    // Reads through the set and not through the structure, so a check of a write does not depend
    // on the reading side of the class under test.
    Fiche Stored(std::int16_t id) {
        Fiche f{};
        set.Get(id, f);
        return f;
    }

    static constexpr std::int16_t kLoyer = 128;
    static constexpr std::int16_t kCharges = 129;

    testing_sets::EncodedStorage storage;
    CPResourceSet_T<Fiche> set{&storage, kFicheType};
    CPResourceStructure_T<Fiche> structure{&set, CPFieldTable{kStoredFicheFields}};
    RecordingListener listener{set};
};

TEST_F(ResourceStructureTest, FieldOneIsTheRecordName) {
    CPResourceStructure counted(&set, 3);
    // One structure knows only a field count and the other has a table; both must treat field 1
    // alike. The casts give the two pointers the common type the braced list needs.
    for (CPDataStructure* s : {static_cast<CPDataStructure*>(&counted), static_cast<CPDataStructure*>(&structure)}) {
        OSType key, type;
        std::int32_t offset, size;
        s->GetFieldInfo(kName, key, type, offset, size);
        EXPECT_EQ(key, FourCC("name"));
        EXPECT_EQ(type, kPString);
        // An offset of -1 says that the name has no place in the record's bytes. Its size, 256, is
        // that of a whole Str255: a length byte and 255 characters.
        EXPECT_EQ(offset, -1);
        EXPECT_EQ(size, 256);
        Str255 name;
        s->GetFieldName(kName, name);
        EXPECT_EQ(Bytes(name), "Nom");
        std::int16_t n = 0;
        EXPECT_TRUE(s->FindFieldByName(P("Nom"), n));
        EXPECT_EQ(n, kName);
        // The search respects case: "Nom" is found, "nom" is not.
        EXPECT_FALSE(s->FindFieldByName(P("nom"), n));
    }
    OSType key, type;
    std::int32_t offset, size;
    // Without a table, a field after the name has a number but no known type.
    counted.GetFieldInfo(2, key, type, offset, size);
    EXPECT_EQ(type, kUndescribed);
    EXPECT_EQ(Text(kLoyer, kName), "Loyer");
}

TEST_F(ResourceStructureTest, FieldsAreReadFromTheSetAndWrittenBack) {
    // The decimal comma comes from the Paris locale that the base fixture sets up.
    EXPECT_EQ(Text(kLoyer, kStoredMontant), "-1234,5");
    EXPECT_EQ(Text(kLoyer, kStoredCategorie, true), "17");
    // Reading posts no notice.
    EXPECT_EQ(listener.Take(), std::vector<std::string>{});

    SetText(kLoyer, kStoredNombre, "42");
    Fiche expected = FilledFiche();
    expected.nombre = 42;
    const Fiche stored = Stored(kLoyer);
    // Comparing the whole struct shows that writing one field leaves the other fields as they
    // were.
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof expected), 0);
    // A notice is a code and a record id: 5 for changed contents here, 4 for an added record and 6
    // for a new name in the tests below.
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"5:128"});
}

TEST_F(ResourceStructureTest, SettingTheNameRenamesTheRecordUniquely) {
    SetText(kCharges, kName, "Loyer");
    // Record 128 already bears "Loyer", so the name gets a number. The notice is the one for a
    // name alone: no change of contents is posted with it.
    EXPECT_EQ(NameOf(set, kCharges), "Loyer 1");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"6:129"});
}

TEST_F(ResourceStructureTest, AMissingRecordThrowsBareCode1) {
    EXPECT_EQ(BareCodeOf([&] { Text(999, kStoredNombre); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetText(999, kStoredNombre, "3"); }), 1);
    // A failed write must not create the record it was aimed at.
    EXPECT_EQ(set.CountResources(), 2);
}

TEST_F(ResourceStructureTest, AShortStoredRecordReadsWithDefaultsAndIsWrittenWhole) {
    const Fiche full = FilledFiche();
    // Stores only the first 16 bytes of a Fiche, directly in the storage. The cut falls after
    // nombre and before montant, so the first is read as stored and the second as 0.
    testing_sets::StoreBytes(storage, kFicheType, 130, "Court", std::string(reinterpret_cast<const char*>(&full), 16));
    EXPECT_EQ(Text(130, kStoredNombre), "-1234");
    EXPECT_EQ(Text(130, kStoredMontant), "0");

    SetText(130, kStoredMontant, "3");
    // Writing one field stores the full struct, so the record grows to sizeof(Fiche); the fields
    // that were already there keep their values.
    EXPECT_EQ(set.GetResourceSize(130), sizeof(Fiche));
    EXPECT_EQ(Stored(130).montant, 3.0);
    EXPECT_EQ(Stored(130).nombre, -1234);
}

TEST_F(ResourceStructureTest, FindOrCreateByNameAddsOnlyWhenAllowed) {
    const Fiche defaults{};
    struct Case {
        std::string name;
        bool create;
        const Fiche* defaultRecord;
        bool adds;
    };
    const Case cases[] = {
        {"", true, &defaults, false},
        {"Loyer", true, &defaults, false},
        {"Nouveau", false, &defaults, false},
        {"Nouveau", true, nullptr, false},
        {"Nouveau", true, &defaults, true},
    };
    for (const Case& c : cases) {
        const std::int32_t before = set.CountResources();
        // Starts at -1 so that the 0 expected when nothing is found or added proves that the call
        // wrote it.
        std::int16_t id = -1;
        CPPString name = P(c.name);
        structure.FindOrCreateByName(&set, name, id, c.create, c.defaultRecord);
        EXPECT_EQ(set.CountResources(), before + (c.adds ? 1 : 0)) << c.name;
        if (c.adds) {
            EXPECT_NE(id, 0);
            EXPECT_EQ(NameOf(set, id), "Nouveau");
            // The adding case comes last, and the listener has not been emptied since SetUp, so a
            // single notice here also shows that the earlier cases posted none.
            EXPECT_EQ(listener.Take(), std::vector<std::string>{"4:" + std::to_string(id)});
        } else {
            // An existing name gives its id even when creation is allowed. An empty name, a
            // refused creation or a null default record gives 0.
            EXPECT_EQ(id, c.name == "Loyer" ? kLoyer : 0) << c.name;
        }
    }
}

TEST_F(ResourceStructureTest, LinkedNamesOfMissingRecordsAreEmpty) {
    struct Case {
        CPResourceSet* in;
        std::int16_t id;
        std::string name;
    };
    for (const Case& c : {Case{&set, kLoyer, "Loyer"}, Case{&set, 0, ""}, Case{&set, 999, ""},
                          Case{nullptr, kLoyer, ""}}) {
        Str255 name;
        // A stale length of 3 makes sure the empty result is written by the call and not left
        // over.
        name[0] = 3;
        structure.GetLinkedName(c.in, c.id, name);
        EXPECT_EQ(Bytes(name), c.name) << c.id;
    }
}

TEST_F(ResourceStructureTest, TheStreamFormCopiesARecordAndItsName) {
    CPHandleStream stream(true, true);
    std::int16_t from = kLoyer;
    std::int16_t to = kCharges;
    structure.WriteRecord(&from, stream, CPDataEncoding::BigEndian());
    // Writing leaves the position after the record, so the stream is rewound before it is read.
    stream.SetPosition(0, CPStream::kFromStart);
    structure.ReadRecord(stream, &to, CPDataEncoding::BigEndian());

    // The stream carries the name too, but the source still holds "Loyer" in the same set, so the
    // copy is numbered.
    EXPECT_EQ(NameOf(set, kCharges), "Loyer 1");
    // Built from zeros with the four described fields only: what the table does not describe does
    // not travel, and record 129 was all zeros before.
    Fiche expected{};
    const Fiche source = FilledFiche();
    std::memcpy(expected.piece, source.piece, sizeof expected.piece);
    expected.nombre = source.nombre;
    expected.montant = source.montant;
    expected.categorie = source.categorie;
    const Fiche stored = Stored(kCharges);
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof expected), 0);
}

// A set that counts what goes through its typed record operations.
class CountingSet : public CPResourceSet_T<Fiche> {
public:
    using CPResourceSet_T<Fiche>::CPResourceSet_T;
    using CPResourceSet_T<Fiche>::Get;
    using CPResourceSet_T<Fiche>::Set;

    // Overriding one Get and one Set would hide the other overloads of the base class; the using
    // lines above keep them callable.
    void Get(std::int16_t id, Fiche& record) override {
        ++gets;
        CPResourceSet_T<Fiche>::Get(id, record);
    }
    void Set(std::int16_t id, const Fiche& record) override {
        ++sets;
        CPResourceSet_T<Fiche>::Set(id, record);
    }

    int gets = 0;
    int sets = 0;
};

TEST_F(ResourceStructureTest, TypedOperationsTakeTheRecordsIdAndTheRecordInMemory) {
    testing_sets::EncodedStorage countedStorage;
    CountingSet counted(&countedStorage, kFicheType);
    CPPString name = P("Loyer");
    counted.Add(kLoyer, name, FilledFiche());
    name = P("Charges");
    counted.Add(kCharges, name, Fiche{});
    CPResourceStructure_T<Fiche> typed(&counted, CPFieldTable{kStoredFicheFields});

    // By id, through the typed set.
    Str255 text;
    typed.GetFieldText(kLoyer, kStoredMontant, text, false);
    EXPECT_EQ(Bytes(text), "-1234,5");
    // The name is not part of the record, so this call does not fetch it: the count of 2 checked
    // below comes from the montant and categorie reads.
    typed.GetFieldText(kLoyer, kName, text, false);
    EXPECT_EQ(Bytes(text), "Loyer");
    std::int16_t categorie = 0;
    typed.GetFieldData(kLoyer, kStoredCategorie, &categorie, true);
    EXPECT_EQ(categorie, 17);
    EXPECT_EQ(counted.gets, 2);
    CPPString nombre = P("42");
    typed.SetFieldText(kCharges, kStoredNombre, nombre);
    const double montant = 3.5;
    typed.SetFieldData(kCharges, kStoredMontant, &montant);
    // Each field write ends in one typed Set of the whole record.
    EXPECT_EQ(counted.sets, 2);
    Fiche charges{};
    // This calls the counting Get itself, so it has to come after the check on gets.
    counted.Get(kCharges, charges);
    EXPECT_EQ(charges.nombre, 42);
    EXPECT_EQ(charges.montant, 3.5);

    // The stream form is the untyped one's.
    for (const CPDataEncoding& encoding : {CPDataEncoding::Native(), CPDataEncoding::BigEndian()}) {
        CPHandleStream byID(true, true);
        CPHandleStream byPointer(true, true);
        typed.WriteRecord(kLoyer, byID, encoding);
        std::int16_t loyer = kLoyer;
        // The pointer form takes the address of an id, as the untyped calls do, and must give the
        // same bytes as the id form.
        typed.WriteRecord(&loyer, byPointer, encoding);
        EXPECT_EQ(testing_stream::Content(byID), testing_stream::Content(byPointer));
        byID.SetPosition(0, CPStream::kFromStart);
        typed.ReadRecord(byID, kCharges, encoding);
        counted.Get(kCharges, charges);
        EXPECT_EQ(charges.nombre, FilledFiche().nombre);
        EXPECT_EQ(charges.categorie, 17);
    }

    // The conversions work on the record in memory.
    const Fiche source = FilledFiche();
    Fiche swapped = source;
    Fiche expected = source;
    typed.SwapRecord(swapped);
    // The cast picks the untyped overload, which must do the same to the record as the typed one.
    typed.SwapRecord(static_cast<void*>(&expected));
    EXPECT_EQ(std::memcmp(&swapped, &expected, sizeof expected), 0);
    EXPECT_EQ(swapped.nombre, static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(source.nombre))));
    // Swapping a second time restores the original bytes.
    typed.SwapFields(swapped);
    EXPECT_EQ(std::memcmp(&swapped, &source, sizeof source), 0);

    Fiche windows = source;
    typed.ConvertToWindows(windows);
    // Windows integers have the other byte order: 17 is 0x0011 and becomes 0x1100, or 4352.
    EXPECT_EQ(windows.categorie, static_cast<std::int16_t>(SwapInt16(17)));
    // Text is converted as well: each accented e is 0xE9 in the Windows character set, where Mac
    // Roman has 0x8E.
    EXPECT_EQ(Bytes(windows.piece), "F-2024/\xE9t\xE9");
    typed.ConvertFromWindows(windows);
    EXPECT_EQ(std::memcmp(&windows, &source, sizeof source), 0);
}

TEST_F(ResourceStructureTest, AWideRecordTravelsFieldByFieldAsText) {
    testing_sets::EncodedStorage wideStorage;
    CPResourceSet_T<WideRecord> wide(&wideStorage, FourCC("WIDE"));
    WideStructure structure(&wide);
    Str255 name;
    P("Source").CopyTo(name);
    wide.Add(1, name, FilledWideRecord(7));
    P("Copie").CopyTo(name);
    wide.Add(2, name, WideRecord{});

    // What the tagged-text interchange does: each field by its display name, as text.
    std::int16_t from = 1;
    std::int16_t to = 2;
    // Starts at 2 because field 1 is the name, and writing it would rename record 2.
    for (std::int16_t n = 2; n <= structure.GetFieldCount(); ++n) {
        Str255 fieldName, text;
        structure.GetFieldName(n, fieldName);
        structure.GetFieldText(&from, n, text, false);
        std::int16_t found = 0;
        // The value is written to the field found by name, not to n, so a display name that led to
        // another field would show up as a difference in the final comparison.
        ASSERT_TRUE(structure.FindFieldByName(fieldName, found));
        structure.SetFieldText(&to, found, text);
    }
    WideRecord copy{};
    wide.Get(2, copy);
    WideRecord expected = FilledWideRecord(7);
    // The 48th slot of the record (the last group's flag) is not described.
    expected.groups[7].actif = 0;
    EXPECT_EQ(std::memcmp(&copy, &expected, sizeof copy), 0);
}

}  // namespace
