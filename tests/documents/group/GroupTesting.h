#pragma once
// A group for the tests: an in-memory group that builds the few sets the group core uses on its
// storage, an application whose data folder the test chooses, and a recorder of 'USER' messages.

#include "app/shell/QLRContainer.h"
#include "model/sets/QLRShellSets.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/RecordRegistry.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <cstdint>
#include <vector>

namespace testing_group {

// fr_FR, Europe/Paris and 15 May 2024 at noon from its construction on: declared before a group,
// it pins what the group's defaults read.
class ParisPin {
public:
    ParisPin() {
        testing_locale::UseLocale("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(testing_locale::kMay15Noon);
    }
    ~ParisPin() {
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
        testing_locale::UseLocale("");
    }
    ParisPin(const ParisPin&) = delete;
    ParisPin& operator=(const ParisPin&) = delete;
};

// 'PREF': records of any size, each converted by its id through the record registry.
class PrefsSet : public CPResourceSet {
public:
    explicit PrefsSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("PREF"), kVariableSize) {}

    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kToStorage);
    }
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override {
        ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kFromStorage);
    }
};

// The application, with the data files of one kind in a folder set by the test.
class TestApplication : public QLRCocoaApplication {
public:
    using QLRContainer::AdoptUserPreferences;

    bool GetDataFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) override {
        return kind == dataKind && dataFolder.path[0] != 0 && MakeFileSpecInFolder(dataFolder, name, file);
    }

    std::int16_t dataKind = 5;
    CPFileSpec dataFolder;
};

template <typename T>
CPRecordConverter_T<T> Converted() {
    return {&T::ConvertToStorage, &T::ConvertFromStorage};
}

// The group over its in-memory storage with the currencies, preferences, dialog positions,
// colours, budget lines and budget extras, and the categories, VAT rates, third parties and
// payment modes that accounts take from it; every other set is absent. It lists the accounts the
// test puts in `listed`. Its settings may be read
// and written through sets of another storage instead.
class TestGroup : public QLRCocoaUserPreferences {
public:
    explicit TestGroup(QLRContainer* application = nullptr, const CPFileSpec& file = {})
        : QLRCocoaUserPreferences(nullptr, nullptr, application, file) {}
    // As the concrete group does: closed while its sets still exist.
    ~TestGroup() override { Close(); }

    CocoaResourceStorage& Storage() { return static_cast<CocoaResourceStorage&>(*GetStorage()); }
    using QLRUserPreferences::ProPrefs;

