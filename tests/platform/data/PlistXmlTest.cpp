/*
 * Checks the writing and reading of property lists as XML, in memory and in files. Small helpers
 * build values, serialize them and parse them back, so most tests compare a value with its round
 * trip or a document with its expected reading. The rest feed in damaged documents or values
 * without an XML form, and require a refusal that gives its reason. Failed operations are also
 * checked for what they leave behind: the earlier output or the earlier file.
 */
#include "platform/data/PlistXml.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::ParsePlistXml;
using platform::PlistValue;
using platform::SerializePlistXml;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;

// Entries go in the order listed, which matters because dictionary equality depends on it. The
// vector is taken by value so that its values can be moved out.
PlistValue Dictionary(std::vector<std::pair<std::string, PlistValue>> entries) {
    PlistValue d = PlistValue::MakeDictionary();
    for (auto& [key, value] : entries)
        d.Set(key, std::move(value));
    return d;
}

// A failure is recorded but does not stop the test, as a fatal assertion cannot stand in a
// function that returns a value; the caller then gets whatever the string holds.
std::string Written(const PlistValue& value) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(SerializePlistXml(value, bytes, &error)) << error;
    return bytes;
}

PlistValue Read(const std::string& bytes) {
    PlistValue value;
    std::string error;
    EXPECT_TRUE(ParsePlistXml(bytes.data(), bytes.size(), value, &error)) << error;
    return value;
}

// The value nested in `levels` arrays.
PlistValue NestedArrays(int levels, PlistValue inner = PlistValue::MakeArray()) {
    // The default inner value is itself an array, so n levels give n + 1 nested arrays, and zero
    // levels return the inner value as it is.
    for (int i = 0; i < levels; ++i)
        inner = PlistValue::MakeArray({std::move(inner)});
    return inner;
}

// The text is inserted without escaping, so that cases can pass in broken or unexpected markup.
std::string Document(const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + value + "</plist>\n";
}

TEST(PlistXml, WritesTheStandardElementsIndented) {
    // The carriage return in "a\rb" is there because an XML reader turns a bare one into a line
    // feed; only the reference &#13; brings it back.
    const PlistValue value =
        Dictionary({{"version", PlistValue::Integer(3)},
                    {"taux", PlistValue::Real(0.1)},
                    {"actif", PlistValue::Boolean(true)},
                    {"date", PlistValue::Date(1709208000)},
                    {"octets", PlistValue::Data({0, 1, 2, 255})},
                    {"liste", PlistValue::MakeArray({PlistValue::Text("a\rb"), PlistValue::Text(""),
                                                      PlistValue::MakeDictionary()})}});
    // The comparison is of the whole text, so indentation, entry order and the short forms of
    // empty elements are all part of what is fixed. The real 0.1 is written in its short form, not
    // with all the digits of its binary value.
    EXPECT_EQ(Written(value),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\">\n"
              "    <dict>\n"
              "        <key>version</key>\n"
              "        <integer>3</integer>\n"
              "        <key>taux</key>\n"
              "        <real>0.1</real>\n"
              "        <key>actif</key>\n"
              "        <true/>\n"
              "        <key>date</key>\n"
              "        <date>2024-02-29T12:00:00Z</date>\n"
              "        <key>octets</key>\n"
              "        <data>AAEC/w==</data>\n"
              "        <key>liste</key>\n"
              "        <array>\n"
              "            <string>a&#13;b</string>\n"
              "            <string/>\n"
              "            <dict/>\n"
              "        </array>\n"
              "    </dict>\n"
              "</plist>\n");
}

