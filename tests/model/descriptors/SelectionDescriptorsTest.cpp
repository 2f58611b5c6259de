/*
 * Checks two descriptors that show a stored selection mask as numbered text fields, one over masks
 * and one over filters, the second adding the sheet that holds the filter. A fixture builds small
 * sets of linked records in memory and gives the descriptor their addresses. The tests then write
 * a field as text by record id and read it back, either as text or from the mask the set keeps. A
 * descriptor call takes the address of the id and not of a mask, so a change goes through the set
 * and can be seen there. Texts are Mac Roman bytes held in std::string, with no conversion to
 * UTF-8.
 */
#include "model/descriptors/SelectionDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/model/descriptors/MaskSetTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace selection_descriptors_test {

using namespace testing_masks;
using namespace cp_field_type;
using testing_sets::BareCodeOf;

namespace {

using IDs = std::vector<std::int16_t>;

// One expected line of a descriptor's table. For the list criteria, size is that of the text (256)
// and not of the storage: "Modes" sits at 352 and the next field at 360, which leaves eight bytes
// for the list's handle.
struct FieldRow {
    std::int16_t n;
    OSType key;
    OSType type;
    std::int32_t size;
    // Place in the mask's bytes, or -1 for a value that lives outside them, such as the record's
    // name.
    std::int32_t offset;
    // Mac Roman bytes. Where the letter after an escape is itself a hex digit, the literal is
    // split, as in "pi\x8F" "ce"; unsplit, the escape would take in the c and the e.
    std::string name;
};

// The descriptor's table as the criteria are laid out in the mask (Mac Roman names).
const std::vector<FieldRow> kMaskRows = {
    {1, FourCC("name"), kPString, 256, -1, "Nom"},
    {2, FourCC("libM"), kShort, 2, 0, "Mode libell\x8E"},
    {3, FourCC("libO"), kEnum, 1, 2, "Op\x8Erateur libell\x8E"},
    {4, FourCC("libl"), kPString, 256, 3, "Libell\x8E"},
    {5, FourCC("mntM"), kShort, 2, 260, "Mode montant"},
    {6, FourCC("mntT"), kShort, 2, 262, "Type montant"},
    {7, FourCC("mnt<"), kNumber, 8, 264, "Montant mini"},
    {8, FourCC("mnt>"), kNumber, 8, 272, "Montant maxi"},
    {9, FourCC("datM"), kShort, 2, 280, "Mode date"},
    {10, FourCC("dat<"), kPString, 32, 282, "Date mini"},
    {11, FourCC("dat>"), kPString, 32, 315, "Date maxi"},
    {12, FourCC("prev"), kBoolean, 1, 348, "Pr\x8Evu"},
    {13, FourCC("enga"), kBoolean, 1, 349, "Engag\x8E"},
    {14, FourCC("poin"), kBoolean, 1, 350, "Point\x8E"},
    {15, FourCC("mode"), kPString, 256, 352, "Modes"},
    {16, FourCC("chqM"), kShort, 2, 360, "Mode no ch\x8Fque"},
    {17, FourCC("chq<"), kPString, 7, 362, "No ch\x8Fque mini"},
    {18, FourCC("chq>"), kPString, 7, 370, "No ch\x8Fque maxi"},
    {19, FourCC("cate"), kPString, 256, 378, "Cat\x8Egories"},
    {20, FourCC("affe"), kPString, 256, 386, "Affectations"},
    {21, FourCC("mois"), kPString, 12, 394, "Mois"},
    {22, FourCC("daPM"), kShort, 2, 434, "Mode date point\x8E"},
    {23, FourCC("daP<"), kPString, 32, 436, "Date point\x8E mini"},
    {24, FourCC("daP>"), kPString, 32, 469, "Date point\x8E maxi"},
    {25, FourCC("relM"), kShort, 2, 502, "Mode relev\x8E"},
    {26, FourCC("rel<"), kPString, 7, 504, "Relev\x8E mini"},
    {27, FourCC("rel>"), kPString, 7, 510, "Relev\x8E maxi"},
    {28, FourCC("selM"), kShort, 2, 516, "Mode de s\x8Election"},
    {29, FourCC("ssop"), kBoolean, 1, 518, "Chercher dans sous-ops"},
    {30, FourCC("pieM"), kShort, 2, 520, "Mode no pi\x8F" "ce"},
    {31, FourCC("pie<"), kPString, 12, 522, "No pi\x8F" "ce mini"},
    {32, FourCC("pie>"), kPString, 12, 535, "No pi\x8F" "ce maxi"},
    {33, FourCC("tva "), kPString, 256, 406, "Taux de TVA"},
    {34, FourCC("tvaM"), kShort, 2, 414, "Mode montant de TVA"},
    {35, FourCC("tvaT"), kShort, 2, 416, "Type montant de TVA"},
    {36, FourCC("tva<"), kNumber, 8, 418, "Montant de TVA mini"},
    {37, FourCC("tva>"), kNumber, 8, 426, "Montant de TVA maxi"},
    {38, FourCC("tier"), kPString, 256, 548, "Tiers"},
    {39, FourCC("affa"), kPString, 256, 556, "Affaires"},
};

// Compares one field with its row. The checks do not stop at a failure and carry the field number,
// so a single run shows each row that is off.
void ExpectRow(CPDataStructure& structure, const FieldRow& row) {
    OSType key = 0, type = 0;
    std::int32_t offset = 0, size = 0;
    structure.GetFieldInfo(row.n, key, type, offset, size);
    EXPECT_EQ(key, row.key) << row.n;
    EXPECT_EQ(type, row.type) << row.n;
    EXPECT_EQ(size, row.size) << row.n;
    EXPECT_EQ(offset, row.offset) << row.n;
    Str255 name;
    structure.GetFieldName(row.n, name);
    EXPECT_EQ(Bytes(name), row.name) << row.n;
    // The key just read must lead back to the same number. Two fields sharing a key could not both
    // pass, since the lookup gives one number per key.
    std::int16_t found = 0;
    EXPECT_TRUE(structure.FindFieldByKey(key, found)) << row.n;
    EXPECT_EQ(found, row.n);
}

// Fixture with one mask and a few named records in each linked set. The base class's SetUp runs
// first, before records are added.
class SelectionDescriptorTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        // No id is used in two of the linked sets, so a list resolved against the wrong set finds
        // no record instead of a plausible name.
        sets.categories.AddNamed(1, "Loyer");
        sets.categories.AddNamed(2, "Eau");
        sets.categories.AddNamed(3, "Gaz");
        sets.modes.AddNamed(4, "Ch\x8Fque");
        sets.modes.AddNamed(5, "Carte");
        sets.tiers.AddNamed(6, "EDF");
        sets.affaires.AddNamed(7, "Chantier");
        sets.affectations.AddNamed(8, "Maison");
        sets.tauxTVA.AddNamed(9, "20 %");
        sets.masks.AddNamed(kMask, "Courses");
    }

    // Reads field n of the record with this id. The descriptor gets the address of the local copy
    // of the id, which lives as long as the call.
    std::string Text(std::int16_t n, std::int16_t id = kMask) {
        Str255 text;
        structure.GetFieldText(&id, n, text, false);
        return Bytes(text);
    }
    void SetText(std::int16_t n, const std::string& text, std::int16_t id = kMask) {
        CPPString value = P(text);
        structure.SetFieldText(&id, n, value);
    }
    // The mask's lists and bytes as the set keeps them.
    QLRSelectionMask Kept() { return sets.masks.Kept(kMask); }
    // Replaces the whole mask, so criteria set earlier fall back to their defaults; tests call it
    // before they set other fields. It also counts as one write of the set.
    void StoreLists(const IDs& categories, const IDs& modes = {}) {
        OwnedMask filled;
        filled.mask.categories = MakeList(categories);
        filled.mask.modes = MakeList(modes);
        sets.masks.Set(kMask, filled.mask);
    }

    static constexpr std::int16_t kMask = 128;

    // Declared before the descriptor, which is given the addresses of these sets: members are
    // destroyed in reverse order, so the sets outlive it.
    MaskSets sets;
    QLRSelectionDataStructure structure{&sets.masks,   &sets.categories, &sets.affectations, &sets.modes,
                                        &sets.tauxTVA, &sets.tiers,      &sets.affaires};
};