    CPResourceSet* GetResIndexesSet() override { return nullptr; }
    CPResourceSet* GetPreferencesSet() override { return preferencesSet; }
    CPResourceSet* GetColorsSet() override { return &colors; }
    CPResourceSet* GetComptesSet() override { return nullptr; }
    CPResourceSet* GetComptesEventsSet() override { return nullptr; }
    CPResourceSet* GetDevisesSet() override { return &devises; }
    CPResourceSet* GetCategoriesSet() override { return &categories; }
    CPResourceSet* GetAffectationsSet() override { return nullptr; }
    CPResourceSet* GetModesSet() override { return &modes; }
    CPResourceSet* GetPostesSet() override { return &postes; }
    QLRPostesExtraSet* GetPostesExtraSet() override { return &postesExtra; }
    CPResourceSet* GetFiltersSet() override { return nullptr; }
    CPResourceSet* GetFiltersSetsSet() override { return nullptr; }
    CPResourceSet* GetDicoSet() override { return nullptr; }
    CPResourceSet* GetOpSelectionsSet() override { return nullptr; }
    CPResourceSet* GetColumnsSet() override { return nullptr; }
    CPResourceSet* GetListColumnsSet() override { return listColumns; }
    CPResourceSet* GetModuleDisplayPrefsSet() override { return nullptr; }
    CPResourceSet* GetTablePrefsSet() override { return nullptr; }
    CPResourceSet* GetWindowPosSet() override { return nullptr; }
    CPResourceSet* GetDialogPosSet() override { return dialogPosSet; }
    CPResourceSet* GetPageSetupSet() override { return nullptr; }
    CPResourceSet* GetSmallNotesTextSet() override { return nullptr; }
    CPResourceSet* GetSmallNotesStyleSet() override { return nullptr; }
    CPResourceSet* GetSmallNotesInfosSet() override { return nullptr; }
    CPResourceSet* GetTauxTVASet() override { return &tauxTVA; }
    CPResourceSet* GetDeclarationsTVASet() override { return nullptr; }
    CPResourceSet* GetTiersSet() override { return &tiers; }
    CPResourceSet* GetAffairesSet() override { return nullptr; }
    CPResourceSet* GetArticlesSet() override { return nullptr; }
    CPResourceSet* GetImmobilisationsSet() override { return nullptr; }
    CPResourceSet* GetFamiliesSet() override { return nullptr; }
    CPResourceSet* GetFacturesSelSet() override { return facturesSel; }
    CPResourceSet* GetFacturesColumnsSet() override { return nullptr; }
    CPResourceSet* GetExternLinksSet() override { return nullptr; }
    CPResourceSet* GetExternIDSet() override { return nullptr; }
    bool GetPassword(StringPtr password) override {
        password[0] = 0;
        return false;
    }
    bool GetCompteIndexOf(QLRCompte* compte, std::int32_t& index) override {
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] == compte) {
                index = static_cast<std::int32_t>(i + 1);
                return true;
            }
        }
        index = 0;
        return false;
    }
    void SetPassword(bool, ConstStringPtr) override {}

    // Adds a currency under its code.
    void AddDevise(std::int16_t id, const std::string& code, double taux, double base, const std::string& monnaie,
                   const std::string& symbol) {
        Devise devise;
        devise.taux = taux;
        devise.base = base;
        testing_pstring::P(monnaie).CopyTo(devise.monnaie);
        testing_pstring::P(symbol).CopyTo(devise.symbol);
        CPPString name = testing_pstring::P(code);
        devises.Add(id, name, devise);
    }

    PrefsSet prefs{GetStorage()};
    QLRDialogPosSet dialogPositions{GetStorage()};
    CPResourceSet_T<UserColorItem> colors{GetStorage(), FourCC("COLO")};
    CPResourceSet_T<Devise> devises{GetStorage(), FourCC("DEVI")};
    CPResourceSet_T<Poste> postes{GetStorage(), FourCC("PBDG")};
    QLRPostesExtraSet postesExtra{GetStorage(), FourCC("PBDX")};
    CPResourceSet_T<Categorie> categories{GetStorage(), FourCC("CATE"), Converted<Categorie>()};
    CPResourceSet_T<TauxTVA> tauxTVA{GetStorage(), FourCC("TVA "), Converted<TauxTVA>()};
    CPResourceSet_T<UserTiers> tiers{GetStorage(), FourCC("CLFO"), Converted<UserTiers>()};
    // The saved invoice selections and the stored list presentations: none unless a test gives a set.
    CPResourceSet* facturesSel = nullptr;
    CPResourceSet* listColumns = nullptr;
    CPResourceSet_T<Mode> modes{GetStorage(), FourCC("MODE"), Converted<Mode>()};
    std::vector<QLRCompte*> listed;
    // Where the settings are read and written: the in-memory sets above unless a test points
    // them at sets of another storage.
    CPResourceSet* preferencesSet = &prefs;
    CPResourceSet* dialogPosSet = &dialogPositions;
};

// The 'USER' messages a group sends: the number, the parameter, and the byte it pointed to then.
struct UserMessage {
    std::int32_t number;
    const void* parameter;
    std::uint8_t firstByte;
};

class UserRecorder : public CPListener {
public:
    explicit UserRecorder(CPBroadcaster& group) { group.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_user_message::kKind)
            return;
        const std::uint8_t first = parameter != nullptr ? *static_cast<const std::uint8_t*>(parameter) : 0;
        messages.push_back({number, parameter, first});
    }

    std::vector<UserMessage> messages;
};

}  // namespace testing_group
