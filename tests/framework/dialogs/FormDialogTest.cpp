/*
 * Runs form dialogs from construction to deletion and checks what their commands do. A dialog
 * builds or is a form, sizes its window to it, and answers 800 by saving and closing, 801 by
 * closing and 804 by showing the default record. Since closing deletes the dialog and its form,
 * the copies form reports its saves and its deletion to a global that outlives it, and the mail
 * dialog hands its record to a callback. Commands are mostly sent directly; one test clicks the
 * real button while the modal session runs. The last test shows a larger dialog made of tabs,
 * boxes, a sub-form and a list.
 */
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewDialog.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewLists.h"
#include "framework/foundation/core/CPException.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <chrono>
#include <string>

namespace {

using testing_forms::Enabled;
using testing_pstring::Bytes;
using testing_pstring::P;

// The initial value doubles as the default record: command 804 brings the field back to 12.
struct Settings {
    std::int32_t copies = 12;
};

// What the dialogs' forms did, seen from outside once the dialog is gone.
struct Outcome {
    // Raised at the end of ItemsToRecord, so a save that throws is not counted.
    int saves = 0;
    int formsDeleted = 0;
    // Makes the next saves throw until a test sets it back to false.
    bool failSave = false;
    Settings saved;
};
// Global because the form has no other place to leave its results once deleted. The fixture resets
// it before each test.
Outcome gOutcome;

// "OK", "Annuler" and "Par défaut" name the dialog as their handler, as the application's forms do.
void AddDialogButtons(CPFormView* form, CPCommandHandler* dialog) {
    // The form serves as both owner and container of the buttons, while their commands go to the
    // dialog passed in.
    new CPFormViewButton(form, form, dialog, 800, 0, P("OK"), 10, -15, -12, 100, -10, 0);
    new CPFormViewButton(form, form, dialog, 801, 0, P("Annuler"), 11, -16, -11, 100, -10, 0);
    // The literal is split because "f" is a hexadecimal digit and would extend the \x8E escape.
    new CPFormViewButton(form, form, dialog, 804, 0, P("Par d\x8E" "faut"), 12, -16, -11, 100, -10, 0);
}

class CopiesForm : public CPFormViewWithData_T<Settings> {
public:
    // The dialog template creates the form itself, so the order and types of these parameters must
    // match the arguments it passes.
    CopiesForm(CPCommandHandler* dialog, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               std::uint32_t resizeFlags, CPFormView* parentForm)
        : CPFormViewWithData_T<Settings>(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
        // Starts at 0, a value this field refuses. The record's 12 takes its place when the form
        // shows its record.
        copies = new CPFormViewNotNullLongField(this, this, 0, 1, -10, -10, 300, -10, 0);
        AddDialogButtons(this, dialog);
    }
    // The tests' only evidence that a closing dialog has deleted its form.
    ~CopiesForm() override { ++gOutcome.formsDeleted; }

    void RecordToItems(const Settings& record) override { copies->SetValue(record.copies); }
    // The failure comes before anything is written, so neither the record nor the last saved copy
    // changes.
    void ItemsToRecord(Settings& record) override {
        if (gOutcome.failSave)
            throw CPException::FromCode(-34);
        record.copies = copies->GetValue();
        gOutcome.saved = record;
        ++gOutcome.saves;
    }

    CPFormViewLongField* copies;
};

using CopiesDialog = CPFormViewDialog_T<CopiesForm>;

class FormDialogTest : public ::testing::Test {
protected:
    // The application must exist before any window is made. Resetting the outcome keeps one test's
    // counts out of the next.
    FormDialogTest() {
        platform::EnsureApplication();
        gOutcome = Outcome{};
    }
    // Checks after each test that no dialog was left modal.
    ~FormDialogTest() override { EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr); }

    // Run returns while the dialog is still open, which lets a test drive it. The pointer is valid
    // until command 801 or a successful 800, after which the dialog has deleted itself.
    static CopiesDialog* Open() {
        auto* dialog = new CopiesDialog(nullptr, P("Impression"), nullptr);
        dialog->Run();
        return dialog;
    }
};

TEST_F(FormDialogTest, TheWindowTakesTheFittedFormsSize) {
    // Not run here: the size is already settled by construction.
    auto* dialog = new CopiesDialog(nullptr, P("Impression"), nullptr);
    CopiesForm* form = dialog->GetTypedForm();
    EXPECT_EQ(dialog->GetForm(), form);
    PaneRect formFrame;
    form->GetFrame(formFrame);
    EXPECT_EQ(formFrame.left, 0);
    EXPECT_EQ(formFrame.top, 0);
    EXPECT_EQ(form->GetWidth(), form->copies->GetRight() + 15) << "the buttons stand right-aligned under the field";
    // The window's content is the form's size, the desktop's frame around it: the form is never
    // wider than its window.
    PaneRect content;
    dialog->GetWindow()->GetContentBounds(content);
    EXPECT_EQ(content.right - content.left, form->GetWidth());
    EXPECT_EQ(content.bottom - content.top, form->GetHeight());
    PaneRect frame;
    dialog->GetWindow()->GetFrameRect(frame);
    EXPECT_GE(frame.right - frame.left, form->GetWidth());
    EXPECT_EQ(form->GetAutoResize(), 12u);
    // Cancelling also deletes a dialog that was never run, so this test leaves nothing behind.
    EXPECT_TRUE(dialog->ProcessCommand(801));
    EXPECT_EQ(gOutcome.formsDeleted, 1);
}

