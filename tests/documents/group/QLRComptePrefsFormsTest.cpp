// An account's preferences: the account page (type, currency, password, RIB), the bank page, the
// list, on-line statement and schedule pages, the tabbed dialog that remembers its page and saves
// only what changed, the window form and the single page.

#include "documents/group/prefs/QLRComptePrefsBanqueForms.h"
#include "documents/group/prefs/QLRComptePrefsCompteForm.h"
#include "documents/group/prefs/QLRComptePrefsPages.h"
#include "documents/group/prefs/QLRComptePrefsTabs.h"

#include "documents/account/QLRCompteAssistants.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPClipboard.h"
#include "model/context/QLRCompteModuleLink.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_prefs_forms;
using testing_pstring::P;

// Tab numbers, counted from 1, as SelectTab, GetSelectedTabID and GetSubForm take them. They
// differ from the page codes that the account stores and the services pass: the list page is tab 3
// but code 13.
constexpr std::int16_t kComptePage = 1;
constexpr std::int16_t kBanquePage = 2;
constexpr std::int16_t kListePage = 3;
constexpr std::int16_t kInternetPage = 4;
constexpr std::int16_t kEcheancierPage = 5;

// The account's messages, by number.
class CompteMessages : public CPListener {
public:
    explicit CompteMessages(CPBroadcaster& compte) { compte.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        // Messages of other kinds are dropped. The rest are kept in order of arrival with repeats,
        // so an empty vector means that the account announced nothing of this kind since the
        // listener was attached.
        if (kind == qlr_compte_message::kKind)
            numbers.push_back(number);
    }
    bool Has(std::int32_t number) const { return std::find(numbers.begin(), numbers.end(), number) != numbers.end(); }
    std::vector<std::int32_t> numbers;
};

// An open operation list as the account sees it.
class OpenList : public QLRCompteModuleLink {
public:
    CPModelObject* GetModelObject() override { return nullptr; }
    // Hands out a copy and returns true, so the dialog can show the settings of this list instead
    // of those of the account.
    bool GetListPrefs(QLRCompteListPrefs& out) override {
        out = prefs;
        return true;
    }
    void SetListPrefs(const QLRCompteListPrefs& in) override {
        prefs = in;
        // Counting the calls lets a test tell one hand-over from none or several, which the stored
        // settings alone would not show.
        ++set;
    }
    QLRCompteListPrefs prefs;
    int set = 0;
};

// Returns the clipboard's text, or "(nothing)" when it holds none, so that an absent text cannot
// be mistaken for an empty one.
std::string ClipboardText() {
    Handle handle = nullptr;
    if (!PasteTextFromClipboard(FourCC("TEXT"), handle))
        return "(nothing)";
    // The length comes from the handle, so the text needs no terminator. The copy has to be made
    // before the handle is disposed of.
    std::string text(reinterpret_cast<const char*>(HandleData(handle)), GetHandleSize(handle));
    DisposeHandle(handle);
    return text;
}

// Fixture with a fresh group and its account 1. A test opens the dialog, works on its items by
// their numbers, then ends it with Press. At most one dialog is tracked at a time, through the
// dialog pointer.
class ComptePrefsFormsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // The account is opened from the group, so group must be initialised first. Members are
    // initialised in the order of their declaration, which means group has to stay declared above
    // compte.
    ComptePrefsFormsTest() : group(NewGroup()), compte(group.OpenCompte(1, false)) { platform::EnsureApplication(); }
    ~ComptePrefsFormsTest() override {
        // A test that stops early on a failed ASSERT leaves its modal dialog open. Command 801
        // cancels it here, so that it does not stay in the way of the next test.
        if (dialog != nullptr && CPWindow::GetCurrentModalWindow() != nullptr)
            dialog->ProcessCommand(801);
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
        // The list put in this slot is a local of the test body and no longer exists when the
        // fixture is destroyed, so the account must not keep a pointer to it.
        if (compte != nullptr)
            compte->SetModuleSlot(QLRCompte::ModuleSlot::kList, nullptr);
    }

    QLRComptePrefsTabFormDialog* Open() {
        dialog = OpenComptePrefsTabDialog(compte);
        return dialog;
    }
    // The dialog as the account's services open it (modal, so found through its window).
    QLRComptePrefsTabFormDialog* OpenThroughServices(std::int16_t tab, std::int16_t field) {
        QLRCompteAssistantServices services;
        services.OpenComptePrefsDialog(compte, tab, field);
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        // The modal window's owner is the dialog. The result is null when no window opened or when
        // it belongs to something else, which is why callers assert on it before using Form or
        // Page.
        dialog = window != nullptr ? dynamic_cast<QLRComptePrefsTabFormDialog*>(window->GetOwner()) : nullptr;
        return dialog;
    }
    // Needs an open dialog: after Press the pointer is null until the next Open or
    // OpenThroughServices.
    QLRComptePrefsTabForDialogFormView* Form() { return dialog->GetTypedForm(); }
    CPFormView* Page(std::int16_t page) { return Form()->GetSubForm(page)->GetFormView(); }
    // For the commands that close the dialog: 800 saves and 801 cancels. The pointer is dropped
    // afterwards, so neither a later step nor the destructor uses a closed dialog. Command 804,
    // the defaults, leaves the dialog open, so tests send it through ProcessCommand directly.
    void Press(std::int32_t command) {
        EXPECT_TRUE(dialog->ProcessCommand(command));
        dialog = nullptr;
    }
    // Reads the password stored in the account, not the one pending in the dialog, so a test can
    // compare the two before and after saving.
    std::string Password() {
        Str255 password = {0};
        compte->GetPassword(password);
        return Bytes(password);
    }

    QLRUserPreferences& group;
    QLRCompte* compte;
    QLRComptePrefsTabFormDialog* dialog = nullptr;
};

