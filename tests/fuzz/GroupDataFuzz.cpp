// The company group's opening against arbitrary bytes, in two forms chosen by the first byte.
// Even: the bytes are the group file's data part, beside an empty resource part; the header is
// read, the invoice slots checked, and every invoice of a group that opens is walked to and read.
// Odd: the bytes become records of the resource part (fixed records and the sets' records, of
// any size) beside a valid header; a group that opens (its currencies repaired, its default
// records added) has every record of every set read, then every account entry with its file, then
// its views walked, its third parties and categories sorted and its budget extras synced.
// Every question is answered by its first button, and the password asked for fits no group.

#include "documents/group/QLR3UserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/core/CPException.h"
#include "platform/dialogs/PromptService.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class AnswerEverything final : public platform::PromptService {
public:
    int ShowAlert(platform::AlertStyle, const std::string&, const std::vector<std::string>&) override { return 1; }
    std::optional<std::string> AskText(const std::string&, const std::string&, platform::TextEcho, const std::string&,
                                       const std::string&, std::string*) override {
        return std::string("fuzz");
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice&) override { return std::nullopt; }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice&) override { return std::nullopt; }
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
};

// The types the second form writes records of, by the record's first byte.
constexpr OSType kTypes[] = {
    FourCC("PREF"), FourCC("HIER"), FourCC("CPTE"), FourCC("CEVT"), FourCC("DEVI"), FourCC("MODE"), FourCC("CATE"),
    FourCC("AFFE"), FourCC("PBDG"), FourCC("PBDX"), FourCC("FLTR"), FourCC("FLTS"), FourCC("TIER"), FourCC("SEL "),
    FourCC("FSEL"), FourCC("UCOL"), FourCC("LCOL"), FourCC("FCOL"), FourCC("TVA "), FourCC("DTVA"), FourCC("AFFA"),
    FourCC("IMMO"), FourCC("FCAT"), FourCC("EXTL"), FourCC("EXID"), FourCC("CLFO"), FourCC("ARTI"),
};

// The group file and its resource part, in a folder of the run's own, removed at its end.
class ScratchGroup {
public:
    ScratchGroup() {
        // In memory where the system offers it: every change is flushed to the disk.
        char shared[] = "/dev/shm/qlr-fuzz-group-XXXXXX";
        char temporary[] = "/tmp/qlr-fuzz-group-XXXXXX";
        if (::mkdtemp(shared) != nullptr)
            mFolder = shared;
        else if (::mkdtemp(temporary) != nullptr)
            mFolder = temporary;
        mFile = mFolder + "/Fuzz.soc";
    }
    ~ScratchGroup() {
        std::remove((mFile + ".rsrc").c_str());
        std::remove(mFile.c_str());
        ::rmdir(mFolder.c_str());
    }
    ScratchGroup(const ScratchGroup&) = delete;
    ScratchGroup& operator=(const ScratchGroup&) = delete;

    // The data part holds the bytes; the resource part is an empty map.
    bool Fill(const std::uint8_t* data, std::size_t size) {
        std::remove((mFile + ".rsrc").c_str());
        if (platform::ResourceFile::Create(mFile + ".rsrc") != 0)
            return false;
        std::FILE* file = std::fopen(mFile.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }
    // A new group's header, and records cut from the bytes: a type, a 16-bit id, a length byte
    // (doubled), then that many bytes.
    bool FillRecords(const std::uint8_t* data, std::size_t size) {
        QLRProUserPrefs header;
        QLRProUserPrefs::ConvertToStorage(header, CPDataEncoding::BigEndian());
        std::vector<std::uint8_t> part(QLR3UserPreferences::kHeaderSize, 0);
        std::memcpy(part.data(), &header, sizeof header);
        if (!Fill(part.data(), part.size()))
            return false;
        std::int16_t error = 0;
        auto resources = platform::ResourceFile::Open(mFile + ".rsrc", 3, error);
        if (resources == nullptr)
            return false;
        std::size_t at = 0;
        while (at + 4 <= size) {
            const OSType type = kTypes[data[at] % std::size(kTypes)];
            const auto id = static_cast<std::int16_t>((data[at + 1] << 8) | data[at + 2]);
            const std::size_t length = std::min<std::size_t>(2u * data[at + 3], size - at - 4);
            std::vector<std::uint8_t> bytes(data + at + 4, data + at + 4 + length);
            at += 4 + length;
            resources->Add(type, id, nullptr, std::move(bytes));
        }
        return resources->Update() == 0;
    }
    const std::string& File() const { return mFile; }

private:
    std::string mFolder;
    std::string mFile;
};

void ReadEveryInvoice(QLR3UserPreferences& group) {
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position)) {
        Facture facture;
        group.ReadFacture(position, facture);
    }
}

