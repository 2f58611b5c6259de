/*
 * Drives a CocoaDialogController against a double of the dialog and checks the Qt widgets it
 * builds, the number that ends a run and the calls the double receives. A typical test loads items
 * at chosen indexes, shows the panel, plays keys or clicks inside a modal run, then reads its
 * result: often an item's index, 1 for confirming or 2 for cancelling. The fixtures share the
 * double, the controller and its content view; the list fixture adds a filled list. The double's
 * settings steer its answers, so they are set before the events that depend on them.
 */
#include "platform/dialogs/QtPromptService.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaDialogController.h"
#include "platform/views/qt/DialogWidgets.h"

#include "tests/testing/DialogClientDouble.h"
#include "tests/testing/OpenerWindow.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ClassicRect;
using platform::CocoaDialogController;
using platform::CocoaDialogItem;
using platform::DialogPort;
using platform::PackClassicRect;
using platform::ShortRect;
using platform::ViewRect;
namespace item = platform::dialog_item;

// A Pascal string of UTF-8 text, kept alive by the table of the test.
struct P {
    // The buffer has room for a length byte and 255 characters, the most a Pascal string can
    // carry.
    explicit P(const char* utf8) { platform::StringToPString(QString::fromUtf8(utf8), bytes); }
    // The pointer leads into this object and is good for as long as the object lives. A temporary
    // written as an argument lives until the whole call expression ends.
    operator const unsigned char*() const { return bytes; }
    unsigned char bytes[256] = {0};
};

// Takes the edges in the order top, left, bottom, right and narrows them to 16 bits, so they must
// lie between -32768 and 32767. The QRect values they are compared with run x, y, width, height:
// Rect(10, 20, 30, 100) covers QRect(20, 10, 80, 20).
ClassicRect Rect(int top, int left, int bottom, int right) {
    return PackClassicRect(ShortRect{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                                     static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(right)});
}

// The position is relative to the parent widget, so an item on a tab page or in a box is measured
// from there and not from the panel.
QRect Geometry(const CocoaDialogItem* dialogItem) {
    return dialogItem->GetView()->GetWidget()->geometry();
}

// The cast is checked at run time and gives null for another class, so W must be the class of the
// item's widget or a base of it.
template <typename W>
W* Widget(const CocoaDialogItem* dialogItem) {
    return dynamic_cast<W*>(dialogItem->GetView()->GetWidget());
}

using testing_dialogs::DialogDouble;
using testing_dialogs::DrawnRow;

class DialogControllerTest : public ::testing::Test {
protected:
    // The application object has to exist before the controller builds a widget, as Qt allows none
    // without it. The frame is set away from the corner because a panel at 0, 0 counts as having
    // no place and would be centred over the active window.
    DialogControllerTest() {
        platform::EnsureApplication();
        controller = std::make_unique<CocoaDialogController>(&dialog);
        content = controller->DialogView();
        controller->DialogPanel()->SetFrame(ViewRect{100, 100, 460, 300});
    }

    // Shows the panel outside a run, so that its first focus reports nothing.
    void ShowPanel() {
        controller->Show();
        // Delivers the pending show and focus events now. Left in the queue, they would arrive
        // inside the next run and could stop it with the index of the focused field.
        testing_views::ProcessEvents();
    }

    // Runs the panel once, `act` done inside the run; a run nothing stops fails the test.
    std::int32_t RunWith(const std::function<void()>& act) {
        ShowPanel();
        // The timer is local, so it ends with this call and cannot stop a later run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the run was not stopped";
            controller->StopRun(-99);
        });
        guard.start(5000);
        // The zero timer queues `act`, which is then called from the event loop of
        // RunModalSession. Called directly, it would act before the run began and its clicks would
        // count as made outside one.
        QTimer::singleShot(0, act);
        return controller->RunModalSession();
    }

    // Declared before the controller, which refers to it, so that it is destroyed after the
    // controller.
    DialogDouble dialog;
    std::unique_ptr<CocoaDialogController> controller;
    platform::PlatformView* content = nullptr;
};