// ---- The account page ---------------------------------------------------------------------------

TEST_F(ComptePrefsFormsTest, TheTypesOfTheMenuAndTheirStoredValues) {
    // Each row goes from the stored type to the menu item shown, then to the type saved from that
    // item. Stored 8 shows item 1 and is saved as 1, while stored 4 shows item 6 and comes back as
    // 4. No row leads to item 5, so item numbers and types cannot be used for one another.
    struct Case {
        std::uint8_t stored;
        std::int32_t item;
        std::uint8_t saved;
    };
    // Unknown types show "Chèque" and are saved as a cheque account.
    const Case cases[] = {{0, 1, 1}, {8, 1, 1}, {1, 1, 1}, {5, 2, 5}, {2, 3, 2}, {6, 4, 6}, {4, 6, 4}, {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(QLRComptePrefsCompteFormView::ItemOfType(c.stored), c.item) << int(c.stored);
        EXPECT_EQ(QLRComptePrefsCompteFormView::TypeOfItem(c.item), c.saved) << int(c.stored);
    }
    // Item numbers outside the menu's types, here 0 and 9, also fall back to type 1.
    EXPECT_EQ(QLRComptePrefsCompteFormView::TypeOfItem(0), 1);
    EXPECT_EQ(QLRComptePrefsCompteFormView::TypeOfItem(9), 1);

    // The same fallback through the whole dialog: an account stored with type 8 shows item 1, and
    // saving the page writes 1 over the 8.
    compte->SetType(8);
    Open();
    auto* type = PrefsItem<CPFormViewPopUpButton>(Page(kComptePage), 102);
    EXPECT_EQ(type->GetValue(), 1);
    Str255 text;
    EXPECT_EQ(Bytes(type->GetSelectedText(text)), "Ch\x8Fque");
    EXPECT_EQ(PrefsItem<CPControl>(Page(kComptePage), 105)->GetValue(), 1) << "no currency: the main one";
    // Ticking this box is the change that lets OK save the page. It also comes back as HasTitres
    // below.
    Check(PrefsItem<CPFormViewCheckBox>(Page(kComptePage), 103), true);
    Press(800);
    EXPECT_EQ(compte->GetType(), 1);
    EXPECT_TRUE(compte->HasTitres());
    // The main currency shown for an account without one is really stored on saving, as the code
    // of the group's first currency.
    EXPECT_EQ(compte->GetDevise(), group.GetDeviseCode(1));
}

TEST_F(ComptePrefsFormsTest, ThePasswordDialogueChangesOnlyThePendingPassword) {
    // Prompts and alerts are compared as UTF-8, whereas text read from Pascal strings in this file
    // is in Mac Roman bytes: "è" is \xC3\xA8 here but \x8F in the menu's title.
    const std::string kNew = "Veuillez entrer le nouveau mot de passe\xC2\xA0:";
    const std::string kConfirm = "Veuillez confirmer le mot de passe\xC2\xA0:";
    const std::string kCurrent = "Veuillez entrer le mot de passe actuel\xC2\xA0:";
    // The literal is cut before the "f" because a hexadecimal escape takes every hex digit that
    // follows it: \xA9f would be read as one longer escape.
    const std::string kProtected = "Apr\xC3\xA8s enregistrement des pr\xC3\xA9" "f\xC3\xA9rences, le compte sera "
                                   "prot\xC3\xA9g\xC3\xA9 par mot de passe. Il vous sera demand\xC3\xA9 \xC3\xA0 "
                                   "chaque ouverture.";
    const std::string kUnprotected = "Apr\xC3\xA8s enregistrement des pr\xC3\xA9" "f\xC3\xA9rences, votre compte ne "
                                     "sera pas ou plus prot\xC3\xA9g\xC3\xA9 par mot de passe.";
    const std::string kDifferent =
        "Les mots de passe sont diff\xC3\xA9rents. Le nouveau mot de passe ne sera pas pris en compte.";
    struct Case {
        const char* what;
        const char* stored;
        bool boxOn;  // the click turns the box to this
        // The prompts in the order they must appear, each with its answer. No value means that the
        // prompt was cancelled, which differs from an empty entry confirmed with OK.
        std::vector<std::pair<std::string, std::optional<std::string>>> answers;
        std::vector<std::string> alerts;
        bool boxAfter;
        const char* saved;
    };
    // Turning the box on asks for a new password twice; turning it off asks for the current one.
    // Both comparisons ignore case: "abc" then "ABC" is accepted and saved as first typed, "abc".
    // Two empty entries agree but mean no protection, so the box goes off again. Cancelling the
    // current password gives the same alert as a wrong one.
    const Case cases[] = {
        {"first prompt cancelled", "", true, {{kNew, std::nullopt}}, {}, false, ""},
        {"the second entry in capitals", "", true, {{kNew, "abc"}, {kConfirm, "ABC"}}, {kProtected}, true, "abc"},
        {"two empty entries", "", true, {{kNew, ""}, {kConfirm, ""}}, {kUnprotected}, false, ""},
        {"different entries", "", true, {{kNew, "abc"}, {kConfirm, "abd"}}, {kDifferent}, false, ""},
        {"the current one in another case", "Secret", false, {{kCurrent, "SECRET"}}, {kUnprotected}, false, ""},
        {"a wrong current one", "Secret", false, {{kCurrent, "Autre"}}, {"Mot de passe incorrect !"}, true,
         "Secret"},
        {"the current one cancelled", "Secret", false, {{kCurrent, std::nullopt}}, {"Mot de passe incorrect !"},
         true, "Secret"},
    };
    for (const Case& c : cases) {
        // The flag follows the text, so the rows with an empty stored password start from an
        // unprotected account.
        compte->SetPassword(c.stored[0] != 0, P(c.stored));
        Open();
        CPFormView* page = Page(kComptePage);
        auto* box = PrefsItem<CPFormViewCheckBox>(page, 114);
        // The answers must be queued before the click, because the box asks its questions while
        // the click is being handled.
        for (const auto& [prompt, answer] : c.answers)
            prompts.ExpectPassword(prompt, answer);
        for (const std::string& alert : c.alerts)
            prompts.ExpectAlert(alert);
        Check(box, c.boxOn);
        // The box shows the outcome and not the click: with the first prompt cancelled it was
        // turned on but ends off. Button 115 is enabled exactly when the box ends on.
        EXPECT_EQ(box->GetValue() != 0, c.boxAfter) << c.what;
        EXPECT_EQ(PrefsItem<CPFormViewButton>(page, 115)->IsEnabled(), c.boxAfter) << c.what;
        EXPECT_EQ(Password(), c.stored) << c.what << ": nothing before saving";
        // Something else changed, so that OK saves the page whatever the box shows.
        Check(PrefsItem<CPFormViewCheckBox>(page, 116), PrefsItem<CPControl>(page, 116)->GetValue() == 0);
        Press(800);
        // Only now does the pending password reach the account. After a refused or cancelled
        // dialogue the old value has to come back unchanged, as "Secret" does in the last two
        // rows.
        EXPECT_EQ(Password(), c.saved) << c.what;
    }
}

TEST_F(ComptePrefsFormsTest, DefaultsThenSavingRemovesThePassword) {
    compte->SetPassword(true, P("Secret"));
    Open();
    // Defaults turn the protection off with no answer queued, whereas unticking the box by hand
    // asks for the current password.
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(PrefsItem<CPControl>(Page(kComptePage), 114)->GetValue(), 0);
    EXPECT_FALSE(PrefsItem<CPFormViewButton>(Page(kComptePage), 115)->IsEnabled());
    Press(800);
    EXPECT_EQ(Password(), "");
}

TEST_F(ComptePrefsFormsTest, TheRibStatusAndTheGroupedIdentityFollowTheTyping) {
    Open();
    CPFormView* page = Page(kComptePage);
    auto* status = PrefsItem<CPFormViewStaticText>(page, 159);
    auto* identity = PrefsItem<CPFormViewStaticText>(page, 162);
    EXPECT_EQ(TitleOf(status), "");
    // A single filled part is enough to have the RIB judged, and emptying it again removes the
    // verdict, so an account without a RIB shows no error.
    TypeInto(PrefsItem<CPFormViewTextField>(page, 158), "1");
    EXPECT_EQ(TitleOf(status), "RIB incorrect !");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 158), "");
    EXPECT_EQ(TitleOf(status), "");

    TypeInto(PrefsItem<CPFormViewTextField>(page, 152), "12345");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 154), "67890");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 156), "KLMNOPQRSTU");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 158), "12");
    // The parts are joined and then cut into fours, whatever part a character comes from: 5 + 5 +
    // 11 + 2 = 23 characters give five groups of four and a last one of three, "U12".
    EXPECT_EQ(TitleOf(identity), "1234 5678 90KL MNOP QRST U12");

    // The key 12 typed above stays and is right for these numbers: 89 × 30004 + 15 × 817 + 3 ×
    // 12345678 = 39719645, which leaves 85 modulo 97, and 97 - 85 = 12.
    TypeInto(PrefsItem<CPFormViewTextField>(page, 152), "30004");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 154), "00817");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 156), "00012345678");
    EXPECT_EQ(TitleOf(status), "RIB correct !");
    GrabWindow(dialog->GetWindow(), "compte-prefs-dialog-rib");
    Press(801);

    struct Case {
        const char* bank;
        const char* branch;
        const char* account;
        const char* key;
        const char* grouped;
    };
    // Empty or short parts are neither padded nor given a place: "12345" and "67" join as 1234567
    // and give "1234 567". No space is left at the end when the last group is full, as "1234"
    // shows.
    const Case cases[] = {
        {"", "", "", "", ""},
        {"1234", "", "", "", "1234"},
        {"12345", "", "", "", "1234 5"},
        {"12345", "67", "", "", "1234 567"},
        {"12345", "67890", "KLMNOPQRSTU", "12", "1234 5678 90KL MNOP QRST U12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(QLRComptePrefsCompteFormView::GroupedIdentity(P(c.bank), P(c.branch), P(c.account),
                                                                      P(c.key))),
                  c.grouped);
}

