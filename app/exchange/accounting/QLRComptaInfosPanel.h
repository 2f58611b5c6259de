#pragma once
// The step of an accounting assistant that asks for the period, the journal codes and the default
// account numbers: a date field is checked when the user leaves it, "Suite" (or "Fin") waits for
// two dates, and the texts are stored cut to what the settings hold.

#include "documents/account/QLRAssistantSteps.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

// Items of one string list; a bank item of 0 leaves the bank's number out.
struct QLRComptaInfosTexts {
    std::int16_t list;
    std::int16_t title, subtitle, headingHeight;
    std::int16_t period, from, fromWidth, upto, uptoWidth;
    std::int16_t journals, achat, vente, banque, od;
    std::int16_t comptes, client, fournisseur, bank;
};

class QLRComptaInfosPanel : public QLRAssistantStepPanel {
public:
    QLRComptaInfosPanel(CPAssistantForm* form, QLRExportComptableInfos& settings, const QLRComptaInfosTexts& texts);

protected:
    bool Act(CPFormViewItem* item, bool next) override;
    void UpdateNext() override;

private:
    CPPString Res(std::int16_t index) const;
    // A label starting a line, or following the field before it on the same line.
    void Label(std::int16_t index, std::int16_t width, std::int16_t offset, bool sameLine = false);
    CPAssistantFormEditText* Field(ConstStringPtr text, std::int16_t width);

    QLRExportComptableInfos& mSettings;
    QLRComptaInfosTexts mTexts;
    CPAssistantFormDateEditText* mFrom = nullptr;
    CPAssistantFormDateEditText* mUpto = nullptr;
    CPAssistantFormDateEditText* mLastDate = nullptr;
    CPAssistantFormEditText* mAchat = nullptr;
    CPAssistantFormEditText* mVente = nullptr;
    CPAssistantFormEditText* mBanque = nullptr;
    CPAssistantFormEditText* mOD = nullptr;
    CPAssistantFormEditText* mClient = nullptr;
    CPAssistantFormEditText* mFournisseur = nullptr;
    CPAssistantFormEditText* mCompteBanque = nullptr;
};
