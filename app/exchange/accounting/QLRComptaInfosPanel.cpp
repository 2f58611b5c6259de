/*
 * Builds an assistant step that edits the period, journal codes and default account numbers of a
 * settings record shared by reference with its caller. The constructor lays out labels and fields
 * from a table of text numbers and widths and fills them from the settings. Act, called with the
 * item touched, checks the date field just left and, when moving on, copies the fields back into
 * the settings. Moving on needs two dates, which UpdateNext turns into the button's state.
 */
#include "app/exchange/accounting/QLRComptaInfosPanel.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"

namespace {

constexpr std::uint8_t kInfosJournalCapacity = 4;
constexpr std::uint8_t kInfosNumberCapacity = 14;

// The whole field is read first, up to 255 characters, and CopyPString then cuts it, so a long
// entry is shortened instead of overrunning the smaller string in the settings.
void StoreCut(CPAssistantFormEditText* field, StringPtr destination, std::uint8_t capacity) {
    Str255 text;
    field->GetText(text, 255);
    CopyPString(destination, text, capacity);
}

}  // namespace

QLRComptaInfosPanel::QLRComptaInfosPanel(CPAssistantForm* form, QLRExportComptableInfos& settings,
                                         const QLRComptaInfosTexts& texts)
    : QLRAssistantStepPanel(form, texts.headingHeight), mSettings(settings), mTexts(texts) {
    SetAssistantTitle(Res(texts.title));
    SetHeading(Res(texts.subtitle));
    AddText(Res(texts.period), 1);
    Label(texts.from, texts.fromWidth, 20);
    mFrom = new CPAssistantFormDateEditText(this, 14, 5, 100, 19, 0, 22, settings.exportFrom, 0, 0);
    Label(texts.upto, texts.uptoWidth, 15, true);
    mUpto = new CPAssistantFormDateEditText(this, 14, 5, 100, 19, 0, 22, settings.exportUpto, 0, 0);
    AddText(Res(texts.journals), 1, 12);
    Label(texts.achat, 60, 20);
    mAchat = Field(settings.journalAchat, 60);
    Label(texts.vente, 60, 20, true);
    mVente = Field(settings.journalVente, 60);
    Label(texts.banque, 60, 20);
    mBanque = Field(settings.journalANBanque, 60);
    Label(texts.od, 60, 20, true);
    mOD = Field(settings.journalOD, 60);
    AddText(Res(texts.comptes), 1, 12);
    Label(texts.client, 70, 20);
    mClient = Field(settings.compteClient.noCompte, 100);
    Label(texts.fournisseur, 92, 15, true);
    mFournisseur = Field(settings.compteFournisseur.noCompte, 95);
    // Without a bank text no field is made and mCompteBanque stays null, which Act tests before
    // storing.
    if (texts.bank != 0) {
        Label(texts.bank, 70, 20);
        mCompteBanque = Field(settings.compteBanque.noCompte, 100);
    }
    // Reads both date fields, so it has to follow the layout.
    UpdateNext();
}

CPPString QLRComptaInfosPanel::Res(std::int16_t index) const {
    return CPPString::FromStringList(mTexts.list, index);
}

void QLRComptaInfosPanel::Label(std::int16_t index, std::int16_t width, std::int16_t offset, bool sameLine) {
    if (sameLine)
        new CPAssistantFormStaticText(this, 14, offset, width, 19, 2, 20, Res(index));
    else
        new CPAssistantFormStaticText(this, 8, offset, width, 10, 6, 20, Res(index));
}

CPAssistantFormEditText* QLRComptaInfosPanel::Field(ConstStringPtr text, std::int16_t width) {
    return new CPAssistantFormEditText(this, 14, 5, width, 19, -2, 22, text, false);
}

bool QLRComptaInfosPanel::Act(CPFormViewItem* item, bool next) {
    // A date field is checked when the user leaves it.
    if (mLastDate != nullptr && item != mLastDate) {
        Str255 message;
        message[0] = 0;
        if (!mLastDate->Validate(message)) {
            ShowWarningAlert(message);
            mLastDate->SelectAll();
        } else if (mLastDate->GetDate() != 0) {
            // Puts the date as read back into the field. A date of 0 means none was entered, and
            // the text is left alone.
            mLastDate->SetDate(mLastDate->GetDate());
        }
    }
    // Set again only when this action is on a date field, so the check above runs once, on the
    // first action elsewhere.
    mLastDate = nullptr;
    if (item == mFrom || item == mUpto)
        mLastDate = static_cast<CPAssistantFormDateEditText*>(item);
    if (next) {
        // This step has no control for these two, so they are set outright whatever the stored
        // settings held.
        mSettings.whichComptes = 1;
        mSettings.exportSelection = 0;
        mSettings.exportFrom = mFrom->GetDate();
        mSettings.exportUpto = mUpto->GetDate();
        StoreCut(mAchat, mSettings.journalAchat, kInfosJournalCapacity);
        StoreCut(mVente, mSettings.journalVente, kInfosJournalCapacity);
        StoreCut(mBanque, mSettings.journalANBanque, kInfosJournalCapacity);
        StoreCut(mOD, mSettings.journalOD, kInfosJournalCapacity);
        StoreCut(mClient, mSettings.compteClient.noCompte, kInfosNumberCapacity);
        StoreCut(mFournisseur, mSettings.compteFournisseur.noCompte, kInfosNumberCapacity);
        if (mCompteBanque != nullptr)
            StoreCut(mCompteBanque, mSettings.compteBanque.noCompte, kInfosNumberCapacity);
    }
    return true;
}

void QLRComptaInfosPanel::UpdateNext() {
    // A period with a start but an end of 0 gives state 0; only two non-zero dates give 1.
    SetButtonState(assistant_form::kNextButton, mFrom->GetDate() != 0 && mUpto->GetDate() != 0 ? 1 : 0);
}
