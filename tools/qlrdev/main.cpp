// qlrdev: the developer's commands, built with the project. Alone, it lists them.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/internet/html/CPHtmlWebSession.h"
#include "framework/internet/access/CPWebAccess.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "documents/account/QLR3Compte.h"
#include "tools/devtools/CommandLinePrompts.h"
#include "tools/devtools/ConvertDialogResources.h"
#include "tools/devtools/ConvertStringListResource.h"
#include "tools/devtools/CurrencyFetchers.h"
#include "tools/devtools/RemoteCurrencyScript.h"
#include "tools/devtools/DevRoutines.h"
#include "tools/samples/SampleGroups.h"
#include "tools/structdefs/StructCatalog.h"
#include "tools/structdefs/WriteStructDefinitions.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit status for a malformed command line or an unknown command. A well-formed command that fails
// at its work returns 1, so a calling shell script can tell the two apart.
constexpr int kUsageError = 2;
// The samples' today, 10 December 2025 at noon in Paris: the same files on every run.
constexpr std::int64_t kSampleToday = 1765364400;

// Declared ahead because the command table, which holds their addresses, stands before their
// definitions.
int RunStructDefinitions(std::span<char* const> arguments);
int RunSampleGroups(std::span<char* const> arguments);
int RunSpeedTest(std::span<char* const> arguments);
int RunDateCheck(std::span<char* const> arguments);
int RunDialogResources(std::span<char* const> arguments);
int RunStringLists(std::span<char* const> arguments);
int RunCurrencyQuotes(std::span<char* const> arguments);
int RunCurrencyConverter(std::span<char* const> arguments);
int RunRemoteScript(std::span<char* const> arguments);

// One row of the table. `name` is what main compares with the first argument, and `run` receives
// the arguments after that name. An empty `arguments` string marks a command that takes none;
// ListCommands then leaves out the separating space.
struct Command {
    const char* name;
    const char* arguments;
    const char* help;
    int (*run)(std::span<char* const>);
};

// Rows are listed in this order by ListCommands. The literals are split after some accented
// letters because a hex escape takes in all hex digits that follow it: without the break, the "c"
// of "écrit" would join the escape of the "é" before it.
const Command kCommands[] = {
    {"struct-definitions", "FICHIER", "écrit le dictionnaire des enregistrements (champs, tailles, positions)",
     RunStructDefinitions},
    {"sample-groups", "DOSSIER",
     "\xC3\xA9" "crit les groupes d'exemple (un foyer, une petite entreprise) et leurs comptes dans DOSSIER",
     RunSampleGroups},
    {"speed-test", "COMPTE.cpt",
     "lit toutes les op\xC3\xA9" "rations et sous-op\xC3\xA9" "rations du compte et affiche le temps en soixanti\xC3\xA8" "mes de seconde",
     RunSpeedTest},
    {"date-check", "", "v\xC3\xA9" "rifie que la conversion des dates distingue quatre dates (Bip sinon)", RunDateCheck},
    {"dialog-resources", "FICHIER.rsrc SORTIE",
     "\xC3\xA9" "crit dans SORTIE la table des dialogues lus dans les ressources 'DITL', 'DLOG' et 'CNTL' de FICHIER.rsrc",
     RunDialogResources},
    {"string-lists", "SOURCE.cc\xE2\x80\xA6",
     "remplace les cha\xC3\xAEnes de chaque SOURCE.cc par une liste 'STR#' (NOM.r, NOM.r.h), l'original gard\xC3\xA9 en \"SOURCE.cc (old)\"",
     RunStringLists},
    {"currency-quotes", "ADRESSE FICHIER",
     "remplit le formulaire du site de cours \xC3\xA0 ADRESSE et \xC3\xA9" "crit sa table dans le fichier de devises FICHIER",
     RunCurrencyQuotes},
    {"currency-converter", "ADRESSE FICHIER",
     "remplit le formulaire du site de conversion \xC3\xA0 ADRESSE et \xC3\xA9" "crit sa table dans le fichier de devises FICHIER",
     RunCurrencyConverter},
    {"remote-currency-script", "[H\xC3\x94TE]",
     "ex\xC3\xA9" "cute le script des devises du site de l'\xC3\xA9" "diteur (H\xC3\x94TE, sinon celui des pr\xC3\xA9" "f\xC3\xA9" "rences)",
     RunRemoteScript},
};

