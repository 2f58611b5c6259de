// The program the crash test starts, and kills: it makes the test's group, runs one action on it
// through the commands a person's menus and buttons send, or opens it again and prints what each
// of its files holds.
//
//   crash_child make <work> <statement>         the group in <work>/docs/Maison, and the statement
//   crash_child act <action> <work> <statement> the action, once "ready" is on standard output
//   crash_child check <work>                    one line per document file and per question asked
//
// The test gives it its own folders (XDG, HOME) and preloads the write interposer for "act".

#include "app/account/QLRCompteList.h"
#include "app/group/analyses/QLRUserComptes.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/QLRContainer.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/views/CPWindow.h"
#include "model/records/AccountRecords.h"
#include "model/records/OperationRecords.h"
#include "platform/dialogs/PromptService.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/text/TextServices.h"
#include "platform/time/Timer.h"
#include "platform/views/DialogPort.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGroupName = "Maison";
constexpr const char* kCopyName = "Sauvegarde";
// The account whose operations the add and the deletion work on, and a small one beside it.
constexpr int kCourantOperations = 9600;
constexpr int kLivretOperations = 24;
constexpr int kDeleted = 9000;
constexpr int kStatementLines = 30000;

// The group's command of its preferences dialog, the dialog's OK, and the group's "Sauvegarder…".
constexpr std::int32_t kGroupPrefsCommand = 2002;
constexpr std::int32_t kPrefsOK = 800;
constexpr std::int32_t kBackupCommand = 18;
constexpr std::int16_t kIdentityTab = 3;
constexpr std::int16_t kGroupeTab = 4;
// A group module flag: the accounts its backup copies.
constexpr std::int16_t kBackupModule = 11;

// The operation dialog and its items.
constexpr int kOperationDialog = 1201;
constexpr int kOk = 1;
constexpr int kOpLabel = 9;
constexpr int kOpAmount = 16;
constexpr unsigned char kLeftArrow = 28;

fs::path Docs(const fs::path& work) {
    return work / "docs";
}

fs::path GroupFolder(const fs::path& work) {
    return Docs(work) / kGroupName;
}

fs::path GroupFile(const fs::path& work) {
    return GroupFolder(work) / (std::string(kGroupName) + ".soc");
}

CPFileSpec Spec(const fs::path& path) {
    CPFileSpec spec;
    PathToFileSpec(path.string(), spec);
    return spec;
}

std::string Text(ConstStringPtr text) {
    return platform::PStringToUtf8(text);
}

// The main window's part: an account shown gets its operation list, which the account keeps.
class Application : public QLRCocoaApplication {
public:
    void ShowCompteInWindows(QLRContainerCompte* compte) override {
        QLRCocoaApplication::ShowCompteInWindows(compte);
        QLRCompte* document = compte->GetCompteDocument();
        if (document->GetCompteList() != nullptr)
            return;
        auto* list = new QLRCompteList(*document);
        list->Attach(nullptr);
        list->Rebuild();
    }

    QLRUserPreferences* Group() {
        return GetUserPreferences() != nullptr ? GetUserPreferences()->GetGroupDocument() : nullptr;
    }
};

// What the program's start does for these actions, in folders of the test's own.
class Program {
public:
    explicit Program(const fs::path& work) {
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride(work / "prefs.ini");
        InstallApplicationServices(QLRRunKind::kHeadless);
        app.Init();
    }
    ~Program() { platform::SetPreferencesFileOverride(""); }

    testing_group::ParisPin pin;
    Application app;
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "crash_child: %s\n", why.c_str());
    return 3;
}

// ---- make -------------------------------------------------------------------------------------

