/*
 * Keeps preferences as typed values in an INI file through QSettings. A write passes through
 * SetValue, which encodes the PlistValue as CBOR, stores the bytes under an escaped key and syncs
 * at once; a read passes through GetValue, which undoes those steps and gives a null value when it
 * cannot. The store caches nothing here: each operation opens its own QSettings. The state they
 * share is the override path, so set it before the first call that should use it.
 */
#include "platform/settings/PreferenceStore.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

namespace {

// A function-local static is built on first use, so the path can be set or read during another
// file's static initialization. Nothing here locks it.
std::string& FileOverride() {
    static std::string path;
    return path;
}

std::unique_ptr<QSettings> OpenSettings() {
    if (!FileOverride().empty())
        return std::make_unique<QSettings>(QString::fromStdString(FileOverride()), QSettings::IniFormat);
    // The INI format is asked for on every platform, as MakePrivate and StoredSize need a real
    // file behind fileName().
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillora"),
                                       QStringLiteral("Quillora"));
}

// QSettings reads "/" as a group separator (and removing "a" would take "a/b" with it), so every
// key is kept as one entry: "%" and "/" are escaped first.
QString EntryName(std::string_view key) {
    QString name;
    for (QChar c : QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))) {
        // "a/b%" becomes "a%2Fb%25". Were "%" left alone, the keys "a/b" and "a%2Fb" would share
        // one entry.
        if (c == u'%')
            name += QStringLiteral("%25");
        else if (c == u'/')
            name += QStringLiteral("%2F");
        else
            name += c;
    }
    return name;
}

// The store holds the SMTP password: the file is its owner's only, whether we create it or find
// it with wider rights. The rights are narrowed before the write, so that the new contents never
// land in a file others can read (the replacing file takes the rights of the one it replaces),
// and checked after it.
bool MakePrivate(const QString& path) {
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(path)) {
        // Opening a file does not create its directories, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // NewOnly makes the open fail if the file has appeared since the check, so its contents
        // are not truncated. The result can go unread: setPermissions below fails when there is
        // still no file.
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
    }
    return QFile::setPermissions(path, kOwnerOnly);
}

// True when QSettings reports no error and the file then takes its owner-only rights. MakePrivate
// creates a missing file, so even removing an absent key leaves one behind.
bool Synced(QSettings& settings) {
    const QString path = settings.fileName();
    MakePrivate(path);
    settings.sync();
    return settings.status() == QSettings::NoError && MakePrivate(path);
}

