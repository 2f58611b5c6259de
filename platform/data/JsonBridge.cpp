/*
 * Converts between property-list values and Qt's JSON types by walking both trees recursively.
 * Writing turns the whole value into Qt's form before producing any text, so one item without a
 * JSON form fails the whole call. Reading parses the bytes first, accepts only an object at the
 * top, and then builds the dictionary. Both entry points leave their result argument untouched on
 * failure and fill in `error`.
 */
#include "platform/data/JsonBridge.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace platform {

namespace {

// The largest double below which every whole value fits an int64.
constexpr double kLargestWholeReal = 9223372036854775808.0;

// An empty result means no JSON form. It passes up through every enclosing array and dictionary,
// so a single date deep inside makes the whole conversion fail.
std::optional<QJsonValue> JsonOfValue(const PlistValue& value) {
    switch (value.GetKind()) {
    case PlistValue::Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case PlistValue::Kind::Boolean:
        return QJsonValue(*value.AsBoolean());
    case PlistValue::Kind::Integer:
        return QJsonValue(static_cast<qint64>(*value.AsInteger()));
    case PlistValue::Kind::Real:
        return QJsonValue(*value.AsReal());
    case PlistValue::Kind::Text:
        return QJsonValue(QString::fromStdString(*value.AsText()));
    case PlistValue::Kind::Array: {
        QJsonArray array;
        for (const PlistValue& item : *value.AsArray()) {
            std::optional<QJsonValue> json = JsonOfValue(item);
            if (!json)
                return std::nullopt;
            array.append(*json);
        }
        return QJsonValue(array);
    }
    case PlistValue::Kind::Dictionary: {
        QJsonObject object;
        for (const auto& [key, item] : *value.AsDictionary()) {
            std::optional<QJsonValue> json = JsonOfValue(item);
            if (!json)
                return std::nullopt;
            // QJsonObject orders keys its own way, so the order in which the dictionary's keys
            // were set is not carried into the JSON.
            object.insert(QString::fromStdString(key), *json);
        }
        return QJsonValue(object);
    }
    case PlistValue::Kind::Date:
    case PlistValue::Kind::Data:
        break;
    }
    return std::nullopt;
}

PlistValue ValueOfJson(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return PlistValue::Boolean(json.toBool());
    case QJsonValue::Double: {
        const double number = json.toDouble();
        // JSON has a single number type, so the value itself decides: 3.0 becomes the integer 3,
        // while 2.5 and 1e19 stay real. The range test must come before the cast, which is
        // undefined for values that do not fit; -2^63 fits an int64 and 2^63 does not, hence >= on
        // one side and < on the other.
        if (std::isfinite(number) && number == std::trunc(number) && number >= -kLargestWholeReal &&
            number < kLargestWholeReal)
            return PlistValue::Integer(static_cast<std::int64_t>(number));
        return PlistValue::Real(number);
    }
    case QJsonValue::String:
        return PlistValue::Text(json.toString().toStdString());
    case QJsonValue::Array: {
        PlistValue::Array items;
        for (const QJsonValue& item : json.toArray())
            items.push_back(ValueOfJson(item));
        return PlistValue::MakeArray(std::move(items));
    }
    case QJsonValue::Object: {
        PlistValue dictionary = PlistValue::MakeDictionary();
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            dictionary.Set(it.key().toStdString(), ValueOfJson(it.value()));
        return dictionary;
    }
    // Both become the null value built below.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return PlistValue();
}

}  // namespace

bool WriteJson(const PlistValue& value, std::string& json, std::string& error) {
    const PlistValue::Kind kind = value.GetKind();
    std::optional<QJsonValue> converted;
    // Other kinds are turned away before conversion, because the document built below is made from
    // an object or an array; a lone text or number ends in the same error as a date.
    if (kind == PlistValue::Kind::Dictionary || kind == PlistValue::Kind::Array)
        converted = JsonOfValue(value);
    if (!converted) {
        error = "valeur sans forme JSON";
        return false;
    }
    const QJsonDocument document =
        converted->isObject() ? QJsonDocument(converted->toObject()) : QJsonDocument(converted->toArray());
    json = document.toJson(QJsonDocument::Compact).toStdString();
    return true;
}

bool ReadJsonObject(std::string_view bytes, PlistValue& object, std::string& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The position is the byte offset at which the parser stopped.
        error = "JSON incorrect (" + parseError.errorString().toStdString() + ", position " +
                std::to_string(parseError.offset) + ")";
        return false;
    }
    // Well-formed JSON can still be refused here: [1, 2] parses but is an array.
    if (!document.isObject()) {
        error = "JSON incorrect (un objet est attendu)";
        return false;
    }
    object = ValueOfJson(QJsonValue(document.object()));
    return true;
}

}  // namespace platform
