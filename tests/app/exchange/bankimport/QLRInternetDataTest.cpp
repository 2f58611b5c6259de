// The downloaded-lines store read and rewritten byte for byte, the cheque number taken out of a
// label, and the order of the held lines.

#include "app/exchange/bankimport/QLRInternetData.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Feeds small store texts to the reader and the rewriter and compares the results with literal
// text. ReadStoreText collects the balances and lines the reader reports through its callbacks,
// and RewriteStoreText hands held lines back to the rewriter, which looks them up by file
// position. A line must therefore keep the filePosition it was read with, or its changes never
// reach its record. The last two tests need no store: one takes cheque numbers out of labels, the
// other checks the sign of the line comparison.
struct StoreReadBack {
    std::vector<QLRInternetDataItem> lines;
    std::vector<std::pair<CPDate, double>> balances;
};

StoreReadBack ReadStoreText(const std::string& bytes, CPDate today) {
    StoreReadBack read;
    CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    QLRInternetStoreReading reading;
    reading.today = today;
    reading.balance = [&](CPDate date, double amount) { read.balances.push_back({date, amount}); };
    reading.line = [&](const QLRInternetDataItem& item) { read.lines.push_back(item); };
    ReadInternetStore(stream, reading);
    return read;
}

// The result tells whether the rewrite was carried through. The copy is filled in either case, so
// a caller should look at it only after a true result.
bool RewriteStoreText(const std::string& bytes, const std::vector<QLRInternetDataItem>& held, std::string& copy) {
    CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    // The pointer returned points into held, which stays alive and unchanged for the whole
    // rewrite. A null answer doesn't drop the record: it is kept, with the marks around its label
    // removed.
    const auto find = [&](std::uint32_t position) -> const QLRInternetDataItem* {
        for (const QLRInternetDataItem& item : held)
            if (item.filePosition == position)
                return &item;
        return nullptr;
    };
    std::vector<std::uint8_t> out;
    const bool done = RewriteInternetStore(stream, find, 2, out);
    copy.assign(out.begin(), out.end());
    return done;
}

// A line as text: kind, date, label, amount, number, second label and its flags.
std::string DescribeLine(const QLRInternetDataItem& item) {
    Str255 date;
    DateToPString(item.date, date);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", item.amount);
    // The kind is taken as exactly four bytes, so it needs no terminator. The Pascal strings go
    // through Bytes, because their first byte is a length and not text.
    std::string text = std::string(item.kind, 4) + " " + Bytes(date) + " " + Bytes(item.libelle) + " " + amount + " [" +
                       Bytes(item.numero) + "] [" + Bytes(item.libelle2) + "]";
    if (item.done)
        text += " done";
    if (item.dated)
        text += " dated";
    if (item.noReconcile)
        text += " excluded";
    if (item.markedAdded)
        text += " added";
    return text;
}

// The numbers on the right are byte offsets: the SOLD record takes 4+1+8+1+7+1 = 22 bytes, the
// next one 35, which puts the third at 57. Changing a record's length moves every later position.
// Some tags are spelled backwards (REPO, DLOS, BCCE), and REPO and BCCE must read as OPER and
// ECCB.
const std::string kStore = std::string("SOLD\t14/06/24\t1234,56\r") +           // 0
                           "OPER\t10/06/24\tCHQ 1234567\t-50,00\t\t\r" +          // 22
                           "REPO\t11/06/24\t(PRLV EDF)\t-80,5\tREF1\tsuite\r" +    // 57
                           "ECCB\t12/06/24\t{CARREFOUR}\t-20,00\t[4970 XXXX XXXX 1234]\t\r" +
                           "ECCB\t01/04/24\tFNAC\t-30,00\t[4970 XXXX XXXX 1234]\t\r" +
                           "DLOS\t13/06/24\t99,00\r" +
                           "BCCE\t13/06/24\tAMAZON\t-15,00\t4970 XXXX XXXX 1234\t\r" +
                           "\r";

class InternetStoreTest : public testing_locale::ParisTest {
protected:
    // A fixed day, since the age of a dated card line decides whether it comes back as done.
    CPDate today = MakeCPDate(15, 6, 2024);
};