void AddOperations(QLRCompte& compte, const std::string& label, int count) {
    QLRCompte::ChangesGuard batch(compte);
    for (int i = 1; i <= count; ++i) {
        Operation operation = testing_account::MakeOperation(label + " " + std::to_string(i), -1.25 * (i % 400 + 1), 1,
                                                             MakeCPDate(1 + i % 28, 1 + i / 28 % 12, 2023));
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
}

void WriteStatement(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "!Type:Bank\r\n";
    // Four lines a record, a header line before them.
    for (int record = 1; 1 + record * 4 <= kStatementLines; ++record)
        out << "D" << 1 + record % 28 << "/" << 1 + record / 28 % 12 << "/2024\r\nT-" << record % 900 + 1 << ","
            << record % 100 / 10 << record % 10 << "\r\nPFournisseur " << record % 250 << "\r\n^\r\n";
    // The last record, three lines long, still ends with its "^": a record without it is a cut file.
    out << "D31/12/2024\r\nT0,01\r\n^\r\n";
}

int Make(const fs::path& work, const fs::path& statement) {
    fs::create_directories(GroupFolder(work));
    fs::create_directories(statement.parent_path());
    WriteStatement(statement);
    Program program(work);
    testing_prompts::ScriptedPrompts prompts;
    if (!program.app.OpenGroup(Spec(GroupFile(work)), true))
        return Fail("the group was not made");
    QLRUserPreferences& group = *program.app.Group();
    const std::pair<const char*, int> comptes[] = {{"Courant", kCourantOperations}, {"Livret", kLivretOperations}};
    for (const auto& [name, count] : comptes) {
        const CPFileSpec file = Spec(GroupFolder(work) / (std::string(name) + ".cpt"));
        QLRContainerCompte* made = nullptr;
        if (!program.app.NewCompte(file, made, 0))
            return Fail(std::string("no account ") + name);
        AddOperations(*made->GetCompteDocument(), name, count);
        delete made;
        const std::int16_t id = group.AddCompte(file, 0);
        if (id == 0)
            return Fail(std::string("the group did not take ") + name);
        group.SetCompteInModule(group.CountComptes(), kBackupModule, true);
        // Opened once through the group, whose entry then holds its balance.
        if (group.OpenCompte(group.CountComptes(), false) == nullptr)
            return Fail(std::string("the group does not open ") + name);
        delete program.app.FindOpenCompte(file);
    }
    program.app.CloseGroup();
    return 0;
}

// ---- act --------------------------------------------------------------------------------------

// The interposer counts from here on; the test starts its clock at "ready".
void Ready() {
    if (auto arm = reinterpret_cast<void (*)()>(::dlsym(RTLD_DEFAULT, "qlr_kill_arm")))
        arm();
    std::printf("ready\n");
    std::fflush(stdout);
}

// A field set, then the key that tells the dialog, as typing does.
void Enter(testing_prompts::ScriptedPrompts& prompts, int item, const std::string& utf8) {
    prompts
        .Look([item, utf8](platform::DialogPort& panel) {
            CPPString text;
            platform::Utf8ToPString(utf8.data(), utf8.size(), text);
            panel.GetDialogItemAtIndex(static_cast<std::int16_t>(item))->SetStringValue(text);
        })
        .PressKey(item, kLeftArrow, 0);
}

QLRCompteList* ShowCourant(QLRUserPreferences& group) {
    QLRCompte* compte = group.OpenCompte(1, true);
    return compte != nullptr ? dynamic_cast<QLRCompteList*>(compte->GetCompteList()) : nullptr;
}

// The action as a person does it, each question answered as the script says.
int RunAction(Program& program, testing_prompts::ScriptedPrompts& prompts, const std::string& action,
              const fs::path& work, const fs::path& statement) {
    if (!program.app.OpenGroup(Spec(GroupFile(work)), false))
        return Fail("the group did not open");
    QLRUserPreferences& group = *program.app.Group();
    if (action == "add") {
        QLRCompteList* list = ShowCourant(group);
        if (list == nullptr)
            return Fail("no operation list");
        prompts.ExpectDialog(kOperationDialog);
        Enter(prompts, kOpLabel, "Loyer de juin");
        Enter(prompts, kOpAmount, "750");
        prompts.Click(kOk).PressEscape();
        Ready();
        list->ProcessCommand(QLRCompteList::kNewOperationsCommand);
    } else if (action == "delete") {
        QLRCompteList* list = ShowCourant(group);
        if (list == nullptr)
            return Fail("no operation list");
        std::vector<std::uint32_t> chosen;
        Operation operation;
        std::uint32_t position = 0;
        QLRCompte& compte = list->GetCompte();
        for (bool found = compte.FirstOperation(operation, position); found && chosen.size() < kDeleted;
             found = compte.NextOperation(operation, position))
            chosen.push_back(position);
        list->SelectPositions(chosen);
        // Its first button is "Effacer".
        prompts.ExpectAlert("Confirmez-vous la suppression d'une ou plusieurs op\xC3\xA9rations ?", 1);
        Ready();
        list->ProcessCommand(QLRCompteList::kClearCommand);
    } else if (action == "import") {
        // The group deletes its modules.
        auto* module = new QLRUserComptes(group);
        module->OpenModule(nullptr);
        prompts.ExpectOpenFile(statement.string())
            .ExpectAlert("Cr\xC3\xA9" "er un nouveau compte et importer le fichier QIF ?", 1);
        Ready();
        module->ProcessCommand(qlr_comptes_command::kImport);
    } else if (action == "prefs") {
        Ready();
        group.ProcessCommand(kGroupPrefsCommand);
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        auto* dialog = window != nullptr ? dynamic_cast<QLRUserPrefsTabFormDialog*>(window->GetOwner()) : nullptr;
        if (dialog == nullptr)
            return Fail("no preferences dialog");
        QLRUserPrefsTabForDialogFormView* form = dialog->GetTypedForm();
        CPFormView* identity = form->GetSubForm(kIdentityTab)->GetFormView();
        CPFormView* numbers = form->GetSubForm(kGroupeTab)->GetFormView();
        using namespace testing_prefs_forms;
        TypeInto(PrefsItem<CPFormViewTextField>(identity, 102), "Durand-Lef\x8Fvre");
        Check(PrefsItem<CPFormViewCheckBox>(numbers, 201), true);
        TypeInto(PrefsItem<CPFormViewLongField>(numbers, 203), "3");
        dialog->ProcessCommand(kPrefsOK);
    } else if (action == "copy") {
        prompts.ExpectSaveFile((Docs(work) / kCopyName).string());
        Ready();
        group.ProcessCommand(kBackupCommand);
    } else {
        return Fail("no action " + action);
    }
    program.app.CloseGroup();
    for (const testing_prompts::ShownPrompt& shown : prompts.Shown())
        std::fprintf(stderr, "crash_child: asked \"%s\"\n", shown.message.c_str());
    return 0;
}

int Act(const std::string& action, const fs::path& work, const fs::path& statement) {
    Program program(work);
    int result = 0;
    {
        // Ended before the look below: it tells of the questions it expected and did not see.
        testing_prompts::ScriptedPrompts prompts;
        result = RunAction(program, prompts, action, work, statement);
    }
    if (result == 0 && testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return Fail("the action asked what its script did not expect, or less");
    return result;
}

// ---- check ------------------------------------------------------------------------------------

// Every question of an opening noted, under the file being opened, and answered as cancelled (the
// second button of an alert that has two).
class NotingPrompts final : public platform::PromptService {
public:
    NotingPrompts() : mPrevious(platform::SetPromptService(this)) {}
    ~NotingPrompts() override { platform::SetPromptService(mPrevious); }

    std::string opening;
    std::vector<std::string> asked;

    int ShowAlert(platform::AlertStyle, const std::string& message, const std::vector<std::string>& buttons) override {
        Note(message);
        return buttons.size() >= 2 ? 2 : 1;
    }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&, platform::TextEcho,
                                       const std::string&, const std::string&, std::string*) override {
        Note(prompt);
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        Note("(fichier à ouvrir) " + message);
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string&) override {
        Note("(dossier) " + message);
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string&,
                                              const std::string&) override {
        Note("(enregistrer) " + message);
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override {
        Note("(choix) " + choice.title);
        return std::nullopt;
    }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice& choice) override {
        Note("(choix) " + choice.title);
        return std::nullopt;
    }
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override {
        Note("(dialogue)");
        return nullptr;
    }

private:
    void Note(const std::string& message) { asked.push_back(opening + ": " + message); }

    platform::PromptService* mPrevious;
};

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

void Mix(std::uint64_t& hash, const std::string& text) {
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    hash ^= 0xFF;
    hash *= 1099511628211ull;
}

std::string Amount(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

double Sum(const MontantSet& set) {
    return set.prevu + set.engage + set.pointe;
}

// The account's operations (each with its date, amount, label, status and split lines) and its
// balance.
std::string CompteDigest(QLRCompte& compte) {
    std::uint64_t hash = kFnvOffset;
    std::uint32_t count = 0;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        ++count;
        Mix(hash, std::to_string(operation.date) + " " + Amount(operation.montant) + " " + Text(operation.libelle) +
                      " " + std::to_string(operation.status) + " " + std::to_string(operation.sousOpsNbr));
        SousOperation split;
        std::uint32_t at = 0;
        for (bool more = compte.FirstSousOperation(operation, split, at); more;
             more = compte.NextSousOperation(operation, split, at))
            Mix(hash, Text(split.libelle) + " " + Amount(split.montant));
    }
    MontantSet total;
    compte.GetTotal(total);
    char text[160];
    std::snprintf(text, sizeof text, "%u opérations, solde %s, empreinte %016llx", count, Amount(Sum(total)).c_str(),
                  static_cast<unsigned long long>(hash));
    return text;
}

// The group's accounts (name and the balance it keeps of each) and the preferences the test
// changes.
std::string GroupDigest(QLRUserPreferences& group) {
    std::string text = "comptes";
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
        UserCompte entry;
        Str255 name = {0};
        CPResourceSet* set = group.GetComptesSet();
        set->GetName(set->GetIDAt(position, true), name);
        text += " [" + Text(name);
        if (group.GetUserCompteAt(position, entry))
            text += " " + Amount(Sum(entry.sums));
        text += "]";
    }
    QLRUserAddress address;
    group.GetUserAddress(address);
    text += ", nom " + Text(address.lastName) + ", décimales " + std::to_string(group.GetDecimales()) +
            ", milliers " + std::to_string(group.GetMilliers() ? 1 : 0);
    return text;
}

