/*
 * Pins down how CPPreferences stores typed values and reads them back. Setters return whether the
 * store took the value; getters return whether a fitting value was found, and those with a default
 * put it in the out value when the key is missing or holds another kind. The fixture points the
 * store at a file in a temporary folder and fixes the time zone before each test, then clears
 * both. Values the typed setters would not write are planted as PlistValue objects, and some
 * checks read the stored form directly to see past the conversions.
 */
#include "framework/foundation/settings/CPPreferences.h"

#include "framework/foundation/text/DateText.h"
#include "platform/locale/Calendar.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using platform::PlistValue;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

// Each test has a preferences file of its own, and Paris time unless it says otherwise.
class CPPreferencesTest : public ::testing::Test {
protected:
    // mPrefs is already constructed when this runs, so the tests count on the file being looked up
    // when a value is read or written, not when the object is made.
    void SetUp() override {
        platform::SetPreferencesFileOverride(mFolder / "prefs.ini");
        platform::SetTimeZoneOverride("Europe/Paris");
    }
    // This runs before the members are destroyed, so the store stops pointing into the folder
    // while the folder still exists, and the next test does not inherit a zone set here or in a
    // test body.
    void TearDown() override {
        platform::SetPreferencesFileOverride("");
        platform::SetTimeZoneOverride("");
    }

    // Puts a value of any kind under a key, as a hand-edited or older domain could hold it.
    void Plant(const char* key, const PlistValue& value) { ASSERT_TRUE(mPrefs.SetObject(P(key), value)) << key; }

    // Members are destroyed in reverse order, so being declared first makes the folder outlast
    // mPrefs.
    TempFolder mFolder;
    // The name given here does not set the values apart: EveryNameWorksOnTheOneDomain reads
    // through this object what an object of another name wrote.
    CPPreferences mPrefs{P("")};
};

// Converts a path and marks the test as failed, without stopping it, if that does not work.
// Nothing has to exist at the path: "/untouched" and "/elsewhere" serve as recognisable values to
// compare with.
CPFileSpec SpecOf(const std::string& path) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(path, spec)) << path;
    return spec;
}

TEST_F(CPPreferencesTest, AMissingKeyGivesEveryDefaultAndFalse) {
    const CPPString key = P("QLRSMTP:Port");
    EXPECT_FALSE(mPrefs.HasKey(key));

    // Each out value starts different from its default, here false against true, so a getter that
    // returned false without writing the default would be caught.
    bool flag = false;
    EXPECT_FALSE(mPrefs.GetBoolean(key, true, flag));
    EXPECT_TRUE(flag);
    std::int32_t port = 0;
    EXPECT_FALSE(mPrefs.GetLong(key, 25, port));
    EXPECT_EQ(port, 25);
    std::int16_t delay = 0;
    EXPECT_FALSE(mPrefs.GetShort(key, 7, delay));
    EXPECT_EQ(delay, 7);
    double number = 0;
    // GetFloat takes the out value before the default, the reverse of the other getters; with two
    // doubles the compiler would not notice a swap of a variable default.
    EXPECT_FALSE(mPrefs.GetFloat(key, number, 2.5));
    EXPECT_EQ(number, 2.5);
    Str255 text = {0};
    EXPECT_FALSE(mPrefs.GetString(key, P("défaut"), text));
    EXPECT_EQ(Bytes(text), "défaut");
    CPDate date = 0;
    EXPECT_FALSE(mPrefs.GetDate(key, 12345, date));
    EXPECT_EQ(date, 12345u);

    // GetFileSpec and GetData take no default. For a missing key they leave the spec and the
    // length as they were, so a caller has to look at the result before using either.
    const CPFileSpec untouched = SpecOf("/untouched");
    CPFileSpec spec = untouched;
    EXPECT_FALSE(mPrefs.GetFileSpec(key, spec));
    EXPECT_TRUE(EqualFileSpecs(spec, untouched));
    std::uint32_t length = 99;
    EXPECT_FALSE(mPrefs.GetData(key, text, sizeof text, &length));
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(mPrefs.GetHandle(key), nullptr);
    EXPECT_TRUE(mPrefs.GetObject(key).IsNull());
}

