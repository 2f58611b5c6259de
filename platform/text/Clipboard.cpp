/*
 * Carries Mac Roman text to and from Qt's clipboard, under plain text or under a private format
 * derived from the type's name. Both directions get that format from ClipboardFormatOf, so what is
 * put under a name is found again under it. Nothing is cached: each call asks the clipboard
 * afresh, as other programs may change it in between.
 */
#include "platform/text/Clipboard.h"

#include "platform/text/StringBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <memory>

namespace platform {

namespace {

constexpr char kPlainText[] = "text/plain";
constexpr char kPrivatePrefix[] = "application/x-quillora-";

// Null without a GUI application: Qt has no clipboard then.
QClipboard* SystemClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::clipboard();
}

class QtClipboardService final : public ClipboardService {
public:
    void Clear() override {
        if (QClipboard* clipboard = SystemClipboard())
            clipboard->clear();
    }

    void PutText(const std::string& type, const std::string& macRoman) override {
        QClipboard* clipboard = SystemClipboard();
        if (clipboard == nullptr)
            return;
        auto data = std::make_unique<QMimeData>();
        // What the clipboard already holds stays beside the new text.
        if (const QMimeData* held = clipboard->mimeData()) {
            // Copied format by format into a new object, because the held data belongs to the
            // clipboard and is replaced below. A format put again is overwritten by the new text.
            for (const QString& format : held->formats())
                data->setData(format, held->data(format));
        }
        const QString text = StringFromMacRoman(macRoman.data(), macRoman.size());
        if (type.empty())
            data->setText(text);
        else
            data->setData(QString::fromStdString(ClipboardFormatOf(type)), text.toUtf8());
        // The clipboard takes ownership of the data, hence the release.
        clipboard->setMimeData(data.release());
    }

    bool HasType(const std::string& type) override {
        const QMimeData* held = Held();
        if (held == nullptr)
            return false;
        return type.empty() ? held->hasText() : held->hasFormat(QString::fromStdString(ClipboardFormatOf(type)));
    }

    std::optional<std::string> GetData(const std::string& type) override {
        if (!HasType(type))
            return std::nullopt;
        const QMimeData* held = Held();
        if (type.empty()) {
            std::string text;
            // Plain text may come from any program, so it can hold characters outside Mac Roman.
            // Private bytes are returned unconverted, which means text stored by PutText comes
            // back as UTF-8.
            StringToMacRomanReplacing(held->text(), text);
            return text;
        }
        const QByteArray bytes = held->data(QString::fromStdString(ClipboardFormatOf(type)));
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

private:
    static const QMimeData* Held() {
        QClipboard* clipboard = SystemClipboard();
        return clipboard != nullptr ? clipboard->mimeData() : nullptr;
    }
};

}  // namespace

ClipboardService& GetClipboardService() {
    static QtClipboardService service;
    return service;
}

std::string ClipboardFormatOf(const std::string& type) {
    if (type.empty())
        return kPlainText;
    // "My type" becomes "application/x-quillora-My%20type". The percent sign is itself escaped, as
    // %25, so two different names never share a format.
    std::string format = kPrivatePrefix;
    for (const char c : type) {
        // Unsigned, so that a byte above 127 is written as 80 to FF and not as a sign-extended
        // number too long for the buffer.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (plain) {
            format += c;
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            format += escaped;
        }
    }
    return format;
}

}  // namespace platform