// Width and height are differences between edges, and the way back adds them to the origin: 500 +
// 32267 gives 32767, the largest edge 16 bits can hold.
TEST(DialogRectangles, ClassicRectanglesBecomeTopDownFramesAndBack) {
    const struct {
        ShortRect rect;
        ViewRect frame;
    } cases[] = {
        {{10, 20, 30, 120}, {20, 10, 100, 20}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{-5, -40, 15, 0}, {-40, -5, 40, 20}},
        {{300, 500, 322, 32767}, {500, 300, 32267, 22}},
    };
    for (const auto& c : cases) {
        const ClassicRect packed = PackClassicRect(c.rect);
        const ViewRect frame = DialogPort::RectToDialogRect(packed);
        EXPECT_EQ(frame.x, c.frame.x);
        EXPECT_EQ(frame.y, c.frame.y);
        EXPECT_EQ(frame.width, c.frame.width);
        EXPECT_EQ(frame.height, c.frame.height);
        EXPECT_EQ(DialogPort::DialogRectToRect(frame), packed);
    }
    // Top in the low bits.
    EXPECT_EQ(PackClassicRect(ShortRect{10, 20, 30, 120}), 0x0078'001E'0014'000AULL);
    // The far edges are summed before the fraction is dropped: 10.9 + 20.5 is 31.4, so bottom is
    // 31, where truncating the parts first would give 30. In the same way 20.7 + 100.2 gives right
    // 120.
    EXPECT_EQ(DialogPort::DialogRectToRect(ViewRect{20.7, 10.9, 100.2, 20.5}), Rect(10, 20, 31, 120));
}

// Loading keeps the left edge and the width, but the kind may replace the height and shift the
// top. The edit field asks for 40 and gets 22; the combo box moves up from 170 to 168 and becomes
// 28 high; the static text moves down by one and loses one of its 16. The check box and the
// progress bar keep the height they were given.
TEST_F(DialogControllerTest, KindsForceTheirHeightsAndShifts) {
    const struct {
        const char* kind;
        CocoaDialogItem* loaded;
        QRect frame;
    } cases[] = {
        {"button 20 high", controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content,
                                                            Rect(10, 20, 30, 100), 1),
         QRect(20, 10, 80, 32)},
        {"edit field 40 high", controller->LoadEditFieldWithIndex(3, item::kEditText, P(""), content,
                                                                  Rect(50, 20, 90, 200)),
         QRect(20, 50, 180, 22)},
        {"password field", controller->LoadPasswordFieldWithIndex(4, item::kPasswordText, P(""), content,
                                                                  Rect(100, 20, 110, 200)),
         QRect(20, 100, 180, 22)},
        {"pop-up", controller->LoadPopUpWithIndex(5, item::kPopUp, content, Rect(130, 20, 150, 200)),
         QRect(20, 130, 180, 26)},
        {"combo box", controller->LoadComboBoxWithIndex(6, item::kComboBox, content, Rect(170, 20, 190, 200)),
         QRect(20, 168, 180, 28)},
        {"static text", controller->LoadStaticTextWithIndex(7, item::kStaticText, P("Texte"), content,
                                                            Rect(210, 20, 226, 200)),
         QRect(20, 211, 180, 15)},
        {"check box", controller->LoadCheckBoxWithIndex(8, item::kCheckBox, P("Case"), content,
                                                        Rect(240, 20, 258, 200)),
         QRect(20, 240, 180, 18)},
        {"progress bar", controller->LoadProgressBarWithIndex(9, item::kProgressBar, 100, content,
                                                              Rect(260, 20, 272, 300)),
         QRect(20, 260, 280, 12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Geometry(c.loaded), c.frame) << c.kind;
        EXPECT_EQ(controller->GetDialogItemAtIndex(c.loaded->GetIndex()), c.loaded) << c.kind;
        EXPECT_EQ(c.loaded->GetView()->GetSuperview(), content) << c.kind;
        // Named by its index, for what looks at the window from outside.
        EXPECT_EQ(c.loaded->GetView()->GetWidget()->objectName(),
                  QStringLiteral("qlrDialogItem%1").arg(c.loaded->GetIndex()))
            << c.kind;
    }
    // GetRect reports the frame in force and not the rectangle given at loading: 50 + 22 makes
    // bottom 72 instead of 90.
    EXPECT_EQ(controller->GetDialogItemAtIndex(3)->GetRect(), Rect(50, 20, 72, 200));
    EXPECT_EQ(controller->GetDialogItemAtIndex(2), nullptr);
    // SetRect applies its rectangle without forcing a height: the button that loading made 32 high
    // is now 25 - 5 = 20 high.
    controller->GetDialogItemAtIndex(1)->SetRect(Rect(5, 6, 25, 86));
    EXPECT_EQ(Geometry(controller->GetDialogItemAtIndex(1)), QRect(6, 5, 80, 20));
    EXPECT_EQ(Widget<QProgressBar>(controller->GetDialogItemAtIndex(9))->maximum(), 100);
}

// Two different indexes show that 1 and 2 come from the keys and not from the field: a letter
// typed in field 12 stops with 12, while Return there still stops with 1.
TEST_F(DialogControllerTest, ReturnAndEscapeInAFieldStopWithOneAndTwoWhateverItsIndex) {
    for (std::int16_t index : {3, 12}) {
        CocoaDialogItem* field =
            controller->LoadEditFieldWithIndex(index, item::kEditText, P("abc"), content, Rect(10, 10, 32, 200));
        auto* edit = Widget<QLineEdit>(field);
        ShowPanel();
        // The focus is given before the run, because entering a field during one stops it with
        // that field's index.
        edit->setFocus();
        testing_views::ProcessEvents();
        EXPECT_EQ(RunWith([&] { QTest::keyClick(edit, Qt::Key_Return); }), 1) << index;
        EXPECT_EQ(RunWith([&] { QTest::keyClick(edit, Qt::Key_Enter); }), 1) << index;
        EXPECT_EQ(RunWith([&] { QTest::keyClick(edit, Qt::Key_Escape); }), 2) << index;
        EXPECT_EQ(edit->text(), "abc");
        // Typing is a change, which stops with the field.
        EXPECT_EQ(RunWith([&] { QTest::keyClick(edit, Qt::Key_D); }), index);
        EXPECT_EQ(controller->GetActiveControl(), field);
    }
}

// Escape cancels the dialog whatever item has the keyboard: a button that has no key of its own,
// a check box, a pop-up, as well as a field. A key with a modifier is not Escape.
TEST_F(DialogControllerTest, EscapeStopsWithTwoWhateverItemHasTheKeyboard) {
    dialog.objects = {4, 5, 6};
    controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content, Rect(150, 300, 170, 380), 1);
    CocoaDialogItem* button =
        controller->LoadButtonWithIndex(3, item::kButton, P("Calculer"), content, Rect(150, 200, 170, 280), 0);
    CocoaDialogItem* check = controller->LoadCheckBoxWithIndex(4, item::kCheckBox, P("Op. nulle"), content,
                                                               Rect(10, 10, 26, 200));
    CocoaDialogItem* popUp = controller->LoadPopUpWithIndex(5, item::kPopUp, content, Rect(40, 10, 60, 200));
    popUp->AddEntry(P("Emprunt"));
    CocoaDialogItem* field =
        controller->LoadEditFieldWithIndex(6, item::kEditText, P("12"), content, Rect(70, 10, 92, 200));
    for (CocoaDialogItem* focused : {button, check, popUp, field}) {
        QWidget* widget = focused->GetView()->GetWidget();
        ShowPanel();
        widget->setFocus(Qt::TabFocusReason);
        testing_views::ProcessEvents();
        // The key below goes to whatever widget has the focus, so the test ends here if that is
        // not the item meant.
        ASSERT_EQ(QApplication::focusWidget(), widget) << widget->metaObject()->className();
        EXPECT_EQ(RunWith([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }), 2)
            << widget->metaObject()->className();
    }
    button->GetView()->GetWidget()->setFocus(Qt::TabFocusReason);
    testing_views::ProcessEvents();
    // Both keys go into one run, so its result tells which of them ended it: 2 would mean that
    // Shift+Escape had cancelled. The focus is on button 3, yet Return gives 1, as it does from a
    // field.
    EXPECT_EQ(RunWith([&] {
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::ShiftModifier);
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              }),
              1)
        << "Shift+Escape does nothing; Return then confirms";
}

