/*
 * Checks the way between records and the dictionaries of a property list: one field at a time,
 * from typed text, as a whole described record, as a set of changes, and as an array for a whole
 * set. Most tests store a value in the fixture's root dictionary under the field's four-character
 * key, then read it back with the opposite call. Records hold Mac Roman text and the list holds
 * UTF-8, so the same word has different bytes on each side. An absent entry and an empty one mean
 * different things: when a record is read, the first leaves a date alone and the second clears it.
 */
#include "framework/storage/describe/CPPlistRecords.h"

#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/foundation/settings/PropertyListTesting.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testing_describe;
using platform::PlistValue;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

using testing_plist::Dictionary;
// 19 May 2024 at noon in Paris is the due date of FilledFiche.
using testing_plist::kMay19Noon;

class PlistRecordsTest : public testing_plist::PropertyListTest {
protected:
    // A field's entry is named by the four characters of its code, blanks included.
    std::string Key(OSType code) const { return Bytes(CPPString::FromFourCharCode(code)); }
};

// ---- Record fields -----------------------------------------------------------------------------

struct PlistFieldCase {
    FicheField n;
    PlistValue stored;  // null: nothing is stored for the field
    const char* text;   // GetFieldAsText of what was stored
};

class RecordFieldTest : public PlistRecordsTest {
protected:
    // FicheField counts from 1 and the table from 0.
    const CPFieldEntry& Field(FicheField n) const { return kFicheFields[n - 1]; }
    void FromRecord(const Fiche& fiche, FicheField n) {
        const CPFieldEntry& f = Field(n);
        SetFieldFromRecord(list, root, f.key, f.type, &fiche, f.offset, f.size);
    }
    void IntoRecord(Fiche& fiche, FicheField n) {
        const CPFieldEntry& f = Field(n);
        GetFieldIntoRecord(list, root, f.key, f.type, &fiche, f.offset, f.size);
    }
    // Gives the bytes of one field only, so that two records can be compared without their other
    // fields.
    std::string FieldBytes(const Fiche& fiche, FicheField n) const {
        const CPFieldEntry& f = Field(n);
        return std::string(reinterpret_cast<const char*>(&fiche) + f.offset, static_cast<std::size_t>(f.size));
    }
    // The text set beforehand tells a field that is left alone, which still gives "avant", from
    // one that is answered with an empty text.
    std::string AsText(FicheField n, const std::string& before = "avant") {
        CPPString text = P(before);
        GetFieldAsText(list, root, Field(n).key, Field(n).type, text);
        return Bytes(text);
    }
    static Fiche Zero() {
        Fiche f;
        // Cleared with memset so that the padding is zero too; the tests compare whole records
        // with memcmp, and stray padding would make equal records differ.
        std::memset(static_cast<void*>(&f), 0, sizeof f);
        return f;
    }
};

