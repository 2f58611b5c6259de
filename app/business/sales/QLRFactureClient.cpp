// The editor's client and its default label: the client fills the document's addresses (a generic
// client from a contact picked in a directory), may be refreshed from its address book, and names
// the automatic label; after validation, changed addresses and a discount common to all lines go
// back to the client's record and, when the user agrees, to its address book.

#include "app/business/sales/QLRFactureDialog.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/context/QLRInvoicingServices.h"

namespace {

constexpr std::int16_t kLabelKindTexts = 600;
constexpr std::int16_t kClientExchangeTexts = 614;
constexpr std::int16_t kClientEditorTexts = 616;
// The longest Pascal string, whose length is held in one byte.
constexpr int kLabelLength = 255;

// A link of the group's directories: its record and name; false when the id names none.
bool ReadClientLink(QLRUserPreferences& group, std::int16_t id, QLRExternLink& link, StringPtr name) {
    // Id 0 stands for no link. `name` is written only once the record has been read, so callers
    // must test the answer before they use it.
    CPResourceSet* links = group.GetExternLinksSet();
    if (id == 0 || links == nullptr || !links->Exists(id) || !links->SafeGet(id, &link, sizeof link))
        return false;
    links->GetName(id, name);
    return true;
}

CPPString LinkText(std::int16_t list, std::int16_t index, ConstStringPtr linkName) {
    CPPString text = CPPString::FromStringList(list, index);
    ReplaceParam(text, 1, linkName);
    return text;
}

// The ids of the client's entries in its book, each empty when not set.
void ClientEntryIds(QLRUserPreferences& group, const UserTiers& client, StringPtr person, StringPtr company) {
    // Both are emptied first, so they are defined even when the group has no set of ids.
    person[0] = 0;
    company[0] = 0;
    if (CPResourceSet* ids = group.GetExternIDSet()) {
        if (!client.GetPersonExternID(*ids, person))
            person[0] = 0;
        if (!client.GetCompanyExternID(*ids, company))
            company[0] = 0;
    }
}

}  // namespace

// The label is a text for the document's kind, then " - ", then the client's name; either part may
// be missing.
void QLRFactureDialogClass::BuildDefaultLabel(StringPtr label) {
    bool negativeQuantities = false;
    bool negativePrices = false;
    const std::uint32_t count = mFacture.CountLignes();
    for (std::uint32_t n = 1; n <= count; ++n) {
        const LigneFacture ligne = mFacture.GetLigne(n);
        // A line counts only when exactly one of its factors is negative: -2 at 10 marks
        // quantities, 2 at -10 marks prices, and -2 at -10, whose product is positive, marks
        // neither.
        negativeQuantities = negativeQuantities || (ligne.quantity < 0.0 && ligne.pu > 0.0);
        negativePrices = negativePrices || (ligne.pu < 0.0 && ligne.quantity > 0.0);
    }
    // The kind chosen in the menu wins; 0 there falls back to the document's current kind.
    std::uint8_t kind = GetKindPopup().kind;
    if (kind == 0)
        kind = mKind;
    std::int16_t entry = 0;
    switch (kind) {
    case FactureHeader::kDevis: entry = 1; break;
    case FactureHeader::kBonLivraison: entry = 9; break;
    case FactureHeader::kFacture:
        // With a negative balance the text depends on what made it negative: a single line of -2
        // at 10 gives entry 15, one of 2 at -10 gives 17, and a mix of both, or neither, gives 13.
        if (mSolde.GetValue() >= 0.0)
            entry = 11;
        else if (negativeQuantities && !negativePrices)
            entry = 15;
        else if (negativePrices && !negativeQuantities)
            entry = 17;
        else
            entry = 13;
        break;
    default: break;
    }
    CPPString text = entry != 0 ? CPPString::FromStringList(kLabelKindTexts, entry) : CPPString();
    const std::int16_t client = mClientCombo.GetValue();
    UserTiers record;
    if (client != 0 && mTiers != nullptr && mTiers->Exists(client) && mTiers->SafeGet(client, &record, sizeof record)) {
        Str255 name{};
        mTiers->GetName(client, name);
        if (record.generique != 0) {
            // For the client being edited, mClient is used because it may hold the addresses of
            // the contact picked, which the stored record does not. The first text not empty names
            // the client, billing address before the items on screen; when all four are empty the
            // record's own name stays.
            const UserTiers& copy = client == mClientID ? mClient : record;
            Str255 company{};
            Str255 lastName{};
            mAddress[0]->GetText(company);
            mAddress[2]->GetText(lastName);
            for (ConstStringPtr candidate : {static_cast<ConstStringPtr>(copy.facturation.societe),
                                             static_cast<ConstStringPtr>(copy.facturation.nom),
                                             static_cast<ConstStringPtr>(company),
                                             static_cast<ConstStringPtr>(lastName)}) {
                if (candidate[0] != 0) {
                    CopyPString(name, candidate, kLabelLength);
                    break;
                }
            }
        }
        if (text.Length() != 0)
            text = CPPString::ConcatTruncated(text, CPPString::FromCString(" - "), kLabelLength);
        text = CPPString::ConcatTruncated(text, name, kLabelLength);
    }
    text.CopyTo(label);
}

