// The artist-author's lists: when the activity settings change, the group's income categories,
// the articles of royalty invoices and the third party of the social body follow the activities
// declared, in the group and in every account.

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/PreferenceRecordSupport.h"
#include "model/records/RecordText.h"

#include <array>
#include <cstddef>

namespace {

// Text list of the assistant-author settings: entries 1 to 7 name the categories in the order of
// kAuteurCategories, and the two constants below pick the family and the budget line from the same
// list.
constexpr std::int16_t kAuteurTexts = 665;
constexpr std::int16_t kRecettesFamily = 21;
constexpr std::int16_t kDroitsPoste = 23;
// Module kind that takes every account of the group.
constexpr std::int16_t kAllComptes = 1;
// The value of regimeTva that calls for the category of VAT on costs; with another value that
// category is unwanted.
constexpr std::uint8_t kRegimeTvaRetenue = 3;
// Compared with the single organisme setting, so at most one of the two bodies is wanted at a
// time.
constexpr std::uint32_t kOrganismeAgessa = 1;
constexpr std::uint32_t kOrganismeMDA = 2;

constexpr const char* kAdaptQuestion =
    "Mettre \x88 jour les cat\x8E" "gories, articles et tiers en fonction de l'activit\x8E ?";
// Names given to newly made third parties only; existing ones are recognised by IsAgessa and
// IsMDA, so a renamed record is still found.
constexpr const char* kAgessaName = "URSSAF";
constexpr const char* kMDAName = "Maison des Artistes";

// The income categories the settings manage, in the order they are handled: the six activities,
// then the VAT on costs, which has no article.
struct AuteurCategorie {
    // The setting that declares the activity, null for the last row, whose need is worked out from
    // regimeTva instead.
    std::uint8_t QLRUserAuteurActivitePrefs::*declared;
    CategorieCode code;
    // Reference put on the article made with the category; null means that no article is made.
    const char* reference;
};

// Index of the last row and also the count of activities before it: the loop in AdaptAuteurLists
// stops here, so it never follows the null member pointer.
constexpr std::size_t kTvaSurFrais = 6;
// A row's position matters: row 0 takes its name from text 1, row 6 from text 7. Inserting or
// reordering rows means changing the text list and kTvaSurFrais as well.
constexpr std::array<AuteurCategorie, 7> kAuteurCategories = {{
    {&QLRUserAuteurActivitePrefs::ecrivain, CategorieCode::k751ECR, "ECR"},
    {&QLRUserAuteurActivitePrefs::illustrateur, CategorieCode::k751ILL, "ILL"},
    {&QLRUserAuteurActivitePrefs::audiovisuel, CategorieCode::k751AVI, "AVI"},
    {&QLRUserAuteurActivitePrefs::musique, CategorieCode::k751MUS, "MUS"},
    {&QLRUserAuteurActivitePrefs::photographie, CategorieCode::k751PHO, "PHO"},
    {&QLRUserAuteurActivitePrefs::artsGraphiques, CategorieCode::k751GRA, "GRA"},
    {nullptr, CategorieCode::k4367FR, nullptr},
}};

// Positions count from 1. A set that does not allow moves keeps its order.
void MoveToTop(CPResourceSet* set, std::int16_t id) {
    if (set->CanMoveInIndex())
        set->MoveInIndex(static_cast<std::int16_t>(set->IndexOf(id)), 1);
}

}  // namespace

// Working state of one adaptation. It borrows the group and its sets; Find must fill the found IDs
// before the Adapt methods compare them with what is wanted.
struct QLRUserPreferences::AuteurLists {
    QLRUserPreferences& group;
    CPResourceSet* categories;
    // This set and the two after it may be null, and their steps are then skipped; the categories
    // are checked before the object is made.
    CPResourceSet* articles;
    CPResourceSet* tauxTVA;
    CPResourceSet* tiers;
    // What the group holds of each managed item, 0 for none.
    struct Records {
        // Indexed like kAuteurCategories, as is the next array.
        std::array<std::int16_t, kAuteurCategories.size()> categories{};
        std::array<std::int16_t, kAuteurCategories.size()> articles{};
        std::int16_t tauxTVA = 0;
        std::int16_t agessa = 0;
        std::int16_t mda = 0;
    } found;

