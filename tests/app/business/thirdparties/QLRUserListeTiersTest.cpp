// The group's lists of third parties: the kind's name in the "Type" column, the web address opened,
// e-mail, calls, e-mailing several third parties (a missing address, blanks, names, a sender that
// refuses), renames carried into every account, a row's detail, the directory links, and a picture
// of the clients with their colour column.

#include "app/business/thirdparties/QLRUserListeTiers.h"
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "model/context/QLRMailServices.h"
#include "platform/files/DesktopServices.h"
#include "platform/memory/Handles.h"
#include "tests/app/business/thirdparties/TiersTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_tiers;
using testing_pstring::Bytes;
using testing_pstring::P;

// Opens no window: keeps what the dialog was given, then sends as the user would; the sender
// accepts or refuses every mail.
class TiersMail final : public QLRMailServices {
public:
    // The object installs itself as the mail service for as long as it lives and leaves none
    // behind when it goes. A test must therefore create it before sending the command, and keep
    // only one alive at a time.
    TiersMail() { SetMailServices(this); }
    ~TiersMail() override { SetMailServices(nullptr); }

    // The callback runs before this returns, so when ObeyCommand comes back every mail has already
    // been recorded in sent.
    void RunSendMailDialog(ConstStringPtr, const QLRSendMailContents& contents, CPVariablesProvider*,
                           std::uint32_t, const CPFileSpec&, void* context, QLRSendMailCallback send) override {
        ++dialogs;
        // Kept before the edits below, so a test can check the recipients exactly as the list
        // prepared them.
        shown = contents;
        QLRSendMailContents edited = contents;
        // <PRENOM> and <NOM COMPLET> are replaced for each recipient by the code under test.
        // <INCONNU> is no known tag and must come through unchanged.
        edited.subject = P("Bonjour <PRENOM>");
        edited.body = "Cher <NOM COMPLET>, <INCONNU>";
        edited.sendCopy = copy;
        send(context, edited);
    }
    std::int32_t SendMail(ConstStringPtr, ConstStringPtr to, ConstStringPtr subject, Handle body, ConstStringPtr,
                          bool, ConstStringPtr, ConstStringPtr, std::uint32_t, const std::vector<CPFileSpec>*,
                          std::uint16_t) override {
        // Each mail becomes "to|subject|body". The body is a handle whose length comes from its
        // size, not from a closing zero. The mail is recorded before the answer is given, so
        // refused mails count as attempts too.
        sent.push_back(Bytes(to) + "|" + Bytes(subject) + "|" +
                       std::string(reinterpret_cast<const char*>(platform::HandleData(body)),
                                   platform::GetHandleSize(body)));
        return accepts ? 1 : 0;
    }

    // Tells a command that stopped before the dialog from one that opened it and then sent
    // nothing.
    int dialogs = 0;
    bool accepts = true;
    bool copy = false;
    QLRSendMailContents shown;
    std::vector<std::string> sent;
};

template <typename List>
using TiersListWindow = UserListWindow<List, QLRUserTiersListView>;

