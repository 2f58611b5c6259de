// The group's preferences: the numbers page and its password, the identity, lists and backup
// pages, the tabbed dialog that saves only what changed and remembers its page, and the window
// form that follows the height of the page shown.

#include "documents/group/prefs/QLRUserPrefsPages.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"

#include "documents/account/QLRCompteAssistants.h"
#include "documents/group/QLRUserPreferences.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_prefs_forms;

// These are tab ids, the numbers that SelectTab and GetSubForm take. The group stores a separate
// page code: code 1 opens tab 3 and code 11 opens tab 9, so the two must not be mixed.
constexpr std::int16_t kGroupeTab = 4;
constexpr std::int16_t kIdentityTab = 3;
constexpr std::int16_t kBackupTab = 9;

// The group's messages, by number.
class UserMessages : public CPListener {
public:
    // Listening starts at construction, so a test that wants to hear the dialog alone makes its
    // settings on the group first and builds this object afterwards.
    explicit UserMessages(CPBroadcaster& group) { group.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_user_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

class UserPrefsFormsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    UserPrefsFormsTest() : group(NewGroup()) { platform::EnsureApplication(); }
    // A test that stops early on a failed ASSERT leaves its dialog open, and it is cancelled here
    // so that the next test does not start under a modal window. Press clears the pointer, so
    // after a normal end this does nothing. The final check also reports a modal window whose
    // dialog was not recorded in the fixture.
    ~UserPrefsFormsTest() override {
        if (dialog != nullptr && CPWindow::GetCurrentModalWindow() != nullptr)
            dialog->ProcessCommand(801);
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    }

    QLRUserPrefsTabFormDialog* Open() {
        dialog = OpenUserPrefsDialog(&group);
        return dialog;
    }
    QLRUserPrefsTabForDialogFormView* Form() { return dialog->GetTypedForm(); }
    // A page can be reached by its tab id without being selected first; several tests type into a
    // page that is not the one shown.
    CPFormView* Page(std::int16_t tab) { return Form()->GetSubForm(tab)->GetFormView(); }
    // The dialog goes with "OK" or "Annuler".
    void Press(std::int32_t command) {
        // The pointer is cleared because the dialog does not outlive these two commands. A command
        // that leaves it open, such as 804, goes straight to ProcessCommand, so that the pointer
        // stays usable.
        EXPECT_TRUE(dialog->ProcessCommand(command));
        dialog = nullptr;
    }

    QLRUserPreferences& group;
    QLRUserPrefsTabFormDialog* dialog = nullptr;
};

TEST_F(UserPrefsFormsTest, NumbersDefaultsAreAFreshGroupsAndCancelLeavesTheGroup) {
    // Each value differs from the default expected in its field, so both directions can be seen:
    // 804 must replace what the page shows, for instance 3 decimals by 2, and the cancel must
    // still leave 3 in the group.
    group.SetMilliers(true);
    group.SetDecimales(3);
    group.SetResultDecimals(4);
    group.SetTitresQtyDecimals(1);
    Open();
    CPFormView* numbers = Page(kGroupeTab);
    EXPECT_EQ(PrefsItem<CPControl>(numbers, 201)->GetValue(), 1);
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(numbers, 203)->GetValue(), 3);
    // The defaults are written into the page's fields alone. The same page pointer is read again
    // afterwards, since the dialog keeps its pages.
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(PrefsItem<CPControl>(numbers, 201)->GetValue(), 0);
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(numbers, 203)->GetValue(), 2);
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(numbers, 205)->GetValue(), 0);
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(numbers, 207)->GetValue(), 5);
    EXPECT_NE(CPWindow::GetCurrentModalWindow(), nullptr) << "the defaults leave the dialog open";
    Press(801);
    EXPECT_TRUE(group.GetMilliers());
    EXPECT_EQ(group.GetDecimales(), 3);
    EXPECT_EQ(group.GetResultDecimals(), 4);
    EXPECT_EQ(group.GetTitresQtyDecimals(), 1);
}