// In a field the dialog says so of, Return goes on to the next item as Tab does; in the others
// it confirms.
TEST_F(DialogControllerTest, ReturnInARowFieldGoesOnToTheNextItem) {
    dialog.objects = {3, 4};
    // Field 3 moves on and field 4 does not, so the same key is seen to do both.
    dialog.returnMovesOn = {3};
    auto* reference = Widget<QLineEdit>(
        controller->LoadEditFieldWithIndex(3, item::kEditText, P("LIV-01"), content, Rect(10, 10, 32, 120)));
    auto* designation = Widget<QLineEdit>(
        controller->LoadEditFieldWithIndex(4, item::kEditText, P("Livre"), content, Rect(10, 130, 32, 300)));
    ShowPanel();
    reference->setFocus(Qt::TabFocusReason);
    testing_views::ProcessEvents();
    // Return does not confirm here. It moves the focus, and the entry into field 4 is what ends
    // the run, hence 4 and neither 1 nor 3.
    EXPECT_EQ(RunWith([&] { QTest::keyClick(reference, Qt::Key_Return); }), 4) << "the next field's entry";
    EXPECT_EQ(QApplication::focusWidget(), designation);
    EXPECT_EQ(reference->text(), "LIV-01");
    EXPECT_EQ(RunWith([&] { QTest::keyClick(designation, Qt::Key_Return); }), 1);
}

// Keys typed before the dialog has answered a stop reach it after that answer, in their order: a
// Return right after a letter still confirms; digits typed into a field just entered stay when
// the dialog empties that field on its entry.
TEST_F(DialogControllerTest, KeysTypedBeforeTheDialogAnswersAStopComeAfterItsAnswer) {
    CocoaDialogItem* nameField =
        controller->LoadEditFieldWithIndex(3, item::kEditText, P("abc"), content, Rect(10, 10, 32, 200));
    CocoaDialogItem* numberField =
        controller->LoadEditFieldWithIndex(4, item::kEditText, P(""), content, Rect(40, 10, 62, 200));
    auto* name = Widget<QLineEdit>(nameField);
    auto* number = Widget<QLineEdit>(numberField);
    ShowPanel();
    name->setFocus();
    testing_views::ProcessEvents();
    // The letter stops the run with 3 while the Return is already sent. Handled at once, the
    // Return would confirm before the dialog had answered the change.
    EXPECT_EQ(RunWith([&] {
                  QTest::keyClick(name, Qt::Key_D);
                  QTest::keyClick(name, Qt::Key_Return);
              }),
              3);
    // This run sends nothing of its own, so the held Return is what ends it.
    EXPECT_EQ(RunWith([] {}), 1) << "the Return typed after the letter";
    EXPECT_EQ(name->text(), "abcd");

    // Entering the field already stops the run with 4, so the digits typed after it are held while
    // the dialog answers.
    EXPECT_EQ(RunWith([&] {
                  number->setFocus();
                  QTest::keyClicks(number, "2045");
              }),
              4);
    // The dialog's own answer to the entry into the field.
    number->clear();
    // A held digit that goes in is a change and can end a run by itself, so four digits may take
    // up to four runs; the loop ends once the text is complete. Digits delivered before the clear
    // would have been wiped, and the text would stay short.
    for (int run = 0; run < 4 && number->text() != "2045"; ++run)
        EXPECT_EQ(RunWith([] {}), 4);
    EXPECT_EQ(number->text(), "2045");
}

