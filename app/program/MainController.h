#pragma once
// The program's start: the one application object made, kept as the global application and
// started; then the files named on the command line opened as the system would open them. Its
// `--grab FILE` job opens the sample group, shows it, writes a picture of the main window to the
// file and quits.

#include "app/program/QLRApplicationStartup.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLRCocoaApplication;

struct QLRProgramOptions {
    std::vector<std::string> files;
    std::optional<std::string> grab;
    // Set when the arguments cannot be read; the text says why.
    std::optional<std::string> error;
};

// `--grab FILE` and files; anything else beginning with "-" is an error.
QLRProgramOptions ParseProgramArguments(int argc, char** argv);
// A picture to take, or no display server to show windows on: nobody is there to answer.
QLRRunKind ProgramRunKind(const QLRProgramOptions& options);

class MainController {
public:
    MainController();
    // The application object goes, closing the group and every account.
    ~MainController();
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    // The documents' services installed (with the desktop's prompts on a desktop run) and the
    // displays registered; the application made (it copies the sample groups the user's data
    // lacks), kept as the global application and started; then each file opened (relative paths
    // from the current folder).
    void ApplicationDidLoad(const std::vector<std::string>& files, QLRRunKind run = QLRRunKind::kHeadless);
    QLRCocoaApplication* GetApplication() const { return mApplication.get(); }

    // The grab's job, once the application started: the group a file named on the command line
    // opened, else the sample group (or one made in a temporary folder when none is found) opened;
    // its first account's operation list shown when that display exists, else the group's first
    // display; the main window's picture written to the file. 0 when written; 1, with nothing
    // written, when files were named and none opened.
    int GrabMainWindow(const std::string& path);

private:
    std::unique_ptr<QLRCocoaApplication> mApplication;
    std::string mTemporaryFolder;
    // The files named on the command line, and how many of them opened.
    std::size_t mNamedFiles = 0;
    std::size_t mOpenedFiles = 0;
};
