/*
 * Checks a typed preference store kept in an INI file through QSettings: a value must come back
 * with its kind as well as its content, and each key must stay a separate entry. The fixture sends
 * the store to a file in a temporary folder, and tests of what was saved read it from a copy under
 * another name. The rest covers the file itself: its access rights, writes that fail, entries
 * written by others, and where it lies when no override is set.
 */
#include "platform/settings/PreferenceStore.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace {

using platform::NumberConversion;
using platform::PlistValue;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;

// The override belongs to the process and not to a store, so TearDown must undo it or it would go
// on pointing into this test's folder. mStore is built before SetUp runs and still follows the
// override, as it does when a test changes it midway.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetPreferencesFileOverride(File()); }
    void TearDown() override { platform::SetPreferencesFileOverride(""); }

    std::string File() const { return mFolder / "prefs.ini"; }

    // Reads back from a copy of the file, so that nothing can come from what the process kept.
    void UseCopyOfFile() {
        // copy_file throws if the target exists, so a test can call this only once. Values set
        // afterwards go to the copy.
        std::filesystem::copy_file(File(), mFolder / "copy.ini");
        platform::SetPreferencesFileOverride(mFolder / "copy.ini");
    }

    TempFolder mFolder;
    platform::PreferenceStore mStore;
};

// Nests a dictionary and arrays with the cases a careless encoding loses: an empty array, an empty
// text, empty data, a real with no fraction and a text that looks like a number. The inner keys
// are not set in alphabetical order.
PlistValue Nested() {
    PlistValue inner = PlistValue::MakeDictionary();
    inner.Set("zeta", PlistValue::Integer(1));
    inner.Set("alpha", PlistValue::MakeArray());
    inner.Set("mu", PlistValue::MakeArray({PlistValue::Text("")}));
    PlistValue dictionary = PlistValue::MakeDictionary();
    dictionary.Set("version", PlistValue::Integer(3));
    dictionary.Set("date", PlistValue::Date(1709208000));
    dictionary.Set("bareme", inner);
    dictionary.Set("list", PlistValue::MakeArray({PlistValue::Real(2.0), PlistValue::Boolean(false),
                                                  PlistValue::Data({}), PlistValue::Text("12")}));
    return dictionary;
}

PlistValue AllBytes() {
    PlistValue::Bytes bytes;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    return PlistValue::Data(bytes);
}

TEST_F(PreferenceStoreTest, EveryKindComesBackFromTheFileWithItsKind) {
    // Pairs that look alike once written as text are here on purpose: the integer 0 and false, the
    // text "true" and the boolean, the text "587" and a number. The escaped text begins with
    // @ByteArray, which QSettings itself uses to mark binary values, and adds quotes, separators,
    // line breaks and a backslash. Integers and dates go down to the smallest 64-bit value.
    const struct {
        const char* key;
        PlistValue value;
    } cases[] = {
        {"false", PlistValue::Boolean(false)},
        {"true", PlistValue::Boolean(true)},
        {"zero", PlistValue::Integer(0)},
        {"smallest", PlistValue::Integer(std::numeric_limits<std::int64_t>::min())},
        {"largest", PlistValue::Integer(std::numeric_limits<std::int64_t>::max())},
        {"whole real", PlistValue::Real(2.0)},
        {"real", PlistValue::Real(-1.100000023841858)},
        {"empty text", PlistValue::Text("")},
        {"number text", PlistValue::Text("587")},
        {"boolean text", PlistValue::Text("true")},
        {"escaped text", PlistValue::Text("@ByteArray(x), \"a\"; b\n\tc\\")},
        {"accents", PlistValue::Text("Société Générale — 10 €")},
        {"date", PlistValue::Date(1709164800)},
        {"date 1904", PlistValue::Date(-2082844800)},
        {"date year 10000", PlistValue::Date(253402300800)},
        {"earliest date", PlistValue::Date(std::numeric_limits<std::int64_t>::min())},
        {"empty data", PlistValue::Data({})},
        {"every byte", AllBytes()},
        {"empty array", PlistValue::MakeArray()},
        {"one-item array", PlistValue::MakeArray({PlistValue::Integer(7)})},
        {"empty dictionary", PlistValue::MakeDictionary()},
        {"nested", Nested()},
    };
    // All the values are written before the first is read, so an entry that spoils another one
    // would show as well.
    for (const auto& c : cases)
        EXPECT_TRUE(mStore.SetValue(c.key, c.value)) << c.key;

    UseCopyOfFile();
    for (const auto& c : cases) {
        EXPECT_TRUE(mStore.Has(c.key)) << c.key;
        EXPECT_EQ(mStore.GetValue(c.key), c.value) << c.key;
    }
}

