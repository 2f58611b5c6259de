/*
 * Shows a group's third parties, or its directory links, as lists, and carries out the commands a
 * user gives on the selected rows. Each list first builds its parts (column structure, record
 * handler, cell provider) and then its viewer, and SetData binds the two together. Single-record
 * commands take the first selected id, read the record afresh and open an address in the browser.
 * E-mailing runs in two steps: SendEmails gathers ids and recipients and opens a dialog, whose
 * callback reaches SendCollectedEmails. The two steps share mMailed, which must keep the same
 * order as the recipients.
 */
#include "app/business/thirdparties/QLRUserListeTiers.h"

#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/exchange/payment/PaymentNotices.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/net/CPReachability.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRMailServices.h"

#include <algorithm>
#include <vector>

namespace {

using namespace qlr_tiers_liste_command;

constexpr std::int16_t kTiersTexts = 611;
constexpr std::int16_t kTiersMailVariables = 642;
// GetVariable picks the field by its offset from this item, so the four names must stay
// consecutive and in the order last name, first name, full name, e-mail.
constexpr std::int16_t kTiersMailFirstVariable = 11;
// The group's folder of e-mail templates for third parties ("Emails tiers").
constexpr std::int16_t kTiersMailTemplates = 24;
constexpr std::int16_t kTiersLeft = qlr_align::kLeft;

constexpr QLRListColumn kTiersListeColumns[] = {
    {1, 160},  {4, 80, kTiersLeft},  {5, 110, kTiersLeft}, {6, 110, kTiersLeft}, {7, 110, kTiersLeft},
    {9, 170, kTiersLeft}, {12, 130, kTiersLeft}, {17, 80, kTiersLeft}, {18, 120, kTiersLeft}};
// The viewer's three records (page setup, sort, column header) and the window title of list 360.
const QLRUserListeSpec kAllTiersSpec{1039, 1052, 10012, true, kTiersListeColumns, 30};
// Indexed by kind minus 1, so the order must follow the kind codes, not the record numbers: kind 4
// takes 1044 and kind 5 takes 1043. Sorting the rows by number would swap the settings of those
// two lists.
const QLRUserListeSpec kKindTiersSpecs[] = {
    {1040, 1053, 10013, true, kTiersListeColumns, 26}, {1041, 1054, 10014, true, kTiersListeColumns, 28},
    {1042, 1055, 10015, true, kTiersListeColumns, 32}, {1044, 1057, 10017, true, kTiersListeColumns, 36},
    {1043, 1056, 10016, true, kTiersListeColumns, 34}};
constexpr QLRListColumn kRepertoiresColumns[] = {{1, 250}};
const QLRUserListeSpec kRepertoiresSpec{1075, 1087, 10040, false, kRepertoiresColumns, 0};

// A code outside 1 to 5 gets the clients' entry, which keeps the index inside the table.
const QLRUserListeSpec& KindSpec(std::uint8_t kind) {
    return kKindTiersSpecs[qlr_tiers_kind::IsKind(kind) ? kind - 1 : 0];
}

// Works on a copy, so the record's own field keeps its spaces.
CPPString Trimmed(const unsigned char* field) {
    Str255 text;
    CopyPString(text, field, 255);
    TrimPString(text);
    return CPPString::FromPString(text);
}

// The dialog's send, back to the list that opened it.
void SendTiersMailsCallback(void* context, const QLRSendMailContents& contents) {
    // The context must be the very QLRUserListeTiers pointer that SendEmails passes as `this`. The
    // class has several bases, so a pointer to one of them could be a different address and the
    // cast back would be wrong.
    static_cast<QLRUserListeTiers*>(context)->SendCollectedEmails(contents);
}

}  // namespace

// ---- Mail variables ----

QLRUserTiersMailVarProvider::QLRUserTiersMailVarProvider()
    : CPVariablesProvider(nullptr, kTiersMailVariables, kTiersMailFirstVariable, kTiersMailFirstVariable + 3) {}