TEST_F(FormDialogTest, OKWaitsForAModifiedValidFormThenSavesAndGoes) {
    CopiesDialog* dialog = Open();
    CopiesForm* form = dialog->GetTypedForm();
    EXPECT_TRUE(form->IsOpen());
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), dialog->GetWindow());
    EXPECT_FALSE(Enabled(*dialog, 800));
    EXPECT_TRUE(Enabled(*dialog, 801));
    EXPECT_TRUE(Enabled(*dialog, 4)) << "the window owner's close";
    // A change enables OK only together with a valid value: 0 counts as modified but fails the
    // field's check, whereas 3 passes both.
    form->copies->SetValue(0);
    EXPECT_FALSE(Enabled(*dialog, 800)) << "modified but not valid";
    form->copies->SetValue(3);
    EXPECT_TRUE(Enabled(*dialog, 800));
    EXPECT_TRUE(dialog->ProcessCommand(800));
    // The dialog and its form are gone by now, so the results come from the global and not through
    // the old pointers.
    EXPECT_EQ(gOutcome.saves, 1);
    EXPECT_EQ(gOutcome.saved.copies, 3);
    EXPECT_EQ(gOutcome.formsDeleted, 1);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr) << "the modal run ended";
}

TEST_F(FormDialogTest, CancelNeverSavesAndDefaultsLeaveTheDialogOpen) {
    CopiesDialog* dialog = Open();
    CopiesForm* form = dialog->GetTypedForm();
    form->copies->SetValue(40);
    // Puts the default record's 12 over the 40 without saving or closing.
    EXPECT_TRUE(dialog->ProcessCommand(804));
    EXPECT_EQ(form->copies->GetValue(), 12) << "the default record's";
    EXPECT_EQ(gOutcome.formsDeleted, 0);
    EXPECT_FALSE(dialog->ProcessCommand(802)) << "other commands go to the window owner";
    EXPECT_TRUE(dialog->ProcessCommand(801));
    EXPECT_EQ(gOutcome.saves, 0);
    EXPECT_EQ(gOutcome.formsDeleted, 1);
}

TEST_F(FormDialogTest, AFailingSaveLeavesTheDialogOpen) {
    CopiesDialog* dialog = Open();
    dialog->GetTypedForm()->copies->SetValue(2);
    gOutcome.failSave = true;
    // The exception leaves ProcessCommand before the dialog is closed, so the same pointer can be
    // used again for the second attempt.
    EXPECT_THROW(dialog->ProcessCommand(800), CPException);
    EXPECT_EQ(gOutcome.formsDeleted, 0);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), dialog->GetWindow());
    gOutcome.failSave = false;
    EXPECT_TRUE(dialog->ProcessCommand(800));
    EXPECT_EQ(gOutcome.saved.copies, 2);
}

TEST_F(FormDialogTest, TheModalRunEndsWithAClickOnOK) {
    CopiesDialog* dialog = Open();
    CopiesForm* form = dialog->GetTypedForm();
    bool saw = false;
    // The callback is given the modal widget, and the captured form stays valid there because the
    // dialog has not been closed yet.
    testing_views::ModalDriver driver([&](QWidget* modal) {
        saw = modal == dialog->GetWindow()->GetNSWindow()->GetWidget();
        form->copies->SetValue(7);
        form->SetModified();
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->text() == "OK" && button->isEnabled())
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    });
    // Waits up to 60 times 50 ms, about three seconds, and stops as soon as the form is deleted.
    for (int i = 0; i < 60 && gOutcome.formsDeleted == 0; ++i)
        platform::RunEventLoopFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(saw);
    EXPECT_EQ(gOutcome.saves, 1);
    EXPECT_EQ(gOutcome.saved.copies, 7);
    EXPECT_FALSE(platform::IsModalSessionRunning());
}

// A dialog that is its own form over a mail record.
struct Mail {
    // A Pascal string: one length byte and up to 63 characters, hence the 63 passed when reading
    // and writing it.
    unsigned char to[64] = {0};
};

class MailDialog : public CPSimpleFormViewDialog_T<Mail> {
public:
    explicit MailDialog(Done done) : CPSimpleFormViewDialog_T<Mail>(nullptr, P("Envoi"), nullptr, std::move(done)) {
        to = new CPFormViewTextField(this, this, nullptr, 1, -10, -10, 250, -10, 0);
        // The dialog is the form here, so the buttons need its separate command handler as their
        // target.
        AddDialogButtons(this, GetDialogHandler());
        // Comes last because the window is fitted to the items, which must all exist by then.
        FitDialog();
    }
    void RecordToItems(const Mail& mail) override { to->SetText(mail.to, 63, false); }
    void ItemsToRecord(Mail& mail) override { to->GetText(mail.to, 63); }