TEST_F(ComptePrefsFormsTest, CopierRibPutsThreeLinesEvenEmpty) {
    Open();
    PrefsItem<CPFormViewButton>(Page(kComptePage), 165)->Clicked();
    // The separators stay when the fields are empty: three spaces between the four parts of the
    // RIB and one between the IBAN's prefix and the grouped identity, each added to the space
    // after the colon.
    EXPECT_EQ(ClipboardText(), "RIB :    \rIBAN :  \rBIC : ");
    CPFormView* page = Page(kComptePage);
    TypeInto(PrefsItem<CPFormViewTextField>(page, 152), "30004");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 154), "00817");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 156), "00012345678");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 158), "12");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 161), "FR76");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 164), "BNPAFRPPXXX");
    PrefsItem<CPFormViewButton>(page, 165)->Clicked();
    // The RIB line keeps its four parts apart, while the IBAN line uses the same 23 characters in
    // groups of four after the prefix typed in field 161.
    EXPECT_EQ(ClipboardText(), "RIB : 30004 00817 00012345678 12\rIBAN : FR76 3000 4008 1700 0123 4567 812\r"
                               "BIC : BNPAFRPPXXX");
    Press(801);
}

// ---- The bank page ------------------------------------------------------------------------------

TEST_F(ComptePrefsFormsTest, TheBankPageKeepsTheRibTypedOnTheAccountPage) {
    QLRCompteBanqueInfos banque;
    CopyPString(banque.banque, P("Banque du Centre"), 50);
    CopyPString(banque.contacts[0].Name, P("Mme Martin"), 30);
    compte->SetBanqueInfos(banque);
    Open();
    // Both pages save into the same bank record. Each must write only its own fields, or the page
    // saved last would put back the values read at opening and lose what was typed on the other.
    TypeInto(PrefsItem<CPFormViewTextField>(Page(kComptePage), 152), "30004");
    // Longer than the address can hold: of the 120 characters, 70 are found in the account after
    // saving.
    const std::string longAddress(120, 'a');
    TypeInto(PrefsItem<CPFormViewTextField>(Page(kBanquePage), 304), longAddress);
    Press(800);
    compte->GetBanqueInfos(banque);
    EXPECT_EQ(Bytes(banque.etablissement), "30004") << "the account page's RIB stays";
    EXPECT_EQ(Bytes(banque.adresse), std::string(70, 'a'));
    EXPECT_EQ(Bytes(banque.banque), "Banque du Centre");
    EXPECT_EQ(Bytes(banque.contacts[0].Name), "Mme Martin");
    EXPECT_EQ(Bytes(banque.contacts[1].Name), "") << "an empty contact stays empty";
}

