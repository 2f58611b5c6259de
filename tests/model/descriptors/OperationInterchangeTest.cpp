// The account's operations, split lines and templates written to a tagged-text file and read back
// through their descriptors, after every field the file carries was changed.

#include "model/descriptors/OperationDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/model/descriptors/OperationTesting.h"
#include "tests/model/descriptors/XmdRoundTripTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace operation_interchange_test {

using namespace testing_operations;

namespace {

// No two of these ids are equal, even across sets. Snapshot relies on that for its keys. The list
// ids 300 and 301 also differ from the ids of the templates that own the lists, so a list found
// under a template's own id can be told apart from one of these.
constexpr std::int16_t kLoyer = 128, kSalaire = 129, kPerso = 130, kDupont = 131, kChantier = 132,
                       kCheque = 133, kVirement = 134, kNormal = 135, kAction = 136, kEpargne = 137,
                       kPartA = 140, kPartB = 141, kAutoList = 300, kPredList = 301;
// The first test spells 151 out in the snapshot key "set 151 Orphelin", and 141 likewise for
// kPartB, so a new number here must be changed there too.
constexpr std::int16_t kMensuel = 150, kOrphelin = 151, kCourses = 152;
// Fill gives no record this id, so a link holding it has no name to write. Adding a record under
// 99 would turn the dangling links into valid ones.
constexpr std::int16_t kMissing = 99;

// Each test gets its own freshly filled account. Export and Import walk it in the same order,
// because records in the file are matched by position and not by an id.
class OperationInterchangeTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        Fill();
    }

    // Most values here must survive the file byte for byte. The exceptions are the dangling links
    // in partB and orphelin and four fields of the operation lossy, which the first test lists one
    // by one. A new value that cannot survive needs its own entry there.
    void Fill() {
        Categorie loyer(Categorie::kExpense);
        loyer.objectif = 7800;
        AddNamed(compte.categories, kLoyer, "Loyer", loyer);
        AddNamed(compte.categories, kSalaire, "Salaire", Categorie(Categorie::kIncome));
        AddNamed(compte.affectations, kPerso, "Perso", Affectation{});
        const std::uint8_t none = 0;
        AddNamed(compte.tiers, kDupont, "Dupont & fils", none);
        AddNamed(compte.affaires, kChantier, "Chantier", UserAffaire{});
        AddNamed(compte.modes, kCheque, "Chèque", Mode{});
        AddNamed(compte.modes, kVirement, "Virement", Mode{});
        AddNamed(compte.tauxTVA, kNormal, "Normal 20 %", TauxTVA{});
        AddNamed(compte.titres, kAction, "Action X", Titre{});
        AddNamed(compte.destinations, kEpargne, "Épargne", CompteTarget{});

        SousOpPredefinie partA;
        SetText(partA.libelle, "Charges");
        SetText(partA.montant, "-50");
        partA.debCred = 0;
        partA.askForMontant = 0;
        partA.opCategorie = 0;
        partA.categorie = kLoyer;
        partA.affectation = kPerso;
        partA.mois = 5;
        partA.tva = kNormal;
        partA.opTiers = 0;
        partA.tiers = kDupont;
        partA.opAffaire = 0;
        partA.affaire = kChantier;
        AddNamed(compte.sousOpsPred, kPartA, "Part A", partA);
        SousOpPredefinie partB;
        partB.tiers = kMissing;  // a dangling link
        AddNamed(compte.sousOpsPred, kPartB, "Part B", partB);

        // The argument is the id of the template's split-line list, stored below under the same
        // number. The link goes through this id, 300, and not through the template's own id, 150.
        OperationAuto mensuel(kAutoList);
        mensuel.next = MakeCPDate(5, 6, 2024);
        mensuel.nextDay = 5;
        mensuel.periode = 1;
        mensuel.periodeUnit = period_unit::kMonths;
        // The lowest bit is the first month. Bits 0 to 3 are set and bits 4 to 11 are clear, which
        // the file shows as OOOONNNNNNNN. The twenty bits above the months are set as well and
        // must come back that way, since records are compared as bytes.
        mensuel.monthFilter = 0xFFFFF00Fu;
        mensuel.hasDateLimit = 1;
        mensuel.dateLimit = MakeCPDate(31, 12, 2025);
        mensuel.hasNbrLimit = 1;
        mensuel.numberLimit = 24;
        mensuel.number = 3;
        mensuel.createBefore = 1;
        mensuel.before = 10;
        mensuel.beforeUnit = period_unit::kDays;
        // The angle brackets and the tab could be mistaken for the markup and layout of the file,
        // yet the label has to return unchanged.
        SetText(mensuel.libelle, "Loyer <juin>\tvirement");
        mensuel.debCred = 0;
        // The amount of a template is text and may be a formula, so the decimal comma and the name
        // in it must come back character for character.
        SetText(mensuel.montant, "-650,5+LOYER");
        mensuel.tva = kNormal;
        mensuel.mode = kVirement;
        mensuel.categorie = kLoyer;
        mensuel.fictive = 1;
        mensuel.tiers = kDupont;
        mensuel.affaire = kChantier;
        mensuel.virement = kEpargne;
        mensuel.affectation = kPerso;
        mensuel.doNotConvert = 1;
        AddNamed(compte.opsAuto, kMensuel, "Loyer mensuel", mensuel);
        // Part B stands before Part A although its id is higher. A list that came back sorted by
        // id would fail the comparisons, which check the order.
        PutIDList(compte.opsAutoSousOps, kAutoList, "Loyer mensuel", {kPartB, kPartA});
        // Built without a list id and given no list. The second test uses this template to check
        // that the import leaves a template without split lines with a list id of 0.
        OperationAuto orphelin;
        orphelin.mode = kMissing;
        AddNamed(compte.opsAuto, kOrphelin, "Orphelin", orphelin);

        OpPredefinie courses(kPredList);
        SetText(courses.libelle, "Courses");
        courses.debCred = 0;
        courses.askForMontant = 0;
        SetText(courses.montant, "-85,25");
        courses.fictive = 0;
        courses.askForDate = 0;
        courses.date = MakeCPDate(2, 1, 2024);
        courses.status = operation_status::kPlanned;
        courses.mode = kCheque;
        courses.categorie = kLoyer;
        courses.affectation = kPerso;
        courses.mois = 0xFFFF;
        courses.tva = kNormal;
        courses.tiers = kDupont;
        courses.affaire = kChantier;
        courses.virement = kEpargne;
        AddNamed(compte.opsPred, kCourses, "Courses", courses);
        PutIDList(compte.opsPredSousOps, kPredList, "Courses", {kPartA});

        Operation full;
        full.header.dataID = 1;
        full.date = MakeCPDate(15, 5, 2024);
        full.datePointe = MakeCPDate(20, 5, 2024);
        SetText(full.libelle, "Loyer de mai");
        SetText(full.noPiece, "F-2024-001");
        full.categorie = kLoyer;
        full.affectation = kPerso;
        full.tiers = kDupont;
        full.affaire = kChantier;
        // Months count from one: 3 is written as Mars, which the last test looks for. No other
        // record in Fill uses month 3.
        full.mois = 3;
        full.mode = kCheque;
        SetText(full.noCheque, "1234567");
        full.status = operation_status::kReconciled;
        full.tva = kNormal;
        full.montantTva = -205.76;
        full.montant = -1234.56;
        // Equals the sum of the two split lines added below, -600 and -400. sousOpsNbr is set to
        // their count, 2.
        full.montantSousOp = -1000;
        full.montantOrigine = -1350.125;
        // The code is four characters wide, so it appears in the file as "USD " with a trailing
        // blank.
        full.deviseOrigine = TextCode("USD");
        full.fictive = 1;
        SetText(full.releve, "R12");
        full.isATitre = 1;
        full.titre = kAction;
        full.quantity = 12.5;
        full.sousOpsNbr = 2;
        compte.operations[1] = full;

        // Four fields hold values the file cannot carry exactly: the year 1930, a piece number of
        // thirteen characters, an amount with twelve decimals and a category that does not exist.
        // The status and the month do survive.
        Operation lossy;
        lossy.header.dataID = 2;
        lossy.date = MakeCPDate(1, 1, 1930);
        SetText(lossy.noPiece, "ABCDEFGHIJKLM");
        lossy.categorie = kMissing;
        lossy.montant = 0.123456789012;
        lossy.status = operation_status::kPlanned;
        lossy.mois = 12;
        compte.operations[2] = lossy;

        SousOperation split;
        std::uint32_t splitID = 0;
        split.montant = -600;
        split.categorie = kLoyer;
        split.mois = 4;
        split.tva = kNormal;
        split.montantTva = -100;
        SetText(split.libelle, "Première part");
        compte.AddSousOperation(1, split, splitID);
        // The same variable goes on to the second line, so whatever is not set again, such as the
        // label, the rate and the tax of -100, is carried over from the first. The first line has
        // no currency of origin, the second has CHF.
        split.montant = -400;
        split.categorie = kSalaire;
        split.affectation = kPerso;
        split.tiers = kDupont;
        split.affaire = kChantier;
        split.montantOrigine = -432.1;
        split.deviseOrigine = TextCode("CHF");
        split.mois = 11;
        compte.AddSousOperation(1, split, splitID);
    }

    // Operations, split lines and the three template sets, in that order.
    std::string Export() {
        CPHandleStream stream(true, true);
        std::int16_t level = 1;
        Operation op;
        std::int32_t position = 0;
        for (bool more = compte.FirstOperation(op, position); more; more = compte.NextOperation(op, position)) {
            // Each operation is followed directly by its split lines. Nothing else ties a line to
            // its operation when the file is read, so this nesting must stay the same in Import.
            WriteXmdData(stream, level, &op, d.operation, kXmdMac, false);
            std::uint32_t splitID = 0;
            std::int32_t splitPosition = 0;
            for (bool found = compte.FirstSousOperation(op, splitID, splitPosition); found;
                 found = compte.NextSousOperation(op, splitID, splitPosition)) {
                SousOperation split;
                compte.GetSousOperation(splitID, split);
                WriteXmdData(stream, level, &split, d.split, kXmdMac, false);
            }
        }
        // The split-line templates go first, so they are already read when the two sets that refer
        // to them by name arrive.
        WriteXmdResourceSet(stream, level, FourCC("SPDF"), d.sousOpPred, kXmdMac, false);
        WriteXmdResourceSet(stream, level, FourCC("AUTO"), d.opAuto, kXmdMac, false);
        WriteXmdResourceSet(stream, level, FourCC("PDEF"), d.opPred, kXmdMac, false);
        // The writers take the nesting level by reference. Back at 1 means that each element
        // opened was also closed.
        EXPECT_EQ(level, 1);
        return testing_stream::Content(stream);
    }

    // Every field the file carries, in the operations, split lines and templates, given another
    // value through their descriptors. A template's split-line names empty its list of lines,
    // which the import fills again.
    void ChangeEveryFieldOfTheAccount() {
        // Without these changes an import that read nothing would still pass, because the account
        // would already hold the expected values.
        for (auto& [id, op] : compte.operations)
            testing_xmd_round_trip::ChangeEveryField(d.operation, &op);
        for (auto& [id, split] : compte.splits)
            testing_xmd_round_trip::ChangeEveryField(d.split, &split);
        // The casts give the three descriptors one common pointer type, which the braced list
        // needs to deduce its element type.
        for (CPResourceStructure* structure :
             {static_cast<CPResourceStructure*>(&d.sousOpPred), static_cast<CPResourceStructure*>(&d.opAuto),
              static_cast<CPResourceStructure*>(&d.opPred)})
            testing_xmd_round_trip::ChangeEveryRecord(*structure);
    }

    // Reads the file back into the same records as they now are, in the order written.
    void Import(const std::string& file) {
        CPHandleStream stream = testing_stream::Over(file);
        bool atEnd = false;
        for (auto& [id, op] : compte.operations) {
            // Reading starts from a copy of the stored record, so a field the file does not carry
            // keeps its present value instead of falling back to a default.
            Operation read = op;
            // A failed ASSERT leaves Import but not the test that called it, whose later checks
            // still run and may fail as a consequence.
            ASSERT_TRUE(ReadXmdData(stream, &read, d.operation, kXmdMac, atEnd));
            compte.ChangeOperation(id, read);
            std::uint32_t splitID = 0;
            std::int32_t position = 0;
            // Lines are paired by position: the first line in the file goes to the first one found
            // for this operation, the second to the next.
            for (bool found = compte.FirstSousOperation(read, splitID, position); found;
                 found = compte.NextSousOperation(read, splitID, position)) {
                SousOperation split;
                compte.GetSousOperation(splitID, split);
                ASSERT_TRUE(ReadXmdData(stream, &split, d.split, kXmdMac, atEnd));
                compte.ChangeSousOperation(id, split, splitID);
            }
        }
        // Must follow the order of the sets in Export, or the records of one set would be read
        // through the descriptor of another.
        for (CPResourceStructure* structure :
             {static_cast<CPResourceStructure*>(&d.sousOpPred), static_cast<CPResourceStructure*>(&d.opAuto),
              static_cast<CPResourceStructure*>(&d.opPred)}) {
            Str255 tag, value;
            bool tagOnly = false, closing = false;
            // The opening tag of the set is consumed here, the records by the next call. That call
            // stops before the closing tag, which the second ReadXmdLine then takes.
            ASSERT_TRUE(ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd));
            ASSERT_TRUE(ReadXmdResourceSet(stream, *structure, kXmdMac, atEnd));
            ASSERT_TRUE(ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd));
            EXPECT_TRUE(closing);
        }
        // Reached after the closing tag of the last set: nothing may be left over in the file.
        EXPECT_TRUE(atEnd);
    }

    // Every record of the account as bytes, by a name of its own.
    std::map<std::string, std::string> Snapshot() {
        // Comparing bytes also covers what no descriptor shows, such as characters left in a text
        // field beyond its length.
        std::map<std::string, std::string> records;
        for (const auto& [id, op] : compte.operations)
            records["op " + std::to_string(id)] = BytesOf(op);
        for (const auto& [id, split] : compte.splits)
            records["split " + std::to_string(id)] = BytesOf(split);
        for (CPResourceSet* set : {static_cast<CPResourceSet*>(&compte.opsAuto),
                                   static_cast<CPResourceSet*>(&compte.opsPred),
                                   static_cast<CPResourceSet*>(&compte.sousOpsPred)}) {
            // Positions in a set count from one, so the last one equals the count.
            for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
                const std::int16_t id = set->GetIDAt(i, true);
                Str255 name;
                set->GetName(id, name);
                // With both id and name in the key, as in "set 150 Loyer mensuel", a renamed or
                // renumbered record shows up as one key missing and one added.
                records["set " + std::to_string(id) + " " + Utf8(name)] = StoredRecord(*set, id);
            }
        }
        // Records the length of the list and not its ids: two split lines give "xx". The first
        // test compares the ids separately.
        records["list auto"] = std::string(IDListOf(compte.opsAutoSousOps, kAutoList).size(), 'x');
        records["list pred"] = std::string(IDListOf(compte.opsPredSousOps, kPredList).size(), 'x');
        return records;
    }

    // Covers sets whose records are linked by name. Fill puts nine records in them: two
    // categories, two modes and one in each of the other five.
    std::int32_t RecordCount() {
        std::int32_t count = 0;
        for (CPResourceSet* set : {static_cast<CPResourceSet*>(&compte.categories),
                                   static_cast<CPResourceSet*>(&compte.affectations),
                                   static_cast<CPResourceSet*>(&compte.tiers),
                                   static_cast<CPResourceSet*>(&compte.affaires),
                                   static_cast<CPResourceSet*>(&compte.modes),
                                   static_cast<CPResourceSet*>(&compte.tauxTVA),
                                   static_cast<CPResourceSet*>(&compte.titres)})
            count += set->CountResources();
        return count;
    }

    FakeCompte compte;
    // Built from compte, so it must stay declared after it: members are constructed in the order
    // of declaration and destroyed in reverse.
    Descriptors d{compte};
};

