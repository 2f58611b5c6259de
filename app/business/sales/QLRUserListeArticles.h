#pragma once
// The group's list of articles (what the invoice lines sell): the article columns shown at first,
// a rename that merges two articles when the new name is taken, the category or VAT rate of the
// selected articles (the price without VAT recomputed on request so that the price with VAT stays),
// and the documents that sell an article opened in the invoice list.

#include "app/group/analyses/QLRUserRecordListes.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>
#include <functional>

struct QLRFacturesQuickFilter;

struct QLRUserArticlesParts {
    explicit QLRUserArticlesParts(QLRUserPreferences* group);

    QLRArticleDataStructure mListStructure;
    CPDataViewerResourceProvider mListProvider;
};

class QLRUserListeArticles : private QLRUserArticlesParts, public QLRUserRecordListe {
public:
    // "Couleur", shown with a swatch by the list's view.
    static constexpr std::int16_t kColorField = 11;

    // The group's article list while it lives.
    explicit QLRUserListeArticles(QLRUserPreferences* group);
    ~QLRUserListeArticles() override;

    // The group's open list; null when none lives.
    static QLRUserListeArticles* GetGroupListe(QLRUserPreferences& group);

    using QLRDataViewer::SetData;
    void SetData();

    // The invoice list module the group has open, when it has one, shows that selection.
    virtual void ShowFactures(const QLRFacturesQuickFilter& filter);
    // Every quote, delivery note and invoice with a line of the article of that index (from 1).
    void OpenArticle(std::int32_t index);
    // "Détail" (9050) and the opening of the selection: each article's documents in turn.
    void EditListRecord(std::int32_t index) override { OpenArticle(index); }
    // "Nouveau nom pour l'article ?"; onto a name an article has (this one too), whether to merge
    // them; the group then renames, or merges every document line into the other article.
    bool RenameRecord(std::int64_t id) override;
    // The selected articles take the category; none selected, a warning.
    void SetCategorie(std::int16_t categorie);
    // The selected articles take the VAT rate; on request the price without VAT is recomputed
    // through the old and the new rates (each rounded to cents) when both are known rates. A rate
    // the set lacks is taken as it is, without any price recomputed; 0 clears the rate.
    void SetTauxTVA(std::int16_t taux);
    CPResourceSet* GetCategoriesSet() const;
    CPResourceSet* GetTauxTVASet() const;

    // The articles are the group's alone: nothing reaches the accounts, no operation detail.
    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    QLRDetailFilter* NewRecordDetail(std::int16_t) override { return nullptr; }

private:
    // The selected articles; a warning, and false, when there is none.
    bool GetSelectedArticles(CPArray_T<std::int16_t>& ids);
    // Each selected article read, changed and written back.
    void ChangeSelectedArticles(const std::function<void(Article&)>& change);
};

using QLRUserListeArticlesView = QLRUserRecordListView_T<QLRUserListeArticles>;

// The price without VAT that keeps the price with VAT when the rate goes from `from` to `to` per
// cent: the price with VAT rounded to cents, then back without VAT rounded to cents.
double PriceForNewRate(double pu, double from, double to);
