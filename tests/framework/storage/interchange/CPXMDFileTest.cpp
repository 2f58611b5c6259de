/*
 * Exercises the writers and readers of XMD text, a line-based form in which each element sits on
 * one line, tabs show the depth and control characters become tokens such as <CR>. The fixture
 * holds one resource set with record 128. Export writes that set as a whole file, and Import reads
 * such text back into the same set, so import tests see a merge with what is already there. Single
 * lines go through ReadLine, often over three kinds of stream holding the same bytes. Expected
 * texts contain decimal commas, day-first dates and a fixed header date, so the tests depend on a
 * pinned locale and day.
 */
#include "framework/storage/interchange/CPXMDFile.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sets::IDsInOrder;
using testing_sets::NameOf;
using testing_stream::Content;
using testing_stream::Over;

namespace {

constexpr OSType kFicheType = FourCC("FICH");

// The order here is the order of the lines in a data block, and it has to match the names in
// FicheSetStructure::GetFieldName. Fiche also has a total, which is left out on purpose of the
// file: an import through this table cannot set it.
constexpr CPFieldEntry kSetFicheFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Fiche, piece, "piec", kPString),
    CP_FIELD(Fiche, actif, "act?", kBoolean),
    CP_FIELD(Fiche, nombre, "nomb", kShort),
    CP_FIELD(Fiche, montant, "mont", kNumber),
    CP_FIELD(Fiche, echeance, "eche", kDate),
};

// "Nom", "Pièce", "Actif", "Nombre", "Montant", "Échéance" in Mac Roman.
class FicheSetStructure : public CPResourceStructure_T<Fiche> {
public:
    explicit FicheSetStructure(CPResourceSet_T<Fiche>* set)
        : CPResourceStructure_T<Fiche>(set, CPFieldTable{kSetFicheFields}) {}

    // Field numbers start at 1. A number outside 1 to GetFieldCount() gives an empty name, because
    // the length byte is cleared before the range is tested.
    void GetFieldName(std::int16_t n, StringPtr name) override {
        // The literals are split after a hex escape because such an escape takes in all hex digits
        // that follow: without the break, "\x8F" and "ce" would be read as one oversized
        // character. The list needs one name for each entry of kSetFicheFields, as the index is
        // bounded by the field count and not by this array.
        static const char* const kNames[] = {
            "Nom", "Pi\x8F" "ce", "Actif", "Nombre", "Montant", "\x83" "ch\x8E" "ance",
        };
        name[0] = 0;
        if (n >= 1 && n <= GetFieldCount())
            SetPString(name, kNames[n - 1]);
    }
};

// The same fields, the empty texts handed over a run at a time as the held lists hand theirs.
class FicheRunsStructure final : public FicheSetStructure {
public:
    using FicheSetStructure::FicheSetStructure;

    // Walks the fields once and hands over texts and runs of empties in field order. If only field
    // 6 of 6 has a text, the sink gets PutEmptyFieldTexts(1, 5) and then PutFieldText(6).
    void GetFieldTexts(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink) override {
        // First field not yet handed to the sink; the fields from here up to the current one are
        // all empty.
        std::int16_t empties = 1;
        for (std::int16_t n = 1; n <= count; ++n) {
            Str255 text;
            GetFieldText(record, n, text, raw);
            if (text[0] == 0)
                continue;
            // The pending run goes out before the text, otherwise the sink would receive the
            // fields out of order. With empties at 2 and n at 5 the run is 3 fields long: 2, 3 and
            // 4.
            if (empties < n)
                sink.PutEmptyFieldTexts(empties, static_cast<std::int16_t>(n - empties));
            sink.PutFieldText(n, std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
            empties = static_cast<std::int16_t>(n + 1);
        }
        // Empties after the last text are still pending here. For a record of six empty texts this
        // is the one call made, with 1 and 6; after a text in the last field, empties is count + 1
        // and nothing is sent.
        if (empties <= count)
            sink.PutEmptyFieldTexts(empties, static_cast<std::int16_t>(count - empties + 1));
    }
};

// The line end follows the last line too, as in the files the writers produce; no lines give an
// empty string.
std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// What one ReadXmdLine call gives.
struct LineRead {
    bool ok = false;
    bool tagOnly = false;
    bool closing = false;
    bool atEnd = false;
    std::string tag;
    std::string value;
};

// Tag and value are copied whatever ReadXmdLine returns, so they mean something to a caller only
// once ok has been checked.
LineRead ReadLine(CPStream& stream, std::int16_t charset = kXmdMac) {
    LineRead r;
    Str255 tag, value;
    r.ok = ReadXmdLine(stream, charset, tag, r.tagOnly, r.closing, value, r.atEnd);
    r.tag = Bytes(tag);
    r.value = Bytes(value);
    return r;
}

// Bytes held in memory, whole or a few at a time, as a file read whole or by windows holds them
// for a reader that looks at them in place.
class HeldStream final : public CPHandleStream {
public:
    // The bytes are held twice: the base stream serves positions and ordinary reads, while mBytes
    // backs the views that HeldAhead returns. A window of 0 stands for the whole text.
    HeldStream(const std::string& bytes, std::size_t window)
        : CPHandleStream(Over(bytes)), mBytes(bytes), mWindow(window) {}

