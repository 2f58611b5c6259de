/*
 * Checks how list descriptors present the records of a resource set as numbered text fields: their
 * layout tables, reading and writing through the set, gathered changes and held records. A
 * descriptor is built over a set of the fixture, so the account, lists and group outlive it and
 * tests can compare what it shows with what the set stores. Typical tests add a record, attach a
 * listener or reset a counter, act through Text and SetText, then check both the messages or reads
 * and the resulting record. The order matters, because setup done after the listener or counter
 * starts would be counted as well.
 */
#include "model/descriptors/ListDescriptors.h"

#include "framework/foundation/text/DateText.h"
#include "tests/model/descriptors/ListDescriptorTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace list_descriptors_test {

using namespace testing_list_descriptors;
using testing_sets::BareCodeOf;
using testing_sets::RecordingListener;

namespace {

// ---- Field tables -----------------------------------------------------------------------------

struct FieldRow {
    std::int16_t n;
    // Four characters and the terminating zero, turned into an OSType by FourCC when compared.
    char key[5];
    char type[5];
    // Place in the record in bytes, or -1 for a text that has no place of its own there, such as
    // the name.
    std::int32_t offset;
    // Size of the field's text or value, not always the bytes it takes in the record: the mode
    // field at 0 has size 256 although the next field starts at 4.
    std::int32_t size;
    std::string name;
};

struct TableCase {
    const char* structure;
    // Returns a new descriptor that the caller must delete; the test loop puts it in a unique_ptr
    // at once.
    std::function<CPDataStructure*()> make;
    // Numbers must run from 1 without gaps, in any order, since the row count serves both as the
    // expected field count and to find the first number past the table.
    std::vector<FieldRow> rows;
};

// Rows of fields with a display name and nothing else.
FieldRow Unkeyed(std::int16_t n, const std::string& name) {
    return {n, "????", "????", 0, 0, name};
}

// Field 1 in each table below: the name belongs to the resource, not to its record, hence the
// offset of -1 and the full Str255 size.
const FieldRow kNameRow{1, "name", "pstr", -1, 256, "Nom"};

TEST_F(ListDescriptorsTest, EveryFieldHasTheKeyTypePlaceSizeAndNameOfItsTable) {
    // Accented letters are Mac Roman bytes, \x8E being e acute. A literal is split where the next
    // letter is a hex digit: in "D\x8E" "bit" the b would otherwise be read as part of the escape.
    const std::vector<FieldRow> modeCommon = {
        kNameRow,
        {2, "type", "enum", 22, 1, "Type"},
        {3, "chq ", "pstr", 0, 256, "Ch\x8Equier"},
        {4, "vir ", "pstr", 4, 256, "Virement"},
        {5, "deb ", "enum", 10, 1, "D\x8E" "bit"},
        {6, "deb1", "shrt", 12, 2, "D\x8E" "bit/Date1"},
        {7, "deb2", "shrt", 14, 2, "D\x8E" "bit/Date2"},
        {8, "crd ", "enum", 16, 1, "Cr\x8E" "dit"},
        {9, "crd1", "shrt", 18, 2, "Cr\x8E" "dit/Date1"},
        {10, "crd2", "shrt", 20, 2, "Cr\x8E" "dit/Date2"},
        {15, "rsep", "bool", 23, 1, "Relev\x8E s\x8Epar\x8E"},
        {16, "colr", "shrt", 8, 2, "Couleur"},
    };
    // Fields 11 to 14 fill the gap left between 10 and 15, which makes 12 + 4 = 16 rows. They come
    // last here, but rows are looked up by number.
    std::vector<FieldRow> accountModes = modeCommon;
    accountModes.insert(accountModes.end(), {
                                                {11, "ncrt", "pstr", 24, 21, "No carte"},
                                                {12, "ecrt", "date", 46, 4, "Date d'expiration"},
                                                {13, "tcrt", "pstr", 50, 31, "Titulaire carte"},
                                                {14, "acrt", "pstr", 82, 15, "No d'appel carte"},
                                            });
    // A group's modes show the same four card names under the same numbers, but without key, type,
    // place or size.
    std::vector<FieldRow> groupModes = modeCommon;
    groupModes.insert(groupModes.end(), {Unkeyed(11, "No carte"), Unkeyed(12, "Date d'expiration"),
                                         Unkeyed(13, "Titulaire carte"), Unkeyed(14, "No d'appel carte")});
    const std::vector<FieldRow> titreRows = {
        kNameRow,
        {2, "isin", "pstr", 56, 13, "Code ISIN"},
        {3, "sico", "pstr", 0, 11, "Code SICOVAM"},
        {4, "iqty", "num ", 12, 8, "Quantit\x8E initiale"},
        {5, "isol", "num ", 20, 8, "Solde initial"},
        {6, "ipmp", "num ", 28, 8, "PAMP initial"},
        {7, "acha", "num ", 36, 8, "Cours d'achat"},
        {8, "vent", "num ", 44, 8, "Cours de vente"},
        {9, "updt", "date", 52, 4, "Date de mise \x88 jour"},
    };
    // The splits come last, so a descriptor made without them keeps the numbers of the other nine
    // fields.
    std::vector<FieldRow> titreWithSplits = titreRows;
    titreWithSplits.push_back({10, "spli", "pstr", 70, 256, "Splits"});

    // Offsets are those of records packed to two bytes: the category's eight-byte target lies at
    // 10 and the cheque book's four-byte next number at 14. Changing the packing or a member's
    // order in a record breaks these rows, and with them the reading of stored data.
    const TableCase cases[] = {
        {"account entries", [&] { return new QLRUserCompteDataStructure(&group.comptesSet); },
         {kNameRow, Unkeyed(2, "Fichier"), Unkeyed(3, "Ouvert"), Unkeyed(4, "Compte"),
          {5, "gSol", "bool", 7, 1, "Soldes"},
          {6, "gTre", "bool", 11, 1, "Tresorerie"},
          {7, "gBil", "bool", 8, 1, "Suivis"},
          {8, "gFil", "bool", 9, 1, "Filtres"},
          {9, "gPor", "bool", 12, 1, "Portefeuille"},
          {10, "gBud", "bool", 10, 1, "Budget"},
          {11, "gEch", "bool", 354, 1, "Ech\x8E" "ancier"},
          {12, "gPro", "bool", 13, 1, "Pro"}}},
        {"colours", [&] { return new QLRColorDataStructure(&group.colorsSet); },
         {kNameRow,
          {2, "red ", "shrt", 0, 2, "Rouge"},
          {3, "gren", "shrt", 2, 2, "Vert"},
          {4, "blue", "shrt", 4, 2, "Bleu"}}},
        {"currencies", [&] { return new QLRDeviseDataStructure(&group.devisesSet); },
         {kNameRow,
          {2, "taux", "num ", 0, 8, "Taux"},
          {3, "base", "num ", 8, 8, "Base"},
          {4, "monn", "pstr", 16, 32, "Monnaie"},
          {5, "symb", "pstr", 48, 5, "Symbol"}}},
        {"categories", [&] { return new QLRCategorieDataStructure(&compte.categories); },
         {kNameRow,
          {2, "dep ", "enum", 0, 1, "Type"},
          {3, "post", "pstr", -1, 256, "Poste"},
          {4, "objt", "num ", 10, 8, "Objectif"},
          {5, "colr", "shrt", 18, 2, "Couleur"},
          {6, "ncpt", "pstr", 20, 15, "Ic\x99ne"},
          {7, "ncpt", "pstr", 20, 15, "No de compte"},
          {8, "fami", "pstr", -1, 256, "Famille"},
          {9, "noex", "bool", 36, 1, "Ne pas exporter"},
          {10, "noti", "bool", 35, 1, "Ne pas exporter le tiers"}}},
        {"allocations", [&] { return new QLRAffectationDataStructure(&compte.affectations); },
         {kNameRow, {2, "objt", "num ", 0, 8, "Objectif"}, {3, "colr", "shrt", 8, 2, "Couleur"}}},
        {"budget items", [&] { return new QLRPosteDataStructure(&group.postesSet); },
         {kNameRow, {2, "colr", "shrt", 0, 2, "Couleur"}}},
        {"account modes", [&] { return new QLRModeDataStructure(&compte.modes, &compte.chequiers); }, accountModes},
        {"group modes", [&] { return new QLRUserModeDataStructure(&group.modesSet); }, groupModes},
        {"dictionary", [&] { return new QLRDicoDataStructure(&compte.dico); }, {kNameRow}},
        {"destinations", [&] { return new QLRDestinationDataStructure(&compte.destinations); }, {kNameRow}},
        {"filter sheets", [&] { return new QLRFilterSetDataStructure(&compte.dico); }, {kNameRow}},
        {"securities", [&] { return new QLRTitreDataStructure(&compte.titres); }, titreWithSplits},
        {"securities without splits", [&] { return new QLRTitreDataStructure(&compte.titres, true); }, titreRows},
        {"cheque books", [&] { return new QLRChequierDataStructure(&compte.chequiers); },
         {kNameRow,
          {2, "pref", "pstr", 0, 7, "Pr\x8E" "fixe"},
          {3, "frst", "long", 8, 4, "N\xA1 du premier"},
          {4, "next", "long", 14, 4, "N\xA1 du suivant"},
          {5, "nbr ", "shrt", 12, 2, "Nombre de ch\x8Fques"}}},
        {"simulations", [&] { return new QLRSimulationDataStructure(&lists.simulations); },
         {kNameRow,
          {2, "kind", "enum", 0, 1, "Type de simulation"},
          {3, "enab", "enum", 1, 1, "Activ\x8E"},
          {4, "link", "enum", 2, 1, "Entit\x8E rattach\x8E" "e"},
          {5, "next", "date", 4, 4, "Prochaine date"},
          {6, "nday", "shrt", 8, 2, "Jour du mois"},
          {7, "dlay", "shrt", 10, 2, "Dur\x8E" "e p\x8Eriode"},
          {8, "dlau", "enum", 12, 1, "Unit\x8E de p\x8Eriode"},
          {9, "filt", "pstr", 14, 256, "Filtres mois"},
          {10, "lid?", "bool", 18, 1, "Limit\x8E dans le temps"},
          {11, "limd", "date", 20, 4, "Date limite"},
          {12, "lin?", "bool", 24, 1, "Limit\x8E en nombre"},
          {13, "limn", "shrt", 26, 2, "Nombre limite"},
          {14, "nth ", "shrt", 28, 2, "Nombre g\x8En\x8Er\x8E" "es"},
          {15, "libl", "pstr", 30, 256, "Libell\x8E"},
          {16, "type", "enum", 286, 1, "Type"},
          {17, "mont", "pstr", 288, 256, "Montant"}}},
        {"bank-label rules",
         [&] {
             // Mode, category, VAT rate, third party and business each lie two bytes before the
             // next field yet have size 256: the size is that of the text shown, not of what the
             // record keeps.
             return new QLRLibelleTelDataStructure(&lists.libelles, &compte.categories, &compte.affectations,
                                                   &compte.modes, &compte.tauxTVA, &compte.tiers, &compte.affaires);
         },
         {kNameRow,
          {2, "libl", "pstr", 0, 100, "Libell\x8E"},
          {3, "mode", "pstr", 256, 256, "Mode"},
          {4, "mois", "shrt", 258, 2, "Mois"},
          {5, "cate", "pstr", 260, 256, "Cat\x8Egorie"},
          {6, "affe", "pstr", 270, 256, "Affectation"},
          {7, "poin", "bool", 262, 1, "Point\x8E"},
          {8, "taux", "pstr", 264, 256, "Taux de TVA"},
          {9, "tier", "pstr", 266, 256, "Tiers"},
          {10, "affa", "pstr", 268, 256, "Affaire"}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.structure);
        std::unique_ptr<CPDataStructure> structure(c.make());
        EXPECT_EQ(structure->GetFieldCount(), static_cast<std::int16_t>(c.rows.size()));
        for (const FieldRow& row : c.rows) {
            // Names the field number in a failure, inside the trace that names the structure.
            SCOPED_TRACE(row.n);
            OSType key, type;
            std::int32_t offset, size;
            structure->GetFieldInfo(row.n, key, type, offset, size);
            EXPECT_EQ(key, FourCC(row.key));
            EXPECT_EQ(type, FourCC(row.type));
            EXPECT_EQ(offset, row.offset);
            EXPECT_EQ(size, row.size);
            Str255 name;
            structure->GetFieldName(row.n, name);
            EXPECT_EQ(Bytes(name), row.name);
        }
        // Past the table: the base's undescribed field.
        OSType key, type;
        std::int32_t offset, size;
        // With 16 rows this asks for field 17. The offset is left unchecked, as only key, type and
        // size are required of an undescribed field.
        structure->GetFieldInfo(static_cast<std::int16_t>(c.rows.size() + 1), key, type, offset, size);
        EXPECT_EQ(key, cp_field_type::kUndescribed);
        EXPECT_EQ(type, cp_field_type::kUndescribed);
        EXPECT_EQ(size, 0);
    }
}

// Category fields 6 and 7 both have the key "ncpt" and the same bytes at offset 20, so a search by
// key must settle on 6. The simulation keys "lid?" and "lin?" differ in one letter and must not be
// confused.
TEST_F(ListDescriptorsTest, FieldsSharingAKeyAreFoundAtTheFirst) {
    QLRCategorieDataStructure categories(&compte.categories);
    std::int16_t n = 0;
    EXPECT_TRUE(categories.FindFieldByKey(FourCC("ncpt"), n));
    EXPECT_EQ(n, 6);
    QLRSimulationDataStructure simulations(&lists.simulations);
    EXPECT_TRUE(simulations.FindFieldByKey(FourCC("lid?"), n));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(simulations.FindFieldByKey(FourCC("lin?"), n));
    EXPECT_EQ(n, 12);
    // The flag removes field 10 altogether, so neither its name nor its key may find it.
    QLRTitreDataStructure withoutSplits(&compte.titres, true);
    EXPECT_TRUE(withoutSplits.IsWithoutSplits());
    EXPECT_FALSE(withoutSplits.FindFieldByName(P("Splits"), n));
    EXPECT_FALSE(withoutSplits.FindFieldByKey(FourCC("spli"), n));
}

// ---- Stored records ---------------------------------------------------------------------------

TEST_F(ListDescriptorsTest, AFieldIsReadFromTheStoredRecordAndSetWritesItBack) {
    Categorie loyer;
    loyer.objectif = -450.25;
    // Qualified because the fixture's own SetText, which writes through a descriptor, hides the
    // namespace's function that fills a raw text field.
    testing_list_descriptors::SetText(loyer.noCompte, "613200");
    AddNamed(compte.categories, 128, "Loyer", loyer);
    QLRCategorieDataStructure structure(&compte.categories);
    // Attached after the record is added, so that the addition is not among the messages.
    RecordingListener listener(compte.categories);

    // The decimal comma comes from the Paris locale of the fixture.
    EXPECT_EQ(Text(structure, 128, 4), "-450,25");
    EXPECT_EQ(Text(structure, 128, 6), "613200");
    EXPECT_EQ(Text(structure, 128, 7), "613200");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{});

    // Written through field 7 and read through field 6, which share the same bytes.
    SetText(structure, 128, 7, "613000");
    EXPECT_EQ(Text(structure, 128, 6), "613000");
    SetText(structure, 128, 6, "614");
    Categorie expected = loyer;
    // Replays both writes because the comparison covers the bytes past the text's end. Writing
    // "614" over "613000" leaves "000" behind it; going straight from "613200" would leave "200"
    // and fail.
    testing_list_descriptors::SetText(expected.noCompte, "613000");
    testing_list_descriptors::SetText(expected.noCompte, "614");
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), expected));
    // Without gathering, each field set writes the record and sends its own message.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"5:128", "5:128"}));
}