TEST_F(ComptePrefsFormsTest, CopierGivesTheBanksAddressAndDefaultsEmptyEverything) {
    QLRCompteBanqueInfos banque;
    CopyPString(banque.contacts[2].Phone, P("0102030405"), 20);
    compte->SetBanqueInfos(banque);
    Open();
    CPFormView* page = Page(kBanquePage);
    TypeInto(PrefsItem<CPFormViewTextField>(page, 308), "Lyon");
    PrefsItem<CPFormViewButton>(page, 309)->Clicked();
    // Only field 308 is filled, yet the line ends and the space in front of it remain, so the
    // copied address keeps its layout whatever is empty.
    EXPECT_EQ(ClipboardText(), "\r\r Lyon\r");
    auto* contacts = dynamic_cast<QLRComptePrefsBanqueFormView*>(page)->GetContactsTab();
    ASSERT_NE(contacts, nullptr);
    // The contacts have a tab view of their own inside the bank page. Its tabs count from 1 and
    // the record's array from 0, so tab 3 shows contacts[2].
    contacts->SelectTab(3);
    auto* third = dynamic_cast<CPFormViewSubForm*>(FindItem(*contacts, 3));
    ASSERT_NE(third, nullptr);
    auto* phone = PrefsItem<CPFormViewTextField>(third->GetFormView(), 206);
    EXPECT_EQ(TextOf(phone), "0102030405");
    // Defaults have to go through the page to the forms nested in its contacts tab, which the
    // phone number emptied below proves. The cancel that follows leaves the stored number alone.
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(page, 308)), "");
    EXPECT_EQ(TextOf(phone), "") << "the contacts too";
    Press(801);
    compte->GetBanqueInfos(banque);
    EXPECT_EQ(Bytes(banque.contacts[2].Phone), "0102030405") << "nothing saved";
}

