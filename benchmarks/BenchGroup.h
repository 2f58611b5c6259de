#pragma once
// A group open with ten accounts of 10,000 operations each, made once for a run: the first five in
// the main currency, the last five in dollars at two units of the main currency, so that the
// group's analyses convert half the lines. Every operation is an expense of May in the category
// "Loyer" and the allocation "Bureau", which the group has too. Run the benchmarks with
// QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// A record under that id (0: a free one), unless the set has the name already.
template <typename Record>
void AddNamed(CPResourceSet* set, const char* text, const Record& record, std::int16_t id = 0) {
    Str255 name;
    name[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(name + 1, text, name[0]);
    if (set == nullptr || set->ExistsNamed(name))
        return;
    set->Add(id != 0 ? id : set->GetUniqueID(), name, &record, sizeof record);
}

class TenComptesGroup {
public:
    static constexpr int kComptes = 10;
    static constexpr std::uint16_t kOperationsPerCompte = 10000;
    // The records' ids in each account file.
    static constexpr std::int16_t kLoyer = 1;
    static constexpr std::int16_t kBureau = 1;

    explicit TenComptesGroup(const std::string& prefix) : mFolder(prefix) {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = AccountDataPart(kOperationsPerCompte, 0, kLoyer, kBureau);
        for (int n = 1; n <= kComptes; ++n) {
            const std::filesystem::path file = mFolder.path / ("Compte " + std::to_string(n) + ".cpt");
            bench::WriteAccountFile(file, data);
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(Spec(file), 0);
        AddNamed(group->GetCategoriesSet(), "Loyer", Categorie(Categorie::kExpense));
        AddNamed(group->GetAffectationsSet(), "Bureau", Affectation());
        const OSType dollar = AddDollar();
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            QLRCompte* compte = group->OpenCompte(position, false);
            if (compte == nullptr)
                continue;
            AddNamed(compte->GetCategoriesSet(), "Loyer", Categorie(Categorie::kExpense), kLoyer);
            AddNamed(compte->GetAffectationsSet(), "Bureau", Affectation(), kBureau);
            if (position > kComptes / 2)
                compte->SetDevise(dollar);
            comptes.push_back(compte);
        }
    }
    ~TenComptesGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    TenComptesGroup(const TenComptesGroup&) = delete;
    TenComptesGroup& operator=(const TenComptesGroup&) = delete;

    // The floor of the group's analyses: the ten account files' bytes merely read from disk.
    std::size_t ReadFiles() const {
        std::size_t bytes = 0;
        for (const std::filesystem::path& file : files) {
            std::vector<char> data(std::filesystem::file_size(file));
            std::ifstream(file, std::ios::binary).read(data.data(), static_cast<std::streamsize>(data.size()));
            bytes += data.size();
        }
        return bytes;
    }

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<QLRCompte*> comptes;
    std::vector<std::filesystem::path> files;

private:
    // The dollar at two units of the main currency.
    OSType AddDollar() {
        auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
        const std::uint8_t code[] = {3, 'U', 'S', 'D'};
        std::int16_t id = devises->ExistsNamed(code) ? devises->GetIDByName(code) : 0;
        Devise devise;
        if (id == 0) {
            id = devises->GetUniqueID();
            devise.base = 1.0;
            devise.taux = 2.0;
            Str255 name;
            std::memcpy(name, code, sizeof code);
            devises->Add(id, name, devise);
        } else {
            devises->Get(id, devise);
            devise.taux = 2.0;
            devises->Set(id, devise);
        }
        return group->GetDeviseCode(id);
    }

    Folder mFolder;
};

}  // namespace bench