std::string Amounts(const MontantSet& set) {
    return Amount(set.prevu) + "/" + Amount(set.engage) + "/" + Amount(set.pointe);
}

// What the group keeps of an account for the time it is closed: the figures its accounts list
// and balances show.
std::string Figures(const MontantSet& reports, const MontantSet& sums, const MontantSet& plusValues, double encours,
                    double soldeInternet, int devise, CPDate historique, int type, CPDate lockDate) {
    return "reports " + Amounts(reports) + ", sommes " + Amounts(sums) + ", plus-values " + Amounts(plusValues) +
           ", encours " + Amount(encours) + ", solde internet " + Amount(soldeInternet) + ", devise " +
           std::to_string(devise) + ", historique " + std::to_string(historique) + ", type " + std::to_string(type) +
           ", verrouillage " + std::to_string(lockDate);
}

std::string EntryFigures(const UserCompte& entry) {
    return Figures(entry.reports, entry.sums, entry.plusValues, entry.encours, entry.soldeInternet, entry.devise,
                   entry.historique, entry.type, entry.lockDate);
}

// The same figures as the open account gives them.
std::string CompteFigures(QLRUserPreferences& group, QLRCompte& compte) {
    MontantSet reports;
    MontantSet sums;
    MontantSet plusValues;
    compte.GetReport(reports);
    compte.GetTotal(sums);
    compte.GetTitresSoldes(plusValues);
    QLRCompteInternetPrefs internet;
    compte.GetInternetStatementPrefs(internet);
    return Figures(reports, sums, plusValues, compte.GetEncours(), internet.solde, group.GetDeviseId(compte.GetDevise()),
                   compte.GetHistoriqueDate(), compte.GetType(), compte.GetDateVerrouillage());
}

