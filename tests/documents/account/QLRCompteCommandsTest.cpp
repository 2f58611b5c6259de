// The account's own commands: the command table, the names it proposes, copies, conversions and
// the history-date rewrite, the template variables, and the selection and detail windows.

#include "tests/documents/account/AccountTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/files/DesktopServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// Turns a three-letter currency text into its code, through the same conversion the preferences
// use.
OSType Code(const std::string& text) {
    return QLRUserPreferences::DeviseCodeFromText(P(text));
}

// The group's 'USER' messages, their parameters as values only (the former account of 25 is gone).
class UserNumbers : public CPListener {
public:
    explicit UserNumbers(CPBroadcaster& group) { group.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        // The group sends other kinds of messages too; those are left out so that the tests can
        // compare whole sequences.
        if (kind == qlr_user_message::kKind)
            messages.push_back({number, parameter});
    }
    // The numbers in the order of arrival, for comparing the sequence without the parameters.
    std::vector<std::int32_t> Numbers() const {
        std::vector<std::int32_t> numbers;
        for (const auto& message : messages)
            numbers.push_back(message.number);
        return numbers;
    }
    struct Message {
        std::int32_t number;
        // Kept as an address to compare with and not to be followed: the account it names may be
        // deleted by then.
        void* parameter;
    };
    std::vector<Message> messages;
};

// The account's own copy, noting what it was asked and what the group had said by then; a
// failure can be made to happen before it.
class CopyingCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;

    void CopyIntoAccountWithHistory(QLRCompte& target, CPDialDialog* progress, OSType devise,
                                    CPDate historyDate) override {
        // Noted before a failure can be thrown, so a failed copy counts as a call as well. The
        // messages heard so far are copied now, which shows what the group had announced before
        // the copy began.
        calls->push_back({devise, historyDate, progress != nullptr, heard != nullptr ? heard->Numbers() : std::vector<std::int32_t>{}});
        // Two kinds of failure: a CPException, which brings its own message, and below it a bare
        // number, for which the account has to find the words.
        if (failure)
            throw CPException::FromCodeAndMessage(*failure, P("Disque plein"));
        if (bareFailure)
            throw *bareFailure;
        // The real copy, so the tests can open and read the file it makes.
        QLR3Compte::CopyIntoAccountWithHistory(target, progress, devise, historyDate);
    }

    std::uint32_t Add(const std::string& label, CPDate date = kNow) {
        // Five out with status 1; the date matters to the history tests, where an older operation
        // drops out of the rewritten file.
        Operation operation = MakeOperation(label, -5.0, 1, date);
        std::uint32_t position = 0;
        AddOperation(operation, position, false);
        return position;
    }

    struct Call {
        OSType devise;
        CPDate historyDate;
        bool withProgress;
        std::vector<std::int32_t> heardBefore;
    };
    // Kept apart: the account may delete itself.
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    // Optional: while it is null, the calls are noted with an empty list of messages.
    const UserNumbers* heard = nullptr;
    // The code of the CPException to throw. It stays set from call to call, so a test that wants
    // success or the other failure must reset it.
    std::optional<std::int16_t> failure;
    std::optional<std::int16_t> bareFailure;
};

// The windows the account asks for.
class RecordingWindows : public QLRWindowServices {
public:
    // Registered for as long as it lives, so a test creates it just before the commands whose
    // windows it wants to see.
    RecordingWindows() { SetWindowServices(this); }
    ~RecordingWindows() override { SetWindowServices(nullptr); }

    void RunCompteSetupAssistant(QLRCompte*) override { opened.push_back("setup"); }
    void RunCompteHistoriqueAssistant(QLRCompte*) override { opened.push_back("historique"); }
    void RunCompteConvertDeviseAssistant(QLRCompte*) override { opened.push_back("devise"); }
    void OpenComptePrefsDialog(QLRCompte*, std::int16_t tab, std::int16_t argument) override {
        // An argument of 0 is left out, so the plain dialog reads "prefs 0", which is the tab
        // alone.
        opened.push_back("prefs " + std::to_string(tab) + (argument != 0 ? " " + std::to_string(argument) : ""));
    }
    void ShowCompteDetail(QLRCompte*, std::int16_t kind, Handle selection, ConstStringPtr text) override {
        // The selection is noted as present or absent and its handle is not kept, so nothing here
        // depends on who owns it.
        opened.push_back("detail " + std::to_string(kind) + (selection != nullptr ? " selection " : " ") + Text(text));
    }

    std::vector<std::string> opened;
};

class MenuTexts : public CPMenuCommandTexts {
public:
    MenuTexts() { SetMenuCommandTexts(this); }
    ~MenuTexts() override { SetMenuCommandTexts(nullptr); }
    bool GetCommandTitle(std::int32_t, StringPtr title) override {
        // Each title is reported as known but empty, so the account goes on to set the one it
        // wants.
        title[0] = 0;
        return true;
    }
    void SetCommandTitle(std::int32_t command, ConstStringPtr title) override {
        titles.push_back(std::to_string(command) + " " + Text(title));
    }
    std::vector<std::string> titles;
};

class CommandsTest : public AccountTest {
protected:
    void SetUp() override {
        // The conversions and proposed names of the tests need these two currencies in the group.
        group.AddDevise(2, "USD", 0.8, 1.0, "Dollar US", "$");
        group.AddDevise(3, "FRF", 6.55957, 1.0, "Franc", "F");
        app.AdoptUserPreferences(&group);
    }

