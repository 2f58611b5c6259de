// qlrdev: the developer's commands, built with the project. Alone, it lists them.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "tools/structdefs/StructCatalog.h"
#include "tools/structdefs/WriteStructDefinitions.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

int RunStructDefinitions(std::span<char* const> arguments);

struct Command {
    const char* name;
    const char* arguments;
    const char* help;
    int (*run)(std::span<char* const>);
};

const Command kCommands[] = {
    {"struct-definitions", "FICHIER", "écrit le dictionnaire des enregistrements (champs, tailles, positions)",
     RunStructDefinitions},
};

void ListCommands(std::FILE* out) {
    std::fprintf(out, "Usage : qlrdev COMMANDE [ARGUMENTS]\nCommandes :\n");
    for (const Command& command : kCommands)
        std::fprintf(out, "  %s %s\n      %s\n", command.name, command.arguments, command.help);
}

int RunStructDefinitions(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage : qlrdev struct-definitions FICHIER\n");
        return kUsageError;
    }
    std::error_code error;
    const std::string path = std::filesystem::absolute(arguments[0], error).string();
    CPFileSpec file;
    if (error || !PathToFileSpec(path, file)) {
        std::fprintf(stderr, "Chemin inutilisable : %s\n", arguments[0]);
        return 1;
    }
    std::optional<std::int16_t> failure;
    try {
        WriteStructDefinitions(file);
    } catch (const CPException& e) {
        failure = e.GetCode();
    } catch (std::int16_t code) {
        failure = code;
    }
    if (failure == cp_error::kNoParentFolder) {
        std::fprintf(stderr, "Impossible d'écrire %s : le dossier n'existe pas.\n", path.c_str());
        return 1;
    }
    if (failure) {
        std::fprintf(stderr, "Impossible d'écrire %s (erreur %d).\n", path.c_str(), *failure);
        return 1;
    }
    const StructCatalog catalog = BuildStructCatalog();
    std::printf("Dictionnaire des enregistrements écrit dans %s : %zu structures sur %zu.\n", path.c_str(),
                DescribedStructs(catalog).size(), StructDictionaryOrder().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        ListCommands(stdout);
        return 0;
    }
    const std::string_view name = argv[1];
    for (const Command& command : kCommands) {
        if (name == command.name)
            return command.run(std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
    std::fprintf(stderr, "Commande inconnue : %s\n", argv[1]);
    ListCommands(stderr);
    return kUsageError;
}
