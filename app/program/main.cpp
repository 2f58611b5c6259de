// Quillora: the program. Without a display server it can only take a picture of its window
// (--grab FILE), on the offscreen platform.

#include "app/program/MainController.h"
#include "platform/system/ApplicationLoop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The data beside the program's folder (<prefix>/bin and <prefix>/share, as installed or as the
// build lays it out) comes before the other installed data.
void FindDataBesideProgram(const char* program) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    const std::filesystem::path share = (error ? std::filesystem::absolute(program) : self).parent_path().parent_path() / "share";
    if (!std::filesystem::is_directory(share / "org.quillora.Quillora", error))
        return;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string rest = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    ::setenv("XDG_DATA_DIRS", (share.string() + ":" + rest).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    const QLRProgramOptions options = ParseProgramArguments(argc, argv);
    if (options.error) {
        std::fprintf(stderr, "%s\nUsage : quillora [--grab IMAGE.png] [FICHIER...]\n", options.error->c_str());
        return 2;
    }
    const QLRRunKind run = ProgramRunKind(options);
    if (run == QLRRunKind::kHeadless) {
        if (!options.grab) {
            std::fprintf(stderr, "Aucun écran : lancez quillora --grab IMAGE.png pour une image de sa fenêtre.\n");
            return 2;
        }
        platform::UseOffscreenPlatform();
    }
    FindDataBesideProgram(argv[0]);
    platform::StartApplication(argc, argv);

    MainController controller;
    controller.ApplicationDidLoad(options.files, run);
    if (options.grab)
        return controller.GrabMainWindow(*options.grab);
    return platform::RunApplication();
}
