/*
 * Each writer test puts a criterion into a fresh selection through an Add function and checks what
 * was stored. Written decodes the header and the fixed fields and leaves an offset at the data,
 * from which the matching Read function recovers the values; other checks compare raw bytes and so
 * pin the stored layout itself. The tables pair an input with the expected criterion, and where a
 * row expects none the loop moves on after checking the count. The signed amount test goes the
 * opposite way, from a stored criterion to a row and back to bytes, and the last test adds a
 * second criterion to a selection that already has one.
 */
#include "framework/storage/describe/CPSelectionWriters.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/storage/describe/SelectionTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace cp_selection_writers_test {

namespace {

using namespace testing_selection;
using testing_pstring::Bytes;
using testing_pstring::P;
using namespace cp_selection_kind;

constexpr CPDataEncoding kNative = CPDataEncoding::Native();
// Tests that spell out expected bytes write big-endian, so that the byte lists read from the high
// byte down and do not depend on the host.
constexpr CPDataEncoding kBig = CPDataEncoding::BigEndian();

// The only criterion of a selection, and the offset of its data; none when it has none.
struct Written {
    // Takes its reading once, at construction, so it has to be built after the writer has run: a
    // criterion added later would not show in count or criterion.
    Written(const Built& built) : selection(built.Get()), encoding(built.Encoding()) {
        CPSelection header;
        // The offset starts at 0 from its member initializer, which runs before this body. The
        // header read moves it past the four header bytes, and the criterion read moves it past
        // twelve more, so the data of a first criterion starts at byte 16.
        ReadSelectionHeader(selection, encoding, header, offset);
        count = header.count;
        if (count > 0)
            ReadSelectionCriterion(selection, encoding, criterion, offset);
    }
    Handle selection;
    CPDataEncoding encoding;
    // Stays the first thing to check in a test: when it is 0, criterion was never filled and
    // offset points just after the header.
    std::int16_t count = 0;
    CPSelectionCriteria criterion;
    // The readers advance the offset they are given, so tests pass a copy and keep this one at the
    // start of the data.
    std::uint32_t offset = 0;
};

// ---- The kinds -----------------------------------------------------------------------------------

TEST(SelectionWriters, EachKindBecomesItsComparatorAndComesBack) {
    // How one kind is stored: a comparator number, a flag that negates it, and whether the
    // parameter holds two bounds instead of one value. "Not between" is thus "between" with the
    // flag set, not a comparator of its own.
    struct Expected {
        std::uint8_t comparator;
        std::uint8_t negative;
        bool range;
    };
    struct Case {
        std::int16_t kind;
        // An empty optional means that no criterion may be written, as for kind 0, kAll and the
        // out-of-table kind 8. Months and amounts need separate columns because they differ on the
        // one-sided kinds: at most is comparator 6 on a month, but the negation of comparator 2 on
        // an amount.
        std::optional<Expected> month, amount;
    } const cases[] = {
        {0, {}, {}},
        {kAll, {}, {}},
        {kEqualTo, Expected{1, 0, false}, Expected{1, 0, false}},
        {kDifferent, Expected{1, 1, false}, Expected{1, 1, false}},
        {kBetween, Expected{0, 0, true}, Expected{0, 0, true}},
        {kNotBetween, Expected{0, 1, true}, Expected{0, 1, true}},
        {kAtLeast, Expected{5, 0, false}, Expected{3, 0, false}},
        {kAtMost, Expected{6, 0, false}, Expected{2, 1, false}},
        {8, {}, {}},
    };
    for (const Case& c : cases) {
        // 1101 uses the month column; 1002 and 1008 share the amount column.
        for (const std::int16_t subject : {std::int16_t{1101}, std::int16_t{1002}, std::int16_t{1008}}) {
            SCOPED_TRACE(std::to_string(c.kind) + " on " + std::to_string(subject));
            const std::optional<Expected>& expected = subject == 1101 ? c.month : c.amount;
            Built built(kBig);
            // Both bounds are passed whatever the kind, so a one-value kind must drop the 9 by
            // itself.
            AddShortComparison(built.Get(), kBig, 0, subject, c.kind, 5, 9);
            const Written written(built);
            // Asserted, not merely expected, because the checks below would otherwise look at a
            // criterion that was never read.
            ASSERT_EQ(written.count, expected ? 1 : 0);
            if (!expected)
                continue;
            EXPECT_EQ(written.criterion.subject, subject);
            EXPECT_EQ(written.criterion.comparator, expected->comparator);
            EXPECT_EQ(written.criterion.negative, expected->negative);
            // A range is a parameter of type 2 that wraps its two values; a single short goes
            // directly as type 6, the type also handed to the reader below.
            EXPECT_EQ(written.criterion.param.pType, expected->range ? 2 : 6);
            std::int16_t kind = 0;
            std::int16_t bounds[2] = {0, 0};
            std::uint32_t offset = written.offset;
            ReadValueComparison(written.selection, kBig, written.criterion, offset, kind, 6, 2, &bounds[0],
                                &bounds[1]);
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(bounds[0], 5);
            // For a one-value kind the second bound reads back as 0, not as the 9 given to the
            // writer.
            EXPECT_EQ(bounds[1], expected->range ? 9 : 0);
            // The reader must stop exactly at the end of the selection, since a following
            // criterion would start there.
            EXPECT_EQ(offset, built.Bytes().size());
        }
    }
}

TEST(SelectionWriters, AmountRowsPickTheirSubjectAndShape) {
    // Amount kind 3 stands for income, 2 for expense and 1 for the absolute amount. Expenses are
    // negative, so the direction turns around: an expense of at least 50 is stored as at most -50,
    // and an expense of at most 100 as the range -100 to 0. Income of at most 100 likewise becomes
    // 0 to 100, which keeps expenses out. The absolute subject 1008 serves only bounds that are
    // not negative; with -10 to 20 the row moves to the signed subject 1002.
    struct Case {
        std::int16_t amountKind, kind;
        double low, high;
        // A subject of 0 marks a row that writes nothing: the absolute amount with kAll sets no
        // limit. With income or expense, kAll still writes the sign test against 0 and ignores the
        // amounts in the row.
        std::int16_t subject, writtenKind;
        double writtenLow, writtenHigh;
    } const cases[] = {
        {3, kAtMost, 100, 0, 1002, kBetween, 0, 100},
        {3, kAll, 7, 8, 1002, kAtLeast, 0, 0},
        {3, kEqualTo, 50, 0, 1002, kEqualTo, 50, 0},
        {2, kAtMost, -100, 0, 1002, kBetween, -100, 0},
        {2, kAtLeast, -50, 0, 1002, kAtMost, -50, 0},
        {2, kAll, 7, 0, 1002, kAtMost, 0, 0},
        {2, kBetween, -50, -10, 1002, kBetween, -50, -10},
        {1, kBetween, 10, 20, 1008, kBetween, 10, 20},
        {1, kNotBetween, -10, 20, 1002, kNotBetween, -10, 20},
        {1, kAtLeast, 100, 0, 1008, kAtLeast, 100, 0},
        {1, kAtLeast, -100, 0, 1002, kAtLeast, -100, 0},
        {1, kEqualTo, 0, 0, 1008, kEqualTo, 0, 0},
        {1, kAtMost, -20, 0, 1002, kAtMost, -20, 0},
        {4, kAtLeast, 5, 0, 1002, kAtLeast, 5, 0},
        {1, kAll, 5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amountKind) + "/" + std::to_string(c.kind) + " " + std::to_string(c.low));
        Built built(kBig);
        // The two subjects are the absolute one, then the signed one; the writer picks between
        // them.
        AddAmountComparison(built.Get(), kBig, 1008, 1002, c.kind, c.amountKind, c.low, c.high);
        const Written written(built);
        ASSERT_EQ(written.count, c.subject != 0 ? 1 : 0);
        if (c.subject == 0)
            continue;
        EXPECT_EQ(written.criterion.subject, c.subject);
        std::int16_t kind = 0, amountKind = 0;
        double low = 0, high = 0;
        std::uint32_t offset = written.offset;
        ReadAbsAmountComparison(written.selection, kBig, written.criterion, offset, kind, amountKind, low, high);
        EXPECT_EQ(kind, c.writtenKind);
        EXPECT_EQ(low, c.writtenLow);
        EXPECT_EQ(high, c.writtenHigh);
    }
    // The VAT amount is no amount of the operation: at most is "less or equal" on it.
    Built vat(kBig);
    // Expense of at least 5 turns into at most -5, as for operations, but here it must use
    // comparator 6 without negation, where subject 1002 would get comparator 2 negated.
    AddAmountComparison(vat.Get(), kBig, 1011, 1010, kAtLeast, 2, -5, 0);
    const Written written(vat);
    EXPECT_EQ(written.criterion.subject, 1010);
    EXPECT_EQ(written.criterion.comparator, 6);
    EXPECT_EQ(written.criterion.negative, 0);
}

