// The third party dialog: the fields each kind shows, the delivery address put aside and back, the
// bank identity by groups of four and its check on OK, and the address-book actions (search,
// name taken from a company, title with the linked book, unlinking), which are absent from an
// account's list.

#include "tests/app/group/RecordDialogTesting.h"

#include "app/group/dialogs/QLRTiersDialog.h"
#include "model/context/QLRInvoicingServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace testing_record_dialogs;

// Plays scripts on the third party dialog and checks the record, name and book identifiers it
// hands back; the bank identity formatting is also called directly. The fixture supplies a group
// with one linked address book and installs a recording double as the invoicing services. Edit
// passes the fixture's own variables by reference, so a test fills them beforehand and reads the
// outcome from them afterwards. Scripts must be queued before Edit is called.
constexpr int kTiersDialog = 1502;
constexpr int kTiersTabView = 5;
constexpr int kTiersKind = 7;
constexpr int kTiersFees = 14;
constexpr int kTiersClientCode = 16;
constexpr int kTiersGeneric = 22;
constexpr int kTiersDirectories = 23;
constexpr int kTiersBillingCompany = 43;
constexpr int kTiersBillingName = 47;
constexpr int kTiersDeliveryCheck = 64;
constexpr int kTiersDeliveryCompany = 66;
constexpr int kTiersDeliveryTown = 78;
constexpr int kTiersBankCode = 88;
constexpr int kTiersBranch = 90;
constexpr int kTiersAccount = 92;
constexpr int kTiersRibKey = 94;
constexpr int kTiersRibShown = 97;
constexpr int kTiersBookActions = 103;

// A group that keeps address-book links.
class LinkedGroup : public testing_group::TestGroup {
public:
    using TestGroup::TestGroup;
    // Hands out the member set below; the group keeps ownership, so the pointer is good only as
    // long as the group lives.
    CPResourceSet* GetExternLinksSet() override { return &links; }
    // Built after the base class, which is why GetStorage() can be called here.
    CPResourceSet_T<QLRExternLink> links{GetStorage(), FourCC("REPE")};
};

// Records the address-book calls and answers as told.
class RecordingInvoicing : public QLRInvoicingServices {
public:
    // The call is logged before the answer is decided, so a failed search counts too. When found
    // is false the outputs stay untouched; otherwise the prepared entry is handed over with the
    // identifiers P-1 and C-1.
    bool ReadTiersFromAddressBook(QLRUserServices&, const QLRExternLink&, ConstStringPtr linkName, ConstStringPtr,
                                  bool& company, StringPtr personID, StringPtr companyID, UserTiers& tiers) override {
        calls.push_back("read " + Bytes(linkName));
        if (!found)
            return false;
        company = foundCompany;
        tiers = entry;
        P("P-1").CopyTo(personID);
        P("C-1").CopyTo(companyID);
        return true;
    }
    // Reports failure and leaves both identifiers alone; the log entry starts with "write", so it
    // can be told from an update.
    bool WriteTiersEntries(const UserTiers&, const QLRExternLink&, ConstStringPtr linkName, StringPtr,
                           StringPtr) override {
        calls.push_back("write " + Bytes(linkName));
        return false;
    }
    // Differs from the method above by its "update" log entry and by reporting success.
    bool WriteTiersEntriesFull(const UserTiers&, const QLRExternLink&, ConstStringPtr linkName, StringPtr,
                               StringPtr) override {
        calls.push_back("update " + Bytes(linkName));
        return true;
    }

    // The answers ReadTiersFromAddressBook gives; they have to be set before the dialog runs. The
    // log below only grows, so a test with several rounds clears it itself.
    bool found = true;
    bool foundCompany = true;
    UserTiers entry;
    std::vector<std::string> calls;
};