// Compares the name with the four strings in turn. On a false return nothing has been written to
// `value`, which otherwise needs room for a full Str255.
bool QLRUserTiersMailVarProvider::GetVariable(ConstStringPtr name, bool, StringPtr value) {
    if (mTiers == nullptr)
        return false;
    for (std::int16_t item = kTiersMailFirstVariable; item <= kTiersMailFirstVariable + 3; ++item) {
        if (!VariableNameEqualsRes(name, kTiersMailVariables, item))
            continue;
        // For example item 13 gives 13 - 11 = 2, the full name.
        switch (item - kTiersMailFirstVariable) {
        case 0:
            CopyPString(value, mTiers->nom, 255);
            break;
        case 1:
            CopyPString(value, mTiers->prenom, 255);
            break;
        case 2:
            CopyPString(value, qlr_payment::NoticeFullName(*mTiers).GetPtr(), 255);
            break;
        default:
            CopyPString(value, mTiers->email, 255);
            break;
        }
        return true;
    }
    return false;
}

// ---- Cells ----

StringPtr QLRUserTiersProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    // The inherited text is written first and stays as the fallback when the record can't be read
    // or its kind is outside 1 to 5, for which TiersKindName returns an empty name.
    QLRUserDataViewerResourceHandlerProvider::GetCellText(index, column, text);
    if (column != kTypeField)
        return text;
    UserTiers record;
    CPResourceSet* set = GetResourceSet();
    if (set != nullptr && set->SafeGet(set->GetIDAt(index, true), &record, sizeof record))
        if (const CPPString name = TiersKindName(record.type, false); name.Length() > 0)
            CopyPString(text, name.GetPtr(), 255);
    return text;
}

// An empty address would come back as the bare prefix, so OpenWebSite tests for that before
// calling.
CPPString TiersWebAddress(ConstStringPtr web) {
    const CPPString address = CPPString::FromPString(web);
    for (const char* scheme : {"http:", "https:", "file:"})
        if (PStringBeginsWith(address.GetPtr(), CPPString::FromCString(scheme).GetPtr(), true))
            return address;
    CPPString opened = CPPString::FromCString("http://");
    opened += address.GetPtr();
    return opened;
}

// ---- The list ----

QLRUserTiersParts::QLRUserTiersParts(QLRUserPreferences* group, CPResourceSet* set)
    : mListStructure(group, set), mListHandler(group, set), mListProvider(&mListHandler, &mListStructure) {}

// The parts are a base listed before the viewer, so they are built before it and destroyed after
// it; as members they would be built too late and die too early.
QLRUserListeTiers::QLRUserListeTiers(QLRUserPreferences* group, CPResourceSet* set, const QLRUserListeSpec& spec)
    : QLRUserTiersParts(group, set), QLRUserRecordListe(group, spec) {}

void QLRUserListeTiers::SetData() {
    BindParts(&mListStructure, &mListProvider, mListHandler.GetResourceSet());
}

bool QLRUserListeTiers::RenameRecord(std::int64_t id) {
    // The record ids of these sets are 16 bits wide, hence the narrowing of the viewer's 64-bit
    // id.
    return RenameWithAccounts(static_cast<std::int16_t>(id), *mListHandler.GetResourceSet(), kTiersTexts,
                              mListProvider);
}

void QLRUserListeTiers::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                                            bool overwrite) {
    compte.ImportTiersFromGroup(*GetUserPreferences(), id, oldName, create, overwrite);
}

void QLRUserListeTiers::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                        QLRCompte& compte) {
    // The group's id is ignored because an account numbers its entries itself, and only the name
    // links the two. The lambda moves the account's uses from the old entry to the one that
    // already bears the new name.
    RenameInCompteSet(compte.GetTiersSet(), oldName, newName,
                      [&compte](std::int16_t old, std::int16_t bearer) { compte.ReplaceTiers(old, bearer); });
}

void QLRUserListeTiers::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    CPResourceSet* set = compte.GetTiersSet();
    if (set == nullptr || !set->ExistsNamed(name))
        return;
    // IsTiersUsed requires this buffer; its content is not used here.
    Str255 where{};
    if (!compte.IsTiersUsed(set->GetIDByName(name), where))
        DeleteFromCompteSet(set, name);
}

QLRDetailFilter* QLRUserListeTiers::NewRecordDetail(std::int16_t id) {
    return NewUserTiersDetail(*GetUserPreferences(), id);
}

bool QLRUserListeTiers::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                             std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                             StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRUserRecordListe::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                                  beforeColumn))
        return false;
    // Wide enough for the swatch and the longest colour names of the group.
    if (column == kColorField) {
        // Only ever widens: 80 becomes 130, while 200 stays 200.
        width = std::max<std::uint16_t>(width, 130);
        style = static_cast<std::uint16_t>(kTiersLeft);
    }
    return true;
}