// Fields set while a record's changes are gathered write it once at their end; set each to what
// it holds, its name too, and nothing is written.
TEST_F(ListDescriptorsTest, GatheredChangesWriteTheRecordOnlyWhenItChanged) {
    struct Case {
        // Field numbers and texts, set in this order between the begin and the end of the changes.
        std::vector<std::pair<std::int16_t, std::string>> fields;
        std::vector<std::string> messages;  // "5": the record written, "6": renamed
        std::string name;
        std::string noCompte;
    };
    // The third case changes the account number and puts it back, so the record must be compared
    // at the end, not marked as changed by the first set. The fourth changes only the name, which
    // must send a rename and no record write.
    const Case cases[] = {
        {{{1, "Loyer"}, {4, "-450,25"}, {6, "613200"}}, {}, "Loyer", "613200"},
        {{{1, "Loyer"}, {6, "614"}, {4, "-450,25"}}, {"5:128"}, "Loyer", "614"},
        {{{6, "613000"}, {6, "613200"}}, {}, "Loyer", "613200"},
        {{{1, "Loyers"}, {4, "-450,25"}}, {"6:128"}, "Loyers", "613200"},
    };
    for (const Case& c : cases) {
        Categorie loyer;
        loyer.objectif = -450.25;
        testing_list_descriptors::SetText(loyer.noCompte, "613200");
        // The cases share one account and the id 128, so the record left by the previous case has
        // to go first.
        if (compte.categories.Exists(128))
            compte.categories.Remove(128);
        AddNamed(compte.categories, 128, "Loyer", loyer);
        QLRCategorieDataStructure structure(&compte.categories);
        RecordingListener listener(compte.categories);
        std::int16_t id = 128;
        // From here to EndRecordChanges the sets are gathered; the messages are checked only after
        // the end, when any write has been made.
        structure.BeginRecordChanges(&id);
        for (const auto& [n, text] : c.fields)
            SetText(structure, 128, n, text);
        structure.EndRecordChanges();
        EXPECT_EQ(listener.Take(), c.messages) << c.fields.size() << " fields, " << c.noCompte;
        EXPECT_EQ(Text(structure, 128, 1), c.name);
        EXPECT_EQ(Text(structure, 128, 6), c.noCompte);
    }

    // A record stored shorter than it reads is written whole, even with its fields as they were.
    testing_sets::StoreBytes(compte.storage, FourCC("CHQS"), 130, "Ancien",
                             std::string("\x02" "AB\0\0\0\0\0", 8) + testing_sets::BE32(500));
    // The prefix is set to the "AB" it already holds, so only the stored length can cause a write.
    QLRChequierDataStructure chequiers(&compte.chequiers);
    std::int16_t id = 130;
    chequiers.BeginRecordChanges(&id);
    SetText(chequiers, 130, 2, "AB");
    chequiers.EndRecordChanges();
    // The 12 stored bytes have grown to the full record, which reaches at least 18: the next
    // number takes four bytes from offset 14.
    EXPECT_EQ(compte.chequiers.GetResourceSize(130), sizeof(Chequier));
    EXPECT_EQ(Text(chequiers, 130, 3), "500");
}