    void TearDown() override {
        // The accounts the container opened are its own.
        for (std::int32_t i = app.CountOpenComptes(); i >= 1; --i) {
            // Positions count from 1, and going down from the last keeps the lower ones valid when
            // a deleted account leaves the list.
            QLRContainerCompte* open = app.GetOpenCompte(i);
            // The account in owned belongs to its unique_ptr; deleting it here too would delete it
            // twice.
            if (open != owned.get())
                delete open;
        }
    }

    // An account the container owns, as when the user opened it.
    CopyingCompte* OpenOwned(const std::string& name) {
        {
            // The inner block closes the new account, so that its file can be opened again as a
            // CopyingCompte.
            auto made = New(name);
        }
        return OpenOwnedFile(name);
    }
    // The raw pointer is released by TearDown, or by the account itself when a history rewrite
    // replaces it. After such a rewrite the pointer must not be used.
    CopyingCompte* OpenOwnedFile(const std::string& name) {
        auto* compte = new CopyingCompte(&app, &group, Spec(name));
        compte->Open(false, false, true);
        return compte;
    }

    static bool Enabled(QLRCompte& compte, std::int32_t command, bool* handled = nullptr) {
        bool enabled = false;
        bool marked = false;
        const bool known = compte.ValidateCommand(command, enabled, marked);
        if (handled != nullptr)
            *handled = known;
        // A command the account does not know counts as disabled whatever the flag says; handled
        // tells the two cases apart.
        return known && enabled;
    }

    // For tests that need no container to own the account; it is closed with the fixture.
    std::unique_ptr<QLR3Compte> owned;
};

TEST_F(CommandsTest, TheCommandTableFollowsTheAccountsCurrencyKindAndGroupEntry) {
    MenuTexts menu;
    owned = New("Courant.cpt");
    struct Row {
        std::int32_t command;
        bool handled;
        bool enabled;
    };
    // A known but disabled command, such as 1033, differs from one the account leaves to others,
    // such as 17: the first returns true with enabled false, the second returns false.
    const std::vector<Row> rows = {
        {5, true, true},       {6, true, true},       {18, true, true},      {1027, true, true},
        {1033, true, false},   {1034, true, true},    {1100, true, true},    {1101, true, true},
        {1104, true, false},   {1106, true, true},    {1107, true, false},   {1111, true, true},
        {1114, false, false},  {1115, true, false},   {1119, true, false},   {1120, false, false},
        {1121, true, true},    {1122, false, false},  {17, false, false},
    };
    for (const Row& row : rows) {
        bool handled = false;
        EXPECT_EQ(Enabled(*owned, row.command, &handled), row.enabled) << row.command;
        EXPECT_EQ(handled, row.handled) << row.command;
    }
    // Validating 1027 also sets its menu title. It is the one command of the table that does.
    EXPECT_EQ(menu.titles, (std::vector<std::string>{"1027 Convertir en devise..."}));

    // In francs, a securities account the group lists.
    owned->SetDevise(Code("FRF"));
    owned->SetTitres(true, false);
    // Being listed in the group is what disables 1111, the command that adds an account to it.
    group.listed.push_back(owned.get());
    EXPECT_TRUE(Enabled(*owned, 1033));
    EXPECT_FALSE(Enabled(*owned, 1034));
    EXPECT_TRUE(Enabled(*owned, 1107));
    EXPECT_FALSE(Enabled(*owned, 1111));

    // Carried out: the windows asked for; 5, 6 and 1120 are left to others.
    RecordingWindows windows;
    // 1034 was just seen disabled and is still carried out: ProcessCommand does not check what
    // ValidateCommand says. Five commands leave four windows, so one of them opens none here.
    for (std::int32_t command : {1112, 1113, 1034, 1027, 1101})
        EXPECT_TRUE(owned->ProcessCommand(command)) << command;
    // 5 and 6 are enabled in the table above and yet not carried out by the account: validating
    // and processing do not cover the same commands.
    for (std::int32_t command : {5, 6, 1114, 1120})
        EXPECT_FALSE(owned->ProcessCommand(command)) << command;
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"setup", "prefs 0", "historique", "devise"}));
}