TEST_F(SelectionDescriptorTest, DescribesEveryCriterionByKeyTypeSizeAndOffset) {
    EXPECT_EQ(structure.GetFieldCount(), 39);
    for (const FieldRow& row : kMaskRows)
        ExpectRow(structure, row);

    // One past the last field, the call does not fail but reports the type as undescribed.
    OSType key = 0, type = 0;
    std::int32_t offset = 0, size = 0;
    structure.GetFieldInfo(40, key, type, offset, size);
    EXPECT_EQ(key, kUndescribed);
    // The sheet's key belongs to the filter descriptor alone.
    std::int16_t n = 0;
    EXPECT_FALSE(structure.FindFieldByKey(FourCC("fset"), n));
}

// The first 39 fields must match the mask's table exactly, so that a field number means the same
// criterion in both descriptors.
TEST_F(SelectionDescriptorTest, FilterDescriptorAddsTheSheetAsField40) {
    QLRFilterDataStructure filter(&sets.filters, &sets.sheets, &sets.categories, &sets.affectations, &sets.modes,
                                  &sets.tauxTVA, &sets.tiers, &sets.affaires);
    EXPECT_EQ(filter.GetFieldCount(), 40);
    for (const FieldRow& row : kMaskRows)
        ExpectRow(filter, row);
    // The offset is -1 because the sheet is not part of the filter's bytes: it is found through
    // the sheets' sub-items.
    ExpectRow(filter, {40, FourCC("fset"), kPString, 256, -1, "Feuille de filtres"});
}

