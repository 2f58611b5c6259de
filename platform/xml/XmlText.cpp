/*
 * Reads XML into a tree of nodes and writes such a tree back, and converts text between Mac Roman
 * and UTF-8. Names that XML cannot hold are written with "_xHHHH_" escapes and restored on
 * reading, so arbitrary names survive the round trip. Reading keeps a stack of open elements over
 * a pull parser and fails as a whole, leaving an empty document. Writing goes through a sink that
 * hands on pieces, and counts the characters it had to replace.
 */
#include "platform/xml/XmlText.h"

#include "platform/text/MacRoman.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <utility>

namespace platform {

namespace {

// Letters beyond ASCII that our reader takes in names. Its tables (XML 1.0 fourth edition) are
// narrower than today's, so these are the ones every reader takes; any other gets escaped.
constexpr std::pair<char16_t, char16_t> kNameLetters[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x0131}, {0x0134, 0x013E}, {0x0141, 0x0148},
    {0x014A, 0x017E}, {0x0180, 0x01C3}, {0x0386, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C},
    {0x038E, 0x03A1}, {0x03A3, 0x03CE},
};

// The colon is missing here on purpose of the callers: EscapeXmlName decides on it separately,
// from its place in the whole name.
bool IsNameStart(char16_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return true;
    return std::any_of(std::begin(kNameLetters), std::end(kNameLetters),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int HexValue(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "_x" and four hexadecimal digits at `i`: the head of an escape.
bool IsEscapeHead(const QString& s, qsizetype i) {
    if (i + 6 > s.size() || s[i] != u'_' || s[i + 1] != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (HexValue(s[k]) < 0)
            return false;
    return true;
}

// Works on one UTF-16 unit: a space becomes "_x0020_", and a character beyond the BMP becomes two
// escapes, one for each surrogate.
QString EscapeCode(char16_t c) {
    return QString::asprintf("_x%04X_", static_cast<unsigned>(c));
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Indentation between elements is not content.
void DropBlankTexts(XmlNode& node) {
    // Blank text is dropped only beside an element. An element holding nothing but spaces keeps
    // them, since there they are its value.
    const bool holdsElement =
        std::any_of(node.children.begin(), node.children.end(),
                    [](const std::unique_ptr<XmlNode>& child) { return child->kind == XmlNodeKind::Element; });
    if (!holdsElement)
        return;
    std::erase_if(node.children, [](const std::unique_ptr<XmlNode>& child) {
        return child->kind == XmlNodeKind::Text && IsBlank(child->text);
    });
}

XmlNode& AddChild(XmlNode& parent, XmlNodeKind kind) {
    auto child = std::make_unique<XmlNode>();
    child->kind = kind;
    parent.children.push_back(std::move(child));
    // The reference stays good when the parent gets more children, because the vector moves only
    // the owning pointers and not the nodes. The stack in ParseXml relies on this.
    return *parent.children.back();
}

// Counted in UTF-16 units, as the escapes are.
bool IsOverlongName(const std::string& name) {
    return QString::fromStdString(name).size() > kMaxXmlNameLength;
}

bool IsNamespaceDeclaration(const QStringView name) {
    return name == u"xmlns" || name.startsWith(u"xmlns:");
}

// Hands the writer's output on in pieces of about 64 KB: a large document is never held whole
// (behind a QByteArray it grew by reallocation, then was copied once more). A piece that cannot be
// handed on ends the writing; the failure passes on once the writer has returned.
class PieceSink final : public QIODevice {
public:
    explicit PieceSink(const std::function<void(std::string_view)>& write) : mWrite(write) {
        mPiece.reserve(kPieceSize);
        open(QIODevice::WriteOnly);
    }

    // What is left, then the failure if there was one.
    void Finish() {
        Flush();
        if (mFailure)
            std::rethrow_exception(mFailure);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // After a failure nothing more is accepted, and -1 tells the writer that its device has
        // failed.
        if (mFailure)
            return -1;
        mPiece.append(data, static_cast<std::size_t>(size));
        // The check follows the append, so a piece can be larger than kPieceSize by part of the
        // last write.
        if (mPiece.size() >= kPieceSize)
            Flush();
        return mFailure ? -1 : size;
    }

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;

    void Flush() {
        if (mFailure || mPiece.empty())
            return;
        // The exception is kept rather than thrown through the Qt writer that called in here;
        // Finish throws it again.
        try {
            mWrite(mPiece);
        } catch (...) {
            mFailure = std::current_exception();
        }
        mPiece.clear();
    }

    // A reference, not a copy: the function must outlive the sink.
    const std::function<void(std::string_view)>& mWrite;
    std::string mPiece;
    std::exception_ptr mFailure;
};

class Serializer {
public:
    // The line breaks and indentation this adds between elements are what DropBlankTexts removes
    // on reading.
    explicit Serializer(QIODevice& out) : mWriter(&out) { mWriter.setAutoFormatting(true); }

    void WriteDocument(const XmlNode& root) {
        mWriter.writeStartDocument(QStringLiteral("1.0"));
        WriteElement(root);
        mWriter.writeEndDocument();
    }

    std::size_t Replaced() const { return mReplaced; }

private:
    void WriteElement(const XmlNode& element) {
        mWriter.writeStartElement(QString::fromStdString(EscapeXmlName(element.name)));
        // Names are compared as stored, before escaping. Each attribute is checked against those
        // before it, so of two values for one name the later is left out.
        for (auto attribute = element.attributes.begin(); attribute != element.attributes.end(); ++attribute) {
            // An element may not repeat an attribute: the first of a name is written.
            const auto sameName = [&](const XmlAttribute& other) { return other.name == attribute->name; };
            if (std::find_if(element.attributes.begin(), attribute, sameName) != attribute)
                continue;
            mWriter.writeAttribute(QString::fromStdString(EscapeXmlName(attribute->name)), Clean(attribute->value));
        }
        for (const auto& child : element.children) {
            // Comments and processing instructions are kept in the tree by ParseXml but are not
            // written.
            if (child->kind == XmlNodeKind::Element)
                WriteElement(*child);
            else if (child->kind == XmlNodeKind::Text)
                WriteText(child->text);
        }
        mWriter.writeEndElement();
    }

    // A raw CR would come back as LF; Mac texts break lines with CR.
    void WriteText(const std::string& utf8) {
        // "a\rb" is written as "a", the reference "&#13;" and "b". Cleaning comes first and lets
        // CR through, so the split below still finds it.
        const QString text = Clean(utf8);
        qsizetype start = 0;
        for (;;) {
            const qsizetype cr = text.indexOf(u'\r', start);
            const qsizetype end = cr < 0 ? text.size() : cr;
            // Two CRs in a row, or one at either end, leave an empty stretch between them that
            // needs no write.
            if (end > start)
                mWriter.writeCharacters(text.mid(start, end - start));
            if (cr < 0)
                break;
            mWriter.writeEntityReference(QStringLiteral("#13"));
            start = cr + 1;
        }
    }

    // Characters that no XML 1.0 document can hold, even as references.
    QString Clean(const std::string& utf8) {
        QString text = QString::fromStdString(utf8);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            bool allowed = c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == '\t' || c == '\n' || c == '\r';
            // A proper surrogate pair is one valid character, so both halves are stepped over. A
            // lone surrogate falls through to the next test and becomes "?".
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            if (QChar::isSurrogate(c))
                allowed = false;
            if (!allowed) {
                text[i] = u'?';
                ++mReplaced;
            }
        }
        return text;
    }

    QXmlStreamWriter mWriter;
    std::size_t mReplaced = 0;
};

}  // namespace

// Turns any name into one XML accepts, and UnescapeXmlName undoes it. "2 x" becomes
// "_x0032__x0020_x": the digit cannot start a name, the space cannot stand in one, and the x
// stays. The empty name gets the code 0, which no real name needs.
std::string EscapeXmlName(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (text.isEmpty())
        return "_x0000_";
    // A colon stays only as the one separator of a prefix and a local name.
    const qsizetype colon = text.count(u':') == 1 ? text.indexOf(u':') : -1;
    // "a:b" keeps its colon, while ":a", "a:" and "a:b:c" have theirs escaped. With a kept colon
    // the local name after it must also begin with a name start character.
    const bool keepColon = colon > 0 && colon < text.size() - 1;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // An underscore is escaped even before an unfinished escape. In "_x0041" followed by a
        // space, the space's own escape would supply the closing underscore, and "_x0041_x0020_"
        // would read back as "A" and "x0020_".
        bool keep = false;
        if (c == u':')
            keep = keepColon;
        else if (c == u'_')
            keep = !IsEscapeHead(text, i);
        else if (i == 0 || (keepColon && i == colon + 1))
            keep = IsNameStart(c);
        else
            keep = IsNameChar(c);
        if (keep)
            out += QChar(c);
        else
            out += EscapeCode(c);
    }
    return out.toStdString();
}

std::string UnescapeXmlName(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        // The closing underscore is required here; a head without it is ordinary text and is
        // copied unit by unit.
        if (IsEscapeHead(text, i) && i + 6 < text.size() && text[i + 6] == u'_') {
            int code = 0;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                code = code * 16 + HexValue(text[k]);
            // Code 0 stands for the empty name: names never hold NUL.
            if (code != 0)
                out += QChar(static_cast<char16_t>(code));
            // A full escape is 7 units long: underscore, x, four digits, underscore. The decoded
            // unit is not scanned again, so "_x005F_x0041_" gives the text "_x0041_" and not "A".
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out.toStdString();
}

bool ParseXml(const char* bytes, std::size_t size, XmlNode& document, std::string* error) {
    document = XmlNode();
    document.kind = XmlNodeKind::Document;
    // The bytes are not copied, so they must stay valid until parsing is done.
    QXmlStreamReader reader(QByteArray::fromRawData(bytes, static_cast<qsizetype>(size)));
    // Names stay as written ("soap:Envelope"), also when a prefix is not declared.
    reader.setNamespaceProcessing(false);
    // The bottom entry is the document and the top is the node that receives what comes next.
    std::vector<XmlNode*> open{&document};
    QString failure;
    while (!reader.atEnd() && failure.isEmpty()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The stack counts the document too, so its size is the level the new element would
            // have. With a limit of 3, the third level passes and the fourth fails.
            if (open.size() > static_cast<std::size_t>(kMaxXmlDepth)) {
                failure = QStringLiteral("elements nested deeper than %1 levels").arg(kMaxXmlDepth);
                // This leaves only the switch; the loop then stops because failure is set.
                break;
            }
            XmlNode& element = AddChild(*open.back(), XmlNodeKind::Element);
            element.name = UnescapeXmlName(reader.qualifiedName().toString().toStdString());
            // Lengths are measured after unescaping, so an escape of 7 units counts as the one it
            // stands for.
            bool overlong = IsOverlongName(element.name);
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                // Declarations are left out of the tree, so they are not among the attributes
                // written back.
                if (IsNamespaceDeclaration(attribute.qualifiedName()))
                    continue;
                element.attributes.push_back({UnescapeXmlName(attribute.qualifiedName().toString().toStdString()),
                                              attribute.value().toString().toStdString()});
                overlong = overlong || IsOverlongName(element.attributes.back().name);
            }
            if (overlong) {
                failure = QStringLiteral("a name longer than %1 characters (line %2)")
                              .arg(kMaxXmlNameLength)
                              .arg(reader.lineNumber());
                break;
            }
            open.push_back(&element);
            break;
        }
        case QXmlStreamReader::EndElement:
            // Only at the end tag is it known whether an element stands beside the blank texts.
            DropBlankTexts(*open.back());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            XmlNode& parent = *open.back();
            // The reader may deliver one text in several parts, which are joined here. A comment
            // or element in between starts a new text node.
            if (parent.children.empty() || parent.children.back()->kind != XmlNodeKind::Text)
                AddChild(parent, XmlNodeKind::Text);
            parent.children.back()->text += reader.text().toString().toStdString();
            break;
        }
        case QXmlStreamReader::Comment:
            AddChild(*open.back(), XmlNodeKind::Comment).text = reader.text().toString().toStdString();
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            XmlNode& instruction = AddChild(*open.back(), XmlNodeKind::ProcessingInstruction);
            instruction.name = reader.processingInstructionTarget().toString().toStdString();
            instruction.text = reader.processingInstructionData().toString().toStdString();
            break;
        }
        default:
            break;
        }
    }
    // A failure found in the loop takes precedence over the reader's own error.
    if (failure.isEmpty() && reader.hasError())
        failure = QStringLiteral("%1 (line %2, column %3)")
                      .arg(reader.errorString())
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber());
    if (!failure.isEmpty()) {
        if (error != nullptr)
            *error = failure.toStdString();
        // The caller gets an empty document, not the part read before the failure.
        document = XmlNode();
        document.kind = XmlNodeKind::Document;
        return false;
    }
    // The document node has no end tag, so its blank texts are dropped here.
    DropBlankTexts(document);
    return true;
}