    // Gives the bytes from the current position to the end of the window that contains it, without
    // moving the position. An empty view means the end of the bytes. The views point into mBytes,
    // so they must not outlive the stream.
    std::string_view HeldAhead() override {
        const std::size_t at = GetPosition();
        if (at >= mBytes.size())
            return {};
        // Windows lie at fixed multiples of mWindow, not relative to the position. With a window
        // of 4 and the position at 5, the end is (5 / 4 + 1) * 4 = 8, so three bytes are visible;
        // the last window is capped at the size of the text.
        const std::size_t end = mWindow == 0 ? mBytes.size() : std::min(mBytes.size(), (at / mWindow + 1) * mWindow);
        return std::string_view(mBytes).substr(at, end - at);
    }

private:
    std::string mBytes;
    std::size_t mWindow;
};

// The same bytes through a stream that holds none, one that holds them whole, and one that holds
// 4 at a time (lines cross its windows).
std::vector<std::unique_ptr<CPStream>> EachStreamOver(const std::string& bytes) {
    std::vector<std::unique_ptr<CPStream>> streams;
    streams.push_back(std::make_unique<CPHandleStream>(Over(bytes)));
    streams.push_back(std::make_unique<HeldStream>(bytes, 0));
    streams.push_back(std::make_unique<HeldStream>(bytes, 4));
    return streams;
}

class XmdFileTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        Fiche loyer = FilledFiche();
        // Record 128 is in the set before each test body runs. The CR in its name makes an export
        // of it pass through the escaping of line ends.
        AddFiche(kLoyer, "Loyer\rmai", loyer);
    }

    void AddFiche(std::int16_t id, const std::string& name, const Fiche& fiche) {
        CPPString text = P(name);
        set.Add(id, text, fiche);
    }
    Fiche Stored(std::int16_t id) {
        Fiche f{};
        set.Get(id, f);
        return f;
    }

    // A whole file: header, the set's block, end.
    std::string Export(std::int16_t charset) {
        // Builds the file in the order the reader expects: header, one set, end tag. The charset
        // must be the same in the three calls, since the header announces the one used for the
        // rest.
        CPHandleStream stream(true, true);
        WriteXmdHeader(stream, P("QLR3"), P("COMPTE"), P("3"), charset);
        // The set's block lies one level inside <XMD>, hence 1. The writer raises the level for
        // nested blocks and has to bring it back, which the check after the call confirms.
        std::int16_t level = 1;
        WriteXmdResourceSet(stream, level, kFicheType, structure, charset, false);
        EXPECT_EQ(level, 1);
        WriteXmdEnd(stream, charset);
        return Content(stream);
    }

    // Reads such a file into the set; false when a reader refuses it.
    bool Import(const std::string& bytes) {
        // The header has to be read first because it yields the charset used for all later lines.
        // The type line is consumed here, since ReadXmdResourceSet starts at the <COUNT> line.
        // That reader also leaves the closing type tag unread, and Import does not go on to it.
        CPHandleStream stream = Over(bytes);
        // The type and version start out empty because ReadXmdHeader leaves them untouched when
        // the file does not give them.
        Str255 creator, contentType = {0}, contentVersion = {0};
        std::int16_t charset = 0;
        CPDate date = 0;
        if (!ReadXmdHeader(stream, creator, contentType, contentVersion, charset, date))
            return false;
        const LineRead type = ReadLine(stream, charset);
        if (!type.ok || !type.tagOnly || type.tag != "FICH")
            return false;
        bool atEnd = false;
        return ReadXmdResourceSet(stream, structure, charset, atEnd);
    }

    // The data blocks `tagged` writes with tags worked out once are those the structure's names
    // write, whatever the character set and however the levels of the blocks change between
    // records.
    void ExpectTaggedAsNamed(CPDataStructure& tagged, std::initializer_list<std::int16_t> ids) {
        for (const std::int16_t charset : {kXmdMac, kXmdWindows, kXmdUTF8}) {
            // One tag object serves all levels and records of a charset. Sharing it is the point
            // of the check: indentation or names kept from an earlier block would show up as a
            // difference in a later one.
            CPXmdFieldTags tags(tagged, charset);
            // The level falls, rises again and falls to 0, so anything kept for one level has to
            // be renewed in both directions.
            for (const std::int16_t start : {3, 1, 3, 0}) {
                for (std::int16_t id : ids) {
                    SCOPED_TRACE(testing::Message() << charset << " " << start << " " << id);
                    CPHandleStream named(true, true);
                    CPHandleStream withTags(true, true);
                    std::int16_t namedLevel = start;
                    std::int16_t taggedLevel = start;
                    // For a structure over a resource set, the record pointer is the address of
                    // the ID, not of a Fiche. Both writers start from their own copy of the level
                    // so that the levels they leave can be compared as well.
                    WriteXmdData(named, namedLevel, &id, structure, charset, false);
                    WriteXmdData(withTags, taggedLevel, &id, tagged, tags, false);
                    EXPECT_EQ(Content(withTags), Content(named));
                    EXPECT_EQ(taggedLevel, namedLevel);
                }
            }
        }
    }

    static constexpr std::int16_t kLoyer = 128;

    // These three must stay in this order: the set is built on the address of the storage and the
    // structure on the address of the set, and members are constructed in order of declaration.
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<Fiche> set{&storage, kFicheType};
    FicheSetStructure structure{&set};
};


TEST_F(XmdFileTest, AFileInTheMacAndWindowsFormsByteForByte) {
    const std::vector<std::string> mac = {
        "<XMD>",
        "\t<HEADER>",
        "\t\t<VERSION>1</VERSION>",
        "\t\t<CHARSET>MAC</CHARSET>",
        "\t\t<CREATOR>QLR3</CREATOR>",
        "\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>",
        "\t\t<CONTENT_VERS>3</CONTENT_VERS>",
        "\t\t<DATE>15/05/2024</DATE>",
        "\t</HEADER>",
        "\t<FICH>",
        "\t\t<COUNT>1</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>128</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Loyer<CR>mai</Nom>",
        "\t\t\t\t<Pi\x8F" "ce>F-2024/\x8E" "t\x8E</Pi\x8F" "ce>",
        "\t\t\t\t<Actif>Oui</Actif>",
        "\t\t\t\t<Nombre>-1234</Nombre>",
        "\t\t\t\t<Montant>-1234,5</Montant>",
        "\t\t\t\t<\x83" "ch\x8E" "ance>19/05/24</\x83" "ch\x8E" "ance>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</FICH>",
        "</XMD>",
    };
    // Four lines differ between the forms, counted from 0: the charset name at 3, the line end
    // inside the name at 14, and the accented tags and texts at 15 and 19. The rest is plain ASCII
    // and the same bytes in both.
    std::vector<std::string> windows = mac;
    windows[3] = "\t\t<CHARSET>WIN</CHARSET>";
    windows[14] = "\t\t\t\t<Nom>Loyer<CR><LF>mai</Nom>";
    windows[15] = "\t\t\t\t<Pi\xE8" "ce>F-2024/\xE9" "t\xE9</Pi\xE8" "ce>";
    windows[19] = "\t\t\t\t<\xC9" "ch\xE9" "ance>19/05/24</\xC9" "ch\xE9" "ance>";

    // Besides the line contents the forms differ in how lines end: CR alone for Mac, CR and LF for
    // Windows.
    EXPECT_EQ(Export(kXmdMac), Joined(mac, "\r"));
    EXPECT_EQ(Export(kXmdWindows), Joined(windows, "\r\n"));
}