TEST_F(UserPrefsFormsTest, OKWaitsForAChangeAndSavesTheChangedPageOnly) {
    // Set before the listener is built, so that whatever this call sends is not taken for a
    // message of the save.
    group.SetDecimales(3);
    UserMessages messages(group);
    Open();
    EXPECT_FALSE(CommandEnabled(*dialog, 800)) << "nothing changed yet";
    EXPECT_TRUE(CommandEnabled(*dialog, 801));
    EXPECT_TRUE(CommandEnabled(*dialog, 804));
    // The name is longer than what the group keeps: 40 characters are typed and 31 are read back
    // after the save.
    const std::string forty(40, 'N');
    TypeInto(PrefsItem<CPFormViewTextField>(Page(kIdentityTab), 102), forty);
    EXPECT_TRUE(CommandEnabled(*dialog, 800));
    Press(800);
    QLRUserAddress address;
    group.GetUserAddress(address);
    EXPECT_EQ(Bytes(address.lastName), std::string(31, 'N'));
    EXPECT_TRUE(messages.numbers.empty()) << "the numbers and lists pages were not saved";
    EXPECT_EQ(group.GetDecimales(), 3);
}

TEST_F(UserPrefsFormsTest, TheBackupDaysGoFromOneToNinety) {
    struct Case {
        const char* days;
        bool accepted;
    };
    // The values stand on both sides of each limit: 0 and 91 are just outside, 1 and 90 just
    // inside. A refused value leaves OK disabled although the field has changed, so those rounds
    // can end by the cancel alone.
    const Case cases[] = {{"0", false}, {"91", false}, {"1", true}, {"90", true}};
    for (const Case& c : cases) {
        Open();
        TypeInto(PrefsItem<CPFormViewTextField>(Page(kBackupTab), 405), c.days);
        EXPECT_EQ(CommandEnabled(*dialog, 800), c.accepted) << c.days;
        if (c.accepted) {
            Press(800);
            QLRUserBackupPrefs prefs;
            group.GetBackupPrefs(prefs);
            EXPECT_EQ(prefs.delay, static_cast<std::uint32_t>(std::stoi(c.days)));
        } else {
            Press(801);
        }
    }
}

TEST_F(UserPrefsFormsTest, ThePasswordIsWrittenWhenItsDialogueEnds) {
    struct Case {
        const char* what;
        const char* stored;
        // The prompts are listed in the order they must appear. A null answer becomes an empty
        // optional, which stands for a cancelled prompt.
        std::vector<std::pair<const char*, const char*>> answers;  // prompt, answer (none: cancelled)
        std::vector<const char*> alerts;
        const char* result;
    };
    const std::string current = "Veuillez entrer le mot de passe actuel :";
    // "Lune" confirmed by "lune" is accepted, and the first spelling is the one stored. Likewise
    // "ETE" opens a password stored in small letters with accents. Cancelling the new password
    // after a correct current one removes the protection, while a wrong current one or a differing
    // confirmation leaves the stored password as it was.
    const Case cases[] = {
        {"no password yet: only the new one and its confirmation", "",
         {{"Veuillez entrer le nouveau mot de passe :", "Lune"}, {"Veuillez confirmer le mot de passe :", "lune"}},
         {"Le groupe de comptes sera prot\xC3\xA9g\xC3\xA9 par mot de passe. Il vous sera demand\xC3\xA9 \xC3\xA0 "
          "chaque ouverture."},
         "Lune"},
        {"the current one in another case, the new one cancelled", "\x83t\x8E",
         {{"Veuillez entrer le mot de passe actuel :", "ETE"}, {"Veuillez entrer le nouveau mot de passe :", nullptr}},
         {"Attention, votre groupe de comptes ne sera pas ou plus prot\xC3\xA9g\xC3\xA9 par mot de passe."}, ""},
        {"a wrong current one", "Soleil", {{"Veuillez entrer le mot de passe actuel :", "Pluie"}},
         {"Mot de passe incorrect !"}, "Soleil"},
        {"a confirmation that differs", "",
         {{"Veuillez entrer le nouveau mot de passe :", "Lune"}, {"Veuillez confirmer le mot de passe :", "Soleil"}},
         {"Les mots de passe sont diff\xC3\xA9rents. Le nouveau mot de passe ne sera pas pris en compte."}, ""},
    };
    for (const Case& c : cases) {
        // The first argument tells whether there is a password at all, taken from the text being
        // non-empty. Setting it in each round also wipes what the round before left.
        group.SetPassword(c.stored[0] != 0, testing_pstring::P(c.stored));
        Open();
        // The answers and alerts have to be queued before the click, because the whole exchange
        // runs inside Clicked().
        for (const auto& [prompt, answer] : c.answers)
            prompts.ExpectPassword(prompt, answer != nullptr ? std::optional<std::string>(answer) : std::nullopt);
        for (const char* alert : c.alerts)
            prompts.ExpectAlert(alert);
        PrefsItem<CPFormViewButton>(Page(kGroupeTab), 211)->Clicked();
        // The dialog is cancelled on purpose: the new password must already be in the group,
        // unlike the other settings, which wait for OK.
        Press(801);
        Str255 stored = {0};
        group.GetPassword(stored);
        EXPECT_EQ(Bytes(stored), c.result) << c.what << ": written without OK";
    }
}