class UserListeTiersTest : public TiersTest {
protected:
    UserListeTiersTest() {
        // Addresses are collected here instead of reaching the desktop, and true reports them as
        // opened. The lambda holds this, so the destructor must remove it or a later call would
        // use a destroyed fixture.
        platform::SetAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    ~UserListeTiersTest() override { platform::SetAddressOpener(nullptr); }

    // Reads the whole record, changes it and writes it back, so the kind and the other fields
    // survive. Arguments left out are written as empty strings, which clears whatever the record
    // held there.
    void SetFields(std::int16_t id, const char* prenom, const char* nom, const char* email,
                   const char* web = "", const char* telephone = "", const char* portable = "") {
        UserTiers record;
        CPResourceSet* set = group->GetTiersSet();
        set->Get(id, &record, sizeof record);
        CopyPString(record.prenom, P(prenom).GetPtr(), 31);
        CopyPString(record.nom, P(nom).GetPtr(), 31);
        CopyPString(record.email, P(email).GetPtr(), 101);
        CopyPString(record.web, P(web).GetPtr(), 101);
        CopyPString(record.telephone, P(telephone).GetPtr(), 31);
        CopyPString(record.portable, P(portable).GetPtr(), 31);
        // The billing part goes back to that of a new record, so nothing stored there earlier
        // carries over into the test.
        record.facturation = UserTiers().facturation;
        set->Set(id, &record, sizeof record);
    }

    std::vector<std::string> opened;
};

TEST_F(UserListeTiersTest, TheTypeColumnNamesTheKindAndTheKindListsFollowTheGroup) {
    const std::int16_t autre = AddGroupTiers("Banque", qlr_tiers_kind::kAutre);
    TiersListWindow<QLRUserListeAllTiers> all(*group, 900, 200);
    // The column shows the singular name from TiersKindName, with its accents in Mac Roman bytes.
    EXPECT_EQ(all.Text(dupont, QLRUserTiersProvider::kTypeField), "Client");
    EXPECT_EQ(all.Text(bois, QLRUserTiersProvider::kTypeField), "Fournisseur");
    EXPECT_EQ(all.Text(paul, QLRUserTiersProvider::kTypeField), "Associ\x8E");
    EXPECT_EQ(all.Text(autre, QLRUserTiersProvider::kTypeField), "Autre tiers");

    QLRUserListeClients clients(group);
    // This list is used without a window; SetData comes before the title and the listed set are
    // read.
    clients.SetData();
    Str255 title{};
    clients.GetWindowTitle(title);
    EXPECT_EQ(Bytes(title), "Societe.soc (Liste des clients)");
    EXPECT_TRUE(clients.GetListedSet()->ExistsNamed(P("Martin").GetPtr()));
    // The list is not told of the change. Martin leaves because the listed set itself follows the
    // group.
    SetKind(martin, qlr_tiers_kind::kFournisseur);
    EXPECT_FALSE(clients.GetListedSet()->ExistsNamed(P("Martin").GetPtr()));
    QLRUserListeEmployes employes(group);
    employes.SetData();
    EXPECT_EQ(employes.GetListedSet()->CountResources(), 0);
}

TEST_F(UserListeTiersTest, WebAddressesMailAndCallsOpenOnTheDesktop) {
    struct Case {
        const char* web;
        const char* opened;
    };
    for (const Case c : {Case{"www.exemple.fr", "http://www.exemple.fr"}, {"https://exemple.fr", "https://exemple.fr"},
                         {"http://exemple.fr/a", "http://exemple.fr/a"}}) {
        EXPECT_EQ(Bytes(TiersWebAddress(P(c.web).GetPtr()).GetPtr()), c.opened);
    }
    SetFields(dupont, "Jean", "Dupont", "jean@exemple.fr", "www.exemple.fr", "0102030405", "0607080910");
    SetFields(martin, "", "Martin", "", "", "", "");
    TiersListWindow<QLRUserListeClients> window(*group, 900, 200);
    QLRUserListeTiers& list = *window.list;
    bool enabled = true;
    bool checked = true;
    ASSERT_TRUE(list.FindCommandStatus(qlr_tiers_liste_command::kWebSite, enabled, checked));
    // The status call still returns true, since the list knows the command; it is the enabled flag
    // that turns false while no row is selected.
    EXPECT_FALSE(enabled) << "nothing selected";
    window.Select({dupont});
    ASSERT_TRUE(list.FindCommandStatus(qlr_tiers_liste_command::kCallMobile, enabled, checked));
    EXPECT_TRUE(enabled);
    // The order matters for the comparison below: 605 opens the web site, 604 the mail, 606 the
    // telephone and 607 the mobile.
    for (std::int32_t command : {605, 604, 606, 607})
        EXPECT_TRUE(list.ObeyCommand(command));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.exemple.fr", "mailto:jean@exemple.fr",
                                                "callto:0102030405", "callto:0607080910"}));
    // Cleared so that Dupont's four addresses cannot hide one opened for Martin, whose fields were
    // all emptied above.
    opened.clear();
    window.Select({martin});
    for (std::int32_t command : {605, 604, 606, 607})
        list.ObeyCommand(command);
    EXPECT_TRUE(opened.empty()) << "empty fields open nothing";
}