TEST_F(XmdFileTest, ValueLinesInEachCharacterSet) {
    struct Case {
        std::int16_t charset;
        std::string text;
        std::string line;
    };
    // In the Windows form a CR becomes <CR><LF>, and a CR LF pair gives the same two tokens rather
    // than a third one. A bracket is not escaped, not even when the text contains the closing tag
    // itself. The last two cases convert Mac Roman bytes: 8E is E9 in Windows and C3 A9 in UTF-8,
    // and DB, the euro sign, takes three bytes in UTF-8.
    const Case cases[] = {
        {kXmdMac, "a\rb", "\t<V>a<CR>b</V>\r"},
        {kXmdUTF8, "a\rb", "\t<V>a<CR>b</V>\r"},
        {kXmdWindows, "a\rb", "\t<V>a<CR><LF>b</V>\r\n"},
        {kXmdWindows, "a\r\nb", "\t<V>a<CR><LF>b</V>\r\n"},
        {kXmdMac, "x\ty\nz", "\t<V>x<TAB>y<LF>z</V>\r"},
        {kXmdMac, "a<b</V>", "\t<V>a<b</V></V>\r"},
        {kXmdMac, "", "\t<V></V>\r"},
        {kXmdWindows, "\x8E\xC9", "\t<V>\xE9\x85</V>\r\n"},
        {kXmdUTF8, "\x8E\xDB", "\t<V>\xC3\xA9\xE2\x82\xAC</V>\r"},
    };
    for (const Case& c : cases) {
        CPHandleStream stream(true, true);
        WriteXmdValue(stream, 1, P("V"), P(c.text), c.charset);
        EXPECT_EQ(Content(stream), c.line) << c.charset << " " << c.text;
    }
}

// Tags worked out once write what the structure's names write, whatever the character set and
// however the levels of the blocks change between records.
TEST_F(XmdFileTest, DataBlocksWithTagsWorkedOutOnceAreTheSame) {
    Fiche empty;
    std::memset(static_cast<void*>(&empty), 0, sizeof empty);
    // An empty name and a cleared record put lines without a value next to the filled lines of
    // record 128.
    AddFiche(129, "", empty);
    ExpectTaggedAsNamed(structure, {kLoyer, 129});
}

// Runs of empty fields write the lines each field writes on its own, at whatever level the
// blocks are from one record to the next.
TEST_F(XmdFileTest, RunsOfEmptyFieldsWriteTheLinesOfEachField) {
    Fiche empty;
    std::memset(static_cast<void*>(&empty), 0, sizeof empty);
    AddFiche(129, "", empty);
    // Record 130 differs from the cleared one just in echeance, the last field, so a run of
    // empties before it has to be written ahead of a text and cannot wait for the end of the
    // record.
    Fiche dated = empty;
    dated.echeance = FilledFiche().echeance;
    AddFiche(130, "", dated);
    FicheRunsStructure runs(&set);
    // The filled record sits between the two sparse ones, so state left by a run must not leak
    // into a record with texts, nor the other way round.
    ExpectTaggedAsNamed(runs, {129, kLoyer, 130});
    for (const std::int16_t charset : {kXmdMac, kXmdWindows, kXmdUTF8}) {
        for (const std::int16_t start : {1, 2}) {
            CPHandleStream one(true, true);
            CPHandleStream inRuns(true, true);
            std::int16_t level = start;
            WriteXmdResourceSet(one, level, kFicheType, structure, charset, false);
            // The level is set again so that the second writer starts at the same depth whatever
            // the first one left.
            level = start;
            WriteXmdResourceSet(inRuns, level, kFicheType, runs, charset, false);
            EXPECT_EQ(Content(inRuns), Content(one)) << charset << " " << start;
        }
    }
}

TEST_F(XmdFileTest, EscapesAndLiteralBracketsComeBack) {
    // The hard cases are texts that look like markup. Beginnings of tokens such as "<CR" without
    // its bracket must stay as typed, and "</V>" as a value gives the line <V></V></V>, where the
    // reader has to take the last closing tag as the end. "fin\r" puts a token right before that
    // tag.
    const std::string texts[] = {
        "a\rb", "a<b", "<", "a<", "<C", "<CR", "<TAB", "x</V>y", "</V>", "\t\tdeux tabulations", "fin\r",
        "Pi\x8F" "ce \x83t\x8E",
    };
    // UTF-8 is left out because the line reader does not decode it: asked for that charset, it
    // returns an empty tag and value.
    for (const std::int16_t charset : {kXmdMac, kXmdWindows}) {
        for (const std::string& text : texts) {
            CPHandleStream stream(true, true);
            WriteXmdValue(stream, 3, P("V"), P(text), charset);
            stream.SetPosition(0, CPStream::kFromStart);
            const LineRead r = ReadLine(stream, charset);
            EXPECT_TRUE(r.ok && !r.tagOnly) << charset << " " << text;
            EXPECT_EQ(r.tag, "V");
            EXPECT_EQ(r.value, text) << charset;
        }
    }
    // Only the Mac form keeps a lone LF: a Windows file's line ends come back as CR.
    CPHandleStream stream = Over("<V>a<LF>b<CR><LF>c</V>\r");
    // The same line is read twice. In the Windows reading the pair <CR><LF> collapses to one CR,
    // and <LF> on its own becomes a CR too, so the text grows by no extra line.
    EXPECT_EQ(ReadLine(stream, kXmdMac).value, "a\nb\r\nc");
    stream.SetPosition(0, CPStream::kFromStart);
    EXPECT_EQ(ReadLine(stream, kXmdWindows).value, "a\rb\rc");
}