// Returns 0 for an empty selection or a missing set, so 0 must never be a real record's id;
// ReadTiers refuses it too.
std::int16_t QLRUserListeTiers::FirstSelected() {
    CPRecordIndexes selected(8);
    GetSelectedRows(selected);
    unsigned int index = 0;
    CPResourceSet* set = mListHandler.GetResourceSet();
    if (selected.GetCount() == 0 || set == nullptr)
        return 0;
    selected.GetItem(1, index);
    return set->GetIDAt(static_cast<std::int32_t>(index), true);
}

// The record may be used only when this returns true.
bool QLRUserListeTiers::ReadTiers(std::int16_t id, UserTiers& record) {
    CPResourceSet* set = mListHandler.GetResourceSet();
    return id != 0 && set != nullptr && set->SafeGet(id, &record, sizeof record);
}

bool QLRUserListeTiers::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (command == kSendEmails || command == kNewEmail || command == kWebSite || command == kCallPhone ||
        command == kCallMobile || command == kDetail) {
        // Only the selection counts here, not whether the record has an address or a number. The
        // commands therefore test the field themselves and do nothing when it is empty.
        enabled = FirstSelected() != 0;
        checked = false;
        return true;
    }
    return QLRUserRecordListe::FindCommandStatus(command, enabled, checked);
}

bool QLRUserListeTiers::ObeyCommand(std::int32_t command) {
    switch (command) {
    case kSendEmails:
        SendEmails();
        return true;
    case kNewEmail:
        NewEmail(FirstSelected());
        return true;
    case kWebSite:
        OpenWebSite(FirstSelected());
        return true;
    case kCallPhone:
    case kCallMobile:
        Call(FirstSelected(), command == kCallMobile);
        return true;
    case kDetail:
        DetailCommand();
        return true;
    default:
        return QLRUserRecordListe::ObeyCommand(command);
    }
}

void QLRUserListeTiers::NewEmail(std::int16_t id) {
    UserTiers record;
    if (!ReadTiers(id, record) || record.email[0] == 0)
        return;
    CPPString address = CPPString::FromCString("mailto:");
    address += record.email;
    OpenURLInBrowser(address.GetPtr());
}

void QLRUserListeTiers::Call(std::int16_t id, bool mobile) {
    UserTiers record;
    if (!ReadTiers(id, record))
        return;
    const unsigned char* number = mobile ? record.portable : record.telephone;
    if (number[0] == 0)
        return;
    CPPString address = CPPString::FromCString("callto:");
    address += number;
    OpenURLInBrowser(address.GetPtr());
}

void QLRUserListeTiers::OpenWebSite(std::int16_t id) {
    UserTiers record;
    if (ReadTiers(id, record) && record.web[0] != 0)
        OpenURLInBrowser(TiersWebAddress(record.web).GetPtr());
}

// ---- E-mailing ----

void QLRUserListeTiers::SendEmails() {
    CPResourceSet* set = mListHandler.GetResourceSet();
    // Drops the ids of an earlier e-mailing, which remain if its dialog was closed without
    // sending.
    mMailed.RemoveAll();
    CPRecordIndexes selected(8);
    GetSelectedRows(selected);
    for (std::uint32_t n = 1; n <= selected.GetCount(); ++n) {
        unsigned int index = 0;
        selected.GetItem(n, index);
        mMailed.AddItem(set->GetIDAt(static_cast<std::int32_t>(index), true));
    }
    QLRSendMailContents contents;
    for (std::uint32_t n = 1; n <= mMailed.GetCount(); ++n) {
        std::int16_t id = 0;
        mMailed.GetItem(n, id);
        UserTiers record;
        Str255 name{};
        if (!ReadTiers(id, record))
            continue;
        set->GetName(id, name);
        // One missing address stops the whole e-mailing before the dialog opens, and the alert
        // names the third party to complete.
        if (Trimmed(record.email).Length() == 0) {
            CPPString message = CPPString::FromCString("Le tiers ^1 n'a pas d'email !");
            ReplaceParam(message.GetPtr(), 1, name);
            ShowInfoAlert(message.GetPtr());
            return;
        }
        // The recipient carries its 1-based place in mMailed, the key by which SendCollectedEmails
        // later finds its enclosures.
        contents.recipients.push_back({n, qlr_payment::NoticeRecipient(name, record)});
    }
    CPFileSpec templates;
    std::uint32_t options = QLRMailServices::kShowCopyOption;
    if (QLRUserPreferences* group = GetUserPreferences()) {
        QLRUserAddress identity;
        group->GetUserAddress(identity);
        contents.sender = CPPString::FromPString(identity.email);
        if (group->GetModelesKindFolder(kTiersMailTemplates, templates))
            options |= QLRMailServices::kShowTemplates;
    }
    qlr_payment::ReadSmtpSettings(contents.smtp);
    // mVariables holds no record at this point, so the dialog can offer the variable names but
    // gets no values.
    GetMailServices().RunSendMailDialog(CPPString::FromCString("Envoi d'emails").GetPtr(), contents, &mVariables,
                                        options, templates, this, SendTiersMailsCallback);
}

