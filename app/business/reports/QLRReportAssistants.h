#pragma once
// The one-step assistants before the four printed reports: the period and, but for the fees, which
// date counts. Each starts from the settings the group stores for its report and hands them back
// to its owner (the report's display), which stores them on success; every ending reaches the owner
// once, with success only through "Suite". The four differ by their texts and their choice, which
// a table gives.

#include "framework/dialogs/CPSettingsAssistantForm.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPCommandHandler;
class QLRUserPreferences;

// What sets one assistant apart: its string list and items, its description's height, and the
// settings' byte its radio buttons choose (none for the fees).
template <typename Infos>
struct QLRReportAssistantKind {
    std::int16_t texts;
    std::int16_t title;
    std::int16_t description;
    std::int16_t descriptionHeight;
    std::int16_t period;
    std::int16_t from;
    std::int16_t upto;
    std::int16_t choice;
    std::int16_t firstChoice;
    std::int16_t secondChoice;
    std::int16_t generate;
    // The byte the radio buttons set, null without them; it holds the state of the first button
    // when `byFirst`, else of the second.
    std::uint8_t Infos::*byte;
    bool byFirst;
    void (QLRUserPreferences::*stored)(Infos&);
};

template <typename Infos>
class QLRReportAssistantForm_T : public CPSettingsAssistantForm_T<Infos> {
public:
    // Starts from the group's stored settings; the maker runs it.
    QLRReportAssistantForm_T(const QLRReportAssistantKind<Infos>& kind, QLRUserPreferences* group,
                             CPDialogOwner_T<Infos>* owner, std::int32_t context, CPCommandHandler* windowOwner);

    // One step, which ends the assistant with success; going back ends it without.
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;

    const QLRReportAssistantKind<Infos>& Kind() const { return mKind; }

private:
    const QLRReportAssistantKind<Infos>& mKind;
};

using QLRHonorairesReportAssistantForm = QLRReportAssistantForm_T<QLRHonorairesReportInfos>;
using QLRCategoriesReportAssistantForm = QLRReportAssistantForm_T<QLRCategoriesReportInfos>;
using QLRTiersReportAssistantForm = QLRReportAssistantForm_T<QLRTiersReportInfos>;
using QLRTVAReportAssistantForm = QLRReportAssistantForm_T<QLRTVAReportInfos>;

extern template class QLRReportAssistantForm_T<QLRHonorairesReportInfos>;
extern template class QLRReportAssistantForm_T<QLRCategoriesReportInfos>;
extern template class QLRReportAssistantForm_T<QLRTiersReportInfos>;
extern template class QLRReportAssistantForm_T<QLRTVAReportInfos>;

// Each builds its assistant and runs it modally; the assistant goes by itself when it ends.
QLRHonorairesReportAssistantForm* MakeHonorairesReportAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRHonorairesReportInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner);
QLRCategoriesReportAssistantForm* MakeCategoriesReportAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRCategoriesReportInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner);
QLRTiersReportAssistantForm* MakeTiersReportAssistantForm(QLRUserPreferences* group,
                                                          CPDialogOwner_T<QLRTiersReportInfos>* owner,
                                                          std::int32_t context, CPCommandHandler* windowOwner);
QLRTVAReportAssistantForm* MakeTVAReportAssistantForm(QLRUserPreferences* group,
                                                      CPDialogOwner_T<QLRTVAReportInfos>* owner, std::int32_t context,
                                                      CPCommandHandler* windowOwner);
