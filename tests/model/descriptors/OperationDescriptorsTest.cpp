/*
 * Checks the structures that present operations, split lines, remainders and stored templates as
 * numbered fields with a text form. The tables come first and fix the number, key, type, size,
 * offset and name of fields; later tests use those offsets to compare record bytes. The operation,
 * split and remainder structures work directly on a record in memory, while the template
 * structures are handed the address of an id, load the record from its set and write it back. A
 * linked field stores an id and shows a name: an unknown name creates a record from an operation
 * but unlinks in a template. The fixture gives each test its own account, and a listener records
 * what a set announces.
 */
#include "model/descriptors/OperationDescriptors.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/model/descriptors/OperationTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace operation_descriptors_test {

using namespace testing_operations;
using testing_sets::BareCodeOf;
using testing_sets::RecordingListener;

namespace {

using namespace cp_field_type;

// ---- Field tables ---------------------------------------------------------------------------------

struct FieldRow {
    // Counted from one, and the same number the field constants use.
    std::int16_t n;
    const char* key;
    OSType type;
    // The size of the value handed out, not of what is stored: a category reads as a 256-byte
    // string although the record holds a two-byte id.
    std::int32_t size;
    // -1 marks a value that has no place in the record, such as a template's name or the
    // remainder's amount. An undescribed field has 0.
    std::int32_t offset;
    const char* name;  // UTF-8
};

constexpr OSType kNone = kUndescribed;

// The rows may cover part of the fields, as the split line's do with 19 rows of 23. The count is
// therefore checked on its own, and the number just past it must be undescribed.
void ExpectFields(CPDataStructure& structure, std::int16_t count, std::initializer_list<FieldRow> rows) {
    EXPECT_EQ(structure.GetFieldCount(), count);
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.n);
        OSType key, type;
        std::int32_t offset, size;
        structure.GetFieldInfo(row.n, key, type, offset, size);
        // Compared as text so that a failure shows the four letters and not a number.
        EXPECT_EQ(testing_pstring::Bytes(CPPString::FromFourCharCode(key)), row.key);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(size, row.size);
        EXPECT_EQ(offset, row.offset);
        Str255 name;
        structure.GetFieldName(row.n, name);
        EXPECT_EQ(Utf8(name), row.name);
    }
    // One past the last field: the structure must answer with an undescribed key and a zero size,
    // not with leftovers of the last row.
    OSType key, type;
    std::int32_t offset, size;
    structure.GetFieldInfo(static_cast<std::int16_t>(count + 1), key, type, offset, size);
    EXPECT_EQ(key, kUndescribed);
    EXPECT_EQ(size, 0);
}

class OperationDescriptorsTest : public testing_locale::ParisTest {
protected:
    FakeCompte compte;
    // Built on the account, so it has to be declared after it: members are constructed in order of
    // declaration.
    Descriptors d{compte};
};

// The offsets tie the fields to the record's layout. The date's four bytes at 18 end where the
// label starts at 22, and the category's two at 162 end where the month starts at 164, so a shift
// in the layout shows up here.
TEST_F(OperationDescriptorsTest, OperationFieldsAreTheTwentyThreeOfTheOperation) {
    ExpectFields(d.operation, 23,
                 {
                     {1, "date", kDate, 4, 18, "Date"},
                     {2, "datP", kDate, 4, 168, "Date pointé"},
                     {3, "libl", kPString, 100, 22, "Libellé"},
                     {4, "piec", kPString, 13, 236, "No pièce"},
                     {5, "cate", kPString, 256, 162, "Catégorie"},
                     {6, "affe", kPString, 256, 232, "Affectation"},
                     {7, "tier", kPString, 256, 212, "Tiers"},
                     {8, "affa", kPString, 256, 214, "Affaire"},
                     {9, "mois", kPString, 256, 164, "Mois"},
                     {10, "mode", kPString, 256, 152, "Mode"},
                     {11, "no  ", kPString, 8, 154, "No chèque"},
                     {12, "stat", kPString, 256, 166, "Statut"},
                     {13, "taux", kPString, 256, 132, "Taux de TVA"},
                     {14, "tva ", kNumber, 8, 134, "TVA"},
                     {15, "mont", kNumber, 8, 124, "Montant"},
                     {16, "mntO", kNumber, 8, 220, "Montant d'origine"},
                     {17, "devO", kCode, 4, 216, "Devise d'origine"},
                     {18, "fict", kBoolean, 1, 122, "Nulle"},
                     {19, "rele", kPString, 6, 172, "No relevé"},
                     {20, "tit?", kBoolean, 1, 178, "Titre ?"},
                     {21, "titr", kPString, 256, 180, "Titre"},
                     {22, "qty ", kNumber, 8, 182, "Quantité"},
                     {23, "ssop", kShort, 2, 142, "Nbr de sous-opérations"},
                 });
}

// This form shares the operation's fields and renames number 11. Fields 4 and 11 then bear the
// same name, and field 12 is read to show that the names after it have not moved.
TEST_F(OperationDescriptorsTest, The207FormNamesTheChequeNumberAsThePieceNumber) {
    Str255 name;
    d.operation207.GetFieldName(11, name);
    EXPECT_EQ(Utf8(name), "No pièce");
    d.operation207.GetFieldName(12, name);
    EXPECT_EQ(Utf8(name), "Statut");
    // A lookup by that name finds the piece number first.
    std::int16_t n = 0;
    EXPECT_TRUE(d.operation207.FindFieldByName(Mac("No pièce"), n));
    EXPECT_EQ(n, 4);
    // The old name is gone from this form, so a lookup by it fails instead of falling back on the
    // operation's names.
    EXPECT_FALSE(d.operation207.FindFieldByName(Mac("No chèque"), n));
}

