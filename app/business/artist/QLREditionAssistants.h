#pragma once
// The one-step assistants before the artist-author editions: the period and the sort. Each starts
// from the settings the group last stored for any of the three (the rights' panel turning a sort
// it does not know into "Mois"), needs both dates for "Suite" and hands the settings back to its
// owner (the edition's display) once, after its window closed, with success only through "Suite".
// The three differ by their string list and their sort choices.

#include "framework/dialogs/CPSettingsAssistantForm.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPCommandHandler;
class QLRUserPreferences;

// What sets an assistant apart: its list, the sort value of each radio button in order (the last
// one on for a value none names), the item of its closing text, and whether an unknown sort
// becomes the first.
struct QLREditionAssistantKind {
    std::int16_t texts;
    std::uint8_t types[3];
    std::int16_t choices;
    std::int16_t closing;
    bool firstForUnknown;
};

template <std::int16_t kTexts>
class QLRUserEditionAssistantForm_T : public CPSettingsAssistantForm_T<QLRLivreComptesInfos> {
public:
    static const QLREditionAssistantKind kKind;

    // The defaults, then the group's last settings; the maker runs it.
    QLRUserEditionAssistantForm_T(QLRUserPreferences* group, CPDialogOwner_T<QLRLivreComptesInfos>* owner,
                                  std::int32_t request, CPCommandHandler* windowOwner);

    // One step, which ends the assistant with success.
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
};

using QLRUserEditionDroitsAssistantForm = QLRUserEditionAssistantForm_T<662>;
using QLRUserEditionRevenusAssistantForm = QLRUserEditionAssistantForm_T<663>;
using QLRUserEditionChargesAssistantForm = QLRUserEditionAssistantForm_T<664>;

extern template class QLRUserEditionAssistantForm_T<662>;
extern template class QLRUserEditionAssistantForm_T<663>;
extern template class QLRUserEditionAssistantForm_T<664>;

// Builds the assistant and runs it modally; it goes by itself when it ends.
template <std::int16_t kTexts>
QLRUserEditionAssistantForm_T<kTexts>* RunEditionAssistant(QLRUserPreferences* group,
                                                           CPDialogOwner_T<QLRLivreComptesInfos>* owner,
                                                           std::int32_t request, CPCommandHandler* windowOwner) {
    auto* form = new QLRUserEditionAssistantForm_T<kTexts>(group, owner, request, windowOwner);
    form->Run(true);
    return form;
}