// ---- The list page ------------------------------------------------------------------------------

TEST_F(ComptePrefsFormsTest, TheMonthPopUpCountsTheRelativeMonthsFirst) {
    Open();
    auto* mois = PrefsItem<QLRComptePrefsListeMonthPopUpButton>(Page(kListePage), 508);
    Str255 text;
    struct Case {
        std::int32_t value;
        std::int32_t item;
        std::int32_t read;
        const char* title;
    };
    // The three relative months take items 1 to 3 and the calendar months follow, so month m is
    // item m + 3: March, 3, is item 6. A stored 0 is shown as the current month and reads back as
    // -2, so it does not survive a round trip.
    const Case cases[] = {{-3, 1, -3, "Mois pr\x8E" "c\x8E" "dent"}, {-2, 2, -2, "Mois courant"},
                          {0, 2, -2, "Mois courant"},                 {-1, 3, -1, "Mois suivant"},
                          {1, 4, 1, "Janvier"},                       {3, 6, 3, "Mars"},
                          {12, 15, 12, "D\x8E" "cembre"}};
    for (const Case& c : cases) {
        mois->SetValue(c.value);
        // The qualified call goes round the button's own GetValue, which returns the month's
        // stored value, and gives the number of the selected menu item.
        EXPECT_EQ(mois->CPFormViewPopUpButton::CPPopUpButton::GetValue(), c.item) << c.value;
        EXPECT_EQ(mois->GetValue(), c.read) << c.value;
        EXPECT_EQ(Bytes(mois->GetItemText(static_cast<std::int16_t>(c.item), text)), c.title) << c.value;
    }
    Press(801);
}

TEST_F(ComptePrefsFormsTest, TheListPageSavesTheDefaultValuesAndTheOpenListGetsItsSettings) {
    QLRCompteDefaultValues values;
    values.mois = 0;
    compte->SetDefaultValues(values);
    OpenList list;
    // Quick entry is turned off in the list alone, so a 0 in item 517 shows that the page was
    // filled from the open list.
    list.prefs.saisieRapide = 0;
    compte->SetModuleSlot(QLRCompte::ModuleSlot::kList, &list);
    // Attached after the account has been set up, so only what the dialog does is recorded.
    CompteMessages messages(*compte);
    Open();
    CPFormView* page = Page(kListePage);
    Str255 text;
    auto* mois = PrefsItem<QLRComptePrefsListeMonthPopUpButton>(page, 508);
    EXPECT_EQ(mois->GetValue(), -2);
    EXPECT_EQ(Bytes(mois->GetItemText(
                  static_cast<std::int16_t>(mois->CPFormViewPopUpButton::CPPopUpButton::GetValue()), text)),
              "Mois courant");
    EXPECT_EQ(PrefsItem<CPControl>(page, 517)->GetValue(), 0) << "the open list's settings";
    Check(PrefsItem<CPFormViewCheckBox>(page, 521), true);
    Press(800);
    compte->GetDefaultValues(values);
    // Saving the list page turns the 0 set at the start into -2, although the month was never
    // touched. The cast compares the field as a signed 16-bit number, as the relative months are
    // negative.
    EXPECT_EQ(static_cast<std::int16_t>(values.mois), -2);
    // Exactly one hand-over: the open list receives the settings once, with the box ticked above
    // as rupture1.
    EXPECT_EQ(list.set, 1);
    EXPECT_EQ(list.prefs.rupture1, 1);
    EXPECT_FALSE(messages.Has(qlr_compte_message::kListPrefsSet)) << "the list hands them on itself";
    for (std::int32_t number : {qlr_compte_message::kTypeSet, qlr_compte_message::kTitresSet,
                                qlr_compte_message::kDeviseSet, qlr_compte_message::kBanqueInfosSet,
                                qlr_compte_message::kReportsChanged})
        EXPECT_FALSE(messages.Has(number)) << "the account page was not saved: " << number;

    // Without a list the account takes them; "Mars" is 3 and "Mois suivant" -1.
    compte->SetModuleSlot(QLRCompte::ModuleSlot::kList, nullptr);
    // Menu item, then the month expected in the account: item 6 is March, 6 - 3 = 3, and item 3 is
    // the next month, -1.
    for (const auto& [item, stored] : std::vector<std::pair<std::int32_t, std::int16_t>>{{6, 3}, {3, -1}}) {
        Open();
        auto* mois = PrefsItem<QLRComptePrefsListeMonthPopUpButton>(Page(kListePage), 508);
        // The base class's SetValue takes a menu item, while the button's own takes a month. With
        // the latter, 6 would choose June instead of March.
        mois->CPFormViewPopUpButton::SetValue(item);
        mois->Clicked();
        // In the second pass rupture2 is already 1 from the first, so the month is the setting
        // that differs there.
        Check(PrefsItem<CPFormViewCheckBox>(Page(kListePage), 522), true);
        Press(800);
        compte->GetDefaultValues(values);
        EXPECT_EQ(static_cast<std::int16_t>(values.mois), stored);
        QLRCompteListPrefs prefs;
        compte->GetListPrefs(prefs);
        EXPECT_EQ(prefs.rupture2, 1);
    }
}

