#pragma once
// The group's lists of third parties (all of them, or one kind's) and of its directory links. A
// list of third parties names each row's kind, writes an e-mail to a third party, calls it, opens
// its web site, e-mails several at once (each message filled in for its own recipient), opens the
// operations of one across the group, and keeps the accounts' own lists of third parties in step
// when the group's list changes.

#include "app/business/thirdparties/QLRTiersKinds.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>

struct QLRSendMailContents;

namespace qlr_tiers_liste_command {
constexpr std::int32_t kSendEmails = 603;
constexpr std::int32_t kNewEmail = 604;
constexpr std::int32_t kWebSite = 605;
constexpr std::int32_t kCallPhone = 606;
constexpr std::int32_t kCallMobile = 607;
constexpr std::int32_t kDetail = 2163;
}  // namespace qlr_tiers_liste_command

// The e-mail variables of one third party (list 642, items 11 to 14): "NOM", "PRENOM",
// "NOM COMPLET", "EMAIL". Without a record it only lists them.
class QLRUserTiersMailVarProvider : public CPVariablesProvider {
public:
    QLRUserTiersMailVarProvider();

    void SetTiers(const UserTiers* tiers) { mTiers = tiers; }
    // False for another name, or without a record.
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    const UserTiers* mTiers = nullptr;
};

// The "Type" column reads as the kind's name.
class QLRUserTiersProvider : public QLRUserDataViewerResourceHandlerProvider {
public:
    static constexpr std::int16_t kTypeField = 2;
    using QLRUserDataViewerResourceHandlerProvider::QLRUserDataViewerResourceHandlerProvider;
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;
};

struct QLRUserTiersParts {
    QLRUserTiersParts(QLRUserPreferences* group, CPResourceSet* set);

    QLRTiersDataStructure mListStructure;
    QLRUserTiersHandler mListHandler;
    QLRUserTiersProvider mListProvider;
};

class QLRUserListeTiers : private QLRUserTiersParts, public QLRUserRecordListe {
public:
    static constexpr std::int16_t kColorField = 44;

    // The listed set must outlive the list.
    QLRUserListeTiers(QLRUserPreferences* group, CPResourceSet* set, const QLRUserListeSpec& spec);

    using QLRDataViewer::SetData;
    void SetData();
    // The new name asked; the exact same name does nothing; onto another third party's name,
    // whether to join them; then whether to carry the new name into every account.
    bool RenameRecord(std::int64_t id) override;
    // The account's entry of the previous name takes the group's record (else the entry of the
    // group's name, else a new one when `create`), rewritten from the group's when `overwrite`.
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // Onto a name the account already has, its operations and the rest move to that entry, the old
    // one staying in its list.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    // Only an entry nothing of the account uses goes.
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;

    // The list's columns; the colour column, hidden at first, reads whole once shown.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    // On the selected records (the first, but for the e-mailing): 603 to 607.
    virtual void SendEmails();
    virtual void NewEmail(std::int16_t id);
    virtual void Call(std::int16_t id, bool mobile);
    virtual void OpenWebSite(std::int16_t id);
    // 2163: nothing here; a display that embeds the list may give it a meaning.
    virtual void DetailCommand() {}
    // The dialog's send: one message a recipient, filled in for the third party collected at the
    // same place; nothing is sent when the recipients no longer match; the count is shown.
    void SendCollectedEmails(const QLRSendMailContents& contents);

    const CPArray_T<std::int16_t>& GetMailedTiers() const { return mMailed; }
    QLRUserTiersHandler& GetHandler() { return mListHandler; }

private:
    // The first selected record's id; 0 with none.
    std::int16_t FirstSelected();
    bool ReadTiers(std::int16_t id, UserTiers& record);

    CPArray_T<std::int16_t> mMailed{5};
    QLRUserTiersMailVarProvider mVariables;
};

// Every third party of the group.
class QLRUserListeAllTiers : public QLRUserListeTiers {
public:
    explicit QLRUserListeAllTiers(QLRUserPreferences* group);
};

// The third parties of one kind, the list being its own sub-set of the group's.
class QLRUserListeKindTiers : private QLRUserSubTiersResourceSet, public QLRUserListeTiers {
public:
    QLRUserListeKindTiers(QLRUserPreferences* group, std::uint8_t kind);

    using QLRUserListeTiers::GetName;
    using QLRUserListeTiers::SetData;
};

class QLRUserListeClients : public QLRUserListeKindTiers {
public:
    explicit QLRUserListeClients(QLRUserPreferences* group) : QLRUserListeKindTiers(group, qlr_tiers_kind::kClient) {}
};

class QLRUserListeFournisseurs : public QLRUserListeKindTiers {
public:
    explicit QLRUserListeFournisseurs(QLRUserPreferences* group)
        : QLRUserListeKindTiers(group, qlr_tiers_kind::kFournisseur) {}
};

class QLRUserListeEmployes : public QLRUserListeKindTiers {
public:
    explicit QLRUserListeEmployes(QLRUserPreferences* group)
        : QLRUserListeKindTiers(group, qlr_tiers_kind::kEmploye) {}
};

class QLRUserListeAssocies : public QLRUserListeKindTiers {
public:
    explicit QLRUserListeAssocies(QLRUserPreferences* group)
        : QLRUserListeKindTiers(group, qlr_tiers_kind::kAssocie) {}
};

class QLRUserListeAutresTiers : public QLRUserListeKindTiers {
public:
    explicit QLRUserListeAutresTiers(QLRUserPreferences* group)
        : QLRUserListeKindTiers(group, qlr_tiers_kind::kAutre) {}
};

// The colour column with its swatch, no focus ring, rows alternating as the group says.
using QLRUserTiersListView = QLRUserRecordListView_T<QLRUserListeTiers>;

// The address opened for a third party's web address: unchanged when it begins with "http:",
// "https:" or "file:", else with "http://" in front.
CPPString TiersWebAddress(ConstStringPtr web);

// ---- Directory links ----

struct QLRUserRepertoiresParts {
    explicit QLRUserRepertoiresParts(QLRUserPreferences* group);

    QLRExternLinkDataStructure mListStructure;
    CPDataViewerResourceProvider mListProvider;
};

// The group's links to outside directories, by name; the accounts keep no copy of them.
class QLRUserListeRepertoires : private QLRUserRepertoiresParts, public QLRUserRecordListe {
public:
    explicit QLRUserListeRepertoires(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    void GetRecordName(std::int16_t, StringPtr name) override { name[0] = 0; }
    // A link has no operations.
    QLRDetailFilter* NewRecordDetail(std::int16_t) override { return nullptr; }
};
