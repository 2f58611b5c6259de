#pragma once
// The group's 32 named colours as a list: the name, and the colour itself as a swatch (drawn by
// QLRUserColorsListView). The colours live in the group alone.

#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

// Two columns: the name and the swatch.
class QLRUserColorsProvider : public CPDataViewerResourceProvider {
public:
    using CPDataViewerResourceProvider::CPDataViewerResourceProvider;
    std::int16_t CountColumns() override { return 2; }
};

class QLRUserColorsListe : private QLRUserListeParts_T<QLRColorDataStructure, QLRUserColorsProvider>,
                           public QLRUserPlainListe {
public:
    explicit QLRUserColorsListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    // Column 2 is "Couleur", 40 points, centred.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;

private:
    QLRUserPreferences* mGroup;  // not owned
};
