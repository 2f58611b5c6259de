/*
 * Runs the group's article list: it renames articles, gives the selected ones a category or VAT
 * rate, and opens the invoice list on the documents that sell an article. The list works by row
 * position while the stored records are keyed by 16-bit IDs, so each action first turns positions
 * into IDs through the listed set. Category and rate changes share one loop that reads each
 * selected article, changes it and writes it back. The list also places itself in a slot of its
 * group, where the rest of the program finds it while it lives.
 */
#include "app/business/sales/QLRUserListeArticles.h"

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserVentes.h"
#include "app/group/analyses/QLRUserGroupSlot.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <optional>

namespace {

// "Nouveau nom pour l'article ?" and the question of merging two articles.
constexpr std::int16_t kArticleTexts = 610;
constexpr std::int16_t kArticleNewName = 1;
constexpr std::int16_t kArticleMerge = 2;
constexpr std::int16_t kArticlesLeftAligned = qlr_align::kLeft;
// Désignation, Référence, Prix unitaire, Taux, Au catalogue, Catégorie: wide enough for their
// titles in the screen's font.
constexpr QLRListColumn kArticlesColumns[] = {{1, 250},
                                              {2, 100, kArticlesLeftAligned},
                                              {4, 100, qlr_align::kRight},
                                              {8, 100, kArticlesLeftAligned},
                                              {9, 90, kArticlesLeftAligned},
                                              {10, 150, kArticlesLeftAligned}};
// Page setup, sort and column header records; no copies in the accounts; "^1 (Liste des articles)".
const QLRUserListeSpec kArticlesListeSpec{1045, 1058, 10018, false, kArticlesColumns, 24};

void ShowNoArticle() {
    ShowWarningAlert(CPPString::FromCString("Vous devez s\x8Electionner au moins un article.").GetPtr());
}

}  // namespace

// At 100.00 going from 20 to 10 per cent, the price with VAT is 120.00, and 120.00 / 1.10 gives
// 109.09. Rounding the first step too makes the second start from the amount in cents that a
// customer would see.
double PriceForNewRate(double pu, double from, double to) {
    const double withVAT = RoundDouble(2, pu * (1.0 + from / 100.0));
    return RoundDouble(2, withVAT / (1.0 + to / 100.0));
}

// The provider is given the address of mListStructure, so the structure has to stay declared
// before it: members are built in declaration order.
QLRUserArticlesParts::QLRUserArticlesParts(QLRUserPreferences* group)
    : mListStructure(group->GetArticlesSet(), group->GetCategoriesSet(), group->GetTauxTVASet()),
      mListProvider(group->GetArticlesSet(), &mListStructure) {}

// The parts are a base class listed before the list class, so they are built before it and
// destroyed after it. As plain members they would be gone before the list's own destructor runs.
QLRUserListeArticles::QLRUserListeArticles(QLRUserPreferences* group)
    : QLRUserArticlesParts(group), QLRUserRecordListe(group, kArticlesListeSpec) {
    // A second list made for the same group would take the slot over from the first.
    qlr_group_slot::GroupSlot<QLRUserListeArticles>(*group) = this;
}

QLRUserListeArticles::~QLRUserListeArticles() {
    qlr_group_slot::LeaveGroupSlot(*GetUserPreferences(), this);
}

QLRUserListeArticles* QLRUserListeArticles::GetGroupListe(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserListeArticles>(group);
}

void QLRUserListeArticles::SetData() {
    // The list receives plain pointers to the two parts, which this object owns through its first
    // base class.
    BindParts(&mListStructure, &mListProvider, GetUserPreferences()->GetArticlesSet());
}

CPResourceSet* QLRUserListeArticles::GetCategoriesSet() const {
    return GetUserPreferences()->GetCategoriesSet();
}

CPResourceSet* QLRUserListeArticles::GetTauxTVASet() const {
    return GetUserPreferences()->GetTauxTVASet();
}

void QLRUserListeArticles::ShowFactures(const QLRFacturesQuickFilter& filter) {
    ShowGroupFactures(*GetUserPreferences(), filter);
}