// A value never passes 255 bytes, and is cut before a character or escape that would pass them.
TEST_F(XmdFileTest, LongValuesAreCutAtAWholeCharacterOrEscape) {
    const std::string e = "\x8E";          // é in Mac Roman
    const std::string eUTF8 = "\xC3\xA9";  // and in UTF-8
    std::string manyE, manyEUTF8;
    // 128 letters are 128 bytes in Mac Roman but 256 in UTF-8, one more than a value may hold, so
    // the limit is met after conversion and not before.
    for (int i = 0; i < 128; ++i) {
        manyE += e;
        manyEUTF8 += eUTF8;
    }
    struct Case {
        std::int16_t charset;
        std::string text;
        std::string written;
    };
    // The limit counts bytes as written, tokens included. After 251 letters <CR> fits exactly (251
    // + 4 = 255); after 252 it does not, and the "y" behind it is dropped as well. In the Windows
    // form <CR> and <LF> are weighed one by one: 249 + 4 = 253 fits, a further 4 would not. In
    // UTF-8, "x" plus 127 letters makes 255 bytes, but "xx" leaves room for just 126.
    const Case cases[] = {
        {kXmdMac, std::string(300, 'x'), std::string(255, 'x')},
        {kXmdMac, std::string(251, 'x') + "\ry", std::string(251, 'x') + "<CR>"},
        {kXmdMac, std::string(252, 'x') + "\ry", std::string(252, 'x')},
        {kXmdWindows, std::string(247, 'x') + "\r", std::string(247, 'x') + "<CR><LF>"},
        {kXmdWindows, std::string(249, 'x') + "\r", std::string(249, 'x') + "<CR>"},
        {kXmdUTF8, manyE, manyEUTF8.substr(0, 254)},
        {kXmdUTF8, "x" + manyE, "x" + manyEUTF8.substr(0, 254)},
        {kXmdUTF8, "xx" + manyE, "xx" + manyEUTF8.substr(0, 252)},
        {kXmdUTF8, std::string(254, 'x') + "\t", std::string(254, 'x')},
    };
    for (const Case& c : cases) {
        CPHandleStream stream(true, true);
        WriteXmdValue(stream, 0, P("V"), P(c.text), c.charset);
        const std::string lineEnd = c.charset == kXmdWindows ? "\r\n" : "\r";
        EXPECT_EQ(Content(stream), "<V>" + c.written + "</V>" + lineEnd) << c.charset << " " << c.text.size();
        stream.SetPosition(0, CPStream::kFromStart);
        // The UTF-8 lines are read as Mac Roman, as the header reader would choose for such a
        // file. Their letters then come back as other characters, so what is checked is that the
        // line can be read and its length.
        const LineRead r = ReadLine(stream, c.charset == kXmdWindows ? kXmdWindows : kXmdMac);
        EXPECT_TRUE(r.ok) << c.charset << " " << c.text.size();
        EXPECT_LE(r.value.size(), 255u);
    }
}

TEST_F(XmdFileTest, TheSmallWritersAndTheLevelsTheyKeep) {
    CPHandleStream stream(true, true);
    // The writers that open a block indent at the current level and then raise it by one; those
    // that close a block lower it first and then indent. A caller must pass the same variable
    // throughout and pair the calls, or the tabs drift.
    std::int16_t level = 1;
    // Opens <CATE> and writes its <COUNT> line inside, but does not close the block. That is left
    // to the later closing call.
    WriteXmdCountBlock(stream, level, P("CATE"), 3, kXmdMac);
    EXPECT_EQ(level, 2);
    WriteXmdOpenTag(stream, level, P("BLOC"), kXmdMac);
    EXPECT_EQ(level, 3);
    WriteXmdNumber(stream, level, P("N"), -42, kXmdMac);
    WriteXmdNumberAlt(stream, level, P("N"), 7, kXmdMac);
    // The argument before the number is the count of decimals: 2 pads 1234.5 to "1234,50", while
    // -1 keeps as many as the number needs, "1234,5".
    WriteXmdDouble(stream, level, P("D"), 2, 1234.5, kXmdMac);
    WriteXmdDouble(stream, level, P("D"), -1, 1234.5, kXmdMac);
    // This writer gives a fixed YES or NO, unlike a Boolean field in a data block, whose text
    // comes from the structure and reads "Oui".
    WriteXmdBool(stream, level, P("B"), true, kXmdMac);
    WriteXmdBool(stream, level, P("B"), false, kXmdMac);
    // The open and close calls bracket a value that the caller writes to the stream directly. The
    // closing one takes no level because it ends the same line and needs no tabs.
    WriteXmdValueOpen(stream, level, P("T"), kXmdMac);
    stream.WriteData("brut", 4);
    WriteXmdValueClose(stream, P("T"), kXmdMac);
    WriteXmdCloseTag(stream, level, P("BLOC"), kXmdMac);
    WriteXmdCloseTagAlt(stream, level, P("CATE"), kXmdMac);
    EXPECT_EQ(level, 1);
    WriteXmdEnd(stream, kXmdMac);
    EXPECT_EQ(Content(stream), Joined({"\t<CATE>", "\t\t<COUNT>3</COUNT>", "\t\t<BLOC>", "\t\t\t<N>-42</N>",
                                       "\t\t\t<N>7</N>", "\t\t\t<D>1234,50</D>", "\t\t\t<D>1234,5</D>",
                                       "\t\t\t<B>YES</B>", "\t\t\t<B>NO</B>", "\t\t\t<T>brut</T>", "\t\t</BLOC>",
                                       "\t</CATE>", "</XMD>"},
                                      "\r"));
}

