// The accounting export assistants driven step by step, and their finish through the scripted
// prompts: the file written or left empty, the report question, the saved report opened, the
// lock question.

#include "app/exchange/accounting/QLRExportComptableAssistants.h"

#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPWindow.h"
#include "platform/files/DesktopServices.h"
#include "platform/time/Timer.h"
#include "tests/app/exchange/EntriesTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace testing_entries;

namespace {

// Looks on the current panel only, so a pointer must be fetched again after Next has changed the
// step. Null means that there is no panel, no item with that id, or an item of another type than
// T.
template <typename T>
T* Item(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    // Panel items are numbered from 1, hence the inclusive bound.
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

// Calls the button's action directly, without a mouse event. On the last step this same click runs
// the finish, so the prompts it will raise must be queued before.
void Next(CPAssistantForm* assistant) {
    assistant->GetNextButton()->Clicked();
}

// Puts the text in and then reports the change by hand, which lets the form check its fields and
// enable or disable its button. The ASSERT leaves only this helper: a missing field is recorded as
// a failure and the calling test goes on.
void Type(CPFormViewTextField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

// Checks that a picture was saved, not what it shows; nothing is compared with a reference image.
void Grab(CPAssistantForm* assistant, const std::string& name) {
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
}

// Binary mode keeps the \r and \r\n line ends as written. A file that cannot be opened also gives
// an empty string, so a test expecting an empty file must check separately that it exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads an item's title by selecting it, and the selection stays there afterwards. The order of
// these calls therefore decides which format the next step picks up.
std::string PopUpText(CPPopUpButton* popUp, std::int16_t item) {
    Str255 text;
    popUp->SetValue(item);
    return Text(popUp->GetSelectedText(text));
}

// The desktop's openings, recorded.
class OpenedFiles {
public:
    // The opener captures this object's address, so the recorder must stay where it was built.
    // Returning true tells the caller that the opening succeeded.
    OpenedFiles() {
        platform::SetDesktopOpener([this](const std::string& path) {
            paths.push_back(path);
            return true;
        });
    }
    // The opener must be removed before the path list goes, or a later opening would write into a
    // destroyed object.
    ~OpenedFiles() { platform::SetDesktopOpener(nullptr); }
    std::vector<std::string> paths;
};

// The header and end of a format with nothing between, as the writers make them.
std::string EmptyExport(const QLRExportComptableInfos& settings) {
    // Built with the writers themselves, so comparing with it proves that no entry stands between
    // header and end, not that the header is right.
    CPHandleStream stream(true, true);
    WriteEcrituresHeader(settings, stream, nullptr);
    WriteEcrituresEnd();
    return testing_stream::Content(stream);
}

// In these questions answer 1 accepts and answer 2 declines, as the tests below use them.
constexpr const char* kReportQuestion = "Il y a des erreurs d'exportation, voulez-vous enregistrer le rapport ?";
// The date is part of the text, so this fits only exports that end on 31 December 2024; the test
// ending in March spells out its own question.
constexpr const char* kLockQuestion = "Voulez-vous verrouiller le compte au 31/12/24 ?";

class ExportAssistantsTest : public EntriesTest {
protected:
    // Qt needs its application object before the first widget is created.
    ExportAssistantsTest() { platform::EnsureApplication(); }

    // Opens the account's assistant on its first step and returns while it is still open, so that
    // the test can click through it. The form is given a local copy, which leaves the fixture's
    // settings as the test set them.
    CPAssistantForm* RunCompteForm() {
        QLRExportComptableInfos stored = settings;
        auto* form = new QLRCompteExportEcrituresComptablesAssistantForm(nullptr, compte.get(), stored);
        form->Run(true);
        return form;
    }

    // Held by the fixture, so that during the whole test a report is recorded here instead of
    // being opened on the desktop.
    OpenedFiles opened;
};

TEST_F(ExportAssistantsTest, TheAccountPopUpOffersNoFecAndOpensOnTheStoredCode) {
    // Format codes and pop-up positions are different numbers: code 9 has no item and falls back
    // to the first, while item 9, picked further down, stands for another code.
    settings.formatEcritures = 9;
    CPAssistantForm* assistant = RunCompteForm();
    auto* popUp = Item<CPPopUpButton>(assistant, 85);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->GetValue(), 1) << "code 9 is not offered";
    EXPECT_EQ(popUp->CountItems(), 16);
    Str255 text;
    EXPECT_EQ(Text(popUp->GetSelectedText(text)), "CCMX Winner");
    Grab(assistant, "export-comptable-compte-start");
    EXPECT_EQ(PopUpText(popUp, 16), "Texte PC");
    // This selection is the one that Next takes over, as the Settings check after it shows. Moving
    // this line above the previous one would change the expected format.
    EXPECT_EQ(PopUpText(popUp, 9), "Ciel Lib\x8Eral Mac");
    Next(assistant);
    auto* start = dynamic_cast<QLRCompteExportEcrituresComptablesAssistantForm*>(assistant);
    EXPECT_EQ(start->Settings().formatEcritures, qlr_entry_format::kCielLiberalMac);
    Grab(assistant, "export-comptable-compte-infos");
    // Quitting must also end the modal state, or the assistant would still be in front for the
    // next test.
    assistant->GetQuitButton()->Clicked();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
}

TEST_F(ExportAssistantsTest, DatesGateTheFinishAndTextsAreCutToTheirCapacity) {
    settings.formatEcritures = qlr_entry_format::kEBP;
    CPAssistantForm* assistant = RunCompteForm();
    auto* form = dynamic_cast<QLRCompteExportEcrituresComptablesAssistantForm*>(assistant);
    // The stored code opens on its own item, here the twelfth.
    EXPECT_EQ(Item<CPPopUpButton>(assistant, 85)->GetValue(), 12) << "EBP";
    Next(assistant);
    // The date fields belong to the second step, so they can be looked up only after Next.
    auto* from = Item<CPFormViewDateField>(assistant, 31);
    auto* upto = Item<CPFormViewDateField>(assistant, 32);
    ASSERT_NE(upto, nullptr);
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    Type(upto, "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled()) << "an empty date";
    // Day 45 of month 13 has the shape of a date but is none, and it blocks the button just like
    // an empty field.
    Type(upto, "45/13/24");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled()) << "no date";
    // Leaving the field tells what is wrong.
    prompts.ExpectAlert(std::nullopt);
    // The end date still holds the impossible value at this point, so moving on to another field
    // raises the alert queued above. That alert was queued without a text, and only its kind is
    // checked.
    Type(Item<CPFormViewTextField>(assistant, 33), "ACHAT");
    EXPECT_EQ(prompts.Shown().back().kind, testing_prompts::PromptKind::Alert);
    Type(upto, "31/12/24");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    Type(from, "1/1/24");
    // Eighteen characters typed, of which the fourteen that an account number holds are stored.
    // Likewise the five letters of ACHAT, typed above, come back as ACHA.
    Type(Item<CPFormViewTextField>(assistant, 37), "411000000000000000");
    Type(Item<CPFormViewTextField>(assistant, 39), "512ABC");
    EXPECT_EQ(Item<CPFormViewDateField>(assistant, 31)->GetDate(), Day(1, 1));

    // The finish: the settings stored, then the file asked and left empty with the problems.
    const std::string path = temp / "ecritures.txt";
    // The finish asks in this order: where to save, whether to keep the error report, whether to
    // lock the account. Both questions are declined, so no report is saved and the lock date stays
    // 0.
    prompts.ExpectSaveFile(path).ExpectAlert(kReportQuestion, 2).ExpectAlert(kLockQuestion, 2);
    ASSERT_NE(form, nullptr);
    Next(assistant);
    QLRExportComptableInfos stored;
    // Reads the settings back from the account, which proves that the finish stored them and not
    // merely that the form holds them.
    ASSERT_TRUE(compte->GetExportComptableInfos(stored));
    EXPECT_EQ(Text(stored.journalAchat), "ACHA");
    EXPECT_EQ(Text(stored.compteClient.noCompte), "41100000000000");
    EXPECT_EQ(Text(stored.compteBanque.noCompte), "512ABC");
    EXPECT_EQ(stored.exportFrom, Day(1, 1));
    EXPECT_EQ(stored.exportUpto, Day(31, 12));
    EXPECT_EQ(stored.whichComptes, 1);
    EXPECT_EQ(stored.exportSelection, 0);
    // Needed beside the next check, because ReadFile gives the same empty string for a missing
    // file.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFile(path), "") << "problems: nothing written";
    EXPECT_EQ(compte->GetDateVerrouillage(), 0u);
}

TEST_F(ExportAssistantsTest, FinishWritesTheFileWhenNothingIsWrong) {
    // The account is emptied and given a single sale, so that the export meets no problem. The
    // report question is therefore not queued.
    Clear();
    Add(*compte, Sale());
    settings.formatEcritures = qlr_entry_format::kEBP;
    // The end date reappears in the lock question and, once that is accepted, as the account's
    // lock date.
    settings.exportUpto = Day(31, 3);
    const std::string path = temp / "ecritures.txt";
    prompts.ExpectSaveFile(path).ExpectAlert("Voulez-vous verrouiller le compte au 31/03/24 ?", 1);
    FinishCompteEcrituresExport(*compte, settings);
    // The customer number in the file shows that the entries themselves were written, not just the
    // header.
    EXPECT_NE(ReadFile(path).find("411CLA"), std::string::npos);
    EXPECT_EQ(prompts.Shown().front().text, "Export comptable Banque Pro") << "the proposed name";
    EXPECT_EQ(compte->GetDateVerrouillage(), Day(31, 3));

    // Already locked at that date: no question.
    prompts.ExpectSaveFile(path);
    FinishCompteEcrituresExport(*compte, settings);

    // Neither journal: the format's header and end only.
    settings.exportAchatVente = settings.exportBanque = 0;
    // The lock date still equals the end date from the first export, so again the save prompt is
    // the only one.
    prompts.ExpectSaveFile(path);
    FinishCompteEcrituresExport(*compte, settings);
    EXPECT_EQ(ReadFile(path), EmptyExport(settings));
}

TEST_F(ExportAssistantsTest, ASavedReportIsOpenedAndEndsTheExport) {
    const std::string path = temp / "ecritures.txt";
    const std::string report = temp / "rapport.txt";
    // Accepting the report brings a second save prompt, this time for the report. No lock question
    // is queued after it, since saving the report ends the export.
    prompts.ExpectSaveFile(path).ExpectAlert(kReportQuestion, 1).ExpectSaveFile(report);
    FinishCompteEcrituresExport(*compte, settings);
    EXPECT_EQ(prompts.Shown().back().text, "Rapport Banque Pro");
    // The report is Mac Roman text, one problem on a line ended by \r, with tabs between the
    // parts. The first line concerns the account's reconciliation as a whole; the second gives the
    // journal, date, label and amount of one operation.
    EXPECT_EQ(ReadFile(report),
              "Banque Pro\tLe pointage n'est pas \x88 jour au 31/12/24.\r"
              "Banque Pro\tOp\x8Eration que partiellement export\x8E" "e\tBQ\t02/04/24\tAchat papier\t-120,00\r");
    EXPECT_EQ(opened.paths, std::vector<std::string>{report});
}

TEST_F(ExportAssistantsTest, CancellingWritesNothing) {
    const std::string path = temp / "ecritures.txt";
    // The column choice first for the free layouts.
    for (std::uint8_t format : {qlr_entry_format::kTexteMac, qlr_entry_format::kTextePC}) {
        settings.formatEcritures = format;
        // For the two free layouts the finish shows the column dialog before it asks for a file.
        // Escape there ends it, which is why no save prompt is queued.
        prompts.ExpectDialog(960).PressEscape();
        FinishCompteEcrituresExport(*compte, settings);
    }
    settings.formatEcritures = qlr_entry_format::kEBP;
    prompts.ExpectSaveFile(std::nullopt);
    FinishCompteEcrituresExport(*compte, settings);
    EXPECT_FALSE(std::filesystem::exists(path));

    CPAssistantForm* assistant = RunCompteForm();
    assistant->GetQuitButton()->Clicked();
    QLRExportComptableInfos stored;
    compte->GetExportComptableInfos(stored);
    // A finish keeps its settings even if the file choice is then cancelled, so the account holds
    // the last format tried. Quitting the assistant adds nothing to that.
    EXPECT_EQ(stored.formatEcritures, qlr_entry_format::kEBP) << "stored by the finishes above only";
}

// ---- The group's export -------------------------------------------------------------------------

class GroupExportTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    GroupExportTest() { platform::EnsureApplication(); }

    // Opens the accounts of module 1 and looks one up by its position in the group. The EXPECT
    // does not stop the test, so a caller that goes on to use the pointer should assert that it is
    // not null.
    QLRCompte* OpenCompte(QLRUserPreferences& group, std::int32_t position) {
        QLRCompte* compte = nullptr;
        group.OpenModuleComptes(1, false);
        EXPECT_TRUE(group.FindOpenCompte(position, compte, false));
        return compte;
    }
};

TEST_F(GroupExportTest, ThePopUpHasBothFecCodesAfterASeparator) {
    QLRUserPreferences& group = NewGroup();
    QLRExportComptableInfos stored;
    stored.formatEcritures = qlr_entry_format::kFECLiberal;
    group.PutExportComptableInfos(stored);
    auto* assistant = new QLRUserExportEcrituresComptablesAssistantForm(nullptr, &group);
    assistant->Run(true);
    auto* popUp = Item<CPPopUpButton>(assistant, 85);
    ASSERT_NE(popUp, nullptr);
    // The group's list is one item longer than the account's sixteen: item 15 is the separator,
    // and 16 and 17 are the two FEC formats.
    EXPECT_EQ(popUp->GetValue(), 17);
    EXPECT_EQ(PopUpText(popUp, 16), "FEC");
    Grab(assistant, "export-comptable-groupe-start");
    // The separator stands for no format. Selecting it and going on must leave the stored code
    // alone instead of producing a code from its position.
    popUp->SetValue(15);
    Next(assistant);
    EXPECT_EQ(assistant->Settings().formatEcritures, qlr_entry_format::kFECLiberal) << "the separator keeps the code";
    // Item 39 is the bank account number in the single account's assistant. A group exports
    // several accounts, each bringing its own number, so the field is absent here.
    EXPECT_EQ(Item<CPFormViewTextField>(assistant, 39), nullptr) << "no bank number for the group";
    Grab(assistant, "export-comptable-groupe-infos");
    assistant->GetQuitButton()->Clicked();
}

TEST_F(GroupExportTest, OnlyProAccountsAreExportedEachWithItsOwnBank) {
    QLRUserPreferences& group = NewGroup();
    QLRExportComptableInfos settings;
    settings.formatEcritures = qlr_entry_format::kEBP;
    settings.exportFrom = Day(1, 1);
    settings.exportUpto = Day(31, 12);
    const std::string path = temp / "groupe.txt";

    // No professional account: header and end only; "Oui" locks nothing.
    group.SetCompteInModule(1, 12, false);
    group.SetCompteInModule(2, 12, false);
    ASSERT_EQ(group.CountModuleComptes(12), 0);
    // The lock question comes even without an account to lock, and accepting it is harmless.
    prompts.ExpectSaveFile(path).ExpectAlert(kLockQuestion, 1);
    FinishUserEcrituresExport(group, settings);
    EXPECT_EQ(ReadFile(path), EmptyExport(settings));
    EXPECT_EQ(prompts.Shown().front().text, "Export comptable Societe.soc");

    group.SetCompteInModule(2, 12, true);
    QLRCompte* livret = OpenCompte(group, 2);
    ASSERT_NE(livret, nullptr);
    QLRExportComptableInfos own;
    // The journal code and bank number are set on the account and not in the group's settings, so
    // finding them in the file proves that the account's own values were used.
    SetText(own.journalANBanque, "LV");
    SetText(own.compteBanque.noCompte, "512200");
    livret->SetExportComptableInfos(own);
    // Reconciled and dated 5 March, so it lies inside the exported year.
    Operation deposit = MakeOperation("Versement", 300, operation_status::kReconciled, Day(5, 3));
    std::uint32_t at = 0;
    livret->AddOperation(deposit, at, false);
    // With the purchase and sale journal off, the bank journal alone has to carry the deposit.
    settings.exportAchatVente = 0;
    prompts.ExpectSaveFile(path).ExpectAlert(kLockQuestion, 1);
    FinishUserEcrituresExport(group, settings);
    const std::string written = ReadFile(path);
    EXPECT_NE(written.find("512200"), std::string::npos) << written;
    EXPECT_NE(written.find("LV"), std::string::npos);
    EXPECT_EQ(livret->GetDateVerrouillage(), Day(31, 12));
    QLRCompte* courant = OpenCompte(group, 1);
    // The other account is still outside module 12, so the same accepted question must not lock
    // it.
    EXPECT_EQ(courant->GetDateVerrouillage(), 0u) << "not a professional account";
}

}  // namespace