TEST(PlistXml, EveryKindOfValueComesBackAsWritten) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    PlistValue::Bytes allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<std::uint8_t>(i));
    // Some literals are split, as in "\xC3\xA9" "els", because a hex escape takes every hex digit
    // that follows and would swallow the e. Among the values are blank-only text, an empty key,
    // the smallest positive double 5e-324, a real 3.0 that must not return as an integer, and
    // dates before 1970.
    const PlistValue value = Dictionary({
        {"cl\xC3\xA9 \xE2\x82\xAC", PlistValue::Text("Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80")},
        {"\xE6\x97\xA5\xE6\x9C\xAC", PlistValue::Text("<&>\"' \t\n\r\r\n")},
        {"blancs", PlistValue::Text("   ")},
        {"vide", PlistValue::Text("")},
        {"", PlistValue::Text("clé vide")},
        {"entiers", PlistValue::MakeArray({PlistValue::Integer(0), PlistValue::Integer(-1), PlistValue::Integer(kMin),
                                           PlistValue::Integer(kMax)})},
        {"r\xC3\xA9" "els",
         PlistValue::MakeArray({PlistValue::Real(0.1), PlistValue::Real(-1234.5), PlistValue::Real(1e300),
                                PlistValue::Real(5e-324), PlistValue::Real(3.0), PlistValue::Real(HUGE_VAL),
                                PlistValue::Real(-HUGE_VAL)})},
        {"bool\xC3\xA9" "ens", PlistValue::MakeArray({PlistValue::Boolean(true), PlistValue::Boolean(false)})},
        {"dates", PlistValue::MakeArray({PlistValue::Date(0), PlistValue::Date(-2082844800),  // 1904-01-01
                                         PlistValue::Date(-1), PlistValue::Date(2212122495),  // 2040-02-06
                                         PlistValue::Date(253402300799)})},                   // 9999-12-31
        {"donn\xC3\xA9" "es", PlistValue::MakeArray({PlistValue::Data({}), PlistValue::Data(allBytes)})},
        {"imbriqu\xC3\xA9", Dictionary({{"a", NestedArrays(3, Dictionary({{"b", PlistValue::MakeArray()}}))}})},
    });
    EXPECT_EQ(Read(Written(value)), value);

    // NaN equals nothing, itself included.
    const PlistValue nan = Read(Written(PlistValue::Real(std::nan(""))));
    // Stops the test before a null pointer is dereferenced, should the value not come back as a
    // real.
    ASSERT_NE(nan.AsReal(), nullptr);
    EXPECT_TRUE(std::isnan(*nan.AsReal()));
}

TEST(PlistXml, ReadsWhatOtherWritersWrite) {
    // Covers forms the writer does not produce in the expected text above: a document type,
    // comments, tabs, a plus sign and blanks around an integer, data broken over lines, and an
    // opening and closing tag for false.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<!-- bar\xC3\xA8mes -->\n"
        "\t<key>version</key>\n\t<integer> +7 </integer>\n"
        "\t<key>date</key>\n\t<date>2024-02-29T23:30:00Z</date>\n"
        "\t<key>taux</key>\n\t<real>5</real>\n"
        "\t<key>bornes</key>\n\t<array><real>-infinity</real><real>NaN</real><real>1.5E+3</real></array>\n"
        "\t<key>octets</key>\n\t<data>\n\tAAEC\n\t/w==\n\t</data>\n"
        "\t<key>court</key>\n\t<data>aGVsbA</data>\n"
        "\t<key>vide</key>\n\t<dict>\n\t</dict>\n"
        "\t<key>texte</key>\n\t<string>un &amp; deux &#x20AC;</string>\n"
        "\t<key>faux</key>\n\t<false></false>\n"
        "</dict>\n"
        "</plist>\n";
    const PlistValue value = Read(text);
    EXPECT_EQ(*value.Find("version")->AsInteger(), 7);
    EXPECT_EQ(*value.Find("date")->AsDate(), 1709249400);
    // The element decides the kind, so a 5 without a decimal point is still a real.
    EXPECT_EQ(*value.Find("taux")->AsReal(), 5.0);
    const PlistValue::Array& bornes = *value.Find("bornes")->AsArray();
    EXPECT_EQ(*bornes[0].AsReal(), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(*bornes[1].AsReal()));
    EXPECT_EQ(*bornes[2].AsReal(), 1500.0);
    EXPECT_EQ(*value.Find("octets")->AsData(), (PlistValue::Bytes{0, 1, 2, 255}));
    // The Base64 text lacks its padding: "aGVs" gives "hel" and the remaining "bA" gives one more
    // "l".
    EXPECT_EQ(*value.Find("court")->AsData(), (PlistValue::Bytes{'h', 'e', 'l', 'l'}));
    EXPECT_EQ(*value.Find("vide"), PlistValue::MakeDictionary());
    EXPECT_EQ(*value.Find("texte")->AsText(), "un & deux \xE2\x82\xAC");
    EXPECT_EQ(*value.Find("faux"), PlistValue::Boolean(false));
}

