#pragma once
// The selected quotes, delivery notes and invoices e-mailed to their clients: one message per
// document, its file attached, subject and body from the group's document e-mail templates with
// the document's variables filled in for each message.

#include "framework/storage/describe/CPVariablesProvider.h"
#include "model/records/InvoiceRecords.h"

class QLRUserFactures;
class QLRUserPreferences;
struct QLRSendMailContents;

// The variables of a document's e-mail (string list 642): the numbers and dates of each kind and
// of the document's own state, its totals and its client's names and address. The dialog lists
// items 5 to 14; items 1 to 4 are answered as well. Names compare without regard to case.
class QLRUserFactureMailVarProvider final : public CPVariablesProvider {
public:
    // Without a header the provider only lists its names.
    QLRUserFactureMailVarProvider(QLRUserPreferences& group, const FactureHeader* header);

    // True when the name is one of the fourteen; its value in `value`.
    bool GetValue(ConstStringPtr name, StringPtr value);
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    QLRUserPreferences& mGroup;
    const FactureHeader* mHeader;
};

// Gathers the selected documents' recipients and files, each check stopping the whole send with
// its message, then opens the send-mail dialog.
void SendDocumentsByEmail(QLRUserFactures& module);
// What the dialog's send does: each gathered document's message, filled in for it, to its
// recipient; the count of those the mail sender accepted is shown.
void SendDocumentMails(QLRUserFactures& module, const QLRSendMailContents& contents);
