/*
 * Turns each standard folder into a cleaned path, asking Qt for the user's folders and, for the
 * program's own, Qt or the system's link to the running executable; failure shows only as an empty
 * string.
 */
#include "platform/files/StandardFolders.h"

#include "platform/system/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <filesystem>

namespace platform {

namespace {

std::string Writable(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    // cleanPath drops a trailing slash, so "/home/u/" gives "/home/u" and callers can append "/"
    // themselves.
    return path.isEmpty() ? std::string() : QDir::cleanPath(path).toStdString();
}

std::string ProgramFolder() {
    // Qt knows the program's folder only once the application object exists; before that, the
    // /proc link is read.
    if (QCoreApplication::instance() != nullptr)
        return QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString();
    std::error_code error;
    // With the error code passed, an unreadable link gives an empty result instead of an
    // exception.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

}  // namespace

std::string StandardFolderPath(StandardFolder folder) {
    switch (folder) {
    case StandardFolder::Home:
        return Writable(QStandardPaths::HomeLocation);
    case StandardFolder::Documents:
        return Writable(QStandardPaths::DocumentsLocation);
    case StandardFolder::Desktop:
        return Writable(QStandardPaths::DesktopLocation);
    case StandardFolder::ApplicationSupport:
        return Writable(QStandardPaths::GenericDataLocation);
    case StandardFolder::ApplicationData: {
        // Named by our identifier rather than by the running program's names, so that every
        // program of ours finds the same folder.
        const std::string base = Writable(QStandardPaths::GenericDataLocation);
        // An empty base stays empty: joining would yield an absolute path directly under "/".
        return base.empty() ? base : base + "/" + ApplicationBundleIdentifier();
    }
    case StandardFolder::Preferences:
        return Writable(QStandardPaths::GenericConfigLocation);
    case StandardFolder::Caches:
        return Writable(QStandardPaths::GenericCacheLocation);
    case StandardFolder::Temporary:
        return Writable(QStandardPaths::TempLocation);
    case StandardFolder::Bundle:
        return ProgramFolder();
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace platform
