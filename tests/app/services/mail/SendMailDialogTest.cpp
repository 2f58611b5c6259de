// The send-mail dialog driven as the user would: its items by recipient count and options, the
// menus, the attachments per recipient, the variables, the templates, the settings, and what the
// send routine receives once the window is gone.

#include "app/services/mail/QLRSendMailDialog.h"
#include "app/services/mail/QLRSendMailSetupDialog.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/views/CPWindow.h"
#include "platform/files/DesktopServices.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "platform/xml/XmlText.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"
#include "tests/app/services/mail/MailDialogTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

using testing_files::ReadFileText;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;
using Dialog = QLRSendMailDialog;

// Two variables, the first with a comment.
class TiersVariables : public CPVariablesProvider {
public:
    TiersVariables() : CPVariablesProvider(nullptr, 2) {}
    void GetVariableName(std::int16_t n, CPVariableInfo& info) override {
        info = CPVariableInfo{};
        P(n == 1 ? "Nom" : "MONTANT").CopyTo(info.name);
        if (n == 1)
            P("Nom du tiers").CopyTo(info.description);
        info.defined = 1;
    }
};

struct Sent {
    int calls = 0;
    bool windowGone = false;
    QLRSendMailDialogData record;
};

void RecordSend(void* context, const QLRSendMailDialogData& record) {
    auto* sent = static_cast<Sent*>(context);
    ++sent->calls;
    sent->windowGone = CPWindow::GetCurrentModalWindow() == nullptr;
    sent->record = record;
}

std::vector<std::string> MenuTexts(CPFormViewPopUpButton* menu) {
    std::vector<std::string> texts;
    for (std::int16_t n = 1; n <= menu->GetMenu()->CountItems(); ++n) {
        Str255 text{};
        menu->GetMenu()->GetItemText(n, text);
        texts.push_back(Bytes(text));
    }
    return texts;
}

std::string FieldText(CPTextField* field) {
    Str255 text{};
    return Bytes(field->GetText(text, 255));
}

// The whole message as the record takes it (CR line ends).
std::string FieldText(CPEditField* field) {
    CPStackHandle text = CPStackHandle::FromHandle(field->GetTextHandle());
    return std::string(reinterpret_cast<const char*>(platform::HandleData(text.GetHandle())),
                       platform::GetHandleSize(text.GetHandle()));
}

void Choose(CPFormViewPopUpButton* menu, std::int32_t item) {
    menu->SetValue(item);
    menu->Clicked();
}

QWidget* WidgetOf(CPPane* pane) {
    return pane->GetNSView()->GetWidget();
}

class SendMailDialogTest : public testing_shell::ShellFixture {
protected:
    SendMailDialogTest() {
        platform::EnsureApplication();
        app.Init();
        std::filesystem::create_directories(temp.Path() / "Modèles");
        templates = Item("Modèles");
        for (const char* name : {"F-1.pdf", "F-2.pdf", "F-3.pdf", "relevé.pdf"})
            WriteFileText(temp / name, name);
    }
    ~SendMailDialogTest() override {
        // A dialog a failed test left open goes, the settings' first.
        while (CPWindow* window = CPWindow::GetCurrentModalWindow())
            window->GetOwner()->ProcessCommand(801);
    }

    struct Options {
        std::vector<std::string> recipients = {"Jean Dupont <jean@exemple.fr>", "durand@exemple.fr"};
        std::vector<std::string> files;
        bool perRecipient = false;
        bool variables = false;
        bool templates = false;
        bool showCopy = true;
    };