TEST_F(InternetStoreTest, AStoreReadsToItsLinesBalanceAndMarks) {
    const StoreReadBack read = ReadStoreText(kStore, today);
    ASSERT_EQ(read.balances.size(), 1u);
    EXPECT_EQ(read.balances[0].first, MakeCPDate(14, 6, 2024));
    EXPECT_DOUBLE_EQ(read.balances[0].second, 1234.56);
    std::vector<std::string> lines;
    for (const QLRInternetDataItem& item : read.lines)
        lines.push_back(DescribeLine(item));
    // Parentheses read as excluded, braces as added and brackets around the number as dated. The
    // first line has no number of its own, so it gets 1234567 from its label. FNAC is dated and 75
    // days old, hence done. The DLOS record yields no line, and no second balance either.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OPER 10/06/24 CHQ 1234567 -50.00 [1234567] []",
                         "OPER 11/06/24 PRLV EDF -80.50 [REF1] [suite] excluded",
                         "ECCB 12/06/24 CARREFOUR -20.00 [4970 XXXX XXXX 1234] [] dated added",
                         "ECCB 01/04/24 FNAC -30.00 [4970 XXXX XXXX 1234] [] done dated",
                         "ECCB 13/06/24 AMAZON -15.00 [4970 XXXX XXXX 1234] []",
                     }));
    EXPECT_EQ(read.lines[0].filePosition, 22u);
    EXPECT_EQ(read.lines[1].filePosition, 57u);
}

TEST_F(InternetStoreTest, TheRewriteKeepsOnlyWhatTheHeldLinesSay) {
    StoreReadBack read = ReadStoreText(kStore, today);
    ASSERT_EQ(read.lines.size(), 5u);
    read.lines[0].done = 1;            // settled: its record goes
    read.lines[1].noReconcile = 0;     // parentheses removed
    read.lines[1].amount = -80.5;      // amount written with two decimals
    read.lines[2].markedAdded = 0;     // braces removed
    read.lines[2].noReconcile = 1;     // parentheses added
    read.lines[4].dated = 1;           // brackets added
    read.lines[4].markedAdded = 1;
    read.lines[4].noReconcile = 1;     // both marks: parentheses outside
    std::string copy;
    ASSERT_TRUE(RewriteStoreText(kStore, read.lines, copy));
    // Five lines become three: the first was set done above and FNAC was already done when read.
    // The balance records go too, REPO and BCCE are written as OPER and ECCB, and the empty last
    // record stays.
    EXPECT_EQ(copy, std::string("OPER\t11/06/24\tPRLV EDF\t-80,50\tREF1\tsuite\r") +
                        "ECCB\t12/06/24\t(CARREFOUR)\t-20,00\t[4970 XXXX XXXX 1234]\t\r" +
                        "ECCB\t13/06/24\t({AMAZON})\t-15,00\t[4970 XXXX XXXX 1234]\t\r" + "\r");
    // Read back, the marks come out as they were held.
    const StoreReadBack again = ReadStoreText(copy, today);
    ASSERT_EQ(again.lines.size(), 3u);
    EXPECT_EQ(DescribeLine(again.lines[2]), "ECCB 13/06/24 AMAZON -15.00 [4970 XXXX XXXX 1234] [] dated excluded added");
}

TEST_F(InternetStoreTest, LinesNoLongerHeldLoseTheirMarks) {
    const std::string store = "ECCB\t12/06/24\t({X})\t-1,00\t\t\rOPER\t12/06/24\t(Y)\t-2,00\t\t\r";
    std::string copy;
    // With nothing held, each lookup gives null, so both records survive and only their marks go.
    ASSERT_TRUE(RewriteStoreText(store, {}, copy));
    EXPECT_EQ(copy, "ECCB\t12/06/24\tX\t-1,00\t\t\rOPER\t12/06/24\tY\t-2,00\t\t\r");
}