TEST_F(DialogControllerTest, ACheckBoxReportsItsClickOnlyDuringARun) {
    dialog.objects = {4};
    CocoaDialogItem* box = controller->LoadCheckBoxWithIndex(4, item::kCheckBox, P("Rapprochée"), content,
                                                             Rect(10, 10, 28, 200));
    CocoaDialogItem* ok =
        controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content, Rect(100, 300, 120, 380), 1);
    auto* check = Widget<QCheckBox>(box);
    ShowPanel();

    // Outside a run: the box changes on screen, nothing else.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_TRUE(dialog.values.empty());
    // The click made before the run is not saved up for it: the result is the button's 1 and not
    // the box's 4.
    EXPECT_EQ(RunWith([&] { Widget<QAbstractButton>(ok)->click(); }), 1);

    // During a run: the new value with the changed flag, then the box's index.
    EXPECT_EQ(RunWith([&] { QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2)); }),
              4);
    ASSERT_EQ(dialog.values.size(), 1u);
    // The entry reads index 4, value 0, because the earlier click had already checked the box, and
    // 1 for changed.
    EXPECT_EQ(dialog.values[0], (std::vector<int>{4, 0, 1}));

    // Set by the framework, during a run or not: nothing reported.
    box->SetValue(1);
    // SetValue(0) inside the run neither records a value nor ends the run, so the click on OK is
    // what gives 1.
    EXPECT_EQ(RunWith([&] {
                  box->SetValue(0);
                  Widget<QAbstractButton>(ok)->click();
              }),
              1);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(dialog.values.size(), 1u);
}

// The stop and the value travel separately. The three runs below end with 4, although the value is
// held back each time for a different reason: no item object, a wrong marker, no dialog.
TEST_F(DialogControllerTest, ValuesReachOnlyTheItemObjectsTheDialogMayBeAskedFor) {
    CocoaDialogItem* box = controller->LoadCheckBoxWithIndex(4, item::kCheckBox, P("Case"), content,
                                                             Rect(10, 10, 28, 200));
    auto* check = Widget<QCheckBox>(box);
    const QPoint at(8, 9);
    // No item object for the index, or a dialog whose marker is not 128: the run still stops.
    EXPECT_EQ(RunWith([&] { QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, at); }), 4);
    // The item object exists from here on, so the marker alone keeps the value from being passed.
    dialog.objects = {4};
    dialog.marker = 0;
    EXPECT_EQ(RunWith([&] { QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, at); }), 4);
    EXPECT_TRUE(dialog.values.empty());
    // A detached dialog is asked nothing.
    dialog.marker = 128;
    // Marker and item object are both in order again, which leaves the missing dialog as the one
    // reason for silence.
    controller->SetCPDialog(nullptr);
    EXPECT_EQ(RunWith([&] { QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, at); }), 4);
    EXPECT_TRUE(dialog.values.empty());
}

TEST_F(DialogControllerTest, TypedCharactersGoThroughTheItemsKeyFilterAndPastesDoNot) {
    dialog.objects = {3};
    dialog.refused = {'x'};
    CocoaDialogItem* field =
        controller->LoadEditFieldWithIndex(3, item::kEditText, P(""), content, Rect(10, 10, 32, 200));
    auto* edit = Widget<QLineEdit>(field);
    ShowPanel();
    edit->setFocus();
    testing_views::ProcessEvents();

    RunWith([&] { QTest::keyClick(edit, Qt::Key_A); });
    // Refused: kept out, and the run goes on.
    RunWith([&] {
        QTest::keyClick(edit, Qt::Key_X);
        QTest::keyClick(edit, Qt::Key_B);
    });
    EXPECT_EQ(edit->text(), "ab");
    // The filter is asked about a, x and b in turn, so the refused x stands at position 1: a key
    // is recorded when it is asked about, not when it is accepted.
    ASSERT_EQ(dialog.keys.size(), 3u);
    EXPECT_EQ(dialog.keys[1], (std::vector<int>{3, 'x'}));

    // The clipboard holds the very character the filter refuses. It still gets in, and the count
    // of keys stays at 3. The paste ends the run as a change to the field, not as a typed key.
    QApplication::clipboard()->setText(QStringLiteral("xx"));
    RunWith([&] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(edit->text(), "abxx");
    EXPECT_EQ(dialog.keys.size(), 3u);
}

TEST_F(DialogControllerTest, ControlKeysInAFieldEditOrStayInIt) {
    testing_views::KeyPressCounter watcher;
    for (auto kind : {item::kEditText, item::kComboBox}) {
        CocoaDialogItem* field =
            kind == item::kEditText
                ? controller->LoadEditFieldWithIndex(3, kind, P("relevé"), content, Rect(10, 10, 32, 200))
                : controller->LoadComboBoxWithIndex(3, kind, content, Rect(10, 10, 32, 200));
        // The combo box is edited through its inner line edit, so the keys are sent to that
        // widget.
        QLineEdit* edit = kind == item::kEditText ? Widget<QLineEdit>(field) : Widget<QComboBox>(field)->lineEdit();
        edit->setText(QStringLiteral("relevé"));
        // Qt hands a key press that a widget ignores to its parent, where this filter would see
        // it. A count of 0 therefore means the field took Ctrl+Q and Ctrl+K too, though they leave
        // its text alone. Installing the same filter again on the second pass does not make it
        // count twice, since Qt keeps one entry per filter.
        controller->DialogPanel()->GetWidget()->installEventFilter(&watcher);
        ShowPanel();
        edit->setFocus();
        edit->setSelection(0, 3);
        // Cutting the first three characters of "relevé" puts "rel" on the clipboard and leaves
        // "evé", which the later keys must not change.
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "rel") << kind;
        EXPECT_EQ(edit->text(), "evé") << kind;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), "evé") << kind;
        QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "evé") << kind;
        EXPECT_EQ(watcher.keys, 0) << kind;
    }
}