TEST_F(CPPreferencesTest, ValuesComeBackAsTheyWereSet) {
    EXPECT_TRUE(mPrefs.SetLong(P("QLRSMTP:Port"), 587));
    EXPECT_TRUE(mPrefs.SetBoolean(P("QLRWelcomeSound"), false));
    EXPECT_TRUE(mPrefs.SetShort(P("QLRMainWindow:Position:Top"), -12));
    EXPECT_TRUE(mPrefs.SetString(P("QLRSMTP:Server"), P("smtp.soci\x8e\x74\x8e.fr")));
    // Both numbers are read with GetFloat, but SetFloat narrows to single precision first. 1.1 has
    // no exact binary form, so the narrowing shows; a number such as 2.5 would look the same from
    // both setters.
    EXPECT_TRUE(mPrefs.SetFloat(P("QLRRatio"), 1.1));
    EXPECT_TRUE(mPrefs.SetDouble(P("QLRAmount"), 1.1));

    std::int32_t port = 0;
    EXPECT_TRUE(mPrefs.GetLong(P("QLRSMTP:Port"), 25, port));
    EXPECT_EQ(port, 587);
    bool sound = true;
    EXPECT_TRUE(mPrefs.GetBoolean(P("QLRWelcomeSound"), true, sound));
    EXPECT_FALSE(sound);
    std::int16_t top = 0;
    EXPECT_TRUE(mPrefs.GetShort(P("QLRMainWindow:Position:Top"), 10, top));
    EXPECT_EQ(top, -12);
    // Had the short been stored as its bare 16-bit pattern, -12 would read back here as 65524.
    std::int32_t wide = 0;
    EXPECT_TRUE(mPrefs.GetLong(P("QLRMainWindow:Position:Top"), 10, wide));
    EXPECT_EQ(wide, -12) << "a short is kept sign-extended";
    Str255 server = {0};
    EXPECT_TRUE(mPrefs.GetString(P("QLRSMTP:Server"), P(""), server));
    EXPECT_EQ(Bytes(server), "smtp.soci\x8e\x74\x8e.fr");
    double ratio = 0;
    EXPECT_TRUE(mPrefs.GetFloat(P("QLRRatio"), ratio, 0));
    EXPECT_EQ(ratio, 1.100000023841858) << "single precision, read back widened";
    double amount = 0;
    EXPECT_TRUE(mPrefs.GetFloat(P("QLRAmount"), amount, 0));
    EXPECT_EQ(amount, 1.1) << "double precision kept";

    // This reads past CPPreferences, straight from the store. The byte 0x8E, é in Mac Roman, has
    // to arrive there as the UTF-8 form of é, because other readers of the store see this text.
    EXPECT_EQ(platform::PreferenceStore().GetText("QLRSMTP:Server"), "smtp.société.fr") << "keys and texts are UTF-8";
}

TEST_F(CPPreferencesTest, RemovedKeysAreGone) {
    ASSERT_TRUE(mPrefs.SetLong(P("QLRSMTP:Port"), 587));
    // Seeing the key first shows that the later absence comes from RemoveKey and not from a value
    // that was not stored.
    EXPECT_TRUE(mPrefs.HasKey(P("QLRSMTP:Port")));
    EXPECT_TRUE(mPrefs.RemoveKey(P("QLRSMTP:Port")));
    EXPECT_FALSE(mPrefs.HasKey(P("QLRSMTP:Port")));
    std::int32_t port = 0;
    EXPECT_FALSE(mPrefs.GetLong(P("QLRSMTP:Port"), 25, port));
    EXPECT_EQ(port, 25);
}