// Replaces the label only while it still equals the last automatic one, so a label the user typed
// is kept. True only when the item was changed.
bool QLRFactureDialogClass::RefreshDefaultLabel() {
    Str255 shown{};
    mLibelle.GetText(shown);
    if (!EqualPStringsWithOptions(shown, mDefaultLabel, true, true))
        return false;
    Str255 built{};
    BuildDefaultLabel(built);
    // Compared as item 12 holds it.
    Str255 label{};
    CopyPString(label, built, 99);
    // Without the cut, a built label of 120 characters would never equal the 99 kept, and each
    // call would set the item again.
    if (EqualPStringsWithOptions(label, mDefaultLabel, true, true))
        return false;
    CopyPString(mDefaultLabel, label, 99);
    mLibelle.SetText(mDefaultLabel);
    return true;
}

void QLRFactureDialogClass::TakeClientAddresses() {
    // Kind and state are copied before the document is switched to kind 0, as they are needed to
    // switch it back once the addresses are replaced.
    const std::uint8_t kind = mKind;
    const std::uint8_t state = mState;
    // The items go into the document first, so that what the user typed for the kind stays.
    SetDocumentKind(0, 0, false);
    const bool delivery = mClient.hasLivraison != 0;
    mFacture.header.hasLivraison = delivery ? 1 : 0;
    mFacture.facturation = mClient.facturation;
    mFacture.livraison = mClient.livraison;
    mDelivery = delivery;
    SetDocumentKind(kind, state, delivery);
    // The delivery address is shown only for a delivery note whose client has one; otherwise the
    // billing address is.
    ShowAddress(kind == FactureHeader::kBonLivraison && delivery ? mFacture.livraison : mFacture.facturation);
}

// `quiet` leaves out only the offer to refresh from the address book; a generic client's contact
// is still asked for.
void QLRFactureDialogClass::SelectClient(std::int16_t id, bool quiet) {
    mClientID = id;
    // The former client is cleared before the new one is read, so an id of 0 or an unknown one
    // leaves a blank client, and the document's addresses are not touched.
    mClient = UserTiers();
    if (id == 0 || mTiers == nullptr || !mTiers->Exists(id) || !mTiers->SafeGet(id, &mClient, sizeof mClient))
        return;
    QLRInvoicingServices& services = GetInvoicingServices();
    if (mClient.generique != 0) {
        // A generic client takes the addresses of a contact picked for this document only.
        auto directory = static_cast<std::int16_t>(mClient.directoryID);
        CPResourceSet* links = mGroup.GetExternLinksSet();
        // The user chooses a directory only when the client has none of its own. Giving up sets 0,
        // which ReadClientLink refuses, and the client's own addresses are used.
        if (directory == 0 && links != nullptr &&
            !ChooseResourceSetRecord(CPPString::FromStringList(kClientExchangeTexts, 13), *links, directory, false))
            directory = 0;
        QLRExternLink link;
        Str255 linkName{};
        if (ReadClientLink(mGroup, directory, link, linkName)) {
            UserTiers contact;
            bool company = false;
            Str255 person{};
            Str255 companyID{};
            if (services.ReadTiersFromAddressBook(mGroup, link, linkName,
                                                  LinkText(kClientExchangeTexts, 14, linkName), company, person,
                                                  companyID, contact)) {
                // Only the addresses are taken from the contact; the client's other fields stay
                // those of its record.
                mClient.facturation = contact.facturation;
                mClient.hasLivraison = contact.hasLivraison;
                mClient.livraison = contact.livraison;
            }
        }
    }
    // Done before the question below, so the document has its addresses even if the refresh is
    // refused or fails.
    TakeClientAddresses();
    QLRExternLink link;
    Str255 linkName{};
    if (quiet || !ReadClientLink(mGroup, static_cast<std::int16_t>(mClient.externLinkID), link, linkName) ||
        !AskYesNo(LinkText(kClientExchangeTexts, 9, linkName)))
        return;
    Str255 person{};
    Str255 company{};
    ClientEntryIds(mGroup, mClient, person, company);
    // The refresh works on a copy: a failure leaves mClient as it was, while a success replaces
    // it, saves the record and fills the document a second time.
    UserTiers refreshed = mClient;
    if (!services.ReadContactDetailsFromAddressBook(link, linkName, person, company, refreshed)) {
        ShowWarningAlertRes(kClientExchangeTexts, 10);
        return;
    }
    mClient = refreshed;
    mTiers->Set(id, &mClient, sizeof mClient);
    TakeClientAddresses();
}