    Dialog* Open(const Options& options) {
        std::vector<CPPString> recipients;
        for (const std::string& address : options.recipients)
            recipients.push_back(P(address));
        std::vector<CPFileSpec> files;
        for (const std::string& name : options.files)
            files.push_back(Item(name));
        CPStackHandle body = CPStackHandle::FromBlock("Bonjour,\rVoici", 14);
        const QLRSmtpSettings smtp{P("smtp.exemple.fr"), 587, true, P("compta"), P("s3cret")};
        auto* dialog = new Dialog(nullptr, P("Envoi d'emails").GetPtr(), P("compta@durand.fr").GetPtr(),
                                  P("Avis").GetPtr(), recipients, body.GetHandle(),
                                  options.variables ? &variables : nullptr, files, options.perRecipient,
                                  options.showCopy, true, options.templates, templates, smtp, &sent, RecordSend);
        dialog->Run();
        return dialog;
    }

    template <typename T>
    static T* ItemOf(Dialog* dialog, std::int32_t id) {
        return dynamic_cast<T*>(dialog->GetItem(id));
    }
    static CPFormViewPopUpButton* Menu(Dialog* dialog, std::int32_t id) {
        return ItemOf<CPFormViewPopUpButton>(dialog, id);
    }
    static bool Enabled(Dialog* dialog, std::int32_t id) {
        return WidgetOf(ItemOf<CPControl>(dialog, id))->isEnabled();
    }
    static bool SendEnabled(Dialog* dialog) {
        bool enabled = false;
        bool marked = false;
        dialog->GetDialogHandler()->ValidateCommand(form_command::kOK, enabled, marked);
        return enabled && WidgetOf(ItemOf<CPControl>(dialog, Dialog::kSendItem))->isEnabled();
    }
    // The attachments menu's files for recipient n, the separator and "Ajouter…" left out.
    static std::vector<std::string> AttachmentsOf(Dialog* dialog, std::int32_t recipient) {
        if (CPFormViewPopUpButton* recipients = Menu(dialog, Dialog::kRecipientsItem))
            Choose(recipients, recipient);
        std::vector<std::string> texts = MenuTexts(Menu(dialog, Dialog::kAttachmentsItem));
        texts.resize(texts.size() - 2);
        return texts;
    }

    // Runs the open dialog modally, as the program does, and acts on it once it is on screen; the
    // action ends by closing it.
    static void RunModal(const std::function<void(QWidget*)>& act) {
        bool acted = false;
        testing_views::ModalDriver driver([&](QWidget* window) {
            acted = true;
            act(window);
        });
        for (int i = 0; i < 100 && CPWindow::GetCurrentModalWindow() != nullptr; ++i)
            platform::RunEventLoopFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(acted);
    }
    // A click on the modal window's button of that title, once the current event is handled.
    static void ClickButton(const char* title) {
        QWidget* window = CPWindow::GetCurrentModalWindow()->GetNSWindow()->GetWidget();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->text() == QString::fromUtf8(title))
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    testing_prompts::ScriptedPrompts prompts;
    QLRMacContainer app;
    TiersVariables variables;
    CPFileSpec templates;
    Sent sent;
};