void QLRUserListeArticles::OpenArticle(std::int32_t index) {
    CPResourceSet* articles = GetListedSet();
    if (articles == nullptr || index < 1 || index > articles->CountResources())
        return;
    QLRFacturesQuickFilter filter;
    // The index is a position in the set, whereas the filter names the article by its ID.
    filter.article = articles->GetIDAt(index, true);
    ShowFactures(filter);
}

// False means that nothing was renamed: no such article, a cancelled or empty name, or a refused
// merge. The rename or the merge itself is left to the group.
bool QLRUserListeArticles::RenameRecord(std::int64_t id) {
    CPResourceSet* articles = GetListedSet();
    const auto article = static_cast<std::int16_t>(id);
    if (articles == nullptr || !articles->Exists(article))
        return false;
    Str255 name{};
    articles->GetName(article, name);
    // The prompt opens on the current name. A Pascal string keeps its length in byte 0, so name[0]
    // == 0 is an empty answer.
    if (!AskTextRes(kArticleTexts, kArticleNewName, name) || name[0] == 0)
        return false;
    if (articles->ExistsNamed(name) && !AskOkCancelRes(kArticleTexts, kArticleMerge))
        return false;
    GetUserPreferences()->RenameArticle(article, name);
    return true;
}

// Goes from selected rows to record indexes to IDs. The IDs are added to the array without
// emptying it, and the warning depends on its final count, so callers pass an empty array.
bool QLRUserListeArticles::GetSelectedArticles(CPArray_T<std::int16_t>& ids) {
    CPRecordIndexes selected(8);
    GetSelectedRows(selected);
    CPRecordIDs records(8);
    IndexesToRecordIDs(selected, records);
    for (std::uint32_t n = 1; n <= records.GetCount(); ++n) {
        unsigned long long record = 0;
        records.GetItem(n, record);
        ids.AddItem(static_cast<std::int16_t>(record));
    }
    if (ids.GetCount() == 0) {
        ShowNoArticle();
        return false;
    }
    return true;
}

// The IDs are collected before the first write, so the loop does not depend on row positions while
// articles change. An article that cannot be read is skipped and the others still change.
void QLRUserListeArticles::ChangeSelectedArticles(const std::function<void(Article&)>& change) {
    CPArray_T<std::int16_t> ids(8);
    if (!GetSelectedArticles(ids))
        return;
    CPResourceSet* articles = GetListedSet();
    for (std::uint32_t n = 1; n <= ids.GetCount(); ++n) {
        std::int16_t id = 0;
        ids.GetItem(n, id);
        Article article;
        if (!articles->SafeGet(id, &article, sizeof article))
            continue;
        change(article);
        articles->Set(id, &article, sizeof article);
    }
}

void QLRUserListeArticles::SetCategorie(std::int16_t categorie) {
    ChangeSelectedArticles([categorie](Article& article) { article.categorie = static_cast<std::uint16_t>(categorie); });
}

void QLRUserListeArticles::SetTauxTVA(std::int16_t taux) {
    CPResourceSet* rates = GetTauxTVASet();
    TauxTVA newRate;
    // A rate the set lacks (0 among them) recomputes no price.
    const bool known = taux != 0 && rates != nullptr && rates->SafeGet(taux, &newRate, sizeof newRate);
    std::optional<bool> recompute;
    ChangeSelectedArticles([&](Article& article) {
        // Asked once there is a selection, before the first article changes.
        if (!recompute.has_value())
            recompute = AskYesNo(
                CPPString::FromCString("Voulez-vous recalculer le prix HT pour conserver le prix TTC ?").GetPtr());
        // Each article is converted from its own old rate, so a mixed selection works. An article
        // without a rate, or whose old rate is no longer in the set, keeps its price and only
        // takes the new rate.
        TauxTVA oldRate;
        if (*recompute && known && article.tva != 0 &&
            rates->SafeGet(static_cast<std::int16_t>(article.tva), &oldRate, sizeof oldRate))
            article.pu = PriceForNewRate(article.pu, oldRate.taux, newRate.taux);
        // Comes last because the old rate is looked up through article.tva just above.
        article.tva = static_cast<std::uint16_t>(taux);
    });
}