// A split line keeps the operation's numbering and names, so one field number means the same thing
// in the three structures. Fields it lacks stay as named gaps without data.
TEST_F(OperationDescriptorsTest, SplitLineAndRemainderDescribeOnlyTheirFields) {
    ExpectFields(d.split, 23,
                 {
                     {1, "????", kNone, 0, 0, "Date"},
                     {2, "????", kNone, 0, 0, "Date pointé"},
                     {3, "libl", kPString, 100, 20, "Libellé"},
                     {4, "????", kNone, 0, 0, "No pièce"},
                     {5, "cate", kPString, 256, 138, "Catégorie"},
                     {6, "affe", kPString, 256, 160, "Affectation"},
                     {7, "tier", kPString, 256, 144, "Tiers"},
                     {8, "affa", kPString, 256, 146, "Affaire"},
                     {9, "mois", kPString, 256, 140, "Mois"},
                     {10, "????", kNone, 0, 0, "Mode"},
                     {11, "????", kNone, 0, 0, "No chèque"},
                     {12, "????", kNone, 0, 0, "Statut"},
                     {13, "taux", kPString, 256, 128, "Taux de TVA"},
                     {14, "tva ", kNumber, 8, 130, "TVA"},
                     {15, "mont", kNumber, 8, 120, "Montant"},
                     {16, "mntO", kNumber, 8, 152, "Montant d'origine"},
                     {17, "devO", kCode, 4, 148, "Devise d'origine"},
                     {18, "????", kNone, 0, 0, "Nulle"},
                     {23, "????", kNone, 0, 0, "Nbr de sous-opérations"},
                 });
    // The remainder reads the operation's own record, hence the same offsets as in the first
    // table. Its amount is worked out on demand and so has offset -1.
    ExpectFields(d.remainder, 23,
                 {
                     {1, "????", kNone, 0, 0, "Date"},
                     {3, "libl", kPString, 100, 22, "Libellé"},
                     {4, "????", kNone, 0, 0, "No pièce"},
                     {5, "cate", kPString, 256, 162, "Catégorie"},
                     {6, "affe", kPString, 256, 232, "Affectation"},
                     {7, "tier", kPString, 256, 212, "Tiers"},
                     {8, "affa", kPString, 256, 214, "Affaire"},
                     {9, "mois", kPString, 256, 164, "Mois"},
                     {10, "????", kNone, 0, 0, "Mode"},
                     {12, "????", kNone, 0, 0, "Statut"},
                     {13, "taux", kPString, 256, 132, "Taux de TVA"},
                     {14, "tva ", kNumber, 8, 134, "TVA"},
                     {15, "mont", kNumber, 8, -1, "Montant"},
                     {16, "????", kNone, 0, 0, "Montant d'origine"},
                     {21, "????", kNone, 0, 0, "Titre"},
                 });
}

// The name has offset -1 because the set keeps it beside the record. Field 15 keeps its place and
// its name but has no data. The month is a plain short here, not a month name, since a template
// can hold a relative month such as -2.
TEST_F(OperationDescriptorsTest, AutomaticOperationFieldsAreTheTwentyNineOfTheList) {
    ExpectFields(d.opAuto, 29,
                 {
                     {1, "name", kPString, 256, -1, "Nom"},
                     {2, "next", kDate, 4, 0, "Prochaine date"},
                     {3, "nday", kShort, 2, 4, "Jour du mois"},
                     {4, "dlay", kShort, 2, 6, "Durée période"},
                     {5, "dlau", kEnum, 1, 8, "Unité de période"},
                     {6, "filt", kPString, 256, 10, "Filtres mois"},
                     {7, "lin?", kBoolean, 1, 14, "Limité dans le temps"},
                     {8, "limd", kDate, 4, 16, "Date limite"},
                     {9, "lid?", kBoolean, 1, 20, "Limité en nombre"},
                     {10, "limn", kShort, 2, 22, "Nombre limite"},
                     {11, "bef?", kBoolean, 1, 26, "Créer l'opération prévue"},
                     {12, "befo", kShort, 2, 28, "Durée de prévision"},
                     {13, "befu", kEnum, 1, 30, "Unité de durée de prévision"},
                     {14, "np2e", kBoolean, 1, 568, "Ne pas convertir en engagé"},
                     {15, "????", kNone, 0, 0, "Demande de confirmation"},
                     {16, "nth ", kShort, 2, 24, "Nombre générées"},
                     {17, "libl", kPString, 256, 32, "Libellé"},
                     {18, "type", kEnum, 1, 288, "Type"},
                     {19, "mont", kPString, 256, 290, "Montant"},
                     {20, "fict", kBoolean, 1, 558, "Fictive"},
                     {21, "mode", kPString, 256, 548, "Mode"},
                     {22, "vire", kPString, 256, 564, "Virement"},
                     {23, "cate", kPString, 256, 550, "Catégorie"},
                     {24, "affe", kPString, 256, 566, "Affectation"},
                     {25, "mois", kShort, 2, 552, "Mois"},
                     {26, "ssop", kPString, 256, 554, "Sous-opérations prédéfinies"},
                     {27, "tva ", kPString, 256, 546, "Taux de TVA"},
                     {28, "tier", kPString, 256, 560, "Tiers"},
                     {29, "affa", kPString, 256, 562, "Affaire"},
                 });
}