// The group's entries as its opening found them, before any account opens.
std::map<std::int32_t, UserCompte> ShownEntries(QLRUserPreferences& group) {
    std::map<std::int32_t, UserCompte> shown;
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
        UserCompte entry;
        if (group.GetUserCompteAt(position, entry))
            shown[position] = entry;
    }
    return shown;
}

// A line for an entry that shows other figures than its open account gives.
void CompareFigures(QLRUserPreferences& group, const std::map<std::int32_t, UserCompte>& shown, QLRCompte& compte,
                    const std::string& name) {
    std::int32_t position = 0;
    if (!group.GetCompteIndexOf(&compte, position) || shown.count(position) == 0)
        return;
    const std::string entry = EntryFigures(shown.at(position));
    const std::string file = CompteFigures(group, compte);
    if (entry != file)
        std::printf("figures %s: the group shows %s; the account's file holds %s\n", name.c_str(), entry.c_str(),
                    file.c_str());
}

std::string Relative(const fs::path& work, const CPFileSpec& file) {
    return fs::path(FileSpecToPath(file)).lexically_relative(Docs(work)).string();
}

// A group or an account file; a hidden one is the temporary of a write-and-switch, which no person
// opens.
bool IsDocument(const fs::path& path) {
    const std::string extension = path.extension().string();
    return (extension == ".soc" || extension == ".cpt") && path.filename().string().front() != '.';
}