class TiersDialogTest : public RecordDialogTest {
protected:
    TiersDialogTest() {
        // Registers a member of the fixture by address, so the registration must not outlast the
        // fixture.
        SetInvoicingServices(&invoicing);
        QLRExternLink link;
        link.type = 1;
        CPPString bookName = P("Carnet");
        // The book gets ID 130, the value the tests put in or expect from externLinkID, and its
        // name turns up in the log and in the window title.
        linked.links.Add(130, bookName, link);
        // The entry a search finds: the company name is what may become the third party's name,
        // and the telephone shows that the other fields were taken over.
        P("Dupont SA").CopyTo(invoicing.entry.facturation.societe);
        P("Dupont").CopyTo(invoicing.entry.facturation.nom);
        P("01 02 03 04 05").CopyTo(invoicing.entry.telephone);
    }
    // The destructor's body runs before the members are destroyed, so the services are
    // unregistered while the double still exists.
    ~TiersDialogTest() override { SetInvoicingServices(nullptr); }

    // With addressBook false the dialog opens as it does from an account's list. Gives true after
    // OK and false after Escape.
    bool Edit(bool addressBook) {
        return editors.EditTiersDialog(&linked, name, record, addressBook, person, company, false, format, &position);
    }

    LinkedGroup linked{&app};
    RecordingInvoicing invoicing;
    CPPString name = P("Martin");
    UserTiers record;
    Str255 person{};
    Str255 company{};
};

// Kind 1 shows the client items, kind 2 the fees, and kinds 3 and 5 neither. Moving to the second
// tab has to hide even the items the kind allows.
TEST_F(TiersDialogTest, EachKindShowsItsOwnFieldsOnTheFirstTab) {
    const struct {
        int kind;
        bool fees;
        bool client;
    } cases[] = {{1, false, true}, {2, true, false}, {3, false, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        record.type = static_cast<std::uint8_t>(c.kind);
        std::vector<bool> shown;
        std::vector<bool> onOtherTab;
        prompts.ExpectDialog(kTiersDialog)
            .Look([&](platform::DialogPort& panel) {
                shown = {IsShown(panel, kTiersFees), IsShown(panel, kTiersClientCode), IsShown(panel, kTiersGeneric),
                         IsShown(panel, kTiersDirectories)};
            })
            .ChooseTab(kTiersTabView, 2)
            .Look([&](platform::DialogPort& panel) {
                onOtherTab = {IsShown(panel, kTiersFees), IsShown(panel, kTiersClientCode)};
            })
            .PressEscape();
        EXPECT_FALSE(Edit(true));
        // The client flag appears three times because the client code, the generic item and the
        // directories item show and hide together.
        EXPECT_EQ(shown, (std::vector<bool>{c.fees, c.client, c.client, c.client}));
        EXPECT_EQ(onOtherTab, (std::vector<bool>{false, false}));
    }
}

// The box starts ticked and is clicked three times. The first click empties and disables the
// fields, the second brings the put-aside town back, and the third leaves the box cleared for OK,
// which stores hasLivraison 0 and an empty town.
TEST_F(TiersDialogTest, TheDeliveryAddressIsPutAsideAndBack) {
    record.hasLivraison = 1;
    // Pascal strings hold Mac Roman bytes, in which 0x99 is the o with circumflex.
    P("Entrep\x99t Nord").CopyTo(record.livraison.societe);
    P("Lille").CopyTo(record.livraison.ville);
    std::vector<std::string> texts;
    std::vector<bool> enabled;
    prompts.ExpectDialog(kTiersDialog)
        .ChooseTab(kTiersTabView, 4)
        .Click(kTiersDeliveryCheck)
        .Look([&](platform::DialogPort& panel) {
            texts.push_back(ItemText(panel, kTiersDeliveryCompany));
            enabled.push_back(IsEnabled(panel, kTiersDeliveryCompany));
        })
        .Click(kTiersDeliveryCheck)
        .Look([&](platform::DialogPort& panel) {
            texts.push_back(ItemText(panel, kTiersDeliveryTown));
            enabled.push_back(IsEnabled(panel, kTiersDeliveryCompany));
        })
        .Click(kTiersDeliveryCheck)
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(true));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Lille"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(record.hasLivraison, 0);
    EXPECT_EQ(Bytes(record.livraison.ville), "") << "a cleared box stores empty texts";
}