TEST_F(UserListeTiersTest, EMailingStopsAtAThirdPartyWithoutAddress) {
    const std::int16_t leroy = AddGroupTiers("Leroy", qlr_tiers_kind::kClient);
    SetFields(dupont, "Jean", "Dupont", "jean@exemple.fr");
    // Martin has no first or last name either, so the alert below can only take "Martin" from the
    // record's own name.
    SetFields(martin, "", "", "");
    SetFields(leroy, "", "Leroy", "leroy@exemple.fr");
    TiersMail mail;
    TiersListWindow<QLRUserListeClients> window(*group, 900, 200);
    // The one without an address sits between two that have one. The check covers the whole
    // selection before the dialog opens, so even Dupont, who comes first, gets nothing.
    window.Select({dupont, martin, leroy});
    prompts.ExpectAlert("Le tiers Martin n'a pas d'email !");
    // True although no mail left: the command was handled, and the alert was its outcome.
    EXPECT_TRUE(window.list->ObeyCommand(qlr_tiers_liste_command::kSendEmails));
    EXPECT_EQ(mail.dialogs, 0);
    EXPECT_TRUE(mail.sent.empty());
}

TEST_F(UserListeTiersTest, EachRecipientGetsItsOwnNameAndTheCountIsShown) {
    const std::int16_t leroy = AddGroupTiers("Leroy", qlr_tiers_kind::kClient);
    const std::int16_t sans = AddGroupTiers("Sans nom", qlr_tiers_kind::kClient);
    SetFields(dupont, "Jean", "Dupont", "  jean@exemple.fr  ");
    SetFields(leroy, "", "Leroy", "leroy@exemple.fr");
    // With first and last names both empty, the recipient's name falls back to the record's, "Sans
    // nom".
    SetFields(sans, "", "", "x@exemple.fr");
    TiersMail mail;
    mail.copy = true;
    TiersListWindow<QLRUserListeClients> window(*group, 900, 200);
    window.Select({dupont, leroy, sans});
    // The alert counts recipients, not sendings: with the copies on there are 2 x 3 = 6 calls to
    // SendMail, yet it says 3.
    prompts.ExpectAlert("3 mails envoy\xC3\xA9s.");
    window.list->ObeyCommand(qlr_tiers_liste_command::kSendEmails);
    ASSERT_EQ(mail.shown.recipients.size(), 3u);
    EXPECT_EQ(Bytes(mail.shown.recipients[0].address.GetPtr()), "Jean Dupont <jean@exemple.fr>");
    EXPECT_EQ(Bytes(mail.shown.recipients[1].address.GetPtr()), "Leroy <leroy@exemple.fr>");
    EXPECT_EQ(Bytes(mail.shown.recipients[2].address.GetPtr()), "Sans nom <x@exemple.fr>");
    ASSERT_EQ(mail.sent.size(), 6u) << "each once more to the sender";
    EXPECT_EQ(mail.sent[0], "Jean Dupont <jean@exemple.fr>|Bonjour Jean|Cher Jean Dupont, <INCONNU>");
    // Index 2 is Leroy, so each copy directly follows its own mail instead of all the copies
    // coming at the end. An empty first name leaves the blank after "Bonjour", while the full name
    // "Leroy" gets no leading blank.
    EXPECT_EQ(mail.sent[2], "Leroy <leroy@exemple.fr>|Bonjour |Cher Leroy, <INCONNU>");

    // Same selection, with the copies off and every mail refused. Three attempts are still
    // recorded, so a refusal does not stop the remaining recipients, and the closing alert
    // changes.
    mail.accepts = false;
    mail.copy = false;
    mail.sent.clear();
    prompts.ExpectAlert("Aucun mail envoy\xC3\xA9.");
    window.list->ObeyCommand(qlr_tiers_liste_command::kSendEmails);
    EXPECT_EQ(mail.sent.size(), 3u);
}

