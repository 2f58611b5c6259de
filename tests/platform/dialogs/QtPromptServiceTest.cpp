/*
 * Checks the prompt service by opening its dialogs and working them as a user would. In the modal
 * tests a ModalDriver is set up before the service call, since that call gives its answer only
 * once the dialog has closed. The driver's action reads the open dialog into locals of the test,
 * then closes it by key, click or accept. After the call returns, the test compares those locals
 * and the answer with what it expects. The progress test needs no driver, because its window stays
 * open between calls.
 */
#include "platform/dialogs/QtPromptService.h"
#include "tests/testing/OpenerWindow.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_views::ModalDriver;

// As the accept button does; QFileDialog keeps its own accept protected.
void Accept(QDialog* dialog) {
    // The call is virtual, so a QFileDialog passed here as a QDialog still runs its own accept.
    dialog->accept();
}

// Searches all descendants and compares the whole label, so a mnemonic "&" or other extra
// character in a button's text makes it a different button. Gives null when nothing matches;
// callers assert on that before clicking.
QPushButton* ButtonWithText(QWidget* parent, const QString& text) {
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Each test has its own application, gone before the process ends.
class QtPromptServiceTest : public ::testing::Test {
protected:
    // QApplication takes argc by reference and needs both argc and argv for as long as it lives.
    // They are therefore members declared before it: members are built in declaration order and
    // destroyed in reverse, so the service goes first, then the application, then its arguments.
    QtPromptServiceTest() : application(argc, argv) {}

    int argc = 1;
    // Thirteen letters and the closing zero. An array rather than a literal, because argv wants
    // pointers to writable characters.
    char name[14] = "test_platform";
    char* argv[2] = {name, nullptr};
    QApplication application;
    platform::QtPromptService service;
};

// Answers count buttons from 1, so Escape on three buttons gives 3. With a single button the first
// is also the last, and Escape gives 1.
TEST_F(QtPromptServiceTest, AlertBindsReturnToTheFirstButtonAndEscapeToTheLast) {
    struct Case {
        Qt::Key key;
        std::vector<std::string> buttons;
        int pressed;
    } const cases[] = {
        {Qt::Key_Return, {"Oui", "Non"}, 1},
        {Qt::Key_Escape, {"Oui", "Non"}, 2},
        {Qt::Key_Escape, {"OK"}, 1},
        {Qt::Key_Return, {"Utiliser", "Choisir", "Annuler"}, 1},
        {Qt::Key_Escape, {"Utiliser", "Choisir", "Annuler"}, 3},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a text left by the previous case cannot satisfy this one.
        QString shownText;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shownText = box->text();
            // Sent to the dialog itself and not to a button, so the answer depends on which
            // buttons the service made the default and the escape one.
            QTest::keyClick(modal, c.key);
        });
        // The escapes spell the UTF-8 bytes of a curly apostrophe and of two accented letters; the
        // same text must come out of the message box unharmed.
        EXPECT_EQ(service.ShowAlert(platform::AlertStyle::Question, "Supprimer l\xE2\x80\x99\xC3\xA9l\xC3\xA9ment ?", c.buttons),
                  c.pressed);
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(shownText, QString::fromUtf8("Supprimer l\xE2\x80\x99\xC3\xA9l\xC3\xA9ment ?"));
    }
}

// Finds the button by its label and expects its place in the list passed in, whatever order the
// platform lays the buttons out in. "Choisir" is second of three, so it gives 2.
TEST_F(QtPromptServiceTest, AlertAnswersTheButtonClicked) {
    struct Case {
        std::vector<std::string> buttons;
        const char* clicked;
        int pressed;
    } const cases[] = {
        {{"Oui", "Non"}, "Non", 2},
        {{"Utiliser", "Choisir", "Annuler"}, "Choisir", 2},
        {{"Utiliser", "Choisir", "Annuler"}, "Annuler", 3},
    };
    for (const Case& c : cases) {
        ModalDriver driver([&](QWidget* modal) {
            QPushButton* button = ButtonWithText(modal, c.clicked);
            // A failed ASSERT returns from this lambda only, not from the test. The dialog is then
            // still open and the service call still waiting.
            ASSERT_NE(button, nullptr) << c.clicked;
            button->click();
        });
        EXPECT_EQ(service.ShowAlert(platform::AlertStyle::Warning, "?", c.buttons), c.pressed) << c.clicked;
    }
}