// Here no delivery address was ever entered, so ticking the box has nothing to bring back and
// takes the billing company and town.
TEST_F(TiersDialogTest, ADeliveryAddressSetWhileEmptyCopiesTheBillingOne) {
    P("Martin SARL").CopyTo(record.facturation.societe);
    P("Rennes").CopyTo(record.facturation.ville);
    prompts.ExpectDialog(kTiersDialog).Click(kTiersDeliveryCheck).Click(kRecordOk);
    ASSERT_TRUE(Edit(true));
    EXPECT_EQ(record.hasLivraison, 1);
    EXPECT_EQ(Bytes(record.livraison.societe), "Martin SARL");
    EXPECT_EQ(Bytes(record.livraison.ville), "Rennes");
}

// The four parts are joined before they are grouped, so groups run across their borders: 5 + 5 +
// 11 + 2 = 23 characters give five groups of four and one of three. An empty part adds nothing,
// and a full last group such as 3000 gets no trailing space.
TEST(FormatBankIdentityTest, TheDigitsAreGroupedByFour) {
    const struct {
        const char* bank;
        const char* branch;
        const char* account;
        const char* key;
        const char* shown;
    } cases[] = {
        {"30004", "00031", "00012345678", "97", "3000 4000 3100 0123 4567 897"},
        {"30004", "", "", "", "3000 4"},
        {"3000", "", "", "", "3000"},
        {"", "", "", "", ""},
        {"30004", "0003", "", "", "3000 4000 3"},
    };
    for (const auto& c : cases) {
        Str255 shown{};
        FormatBankIdentity(P(c.bank), P(c.branch), P(c.account), P(c.key), shown);
        EXPECT_EQ(Bytes(shown), c.shown) << c.bank << c.branch << c.account << c.key;
    }
}

// The same alert is answered twice. Button 2 returns to the dialog with the bank tab in front, and
// button 1 accepts the identity as typed, so the record keeps the wrong key or the hyphen. A
// forbidden character has its own message, and the grouped text shows it unchanged.
TEST_F(TiersDialogTest, AWrongBankIdentityIsAskedAboutAndCancelOpensTheBankTab) {
    const struct {
        const char* bank;
        const char* key;
        const char* message;
        const char* shown;
    } cases[] = {
        {"30004", "98", "RIB incorrect\xC2\xA0!", "3000 4000 3100 0123 4567 898"},
        {"300-4", "97", "Le n\xC2\xB0 de RIB ne doit contenir que des chiffres et des lettres entre A et Z\xC2\xA0!",
         "300- 4000 3100 0123 4567 897"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        // The former round stored its bank identity in the record, so each round starts from an
        // empty one.
        record = UserTiers();
        std::string shown;
        int tab = 0;
        // The first three parts are set directly and the key is typed last, so the look that
        // follows finds all four in the grouped text.
        prompts.ExpectDialog(kTiersDialog)
            .Look([&](platform::DialogPort& panel) {
                SetItemText(panel, kTiersBankCode, c.bank);
                SetItemText(panel, kTiersBranch, "00031");
                SetItemText(panel, kTiersAccount, "00012345678");
            })
            .Type(kTiersRibKey, c.key)
            .Look([&](platform::DialogPort& panel) { shown = ItemText(panel, kTiersRibShown); })
            .Click(kRecordOk)
            .ExpectAlert(c.message, 2)
            .Look([&](platform::DialogPort& panel) {
                // The panel counts tabs from 0 while the script's ChooseTab counts from 1; the
                // added 1 makes this tab 5.
                tab = panel.GetDialogItemAtIndex(kTiersTabView)->SelectedTabItemIndex() + 1;
            })
            .Click(kRecordOk)
            .ExpectAlert(c.message, 1);
        ASSERT_TRUE(Edit(true));
        EXPECT_EQ(tab, 5);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Bytes(record.banqueCleRIB), c.key);
        EXPECT_EQ(Bytes(record.banqueEtablissement), c.bank);
    }
}

