// The program as shipped, used as a person does: build/bin/quillora under a real X server (Xvfb)
// with a window manager, in a fresh home and fresh XDG folders, its real windows, dialogs and file
// choosers driven through the X server by the road driver loaded into it (tests/e2e/driver). Each
// step's picture goes to build/screens/e2e-*.png; the files the program wrote are read back
// afterwards. Every process the test starts ends with it, within a time limit.

#include "app/program/QLRApplicationStartup.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"
#include "platform/dialogs/PromptService.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocalSmtpServer.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TempFolder.h"
#include "tests/e2e/YearEndPapers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where a program is found on the PATH; empty when it is not.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// What a command writes on its standard output.
std::string CommandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, read);
        ::pclose(pipe);
    }
    return text;
}

// The text of a PDF file as pdftotext reads it, laid out as on the page; what pdfinfo says of it.
std::string PdfText(const fs::path& file) {
    return CommandOutput("pdftotext -layout '" + file.string() + "' - 2>/dev/null");
}

std::string PdfInfo(const fs::path& file) {
    return CommandOutput("pdfinfo '" + file.string() + "' 2>/dev/null");
}

// Today, or the same day that many months later (the month's last day at most), as the program
// writes dates: "dd/mm/yy".
std::string DateText(int months) {
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    ::localtime_r(&now, &day);
    day.tm_mon += months;
    const int wanted = day.tm_mday;
    day.tm_mday = 1;
    std::mktime(&day);
    std::tm last = day;
    last.tm_mon += 1;
    last.tm_mday = 0;
    std::mktime(&last);
    day.tm_mday = std::min(wanted, last.tm_mday);
    std::mktime(&day);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%y", &day);
    return text;
}