void QLRUserListeTiers::SendCollectedEmails(const QLRSendMailContents& contents) {
    // Ids and recipients are paired by place alone. With 3 ids and 2 recipients there is no
    // telling which one went, and messages could be filled in for the wrong person, so none is
    // sent.
    if (mMailed.GetCount() == 0 || mMailed.GetCount() != contents.recipients.size()) {
        qlr_payment::ShowSentCount(0);
        return;
    }
    CPResourceSet* set = mListHandler.GetResourceSet();
    CPStackHandle body =
        CPStackHandle::FromBlock(contents.body.data(), static_cast<std::uint32_t>(contents.body.size()));
    std::uint32_t accepted = 0;
    for (std::uint32_t n = 1; n <= mMailed.GetCount(); ++n) {
        std::int16_t id = 0;
        mMailed.GetItem(n, id);
        UserTiers record;
        // A third party gone meanwhile is skipped.
        if (set == nullptr || !set->Exists(id) || !ReadTiers(id, record))
            continue;
        // The provider keeps only a pointer to this loop's local record, so it must be cleared
        // before the record goes out of scope.
        mVariables.SetTiers(&record);
        CPStackHandle message =
            CPStackHandle::FromHandle(ReplaceVariablesInHandle(body.GetHandle(), false, &mVariables, '<', '>'));
        // Variables are replaced in place, so each recipient starts from a fresh copy of the
        // subject.
        Str255 subject{};
        CopyPString(subject, contents.subject.GetPtr(), 255);
        ReplaceVariablesInPString(subject, false, &mVariables, '<', '>');
        mVariables.SetTiers(nullptr);
        // mMailed counts from 1 and the vector from 0: id 1 goes with recipients[0]. Skipped ids
        // still advance n, which keeps the pairs aligned.
        const QLRSendMailDestinataire& recipient = contents.recipients[n - 1];
        // A refused message is just not counted, and the loop goes on to the next recipient.
        if (qlr_payment::SendComposedMail(contents, recipient.address.GetPtr(), subject, message.GetHandle(),
                                          qlr_payment::EnclosuresFor(contents, recipient.index)))
            ++accepted;
    }
    // A repeated callback then finds no ids and reports 0 instead of sending twice.
    mMailed.RemoveAll();
    qlr_payment::ShowSentCount(accepted);
}

// ---- Kinds ----

QLRUserListeAllTiers::QLRUserListeAllTiers(QLRUserPreferences* group)
    : QLRUserListeTiers(group, group->GetTiersSet(), kAllTiersSpec) {}

// The sub-set base is built first and destroyed last, so the set outlives the list that shows it,
// as QLRUserListeTiers requires.
QLRUserListeKindTiers::QLRUserListeKindTiers(QLRUserPreferences* group, std::uint8_t kind)
    : QLRUserSubTiersResourceSet(*group, kind),
      QLRUserListeTiers(group, static_cast<QLRUserSubTiersResourceSet*>(this), KindSpec(kind)) {}

// ---- Directory links ----

QLRUserRepertoiresParts::QLRUserRepertoiresParts(QLRUserPreferences* group)
    : mListStructure(dynamic_cast<CPResourceSet_T<QLRExternLink>*>(group->GetExternLinksSet())),
      mListProvider(group->GetExternLinksSet(), &mListStructure) {}

QLRUserListeRepertoires::QLRUserListeRepertoires(QLRUserPreferences* group)
    : QLRUserRepertoiresParts(group), QLRUserRecordListe(group, kRepertoiresSpec) {}

void QLRUserListeRepertoires::SetData() {
    // There is no handler to ask for the set here, so it comes from the group; it must be the set
    // the provider was built on.
    BindParts(&mListStructure, &mListProvider, GetUserPreferences()->GetExternLinksSet());
}
