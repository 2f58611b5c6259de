/*
 * Turns font numbers or family names into Qt fonts sized in whole pixels, and measures text with
 * them. One table shared by the whole program holds the registered families, the fonts built so
 * far and the measures taken. The first lookup that needs a registered family loads the font
 * database's list into it, each family under the number hashed from its name. Built fonts and
 * measures can depend on the application's font, so changing that font here also empties them.
 */
#include "platform/graphics/Fonts.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/qt/QtFonts.h"
#include "platform/system/Trace.h"
#include "platform/text/StringBridge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace platform {

namespace {

constexpr std::uint16_t kSystemFont = 0;
constexpr std::uint16_t kGenevaFont = 3;
constexpr std::uint16_t kArialFont = 5;
// Texts' advances kept at most: a scroll through a long list measures many it will not show again.
constexpr std::size_t kKeptAdvances = 4096;

struct FontTable {
    bool loaded = false;
    // The two maps need not mirror each other: when two families share a number, this one names
    // the later family, while numberByFamily still gives the number for both.
    QHash<std::uint16_t, QString> familyByNumber;
    QHash<QString, std::uint16_t> numberByFamily;
    std::map<std::uint16_t, std::map<double, QFont>> cache;
    // By the style's font fields, its family and the text (AdvanceKey).
    std::unordered_map<std::string, double> advances;
    // By the style's font fields and its family (AdvanceKey of no text).
    std::unordered_map<std::string, double> lineHeights;
};

FontTable& Table() {
    static FontTable table;
    return table;
}

// PreloadFonts sets the flag itself, so a direct call to it also spares the later lookups a load.
void LoadOnce() {
    if (!Table().loaded)
        PreloadFonts();
}

// The match is exact, case included: "Arial" gives 5, but "arial" gets no fixed number and goes on
// to the hash.
std::optional<std::uint16_t> FixedNumber(const QString& family) {
    if (family == QLatin1String("System"))
        return kSystemFont;
    if (family == QLatin1String("Arial"))
        return kArialFont;
    if (family == QLatin1String("Geneva"))
        return kGenevaFont;
    return std::nullopt;
}

// The style's font fields, its family's length and family, then the text: one key for each.
std::string AdvanceKey(const TextStyle& style, const std::string& utf8) {
    std::string key;
    // The fixed part takes 16 bytes: 2 for the number, 8 for the size, 2 for the face and 4 for
    // the family's length. The colours stay out, since they change no measure.
    key.reserve(16 + style.family.size() + utf8.size());
    const auto bytes = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    bytes(style.font.number);
    bytes(style.font.size);
    bytes(style.face);
    // Without the length, family "Ab" with text "c" and family "A" with text "bc" would share a
    // key.
    bytes(static_cast<std::uint32_t>(style.family.size()));
    key += style.family;
    key += utf8;
    return key;
}

QFont ApplicationFont() {
    // The application's font can be asked for only once a GUI application exists; before that, or
    // in a program without one, a default font stands in.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
}

// The measure kept under that key, else measured and kept; all are forgotten once there are as many
// as are kept at most.
template <typename Measure>
double Kept(std::unordered_map<std::string, double>& kept, std::string key, const Measure& measure) {
    const auto found = kept.find(key);
    if (found != kept.end())
        return found->second;
    if (kept.size() >= kKeptAdvances)
        kept.clear();
    const double value = measure();
    kept.emplace(std::move(key), value);
    return value;
}

}  // namespace

// Sums the characters at odd and even positions and counts their three lowest bits, with letters
// folded to 0 to 25 so that case makes no difference. For "Abc" the values are 0, 1 and 2: odd is
// 2 and even 1, so low is 18; high is 3 + 64 + 128 = 195, and the number is 195 * 256 + 18 =
// 49938. Different names can reach the same number.
std::uint16_t FontIDWithName(const std::string& utf8) {
    const QString family = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (const std::optional<std::uint16_t> fixed = FixedNumber(family))
        return *fixed;
    unsigned char name[256];
    StringToPString(family, name);
    // The first byte is the length and the characters follow from index 1, so the positions below
    // count from 1.
    const int length = name[0];
    if (length == 0)
        return 0;
    unsigned odd = 0;
    unsigned even = 0;
    unsigned bit0 = 0;
    unsigned bit1 = 0;
    unsigned bit2 = 0;
    for (int i = 1; i <= length; ++i) {
        const unsigned char c = name[i];
        unsigned v = c;
        if (c >= 'a' && c <= 'z')
            v = static_cast<unsigned>(c - 'a');
        else if (c >= 'A' && c <= 'Z')
            v = static_cast<unsigned>(c - 'A');
        (i % 2 == 1 ? odd : even) += v;
        bit0 += v & 1u;
        bit1 += (v >> 1) & 1u;
        bit2 += (v >> 2) & 1u;
    }
    const unsigned low = (odd + 16 * even) % 256;
    const unsigned high = (static_cast<unsigned>(length) % 32) + 32 * (bit2 % 2) + 64 * (bit1 % 2) + 128 * (bit0 % 2);
    return static_cast<std::uint16_t>(high * 256 + low);
}

// A second direct call registers every family again and traces each number as already taken;
// LoadOnce avoids that.
void PreloadFonts() {
    Table().loaded = true;
    for (const std::string& family : FontFamilies())
        PreloadFontWithID(FontIDWithName(family), family);
}