// Both kinds of predefined record store the amount as text, 256 bytes at offset 258, and leave
// their own name to the set.
TEST_F(OperationDescriptorsTest, PredefinedFieldsAreThoseOfTheirLists) {
    ExpectFields(d.opPred, 18,
                 {
                     {1, "name", kPString, 256, -1, "Nom"},
                     {2, "libl", kPString, 256, 0, "Libellé"},
                     {3, "type", kEnum, 1, 256, "Type"},
                     {4, "mon?", kBoolean, 1, 257, "Montant non défini"},
                     {5, "mont", kPString, 256, 258, "Montant"},
                     {6, "fict", kBoolean, 1, 514, "Fictive"},
                     {7, "dat?", kBoolean, 1, 518, "Date non définie"},
                     {8, "date", kDate, 4, 520, "Date"},
                     {9, "stat", kEnum, 1, 524, "Statut"},
                     {10, "mode", kPString, 256, 526, "Mode"},
                     {11, "vire", kPString, 256, 538, "Virement"},
                     {12, "cate", kPString, 256, 528, "Catégorie"},
                     {13, "affe", kPString, 256, 540, "Affectation"},
                     {14, "mois", kShort, 2, 530, "Mois"},
                     {15, "ssop", kPString, 256, 532, "Sous-opérations"},
                     {16, "tva ", kPString, 256, 516, "Taux de TVA"},
                     {17, "tier", kPString, 256, 534, "Tiers"},
                     {18, "affa", kPString, 256, 536, "Affaire"},
                 });
    ExpectFields(d.sousOpPred, 14,
                 {
                     {1, "name", kPString, 256, -1, "Nom"},
                     {2, "libl", kPString, 256, 0, "Libellé"},
                     {3, "type", kEnum, 1, 256, "Type"},
                     {4, "mon?", kBoolean, 1, 257, "Montant non défini"},
                     {5, "mont", kPString, 256, 258, "Montant"},
                     {6, "ocat", kBoolean, 1, 516, "Catégorie définie"},
                     {7, "cate", kPString, 256, 518, "Catégorie"},
                     {8, "affe", kPString, 256, 532, "Affectation"},
                     {9, "mois", kShort, 2, 520, "Mois"},
                     {10, "tva ", kPString, 256, 514, "Taux de TVA"},
                     {11, "otie", kBoolean, 1, 522, "Tiers de l'opération"},
                     {12, "tier", kPString, 256, 524, "Tiers"},
                     {13, "oaff", kBoolean, 1, 526, "Affaire de l'opération"},
                     {14, "affa", kPString, 256, 528, "Affaire"},
                 });
}

// ---- Linked fields of the operations ------------------------------------------------------------

std::uint16_t IDAt(const void* record, std::int32_t offset) {
    // Copied byte by byte because the offset need not suit the alignment of a 16-bit value. The id
    // is read unsigned, so callers cast the signed ids of the sets before comparing.
    std::uint16_t id;
    std::memcpy(&id, static_cast<const unsigned char*>(record) + offset, sizeof id);
    return id;
}

// Takes the offset from the structure itself, so the byte comparisons follow the field tables
// instead of repeating their numbers.
std::int32_t OffsetOf(CPDataStructure& structure, std::int16_t n) {
    OSType key, type;
    std::int32_t offset, size;
    structure.GetFieldInfo(n, key, type, offset, size);
    return offset;
}

// The bytes of a value as its type initializes it, to be compared with the record a set stores
// when a link creates one from a name alone.
template <typename T>
std::string DefaultBytes() {
    return BytesOf(T{});
}

// For seven linked fields, setting an unknown name must add one record with default contents,
// store its id in the operation and announce the addition. The same name given to a second
// operation must then reuse that record.
TEST_F(OperationDescriptorsTest, OperationLinksCreateTheRecordsTheyName) {
    struct Case {
        std::int16_t n;
        CPResourceSet* set;
        std::string defaults;  // the new record's bytes
    };
    // The record created for a tiers is expected to be one byte long, so its defaults are cut to
    // the first byte of the type. The other six are compared whole.
    const Case cases[] = {
        {qlr_op_field::kCategorie, &compte.categories, DefaultBytes<Categorie>()},
        {qlr_op_field::kAffectation, &compte.affectations, DefaultBytes<Affectation>()},
        {qlr_op_field::kTiers, &compte.tiers, DefaultBytes<UserTiers>().substr(0, 1)},
        {qlr_op_field::kAffaire, &compte.affaires, DefaultBytes<UserAffaire>()},
        {qlr_op_field::kMode, &compte.modes, DefaultBytes<Mode>()},
        {qlr_op_field::kTauxTVA, &compte.tauxTVA, DefaultBytes<TauxTVA>()},
        {qlr_op_field::kTitre, &compte.titres, DefaultBytes<Titre>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Attached before the set call so that it hears the addition. The affected set differs
        // from case to case, hence a new listener for each.
        RecordingListener listener(*c.set);
        Operation op;
        SetTextOf(d.operation, &op, c.n, "Nouveau nom é");
        ASSERT_EQ(c.set->CountResources(), 1);
        const std::int16_t id = c.set->GetIDAt(1, true);
        EXPECT_EQ(IDAt(&op, OffsetOf(d.operation, c.n)), static_cast<std::uint16_t>(id));
        // The listener writes a code and an id. Code 4 goes with an added record; the template
        // tests further down meet 5 for a rewritten record and 6 for a renamed one.
        EXPECT_EQ(listener.Take(), std::vector<std::string>{"4:" + std::to_string(id)});
        EXPECT_EQ(StoredRecord(*c.set, id), c.defaults);
        EXPECT_EQ(TextOf(d.operation, &op, c.n), "Nouveau nom é");

        // The name now exists: the same id, nothing added; an empty text unlinks.
        Operation other;
        SetTextOf(d.operation, &other, c.n, "Nouveau nom é");
        EXPECT_EQ(IDAt(&other, OffsetOf(d.operation, c.n)), static_cast<std::uint16_t>(id));
        SetTextOf(d.operation, &other, c.n, "");
        EXPECT_EQ(IDAt(&other, OffsetOf(d.operation, c.n)), 0);
        // Unlinking clears the id in the operation and leaves the named record in its set.
        EXPECT_EQ(c.set->CountResources(), 1);
        // The earlier Take emptied the listener, so this covers the second operation: neither
        // reusing a name nor unlinking announces a change.
        EXPECT_TRUE(listener.Take().empty());
    }
}

// The same creation through the two other structures. The split line gets the id in its own
// record, whereas the remainder writes it into the operation it describes.
TEST_F(OperationDescriptorsTest, SplitLinesAndRemaindersCreateLinksToo) {
    SousOperation split;
    SetTextOf(d.split, &split, qlr_op_field::kAffaire, "Chantier");
    ASSERT_EQ(compte.affaires.CountResources(), 1);
    EXPECT_EQ(split.affaire, compte.affaires.GetIDAt(1, true));

    Operation op;
    SetTextOf(d.remainder, &op, qlr_op_field::kCategorie, "Divers");
    ASSERT_EQ(compte.categories.CountResources(), 1);
    EXPECT_EQ(op.categorie, compte.categories.GetIDAt(1, true));
}

TEST_F(OperationDescriptorsTest, ALinkThatNoLongerExistsReadsEmpty) {
    AddNamed(compte.categories, 128, "Loyer", Categorie{});
    Operation op;
    op.categorie = 128;
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kCategorie), "Loyer");
    // An id with no record in the set: the text must come back empty, without an error and without
    // keeping the name read before.
    op.categorie = 129;
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kCategorie), "");
    // The raw flag does not ask these structures for the id.
    Str255 text;
    d.operation.GetFieldText(&op, qlr_op_field::kCategorie, text, true);
    EXPECT_EQ(text[0], 0);
}

