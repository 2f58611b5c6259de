// The common part of a group's opening: the currencies repaired around the euro, its lists cleaned
// and merged with the open accounts', the entries of its closed accounts brought to their files'
// figures, a few default records, then the backup and the scale update.

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"

namespace {

constexpr std::int16_t kMainDeviseID = 1;
constexpr int kOpeningMonnaieLength = 31;
constexpr int kOpeningSymbolLength = 4;
constexpr double kFrancsPerEuro = 6.55957;

// The first byte of these Pascal strings is their length, 0x11 being the 17 characters of Carnet
// d'adresses. It stands in a literal of its own because a hex escape takes in every hex digit that
// follows, and the C of Carnet is one.
const unsigned char kEcuCode[] = "\x03" "XEU";
const unsigned char kAddressBookName[] = "\x11" "Carnet d'adresses";
const unsigned char kFormationContinueName[] = "\x12" "Formation continue";
const unsigned char kChargesSocialesFamily[] = "\x2A" "Charges sociales personnelles obligatoires";
constexpr std::uint8_t kSystemAddressBook = 1;

// The default lists' names (string list 422) and the data folders that hold them.
constexpr std::int16_t kDefaultListNames = 422;
constexpr std::int16_t kProCategoriesName = 2;
constexpr std::int16_t kPersonalCategoriesName = 3;
constexpr std::int16_t kStandardModesName = 6;
constexpr std::int16_t kCategoriesDataKind = 2;
constexpr std::int16_t kModesDataKind = 5;
constexpr std::int16_t kTauxTVADataKind = 15;
const unsigned char kFranceTauxTVAName[] = "\x12" "Taux de TVA France";

// The euro as the framework names it, at the group's rates of its main currency.
Devise MakeEuro() {
    Devise euro;
    CopyPString(euro.monnaie, CPPString::FromStringList(279, 1), kOpeningMonnaieLength);
    CopyPString(euro.symbol, CPPString::FromStringList(280, 1), kOpeningSymbolLength);
    // With both at 1 the euro is worth one unit of the main currency; CheckEuroDevises replaces
    // taux when the main currency is another one.
    euro.taux = 1.0;
    euro.base = 1.0;
    return euro;
}

}  // namespace

// A copy skips the refresh of its entries and the two default records, but its lists are still
// cleaned, merged and sorted. The two unnamed flags have no effect here.
void QLRUserPreferences::Open(bool isNew, bool isCopy, bool checkCurrencies, bool, bool) {
    if (checkCurrencies)
        CheckEuroDevises();
    // Unnamed records are removed before the merge, so that the merge starts from cleaned lists.
    for (CPResourceSet* set : {GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                               GetTiersSet(), GetAffairesSet()})
        RemoveUnnamedRecords(set);
    MergeAllCompteLists();
    // A copy's entries come with the original's, whose accounts it may not hold yet.
    if (!isCopy)
        RefreshCompteEntries();
    mUserTotaux.Attach();
    if (!isCopy) {
        AddDefaultAddressBook();
        SortModesByName();
        AddFormationContinue();
    } else {
        SortModesByName();
    }
    RunAutomaticBackup();
    UpdateAuteurBaremes(isNew);
}

// The results of the imports are not looked at: when the application finds no file for a list,
// that list stays as it was and the next one is still tried.
void QLRUserPreferences::AddDefaultLists(bool personal) {
    mMadePersonal = personal;
    if (CPResourceSet* categories = GetCategoriesSet()) {
        QLRCategorieDataStructure descriptor(categories);
        ImportDefaultList(kCategoriesDataKind,
                          CPPString::FromStringList(kDefaultListNames,
                                                    personal ? kPersonalCategoriesName : kProCategoriesName),
                          *categories, descriptor);
    }
    // Until an account brings its own, the group's documents and lists offer the usual modes.
    if (CPResourceSet* modes = GetModesSet()) {
        QLRUserModeDataStructure descriptor(modes);
        ImportDefaultList(kModesDataKind, CPPString::FromStringList(kDefaultListNames, kStandardModesName), *modes,
                          descriptor);
    }
    // A personal group gets no default VAT rates.
    CPResourceSet* taux = GetTauxTVASet();
    if (personal || taux == nullptr)
        return;
    QLRTauxTVADataStructure descriptor(taux);
    ImportDefaultList(kTauxTVADataKind, kFranceTauxTVAName, *taux, descriptor);
}