    // Categories are read first because articles are matched through the category IDs found here.
    void Find() {
        // The last record of each kind counts.
        for (std::int32_t position = 1, count = categories->CountResources(); position <= count; ++position) {
            const std::int16_t id = categories->GetIDAt(position, true);
            Categorie categorie;
            categories->Get(id, &categorie, sizeof categorie);
            for (std::size_t i = 0; i < kAuteurCategories.size(); ++i) {
                if (categorie.HasCode(kAuteurCategories[i].code))
                    found.categories[i] = id;
            }
        }
        if (articles != nullptr) {
            for (std::int32_t position = 1, count = articles->CountResources(); position <= count; ++position) {
                const std::int16_t id = articles->GetIDAt(position, true);
                Article article;
                articles->Get(id, &article, sizeof article);
                for (std::size_t i = 0; i < kAuteurCategories.size(); ++i) {
                    // The test for 0 keeps an article without a category from matching a category
                    // the group lacks. With ID 12 found for row 1, an article whose category is 12
                    // is noted in row 1.
                    if (found.categories[i] != 0 && article.categorie == static_cast<std::uint16_t>(found.categories[i]))
                        found.articles[i] = id;
                }
            }
        }
        if (tauxTVA != nullptr) {
            Str255 name;
            for (std::int32_t position = 1, count = tauxTVA->CountResources(); position <= count; ++position) {
                tauxTVA->GetNameAt(position, name);
                // Names are Pascal strings: byte 0 is the length, byte 1 the first character.
                // Unlike the other searches, this one stops at the first match.
                if (name[0] > 0 && name[1] == 'D') {
                    found.tauxTVA = tauxTVA->GetIDAt(position, true);
                    break;
                }
            }
        }
        if (tiers != nullptr) {
            for (std::int32_t position = 1, count = tiers->CountResources(); position <= count; ++position) {
                const std::int16_t id = tiers->GetIDAt(position, true);
                UserTiers record;
                tiers->Get(id, &record, sizeof record);
                if (record.IsAgessa())
                    found.agessa = id;
                if (record.IsMDA())
                    found.mda = id;
            }
        }
    }

    // The category, filed under the royalties' budget line and family, first in the list.
    std::int16_t AddCategorie(std::size_t index) {
        Categorie categorie(Categorie::kIncome);
        categorie.SetCode(kAuteurCategories[index].code);
        CPPString name = CPPString::FromStringList(kAuteurTexts, static_cast<std::int16_t>(index + 1));
        const std::int16_t id = categories->GetUniqueID();
        categories->Add(id, name, &categorie, sizeof categorie);
        // Reads back the name the set holds, since the two moves below find the category by name.
        categories->GetName(id, name);
        group.AddCategorieToComptes(id, categorie);
        group.MoveCategorieToPoste(name, CPPString::FromStringList(kAuteurTexts, kDroitsPoste), true);
        group.MoveCategorieToFamily(name, CPPString::FromStringList(kAuteurTexts, kRecettesFamily), true);
        MoveToTop(categories, id);
        return id;
    }

    // The article takes the category's stored name. Its VAT rate stays 0 when no rate was found.
    void AddArticle(std::size_t index, std::int16_t categorieID) {
        if (articles == nullptr)
            return;
        Article article;
        SetRecordText(article.reference, CPPString::FromCString(kAuteurCategories[index].reference));
        article.categorie = static_cast<std::uint16_t>(categorieID);
        article.tva = static_cast<std::uint16_t>(found.tauxTVA);
        Str255 name;
        categories->GetName(categorieID, name);
        articles->Add(articles->GetUniqueID(), name, &article, sizeof article);
    }