// A shown field changes only the bytes it is stored in, whatever the length of the text.
TEST_F(OperationDescriptorsTest, ShownFieldsNeverWriteTheirTextIntoTheRecord) {
    struct Case {
        std::int16_t n;
        // The bytes the field takes up in the record: two for an id or a month, one for the
        // status.
        std::int32_t width;
        std::string text;
    };
    // Long enough to run over the neighbouring fields if the text were copied to the field's
    // offset: the category at 162 has two bytes before the month begins.
    const std::string longName(200, 'x');
    const Case cases[] = {
        {qlr_op_field::kCategorie, 2, longName}, {qlr_op_field::kAffectation, 2, longName},
        {qlr_op_field::kTiers, 2, longName},     {qlr_op_field::kAffaire, 2, longName},
        {qlr_op_field::kMode, 2, longName},      {qlr_op_field::kTauxTVA, 2, longName},
        {qlr_op_field::kTitre, 2, longName},     {qlr_op_field::kMois, 2, "décembre"},
        {qlr_op_field::kStatus, 1, "Prévu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Operation op;
        SetText(op.libelle, std::string(99, 'L'));
        op.status = operation_status::kReconciled;
        // Every byte set, so that a stray write shows.
        std::memset(reinterpret_cast<unsigned char*>(&op) + offsetof(Operation, montant), 0x5A,
                    sizeof op - offsetof(Operation, montant));
        const std::string before = BytesOf(op);
        SetTextOf(d.operation, &op, c.n, c.text);
        const std::string after = BytesOf(op);
        const std::size_t offset = static_cast<std::size_t>(OffsetOf(d.operation, c.n));
        // The fill also makes sure that a real write is visible: décembre turns 0x5A5A into 12,
        // and Prévu turns 0x5A into 0.
        EXPECT_NE(after.substr(offset, c.width), before.substr(offset, c.width));
        // The bytes before the field and those after it are compared separately, which together
        // with the field's own width covers the whole record.
        EXPECT_EQ(after.substr(0, offset), before.substr(0, offset));
        EXPECT_EQ(after.substr(offset + c.width), before.substr(offset + c.width));
    }
}

// Writes an operation to a stream and reads it into another one. The link has to come back as the
// id of the existing category.
TEST_F(OperationDescriptorsTest, TheStreamFormCarriesNamesAndWords) {
    AddNamed(compte.categories, 128, "Loyer", Categorie{});
    Operation op;
    op.categorie = 128;
    op.mois = 7;
    op.status = operation_status::kPlanned;
    op.montant = -12.5;
    CPHandleStream stream(true, true);
    d.operation.WriteRecord(&op, stream, CPDataEncoding::BigEndian());
    // Writing leaves the position at the end, so the stream is rewound before reading.
    stream.SetPosition(0, CPStream::kFromStart);

    Operation read;
    // Set to another status beforehand, so that a status the reader left alone cannot pass for the
    // planned one.
    read.status = operation_status::kReconciled;
    d.operation.ReadRecord(stream, &read, CPDataEncoding::BigEndian());
    EXPECT_EQ(read.categorie, 128);
    EXPECT_EQ(read.mois, 7);
    EXPECT_EQ(read.status, operation_status::kPlanned);
    EXPECT_EQ(read.montant, -12.5);
    // Still one category: reading found the existing record and did not create a second.
    EXPECT_EQ(compte.categories.CountResources(), 1);
}

// ---- Months, statuses, remainders ---------------------------------------------------------------

TEST_F(OperationDescriptorsTest, MonthsReadAsNamesAndSetFromNamesOrNumbers) {
    struct Case {
        const char* text;
        std::uint16_t month;  // from month 6
    };
    // Names match whatever their case or accents, as aout does, but must be complete: mar is
    // refused. A leading number counts, so 12 mois gives 12. Numbers outside 1 to 12 and an empty
    // text leave the month alone.
    const Case cases[] = {
        {"mars", 3},   {"MARS", 3},     {"3", 3},   {"aout", 8}, {"Décembre", 12},
        {"13", 6},     {"0", 6},        {"", 6},    {"mar", 6},  {"12 mois", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Operation op;
        op.mois = 6;
        SetTextOf(d.operation, &op, qlr_op_field::kMois, c.text);
        EXPECT_EQ(op.mois, c.month);
        SousOperation split;
        split.mois = 6;
        SetTextOf(d.split, &split, qlr_op_field::kMois, c.text);
        EXPECT_EQ(split.mois, c.month);
    }
    Operation op;
    op.mois = 3;
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kMois), "Mars");
    EXPECT_EQ(TextOf(d.remainder, &op, qlr_op_field::kMois), "Mars");
    // A stored month beyond December has no name and reads as empty.
    op.mois = 13;
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kMois), "");
}