// An answer holds the text as edited. A cancelled prompt gives an empty optional, which callers
// can tell from an empty text.
TEST_F(QtPromptServiceTest, TextPromptGivesTheEditedTextOrNothing) {
    struct Case {
        platform::TextEcho echo;
        bool accept;
    } const cases[] = {
        {platform::TextEcho::Plain, true},
        {platform::TextEcho::Password, true},
        {platform::TextEcho::Plain, false},
    };
    for (const Case& c : cases) {
        // Starts at Normal, so the Password case passes only if the driver has really read the
        // field.
        QLineEdit::EchoMode echoShown = QLineEdit::Normal;
        ModalDriver driver([&](QWidget* modal) {
            auto* field = modal->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            echoShown = field->echoMode();
            // The second argument of AskText must already be in the field when the prompt opens.
            EXPECT_EQ(field->text(), QString::fromUtf8("Caf\xC3\xA9"));
            // Edited before either button is pressed, so the cancelled case also shows that an
            // edit is dropped and does not come back as the answer.
            field->setText(QString::fromUtf8("Caf\xC3\xA9 du coin"));
            // The labels are those passed to AskText below; finding the button by them also checks
            // that they are shown.
            QPushButton* button = ButtonWithText(modal, c.accept ? "OK" : "Annuler");
            ASSERT_NE(button, nullptr);
            button->click();
        });
        const std::optional<std::string> answer = service.AskText("Nom :", "Caf\xC3\xA9", c.echo, "OK", "Annuler");
        if (c.accept)
            EXPECT_EQ(answer, "Caf\xC3\xA9 du coin");
        else
            EXPECT_FALSE(answer);
        EXPECT_EQ(echoShown, c.echo == platform::TextEcho::Password ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// Adds a temporary folder with two empty files to the application and service. Their extensions
// differ, so a filter can take one and refuse the other.
class FileChooserTest : public QtPromptServiceTest {
protected:
    // The folder member is already built when this body runs. Failures are reported with EXPECT
    // because the ASSERT macros cannot be used in a constructor.
    FileChooserTest() {
        for (const char* name : {"releve.txt", "compte.cpt"}) {
            // Opening for writing creates the file, and the QFile closes it at the end of each
            // turn of the loop.
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Builds the full path in the form the choosers are expected to return, as UTF-8.
    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }

    // Removed from disk with its contents when the test ends, before the application in the base
    // class goes.
    QTemporaryDir folder;
};

// Types a name into the chooser's file-name field over what it held and presses Return, as a
// person does: a name set from outside is kept out of a field that has the keyboard.
void TypeFileNameAndReturn(QFileDialog* dialog, const QString& name) {
    // This is the object name Qt gives the field in its own dialog. A native system dialog has no
    // such child, so the test depends on the service using Qt's.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failure here or below leaves this helper only; the driver action that called it carries on
    // with its next step.
    ASSERT_NE(field, nullptr);
    // Selects the whole field, so the first key typed replaces the old name instead of adding to
    // it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
    // Checked before Return, so that a name changed while typing is not mistaken for the chooser's
    // own refusal.
    ASSERT_EQ(field->text(), name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Tries two names in one dialog: the filter refuses "compte.cpt" and the chooser must stay open,
// then "releve.txt" closes it and becomes the answer.
TEST_F(FileChooserTest, OpenChooserRefusesFilteredFilesAndGivesTheChosenOne) {
    bool stayedOpenOnRefusedFile = false;
    QStringList refused;
    QString acceptText;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The service's label is expected on the standard Open button, so the button is looked up
        // by its role and its text read back.
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* open = box->button(QDialogButtonBox::Open))
                acceptText = open->text();
        TypeFileNameAndReturn(dialog, "compte.cpt");
        // Read between the two attempts, while the first has been refused and the second has not
        // yet closed the dialog.
        stayedOpenOnRefusedFile = dialog->isVisible();
        refused = dialog->selectedFiles();
        TypeFileNameAndReturn(dialog, "releve.txt");
    }, testing_views::ActOnce::kActive);
    // The size test comes first because size() - 4 would wrap around on a shorter path. It also
    // refuses a path that is nothing but ".txt".
    const auto onlyText = [](const std::string& path) { return path.size() > 4 && path.substr(path.size() - 4) == ".txt"; };
    EXPECT_EQ(service.ChooseFileToOpen("", folder.path().toStdString(), "Ouvrir", onlyText), Path("releve.txt"));
    EXPECT_TRUE(stayedOpenOnRefusedFile);
    // Open for the filter's refusal, not for want of a name.
    EXPECT_EQ(refused, QStringList{folder.filePath("compte.cpt")});
    EXPECT_EQ(acceptText, "Ouvrir");
}

// Accepts the dialog untouched, so the path returned can only come from the proposed name and the
// start folder. No file called "nouveau.xmd" exists there, so there is nothing to ask about
// overwriting.
TEST_F(FileChooserTest, SaveChooserProposesTheNameInTheStartFolder) {
    QString title;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The message passed to the service is expected as the window title.
        title = dialog->windowTitle();
        Accept(dialog);
    });
    EXPECT_EQ(service.ChooseSaveFile("Exporter sous :", "nouveau.xmd", folder.path().toStdString()), Path("nouveau.xmd"));
    EXPECT_EQ(title, "Exporter sous :");
}

// What the file is for is the caller's message; the user reads it above the chooser.
TEST_F(FileChooserTest, OpenAndFolderChoosersShowTheirMessage) {
    const std::string start = folder.path().toStdString();
    // Wraps the two choosers in one signature, so the same loop can open either with its message.
    // Both are cancelled with Escape and must give nothing.
    struct Case {
        const char* message;
        std::function<std::optional<std::string>(const std::string&)> choose;
    } const cases[] = {
        {"Fichier de Clients \xC3\xA0 importer :",
         [&](const std::string& message) { return service.ChooseFileToOpen(message, start, "Ouvrir", nullptr); }},
        {"Dossier des relev\xC3\xA9s :",
         [&](const std::string& message) { return service.ChooseFolder(message, start); }},
    };
    for (const Case& c : cases) {
        // A driver per chooser: one left alive would close the next chooser at its own deadline.
        QString title;
        ModalDriver driver([&](QWidget* modal) {
            title = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        EXPECT_FALSE(c.choose(c.message));
        EXPECT_EQ(title, QString::fromUtf8(c.message));
    }
}

TEST_F(FileChooserTest, CancelledChooserGivesNothing) {
    // With an empty message and no filter the chooser must still open, and Escape must still count
    // as no answer.
    ModalDriver driver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(service.ChooseFileToOpen("", folder.path().toStdString(), "Ouvrir", nullptr));
    EXPECT_TRUE(driver.Acted());
}

// The program's places join the desktop's in every chooser's side list, once, a missing folder left
// out. Qt keeps the side list for the next chooser, which has the desktop's back without them.
TEST_F(FileChooserTest, TheSideListHoldsTheProgramsPlacesWhileTheyAreSet) {
    // A folder apart from the start folder, so finding it in the side list cannot be put down to
    // where the chooser opened.
    QTemporaryDir samples;
    const QUrl place = QUrl::fromLocalFile(samples.path());
    // Only the path is made; no folder is ever created there.
    const QUrl absent = QUrl::fromLocalFile(samples.filePath(QStringLiteral("absent")));
    const std::string start = folder.path().toStdString();
    // The answers are dropped, because only the side list matters here. The name serves to tell
    // the choosers apart in failure messages.
    const struct {
        const char* chooser;
        std::function<void()> choose;
    } cases[] = {
        {"open", [&] { service.ChooseFileToOpen("", start, "Ouvrir", nullptr); }},
        {"save", [&] { service.ChooseSaveFile("", "nouveau.xmd", start); }},
        {"folder", [&] { service.ChooseFolder("", start); }},
    };
    // Opens one chooser, copies its side list while it is up, cancels it and returns the copy. The
    // driver is local, so it is gone before the next chooser opens.
    const auto sideList = [](const std::function<void()>& choose) {
        QList<QUrl> shown;
        ModalDriver driver([&](QWidget* modal) {
            shown = qobject_cast<QFileDialog*>(modal)->sidebarUrls();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        choose();
        return shown;
    };
    for (const auto& c : cases) {
        // The same folder is given twice and must still show once; the third path leads nowhere
        // and must not show at all.
        platform::SetChooserPlaces({samples.path().toStdString(), samples.path().toStdString(),
                                    absent.toLocalFile().toStdString()});
        const QList<QUrl> set = sideList(c.choose);
        EXPECT_EQ(set.count(place), 1) << c.chooser;
        EXPECT_FALSE(set.contains(absent)) << c.chooser;
        // Emptied before the same kind of chooser is opened again, which shows that the place does
        // not linger. It also leaves no places set for the next case.
        platform::SetChooserPlaces({});
        EXPECT_FALSE(sideList(c.choose).contains(place)) << c.chooser;
    }
}

// Finds the progress window among the application's top-level widgets. A hidden one is passed
// over, so null means that none is showing, whether it was hidden or destroyed.
QProgressDialog* OpenProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress != nullptr && progress->isVisible())
            return progress;
    return nullptr;
}

// The service hands out no pointer to its window, so the test looks it up after BeginProgress.
TEST_F(QtPromptServiceTest, ProgressWindowShowsMessageAndGaugeUntilEnded) {
    service.BeginProgress("Importation...");
    QProgressDialog* progress = OpenProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->labelText(), "Importation...");
    // Left to its defaults, a QProgressDialog resets and hides itself on reaching its maximum. The
    // service has to prevent that, so that a last message can still be read at 100.
    service.SetProgressPercent(100);
    service.SetProgressMessage("Termin\xC3\xA9");
    ASSERT_EQ(OpenProgress(), progress);  // still open at 100 %
    EXPECT_EQ(progress->value(), 100);
    EXPECT_EQ(progress->labelText(), QString::fromUtf8("Termin\xC3\xA9"));
    // The window may be destroyed here, so the earlier pointer must not be used again; the check
    // below looks the window up afresh.
    service.EndProgress();
    EXPECT_EQ(OpenProgress(), nullptr);
}

// The ids have gaps (0, 128, 129, 131), so from the second row on an id cannot pass for a row
// number: row 3 holds 131. Id 0 is a real record, not "none". The literals are split before "fini"
// because its "f" would otherwise be read as part of the hex escape.
platform::RecordChoice Records(std::vector<int> selected) {
    return {.title = "Choisissez un ch\xC3\xA9quier :",
            .rows = {{0, "Non d\xC3\xA9" "fini"}, {128, "Loyer"}, {129, "Charges"}, {131, "Taxe"}},
            .selected = std::move(selected),
            .okButton = "OK",
            .cancelButton = "Annuler"};
}

// Walks the rows from the top, so the texts come in row order whatever the order of selection.
QStringList SelectedTexts(QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            texts.append(list->item(row)->text());
    return texts;
}

// Each case opens the same four rows with 129 selected and ends the dialog its own way. The answer
// must be the row's id, or nothing after Escape.
TEST_F(QtPromptServiceTest, RecordChoiceShowsTheRowsAndGivesTheChosenId) {
    struct Case {
        const char* what;
        std::function<void(QListWidget*, QPushButton*, QDialog*)> act;
        std::optional<int> chosen;
    };
    const Case cases[] = {
        {"OK on the row selected at first", [](QListWidget*, QPushButton* ok, QDialog*) { ok->click(); }, 129},
        {"another row", [](QListWidget* list, QPushButton* ok, QDialog*) { list->item(3)->setSelected(true); ok->click(); }, 131},
        {"double click",
         [](QListWidget* list, QPushButton*, QDialog*) {
             // visualItemRect gives viewport coordinates, and the viewport is what receives a
             // list's mouse events, so both clicks are aimed there.
             const QPoint at = list->visualItemRect(list->item(0)).center();
             // The single click selects row 0 and the double click then confirms it without OK.
             // The expected 0 is an optional holding id 0, not an empty one.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         0},
        {"cancel", [](QListWidget*, QPushButton*, QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        QStringList rows, selected;
        QString label;
        ModalDriver driver([&](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->count(); ++row)
                rows.append(list->item(row)->text());
            // Taken before the case acts, so it is the selection the service made from id 129,
            // which is the row "Charges".
            selected = SelectedTexts(list);
            if (auto* text = modal->findChild<QLabel*>())
                label = text->text();
            QPushButton* ok = ButtonWithText(modal, "OK");
            ASSERT_NE(ok, nullptr);
            c.act(list, ok, qobject_cast<QDialog*>(modal));
        });
        EXPECT_EQ(service.ChooseRecord(Records({129})), c.chosen) << c.what;
        EXPECT_EQ(rows, (QStringList{QString::fromUtf8("Non d\xC3\xA9" "fini"), "Loyer", "Charges", "Taxe"}));
        EXPECT_EQ(selected, QStringList{"Charges"});
        EXPECT_EQ(label, QString::fromUtf8("Choisissez un ch\xC3\xA9quier :"));
    }
}

TEST_F(QtPromptServiceTest, OkWaitsForASelection) {
    // Both flags start at the opposite of what is expected, so the test fails if the driver never
    // reads them.
    bool enabledWithout = true;
    bool enabledWith = false;
    ModalDriver driver([&](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        QPushButton* ok = ButtonWithText(modal, "OK");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(ok, nullptr);
        enabledWithout = ok->isEnabled();
        // The button is read straight after this, so OK must follow the selection at once. Row 1
        // holds id 128, the expected answer.
        list->item(1)->setSelected(true);
        enabledWith = ok->isEnabled();
        ok->click();
    });
    EXPECT_EQ(service.ChooseRecord(Records({})), 128);
    EXPECT_FALSE(enabledWithout);
    EXPECT_TRUE(enabledWith);
}

// The ids are passed as 131, 0 and row 1 is added in the dialog. The answer is 0, 128, 131: the
// order of the rows, neither that of the request nor that of selection.
TEST_F(QtPromptServiceTest, MultipleRecordChoiceGivesTheSelectedIdsInRowOrder) {
    QStringList selectedAtFirst;
    ModalDriver driver([&](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        selectedAtFirst = SelectedTexts(list);
        // In a choice of several rows this adds to the selection; the two rows already selected
        // stay.
        list->item(1)->setSelected(true);
        QPushButton* ok = ButtonWithText(modal, "OK");
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    EXPECT_EQ(service.ChooseRecords(Records({131, 0})), (std::vector<int>{0, 128, 131}));
    EXPECT_EQ(selectedAtFirst, (QStringList{QString::fromUtf8("Non d\xC3\xA9" "fini"), "Taxe"}));
}

// A confirmed empty choice gives an empty vector and a cancelled one gives no vector. The first
// two cases keep those answers apart.
TEST_F(QtPromptServiceTest, ASeveralRowsChoiceConfirmsNoneOnlyWhenAllowed) {
    struct Case {
        bool several;
        bool emptyAllowed;
        bool okEnabled;
        std::optional<std::vector<int>> chosen;
    };
    const Case cases[] = {
        {true, true, true, std::vector<int>{}},
        {true, false, false, std::nullopt},
        // A single choice always needs its row.
        {false, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts wrong on purpose, so a driver that never ran shows as a mismatch.
        bool okEnabled = !c.okEnabled;
        ModalDriver driver([&](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>();
            QPushButton* ok = ButtonWithText(modal, "OK");
            ASSERT_NE(list, nullptr);
            ASSERT_NE(ok, nullptr);
            // Records selects rows at first, so the selection is emptied here to reach the state
            // under test.
            list->clearSelection();
            okEnabled = ok->isEnabled();
            // A click on a disabled button does nothing and would leave the dialog open, so the
            // refused cases leave by Escape.
            if (okEnabled)
                ok->click();
            else
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        platform::RecordChoice choice = Records({128, 131});
        choice.emptyAllowed = c.emptyAllowed;
        // Holds the answer of either call in one type, a single id being wrapped as a vector of
        // one, so both kinds compare with the same expectation.
        std::optional<std::vector<int>> chosen;
        if (c.several) {
            chosen = service.ChooseRecords(choice);
        } else if (const std::optional<int> one = service.ChooseRecord(choice)) {
            chosen = std::vector<int>{*one};
        }
        EXPECT_EQ(okEnabled, c.okEnabled) << c.several << c.emptyAllowed;
        EXPECT_EQ(chosen, c.chosen) << c.several << c.emptyAllowed;
    }
}

// The list opens where the caller kept it, else (none kept, or kept at the corner as a position
// never saved reads) centred over the window it opens from rather than at the screen's corner, and
// where it stood goes back to the caller.
TEST_F(QtPromptServiceTest, ARecordChoiceOpensAtItsKeptPlaceOrOverItsWindow) {
    QWidget opener;
    ASSERT_TRUE(testing_views::ShowActive(opener, QRect(300, 200, 480, 360)));
    // Read once the window is shown, since the window system may have moved it or added a frame to
    // the size requested.
    const QRect over = opener.frameGeometry();
    // A position packs x in the high 16 bits and y in the low 16: 150 and 120 make 150 * 65536 +
    // 120 = 9830520.
    struct Case {
        const char* what;
        std::optional<std::uint32_t> kept;
        std::optional<QPoint> at;  // none: centred over the opener
    };
    const Case cases[] = {
        {"nothing kept", std::nullopt, std::nullopt},
        {"kept as centred", 0xFFFFFFFFu, std::nullopt},
        {"kept at the corner", 0u, std::nullopt},
        {"kept elsewhere", 150u << 16 | 120u, QPoint(150, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRect frame;
        ModalDriver driver([&](QWidget* modal) {
            // The outer frame, read while the dialog is still up, because that is the corner a
            // kept position refers to.
            frame = modal->frameGeometry();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        platform::RecordChoice choice = Records({128});
        // The service writes through a pointer to this local, so it has to outlive the call. The 0
        // only fills it when nothing is kept, and then no pointer is passed.
        std::uint32_t position = c.kept.value_or(0);
        if (c.kept)
            choice.position = &position;
        EXPECT_EQ(service.ChooseRecords(choice), std::nullopt);
        // Stops here if the driver did not act, since the frame would then be an empty rectangle
        // and the checks below would mean nothing.
        ASSERT_TRUE(driver.Acted());
        if (c.at) {
            EXPECT_EQ(frame.topLeft(), *c.at);
        } else {
            EXPECT_TRUE(over.contains(frame)) << frame.x() << "," << frame.y();
            EXPECT_TRUE(testing_views::CentredOver(frame, over));
        }
        if (c.kept) {
            // The position is handed back even though the dialog was cancelled, and for centred
            // cases it replaces the value that was passed in.
            EXPECT_EQ(position, static_cast<std::uint32_t>(frame.x()) << 16 | static_cast<std::uint32_t>(frame.y()))
                << "where it stood";
        }
    }
}

}  // namespace