TEST_F(XmdFileTest, ReadingALine) {
    struct Case {
        std::string line;  // without its CR
        bool ok;
        bool tagOnly;
        bool closing;
        std::string tag;
        std::string value;
    };
    // Tabs before the tag are skipped, and so is one LF: lines end at a CR, so the LF of a Windows
    // line end arrives at the start of the next line. A second LF or a blank is refused. A value
    // needs its own closing tag at the very end of the line, and an earlier one belongs to the
    // value. The 300-letter tag does not fit the 255 bytes of a Str255.
    const Case cases[] = {
        {"<A>", true, true, false, "A", ""},
        {"\t\t</A>", true, true, true, "A", ""},
        {"\n\t<A>v</A>", true, false, false, "A", "v"},
        {"<A>v</A>", true, false, false, "A", "v"},
        {"<A></A>", true, false, false, "A", ""},
        {"<A>a</A></A>", true, false, false, "A", "a</A>"},
        {"<A>a<TAB>b<CR><LF></A>", true, false, false, "A", "a\tb\r\n"},
        {"<A B>1 < 2</A B>", true, false, false, "A B", "1 < 2"},
        {"<A>x</A>y", false, false, false, "", ""},
        {"</A>x</A>", false, false, false, "", ""},
        {"<A>x", false, false, false, "", ""},
        {"<A>x</B>", false, false, false, "", ""},
        {"A>", false, false, false, "", ""},
        {"<A", false, false, false, "", ""},
        {"", false, false, false, "", ""},
        {" <A>", false, false, false, "", ""},
        {"\n\n<A>", false, false, false, "", ""},
        {"<" + std::string(300, 'a') + ">", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        // The extra <NEXT> line shows where the stream stands afterwards: a refused line must be
        // consumed up to its CR just like a good one, or the second read would begin in its
        // middle.
        for (const auto& stream : EachStreamOver(c.line + "\r<NEXT>\r")) {
            const LineRead r = ReadLine(*stream);
            EXPECT_EQ(r.ok, c.ok) << c.line;
            EXPECT_FALSE(r.atEnd);
            if (c.ok) {
                EXPECT_EQ(r.tagOnly, c.tagOnly) << c.line;
                EXPECT_EQ(r.closing, c.closing) << c.line;
                EXPECT_EQ(r.tag, c.tag) << c.line;
                EXPECT_EQ(r.value, c.value) << c.line;
            }
            const LineRead next = ReadLine(*stream);
            // atEnd is set together with a good line when nothing follows it, so a caller has to
            // use the line before acting on atEnd.
            EXPECT_TRUE(next.ok && next.atEnd) << "the stream is left after the CR of " << c.line;
            EXPECT_EQ(next.tag, "NEXT");
        }
    }

    // A character set the reader does not know gives neither tag nor value.
    for (const auto& stream : EachStreamOver("<A>v</A>\r")) {
        const LineRead unknown = ReadLine(*stream, kXmdUTF8);
        EXPECT_TRUE(unknown.ok);
        EXPECT_EQ(unknown.tag + unknown.value, "");
        // Reading with nothing left fails with atEnd set, which tells the end of the file from a
        // broken line.
        const LineRead end = ReadLine(*stream);
        EXPECT_FALSE(end.ok);
        EXPECT_TRUE(end.atEnd);
    }
}

TEST_F(XmdFileTest, LongLinesAreReadWholeTheirValuesCut) {
    const std::string value(255, 'v');
    // The longest value there can be, in a line that is longer than a Str255: 4 tabs, 9 bytes of
    // opening tag, 255 of value and 10 of closing tag make 278. The value must come back uncut.
    const std::string longLine = "\t\t\t\t<Libell\x8E>" + value + "</Libell\x8E>";
    ASSERT_GT(longLine.size(), 255u);

    for (const auto& stream : EachStreamOver(longLine + "\r" + "<A>" + std::string(200, 'w') + "</A>")) {
        LineRead r = ReadLine(*stream);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.value, value);
        r = ReadLine(*stream);  // the last line needs no CR when it is short enough
        EXPECT_TRUE(r.ok && r.atEnd);
        EXPECT_EQ(r.value, std::string(200, 'w'));
    }

    // No CR within two pieces: the line is read whole, its value cut to 255 bytes, and the next
    // line is the one after its CR.
    for (const auto& longer :
         EachStreamOver("<A>" + std::string(600, 'x') + "</A>\r" + std::string(600, 'y') + "\r<B>\r")) {
        LineRead r = ReadLine(*longer);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.value, std::string(255, 'x'));
        // The 600 letters form a single line without a tag. It has to fail once and be consumed
        // whole; if a piece of it were left, the next read would fail again instead of finding
        // <B>.
        EXPECT_FALSE(ReadLine(*longer).ok) << "no element";
        r = ReadLine(*longer);
        EXPECT_TRUE(r.ok && r.atEnd);
        EXPECT_EQ(r.tag, "B");
    }

    // A last line longer than a piece needs no CR either.
    for (const auto& last : EachStreamOver("<A>" + std::string(300, 'w') + "</A>")) {
        // The line has 307 bytes and ends with the file. Its closing tag has to be recognised
        // although the value before it is cut from 300 bytes to 255.
        const LineRead r = ReadLine(*last);
        EXPECT_TRUE(r.ok && r.atEnd);
        EXPECT_EQ(r.value, std::string(255, 'w'));
    }
}