TEST(PlistXml, DamagedDocumentsAreRefusedWithTheirReason) {
    // A valid document, which one case below cuts in half.
    const std::string whole = Written(Dictionary({{"nom", PlistValue::Text("Dupont")}, {"n", PlistValue::Integer(1)}}));
    std::string deep;
    // None of the 10000 arrays is closed, yet the expected reason names the limit of 256: the
    // depth has to be caught before the missing ends are.
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    // Each entity ten times the one before: 10^11 characters if expanded.
    std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity is defined by ten references to the previous letter. The first pass defines b
    // from a, then the step sets before to b and c to the next letter, until k is defined from j.
    for (char c = 'b', before = 'a'; c <= 'k'; before = c++)
        entities += std::string("<!ENTITY ") + c + " \"" + [&] {
            std::string ten;
            for (int i = 0; i < 10; ++i)
                ten += std::string("&") + before + ";";
            return ten;
        }() + "\">";
    entities += "]><plist><string>&k;</string></plist>";
    // Each case must fail for its own reason, so the message is searched for a fragment of it.
    // Several sit right at a limit: 9223372036854775808 is one more than the largest 64-bit
    // integer, and 30 February is refused although 2024 is a leap year.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // a part of the explanation
    } cases[] = {
        {"nothing", "", "XML mal form\xC3\xA9"},
        {"truncated", whole.substr(0, whole.size() / 2), "XML mal form\xC3\xA9"},
        {"nested without end", Document(deep), "256"},
        {"entities that multiply", entities, "XML mal form\xC3\xA9"},
        {"no plist root", "<dict/>", "racine"},
        {"two values", Document("<true/><false/>"), "une seule valeur"},
        {"no value", Document(""), "une seule valeur"},
        {"unknown element", Document("<dict><key>a</key><nombre>1</nombre></dict>"), "\xC2\xAB nombre \xC2\xBB"},
        {"key without value", Document("<dict><key>a</key></dict>"), "sans valeur"},
        {"value without key", Document("<dict><string>a</string></dict>"), "sans cl\xC3\xA9"},
        {"text in a dictionary", Document("<dict>texte<key>a</key><true/></dict>"), "texte"},
        {"element in a string", Document("<string>a<b/></string>"), "\xC2\xAB b \xC2\xBB"},
        {"letters in an integer", Document("<integer>12a</integer>"), "entier"},
        {"integer beyond 64 bits", Document("<integer>9223372036854775808</integer>"), "entier"},
        {"empty integer", Document("<integer/>"), "entier"},
        {"two signs", Document("<integer>+-1</integer>"), "entier"},
        {"decimal comma", Document("<real>1,5</real>"), "r\xC3\xA9" "el"},
        {"signed infinity twice", Document("<real>+-inf</real>"), "r\xC3\xA9" "el"},
        {"30 February", Document("<date>2024-02-30T00:00:00Z</date>"), "date"},
        {"hour 24", Document("<date>2024-02-01T24:00:00Z</date>"), "date"},
        {"no zone", Document("<date>2024-02-01T10:00:00</date>"), "date"},
        {"blank for T", Document("<date>2024-02-01 10:00:00Z</date>"), "date"},
        {"Base64 stranger", Document("<data>AAE*</data>"), "Base64"},
        {"Base64 padding inside", Document("<data>AA==AA==</data>"), "Base64"},
        {"true with text", Document("<true>1</true>"), "vide"},
    };
    for (const auto& c : cases) {
        PlistValue value = PlistValue::Text("avant");
        std::string error;
        EXPECT_FALSE(ParsePlistXml(c.bytes.data(), c.bytes.size(), value, &error)) << c.name;
        // The output value must keep its earlier content, even when the fault comes late in the
        // document.
        EXPECT_EQ(value, PlistValue::Text("avant")) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PlistXml, NestingStopsWhereTheReaderStops) {
    // The plist element and the outer array take two of the reader's 256 levels.
    const PlistValue deepest = NestedArrays(254);
    EXPECT_EQ(Read(Written(deepest)), deepest);

    std::string bytes = "unchanged";
    std::string error;
    // One level more is refused on writing, since the reader could not take the document back.
    EXPECT_FALSE(SerializePlistXml(NestedArrays(255), bytes, &error));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_NE(error.find("niveaux"), std::string::npos) << error;
}