    CPFormViewTextField* to;
};

TEST_F(FormDialogTest, ASimpleDialogHandsItsRecordOnOnceGone) {
    std::string handed;
    // The callback runs after the dialog has been deleted, so it must use the record it is given
    // and not the dialog pointer.
    auto* dialog = new MailDialog([&](const Mail& mail) {
        handed = Bytes(mail.to);
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr) << "the dialog is gone first";
    });
    PaneRect content;
    dialog->GetWindow()->GetContentBounds(content);
    EXPECT_EQ(content.bottom - content.top, dialog->GetHeight());
    dialog->Run();
    EXPECT_FALSE(Enabled(*dialog->GetDialogHandler(), 800));
    dialog->to->SetText(P("compta@exemple.fr"), 63, false);
    EXPECT_TRUE(Enabled(*dialog->GetDialogHandler(), 800));
    EXPECT_TRUE(dialog->ProcessCommand(800));
    EXPECT_EQ(handed, "compta@exemple.fr");
}

// A preference dialog as the application makes them: two tabs, boxes, a sub-form and a list.
struct Company {
    std::string name;
};

// A form without a record of its own: it copies the company's name into a field once, while being
// built.
class CompanyAddressForm : public CPFormView {
public:
    CompanyAddressForm(Company* company, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       std::uint32_t resizeFlags, CPFormView* parentForm)
        : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
        new CPFormViewStaticText(this, this, P("Soci\x8E" "t\x8E"), 1, -10, -10, 80, -10, 0);
        auto* name = new CPFormViewTextField(this, this, nullptr, 2, -12, -15, 200, -10, 0);
        name->SetText(P(company->name.c_str()), 63, false);
        new CPFormViewStaticText(this, this, P("Ville"), 3, -10, -14, 80, -10, 0);
        new CPFormViewTextField(this, this, P("Lyon"), 4, -12, -15, 200, -10, 0);
    }
};

class PreferencesForm : public CPFormView {
public:
    PreferencesForm(Company* company, CPCommandHandler* dialog, CPWindow* window, CPPaneContainer* parent,
                    std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                    std::uint32_t resizeFlags, CPFormView* parentForm)
        : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
        // Items nest through their second argument (tab, page, box), while the first stays the
        // form itself at every level.
        tab = new CPFormViewTab(this, this, 1, -10, -10, 460, 340, 0);
        auto* general = new CPFormViewContainerItem(this, tab, 1, 0, 0, -1, -1, 0);
        auto* identity = new CPFormViewBox(this, general, P("Identit\x8E"), 2, -10, -10, 400, 130, 0);
        // Builds the address form inside the box and passes it the company. It is the one sub-form
        // the test counts.
        new CPFormViewSubForm_T<Company, CompanyAddressForm>(company, this, identity, 3, -10, -10, 10, 10, 0);
        auto* options = new CPFormViewBox(this, general, P("Options"), 4, -10, -12, 400, 120, 0);
        auto* inner = new CPFormViewBox(this, options, P("Affichage"), 5, -10, -10, 300, 60, 0);
        new CPFormViewCheckBox(this, inner, P("Afficher les totaux"), 1, 6, -10, -10, 200, -10, 0);
        auto* journals = new CPFormViewContainerItem(this, tab, 2, 0, 0, -1, -1, 0);
        list = new CPFormViewSimpleTextList(this, journals, P("Journaux"), 7, -10, -10, 400, 200, 0);
        // Added with "Ventes" first, yet the test finds "Achats" at index 0: the list orders the
        // texts it is given.
        for (const char* name : {"Ventes", "Achats", "Banque", "Caisse"})
            list->AddText(P(name), true);
        tab->SetTabTitle(1, P("G\x8En\x8Eral"));
        tab->SetTabTitle(2, P("Journaux"));
        AddDialogButtons(this, dialog);
    }

    CPFormViewTab* tab;
    CPFormViewSimpleTextList* list;
};

using PreferencesDialog = CPFormViewDialogWithDataOwner_T<Company, PreferencesForm>;

TEST_F(FormDialogTest, APreferenceDialogOfTabsBoxesSubFormAndListIsShown) {
    Company company{"Dupont SA"};
    auto* dialog = new PreferencesDialog(&company, nullptr, P("Pr\x8E" "f\x8E" "rences"), nullptr);
    PreferencesForm* form = dialog->GetTypedForm();
    EXPECT_EQ(form->CountSubForms(), 1u);
    QWidget* window = dialog->GetWindow()->GetNSWindow()->GetWidget();
    dialog->GetWindow()->Show();
    // The window is shown without a modal run, so the test must wait until it is on screen before
    // taking its picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(testing_views::GrabToPng(window, "form-preferences-general").empty());
    form->tab->SelectTab(2);
    // Lets the change of page be handled before the second picture, which would otherwise risk
    // showing the first page.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window, "form-preferences-journals").empty());
    Str255 first;
    // List rows count from 0, unlike the tabs, which count from 1.
    form->list->GetText(0, first);
    EXPECT_EQ(Bytes(first), "Achats");
    EXPECT_TRUE(dialog->ProcessCommand(801));
}

}  // namespace