TEST_F(OperationInterchangeTest, ExportThenImportBringsBackEveryExactFieldAndListsTheLossyOnes) {
    // Taken before anything is exported or changed, since it is the reference for the comparison
    // at the end.
    const std::map<std::string, std::string> before = Snapshot();
    const std::vector<std::int16_t> autoList = IDListOf(compte.opsAutoSousOps, kAutoList);
    const std::vector<std::int16_t> predList = IDListOf(compte.opsPredSousOps, kPredList);
    const std::int32_t linkedRecords = RecordCount();

    const std::string file = Export();
    ChangeEveryFieldOfTheAccount();
    Import(file);

    // The expected differences, all in the records that hold them.
    std::map<std::string, std::string> expected = before;
    Operation lossy = compte.operations.at(2);
    // The expected record is rebuilt from its old bytes and then patched field by field, so a
    // difference in any other field still fails the test.
    Operation lossyBefore;
    std::memcpy(static_cast<void*>(&lossyBefore), before.at("op 2").data(), sizeof lossyBefore);
    // Two-digit years: 1930 reads back as 2030.
    EXPECT_EQ(lossy.date, MakeCPDate(1, 1, 2030));
    lossyBefore.date = lossy.date;
    // Ten decimals.
    EXPECT_EQ(lossy.montant, 0.123456789);
    // 0.123456789012 was written as 0.1234567890. The last two digits are gone, so the expected
    // record needs the shorter value.
    lossyBefore.montant = lossy.montant;
    // A dangling link reads as an empty name, which unlinks.
    EXPECT_EQ(lossy.categorie, 0);
    lossyBefore.categorie = 0;
    // A piece number one character wider than its field.
    SetText(lossyBefore.noPiece, "ABCDEFGHIJKL");
    // Byte 0 holds the length, so A to L fill bytes 1 to 12 and M, the thirteenth letter, sits in
    // byte 13.
    lossyBefore.noPiece[13] = 'M';  // the old tail stays past the new length
    expected["op 2"] = BytesOf(lossyBefore);

    OperationAuto orphelin = StoredAs<OperationAuto>(compte.opsAuto, kOrphelin);
    EXPECT_EQ(orphelin.mode, 0);
    OperationAuto orphelinBefore;
    std::memcpy(static_cast<void*>(&orphelinBefore), before.at("set 151 Orphelin").data(), sizeof orphelinBefore);
    orphelinBefore.mode = 0;
    expected["set 151 Orphelin"] = BytesOf(orphelinBefore);

    SousOpPredefinie partB = StoredAs<SousOpPredefinie>(compte.sousOpsPred, kPartB);
    EXPECT_EQ(partB.tiers, 0);
    SousOpPredefinie partBBefore;
    std::memcpy(static_cast<void*>(&partBBefore), before.at("set 141 Part B").data(), sizeof partBBefore);
    partBBefore.tiers = 0;
    expected["set 141 Part B"] = BytesOf(partBBefore);

    // The whole maps are compared, so a record lost or added by the import fails just like a
    // changed one.
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(IDListOf(compte.opsAutoSousOps, kAutoList), autoList);
    EXPECT_EQ(IDListOf(compte.opsPredSousOps, kPredList), predList);
    // Every name was found: nothing was created.
    EXPECT_EQ(RecordCount(), linkedRecords);
}