// Brings the document's changes back to the client's record. Billing address, delivery and
// discount are asked about separately, and whatever was accepted is saved in one write.
void QLRFactureDialogClass::UpdateClientRecord() {
    if (mClientID == 0 || mClient.generique != 0 || mTiers == nullptr || !mTiers->Exists(mClientID))
        return;
    UserTiers record;
    // The record is read afresh from the set, so a change the user declines keeps its stored
    // value.
    if (!mTiers->SafeGet(mClientID, &record, sizeof record) || record.generique != 0)
        return;
    bool copied = false;
    const FactureAddress& billing = mFacture.facturation;
    // The question comes last, after two tests: the address was changed since opening, and it is
    // not already the record's. An address retyped to match the record asks nothing.
    if (billing.Differs(mOpenBilling) && billing.Differs(record.facturation) &&
        AskYesNoRes(kClientEditorTexts, 28)) {
        record.facturation = billing;
        copied = true;
    }
    const bool delivery = mFacture.header.hasLivraison != 0;
    const FactureAddress& livraison = mFacture.livraison;
    // The flag and the address count together: adding or removing the delivery address is a change
    // even when its text is the same.
    if ((delivery != mOpenHasLivraison || livraison.Differs(mOpenDelivery)) &&
        ((record.hasLivraison != 0) != delivery || record.livraison.Differs(livraison)) &&
        AskYesNoRes(kClientEditorTexts, 29)) {
        record.hasLivraison = delivery ? 1 : 0;
        record.livraison = livraison;
        copied = true;
    }
    const std::uint32_t count = mFacture.CountLignes();
    // Discounts of 10, 10 and 10 are common; 10, 10 and 5 are not, and a document without lines
    // has none. A common discount of 0 counts too, so it can be offered in place of a record's 10.
    bool common = count > 0;
    const double remise = count > 0 ? mFacture.GetLigne(1).remise : 0.0;
    for (std::uint32_t n = 2; common && n <= count; ++n)
        common = mFacture.GetLigne(n).remise == remise;
    if (common && remise != static_cast<double>(record.remise) && AskYesNoRes(kClientEditorTexts, 30)) {
        record.remise = static_cast<std::uint16_t>(static_cast<std::int16_t>(remise));
        copied = true;
    }
    if (!copied)
        return;
    mTiers->Set(mClientID, &record, sizeof record);
    // The editor's copy follows the saved record, since the label and later address changes read
    // it.
    mClient = record;
    QLRExternLink link;
    Str255 linkName{};
    // The link is read first because its name goes into the question. Without a link, or on a
    // refusal, the record stays saved and the address book is left alone.
    if (!ReadClientLink(mGroup, static_cast<std::int16_t>(record.externLinkID), link, linkName) ||
        !AskYesNo(LinkText(kClientExchangeTexts, 2, linkName)))
        return;
    Str255 person{};
    Str255 company{};
    ClientEntryIds(mGroup, record, person, company);
    GetInvoicingServices().WriteTiersEntriesFull(record, link, linkName, person, company);
}
