// Grouping the rows of operation and invoice lists, in Paris on 15 May 2024.

#include "model/records/ListKeys.h"

#include "model/records/InvoiceRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "tests/model/records/RecordOperationTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_records::Day;
using testing_records::SetText;

// ---- Operation list group values ----------------------------------------------------------------

// The bytes of a group value.
template <class GroupPref>
std::vector<std::uint8_t> DataOf(const GroupPref& pref) {
    // Copying the whole of data, not just the part a kind fills, lets the tests see the unused
    // bytes too: a value shorter than the field has to be followed by zeros.
    std::vector<std::uint8_t> bytes(sizeof pref.data);
    std::memcpy(bytes.data(), &pref.data, sizeof pref.data);
    return bytes;
}

using GroupPrefTest = ParisTest;

// The two-byte fields get different values so that the expected bytes, low byte first, show which
// field a kind read: categorie 0x0102 gives 02 01 for kind 4, mode 0x0203 gives 03 02 for kind 5.
// Dates are reduced to their class: 14 May 2024 is yesterday, 7, and the creation date of 1
// January 2023 falls in last year, 2.
TEST_F(GroupPrefTest, EachKindTakesItsValueFromTheOperation) {
    Operation op;
    op.date = Day(14, 5, 2024);
    op.header.creation = Day(1, 1, 2023);
    op.header.modification = Day(16, 5, 2024);
    // Texts keep their length byte in front. Seven characters fill the eight bytes exactly, while
    // the five of releve leave two bytes that must be zero.
    SetText(op.noCheque, "1234567");
    op.categorie = 0x0102;
    op.mode = 0x0203;
    // The month is stored as two 16-bit numbers, the second being a year worked out from date:
    // 2023 is 0x07E7, hence the bytes E7 07.
    op.mois = 12;
    op.status = 2;
    SetText(op.releve, "12345");
    op.tva = 0x0304;
    op.virementId = 0x0405;
    // The code is held as one 32-bit number, so with the low byte first its letters lie backwards
    // in memory, starting with the space.
    op.deviseOrigine = FourCC("USD ");
    op.tiers = 0x0506;
    op.affaire = 0x0607;
    op.affectation = 0x0708;
    op.titre = 0x0809;

    using V = std::vector<std::uint8_t>;
    const std::pair<std::uint8_t, V> cases[] = {
        {0, {7, 0, 0, 0, 0, 0, 0, 0}},
        {1, {7, 0, 0, 0, 0, 0, 0, 0}},
        {2, {7, '1', '2', '3', '4', '5', '6', '7'}},
        {3, {0, 0, 0, 0, 0, 0, 0, 0}},
        {4, {0x02, 0x01, 0, 0, 0, 0, 0, 0}},
        {5, {0x03, 0x02, 0, 0, 0, 0, 0, 0}},
        // December, attributed to 2023 from a date in May 2024.
        {6, {12, 0, 0xE7, 0x07, 0, 0, 0, 0}},
        {8, {2, 0, 0, 0, 0, 0, 0, 0}},
        {9, {5, '1', '2', '3', '4', '5', 0, 0}},
        {10, {0x04, 0x03, 0, 0, 0, 0, 0, 0}},
        {13, {0x05, 0x04, 0, 0, 0, 0, 0, 0}},
        {14, {' ', 'D', 'S', 'U', 0, 0, 0, 0}},
        {15, {2, 0, 0, 0, 0, 0, 0, 0}},
        {16, {9, 0, 0, 0, 0, 0, 0, 0}},
        {20, {0x06, 0x05, 0, 0, 0, 0, 0, 0}},
        {21, {0x07, 0x06, 0, 0, 0, 0, 0, 0}},
        {22, {0x08, 0x07, 0, 0, 0, 0, 0, 0}},
        {24, {0x09, 0x08, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [kind, expected] : cases) {
        QLRCompteListGroupPref pref;
        // The filler exposes a byte that FromOperation fails to write. Even kind 3, which has no
        // value, must clear all eight bytes.
        std::memset(&pref.data, 0xEE, sizeof pref.data);
        pref.FromOperation(kind, op, 0);
        EXPECT_EQ(pref.classement, kind);
        EXPECT_EQ(pref.extended, 0);
        EXPECT_EQ(DataOf(pref), expected) << "kind " << int(kind);
    }

    // Beyond the last kind the value is left as it was.
    QLRCompteListGroupPref beyond;
    std::memset(&beyond.data, 0xEE, sizeof beyond.data);
    // Kind 25 is still recorded in classement; just the data keeps its filler.
    beyond.FromOperation(25, op, 1);
    EXPECT_EQ(beyond.classement, 25);
    EXPECT_EQ(DataOf(beyond), V(8, 0xEE));
}

// Two operations that differ by one change are grouped by the same kind, and the groups are equal
// as long as the change leaves that kind's value alone. Changing mode does not disturb a group by
// category, for instance.
TEST_F(GroupPrefTest, EqualValuesOfTheSameKindOnly) {
    struct Case {
        std::uint8_t kind;
        std::function<void(Operation&)> change;
        bool equal;
    };
    const Case cases[] = {
        {0, [](Operation& o) { o.date = Day(1, 1, 2024); }, true},   // both earlier this year
        {0, [](Operation& o) { o.date = Day(14, 5, 2024); }, false},
        {2, [](Operation& o) { SetText(o.noCheque, "12"); }, true},
        {2, [](Operation& o) { SetText(o.noCheque, "012"); }, false},
        {4, [](Operation& o) { o.categorie = 3; }, true},
        {4, [](Operation& o) { o.categorie = 4; }, false},
        {4, [](Operation& o) { o.mode = 4; }, true},
        {6, [](Operation& o) { o.mois = 3; }, true},
        {6, [](Operation& o) { o.mois = 3, o.date = Day(1, 12, 2024); }, false},  // March 2025
        {9, [](Operation& o) { SetText(o.releve, "R1"); }, true},
        {9, [](Operation& o) { SetText(o.releve, "r1"); }, false},
        {14, [](Operation& o) { o.deviseOrigine = FourCC("EUR "); }, true},
        {14, [](Operation& o) { o.deviseOrigine = FourCC("ZAR "); }, false},
        // Kinds without a value never make a group.
        {3, [](Operation&) {}, false},
        {7, [](Operation&) {}, false},
        {23, [](Operation&) {}, false},
    };
    for (const Case& c : cases) {
        Operation a;
        // 2 February falls in the class for earlier this year, like the 1 January of the first
        // case, whereas 14 May is yesterday. With mois 3 it stands for March 2024; moving the date
        // to 1 December 2024 turns the same 3 into March 2025.
        a.date = Day(2, 2, 2024);
        SetText(a.noCheque, "12");
        a.categorie = 3;
        a.mois = 3;
        SetText(a.releve, "R1");
        // "EUR " and "ZAR " agree in their last two characters, which come first in memory, so a
        // comparison of the first two bytes alone would take them for one group.
        a.deviseOrigine = FourCC("EUR ");
        Operation b = a;
        c.change(b);
        QLRCompteListGroupPref x;
        QLRCompteListGroupPref y;
        // The two sides get different extended flags on purpose: whether a group is open must not
        // decide whether it is the same group.
        x.FromOperation(c.kind, a, 1);
        y.FromOperation(c.kind, b, 0);
        EXPECT_EQ(x.Equals(y), c.equal) << "kind " << int(c.kind);
    }

    // The same operation is grouped in two ways. The kinds differ, so the groups do too, whatever
    // their data bytes hold.
    Operation op;
    QLRCompteListGroupPref byCategory;
    QLRCompteListGroupPref byMode;
    byCategory.FromOperation(4, op, 1);
    byMode.FromOperation(5, op, 1);
    EXPECT_FALSE(byCategory.Equals(byMode));
}

// ConvertToStorage works in place and has to look at classement to know what the bytes are. A
// month is two 16-bit numbers, each swapped on its own: 0C 00 E7 07 becomes 00 0C 07 E7. The four
// bytes of a currency stay where they are, even for big-endian storage.
TEST_F(GroupPrefTest, StoredValuesSwapTheirNumbersButNotTheCurrencyCode) {
    Operation op;
    op.date = Day(14, 5, 2024);
    op.mois = 12;
    op.deviseOrigine = FourCC("USD ");

    QLRCompteListGroupPref month;
    month.FromOperation(6, op, 1);
    QLRCompteListGroupPref::ConvertToStorage(month, CPDataEncoding::BigEndian());
    EXPECT_EQ(DataOf(month), (std::vector<std::uint8_t>{0, 12, 0x07, 0xE7, 0, 0, 0, 0}));

    QLRCompteListGroupPref currency;
    currency.FromOperation(14, op, 1);
    QLRCompteListGroupPref::ConvertToStorage(currency, CPDataEncoding::BigEndian());
    EXPECT_EQ(DataOf(currency), (std::vector<std::uint8_t>{' ', 'D', 'S', 'U', 0, 0, 0, 0}));
}

// ---- Stored list rows ---------------------------------------------------------------------------

TEST(ListDataItemEquals, SameKindAndTheIdThatKindNames) {
    // What lies at bytes 2 and 6 depends on the type, so the rows are built from raw offsets. For
    // type 1 the id is at 2 and the extended flag at 6; for type 3 the id that counts is at 6.
    const auto item = [](std::uint8_t type, std::uint32_t at2, std::uint32_t at6) {
        ListDataItem i;
        i.type = type;
        // memcpy is used because a 32-bit number at offset 2 or 6 need not be aligned.
        std::memcpy(reinterpret_cast<unsigned char*>(&i) + 2, &at2, 4);
        std::memcpy(reinterpret_cast<unsigned char*>(&i) + 6, &at6, 4);
        return i;
    };
    struct Case {
        ListDataItem a;
        ListDataItem b;
        bool equal;
    };
    // Types 0 and 5 are not equal even to an identical row, so a caller can't find such a row
    // again by comparing.
    const Case cases[] = {
        {item(1, 7, 1), item(1, 7, 0), true},   // the extended flag does not count
        {item(1, 7, 0), item(1, 8, 0), false},
        {item(4, 7, 1), item(4, 7, 0), true},
        {item(1, 7, 0), item(4, 7, 0), false},
        {item(2, 3, 7), item(2, 3, 8), true},   // the split line's id
        {item(2, 3, 7), item(2, 4, 7), false},
        {item(3, 3, 7), item(3, 4, 7), true},   // the operation's id
        {item(3, 3, 7), item(3, 3, 8), false},
        {item(0, 7, 7), item(0, 7, 7), false},
        {item(5, 7, 7), item(5, 7, 7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << "type " << int(c.a.type) << " against " << int(c.b.type);
}

// ---- Invoice list group values ------------------------------------------------------------------

class InvoiceGroupPrefTest : public ParisTest {
protected:
    // The six dates fall in six different classes around 15 May 2024, so a kind that read the
    // wrong one would show: 8 for date, 2 for date_devis, 7 for date_bl, 9 for creation, 11 for
    // modification and 14 for echeance.
    static FactureHeader Facture() {
        FactureHeader f;
        f.date = Day(15, 5, 2024);
        f.date_devis = Day(1, 1, 2023);
        f.date_bl = Day(14, 5, 2024);
        f.header.creation = Day(16, 5, 2024);
        f.header.modification = Day(1, 6, 2024);
        f.echeance = Day(1, 1, 2026);
        f.client = 0x0102;
        f.etat = FactureHeader::kFacture;
        // This is part of the value of kind 6: changing it alone gives another group in the
        // equality test below.
        f.etatDevis = 2;
        f.soldee = 1;
        f.relances = 0x0203;
        f.mode = 0x0304;
        f.compte = 0x0405;
        f.mois = 0x0506;
        f.affaire = 0x0607;
        f.devise = FourCC("EUR ");
        f.affectation = 0x0708;
        return f;
    }
};

// Kind 19 gives 0 because no reminder date is set, and kind 2 gives zeros because it has no value.
TEST_F(InvoiceGroupPrefTest, EachKindTakesItsValueFromTheHeader) {
    using V = std::vector<std::uint8_t>;
    const std::pair<std::uint16_t, V> cases[] = {
        {1, {8, 0, 0, 0}},  {4, {2, 1, 0, 0}},  {6, {3, 2, 0, 0}},  {7, {2, 0, 0, 0}},
        {9, {7, 0, 0, 0}},  {11, {8, 0, 0, 0}}, {13, {9, 0, 0, 0}}, {14, {11, 0, 0, 0}},
        {15, {14, 0, 0, 0}}, {17, {1, 0, 0, 0}}, {18, {3, 2, 0, 0}}, {19, {0, 0, 0, 0}},
        {20, {4, 3, 0, 0}}, {21, {5, 4, 0, 0}}, {22, {6, 5, 0, 0}}, {23, {7, 6, 0, 0}},
        {26, {' ', 'R', 'U', 'E'}}, {30, {8, 7, 0, 0}}, {2, {0, 0, 0, 0}},
    };
    for (const auto& [kind, expected] : cases) {
        QLRFacturesGroupPref pref;
        std::memset(&pref.data, 0xEE, sizeof pref.data);
        pref.FromFacture(kind, Facture(), 0);
        EXPECT_EQ(pref.classement, kind);
        EXPECT_EQ(pref.extended, 0);
        EXPECT_EQ(DataOf(pref), expected) << "kind " << kind;
    }
    // Invoice kinds start at 1, unlike those of operations, where 0 is a date. Outside the range
    // the data keeps its filler, while a kind inside it without a value is cleared.
    for (const std::uint16_t outside : {0, 31}) {
        QLRFacturesGroupPref pref;
        std::memset(&pref.data, 0xEE, sizeof pref.data);
        pref.FromFacture(outside, Facture(), 1);
        EXPECT_EQ(DataOf(pref), V(4, 0xEE)) << "kind " << outside;
    }
}

// Kind 1 picks its date by etat: a quote uses date_devis, 1 January 2023, and a delivery note
// date_bl, 14 May 2024. The same pref is filled again and again, each call replacing the previous
// class.
TEST_F(InvoiceGroupPrefTest, TheDocumentDateFollowsTheStateAndTheLastReminderCounts) {
    FactureHeader f = Facture();
    QLRFacturesGroupPref pref;
    f.etat = FactureHeader::kDevis;
    pref.FromFacture(1, f, 1);
    EXPECT_EQ(pref.data.bytes[0], date_class::kLastYear);
    f.etat = FactureHeader::kBonLivraison;
    pref.FromFacture(1, f, 1);
    EXPECT_EQ(pref.data.bytes[0], date_class::kYesterday);

    // Reminders are added one by one, and each new one takes over from the one before: 2020, then
    // today, then tomorrow.
    f.relance1 = Day(1, 1, 2020);
    pref.FromFacture(19, f, 1);
    EXPECT_EQ(pref.data.bytes[0], date_class::kBeforeLastYear);
    f.relance2 = Day(15, 5, 2024);
    pref.FromFacture(19, f, 1);
    EXPECT_EQ(pref.data.bytes[0], date_class::kToday);
    f.relance3 = Day(16, 5, 2024);
    pref.FromFacture(19, f, 1);
    EXPECT_EQ(pref.data.bytes[0], date_class::kTomorrow);
}

// An invoice is compared with a changed copy of itself. Two invoices without reminders do share a
// group under kind 19, since having no date is a class of its own, but kinds 2 and 31 give no
// group even for identical invoices.
TEST_F(InvoiceGroupPrefTest, EqualValuesOfTheSameKindOnly) {
    struct Case {
        std::uint16_t kind;
        std::function<void(FactureHeader&)> change;
        bool equal;
    };
    const Case cases[] = {
        {4, [](FactureHeader& f) { f.mode = 1; }, true},
        {4, [](FactureHeader& f) { f.client = 1; }, false},
        {6, [](FactureHeader& f) { f.etatDevis = 3; }, false},
        {6, [](FactureHeader& f) { f.client = 1; }, true},
        {11, [](FactureHeader& f) { f.date = Day(16, 5, 2024); }, false},
        {15, [](FactureHeader& f) { f.echeance = Day(31, 12, 2026); }, true},
        {19, [](FactureHeader&) {}, true},
        {26, [](FactureHeader& f) { f.devise = FourCC("EUR "); }, true},
        // Two currencies that share their last letters are still two groups.
        {26, [](FactureHeader& f) { f.devise = FourCC("ZAR "); }, false},
        {2, [](FactureHeader&) {}, false},
        {31, [](FactureHeader&) {}, false},
    };
    for (const Case& c : cases) {
        FactureHeader b = Facture();
        c.change(b);
        QLRFacturesGroupPref x;
        QLRFacturesGroupPref y;
        // As for operations, the flags differ so that equality can't depend on them.
        x.FromFacture(c.kind, Facture(), 1);
        y.FromFacture(c.kind, b, 0);
        EXPECT_EQ(x.Equals(y), c.equal) << "kind " << c.kind;
    }
}

// Both type and id have to agree, and expanded is ignored, so a row is recognised after it has
// been opened or closed. Types 0 and 3 match nothing, not even the same id.
TEST(FacturesDataItemEquals, SameDocumentOrGroupRow) {
    const auto item = [](std::uint16_t type, std::uint32_t id, std::uint8_t expanded) {
        FacturesDataItem i;
        i.type = type;
        i.id = id;
        i.expanded = expanded;
        return i;
    };
    EXPECT_TRUE(item(1, 5, 0).Equals(item(1, 5, 1)));
    EXPECT_TRUE(item(2, 5, 0).Equals(item(2, 5, 0)));
    EXPECT_FALSE(item(1, 5, 0).Equals(item(2, 5, 0)));
    EXPECT_FALSE(item(1, 5, 0).Equals(item(1, 6, 0)));
    EXPECT_FALSE(item(0, 5, 0).Equals(item(0, 5, 0)));
    EXPECT_FALSE(item(3, 5, 0).Equals(item(3, 5, 0)));
}

}  // namespace