TEST_F(SelectionDescriptorTest, PlainCriteriaReadAndSetThroughTheirTexts) {
    struct Case {
        std::int16_t n;
        std::string given;
        std::string read;
    };
    // 36 characters, longer than each field it is given to. The text kept is the field's size less
    // its length byte: 31 for a size of 32, 11 for a size of 12.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    const Case cases[] = {
        {2, "3", "3"},
        {3, "0", "0"},
        {4, "pain\xC2lait", "pain\xC2lait"},
        {7, "-12,5", "-12,5"},
        {8, "1000", "1000"},
        {10, "01/02/24", "01/02/24"},
        {10, letters, letters.substr(0, 31)},
        {11, "J/M/A", "J/M/A"},
        {12, "Non", "Non"},
        {13, "Oui", "Oui"},
        {17, "123456789", "123456"},
        {18, "42", "42"},
        {22, "6", "6"},
        {24, letters, letters.substr(0, 31)},
        {28, "2", "2"},
        {29, "Non", "Non"},
        {31, letters, letters.substr(0, 11)},
        {32, "F-12", "F-12"},
        {36, "19,6", "19,6"},
        {37, "0,25", "0,25"},
    };
    for (const Case& c : cases) {
        SetText(c.n, c.given);
        EXPECT_EQ(Text(c.n), c.read) << c.n;
    }
}

// The mask was only added by name in SetUp, so these are the defaults: the twelve months are on,
// the lists are empty, and the modes are not zero.
TEST_F(SelectionDescriptorTest, ANewMaskReadsAsTheEmptyMask) {
    struct Case {
        std::int16_t n;
        std::string read;
    };
    for (const Case& c : {Case{1, "Courses"}, Case{2, "4"}, Case{3, "1"}, Case{4, ""}, Case{5, "1"}, Case{7, "0"},
                          Case{12, "Oui"}, Case{15, ""}, Case{19, ""}, Case{21, "OOOOOOOOOOOO"}, Case{26, ""},
                          Case{28, "1"}, Case{29, "Oui"}, Case{38, ""}})
        EXPECT_EQ(Text(c.n), c.read) << c.n;
}