std::vector<std::string> FontFamilies() {
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toStdString());
    return families;
}

void PreloadFontWithID(std::uint16_t number, const std::string& utf8) {
    FontTable& table = Table();
    const QString family = QString::fromStdString(utf8);
    const auto known = table.familyByNumber.constFind(number);
    if (known != table.familyByNumber.constEnd())
        WriteTraceFormat("Font ID %d for name %s already exists with font : %s", number, utf8.c_str(),
                         known->toUtf8().constData());
    table.numberByFamily.insert(family, number);
    table.familyByNumber.insert(number, family);
}

// The fixed numbers are answered before the table is touched, so they need no load and win over a
// family registered under the same number.
std::optional<std::string> FontName(std::uint16_t number) {
    switch (number) {
    case kSystemFont:
        return std::string("System");
    case kGenevaFont:
        return std::string("Geneva");
    case kArialFont:
        return std::string("Arial");
    default:
        break;
    }
    LoadOnce();
    const auto found = Table().familyByNumber.constFind(number);
    if (found == Table().familyByNumber.constEnd())
        return std::nullopt;
    return found->toStdString();
}

// Only registered families count here: where the database lists no "Arial", this gives 0 although
// FontIDWithName gives 5.
std::uint16_t FontID(const std::string& family) {
    LoadOnce();
    return Table().numberByFamily.value(QString::fromStdString(family), 0);
}

// The key is the exact size, so 12.2 and 12.4 take separate entries although both round to 12
// pixels.
QFont FontWithIDAndSize(std::uint16_t number, double size) {
    FontTable& table = Table();
    const auto byNumber = table.cache.find(number);
    if (byNumber != table.cache.end()) {
        const auto bySize = byNumber->second.find(size);
        if (bySize != byNumber->second.end())
            return bySize->second;
    }
    QFont font;
    if (number == kSystemFont) {
        font = InViewPoints(ApplicationFont(), size);
    } else {
        const std::optional<std::string> family = FontName(number);
        if (!family)
            return InViewPoints(ApplicationFont(), size);
        font = InViewPoints(QFont(QString::fromStdString(*family)), size);
    }
    table.cache[number][size] = font;
    return font;
}

double TextAdvance(const TextStyle& style, const std::string& utf8) {
    return Kept(Table().advances, AdvanceKey(style, utf8), [&] {
        return QFontMetricsF(FontOfTextStyle(style))
            .horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    });
}

double TextLineHeight(const TextStyle& style) {
    // The empty text makes one key for each font, whatever text is to be set in it.
    return Kept(Table().lineHeights, AdvanceKey(style, std::string()),
                [&] { return QFontMetricsF(FontOfTextStyle(style)).height(); });
}

QFont FontWithIDSizeAndFace(std::uint16_t number, double size, std::uint16_t face) {
    // This is a copy, so the styles set below leave the cached plain font as it is.
    QFont font = FontWithIDAndSize(number, size);
    if (face & 1)
        font.setBold(true);
    if (face & 2)
        font.setItalic(true);
    if (face & 4)
        font.setUnderline(true);
    return font;
}

// A family name wins over the font number, which is then ignored. Such a font is built anew at
// each call; only its measures are kept.
QFont FontOfTextStyle(const TextStyle& style) {
    if (style.family.empty())
        return FontWithIDSizeAndFace(style.font.number, style.font.size, style.face);
    const QString family = QString::fromStdString(style.family);
    QFont font(family);
    // The font system picks the family it has nearest to this hint for one it lacks.
    font.setStyleHint(family.startsWith(QLatin1String("Times")) ? QFont::Serif : QFont::SansSerif);
    font = InViewPoints(font, style.font.size);
    font.setBold((style.face & 1) != 0);
    font.setItalic((style.face & 2) != 0);
    font.setUnderline((style.face & 4) != 0);
    return font;
}

// Rounds to the nearest whole pixel, halves upward, and never goes below 1, as Qt refuses a pixel
// size of 0: 12.5 gives 13 and 0.3 gives 1.
QFont InViewPoints(QFont font, double points) {
    // On a 72 dpi page a pixel is a point as well.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    return font;
}

QFont ViewFont(double points) {
    return InViewPoints(ApplicationFont(), points);
}

void UseApplicationFont() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Starting from the current font keeps its family when the wanted one is not installed.
    QFont font = QApplication::font();
    const QString family = QString::fromLatin1(kViewFontFamily);
    if (QFontDatabase::hasFamily(family))
        font.setFamily(family);
    // Set for no class in particular, it replaces the fonts the desktop gives some classes too.
    QApplication::setFont(InViewPoints(font, kApplicationFontSize));
    // Fonts for number 0 and for unknown numbers come from the application's font, so what was
    // built or measured before would be out of date. The registered families do not depend on it
    // and stay.
    Table().cache.clear();
    Table().advances.clear();
    Table().lineHeights.clear();
}

// Counts each pair of number and size: one number at two sizes and another at one make 3.
std::size_t CachedFontCount() {
    std::size_t count = 0;
    for (const auto& entry : Table().cache)
        count += entry.second.size();
    return count;
}

}  // namespace platform