// The company found replaces the name when it is empty or still "Nouveau client", whereas "Mon
// client" is kept. The second case shows that the company name is used even when the entry isn't
// flagged as a company. The telephone, link ID and both identifiers are taken over in every case.
TEST_F(TiersDialogTest, ASearchFillsANewClientFromACompanyAndLinksIt) {
    const struct {
        const char* name;
        bool company;
        const char* stored;
    } cases[] = {
        {"Nouveau client", true, "Dupont SA"},
        {"", false, "Dupont SA"},
        {"Mon client", true, "Mon client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        name = P(c.name);
        record = UserTiers();
        // Starts at 1 so that the script's click on the generic item has something to clear.
        record.generique = 1;
        invoicing.foundCompany = c.company;
        invoicing.calls.clear();
        std::string title;
        std::string entry;
        prompts.ExpectDialog(kTiersDialog)
            .Look([&](platform::DialogPort& panel) { entry = ItemText(panel, kTiersBookActions); })
            .Click(kTiersGeneric)
            .ChooseEntry(kTiersBookActions, 2)
            .Look([&](platform::DialogPort& panel) {
                // The title comes back as a Pascal string and is converted to UTF-8 before the
                // book's name is looked for in it.
                Str255 text{};
                panel.DialogPanel()->GetTitle(text);
                title = Utf8(text);
            })
            .Click(kRecordOk);
        ASSERT_TRUE(Edit(true));
        EXPECT_EQ(entry, "R\xC3\xA9pertoires");
        // One read and nothing else: linking a found entry doesn't write to the book.
        EXPECT_EQ(invoicing.calls, (std::vector<std::string>{"read Carnet"}));
        EXPECT_EQ(Bytes(name), c.stored);
        EXPECT_EQ(Bytes(record.telephone), "01 02 03 04 05");
        EXPECT_EQ(record.externLinkID, 130);
        EXPECT_EQ(record.generique, 0);
        EXPECT_EQ(Bytes(person), "P-1");
        EXPECT_EQ(Bytes(company), "C-1");
        EXPECT_NE(title.find(" (Carnet)"), std::string::npos) << title;
    }
}

// The record starts out linked to book 130 with both identifiers filled. The two menu choices
// leave a single "update" call in the log, and after OK the link ID is 0 and both identifiers are
// empty.
TEST_F(TiersDialogTest, TheLinkedBookIsUpdatedOrUnlinked) {
    record.externLinkID = 130;
    P("P-9").CopyTo(person);
    P("C-9").CopyTo(company);
    // Entries: 1 "Répertoires", 2 search, 3 separator, 4 change, 5 separator, 6 update, 7 unlink.
    prompts.ExpectDialog(kTiersDialog).ChooseEntry(kTiersBookActions, 4).ChooseEntry(kTiersBookActions, 7).Click(kRecordOk);
    ASSERT_TRUE(Edit(true));
    EXPECT_EQ(invoicing.calls, (std::vector<std::string>{"update Carnet"}));
    EXPECT_EQ(record.externLinkID, 0);
    EXPECT_EQ(Bytes(person), "");
    EXPECT_EQ(Bytes(company), "");
}

// The hidden actions must not cost the record its link: after an ordinary change and OK, both 130
// and P-9 are still there.
TEST_F(TiersDialogTest, FromAnAccountTheresNoAddressBookAndTheLinkStays) {
    record.externLinkID = 130;
    P("P-9").CopyTo(person);
    // Starts true, so the check below fails if the look never ran.
    bool shown = true;
    prompts.ExpectDialog(kTiersDialog)
        .Look([&](platform::DialogPort& panel) { shown = IsShown(panel, kTiersBookActions); })
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kTiersBillingName, "Durand"); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(false));
    EXPECT_FALSE(shown);
    EXPECT_EQ(record.externLinkID, 130);
    EXPECT_EQ(Bytes(person), "P-9");
    EXPECT_EQ(Bytes(record.facturation.nom), "Durand");
}

// The script changes texts and the kind and runs a search that finds an entry, so Escape also has
// to drop the company and the identifiers that search brought in.
TEST_F(TiersDialogTest, CancelLeavesEverythingAsItWas) {
    const UserTiers before = record;
    prompts.ExpectDialog(kTiersDialog)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kTiersBillingCompany, "Autre");
            SetItemText(panel, 4, "Autre nom");
        })
        .ChooseEntry(kTiersKind, 2)
        .ChooseEntry(kTiersBookActions, 2)
        .PressEscape();
    EXPECT_FALSE(Edit(true));
    // Compares the whole record byte by byte, so a change in a field no other check names is
    // caught too.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(Bytes(name), "Martin");
    EXPECT_EQ(Bytes(person), "");
}

}  // namespace
