#pragma once
// Payment notices by e-mail: one message per selected operation to its third party, composed in
// the send-mail dialog with the notice variables, each recipient's copy filled in for its own
// operation.

#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <vector>

template <typename T>
class CPArray_T;
class QLRCompte;
class QLRCompteList;
struct ListDataItem;
struct QLRSendMailContents;
struct QLRSmtpSettings;

namespace qlr_payment {

// The notice variables: "NOFACTURE", "MONTANT", "NOM", "PRENOM" and "NOM_COMPLET", names
// compared ignoring case and accents. Without an operation it only lists them (for the dialog).
class PaymentNoticeVariables final : public CPVariablesProvider {
public:
    PaymentNoticeVariables();
    // The amount is written with `decimals` and, when `milliers`, a thousands separator.
    PaymentNoticeVariables(const Operation& operation, const UserTiers& tiers, std::int16_t decimals, bool milliers);

    void GetVariableName(std::int16_t n, CPVariableInfo& info) override;
    // False, and nothing asked of a next provider, for any other name.
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    const Operation* mOperation = nullptr;
    const UserTiers* mTiers = nullptr;
    std::int16_t mDecimals = 2;
    bool mMilliers = false;
};

// "Prénom Nom <address>"; the record name stands for a third party without `nom`; the address
// alone when there is no name at all.
CPPString NoticeRecipient(ConstStringPtr recordName, const UserTiers& tiers);
// The third party's e-mail address without blanks around it.
CPPString TrimmedEmail(const UserTiers& tiers);
// "Prénom Nom", or the last name alone without a first name.
CPPString NoticeFullName(const UserTiers& tiers);
// "Aucun mail envoyé.", "Mail envoyé." or "^1 mails envoyés.", as a warning.
void ShowSentCount(std::uint32_t count);
// The application's mail server settings (port 25 when none is set).
void ReadSmtpSettings(QLRSmtpSettings& smtp);
// The dialog's files that go with the message of recipient `index`: those for every message and
// its own.
std::vector<CPFileSpec> EnclosuresFor(const QLRSendMailContents& contents, std::uint32_t index);
// One message handed to the mail services with the dialog's sender and server settings; true when
// it was accepted, and then, when the dialog asked for it, once more to the sender (not counted).
bool SendComposedMail(const QLRSendMailContents& contents, ConstStringPtr to, ConstStringPtr subject, Handle body,
                      const std::vector<CPFileSpec>& attachments);

// Whether every selected operation has a third party of the account with an e-mail address; the
// first that has not is shown only when `report` is set.
bool CheckPaymentNotices(QLRCompte& compte, const CPArray_T<ListDataItem>& rows, bool report);

// Keeps a copy of the selection in the list and opens the send-mail dialog for one notice per
// operation; false, with nothing shown, when an operation gives no recipient.
bool SendPaymentNotices(QLRCompteList& list, const CPArray_T<ListDataItem>& rows);

// What the dialog's send does: each recipient gets the message filled in for the operation of
// the same position in the list's copy; the messages the mail sender accepted are counted and the
// count shown. Nothing is sent when the recipients no longer match the copy.
void SendPaymentNoticeMails(QLRCompteList& list, const QLRSendMailContents& contents);

}  // namespace qlr_payment