TEST_F(SendMailDialogTest, TheRecipientsShowAsOneFieldOrAMenuWithModifier) {
    Options single;
    single.recipients = {"jean@exemple.fr"};
    Dialog* one = Open(single);
    EXPECT_EQ(one->GetItem(Dialog::kRecipientsItem), nullptr);
    EXPECT_EQ(one->GetItem(Dialog::kRecipientEditItem), nullptr);
    auto* field = ItemOf<CPFormViewTextField>(one, Dialog::kRecipientItem);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FieldText(field), "jean@exemple.fr");
    EXPECT_EQ(one->GetItem(Dialog::kVariablesItem), nullptr) << "no provider, no variables";
    EXPECT_EQ(one->GetItem(Dialog::kTemplatesItem), nullptr) << "templates only when asked";
    field->SetText(P("Jean Dupont <jean.dupont@exemple.fr>"), 255, false);
    EXPECT_TRUE(one->ProcessCommand(form_command::kOK));
    ASSERT_EQ(sent.calls, 1);
    ASSERT_EQ(sent.record.recipients.size(), 1u);
    EXPECT_EQ(Bytes(sent.record.recipients[0].address.GetPtr()), "Jean Dupont <jean.dupont@exemple.fr>");

    Dialog* two = Open(Options{});
    EXPECT_EQ(two->GetItem(Dialog::kRecipientItem), nullptr);
    EXPECT_EQ(MenuTexts(Menu(two, Dialog::kRecipientsItem)),
              (std::vector<std::string>{"Jean Dupont <jean@exemple.fr>", "durand@exemple.fr"}));
    Choose(Menu(two, Dialog::kRecipientsItem), 2);
    prompts.ExpectText("Adresse email :", "compta.durand@exemple.fr");
    ItemOf<CPFormViewButton>(two, Dialog::kRecipientEditItem)->Clicked();
    EXPECT_EQ(prompts.Shown().back().text, "durand@exemple.fr") << "the prompt starts from the address";
    EXPECT_EQ(MenuTexts(Menu(two, Dialog::kRecipientsItem))[1], "compta.durand@exemple.fr");
    prompts.ExpectText("Adresse email :", std::nullopt, "autre@exemple.fr");
    ItemOf<CPFormViewButton>(two, Dialog::kRecipientEditItem)->Clicked();
    EXPECT_TRUE(two->ProcessCommand(form_command::kOK));
    EXPECT_EQ(Bytes(sent.record.recipients[1].address.GetPtr()), "compta.durand@exemple.fr")
        << "a cancelled prompt changes nothing";
    EXPECT_EQ(sent.record.recipients[1].index, 2u);
}

TEST_F(SendMailDialogTest, EachRecipientSeesItsOwnFileOnlyWhenTheCountsMatch) {
    Options three;
    three.recipients = {"a@exemple.fr", "b@exemple.fr", "c@exemple.fr"};
    three.files = {"F-1.pdf", "F-2.pdf", "F-3.pdf"};
    three.perRecipient = true;
    Dialog* dialog = Open(three);
    for (std::int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(AttachmentsOf(dialog, n), std::vector<std::string>{"F-" + std::to_string(n) + ".pdf"});
        EXPECT_TRUE(Enabled(dialog, Dialog::kAttachmentRemoveItem));
    }
    EXPECT_EQ(MenuTexts(Menu(dialog, Dialog::kAttachmentsItem)).back(), "Ajouter une pi\x8F" "ce jointe\xC9");
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kCancel));
    EXPECT_EQ(sent.calls, 0) << "cancelled: nothing sent";

    three.files = {"F-1.pdf", "F-2.pdf"};
    dialog = Open(three);
    for (std::int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(AttachmentsOf(dialog, n), std::vector<std::string>{"Aucune pi\x8F" "ce jointe"});
        for (std::int32_t id : {Dialog::kAttachmentEditItem, Dialog::kAttachmentOpenItem, Dialog::kAttachmentRemoveItem})
            EXPECT_FALSE(Enabled(dialog, id));
    }
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kCancel));

    Options forAll;
    forAll.files = {"F-1.pdf", "F-2.pdf"};
    dialog = Open(forAll);
    EXPECT_EQ(AttachmentsOf(dialog, 2), (std::vector<std::string>{"F-1.pdf", "F-2.pdf"})) << "not per recipient: all";
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kOK));
    ASSERT_EQ(sent.record.enclosures.size(), 2u);
    EXPECT_EQ(sent.record.enclosures[1].destinataire, 0u);
}

