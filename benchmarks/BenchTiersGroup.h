#pragma once
// A group whose accounts' operations name many clients, made once for a run. Run the benchmarks
// with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchGroup.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "platform/settings/PreferenceStore.h"

#include <string>
#include <vector>

namespace bench {

// A group of accounts whose operations name the clients 1 to `clients` in turn, each account and
// the group holding those clients; with a category's name, every operation names that income
// category too, which the accounts and the group hold.
class TiersGroup {
public:
    // The category's id in each account.
    static constexpr std::int16_t kCategorie = 1;

    TiersGroup(const char* prefix, const std::vector<std::uint16_t>& operations, std::uint16_t clients,
               const char* categorie = nullptr)
        : mClients(clients), mFolder(prefix) {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        std::vector<std::filesystem::path> files;
        for (std::size_t n = 0; n < operations.size(); ++n) {
            const std::vector<std::uint8_t> data =
                AccountDataPart(operations[n], 1, categorie != nullptr ? kCategorie : 0, 0, 0, clients);
            const std::filesystem::path file = mFolder.path / ("Compte " + std::to_string(n + 1) + ".cpt");
            WriteAccountFile(file, data);
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(Spec(file), 0);
        UserTiers client;
        client.type = 1;
        // The group's clients before any account opens; then each account's own list holds the
        // same clients under the ids its operations name, and nothing else.
        KeepClients(group->GetTiersSet(), 0);
        AddClients(group->GetTiersSet(), client, clients);
        if (categorie != nullptr)
            AddNamed(group->GetCategoriesSet(), categorie, Categorie(Categorie::kIncome));
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            group->SetCompteInModule(position, QLRUserTiers::kModuleNumber, true);
            group->SetCompteInModule(position, 12, true);
            if (QLRCompte* compte = group->OpenCompte(position, false)) {
                KeepClients(compte->GetTiersSet(), 0);
                AddClients(compte->GetTiersSet(), client, clients);
                if (categorie != nullptr)
                    AddNamed(compte->GetCategoriesSet(), categorie, Categorie(Categorie::kIncome), kCategorie);
                comptes.push_back(compte);
            }
        }
    }
    ~TiersGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    TiersGroup(const TiersGroup&) = delete;
    TiersGroup& operator=(const TiersGroup&) = delete;

    // "Client 1" to "Client n", clients, under the ids 1 to n (a record already there takes them).
    static void AddClients(CPResourceSet* set, const UserTiers& record, std::uint16_t clients) {
        for (std::uint16_t id = 1; set != nullptr && id <= clients; ++id) {
            CPPString name = CPPString::FromCString(("Client " + std::to_string(id)).c_str());
            const auto at = static_cast<std::int16_t>(id);
            if (!set->Exists(at)) {
                set->Add(at, name.GetPtr(), &record, sizeof record);
                continue;
            }
            set->SetName(at, name.GetPtr());
            set->Set(at, &record, sizeof record);
        }
    }

    // The records of ids outside 1 to `clients` go.
    static void KeepClients(CPResourceSet* set, std::uint16_t clients) {
        std::vector<std::int16_t> others;
        for (std::int32_t n = 1; set != nullptr && n <= set->CountResources(); ++n)
            if (const std::int16_t id = set->GetIDAt(n, false); id < 1 || id > clients)
                others.push_back(id);
        for (const std::int16_t id : others)
            set->RemoveResource(id, set->IndexOf(id));
    }

    // Every operation of the accounts read, its amount summed under its third party.
    double ReadAll() const {
        std::vector<double> sums(mClients + 1u, 0.0);
        for (QLRCompte* compte : comptes) {
            Operation operation;
            std::uint32_t position = 0;
            for (bool more = compte->FirstOperation(operation, position); more;
                 more = compte->NextOperation(operation, position))
                sums[operation.tiers % (mClients + 1u)] += operation.montant;
        }
        return sums[1];
    }

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<QLRCompte*> comptes;

private:
    std::uint16_t mClients;
    Folder mFolder;
};

}  // namespace bench