// A program started in a process group of its own, which goes with the object (and with the
// test, should the test end first); its output goes to the log file, never to the test's own.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
          const std::string& log, int keepOpen = -1) {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (environment.count(text.substr(0, text.find('='))) == 0)
                entries.push_back(text);
        }
        for (const auto& [name, value] : environment)
            if (!value.empty())
                entries.push_back(name + "=" + value);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : entries)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();
        mPid = ::fork();
        if (mPid != 0)
            return;
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepOpen)
                ::close(fd);
        ::execve(argv.front(), argv.data(), envp.data());
        ::_exit(127);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return mPid > 0; }

    // Its exit code once it ended by itself within the time; nothing when it had to be stopped.
    std::optional<int> Wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (mPid > 0 && Clock::now() < end) {
            int status = 0;
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                ::kill(-mPid, SIGKILL);  // what it left behind in its group
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Stop();
        return std::nullopt;
    }

    void Stop() {
        if (mPid <= 0)
            return;
        ::kill(-mPid, SIGTERM);
        for (int i = 0; i < 30; ++i) {
            if (::waitpid(mPid, nullptr, WNOHANG) == mPid) {
                ::kill(-mPid, SIGKILL);
                mPid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(-mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
};

// Xvfb on a free display, of the least screen the program is made for, with a window manager.
class Desktop {
public:
    explicit Desktop(const std::string& log) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        mServer = std::make_unique<Child>(
            std::vector<std::string>{OnPath("Xvfb"), "-displayfd", std::to_string(pipe[1]), "-screen", "0",
                                     "1280x800x24", "-nolisten", "tcp", "-noreset"},
            std::map<std::string, std::string>{}, log, pipe[1]);
        ::close(pipe[1]);
        // The server writes its display number once it is ready for clients.
        std::string number;
        char c = 0;
        ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            const ssize_t read = ::read(pipe[0], &c, 1);
            if (read == 1 && c == '\n')
                break;
            if (read == 1)
                number += c;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::close(pipe[0]);
        // Only digits: the display goes into the command that asks for the window manager.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return;
        mDisplay = ":" + number;
        mManager = std::make_unique<Child>(std::vector<std::string>{OnPath("openbox"), "--sm-disable"},
                                           std::map<std::string, std::string>{{"DISPLAY", mDisplay}}, log);
        // The manager takes the screen before the first window maps, or that window would go
        // undecorated at first.
        const auto managed = Clock::now() + std::chrono::seconds(20);
        while (!Managed() && Clock::now() < managed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    const std::string& Display() const { return mDisplay; }

    // Whether a window manager has announced itself on the screen's root window.
    bool Managed() const {
        const std::string command = OnPath("xprop") + " -display " + mDisplay + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        FILE* answer = ::popen(command.c_str(), "r");
        if (answer == nullptr)
            return false;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, answer) != nullptr)
            text += buffer;
        ::pclose(answer);
        return text.find("window id") != std::string::npos;
    }

private:
    std::unique_ptr<Child> mServer;
    std::unique_ptr<Child> mManager;
    std::string mDisplay;
};

struct KeptOperation {
    std::string libelle;
    double montant = 0;
    std::uint8_t status = 0;
    std::string categorie;  // its category's name, empty for none
    std::string tiers;      // its third party's name, empty for none
    int month = 0;          // of its date, 1-12
    int year = 0;
    std::string affectation;  // its allocation's name, empty for none
    // Its split lines: amount, category and allocation names.
    struct Split {
        double montant = 0;
        std::string categorie;
        std::string affectation;
    };
    std::vector<Split> splits;
    double montantTva = 0;  // with its split lines'
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool", "openbox", "xprop", "pdftotext", "pdfinfo"})
            if (OnPath(program).empty())
                GTEST_FAIL() << program << " manque : scripts/install-deps.sh l'installe.";
        for (const char* folder : {"home", "config", "data", "cache", "runtime"})
            fs::create_directories(temp.Path() / folder);
        fs::permissions(temp.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        desktop = std::make_unique<Desktop>((temp.Path() / "desktop.log").string());
        ASSERT_FALSE(desktop->Display().empty()) << "Xvfb ne démarre pas";
    }

    fs::path SampleGroup() const {
        return temp.Path() / "data" / "org.quillora.Quillora" / "Exemples" / "Famille Martin" / "Famille Martin.soc";
    }

    // The program run along the road until it quits by itself, the files given on its command
    // line; the driver's report, each line a step. The run fails when the program does not end
    // within the limit.
    std::vector<std::string> Run(const std::string& road, const std::string& frame = {},
                                 std::chrono::seconds limit = std::chrono::seconds(120),
                                 const fs::path& screens = QLR_SCREENS_DIR,
                                 const std::map<std::string, std::string>& settings = {},
                                 const std::vector<std::string>& files = {}) {
        const fs::path report = temp.Path() / ("report-" + road + ".txt");
        // The report of this run alone, the road run before or not.
        fs::remove(report);
        // An earlier run's pictures are replaced number by number as the driver takes them: the
        // test programs ctest runs side by side write into the same folder.
        fs::create_directories(screens);
        // The driver is preloaded ahead of the runtime a sanitized program links, whose check of
        // that order is left out.
        const char* const asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
        // The road's own settings, then the run's.
        std::map<std::string, std::string> environment = settings;
        environment.insert({{"DISPLAY", desktop->Display()},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {"WAYLAND_DISPLAY", ""},
                       {"HOME", (temp.Path() / "home").string()},
                       {"XDG_CONFIG_HOME", (temp.Path() / "config").string()},
                       {"XDG_DATA_HOME", (temp.Path() / "data").string()},
                       {"XDG_CACHE_HOME", (temp.Path() / "cache").string()},
                       {"XDG_RUNTIME_DIR", (temp.Path() / "runtime").string()},
                       {"LD_PRELOAD", QLR_DRIVER},
                       {"QLR_E2E_ROAD", road},
                       {"QLR_E2E_FIRST", std::to_string(steps + 1)},
                       {"QLR_E2E_REPORT", report.string()},
                       {"QLR_E2E_SCREENS", screens.string()},
                       {"QLR_E2E_GROUP", SampleGroup().string()},
                       {"QLR_E2E_FRAME", frame},
                       {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
                       {"QLR_TRACE", ""},
                       {"ASAN_OPTIONS", asanOptions}});
        std::vector<std::string> arguments{QLR_PROGRAM};
        arguments.insert(arguments.end(), files.begin(), files.end());
        Child program(arguments, environment, (temp.Path() / ("quillora-" + road + ".log")).string());
        EXPECT_TRUE(program.Started());
        const std::optional<int> code = program.Wait(limit * QLR_E2E_SLOWER);
        // What the program wrote when it failed: a crash's or a sanitizer's report among it.
        if (code.value_or(-1) != 0) {
            std::ifstream log(temp.Path() / ("quillora-" + road + ".log"));
            std::printf("Sortie du programme (route %s) :\n%s\n", road.c_str(),
                        std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        }
        std::vector<std::string> lines;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        std::printf("%s", text.c_str());
        EXPECT_TRUE(code.has_value()) << "la route " << road << " n'a pas fini en " << limit.count() << " s :\n" << text;
        EXPECT_EQ(code.value_or(-1), 0) << text;
        EXPECT_TRUE(!lines.empty() && lines.back() == "fin") << text;
        for (const std::string& line : lines)
            steps += line.rfind("ok ", 0) == 0 ? 1 : 0;
        return lines;
    }

    // What the program wrote on its standard output and error along the road.
    std::string ProgramOutput(const std::string& road) const {
        std::ifstream log(temp.Path() / ("quillora-" + road + ".log"));
        return std::string(std::istreambuf_iterator<char>(log), {});
    }

    // The operations of an account of the sample group (or of the group given), as the project's
    // documents read them (their texts in UTF-8). Questions the group's opening asks are answered
    // as headless.
    std::vector<KeptOperation> ReadOperations(const std::string& compte, fs::path group = {}) {
        if (group.empty())
            group = SampleGroup();
        testing_environment::ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", (temp.Path() / "data").string());
        // The reader shows nothing: the test's own application draws off screen.
        environment.Set("QT_QPA_PLATFORM", "offscreen");
        platform::SetPreferencesFileOverride((temp.Path() / "reader.ini").string());
        platform::PromptService* const scripted = platform::SetPromptService(nullptr);
        std::vector<KeptOperation> operations;
        {
            platform::EnsureApplication();
            QLRCocoaApplication reader;
            reader.Init();
            EXPECT_TRUE(reader.OpenGroup(testing_files::Spec(group.string()), false));
            QLRContainerCompte* opened = nullptr;
            const fs::path file = group.parent_path() / (compte + ".cpt");
            if (reader.OpenCompte(testing_files::Spec(file.string()), opened, false) && opened != nullptr) {
                QLRCompte& document = *opened->GetCompteDocument();
                Operation operation{};
                std::uint32_t position = 0;
                for (bool read = document.FirstOperation(operation, position); read;
                     read = document.NextOperation(operation, position)) {
                    Str255 categorie{};
                    CPResourceSet* categories = document.GetCategoriesSet();
                    if (categories != nullptr && operation.categorie != 0)
                        categories->GetName(static_cast<std::int16_t>(operation.categorie), categorie);
                    Str255 tiers{};
                    if (CPResourceSet* set = document.GetTiersSet(); set != nullptr && operation.tiers != 0)
                        set->GetName(static_cast<std::int16_t>(operation.tiers), tiers);
                    const auto name = [](CPResourceSet* set, std::uint16_t id) {
                        Str255 text{};
                        if (set != nullptr && id != 0)
                            set->GetName(static_cast<std::int16_t>(id), text);
                        return platform::StringWithPString(text).toStdString();
                    };
                    Str255 affectation{};
                    if (CPResourceSet* set = document.GetAffectationsSet(); set != nullptr && operation.affectation != 0)
                        set->GetName(static_cast<std::int16_t>(operation.affectation), affectation);
                    std::vector<KeptOperation::Split> splits;
                    SousOperation split{};
                    std::uint32_t at = 0;
                    for (bool more = document.FirstSousOperation(operation, split, at); more;
                         more = document.NextSousOperation(operation, split, at))
                        splits.push_back({split.montant, name(categories, split.categorie),
                                          name(document.GetAffectationsSet(), split.affectation)});
                    operations.push_back({platform::StringWithPString(operation.libelle).toStdString(),
                                          operation.montant, operation.status,
                                          platform::StringWithPString(categorie).toStdString(),
                                          platform::StringWithPString(tiers).toStdString(),
                                          GetCPDateMonth(operation.date), GetCPDateYear(operation.date),
                                          platform::StringWithPString(affectation).toStdString(), splits,
                                          operation.montantTva});
                }
            } else {
                ADD_FAILURE() << "le compte " << file << " ne s'ouvre pas";
            }
            reader.CloseGroup();
        }
        platform::SetPromptService(scripted);
        platform::SetPreferencesFileOverride("");
        return operations;
    }

    // The files of the accounts a group lists, as the project's documents read it; nothing when
    // the file does not open as a group.
    std::optional<std::vector<fs::path>> GroupComptes(const fs::path& file) {
        testing_environment::ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", (temp.Path() / "data").string());
        environment.Set("QT_QPA_PLATFORM", "offscreen");
        platform::SetPreferencesFileOverride((temp.Path() / "reader.ini").string());
        platform::PromptService* const scripted = platform::SetPromptService(nullptr);
        std::optional<std::vector<fs::path>> comptes;
        {
            platform::EnsureApplication();
            QLRCocoaApplication reader;
            reader.Init();
            if (reader.OpenGroup(testing_files::Spec(file.string()), false) && reader.GetUserPreferences() != nullptr) {
                CPArray_T<CPFileSpec> files;
                reader.GetUserPreferences()->GetGroupDocument()->GetComptesFileSpecs(files, false);
                comptes.emplace();
                for (std::uint32_t i = 1; i <= files.GetCount(); ++i) {
                    CPFileSpec spec;
                    files.GetItem(i, spec);
                    comptes->push_back(FileSpecToPath(spec));
                }
            }
            reader.CloseGroup();
        }
        platform::SetPromptService(scripted);
        platform::SetPreferencesFileOverride("");
        return comptes;
    }

    // Runs `use` on the group of that file opened with the project's documents, as the program's
    // user would (the test's XDG folders), off screen; false when the group does not open.
    bool WithGroup(const fs::path& file, const std::function<void(QLRUserPreferences&)>& use) {
        testing_environment::ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", (temp.Path() / "data").string());
        environment.Set("QT_QPA_PLATFORM", "offscreen");
        platform::SetPreferencesFileOverride((temp.Path() / "reader.ini").string());
        platform::PromptService* const scripted = platform::SetPromptService(nullptr);
        bool opened = false;
        {
            platform::EnsureApplication();
            QLRCocoaApplication reader;
            reader.Init();
            if (reader.OpenGroup(testing_files::Spec(file.string()), false) && reader.GetUserPreferences() != nullptr) {
                opened = true;
                use(*reader.GetUserPreferences()->GetGroupDocument());
            }
            reader.CloseGroup();
        }
        platform::SetPromptService(scripted);
        platform::SetPreferencesFileOverride("");
        return opened;
    }

    testing_files::TempFolder temp;
    std::unique_ptr<Desktop> desktop;
    int steps = 0;  // the steps of the runs so far
};

// The day's work, the program quit and started again: the group reopens from the recent groups
// with the new operation changed and reconciled and the deleted one back; the account's file
// holds them so.
TEST_F(EndToEndTest, APersonsDayIsFoundTheNextDay) {
    // The new operation once, changed and reconciled, with its category; the deleted one back.
    const auto expectTheDaysWork = [](const std::vector<KeptOperation>& operations, const char* when) {
        int rents = 0;
        int gifts = 0;
        for (const KeptOperation& operation : operations) {
            if (operation.libelle == "Loyer de mai") {
                ++rents;
                EXPECT_DOUBLE_EQ(operation.montant, -750.0) << when;
                EXPECT_EQ(operation.status, operation_status::kReconciled) << when;
                EXPECT_EQ(operation.categorie, "Loyer") << when;
            }
            gifts += operation.libelle == "Cadeaux de No\xC3\xABl" && operation.montant == -267.72 ? 1 : 0;
        }
        EXPECT_EQ(rents, 1) << when;
        EXPECT_EQ(gifts, 1) << when;
    };
    // The frame of the main window as the day's run quits: the next start finds it there, under
    // a window manager that decorates it.
    std::string frame;
    for (const std::string& line : Run("jour", {}, std::chrono::seconds(240)))
        if (line.rfind("cadre ", 0) == 0)
            frame = line.substr(6);
    EXPECT_FALSE(frame.empty()) << "pas de cadre de fenêtre au moment de quitter";
    // A person's program says nothing on its outputs unless asked (QLR_TRACE): the whole day,
    // its dialogs, lists, charts and previews, writes no line there.
    EXPECT_EQ(ProgramOutput("jour"), "");
    const std::vector<KeptOperation> evening = ReadOperations("Compte courant");
    expectTheDaysWork(evening, "le soir");
    // A copy of the group kept in the documents, opened once before the original: both are among
    // the recent groups, each told by its folder.
    const fs::path copy = temp.Path() / "home" / "Documents" / "Copie" / "Famille Martin";
    fs::create_directories(copy);
    fs::copy(SampleGroup().parent_path(), copy, fs::copy_options::recursive);
    platform::SetPreferencesFileOverride((temp.Path() / "config" / "Quillora" / "Quillora.ini").string());
    {
        QLR5GlobalPreferences preferences;
        EXPECT_TRUE(preferences.SetLastGroup(testing_files::Spec((copy / "Famille Martin.soc").string())));
        EXPECT_TRUE(preferences.SetLastGroup(testing_files::Spec(SampleGroup().string())));
    }
    platform::SetPreferencesFileOverride("");
    Run("lendemain", frame, std::chrono::seconds(240));
    const std::vector<KeptOperation> morning = ReadOperations("Compte courant");
    expectTheDaysWork(morning, "le lendemain");
    EXPECT_EQ(morning.size(), evening.size());
}

// The group scripts/run.sh names on the program's command line, as the user of the test's folders
// finds them now: the household sample until a group was opened, then none.
std::string FirstGroup(const fs::path& home) {
    const fs::path installed = fs::path(QLR_SAMPLES_DIR).parent_path().parent_path();
    std::string path = CommandOutput("HOME='" + (home / "home").string() + "' XDG_CONFIG_HOME='" +
                                     (home / "config").string() + "' XDG_DATA_HOME='" + (home / "data").string() +
                                     "' '" QLR_FIRST_GROUP_SCRIPT "' '" + installed.string() + "'");
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

// The first start as scripts/run.sh makes it: the household sample named on the command line opens
// in the main window (its picture shows it), the accounts list's column titles read their help,
// "Aide" and F1 open the box of the version, the licence and the settings' place, and the group
// chooser shows the samples' folder in its side list and only the group's file in the sample's
// folder. The next start names no group: the household is the last group.
TEST_F(EndToEndTest, TheFirstStartOpensTheHouseholdSampleAndShowsWhereHelpAndSamplesAre) {
    steps = 1000;  // its pictures from e2e-1001 on, after the other roads'
    const std::string first = FirstGroup(temp.Path());
    ASSERT_EQ(first, SampleGroup().string());
    ASSERT_FALSE(fs::exists(first)) << "copied by the program as it starts";
    std::string about;
    for (const std::string& line : Run("premier-demarrage", {}, std::chrono::seconds(120), QLR_SCREENS_DIR, {}, {first}))
        if (line.rfind("à propos : ", 0) == 0)
            about = line;
    EXPECT_NE(about.find("Version 1.0.0"), std::string::npos) << about;
    EXPECT_NE(about.find((temp.Path() / "config" / "Quillora" / "Quillora.ini").string()), std::string::npos) << about;
    EXPECT_NE(about.find((temp.Path() / "data" / "org.quillora.Quillora").string()), std::string::npos) << about;
    EXPECT_EQ(FirstGroup(temp.Path()), "");
}

// A new personal group made through its assistant, in a folder of its name in the documents
// folder, with the cheque account its account assistant made beside it, then a savings account:
// the group's file opens with the project's own documents and lists both, typed, neither of
// them among the professional accounts.
TEST_F(EndToEndTest, ANewGroupIsMadeThroughItsAssistant) {
    steps = 140;  // its pictures from e2e-141 on, after the two days' roads and the kept dialog's
    Run("nouveau-groupe");
    const fs::path folder = temp.Path() / "home" / "Documents" / "Comptes personnels" / "Famille Test";
    const fs::path group = folder / "Famille Test.soc";
    ASSERT_TRUE(fs::exists(group)) << group;
    const std::optional<std::vector<fs::path>> comptes = GroupComptes(group);
    ASSERT_TRUE(comptes.has_value()) << "le groupe ne s'ouvre pas";
    EXPECT_EQ(*comptes, (std::vector<fs::path>{folder / "Compte Ch\xC3\xA8que.cpt", folder / "Compte \xC3\xA9pargne.cpt"}));
    for (const fs::path& compte : *comptes)
        EXPECT_TRUE(fs::exists(compte)) << compte;
    std::vector<std::pair<int, int>> entries;
    ASSERT_TRUE(WithGroup(group, [&entries](QLRUserPreferences& preferences) {
        for (std::int32_t position = 1; position <= preferences.CountComptes(); ++position) {
            UserCompte entry;
            if (preferences.GetUserCompteAt(position, entry))
                entries.emplace_back(entry.type, entry.pro);
        }
    }));
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}})) << "(type, pro) of each entry";
}

// A group whose file was overwritten in part, chosen through "Ouvrir un groupe de comptes…": the
// program says in words that it cannot read it, shows no group, and every file of the group's
// folder keeps its bytes, none added.
TEST_F(EndToEndTest, ADamagedGroupIsRefusedInWordsAndKeepsItsBytes) {
    steps = 900;  // its pictures from e2e-901 on, after the other roads'
    const fs::path folder = temp.Path() / "home" / "Documents" / "Famille abimee";
    fs::create_directories(folder);
    for (const fs::directory_entry& item : fs::directory_iterator(fs::path(QLR_SAMPLES_DIR) / "Famille Martin")) {
        std::string name = item.path().filename().string();
        if (name.rfind("Famille Martin.soc", 0) == 0)
            name.replace(0, std::strlen("Famille Martin"), "Famille abimee");
        fs::copy_file(item.path(), folder / name);
    }
    const fs::path group = folder / "Famille abimee.soc";
    // Bytes of no meaning over the header's display settings, as a disk or a copy may leave them.
    std::string header = testing_files::ReadFileText(group.string());
    ASSERT_GE(header.size(), 2048u);
    for (std::size_t at = 300; at < 700; ++at)
        header[at] = static_cast<char>(at * 37);
    testing_files::WriteFileText(group.string(), header);
    const auto files = [&folder] {
        std::map<std::string, std::string> found;
        for (const fs::directory_entry& item : fs::directory_iterator(folder))
            found[item.path().filename().string()] = testing_files::ReadFileText(item.path().string());
        return found;
    };
    const std::map<std::string, std::string> before = files();

    const std::vector<std::string> report =
        Run("groupe-endommage", {}, std::chrono::seconds(120), QLR_SCREENS_DIR, {{"QLR_E2E_GROUP", group.string()}});
    EXPECT_NE(std::find(report.begin(), report.end(), "alerte : Probl\xC3\xA8me de lecture du groupe de comptes Pro !"),
              report.end());
    EXPECT_EQ(files(), before) << "the group's folder changed";
}

// A self-employed person's first invoice, from a new professional group to its payment; a copy
// of the paid invoice pasted and deleted leaves its receipt and its document as they were.
TEST_F(EndToEndTest, ASelfEmployedPersonsFirstInvoiceIsPaid) {
    steps = 550;  // its pictures from e2e-551 on, after the household's month
    testing_smtp::LocalSmtpServer::Options options;
    options.offerStartTls = false;
    testing_smtp::LocalSmtpServer smtp(options);
    const fs::path printed = temp.Path() / "facture-imprimee.pdf";
    Run("premiere-facture", {}, std::chrono::seconds(300), QLR_SCREENS_DIR,
        {{"QLR_E2E_SMTP_PORT", std::to_string(smtp.Port())}, {"QLR_E2E_PRINTED", printed.string()}});
    const fs::path folder = temp.Path() / "home" / "Documents" / "Comptes professionnels" / "Atelier Garnier";
    const fs::path group = folder / "Atelier Garnier.soc";
    ASSERT_TRUE(fs::exists(group));

    // The document made under the invoice's number, and the same printed through the print panel.
    const fs::path made = folder / "Documents" / "Factures" / "F26120001.pdf";
    const std::string text = PdfText(made);
    std::printf("--- %s ---\n%s---\n", made.filename().c_str(), text.c_str());
    // The print job draws the document's page as an image: one page, as made.
    EXPECT_NE(PdfInfo(printed).find("Pages:           1\n"), std::string::npos) << PdfInfo(printed);
    const std::string today = DateText(0);
    const std::string due = DateText(1);  // "A 30 jours": a month later
    for (const std::string& part : std::vector<std::string>{
             "Facture n\xC2\xB0 F26120001 du " + today, "\xC3\x89" "ch\xC3\xA9" "ance : " + due,
             // the seller
             "Atelier Garnier", "12 rue de la Republique", "69002 Lyon", "812345678", "9003B",
             // the client
             "Librairie Martin", "8 place Bellecour",
             // each line: quantity, price, discount, amount before VAT
             "Reliure cuir", "REL-01", "120,00", "324,00", "Papier marbre", "PAP-02", "15,50", "108,50",
             // the VAT by rate and the totals
             "20,0%", "64,80", "5,5%", "5,97", "432,50", "70,77", "503,27",
             // late payment
             "En cas de retard de paiement, des p\xC3\xA9nalit\xC3\xA9s", "indemnit\xC3\xA9 forfaitaire"})
        EXPECT_NE(text.find(part), std::string::npos) << "le document ne montre pas « " << part << " »";
    // Nothing is withheld from a self-employed person's invoice.
    EXPECT_EQ(text.find("URSSAF"), std::string::npos);

    // The message the test's server received, the document attached.
    const std::vector<testing_smtp::SmtpTransaction> mails = smtp.Transactions();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"compta@librairie-martin.fr"});
    EXPECT_NE(mails[0].data.find("Subject: Votre facture"), std::string::npos) << mails[0].data.substr(0, 2000);
    EXPECT_NE(mails[0].data.find("application/pdf"), std::string::npos) << mails[0].data.substr(0, 2000);
    EXPECT_NE(mails[0].data.find("F26120001.pdf"), std::string::npos) << mails[0].data.substr(0, 2000);

    // The receipt in the cheque account, committed, alone: the copy took nothing of it.
    const std::vector<KeptOperation> operations = ReadOperations("Compte Ch\xC3\xA8que", group);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_DOUBLE_EQ(operations[0].montant, 503.27);
    EXPECT_EQ(operations[0].status, operation_status::kCommitted);
}