// Reading maps 0, 1 and 2 to a word and gives an empty text for 3. Setting is looser: case and
// accents are ignored, and a word that is not recognized, even an empty one, gives status 1.
TEST_F(OperationDescriptorsTest, StatusReadsAsAWordAndAnyOtherWordCommits) {
    Operation op;
    for (const auto& [status, word] : std::vector<std::pair<std::uint8_t, std::string>>{
             {0, "Prévu"}, {1, "Engagé"}, {2, "Pointé"}, {3, ""}}) {
        op.status = status;
        EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kStatus), word);
    }
    struct Case {
        const char* text;
        std::uint8_t status;
    };
    for (const Case& c : {Case{"pointé", 2}, Case{"POINTE", 2}, Case{"prevu", 0}, Case{"Engagé", 1},
                          Case{"payé", 1}, Case{"", 1}}) {
        // Put back to 2 before each word, so the fallback to 1 and the change to 0 both show as
        // real writes.
        op.status = 2;
        SetTextOf(d.operation, &op, qlr_op_field::kStatus, c.text);
        EXPECT_EQ(op.status, c.status) << c.text;
    }
}

// The amount less the total of the split lines: -100 - (-60) = -40. It is derived from two stored
// fields, so setting it must leave both untouched.
TEST_F(OperationDescriptorsTest, TheRemainderIsTheAmountLessTheSplitLinesAndCannotBeSet) {
    Operation op;
    op.montant = -100;
    op.montantSousOp = -60;
    double remainder = 0;
    d.remainder.GetFieldData(&op, qlr_op_field::kMontant, &remainder, false);
    EXPECT_DOUBLE_EQ(remainder, -40);
    EXPECT_EQ(TextOf(d.remainder, &op, qlr_op_field::kMontant), "-40");

    const std::string before = BytesOf(op);
    // Tried both as text and as a number, since the two ways of setting are separate calls and
    // each must refuse.
    SetTextOf(d.remainder, &op, qlr_op_field::kMontant, "12");
    const double value = 5;
    d.remainder.SetFieldData(&op, qlr_op_field::kMontant, &value);
    EXPECT_EQ(BytesOf(op), before);
    // The operation's own amount.
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kMontant), "-100");
}

// Field 1 is the date and field 12 the status, two gaps in the split line's table. They read as
// empty, and setting them is ignored instead of writing at offset 0, where an undescribed field
// points.
TEST_F(OperationDescriptorsTest, FieldsASplitLineLacksShowNothing) {
    SousOperation split;
    SetText(split.libelle, "Part");
    EXPECT_EQ(TextOf(d.split, &split, 1), "");
    const std::string before = BytesOf(split);
    SetTextOf(d.split, &split, 1, "15/05/2024");
    SetTextOf(d.split, &split, 12, "Pointé");
    EXPECT_EQ(BytesOf(split), before);
    EXPECT_EQ(TextOf(d.split, &split, qlr_op_field::kLibelle), "Part");
}

TEST_F(OperationDescriptorsTest, SettingADateChangesOnlyItsFourBytes) {
    Operation op;
    SetText(op.libelle, "Loyer de mai");
    const std::string before = BytesOf(op);
    // M and A are filled in from the current date, which these tests expect to fall in May 2024.
    // The date takes bytes 18 to 21, so the comparisons below cover 0 to 17 and everything from 22
    // on.
    SetTextOf(d.operation, &op, qlr_op_field::kDate, "1/M/A");
    EXPECT_EQ(op.date, MakeCPDate(1, 5, 2024));
    const std::string after = BytesOf(op);
    EXPECT_EQ(after.substr(0, 18), before.substr(0, 18));
    EXPECT_EQ(after.substr(22), before.substr(22));

    OpPredefinie pred;
    // Fills the label's 256 bytes completely, length byte included, so lost or shifted characters
    // would show in the comparison of the whole record.
    SetText(pred.libelle, std::string(255, 'p'));
    std::int16_t id = AddNamed(compte.opsPred, 128, "Courses", pred);
    // F stands for the last day of the month, here 31 December. The first argument is the address
    // of the id, because a predefined operation is reached through its set.
    SetTextOf(d.opPred, &id, qlr_op_pred_field::kDate, "F/12/2025");
    OpPredefinie expected = pred;
    expected.date = MakeCPDate(31, 12, 2025);
    EXPECT_EQ(BytesOf(StoredAs<OpPredefinie>(compte.opsPred, 128)), BytesOf(expected));
}