TEST(SelectionWriters, AnAmountTravelsAsAWholeCountOfHundredths) {
    Built built(kBig);
    AddDoubleComparison(built.Get(), kBig, 0, 1002, kBetween, 0.0, 100.0);
    const ByteVector bytes = built.Bytes();
    // The last eight bytes are the upper bound: 100.0 becomes 10000, whose big-endian double is 40
    // C3 88 followed by zeros.
    EXPECT_EQ(ByteVector(bytes.end() - 8, bytes.end()), (ByteVector{0x40, 0xC3, 0x88, 0, 0, 0, 0, 0}));
    Built noisy(kNative);
    // 0.1 + 0.2 is slightly more than 0.3 in binary floating point. The stored value must be
    // exactly 30.0, so the count of hundredths has to be rounded, not just multiplied.
    AddDoubleComparison(noisy.Get(), kNative, 0, 1002, kEqualTo, 0.1 + 0.2, 0);
    const ByteVector native = noisy.Bytes();
    // Byte 16 is where the data starts, after four header bytes and twelve of fixed criterion
    // fields.
    EXPECT_EQ(std::bit_cast<double>(LoadUnaligned<std::uint64_t>(native.data() + 16)), 30.0);
}

// ---- Status, states, flags -------------------------------------------------------------------------