TEST_F(SendMailDialogTest, AnAddedFileGoesToEveryRecipientOrTheCurrentOne) {
    Options three;
    three.recipients = {"a@exemple.fr", "b@exemple.fr", "c@exemple.fr"};
    Dialog* dialog = Open(three);
    CPFormViewPopUpButton* attachments = Menu(dialog, Dialog::kAttachmentsItem);
    prompts.ExpectOpenFile(temp / "relevé.pdf").ExpectAlert("Ajouter \xC3\xA0 tous les destinataires ?", 1);
    Choose(attachments, attachments->GetMenu()->CountItems());
    prompts.ExpectOpenFile(temp / "F-2.pdf").ExpectAlert("Ajouter \xC3\xA0 tous les destinataires ?", 2);
    Choose(Menu(dialog, Dialog::kRecipientsItem), 2);
    Choose(attachments, attachments->GetMenu()->CountItems());
    prompts.ExpectOpenFile(std::nullopt);
    Choose(attachments, attachments->GetMenu()->CountItems());

    EXPECT_EQ(AttachmentsOf(dialog, 1), std::vector<std::string>{"relev\x8E.pdf"});
    EXPECT_EQ(AttachmentsOf(dialog, 2), (std::vector<std::string>{"relev\x8E.pdf", "F-2.pdf"}));
    EXPECT_EQ(AttachmentsOf(dialog, 3), std::vector<std::string>{"relev\x8E.pdf"});

    // The second recipient's own file, opened by the desktop, then removed once confirmed.
    Choose(Menu(dialog, Dialog::kRecipientsItem), 2);
    Choose(attachments, 2);
    std::string opened;
    platform::SetDesktopOpener([&](const std::string& path) {
        opened = path;
        return true;
    });
    ItemOf<CPFormViewButton>(dialog, Dialog::kAttachmentOpenItem)->Clicked();
    platform::SetDesktopOpener(nullptr);
    EXPECT_EQ(opened, temp / "F-2.pdf");
    prompts.ExpectAlert("Supprimer la pi\xC3\xA8" "ce jointe F-2.pdf ?", 1);
    ItemOf<CPFormViewButton>(dialog, Dialog::kAttachmentRemoveItem)->Clicked();
    EXPECT_EQ(AttachmentsOf(dialog, 2), std::vector<std::string>{"relev\x8E.pdf"});
    // Replaced: the entry keeps its recipient and shows the new file.
    prompts.ExpectOpenFile(temp / "F-3.pdf");
    ItemOf<CPFormViewButton>(dialog, Dialog::kAttachmentEditItem)->Clicked();
    EXPECT_EQ(AttachmentsOf(dialog, 3), std::vector<std::string>{"F-3.pdf"});
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kOK));
    ASSERT_EQ(sent.record.enclosures.size(), 1u);
    EXPECT_EQ(sent.record.enclosures[0].destinataire, 0u);
    EXPECT_EQ(Bytes(sent.record.enclosures[0].file.path), Bytes(Item("F-3.pdf").path));
}

TEST_F(SendMailDialogTest, AnEmptySubjectDisablesSend) {
    Dialog* dialog = Open(Options{});
    EXPECT_TRUE(SendEnabled(dialog));
    QWidget* subject = WidgetOf(ItemOf<CPFormViewTextField>(dialog, Dialog::kSubjectItem));
    static_cast<QLineEdit*>(subject)->selectAll();
    QTest::keyClick(subject, Qt::Key_Backspace);
    EXPECT_FALSE(SendEnabled(dialog));
    QTest::keyClicks(subject, "Relance");
    EXPECT_TRUE(SendEnabled(dialog));
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kCancel));
}