TEST_F(PreferenceStoreTest, TypedSettersAndGettersAgree) {
    ASSERT_TRUE(mStore.SetBoolean("b", true));
    ASSERT_TRUE(mStore.SetInteger("i", -70000));
    ASSERT_TRUE(mStore.SetReal("r", 0.1));
    // 1.1 has no exact float, so the nearest one is stored, and it reads as 1.100000023841858 in a
    // double. It is compared with that value and not with 1.1.
    ASSERT_TRUE(mStore.SetFloat("f", 1.1f));
    ASSERT_TRUE(mStore.SetText("t", "QLR"));
    ASSERT_TRUE(mStore.SetDate("d", -86400));
    // The length is given because the first byte is zero; measured as a C string, the data would
    // be empty.
    ASSERT_TRUE(mStore.SetData("x", "\0\1\2", 3));
    UseCopyOfFile();

    EXPECT_EQ(mStore.GetBoolean("b"), true);
    std::int64_t integer = 0;
    EXPECT_EQ(mStore.GetInteger("i", integer), NumberConversion::Exact);
    EXPECT_EQ(integer, -70000);
    double real = 0;
    EXPECT_EQ(mStore.GetReal("r", real), NumberConversion::Exact);
    EXPECT_EQ(real, 0.1);
    EXPECT_EQ(mStore.GetReal("f", real), NumberConversion::Exact);
    EXPECT_EQ(real, 1.100000023841858) << "a float reads back widened";
    EXPECT_EQ(mStore.GetText("t"), "QLR");
    EXPECT_EQ(mStore.GetDate("d"), -86400);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(mStore.GetData("x"), (PlistValue::Bytes{0, 1, 2}));

    // Another kind is no answer.
    EXPECT_EQ(mStore.GetText("i"), std::nullopt);
    EXPECT_EQ(mStore.GetDate("i"), std::nullopt);
    EXPECT_EQ(mStore.GetBoolean("i"), std::nullopt);
    EXPECT_EQ(mStore.GetData("t"), std::nullopt);
    // A value of another kind and an absent key give the same answer, so a caller that must tell
    // them apart has to ask Has. The text "QLR" is not turned into a number.
    EXPECT_EQ(mStore.GetInteger("t", integer), NumberConversion::NotANumber);
    EXPECT_EQ(mStore.GetInteger("absent", integer), NumberConversion::NotANumber);
}

// The path is stored as a URL text and decoded on the way back. The folder name has the characters
// that matter: a bare # or ? would start a fragment or a query, and a bare % would read as an
// escape. They become %23, %3F and %25, a space becomes %20, and é becomes its two UTF-8 bytes,
// %C3%A9.
TEST_F(PreferenceStoreTest, FilePathsAreKeptAsFileUrls) {
    const std::string path = mFolder / "Mes comptes #1 100%?/Société.grp";
    ASSERT_TRUE(mStore.SetFilePath("QLRLastGroup:Path", path));
    const std::optional<std::string> url = mStore.GetText("QLRLastGroup:Path");
    ASSERT_TRUE(url);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(url->rfind("file:///", 0), 0u) << *url;
    EXPECT_NE(url->find("Mes%20comptes%20%231%20100%25%3F/Soci%C3%A9t%C3%A9.grp"), std::string::npos) << *url;
    EXPECT_EQ(mStore.GetFilePath("QLRLastGroup:Path"), path);

    // A bare path, a URL of another scheme and an empty text are all valid texts, but none is a
    // file URL, so no path is given.
    for (const char* text : {"/home/user/a.grp", "https://example.org/a.grp", ""}) {
        ASSERT_TRUE(mStore.SetText("other", text));
        EXPECT_EQ(mStore.GetFilePath("other"), std::nullopt) << text;
    }
}

// QSettings takes slashes as group separators and tidies doubled or leading ones, so unescaped
// keys could run together. "a%2Fb" is there because escaping the slash without also escaping the
// percent sign would make it equal to "a/b".
TEST_F(PreferenceStoreTest, EveryKeyIsItsOwnEntry) {
    const char* keys[] = {"a", "a/b", "a%2Fb", "/a", "a//b", "a\\b", "QLRSMTP:Port", "QLRMainWindow:Position:Top",
                          "General", "k é=[x] ;#,"};
    std::int64_t n = 0;
    for (const char* key : keys)
        ASSERT_TRUE(mStore.SetInteger(key, ++n)) << key;

    // QSettings' own removal of a key also takes everything in the group of that name. Here "a/b"
    // and "a//b" must survive the removal of "a".
    ASSERT_TRUE(mStore.Remove("a"));
    UseCopyOfFile();
    EXPECT_FALSE(mStore.Has("a"));
    // The count starts at 1 because "a", the first key, held 1 and is skipped; the next key,
    // "a/b", must then hold 2.
    n = 1;
    for (const char* key : keys) {
        if (std::string(key) == "a")
            continue;
        std::int64_t value = 0;
        EXPECT_EQ(mStore.GetInteger(key, value), NumberConversion::Exact) << key;
        EXPECT_EQ(value, ++n) << key;
    }
}

// All four operations refuse the empty key by their result, and reading it gives a null value.
TEST_F(PreferenceStoreTest, TheEmptyKeyIsNeverStored) {
    EXPECT_FALSE(mStore.SetInteger("", 1));
    EXPECT_FALSE(mStore.Has(""));
    EXPECT_TRUE(mStore.GetValue("").IsNull());
    EXPECT_FALSE(mStore.Remove(""));
}

