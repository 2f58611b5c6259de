/*
 * Runs the two-step assistant put before three ledger reports and prepares the opening-balance
 * file they can read. The form's constructor fills the shared settings from the group. CreatePanel
 * then builds a settings step and an opening step, and both work on those same settings. The three
 * derived forms differ only in their string list and heading heights. The opening step turns its
 * radio choice into `aNouveaux`, and its two buttons go through PrepareANouveauxFile, so the file
 * exists before it is opened or revealed.
 */
#include "app/exchange/ledgers/QLRLedgerAssistants.h"

#include "app/exchange/accounting/QLRComptaInfosPanel.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"

namespace {

constexpr std::int16_t kLedgerTitle = 1;
constexpr std::int16_t kLedgerLine = 18;
// The header record of a new opening-balance file, Mac Roman, ended by a CR alone.
constexpr char kANouveauxHeader[] = "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r";

// Second step: the opening balances are either computed or taken from a file. The choice stays in
// the two radio buttons until Act writes it to the form's settings.
class LedgerOpeningPanel : public QLRAssistantStepPanel {
public:
    LedgerOpeningPanel(QLRLedgerAssistantForm* form, std::int16_t headingHeight)
        : QLRAssistantStepPanel(form, headingHeight), mForm(form) {
        SetAssistantTitle(Res(2));
        SetHeading(Res(18));
        AddText(Res(19), 1);
        // An `aNouveaux` of 1 selects the file and any other value selects the computed balances,
        // so exactly one button starts checked.
        const bool fromFile = form->Settings().aNouveaux == 1;
        mComputed = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 6, 20, Res(20), 1, fromFile ? 0 : 1);
        mFromFile = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 4, 20, Res(21), 1, fromFile ? 1 : 0);
        new CPAssistantFormStaticText(this, 8, 40, 240, 10, 12, 36, Res(22));
        mEdit = new CPAssistantFormButton(this, 14, 8, 90, 19, 4, 24, Res(23));
        new CPAssistantFormStaticText(this, 8, 40, 240, 10, 10, 36, Res(24));
        mShow = new CPAssistantFormButton(this, 14, 8, 90, 19, 4, 24, Res(25));
        // Must come after both buttons are made, since it dereferences them. It gives them the
        // state that fits the choice loaded from the settings.
        EnableButtons();
    }

protected:
    // The buttons are refreshed on every call, whichever item caused it, so they follow the radio
    // buttons. The choice is stored only when `next` is true; otherwise `aNouveaux` keeps its
    // earlier value. The step never refuses, as the result is always true.
    bool Act(CPFormViewItem* item, bool next) override {
        EnableButtons();
        if (next)
            mForm->Settings().aNouveaux = mFromFile->GetValue() != 0 ? 1 : 0;
        // The file depends on the period's start, so `exportFrom` must already hold the date
        // wanted for the report. Without a group, or when the file cannot be prepared, the click
        // does nothing.
        if ((item == mEdit || item == mShow) && mForm->GetGroup() != nullptr) {
            CPFileSpec file;
            if (PrepareANouveauxFile(*mForm->GetGroup(), mForm->Settings().exportFrom, file)) {
                if (item == mEdit)
                    OpenFileSpec(file);
                else
                    RevealFileSpec(file);
            }
        }
        return true;
    }

private:
    // Items 18 to 25 of the report's list belong to this step. The three reports share this code,
    // so their lists must keep the same numbering.
    CPPString Res(std::int16_t index) const { return CPPString::FromStringList(mForm->GetTexts(), index); }
    void EnableButtons() {
        const bool fromFile = mFromFile->GetValue() != 0;
        mEdit->SetEnabled(fromFile);
        mShow->SetEnabled(fromFile);
    }

    // Not owned: the panel reads and writes the settings through the form, which must outlive it.
    QLRLedgerAssistantForm* mForm;
    CPAssistantFormRadioBtn* mComputed = nullptr;
    CPAssistantFormRadioBtn* mFromFile = nullptr;
    CPAssistantFormButton* mEdit = nullptr;
    CPAssistantFormButton* mShow = nullptr;
};

}  // namespace