TEST_F(SendMailDialogTest, AVariableGoesWhereTheFocusedFieldsInsertionPointIs) {
    Options withVariables;
    withVariables.variables = true;
    Dialog* dialog = Open(withVariables);
    CPFormViewPopUpButton* menu = Menu(dialog, Dialog::kVariablesItem);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Choisissez la variable \x88 ins\x8Erer...", "",
                                                         "<Nom> : Nom du tiers", "<MONTANT>"}));
    auto* subject = ItemOf<CPFormViewTextField>(dialog, Dialog::kSubjectItem);
    auto* message = ItemOf<CPFormViewEditField>(dialog, Dialog::kMessageItem);
    // In the running dialog, where the focus moves as the user's clicks move it.
    RunModal([&](QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        WidgetOf(subject)->setFocus(Qt::MouseFocusReason);
        static_cast<QLineEdit*>(WidgetOf(subject))->setCursorPosition(0);
        EXPECT_TRUE(Enabled(dialog, Dialog::kVariablesItem));
        WidgetOf(menu)->setFocus(Qt::MouseFocusReason);
        Choose(menu, 3);
        EXPECT_EQ(FieldText(subject), "<Nom>Avis");
        EXPECT_EQ(menu->GetValue(), 1) << "the menu goes back to its invitation";

        message->GotFocus();
        message->SelectRange(14, 14);
        WidgetOf(menu)->setFocus(Qt::MouseFocusReason);
        Choose(menu, 4);
        EXPECT_EQ(FieldText(subject), "<Nom>Avis");
        ClickButton("Envoyer");
    });
    ASSERT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.record.BodyText(), "Bonjour,\rVoici<MONTANT>") << "the dialog replaces nothing";
    EXPECT_EQ(Bytes(sent.record.subject.GetPtr()), "<Nom>Avis");
}

TEST_F(SendMailDialogTest, SendingHandsACopyOfTheRecordOverOnceTheWindowIsGone) {
    Options oneFile;
    oneFile.files = {"F-1.pdf"};
    Dialog* dialog = Open(oneFile);
    ItemOf<CPFormViewTextField>(dialog, Dialog::kSenderItem)->SetText(P("Compta <compta@durand.fr>"), 255, false);
    ItemOf<CPFormViewCheckBox>(dialog, Dialog::kCopyItem)->SetValue(0);
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kOK));
    ASSERT_EQ(sent.calls, 1);
    EXPECT_TRUE(sent.windowGone);
    const QLRSendMailDialogData& record = sent.record;
    EXPECT_EQ(Bytes(record.sender.GetPtr()), "Compta <compta@durand.fr>");
    EXPECT_EQ(Bytes(record.subject.GetPtr()), "Avis");
    EXPECT_EQ(record.BodyText(), "Bonjour,\rVoici");
    EXPECT_EQ(record.sendCopy, 0);
    EXPECT_EQ(Bytes(record.smtpServer.GetPtr()), "smtp.exemple.fr");
    EXPECT_EQ(record.smtpPort, 587u);
    EXPECT_EQ(record.smtpUseAuthentication, 1);
    EXPECT_EQ(Bytes(record.smtpPassword.GetPtr()), "s3cret");

    Options noCopy;
    noCopy.showCopy = false;
    Open(noCopy);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow()->GetOwner()->ProcessCommand(form_command::kOK), true);
    EXPECT_EQ(sent.record.sendCopy, 0) << "no copy without the box";
}