TEST_F(CPPreferencesTest, EveryNameWorksOnTheOneDomain) {
    CPPreferences other(P("Autres"));
    ASSERT_TRUE(other.SetLong(P("QLRLeftSplitter:Position:H"), 240));
    std::int32_t position = 0;
    // The value is visible through the other object at once, with no call to save or reload in
    // between. Two parts of a program that pick the same key therefore overwrite each other,
    // whatever names they passed.
    EXPECT_TRUE(mPrefs.GetLong(P("QLRLeftSplitter:Position:H"), 220, position));
    EXPECT_EQ(position, 240);
}

TEST_F(CPPreferencesTest, BooleansAreIntegersAboveZero) {
    // The -3 tells this rule from a plain test for non-zero, which would make it true.
    const struct {
        std::int32_t stored;
        bool expected;
    } cases[] = {{0, false}, {-3, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mPrefs.SetLong(P("QLRCheckNewVersion:DoIt"), c.stored));
        // The out value and the default both start as the opposite of the expected answer, so
        // neither an untouched variable nor a fallback to the default can pass.
        bool value = !c.expected;
        EXPECT_TRUE(mPrefs.GetBoolean(P("QLRCheckNewVersion:DoIt"), !c.expected, value)) << c.stored;
        EXPECT_EQ(value, c.expected) << c.stored;
    }
}

TEST_F(CPPreferencesTest, InexactNumbersReturnFalseAndLeaveTheConvertedNumber) {
    // For numbers that do not fit exactly, false comes with the converted number and not with the
    // default 9. A caller therefore cannot take false to mean that the out value holds its
    // default.
    Plant("real", PlistValue::Real(2.5));
    Plant("negative real", PlistValue::Real(-2.5));
    Plant("big", PlistValue::Integer(70000));
    Plant("huge", PlistValue::Real(-1e12));
    Plant("fraction", PlistValue::Real(0.5));
    Plant("wide", PlistValue::Integer(9007199254740993));

    std::int32_t longValue = 0;
    EXPECT_FALSE(mPrefs.GetLong(P("real"), 9, longValue));
    EXPECT_EQ(longValue, 2);
    // Conversion cuts towards zero: -2.5 gives -2, where rounding down would give -3.
    EXPECT_FALSE(mPrefs.GetLong(P("negative real"), 9, longValue));
    EXPECT_EQ(longValue, -2);
    // Beyond the range the nearest limit is given. -1e12 becomes INT32_MIN here, and 70000 read as
    // a short below becomes 32767 instead of wrapping to 4464.
    EXPECT_FALSE(mPrefs.GetLong(P("huge"), 9, longValue));
    EXPECT_EQ(longValue, INT32_MIN);
    EXPECT_TRUE(mPrefs.GetLong(P("big"), 9, longValue));
    EXPECT_EQ(longValue, 70000);

    std::int16_t shortValue = 0;
    EXPECT_FALSE(mPrefs.GetShort(P("big"), 9, shortValue));
    EXPECT_EQ(shortValue, INT16_MAX);

    bool flag = true;
    // The number goes through an integer before the test for above zero, so 0.5 is cut to 0 and
    // reads as false although it is positive. The default of true is not used.
    EXPECT_FALSE(mPrefs.GetBoolean(P("fraction"), true, flag));
    EXPECT_FALSE(flag) << "0.5 reads as the integer 0";

    double real = 0;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. It comes back as
    // 2^53, and the result is false because the two differ.
    EXPECT_FALSE(mPrefs.GetFloat(P("wide"), real, 9));
    EXPECT_EQ(real, 9007199254740992.0);
    EXPECT_TRUE(mPrefs.GetFloat(P("big"), real, 9));
    EXPECT_EQ(real, 70000.0);
}

