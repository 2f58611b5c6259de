/*
 * Converts property list values to and from XML text, and loads or saves them as files. On the way
 * in, ParseXml turns the bytes into an XmlNode tree and Reader walks it to build a PlistValue; on
 * the way out, Writer builds the tree and SerializeXml turns it into bytes. Dates, reals and
 * Base64 each have a reading and a writing helper whose forms match. Reader and Writer stop at the
 * first failure and keep its reason, which the public functions copy to the caller's optional
 * error string. The caller's output is assigned only after the whole conversion has succeeded.
 */
#include "platform/data/PlistXml.h"

#include "platform/xml/XmlText.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
// How much of a text that does not read is quoted in the reason.
constexpr std::size_t kQuotedLength = 40;

// The result is a view into the caller's text and lives no longer than that text. Blanks alone
// give an empty view; past that return both searches find something, so "  42 " has first 2 and
// last 3, and the length is 3 - 2 + 1 = 2.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsBlankText(std::string_view text) {
    return Trimmed(text).empty();
}

// « text », cut to a whole UTF-8 character.
std::string Quoted(std::string_view text) {
    // The limit counts bytes, so the cut can fall inside a character. Continuation bytes
    // (10xxxxxx) go first, then the lead byte they belonged to: an "é" whose first byte is the
    // 40th leaves a lone C3, which the second test removes. A multi-byte character ending exactly
    // at the limit is dropped as well.
    std::string quoted(text.substr(0, kQuotedLength));
    if (text.size() > kQuotedLength) {
        while (!quoted.empty() && (static_cast<unsigned char>(quoted.back()) & 0xC0) == 0x80)
            quoted.pop_back();
        if (!quoted.empty() && static_cast<unsigned char>(quoted.back()) >= 0xC0)
            quoted.pop_back();
        quoted += "…";
    }
    return "« " + quoted + " »";
}