// Ends with record 1 as the main currency, its taux and base at 1, and with a record under the
// euro's code. If record 1 is missing, the euro takes that id. If record 1 is another currency and
// there is no euro, the euro is added beside it at 6.55957.
void QLRUserPreferences::CheckEuroDevises() {
    CPResourceSet* devises = GetDevisesSet();
    if (devises == nullptr)
        return;
    Str255 euroCode;
    CPPString::FromStringList(278, 1).CopyTo(euroCode);
    // Renaming keeps the record's id, so whatever refers to the ecu by id now reaches the euro. It
    // comes before the lookups by euro code below, which then find this record.
    if (devises->ExistsNamed(kEcuCode))
        devises->SetName(devises->GetIDByName(kEcuCode), euroCode);

    if (devises->Exists(kMainDeviseID)) {
        Devise main;
        devises->Get(kMainDeviseID, &main, sizeof main);
        // Written only when a rate differs, so a correct record isn't stored again at each
        // opening.
        if (main.taux != 1.0 || main.base != 1.0) {
            main.taux = 1.0;
            main.base = 1.0;
            devises->Set(kMainDeviseID, &main, sizeof main);
        }
    } else {
        // The euro becomes the main currency, wherever it stood.
        const Devise euro = MakeEuro();
        // Taking the other euro record away first keeps the code from standing twice once it is
        // added under id 1.
        if (devises->ExistsNamed(euroCode))
            devises->Remove(devises->GetIDByName(euroCode));
        devises->Add(kMainDeviseID, euroCode, &euro, sizeof euro);
    }

    Str255 mainCode;
    devises->GetName(kMainDeviseID, mainCode);
    // Skipped when the euro was just made the main currency, since the name read back is then the
    // euro's code.
    if (!EqualPStrings(mainCode, euroCode, true) && !devises->ExistsNamed(euroCode)) {
        Devise euro = MakeEuro();
        euro.taux = kFrancsPerEuro;
        devises->Add(devises->GetUniqueID(), euroCode, &euro, sizeof euro);
    }
}

void QLRUserPreferences::AddDefaultAddressBook() {
    CPResourceSet* links = GetExternLinksSet();
    // Only an empty set is filled, so a group that holds any other link doesn't get the address
    // book added.
    if (links == nullptr || links->CountResources() != 0)
        return;
    QLRExternLink link;
    link.type = kSystemAddressBook;
    Str255 name;
    CopyPString(name, kAddressBookName, CPPString::kMaxLength);
    links->Add(links->GetUniqueID(), name, &link, sizeof link);
}

void QLRUserPreferences::SortModesByName() {
    if (CPResourceSet* modes = GetModesSet())
        modes->SortIndex();
}

// The category is recognised by its Is628200 test and not by its name, so renaming it doesn't
// cause a second one to be added at the next opening.
void QLRUserPreferences::AddFormationContinue() {
    CPResourceSet* categories = GetCategoriesSet();
    if (categories == nullptr)
        return;
    const std::int32_t count = categories->CountResources();
    // Positions in the set count from 1, hence the inclusive end.
    for (std::int32_t position = 1; position <= count; ++position) {
        Categorie categorie;
        categories->Get(categories->GetIDAt(position, true), &categorie, sizeof categorie);
        if (categorie.Is628200())
            return;
    }
    Categorie categorie(Categorie::kExpense);
    categorie.SetCode(CategorieCode::k628200);
    Str255 name;
    CopyPString(name, kFormationContinueName, CPPString::kMaxLength);
    const std::int16_t id = categories->GetUniqueID();
    categories->Add(id, name, &categorie, sizeof categorie);
    CPResourceSet* families = GetFamiliesSet();
    // Without this family the category is still added, but it is not moved under any family.
    if (families != nullptr && families->ExistsNamed(kChargesSocialesFamily))
        families->MoveSubItem(id, families->GetIDByName(kChargesSocialesFamily));
}