TEST_F(CPPreferencesTest, ValuesOfAnotherKindLeaveTheDefault) {
    Plant("text", PlistValue::Text("587"));
    Plant("number", PlistValue::Integer(587));

    // The text "587" is not parsed as a number. Unlike an inexact number, a value of another kind
    // counts as missing, so the default 25 is given.
    std::int32_t longValue = 0;
    EXPECT_FALSE(mPrefs.GetLong(P("text"), 25, longValue));
    EXPECT_EQ(longValue, 25);
    bool flag = true;
    EXPECT_FALSE(mPrefs.GetBoolean(P("text"), true, flag));
    EXPECT_TRUE(flag);
    double real = 0;
    EXPECT_FALSE(mPrefs.GetFloat(P("text"), real, 1.5));
    EXPECT_EQ(real, 1.5);
    Str255 text = {0};
    EXPECT_FALSE(mPrefs.GetString(P("number"), P("d"), text));
    EXPECT_EQ(Bytes(text), "d");
    CPDate date = 0;
    EXPECT_FALSE(mPrefs.GetDate(P("number"), 7, date));
    EXPECT_EQ(date, 7u);
    std::uint8_t buffer[4] = {0};
    EXPECT_FALSE(mPrefs.GetData(P("text"), buffer, 4, nullptr));
    EXPECT_EQ(mPrefs.GetHandle(P("number")), nullptr);
    CPFileSpec spec = SpecOf("/untouched");
    // A value that is no file location leaves the spec alone. This differs from a stored location
    // whose file is gone, where the spec is written although the result is also false.
    EXPECT_FALSE(mPrefs.GetFileSpec(P("text"), spec));
    EXPECT_EQ(FileSpecToPath(spec), "/untouched");
}

TEST_F(CPPreferencesTest, TextsFollowTheBridge) {
    Plant("long", PlistValue::Text(std::string(300, 'a')));
    Plant("foreign", PlistValue::Text("日本"));
    Plant("empty", PlistValue::Text(""));

    Str255 text = {0};
    // A text that is too long is cut and still counts as found. 300 characters come back as 254,
    // one fewer than the 255 a Str255 has room for.
    EXPECT_TRUE(mPrefs.GetString(P("long"), P(""), text));
    EXPECT_EQ(Bytes(text), std::string(254, 'a'));
    // These characters have no place in the Mac Roman set, so the whole text is given up for the
    // default instead of being converted in part.
    EXPECT_FALSE(mPrefs.GetString(P("foreign"), P("d"), text));
    EXPECT_EQ(Bytes(text), "d");
    // An empty text that was stored is a value of its own and must not be replaced by the default.
    EXPECT_TRUE(mPrefs.GetString(P("empty"), P("d"), text));
    EXPECT_EQ(Bytes(text), "");

    // The default may be the out buffer itself.
    Str255 same;
    P("same").CopyTo(same);
    // The default and the out buffer share memory here. A getter that emptied its out buffer
    // before copying the default would lose the text.
    EXPECT_FALSE(mPrefs.GetString(P("absent"), same, same));
    EXPECT_EQ(Bytes(same), "same");
}