// The sales-document editor opened and closed three times, then the operation dialog ten times,
// under a window manager that decorates them: each comes back where it was.
TEST_F(EndToEndTest, AKeptDialogComesBackWhereItWas) {
    steps = 100;  // its pictures from e2e-101 on
    Run("fenetres");
}

// A VAT quarter in the professional sample group, along its road.
TEST_F(EndToEndTest, AVatQuarterAndTheYearsEnd) {
    steps = 700;  // its pictures from e2e-701 on, after the first invoice's
    const fs::path papers = temp.Path() / "papiers";
    fs::create_directories(papers);
    Run("trimestre-tva", {}, std::chrono::seconds(420), QLR_SCREENS_DIR, {{"QLR_E2E_PAPERS", papers.string()}});
    std::map<std::string, std::string> printed;
    for (const std::string name : {"justification", "categories", "tiers", "dossier", "honoraires"}) {
        printed[name] = PdfText(papers / (name + ".pdf"));
        std::printf("--- %s ---\n%s---\n", name.c_str(), printed[name].c_str());
    }
    std::vector<year_end_papers::Entry> entries;
    const fs::path joinery = SampleGroup().parent_path().parent_path() / "Menuiserie Durand" / "Menuiserie Durand.soc";
    // The road's quarter is in 2026, the sample's own year before it.
    for (const KeptOperation& operation : ReadOperations("Compte professionnel", joinery))
        entries.push_back({operation.montant, operation.categorie, operation.tiers,
                           operation.status == operation_status::kReconciled,
                           operation.year != 2026 ? operation.montantTva : 0.0});
    year_end_papers::ExpectPapers(printed, entries);
    std::ifstream fec(papers / "fec.txt", std::ios::binary);
    year_end_papers::ExpectFec(std::string(std::istreambuf_iterator<char>(fec), {}));
}