// The file is tied to the group and to `from`. The ledger gathering looks it up by the same pair,
// so a file prepared for another start date is not the one it reads.
bool PrepareANouveauxFile(QLRUserPreferences& group, CPDate from, CPFileSpec& file) {
    if (!group.GetANouveauxFileSpec(from, file))
        return false;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    // An existing file is left untouched, which keeps the balances already typed in it. Only a
    // missing one is created and given the header.
    if (!stream.Exists()) {
        stream.Create(FourCC("ttxt"), FourCC("TEXT"), false, false);
        stream.Open(CPFileStream::kWrite);
        // The minus 1 leaves out the literal's closing zero byte, which would otherwise become the
        // first byte of the first balance record.
        stream.WriteData(kANouveauxHeader, sizeof kANouveauxHeader - 1);
        stream.Close();
    }
    return true;
}

QLRLedgerAssistantForm::QLRLedgerAssistantForm(QLRUserPreferences* group,
                                               CPDialogOwner_T<QLRExportComptableInfos>* owner, std::int32_t request,
                                               CPCommandHandler* windowOwner, std::int16_t texts,
                                               std::int16_t infosHeading, std::int16_t openingHeading)
    : CPSettingsAssistantForm_T(windowOwner, CPPString::FromStringList(texts, kLedgerTitle), owner, request, 2,
                                QLRExportComptableInfos(false)),
      mGroup(group), mTexts(texts),
      mInfosHeading(infosHeading), mOpeningHeading(openingHeading) {
    // The group's stored settings are loaded first and InitDefaults runs on the result. Without a
    // group it works on the blank settings given to the base.
    if (group != nullptr)
        group->GetExportComptableInfos(mSettings);
    mSettings.InitDefaults();
}

// Steps are numbered from 1; any number other than 1 or 2 gets no panel.
CPAssistantFormPanel* QLRLedgerAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1: {
        // The values are matched to the fields by position, so their order must follow the
        // declaration of QLRComptaInfosTexts. Only the list and the heading height vary from one
        // report to another.
        const QLRComptaInfosTexts texts{mTexts, 2, 3, mInfosHeading, 7, 8, 80, 9, 60, 10, 11, 12, 13, 14, 15, 16, 17, 0};
        return new QLRComptaInfosPanel(this, mSettings, texts);
    }
    case 2:
        return new LedgerOpeningPanel(this, mOpeningHeading);
    default:
        return nullptr;
    }
}

// Both headings take one line, 18 high.
QLRUserJournauxComptablesAssistantForm::QLRUserJournauxComptablesAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner, std::int32_t request,
    CPCommandHandler* windowOwner)
    : QLRLedgerAssistantForm(group, owner, request, windowOwner, 647, kLedgerLine, kLedgerLine) {}

// The first heading takes one line, the second two: 18 and 36.
QLRUserGrandLivreAssistantForm::QLRUserGrandLivreAssistantForm(QLRUserPreferences* group,
                                                               CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                                               std::int32_t request, CPCommandHandler* windowOwner)
    : QLRLedgerAssistantForm(group, owner, request, windowOwner, 648, kLedgerLine, 2 * kLedgerLine) {}

// Both headings take two lines, 36 high.
QLRUserBalanceAssistantForm::QLRUserBalanceAssistantForm(QLRUserPreferences* group,
                                                         CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                                         std::int32_t request, CPCommandHandler* windowOwner)
    : QLRLedgerAssistantForm(group, owner, request, windowOwner, 649, 2 * kLedgerLine, 2 * kLedgerLine) {}

// Nothing is returned: `owner` and `request` are handed on to the form, and they are the caller's
// link to the outcome.
void MakeUserJournauxAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                   std::int32_t request, CPCommandHandler* windowOwner) {
    (new QLRUserJournauxComptablesAssistantForm(group, owner, request, windowOwner))->Run(true);
}

void MakeUserGrandLivreAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                     std::int32_t request, CPCommandHandler* windowOwner) {
    (new QLRUserGrandLivreAssistantForm(group, owner, request, windowOwner))->Run(true);
}

void MakeUserBalanceAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                  std::int32_t request, CPCommandHandler* windowOwner) {
    (new QLRUserBalanceAssistantForm(group, owner, request, windowOwner))->Run(true);
}