TEST_F(ComptePrefsFormsTest, TheListDefaultsTurnQuickEntryOnAndTheDateControlOff) {
    // Four settings, each opposite to its default or able to show that it is kept, because the
    // defaults do not treat the boxes alike.
    QLRCompteListPrefs prefs;
    prefs.saisieRapide = 0;
    prefs.dateParDefautPassee = 1;
    prefs.controleDatePointage = 1;
    prefs.printTotaux = 1;
    compte->SetListPrefs(prefs);
    Open();
    CPFormView* page = Page(kListePage);
    // Unticking the box makes its shown value differ from the one read when the page was built.
    // Defaults then bring back the 1 that was read, while box 520 simply keeps what it shows.
    Check(PrefsItem<CPFormViewCheckBox>(page, 518), false);
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(PrefsItem<CPControl>(page, 517)->GetValue(), 1);
    EXPECT_EQ(PrefsItem<CPControl>(page, 518)->GetValue(), 1) << "as read when the page was built";
    EXPECT_EQ(PrefsItem<CPControl>(page, 519)->GetValue(), 0);
    EXPECT_EQ(PrefsItem<CPControl>(page, 520)->GetValue(), 1) << "as shown";
    Str255 text;
    EXPECT_EQ(Bytes(PrefsItem<CPFormViewPopUpButton>(page, 502)->GetSelectedText(text)), "D\x8Epense");
    EXPECT_EQ(Bytes(PrefsItem<CPFormViewPopUpButton>(page, 506)->GetSelectedText(text)), "Engag\x8E");
    Press(801);
}

// ---- The on-line statement and schedule pages ---------------------------------------------------

TEST_F(ComptePrefsFormsTest, InternetDefaultsKeepTheSiteAndLoginShownAndTheFlagsAlwaysGoAsOne) {
    QLRComptePointagePrefs pointage;
    CopyPString(pointage.url, P("https://banque.example"), 255);
    CopyPString(pointage.login, P("martin"), 255);
    CopyPString(pointage.script, P("script"), 255);
    CopyPString(pointage.password, P("cache"), 255);
    compte->SetInternetPrefs(pointage);
    QLRCompteInternetPrefs internet;
    // All four flags start at 0, so each 1 found at the end must come from the defaults or the
    // save.
    internet.showPrevu = 0;
    internet.defaultActionPointer = 0;
    internet.deleteAfterDater = 0;
    internet.askImportSolde = 0;
    compte->SetInternetStatementPrefs(internet);
    Open();
    CPFormView* page = Page(kInternetPage);
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(page, 602)), "https://banque.example");
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(PrefsItem<CPControl>(page, 609)->GetValue(), 1);
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(page, 604)), "martin");
    Press(800);
    compte->GetInternetPrefs(pointage);
    EXPECT_EQ(Bytes(pointage.url), "https://banque.example");
    EXPECT_EQ(Bytes(pointage.login), "martin");
    // The site and the login survive the defaults and the save, but the stored script and password
    // do not: both are empty afterwards.
    EXPECT_EQ(Bytes(pointage.script), "");
    EXPECT_EQ(Bytes(pointage.password), "");
    compte->GetInternetStatementPrefs(internet);
    EXPECT_EQ(internet.showPrevu, 1);
    EXPECT_EQ(internet.defaultActionPointer, 1);
    EXPECT_EQ(internet.deleteAfterDater, 1);
    EXPECT_EQ(internet.askImportSolde, 1);
}