// A household plans its year: its budget (two lines made, three months planned, the figures read
// on screen), a month's operations shown in their account's list, its allocations' result, its
// dashboard, its global filters, its cash flow and its savings follow-up from the "Groupe" menu,
// then its current account's analyses, "Suivi général" by Ctrl+B and the five others from
// "Suivis", and its cash-flow curve.
TEST_F(EndToEndTest, AHouseholdPlansItsYearFromTheGroupMenu) {
    steps = 300;  // its pictures from e2e-301 on, after the other roads'
    const std::vector<std::string> report = Run("annee-du-foyer", {}, std::chrono::seconds(240));
    for (const std::string step : {"budget", "tableau-de-bord", "filtres-globaux", "tresorerie-globale", "suivi-epargne",
                                   "suivi-general", "suivi-croise", "courbe-de-tresorerie"})
        EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                                [&](const std::string& line) { return line.find(" " + step + " (") != std::string::npos; }))
            << step;
    // The budget as read on screen, "budget <line> | <month> <yy> | realised | budgeted |
    // difference": what the line's category's operations of the household's three accounts come
    // to that month, the amount typed for it, and the first less the second.
    struct Line {
        const char* categorie;
        double typed;
    };
    const std::map<std::string, Line> lines = {{"Logement", {"Loyer", -1200.0}}, {"Courses", {"Alimentation", -450.0}}};
    std::vector<KeptOperation> operations;
    for (const std::string compte : {"Compte courant", "Livret A", "Espèces"})
        for (const KeptOperation& operation : ReadOperations(compte))
            operations.push_back(operation);
    const std::map<std::string, int> months = {{"Janvier", 1}, {"Février", 2}, {"Mars", 3}};
    int cells = 0;
    const std::regex cell("^budget ([^ ]+) \\| ([^ ]+) ([0-9]{2}) \\| ([^|]+) \\| ([^|]+) \\| ([^|]+)$");
    for (const std::string& text : report)
        if (std::smatch match; std::regex_match(text, match, cell)) {
            ++cells;
            const Line& line = lines.at(match[1]);
            const int month = months.at(match[2]);
            const int year = 2000 + std::stoi(match[3]);
            double realised = 0.0;
            for (const KeptOperation& operation : operations)
                if (operation.categorie == line.categorie && operation.month == month && operation.year == year)
                    realised += operation.montant;
            ASSERT_NE(realised, 0.0) << "the sample's operations of " << text;
            for (int figure = 4; figure <= 6; ++figure)
                ASSERT_NE(match[figure], "-") << text;
            // The table shows whole euros.
            EXPECT_EQ(std::stod(match[4]), std::round(realised)) << text;
            EXPECT_EQ(std::stod(match[5]), line.typed) << text;
            EXPECT_EQ(std::stod(match[6]), std::round(realised - line.typed)) << text;
        }
    EXPECT_EQ(cells, 6) << "two lines over three months";

    // The allocations' result as read on screen: the new allocation's column beside the others,
    // "affectation <category> | <figure>" in it over the year of "affectations periode <yy>": what
    // the operations and split lines carrying the allocation come to in each category, in whole
    // euros (none carry it: no operation dialog offers it).
    int year = 0;
    std::map<std::string, double> shown;
    const std::regex periode("^affectations periode ([0-9]{2})$");
    const std::regex allocated("^affectation (.+) \\| ([^|]+)$");
    for (const std::string& text : report)
        if (std::smatch match; std::regex_match(text, match, periode))
            year = 2000 + std::stoi(match[1]);
        else if (std::regex_match(text, match, allocated))
            shown[match[1]] = std::stod(match[2]);
    ASSERT_NE(year, 0) << "the allocations' result was not read";
    std::map<std::string, double> given;
    for (const KeptOperation& operation : operations) {
        if (operation.year != year)
            continue;
        if (operation.splits.empty() && operation.affectation == "Famille")
            given[operation.categorie] += operation.montant;
        for (const KeptOperation::Split& split : operation.splits)
            if (split.affectation == "Famille" || (split.affectation.empty() && operation.affectation == "Famille"))
                given[split.categorie] += split.montant;
    }
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const std::string& line) { return line.rfind("affectations colonne Famille : ", 0) == 0; }))
        << "the new allocation's column";
    ASSERT_EQ(shown.size(), given.size());
    for (const auto& [categorie, total] : given)
        EXPECT_EQ(shown[categorie], std::round(total)) << categorie;

    // The savings follow-up as read, "epargne <month> <yy> | <figure>": what the savings
    // category's operations of the three accounts come to that month ("-": nothing).
    int savingsMonths = 0;
    const std::regex saved("^epargne ([^ ]+) ([0-9]{2}) \\| ([^|]+)$");
    const std::map<std::string, int> monthOf = {{"Janvier", 1}, {"Février", 2}, {"Mars", 3},     {"Avril", 4},
                                                {"Mai", 5},     {"Juin", 6},    {"Juillet", 7},  {"Août", 8},
                                                {"Septembre", 9}, {"Octobre", 10}, {"Novembre", 11}, {"Décembre", 12}};
    for (const std::string& text : report)
        if (std::smatch match; std::regex_match(text, match, saved)) {
            ++savingsMonths;
            double total = 0.0;
            for (const KeptOperation& operation : operations)
                if (operation.categorie == "Épargne" && operation.month == monthOf.at(match[1]) &&
                    operation.year == 2000 + std::stoi(match[2]))
                    total += operation.montant;
            if (std::round(total) == 0.0)
                EXPECT_EQ(match[3], "-") << text;
            else
                EXPECT_EQ(match[3] == "-" ? 0.0 : std::stod(match[3]), std::round(total)) << text;
        }
    EXPECT_GE(savingsMonths, 6) << "the savings follow-up's months read";
}

