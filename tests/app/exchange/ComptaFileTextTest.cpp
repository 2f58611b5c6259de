/*
 * Checks, byte for byte, the text appended to a fixed-size export record. Padded isolates one
 * field, and its result is held against literal bytes or against PadRight over ToWindows, so
 * building in place and converting the whole text must agree. Further tests cover amounts, dates,
 * piece-and-label texts and a full record.
 */
#include "app/exchange/accounting/ComptaFileText.h"

#include <gtest/gtest.h>

#include <string>

using namespace qlr_compta;

namespace {

// The field is appended after a "<" that is then stripped, so its width has to be counted from
// where the field starts, not from the start of the record.
std::string Padded(const std::string& text, std::size_t width, Charset charset, LineEnds ends, char fill = ' ') {
    RecordText record;
    record.Append("<");
    AppendPadded(record, text, width, charset, ends, fill);
    return std::string(record.Bytes().substr(1));
}

// A field built in place has the bytes the whole-text pieces give: Mac Roman, Windows-1252 and
// code page 437, line ends kept, blanked or followed by LF, cut or filled.
TEST(RecordTextTest, PaddedFieldsAreTheWholeTextConversionsCutOrFilled) {
    struct Case {
        std::string text;
        std::size_t width;
        Charset charset;
        LineEnds ends;
        std::string written;
    };
    // CR and LF are blanked one for one, so a CR LF pair leaves two blanks. With kCRLF a pair
    // already present gains nothing.
    const Case cases[] = {
        {"Caf\x8E", 6, Charset::kMac, LineEnds::kKept, "Caf\x8E  "},
        {"Caf\x8E", 6, Charset::kWindows, LineEnds::kKept, "Caf\xE9  "},
        {"Caf\x8E", 6, Charset::kDOS, LineEnds::kKept, "Caf\x82  "},
        {"Caf\x8E \x8Equipe", 5, Charset::kDOS, LineEnds::kBlanks, "Caf\x82 "},
        {"un\rdeux\ntrois", 14, Charset::kMac, LineEnds::kBlanks, "un deux trois "},
        {"un\r\ndeux", 9, Charset::kWindows, LineEnds::kBlanks, "un  deux "},
        {"un\rdeux", 9, Charset::kWindows, LineEnds::kCRLF, "un\r\ndeux "},
        {"un\r\ndeux", 9, Charset::kWindows, LineEnds::kCRLF, "un\r\ndeux "},
        {"un\r", 5, Charset::kWindows, LineEnds::kCRLF, "un\r\n "},
        // The LF a CR gains counts in the width.
        {"un\rdeux", 3, Charset::kWindows, LineEnds::kCRLF, "un\r"},
        {"un\rdeux", 4, Charset::kWindows, LineEnds::kCRLF, "un\r\n"},
        {"", 3, Charset::kDOS, LineEnds::kBlanks, "   "},
        {"123", 0, Charset::kMac, LineEnds::kKept, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Padded(c.text, c.width, c.charset, c.ends), c.written) << c.text << " " << c.width;
    // The fill goes on the right even when it is a zero, and cutting keeps the leading digits.
    EXPECT_EQ(Padded("7", 4, Charset::kMac, LineEnds::kBlanks, '0'), "7000");
    EXPECT_EQ(Padded("60100012", 4, Charset::kMac, LineEnds::kBlanks, '0'), "6010");
}

// A 255-byte text has no room for an LF after its CRs; one of 254 bytes has room for the first.
TEST(RecordTextTest, LineFeedsAreAddedOnlyWhileTheTextStaysWithin255Bytes) {
    const std::string full = "a\r" + std::string(253, 'b');
    EXPECT_EQ(Padded(full, 4, Charset::kWindows, LineEnds::kCRLF), "a\rbb");
    EXPECT_EQ(Padded(full, 4, Charset::kWindows, LineEnds::kCRLF), PadRight(ToWindows(full), 4));

    // 5 bytes plus 249 make 254: the first CR takes the last free byte for its LF, and the second
    // CR stays bare.
    const std::string oneRoom = "a\rb\rc" + std::string(249, 'd');
    EXPECT_EQ(Padded(oneRoom, 7, Charset::kWindows, LineEnds::kCRLF), "a\r\nb\rcd");
    EXPECT_EQ(Padded(oneRoom, 7, Charset::kWindows, LineEnds::kCRLF), PadRight(ToWindows(oneRoom), 7));

    // Bytes past 255 are not read.
    EXPECT_EQ(Padded(std::string(255, 'x') + "yz", 258, Charset::kMac, LineEnds::kKept),
              std::string(255, 'x') + "   ");
}

// The fields run on in one record. The sign of -0.05 is dropped, a text longer than its width is
// kept whole when aligned right, and in the date pattern y gives two year digits and Y four.
TEST(RecordTextTest, AmountsDatesAndAlignedTexts) {
    RecordText record;
    AppendPointCents(record, 1234.5, 10);
    AppendPointCents(record, -0.05, 6);
    AppendAlignedRight(record, "12", 4, '0');
    AppendAlignedRight(record, "123456", 4);
    AppendDayKeyPattern(record, 20240305, "D/M/y-Y");
    EXPECT_EQ(record.Bytes(), "   1234.50  0.050012123456" "05/03/24-2024");
}

TEST(RecordTextTest, PieceThenAsMuchOfTheLabelAsFitsIn31Bytes) {
    struct Case {
        std::string piece, label, written;
    };
    const std::string label(40, 'L');
    // The separator takes 3 bytes, so F12 leaves 31 - 6 = 25 for the label and a piece of 28
    // leaves none. The limit cuts the label alone: a longer piece stays whole and keeps its
    // separator. Only an empty piece drops the separator.
    const Case cases[] = {
        {"", label, std::string(31, 'L')},
        {"F12", label, "F12 - " + std::string(25, 'L')},
        {"F12", "", "F12 - "},
        {std::string(28, 'P'), label, std::string(28, 'P') + " - "},
        {std::string(255, 'P'), label, std::string(255, 'P') + " - "},
    };
    for (const Case& c : cases) {
        Str255 piece;
        Str255 text;
        ToPString(c.piece, piece);
        ToPString(c.label, text);
        PieceLabelBuffer buffer;
        EXPECT_EQ(PieceAndLabel(piece, text, buffer), c.written) << c.piece;
        EXPECT_EQ(PieceAndLabel(piece, text), c.written) << c.piece;
    }
}

// What would pass the record's room is dropped, never written past it.
TEST(RecordTextTest, ARecordKeepsToItsRoom) {
    RecordText record;
    // Two bytes stay free, so b and c go in and d is dropped.
    record.Fill(RecordText::kRoom - 2, 'a');
    record.Append("bcd");
    EXPECT_EQ(record.Size(), RecordText::kRoom);
    EXPECT_EQ(record.Bytes().substr(RecordText::kRoom - 3), "abc");
    AppendPadded(record, "efg", 3, Charset::kDOS, LineEnds::kBlanks);
    record.Append('h');
    EXPECT_EQ(record.Size(), RecordText::kRoom);
    record.Resize(2, ' ');
    EXPECT_EQ(record.Bytes(), "aa");
}

}  // namespace