TEST_F(SendMailDialogTest, TemplatesAreSavedLoadedAndRemovedInTheFolder) {
    Options withTemplates;
    withTemplates.templates = true;
    Dialog* dialog = Open(withTemplates);
    CPFormViewPopUpButton* menu = Menu(dialog, Dialog::kTemplatesItem);
    EXPECT_EQ(MenuTexts(menu), std::vector<std::string>{"Aucun mod\x8Fle"});
    EXPECT_FALSE(Enabled(dialog, Dialog::kTemplateRemoveItem));
    EXPECT_TRUE(Enabled(dialog, Dialog::kTemplateAddItem));

    prompts.ExpectText("Veuillez indiquer un nom pour ce mod\xC3\xA8le :", "Relance");
    ItemOf<CPFormViewButton>(dialog, Dialog::kTemplateAddItem)->Clicked();
    const std::filesystem::path file = temp.Path() / "Modèles/Relance.xml";
    platform::XmlNode document;
    const std::string written = ReadFileText(file.string());
    ASSERT_TRUE(platform::ParseXml(written.data(), written.size(), document));
    EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    ASSERT_EQ(document.children.size(), 1u);
    const platform::XmlNode& root = *document.children[0];
    EXPECT_EQ(root.name, "mail");
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0]->name, "subject");
    EXPECT_EQ(root.children[1]->name, "body");
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Choisissez un mod\x8Fle...", "", "Relance.xml"}));
    EXPECT_EQ(menu->GetValue(), 1) << "the name given is not the one listed";
    EXPECT_FALSE(Enabled(dialog, Dialog::kTemplateRemoveItem));

    // Under its listed name: selected, and saved again over the file without a question.
    ItemOf<CPFormViewTextField>(dialog, Dialog::kSubjectItem)->SetText(P("Relance de juin"), 255, false);
    prompts.ExpectText("Veuillez indiquer un nom pour ce mod\xC3\xA8le :", "Relance.xml");
    ItemOf<CPFormViewButton>(dialog, Dialog::kTemplateAddItem)->Clicked();
    EXPECT_EQ(prompts.Shown().back().text, "Relance.xml") << "the prompt starts from the last name";
    EXPECT_EQ(menu->GetValue(), 3);
    EXPECT_TRUE(Enabled(dialog, Dialog::kTemplateRemoveItem));
    EXPECT_NE(ReadFileText(file.string()).find("<subject>Relance de juin</subject>"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path() / "Modèles"),
                            std::filesystem::directory_iterator{}),
              1) << "no file left beside it";

    // Removed once confirmed.
    prompts.ExpectAlert("Supprimer le mod\xC3\xA8le Relance.xml ?", 1);
    ItemOf<CPFormViewButton>(dialog, Dialog::kTemplateRemoveItem)->Clicked();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(MenuTexts(menu), std::vector<std::string>{"Aucun mod\x8Fle"});
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kCancel));
}

TEST_F(SendMailDialogTest, ALoadedTemplateBringsItsSubjectAndMessageOnly) {
    WriteFileText((temp.Path() / "Modèles/Relance.xml").string(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mail><subject>Relance de juin</subject>"
                  "<body>Madame,&#13;Votre facture</body><signature>ignor\xC3\xA9" "e</signature></mail>");
    WriteFileText((temp.Path() / "Modèles/Lettre.xml").string(),
                  "<?xml version=\"1.0\"?><letter><subject>Lettre</subject><body>Texte</body></letter>");
    WriteFileText((temp.Path() / "Modèles/Casse.xml").string(), "<mail><subject>Cass");
    std::filesystem::create_directories(temp.Path() / "Modèles/Dossier.xml");
    WriteFileText((temp.Path() / "Modèles/notes.txt").string(), "pas un mod\xC3\xA8le");
    Options withTemplates;
    withTemplates.templates = true;
    Dialog* dialog = Open(withTemplates);
    CPFormViewPopUpButton* menu = Menu(dialog, Dialog::kTemplatesItem);
    std::vector<std::string> listed = MenuTexts(menu);
    ASSERT_EQ(listed.size(), 5u) << "the XML files only";
    std::sort(listed.begin() + 2, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Choisissez un mod\x8Fle...", "", "Casse.xml", "Lettre.xml",
                                                "Relance.xml"}));
    const auto choose = [&](const char* name) {
        const std::vector<std::string> texts = MenuTexts(menu);
        Choose(menu, static_cast<std::int32_t>(std::find(texts.begin(), texts.end(), name) - texts.begin()) + 1);
    };
    auto* subject = ItemOf<CPFormViewTextField>(dialog, Dialog::kSubjectItem);
    auto* message = ItemOf<CPFormViewEditField>(dialog, Dialog::kMessageItem);
    auto* sender = ItemOf<CPFormViewTextField>(dialog, Dialog::kSenderItem);
    subject->SetText(P("Gard\x8E"), 255, false);
    for (const char* broken : {"Lettre.xml", "Casse.xml"}) {
        SCOPED_TRACE(broken);
        choose(broken);
        EXPECT_EQ(FieldText(subject), "Gard\x8E");
        EXPECT_EQ(FieldText(message), "Bonjour,\rVoici");
    }

    sender->SetText(P("moi@durand.fr"), 255, false);
    choose("Relance.xml");
    EXPECT_EQ(FieldText(subject), "Relance de juin");
    EXPECT_EQ(FieldText(message), "Madame,\rVotre facture");
    EXPECT_EQ(FieldText(sender), "moi@durand.fr") << "what the user typed elsewhere stays";
    EXPECT_EQ(MenuTexts(menu)[static_cast<std::size_t>(menu->GetValue() - 1)], "Relance.xml") << "still selected";
    EXPECT_TRUE(Enabled(dialog, Dialog::kTemplateRemoveItem));

    // Typing leaves the template.
    QTest::keyClicks(WidgetOf(subject), " 2024");
    EXPECT_EQ(menu->GetValue(), 1);
    EXPECT_FALSE(Enabled(dialog, Dialog::kTemplateRemoveItem));
    EXPECT_TRUE(dialog->ProcessCommand(form_command::kCancel));
}