TEST_F(XmdFileTest, TheHeaderComesBack) {
    for (const std::int16_t charset : {kXmdMac, kXmdWindows, kXmdUTF8}) {
        CPHandleStream stream(true, true);
        WriteXmdHeader(stream, P("QLR3"), P("GROUPE"), P("2"), charset);
        stream.SetPosition(0, CPStream::kFromStart);
        Str255 creator, contentType, contentVersion;
        std::int16_t readCharset = 0;
        CPDate date = 0;
        ASSERT_TRUE(ReadXmdHeader(stream, creator, contentType, contentVersion, readCharset, date)) << charset;
        EXPECT_EQ(Bytes(creator), "QLR3");
        EXPECT_EQ(Bytes(contentType), "GROUPE");
        EXPECT_EQ(Bytes(contentVersion), "2");
        // A UTF-8 file is read as Mac Roman.
        EXPECT_EQ(readCharset, charset == kXmdWindows ? kXmdWindows : kXmdMac);
        EXPECT_TRUE(EqualCPDates(date, MakeCPDate(15, 5, 2024), false));
        // The reader stops right behind a CR, so the LF of the last Windows line is still unread.
        // The line reader accepts it at the start of the next line.
        EXPECT_EQ(stream.GetRemaining(), charset == kXmdWindows ? 1u : 0u) << "left after the header's CR";
    }
}

TEST_F(XmdFileTest, HeadersThatAreRefusedOrReadWithDefaults) {
    struct Case {
        std::vector<std::string> lines;
        bool ok;
        std::int16_t charset;
        std::string creator;
    };
    // The version may be missing, but if it is given it must be 1. Unknown elements and stray
    // opening tags inside the header are passed over, and an unknown charset name falls back to
    // Mac. <XMD> is matched with its case, must stand alone on its line and must be followed
    // directly by <HEADER>; a header without its closing tag is refused.
    const Case cases[] = {
        {{"<XMD>", "<HEADER>", "<VERSION>1</VERSION>", "</HEADER>"}, true, kXmdMac, ""},
        {{"<XMD>", "<HEADER>", "<VERSION>2</VERSION>", "<CREATOR>QLR3</CREATOR>", "</HEADER>"}, false, 0, ""},
        {{"<XMD>", "\t<HEADER>", "\t\t<CHARSET>WIN</CHARSET>", "\t\t<AUTRE>x</AUTRE>", "\t\t<BLOC>",
          "\t\t<CREATOR>QLR3</CREATOR>", "\t</HEADER>"},
         true, kXmdWindows, "QLR3"},
        {{"<XMD>", "\n<HEADER>", "\n<CHARSET>WIN</CHARSET>", "\n</HEADER>"}, true, kXmdWindows, ""},
        {{"<XMD>", "<HEADER>", "<CHARSET>EBCDIC</CHARSET>", "</HEADER>"}, true, kXmdMac, ""},
        {{"<xmd>", "<HEADER>", "</HEADER>"}, false, 0, ""},
        {{"<XMD>", "<XMD>", "<HEADER>", "</HEADER>"}, false, 0, ""},
        {{"<XMD>x</XMD>", "<HEADER>", "</HEADER>"}, false, 0, ""},
        {{"<XMD>", "<HEADER>", "<CREATOR>QLR3</CREATOR>"}, false, 0, ""},
        {{}, false, 0, ""},
    };
    for (const Case& c : cases) {
        CPHandleStream stream = Over(Joined(c.lines, "\r"));
        Str255 creator = {0}, contentType, contentVersion;
        // Marker texts in the outputs show whether the reader touches them. The date starts at 1
        // for the same reason but with the opposite outcome: it is expected to be 0 when the
        // header has none.
        P("avant").CopyTo(contentType);
        P("avant").CopyTo(contentVersion);
        std::int16_t charset = 0;
        CPDate date = 1;
        const bool ok = ReadXmdHeader(stream, creator, contentType, contentVersion, charset, date);
        const std::string text = Joined(c.lines, "|");
        EXPECT_EQ(ok, c.ok) << text;
        if (!ok)
            continue;
        EXPECT_EQ(charset, c.charset) << text;
        EXPECT_EQ(Bytes(creator), c.creator) << text;
        EXPECT_EQ(date, 0u) << text;
        EXPECT_EQ(Bytes(contentType), "avant") << "a type the file does not give stays as it was";
        EXPECT_EQ(Bytes(contentVersion), "avant");
    }
}

TEST_F(XmdFileTest, AnExistingIDIsUpdatedAndANewOneAdded) {
    Fiche second = FilledFiche();
    second.nombre = 7;
    second.montant = 0.25;
    AddFiche(129, "Assurance", second);
    // The file is taken while the set holds both 128 and 129. The set is changed afterwards, so
    // what the import brings back can come from the file alone.
    const std::string file = Export(kXmdWindows);

    // The set to import into: 128 with other contents, no 129, and a record the file does not know.
    set.Remove(129);
    Fiche other{};
    SetPString(other.piece, "autre");
    other.nombre = 99;
    set.Set(kLoyer, other);
    CPPString renamed = P("Ancien");
    set.SetName(kLoyer, renamed);
    AddFiche(300, "Garde", other);

    ASSERT_TRUE(Import(file));
    // Importing merges: 128 is overwritten together with its name, 129 is added, and 300, which
    // the file does not mention, stays.
    EXPECT_EQ(set.CountResources(), 3);
    EXPECT_EQ(NameOf(set, kLoyer), "Loyer\rmai");
    EXPECT_EQ(NameOf(set, 129), "Assurance");
    EXPECT_EQ(NameOf(set, 300), "Garde");
    const Fiche loyer = Stored(kLoyer);
    EXPECT_EQ(Bytes(loyer.piece), "F-2024/\x8E" "t\x8E");
    EXPECT_EQ(loyer.nombre, -1234);
    EXPECT_EQ(loyer.montant, -1234.5);
    EXPECT_EQ(loyer.actif, 1);
    EXPECT_EQ(loyer.echeance, FilledFiche().echeance);
    const Fiche added = Stored(129);
    EXPECT_EQ(added.nombre, 7);
    EXPECT_EQ(added.montant, 0.25);
    EXPECT_EQ(added.total, 0) << "a field the file does not give stays cleared";
    EXPECT_EQ(Stored(300).nombre, 99);
}