TEST_F(OperationInterchangeTest, TemplatesImportedIntoAnAccountWithoutThemKeepTheirSplitLines) {
    // Written while the templates and their lists still exist. Removing them first would leave
    // nothing to import.
    const std::string file = Export();
    // The account has the split lines but none of the templates, nor their lists: each template
    // read arrives as a new record, without a list.
    for (const std::int16_t id : {kMensuel, kOrphelin})
        compte.opsAuto.Remove(id);
    compte.opsPred.Remove(kCourses);
    compte.opsAutoSousOps.Remove(kAutoList);
    compte.opsPredSousOps.Remove(kPredList);

    Import(file);
    const OperationAuto mensuel = StoredAs<OperationAuto>(compte.opsAuto, kMensuel);
    // The new list is numbered after its template, 150, and not 300 as in the account that wrote
    // the file.
    EXPECT_EQ(mensuel.sousOpsID, kMensuel);
    EXPECT_EQ(IDListOf(compte.opsAutoSousOps, kMensuel), (std::vector<std::int16_t>{kPartB, kPartA}));
    EXPECT_EQ(testing_sets::NameOf(compte.opsAutoSousOps, kMensuel), "Loyer mensuel");
    // The descriptor of a set is handed a pointer to the id of a record, hence the variable.
    std::int16_t id = kMensuel;
    EXPECT_EQ(TextOf(d.opAuto, &id, qlr_op_auto_field::kSousOps), "Part B,Part A");
    const OpPredefinie courses = StoredAs<OpPredefinie>(compte.opsPred, kCourses);
    EXPECT_EQ(courses.sousOpsID, kCourses);
    EXPECT_EQ(IDListOf(compte.opsPredSousOps, kCourses), std::vector<std::int16_t>{kPartA});
    EXPECT_EQ(testing_sets::NameOf(compte.opsPredSousOps, kCourses), "Courses");
    // A template without split lines still has no list.
    EXPECT_EQ(StoredAs<OperationAuto>(compte.opsAuto, kOrphelin).sousOpsID, 0);
    // One list, for Loyer mensuel. A list made for Orphelin as well would bring the count to two.
    EXPECT_EQ(compte.opsAutoSousOps.CountResources(), 1);
    EXPECT_EQ(compte.opsPredSousOps.CountResources(), 1);
}