TEST_F(CommandsTest, ProposedNamesKeepTheBackupShortAndPutTheCurrencyInBrackets) {
    Str255 backup;
    QLRCompte::MakeBackupName(P("Courant"), backup);
    EXPECT_EQ(Text(backup), "Courant - Copie");
    const std::string forty(40, 'x');
    QLRCompte::MakeBackupName(P(forty), backup);
    // The name is cut to 23 characters and the ending adds 8, which makes 31. "Courant" is short
    // enough to stay whole.
    EXPECT_EQ(Text(backup), std::string(23, 'x') + " - Copie");

    struct Case {
        std::string name;
        std::string code;
        bool blankToBracket;
        std::string expected;
    };
    // An ending of three letters in brackets is replaced, otherwise the new one is added, without
    // a blank. With blankToBracket the blank before the old bracket goes too: "Compte [FRF]" gives
    // "Compte[USD]". A Str255 holds 255 characters, so after 254 just the bracket fits and after
    // 255 nothing does.
    const std::vector<Case> cases = {
        {"Compte courant [FRF]", "EUR", false, "Compte courant [EUR]"},
        {"Caisse", "EUR", false, "Caisse[EUR]"},
        {"Compte [FRF]", "USD", true, "Compte[USD]"},
        {"Compte [FRF]", "USD", false, "Compte [USD]"},
        // Not a code of three letters: kept.
        {"Livret [A]", "EUR", false, "Livret [A][EUR]"},
        {"Livret ]FRF[", "EUR", false, "Livret ]FRF[[EUR]"},
        {std::string(254, 'y'), "EUR", false, std::string(254, 'y') + "["},
        {std::string(255, 'y'), "EUR", false, std::string(255, 'y')},
    };
    for (const Case& c : cases) {
        Str255 converted;
        QLRCompte::MakeDeviseName(P(c.name), Code(c.code), c.blankToBracket, converted);
        EXPECT_EQ(Text(converted), c.expected) << c.name;
    }
}

TEST_F(CommandsTest, ABackupCopyIsWrittenUnderTheChosenNameBetweenTheGroupsTwoMessages) {
    UserNumbers heard(group);
    // A name of 40 characters, to see the shortening of the proposed name in the chooser as well.
    CopyingCompte* compte = OpenOwned(std::string(40, 'c') + ".cpt");
    compte->Add("Loyer");
    compte->heard = &heard;
    const CPDate history = compte->GetHistoriqueDate();
    // Chosen without an extension; the copy is looked for as "Sauvegarde.cpt" below.
    prompts.ExpectSaveFile(Path("Sauvegarde"));
    // Opening the account and adding to it may have sent messages of their own, so the list starts
    // afresh.
    heard.messages.clear();
    EXPECT_TRUE(compte->ProcessCommand(18));
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].message, "Nom de la sauvegarde :");
    // The extension is set aside while the name is shortened and put back after the ending, so it
    // is not counted in the 31 characters.
    EXPECT_EQ(prompts.Shown()[0].text, std::string(23, 'c') + " - Copie.cpt");
    ASSERT_EQ(compte->calls->size(), 1u);
    // Currency 0 keeps the amounts as they are, and the unchanged history date keeps the same
    // operations: a plain copy.
    EXPECT_EQ((*compte->calls)[0].devise, 0u);
    EXPECT_EQ((*compte->calls)[0].historyDate, history);
    EXPECT_TRUE((*compte->calls)[0].withProgress);
    // Message 20 comes before the copy and 21 after it. Listeners may rely on this pair to bracket
    // the work.
    EXPECT_EQ((*compte->calls)[0].heardBefore, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(heard.Numbers(), (std::vector<std::int32_t>{20, 21}));
    const auto& progress = prompts.Progress();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Traitement en cours..."), progress.end());
    // Named as an account file, and one.
    EXPECT_EQ(Existing("Sauvegarde.cpt")->CountOperations(), 1u);

    // A failure is told; no 'USER' 21.
    compte->failure = 36;
    heard.messages.clear();
    // The alert gives the code with a general sentence; the exception's own "Disque plein" is not
    // shown here, unlike in a failed history rewrite.
    prompts.ExpectSaveFile(Path("Autre.cpt")).ExpectAlert("Erreur : 36, Une erreur est intervenue\xC2\xA0!");
    compte->SaveBackupCopy();
    EXPECT_EQ(heard.Numbers(), (std::vector<std::int32_t>{20}));
    // The progress display is closed after a failure too, or it would stay on the screen.
    EXPECT_EQ(prompts.Progress().back(), "end");

    // A cancel copies nothing.
    prompts.ExpectSaveFile(std::nullopt);
    compte->SaveBackupCopy();
    // One successful call and one failed call; the cancel added none.
    EXPECT_EQ(compte->calls->size(), 2u);
}