// The table gives these two fields a size of 7, yet they start at 504 and 510 and the next field
// at 516. Each therefore has room for a length byte and five characters, and "1234567" is kept as
// "12345".
TEST_F(SelectionDescriptorTest, StatementNumbersStayWithinTheirSixBytes) {
    // The second field is filled first, so that an overrun of the first would damage its length
    // byte and show below.
    SetText(27, "98");
    SetText(26, "1234567");
    EXPECT_EQ(Text(26), "12345");
    EXPECT_EQ(Text(27), "98") << "the next field keeps its length byte";
    SetText(27, "ABCDEFG");
    EXPECT_EQ(Text(27), "ABCDE");
    const QLRSelectionMask kept = Kept();
    // 1 is the default of this field, which starts right behind 'rel>'.
    EXPECT_EQ(kept.selectionMode, 1) << "the field after 'rel>' is untouched";
    EXPECT_EQ(Bytes(kept.releveMin), "12345");
    EXPECT_EQ(Bytes(kept.releveMax), "ABCDE");
}

// Names come in the order of the list and not of the ids. Once category 1 is removed, the list 3,
// 1, 2 reads "Gaz,Eau": the missing id is skipped and leaves no empty place between commas.
TEST_F(SelectionDescriptorTest, ListsReadAsTheNamesOfTheRecordsThatStillExist) {
    StoreLists({3, 1, 2}, {5});
    sets.categories.Remove(1);
    EXPECT_EQ(Text(19), "Gaz,Eau");
    EXPECT_EQ(Text(15), "Carte");
    EXPECT_EQ(Text(20), "");
}

// Forty names of 14 characters with their commas would make 599 characters, while a Pascal string
// holds 255. The text is cut there, and its start is still intact.
TEST_F(SelectionDescriptorTest, ListTextsStopAt255Characters) {
    IDs ids;
    for (std::int16_t id = 20; id < 60; ++id) {
        sets.tiers.AddNamed(id, "Fournisseur " + std::to_string(id));
        ids.push_back(id);
    }
    OwnedMask filled;
    filled.mask.tiers = MakeList(ids);
    sets.masks.Set(kMask, filled.mask);
    const std::string text = Text(38);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 31), "Fournisseur 20,Fournisseur 21,F");
}

// Names are looked up one by one: unknown names and the empty pieces around a comma are dropped,
// the order of the text is kept, and a name given twice is stored twice.
TEST_F(SelectionDescriptorTest, ListsAreSetFromTheNamesThatExistInTextOrder) {
    struct Case {
        std::int16_t n;
        std::string given;
        IDs ids;
    };
    const Case cases[] = {
        {19, "Gaz,Inconnu,Loyer", {3, 1}},
        {15, "Carte,Ch\x8Fque", {5, 4}},
        {20, "Maison", {8}},
        {33, "20 %", {9}},
        {38, ",EDF,", {6}},
        {39, "Chantier,Chantier", {7, 7}},
    };
    for (const Case& c : cases) {
        SetText(c.n, c.given);
        OwnedMask read;
        sets.masks.Get(kMask, read.mask);
        // Runs parallel to the field numbers below: entry i of one belongs to entry i of the
        // other. A case for a further list field needs an entry in both, or its check never runs.
        const Handle lists[] = {read.mask.modes, read.mask.categories, read.mask.affectations, read.mask.tauxTVA,
                                read.mask.tiers, read.mask.affaires};
        const std::int16_t fields[] = {15, 19, 20, 33, 38, 39};
        for (int i = 0; i < 6; ++i) {
            if (fields[i] == c.n) {
                EXPECT_EQ(IDsOf(lists[i]), c.ids) << c.n;
            }
        }
    }
}

// When no name is found the old list stays, and this holds for an empty text too, so a list cannot
// be cleared this way. The months are set to something other than their default first, so that a
// reset would show.
TEST_F(SelectionDescriptorTest, NamesThatResolveToNothingLeaveTheListAndTheMonthsAlone) {
    StoreLists({2});
    SetText(21, "NNNNNNNNNNNO");
    SetText(19, "Inconnu,Autre");
    SetText(19, "");
    EXPECT_EQ(IDsOf(Kept().categories), (IDs{2}));
    EXPECT_EQ(Text(21), "NNNNNNNNNNNO");
}