TEST_F(DialogControllerTest, ComboAndPopUpEntriesReportOneBasedDuringARun) {
    dialog.objects = {5, 6};
    CocoaDialogItem* combo = controller->LoadComboBoxWithIndex(6, item::kComboBox, content, Rect(10, 10, 30, 200));
    CocoaDialogItem* popUp = controller->LoadPopUpWithIndex(5, item::kPopUp, content, Rect(60, 10, 80, 200));
    for (CocoaDialogItem* entries : {combo, popUp}) {
        entries->AddEntry(P("Chèque"));
        entries->AddEntry(P("Virement"));
        entries->AddEntry(P("Carte"));
    }
    combo->SetValue(2);
    // -1 replaces the 2 set just before, and the value then reads back as 0.
    combo->SetValue(-1);
    EXPECT_EQ(combo->GetValue(), 0);
    EXPECT_EQ(Widget<QComboBox>(combo)->maxVisibleItems(), 20);
    // SetValue and GetValue count from 0, so 1 is the second entry, "Virement". The values told to
    // the dialog count from 1.
    popUp->SetValue(1);
    EXPECT_EQ(popUp->GetValue(), 1);
    unsigned char title[256];
    popUp->GetTitle(title);
    EXPECT_EQ(platform::StringWithPString(title), "Virement");
    // Entries chosen by SetValue are the program's own doing and are not reported.
    EXPECT_TRUE(dialog.values.empty());

    // QComboBox sends `activated` for a user's choice and counts from 0, so 2 is recorded as 3,
    // after the index 6 and before the changed flag. The pop-up's menu action at position 2 gives
    // 3 in the same way.
    EXPECT_EQ(RunWith([&] { emit Widget<QComboBox>(combo)->activated(2); }), 6);
    EXPECT_EQ(RunWith([&] { Widget<QPushButton>(popUp)->menu()->actions()[2]->trigger(); }), 5);
    EXPECT_EQ(dialog.values, (std::vector<std::vector<int>>{{6, 3, 1}, {5, 3, 1}}));
    EXPECT_EQ(popUp->GetValue(), 2);
    // Entries outside the list are ignored.
    popUp->RemoveEntry(7);
    popUp->SetEntryTitle(-1, P("x"));
    EXPECT_EQ(popUp->CountEntries(), 3);
}

// Adds a list of five rows at index 13 and shows the panel, so that a test starts with a visible
// table whose positions and focus can be used. Column 0 carries the marks and column 1 the text.
class DialogListTest : public DialogControllerTest {
protected:
    DialogListTest() {
        // Without an item object for 13 the list would draw nothing of its own, so the double gets
        // one before the list is loaded.
        dialog.objects = {13};
        list = controller->LoadListWithIndex(13, item::kList, content, Rect(10, 10, 210, 300), true);
        for (const char* row : {"Alimentation", "Loyer", "Salaire", "Impôts", "Loisirs"})
            list->AddRow(P(row));
        table = Widget<platform::CocoaDialogListTableView>(list);
        ShowPanel();
    }