TEST_F(SendMailDialogTest, TheSettingsComeBackIntoTheRecordAndThePreferencesAtOnce) {
    Dialog* dialog = Open(Options{});
    ItemOf<CPFormViewButton>(dialog, Dialog::kSettingsItem)->Clicked();
    auto* settings = dynamic_cast<QLRSendMailSetupDialog*>(CPWindow::GetCurrentModalWindow()->GetOwner());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(FieldText(settings->GetServerField()), "smtp.exemple.fr");
    settings->GetServerField()->SetText(P("smtp.durand.fr"), 255, false);
    settings->GetPortField()->SetValue(465);
    EXPECT_TRUE(settings->ProcessCommand(form_command::kOK));
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), dialog->GetWindow());

    // Stored before anything is sent.
    CPPString server, login, password;
    std::int32_t port = 0;
    bool authentication = false;
    app.GetGlobalPreferences()->GetSmtpSettings(server, port, authentication, login, password);
    EXPECT_EQ(Bytes(server.GetPtr()), "smtp.durand.fr");
    EXPECT_EQ(port, 465);
    EXPECT_TRUE(authentication);
    EXPECT_EQ(Bytes(login.GetPtr()), "compta");
    EXPECT_EQ(Bytes(password.GetPtr()), "s3cret");

    EXPECT_TRUE(dialog->ProcessCommand(form_command::kOK));
    EXPECT_EQ(Bytes(sent.record.smtpServer.GetPtr()), "smtp.durand.fr");
    EXPECT_EQ(sent.record.smtpPort, 465u);
}

TEST_F(SendMailDialogTest, TheDialogWithTwoRecipientsTemplatesAndVariablesIsPictured) {
    WriteFileText((temp.Path() / "Modèles/Relance.xml").string(),
                  "<?xml version=\"1.0\"?><mail><subject>Relance</subject><body>Texte</body></mail>");
    Options everything;
    everything.files = {"relevé.pdf"};
    everything.variables = true;
    everything.templates = true;
    Dialog* dialog = Open(everything);
    auto* message = ItemOf<CPFormViewEditField>(dialog, Dialog::kMessageItem);
    EXPECT_EQ(message->GetBottom() - message->GetTop(), 400);
    RunModal([&](QWidget* window) {
        EXPECT_EQ(window->windowTitle().toStdString(), "Envoi d'emails");
        EXPECT_FALSE(testing_views::GrabToPng(window, "send-mail-dialog").empty());
        EXPECT_EQ(testing_dialogs::ItemsOutside(window), std::vector<std::string>{});
        ClickButton("Annuler");
    });
    EXPECT_EQ(sent.calls, 0);
}

}  // namespace