TEST_F(OperationInterchangeTest, TheCurrencyOfOriginTravelsWithItsAmount) {
    // Read into fresh records, the currency code of the operation and of its split line arrives
    // with the amount beside it.
    const std::string file = Export();
    CPHandleStream stream = testing_stream::Over(file);
    bool atEnd = false;
    // Unlike Import, this reads into default records, so the values checked below can only come
    // from the file.
    Operation fresh;
    ASSERT_TRUE(ReadXmdData(stream, &fresh, d.operation, kXmdMac, atEnd));
    EXPECT_EQ(fresh.deviseOrigine, TextCode("USD"));
    EXPECT_EQ(fresh.montantOrigine, -1350.125);
    // The file holds the name Loyer, which the descriptor turns back into the id 128.
    EXPECT_EQ(fresh.categorie, kLoyer);
    SousOperation first, second;
    // The first line is not checked, but it has to be read to bring the stream to the second,
    // which carries the currency.
    ASSERT_TRUE(ReadXmdData(stream, &first, d.split, kXmdMac, atEnd));
    ASSERT_TRUE(ReadXmdData(stream, &second, d.split, kXmdMac, atEnd));
    EXPECT_EQ(second.deviseOrigine, TextCode("CHF"));
    EXPECT_EQ(second.montantOrigine, -432.1);
    EXPECT_EQ(second.mois, 11);
}

TEST_F(OperationInterchangeTest, TheFileCarriesNamesAndWordsNotIds) {
    const std::string file = Export();
    // The file is in the Mac encoding, where é is the byte 8E. Some literals are split after that
    // escape because the d or f that follows is itself a hexadecimal digit and would be taken into
    // it. The ampersand in Dupont & fils is written as it is, and a record without a currency of
    // origin still writes the line, empty.
    for (const char* line : {"<Cat\x8Egorie>Loyer</Cat\x8Egorie>", "<Mois>Mars</Mois>",
                             "<Statut>Point\x8E</Statut>", "<Tiers>Dupont & fils</Tiers>",
                             "<Filtres mois>OOOONNNNNNNN</Filtres mois>",
                             "<Sous-op\x8Erations pr\x8E" "d\x8E" "finies>Part B,Part A</Sous-op\x8Erations pr\x8E"
                             "d\x8E" "finies>",
                             "<Devise d'origine>USD </Devise d'origine>", "<Devise d'origine>CHF </Devise d'origine>",
                             "<Devise d'origine></Devise d'origine>"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace operation_interchange_test