TEST(SelectionWriters, StatusAndStatesOneOrTwoTicked) {
    // One tick stores that value. Two ticks store the missing value negated: first and second
    // ticked give "not the third", so a single criterion is enough. No tick and three ticks both
    // leave the selection unrestricted. Statuses are numbered from 0 and states from 1, hence the
    // two columns.
    struct Case {
        bool first, second, third;
        int status;  // -1: no criterion
        std::uint8_t statusNegative;
        int state;
        std::uint8_t stateNegative;
    } const cases[] = {
        {false, false, false, -1, 0, 1, 0}, {true, false, false, 0, 0, 1, 0}, {false, true, false, 1, 0, 2, 0},
        {false, false, true, 2, 0, 3, 0},   {true, true, false, 2, 1, 3, 1},  {true, false, true, 1, 1, 2, 1},
        {false, true, true, 0, 1, 1, 1},    {true, true, true, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second) + std::to_string(c.third));
        Built status(kBig);
        AddStatusCriterion(status.Get(), kBig, c.first, c.second, c.third);
        // The bytes in order: a header ending in the count, a two-byte link, subject 1005
        // (0x03ED), the negation flag, comparator 1, parameter type 5, a four-byte size of 1, and
        // the status byte. Without a criterion the header stands alone with a count of 0.
        const ByteVector expected =
            c.status < 0 ? ByteVector{0, 0, 0, 0}
                         : ByteVector{0, 0, 0, 1, 0, 0, 0x03, 0xED, c.statusNegative, 1, 0, 5, 0, 0, 0, 1,
                                      static_cast<std::uint8_t>(c.status)};
        EXPECT_EQ(status.Bytes(), expected);

        Built state(kBig);
        AddStateCriterion(state.Get(), kBig, 1020, c.first, c.second, c.third);
        const Written written(state);
        ASSERT_EQ(written.count, c.state < 0 ? 0 : 1);
        if (c.state < 0)
            continue;
        EXPECT_EQ(written.criterion.negative, c.stateNegative);
        EXPECT_EQ(state.Bytes().back(), c.state);
    }
}

