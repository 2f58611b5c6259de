// The operations of the invoice records: document date and number, the order by list column, and
// the total and kind of a line.

#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/InvoiceRecords.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_model::GroupDouble;
using testing_pstring::Bytes;
using testing_pstring::P;

// A group with the sets and currencies the invoice list looks names up in.
class GroupWithSets : public GroupDouble {
public:
    // The sets are borrowed, not owned: the fixture below points them at its own sets. Left null,
    // a set stands for a group without it, and links into it count as missing.
    CPResourceSet* tiers = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* comptes = nullptr;
    CPResourceSet* affaires = nullptr;
    // The `monnaie` of each currency code.
    std::map<OSType, std::string> deviseNames;

    CPResourceSet* GetTiers() override { return tiers; }
    CPResourceSet* GetModes() override { return modes; }
    CPResourceSet* GetComptes() override { return comptes; }
    CPResourceSet* GetAffaires() override { return affaires; }
    // Writes an empty text for an unknown code instead of leaving the caller's buffer as it was,
    // so the name of "XXX " sorts before "A-Euro".
    void GetDeviseName(OSType code, StringPtr name) override {
        const auto found = deviseNames.find(code);
        (found == deviseNames.end() ? P("") : P(found->second)).CopyTo(name);
    }
};

// ---- Lines -----------------------------------------------------------------------------------

TEST(LigneFactureTotal, TakesTheDiscountOffThePriceWithoutItsEcoContribution) {
    struct Case {
        double quantity, pu, eco, remise;
        int decimals;
        double total;
    };
    // The discount applies to the price less its eco-contribution, which is then added back before
    // multiplying by the quantity. For the first row, (110 - 10) × 0.9 + 10 = 100, times 2 gives
    // 200; with no contribution, 110 × 0.9 × 2 = 198. A discount of 100% still leaves the
    // contribution of 5 to pay, and a negative quantity simply turns the sign. The last row keeps
    // four decimals: 10 × 0.66667 gives 6.6667.
    const std::vector<Case> cases = {
        {2, 110, 10, 10, 2, 200},
        {2, 110, 0, 10, 2, 198},
        {3, 12.5, 0, 0, 2, 37.5},
        {0, 110, 10, 10, 2, 0},
        {-1, 110, 10, 10, 2, -100},
        {1, 50, 5, 100, 2, 5},
        // 3 × 0.335 is 1.005 (stored a little below): half away from zero all the same.
        {3, 0.335, 0, 0, 2, 1.01},
        {3, 0.335, 0, 0, 0, 1},
        {1, 10, 0, 33.333, 4, 6.6667},
    };
    for (const Case& c : cases) {
        LigneFacture line;
        line.quantity = c.quantity;
        line.pu = c.pu;
        line.ecoParticipation = c.eco;
        line.remise = c.remise;
        // Compares within a few units in the last place, so the expected decimals need not match
        // the computed double bit for bit, yet a total left unrounded, such as 1.005 for 1.01,
        // still fails.
        EXPECT_DOUBLE_EQ(line.GetTotalHT(c.decimals), c.total)
            << c.quantity << " x " << c.pu << " eco " << c.eco << " -" << c.remise << "%";
    }
}

TEST(LigneFactureKind, ReadsTheMarkersOfSpecialLinesInAnyCase) {
    struct Case {
        std::string reference;
        bool special;
        std::uint8_t kind;
    };
    // A line is special when its reference is empty or starts with "=", but its kind needs the
    // whole marker to match. So "=TOTALE" and a lone "=" are special and still get the article
    // kind, while the leading space in " =ZERO" makes it an ordinary reference.
    const std::vector<Case> cases = {
        {"", true, LigneFacture::kTextLine},
        {"=ZERO", true, LigneFacture::kZeroLine},
        {"=zero", true, LigneFacture::kZeroLine},
        {"=SSTOT", true, LigneFacture::kSubtotalLine},
        {"=sstot", true, LigneFacture::kSubtotalLine},
        {"=Total", true, LigneFacture::kTotalLine},
        {"=TOTALE", true, LigneFacture::kArticleLine},
        {"=", true, LigneFacture::kArticleLine},
        {"ART-1", false, LigneFacture::kArticleLine},
        {" =ZERO", false, LigneFacture::kArticleLine},
    };
    for (const Case& c : cases) {
        // Only the reference is filled in, so both answers have to come from it and not from the
        // label, the article or the amounts.
        LigneFacture line;
        P(c.reference).CopyTo(line.reference);
        EXPECT_EQ(line.IsSpecial(), c.special) << c.reference;
        EXPECT_EQ(line.GetLineKind(), c.kind) << c.reference;
    }
}