// Values are kept as CBOR in a byte array: QSettings' INI text would give back numbers and
// booleans as strings, an empty list as nothing and a one-item list as its item.
QCborValue ToCbor(const PlistValue& value) {
    // Each dereference below relies on its case: an accessor is called only for the kind it
    // belongs to.
    switch (value.GetKind()) {
    case PlistValue::Kind::Null:
        return QCborValue(nullptr);
    case PlistValue::Kind::Boolean:
        return QCborValue(*value.AsBoolean());
    case PlistValue::Kind::Integer:
        return QCborValue(static_cast<qint64>(*value.AsInteger()));
    case PlistValue::Kind::Real:
        return QCborValue(*value.AsReal());
    case PlistValue::Kind::Text:
        return QCborValue(QString::fromStdString(*value.AsText()));
    case PlistValue::Kind::Date:
        // The tag keeps a date apart from a plain integer; without it the value would come back as
        // an Integer and GetDate would find nothing.
        return QCborValue(QCborKnownTags::UnixTime_t, QCborValue(static_cast<qint64>(*value.AsDate())));
    case PlistValue::Kind::Data: {
        const PlistValue::Bytes& bytes = *value.AsData();
        return QCborValue(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    case PlistValue::Kind::Array: {
        QCborArray array;
        for (const PlistValue& item : *value.AsArray())
            array.append(ToCbor(item));
        return array;
    }
    case PlistValue::Kind::Dictionary: {
        QCborMap map;
        for (const auto& [key, item] : *value.AsDictionary())
            map.insert(QString::fromStdString(key), ToCbor(item));
        return map;
    }
    }
    // Reached only by a kind that has no case above. With no default in the switch, the compiler
    // can warn of such a kind.
    return QCborValue(nullptr);
}

// None for anything we do not write. The parser has already refused nesting beyond its limit.
std::optional<PlistValue> FromCbor(const QCborValue& cbor) {
    switch (cbor.type()) {
    case QCborValue::Null:
        // A stored null is a value and may be an array's item, whereas nullopt refuses the whole
        // array or dictionary around it.
        return PlistValue();
    case QCborValue::False:
    case QCborValue::True:
        return PlistValue::Boolean(cbor.toBool());
    case QCborValue::Integer:
        return PlistValue::Integer(cbor.toInteger());
    case QCborValue::Double:
        return PlistValue::Real(cbor.toDouble());
    case QCborValue::String:
        return PlistValue::Text(cbor.toString().toStdString());
    case QCborValue::ByteArray: {
        const QByteArray bytes = cbor.toByteArray();
        return PlistValue::Data(PlistValue::Bytes(bytes.begin(), bytes.end()));
    }
    case QCborValue::DateTime: {
        // The parser turns our tag 1 into a date and time when the year lies between 1 and 9999.
        const QDateTime date = cbor.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        // Our dates are whole seconds; a stray fraction rounds down.
        const qint64 msecs = date.toMSecsSinceEpoch();
        // Division truncates toward zero, so a negative remainder takes one more off: -1500 ms
        // gives -1, then -2, while 1500 ms gives 1.
        return PlistValue::Date(msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0));
    }
    case QCborValue::Array: {
        PlistValue::Array items;
        for (const QCborValue& item : cbor.toArray()) {
            // One unreadable item refuses the whole array, so a caller never gets a list that is
            // silently shorter.
            std::optional<PlistValue> value = FromCbor(item);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
        }
        return PlistValue::MakeArray(std::move(items));
    }
    case QCborValue::Map: {
        PlistValue dictionary = PlistValue::MakeDictionary();
        const QCborMap map = cbor.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // ToCbor writes text keys only, so another kind of key marks a map that is not ours.
            if (!it.key().isString())
                return std::nullopt;
            std::optional<PlistValue> value = FromCbor(it.value());
            if (!value)
                return std::nullopt;
            dictionary.Set(it.key().toString().toStdString(), std::move(*value));
        }
        return dictionary;
    }
    default:
        // A date outside the parser's years stays a tagged integer, such as 253402300800, the
        // first second of year 10000.
        if (cbor.isTag() && cbor.tag() == QCborKnownTags::UnixTime_t && cbor.taggedValue().isInteger())
            return PlistValue::Date(cbor.taggedValue().toInteger());
        return std::nullopt;
    }
}

// The getters pass a pointer obtained from GetValue's temporary result, which lives only to the
// end of their return expression, so the value is copied out here. Null, for a value of another
// kind, becomes nullopt.
template <typename T>
std::optional<T> CopyOf(const T* held) {
    return held ? std::optional<T>(*held) : std::nullopt;
}

}  // namespace

// An empty path goes back to the user's own settings file.
void SetPreferencesFileOverride(const std::string& path) {
    FileOverride() = path;
}

// Tells only that an entry exists: GetValue may still give null for one it cannot decode.
bool PreferenceStore::Has(std::string_view key) const {
    return !key.empty() && OpenSettings()->contains(EntryName(key));
}

bool PreferenceStore::Remove(std::string_view key) {
    // This check must come first: QSettings takes removing an empty key as removing every entry.
    if (key.empty())
        return false;
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->remove(EntryName(key));
    return Synced(*settings);
}

bool PreferenceStore::SetBoolean(std::string_view key, bool value) {
    return SetValue(key, PlistValue::Boolean(value));
}

bool PreferenceStore::SetInteger(std::string_view key, std::int64_t value) {
    return SetValue(key, PlistValue::Integer(value));
}

bool PreferenceStore::SetReal(std::string_view key, double value) {
    return SetValue(key, PlistValue::Real(value));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // Widening is exact but shows the float's rounding: 0.1f is kept as about 0.10000000149.
    return SetReal(key, static_cast<double>(value));
}