// The 8 passed with the literal keeps its zero bytes, at which a string built from the pointer
// alone would stop. They fill the prefix and its padding, so the first number lands at offset 8.
TEST_F(ListDescriptorsTest, AShortStoredRecordReadsWithTheTypesDefaults) {
    // An older cheque book of 12 bytes: prefix and first number, no count and no next number.
    testing_sets::StoreBytes(compte.storage, FourCC("CHQS"), 130, "Ancien",
                             std::string("\x02" "AB\0\0\0\0\0", 8) + testing_sets::BE32(500));
    QLRChequierDataStructure structure(&compte.chequiers);
    EXPECT_EQ(Text(structure, 130, 2), "AB");
    EXPECT_EQ(Text(structure, 130, 3), "500");
    // The count would start at offset 12, just past the stored bytes, so it shows the default of
    // 50.
    EXPECT_EQ(Text(structure, 130, 5), "50");
    // The next number is not stored either, and must read as the book's first number rather than
    // zero.
    EXPECT_EQ(Text(structure, 130, 4), "500");
}

TEST_F(ListDescriptorsTest, FailuresLeaveTheRecordAsItWas) {
    AddNamed(compte.categories, 128, "Loyer");
    QLRCategorieDataStructure structure(&compte.categories);
    const Categorie before = Stored(compte.categories, 128);

    // Code 1 is for a record the set lacks, on reading and on writing alike; code 9 is for a text
    // that is not a number.
    EXPECT_EQ(BareCodeOf([&] { Text(structure, 999, 4); }), 1);
    // The text "3" is a valid number, so only the missing record can make this fail.
    EXPECT_EQ(BareCodeOf([&] { SetText(structure, 999, 4, "3"); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetText(structure, 128, 4, "x1"); }), 9);
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), before));
    // Writing to the missing 999 must not have created it.
    EXPECT_EQ(compte.categories.CountResources(), 1);
}

