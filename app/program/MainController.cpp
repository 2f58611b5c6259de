/*
 * Reads the command line, brings the application up in a fixed order and, for a grab, puts one
 * group on screen and saves its picture. ApplicationDidLoad has to run before GrabMainWindow: it
 * makes the application and leaves the counts of named and opened files, from which the grab
 * refuses, uses what is open or looks for a sample group. The destructor takes down the
 * application first, then the temporary folder.
 */
#include "app/program/MainController.h"

#include "app/program/QLRApplicationStartup.h"
#include "app/program/QLRSampleGroups.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/system/ApplicationLoop.h"
#include "platform/time/Timer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// Lets the window lay itself out before its picture is taken.
constexpr std::chrono::milliseconds kSettle{400};

}  // namespace

QLRProgramOptions ParseProgramArguments(int argc, char** argv) {
    QLRProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--grab") {
            if (i + 1 >= argc) {
                options.error = "--grab attend le chemin de l'image à écrire.";
                return options;
            }
            // The next argument is taken whatever it looks like, even with a leading "-": `--grab
            // a.png b.soc` gives grab = a.png and files = {b.soc}.
            options.grab = argv[++i];
        } else if (!argument.empty() && argument.front() == '-') {
            options.error = "Option inconnue : " + std::string(argument);
            return options;
        } else {
            options.files.emplace_back(argument);
        }
    }
    return options;
}

QLRRunKind ProgramRunKind(const QLRProgramOptions& options) {
    return options.grab || !platform::HasDisplayServer() ? QLRRunKind::kHeadless : QLRRunKind::kDesktop;
}

MainController::MainController() = default;

MainController::~MainController() {
    if (mApplication != nullptr) {
        // Turned off first so that windows closing during the teardown do not count as the user's
        // last one. The global pointer is cleared before the object goes, so code run by its
        // destruction finds no application rather than a half-destroyed one.
        mApplication->SetQuitsWithLastWindow(false);
        SetGlobalApplication(nullptr);
        mApplication.reset();
    }
    // Only now, since the example group inside may stay open until the application is gone.
    if (!mTemporaryFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(mTemporaryFolder, error);
    }
}

void MainController::ApplicationDidLoad(const std::vector<std::string>& files, QLRRunKind run) {
    InstallApplicationServices(run);
    RegisterApplicationDisplays(GetDisplayRegistry());
    mApplication = std::make_unique<QLRCocoaApplication>();
    SetGlobalApplication(mApplication.get());
    mApplication->SetQuitsWithLastWindow(true);
    mApplication->Start();
    for (const std::string& name : files) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(name, error);
        CPFileSpec file;
        // Normalising works on the text alone: from /home/u, "x/../a.soc" becomes /home/u/a.soc. A
        // name that fails is skipped and the others are still opened.
        if (error || !PathToFileSpec(path.lexically_normal().string(), file)) {
            std::fprintf(stderr, "Chemin inutilisable : %s\n", name.c_str());
            continue;
        }
        if (mApplication->OpenDocumentFile(file))
            ++mOpenedFiles;
    }
    // Counts skipped names too, so a grab whose names all failed is refused instead of showing the
    // sample group.
    mNamedFiles = files.size();
}

int MainController::GrabMainWindow(const std::string& path) {
    if (mApplication == nullptr || mApplication->CountMainWindows() == 0)
        return 1;
    if (mNamedFiles > 0 && mOpenedFiles == 0) {
        // A picture of the welcome page would pass for the group's.
        std::fprintf(stderr, "Aucun des fichiers nommés ne s'est ouvert : pas d'image.\n");
        return 1;
    }
    if (mNamedFiles == 0) {
        // Nothing named: the sample group, or one made in a temporary folder when none is found.
        CPFileSpec group;
        if (!FindSampleGroup(group)) {
            // An array, not a pointer to a literal, because mkdtemp writes the final name over the
            // X's.
            char pattern[] = "/tmp/quillora-XXXXXX";
            if (::mkdtemp(pattern) == nullptr)
                return 1;
            // Kept before the group is made, so the destructor removes the folder even if that
            // fails.
            mTemporaryFolder = pattern;
            if (!MakeExampleGroup(*mApplication, mTemporaryFolder, group))
                return 1;
        }
        if (!mApplication->OpenGroupForUser(group, false))
            return 1;
    }
    QLRMainWindow* window = mApplication->GetMainWindow(1);
    if (GetDisplayRegistry().HasDisplay(qlr_display::kCompteList) && !window->GetComptesInfos().empty())
        window->SelectItem(window->GetComptesInfos().front().itemId, false, true);
    platform::RunEventLoopFor(kSettle);
    std::error_code error;
    // absolute() gives a bare "a.png" a parent folder; its own parent_path would be empty.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path(), error);
    const bool written = platform::GrabWindowToPng(window->GetMainWindow()->GetMainView(), path);
    if (!written)
        std::fprintf(stderr, "Impossible d'écrire l'image %s.\n", path.c_str());
    return written ? 0 : 1;
}