TEST_F(CPPreferencesTest, DatesAreKeptAsMidnightGmtOfTheirDayAndReadAtNoon) {
    // Times close to midnight are where the local day and the GMT day part. 0:30 on 29 February
    // 2024 in Paris is 23:30 GMT on the 28th, yet the 29th has to be stored.
    const struct {
        int year, month, day, hour, minute;
    } moments[] = {
        {2024, 2, 29, 0, 30},  {2024, 2, 29, 23, 30}, {2024, 3, 1, 0, 30}, {2024, 7, 1, 0, 5},
        {1904, 1, 2, 12, 0},   {2040, 1, 1, 23, 59},
    };
    // Auckland runs ahead of GMT and Los Angeles behind it, so a shift of the day in either
    // direction would show.
    for (const char* zone : {"Europe/Paris", "Pacific/Auckland", "America/Los_Angeles"}) {
        platform::SetTimeZoneOverride(zone);
        for (const auto& m : moments) {
            // The zone has to be set before this, since LocalInstant reads the fields as local
            // time.
            const CPDate date = DateToCPDate(platform::LocalInstant(m.year, m.month, m.day, m.hour, m.minute, 0));
            ASSERT_TRUE(mPrefs.SetDate(P("QLRCheckNewVersion:LastDate"), date)) << zone;

            using namespace std::chrono;
            // The expected midnight is worked out with chrono from the calendar day alone, with no
            // time zone, so it does not depend on the conversion being tested.
            const sys_days day{year{m.year} / m.month / m.day};
            EXPECT_EQ(mPrefs.GetObject(P("QLRCheckNewVersion:LastDate")),
                      PlistValue::Date(duration_cast<seconds>(day.time_since_epoch()).count()))
                << zone << " " << m.year << "-" << m.month << "-" << m.day;

            CPDate back = 0;
            EXPECT_TRUE(mPrefs.GetDate(P("QLRCheckNewVersion:LastDate"), GetCurrentCPDate(), back));
            // The hour that was set is not kept: 0:30 and 23:30 on 29 February both come back as
            // the one date MakeCPDate builds for that day. MakeCPDate takes the day first, then
            // the month and the year.
            EXPECT_EQ(back, MakeCPDate(m.day, m.month, m.year)) << zone << " " << m.year << "-" << m.month << "-" << m.day;
        }
    }
}

TEST_F(CPPreferencesTest, AFileSpecIsFoundOnlyWhileAFileLiesThere) {
    const std::string path = mFolder / "Société 2024.grp";
    WriteFileText(path, "group");
    const CPFileSpec stored = SpecOf(path);
    ASSERT_TRUE(mPrefs.SetFileSpec(P("QLRLastGroup:Path"), stored));

    CPFileSpec spec;
    EXPECT_TRUE(mPrefs.GetFileSpec(P("QLRLastGroup:Path"), spec));
    EXPECT_TRUE(EqualFileSpecs(spec, stored));

    std::filesystem::remove(path);
    // The spec is pointed elsewhere first, so finding the stored location in it afterwards proves
    // that GetFileSpec wrote it despite returning false.
    spec = SpecOf("/elsewhere");
    EXPECT_FALSE(mPrefs.GetFileSpec(P("QLRLastGroup:Path"), spec));
    EXPECT_TRUE(EqualFileSpecs(spec, stored)) << "the location is still given";

    // A folder now bears the file's old name, so a check that something merely exists at the path
    // would wrongly succeed.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(mPrefs.GetFileSpec(P("QLRLastGroup:Path"), spec)) << "a folder is no file";
}

TEST_F(CPPreferencesTest, DataIsCopiedWithinTheCapacity) {
    const std::uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(mPrefs.SetData(P("data"), bytes, sizeof bytes));

    std::uint8_t buffer[20] = {0};
    std::uint32_t length = 0;
    // The buffer takes 4 of the 10 stored bytes. The result is still true and the length is the
    // number copied, so neither tells the caller that more was stored.
    EXPECT_TRUE(mPrefs.GetData(P("data"), buffer, 4, &length));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::memcmp(buffer, bytes, 4), 0);
    EXPECT_EQ(buffer[4], 0) << "nothing beyond the capacity";

    EXPECT_TRUE(mPrefs.GetData(P("data"), buffer, sizeof buffer, &length));
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::memcmp(buffer, bytes, 10), 0);
    EXPECT_TRUE(mPrefs.GetData(P("data"), buffer, sizeof buffer, nullptr));

    // A null pointer with a length of 3 is refused before anything is stored, so the key does not
    // come into being.
    EXPECT_FALSE(mPrefs.SetData(P("null"), nullptr, 3));
    EXPECT_FALSE(mPrefs.HasKey(P("null")));
}