void SerializeXml(const XmlNode& document, const std::function<void(std::string_view)>& write,
                  std::size_t* replaced) {
    if (replaced != nullptr)
        *replaced = 0;
    const auto root =
        std::find_if(document.children.begin(), document.children.end(),
                     [](const std::unique_ptr<XmlNode>& child) { return child->kind == XmlNodeKind::Element; });
    // Without an element there is nothing to write: the function is not called and the count stays
    // 0.
    if (root == document.children.end())
        return;
    // The sink is declared before the serializer, whose writer points to it, and so is destroyed
    // after it.
    PieceSink sink(write);
    Serializer serializer(sink);
    serializer.WriteDocument(**root);
    // The count is stored before Finish, which may throw the failure of the write function.
    if (replaced != nullptr)
        *replaced = serializer.Replaced();
    sink.Finish();
}

std::string SerializeXml(const XmlNode& document, std::size_t* replaced) {
    std::string out;
    SerializeXml(document, [&out](std::string_view piece) { out.append(piece); }, replaced);
    return out;
}

std::string MacRomanToXmlText(std::string_view macRoman) {
    QString text;
    text.reserve(static_cast<qsizetype>(macRoman.size()));
    // The cast keeps bytes from 0x80 up from becoming negative where char is signed.
    for (char byte : macRoman)
        text += QChar(MacRomanToUnicode(static_cast<unsigned char>(byte)));
    return text.toStdString();
}

std::size_t XmlTextToMacRoman(std::string_view utf8, std::string& macRoman) {
    // Composing first lets "e" with a separate acute accent become the single letter that Mac
    // Roman has, instead of an "e" and a "?".
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                             .normalized(QString::NormalizationForm_C);
    // The input has already been copied into text, so utf8 may even refer to the contents of
    // macRoman.
    macRoman.clear();
    macRoman.reserve(static_cast<std::size_t>(text.size()));
    std::size_t replaced = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        unsigned char byte = 0;
        if (!UnicodeToMacRoman(c, byte)) {
            byte = '?';
            ++replaced;
            // One "?" for a character beyond the BMP.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
        }
        macRoman.push_back(static_cast<char>(byte));
    }
    return replaced;
}

}  // namespace platform