TEST_F(RecordFieldTest, EachFieldTypeGoesFromARecordToItsEntryAndBack) {
    // The texts follow French usage: -1234.5 reads "-1234,5", and the date is day, month and
    // two-digit year. The last two rows have types that are not stored, so their text keeps the
    // "avant" set before the call.
    const PlistFieldCase cases[] = {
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
    for (const PlistFieldCase& c : cases) {
        const std::string key = Key(Field(c.n).key);
        FromRecord(filled, c.n);
        EXPECT_EQ(Stored(key), c.stored) << key;
        EXPECT_EQ(AsText(c.n), c.text) << key;

        // The field comes back; nothing beside it moves.
        Fiche read = Zero();
        // Reads into a cleared record, so that the comparison below covers the field and all the
        // bytes around it. For a type that is not stored, the record has to stay zero throughout.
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
    // 2 is neither 0 nor 1: a byte that is not 0 is stored as "Y".
    fiche.actif = 2;
    FromRecord(fiche, kActif);
    EXPECT_EQ(Stored("act?"), PlistValue::Text("Y"));
    fiche.actif = 0;
    FromRecord(fiche, kActif);
    EXPECT_EQ(Stored("act?"), PlistValue::Text("N"));

    // The record and the text are read by different rules. "Oui" gives the byte 0 but the text
    // "Y", while the single letters "O" and "o" give 1 and "Y". Each row therefore states both
    // results.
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
        // Starts at 7, a value no row expects, so that a byte left unwritten cannot pass for a 0
        // or a 1.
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
        // From a text the entry becomes a true boolean, whereas from a record it became "Y" or
        // "N". The reads above cover both forms for that reason.
        SetFieldFromText(list, root, Field(kActif).key, kBoolean, P(t.text));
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
    // 70000 does not fit in 16 bits, and 70000 - 65536 leaves 4464; the long field keeps it whole.
    // An amount may be typed with a comma or a point. A date typed without a time is stored as
    // noon, and an empty one as an empty text.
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
        // Each key first gets a stale text, so that a type that is ignored shows by leaving it and
        // the others by replacing it.
        list.SetObject(root, P(key), PlistValue::Text("ancien"));
        SetFieldFromText(list, root, Field(c.n).key, Field(c.n).type, P(c.text));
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
    // The first of the 13 bytes is the length, which leaves room for 12 of the 40 characters.
    EXPECT_EQ(read.piece[0], 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.piece + 1), 12), std::string(12, 'x'));
    EXPECT_EQ(read.actif, 0x5A);

    // A stored string whose length byte claims more than its field is cut to the field.
    Fiche fiche = Zero();
    fiche.piece[0] = 200;
    std::memset(fiche.piece + 1, 'a', 12);
    // A letter that differs from the text: if the length of 200 were believed, this b would turn
    // up in the stored string.
    fiche.actif = 'b';
    FromRecord(fiche, kPiece);
    EXPECT_EQ(Stored("piec"), PlistValue::Text(std::string(12, 'a')));

    // A size that does not fit the type moves nothing: a month shown as a name over its 2 bytes.
    list.SetObject(root, P("mois"), PlistValue::Text(std::string(200, 'm')));
    Fiche before = FilledFiche();
    Fiche after = before;
    const std::int32_t offset = static_cast<std::int32_t>(offsetof(Fiche, mois));
    GetFieldIntoRecord(list, root, FourCC("mois"), kPString, &after, offset, 2 + 256);
    GetFieldIntoRecord(list, root, FourCC("nomb"), kShort, &after, offset, 4);
    GetFieldIntoRecord(list, root, FourCC("nomb"), kShort, &after, -1, 2);
    // A size of 0 leaves no room even for the length byte of a string.
    GetFieldIntoRecord(list, root, FourCC("mois"), kPString, &after, offset, 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    // The rule holds in the other direction too: a kLong over a size of 2 adds no entry.
    SetFieldFromRecord(list, root, FourCC("xxxx"), kLong, &before, 0, 2);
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
    // A date of 0 means no date. It is stored as an empty text and not left out, so that a reader
    // can tell a cleared date from one that was never given.
    fiche.echeance = 0;
    FromRecord(fiche, kEcheance);
    EXPECT_EQ(Stored("eche"), PlistValue::Text(""));
    EXPECT_EQ(AsText(kEcheance), "");
    Fiche read = FilledFiche();
    IntoRecord(read, kEcheance);
    EXPECT_EQ(read.echeance, 0u);

    // A text that is not a date, or no entry (as files written before had for no date), leave it.
    for (const PlistValue& stored : {PlistValue::Text("bientôt"), PlistValue()}) {
        // The key is removed first, so that the null value of the second round stands for an
        // absent entry.
        list.RemoveKey(root, P("eche"));
        list.SetObject(root, P("eche"), stored);
        read = FilledFiche();
        IntoRecord(read, kEcheance);
        EXPECT_EQ(read.echeance, FilledFiche().echeance) << (stored.IsNull() ? "absent" : "text");
    }
}

TEST_F(RecordFieldTest, AbsentKeysGiveZeroOrLeaveTheText) {
    // Without an entry, the text types leave the caller's text. The numbers, the boolean and the
    // date below overwrite it with "0", "N" or an empty text. Reading into a record differs: there
    // an absent boolean leaves the byte.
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
        SetRecordFields(list, root, &fiche, structure);
        const PlistValue stored = root->ToValue();
        // Through the structure a boolean is stored as a true one, unlike the "Y" or "N" that
        // SetFieldFromRecord gives for the same field.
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
        // Starts from the opposite value, so that the byte has to be written in both rounds.
        read.actif = static_cast<unsigned char>(1 - actif);
        GetRecordFields(list, root, &read, structure);
        for (FicheField n : {kPiece, kActif, kNombre, kTotal, kMontant, kEcheance, kLettre, kGenre, kCategorie, kCompte})
            EXPECT_EQ(FieldBytes(read, n), FieldBytes(fiche, n)) << Key(Field(n).key) << " actif " << int(actif);
        EXPECT_EQ(read.mois, 0);
    }

    // A record without a date clears the date of the record it is read into.
    Fiche undated = FilledFiche();
    undated.echeance = 0;
    // The dictionary still holds the date stored by the rounds above. The undated record has to
    // replace it with the empty text, or the old date would come back below.
    SetRecordFields(list, root, &undated, structure);
    Fiche read = FilledFiche();
    GetRecordFields(list, root, &read, structure);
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
    SetChangedRecordFields(list, root, &changed, &reference, structure);
    // Only two of the three edited fields appear, since a change of case alone does not count as
    // one. The exact comparison also shows that no unchanged field was stored.
    EXPECT_EQ(root->ToValue(), Dictionary({{"eche", PlistValue::Text("")}, {"totl", PlistValue::Integer(7)}}));

    // The dictionary holds only differences, so it has to be read over a copy of the record it was
    // compared with. Fields without an entry keep the value found there.
    Fiche updated = reference;
    GetRecordFields(list, root, &updated, structure);
    EXPECT_EQ(updated.total, 7);
    EXPECT_EQ(updated.echeance, 0u);
    // The capitals of the changed record are not carried over: the updated one keeps the
    // reference's spelling.
    EXPECT_EQ(FieldBytes(updated, kPiece), FieldBytes(reference, kPiece));
    EXPECT_EQ(updated.nombre, reference.nombre);
    EXPECT_EQ(updated.montant, reference.montant);
    EXPECT_EQ(updated.actif, reference.actif);
    EXPECT_EQ(updated.categorie, reference.categorie);

    // A date given where there was none comes too.
    CPPropertyList forward;
    CPPlistDictionary* dict = forward.CreateRoot();
    // The roles are swapped: the dated record is now the changed one and the undated one the
    // reference. A new list is used because the root still holds the differences of the first
    // direction.
    SetChangedRecordFields(forward, dict, &reference, &changed, structure);
    Fiche restored = changed;
    GetRecordFields(forward, dict, &restored, structure);
    EXPECT_EQ(restored.echeance, reference.echeance);
}

