/*
 * Exercises CPPropertyList, a tree of dictionary and array nodes that callers reach through plain
 * pointers, with keys and texts as Pascal strings. Most tests work on the fixture's list and root:
 * they set or append values, read them back with the typed getters and compare whole branches as
 * one PlistValue. A getter that cannot convert a value returns false and leaves the out value
 * alone. Array positions count from 1, and a null node is accepted and acts as an empty one. The
 * last test loads trees from property list files.
 */
#include "framework/foundation/settings/CPPropertyList.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "tests/framework/foundation/settings/PropertyListTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using platform::PlistValue;
using testing_pstring::Bytes;
using testing_pstring::P;

using testing_files::Spec;

namespace {

using testing_plist::Dictionary;
using testing_plist::kMay19Noon;
using testing_plist::PropertyListTest;

// ---- The tree ----------------------------------------------------------------------------------

TEST_F(PropertyListTest, TypedValuesComeBackUnderTheirKeys) {
    // The byte 0x8E is é in Mac Roman. The tree keeps texts in UTF-8, so the same letter is C3 A9
    // in the value compared below, and GetString turns it back.
    list.SetString(root, P("nom"), P("Caf\x8E"));
    list.SetShort(root, P("court"), -12);
    list.SetLong(root, P("long"), 70000);
    list.SetDouble(root, P("montant"), 1234.5678);
    list.SetBoolean(root, P("actif"), true);
    list.SetDate(root, P("jour"), MakeCPDate(19, 5, 2024));
    // Comparing the whole tree shows the kind each setter stores: the short and the long both
    // become integers, and the date is kept as noon of its day, where CPPreferences keeps midnight
    // GMT.
    EXPECT_EQ(root->ToValue(), Dictionary({{"nom", PlistValue::Text("Caf\xC3\xA9")},
                                           {"court", PlistValue::Integer(-12)},
                                           {"long", PlistValue::Integer(70000)},
                                           {"montant", PlistValue::Real(1234.5678)},
                                           {"actif", PlistValue::Boolean(true)},
                                           {"jour", PlistValue::Date(kMay19Noon)}}));

    Str255 text;
    std::int16_t shortValue = 0;
    std::int32_t longValue = 0;
    double number = 0;
    bool flag = false;
    CPDate date = 0;
    EXPECT_TRUE(list.GetString(root, P("nom"), text));
    EXPECT_EQ(Bytes(text), "Caf\x8E");
    EXPECT_TRUE(list.GetShort(root, P("court"), shortValue));
    EXPECT_EQ(shortValue, -12);
    EXPECT_TRUE(list.GetLong(root, P("long"), longValue));
    EXPECT_EQ(longValue, 70000);
    EXPECT_TRUE(list.GetDouble(root, P("montant"), number));
    EXPECT_EQ(number, 1234.5678);
    EXPECT_TRUE(list.GetBoolean(root, P("actif"), flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(list.GetDate(root, P("jour"), date));
    EXPECT_EQ(date, MakeCPDate(19, 5, 2024));

    // Setting a key again replaces its value in place.
    list.SetLong(root, P("nom"), 5);
    // "nom" was the first key set and is still at the front after its text was replaced by a
    // number, so replacing may change the kind of a value but not its place.
    EXPECT_EQ(root->ToValue().AsDictionary()->front(), (std::pair<std::string, PlistValue>{"nom", PlistValue::Integer(5)}));
    list.RemoveKey(root, P("nom"));
    EXPECT_FALSE(list.HasKey(root, P("nom")));
    EXPECT_TRUE(list.HasKey(root, P("court")));
}

TEST_F(PropertyListTest, GettersConvertOnlyWhatFitsAndOtherwiseLeaveTheOutValue) {
    list.SetObject(root, P("texte"), PlistValue::Text("Caf\xC3\xA9"));
    list.SetObject(root, P("japonais"), PlistValue::Text("\xE6\x97\xA5\xE6\x9C\xAC"));
    list.SetObject(root, P("oui"), PlistValue::Text("oui"));
    list.SetLong(root, P("grand"), 70000);
    list.SetShort(root, P("petit"), -5);
    list.SetDouble(root, P("reel"), -2.9);
    list.SetDouble(root, P("nan"), std::nan(""));
    list.SetBoolean(root, P("vrai"), true);
    list.SetDate(root, P("jour"), MakeCPDate(19, 5, 2024));
    list.SetObject(root, P("ancien"), PlistValue::Date(-4000000000));  // 1843
    list.AddDictionary(root, P("dict"), 4);

    // One text goes through four failures, namely characters outside Mac Roman, a date, a
    // dictionary and a missing key. It must still read "avant" after the last, so none of them may
    // clear the buffer first.
    CPPString text = P("avant");
    EXPECT_FALSE(list.GetString(root, P("japonais"), text));
    EXPECT_FALSE(list.GetString(root, P("jour"), text));
    EXPECT_FALSE(list.GetString(root, P("dict"), text));
    EXPECT_FALSE(list.GetString(root, P("absent"), text));
    EXPECT_EQ(Bytes(text), "avant");
    // Numbers and booleans do turn into text here, whereas CPPreferences treats a number read as
    // text as a value of another kind.
    EXPECT_TRUE(list.GetString(root, P("grand"), text));
    EXPECT_EQ(Bytes(text), "70000");
    EXPECT_TRUE(list.GetString(root, P("vrai"), text));
    EXPECT_EQ(Bytes(text), "1");

    std::int16_t shortValue = 99;
    // 70000 is above 32767, so the read fails and 99 stays. CPPreferences would write the limit
    // 32767 in the same case, so the two classes are not interchangeable.
    EXPECT_FALSE(list.GetShort(root, P("grand"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("texte"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("dict"), shortValue));
    EXPECT_FALSE(list.GetShort(root, P("nan"), shortValue));
    EXPECT_EQ(shortValue, 99);
    // Losing a fraction is no failure here: -2.9 is cut towards zero to -2 and the result is true.
    // Only the range decides between this and the 70000 above.
    EXPECT_TRUE(list.GetShort(root, P("reel"), shortValue));
    EXPECT_EQ(shortValue, -2);
    std::int32_t longValue = 0;
    EXPECT_TRUE(list.GetLong(root, P("grand"), longValue));
    EXPECT_EQ(longValue, 70000);

    double number = 99;
    EXPECT_FALSE(list.GetDouble(root, P("texte"), number));
    EXPECT_EQ(number, 99);
    EXPECT_TRUE(list.GetDouble(root, P("petit"), number));
    EXPECT_EQ(number, -5);

    bool flag = false;
    // Under a key, the text "oui" reads as true. Entries of an array follow a narrower rule, shown
    // in ArrayEntriesReadByIndex.
    EXPECT_TRUE(list.GetBoolean(root, P("oui"), flag));
    EXPECT_TRUE(flag);
    // The flag is true from the check before, so finding false shows that it was written. A text
    // that does not mean yes counts as a readable false, not as a failure.
    EXPECT_TRUE(list.GetBoolean(root, P("texte"), flag));
    EXPECT_FALSE(flag);
    // -5 reads as true, while CPPreferences takes numbers below zero as false.
    EXPECT_TRUE(list.GetBoolean(root, P("petit"), flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_FALSE(list.GetBoolean(root, P("jour"), flag));
    EXPECT_FALSE(flag);

    CPDate date = 7;
    EXPECT_FALSE(list.GetDate(root, P("texte"), date));
    // The date from 1843 is refused instead of being wrapped into some later CPDate.
    EXPECT_FALSE(list.GetDate(root, P("ancien"), date));
    EXPECT_EQ(date, 7u);

    // Asking for a node of the wrong kind gives null, not a pointer to a node that is something
    // else: a text is no dictionary, and a dictionary is no array.
    EXPECT_EQ(list.GetDictionary(root, P("texte")), nullptr);
    EXPECT_EQ(list.GetArray(root, P("dict")), nullptr);
    EXPECT_NE(list.GetDictionary(root, P("dict")), nullptr);
}

TEST_F(PropertyListTest, DatesKeepTheirDayAtNoonInEveryTimeZone) {
    // The zones reach from 14 hours ahead of GMT to 11 behind, with a half-hour offset among them.
    // Noon on 29 February at Kiritimati is 22:00 GMT on the 28th, so taking the day from GMT would
    // give the wrong one.
    for (const char* zone : {"Europe/Paris", "Pacific/Kiritimati", "Pacific/Pago_Pago", "America/St_Johns", "UTC"}) {
        platform::SetTimeZoneOverride(zone);
        const CPDate leapDay = MakeCPDate(29, 2, 2024);
        list.SetDate(root, P("jour"), leapDay);
        // Also a date given at another hour of that day is kept at noon.
        list.SetDate(root, P("soir"), leapDay + 6 * 3600);
        // "soir" was set from 18:00, six hours past noon, and must come back equal to "jour".
        for (const char* key : {"jour", "soir"}) {
            CPDate date = 0;
            ASSERT_TRUE(list.GetDate(root, P(key), date)) << zone;
            EXPECT_EQ(date, leapDay) << zone << " " << key;
            EXPECT_EQ(GetCPDateDay(date), 29) << zone;
            EXPECT_EQ(GetCPDateMonth(date), 2) << zone;
            Str255 time;
            DateToTimePString(date, time);
            EXPECT_EQ(Bytes(time), "12:00:00") << zone;
        }
    }
}

TEST_F(PropertyListTest, NodesStayPutWhileTheirParentGrows) {
    CPPlistDictionary* first = list.AddDictionary(root, P("premier"), 0);
    // The last argument does not limit the size: this array is given 2 and ends up with 200
    // entries.
    CPPlistArray* lines = list.AddArray(root, P("lignes"), 2);
    std::vector<CPPlistDictionary*> rows;
    // Enough entries are added to make a growing container move its storage. Pointers handed out
    // before that must still lead to their nodes, since callers hold on to them while they fill
    // the tree.
    for (int i = 0; i < 200; ++i) {
        list.AddDictionary(root, P("d" + std::to_string(i)), 0);
        rows.push_back(list.AddDictionaryToArray(lines, 1));
    }
    // Writing through the oldest pointers, and then reading by key and by position, shows that
    // they are still the nodes in the tree and not stale copies.
    list.SetShort(first, P("n"), 1);
    list.SetShort(rows.front(), P("n"), 2);
    std::int16_t n = 0;
    EXPECT_EQ(list.GetDictionary(root, P("premier")), first);
    EXPECT_TRUE(list.GetShort(list.GetDictionary(root, P("premier")), P("n"), n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(list.GetDictionaryAt(lines, 1), rows.front());
    EXPECT_TRUE(list.GetShort(list.GetDictionaryAt(lines, 1), P("n"), n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list.GetCount(lines), 200);

    // A node made apart joins the tree; replacing an entry frees its node.
    auto made = list.NewDictionary(2);
    list.SetLong(made.get(), P("x"), 3);
    // The move hands the node over to the tree, so made must not be used afterwards. The pointer
    // first is no longer valid from here on, because its node has just been replaced.
    list.SetDictionary(root, P("premier"), std::move(made));
    // "n" was set in the old dictionary. Its absence shows that the new node took the place of the
    // old one and was not merged into it.
    EXPECT_FALSE(list.HasKey(list.GetDictionary(root, P("premier")), P("n")));
    list.SetString(root, P("premier"), P("texte"));
    EXPECT_EQ(list.GetDictionary(root, P("premier")), nullptr);
}

TEST_F(PropertyListTest, ObjectsBecomeNodesAndNodesBecomeOneValue) {
    const PlistValue object = Dictionary({{"bareme", Dictionary({{"T1", PlistValue::Real(0.5)}})},
                                          {"liste", PlistValue::MakeArray({PlistValue::Integer(1), PlistValue::MakeArray()})}});
    list.SetObject(root, P("objet"), object);
    // The object was given as a single value, yet its inner dictionary and array can be fetched
    // and changed as nodes of their own.
    CPPlistDictionary* stored = list.GetDictionary(root, P("objet"));
    double rate = 0;
    EXPECT_TRUE(list.GetDouble(list.GetDictionary(stored, P("bareme")), P("T1"), rate));
    EXPECT_EQ(rate, 0.5);
    CPPlistArray* items = list.GetArray(stored, P("liste"));
    EXPECT_EQ(list.GetCount(items), 2);
    EXPECT_NE(list.GetArrayAt(items, 2), nullptr);
    // The array receives a copy of the object that contains it. As object is a separate value and
    // not the node stored under "objet", the tree does not come to contain itself.
    list.AppendObject(items, object);
    EXPECT_NE(list.GetDictionaryAt(items, 3), nullptr);

    // A null object leaves no entry behind, in keeping with CPPreferences, where setting one
    // removes the key.
    list.SetObject(root, P("rien"), PlistValue());
    EXPECT_FALSE(list.HasKey(root, P("rien")));
    // The entry appended through items shows up in the value read from the top, so the nodes are
    // the tree itself and not copies of it.
    EXPECT_EQ(Stored("objet"), Dictionary({{"bareme", Dictionary({{"T1", PlistValue::Real(0.5)}})},
                                           {"liste", PlistValue::MakeArray({PlistValue::Integer(1), PlistValue::MakeArray(),
                                                                            object})}}));
}

TEST_F(PropertyListTest, KeysComeInTheDictionarysOrderIntoAnEmptiedArray) {
    CPArray_T<Str255> keys;
    Str255 old;
    P("ancienne").CopyTo(old);
    // The array starts with a leftover name. GetKeys has to empty it even when the dictionary has
    // no keys to put in.
    keys.AddItem(old);

    list.GetKeys(list.AddDictionary(root, P("vide"), 0), keys);
    EXPECT_EQ(keys.GetCount(), 0u);

    CPPlistDictionary* dict = list.AddDictionary(root, P("d"), 0);
    list.SetLong(dict, P("b"), 1);
    list.SetLong(dict, P("a"), 2);
    list.SetLong(dict, P("Caf\x8E"), 3);
    list.SetObject(dict, P("x"), PlistValue::Integer(4));
    // Setting "b" a second time must neither list it twice nor move it behind "x".
    list.SetLong(dict, P("b"), 5);
    list.GetKeys(dict, keys);
    std::vector<std::string> names;
    // CPArray_T counts its items from 1, so the loop includes the count itself.
    for (std::uint32_t i = 1; i <= keys.GetCount(); ++i) {
        Str255 key;
        keys.GetItem(i, key);
        names.push_back(Bytes(key));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "Caf\x8E", "x"}));
}

TEST_F(PropertyListTest, NoNodeIsAnEmptyNode) {
    list.SetString(nullptr, P("a"), P("b"));
    // The adders give null for a null parent, and that null can be passed on to the next call. A
    // chain of calls on a branch that does not exist therefore ends quietly without a check at
    // each step.
    EXPECT_EQ(list.AddDictionary(nullptr, P("a"), 1), nullptr);
    EXPECT_EQ(list.AddArray(nullptr, P("a"), 1), nullptr);
    EXPECT_EQ(list.AddDictionaryToArray(nullptr, 1), nullptr);
    EXPECT_EQ(list.GetCount(nullptr), 0);
    EXPECT_FALSE(list.HasKey(nullptr, P("a")));
    Str255 text;
    EXPECT_FALSE(list.GetString(nullptr, P("a"), text));
    EXPECT_FALSE(list.GetStringAt(nullptr, 1, text));
    CPPropertyList empty;
    // A new list has no root until one is made or read, so its root falls under the same rule for
    // null nodes.
    EXPECT_EQ(empty.GetRoot(), nullptr);
}

TEST_F(PropertyListTest, ArrayEntriesReadByIndex) {
    CPPlistArray* array = list.AddArray(root, P("a"), 0);
    for (const char* text : {"Y", "y", "N", "Oui", "1"})
        list.AppendString(array, P(text));
    list.AppendBoolean(array, true);
    list.AppendDouble(array, 2.5);
    list.AppendShort(array, -7);
    list.AppendLong(array, 100000);
    list.AppendDate(array, MakeCPDate(29, 2, 2024));
    // The positions used below depend on this count, so the test stops here if an append went
    // missing.
    ASSERT_EQ(list.GetCount(array), 10);

    // The first five entries are texts: Y and y are true, while N, Oui and 1 are false. The sixth
    // is a real boolean. Each read succeeds, so a false from the text "Oui" is a value and not an
    // error.
    const bool expected[] = {true, true, false, false, false, true};
    for (int i = 1; i <= 6; ++i) {
        bool value = !expected[i - 1];
        EXPECT_TRUE(list.GetBooleanAt(array, i, value)) << i;
        EXPECT_EQ(value, expected[i - 1]) << i;
    }

    // The stored number, not a reading of "Y".
    double number = 0;
    EXPECT_TRUE(list.GetDoubleAt(array, 7, number));
    EXPECT_EQ(number, 2.5);
    number = 9;
    EXPECT_FALSE(list.GetDoubleAt(array, 1, number));
    EXPECT_EQ(number, 9);

    // GetLongAt writes a 64-bit number, where GetLong under a key writes a 32-bit one. The
    // fraction is dropped in both, so 2.5 gives 2.
    std::int64_t wide = 0;
    EXPECT_TRUE(list.GetLongAt(array, 7, wide));
    EXPECT_EQ(wide, 2);
    std::int16_t shortValue = 0;
    EXPECT_TRUE(list.GetShortAt(array, 8, shortValue));
    EXPECT_EQ(shortValue, -7);
    // 100000 does not fit a short, so the entry that was stored as a long is refused here.
    EXPECT_FALSE(list.GetShortAt(array, 9, shortValue));
    Str255 text;
    EXPECT_TRUE(list.GetStringAt(array, 4, text));
    EXPECT_EQ(Bytes(text), "Oui");
    CPDate date = 0;
    EXPECT_TRUE(list.GetDateAt(array, 10, date));
    EXPECT_EQ(date, MakeCPDate(29, 2, 2024));
    EXPECT_FALSE(list.GetDateAt(array, 1, date));

    // Outside 1 to the count nothing is read.
    bool flag = false;
    EXPECT_FALSE(list.GetBooleanAt(array, 0, flag));
    EXPECT_FALSE(list.GetBooleanAt(array, 11, flag));
    EXPECT_EQ(list.GetDictionaryAt(array, 11), nullptr);

    // Later entries move down by one, so the old second entry "y" is now at 1. Removing at 99,
    // past the end, changes nothing, which leaves 9 of the 10. Code that removes while it counts
    // upwards would skip entries.
    list.RemoveAt(array, 1);
    list.RemoveAt(array, 99);
    EXPECT_EQ(list.GetCount(array), 9);
    EXPECT_TRUE(list.GetStringAt(array, 1, text));
    EXPECT_EQ(Bytes(text), "y");
}

TEST_F(PropertyListTest, ReadFileGivesTheRootOfAPropertyListFile) {
    testing_files::TempFolder folder;
    const std::string path = folder / "bar\xC3\xA8mes.plist";
    // The literal is split before the last e of "élevée" because e is a hexadecimal digit and
    // would otherwise be taken into the escape before it.
    testing_files::WriteFileText(path,
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<plist version=\"1.0\"><dict>\n"
                                 "<key>version</key><integer>12</integer>\n"
                                 "<key>date</key><date>2024-01-01T11:00:00Z</date>\n"
                                 "<key>bareme</key><dict><key>Tranche 1</key><real>0.5</real>"
                                 "<key>Tranche \xC3\xA9lev\xC3\xA9" "e</key><real>1.25</real></dict>\n"
                                 "</dict></plist>\n");
    CPPropertyList read;
    CPPlistDictionary* top = read.ReadFile(Spec(path));
    ASSERT_NE(top, nullptr);
    // ReadFile both returns the top dictionary and makes it the root of the list.
    EXPECT_EQ(read.GetRoot(), top);
    std::int16_t version = 0;
    EXPECT_TRUE(read.GetShort(top, P("version"), version));
    EXPECT_EQ(version, 12);
    CPDate date = 0;
    EXPECT_TRUE(read.GetDate(top, P("date"), date));
    EXPECT_EQ(date, MakeCPDate(1, 1, 2024));
    CPPlistDictionary* scale = read.GetDictionary(top, P("bareme"));
    CPArray_T<Str255> keys;
    read.GetKeys(scale, keys);
    ASSERT_EQ(keys.GetCount(), 2u);
    Str255 key;
    // Keys come in the order of the file, so the second one is the name with accents, now in Mac
    // Roman.
    keys.GetItem(2, key);
    EXPECT_EQ(Bytes(key), "Tranche \x8Elev\x8E" "e");
    double rate = 0;
    // The key taken from GetKeys is used as it is for the lookup, so its conversion from UTF-8 has
    // to be reversible for the entry to be found.
    EXPECT_TRUE(read.GetDouble(scale, key, rate));
    EXPECT_EQ(rate, 1.25);

    // A file that does not read, or whose top is no dictionary, gives none and keeps the root.
    testing_files::WriteFileText(folder / "tronque.plist", testing_files::ReadFileText(path).substr(0, 120));
    // This file is well formed, but its top is an array. The truncated one stops after 120 bytes,
    // inside the closing tag of the "date" key, so it fails as XML.
    testing_files::WriteFileText(folder / "liste.plist", "<plist version=\"1.0\"><array/></plist>");
    for (const char* name : {"tronque.plist", "liste.plist", "absent.plist"}) {
        EXPECT_EQ(read.ReadFile(Spec(folder / name)), nullptr) << name;
        // The earlier tree must survive a failed read, so top and the nodes below it stay usable.
        // A reader that cleared the list before parsing would fail here.
        EXPECT_EQ(read.GetRoot(), top) << name;
    }
}

}  // namespace
