// JSON to and from property-list values: what the web service sends and reads.

#include "platform/data/JsonBridge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PlistValue;

TEST(JsonBridge, AnObjectIsReadWithItsKinds) {
    PlistValue object;
    std::string error;
    ASSERT_TRUE(platform::ReadJsonObject(
        R"({"b":true,"i":12,"r":12.5,"t":"\u00e9t\u00e9","n":null,"a":[1,"x"],"d":{"k":-3}})", object, error))
        << error;
    EXPECT_EQ(*object.Find("b"), PlistValue::Boolean(true));
    EXPECT_EQ(*object.Find("i"), PlistValue::Integer(12));
    EXPECT_EQ(*object.Find("r"), PlistValue::Real(12.5));
    EXPECT_EQ(*object.Find("t"), PlistValue::Text("\xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(object.Find("n")->IsNull());
    EXPECT_EQ(*object.Find("a"), PlistValue::MakeArray({PlistValue::Integer(1), PlistValue::Text("x")}));
    ASSERT_NE(object.Find("d"), nullptr);
    EXPECT_EQ(*object.Find("d")->Find("k"), PlistValue::Integer(-3));
    std::int64_t flag = 0;
    EXPECT_NE(object.Find("b")->ToInteger(flag), platform::NumberConversion::NotANumber) << "a boolean is a number";
    EXPECT_EQ(flag, 1);
}

TEST(JsonBridge, WhatIsNoObjectFails) {
    // Some of these are valid JSON whose root is not an object, the others are malformed, the last
    // by one brace too many. In each case the output value must stay as it was.
    for (const char* bytes : {"", "pas du json", "[1,2]", "\"texte\"", "12", "{\"a\":", "{\"a\":1}}"}) {
        PlistValue object = PlistValue::Text("avant");
        std::string error;
        EXPECT_FALSE(platform::ReadJsonObject(bytes, object, error)) << bytes;
        EXPECT_FALSE(error.empty()) << bytes;
        EXPECT_EQ(object, PlistValue::Text("avant")) << bytes;
    }
}

TEST(JsonBridge, WritingIsCompactAndRoundTrips) {
    PlistValue dictionary = PlistValue::MakeDictionary();
    dictionary.Set("name", PlistValue::Text("Soci\xC3\xA9t\xC3\xA9"));
    dictionary.Set("n", PlistValue::Integer(3));
    dictionary.Set("list", PlistValue::MakeArray({PlistValue::Boolean(false), PlistValue::Real(0.5)}));
    std::string json, error;
    ASSERT_TRUE(platform::WriteJson(dictionary, json, error)) << error;
    // This search works only because no key or text in the dictionary contains a blank.
    EXPECT_EQ(json.find(' '), std::string::npos) << json;
    EXPECT_EQ(json.find('\n'), std::string::npos) << json;
    EXPECT_NE(json.find("Soci\xC3\xA9t\xC3\xA9"), std::string::npos) << "UTF-8 as it stands: " << json;
    PlistValue back;
    ASSERT_TRUE(platform::ReadJsonObject(json, back, error));
    // Entries are compared by key because equality of whole dictionaries also depends on their
    // order, which is not what is tested here.
    for (const char* key : {"name", "n", "list"})
        EXPECT_EQ(*back.Find(key), *dictionary.Find(key)) << key;
}

TEST(JsonBridge, ValuesWithoutJsonFormAreRefused) {
    PlistValue dated = PlistValue::MakeDictionary();
    dated.Set("quand", PlistValue::Date(0));
    PlistValue data = PlistValue::MakeDictionary();
    data.Set("octets", PlistValue::Data({1, 2}));
    // Dates and raw data are refused even inside a dictionary, while a text or a null is refused
    // as the root. The output string keeps its earlier content.
    for (const PlistValue& value : {dated, data, PlistValue::Text("seul"), PlistValue()}) {
        std::string json = "avant", error;
        EXPECT_FALSE(platform::WriteJson(value, json, error));
        EXPECT_EQ(json, "avant");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