// A group folder's documents: the group, its accounts through it, then any other account file
// there on its own.
void CheckFolder(Program& program, NotingPrompts& prompts, const fs::path& work, const fs::path& folder,
                 bool throughGroup) {
    std::set<std::string> seen;
    std::map<std::int32_t, UserCompte> shown;
    // The documents found now, and those found once the groups' openings have finished or undone
    // what a crash cut short.
    const auto documents = [&folder](const char* extension) {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (IsDocument(entry.path()) && entry.path().extension() == extension)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<fs::path> groups = documents(".soc");
    for (const fs::path& file : groups) {
        const std::string name = file.lexically_relative(Docs(work)).string();
        prompts.opening = name;
        if (!program.app.OpenGroup(Spec(file), false)) {
            std::printf("file %s illisible\n", name.c_str());
            continue;
        }
        QLRUserPreferences& group = *program.app.Group();
        std::printf("file %s %s\n", name.c_str(), GroupDigest(group).c_str());
        shown = ShownEntries(group);
        if (!throughGroup)
            break;
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
            prompts.opening = name + ", compte " + std::to_string(position);
            QLRCompte* compte = group.OpenCompte(position, false);
            if (compte == nullptr) {
                std::printf("entry %s %d illisible\n", name.c_str(), position);
                continue;
            }
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            const std::string compteName = Relative(work, spec);
            if (seen.insert(compteName).second)
                std::printf("file %s %s\n", compteName.c_str(), CompteDigest(*compte).c_str());
            CompareFigures(group, shown, *compte, compteName);
            delete program.app.FindOpenCompte(spec);
        }
    }
    for (const fs::path& file : documents(".cpt")) {
        const std::string name = file.lexically_relative(Docs(work)).string();
        if (seen.count(name) != 0)
            continue;
        prompts.opening = name;
        QLRContainerCompte* opened = nullptr;
        if (program.app.Group() == nullptr || !program.app.OpenCompte(Spec(file), opened, false) || opened == nullptr) {
            std::printf("file %s illisible\n", name.c_str());
            continue;
        }
        std::printf("file %s %s\n", name.c_str(), CompteDigest(*opened->GetCompteDocument()).c_str());
        CompareFigures(*program.app.Group(), shown, *opened->GetCompteDocument(), name);
        delete opened;
    }
    program.app.CloseGroup();
}

int Check(const fs::path& work) {
    Program program(work);
    NotingPrompts prompts;
    CheckFolder(program, prompts, work, GroupFolder(work), true);
    // The copy's files each on their own: whether its accounts are found through its group is not
    // what a crash changes.
    if (fs::is_directory(Docs(work) / kCopyName))
        CheckFolder(program, prompts, work, Docs(work) / kCopyName, false);
    for (const std::string& question : prompts.asked)
        std::printf("asked %s\n", question.c_str());
    // What is neither a document nor a document's resource part, once the openings are done.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Docs(work))) {
        if (!entry.is_regular_file())
            continue;
        fs::path path = entry.path();
        if (path.extension() == ".rsrc")
            path.replace_extension();
        if (!IsDocument(path))
            std::printf("other %s %ju\n", entry.path().lexically_relative(Docs(work)).c_str(),
                        static_cast<std::uintmax_t>(entry.file_size()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "make")
        return Make(arguments[1], arguments[2]);
    if (arguments.size() == 4 && arguments[0] == "act")
        return Act(arguments[1], arguments[2], arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "check")
        return Check(arguments[1]);
    std::fprintf(stderr, "usage: crash_child make WORK STATEMENT | act ACTION WORK STATEMENT | check WORK\n");
    return 2;
}