TEST_F(PreferenceStoreTest, ANullValueRemovesTheKey) {
    ASSERT_TRUE(mStore.SetInteger("k", 1));
    EXPECT_TRUE(mStore.SetValue("k", PlistValue()));
    EXPECT_FALSE(mStore.Has("k"));
    EXPECT_TRUE(mStore.Remove("k")) << "removing what is absent still writes the store";
}

// Two saves are made, so the rights must also hold once an existing file is rewritten.
TEST_F(PreferenceStoreTest, TheFileIsTheOwnersOnly) {
    ASSERT_TRUE(mStore.SetText("QLRSMTP:Password", "secret"));
    ASSERT_TRUE(mStore.SetText("QLRSMTP:Login", "me"));
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Runs five starting rights against three kinds of save, 15 rounds in all. Remove acts on a key
// the file lacks and Sync has no change to save, yet both must still narrow the rights.
TEST_F(PreferenceStoreTest, AFileFoundWithWiderRightsBecomesTheOwnersOnlyAtTheNextSave) {
    const struct {
        const char* save;
        std::function<bool(platform::PreferenceStore&)> run;
    } saves[] = {
        {"SetText", [](platform::PreferenceStore& store) { return store.SetText("QLRSMTP:Password", "secret"); }},
        {"Remove", [](platform::PreferenceStore& store) { return store.Remove("QLRSMTP:Login"); }},
        {"Sync", [](platform::PreferenceStore& store) { return store.Sync(); }},
    };
    for (const mode_t rights : {0644u, 0666u, 0604u, 0640u, 0600u}) {
        for (const auto& save : saves) {
            // The rights appear in decimal in a failure message: 0644 shows as 420.
            SCOPED_TRACE(std::string(save.save) + " on a file of rights " + std::to_string(rights));
            WriteFileText(File(), "[General]\n");
            // chmod sets the rights exactly, whatever the umask or the previous round left on the
            // file.
            ASSERT_EQ(::chmod(File().c_str(), rights), 0);
            EXPECT_TRUE(save.run(mStore));
            struct stat info {};
            ASSERT_EQ(::stat(File().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
}

// A regular file stands where the folder should be, so the settings file can neither be created
// nor opened. Both the typed setter and the general one must pass the failure on.
TEST_F(PreferenceStoreTest, WritesThatCannotReachTheDiskReportFailure) {
    WriteFileText(mFolder / "plain", "a file, not a folder");
    platform::SetPreferencesFileOverride(mFolder / "plain/prefs.ini");
    EXPECT_FALSE(mStore.SetInteger("k", 1));
    EXPECT_FALSE(mStore.SetValue("k", PlistValue::Text("x")));
}

// An entry the store cannot decode is present but has no value: Has is true while GetValue is
// null. A caller must therefore not take Has as a promise that a value can be read.
TEST_F(PreferenceStoreTest, EntriesNotWrittenByUsReadAsNothingAndSurviveWrites) {
    const std::string foreign =
        "[General]\n"
        "plain=587\n"
        "broken=@ByteArray(\\xff\\xff)\n"
        "truncated=@ByteArray(\\x82\\x1)\n"
        "mapkey=@ByteArray(\\xa1\\x1\\x2)\n"
        "[Group]\n"
        "inner=1\n";
    WriteFileText(File(), foreign);

    for (const char* key : {"plain", "broken", "truncated", "mapkey"}) {
        EXPECT_TRUE(mStore.Has(key)) << key;
        EXPECT_TRUE(mStore.GetValue(key).IsNull()) << key;
        std::int64_t value = 5;
        EXPECT_EQ(mStore.GetInteger(key, value), NumberConversion::NotANumber) << key;
        // A failed conversion leaves the caller's variable alone, so a default set beforehand
        // survives.
        EXPECT_EQ(value, 5) << key;
    }

    // Saving a key of our own rewrites the file, which must carry over the foreign entries,
    // including the one in another group.
    ASSERT_TRUE(mStore.SetInteger("ours", 1));
    const std::string text = ReadFileText(File());
    EXPECT_NE(text.find("plain=587"), std::string::npos) << text;
    EXPECT_NE(text.find("inner=1"), std::string::npos) << text;
    EXPECT_TRUE(mStore.Has("broken"));
}

TEST_F(PreferenceStoreTest, WithoutOverrideTheStoreIsTheApplicationsIniFile) {
    // QSettings' folder for user files is pointed at the test's folder: the user's is never touched.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(mFolder / "config"));
    // The folder is redirected first, because setPath affects only the QSettings objects made
    // after it. The fixture's override is cleared next, so that the write below takes the default
    // location.
    platform::SetPreferencesFileOverride("");
    ASSERT_TRUE(mStore.SetInteger("k", 1));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "config/Quillora/Quillora.ini"));
    // The file of the fixture's override must not appear, which shows that the override was really
    // dropped.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
