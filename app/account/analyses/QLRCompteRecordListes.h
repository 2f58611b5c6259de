#pragma once
// The account's category and allocation lists: each is its record's descriptor and a provider
// over the account's set (held as parts made before the viewer), and the account's record viewer.
// A row's detail lists the operations and split lines that carry its record.

#include "app/account/analyses/QLRCompteColorListView.h"
#include "app/account/analyses/QLRCompteDataViewer.h"
#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

#include <cstdint>

class QLRDetailFilter;

// An account list's shared steps: the viewer takes the parts, the list view may reorder by hand,
// and a row's detail opens with its balance.
class QLRCompteRecordListe : public QLRCompteDataViewer {
public:
    using QLRCompteDataViewer::QLRCompteDataViewer;

    // A new filter for the record of the row (from 1), owned by the caller; none for a bad row.
    virtual QLRDetailFilter* NewDetailFilter(std::int32_t row) = 0;
    // That filter, with the balance column, in a detail window of the account.
    bool OpenRowDetail(std::int32_t row);

protected:
    void BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider);
    // The set's id of the record on the row; 0 for none.
    std::int16_t RowRecordID(std::int32_t row);
};

// The type column reads as the category's kind: its social or author's-rights code when it has
// one, else expense, income or savings.
class QLRCompteCategoriesProvider : public CPDataViewerResourceProvider {
public:
    static constexpr std::int16_t kTypeField = 2;

    using CPDataViewerResourceProvider::CPDataViewerResourceProvider;
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;

    // The type's text of a category; false leaves the descriptor's.
    static bool GetTypeText(const Categorie& record, StringPtr text);
};

class QLRCompteCategoriesListe : private QLRUserListeParts_T<QLRCategorieDataStructure, QLRCompteCategoriesProvider>,
                                 public QLRCompteRecordListe {
public:
    static constexpr std::int16_t kColorField = 5;

    explicit QLRCompteCategoriesListe(QLRCompte* compte);

    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    QLRDetailFilter* NewDetailFilter(std::int32_t row) override;
};

class QLRCompteAffectationsListe
    : private QLRUserListeParts_T<QLRAffectationDataStructure, CPDataViewerResourceProvider>,
      public QLRCompteRecordListe {
public:
    static constexpr std::int16_t kColorField = 3;

    explicit QLRCompteAffectationsListe(QLRCompte* compte);

    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    QLRDetailFilter* NewDetailFilter(std::int32_t row) override;
};

class QLRCompteCategoriesListView : public QLRCompteColorListView {
public:
    QLRCompteCategoriesListView(QLRUserPreferences* group, bool flag, CPDataViewer* viewer, CPPaneContainer* window,
                                CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, QLRCompteCategoriesListe::kColorField, viewer, window, parent, id, left,
                                 top, width, height, resizeFlags) {}
};

class QLRCompteAffectationsListView : public QLRCompteColorListView {
public:
    QLRCompteAffectationsListView(QLRUserPreferences* group, bool flag, CPDataViewer* viewer,
                                  CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                  std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                  std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, QLRCompteAffectationsListe::kColorField, viewer, window, parent, id,
                                 left, top, width, height, resizeFlags) {}
};