// True only when the number takes up the entire text: "12abc" stops at "a" and is refused, as is a
// number too large for the type. In the "12abc" case `value` has already been written, so callers
// must ignore it on false.
template <typename Number>
bool ReadWhole(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// Decimal digits only, so "0x10" is refused at the "x". The "+" is left in place before a "-",
// which makes from_chars refuse "+-5" instead of reading it as -5; a lone "+" becomes empty and
// fails too.
bool ReadInteger(std::string_view text, std::int64_t& value) {
    text = Trimmed(text);
    // from_chars takes "-" but no "+".
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    return ReadWhole(text, value);
}

// The four-iterator form of std::equal also compares lengths, so "in" does not equal "inf". The
// casts matter because tolower is undefined for negative values, which bytes from 0x80 up are
// where char is signed.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The sign is taken off by hand, since from_chars knows no "+", and put back at the end. The words
// for NaN and infinity are matched in any case before digits are tried, and a sign before "nan"
// has no effect.
bool ReadReal(std::string_view text, double& value) {
    text = Trimmed(text);
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (EqualsIgnoringCase(digits, "nan")) {
        value = std::nan("");
        return true;
    }
    if (EqualsIgnoringCase(digits, "inf") || EqualsIgnoringCase(digits, "infinity")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // One sign is already gone, so a second one is an error. Without this test "--5" would reach
    // from_chars as "-5", be read, and then be negated into 5.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        return false;
    if (!ReadWhole(digits, value))
        return false;
    if (negative)
        value = -value;
    return true;
}

// Writes the spellings ReadReal takes back. A NaN loses its sign and payload.
std::string RealText(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // such as "0.1". That is at most 24 characters, so the buffer cannot run out and the error
    // code needs no look.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

constexpr std::int64_t kSecondsPerDay = 86400;

// "YYYY-MM-DDTHH:MM:SSZ", the one form property lists write.
bool ReadDate(std::string_view text, std::int64_t& seconds) {
    text = Trimmed(text);
    // In the shape "d" stands for a digit and every other character for itself. Checking all 20
    // places first lets the number lambda below convert fixed positions without testing them
    // again.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return false;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    using namespace std::chrono;
    const year_month_day day{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                             std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // The shape lets any digits through, so ranges are checked here: 2023-02-29 fails day.ok(),
    // and 24:00:00 or a leap second written as 60 is refused.
    if (!day.ok() || hour > 23 || minute > 59 || second > 59)
        return false;
    // Seconds since 1970 in UTC: "1970-01-02T00:00:01Z" is day 1, so 1 * 86400 + 1 = 86401.
    // Earlier dates have a negative day count and a time of day that still adds forward.
    seconds = sys_days(day).time_since_epoch().count() * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return true;
}

bool DateText(std::int64_t seconds, std::string& text) {
    using namespace std::chrono;
    // Whole days first, so that times before 1970 fall on the day before.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Division rounds toward zero, so a negative time leaves a negative remainder. For -1, days is
    // 0 and rest is -1; the correction gives day -1 and 86399, which is 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // Beyond the calendar's reach in either direction, years are out of 0 to 9999 anyway.
    constexpr std::int64_t kDayLimit = 5'000'000;
    // This has to come before the day count is put into std::chrono::days, whose representation
    // may be narrower than 64 bits: a huge count could wrap into a believable date. The limit is
    // some 13,700 years each way, so the exact year test below is still needed.
    if (days < -kDayLimit || days > kDayLimit)
        return false;
    const year_month_day day{sys_days{std::chrono::days{days}}};
    const int y = static_cast<int>(day.year());
    if (y < 0 || y > 9999)
        return false;
    char buffer[32];
    // The time of day comes from `rest` by division: 3661 gives 3661 / 3600 = 1 hour, 61 % 60 = 1
    // minute and 3661 % 60 = 1 second, written 01:01:01.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", y, static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    text = buffer;
    return true;
}

// Blanks are removed first because the strict decoding refuses every character outside the Base64
// alphabet, and the text may be wrapped and indented over several lines. An empty element reads as
// empty data.
bool ReadBase64(std::string_view text, PlistValue::Bytes& bytes) {
    QByteArray compact;
    compact.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text)
        if (kBlanks.find(c) == std::string_view::npos)
            compact.append(c);
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return false;
    bytes.assign(result.decoded.begin(), result.decoded.end());
    return true;
}

// The text comes out as one unwrapped line, with padding.
std::string Base64Text(const PlistValue::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toBase64()
        .toStdString();
}

// ---- Reading ---------------------------------------------------------------------------------

class Reader {
public:
    bool Document(const XmlNode& document, PlistValue& value) {
        std::vector<const XmlNode*> roots;
        if (!Elements(document, roots))
            return false;
        // The size is tested first because front() needs a non-empty list. Attributes of the root,
        // the version among them, are not looked at.
        if (roots.size() != 1 || roots.front()->name != "plist")
            return Fail("l'élément racine n'est pas « plist »");
        std::vector<const XmlNode*> values;
        if (!Elements(*roots.front(), values))
            return false;
        if (values.size() != 1)
            return Fail("« plist » doit tenir une seule valeur");
        return Value(*values.front(), value);
    }

    const std::string& Error() const { return mError; }

private:
    bool Fail(std::string reason) {
        mError = std::move(reason);
        return false;
    }

    // The element children; any text but blanks among them is refused.
    bool Elements(const XmlNode& node, std::vector<const XmlNode*>& elements) {
        // The pointers collected here are borrowed from the tree, which must outlive them. Nodes
        // that are neither elements nor text are skipped without an error.
        for (const auto& child : node.children) {
            if (child->kind == XmlNodeKind::Element)
                elements.push_back(child.get());
            else if (child->kind == XmlNodeKind::Text && !IsBlankText(child->text))
                return Fail("texte " + Quoted(Trimmed(child->text)) + " hors de toute valeur");
        }
        return true;
    }

    // The texts of an element that may hold no element.
    bool Text(const XmlNode& element, std::string& text) {
        // Pieces are appended, so text split by a skipped node is joined again; the caller has to
        // pass an empty string.
        for (const auto& child : element.children) {
            if (child->kind == XmlNodeKind::Element)
                return Fail("« " + element.name + " » ne peut tenir l'élément « " + child->name + " »");
            if (child->kind == XmlNodeKind::Text)
                text += child->text;
        }
        return true;
    }

    bool Value(const XmlNode& element, PlistValue& value) {
        const std::string& name = element.name;
        // Containers must be told apart before Text is called, since Text refuses child elements.
        // Names are case-sensitive, and an unknown element that holds elements is reported for its
        // child before its own name is looked at.
        if (name == "dict")
            return Dictionary(element, value);
        if (name == "array")
            return Array(element, value);
        std::string text;
        if (!Text(element, text))
            return false;
        if (name == "string") {
            // The text is kept as it stands, blanks included, unlike numbers, dates and data.
            value = PlistValue::Text(std::move(text));
        } else if (name == "integer") {
            std::int64_t n = 0;
            if (!ReadInteger(text, n))
                return Fail("entier illisible " + Quoted(text));
            value = PlistValue::Integer(n);
        } else if (name == "real") {
            double r = 0;
            if (!ReadReal(text, r))
                return Fail("nombre réel illisible " + Quoted(text));
            value = PlistValue::Real(r);
        } else if (name == "true" || name == "false") {
            if (!IsBlankText(text))
                return Fail("« " + name + " » doit être vide");
            value = PlistValue::Boolean(name == "true");
        } else if (name == "date") {
            std::int64_t seconds = 0;
            if (!ReadDate(text, seconds))
                return Fail("date illisible " + Quoted(text));
            value = PlistValue::Date(seconds);
        } else if (name == "data") {
            PlistValue::Bytes bytes;
            if (!ReadBase64(text, bytes))
                return Fail("données Base64 illisibles " + Quoted(Trimmed(text)));
            value = PlistValue::Data(std::move(bytes));
        } else {
            return Fail("élément inconnu " + Quoted(name));
        }
        return true;
    }

    bool Dictionary(const XmlNode& element, PlistValue& value) {
        std::vector<const XmlNode*> children;
        if (!Elements(element, children))
            return false;
        // Filled apart from `value`, so a failure halfway leaves the caller's value alone.
        PlistValue dictionary = PlistValue::MakeDictionary();
        // Children are taken in pairs, the key at i and its value at i + 1. With key, string, key
        // the second round has i = 2 and i + 1 = 3, past the end, and reports a key without value.
        // Repeated keys are not refused here; each pair goes to Set in document order.
        for (std::size_t i = 0; i < children.size(); i += 2) {
            std::string key;
            if (children[i]->name != "key")
                return Fail("valeur sans clé " + Quoted(children[i]->name) + " dans un dictionnaire");
            if (!Text(*children[i], key))
                return false;
            if (i + 1 >= children.size())
                return Fail("clé " + Quoted(key) + " sans valeur");
            PlistValue entry;
            if (!Value(*children[i + 1], entry))
                return false;
            dictionary.Set(std::move(key), std::move(entry));
        }
        value = std::move(dictionary);
        return true;
    }

    bool Array(const XmlNode& element, PlistValue& value) {
        std::vector<const XmlNode*> children;
        if (!Elements(element, children))
            return false;
        // All slots exist before the loop, so each item is read straight into its place and order
        // is kept. An empty element gives an empty array.
        PlistValue::Array items(children.size());
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!Value(*children[i], items[i]))
                return false;
        value = PlistValue::MakeArray(std::move(items));
        return true;
    }

    std::string mError;
};

// ---- Writing ---------------------------------------------------------------------------------

class Writer {
public:
    bool Document(const PlistValue& value, XmlNode& document) {
        XmlNode& plist = Add(document, "plist");
        plist.attributes.push_back({"version", "1.0"});
        // The plist element is at depth 1, so the value it holds starts at 2.
        return Value(value, plist, 2);
    }

    const std::string& Error() const { return mError; }

private:
    // The returned reference stays valid while the parent gains more children, because the list
    // holds pointers and the nodes themselves do not move. The kind is not set, so a fresh XmlNode
    // has to be an element by default.
    static XmlNode& Add(XmlNode& parent, std::string name) {
        auto element = std::make_unique<XmlNode>();
        element->name = std::move(name);
        parent.children.push_back(std::move(element));
        return *parent.children.back();
    }

    static void AddText(XmlNode& parent, std::string name, std::string text) {
        XmlNode& element = Add(parent, std::move(name));
        auto node = std::make_unique<XmlNode>();
        node->kind = XmlNodeKind::Text;
        node->text = std::move(text);
        element.children.push_back(std::move(node));
    }

    bool Fail(std::string reason) {
        mError = std::move(reason);
        return false;
    }

    // `depth` counts the elements from the document's root down to this value's: the reader
    // takes no more than the XML layer does.
    bool Value(const PlistValue& value, XmlNode& parent, int depth) {
        // Tested before any node is added for this value. An item is one deeper than its
        // container, so an empty container may sit at the limit while a filled one there fails on
        // its first item.
        if (depth > kMaxXmlDepth)
            return Fail("valeurs imbriquées sur plus de " + std::to_string(kMaxXmlDepth - 2) + " niveaux");
        // Each accessor below is dereferenced without a test, which holds only because its case
        // has established the kind.
        switch (value.GetKind()) {
        // A null anywhere, even deep inside an array, makes the whole document fail.
        case PlistValue::Kind::Null:
            return Fail("une valeur nulle n'a pas de forme écrite");
        case PlistValue::Kind::Boolean:
            Add(parent, *value.AsBoolean() ? "true" : "false");
            return true;
        case PlistValue::Kind::Integer:
            AddText(parent, "integer", std::to_string(*value.AsInteger()));
            return true;
        case PlistValue::Kind::Real:
            AddText(parent, "real", RealText(*value.AsReal()));
            return true;
        case PlistValue::Kind::Text:
            AddText(parent, "string", *value.AsText());
            return true;
        case PlistValue::Kind::Date: {
            std::string text;
            if (!DateText(*value.AsDate(), text))
                return Fail("date hors des années 0 à 9999");
            AddText(parent, "date", std::move(text));
            return true;
        }
        case PlistValue::Kind::Data:
            AddText(parent, "data", Base64Text(*value.AsData()));
            return true;
        case PlistValue::Kind::Array: {
            XmlNode& array = Add(parent, "array");
            for (const PlistValue& item : *value.AsArray())
                if (!Value(item, array, depth + 1))
                    return false;
            return true;
        }
        case PlistValue::Kind::Dictionary: {
            XmlNode& dictionary = Add(parent, "dict");
            for (const auto& [key, item] : *value.AsDictionary()) {
                // The key has to come directly before its value, since Reader pairs children by
                // position.
                AddText(dictionary, "key", key);
                if (!Value(item, dictionary, depth + 1))
                    return false;
            }
            return true;
        }
        }
        // Reached only if the kind matches none of the cases above.
        return Fail("valeur d'un genre inconnu");
    }

    std::string mError;
};

void SetError(std::string* error, std::string reason) {
    if (error != nullptr)
        *error = std::move(reason);
}

}  // namespace

bool ParsePlistXml(const char* bytes, std::size_t size, PlistValue& value, std::string* error) {
    XmlNode document;
    std::string reason;
    if (!ParseXml(bytes, size, document, &reason)) {
        SetError(error, "XML mal formé : " + reason);
        return false;
    }
    Reader reader;
    // Reading into a local value is what keeps the caller's one unchanged when a later part of the
    // document is refused.
    PlistValue read;
    if (!reader.Document(document, read)) {
        SetError(error, reader.Error());
        return false;
    }
    value = std::move(read);
    return true;
}

bool SerializePlistXml(const PlistValue& value, std::string& bytes, std::string* error) {
    XmlNode document;
    // A new node is an element unless told otherwise, so the document kind is set by hand.
    document.kind = XmlNodeKind::Document;
    Writer writer;
    if (!writer.Document(value, document)) {
        SetError(error, writer.Error());
        return false;
    }
    bytes = SerializeXml(document);
    return true;
}

bool ReadPlistFile(const std::string& path, PlistValue& value, std::string* error) {
    QFile file(QString::fromStdString(path));
    // Tested apart from opening so that a missing file gets its own reason.
    if (!file.exists()) {
        SetError(error, "fichier introuvable");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, "lecture impossible (" + file.errorString().toStdString() + ")");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself: it returns the bytes it got. Without this test a
    // read that broke off would be parsed as if it were the whole file.
    if (file.error() != QFileDevice::NoError) {
        SetError(error, "lecture impossible (" + file.errorString().toStdString() + ")");
        return false;
    }
    return ParsePlistXml(bytes.constData(), static_cast<std::size_t>(bytes.size()), value, error);
}

bool WritePlistFile(const std::string& path, const PlistValue& value, std::string* error) {
    std::string bytes;
    // The text is made before the file is opened, so a value that cannot be written never reaches
    // the disk.
    if (!SerializePlistXml(value, bytes, error))
        return false;
    QSaveFile file(QString::fromStdString(path));
    // The order open, write, commit rests on the short-circuit: commit, which replaces the target,
    // runs only after every byte was accepted. A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        // The reason is taken before cancelWriting, which can set an error text of its own.
        SetError(error, "écriture impossible (" + file.errorString().toStdString() + ")");
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace platform