TEST_F(CommandsTest, ANewHistoryDateRewritesTheFileAndReopensIt) {
    UserNumbers heard(group);
    CopyingCompte* compte = OpenOwned("Courant.cpt");
    compte->heard = &heard;
    // Thirty days before the test's present day of 15/05/24, hence the 15/04/24 in the alert
    // below.
    const CPDate date = kNow - 30 * kDay;
    // One day older than the new history date, so this operation must be missing from the
    // rewritten file, while "Loyer" stays.
    compte->Add("Ancien", date - kDay);
    compte->Add("Loyer");

    // The current date changes nothing.
    heard.messages.clear();
    // No new file, no message and no alert: the rewrite is skipped when the date stays the same.
    compte->SetHistoryDate(compte->GetHistoriqueDate());
    EXPECT_TRUE(heard.messages.empty());
    EXPECT_TRUE(compte->calls->empty());

    // Just the address, for comparing with the message parameters. SetHistoryDate deletes this
    // account, so compte must not be used after the call.
    void* former = compte;
    // Shares the list of calls, which would otherwise go with the deleted account.
    const auto calls = compte->calls;
    prompts.ExpectAlert("La date d'historique a \xC3\xA9t\xC3\xA9 modifi\xC3\xA9" "e au 15/04/24.");
    compte->SetHistoryDate(date);
    // 20 and 21 bracket the work as in a backup. 24 comes before the copy and 25 at the end, both
    // with the former account's address, so a listener can drop its pointer and then find the new
    // account.
    EXPECT_EQ(heard.Numbers(), (std::vector<std::int32_t>{20, 24, 21, 25}));
    EXPECT_EQ(heard.messages[1].parameter, former);
    EXPECT_EQ(heard.messages[3].parameter, former);
    // The copy was made after 20 and 24, with the new date; 21 came once the account had closed.
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ((*calls)[0].heardBefore, (std::vector<std::int32_t>{20, 24}));
    EXPECT_EQ((*calls)[0].historyDate, date);
    // Currency 0 again: the rewrite changes the date and converts nothing.
    EXPECT_EQ((*calls)[0].devise, 0u);
    // The new account is a different object opened on the same file, so it has to be found by its
    // file.
    QLRContainerCompte* reopened = app.FindOpenCompte(Spec("Courant.cpt"));
    ASSERT_NE(reopened, nullptr);
    // The older operation is history now.
    EXPECT_EQ(reopened->GetCompteDocument()->CountOperations(), 1u);
    EXPECT_EQ(reopened->GetCompteDocument()->GetHistoriqueDate(), date);
    // The copy is first made under this temporary name and then takes the place of the original,
    // so nothing must remain of it.
    EXPECT_FALSE(FileSpecIsFile(Spec("Courant.cpt [Temp]")));
    EXPECT_EQ(prompts.Shown().back().style, platform::AlertStyle::Informational);

    // Removing the date of an account that has one.
    MakeFile("Livret.cpt", InfoBlock(0, 0, 0, 0, {{352, BE32(date)}}));
    CopyingCompte* livret = OpenOwnedFile("Livret.cpt");
    // Checks that the file made by hand was read with its date; without one, the call below would
    // be a change to the same date and do nothing.
    ASSERT_EQ(livret->GetHistoriqueDate(), date);
    prompts.ExpectAlert("La date d'historique a \xC3\xA9t\xC3\xA9 supprim\xC3\xA9" "e.");
    // Date 0 means no history date. It goes through the same rewrite and reopening, with another
    // sentence in the alert.
    livret->SetHistoryDate(0);
    QLRContainerCompte* livretAgain = app.FindOpenCompte(Spec("Livret.cpt"));
    ASSERT_NE(livretAgain, nullptr);
    EXPECT_EQ(livretAgain->GetCompteDocument()->GetHistoriqueDate(), 0u);
}

TEST_F(CommandsTest, AfterAHistoryRewriteTheFileReferencesAreTheNewFilesOwn) {
    // An account whose references are kept in a side file.
    {
        auto made = New("Courant.cpt");
    }
    // The side file must exist before the account is opened, so that the account finds its
    // references kept there.
    ASSERT_EQ(platform::ResourceFile::Create(Path("Courant.cpt.alias.rsrc")), 0);
    CopyingCompte* compte = OpenOwnedFile("Courant.cpt");
    const std::uint32_t loyer = compte->Add("Loyer");
    testing_files::WriteFileText(Path("Bail.pdf"), "pdf");
    // Needed for the rest to mean something: without the attachment there would be no reference to
    // carry over.
    ASSERT_TRUE(compte->AttachFileToOperation(loyer, Spec("Bail.pdf")));

    prompts.ExpectAlert("La date d'historique a \xC3\xA9t\xC3\xA9 modifi\xC3\xA9" "e au 15/04/24.");
    compte->SetHistoryDate(kNow - 30 * kDay);
    // The old side file is gone with the old account file. If it stayed, it would describe
    // operations at positions of a file that no longer exists.
    EXPECT_FALSE(FileSpecIsFile(Spec("Courant.cpt.alias.rsrc")));
    QLRContainerCompte* reopened = app.FindOpenCompte(Spec("Courant.cpt"));
    ASSERT_NE(reopened, nullptr);
    QLRCompte& again = *reopened->GetCompteDocument();
    Operation operation;
    std::uint32_t position = 0;
    // The operation is looked up again because loyer is a position in the old file, and the
    // rewrite may have placed it elsewhere.
    ASSERT_TRUE(again.FirstOperation(operation, position));
    CPFileSpec file;
    // The reference still leads to the attached file, although the side file it was kept in has
    // gone.
    ASSERT_TRUE(again.ResolveOperationFile(position, file, false, P(""), 0));
    EXPECT_EQ(Text(GetFileSpecName(file, true)), "Bail.pdf");
}