TEST(PlistXml, ValuesTheFormCannotHoldAreRefused) {
    // The form has four-digit years. The date 253402300800 is the first second of year 10000, one
    // past the last date in the round-trip test. The smallest 64-bit count must be refused as
    // well, not wrapped into some valid date.
    const struct {
        const char* name;
        PlistValue value;
    } cases[] = {
        {"null", PlistValue()},
        {"null in an array", PlistValue::MakeArray({PlistValue::Integer(1), PlistValue()})},
        {"year 10000", PlistValue::Date(253402300800)},
        {"year -1", PlistValue::Date(-62198755200)},
        {"far past", PlistValue::Date(std::numeric_limits<std::int64_t>::min())},
    };
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(SerializePlistXml(c.value, bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(PlistXml, FilesAreReplacedWholeOrNotAtAll) {
    TempFolder folder;
    const std::string path = folder / "bar\xC3\xA8mes.plist";
    const PlistValue first = Dictionary({{"version", PlistValue::Integer(1)}});
    const PlistValue second = Dictionary({{"version", PlistValue::Integer(2)}, {"x", PlistValue::Boolean(false)}});

    std::string error;
    ASSERT_TRUE(platform::WritePlistFile(path, first, &error)) << error;
    // The second write goes over an existing file, and the value read back must be the second one
    // alone.
    ASSERT_TRUE(platform::WritePlistFile(path, second, &error)) << error;
    PlistValue read;
    ASSERT_TRUE(platform::ReadPlistFile(path, read, &error)) << error;
    EXPECT_EQ(read, second);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // A value that cannot be written leaves the file as it was.
    const std::string before = ReadFileText(path);
    // The refusal must come without touching the file, which is compared as text with its earlier
    // content.
    EXPECT_FALSE(platform::WritePlistFile(path, PlistValue(), &error));
    EXPECT_EQ(ReadFileText(path), before);

    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(platform::WritePlistFile(folder / "absent/f.plist", first, &error));
    EXPECT_NE(error.find("\xC3\xA9" "criture impossible"), std::string::npos) << error;
}

TEST(PlistXml, FilesThatDoNotReadSayWhy) {
    TempFolder folder;
    // The document stops after a key, with its dictionary and root still open.
    WriteFileText(folder / "tronque.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "absent.plist", "introuvable"},
        {folder.Path().string(), "lecture impossible"},
        {folder / "tronque.plist", "XML mal form\xC3\xA9"},
    };
    for (const auto& c : cases) {
        PlistValue value;
        std::string error;
        EXPECT_FALSE(platform::ReadPlistFile(c.path, value, &error)) << c.path;
        // The value was null before the call and must still be null after it.
        EXPECT_TRUE(value.IsNull()) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

}  // namespace
