// The group's "Factures", "Achats" and "TVA" pages: what a new group shows, the frequency menu,
// the counters that must stay positive, the formats kept within their record, the defaults that
// change nothing until saved, and which saves tell the group's listeners.

#include "documents/group/prefs/QLRUserPrefsNumberingPages.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"

#include "documents/group/QLRUserPreferences.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_prefs_forms;

constexpr std::int16_t kFacturesTab = 5;
constexpr std::int16_t kAchatsTab = 6;
constexpr std::int16_t kTvaTab = 8;

// Keeps the numbers of the group's own kind of message in the order they come, so a test can check
// both that a save was announced and that it was announced once.
class NumberingMessages : public CPListener {
public:
    explicit NumberingMessages(CPBroadcaster& group) { group.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_user_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

class UserPrefsNumberingPagesTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    UserPrefsNumberingPagesTest() : group(NewGroup()) { platform::EnsureApplication(); }
    ~UserPrefsNumberingPagesTest() override {
        // Cancels a dialog left open by a test that stopped early. Press has already cleared the
        // pointer when the test closed it itself.
        if (dialog != nullptr && CPWindow::GetCurrentModalWindow() != nullptr)
            dialog->ProcessCommand(801);
    }

    void Open() { dialog = OpenUserPrefsDialog(&group); }
    CPFormView* Page(std::int16_t tab) { return dialog->GetTypedForm()->GetSubForm(tab)->GetFormView(); }
    void Press(std::int32_t command) {
        EXPECT_TRUE(dialog->ProcessCommand(command));
        dialog = nullptr;
    }

    QLRUserPreferences& group;
    QLRUserPrefsTabFormDialog* dialog = nullptr;
};

TEST_F(UserPrefsNumberingPagesTest, ANewGroupShowsItsCountersAtOneAndItsFormats) {
    Open();
    CPFormView* achats = Page(kAchatsTab);
    for (const std::int32_t id : {502, 506, 510})
        EXPECT_EQ(PrefsItem<CPFormViewLongField>(achats, id)->GetValue(), 1) << id;
    // The pieces are separate literals because "A" is a hex digit: written in one go, \xC7
    // followed by "AA" would be read as a single, too large escape.
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(achats, 504)), "A\xC7" "AA\xC8\xC7" "MM\xC8\xC7" "NNNN\xC8");
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(achats, 508)), "");
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(achats, 512)), "");
    EXPECT_EQ(TitleOf(PrefsItem<CPFormViewStaticText>(achats, 513)),
              "Les formats des compteurs doivent commencer par une lettre \x88 saisir dans le champ \"No de "
              "pi\x8F" "ce\" pour afficher\rle prochain num\x8Ero. N'oubliez pas de cocher \"Saisie no de pi\x8F" "ce\" "
              "dans les pr\x8E" "f\x8E" "rences Compte du compte.");
    CPFormView* factures = Page(kFacturesTab);
    for (const std::int32_t id : {602, 606, 610})
        EXPECT_EQ(PrefsItem<CPFormViewLongField>(factures, id)->GetValue(), 1) << id;
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(factures, 612)), "F\xC7" "AA\xC8\xC7" "MM\xC8\xC7" "NNNN\xC8");
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(factures, 621)), "Libell\x8E 4");
    // The record holds 31 characters: the fields take no more.
    for (const std::int32_t id : {604, 615})
        EXPECT_EQ(PrefsItem<CPFormViewTextField>(factures, id)->GetMaxLength(), 31) << id;
    Press(801);
}