// The caller picks the stream: standard output when the list was asked for, standard error when it
// follows an unknown command.
void ListCommands(std::FILE* out) {
    std::fprintf(out, "Usage : qlrdev COMMANDE [ARGUMENTS]\nCommandes :\n");
    for (const Command& command : kCommands)
        std::fprintf(out, "  %s%s%s\n      %s\n", command.name, *command.arguments != '\0' ? " " : "",
                     command.arguments, command.help);
}

// Checks the argument count, resolves the path, writes the dictionary, then reports how many of
// the listed structures have a description.
int RunStructDefinitions(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage : qlrdev struct-definitions FICHIER\n");
        return kUsageError;
    }
    std::error_code error;
    const std::string path = std::filesystem::absolute(arguments[0], error).string();
    CPFileSpec file;
    // `absolute` is called with an error code, so a path it cannot resolve shows up here instead
    // of as an exception.
    if (error || !PathToFileSpec(path, file)) {
        std::fprintf(stderr, "Chemin inutilisable : %s\n", arguments[0]);
        return 1;
    }
    // A failure arrives either as a CPException or as a bare 16-bit code. Both are brought down to
    // one optional code, so the messages below are chosen in one place.
    std::optional<std::int16_t> failure;
    try {
        WriteStructDefinitions(file);
    } catch (const CPException& e) {
        failure = e.GetCode();
    } catch (std::int16_t code) {
        failure = code;
    }
    // An empty optional is equal to no value, so a successful write passes this test. The missing
    // folder comes first because it has its own message; other codes are shown as numbers.
    if (failure == cp_error::kNoParentFolder) {
        std::fprintf(stderr, "Impossible d'écrire %s : le dossier n'existe pas.\n", path.c_str());
        return 1;
    }
    if (failure) {
        std::fprintf(stderr, "Impossible d'écrire %s (erreur %d).\n", path.c_str(), *failure);
        return 1;
    }
    // The catalog is built here for the counts in the message, once the file has been written.
    const StructCatalog catalog = BuildStructCatalog();
    std::printf("Dictionnaire des enregistrements écrit dans %s : %zu structures sur %zu.\n", path.c_str(),
                DescribedStructs(catalog).size(), StructDictionaryOrder().size());
    return 0;
}

// Pins the clock, time zone and locale before WriteSampleGroups runs, since operation dates,
// planned or committed states and number formats depend on them. The overrides are left in place,
// as the process ends after its one command.
int RunSampleGroups(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage : qlrdev sample-groups DOSSIER\n");
        return kUsageError;
    }
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(arguments[0], error).lexically_normal();
    // A folder typed with a closing slash has an empty last component after normalization:
    // "exemples/" becomes "exemples", so that the path names the folder itself.
    if (!path.has_filename())
        path = path.parent_path();
    const std::string folder = path.string();
    if (error) {
        std::fprintf(stderr, "Chemin inutilisable : %s\n", arguments[0]);
        return 1;
    }
    // The documents date what they write from the clock and read dates in the user's zone.
    platform::SetClockOverride(kSampleToday);
    platform::SetTimeZoneOverride("Europe/Paris");
    platform::SetLocaleOverride("fr_FR");
    // Dropped after the overrides are set, so that number and date texts cached under the
    // machine's own locale are not used for the samples.
    ResetNumberTextCache();
    ResetDateTextCache();
    std::string reason;
    if (!WriteSampleGroups(folder, reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    std::printf("Groupes d'exemple \xC3\xA9" "crits dans %s :", folder.c_str());
    for (const std::string& name : SampleGroupNames())
        std::printf(" %s", name.c_str());
    std::printf(".\n");
    return 0;
}

// Opens one account file and hands it to SpeedTest. The existence test gives a missing file its
// own message, apart from the one for an account that cannot be read.
int RunSpeedTest(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage : qlrdev speed-test COMPTE.cpt\n");
        return kUsageError;
    }
    std::error_code error;
    const std::string path = std::filesystem::absolute(arguments[0], error).string();
    CPFileSpec file;
    if (error || !std::filesystem::is_regular_file(path, error) || !PathToFileSpec(path, file)) {
        std::fprintf(stderr, "Compte introuvable : %s\n", arguments[0]);
        return 1;
    }
    // Declared outside the try block so that it outlives the account: it is still there while the
    // account is destroyed, on success or on an exception.
    CommandLinePrompts prompts({}, stderr);
    try {
        // The account alone, without its group, read only.
        QLR3Compte compte(nullptr, nullptr, file);
        compte.Open(false, true, false);
        SpeedTest(compte);
    } catch (const CPException& e) {
        std::fprintf(stderr, "Impossible de lire le compte %s (erreur %d).\n", path.c_str(), e.GetCode());
        return 1;
    } catch (std::int16_t code) {
        std::fprintf(stderr, "Impossible de lire le compte %s (erreur %d).\n", path.c_str(), code);
        return 1;
    }
    return 0;
}