TEST_F(InternetStoreTest, ABrokenRecordStopsTheReadingAndLeavesTheStoreAlone) {
    struct Case {
        const char* name;
        std::string store;
        std::size_t lines;
        bool rewrites;
    };
    // Lines read before the broken record are kept: in the second case A is reported and B, which
    // stops after its label, is not. In the third the extra field after the balance amount ends
    // the reading at once, so the valid OPER record behind it is never reached. An unknown tag is
    // skipped without harm to the record after it.
    const Case cases[] = {
        {"empty store", "", 0, true},
        {"label ends the record", "OPER\t10/06/24\tA\t-1,00\t\t\rOPER\t10/06/24\tB\r", 1, false},
        {"balance amount not last", "SOLD\t14/06/24\t1,00\tX\rOPER\t10/06/24\tA\t-1,00\t\t\r", 0, false},
        {"unknown records pass", "XXXX\ta\tb\rOPER\t10/06/24\tA\t-1,00\t\t\r", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreReadBack read = ReadStoreText(c.store, today);
        EXPECT_EQ(read.lines.size(), c.lines);
        std::string copy;
        EXPECT_EQ(RewriteStoreText(c.store, read.lines, copy), c.rewrites);
    }
    // A one-character label is no mark; an empty pair marks an empty label.
    EXPECT_EQ(ReadStoreText("OPER\t10/06/24\t(\t-1,00\t\t\r", today).lines[0].noReconcile, 0);
    const StoreReadBack pair = ReadStoreText("OPER\t10/06/24\t()\t-1,00\t\t\r", today);
    EXPECT_EQ(pair.lines[0].noReconcile, 1);
    EXPECT_EQ(pair.lines[0].libelle[0], 0);
}

TEST_F(InternetStoreTest, DatedCardLinesOlderThanSixtyDaysOrInTheFutureComeSettled) {
    struct Case {
        const char* number;
        const char* date;
        bool done;
    };
    const Case cases[] = {
        {"[4970]", "01/04/24", true},   // 75 days old
        {"[4970]", "01/07/24", true},   // after today
        {"[4970]", "01/06/24", false},  // two weeks
        {"4970", "01/03/23", false},    // undated lines stay whatever their age
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // The brackets around the number are what make a line dated, so the same record is tried
        // with and without them.
        const StoreReadBack read = ReadStoreText(std::string("ECCB\t") + c.date + "\tX\t-1,00\t" + c.number + "\t\r", today);
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_EQ(read.lines[0].done != 0, c.done);
    }
}

TEST(InternetChequeNumberTest, TheLastSevenDigitsOfTheFirstRun) {
    struct Case {
        const char* label;
        const char* number;  // null: none
    };
    // Only the first run of digits counts, and it needs at least seven: in "CB 12 REF 1234567" the
    // run 12 is too short and the later one isn't tried. From 123456789 the last seven digits,
    // 3456789, are kept.
    const Case cases[] = {
        {"CHQ 1234567", "1234567"},
        {"CB 12 REF 1234567", nullptr},
        {"CHEQUE 123456789", "3456789"},
        {"123456", nullptr},
        {"1234567", "1234567"},
        {"ABCDEFGH", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Str255 number = {0};
        const bool found = ExtractChequeNumberFromLabel(P(c.label), number);
        EXPECT_EQ(found, c.number != nullptr);
        if (c.number != nullptr) {
            EXPECT_EQ(Bytes(number), c.number);
        }
    }
}

TEST(InternetOrderTest, KeysInTheirDirectionsThenTheFilePosition) {
    QLRInternetDataItem a;
    QLRInternetDataItem b;
    a.date = 100;
    b.date = 200;
    a.amount = 5.0;
    b.amount = -5.0;
    a.filePosition = 30;
    b.filePosition = 10;
    // Without keys the date decides, earlier first: 100 comes before 200 although a has the larger
    // file position.
    EXPECT_LT(CompareInternetItems(a, b, nullptr), 0);
    QLRInternetSortKeys byAmount{4, 0, 1, 1};
    EXPECT_LT(CompareInternetItems(a, b, &byAmount), 0);  // descending amount
    QLRInternetSortKeys none{9, 1, 0, 1};
    EXPECT_GT(CompareInternetItems(a, b, &none), 0);  // equal keys: the smaller position first
    b.date = 100;
    // With the dates now equal, a falls behind b, in keeping with positions 30 and 10.
    EXPECT_GT(CompareInternetItems(a, b, nullptr), 0);
}

}  // namespace