TEST_F(UserPrefsFormsTest, TheDialogOpensOnTheRememberedPageAndOKKeepsThePageShown) {
    struct Case {
        std::uint16_t remembered;
        std::int32_t tab;
    };
    // Codes of the tabs' rows; an unknown code leaves the first tab.
    const Case cases[] = {{12, 7}, {11, 9}, {1, 3}, {23, 1}, {14, 8}, {7, 1}, {0, 1}};
    for (const Case& c : cases) {
        group.SetPreferencesPage(c.remembered);
        Open();
        EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), c.tab) << c.remembered;
        Press(801);
        EXPECT_EQ(group.GetPreferencesPage(), c.remembered) << "Annuler keeps the code";
    }
    group.SetPreferencesPage(0);
    Open();
    Form()->GetTab()->SelectTab(7);
    // OK is refused while nothing has changed, so a box is set to the opposite of the group's
    // value before pressing it. The page shown is then kept as code 12, the one that opened tab 7
    // in the cases above.
    Check(PrefsItem<CPFormViewCheckBox>(Page(7), 303), !group.GetLinesListing());
    Press(800);
    EXPECT_EQ(group.GetPreferencesPage(), 12);
    Open();
    Form()->GetTab()->SelectTab(8);
    EXPECT_EQ(Form()->GetPageCode(), 14) << "the VAT statement opens this tab by its code";
    Press(801);
}

TEST_F(UserPrefsFormsTest, TheServicesRememberAPageThenOpenTheDialog) {
    QLRCompteAssistantServices services;
    services.OpenGroupPrefsDialog(&group, 11);
    EXPECT_EQ(group.GetPreferencesPage(), 11);
    CPWindow* window = CPWindow::GetCurrentModalWindow();
    ASSERT_NE(window, nullptr);
    // The service does not hand back the dialog, so it is found as the owner of the modal window.
    // Storing it in the fixture lets the destructor close it if a later check stops the test.
    dialog = dynamic_cast<QLRUserPrefsTabFormDialog*>(window->GetOwner());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Form()->GetTab()->GetSelectedTabID(), kBackupTab);
    Str255 title;
    window->GetTitle(title);
    // The literal is cut after each \x8E because a hexadecimal escape takes every hex digit that
    // follows, and the "f" would be read as part of it.
    EXPECT_EQ(Bytes(title), "Pr\x8E" "f\x8E" "rences de Societe.soc");
    Press(801);
}