// Every display of both sample groups, each opened in turn: each entry of the sidebar and each tab
// of what it shows, each account's own, an operation of the group's detail shown in its list, then
// a new operation begun in an account and left; the program quits as it should. Long (several
// minutes): it runs when QLR_E2E_WALK is set, as scripts/sanitize.sh does, its pictures in
// build/screens/tour.
TEST_F(EndToEndTest, EveryDisplayOfTheSampleGroupsShows) {
    if (std::getenv("QLR_E2E_WALK") == nullptr)
        GTEST_SKIP() << "QLR_E2E_WALK n'est pas défini";
    const std::vector<std::string> report =
        Run("tour-des-affichages", {}, std::chrono::minutes(45), fs::path(QLR_SCREENS_DIR) / "tour");
    // Both groups walked to their end.
    for (const std::string group : {"tour-famille-martin", "tour-menuiserie-durand"})
        for (const std::string step : {"-voir-dans-la-liste", "-nouvelle-operation"})
            EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                                    [&](const std::string& line) { return line.find(" " + group + step + " (") != std::string::npos; }))
                << group + step;
}

// The walk of the main window (its sidebar, its family tabs, its menus from a display of the group
// and from one of an account) leads to every display the factory builds; no menu as it opens, no
// title and no question shows a name of the program's tables or a parameter left unreplaced, and
// every window of its own an input opens brings its own commands to the menu bar. The business sample
// group is copied where the program's first start puts it, with VAT applicable, a BNC activity
// and URSSAF as its body, so that its sidebar holds every entry a group can have but the online
// shop's. Runs apart from the roads (its own ctest entry), its pictures in screens/accessibles.
class ReachabilityTest : public EndToEndTest {};

