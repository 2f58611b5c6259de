#pragma once
// The record editors with the group's business dialogs added: VAT rates and returns, business
// cases, category families, articles, fixed assets, directories, third parties, the split of an operation
// over several VAT rates and the invoices' selection masks. The program installs it in place of the account's editors.

#include "app/account/editing/QLRRecordEditors.h"

class QLRGroupRecordEditors : public QLRRecordEditors {
public:
    bool EditTauxTVADialog(StringPtr name, TauxTVA& record, bool focusCompte, const QLRNumberFormat& format,
                           Point* position) override;
    bool EditAffaireDialog(StringPtr name, UserAffaire& record, const QLRNumberFormat& format,
                           Point* position) override;
    bool EditCatFamilyDialog(StringPtr name, UserCatFamily& record, bool focusCompte, Point* position) override;
    bool EditArticleDialog(QLRUserPreferences* groupe, StringPtr name, Article& record, const QLRNumberFormat& format,
                           Point* position) override;
    bool EditImmobilisationDialog(QLRUserPreferences* groupe, StringPtr name, Immobilisation& record,
                                  const QLRNumberFormat& format, Point* position) override;
    bool EditExternLinkDialog(StringPtr name, QLRExternLink& record) override;
    bool EditDeclarationTVADialog(QLRUserPreferences* groupe, StringPtr name, DeclarationTVA& record) override;
    bool EditTiersDialog(QLRUserPreferences* groupe, StringPtr name, UserTiers& record, bool withExternIDs,
                         StringPtr personID, StringPtr companyID, bool focusNumber, const QLRNumberFormat& format,
                         Point* position) override;
    bool EditMultipleTVADialog(QLRUserPreferences* groupe, CPResourceSet* tauxTVA,
                               CPArray_T<QLRTVAMultipleItem>& lines, double& totalTVA, double& montant,
                               double montantTVA, double montantTTC) override;
    bool EditFacturesSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRFacturesSelMask& mask,
                                   std::uint8_t renameMode) override;
};
