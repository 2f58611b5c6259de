#include "framework/foundation/settings/CPPropertyList.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace testing_describe;
using platform::PlistValue;
using testing_pstring::Bytes;
using testing_pstring::P;

using testing_files::Spec;

namespace {

// 19 May 2024 at noon in Paris, the due date of FilledFiche.
constexpr std::int64_t kMay19Noon = 1716112800;

PlistValue Dictionary(std::vector<std::pair<std::string, PlistValue>> entries) {
    PlistValue d = PlistValue::MakeDictionary();
    for (auto& [key, value] : entries)
        d.Set(key, std::move(value));
    return d;
}

class PropertyListTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        root = list.CreateRoot();
    }

    // The value stored under a key of the root (null when absent).
    PlistValue Stored(const std::string& key) const {
        const PlistValue value = root->ToValue();
        const PlistValue* found = value.Find(key);
        return found != nullptr ? *found : PlistValue();
    }
    std::string Key(OSType code) const { return Bytes(CPPString::FromFourCharCode(code)); }

    CPPropertyList list;
    CPPlistDictionary* root = nullptr;
};

// ---- The tree ----------------------------------------------------------------------------------

TEST_F(PropertyListTest, TypedValuesComeBackUnderTheirKeys) {
    list.SetString(root, P("nom"), P("Caf\x8E"));
    list.SetShort(root, P("court"), -12);
    list.SetLong(root, P("long"), 70000);
    list.SetDouble(root, P("montant"), 1234.5678);
    list.SetBoolean(root, P("actif"), true);
    list.SetDate(root, P("jour"), MakeCPDate(19, 5, 2024));
    EXPECT_EQ(root->ToValue(), Dictionary({{"nom", PlistValue::Text("Caf\xC3\xA9")},
                                           {"court", PlistValue::Integer(-12)},
                                           {"long", PlistValue::Integer(70000)},
                                           {"montant", PlistValue::Real(1234.5678)},
                                           {"actif", PlistValue::Boolean(true)},
                                           {"jour", PlistValue::Date(kMay19Noon)}}));

    Str255 text;
    std::int16_t shortValue = 0;
    std::int32_t longValue = 0;
    double number = 0;
    bool flag = false;
    CPDate date = 0;
    EXPECT_TRUE(list.GetString(root, P("nom"), text));
    EXPECT_EQ(Bytes(text), "Caf\x8E");
    EXPECT_TRUE(list.GetShort(root, P("court"), shortValue));
    EXPECT_EQ(shortValue, -12);
    EXPECT_TRUE(list.GetLong(root, P("long"), longValue));
    EXPECT_EQ(longValue, 70000);
    EXPECT_TRUE(list.GetDouble(root, P("montant"), number));
    EXPECT_EQ(number, 1234.5678);
    EXPECT_TRUE(list.GetBoolean(root, P("actif"), flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(list.GetDate(root, P("jour"), date));
    EXPECT_EQ(date, MakeCPDate(19, 5, 2024));

    // Setting a key again replaces its value in place.
    list.SetLong(root, P("nom"), 5);
    EXPECT_EQ(root->ToValue().AsDictionary()->front(), (std::pair<std::string, PlistValue>{"nom", PlistValue::Integer(5)}));
    list.RemoveKey(root, P("nom"));
    EXPECT_FALSE(list.HasKey(root, P("nom")));
    EXPECT_TRUE(list.HasKey(root, P("court")));
}

TEST_F(PropertyListTest, GettersConvertOnlyWhatFitsAndOtherwiseLeaveTheOutValue) {
    list.SetObject(root, P("texte"), PlistValue::Text("Caf\xC3\xA9"));
    list.SetObject(root, P("japonais"), PlistValue::Text("\xE6\x97\xA5\xE6\x9C\xAC"));
    list.SetObject(root, P("oui"), PlistValue::Text("oui"));
    list.SetLong(root, P("grand"), 70000);
    list.SetShort(root, P("petit"), -5);
    list.SetDouble(root, P("reel"), -2.9);
    list.SetDouble(root, P("nan"), std::nan(""));
    list.SetBoolean(root, P("vrai"), true);
    list.SetDate(root, P("jour"), MakeCPDate(19, 5, 2024));
    list.SetObject(root, P("ancien"), PlistValue::Date(-4000000000));  // 1843
    list.AddDictionary(root, P("dict"), 4);

    CPPString text = P("avant");
    EXPECT_FALSE(list.GetString(root, P("japonais"), text));
    EXPECT_FALSE(list.GetString(root, P("jour"), text));
    EXPECT_FALSE(list.GetString(root, P("dict"), text));
    EXPECT_FALSE(list.GetString(root, P("absent"), text));
    EXPECT_EQ(Bytes(text), "avant");
    EXPECT_TRUE(list.GetString(root, P("grand"), text));
    EXPECT_EQ(Bytes(text), "70000");
    EXPECT_TRUE(list.GetString(root, P("vrai"), text));
    EXPECT_EQ(Bytes(text), "1");

    std::int16_t shortValue = 99;
    EXPECT_FALSE(list.GetShort(root, P("grand"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("texte"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("dict"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("nan"), shortValue));
    EXPECT_EQ(shortValue, 99);
    EXPECT_TRUE(list.GetShort(root, P("reel"), shortValue));
    EXPECT_EQ(shortValue, -2);
    std::int32_t longValue = 0;
    EXPECT_TRUE(list.GetLong(root, P("grand"), longValue));
    EXPECT_EQ(longValue, 70000);

    double number = 99;
    EXPECT_FALSE(list.GetDouble(root, P("texte"), number));
    EXPECT_EQ(number, 99);
    EXPECT_TRUE(list.GetDouble(root, P("petit"), number));
    EXPECT_EQ(number, -5);

    bool flag = false;
    EXPECT_TRUE(list.GetBoolean(root, P("oui"), flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(list.GetBoolean(root, P("texte"), flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(list.GetBoolean(root, P("petit"), flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_FALSE(list.GetBoolean(root, P("jour"), flag));
    EXPECT_FALSE(flag);

    CPDate date = 7;
    EXPECT_FALSE(list.GetDate(root, P("texte"), date));
    EXPECT_FALSE(list.GetDate(root, P("ancien"), date));
    EXPECT_EQ(date, 7u);

    EXPECT_EQ(list.GetDictionary(root, P("texte")), nullptr);
    EXPECT_EQ(list.GetArray(root, P("dict")), nullptr);
    EXPECT_NE(list.GetDictionary(root, P("dict")), nullptr);
}

TEST_F(PropertyListTest, DatesKeepTheirDayAtNoonInEveryTimeZone) {
    for (const char* zone : {"Europe/Paris", "Pacific/Kiritimati", "Pacific/Pago_Pago", "America/St_Johns", "UTC"}) {
        platform::SetTimeZoneOverride(zone);
        const CPDate leapDay = MakeCPDate(29, 2, 2024);
        list.SetDate(root, P("jour"), leapDay);
        // Also a date given at another hour of that day is kept at noon.
        list.SetDate(root, P("soir"), leapDay + 6 * 3600);
        for (const char* key : {"jour", "soir"}) {
            CPDate date = 0;
            ASSERT_TRUE(list.GetDate(root, P(key), date)) << zone;
            EXPECT_EQ(date, leapDay) << zone << " " << key;
            EXPECT_EQ(GetCPDateDay(date), 29) << zone;
            EXPECT_EQ(GetCPDateMonth(date), 2) << zone;
            Str255 time;
            DateToTimePString(date, time);
            EXPECT_EQ(Bytes(time), "12:00:00") << zone;
        }
    }
}

TEST_F(PropertyListTest, NodesStayPutWhileTheirParentGrows) {
    CPPlistDictionary* first = list.AddDictionary(root, P("premier"), 0);
    CPPlistArray* lines = list.AddArray(root, P("lignes"), 2);
    std::vector<CPPlistDictionary*> rows;
    for (int i = 0; i < 200; ++i) {
        list.AddDictionary(root, P("d" + std::to_string(i)), 0);
        rows.push_back(list.AddDictionaryToArray(lines, 1));
    }
    list.SetShort(first, P("n"), 1);
    list.SetShort(rows.front(), P("n"), 2);
    std::int16_t n = 0;
    EXPECT_EQ(list.GetDictionary(root, P("premier")), first);
    EXPECT_TRUE(list.GetShort(list.GetDictionary(root, P("premier")), P("n"), n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(list.GetDictionaryAt(lines, 1), rows.front());
    EXPECT_TRUE(list.GetShort(list.GetDictionaryAt(lines, 1), P("n"), n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list.GetCount(lines), 200);

    // A node made apart joins the tree; replacing an entry frees its node.
    auto made = list.NewDictionary(2);
    list.SetLong(made.get(), P("x"), 3);
    list.SetDictionary(root, P("premier"), std::move(made));
    EXPECT_FALSE(list.HasKey(list.GetDictionary(root, P("premier")), P("n")));
    list.SetString(root, P("premier"), P("texte"));
    EXPECT_EQ(list.GetDictionary(root, P("premier")), nullptr);
}

TEST_F(PropertyListTest, ObjectsBecomeNodesAndNodesBecomeOneValue) {
    const PlistValue object = Dictionary({{"bareme", Dictionary({{"T1", PlistValue::Real(0.5)}})},
                                          {"liste", PlistValue::MakeArray({PlistValue::Integer(1), PlistValue::MakeArray()})}});
    list.SetObject(root, P("objet"), object);
    CPPlistDictionary* stored = list.GetDictionary(root, P("objet"));
    double rate = 0;
    EXPECT_TRUE(list.GetDouble(list.GetDictionary(stored, P("bareme")), P("T1"), rate));
    EXPECT_EQ(rate, 0.5);
    CPPlistArray* items = list.GetArray(stored, P("liste"));
    EXPECT_EQ(list.GetCount(items), 2);
    EXPECT_NE(list.GetArrayAt(items, 2), nullptr);
    list.AppendObject(items, object);
    EXPECT_NE(list.GetDictionaryAt(items, 3), nullptr);

    list.SetObject(root, P("rien"), PlistValue());
    EXPECT_FALSE(list.HasKey(root, P("rien")));
    EXPECT_EQ(Stored("objet"), Dictionary({{"bareme", Dictionary({{"T1", PlistValue::Real(0.5)}})},
                                           {"liste", PlistValue::MakeArray({PlistValue::Integer(1), PlistValue::MakeArray(),
                                                                            object})}}));
}

TEST_F(PropertyListTest, KeysComeInTheDictionarysOrderIntoAnEmptiedArray) {
    CPArray_T<Str255> keys;
    Str255 old;
    P("ancienne").CopyTo(old);
    keys.AddItem(old);

    list.GetKeys(list.AddDictionary(root, P("vide"), 0), keys);
    EXPECT_EQ(keys.GetCount(), 0u);

    CPPlistDictionary* dict = list.AddDictionary(root, P("d"), 0);
    list.SetLong(dict, P("b"), 1);
    list.SetLong(dict, P("a"), 2);
    list.SetLong(dict, P("Caf\x8E"), 3);
    list.SetObject(dict, P("x"), PlistValue::Integer(4));
    list.SetLong(dict, P("b"), 5);
    list.GetKeys(dict, keys);
    std::vector<std::string> names;
    for (std::uint32_t i = 1; i <= keys.GetCount(); ++i) {
        Str255 key;
        keys.GetItem(i, key);
        names.push_back(Bytes(key));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "Caf\x8E", "x"}));
}

TEST_F(PropertyListTest, NoNodeIsAnEmptyNode) {
    list.SetString(nullptr, P("a"), P("b"));
    EXPECT_EQ(list.AddDictionary(nullptr, P("a"), 1), nullptr);
    EXPECT_EQ(list.AddArray(nullptr, P("a"), 1), nullptr);
    EXPECT_EQ(list.AddDictionaryToArray(nullptr, 1), nullptr);
    EXPECT_EQ(list.GetCount(nullptr), 0);
    EXPECT_FALSE(list.HasKey(nullptr, P("a")));
    Str255 text;
    EXPECT_FALSE(list.GetString(nullptr, P("a"), text));
    EXPECT_FALSE(list.GetStringAt(nullptr, 1, text));
    CPPropertyList empty;
    EXPECT_EQ(empty.GetRoot(), nullptr);
}

TEST_F(PropertyListTest, ArrayEntriesReadByIndex) {
    CPPlistArray* array = list.AddArray(root, P("a"), 0);
    for (const char* text : {"Y", "y", "N", "Oui", "1"})
        list.AppendString(array, P(text));
    list.AppendBoolean(array, true);
    list.AppendDouble(array, 2.5);
    list.AppendShort(array, -7);
    list.AppendLong(array, 100000);
    list.AppendDate(array, MakeCPDate(29, 2, 2024));
    ASSERT_EQ(list.GetCount(array), 10);

    const bool expected[] = {true, true, false, false, false, true};
    for (int i = 1; i <= 6; ++i) {
        bool value = !expected[i - 1];
        EXPECT_TRUE(list.GetBooleanAt(array, i, value)) << i;
        EXPECT_EQ(value, expected[i - 1]) << i;
    }

    // The stored number, not a reading of "Y".
    double number = 0;
    EXPECT_TRUE(list.GetDoubleAt(array, 7, number));
    EXPECT_EQ(number, 2.5);
    number = 9;
    EXPECT_FALSE(list.GetDoubleAt(array, 1, number));
    EXPECT_EQ(number, 9);

    std::int64_t wide = 0;
    EXPECT_TRUE(list.GetLongAt(array, 7, wide));
    EXPECT_EQ(wide, 2);
    std::int16_t shortValue = 0;
    EXPECT_TRUE(list.GetShortAt(array, 8, shortValue));
    EXPECT_EQ(shortValue, -7);
    EXPECT_FALSE(list.GetShortAt(array, 9, shortValue));
    Str255 text;
    EXPECT_TRUE(list.GetStringAt(array, 4, text));
    EXPECT_EQ(Bytes(text), "Oui");
    CPDate date = 0;
    EXPECT_TRUE(list.GetDateAt(array, 10, date));
    EXPECT_EQ(date, MakeCPDate(29, 2, 2024));
    EXPECT_FALSE(list.GetDateAt(array, 1, date));

    // Outside 1 to the count nothing is read.
    bool flag = false;
    EXPECT_FALSE(list.GetBooleanAt(array, 0, flag));
    EXPECT_FALSE(list.GetBooleanAt(array, 11, flag));
    EXPECT_EQ(list.GetDictionaryAt(array, 11), nullptr);

    list.RemoveAt(array, 1);
    list.RemoveAt(array, 99);
    EXPECT_EQ(list.GetCount(array), 9);
    EXPECT_TRUE(list.GetStringAt(array, 1, text));
    EXPECT_EQ(Bytes(text), "y");
}

TEST_F(PropertyListTest, ReadFileGivesTheRootOfAPropertyListFile) {
    testing_files::TempFolder folder;
    const std::string path = folder / "bar\xC3\xA8mes.plist";
    testing_files::WriteFileText(path,
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<plist version=\"1.0\"><dict>\n"
                                 "<key>version</key><integer>12</integer>\n"
                                 "<key>date</key><date>2024-01-01T11:00:00Z</date>\n"
                                 "<key>bareme</key><dict><key>Tranche 1</key><real>0.5</real>"
                                 "<key>Tranche \xC3\xA9lev\xC3\xA9" "e</key><real>1.25</real></dict>\n"
                                 "</dict></plist>\n");
    CPPropertyList read;
    CPPlistDictionary* top = read.ReadFile(Spec(path));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(read.GetRoot(), top);
    std::int16_t version = 0;
    EXPECT_TRUE(read.GetShort(top, P("version"), version));
    EXPECT_EQ(version, 12);
    CPDate date = 0;
    EXPECT_TRUE(read.GetDate(top, P("date"), date));
    EXPECT_EQ(date, MakeCPDate(1, 1, 2024));
    CPPlistDictionary* scale = read.GetDictionary(top, P("bareme"));
    CPArray_T<Str255> keys;
    read.GetKeys(scale, keys);
    ASSERT_EQ(keys.GetCount(), 2u);
    Str255 key;
    keys.GetItem(2, key);
    EXPECT_EQ(Bytes(key), "Tranche \x8Elev\x8E" "e");
    double rate = 0;
    EXPECT_TRUE(read.GetDouble(scale, key, rate));
    EXPECT_EQ(rate, 1.25);

    // A file that does not read, or whose top is no dictionary, gives none and keeps the root.
    testing_files::WriteFileText(folder / "tronque.plist", testing_files::ReadFileText(path).substr(0, 120));
    testing_files::WriteFileText(folder / "liste.plist", "<plist version=\"1.0\"><array/></plist>");
    for (const char* name : {"tronque.plist", "liste.plist", "absent.plist"}) {
        EXPECT_EQ(read.ReadFile(Spec(folder / name)), nullptr) << name;
        EXPECT_EQ(read.GetRoot(), top) << name;
    }
}

// ---- Record fields -----------------------------------------------------------------------------

struct FieldCase {
    FicheField n;
    PlistValue stored;  // null: nothing is stored for the field
    const char* text;   // GetFieldAsText of what was stored
};

class RecordFieldTest : public PropertyListTest {
protected:
    const CPFieldEntry& Field(FicheField n) const { return kFicheFields[n - 1]; }
    void FromRecord(const Fiche& fiche, FicheField n) {
        const CPFieldEntry& f = Field(n);
        list.SetFieldFromRecord(root, f.key, f.type, &fiche, f.offset, f.size);
    }
    void IntoRecord(Fiche& fiche, FicheField n) {
        const CPFieldEntry& f = Field(n);
        list.GetFieldIntoRecord(root, f.key, f.type, &fiche, f.offset, f.size);
    }
    std::string FieldBytes(const Fiche& fiche, FicheField n) const {
        const CPFieldEntry& f = Field(n);
        return std::string(reinterpret_cast<const char*>(&fiche) + f.offset, static_cast<std::size_t>(f.size));
    }
    std::string AsText(FicheField n, const std::string& before = "avant") {
        CPPString text = P(before);
        list.GetFieldAsText(root, Field(n).key, Field(n).type, text);
        return Bytes(text);
    }
    static Fiche Zero() {
        Fiche f;
        std::memset(static_cast<void*>(&f), 0, sizeof f);
        return f;
    }
};

TEST_F(RecordFieldTest, EachFieldTypeGoesFromARecordToItsEntryAndBack) {
    const FieldCase cases[] = {
        {kPiece, PlistValue::Text("F-2024/\xC3\xA9t\xC3\xA9"), "F-2024/\x8Et\x8E"},
        {kActif, PlistValue::Text("Y"), "Y"},
        {kNombre, PlistValue::Integer(-1234), "-1234"},
        {kTotal, PlistValue::Integer(1234567), "1234567"},
        {kMontant, PlistValue::Real(-1234.5), "-1234,5"},
        {kEcheance, PlistValue::Date(kMay19Noon), "19/05/24"},
        {kLettre, PlistValue::Text("Q"), "Q"},
        {kGenre, PlistValue::Integer(200), "200"},
        {kCategorie, PlistValue::Integer(17), "17"},
        {kCompte, PlistValue::Integer(-3), "-3"},
        {kDevise, PlistValue::Text("EUR "), "EUR "},
        {kCouleur, PlistValue(), "avant"},
        {kFichier, PlistValue(), "avant"},
    };
    const Fiche filled = FilledFiche();
    for (const FieldCase& c : cases) {
        const std::string key = Key(Field(c.n).key);
        FromRecord(filled, c.n);
        EXPECT_EQ(Stored(key), c.stored) << key;
        EXPECT_EQ(AsText(c.n), c.text) << key;

        // The field comes back; nothing beside it moves.
        Fiche read = Zero();
        IntoRecord(read, c.n);
        Fiche expected = Zero();
        if (!c.stored.IsNull())
            std::memcpy(reinterpret_cast<char*>(&expected) + Field(c.n).offset,
                        reinterpret_cast<const char*>(&filled) + Field(c.n).offset,
                        static_cast<std::size_t>(Field(c.n).size));
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << key;
    }
}

TEST_F(RecordFieldTest, BooleansAreKeptAsYOrNAndReadFromYOAnd1) {
    Fiche fiche = Zero();
    fiche.actif = 2;
    FromRecord(fiche, kActif);
    EXPECT_EQ(Stored("act?"), PlistValue::Text("Y"));
    fiche.actif = 0;
    FromRecord(fiche, kActif);
    EXPECT_EQ(Stored("act?"), PlistValue::Text("N"));

    const struct {
        PlistValue stored;
        unsigned char byte;
        const char* text;
    } reads[] = {
        {PlistValue::Text("Y"), 1, "Y"},       {PlistValue::Text("y"), 1, "Y"},
        {PlistValue::Text("O"), 1, "Y"},       {PlistValue::Text("o"), 1, "Y"},
        {PlistValue::Text("1"), 1, "Y"},       {PlistValue::Text("N"), 0, "N"},
        {PlistValue::Text("Oui"), 0, "Y"},     {PlistValue::Text(""), 0, "N"},
        {PlistValue::Boolean(true), 1, "Y"},   {PlistValue::Boolean(false), 0, "N"},
        {PlistValue::Integer(1), 1, "Y"},
    };
    for (const auto& r : reads) {
        list.SetObject(root, P("act?"), r.stored);
        Fiche read = Zero();
        read.actif = 7;
        IntoRecord(read, kActif);
        EXPECT_EQ(read.actif, r.byte) << testing::PrintToString(r.stored.AsText() ? *r.stored.AsText() : "number");
        EXPECT_EQ(AsText(kActif), r.text);
    }

    const struct {
        const char* text;
        bool stored;
    } texts[] = {{"Oui", true}, {"yes", true}, {"1", true}, {"N", false}, {"", false}, {"Non", false}};
    for (const auto& t : texts) {
        list.SetFieldFromText(root, Field(kActif).key, kBoolean, P(t.text));
        EXPECT_EQ(Stored("act?"), PlistValue::Boolean(t.stored)) << t.text;
    }

    // An absent key leaves the byte.
    list.RemoveKey(root, P("act?"));
    Fiche read = Zero();
    read.actif = 7;
    IntoRecord(read, kActif);
    EXPECT_EQ(read.actif, 7);
}

TEST_F(RecordFieldTest, FieldTextsAreStoredByType) {
    const struct {
        FicheField n;
        const char* text;
        PlistValue stored;
    } cases[] = {
        {kPiece, "Caf\x8E", PlistValue::Text("Caf\xC3\xA9")},
        {kNombre, "-12", PlistValue::Integer(-12)},
        {kNombre, "70000", PlistValue::Integer(4464)},  // kept to 16 bits
        {kTotal, "70000", PlistValue::Integer(70000)},
        {kMontant, "12,5", PlistValue::Real(12.5)},
        {kMontant, "12.5", PlistValue::Real(12.5)},
        {kEcheance, "19/05/2024", PlistValue::Date(kMay19Noon)},
        {kEcheance, "", PlistValue::Text("")},
        {kLettre, "Q", PlistValue::Text("Q")},
        {kGenre, "3", PlistValue::Integer(3)},
        {kCategorie, "17", PlistValue::Integer(17)},
        {kCompte, "-3", PlistValue::Integer(-3)},
        {kDevise, "USD ", PlistValue::Text("USD ")},
        {kCouleur, "rouge", PlistValue()},
    };
    for (const auto& c : cases) {
        const std::string key = Key(Field(c.n).key);
        list.SetObject(root, P(key), PlistValue::Text("ancien"));
        list.SetFieldFromText(root, Field(c.n).key, Field(c.n).type, P(c.text));
        // A type that is ignored leaves the former entry.
        const PlistValue expected = c.n == kCouleur ? PlistValue::Text("ancien") : c.stored;
        EXPECT_EQ(Stored(key), expected) << key << " " << c.text;
    }
}

TEST_F(RecordFieldTest, NeitherAFieldNorItsNeighboursAreOverrun) {
    // A text longer than the 13-byte string field keeps 12 characters; the next byte stays.
    list.SetObject(root, P("piec"), PlistValue::Text(std::string(40, 'x')));
    Fiche read = Zero();
    read.actif = 0x5A;
    IntoRecord(read, kPiece);
    EXPECT_EQ(read.piece[0], 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.piece + 1), 12), std::string(12, 'x'));
    EXPECT_EQ(read.actif, 0x5A);

    // A stored string whose length byte claims more than its field is cut to the field.
    Fiche fiche = Zero();
    fiche.piece[0] = 200;
    std::memset(fiche.piece + 1, 'a', 12);
    fiche.actif = 'b';
    FromRecord(fiche, kPiece);
    EXPECT_EQ(Stored("piec"), PlistValue::Text(std::string(12, 'a')));

    // A size that does not fit the type moves nothing: a month shown as a name over its 2 bytes.
    list.SetObject(root, P("mois"), PlistValue::Text(std::string(200, 'm')));
    Fiche before = FilledFiche();
    Fiche after = before;
    const std::int32_t offset = static_cast<std::int32_t>(offsetof(Fiche, mois));
    list.GetFieldIntoRecord(root, FourCC("mois"), kPString, &after, offset, 2 + 256);
    list.GetFieldIntoRecord(root, FourCC("nomb"), kShort, &after, offset, 4);
    list.GetFieldIntoRecord(root, FourCC("nomb"), kShort, &after, -1, 2);
    list.GetFieldIntoRecord(root, FourCC("mois"), kPString, &after, offset, 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    list.SetFieldFromRecord(root, FourCC("xxxx"), kLong, &before, 0, 2);
    EXPECT_FALSE(list.HasKey(root, P("xxxx")));

    // An 'enum' field is one byte: a stored number it cannot hold leaves it and its neighbours.
    for (const std::int64_t stored : {256, 300, -1}) {
        list.SetObject(root, P("genr"), PlistValue::Integer(stored));
        after = before;
        IntoRecord(after, kGenre);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << stored;
    }
}

TEST_F(RecordFieldTest, AFieldWithoutDateIsAnEmptyTextThatClearsTheDateItIsReadInto) {
    Fiche fiche = FilledFiche();
    FromRecord(fiche, kEcheance);
    EXPECT_EQ(Stored("eche"), PlistValue::Date(kMay19Noon));
    fiche.echeance = 0;
    FromRecord(fiche, kEcheance);
    EXPECT_EQ(Stored("eche"), PlistValue::Text(""));
    EXPECT_EQ(AsText(kEcheance), "");
    Fiche read = FilledFiche();
    IntoRecord(read, kEcheance);
    EXPECT_EQ(read.echeance, 0u);

    // A text that is not a date, or no entry (as files written before had for no date), leave it.
    for (const PlistValue& stored : {PlistValue::Text("bientôt"), PlistValue()}) {
        list.RemoveKey(root, P("eche"));
        list.SetObject(root, P("eche"), stored);
        read = FilledFiche();
        IntoRecord(read, kEcheance);
        EXPECT_EQ(read.echeance, FilledFiche().echeance) << (stored.IsNull() ? "absent" : "text");
    }
}

TEST_F(RecordFieldTest, AbsentKeysGiveZeroOrLeaveTheText) {
    EXPECT_EQ(AsText(kPiece), "avant");
    EXPECT_EQ(AsText(kLettre), "avant");
    EXPECT_EQ(AsText(kDevise), "avant");
    EXPECT_EQ(AsText(kNombre), "0");
    EXPECT_EQ(AsText(kTotal), "0");
    EXPECT_EQ(AsText(kMontant), "0");
    EXPECT_EQ(AsText(kActif), "N");
    EXPECT_EQ(AsText(kEcheance), "");
    // Numbers keep their decimals.
    list.SetDouble(root, P("mont"), 0.0825);
    EXPECT_EQ(AsText(kMontant), "0,0825");
}

// ---- Described records -------------------------------------------------------------------------

TEST_F(RecordFieldTest, RecordsGoThroughTheirStructureAndBack) {
    FicheStructure structure;
    for (unsigned char actif : {1, 0}) {
        Fiche fiche = FilledFiche();
        fiche.actif = actif;
        list.SetRecordFields(root, &fiche, structure);
        const PlistValue stored = root->ToValue();
        EXPECT_EQ(*stored.Find("act?"), PlistValue::Boolean(actif != 0));
        // A link travels as the linked record's id.
        EXPECT_EQ(*stored.Find("cate"), PlistValue::Integer(17));
        EXPECT_EQ(*stored.Find("mont"), PlistValue::Real(-1234.5));
        EXPECT_EQ(*stored.Find("eche"), PlistValue::Date(kMay19Noon));
        // A field shown in another form goes through the structure, which gives the base's empty text.
        EXPECT_EQ(*stored.Find("mois"), PlistValue::Text(""));
        for (const char* ignored : {"colr", "fich", "????"})
            EXPECT_EQ(stored.Find(ignored), nullptr) << ignored;

        Fiche read = Zero();
        read.actif = static_cast<unsigned char>(1 - actif);
        list.GetRecordFields(root, &read, structure);
        for (FicheField n : {kPiece, kActif, kNombre, kTotal, kMontant, kEcheance, kLettre, kGenre, kCategorie, kCompte})
            EXPECT_EQ(FieldBytes(read, n), FieldBytes(fiche, n)) << Key(Field(n).key) << " actif " << int(actif);
        EXPECT_EQ(read.mois, 0);
    }

    // A record without a date clears the date of the record it is read into.
    Fiche undated = FilledFiche();
    undated.echeance = 0;
    list.SetRecordFields(root, &undated, structure);
    Fiche read = FilledFiche();
    list.GetRecordFields(root, &read, structure);
    EXPECT_EQ(read.echeance, 0u);
}

TEST_F(RecordFieldTest, OnlyChangedFieldsAreStoredAndTheyBringTheReferenceUpToDate) {
    FicheStructure structure;
    const Fiche reference = FilledFiche();
    Fiche changed = reference;
    SetPString(changed.piece, "f-2024/\x83T\x83");  // only case and accents differ
    changed.total = 7;
    changed.echeance = 0;
    // The date went: its entry says so, also in a dictionary that held it.
    list.SetDate(root, P("eche"), reference.echeance);
    list.SetChangedRecordFields(root, &changed, &reference, structure);
    EXPECT_EQ(root->ToValue(), Dictionary({{"eche", PlistValue::Text("")}, {"totl", PlistValue::Integer(7)}}));

    Fiche updated = reference;
    list.GetRecordFields(root, &updated, structure);
    EXPECT_EQ(updated.total, 7);
    EXPECT_EQ(updated.echeance, 0u);
    EXPECT_EQ(FieldBytes(updated, kPiece), FieldBytes(reference, kPiece));
    EXPECT_EQ(updated.nombre, reference.nombre);
    EXPECT_EQ(updated.montant, reference.montant);
    EXPECT_EQ(updated.actif, reference.actif);
    EXPECT_EQ(updated.categorie, reference.categorie);

    // A date given where there was none comes too.
    CPPropertyList forward;
    CPPlistDictionary* dict = forward.CreateRoot();
    forward.SetChangedRecordFields(dict, &reference, &changed, structure);
    Fiche restored = changed;
    forward.GetRecordFields(dict, &restored, structure);
    EXPECT_EQ(restored.echeance, reference.echeance);
}

class RecordSetTest : public PropertyListTest {
protected:
    static constexpr CPFieldEntry kFields[] = {
        CP_NAME_FIELD(),
        CP_FIELD(Fiche, piece, "piec", kPString),
        CP_FIELD(Fiche, nombre, "nomb", kShort),
    };

    void SetUp() override {
        PropertyListTest::SetUp();
        for (std::int16_t id : {12, 5, 30}) {
            Fiche fiche = FilledFiche();
            fiche.nombre = id;
            CPPString name = P("Fiche " + std::to_string(id));
            set.Add(id, name, fiche);
        }
    }

    static PlistValue Row(std::int16_t id) {
        return Dictionary({{"id", PlistValue::Integer(id)},
                           {"name", PlistValue::Text("Fiche " + std::to_string(id))},
                           {"piec", PlistValue::Text("F-2024/\xC3\xA9t\xC3\xA9")},
                           {"nomb", PlistValue::Integer(id)}});
    }

    CocoaResourceStorage storage{false};
    CPResourceSet_T<Fiche> set{&storage, FourCC("FICH")};
    CPResourceStructure_T<Fiche> structure{&set, CPFieldTable{kFields}};
};

TEST_F(RecordSetTest, ASetBecomesAnArrayOfOneDictionaryPerRecord) {
    list.SetRecordSet(root, structure, P("fiches"));
    std::vector<PlistValue> rows;
    for (std::int32_t position = 1; position <= set.CountResources(); ++position)
        rows.push_back(Row(set.GetIDAt(position, true)));
    EXPECT_EQ(Stored("fiches"), PlistValue::MakeArray(rows));
    EXPECT_EQ(rows.size(), 3u);

    // Without a key, the set's type name.
    list.SetRecordSet(root, structure, nullptr);
    Str255 typeName;
    set.GetTypeName(typeName);
    EXPECT_EQ(Bytes(typeName), "Ressources");
    EXPECT_EQ(Stored("Ressources"), PlistValue::MakeArray(rows));
}

}  // namespace