TEST_F(ComptePrefsFormsTest, TheScheduleDefaultsAndANegativeReminderKeepsOKDisabled) {
    QLRCompteEcheancierPrefs prefs;
    prefs.seuilOpNegatif = 5.0;
    prefs.hasSeuilSoldePositif = 0;
    compte->SetEcheancierPrefs(prefs);
    Open();
    CPFormView* page = Page(kEcheancierPage);
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(page, 703)), "5,00");
    EXPECT_TRUE(dialog->ProcessCommand(804));
    // Items 703 and 705 are the limits for operations, 708 and 710 those for the balance. Amounts
    // are compared as shown, with a decimal comma and two decimals.
    const std::pair<std::int32_t, const char*> shown[] = {{703, "20,00"}, {705, "20,00"}, {708, "0,00"}, {710, "1500,00"}};
    for (const auto& [id, text] : shown)
        EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(page, id)), text) << id;
    EXPECT_EQ(PrefsItem<CPControl>(page, 709)->GetValue(), 1);
    // A negative limit for an operation disables OK as soon as it is typed, so it cannot be saved.
    TypeInto(PrefsItem<CPFormViewTextField>(page, 705), "-3,00");
    EXPECT_FALSE(CommandEnabled(*dialog, 800));
    // The balance limit is made negative before field 705 is put right. OK coming back on then
    // shows that 705 alone was holding it off.
    TypeInto(PrefsItem<CPFormViewTextField>(page, 708), "-3,00");
    TypeInto(PrefsItem<CPFormViewTextField>(page, 705), "3,00");
    EXPECT_TRUE(CommandEnabled(*dialog, 800)) << "a balance alert may be negative";
    Press(800);
    compte->GetEcheancierPrefs(prefs);
    EXPECT_EQ(prefs.seuilOpPositif, 3.0);
    EXPECT_EQ(prefs.seuilSoldeNegatif, -3.0);
    // The flag was stored as 0 before opening. The defaults ticked box 709, and saving carries
    // that into the account.
    EXPECT_EQ(prefs.hasSeuilSoldePositif, 1);
}

// ---- The tabs and the dialog --------------------------------------------------------------------

TEST_F(ComptePrefsFormsTest, TheDialogRemembersThePageOfOKOnly) {
    Open();
    EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), kComptePage) << "first opening";
    Str255 title;
    dialog->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Pr\x8E" "f\x8E" "rences de Courant");
    EXPECT_FALSE(CommandEnabled(*dialog, 800));
    Form()->GetTab()->SelectTab(kListePage);
    // OK is disabled until something changes, so visiting the list page is not enough: a setting
    // has to change before OK can record the page.
    Check(PrefsItem<CPFormViewCheckBox>(Page(kListePage), 520), true);
    Press(800);
    EXPECT_EQ(compte->GetPrefsTab(), 13);
    Open();
    EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), kListePage);
    Form()->GetTab()->SelectTab(kEcheancierPage);
    Press(801);
    // The schedule page, code 18, was showing when the dialog was cancelled, yet the account still
    // holds 13 from the last OK.
    EXPECT_EQ(compte->GetPrefsTab(), 13);

    struct Case {
        std::int16_t code;
        std::int32_t page;
    };
    // Stored code, then the tab it opens. The codes 0 and 7 belong to no page and fall back to tab
    // 1.
    const Case cases[] = {{2, 1}, {3, 2}, {13, 3}, {14, 4}, {18, 5}, {0, 1}, {7, 1}};
    for (const Case& c : cases) {
        compte->SetPrefsTab(c.code);
        Open();
        EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), c.page) << c.code;
        // Tab 1 reports its own code, 2, so the two unknown codes cannot be read back and are left
        // out of this check.
        if (c.code != 0 && c.code != 7) {
            EXPECT_EQ(Form()->GetPageCode(), c.code);
        }
        Press(801);
    }
}

TEST_F(ComptePrefsFormsTest, DefaultsResetHiddenPagesAndCancelLeavesTheAccount) {
    QLRCompteEcheancierPrefs prefs;
    prefs.seuilOpPositif = 7.0;
    compte->SetEcheancierPrefs(prefs);
    // Attached after the preferences are set, so the message check below covers only the defaults
    // and the cancel.
    CompteMessages messages(*compte);
    Open();
    EXPECT_TRUE(dialog->ProcessCommand(804));
    // The schedule page was never selected, yet it shows the default 20,00 in place of the stored
    // 7: defaults reach all the pages and not only the visible one.
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(Page(kEcheancierPage), 705)), "20,00") << "a hidden page";
    Press(801);
    EXPECT_TRUE(messages.numbers.empty());
    compte->GetEcheancierPrefs(prefs);
    EXPECT_EQ(prefs.seuilOpPositif, 7.0);
}

TEST_F(ComptePrefsFormsTest, TheServicesOpenTheDialogOnTheTabAsked) {
    // The services take a page code, 14 here, and a field number, where 0 names no field.
    ASSERT_NE(OpenThroughServices(14, 0), nullptr);
    EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), kInternetPage);
    for (std::int16_t page = 1; page <= QLRComptePrefsTabFormView::kPageCount; ++page) {
        Form()->GetTab()->SelectTab(page);
        GrabWindow(dialog->GetWindow(), "compte-prefs-dialog-" + std::to_string(page));
    }
    Press(801);
}