    // Only when nothing uses it, and only once every account let it go.
    void RemoveUnused(CPResourceSet* set, std::int16_t id, bool (QLRUserPreferences::*isUsed)(std::int16_t, StringPtr),
                      void (QLRUserPreferences::*deleteInComptes)(std::int16_t),
                      bool (QLRUserPreferences::*removeFromComptes)(std::int16_t)) {
        Str255 where;
        if ((group.*isUsed)(id, where))
            return;
        (group.*deleteInComptes)(id);
        // The set's record goes last, so a refusal by an account leaves it in the group.
        if ((group.*removeFromComptes)(id))
            set->Remove(id);
    }

    // Acts only on a difference: wanted and missing adds, unwanted and present removes. With ID 12
    // found and the activity still declared, nothing changes.
    void AdaptCategorie(std::size_t index, bool wanted) {
        const std::int16_t id = found.categories[index];
        if (wanted && id == 0) {
            const std::int16_t added = AddCategorie(index);
            if (kAuteurCategories[index].reference != nullptr)
                AddArticle(index, added);
        } else if (!wanted && id != 0) {
            // An article ID is found only when the set exists, so articles needs no null test
            // here.
            if (found.articles[index] != 0)
                articles->Remove(found.articles[index]);
            RemoveUnused(categories, id, &QLRUserPreferences::IsCategorieUsedInGroup,
                         &QLRUserPreferences::DeleteCategorieInComptes, &QLRUserPreferences::RemoveCategorieFromComptes);
        }
    }

    // Works like AdaptCategorie, with make turning a blank record into the wanted body before it
    // is added to the group and its accounts.
    void AdaptTiers(bool wanted, std::int16_t id, const char* name, void (UserTiers::*make)()) {
        if (tiers == nullptr)
            return;
        if (wanted && id == 0) {
            UserTiers record;
            (record.*make)();
            const std::int16_t added = tiers->GetUniqueID();
            CPPString text = CPPString::FromCString(name);
            tiers->Add(added, text, &record, sizeof record);
            group.AddTiersToComptes(added, record);
            MoveToTop(tiers, added);
        } else if (!wanted && id != 0) {
            RemoveUnused(tiers, id, &QLRUserPreferences::IsTiersUsedInGroup, &QLRUserPreferences::DeleteTiersInComptes,
                         &QLRUserPreferences::RemoveTiersFromComptes);
        }
    }
};

// Compares the new settings with what the lists hold now, not with the former settings, so running
// it again with the same ones adds no second copy of an item already found.
void QLRUserPreferences::AdaptAuteurLists(const QLRUserAuteurActivitePrefs& prefs) {
    CPResourceSet* categories = GetCategoriesSet();
    if (categories == nullptr)
        return;
    // A group without accounts is adapted without asking; a refusal leaves every list as it was.
    if (CountComptes() > 0 && !AskYesNo(CPPString::FromCString(kAdaptQuestion)))
        return;
    // Every account takes the changes: those still closed open hidden.
    OpenModuleComptes(kAllComptes, false);

    // The values follow the order of the members, and the last braces start all found IDs at 0.
    AuteurLists lists{*this, categories, GetArticlesSet(), GetTauxTVASet(), GetTiersSet(), {}};
    lists.Find();
    for (std::size_t i = 0; i < kTvaSurFrais; ++i)
        lists.AdaptCategorie(i, prefs.*(kAuteurCategories[i].declared) != 0);
    // Handled apart from the loop because this row has no declared member to read.
    lists.AdaptCategorie(kTvaSurFrais, prefs.regimeTva == kRegimeTvaRetenue);
    // With organisme at 1, this call adds the first body if missing and the next removes the
    // second if nothing uses it; with neither value, both are candidates for removal.
    lists.AdaptTiers(prefs.organisme == kOrganismeAgessa, lists.found.agessa, kAgessaName, &UserTiers::MakeAgessa);
    lists.AdaptTiers(prefs.organisme == kOrganismeMDA, lists.found.mda, kMDAName, &UserTiers::MakeMDA);
}