TEST(SelectionWriters, AFlagRowAndItsReading) {
    for (bool value : {false, true}) {
        for (bool skip : {false, true}) {
            Built built;
            AddFlagCriterion(built.Get(), kNative, 1030, value, skip);
            const Written written(built);
            // The last argument suppresses the criterion only for a true flag; a false flag is
            // written either way.
            ASSERT_EQ(written.count, value && skip ? 0 : 1);
            if (written.count == 0)
                continue;
            // Starts at the opposite of the expected value, so a reader that leaves it untouched
            // fails the test.
            bool flag = !value;
            std::uint32_t offset = written.offset;
            ReadFlagCriterion(built.Get(), kNative, written.criterion, offset, flag);
            EXPECT_EQ(flag, value);
            EXPECT_EQ(written.criterion.param.pType, 4);
        }
    }
}

// ---- Texts --------------------------------------------------------------------------------------------

TEST(SelectionWriters, LabelWordsAreCutAtTheSeparator) {
    // The separator is byte 0xC2, and one inside the text makes it a list. A word takes at least
    // one character before it can be cut, so a leading or doubled separator becomes the first
    // character of the next word, while a trailing one adds no empty word. The bytes 0x0D and 0x03
    // are dropped from a list but kept in a single text. In new rows, split the literal after \xC2
    // if a hex digit follows, or the escape swallows it.
    struct Case {
        std::string text;
        std::vector<std::string> words;  // one word and not a list: a single text
        // Not the same as having several words: the last row is a list of one word, the separator
        // itself.
        bool list;
    } const cases[] = {
        {"", {}, false},
        {"pain", {"pain"}, false},
        {"pa\rin", {"pa\rin"}, false},
        {"pain\xC2lait", {"pain", "lait"}, true},
        {"pain\xC2lait\xC2", {"pain", "lait"}, true},
        {"\xC2pain\xC2lait", {"\xC2pain", "lait"}, true},
        {"pain\xC2\xC2lait", {"pain", "\xC2lait"}, true},
        {"pa\x03in\xC2\rlait\r", {"pain", "lait"}, true},
        {"\r\xC2\x03", {"\xC2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (std::uint8_t listOperator : {0, 1}) {
            Built built(kBig);
            AddTextListCriterion(built.Get(), kBig, 0, 1001, P(c.text), listOperator);
            const Written written(built);
            ASSERT_EQ(written.count, c.words.empty() ? 0 : 1);
            if (c.words.empty())
                continue;
            EXPECT_EQ(written.criterion.comparator, 4);
            EXPECT_EQ(written.criterion.param.pType, c.list ? 1 : 9);
            Str255 text;
            // 9 is neither of the operators tried, so it shows below that a single text leaves the
            // operator alone.
            std::uint8_t readOperator = 9;
            std::uint32_t offset = written.offset;
            ReadTextListCriterion(built.Get(), kBig, written.criterion, offset, text, readOperator);
            // Reading gives back the words joined by separators, not the text as typed: a trailing
            // separator and the dropped bytes are gone.
            std::string joined;
            for (const std::string& word : c.words)
                joined += (joined.empty() ? "" : "\xC2") + word;
            EXPECT_EQ(Bytes(text), joined);
            EXPECT_EQ(readOperator, c.list ? listOperator : 9);
            EXPECT_EQ(offset, built.Bytes().size());
        }
    }
}

TEST(SelectionWriters, FixedTextsAreCutAndPadded) {
    Built cheque(kBig);
    // Width 8 counts the length byte, which leaves seven characters: "123456789" is cut to
    // "1234567", and "99" is filled up with zeros.
    AddTextComparison(cheque.Get(), kBig, 0, 1004, kBetween, P("123456789"), P("99"), 8);
    const ByteVector bytes = cheque.Bytes();
    // Starts at 18 because a range has two bytes of its own before the first bound. Each bound
    // then carries a two-byte type, a four-byte size and its data.
    EXPECT_EQ(ByteVector(bytes.begin() + 18, bytes.end()),
              (ByteVector{0, 9, 0, 0, 0, 8, 7, '1', '2', '3', '4', '5', '6', '7',  //
                          0, 9, 0, 0, 0, 8, 2, '9', '9', 0, 0, 0, 0, 0}));
    Built windows(CPDataEncoding::Windows());
    // The accented letter is 0x8E in Mac Roman and must be stored as 0xE9 for Windows. The result
    // still fills 13 bytes: the length, two characters and ten zeros.
    AddTextComparison(windows.Get(), CPDataEncoding::Windows(), 0, 1012, kEqualTo, P("F\x8E"), P(""), 13);
    const ByteVector windowsBytes = windows.Bytes();
    EXPECT_EQ(ByteVector(windowsBytes.begin() + 16, windowsBytes.end()),
              (ByteVector{2, 'F', 0xE9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::int16_t kind = 0;
    Str255 low, high;
    const Written written(cheque);
    std::uint32_t offset = written.offset;
    // Read with width 6, less than the stored 8, so only five characters come back. The second
    // text is still found, which shows that the step between bounds follows the stored size and
    // not the width asked for.
    ReadTextComparison(cheque.Get(), kBig, written.criterion, offset, kind, 6, low, high);
    EXPECT_EQ(kind, kBetween);
    EXPECT_EQ(Bytes(low), "12345");
    EXPECT_EQ(Bytes(high), "99");
}

using SelectionDateWriters = testing_locale::ParisTest;

TEST_F(SelectionDateWriters, PlainDatesAreStoredAsDatesAndFormulasAsTexts) {
    Built dates(kBig);
    AddDateTextComparison(dates.Get(), kBig, 0, 1000, kBetween, P("01/02/2024"), P("29/02/2024"));
    Written written(dates);
    ASSERT_EQ(written.criterion.param.pType, 2);
    // Two bytes for the range, then for each bound six bytes of type and size and four of date: 22
    // in all.
    EXPECT_EQ(written.criterion.param.size, 2u + 2 * (6 + 4));
    std::int16_t kind = 0;
    Str255 low, high;
    std::uint32_t offset = written.offset;
    ReadDateComparison(dates.Get(), kBig, written.criterion, offset, kind, low, high);
    // The year was given with four digits and comes back with two, because the text is rebuilt
    // from the stored date.
    EXPECT_EQ(Bytes(low), "01/02/24");
    EXPECT_EQ(Bytes(high), "29/02/24");

    Built formula(kBig);
    // A formula has no fixed date to store, so it is kept as a text parameter of type 9, padded to
    // 32 bytes, and must come back letter for letter.
    AddDateTextComparison(formula.Get(), kBig, 0, 1000, kAtLeast, P("DebM()-1"), P(""));
    const Written text(formula);
    EXPECT_EQ(text.criterion.param.pType, 9);
    EXPECT_EQ(text.criterion.param.size, 32u);
    offset = text.offset;
    ReadDateComparison(formula.Get(), kBig, text.criterion, offset, kind, low, high);
    EXPECT_EQ(kind, kAtLeast);
    EXPECT_EQ(Bytes(low), "DebM()-1");
}

// ---- Lists of records and of months -----------------------------------------------------------------

class NamedRecords : public ::testing::Test {
protected:
    NamedRecords() {
        Name(1, "Loyer");
        Name(2, "Gaz");
    }
    // Gives the record one byte of content, since these tests depend only on its id and name.
    void Name(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        const std::uint8_t none = 0;
        set.Add(id, text, &none, 1);
    }
    // Packs the ids into a new handle with a two-byte count. The tests wrap the result in a
    // CPStackHandle at once.
    static Handle IDs(const std::vector<std::int16_t>& ids) {
        CPArray_T<std::int16_t> array(5);
        for (std::int16_t id : ids)
            array.AddItem(id);
        Handle list = nullptr;
        array.ToHandle(list, CPArray::kTwoByteCount);
        return list;
    }
    static std::vector<std::int16_t> IDsOf(Handle list) {
        std::vector<std::int16_t> ids;
        // No list reads as an empty one, so a test can compare both in the same way.
        if (list == nullptr)
            return ids;
        CPArray_T<std::int16_t> array(5);
        array.SetFromHandle(list);
        // Items are numbered from 1, so the loop includes the count itself.
        for (std::uint32_t n = 1; n <= array.GetCount(); ++n) {
            std::int16_t id = 0;
            array.GetItem(n, id);
            ids.push_back(id);
        }
        return ids;
    }

    // Must stay declared before set, which receives its address on construction; members are built
    // in this order and destroyed in reverse.
    CocoaResourceStorage storage{false};
    CPResourceSet set{&storage, FourCC("CATE"), 1};
};

TEST_F(NamedRecords, RecordsAreWrittenByNameAndReadBackByName) {
    // Ids without a record, such as 99, are left out, and if nothing remains no criterion is
    // written. Id 0 is kept although it has no record either. The order of the others is
    // preserved: 2, 99, 0, 1 comes back as 2, 0, 1.
    struct Case {
        std::vector<std::int16_t> ids;
        int type;  // 0: no criterion
        std::vector<std::int16_t> readBack;
    } const cases[] = {
        {{}, 0, {}},
        {{1}, 9, {1}},
        {{0}, 9, {0}},
        {{99}, 0, {}},
        {{99, 98}, 0, {}},
        {{2, 99, 0, 1}, 1, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        Built built(kBig);
        CPStackHandle ids = CPStackHandle::FromHandle(c.ids.empty() ? nullptr : IDs(c.ids));
        AddResourceListCriterion(built.Get(), kBig, 1100, &set, ids.GetHandle());
        const Written written(built);
        ASSERT_EQ(written.count, c.type == 0 ? 0 : 1);
        if (c.type == 0)
            continue;
        // A lone record is stored as a plain text, type 9; several become a list, type 1.
        EXPECT_EQ(written.criterion.param.pType, c.type);
        EXPECT_EQ(written.criterion.comparator, 1);
        std::uint32_t offset = written.offset;
        CPStackHandle read =
            CPStackHandle::FromHandle(ReadResourceIdList(built.Get(), kBig, written.criterion, &set, offset));
        EXPECT_EQ(IDsOf(read.GetHandle()), c.readBack);
        EXPECT_EQ(offset, built.Bytes().size());
    }
    // Names travel as they are, one byte more than their length; an id parameter is read as it is.
    Built two(kBig);
    CPStackHandle ids = CPStackHandle::FromHandle(IDs({2, 0}));
    AddResourceListCriterion(two.Get(), kBig, 1100, &set, ids.GetHandle());
    const ByteVector bytes = two.Bytes();
    // After a two-byte word and the count 2, "Gaz" takes four bytes with its length byte. Id 0 is
    // an entry of size 1 whose text is empty, which is how it finds its way back to 0.
    EXPECT_EQ(ByteVector(bytes.begin() + 16, bytes.end()),
              (ByteVector{0, 1, 0, 2, 0, 9, 0, 0, 0, 4, 3, 'G', 'a', 'z', 0, 9, 0, 0, 0, 1, 0}));
    Built byID(kBig);
    // Swapped beforehand, because the parameter's bytes are to be read as big-endian.
    const std::uint16_t id = SwapInt16(2);
    byID.Add(0, 1100, 0, 1, CPStackHandle::FromHandle(NewSelectionParam(10, &id, 2, kBig)));
    const Written written(byID);
    std::uint32_t offset = written.offset;
    CPStackHandle read = CPStackHandle::FromHandle(ReadResourceIdList(byID.Get(), kBig, written.criterion, &set, offset));
    EXPECT_EQ(IDsOf(read.GetHandle()), (std::vector<std::int16_t>{2}));
}

TEST(SelectionWriters, MonthsTickedBecomeAnOrList) {
    // Twelve ticks restrict nothing and write no criterion. No tick at all is different: it writes
    // an empty list, so that reading back gives twelve cleared months.
    struct Case {
        std::vector<int> ticked;
        bool written;
    } const cases[] = {{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false}, {{}, true}, {{1, 12}, true}, {{5}, true}};
    for (const Case& c : cases) {
        std::uint8_t months[12] = {};
        for (int month : c.ticked)
            months[month - 1] = 1;
        Built built(kBig);
        AddMonthsCriterion(built.Get(), kBig, 1101, months);
        const Written written(built);
        ASSERT_EQ(written.count, c.written ? 1 : 0);
        if (!c.written)
            continue;
        EXPECT_EQ(written.criterion.param.pType, 1);
        // Four bytes for the operator and the count, then eight for each month: six of type and
        // size and two of value. Months 1 and 12 thus make 20.
        EXPECT_EQ(written.criterion.param.size, 4 + 8 * c.ticked.size());
        std::uint8_t read[12];
        // Filled with a value that is neither 0 nor 1, so any month the reader fails to set shows
        // up.
        std::fill(std::begin(read), std::end(read), 7);
        std::uint32_t offset = written.offset;
        ReadMonthsCriterion(built.Get(), kBig, written.criterion, offset, read);
        EXPECT_TRUE(std::equal(std::begin(read), std::end(read), std::begin(months)));
    }
}

// ---- Signed amounts read back ---------------------------------------------------------------------

TEST(SelectionReaders, SignedAmountsComeBackAsRowsThatWriteTheSameTest) {
    // The criterion as stored on the signed subject; its bounds may be in the wrong order, as in
    // -10 to -50.
    struct Stored {
        std::int16_t kind;
        double low, high;
    };
    // The row expected from it. A range with one end at 0 folds into at most: 0 to 100 is income
    // of at most 100. A negated range is not folded, because the negation of 0 to 100 also lets in
    // amounts below 0. At least 0 and at most 0 say nothing but the sign and become kAll.
    struct Row {
        std::int16_t kind, amountKind;
        double low, high;
    };
    struct Case {
        Stored stored;
        Row row;
    } const cases[] = {
        {{kBetween, 0, 100}, {kAtMost, 3, 100, 0}},          // income at most 100
        {{kBetween, -10, -50}, {kBetween, 2, -50, -10}},     // an expense range, in order
        {{kBetween, -100, 0}, {kAtMost, 2, -100, 0}},        // expense at most 100
        {{kBetween, 0, 0}, {kEqualTo, 1, 0, 0}},
        {{kBetween, -10, 20}, {kBetween, 1, -10, 20}},
        {{kBetween, 10, 20}, {kBetween, 3, 10, 20}},
        {{kNotBetween, -100, 0}, {kNotBetween, 2, -100, 0}},  // the negation stays
        {{kNotBetween, 0, 100}, {kNotBetween, 3, 0, 100}},
        {{kNotBetween, 10, 20}, {kNotBetween, 3, 10, 20}},
        {{kNotBetween, -10, 20}, {kNotBetween, 1, -10, 20}},
        {{kAtLeast, 0, 0}, {kAll, 3, 0, 0}},
        {{kAtLeast, -40, 0}, {kAtLeast, 3, -40, 0}},
        {{kAtMost, 0, 0}, {kAll, 2, 0, 0}},
        {{kAtMost, -30, 0}, {kAtLeast, 2, -30, 0}},
        {{kEqualTo, 20, 0}, {kEqualTo, 3, 20, 0}},
        {{kDifferent, 0, 0}, {kDifferent, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.kind) + " " + std::to_string(c.stored.low) + " " +
                     std::to_string(c.stored.high));
        Built stored(kBig);
        AddDoubleComparison(stored.Get(), kBig, 0, 1002, c.stored.kind, c.stored.low, c.stored.high);
        const Written written(stored);
        Row row{0, 0, 0, 0};
        std::uint32_t offset = written.offset;
        ReadSignedAmountComparison(stored.Get(), kBig, written.criterion, offset, row.kind, row.amountKind, row.low,
                                   row.high);
        EXPECT_EQ(row.kind, c.row.kind);
        EXPECT_EQ(row.amountKind, c.row.amountKind);
        EXPECT_EQ(row.low, c.row.low);
        // The upper value is compared only for ranges; for the other kinds the rewritten bytes
        // below show whether the row still means the same test.
        if (c.row.kind == kBetween || c.row.kind == kNotBetween) {
            EXPECT_EQ(row.high, c.row.high);
        }
        // The row writes the test that was stored, on the same subject; the 0-to-0 range becomes
        // the absolute amount equal to 0.
        Built again(kBig);
        AddAmountComparison(again.Get(), kBig, 1008, 1002, row.kind, row.amountKind, row.low, row.high);
        // This row is written on subject 1008 as equal to 0, so its bytes cannot match a range on
        // 1002.
        if (c.stored.kind == kBetween && c.stored.low == 0 && c.stored.high == 0)
            continue;
        // The row has its bounds in ascending order, so the comparison needs a sorted range: the
        // stored -10 to -50 is written again as -50 to -10.
        if (c.stored.kind == kBetween || c.stored.kind == kNotBetween) {
            Built ordered(kBig);
            AddDoubleComparison(ordered.Get(), kBig, 0, 1002, c.stored.kind, std::min(c.stored.low, c.stored.high),
                                std::max(c.stored.low, c.stored.high));
            EXPECT_EQ(again.Bytes(), ordered.Bytes());
        } else {
            EXPECT_EQ(again.Bytes(), stored.Bytes());
        }
    }
}

TEST(SelectionWriters, ASplitLineSearchRepeatsTheSelectionAsItStands) {
    Built built(kBig);
    AddStatusCriterion(built.Get(), kBig, true, false, false);
    // Copied before the search is added, as the nested selection must hold exactly this state,
    // with a count of 1.
    const ByteVector before = built.Bytes();
    // With false the call must leave the selection untouched, byte for byte.
    AddSubOperationSearch(built.Get(), kBig, false);
    EXPECT_EQ(built.Bytes(), before);
    AddSubOperationSearch(built.Get(), kBig, true);
    ByteVector expected = {0, 0, 0, 2};
    expected.insert(expected.end(), before.begin() + 4, before.end());
    // The second criterion: link 1, subject 1900 (0x076C), no negation, comparator 0, parameter
    // type 3 and a size of 17 (0x11), the length of the whole earlier selection.
    expected.insert(expected.end(), {0, 1, 0x07, 0x6C, 0, 0, 0, 3, 0, 0, 0, 0x11});
    // The nested copy includes its own header, while the first criterion above was inserted
    // without one. That gives 4 + 13 + 12 + 17 = 46 bytes.
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(built.Bytes(), expected);
    EXPECT_EQ(expected.size(), 46u);
}

}  // namespace
}  // namespace cp_selection_writers_test