TEST_F(CommandsTest, AFailedHistoryRewriteLeavesTheAccountAsItWas) {
    CopyingCompte* compte = OpenOwned("Courant.cpt");
    Operation kept = MakeOperation("Loyer", -650.0);
    std::uint32_t position = 0;
    compte->AddOperation(kept, position, false);
    // The bytes before the attempt. Comparing the whole file afterwards catches any change, and
    // not just a lost operation.
    const ByteVector before = ReadBytes(Path("Courant.cpt"));
    // A temporary file left by an earlier attempt goes first.
    MakeFile("Courant.cpt [Temp]", ByteVector(kBlock, 0));

    // A bare number has no text of its own, so the alert gives the code with the sentence about
    // the history date.
    compte->bareFailure = 42;
    prompts.ExpectAlert("Erreur : 42, Une erreur s'est produite lors du changement de date limite d'historique\xC2\xA0!");
    compte->SetHistoryDate(kNow);
    // The same object is still open, so after a failure the account has neither been deleted nor
    // replaced and compte stays valid.
    EXPECT_EQ(app.FindOpenCompte(Spec("Courant.cpt")), compte);
    EXPECT_TRUE(compte->IsOpen());
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")), before);
    // Neither the leftover of the earlier attempt nor the file of this one remains.
    EXPECT_FALSE(FileSpecIsFile(Spec("Courant.cpt [Temp]")));

    // With its own message; code 0 was told already.
    compte->bareFailure.reset();
    // A CPException brings its message, and the alert shows it after the code.
    compte->failure = 7;
    prompts.ExpectAlert("Erreur : 7, Disque plein");
    // The same date as in the first attempt still counts as a change, because the failure left the
    // account's own date alone.
    compte->SetHistoryDate(kNow);
    compte->failure = 0;
    // No alert is queued for code 0; the account stays open and its file is unchanged all the
    // same.
    compte->SetHistoryDate(kNow - kDay);
    EXPECT_TRUE(compte->IsOpen());
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")), before);
}

TEST_F(CommandsTest, DocumentVariablesComeFromTheBankTheHolderOrTheGroup) {
    owned = New("Courant.cpt");
    QLRUserAddress groupAddress;
    // Neither a second address line nor a country is given, so the lines below show what moves up
    // and what stays empty.
    preference_testing::SetText(groupAddress.company, "Atelier SARL");
    preference_testing::SetText(groupAddress.cp, "69001");
    preference_testing::SetText(groupAddress.town, "Lyon");
    group.SetUserAddress(groupAddress);
    QLRCompteBanqueInfos bank;
    preference_testing::SetText(bank.banque, "Banque du Rh\x99ne");
    preference_testing::SetText(bank.etablissement, "30002");
    // The contact's name is stored with the bank, but BQCONTACT stays empty until a contact has
    // been chosen.
    preference_testing::SetText(bank.contacts[1].Name, "M. Martin");
    owned->SetBanqueInfos(bank);

    // "none" stands for a name the account does not know, which differs from a known variable with
    // an empty value.
    const auto value = [&](const std::string& name) {
        Str255 text;
        text[0] = 0;
        if (!owned->GetDocumentVariable(P(name), text))
            return std::string("none");
        return Text(text);
    };
    // The account's holder is empty: the group's address stands in.
    QLRUserAddress empty;
    owned->SetAddress(empty);
    EXPECT_EQ(value("SOCIETE"), "Atelier SARL");
    // Without a second address line, postcode and town move up into ADRESSE2. ADRESSE3 would be
    // the country, which the group's address lacks.
    EXPECT_EQ(value("ADRESSE2"), "69001 Lyon");
    EXPECT_EQ(value("ADRESSE3"), "");

    QLRUserAddress holder;
    preference_testing::SetText(holder.lastName, "Durand");
    preference_testing::SetText(holder.cp, "75011");
    preference_testing::SetText(holder.town, "Paris");
    preference_testing::SetText(holder.country, "France");
    owned->SetAddress(holder);
    struct Case {
        std::string name;
        std::string expected;
    };
    // The lines close up, so ADRESSE2 is the town, ADRESSE3 the country and ADRESSE4 is empty.
    // Names are matched by case: "banque" is unknown although "BANQUE" is not.
    const std::vector<Case> withoutSecondLine = {
        {"BANQUE", "Banque du Rh\x99ne"}, {"ETABL", "30002"}, {"NOM", "Durand"},   {"ADRESSE2", "75011 Paris"},
        {"ADRESSE3", "France"},           {"ADRESSE4", ""},   {"VILLE", "Paris"}, {"DATE", "15/05/24"},
        {"BQCONTACT", ""},                {"banque", "none"}, {"OP LIB", "none"},
    };
    for (const Case& c : withoutSecondLine)
        EXPECT_EQ(value(c.name), c.expected) << c.name;

    // With a second line filled in, the town and the country each move down by one.
    preference_testing::SetText(holder.address2, "B\x89timent C");
    owned->SetAddress(holder);
    // The choice made in this dialog is remembered by the account, and BQCONTACT gives it from
    // then on.
    prompts.ExpectDialog(907).SelectRow(3, 1).Click(1);
    ASSERT_TRUE(owned->ChooseContact());
    const std::vector<Case> withSecondLine = {
        {"ADRESSE2", "B\x89timent C"}, {"ADRESSE3", "75011 Paris"}, {"ADRESSE4", "France"}, {"BQCONTACT", "M. Martin"}};
    for (const Case& c : withSecondLine)
        EXPECT_EQ(value(c.name), c.expected) << c.name;
}

// The mask editor the account runs: what it was given; it confirms with a criterion.
class SelectionEditors : public QLREditorServices {
public:
    SelectionEditors() { SetEditorServices(this); }
    ~SelectionEditors() override { SetEditorServices(nullptr); }
    bool EditCompteSelectionMask(QLRCompte*, StringPtr name, QLRSelectionMask& mask, std::uint8_t renameMode,
                                 bool listModes, bool splitLines, bool force) override {
        // After the name come four digits: renameMode, listModes, splitLines and force. "0110"
        // thus asks for the modes and the split lines, without renaming or forcing.
        seen.push_back(Text(name) + " " + std::to_string(renameMode) + (listModes ? "1" : "0") +
                       (splitLines ? "1" : "0") + (force ? "1" : "0"));
        // The mask is filled even when the answer is a cancel, so the account must go by the
        // returned value and not by the state of the mask.
        mask.montantMode = 6;
        mask.montantMin = 100;
        return confirm;
    }
    std::vector<std::string> seen;
    bool confirm = true;
};