    // Builds drop data by hand in the form the table reads: the rows as consecutive 32-bit
    // big-endian numbers, so that row 3 is the bytes 00 00 00 03, and the source list's identity
    // as decimal text. The caller owns the result.
    QMimeData* Drag(const std::vector<int>& rows, std::int64_t from) const {
        QByteArray bytes;
        for (int row : rows) {
            const quint32 value = qToBigEndian(static_cast<quint32>(row));
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        auto* data = new QMimeData;
        data->setData(QStringLiteral("ListViewOneLine"), bytes);
        data->setData(QStringLiteral("ListViewFrom"), QByteArray::number(static_cast<qlonglong>(from)));
        return data;
    }

    CocoaDialogItem* list = nullptr;
    platform::CocoaDialogListTableView* table = nullptr;
};

TEST_F(DialogListTest, RowsAre20HighWithAMarkColumn) {
    EXPECT_EQ(table->rowHeight(0), 20);
    EXPECT_EQ(table->columnWidth(0), 20);
    EXPECT_TRUE(table->horizontalHeader()->isHidden());
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    // The marks live in the dialog and not in the table: a mark set here shows at the next read of
    // the check state, and checking row 4 through the model adds 4 to the dialog's set.
    dialog.marks = {2};
    const QModelIndex mark = table->model()->index(2, 0);
    EXPECT_EQ(table->model()->data(mark, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    table->model()->setData(table->model()->index(4, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(dialog.marks, (std::set<std::int32_t>{2, 4}));
}

TEST_F(DialogListTest, ATextListShowsItsRowTextsInTheirColoursOthersAreDrawnByTheList) {
    const QModelIndex row1 = table->model()->index(1, 1);
    // A text list takes its text from the dialog, "ligne 1", and not from the stored row, "Loyer",
    // which shows once `textList` is false. Row 0 has no colour of its own, so the model gives an
    // invalid QVariant and the view keeps its default.
    EXPECT_EQ(table->model()->data(row1, Qt::DisplayRole).toString(), "ligne 1");
    EXPECT_EQ(table->model()->data(row1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(table->model()->data(table->model()->index(0, 1), Qt::ForegroundRole).isValid());

    dialog.textList = false;
    EXPECT_EQ(table->model()->data(row1, Qt::DisplayRole).toString(), "Loyer");
    list->SetValue(1);
    QImage image(table->viewport()->size(), QImage::Format_ARGB32);
    // Rendering into an image paints the rows at once, without waiting for the window to be
    // redrawn.
    table->viewport()->render(&image);
    // An empty record would let the loop below pass without checking a thing, so the test ends
    // here if fewer drawings than the five rows were recorded. More are accepted.
    ASSERT_GE(dialog.drawn.size(), 5u);
    const int left = table->columnViewportPosition(1);
    const int right = left + table->columnWidth(1);
    for (const DrawnRow& drawn : dialog.drawn) {
        // Top and bottom are counted from the row's own upper edge, so the rows all report 2 to 20
        // whatever their place in the table. Left and right are the edges of column 1 in the
        // viewport.
        EXPECT_EQ(drawn.rect.top, 2);
        EXPECT_EQ(drawn.rect.left, left);
        EXPECT_EQ(drawn.rect.bottom, 20);
        EXPECT_EQ(drawn.rect.right, right);
        EXPECT_EQ(drawn.highlighted, drawn.row == 1) << drawn.row;
    }

    // Without an item object the list draws nothing of its own.
    dialog.drawn.clear();
    dialog.objects.clear();
    table->viewport()->render(&image);
    EXPECT_TRUE(dialog.drawn.empty());
}

TEST_F(DialogListTest, RowsAndIndexesOutsideTheListAreIgnored) {
    list->DeleteRowAtIndex(5);
    list->DeleteRowAtIndex(-1);
    list->SetRow(P("x"), 9);
    // Position 6 would leave a gap after the five rows and is ignored, but 5, the row count
    // itself, is a valid place and appends, as the insertion below shows.
    list->InsertRow(P("x"), 6);
    unsigned char text[256];
    list->GetRowAtIndex(5, text);
    // The buffer starts uninitialised, so a length of 0 shows that a row outside the list is
    // answered with an empty string and not by leaving the buffer untouched.
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(list->Count(), 5);
    list->InsertRow(P("Épargne"), 5);
    list->SortRows();
    list->GetRowAtIndex(0, text);
    EXPECT_EQ(platform::StringWithPString(text), "Alimentation");
    // "Épargne" stays last, after "Salaire": the sort does not file É under E, which would put it
    // at 1.
    list->GetRowAtIndex(5, text);
    EXPECT_EQ(platform::StringWithPString(text), "Épargne");
    list->DeleteAllRows();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(DialogListTest, SelectedRowsStaySelectedAcrossAnInsertionOrADeletionBeforeThem) {
    // The list starts with single selection, so several rows can be selected only after this call.
    list->SetMultipleSelection(true);
    const auto selected = [&] {
        std::vector<int> rows;
        for (int row = 0; row < list->Count(); ++row)
            if (list->IsRowSelected(row))
                rows.push_back(row);
        return rows;
    };
    for (const int row : {1, 3, 4})
        list->SetRowSelected(row, true);
    // The selection follows the rows and not their numbers. Deleting selected row 1 turns {1, 3,
    // 4} into {2, 3}; inserting at 0 makes that {3, 4}; deleting selected row 4 leaves {3};
    // inserting at 4 comes after it and shifts nothing.
    list->DeleteRowAtIndex(1);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
    list->InsertRow(P("Cotisations"), 0);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4}));
    list->DeleteRowAtIndex(4);
    EXPECT_EQ(selected(), std::vector<int>{3});
    list->InsertRow(P("Dons"), 4);
    EXPECT_EQ(selected(), std::vector<int>{3});
}

TEST_F(DialogListTest, ADoubleClickStopsWithTheListAndTheFlagStaysUntilTheNextRun) {
    CocoaDialogItem* ok =
        controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content, Rect(250, 300, 270, 380), 1);
    const QPoint at = table->visualRect(table->model()->index(2, 1)).center();
    EXPECT_EQ(RunWith([&] {
                  // A double click from a user begins with an ordinary click, so both are sent in
                  // that order.
                  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
              }),
              13);
    EXPECT_TRUE(controller->GetDoubleClick());
    EXPECT_EQ(list->GetValue(), 2);
    // The flag is read a second time, after another call, because reading must not clear it. It is
    // the next run that does.
    EXPECT_TRUE(controller->GetDoubleClick());
    EXPECT_EQ(RunWith([&] { Widget<QAbstractButton>(ok)->click(); }), 1);
    EXPECT_FALSE(controller->GetDoubleClick());
}

TEST_F(DialogListTest, KeysInAListStopTheRunOrGoToTheList) {
    dialog.quitKey = '\t';
    table->setFocus();
    EXPECT_EQ(RunWith([&] { QTest::keyClick(table, Qt::Key_Return); }), 1);
    EXPECT_EQ(RunWith([&] { QTest::keyClick(table, Qt::Key_Escape); }), 2);
    // The double was told to quit on Tab, so its own number ends the run: 77 is neither 1, 2 nor
    // the list's 13.
    EXPECT_EQ(RunWith([&] { QTest::keyClick(table, Qt::Key_Tab); }), 77);
    RunWith([&] {
        QTest::keyClick(table, Qt::Key_L);
        // The letter does not end the run, so it is stopped by hand once the key has been sent.
        controller->StopRun(40);
    });
    // The letter alone was passed to the item's key filter. Return, Escape and Tab had stopped
    // their runs without being recorded there.
    EXPECT_EQ(dialog.keys, (std::vector<std::vector<int>>{{13, 'l'}}));
}

TEST_F(DialogListTest, OneRowDraggedInsideTheListMovesThroughTheItemObject) {
    const std::int64_t own = table->Identity();
    // `dropRow` is the gap to insert at, counted with the dragged row still in place, while a
    // recorded move gives the list's index, the old row and the new row counted after the removal.
    // Row 0 dropped at 3 therefore goes to 2, and row 1 dropped at 5 goes to 4; upwards, row 4
    // dropped at 1 needs no correction. Row 2 dropped at 2 or 3 would stay where it is, so the
    // drop is taken but no move is sent.
    const struct {
        const char* why;
        std::vector<int> rows;
        std::int64_t from;
        int dropRow;
        bool taken;
        std::vector<std::vector<int>> moves;
    } cases[] = {
        {"on its own place", {2}, own, 2, true, {}},
        {"just below itself", {2}, own, 3, true, {}},
        {"row 0 on row 3", {0}, own, 3, true, {{13, 0, 2}}},
        {"row 4 on row 1", {4}, own, 1, true, {{13, 4, 1}}},
        {"after the last row", {1}, own, 5, true, {{13, 1, 4}}},
        {"two rows", {0, 1}, own, 3, false, {}},
        {"a row of another list", {0}, own + 1, 3, false, {}},
        {"a row past the list", {9}, own, 3, false, {}},
    };
    for (const auto& c : cases) {
        dialog.moves.clear();
        std::unique_ptr<QMimeData> data(Drag(c.rows, c.from));
        EXPECT_EQ(table->AcceptDrop(data.get(), c.dropRow), c.taken) << c.why;
        // A refused drop must not reach the dialog either, so the moves are compared in those
        // cases as well.
        EXPECT_EQ(dialog.moves, c.moves) << c.why;
    }
    std::unique_ptr<QMimeData> bare(new QMimeData);
    EXPECT_FALSE(table->AcceptDrop(bare.get(), 1));

    // The drag carries the rows and the list's identity; a list whose rows stay gives none.
    std::unique_ptr<QMimeData> dragged(table->MimeDataForRows({3}));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->data(QStringLiteral("ListViewFrom")).toLongLong(), own);
    // The table has to accept what it wrote itself, which ties the writing and the reading of the
    // format together.
    EXPECT_TRUE(table->AcceptDrop(dragged.get(), 0));
    dialog.canDrag = false;
    EXPECT_EQ(table->MimeDataForRows({3}), nullptr);
}

TEST_F(DialogControllerTest, TabPagesBoxesAndUserItemsHoldTheirItems) {
    dialog.objects = {30};
    controller->LoadTabViewWithIndex(20, item::kTabView, content, Rect(10, 10, 200, 400));
    CocoaDialogItem* ok =
        controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content, Rect(250, 300, 270, 380), 1);
    platform::PlatformView* pages[2];
    CocoaDialogItem* onPage[2];
    for (int tab = 0; tab < 2; ++tab) {
        // A page is filled before it is attached: the check box is loaded into the page's view,
        // and LoadTabItemWithIndex then adds that view to tab view 20, loaded above.
        pages[tab] = controller->MakeTabItemView(ViewRect{0, 0, 380, 150}, P(tab == 0 ? "Général" : "Options"));
        onPage[tab] = controller->LoadCheckBoxWithIndex(static_cast<std::int16_t>(21 + tab), item::kCheckBox,
                                                         P("Case"), pages[tab], Rect(15, 25, 33, 200));
        controller->LoadTabItemWithIndex(static_cast<std::int16_t>(23 + tab), item::kTabItemEnd, 20, pages[tab],
                                         P(tab == 0 ? "Général" : "Options"), content, Rect(0, 0, 0, 0));
    }
    // The box follows the same order, its content view being made and filled first and then handed
    // to LoadBoxWithIndex.
    platform::PlatformView* inside = controller->MakeBoxContentView(ViewRect{0, 0, 200, 100});
    CocoaDialogItem* inBox =
        controller->LoadEditFieldWithIndex(26, item::kEditText, P(""), inside, Rect(12, 8, 34, 150));
    CocoaDialogItem* box = controller->LoadBoxWithIndex(25, item::kBox, content, inside, Rect(210, 10, 330, 250));
    CocoaDialogItem* user = controller->LoadUserItemWithIndex(30, item::kUserItem, content, Rect(210, 300, 250, 420));
    ShowPanel();

    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_EQ(onPage[tab]->GetView()->GetSuperview(), pages[tab]);
        EXPECT_EQ(Geometry(onPage[tab]), QRect(25, 15, 175, 18));
    }
    auto* tabs = Widget<QTabWidget>(controller->GetDialogItemAtIndex(20));
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Options");
    unsigned char label[256];
    // The label is read through tab item 24 and not through the tab view, with the pages counted
    // from 0.
    controller->GetDialogItemAtIndex(24)->GetTabItemLabel(1, label);
    EXPECT_EQ(platform::StringWithPString(label), "Options");
    EXPECT_EQ(inBox->GetView()->GetSuperview(), inside);
    EXPECT_EQ(inside->GetSuperview(), box->GetView());
    EXPECT_EQ(Geometry(inBox), QRect(8, 12, 142, 22));
    // The box fits the content view to its own inner area, so the 200 by 100 it was made with does
    // not last.
    EXPECT_EQ(inside->GetWidget()->geometry(), box->GetView()->GetWidget()->contentsRect());

    // Unlike update, repaint paints before it returns, so the record can be read straight away.
    user->GetView()->GetWidget()->repaint();
    ASSERT_EQ(dialog.userDrawn.count(30), 1u);
    const ShortRect drawn = dialog.userDrawn[30];
    // The item draws in its own coordinates, starting at 0, 0: 250 - 210 gives bottom 40 and 420 -
    // 300 gives right 120.
    EXPECT_EQ((std::vector<int>{drawn.top, drawn.left, drawn.bottom, drawn.right}), (std::vector<int>{0, 0, 40, 120}));

    // A tab chosen outside a run reports nothing; during one it stops with the tab view.
    tabs->tabBar()->setCurrentIndex(1);
    // A tab change saved up from before the run would end it with 20 instead of 1.
    EXPECT_EQ(RunWith([&] { Widget<QAbstractButton>(ok)->click(); }), 1);
    EXPECT_EQ(RunWith([&] { tabs->tabBar()->setCurrentIndex(0); }), 20);
}

TEST_F(DialogControllerTest, TheFrameIsTheContentViewsSize) {
    // The origin is 0, 0 although the panel stands at 100, 100: bottom is simply the height and
    // right the width.
    const ShortRect frame = platform::UnpackClassicRect(controller->Frame());
    const QSize size = content->GetWidget()->size();
    EXPECT_EQ((std::vector<int>{frame.top, frame.left, frame.bottom, frame.right}),
              (std::vector<int>{0, 0, size.height(), size.width()}));
}

// A panel with no place of its own (never placed, or placed at the corner as an unsaved position
// reads) opens centred over the window it opens from; a panel placed elsewhere stays there.
TEST_F(DialogControllerTest, APanelWithoutAPlaceOpensOverTheActiveWindow) {
    QMainWindow opener;
    // The expected place is worked out from this window, so the test cannot go on unless it is
    // shown and active.
    ASSERT_TRUE(testing_views::ShowActive(opener, QRect(300, 200, 480, 360)));
    const QRect over = opener.frameGeometry();
    for (const bool placedAtCorner : {false, true}) {
        SCOPED_TRACE(placedAtCorner ? "placed at the corner" : "never placed");
        // Declared before the panel that refers to it, so that it outlives that panel.
        DialogDouble other;
        CocoaDialogController panel(&other);
        // SetFrame at 0, 0 gives the panel a place that counts as none. Resizing the widget
        // directly gives it a size without going through SetFrame, so it was never placed.
        if (placedAtCorner)
            panel.DialogPanel()->SetFrame(ViewRect{0, 0, 220, 140});
        else
            panel.DialogPanel()->GetWidget()->resize(220, 140);
        panel.Show();
        testing_views::ProcessEvents();
        const QRect frame = panel.DialogPanel()->GetWidget()->frameGeometry();
        EXPECT_TRUE(over.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_TRUE(testing_views::CentredOver(frame, over));
        // Hidden so that it does not remain the active window when the next panel looks for one to
        // open over.
        panel.DialogPanel()->GetWidget()->hide();
    }
    // The fixture set its own panel at 100, 100, a real place, which is kept even though another
    // window is open.
    ShowPanel();
    EXPECT_EQ(controller->DialogPanel()->GetWidget()->frameGeometry().topLeft(), QPoint(100, 100));
}

TEST_F(DialogControllerTest, TheQtPromptsMakeThePanel) {
    platform::QtPromptService prompts;
    // The test owns the port, while the port merely refers to the fixture's `dialog`, which must
    // outlive it.
    std::unique_ptr<DialogPort> port = prompts.MakeDialogPort(&dialog);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->GetCPDialog(), &dialog);
    // The modality is already set on the panel as made, before a run is started.
    EXPECT_EQ(port->DialogPanel()->GetWidget()->windowModality(), Qt::ApplicationModal);
}

TEST_F(DialogControllerTest, PanelPicture) {
    controller->DialogPanel()->SetTitle(P("Quillora"));
    controller->LoadStaticTextWithIndex(3, item::kStaticText, P("Voulez-vous enregistrer les modifications ?"),
                                        content, Rect(20, 20, 60, 440));
    controller->LoadButtonWithIndex(1, item::kDefaultButton, P("OK"), content, Rect(100, 360, 120, 440), 1);
    controller->LoadButtonWithIndex(2, item::kCancelButton, P("Annuler"), content, Rect(100, 260, 120, 350), 2);
    ShowPanel();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // widgets that reach outside the panel.
    EXPECT_EQ(testing_views::WidgetsOutside(controller->DialogPanel()->GetWidget()), std::vector<std::string>{});
    // The picture is not compared with a stored one here; the check is that the grab gave a
    // result.
    EXPECT_FALSE(testing_views::GrabToPng(controller->DialogPanel()->GetWidget(), "views-5-dialog").empty());
}

}  // namespace