TEST_F(UserPrefsFormsTest, EveryTabIsShown) {
    Open();
    for (std::int16_t tab = 1; tab <= QLRUserPrefsTabFormView::kTabCount; ++tab) {
        Form()->GetTab()->SelectTab(tab);
        GrabWindow(dialog->GetWindow(), "group-prefs-dialog-" + std::to_string(tab));
    }
    Press(801);
}

// The window form of the main window, its buttons right under the page shown.
TEST_F(UserPrefsFormsTest, TheWindowFormFollowsThePageShown) {
    testing_views::PaneHost host(900, 700);
    auto form = std::make_unique<QLRUserPrefsTabForWindowFormView>(&group, nullptr, &host, 1, 0, 0, -1, -1, 14,
                                                                  nullptr);
    form->Open();
    CPFormViewTab* tab = form->GetTab();
    // Both positions are taken through CPFormViewItem, so that they are measured the same way and
    // can be subtracted.
    auto gap = [&] { return form->GetSaveButton()->CPFormViewItem::GetTop() - tab->CPFormViewItem::GetBottom(); };
    const int firstGap = gap();
    // The identity page comes last, after tab 8, because it must be the taller of the two. That
    // growth proves that the tab really resizes: a constant gap alone would also be found if
    // nothing moved.
    for (std::int16_t id : {kBackupTab, std::int16_t{8}, kIdentityTab}) {
        const int before = tab->CPFormViewItem::GetBottom();
        tab->SelectTab(id);
        PaneRect content;
        tab->GetContentBounds(content);
        EXPECT_EQ(content.bottom - content.top, form->GetSubForm(id)->GetHeight()) << "tab " << id;
        EXPECT_EQ(gap(), firstGap) << "the buttons moved with the tab, tab " << id;
        if (id == kIdentityTab) {
            EXPECT_GT(tab->CPFormViewItem::GetBottom(), before);
        }
    }
    EXPECT_EQ(form->GetDefaultsButton()->CPFormViewItem::GetTop(), form->GetSaveButton()->CPFormViewItem::GetTop());
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "group-prefs-window").empty());

    // "Enregistrer" saves what changed.
    EXPECT_FALSE(CommandEnabled(*form, 802));
    Check(PrefsItem<CPFormViewCheckBox>(form->GetSubForm(7)->GetFormView(), 301), !group.GetColumnsSep());
    // Read after the box is ticked but before the save. The group still has its old value then, so
    // its opposite is what the save must write.
    const bool wanted = !group.GetColumnsSep();
    EXPECT_TRUE(CommandEnabled(*form, 802));
    EXPECT_TRUE(form->ProcessCommand(802));
    EXPECT_EQ(group.GetColumnsSep(), wanted);
    // This form stays open after its save, and the saved values become the new point of
    // comparison, so the button waits for another change.
    EXPECT_FALSE(CommandEnabled(*form, 802));
    form->RemoveFromParent();
}

TEST_F(UserPrefsFormsTest, TheSinglePageStacksThePagesInBoxes) {
    testing_views::PaneHost host(900, 1200);
    auto form = std::make_unique<QLRUserPrefsFlatFormView>(&group, nullptr, &host, 1, 0, 0, -1, -1, 12, nullptr);
    form->Open();
    // Each box must start at or below the bottom of the one before. Space between boxes is
    // allowed, an overlap is not.
    std::int16_t bottom = 0;
    for (std::int32_t id = 1; id <= 8; ++id) {
        auto* box = PrefsItem<CPFormViewBox>(form.get(), id);
        EXPECT_GE(box->CPFormViewItem::GetTop(), bottom) << "box " << id << " under the one before";
        bottom = box->CPFormViewItem::GetBottom();
    }
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "group-prefs-flat").empty());
    form->RemoveFromParent();
}

}  // namespace