TEST_F(XmdFileTest, ACountOfZeroIsAnEmptyBlock) {
    // The text begins at <COUNT> because the caller has already consumed the type line. With a
    // count of 0 the reader stops right after it and leaves </FICH> to the caller, and record 128
    // stays in the set.
    CPHandleStream stream = Over("\t\t<COUNT>0</COUNT>\r\t</FICH>\r");
    bool atEnd = false;
    EXPECT_TRUE(ReadXmdResourceSet(stream, structure, kXmdMac, atEnd));
    EXPECT_EQ(ReadLine(stream).tag, "FICH");
    EXPECT_EQ(set.CountResources(), 1);
}

TEST_F(XmdFileTest, ADataBlockSkipsWhatItDoesNotKnow) {
    Fiche fiche{};
    FicheStructure plain;
    // "nombre" with a small letter and "Inconnu" match no field. The bare <Total> and </Total>
    // lines around a value are skipped, so a closing tag other than </DATA> does not end the
    // block. The 56 lies behind the block and must not reach the record.
    CPHandleStream stream = Over(Joined({"<DATA>", "<Nombre>12</Nombre>", "<nombre>13</nombre>", "<Inconnu>x</Inconnu>",
                                         "<Total>", "<Total>34</Total>", "</Total>", "</DATA>", "<Nombre>56</Nombre>"},
                                        "\r"));
    bool atEnd = false;
    EXPECT_TRUE(ReadXmdData(stream, &fiche, plain, kXmdMac, atEnd));
    EXPECT_EQ(fiche.nombre, 12) << "names match exactly";
    EXPECT_EQ(fiche.total, 34);
    EXPECT_FALSE(atEnd) << "the block ends at its block end";

    // A line that cannot be read ends the block; the file's end inside it does not.
    const auto read = [&](const std::string& text) {
        CPHandleStream other = Over(text);
        return ReadXmdData(other, &fiche, plain, kXmdMac, atEnd);
    };
    // The broken line counts as the end of the block and the call still succeeds: values read
    // before it are kept, those after it are not taken.
    EXPECT_TRUE(read("<DATA>\r<Nombre>1</Nombre>\rbroken\r<Nombre>2</Nombre>\r</DATA>\r"));
    EXPECT_EQ(fiche.nombre, 1);
    // Here the file ends before </DATA>, which is a failure, and atEnd tells why.
    EXPECT_FALSE(read("<DATA>\r<Nombre>3</Nombre>\r"));
    EXPECT_TRUE(atEnd);
    EXPECT_FALSE(read("<DONNEES>\r</DONNEES>\r"));
}

TEST_F(XmdFileTest, DamagedFilesAreRefusedAndLoseNoRecord) {
    Fiche second = FilledFiche();
    second.nombre = 7;
    AddFiche(129, "Assurance", second);
    const std::string file = Export(kXmdMac);
    // Changes just the first match, so in a file with two records the damage hits 128 while 129
    // stays intact. A pattern that is not found fails the check before the replacement is tried.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = file;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The bad IDs are one beyond the range of a 16-bit number, one with a letter and an empty one.
    // A count of 3 promises a record that never comes. The cuts at the end use rfind to fall
    // inside the last record, except the one at <Nom>, which falls inside the first.
    const std::string damaged[] = {
        replaced("<RESOURCE>", "<RESOURCES>"),
        replaced("\t\t</RESOURCE>", "\t\t<RESOURCE>"),
        replaced("<ID>128</ID>", "<ID>99999</ID>"),
        replaced("<ID>128</ID>", "<ID>12a</ID>"),
        replaced("<ID>128</ID>", "<ID></ID>"),
        replaced("<COUNT>2</COUNT>", "<COUNT>3</COUNT>"),
        replaced("<COUNT>2</COUNT>", "<NOMBRE>2</NOMBRE>"),
        replaced("<DATA>", "<DONNEES>"),
        replaced("<VERSION>1", "<VERSION>2"),
        file.substr(0, file.rfind("</DATA>")),
        file.substr(0, file.rfind("\t\t</RESOURCE>")),
        file.substr(0, file.find("<Nom>")),
    };
    for (const std::string& text : damaged) {
        EXPECT_FALSE(Import(text)) << text;
        // The list also proves that no record is added under a wrong ID. Since the texts were
        // exported from this same set, a record imported ahead of the damage just gets its own
        // values again.
        EXPECT_EQ(IDsInOrder(set), (std::vector<std::int16_t>{128, 129}));
    }
    EXPECT_EQ(Stored(129).nombre, 7);
}

// Every cut and a run of random byte changes: the reader neither crashes nor removes a record.
TEST_F(XmdFileTest, CutOrScrambledFilesNeverLoseARecord) {
    AddFiche(129, "Assurance", FilledFiche());
    const std::string file = Export(kXmdWindows);
    const auto importQuietly = [&](const std::string& text) {
        // A field text that cannot be converted surfaces as a thrown std::int16_t, not as a false
        // result. An exception of another type would fail the test.
        try {
            Import(text);
        } catch (std::int16_t) {
            // a field text the structure refuses
        }
        // Extra records are allowed, because a changed ID can create one. The set is not reset
        // between rounds, so later texts are read into whatever earlier ones left.
        EXPECT_TRUE(set.Exists(128) && set.Exists(129)) << text;
    };
    for (std::size_t length = 0; length <= file.size(); ++length)
        importQuietly(file.substr(0, length));
    // With a fixed seed the rounds are the same on each run. The generator's raw output is used
    // with %, since its sequence is laid down by the C++ standard while that of the library's
    // distributions is not.
    std::mt19937 random(20240515);
    for (int round = 0; round < 3000; ++round) {
        std::string text = file;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        importQuietly(text);
    }
}