// The setup assistant's "Saisir..." names the initial balances: the dialog opens on their page with
// "Pointé" the first field to type in, whatever page was remembered, and leaves the remembered page
// alone.
TEST_F(ComptePrefsFormsTest, AFieldNamedOpensThePageThatHoldsIt) {
    // The field wins over the tab: code 14 asks for the on-line statement page, but field 3 is on
    // the account page, so the dialog opens on code 2 with item 108 as its first field for typing.
    ASSERT_NE(OpenThroughServices(14, 3), nullptr);
    EXPECT_EQ(Form()->GetPageCode(), 2);
    CPFormViewItem* first = Page(1)->GetFirstKeyItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemID(), 108);
    Press(801);
    // The account holds the 14 passed as the tab, not the 2 of the page shown, and cancelling does
    // not alter it.
    EXPECT_EQ(compte->GetPrefsTab(), 14);

    // A field nobody names keeps the page asked for.
    ASSERT_NE(OpenThroughServices(13, 99), nullptr);
    EXPECT_EQ(Form()->GetPageCode(), 13);
    Press(801);
}

TEST_F(ComptePrefsFormsTest, TheWindowFormMovesItsButtonsUnderATallerPage) {
    // The host is declared before the form and so outlives it. The form is also taken out of its
    // parent by hand at the end, before its pointer destroys it.
    testing_views::PaneHost host(900, 760);
    auto form = std::make_unique<QLRComptePrefsTabForWindowFormView>(compte, nullptr, &host, 1, 0, 0, -1, -1, 14,
                                                                    nullptr);
    form->Open();
    CPFormViewTab* tab = form->GetTab();
    auto buttonsTop = [&] { return form->GetSaveButton()->CPFormViewItem::GetTop(); };
    tab->SelectTab(kInternetPage);
    const int shortTop = buttonsTop();
    const int shortPage = form->GetSubForm(kInternetPage)->GetHeight();
    tab->SelectTab(kListePage);
    // The buttons move by exactly the difference between the two pages' heights, so their distance
    // from the bottom of the page stays the same.
    EXPECT_EQ(buttonsTop() - shortTop, form->GetSubForm(kListePage)->GetHeight() - shortPage);
    EXPECT_EQ(form->GetDefaultsButton()->CPFormViewItem::GetTop(), buttonsTop());
    EXPECT_EQ(form->GetPageCode(), 13);
    // SelectPage takes a page code and not a tab number: 18 is the schedule page, which is tab 5.
    form->SelectPage(18);
    EXPECT_EQ(form->GetPageCode(), 18);
    // As kComptePage is 1, this passes 2, the account page's code, so that the picture shows that
    // page.
    form->SelectPage(kComptePage == 1 ? 2 : 0);
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "compte-prefs-window").empty());
    form->RemoveFromParent();
}

TEST_F(ComptePrefsFormsTest, TheSinglePageAndTheIdentityPageAreShown) {
    testing_views::PaneHost host(900, 2700);
    auto flat = std::make_unique<QLRComptePrefsFlatFormView>(compte, nullptr, &host, 1, 0, 0, -1, -1, 12, nullptr);
    flat->Open();
    std::int16_t bottom = 0;
    for (std::int32_t id = 1; id <= 5; ++id) {
        auto* box = PrefsItem<CPFormViewBox>(flat.get(), id);
        // Each box must start at or below the end of the one before. This catches boxes that
        // overlap or come in another order on the single page.
        EXPECT_GE(box->CPFormViewItem::GetTop(), bottom) << "box " << id;
        bottom = box->CPFormViewItem::GetBottom();
    }
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "compte-prefs-flat").empty());
    flat->RemoveFromParent();
    flat.reset();

    testing_views::PaneHost identityHost(800, 400);
    QLRUserAddress address;
    CopyPString(address.town, P("Nantes"), 31);
    group.SetUserAddress(address);
    auto identity = std::make_unique<QLRComptePrefsIdentityFormView>(compte, nullptr, &identityHost, 1, 0, 0, -1, -1,
                                                                     12, nullptr);
    identity->Open();
    // Button 421 copies the group's user address into the fields only. The account's town is still
    // empty just after, as nothing has been saved.
    PrefsItem<CPFormViewButton>(identity.get(), 421)->Clicked();
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(identity.get(), 412)), "Nantes");
    compte->GetAddress(address);
    EXPECT_EQ(Bytes(address.town), "") << "shown only";
    TypeInto(PrefsItem<CPFormViewTextField>(identity.get(), 402), "Durand");
    // Button 422 saves what the fields show to both places: the name typed here is then read from
    // the account and from the group's user address.
    PrefsItem<CPFormViewButton>(identity.get(), 422)->Clicked();
    compte->GetAddress(address);
    EXPECT_EQ(Bytes(address.lastName), "Durand");
    group.GetUserAddress(address);
    EXPECT_EQ(Bytes(address.lastName), "Durand");
    EXPECT_FALSE(testing_views::GrabToPng(identityHost.Widget(), "compte-prefs-identity").empty());
    identity->RemoveFromParent();
}

}  // namespace