void ReadEveryRecord(QLR3UserPreferences& group) {
    CPResourceSet* sets[] = {
        group.GetResIndexesSet(), group.GetPreferencesSet(),  group.GetColorsSet(),       group.GetComptesSet(),
        group.GetComptesEventsSet(), group.GetDevisesSet(),   group.GetCategoriesSet(),   group.GetAffectationsSet(),
        group.GetModesSet(),      group.GetPostesSet(),       group.GetPostesExtraSet(),  group.GetFiltersSet(),
        group.GetFiltersSetsSet(), group.GetDicoSet(),        group.GetOpSelectionsSet(), group.GetFacturesSelSet(),
        group.GetColumnsSet(),    group.GetListColumnsSet(),  group.GetFacturesColumnsSet(), group.GetTauxTVASet(),
        group.GetDeclarationsTVASet(), group.GetAffairesSet(), group.GetImmobilisationsSet(), group.GetFamiliesSet(),
        group.GetExternLinksSet(), group.GetExternIDSet(),    group.GetTiersSet(),        group.GetArticlesSet(),
    };
    for (CPResourceSet* set : sets) {
        if (set == nullptr)
            continue;
        const std::int32_t count = set->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            try {
                const std::int16_t id = set->GetIDAt(position, true);
                std::vector<std::uint8_t> record(std::max(set->GetResourceSize(id), set->GetFixedDataSize()) + 1);
                set->Get(id, record.data(), static_cast<std::uint32_t>(record.size()));
                Str255 name;
                set->GetName(id, name);
            } catch (const CPException&) {
            } catch (std::int16_t) {
            }
        }
    }
    QLRPostesExtraSet::Items items;
    for (std::int32_t position = 1; position <= group.GetPostesExtraSet()->CountResources(); ++position)
        group.GetPostesExtraSet()->GetArray(group.GetPostesExtraSet()->GetIDAt(position, true), items);
}

// Every record of a view, by position, with its name.
void WalkView(CPResourceSet& view) {
    const std::int32_t count = view.CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        try {
            const std::int16_t id = view.GetIDAt(position, true);
            Str255 name;
            view.GetName(id, name);
            RGBColor color{};
            view.GetColor(id, color);
        } catch (const CPException&) {
        } catch (std::int16_t) {
        }
    }
}

// The views over the third parties, categories and currencies, the lists sorted as the user sorts
// them, and the budget extras brought in line with the budget lines.
void WalkViewsAndSort(QLR3UserPreferences& group) {
    auto* tiers = group.GetTiersSet();
    if (tiers != nullptr) {
        QLRUserClientsSet clients(tiers);
        QLRUserFournisseursSet fournisseurs(tiers);
        QLRUserEmployesSet employes(tiers);
        QLRUserAssociesSet associes(tiers);
        for (CPResourceSet* view : std::initializer_list<CPResourceSet*>{&clients, &fournisseurs, &employes, &associes})
            WalkView(*view);
    }
    if (auto* categories = dynamic_cast<QLRUserCategoriesSet*>(group.GetCategoriesSet())) {
        QLRUserDepensesCategoriesSet depenses(categories);
        QLRUserRecettesCategoriesSet recettes(categories);
        QLRUserEpargneCategoriesSet epargne(categories);
        for (CPResourceSet* view : std::initializer_list<CPResourceSet*>{&depenses, &recettes, &epargne})
            WalkView(*view);
    }
    if (auto* devises = dynamic_cast<QLRUserDevisesSet*>(group.GetDevisesSet())) {
        QLRUserMonnaiesSet monnaies(devises);
        WalkView(monnaies);
    }
    for (CPResourceSet* sorted : {tiers, group.GetCategoriesSet()}) {
        try {
            if (sorted != nullptr)
                sorted->SortIndex();
        } catch (const CPException&) {
        } catch (std::int16_t) {
        }
    }
    if (auto* extras = dynamic_cast<QLRUserPostesExtraSet*>(group.GetPostesExtraSet()))
        extras->SyncWithPostes();
}

// Each account entry, its file (never asking), its module flags and its currency.
void ReadEveryCompte(QLRUserPreferences& group) {
    const std::int32_t count = group.CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        try {
            UserCompte entry;
            group.GetUserCompteAt(position, entry);
            CPFileSpec file;
            group.GetCompteFileSpec(position, file, 0);
            for (std::int16_t kind = 0; kind <= 24; ++kind)
                group.IsCompteInModule(position, kind);
            group.GetCompteDeviseAt(position);
        } catch (const CPException&) {
        } catch (std::int16_t) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
    static ScratchGroup scratch;
    if (size == 0)
        return 0;
    const bool records = (data[0] & 1) != 0;
    if (!(records ? scratch.FillRecords(data + 1, size - 1) : scratch.Fill(data + 1, size - 1)))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        // Without a container.
        QLR3UserPreferences group(nullptr, nullptr, nullptr, spec);
        group.Open(false, false, true, true, true);
        if (records) {
            ReadEveryRecord(group);
            ReadEveryCompte(group);
            WalkViewsAndSort(group);
        } else
            ReadEveryInvoice(group);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
