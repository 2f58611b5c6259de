#pragma once
// The account's record lists (categories, allocations, business cases, third parties, VAT rates):
// each is its record's descriptor and a provider over the account's set (held as parts made before
// the viewer), and the account's record viewer. What one list differs in is a row of data: its
// set, where it keeps its page setup, sort and column header, the columns it shows at first, and
// the detail a row opens, which lists the operations and split lines that carry its record.

#include "app/account/analyses/QLRCompteColorListView.h"
#include "app/account/analyses/QLRCompteDataViewer.h"
#include "app/group/QLRListColumns.h"
#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

#include <cstdint>
#include <span>

class QLRDetailFilter;

struct QLRCompteListeSpec {
    CPResourceSet* (QLRCompte::*set)();
    std::int16_t pageSetupID;
    std::int16_t sortID;
    std::int16_t columnHeaderID;
    std::span<const QLRListColumn> columns;
    // A new filter of the record's operations, owned by the caller.
    QLRDetailFilter* (*detail)(QLRCompte& compte, std::int16_t id);
};

// The detail of a record that a filter of the account and the record's id make.
template <typename Filter>
QLRDetailFilter* NewRecordDetail(QLRCompte& compte, std::int16_t id) {
    return new Filter(compte, id);
}

// An account list's shared steps: the viewer takes the parts, the list view may reorder by hand,
// the columns are the list's, and a row's detail opens with its balance.
class QLRCompteRecordListe : public QLRCompteDataViewer {
public:
    // The list's data must outlive it.
    QLRCompteRecordListe(QLRCompte* compte, const QLRCompteListeSpec& spec);

    // The list's columns at first; the user's order exists but starts hidden.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    // A new filter for the record of the row (from 1), owned by the caller; none for a bad row.
    QLRDetailFilter* NewDetailFilter(std::int32_t row);
    // That filter, with the balance column, in a detail window of the account.
    bool OpenRowDetail(std::int32_t row);

protected:
    void BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider);
    // The set's id of the record on the row; 0 for none.
    std::int16_t RowRecordID(std::int32_t row);

private:
    const QLRCompteListeSpec& mSpec;
};

template <typename Structure, typename Provider = CPDataViewerResourceProvider>
class QLRCompteRecordListe_T : private QLRUserListeParts_T<Structure, Provider>, public QLRCompteRecordListe {
public:
    QLRCompteRecordListe_T(QLRCompte* compte, const QLRCompteListeSpec& spec)
        : QLRUserListeParts_T<Structure, Provider>((compte->*spec.set)()), QLRCompteRecordListe(compte, spec) {}

    using QLRDataViewer::SetData;
    void SetData() { BindParts(&this->mListStructure, &this->mListProvider); }
};

// The view of a list: its colour column is the list's (0: none).
template <typename Liste>
class QLRCompteRecordListView_T : public QLRCompteColorListView {
public:
    QLRCompteRecordListView_T(QLRUserPreferences* group, bool flag, CPDataViewer* viewer, CPPaneContainer* window,
                              CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                              std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, Liste::kColorField, viewer, window, parent, id, left, top, width,
                                 height, resizeFlags) {}
};

// The type column reads as the category's kind: its social or author's-rights code when it has
// one, else expense, income or savings.
class QLRCompteCategoriesProvider : public CPDataViewerResourceProvider {
public:
    static constexpr std::int16_t kTypeField = 2;

    using CPDataViewerResourceProvider::CPDataViewerResourceProvider;
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;

    // The type's text of a category (with the group's lists' texts: the owner's drawings and
    // contributions, "Autres dépenses" and "Autres revenus"); false leaves the descriptor's.
    static bool GetTypeText(const Categorie& record, StringPtr text, bool groupTexts = false);
    // The type cell of the set's record at that index (from 1), replaced by the type's text.
    static void TypeCellText(CPResourceSet* set, std::int32_t index, StringPtr text, bool groupTexts);
};

class QLRCompteCategoriesListe
    : public QLRCompteRecordListe_T<QLRCategorieDataStructure, QLRCompteCategoriesProvider> {
public:
    static constexpr std::int16_t kColorField = 5;
    explicit QLRCompteCategoriesListe(QLRCompte* compte);
};

class QLRCompteAffectationsListe : public QLRCompteRecordListe_T<QLRAffectationDataStructure> {
public:
    static constexpr std::int16_t kColorField = 3;
    explicit QLRCompteAffectationsListe(QLRCompte* compte);
};

using QLRCompteCategoriesListView = QLRCompteRecordListView_T<QLRCompteCategoriesListe>;
using QLRCompteAffectationsListView = QLRCompteRecordListView_T<QLRCompteAffectationsListe>;