// The exit status is 0 whatever the comparison found; the beep alone tells of two dates taken for
// one.
int RunDateCheck(std::span<char* const> arguments) {
    if (!arguments.empty()) {
        std::fprintf(stderr, "Usage : qlrdev date-check\n");
        return kUsageError;
    }
    CommandLinePrompts prompts({}, stderr);
    CheckDateConversion();
    return 0;
}

// The paths as the choosers answer them: whole, from the current folder.
std::vector<std::string> AbsolutePaths(std::span<char* const> arguments) {
    std::vector<std::string> paths;
    for (const char* argument : arguments) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(argument, error);
        // A path that cannot be resolved is kept as typed, so the result has one entry per
        // argument, in the same order.
        paths.push_back(error ? std::string(argument) : path.string());
    }
    return paths;
}

// Runs a routine whose file, stream and resource failures end it with their code.
template <class Routine>
int RunReportingFailure(const char* what, Routine&& routine) {
    // Exceptions of other types pass through to the caller. `what` is the start of the message,
    // which ends with the code, as in "... (erreur 5)."
    std::optional<std::int16_t> failure;
    try {
        routine();
    } catch (const CPException& e) {
        failure = e.GetCode();
    } catch (std::int16_t code) {
        failure = code;
    }
    if (failure) {
        std::fprintf(stderr, "%s (erreur %d).\n", what, *failure);
        return 1;
    }
    return 0;
}

int RunDialogResources(std::span<char* const> arguments) {
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage : qlrdev dialog-resources FICHIER.rsrc SORTIE\n");
        return kUsageError;
    }
    // ConvertDialogResources takes no argument and asks for its files. The answers are queued in
    // the order of the command line, the resource file and then the output.
    CommandLinePrompts prompts(AbsolutePaths(arguments), stderr);
    return RunReportingFailure("Conversion des dialogues impossible", [] { ConvertDialogResources(); });
}

int RunStringLists(std::span<char* const> arguments) {
    if (arguments.empty()) {
        std::fprintf(stderr, "Usage : qlrdev string-lists SOURCE.cc\xE2\x80\xA6\n");
        return kUsageError;
    }
    // The number of sources is free, from one up; all of them are handed over as answers in the
    // order they were typed.
    CommandLinePrompts prompts(AbsolutePaths(arguments), stderr);
    return RunReportingFailure("Extraction des cha\xC3\xAEnes impossible", [] { ConvertStringListResource(); });
}

// The host of an https address, with its port when it names one (-1 otherwise).
bool AddressHost(const std::string& address, std::string& host, int& port) {
    const std::string scheme = "https://";
    if (address.rfind(scheme, 0) != 0)
        return false;
    // The search for the closing slash starts after the scheme. Without a slash the computed
    // length is far beyond the end and substr stops at the end of the string, so a bare host works
    // too.
    const std::string authority = address.substr(scheme.size(), address.find('/', scheme.size()) - scheme.size());
    // "site:8443" gives the host "site" and the port 8443. With no colon, substr takes the whole
    // text and the port stays -1.
    const std::size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    port = -1;
    if (colon != std::string::npos) {
        try {
            // stoi throws when no digits follow the colon or the number does not fit an int;
            // either makes the address unusable.
            port = std::stoi(authority.substr(colon + 1));
        } catch (const std::exception&) {
            return false;
        }
    }
    return !host.empty();
}

// A site given on the command line is one the user chose: it may be reached for this run.
bool AllowSite(const std::string& address) {
    std::string host;
    int port = -1;
    if (!AddressHost(address, host, port)) {
        std::fprintf(stderr, "Adresse inutilisable (https://h\xC3\xB4te/\xE2\x80\xA6 attendu) : %s\n", address.c_str());
        return false;
    }
    // The current policy is copied, extended by this host and put back, so hosts it already
    // allowed remain allowed. This has to happen before the fetch.
    platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    policy.AllowHost(host, port);
    platform::SetNetworkPolicy(policy);
    platform::EnsureApplication();
    return true;
}