TEST(FactureExtraEmpty, AnyOfTheFiveTextsMakesItNonEmpty) {
    EXPECT_TRUE(FactureExtra().IsEmpty());
    for (int i = 0; i < 5; ++i) {
        // A fresh record each round keeps the texts of earlier rounds out, so one filled field
        // alone has to make the record non-empty.
        FactureExtra extra;
        // The pointers lead into this round's record, which is why the array is rebuilt inside the
        // loop.
        unsigned char* fields[] = {extra.nii, extra.commentaire1, extra.commentaire2, extra.commentaire3,
                                   extra.commentaire4};
        P("x").CopyTo(fields[i]);
        EXPECT_FALSE(extra.IsEmpty()) << i;
    }
}

// ---- Header built for the group --------------------------------------------------------------

TEST(FactureHeaderForGroup, TakesTheGroupsWithholdingAndVATRegime) {
    GroupDouble group;
    group.precompte = false;
    group.regimeTva = 2;
    // The header copies the settings while it is being built. Changing the group further down
    // calls for a new header to see the new value.
    const FactureHeader exempt(group);
    EXPECT_EQ(exempt.precompte, 0);
    EXPECT_EQ(exempt.regimeTva, 2);
    // From here on the values are defaults that the group has no say in: an invoice, with
    // modality, quote state and month all starting at 1 rather than 0.
    EXPECT_EQ(exempt.etat, FactureHeader::kFacture);
    EXPECT_EQ(exempt.modalite, 1);
    EXPECT_EQ(exempt.etatDevis, 1);
    EXPECT_EQ(exempt.mois, 1);

    group.precompte = true;
    EXPECT_EQ(FactureHeader(group).precompte, 1);
}

// ---- Document date and number ----------------------------------------------------------------

TEST(FactureHeaderDocument, DateAndNumberFollowTheState) {
    FactureHeader f;
    // Each document gets its own date and number, so a result shows which pair of fields it was
    // read from.
    f.date_devis = 1;
    f.date_bl = 2;
    f.date = 3;
    P("D-1").CopyTo(f.no_devis);
    P("BL-2").CopyTo(f.no_bl);
    P("F-3").CopyTo(f.numero);
    struct Case {
        std::uint8_t etat;
        CPDate date;
        std::string number;
    };
    // States 1, 2 and 3 pick the quote, the delivery note and the invoice. A state outside that
    // range, here 0 or 4, falls back to the invoice date but has no number, so the two getters
    // treat it differently.
    const std::vector<Case> cases = {{1, 1, "D-1"}, {2, 2, "BL-2"}, {3, 3, "F-3"}, {0, 3, ""}, {4, 3, ""}};
    for (const Case& c : cases) {
        f.etat = c.etat;
        Str255 number;
        // The old text proves that a state without a number clears the buffer; if the getter just
        // returned, "old" would still be there.
        P("old").CopyTo(number);
        f.GetDocumentNumber(number);
        EXPECT_EQ(f.GetDocumentDate(), c.date) << static_cast<int>(c.etat);
        EXPECT_EQ(Bytes(number), c.number) << static_cast<int>(c.etat);
    }
}

TEST(FactureHeaderDocument, ANumberLongerThanItsFieldIsCutToTwelve) {
    FactureHeader f;
    P("ABCDEFGHIJKL").CopyTo(f.numero);
    // The length byte now claims 40 characters although the text has 12. Trusting it would read on
    // into the fields that follow, so the getter has to limit the length itself.
    f.numero[0] = 40;
    Str255 number;
    f.GetDocumentNumber(number);
    EXPECT_EQ(Bytes(number), "ABCDEFGHIJKL");
}

// ---- Order by column -------------------------------------------------------------------------

// Two groups whose linked records share ids but not names.
class FactureOrder : public ParisTest {
protected:
    // The base class is set up first. Filling also links each group to its sets, so both groups
    // are ready for lookups before a test body starts.
    void SetUp() override {
        ParisTest::SetUp();
        Fill(groupA, setsA, "A");
        Fill(groupB, setsB, "B");
    }