TEST_F(UserPrefsNumberingPagesTest, TheFrequencyShowsAsItsMenuItemAndTheSaveTurnsTheHiddenChoicesOff) {
    QLRUserCalculTVAPrefs prefs;
    group.GetCalculTVAPrefs(prefs);
    // The group counts frequencies from 0 and the menu counts its items from 1. The stored 1
    // therefore shows as item 2, and choosing item 3 below is saved as 2.
    prefs.frequence = 1;
    // These two start switched on, so that finding 0 after the save proves that the save turned
    // them off.
    prefs.tvaSurDebits = 1;
    prefs.dom = 1;
    group.SetCalculTVAPrefs(prefs);
    NumberingMessages messages(group);
    Open();
    auto* frequence = PrefsItem<CPFormViewPopUpButton>(Page(kTvaTab), 701);
    EXPECT_EQ(frequence->GetValue(), 2);
    EXPECT_EQ(TitleOf(frequence), "Trimestrielle");
    frequence->SetValue(3);
    // SetValue alone only moves the menu; Clicked follows it, as when a person picks an item, so
    // that the form can react to the choice.
    frequence->Clicked();
    // The amount is typed with a decimal comma and must be read back as 125.5.
    TypeInto(PrefsItem<CPFormViewTextField>(Page(kTvaTab), 703), "125,5");
    Press(800);
    group.GetCalculTVAPrefs(prefs);
    EXPECT_EQ(prefs.frequence, 2);
    EXPECT_DOUBLE_EQ(prefs.encours, 125.5);
    EXPECT_EQ(prefs.tvaSurDebits, 0);
    EXPECT_EQ(prefs.dom, 0);
    EXPECT_TRUE(messages.numbers.empty()) << "the VAT page tells no one";
}

TEST_F(UserPrefsNumberingPagesTest, ACounterBelowOneIsRefusedWithItsMessage) {
    Open();
    auto* counter = PrefsItem<CPFormViewLongField>(Page(kAchatsTab), 506);
    TypeInto(counter, "0");
    Str255 message{};
    // Validate refuses the zero and puts the reason in the string it is given. The same refusal
    // keeps OK disabled, and typing 7 lifts it, since the field is then both valid and changed.
    EXPECT_FALSE(counter->Validate(message));
    EXPECT_EQ(Bytes(message), "Cette valeur doit \x90tre strictement positive.");
    EXPECT_FALSE(CommandEnabled(*dialog, 800));
    TypeInto(counter, "7");
    EXPECT_TRUE(CommandEnabled(*dialog, 800));
    Press(800);
    QLRUserAchatsPrefs prefs;
    group.GetAchatsPrefs(prefs);
    EXPECT_EQ(prefs.next2, 7u);
}

TEST_F(UserPrefsNumberingPagesTest, TheDefaultsChangeNothingUntilSaved) {
    QLRUserFacturesPrefs prefs;
    group.GetFacturesPrefs(prefs);
    // 42 differs from the default of 1, so each step can be told apart: the field shows 42, then 1
    // after the defaults, while the group still has 42 after the cancel.
    prefs.nextNoFacture = 42;
    group.SetFacturesPrefs(prefs);
    Open();
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(Page(kFacturesTab), 610)->GetValue(), 42);
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(PrefsItem<CPFormViewLongField>(Page(kFacturesTab), 610)->GetValue(), 1);
    Press(801);
    group.GetFacturesPrefs(prefs);
    EXPECT_EQ(prefs.nextNoFacture, 42u);
}

TEST_F(UserPrefsNumberingPagesTest, TheSalesPagesSaveTellsTheGroupsSalesDocuments) {
    // Built before the dialog opens, so it would also hear a message sent merely by opening it.
    NumberingMessages messages(group);
    Open();
    Check(PrefsItem<CPFormViewCheckBox>(Page(kFacturesTab), 623), true);
    TypeInto(PrefsItem<CPFormViewTextField>(Page(kFacturesTab), 615), "Chantier");
    Press(800);
    // Two fields of the page changed, yet the list must hold exactly one number: the message goes
    // out once for the save, not once for each field.
    EXPECT_EQ(messages.numbers, std::vector<std::int32_t>{qlr_user_message::kFacturesChanged});
    QLRUserFacturesPrefs prefs;
    group.GetFacturesPrefs(prefs);
    EXPECT_EQ(prefs.createOpPrevuSiBL, 1);
    EXPECT_EQ(Bytes(prefs.libelle1), "Chantier");
}

}  // namespace