TEST_F(UserListeTiersTest, ARenameOntoAnotherClientRePointsTheOperationsOfEveryAccount) {
    const std::uint32_t inA = AddFor(*a, -10.0, CompteTiers(*a, kDupont));
    const std::uint32_t inC = AddFor(*c, -20.0, CompteTiers(*c, "Martin"));
    // C needs an entry for Dupont, since its Martin operation has to be re-pointed to an entry of
    // C's own list. Entry numbers belong to one account and cannot be compared between accounts.
    AddCompteTiers(*c, kDupont);
    QLRUserListeClients list(group);
    list.SetData();
    prompts.ExpectText("Nouveau nom pour le tiers ?", "Martin");
    // Typing the current name back returns false and asks nothing further.
    EXPECT_FALSE(list.RenameRecord(martin)) << "the very same name";

    // Three prompts in this order: the new name, which matches Dupont's record, then the merge,
    // then the update of every account. Answering 1 accepts each of the two questions.
    prompts.ExpectText(std::nullopt, "Dupont \xC3\x89lectricit\xC3\xA9")
        .ExpectAlert("Attention, ce tiers existe d\xC3\xA9j\xC3\xA0, regrouper les deux tiers ensemble ?", 1)
        .ExpectAlert("Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?", 1);
    list.RenameRecord(martin);
    Operation operation;
    c->GetOperation(inC, operation);
    EXPECT_EQ(operation.tiers, CompteTiers(*c, kDupont)) << "C's Martin operations now name Dupont";
    // A's operation already named Dupont, so the merge must leave it where it was.
    a->GetOperation(inA, operation);
    EXPECT_EQ(operation.tiers, CompteTiers(*a, kDupont));
    EXPECT_FALSE(group->GetTiersSet()->Exists(martin)) << "merged into Dupont in the group";
}

TEST_F(UserListeTiersTest, ARowsDetailListsTheThirdPartysOperationsWithTheirBalance) {
    AddFor(*a, -10.0, CompteTiers(*a, kDupont), 0);
    // B is kept in dollars and counts double in the main currency: -5.00 becomes -10.00, so both
    // operations read the same in the list. Their statuses differ, 0 and 2, and the detail shows
    // both.
    AddFor(*b, -5.0, CompteTiers(*b, kDupontB), 2);
    RecordingGroupOpener opener;
    QLRUserListeClients list(group);
    list.SetData();
    // The question comes up only when the accounts of that module are not all open, so it is
    // scripted under the same condition.
    if (!group->AreModuleComptesOpen(12))
        prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes Pro ?", 2);
    // The detail is opened by position in the listed set, not by record id, hence the IndexOf.
    ASSERT_TRUE(list.OpenRecordDetail(list.GetListedSet()->IndexOf(dupont)));
    ASSERT_EQ(opener.filters.size(), 1u);
    EXPECT_TRUE(opener.filters[0]->GetShowBalance());
    EXPECT_EQ(opener.filters[0]->GetKind(), qlr_tiers_detail::kTiers);
    EXPECT_EQ(Listed(*opener.filters[0]), "-10.00 -10.00");
}

TEST_F(UserListeTiersTest, APictureOfTheClientsWithTheirColourColumn) {
    const std::int16_t leroy = AddGroupTiers("Leroy Menuiserie", qlr_tiers_kind::kClient);
    SetFields(dupont, "Jean", "Dupont", "jean@exemple.fr", "", "01 02 03 04 05");
    SetFields(leroy, "Anne", "Leroy", "anne@leroy.fr", "", "", "06 07 08 09 10");
    for (const auto& [id, color] : {std::pair{dupont, 4}, {martin, 9}, {leroy, 12}}) {
        UserTiers record;
        group->GetTiersSet()->Get(id, &record, sizeof record);
        // Three different colours, so that the rows can be told apart in the picture's colour
        // column.
        record.colorID = static_cast<std::uint16_t>(color);
        group->GetTiersSet()->Set(id, &record, sizeof record);
    }
    TiersListWindow<QLRUserListeClients> window(*group, 1240, 200);
    QLRUserListeTiers& list = *window.list;
    CPDataViewerHeader& header = *list.GetHeader();
    // Looked up by its id because a column's position is not fixed, then made visible because it
    // starts hidden and would be missing from the picture.
    const std::int16_t colour = header.FindColumnByID(QLRUserListeTiers::kColorField);
    EXPECT_FALSE(header.IsColumnVisible(colour)) << "hidden at first";
    header.SetColumnVisible(colour, true);
    window.host.Widget()->show();
    // Pending events are run so that the window is laid out and painted before it is grabbed. The
    // check asks only that a picture was produced; its look is not compared.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "tiers-clients-list").empty());
}

TEST_F(UserListeTiersTest, TheDirectoryLinksListShowsTheirNames) {
    QLRUserListeRepertoires list(group);
    list.SetData();
    Str255 title{};
    list.GetWindowTitle(title);
    // A length byte of 0 is an empty Pascal string: this list gives no window title, and below it
    // gives no name and no detail for record 1.
    EXPECT_EQ(title[0], 0);
    Str255 name{};
    list.GetRecordName(1, name);
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(list.NewRecordDetail(1), nullptr);
}

}  // namespace