TEST_F(CommandsTest, SelectionsOpenTheirDetailWindowFromTheEditorOrASavedSelection) {
    owned = New("Courant.cpt");
    RecordingWindows windows;
    SelectionEditors editors;

    // Without the option key: the editor on an empty mask, then the detail of what it made.
    platform::SetKeyModifierSource([] { return std::uint16_t{0}; });
    EXPECT_TRUE(owned->ProcessCommand(1106));
    // The second editor is cancelled: it is seen like the first, but just one detail window opens.
    editors.confirm = false;
    owned->NewEmptySelection();
    EXPECT_EQ(editors.seen, (std::vector<std::string>{"D\x8Etail 0110", "D\x8Etail 0110"}));
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"detail 1 selection personnalis\x8E"}));

    // With it: a saved selection the user picks, under its name.
    CPResourceSet* selections = owned->GetSelectionsSet();
    testing_masks::OwnedMask saved;
    // A criterion of its own, so that the saved mask is not an empty selection.
    saved.mask.montantMode = 6;
    saved.mask.montantMin = 50;
    CPPString name = P("Grosses d\x8Epenses");
    selections->Add(140, name, &saved.mask, sizeof saved.mask);
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0800}; });
    // The first choice picks selection 140, the second is cancelled and opens nothing.
    prompts.ExpectRecordChoice(std::nullopt, 140).ExpectRecordChoice(std::nullopt, std::nullopt);
    owned->NewEmptySelection();
    owned->NewEmptySelection();
    // The modifier source is shared by the whole program; left in place, it would keep the option
    // key down for later tests.
    platform::SetKeyModifierSource(nullptr);
    EXPECT_EQ(windows.opened.back(), "detail 1 selection Grosses d\x8Epenses");
    EXPECT_EQ(windows.opened.size(), 2u);

    // A stored selection that does not read back, or an id the set lacks, opens nothing.
    CPDataEncoding encoding;
    selections->GetEncoding(encoding);
    const std::uint8_t damaged[] = {0xFF, 0xFF, 0x00, 0x01, 0x02};
    CPPString damagedName = P("Ab\x8Eme");
    // Calling the base class by name passes by any override of the selections' own set, so the
    // bytes are stored as they are, under the encoding the set reports.
    selections->CPResourceSet::AddResource(141, encoding, damagedName, damaged, sizeof damaged, nullptr);
    owned->ShowDetailForSelection(141);
    owned->ShowDetailForSelection(999);
    EXPECT_EQ(windows.opened.size(), 2u);

    // A statement by its number.
    prompts.ExpectText("Veuillez indiquer le num\xC3\xA9ro de relev\xC3\xA9 :", "12");
    owned->AskStatementNumber();
    // Kind 2 takes the number as text and no selection, unlike kind 1 above.
    EXPECT_EQ(windows.opened.back(), "detail 2 12");
    prompts.ExpectText(std::nullopt, std::nullopt);
    // Cancelled: the count stays at the two selections and the one statement.
    owned->AskStatementNumber();
    EXPECT_EQ(windows.opened.size(), 3u);
}

// The operation list's link: the rows it is asked to select.
class ListLink : public QLRCompteModuleLink {
public:
    CPModelObject* GetModelObject() override { return nullptr; }
    // Notes the rows in order, so a call made after the link was taken out would show.
    void SelectListRow(std::int32_t n) override { rows.push_back(n); }
    std::vector<std::int32_t> rows;
};

TEST_F(CommandsTest, ListRowsGoToTheOperationList) {
    owned = New("Courant.cpt");
    ListLink list;
    owned->SetModuleSlot(QLRCompte::ModuleSlot::kList, &list);
    // The command is carried out without selecting a row: the list ends up with the 3 of the next
    // call alone.
    EXPECT_TRUE(owned->ProcessCommand(1100));
    owned->SelectListRow(3);
    // The link is a local object and the account outlives it, so the slot must be cleared before
    // the test ends. Without a link, SelectListRow has nobody to tell, and row 4 is dropped.
    owned->SetModuleSlot(QLRCompte::ModuleSlot::kList, nullptr);
    owned->SelectListRow(4);
    EXPECT_EQ(list.rows, (std::vector<std::int32_t>{3}));
}

// A company group of the container's, with its accounts "Courant.cpt" and "Livret.cpt".
class GroupCommandsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    GroupCommandsTest() : group(NewGroup()) {}

    // An account the container owns, opened from its file.
    CopyingCompte* OpenOwned(const std::string& name) {
        // A raw pointer, as the container's other open accounts are; the fixture does not delete
        // it itself.
        auto* compte = new CopyingCompte(&app, &group, Spec(name));
        compte->Open(false, false, true);
        return compte;
    }

    std::string Path(const std::string& name) const { return temp / name; }

    QLRUserPreferences& group;
};

