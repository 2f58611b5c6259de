/*
 * Hands files, addresses and a calculator over to the desktop, and shows items in its file manager
 * through the session bus. Each way out of the process first looks for an installed replacement
 * function, kept in a static of its own, and uses Qt only when that is empty. Showing an item
 * tries the bus first and falls back to opening the containing folder, so that fallback also
 * passes through the replaceable opener.
 */
#include "platform/files/DesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

// An empty function means no replacement is installed, which is why assigning null brings the
// desktop back.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::function<bool(const std::string&)>& AddressOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::function<bool(const SessionBusCall&)>& BusCaller() {
    static std::function<bool(const SessionBusCall&)> caller;
    return caller;
}

std::function<bool(const std::string&, const std::vector<std::string>&)>& DetachedStarter() {
    static std::function<bool(const std::string&, const std::vector<std::string>&)> starter;
    return starter;
}

// A file manager that is slow to start should not hold the application for long.
constexpr int kFileManagerTimeoutMs = 5000;

bool CallSessionBus(const SessionBusCall& call) {
    if (BusCaller())
        return BusCaller()(call);
    // The cast gives null both without an application and with a console-only one. A replacement
    // has already been called by then, so it works without a GUI.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromStdString(call.service), QString::fromStdString(call.objectPath),
        QString::fromStdString(call.interface), QString::fromStdString(call.method));
    QStringList items;
    for (const std::string& item : call.items)
        items << QString::fromStdString(item);
    // The order is part of the call's signature: the whole list goes in as one argument, then the
    // text as the second.
    message << items << QString::fromStdString(call.startupId);
    // Blocks until the answer or the timeout; an error reply or a timeout is not a ReplyMessage
    // and gives false.
    return bus.call(message, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool OpenInDesktop(const std::string& path) {
    // The replacement comes before the checks, so it receives empty paths too.
    if (Opener())
        return Opener()(path);
    if (path.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    // Building the URL from a local path keeps characters such as # in a file name from being read
    // as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool OpenAddressInDesktop(const std::string& address) {
    if (AddressOpener())
        return AddressOpener()(address);
    if (address.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    // Strict parsing makes a malformed address invalid instead of repairing it into a different
    // one.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void SetAddressOpener(std::function<bool(const std::string&)> opener) {
    AddressOpener() = std::move(opener);
}

std::string FindDesktopCalculator() {
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path.toStdString();
    }
    return {};
}

bool StartDesktopCalculator() {
    const std::string program = FindDesktopCalculator();
    // The search runs even with a replacement starter installed, so that starter is called only
    // where a calculator is found.
    if (program.empty())
        return false;
    if (DetachedStarter())
        return DetachedStarter()(program, {});
    return QProcess::startDetached(QString::fromStdString(program), QStringList());
}

void SetDetachedStarter(std::function<bool(const std::string&, const std::vector<std::string>&)> starter) {
    DetachedStarter() = std::move(starter);
}

void SetDesktopOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

bool RevealInDesktop(const std::string& path) {
    const QFileInfo item(QString::fromStdString(path));
    if (path.empty() || !item.exists())
        return false;
    // A relative path is resolved against the current directory, since the file URL must make
    // sense to another process.
    const QString absolute = item.absoluteFilePath();
    const SessionBusCall call{"org.freedesktop.FileManager1",
                              "/org/freedesktop/FileManager1",
                              "org.freedesktop.FileManager1",
                              "ShowItems",
                              {QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded).toStdString()},
                              ""};
    if (CallSessionBus(call))
        return true;
    // For /data/a.txt this opens /data; for a folder it opens the parent, not the folder itself.
    return OpenInDesktop(QFileInfo(absolute).absolutePath().toStdString());
}

void SetSessionBusCaller(std::function<bool(const SessionBusCall&)> caller) {
    BusCaller() = std::move(caller);
}

}  // namespace platform