// A capital N turns a month off and any other character turns it on, so "nxN?" gives O, O, N, O.
// Months past the end of the text are off, and characters after the twelfth are ignored. Unlike a
// list, the months are therefore cleared by an empty text.
TEST_F(SelectionDescriptorTest, MonthsReadAsTwelveLettersAndAreSetFromThem) {
    struct Case {
        std::string given;
        std::string read;
    };
    const Case cases[] = {
        {"OOOOOOOOOOOO", "OOOOOOOOOOOO"},
        {"NNNNNNNNNNNO", "NNNNNNNNNNNO"},
        {"OONNNNNNNNNN", "OONNNNNNNNNN"},
        {"", "NNNNNNNNNNNN"},
        {"NO", "NONNNNNNNNNN"},
        {"nxN?", "OONONNNNNNNN"},
        {"OOOOOOOOOOOONNN", "OOOOOOOOOOOO"},
    };
    for (const Case& c : cases) {
        SetText(21, c.given);
        EXPECT_EQ(Text(21), c.read) << c.given;
    }
    // In the mask a month is a byte of 1 or 0, with January at index 0; here only December is on.
    SetText(21, "NNNNNNNNNNNO");
    const QLRSelectionMask kept = Kept();
    for (int month = 0; month < 12; ++month)
        EXPECT_EQ(kept.mois[month], month == 11 ? 1 : 0) << month;
}

TEST_F(SelectionDescriptorTest, EachSetWritesTheWholeMaskBackAndKeepsTheOtherCriteria) {
    StoreLists({1, 3}, {4});
    SetText(4, "loyer");
    SetText(7, "50");
    EXPECT_EQ(Text(19), "Loyer,Gaz");
    EXPECT_EQ(Text(15), "Ch\x8Fque");
    EXPECT_EQ(Text(4), "loyer");
    EXPECT_EQ(Text(7), "50");
    // One write from StoreLists and one from each SetText. Reading a field writes nothing.
    EXPECT_EQ(sets.masks.writes, 3);
}

// Field 1 is not in the mask's bytes: setting it renames the record, which the set then finds
// under the new name.
TEST_F(SelectionDescriptorTest, ANameIsTheRecordsName) {
    SetText(1, "Essence");
    EXPECT_EQ(Text(1), "Essence");
    EXPECT_TRUE(sets.masks.ExistsNamed(P("Essence")));
}

TEST_F(SelectionDescriptorTest, FailuresLeaveTheMaskAsItWas) {
    SetText(7, "12");
    // Counted after the valid change, so that the refused one must leave the number as it is.
    const int writes = sets.masks.writes;
    EXPECT_EQ(BareCodeOf([&] { SetText(7, "douze"); }), 9);
    EXPECT_EQ(Text(7), "12");
    EXPECT_EQ(sets.masks.writes, writes);

    // Record 99 does not exist. Reading and setting both report code 1, whereas a text that is no
    // number gives 9.
    EXPECT_EQ(BareCodeOf([&] { Text(19, 99); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetText(19, "Loyer", 99); }), 1);
    EXPECT_EQ(BareCodeOf([&] { Text(21, 99); }), 1);
}

// A linked set may be null. The rate 9 exists and the mask lists it, so the empty text comes from
// the null pointer alone. Setting the field then leaves the stored list alone instead of emptying
// it.
TEST_F(SelectionDescriptorTest, ALinkedSetMissingLeavesItsListEmptyAndUnset) {
    QLRSelectionDataStructure withoutTVA(&sets.masks, &sets.categories, &sets.affectations, &sets.modes, nullptr,
                                         &sets.tiers, &sets.affaires);
    OwnedMask filled;
    filled.mask.tauxTVA = MakeList({9});
    sets.masks.Set(kMask, filled.mask);
    std::int16_t id = kMask;
    Str255 text;
    withoutTVA.GetFieldText(&id, 33, text, false);
    EXPECT_EQ(Bytes(text), "");
    CPPString given = P("20 %");
    withoutTVA.SetFieldText(&id, 33, given);
    EXPECT_EQ(IDsOf(Kept().tauxTVA), (IDs{9}));
}