TEST_F(XmdFileTest, AWideSetRoundTripsInTheMacAndWindowsForms) {
    for (const std::int16_t charset : {kXmdMac, kXmdWindows}) {
        testing_sets::EncodedStorage wideStorage;
        CPResourceSet_T<WideRecord> source(&wideStorage, FourCC("WIDE"));
        WideStructure sourceStructure(&source);
        for (int seed = 1; seed <= 5; ++seed) {
            CPPString name = P("Ligne \x8E" + std::to_string(seed) + "\r\t<x>");
            // The IDs run down from 199 to 195, so comparing ID lists later shows that the order
            // of the records survives and that they are not sorted by number.
            source.Add(static_cast<std::int16_t>(200 - seed), name, FilledWideRecord(seed));
        }
        CPHandleStream stream(true, true);
        std::int16_t level = 1;
        WriteXmdResourceSet(stream, level, FourCC("WIDE"), sourceStructure, charset, false);

        // The copy has a storage of its own, so its records can come from the stream alone.
        testing_sets::EncodedStorage copyStorage;
        CPResourceSet_T<WideRecord> copy(&copyStorage, FourCC("WIDE"));
        WideStructure copyStructure(&copy);
        stream.SetPosition(0, CPStream::kFromStart);
        EXPECT_EQ(ReadLine(stream, charset).tag, "WIDE");
        bool atEnd = false;
        ASSERT_TRUE(ReadXmdResourceSet(stream, copyStructure, charset, atEnd)) << charset;
        const LineRead end = ReadLine(stream, charset);
        EXPECT_TRUE(end.ok && end.closing);
        EXPECT_EQ(end.tag, "WIDE");
        EXPECT_EQ(stream.GetRemaining(), charset == kXmdWindows ? 1u : 0u) << "a Windows file's last LF";

        EXPECT_EQ(IDsInOrder(copy), IDsInOrder(source));
        for (const std::int16_t id : IDsInOrder(source)) {
            EXPECT_EQ(NameOf(copy, id), NameOf(source, id));
            // Both records start zeroed because they are compared as raw memory, so bytes that no
            // field sets must be equal too.
            WideRecord a{}, b{};
            source.Get(id, a);
            copy.Get(id, b);
            a.groups[7].actif = 0;  // the structure stops before it
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << charset << " " << id;
        }
    }
}

TEST_F(XmdFileTest, NoteTextsAreCutIntoLinesAndJoinedBack) {
    struct Case {
        std::string note;
        std::vector<std::size_t> lengths;  // of the lines written
    };
    // A line is closed once it holds 200 bytes or more, so a token can take it past 200: 198
    // letters and <TAB> make 203. With 199 letters and a CR LF pair, <CR> ends the first line at
    // 203 and <LF> opens the next, giving 5 with the "x". Exactly 200 bytes leave no empty line
    // behind, and an empty note has no lines.
    const Case cases[] = {
        {"", {}},
        {"court", {5}},
        {std::string(450, 'n'), {200, 200, 50}},
        {std::string(200, 'n'), {200}},
        {std::string(201, 'n'), {200, 1}},
        // A token counts its five or four characters and is never split.
        {std::string(198, 'n') + "\t" + "x", {203, 1}},
        {std::string(199, 'n') + "\r\n" + "x", {203, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.size());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.note.data());
        const std::vector<std::string> lines = XmdNoteLines(bytes, static_cast<std::uint32_t>(c.note.size()));
        std::vector<std::size_t> lengths;
        for (const std::string& line : lines)
            lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.lengths);

        CPHandleStream stream(true, true);
        std::int16_t level = 1;
        WriteXmdNoteBlock(stream, level, kXmdMac, bytes, static_cast<std::uint32_t>(c.note.size()));
        EXPECT_EQ(level, 1);
        std::vector<std::string> expected = {"\t<NOTE>", "\t\t<COUNT>" + std::to_string(lines.size()) + "</COUNT>"};
        // The lines from XmdNoteLines already hold their tokens and go between the <TEXT> tags as
        // they are; escaping happens once.
        for (const std::string& line : lines)
            expected.push_back("\t\t<TEXT>" + line + "</TEXT>");
        expected.push_back("\t</NOTE>");
        EXPECT_EQ(Content(stream), Joined(expected, "\r"));

        CPHandleStream back = Over(Content(stream));
        CPXmdLine line;
        std::string text;
        // Starting at -1 makes sure the count of 0 for the empty note was really set by the
        // reader.
        std::int32_t count = -1;
        // Unlike the set reader, this one reads its own opening tag, so it starts at the very
        // beginning of the block.
        EXPECT_TRUE(ReadXmdNoteBlock(back, kXmdMac, line, text, count));
        EXPECT_EQ(text, c.note);
        EXPECT_EQ(count, static_cast<std::int32_t>(lines.size()));
    }
}

TEST_F(XmdFileTest, ANoteBlockCutShortOrMisplacedIsRefused) {
    const std::string whole = Joined({"\t<NOTE>", "\t\t<COUNT>2</COUNT>", "\t\t<TEXT>a</TEXT>", "\t\t<TEXT>b</TEXT>",
                                      "\t</NOTE>"},
                                     "\r");
    // Taking off 9 bytes removes exactly the last line: a tab, the 7 bytes of </NOTE> and the CR.
    // The others lack a promised line, use a wrong element for a line, use a wrong block name, or
    // are empty.
    for (const std::string& bytes :
         {whole.substr(0, whole.size() - 9), whole.substr(0, whole.find("\t\t<TEXT>b")),
          Joined({"\t<NOTE>", "\t\t<COUNT>1</COUNT>", "\t\t<LINE>a</LINE>", "\t</NOTE>"}, "\r"),
          Joined({"\t<NOTES>", "\t\t<COUNT>0</COUNT>", "\t</NOTES>"}, "\r"), std::string()}) {
        SCOPED_TRACE(bytes);
        CPHandleStream stream = Over(bytes);
        CPXmdLine line;
        std::string text;
        std::int32_t count = 0;
        EXPECT_FALSE(ReadXmdNoteBlock(stream, kXmdMac, line, text, count));
    }
}

}  // namespace