TEST_F(CPPreferencesTest, HandlesCarryTheirBytesBothWays) {
    std::int16_t error = 0;
    Handle block = platform::NewHandleClear(3, error);
    std::memcpy(platform::HandleData(block), "abc", 3);
    ASSERT_TRUE(mPrefs.SetHandle(P("handle"), block));
    // The block is disposed before the value is read back, so the bytes below can only come from a
    // copy made by SetHandle. The caller keeps ownership of the block it passed.
    platform::DisposeHandle(block);

    Handle back = mPrefs.GetHandle(P("handle"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(back)), platform::GetHandleSize(back)),
              "abc");
    // GetHandle gives a new block, which the caller has to dispose of.
    platform::DisposeHandle(back);

    Handle empty = platform::NewHandleClear(0, error);
    ASSERT_TRUE(mPrefs.SetHandle(P("empty"), empty));
    platform::DisposeHandle(empty);
    // A null handle stands for no value, so a stored value of no bytes has to come back as a real
    // handle of size 0. Callers can then tell the two apart.
    Handle emptyBack = mPrefs.GetHandle(P("empty"));
    ASSERT_NE(emptyBack, nullptr) << "an empty value is still a value";
    EXPECT_EQ(platform::GetHandleSize(emptyBack), 0u);
    platform::DisposeHandle(emptyBack);

    EXPECT_FALSE(mPrefs.SetHandle(P("none"), nullptr));
    EXPECT_FALSE(mPrefs.HasKey(P("none")));
}

TEST_F(CPPreferencesTest, ObjectsAreStoredUnchangedAndNullRemoves) {
    PlistValue scales = PlistValue::MakeDictionary();
    scales.Set("version", PlistValue::Integer(3));
    scales.Set("bareme", PlistValue::MakeArray({PlistValue::Real(0.5), PlistValue::Text("Y")}));
    ASSERT_TRUE(mPrefs.SetObject(P("QLRScales"), scales));
    EXPECT_EQ(mPrefs.GetObject(P("QLRScales")), scales);

    // Setting a null object counts as a success although it stores nothing: the key is removed,
    // just as RemoveKey would do.
    EXPECT_TRUE(mPrefs.SetObject(P("QLRScales"), PlistValue()));
    EXPECT_FALSE(mPrefs.HasKey(P("QLRScales")));
}

TEST_F(CPPreferencesTest, SettersReportAStoreThatCannotBeWritten) {
    // A regular file stands where the path needs a folder, so the preferences file cannot be
    // created below it. This holds whatever permissions the tests run with.
    WriteFileText(mFolder / "plain", "a file, not a folder");
    platform::SetPreferencesFileOverride(mFolder / "plain/prefs.ini");
    const CPPString key = P("QLRSMTP:Port");
    std::uint8_t byte = 1;
    std::int16_t error = 0;
    Handle block = platform::NewHandleClear(1, error);
    // The setters are wrapped so that one loop can run them all against the same store. A failure
    // is reported by position from 0: setter 4 is SetString and setter 8 is SetHandle.
    const std::function<bool()> setters[] = {
        [&] { return mPrefs.SetBoolean(key, true); },
        [&] { return mPrefs.SetLong(key, 1); },
        [&] { return mPrefs.SetShort(key, 1); },
        [&] { return mPrefs.SetFloat(key, 1); },
        [&] { return mPrefs.SetString(key, P("x")); },
        [&] { return mPrefs.SetDate(key, MakeCPDate(1, 1, 2024)); },
        [&] { return mPrefs.SetFileSpec(key, SpecOf("/tmp/x")); },
        [&] { return mPrefs.SetData(key, &byte, 1); },
        [&] { return mPrefs.SetHandle(key, block); },
        [&] { return mPrefs.SetObject(key, PlistValue::Integer(1)); },
    };
    int index = 0;
    for (const auto& set : setters)
        EXPECT_FALSE(set()) << "setter " << index++;
    // SetHandle does not take the block over when it fails either, so it is still the test's to
    // dispose of.
    platform::DisposeHandle(block);
}

}  // namespace
