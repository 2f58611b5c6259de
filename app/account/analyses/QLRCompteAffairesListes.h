#pragma once
// The account's lists of business cases, third parties and VAT rates: one family on the account's
// record lists, each over its own set with its own stored layout and shown columns; a row's detail
// lists the operations and split lines that carry its record.

#include "app/account/analyses/QLRCompteRecordListes.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>

class QLRCompteAffairesListe
    : private QLRUserListeParts_T<QLRAffaireDataStructure, CPDataViewerResourceProvider>,
      public QLRCompteRecordListe {
public:
    static constexpr std::int16_t kColorField = 3;

    explicit QLRCompteAffairesListe(QLRCompte* compte);

    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    QLRDetailFilter* NewDetailFilter(std::int32_t row) override;
};

class QLRCompteTiersListe : private QLRUserListeParts_T<QLRTiersDataStructure, CPDataViewerResourceProvider>,
                            public QLRCompteRecordListe {
public:
    static constexpr std::int16_t kColorField = 44;

    explicit QLRCompteTiersListe(QLRCompte* compte);

    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    QLRDetailFilter* NewDetailFilter(std::int32_t row) override;
};

class QLRCompteTauxTVAListe
    : private QLRUserListeParts_T<QLRTauxTVADataStructure, CPDataViewerResourceProvider>,
      public QLRCompteRecordListe {
public:
    explicit QLRCompteTauxTVAListe(QLRCompte* compte);

    using QLRDataViewer::SetData;
    void SetData();
    // The rate's name alone.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    QLRDetailFilter* NewDetailFilter(std::int32_t row) override;
};

class QLRCompteAffairesListView : public QLRCompteColorListView {
public:
    QLRCompteAffairesListView(QLRUserPreferences* group, bool flag, CPDataViewer* viewer, CPPaneContainer* window,
                              CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                              std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, QLRCompteAffairesListe::kColorField, viewer, window, parent, id, left,
                                 top, width, height, resizeFlags) {}
};

class QLRCompteTiersListView : public QLRCompteColorListView {
public:
    QLRCompteTiersListView(QLRUserPreferences* group, bool flag, CPDataViewer* viewer, CPPaneContainer* window,
                           CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, QLRCompteTiersListe::kColorField, viewer, window, parent, id, left, top,
                                 width, height, resizeFlags) {}
};

// No colour column: field 0 is none.
class QLRCompteTauxTVAListView : public QLRCompteColorListView {
public:
    QLRCompteTauxTVAListView(QLRUserPreferences* group, bool flag, CPDataViewer* viewer, CPPaneContainer* window,
                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, flag, 0, viewer, window, parent, id, left, top, width, height, resizeFlags) {}
};
