#pragma once
// The group's currencies as a list. The accounts keep no copies of them: the list never reaches
// the accounts.

#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

class QLRUserDevisesListe : private QLRUserListeParts_T<QLRDeviseDataStructure, CPDataViewerResourceProvider>,
                            public QLRUserPlainListe {
public:
    explicit QLRUserDevisesListe(QLRUserPreferences* group);

    // The viewer shows the currencies; rows can be dragged.
    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
};