    struct GroupSets {
        // Declared before the sets because they take its address in their initializers: members
        // are built in this order and destroyed in reverse, so the storage outlives the sets.
        testing_sets::EncodedStorage storage;
        CPResourceSet tiers{&storage, FourCC("CLFO"), 2};
        CPResourceSet modes{&storage, FourCC("MODE"), 2};
        CPResourceSet comptes{&storage, FourCC("CPTE"), 2};
        CPResourceSet affaires{&storage, FourCC("AFFA"), 2};
    };

    // Record 1 of every set is named "<prefix>1"; record 2 "<prefix>2" only in the client set.
    static void Fill(GroupWithSets& group, GroupSets& sets, const std::string& prefix) {
        // The content of the linked records plays no part in the order, so two zero bytes do, the
        // same size as the one given to each set's constructor.
        const unsigned char data[2] = {};
        for (CPResourceSet* set : {&sets.tiers, &sets.modes, &sets.comptes, &sets.affaires}) {
            CPPString name = P(prefix + "1");
            set->Add(1, name, data, sizeof data);
        }
        // With a second client, two links can both resolve and be ordered by name. In the other
        // sets an id above 1 is a missing record, which the case "mode by name" uses with mode 3.
        CPPString second = P(prefix + "2");
        sets.tiers.Add(2, second, data, sizeof data);
        group.tiers = &sets.tiers;
        group.modes = &sets.modes;
        group.comptes = &sets.comptes;
        group.affaires = &sets.affaires;
        // The codes are the same in both groups and only the names differ, so a comparison across
        // groups shows whose name was used.
        group.deviseNames[FourCC("EUR ")] = prefix + "-Euro";
        group.deviseNames[FourCC("USD ")] = prefix + "-Dollar";
    }

    // Both headers are looked up in the same group, so a difference can come only from the headers
    // themselves.
    int Compare(const FactureHeader& a, const FactureHeader& b, std::int16_t column) {
        return CompareFactureHeaders(&groupA, a, &groupA, b, column);
    }

    GroupWithSets groupA;
    GroupWithSets groupB;
    GroupSets setsA;
    GroupSets setsB;
};

struct ColumnCase {
    std::string what;
    std::int16_t column;
    // Each function changes one side of a pair of default headers; what it leaves alone is equal
    // on both sides.
    std::function<void(FactureHeader&)> a, b;
    // The expected sign of a compared with b: -1 when a comes first, 0 when they tie, 1 when a
    // comes last.
    int order;
};

