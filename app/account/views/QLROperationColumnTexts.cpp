/*
 * Turns the fields of one operation into the text of a list cell, chosen by column id. Both column
 * functions empty the text first and return true for a column they answer, even when its cell
 * stays blank, so false means the list must answer the column itself. Amounts are written by the
 * caller's format, while linked ids are looked up by name in the account's record sets.
 */
#include "app/account/views/QLROperationColumnTexts.h"

#include "app/account/views/QLRCompteListHeader.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/RecordText.h"

#include <cmath>

void GetLinkedRecordName(CPResourceSet* set, std::uint16_t id, StringPtr text) {
    text[0] = 0;
    const auto resID = static_cast<std::int16_t>(id);
    // Id 0 means no link. For it, a null set or an id the set no longer holds, the text stays
    // empty as set above.
    if (set != nullptr && id != 0 && set->Exists(resID))
        set->GetName(resID, text);
}

bool GetSignedAmountColumnText(std::int16_t columnId, double amount, const QLROperationAmountFormat& format,
                               StringPtr text) {
    namespace column = compte_list_column;
    text[0] = 0;
    switch (columnId) {
    case column::kMontant:
        break;
    case column::kDepense:
        // Zero falls on the receipts side: it leaves this column blank and is written under
        // kRecette. An amount of -25.5 is written here as 25.5 and leaves kRecette blank.
        if (amount >= 0)
            return true;
        amount = -amount;
        break;
    case column::kRecette:
        if (amount < 0)
            return true;
        break;
    default:
        return false;
    }
    format(amount, text);
    return true;
}

bool GetOperationColumnText(QLRCompte& compte, const Operation& op, std::int16_t columnId,
                            const QLROperationAmountFormat& format, StringPtr text) {
    namespace column = compte_list_column;
    text[0] = 0;
    switch (columnId) {
    case column::kDate:
        DateToPString(op.date, text);
        return true;
    case column::kDatePointe:
        DateToPString(op.GetPointageDate(), text);
        return true;
    case column::kNote:
        if (op.note != 0)
            CPPString::FromCString("N").CopyTo(text);
        return true;
    case column::kPieceJointe:
        if (op.pj != 0)
            CPPString::FromCString("P").CopyTo(text);
        return true;
    case column::kNoCheque:
        RecordText(op.noCheque).CopyTo(text);
        return true;
    case column::kNoPiece:
        RecordText(op.noPiece).CopyTo(text);
        return true;
    case column::kLibelle:
        RecordText(op.libelle).CopyTo(text);
        return true;
    case column::kReleve:
        RecordText(op.releve).CopyTo(text);
        return true;
    case column::kCategorie:
        GetLinkedRecordName(compte.GetCategories(), op.categorie, text);
        return true;
    case column::kMode:
        GetLinkedRecordName(compte.GetModes(), op.mode, text);
        return true;
    case column::kTiers:
        GetLinkedRecordName(compte.GetTiers(), op.tiers, text);
        return true;
    case column::kMontantTva:
        format(op.montantTva, text);
        return true;
    case column::kMontantHt:
        format(op.montant - op.montantTva, text);
        return true;
    case column::kMois:
        // A month outside 1 to 12 leaves the cell blank but is still answered, so the list does
        // not look for another text.
        if (op.mois >= 1 && op.mois <= 12)
            GetMonthName(op.mois, text);
        return true;
    case column::kTauxTva:
        GetLinkedRecordName(compte.GetTauxTVA(), op.tva, text);
        return true;
    case column::kPourcentageTva: {
        // No rate for an amount or a VAT too small to divide by.
        constexpr double kNegligibleAmount = 0.0001;
        // The rate is taken on the amount before VAT: montant 120 with montantTva 20 gives base
        // 100 and 20 * 100 / 100 = 20. The test below uses absolute values, so -120 with -20 also
        // gives 20.
        const double base = op.montant - op.montantTva;
        if (std::fabs(base) >= kNegligibleAmount && std::fabs(op.montantTva) >= kNegligibleAmount)
            DoubleToPString(text, 2, false, op.montantTva * 100 / base);
        return true;
    }
    case column::kVirement:
        GetLinkedRecordName(compte.GetDestinations(), op.virementId, text);
        return true;
    case column::kCreation:
        DateToPString(op.header.creation, text);
        return true;
    case column::kModification:
        DateToPString(op.header.modification, text);
        return true;
    case column::kAffaire:
        GetLinkedRecordName(compte.GetAffaires(), op.affaire, text);
        return true;
    case column::kTitre:
        GetLinkedRecordName(compte.GetTitres(), op.titre, text);
        return true;
    default:
        return false;
    }
}