// Every save panel is answered with the currency file.
int RunCurrencyFetcher(std::span<char* const> arguments, const char* name, int panels,
                       void (*fetch)(const std::string&)) {
    // Shared body of the two currency commands, which differ in name, number of save panels and
    // fetch function. The site is admitted first, then the answers are queued, then the fetch
    // runs.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage : qlrdev %s ADRESSE FICHIER\n", name);
        return kUsageError;
    }
    const std::string site = arguments[0];
    if (!AllowSite(site))
        return 1;
    // The size check above guarantees one remaining argument, so `file[0]` exists.
    const std::vector<std::string> file = AbsolutePaths(arguments.subspan(1));
    // The same path is repeated once per expected panel: two copies for currency-quotes, one for
    // currency-converter.
    CommandLinePrompts prompts(std::vector<std::string>(static_cast<std::size_t>(panels), file[0]), stderr);
    return RunReportingFailure("Lecture des devises impossible", [&] { fetch(site); });
}

int RunCurrencyQuotes(std::span<char* const> arguments) {
    return RunCurrencyFetcher(arguments, "currency-quotes", 2, FetchCurrencyQuotesTable);
}

int RunCurrencyConverter(std::span<char* const> arguments) {
    return RunCurrencyFetcher(arguments, "currency-converter", 1, FetchCurrencyConverterTable);
}

// Scripts fetched from the web for this run.
class DownloadedScripts final {
public:
    // Installs a downloader for folder references and keeps the one it replaces, which the
    // destructor puts back. The scope of the object is thus the scope of web access for scripts.
    DownloadedScripts()
        : mFormer(SetFolderRefDownloader([](const std::string& url, Handle& data) {
              // Cleared first, so the caller finds a handle here only if the download supplied
              // one.
              data = nullptr;
              return ::DownloadUrlToHandle(CPPString::FromCString(url.c_str()), &data);
          })) {}
    ~DownloadedScripts() { SetFolderRefDownloader(std::move(mFormer)); }
    // A copy would put the former downloader back a second time, at the wrong moment.
    DownloadedScripts(const DownloadedScripts&) = delete;
    DownloadedScripts& operator=(const DownloadedScripts&) = delete;

private:
    CPFolderRefDownloader mFormer;
};

// The host comes from the argument or, without one, from the preferences.
int RunRemoteScript(std::span<char* const> arguments) {
    if (arguments.size() > 1) {
        std::fprintf(stderr, "Usage : qlrdev remote-currency-script [H\xC3\x94TE]\n");
        return kUsageError;
    }
    const std::string host = arguments.empty() ? GetMakerHostPreference() : std::string(arguments[0]);
    if (host.empty()) {
        std::fprintf(stderr, "Aucun h\xC3\xB4te : ni argument, ni site de l'\xC3\xA9" "diteur dans les pr\xC3\xA9" "f\xC3\xA9" "rences.\n");
        return 1;
    }
    // The host is wrapped as an address so that it goes through the same parsing as a typed site;
    // one given with a port, as "site:8443", is admitted with that port.
    if (!AllowSite("https://" + host + "/"))
        return 1;
    CommandLinePrompts prompts({}, stderr);
    // Declared before the run and destroyed after it, so the downloader is in place for the whole
    // script, including when the script fails.
    DownloadedScripts downloads;
    const CPWebAccessMaker runner = [](const CPFolderRef& place) { return std::make_unique<CPWebAccess>(nullptr, place); };
    return RunReportingFailure("Script des devises impossible", [&] { RunRemoteCurrencyScript(host, runner); });
}

}  // namespace

// Without arguments the command list is the answer and the status is 0; after an unknown name the
// same list accompanies an error.
int main(int argc, char** argv) {
    if (argc < 2) {
        ListCommands(stdout);
        return 0;
    }
    const std::string_view name = argv[1];
    for (const Command& command : kCommands) {
        // The name must match exactly. "qlrdev speed-test a.cpt" has an argc of 3, so the command
        // gets a span of one argument, "a.cpt".
        if (name == command.name)
            return command.run(std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
    std::fprintf(stderr, "Commande inconnue : %s\n", argv[1]);
    ListCommands(stderr);
    return kUsageError;
}