// The comparison promises a sign and no particular size, so results are reduced to -1, 0 or 1
// before they are checked.
int SignOf(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST_F(FactureOrder, EachColumnComparesItsValue) {
    // Nine hours separate morning and evening, yet the cases expect them to tie in the document
    // and delivery date columns. Both must therefore stay within one calendar day in the test's
    // time zone.
    const CPDate morning = MakeCPDate(3, 4, 2024) - 3 * 3600;
    const CPDate evening = MakeCPDate(3, 4, 2024) + 6 * 3600;
    const CPDate nextDay = MakeCPDate(4, 4, 2024);
    // Some orders are easy to break. Numbers compare as text, so "F10" precedes "F2". The last
    // reminder is the highest-numbered one that is set, not the latest date: 50 then 10 counts as
    // 10 and precedes 20. The quote state decides only between two quotes. Notes compare by
    // presence, so 9 and 7 tie. Currencies go by name, "A-Dollar" before "A-Euro", the reverse of
    // their codes. Modification 0xF0000000 must follow 1, which a signed 32-bit difference would
    // get wrong.
    const std::vector<ColumnCase> cases = {
        {"document date by day", 1, [&](FactureHeader& f) { f.date = evening; },
         [&](FactureHeader& f) { f.date = morning; }, 0},
        {"document date of a quote", 1, [&](FactureHeader& f) { f.etat = 1; f.date_devis = nextDay; f.date = 0; },
         [&](FactureHeader& f) { f.date = evening; }, 1},
        {"document number", 2, [](FactureHeader& f) { P("F10").CopyTo(f.numero); },
         [](FactureHeader& f) { f.etat = 2; P("F2").CopyTo(f.no_bl); }, -1},
        {"label", 3, [](FactureHeader& f) { P("abc").CopyTo(f.libelle); },
         [](FactureHeader& f) { P("abd").CopyTo(f.libelle); }, -1},
        {"label, capitals first", 3, [](FactureHeader& f) { P("b").CopyTo(f.libelle); },
         [](FactureHeader& f) { P("B").CopyTo(f.libelle); }, 1},
        {"client by name", 4, [](FactureHeader& f) { f.client = 2; }, [](FactureHeader& f) { f.client = 1; }, 1},
        {"no client first", 4, [](FactureHeader& f) { f.client = 0; }, [](FactureHeader& f) { f.client = 1; }, -1},
        {"two missing clients", 4, [](FactureHeader& f) { f.client = 0; }, [](FactureHeader& f) { f.client = 9; }, 0},
        {"reference", 5, [](FactureHeader& f) { P("R2").CopyTo(f.reference); },
         [](FactureHeader& f) { P("R1").CopyTo(f.reference); }, 1},
        {"state", 6, [](FactureHeader& f) { f.etat = 1; f.etatDevis = 3; }, [](FactureHeader& f) { f.etat = 2; }, -1},
        {"two quotes", 6, [](FactureHeader& f) { f.etat = 1; f.etatDevis = 3; },
         [](FactureHeader& f) { f.etat = 1; f.etatDevis = 2; }, 1},
        {"two invoices", 6, [](FactureHeader& f) { f.etatDevis = 3; }, [](FactureHeader& f) { f.etatDevis = 2; }, 0},
        {"quote date", 7, [&](FactureHeader& f) { f.date_devis = morning; },
         [&](FactureHeader& f) { f.date_devis = nextDay; }, -1},
        {"quote number", 8, [](FactureHeader& f) { P("D1").CopyTo(f.no_devis); }, [](FactureHeader&) {}, 1},
        {"delivery date", 9, [&](FactureHeader& f) { f.date_bl = morning; },
         [&](FactureHeader& f) { f.date_bl = evening; }, 0},
        {"delivery number", 10, [](FactureHeader&) {}, [](FactureHeader& f) { P("B").CopyTo(f.no_bl); }, -1},
        {"invoice date", 11, [&](FactureHeader& f) { f.date = nextDay; }, [&](FactureHeader& f) { f.date = 0; }, 1},
        {"invoice number", 12, [](FactureHeader& f) { P("F1").CopyTo(f.numero); },
         [](FactureHeader& f) { P("F1").CopyTo(f.numero); }, 0},
        {"creation to the second", 13, [](FactureHeader& f) { f.header.creation = 100; },
         [](FactureHeader& f) { f.header.creation = 101; }, -1},
        {"modification, far apart", 14, [](FactureHeader& f) { f.header.modification = 0xF0000000; },
         [](FactureHeader& f) { f.header.modification = 1; }, 1},
        {"due date", 15, [](FactureHeader& f) { f.echeance = 5; }, [](FactureHeader& f) { f.echeance = 5; }, 0},
        {"amount due, negatives first", 16, [](FactureHeader& f) { f.solde = -5; },
         [](FactureHeader& f) { f.solde = 0; }, -1},
        {"settled", 17, [](FactureHeader& f) { f.soldee = 1; }, [](FactureHeader&) {}, 1},
        {"reminders", 18, [](FactureHeader& f) { f.relances = 1; }, [](FactureHeader& f) { f.relances = 2; }, -1},
        {"last reminder", 19, [](FactureHeader& f) { f.relance1 = 50; f.relance2 = 10; },
         [](FactureHeader& f) { f.relance1 = 20; }, -1},
        {"third reminder first", 19, [](FactureHeader& f) { f.relance1 = 50; f.relance3 = 60; },
         [](FactureHeader& f) { f.relance2 = 55; }, 1},
        {"mode by name", 20, [](FactureHeader& f) { f.mode = 1; }, [](FactureHeader& f) { f.mode = 3; }, 1},
        {"account by name", 21, [](FactureHeader& f) { f.compte = 1; }, [](FactureHeader& f) { f.compte = 1; }, 0},
        {"attribution month", 22, [](FactureHeader& f) { f.mois = 12; }, [](FactureHeader& f) { f.mois = 2; }, 1},
        {"business case by name", 23, [](FactureHeader& f) { f.affaire = 0; },
         [](FactureHeader& f) { f.affaire = 1; }, -1},
        {"no note first", 24, [](FactureHeader& f) { f.note = 0; }, [](FactureHeader& f) { f.note = 7; }, -1},
        {"two notes", 24, [](FactureHeader& f) { f.note = 9; }, [](FactureHeader& f) { f.note = 7; }, 0},
        {"attachment", 25, [](FactureHeader& f) { f.pj = 1; }, [](FactureHeader&) {}, 1},
        {"currency by name", 26, [](FactureHeader& f) { f.devise = FourCC("USD "); },
         [](FactureHeader& f) { f.devise = FourCC("EUR "); }, -1},
        {"unknown currency first", 26, [](FactureHeader& f) { f.devise = FourCC("XXX "); },
         [](FactureHeader& f) { f.devise = FourCC("EUR "); }, -1},
        {"total excluding VAT", 27, [](FactureHeader& f) { f.total_ht = -5; },
         [](FactureHeader& f) { f.total_ht = -10; }, -1},
        {"VAT total", 28, [](FactureHeader& f) { f.total_tva = 100; }, [](FactureHeader& f) { f.total_tva = 5; }, 1},
        {"total including VAT", 29, [](FactureHeader& f) { f.total_ttc = 0; },
         [](FactureHeader& f) { f.total_ttc = -0.5; }, 1},
        {"no column 0", 0, [](FactureHeader& f) { P("a").CopyTo(f.libelle); }, [](FactureHeader&) {}, 0},
        {"no column 30", 30, [](FactureHeader& f) { f.affectation = 1; }, [](FactureHeader&) {}, 0},
    };
    for (const ColumnCase& c : cases) {
        FactureHeader a;
        FactureHeader b;
        // A new header is stamped with the current time, so the stamps are cleared to keep the
        // clock from making the two sides differ.
        a.header.creation = b.header.creation = 0;
        a.header.modification = b.header.modification = 0;
        c.a(a);
        c.b(b);
        EXPECT_EQ(SignOf(Compare(a, b, c.column)), c.order) << c.what;
        // Swapping the sides has to flip the sign, and a tie has to stay a tie; a sort relies on
        // that symmetry.
        EXPECT_EQ(SignOf(Compare(b, a, c.column)), -c.order) << c.what << ", mirrored";
    }
}

TEST_F(FactureOrder, AmountsSortNegativesFirstByGrowingSize) {
    std::vector<double> totals = {100, -100, 0, 5, -5, -10};
    std::vector<FactureHeader> headers;
    for (double total : totals) {
        FactureHeader f;
        f.total_ttc = total;
        headers.push_back(f);
    }
    // The strict "less than zero" makes equal headers compare false both ways, as the sort
    // requires.
    std::stable_sort(headers.begin(), headers.end(),
                     [&](const FactureHeader& x, const FactureHeader& y) { return Compare(x, y, 29) < 0; });
    std::vector<double> sorted;
    for (const FactureHeader& f : headers)
        sorted.push_back(f.total_ttc);
    // Negative amounts come before zero but are ordered by size, so -5 precedes -10 and -100. This
    // is not numeric order, and a plain comparison of the doubles would fail here.
    EXPECT_EQ(sorted, (std::vector<double>{-5, -10, -100, 0, 5, 100}));
}

TEST_F(FactureOrder, EachSideLooksItsLinksUpInItsOwnGroup) {
    FactureHeader a;
    a.client = 1;
    a.devise = FourCC("EUR ");
    // An exact copy, so any difference found below comes from the groups passed in.
    FactureHeader b = a;
    // "A1" before "B1", "A-Euro" before "B-Euro".
    EXPECT_LT(CompareFactureHeaders(&groupA, a, &groupB, b, 4), 0);
    EXPECT_GT(CompareFactureHeaders(&groupB, a, &groupA, b, 4), 0);
    EXPECT_LT(CompareFactureHeaders(&groupA, a, &groupB, b, 26), 0);
    // Without a group, a link counts as missing.
    EXPECT_LT(CompareFactureHeaders(nullptr, a, &groupB, b, 4), 0);
    // Two missing links tie, even when neither side has a group to ask.
    EXPECT_EQ(CompareFactureHeaders(nullptr, a, nullptr, b, 20), 0);
    // The group is still there but has no client set. Its client then counts as missing and sorts
    // before "A1", which turns the result of the first check around.
    groupB.tiers = nullptr;
    EXPECT_GT(CompareFactureHeaders(&groupA, a, &groupB, b, 4), 0);
}

}  // namespace