class RecordSetTest : public PlistRecordsTest {
protected:
    // Three entries are enough to show where a row's values come from: the name from the set, the
    // other two from the record.
    static constexpr CPFieldEntry kFields[] = {
        CP_NAME_FIELD(),
        CP_FIELD(Fiche, piece, "piec", kPString),
        CP_FIELD(Fiche, nombre, "nomb", kShort),
    };

    void SetUp() override {
        PlistRecordsTest::SetUp();
        // The ids are added out of order, and each is copied into nombre, so that a row shows
        // which record it was made from.
        for (std::int16_t id : {12, 5, 30}) {
            Fiche fiche = FilledFiche();
            fiche.nombre = id;
            CPPString name = P("Fiche " + std::to_string(id));
            set.Add(id, name, fiche);
        }
    }

    // The row one record should give. "id" has no entry in kFields: it comes from the record's
    // place in the set and is added to the described fields.
    static PlistValue Row(std::int16_t id) {
        return Dictionary({{"id", PlistValue::Integer(id)},
                           {"name", PlistValue::Text("Fiche " + std::to_string(id))},
                           {"piec", PlistValue::Text("F-2024/\xC3\xA9t\xC3\xA9")},
                           {"nomb", PlistValue::Integer(id)}});
    }

    // Declared in the order of use: the set takes the storage and the structure takes the set.
    CocoaResourceStorage storage{false};
    CPResourceSet_T<Fiche> set{&storage, FourCC("FICH")};
    CPResourceStructure_T<Fiche> structure{&set, CPFieldTable{kFields}};
};

TEST_F(RecordSetTest, ASetBecomesAnArrayOfOneDictionaryPerRecord) {
    SetRecordSet(list, root, structure, P("fiches"));
    std::vector<PlistValue> rows;
    // Positions start at 1. The expected rows follow the order the set itself gives, so the test
    // does not settle what that order is, only that the array keeps it.
    for (std::int32_t position = 1; position <= set.CountResources(); ++position)
        rows.push_back(Row(set.GetIDAt(position, true)));
    EXPECT_EQ(Stored("fiches"), PlistValue::MakeArray(rows));
    EXPECT_EQ(rows.size(), 3u);

    // Without a key, the set's type name.
    SetRecordSet(list, root, structure, nullptr);
    Str255 typeName;
    set.GetTypeName(typeName);
    EXPECT_EQ(Bytes(typeName), "Ressources");
    EXPECT_EQ(Stored("Ressources"), PlistValue::MakeArray(rows));
}

}  // namespace