// One byte of the array holds the length: 13 bytes leave 12 characters, A to L, and 6 bytes leave
// 5. Longer text is cut without an error.
TEST_F(OperationDescriptorsTest, NarrowStringsKeepOneCharacterLessThanTheirArray) {
    Operation op;
    SetTextOf(d.operation, &op, qlr_op_field::kNoPiece, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kNoPiece), "ABCDEFGHIJKL");
    SetTextOf(d.operation, &op, qlr_op_field::kReleve, "123456789");
    EXPECT_EQ(TextOf(d.operation, &op, qlr_op_field::kReleve), "12345");
}

// ---- Stored templates ---------------------------------------------------------------------------

class TemplateDescriptorsTest : public OperationDescriptorsTest {
protected:
    // Adds a mode, a destination and one automatic operation that the template tests change. The
    // mode and the destination exist beforehand because a template can link only to records that
    // are there.
    void SetUp() override {
        OperationDescriptorsTest::SetUp();
        AddNamed(compte.modes, 130, "Chèque", Mode{});
        AddNamed(compte.destinations, 131, "Épargne", CompteTarget{});
        // 300 is the id of the list of split lines this operation uses. No such list is stored
        // yet; the tests that need it put it there.
        OperationAuto loyer(300);
        loyer.mode = 130;
        SetText(loyer.libelle, "Loyer");
        AddNamed(compte.opsAuto, kLoyer, "Loyer mensuel", loyer);
    }

    // Reads the record from the set again on each call, so a check sees what was really written
    // back.
    OperationAuto Stored() { return StoredAs<OperationAuto>(compte.opsAuto, kLoyer); }

    static constexpr std::int16_t kLoyer = 128;
    // A variable beside the constant, because the template structures take the address of an id
    // where the others take the address of a record.
    std::int16_t loyerID = kLoyer;
};

// Unlike an operation, a template does not create what it names. An unknown name clears the link,
// even one that was set before, and adds nothing to the set.
TEST_F(TemplateDescriptorsTest, LinksOfTemplatesNameExistingRecordsOnly) {
    RecordingListener modes(compte.modes);
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMode), "Chèque");
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMode, "Carte");
    // The operation was linked to 130: the unknown name Carte replaced that link with none instead
    // of leaving it in place.
    EXPECT_EQ(Stored().mode, 0);
    EXPECT_EQ(compte.modes.CountResources(), 1);
    EXPECT_TRUE(modes.Take().empty());

    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMode, "Chèque");
    EXPECT_EQ(Stored().mode, 130);
    // The transfer field looks its name up among the destinations, not among the modes.
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kVirement, "Épargne");
    EXPECT_EQ(Stored().virement, 131);
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kVirement, "");
    EXPECT_EQ(Stored().virement, 0);
}

// Setting one field loads the record, changes it and stores it again. The expected copy receives
// the same edits by hand, so the comparison also shows that the other fields survived three such
// rewrites.
TEST_F(TemplateDescriptorsTest, EachSetWritesTheWholeRecordBack) {
    RecordingListener listener(compte.opsAuto);
    OperationAuto expected = Stored();
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kLibelle, "Loyer et charges");
    SetText(expected.libelle, "Loyer et charges");
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMontant, "-650,5+20");
    SetText(expected.montant, "-650,5+20");
    // Templates accept a negative month. Minus three becomes 0xFFFD in the unsigned 16-bit field.
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMois, "-3");
    expected.mois = 0xFFFD;
    EXPECT_EQ(BytesOf(Stored()), BytesOf(expected));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"5:128", "5:128", "5:128"}));

    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kName, "Loyer");
    // The name belongs to the set and not to the record, so changing it announces a renaming (6)
    // and no rewrite (5).
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"6:128"});
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kName), "Loyer");
}

TEST_F(TemplateDescriptorsTest, AShortStoredRecordReadsWithTheTypesDefaults) {
    // The first 300 bytes of a stored automatic operation, as an older layout kept it.
    OperationAuto full(300);
    SetText(full.libelle, "Ancien");
    // Brought into the stored byte order first, because the bytes are then put into the storage
    // directly, without passing through the set.
    OperationAuto::ConvertToStorage(full, CPDataEncoding::BigEndian());
    // Cut at 300 bytes: the label, at 32 to 287, is still whole, while the month at 552 lies
    // beyond the end and has to come from the defaults.
    testing_sets::StoreBytes(compte.storage, FourCC("AUTO"), 140, "Ancien",
                             BytesOf(full).substr(0, 300));
    std::int16_t id = 140;
    EXPECT_EQ(TextOf(d.opAuto, &id, qlr_op_auto_field::kLibelle), "Ancien");
    // Past the stored bytes: the constructor's month rule, not zeros.
    EXPECT_EQ(TextOf(d.opAuto, &id, qlr_op_auto_field::kMois), "-2");
    // Setting one field writes the record at full size, so the defaults filled in on reading
    // become stored values: the month is then really kept as 0xFFFE, which is -2.
    SetTextOf(d.opAuto, &id, qlr_op_auto_field::kNumber, "4");
    const OperationAuto stored = StoredAs<OperationAuto>(compte.opsAuto, 140);
    EXPECT_EQ(stored.number, 4);
    EXPECT_EQ(stored.mois, 0xFFFE);
}

// Reading and setting both fail with the same code when the id has no record. Naming an existing
// mode makes no difference, as it is the template itself that is missing.
TEST_F(TemplateDescriptorsTest, AMissingRecordThrowsCode1) {
    std::int16_t id = 999;
    EXPECT_EQ(BareCodeOf([&] { TextOf(d.opAuto, &id, qlr_op_auto_field::kLibelle); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetTextOf(d.opAuto, &id, qlr_op_auto_field::kMode, "Chèque"); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetTextOf(d.sousOpPred, &id, qlr_sous_op_pred_field::kLibelle, "x"); }), 1);
}