bool PreferenceStore::SetText(std::string_view key, std::string_view utf8) {
    return SetValue(key, PlistValue::Text(std::string(utf8)));
}

bool PreferenceStore::SetDate(std::string_view key, std::int64_t secondsSince1970) {
    return SetValue(key, PlistValue::Date(secondsSince1970));
}

bool PreferenceStore::SetFilePath(std::string_view key, std::string_view path) {
    const QString local = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    return SetText(key, QUrl::fromLocalFile(local).toString(QUrl::FullyEncoded).toStdString());
}

bool PreferenceStore::SetData(std::string_view key, const void* bytes, std::size_t length) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    // With a length of 0 the pointer is not used, so it may be null.
    return SetValue(key, PlistValue::Data(length == 0 ? PlistValue::Bytes() : PlistValue::Bytes(first, first + length)));
}

bool PreferenceStore::SetValue(std::string_view key, const PlistValue& value) {
    // Setting null removes the entry, so no top-level null is ever stored by this call.
    if (value.IsNull())
        return Remove(key);
    if (key.empty())
        return false;
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // The value must go in as a QByteArray: GetValue refuses an entry of any other type.
    settings->setValue(EntryName(key), ToCbor(value).toCbor());
    return Synced(*settings);
}

// Gives a value only when the stored kind matches: unlike GetInteger and GetReal, this asks for no
// conversion.
std::optional<bool> PreferenceStore::GetBoolean(std::string_view key) const {
    return CopyOf(GetValue(key).AsBoolean());
}

std::optional<std::string> PreferenceStore::GetText(std::string_view key) const {
    return CopyOf(GetValue(key).AsText());
}

std::optional<std::int64_t> PreferenceStore::GetDate(std::string_view key) const {
    return CopyOf(GetValue(key).AsDate());
}

std::optional<std::string> PreferenceStore::GetFilePath(std::string_view key) const {
    const std::optional<std::string> text = GetText(key);
    if (!text)
        return std::nullopt;
    const QUrl url(QString::fromStdString(*text), QUrl::StrictMode);
    // Text without the file scheme is refused, so a plain "/tmp/a" stored with SetText gives no
    // path here.
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return url.toLocalFile().toStdString();
}

std::optional<PlistValue::Bytes> PreferenceStore::GetData(std::string_view key) const {
    return CopyOf(GetValue(key).AsData());
}

// A missing or unreadable entry reaches ToInteger as a null value, so that call decides the result
// and what becomes of out.
NumberConversion PreferenceStore::GetInteger(std::string_view key, std::int64_t& out) const {
    return GetValue(key).ToInteger(out);
}

NumberConversion PreferenceStore::GetReal(std::string_view key, double& out) const {
    return GetValue(key).ToReal(out);
}

// An empty key, a missing entry, broken CBOR and content FromCbor refuses all give the same null
// value; Has tells whether an entry is there.
PlistValue PreferenceStore::GetValue(std::string_view key) const {
    if (key.empty())
        return PlistValue();
    const QVariant stored = OpenSettings()->value(EntryName(key));
    // A line typed into the INI file by hand, such as name=5, is read as a string and refused
    // here.
    if (stored.typeId() != QMetaType::QByteArray)
        return PlistValue();
    QCborParserError error;
    const QCborValue cbor = QCborValue::fromCbor(stored.toByteArray(), &error);
    if (error.error != QCborError::NoError)
        return PlistValue();
    return FromCbor(cbor).value_or(PlistValue());
}

// The setters and Remove sync by themselves, so this has no change of its own to write; it still
// creates a missing file, narrows its rights and reports failure.
bool PreferenceStore::Sync() {
    return Synced(*OpenSettings());
}

std::string PreferenceStore::FilePath() const {
    return OpenSettings()->fileName().toStdString();
}

// The size on disk of the whole settings file, not of one value; 0 while there is no file, which
// this call does not create.
std::uint64_t PreferenceStore::StoredSize() const {
    const QFileInfo file(OpenSettings()->fileName());
    return file.exists() ? static_cast<std::uint64_t>(file.size()) : 0;
}

}  // namespace platform
