/*
 * Supplies the group shown when no file is named: FindSampleGroup looks for one on disk, and
 * MakeExampleGroup builds one from the table below through the container and the account
 * documents. The built group is closed again before returning, so the caller opens it from its
 * file like any other.
 */
#include "app/program/QLRSampleGroups.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRDataFolders.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"

#include <filesystem>

namespace {

// The day is an offset from the day the group is made, so the example stays recent: with -12, a
// group made on 15 March gets an operation on 3 March. Amounts are signed, negative for money
// going out.
struct ExampleOperation {
    std::int16_t day;
    const char* libelle;
    double montant;
    std::uint8_t status;
};

struct ExampleCompte {
    const char* name;
    std::uint8_t type;
    std::vector<ExampleOperation> operations;
};

const std::vector<ExampleCompte>& ExampleComptes() {
    static const std::vector<ExampleCompte> comptes = {
        {"Compte courant", 1,
         {{-40, "Salaire", 2450.0, 3},
          {-38, "Loyer", -780.0, 3},
          {-30, "Supermarché", -96.40, 3},
          {-21, "Électricité", -64.0, 2},
          {-12, "Pharmacie", -18.90, 2},
          {-3, "Boulangerie", -7.20, 1}}},
        {"Livret A", 2, {{-60, "Versement", 200.0, 3}, {-1, "Intérêts", 12.35, 1}}},
        {"Espèces", 5, {{-9, "Retrait", 60.0, 2}, {-8, "Marché", -23.50, 2}}},
    };
    return comptes;
}

CPFileSpec Spec(const std::filesystem::path& path) {
    CPFileSpec spec;
    PathToFileSpec(path.string(), spec);
    return spec;
}

}  // namespace

bool FindSampleGroup(CPFileSpec& file) {
    for (const CPFileSpec& data : ApplicationDataFolders()) {
        std::error_code error;
        const std::filesystem::path samples = std::filesystem::path(FileSpecToPath(data)) / "Exemples";
        std::vector<std::filesystem::path> groups;
        // With the error_code form, a missing "Exemples" or a plain file in it yields an empty
        // range, and the search simply moves on.
        for (const auto& folder : std::filesystem::directory_iterator(samples, error))
            for (const auto& item : std::filesystem::directory_iterator(folder.path(), error))
                if (item.path().extension() == ".soc")
                    groups.push_back(item.path());
        // Directory order is unspecified, so sorting makes the choice repeatable. Whole paths are
        // compared: A/z.soc comes before B/a.soc.
        std::sort(groups.begin(), groups.end());
        if (!groups.empty() && PathToFileSpec(groups.front().string(), file))
            return true;
    }
    return false;
}

bool MakeExampleGroup(QLR6Container& container, const std::string& folder, CPFileSpec& file) {
    const std::filesystem::path base = std::filesystem::path(folder) / "Exemple";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    file = Spec(base / "Exemple.soc");
    if (error || !container.OpenGroup(file, true))
        return false;
    auto* group = dynamic_cast<QLRUserPreferences*>(container.GetUserPreferences());
    if (group == nullptr)
        return false;
    // Read once, so all operations count from the same day even if midnight passes meanwhile.
    const CPDate today = GetCurrentCPDate();
    for (const ExampleCompte& example : ExampleComptes()) {
        const CPFileSpec compteFile = Spec(base / (std::string(example.name) + ".cpt"));
        QLRContainerCompte* made = nullptr;
        if (!container.NewCompte(compteFile, made, 0) || made == nullptr)
            return false;
        QLRCompte* compte = made->GetCompteDocument();
        compte->SetType(example.type);
        for (const ExampleOperation& line : example.operations) {
            Operation operation;
            const CPPString libelle = MacRomanText(line.libelle);
            // The label is converted to Mac Roman first, then copied as a Pascal string with 99 as
            // the limit.
            CopyPString(operation.libelle, libelle.GetPtr(), 99);
            operation.montant = line.montant;
            operation.status = line.status;
            operation.date = AddDaysToCPDate(today, line.day);
            // AddOperation needs a variable for the position; the value is not used afterwards.
            std::uint32_t position = 0;
            compte->AddOperation(operation, position, false);
        }
        // The account is released once its operations are in, and the group then takes it by its
        // file, not by this object.
        delete made;
        group->AddCompte(compteFile, 0);
    }
    container.CloseGroup();
    return true;
}