TEST_F(TemplateDescriptorsTest, TheConfirmationFieldHasNoKeyNoValueAndCannotBeSet) {
    RecordingListener listener(compte.opsAuto);
    const std::string before = BytesOf(Stored());
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kConfirmation), "");
    CPPString text = Mac("Oui");
    // The text is passed as a variable because the call changes it: it comes back as what the
    // field now shows, here nothing.
    d.opAuto.SetFieldText(&loyerID, qlr_op_auto_field::kConfirmation, text);
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(BytesOf(Stored()), before);
    // A refused field must not rewrite the record either, so no listener hears of a change.
    EXPECT_TRUE(listener.Take().empty());
}

// One letter per month from January, taken from bits 0 to 11. The value 0xFFFFF003 has the first
// two bits set and reads as two letters O followed by ten N.
TEST_F(TemplateDescriptorsTest, MonthFiltersReadAndSetAsTwelveLetters) {
    OperationAuto loyer = Stored();
    loyer.monthFilter = 0xFFFFF000u | 0x3u;
    compte.opsAuto.Set(kLoyer, loyer);
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMonthFilter), "OONNNNNNNNNN");

    struct Case {
        const char* text;
        std::uint32_t months;  // bits 0 to 11
    };
    // Only a capital N means no: in nNxN the first and third letters count as yes, giving bits 0
    // and 2, or 0x005. Months without a letter are off, and letters after the twelfth are ignored,
    // so the sixteen-letter text gives 0x555.
    const Case cases[] = {
        {"OO", 0x003},           {"OOOOOOOOOOOO", 0xFFF}, {"NNNNNNNNNNNN", 0x000},
        {"nNxN", 0x005},         {"", 0x000},             {"ONONONONONONOOOO", 0x555},
    };
    // The cases run one after the other on the same record, so a bit left over from the case
    // before would show as well.
    for (const Case& c : cases) {
        SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kMonthFilter, c.text);
        // The bits above the twelve months stay.
        EXPECT_EQ(Stored().monthFilter, 0xFFFFF000u | c.months) << c.text;
    }
}

TEST_F(TemplateDescriptorsTest, SplitLinesReadAsTheirNamesAndSetFromThem) {
    SousOpPredefinie line;
    AddNamed(compte.sousOpsPred, 200, "Part A", line);
    AddNamed(compte.sousOpsPred, 201, "Part B", line);
    AddNamed(compte.sousOpsPred, 202, "Part C", line);
    PutIDList(compte.opsAutoSousOps, 300, "Loyer mensuel", {201, 250, 200});
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kSousOps), "Part B,Part A");

    RecordingListener listener(compte.opsAuto);
    const std::string before = BytesOf(Stored());
    // Covers three cases at once: Nulle part is unknown and dropped, part a matches Part A despite
    // its case, and the second Part A is a repeat and is left out. That leaves 202 and 200.
    SetTextOf(d.opAuto, &loyerID, qlr_op_auto_field::kSousOps, "Part C,Nulle part,part a,Part A");
    EXPECT_EQ(IDListOf(compte.opsAutoSousOps, 300), (std::vector<std::int16_t>{202, 200}));
    EXPECT_EQ(testing_sets::NameOf(compte.opsAutoSousOps, 300), "Loyer mensuel");
    // The lines live in list 300 in another set and the operation already refers to it, so its own
    // bytes stay the same.
    EXPECT_EQ(BytesOf(Stored()), before);
    // The operation is announced as changed all the same, since what it shows has changed.
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"5:128"});
    EXPECT_EQ(TextOf(d.opAuto, &loyerID, qlr_op_auto_field::kSousOps), "Part C,Part A");

    // The text round-trips through the predefined operations' own lists.
    OpPredefinie pred(301);
    std::int16_t predID = AddNamed(compte.opsPred, 140, "Courses", pred);
    // This operation refers to list 301, which has not been stored. Setting the lines creates it
    // under that very id.
    SetTextOf(d.opPred, &predID, qlr_op_pred_field::kSousOps, "Part A,Part B,Part C");
    EXPECT_EQ(IDListOf(compte.opsPredSousOps, 301), (std::vector<std::int16_t>{200, 201, 202}));
    EXPECT_EQ(TextOf(d.opPred, &predID, qlr_op_pred_field::kSousOps), "Part A,Part B,Part C");
    // An empty text empties the list but keeps it, so the operation's reference to 301 still leads
    // somewhere.
    SetTextOf(d.opPred, &predID, qlr_op_pred_field::kSousOps, "");
    EXPECT_TRUE(IDListOf(compte.opsPredSousOps, 301).empty());
    EXPECT_TRUE(compte.opsPredSousOps.Exists(301));
}

// Twenty names with their commas come to 389 characters, more than a Pascal string can hold. The
// first thirteen take 250 with their commas, which leaves five for the fourteenth: the text ends
// inside a name.
TEST_F(TemplateDescriptorsTest, SplitLineNamesStopAt255Characters) {
    std::vector<std::int16_t> ids;
    for (std::int16_t i = 0; i < 20; ++i) {
        const std::int16_t id = static_cast<std::int16_t>(200 + i);
        AddNamed(compte.sousOpsPred, id, "Ligne prédéfinie " + std::to_string(i), SousOpPredefinie{});
        ids.push_back(id);
    }
    PutIDList(compte.opsAutoSousOps, 300, "Loyer mensuel", ids);
    Str255 text;
    d.opAuto.GetFieldText(&loyerID, qlr_op_auto_field::kSousOps, text, false);
    // The length byte counts Mac Roman characters, one byte each. The UTF-8 form compared below is
    // longer because of the accents, so its length is not checked.
    EXPECT_EQ(text[0], 255);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(Utf8(text).rfind("Ligne prédéfinie 0,Ligne prédéfinie 1,Ligne", 0), 0u);
}

