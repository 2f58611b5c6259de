/*
 * Turns the selected rows of an account into the operations and third parties a bank file is made
 * of, formats amounts, dates and IBANs as text, and creates the file. The check comes first: it
 * refuses a selection at the first problem, through one shared refusal routine that can stay
 * silent. Collecting later skips rows without a usable third party instead of refusing them. The
 * check and the file writers read bank details through the same lookup with its fallback to the
 * group, so what was checked is what gets written.
 */
#include "app/exchange/payment/PaymentFileData.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <algorithm>
#include <cmath>

namespace qlr_payment {

namespace {

// Texts in the records are Pascal strings: byte 0 holds the length, so zero there means empty.
// Blanks are not trimmed, so a text of one blank counts as filled.
bool IsEmptyText(const unsigned char* text) {
    return text[0] == 0;
}

}  // namespace

// The result is false whether or not anything is shown, so a check can end with "return
// Refuse(...)" and behave the same in silent mode.
bool Refuse(bool report, const char* message, ConstStringPtr param) {
    if (report) {
        CPPString text = MacRomanText(message);
        if (param != nullptr)
            ReplaceParam(text.GetPtr(), 1, param);
        ShowWarningAlert(text.GetPtr());
    }
    return false;
}

bool CheckOperationTiers(QLRCompte& compte, const Operation& operation, bool report) {
    if (operation.tiers == 0)
        return Refuse(report, "L'opération '^1' n'a pas de tiers !", operation.libelle);
    // Set ids are 16-bit while the operation's field is wider, hence the cast here and wherever a
    // third party is looked up.
    CPResourceSet* set = compte.GetTiersSet();
    if (set == nullptr || !set->Exists(static_cast<std::int16_t>(operation.tiers)))
        return Refuse(report, "Le tiers de l'opération '^1' n'existe pas !", operation.libelle);
    return true;
}

// When the row is an operation, `operation` is filled in even if the result is false for want of a
// third party; for another kind of row it is left untouched.
bool RowOperationWithTiers(QLRCompte& compte, const ListDataItem& row, Operation& operation) {
    if (row.type != list_row_kind::kOperation)
        return false;
    compte.GetOperation(row.data.op.op, operation);
    CPResourceSet* tiers = compte.GetTiersSet();
    return operation.tiers != 0 && tiers != nullptr && tiers->Exists(static_cast<std::int16_t>(operation.tiers));
}

CollectedOperations CollectOperations(QLRCompte& compte, const CPArray_T<ListDataItem>& rows) {
    CollectedOperations collected;
    collected.operations.reserve(rows.GetCount());
    // Rows are numbered from 1, so the loop runs up to and including GetCount.
    for (std::uint32_t n = 1; n <= rows.GetCount(); ++n) {
        ListDataItem row;
        rows.GetItem(n, row);
        Operation operation;
        if (!RowOperationWithTiers(compte, row, operation))
            continue;
        collected.operations.push_back(operation);
        // Amounts keep their sign: expenses of -100.00 and -50.25 give a total of -150.25.
        collected.total += operation.montant;
    }
    return collected;
}

bool HasBankDetails(const UserTiers& tiers) {
    Str255 rib;
    tiers.GetRIB(rib);
    // Trimming works on the local copy, so bank details made only of blanks count as none and the
    // record stays as it was.
    TrimPString(rib);
    return rib[0] != 0;
}

// `id` must exist in the account's set: the set pointer and the id are used without a test.
// Callers get there through RowOperationWithTiers or CheckOperationTiers, which establish both.
PaymentTiers ReadPaymentTiers(QLRCompte& compte, std::int16_t id) {
    PaymentTiers tiers;
    CPResourceSet* set = compte.GetTiersSet();
    Str255 name;
    set->GetName(id, name);
    tiers.name = CPPString::FromPString(name);
    set->Get(id, &tiers.record, sizeof tiers.record);
    if (HasBankDetails(tiers.record)) {
        return tiers;
    }
    QLRUserPreferences* group = compte.GetGroupe();
    CPResourceSet* groupSet = group != nullptr ? group->GetTiersSet() : nullptr;
    if (groupSet != nullptr && groupSet->ExistsNamed(name)) {
        const std::int16_t groupID = groupSet->GetIDByName(name);
        // The record is reset before the group's is read over it, while `name` stays. The group's
        // record may also lack bank details, so a caller that needs them has to test the result
        // again.
        tiers.record = UserTiers();
        groupSet->Get(groupID, &tiers.record, sizeof tiers.record);
    }
    return tiers;
}

// Two decimals and no thousands separator, then a decimal comma becomes a full stop: -1234.5 gives
// "-1234.50". WrittenCents in the SEPA writer relies on there being exactly two decimals.
std::string AmountText(double value) {
    Str255 text;
    DoubleToPString(text, 2, false, value);
    std::string bytes = qlr_compta::Bytes(text);
    std::replace(bytes.begin(), bytes.end(), ',', '.');
    return bytes;
}

std::string IsoDate(CPDate date) {
    return qlr_compta::DatePattern(date, "Y-M-D");
}

std::string CompactIban(ConstStringPtr iban) {
    std::string bytes = qlr_compta::Bytes(iban);
    std::erase(bytes, ' ');
    return bytes;
}

// The account is tested before the rows, and the first failure ends the check. Rows that are not
// operations are passed over, so a selection without operations passes once the account does.
bool CheckTeletransmission(QLRCompte& compte, const CPArray_T<ListDataItem>& rows, std::int16_t kind, bool report) {
    QLRUserAddress address;
    compte.GetAddress(address);
    QLRCompteBanqueInfos banque;
    compte.GetBanqueInfos(banque);
    const unsigned char issuerLength = banque.noEmetteur[0];
    // Bills need no issuer number. For the other kinds the length also selects the format later:
    // 13 characters lead to a SEPA file, 6 to the national one.
    if (kind != kBills && issuerLength != 6 && issuerLength != kSepaIssuerLength)
        return Refuse(report, "Votre numéro d'émetteur ne contient pas 6 ou 13 caractères ! Voir Préférences du "
                              "compte, onglet Compte.");
    if (IsEmptyText(address.company))
        return Refuse(report, "Vous devez indiquer votre raison sociale. Voir Préférences du compte, onglet Banque.");
    if (IsEmptyText(banque.guichet) || IsEmptyText(banque.etablissement) || IsEmptyText(banque.numeroCompte))
        return Refuse(report, "Vous devez indiquer votre RIB complet. Voir Préférences du compte, onglet Compte.");
    if (kind == kBills && IsEmptyText(banque.banque))
        return Refuse(report,
                      "Vous devez indiquer le nom de votre banque. Voir Préférences du compte, onglet Banque.");

    for (std::uint32_t n = 1; n <= rows.GetCount(); ++n) {
        ListDataItem row;
        rows.GetItem(n, row);
        if (row.type != list_row_kind::kOperation)
            continue;
        Operation operation;
        compte.GetOperation(row.data.op.op, operation);
        const unsigned char* label = operation.libelle;
        // The small tolerance absorbs rounding residue in the floating-point amount: a transfer of
        // 0.00 passes, one of 25.00 is refused. The next test mirrors it for the kinds that
        // collect money.
        if (kind == kTransfer && operation.montant > 0.0001)
            return Refuse(report, "L'opération '^1' n'a pas une dépense !", label);
        if (kind != kTransfer && operation.montant < -0.0001)
            return Refuse(report, "L'opération '^1' n'a pas une recette !", label);
        if (operation.status == 2)
            return Refuse(report, "L'opération '^1' est déjà pointée !", label);
        // Has to come before ReadPaymentTiers, which takes the set and the id for granted.
        if (!CheckOperationTiers(compte, operation, report))
            return false;
        const PaymentTiers tiers = ReadPaymentTiers(compte, static_cast<std::int16_t>(operation.tiers));
        if (!HasBankDetails(tiers.record))
            return Refuse(report, "Le tiers '^1' n'a pas de RIB !", tiers.name.GetPtr());
        if (kind == kBills && IsEmptyText(tiers.record.noCompte))
            return Refuse(report, "Le tiers '^1' n'a pas de no de compte !", tiers.name.GetPtr());
        if (kind == kDirectDebit && IsEmptyText(tiers.record.numeroMandat))
            return Refuse(report, "Le tiers '^1' n'a pas de numéro de mandat !", tiers.name.GetPtr());
        if (kind == kDirectDebit && tiers.record.dateMandat == 0)
            return Refuse(report, "Le tiers '^1' n'a pas de date de signature de mandat !", tiers.name.GetPtr());
    }
    return true;
}

void WritePaymentFile(const CPFileSpec& file, OSType type, const std::function<void(CPFileStream&)>& write) {
    // A failure in Create or Open leaves before the try block, so the handler below deals only
    // with failures of `write`.
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Create(FourCC("ttxt"), type, true, false);
    stream.Open(CPFileStream::kReadWrite);
    try {
        write(stream);
    } catch (...) {
        stream.Close();
        throw;
    }
    // Kept outside the try block so that an exception from this Close does not lead to a second
    // one.
    stream.Close();
}

}  // namespace qlr_payment