TEST_F(ReachabilityTest, EveryDisplayOfTheFactoryIsReachedFromTheMainWindow) {
    const fs::path folder = temp.Path() / "data" / "org.quillora.Quillora" / "Exemples" / "Menuiserie Durand";
    fs::create_directories(folder.parent_path());
    fs::copy(fs::path(QLR_SAMPLES_DIR) / "Menuiserie Durand", folder, fs::copy_options::recursive);
    const fs::path group = folder / "Menuiserie Durand.soc";
    ASSERT_TRUE(WithGroup(group, [](QLRUserPreferences& preferences) {
        QLRUserAuteurActivitePrefs activite;
        preferences.GetAuteurActivitePrefs(activite);
        activite.regimeTva = 1;
        activite.organisme = 1;
        activite.ecrivain_bnc = 1;
        preferences.SetAuteurActivitePrefs(activite, false);
    })) << group;

    // What the factory builds: the program's own registrations.
    QLRDisplayRegistry& registry = GetDisplayRegistry();
    registry.Clear();
    RegisterApplicationDisplays(registry);
    const std::vector<std::pair<std::int16_t, std::int16_t>> built = registry.GetRegisteredIds();
    ASSERT_FALSE(built.empty());

    const fs::path screens = fs::path(QLR_SCREENS_DIR) / "accessibles";
    const std::vector<std::string> report =
        Run("accessibles", {}, std::chrono::seconds(300), screens,
            {{"QLR_E2E_GROUP", group.string()},
             {"QLR_E2E_GROUP_NAME", "Menuiserie Durand"},
             {"QLR_E2E_COMPTE", "Compte professionnel"}});
    std::set<int> reached;
    const std::regex line("^atteint ([0-9]+) : ");
    for (const std::string& text : report)
        if (std::smatch match; std::regex_search(text, match, line))
            reached.insert(std::stoi(match[1]));

    // One display that the factory builds under several ids: reached under one, it is reached.
    const struct {
        int first;
        int last;
        int shown;
    } sameDisplay[] = {
        {1002, 1003, 1001},  // the accounts list
        {1302, 1399, 1301},  // the global filters, one id a sheet of the group's (the sample has none)
        {3060, 3060, 3062},  // the business cases by month
        {3070, 3070, 3072},  // the allocations by month
        {3110, 3110, 3111},  // the budget
    };
    // Displays that the walk does not reach, on purpose.
    const struct {
        int first;
        int last;
        const char* reason;
    } withoutPath[] = {
        {3151, 3152, "the online shop's pages: shown once the group has a link to its shop, and they load an outside site"},
        {2003, 2003, "the bank's web site, which loads an outside site"},
        {2400, 2401, "a securities account's portfolio and securities: the walked account is a current account"},
    };
    for (const auto& alias : sameDisplay)
        if (reached.count(alias.shown) != 0)
            for (int id = alias.first; id <= alias.last; ++id)
                reached.insert(id);
    std::string missing;
    for (const auto& [first, last] : built) {
        bool seen = false;
        for (int id = first; id <= last && !seen; ++id)
            seen = reached.count(id) != 0;
        for (const auto& excepted : withoutPath)
            seen = seen || (first >= excepted.first && last <= excepted.last);
        if (!seen)
            missing += " " + (first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last));
    }
    EXPECT_TRUE(missing.empty()) << "Affichages qu'aucun chemin n'atteint :" << missing;

    // What a person reads is the program's French, and a window of its own brings its commands.
    std::string substitutes;
    std::string withoutCommands;
    for (const std::string& text : report) {
        if (text.rfind("substitut ", 0) == 0)
            substitutes += "\n  " + text;
        if (text.rfind("sans commandes propres ", 0) == 0)
            withoutCommands += "\n  " + text;
    }
    EXPECT_TRUE(substitutes.empty()) << "Textes de substitution montrés :" << substitutes;
    EXPECT_TRUE(withoutCommands.empty()) << "Fenêtres ouvertes sans leurs commandes :" << withoutCommands;
}

#include "tests/e2e/ScaleTest.inc"
#include "tests/e2e/HouseholdMonthTest.inc"
#include "tests/e2e/SameSessionTest.inc"

}  // namespace
