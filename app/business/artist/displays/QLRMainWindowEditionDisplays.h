#pragma once
// The artist-author editions in the main window (displays 3910, 3911 and 3912, under
// "Impressions"): the edition's print preview under the preview bar, its assistant run as the
// display is made. The preview first shows the edition as it starts (last year, unsorted); the
// settings the assistant hands back are the edition's and the group's last ones, the accounts they
// name are opened, and the edition is laid out again. A quitted assistant leaves the preview.

#include "app/business/artist/QLREditionAssistants.h"
#include "app/business/artist/QLRUserEditions.h"
#include "app/group/displays/QLRMainWindowGroupeReportDisplays.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class QLRDisplayRegistry;

// What the report displays do with the editions' settings.
inline void ApplyReportSettings(QLREditionBase& edition, const QLRLivreComptesInfos& infos) {
    edition.SetInfos(infos);
}
void StoreReportSettings(QLRUserPreferences& group, const QLRLivreComptesInfos& infos);

template <typename Edition, std::int16_t kTexts>
class QLRMainWindowEditionDisplay_T final : public QLRMainWindowGroupeReportDisplay_T<Edition, QLRLivreComptesInfos> {
public:
    QLRMainWindowEditionDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRUserPreferences& group, ConstStringPtr title);
};

using QLRMainWindowGroupeDroitsDisplay = QLRMainWindowEditionDisplay_T<QLRUserEditionDroits, 662>;
using QLRMainWindowGroupeRevenusDisplay = QLRMainWindowEditionDisplay_T<QLRUserEditionRevenus, 663>;
using QLRMainWindowGroupeChargesDisplay = QLRMainWindowEditionDisplay_T<QLRUserEditionCharges, 664>;

extern template class QLRMainWindowEditionDisplay_T<QLRUserEditionDroits, 662>;
extern template class QLRMainWindowEditionDisplay_T<QLRUserEditionRevenus, 663>;
extern template class QLRMainWindowEditionDisplay_T<QLRUserEditionCharges, 664>;

// The declaration page (3902) and the three editions.
void RegisterArtistDisplays(QLRDisplayRegistry& registry);