// The first byte holds the length, so the 13 bytes of the ISIN code keep 12 characters and the
// last three of the 15 given are dropped.
TEST_F(ListDescriptorsTest, AStringFieldKeepsOneCharacterLessThanItsSize) {
    Titre titre;
    AddNamed(compte.titres, 128, "Action", titre);
    QLRTitreDataStructure structure(&compte.titres);
    SetText(structure, 128, 2, "FR0000120271XYZ");
    EXPECT_EQ(Text(structure, 128, 2), "FR0000120271");
    // The SICOVAM code right before the quantity stays within its 11 bytes.
    SetText(structure, 128, 3, std::string(40, '9'));
    EXPECT_EQ(Text(structure, 128, 3), std::string(10, '9'));
    // The quantity starts at offset 12. Forty characters written unchecked from offset 1 would run
    // over it, so its remaining zero shows that the text was cut.
    EXPECT_EQ(Stored(compte.titres, 128).initialQuantity, 0.0);
}

}  // namespace

namespace {

// A colour set that counts the reads of its stored records.
class CountingColors : public CPResourceSet_T<RGBColor> {
public:
    explicit CountingColors(CPResourceStorage* storage)
        : CPResourceSet_T<RGBColor>(storage, FourCC("COLO"), ColorConverter()) {}
    // Counts before reading, so a read that throws counts too. The qualified call avoids calling
    // this override again, and the using declaration below keeps the typed Get visible, which an
    // override of the same name would hide.
    void Get(std::int16_t id, void* data, std::uint32_t size) override {
        ++reads;
        CPResourceSet::Get(id, data, size);
    }
    using CPResourceSet_T<RGBColor>::Get;
    // Tests set it to zero just before the part they measure, leaving out reads made during setup.
    int reads = 0;
};

TEST_F(ListDescriptorsTest, ARecordHeldWhileItsFieldsAreReadIsFetchedOnce) {
    CountingColors colors(&group.storage);
    AddNamed(colors, 128, "Ciel", RGBColor{0x1000, 0x2000, 0x3000});
    QLRColorDataStructure structure(&colors);
    const auto fields = [&] { return Text(structure, 128, 2) + " " + Text(structure, 128, 3) + " " + Text(structure, 128, 4); };

    colors.reads = 0;
    const std::string unheld = fields();
    EXPECT_EQ(colors.reads, 3) << "one read per field without a hold";
    std::int16_t id = 128;
    {
        // Reset before the hold is made, so that the hold's own read is the one counted.
        colors.reads = 0;
        // Holds the record until the closing brace. The three fields then come from that single
        // read, with the same texts as before.
        const CPHeldRecord held(structure, &id);
        EXPECT_EQ(fields(), unheld);
        EXPECT_EQ(colors.reads, 1) << "the hold's own read only";
        // A field set while held is read back as set, and stored.
        SetText(structure, 128, 3, "99");
        EXPECT_EQ(Text(structure, 128, 3), "99");
        // Another record is read as without the hold.
        EXPECT_EQ(BareCodeOf([&] { Text(structure, 999, 2); }), 1);
    }
    // Checked through the set after the release, to show that the value reached the storage and
    // not just the held copy.
    EXPECT_EQ(Stored(colors, 128).green, 99);
    // Released, a change made to the set directly is seen.
    colors.Set(128, RGBColor{1, 2, 3});
    // A copy kept past the release would still show the old red of 0x1000.
    EXPECT_EQ(Text(structure, 128, 2), "1");
    // A record the set lacks is not held: each field still throws.
    id = 999;
    // Making the hold must not throw, as it stands outside BareCodeOf; the error comes only when a
    // field is read.
    const CPHeldRecord missing(structure, &id);
    EXPECT_EQ(BareCodeOf([&] { Text(structure, 999, 2); }), 1);
}

}  // namespace
}  // namespace list_descriptors_test