// Sets fields 2 to 39, writes the set out as tagged text, wipes the mask and reads the text back
// in. The name is left alone.
TEST_F(SelectionDescriptorTest, EveryCriterionTravelsThroughTaggedText) {
    const std::vector<std::pair<std::int16_t, std::string>> filled = {
        {2, "2"},        {3, "0"},          {4, "pain\xC2lait"}, {5, "4"},        {6, "2"},
        {7, "-12,5"},    {8, "1000,125"},   {9, "6"},             {10, "01/M/A"},  {11, "31/12/24"},
        {12, "Non"},     {13, "Oui"},       {14, "Non"},          {15, "Carte,Ch\x8Fque"}, {16, "4"},
        {17, "0012"},    {18, "0099"},      {19, "Gaz,Loyer"},    {20, "Maison"},  {21, "ONONONONONOO"},
        {22, "5"},       {23, "J/M/A"},     {24, "15/06/24"},     {25, "2"},       {26, "12345"},
        {27, "A1"},      {28, "3"},         {29, "Non"},          {30, "7"},       {31, "F-0001"},
        {32, "F-0099"},  {33, "20 %"},      {34, "2"},            {35, "3"},       {36, "0,5"},
        {37, "19,6"},    {38, "EDF"},       {39, "Chantier"},
    };
    for (const auto& [n, text] : filled)
        SetText(n, text);
    // The comparison uses the texts as read back before the export, not those given.
    std::vector<std::string> before;
    for (std::int16_t n = 1; n <= QLRSelectionDataStructure::kFieldCount; ++n)
        before.push_back(Text(n));

    CPHandleStream out(true, true);
    std::int16_t level = 1;
    WriteXmdResourceSet(out, level, FourCC("SEL "), structure, kXmdMac, false);
    const std::string file = testing_stream::Content(out);
    // Without this reset, a field the import dropped would still hold its old value and pass. The
    // months reading as twelve O's prove that the reset took effect.
    sets.masks.Set(kMask, QLRSelectionMask{});
    EXPECT_EQ(Text(21), "OOOOOOOOOOOO");

    CPHandleStream in = testing_stream::Over(file);
    Str255 tag, value;
    bool tagOnly = false, closing = false, atEnd = false;
    // The set's opening line is read here, before the reader of the set takes over the stream. If
    // either step fails, the test stops, as the comparisons would mean nothing.
    ASSERT_TRUE(ReadXmdLine(in, kXmdMac, tag, tagOnly, closing, value, atEnd));
    ASSERT_TRUE(ReadXmdResourceSet(in, structure, kXmdMac, atEnd));
    for (std::int16_t n = 1; n <= QLRSelectionDataStructure::kFieldCount; ++n)
        EXPECT_EQ(Text(n), before[static_cast<std::size_t>(n - 1)]) << n;
    // The import filled the mask already there; a record added beside it would make this 2.
    EXPECT_EQ(sets.masks.CountResources(), 1);
}

// ---- Filters under their sheets ------------------------------------------------------------------