// A list id of 0 means that the operation has no list yet. These steps follow how one is made: not
// for unknown names, then under the operation's own id when that is free, otherwise under another.
TEST_F(TemplateDescriptorsTest, AnOperationWithoutAListGetsOneForItsSplitLines) {
    AddNamed(compte.sousOpsPred, 200, "Part A", SousOpPredefinie{});
    AddNamed(compte.sousOpsPred, 201, "Part B", SousOpPredefinie{});

    // Naming nothing keeps no list.
    OperationAuto bare;  // list 0
    std::int16_t id = AddNamed(compte.opsAuto, 129, "Sans liste", bare);
    RecordingListener listener(compte.opsAuto);
    SetTextOf(d.opAuto, &id, qlr_op_auto_field::kSousOps, "Nulle part");
    EXPECT_EQ(compte.opsAutoSousOps.CountResources(), 0);
    EXPECT_EQ(StoredAs<OperationAuto>(compte.opsAuto, 129).sousOpsID, 0);

    // The first named line makes the list, under the operation's own id and name, and links it.
    OperationAuto expected = StoredAs<OperationAuto>(compte.opsAuto, 129);
    // Drops what the attempt with an unknown name may have announced, so that the check below
    // hears the next set alone.
    listener.Take();
    SetTextOf(d.opAuto, &id, qlr_op_auto_field::kSousOps, "Part B,Part A");
    EXPECT_EQ(IDListOf(compte.opsAutoSousOps, 129), (std::vector<std::int16_t>{201, 200}));
    EXPECT_EQ(testing_sets::NameOf(compte.opsAutoSousOps, 129), "Sans liste");
    // The link to the new list is the one change expected in the record. The names themselves are
    // not stored there.
    expected.sousOpsID = 129;
    EXPECT_EQ(BytesOf(StoredAs<OperationAuto>(compte.opsAuto, 129)), BytesOf(expected));
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"5:129"});
    EXPECT_EQ(TextOf(d.opAuto, &id, qlr_op_auto_field::kSousOps), "Part B,Part A");
    // From then on the list is the one rewritten.
    SetTextOf(d.opAuto, &id, qlr_op_auto_field::kSousOps, "Part A");
    // The same list 129 now holds one line, and the count below shows that no second list was
    // made.
    EXPECT_EQ(IDListOf(compte.opsAutoSousOps, 129), std::vector<std::int16_t>{200});
    EXPECT_EQ(compte.opsAutoSousOps.CountResources(), 1);

    // A predefined operation whose own id already names another list gets a free id.
    PutIDList(compte.opsPredSousOps, 140, "Autre", {201});
    OpPredefinie pred;  // list 0
    std::int16_t predID = AddNamed(compte.opsPred, 140, "Courses", pred);
    SetTextOf(d.opPred, &predID, qlr_op_pred_field::kSousOps, "Part A");
    // The id is read from the stored record because the choice of a free one belongs to the code
    // under test. The checks ask only that it is neither 0 nor the id already taken.
    const std::int16_t list = StoredAs<OpPredefinie>(compte.opsPred, 140).sousOpsID;
    EXPECT_NE(list, 0);
    EXPECT_NE(list, 140);
    EXPECT_EQ(IDListOf(compte.opsPredSousOps, list), std::vector<std::int16_t>{200});
    EXPECT_EQ(testing_sets::NameOf(compte.opsPredSousOps, list), "Courses");
    // The list that already had the id 140 keeps its line: taking it over would have changed
    // another owner's split lines.
    EXPECT_EQ(IDListOf(compte.opsPredSousOps, 140), std::vector<std::int16_t>{201});
    EXPECT_EQ(TextOf(d.opPred, &predID, qlr_op_pred_field::kSousOps), "Part A");
}

// Three kinds of field set one after the other on a stored split line: a link to an existing
// category, a link to an unknown tiers and a yes-or-no flag. The later sets must keep the earlier
// results.
TEST_F(TemplateDescriptorsTest, PredefinedSplitLinesLinkToExistingRecords) {
    AddNamed(compte.categories, 140, "Loyer", Categorie{});
    SousOpPredefinie line;
    std::int16_t id = AddNamed(compte.sousOpsPred, 200, "Part A", line);
    SetTextOf(d.sousOpPred, &id, qlr_sous_op_pred_field::kCategorie, "Loyer");
    SetTextOf(d.sousOpPred, &id, qlr_sous_op_pred_field::kTiers, "Inconnu");
    SetTextOf(d.sousOpPred, &id, qlr_sous_op_pred_field::kOpCategorie, "Non");
    const SousOpPredefinie stored = StoredAs<SousOpPredefinie>(compte.sousOpsPred, 200);
    EXPECT_EQ(stored.categorie, 140);
    EXPECT_EQ(stored.tiers, 0);
    EXPECT_EQ(stored.opCategorie, 0);
    // As with the other templates, the unknown name leaves the link at 0 and adds no record.
    EXPECT_EQ(compte.tiers.CountResources(), 0);
    EXPECT_EQ(TextOf(d.sousOpPred, &id, qlr_sous_op_pred_field::kCategorie), "Loyer");
}

}  // namespace
}  // namespace operation_descriptors_test