TEST_F(GroupCommandsTest, AConvertedCopyTakesTheAccountsPlaceInTheGroupAndOpensBesideIt) {
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Compte [FRF].cpt"), made, 0));
    // Closes the account just made, so that its file can be opened again as a CopyingCompte.
    delete made;
    ASSERT_NE(group.AddCompte(Spec("Compte [FRF].cpt"), 0), 0);
    CopyingCompte* compte = OpenOwned("Compte [FRF].cpt");
    compte->SetDevise(Code("FRF"));
    compte->Add("Loyer");
    // The entry's place before the conversion, to be compared with that of the new file.
    std::int32_t entry = 0;
    ASSERT_TRUE(group.GetCompteIndexOf(compte, entry));
    // Starts as the opposite of what is expected, so a call that left it alone would fail the
    // check.
    bool enabled = true;
    bool marked = false;
    EXPECT_TRUE(compte->ValidateCommand(1111, enabled, marked));
    EXPECT_FALSE(enabled);

    compte->ConvertToCurrency(Code("USD"), true, true);
    ASSERT_EQ(compte->calls->size(), 1u);
    EXPECT_EQ((*compte->calls)[0].devise, Code("USD"));
    // The converted name replaces the code and drops the blank before the bracket: "Compte [FRF]"
    // gives "Compte[USD]". No chooser is involved here.
    QLRContainerCompte* opened = app.FindOpenCompte(Spec("Compte[USD].cpt"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetCompteDocument()->CountOperations(), 1u);
    // The account that was converted stays open; the group's entry names the new file.
    EXPECT_EQ(app.FindOpenCompte(Spec("Compte [FRF].cpt")), compte);
    std::int32_t position = 0;
    EXPECT_TRUE(group.GetCompteIndexOfFileSpec(Spec("Compte[USD].cpt"), position));
    // The new file takes over the same entry and is not added at the end, so the order of the
    // group is kept.
    EXPECT_EQ(position, entry);

    // Neither redirected nor opened when not asked.
    compte->ConvertToCurrency(qlr_devise::kEuro, false, false);
    EXPECT_EQ(app.FindOpenCompte(Spec("Compte[EUR].cpt")), nullptr);
    // The file is made all the same; what the two arguments leave out is the opening and the entry
    // in the group.
    EXPECT_TRUE(FileSpecIsFile(Spec("Compte[EUR].cpt")));
    EXPECT_FALSE(group.GetCompteIndexOfFileSpec(Spec("Compte[EUR].cpt"), position));
}

TEST_F(GroupCommandsTest, IntoTheEuroTheUserNamesTheFileAndAnAccountOutsideTheGroupJoinsIt) {
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Caisse.cpt"), made, 0));
    delete made;
    CopyingCompte* compte = OpenOwned("Caisse.cpt");
    // In francs, so that 1033, the conversion to the euro, has something to convert.
    compte->SetDevise(Code("FRF"));
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(compte->ValidateCommand(1111, enabled, marked));
    EXPECT_TRUE(enabled);

    // Chosen without an extension, and found below with ".cpt" added, as for a backup.
    prompts.ExpectSaveFile(Path("Caisse euros"));
    EXPECT_TRUE(compte->ProcessCommand(1033));
    EXPECT_EQ(prompts.Shown().back().message, "Convertir en devise :");
    // The proposal is the account's name with the new code, its extension put back at the end. The
    // user's own choice replaces it.
    EXPECT_EQ(prompts.Shown().back().text, "Caisse[EUR].cpt");
    EXPECT_EQ(compte->calls->back().devise, qlr_devise::kEuro);
    EXPECT_NE(app.FindOpenCompte(Spec("Caisse euros.cpt")), nullptr);
    std::int32_t position = 0;
    // The source was not in the group, so there was no entry to hand over and the new account is
    // not added either.
    EXPECT_FALSE(group.GetCompteIndexOfFileSpec(Spec("Caisse euros.cpt"), position));

    EXPECT_TRUE(compte->ProcessCommand(1111));
    // What 1111 adds is the account itself, "Caisse.cpt", and not its converted copy.
    EXPECT_TRUE(group.GetCompteIndexOfFileSpec(Spec("Caisse.cpt"), position));
}

// Letters and bank details from the templates of the user's data folder: the filler is told the
// template, the file to write and the account's values, and the file it wrote is opened.
class TemplateCommandsTest : public CommandsTest, public QLRDocumentMakerServices {
protected:
    // The data folders are set before any template is looked for, so the commands find the two
    // made here and not those of the user running the tests.
    TemplateCommandsTest() {
        environment.Set("XDG_DATA_HOME", temp / "data");
        environment.Set("XDG_DATA_DIRS", temp / "installed");
        for (const char* kind : {"Courriers", "RIBs"}) {
            const std::filesystem::path folder = Folder(kind);
            std::filesystem::create_directories(folder);
            // The content is never filled in by these tests: FillDocumentTemplate below stands in
            // for the filler and asks for the variable itself.
            testing_files::WriteFileText((folder / "Mod\xC3\xA8le.odt").string(), "<BANQUE>");
        }
        SetDocumentMakerServices(this);
        // Takes the place of the desktop, so that no program is started; the path is noted
        // instead.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    ~TemplateCommandsTest() override {
        // The opener and the services both refer to this object, so they are taken back before it
        // goes.
        platform::SetDesktopOpener(nullptr);
        SetDocumentMakerServices(nullptr);
    }

    std::filesystem::path Folder(const std::string& kind) const {
        return std::filesystem::path(temp / "data") / "org.quillora.Quillora" / "Mod\xC3\xA8les" / kind;
    }

    bool FillDocumentTemplate(const CPFileSpec& modele, const CPFileSpec& target,
                              const QLRDocumentVariableGetter& variables) override {
        Str255 value;
        value[0] = 0;
        // Asks for one variable while the getter is at hand, which shows that the account's values
        // reach the filler.
        const bool known = variables(P("BANQUE"), value);
        // Whether the target exists is noted at the time of filling. This is how the tests tell a
        // file written over from one removed beforehand.
        filled.push_back(FileSpecToPath(modele) + " > " + FileSpecToPath(target) + " : " +
                         (known ? Text(value) : "?") + (FileSpecIsFile(target) ? " (present)" : ""));
        return fills;
    }

    testing_shell::ScopedEnvironment environment;
    std::vector<std::string> filled;
    std::vector<std::string> opened;
    // What the filler answers; false stands for a document that was not written.
    bool fills = true;
};

TEST_F(TemplateCommandsTest, BankDetailsAreFilledFromAChosenTemplateAndOpened) {
    owned = New("Courant.cpt");
    QLRCompteBanqueInfos bank;
    preference_testing::SetText(bank.banque, "Banque du Rh\x99ne");
    owned->SetBanqueInfos(bank);
    const std::string modele = (Folder("RIBs") / "Mod\xC3\xA8le.odt").string();
    const std::string target = Path("RIB courant.odt");
    // A file is already at the target, so the filling can show whether it was still there.
    testing_files::WriteFileText(target, "ancien");

    // The template is chosen first, then the file to write; the answers are queued in that order.
    prompts.ExpectOpenFile(modele).ExpectSaveFile(target);
    EXPECT_TRUE(owned->ProcessCommand(1110));
    EXPECT_EQ(prompts.Shown()[0].startFolder, Folder("RIBs").string());
    // The chooser asked about the file already there; the filler writes over it.
    EXPECT_EQ(filled, std::vector<std::string>{modele + " > " + target + " : Banque du Rh\x99ne (present)"});
    EXPECT_EQ(opened, std::vector<std::string>{target});

    // Cancelled at either chooser, or nothing written: nothing opens.
    filled.clear();
    opened.clear();
    // The first cancel is at the template, so no file to write is asked for. The second, below,
    // comes at that later chooser.
    prompts.ExpectOpenFile(std::nullopt);
    owned->MakeRIB();
    prompts.ExpectOpenFile(modele).ExpectSaveFile(std::nullopt);
    owned->MakeRIB();
    EXPECT_TRUE(filled.empty());
    // The filler is reached this time but reports that it wrote nothing, so one filling is noted
    // and nothing is opened.
    fills = false;
    prompts.ExpectOpenFile(modele).ExpectSaveFile(target);
    owned->MakeRIB();
    EXPECT_EQ(filled.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(TemplateCommandsTest, ALetterGoesToTheChosenContactAndReplacesTheOldFile) {
    owned = New("Courant.cpt");
    QLRCompteBanqueInfos bank;
    preference_testing::SetText(bank.banque, "Banque du Rh\x99ne");
    preference_testing::SetText(bank.contacts[1].Name, "M. Martin");
    owned->SetBanqueInfos(bank);
    const std::string modele = (Folder("Courriers") / "Mod\xC3\xA8le.odt").string();
    const std::string target = Path("Lettre.odt");
    testing_files::WriteFileText(target, "ancien");

    // The contact comes before the two choosers, so that the letter can be filled with the chosen
    // name.
    prompts.ExpectDialog(907).SelectRow(3, 1).Click(1).ExpectOpenFile(modele).ExpectSaveFile(target);
    EXPECT_TRUE(owned->ProcessCommand(1109));
    // Index 1, because the contact dialog was shown first.
    EXPECT_EQ(prompts.Shown()[1].startFolder, Folder("Courriers").string());
    // No "(present)" here: a letter's old file is removed before the filling, while bank details
    // are written over theirs.
    EXPECT_EQ(filled, std::vector<std::string>{modele + " > " + target + " : Banque du Rh\x99ne"})
        << "the old file went before the filling";
    EXPECT_EQ(opened, std::vector<std::string>{target});
    Str255 contact;
    // The contact chosen for the letter stays with the account after the command has ended.
    ASSERT_TRUE(owned->GetDocumentVariable(P("BQCONTACT"), contact));
    EXPECT_EQ(Text(contact), "M. Martin");

    // No contact chosen: no template is asked for.
    filled.clear();
    // Leaving the contact dialog ends the whole command, so neither chooser has an answer queued.
    prompts.ExpectDialog(907).PressEscape();
    owned->MakeCourrier();
    EXPECT_TRUE(filled.empty());
}

TEST_F(TemplateCommandsTest, WithoutATemplateFolderNothingIsAsked) {
    owned = New("Courant.cpt");
    // Removes the folder of this one kind. Without it the command stops before the first chooser
    // and opens nothing.
    std::filesystem::remove_all(Folder("RIBs"));
    owned->MakeRIB();
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(filled.empty());
    EXPECT_TRUE(opened.empty());
}

}  // namespace