class FilterDescriptorTest : public ::testing::Test {
protected:
    // Two filters start under Maison and Loisirs under no sheet. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        AddSheet(kBudget, "Budget");
        AddSheet(kMaison, "Maison");
        sets.filters.AddNamed(kCourses, "Courses");
        sets.filters.AddNamed(kEnergie, "Energie");
        sets.filters.AddNamed(kLoisirs, "Loisirs");
        ASSERT_TRUE(sets.sheets.MoveSubItem(kCourses, kMaison));
        ASSERT_TRUE(sets.sheets.MoveSubItem(kEnergie, kMaison));
    }

    // The sheet's own data is a single zero byte; the tests use its name and its sub-items.
    void AddSheet(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        const std::uint8_t none = 0;
        sets.sheets.Add(id, text, &none, 1);
    }
    std::string Sheet(std::int16_t filter) {
        Str255 text;
        filter_.GetFieldText(&filter, 40, text, false);
        return Bytes(text);
    }
    void SetSheet(std::int16_t filter, const std::string& name) {
        CPPString text = P(name);
        filter_.SetFieldText(&filter, 40, text);
    }
    // Sub-items in their order under the sheet, with positions counted from 1.
    std::vector<std::int16_t> Children(std::int16_t sheet) {
        std::vector<std::int16_t> ids;
        for (std::int32_t i = 1; i <= sets.sheets.CountSubItems(sheet); ++i)
            ids.push_back(sets.sheets.GetSubItemAt(sheet, i));
        return ids;
    }

    static constexpr std::int16_t kBudget = 1;
    static constexpr std::int16_t kMaison = 2;
    static constexpr std::int16_t kCourses = 130;
    static constexpr std::int16_t kEnergie = 131;
    static constexpr std::int16_t kLoisirs = 132;

    MaskSets sets;
    QLRFilterDataStructure filter_{&sets.filters, &sets.sheets, &sets.categories, &sets.affectations,
                                   &sets.modes,   &sets.tauxTVA, &sets.tiers,     &sets.affaires};
};

TEST_F(FilterDescriptorTest, ReadsTheSheetThatHoldsTheFilter) {
    EXPECT_EQ(Sheet(kEnergie), "Maison");
    EXPECT_EQ(Sheet(kLoisirs), "") << "filed under no sheet";
}

// The cases build on each other, each starting from the sheets as the last one left them, so their
// order matters. The filter moved goes to the front even within its own sheet: Courses, last in
// Maison after the third case, is first after the fourth.
TEST_F(FilterDescriptorTest, SettingASheetMakesTheFilterItsFirstSubItem) {
    struct Case {
        std::int16_t filter;
        std::string sheet;
        IDs budget;
        IDs maison;
    };
    const Case cases[] = {
        {kEnergie, "Budget", {kEnergie}, {kCourses}},   // from a later sheet
        {kLoisirs, "Maison", {kEnergie}, {kLoisirs, kCourses}},  // from no sheet
        {kEnergie, "Maison", {}, {kEnergie, kLoisirs, kCourses}},  // from an earlier sheet
        {kCourses, "Maison", {}, {kCourses, kEnergie, kLoisirs}},  // within its own sheet
        {kCourses, "Nulle part", {}, {kCourses, kEnergie, kLoisirs}},
        {kCourses, "", {}, {kCourses, kEnergie, kLoisirs}},
    };
    for (const Case& c : cases) {
        SetSheet(c.filter, c.sheet);
        EXPECT_EQ(Children(kBudget), c.budget) << c.filter << " " << c.sheet;
        EXPECT_EQ(Children(kMaison), c.maison) << c.filter << " " << c.sheet;
        // An unknown or empty sheet name moves nothing, so Courses still reads Maison, where the
        // fourth case put it.
        EXPECT_EQ(Sheet(c.filter), c.sheet == "Nulle part" || c.sheet.empty() ? "Maison" : c.sheet);
    }
}

// Fields 1 to 39 act on the filter's own record: the months set here are read back from it, and
// field 1 gives the filter's name, not its sheet's.
TEST_F(FilterDescriptorTest, TheMaskFieldsAreThoseOfTheFilter) {
    std::int16_t id = kLoisirs;
    CPPString months = P("ONONONONONON");
    filter_.SetFieldText(&id, 21, months);
    Str255 text;
    filter_.GetFieldText(&id, 21, text, false);
    EXPECT_EQ(Bytes(text), "ONONONONONON");
    filter_.GetFieldText(&id, 1, text, false);
    EXPECT_EQ(Bytes(text), "Loisirs");
}

}  // namespace
}  // namespace selection_descriptors_test
