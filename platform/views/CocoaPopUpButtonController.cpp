/*
 * Builds a button around a QMenu that it owns and lets callers select, read and retitle items by
 * 0-based index or by title. The button remembers the selected action, not a number, so the index
 * is worked out from the menu's current order on request. A choice in the menu and a change to its
 * items both end in a refresh that copies the shown item's text and icon to the face. Controllers
 * reach the button through their widget; the free functions at the end start from a PlatformView
 * and test its widget's type.
 */
#include "platform/views/CocoaPopUpButtonController.h"

#include "platform/text/StringBridge.h"
#include "platform/views/CocoaMenuController.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/PopUpFace.h"
#include "platform/views/PlatformView.h"

#include <QActionEvent>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

// Keeps the button's face in step with its menu's items.
class MenuWatcher final : public QObject {
public:
    explicit MenuWatcher(std::function<void(QActionEvent*)> changed) : mChanged(std::move(changed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            mChanged(static_cast<QActionEvent*>(event));
            break;
        default:
            break;
        }
        // The event is only observed: returning true would keep it from the menu, which needs it
        // to lay out its own items.
        return false;
    }

private:
    std::function<void(QActionEvent*)> mChanged;
};

// A button holding its menu and its selected item. A pop-up shows the selected item's title with
// the desktop's pop-up look, a pull-down its first item's on a push button.
class CocoaPopUpButton final : public PopUpFace {
public:
    explicit CocoaPopUpButton(bool pullsDown) : PopUpFace(!pullsDown), mPullsDown(pullsDown) {
        auto* menu = new QMenu(this);
        setMenu(menu);
        // The chosen item becomes the selected one before its menu's controller acts.
        connect(menu, &QMenu::triggered, this, [this](QAction* item) {
            // QMenu also emits triggered for items of its sub-menus; those are not in Items(), so
            // choosing one leaves the selection and the face as they were.
            if (Items().contains(item)) {
                mSelected = item;
                RefreshFace();
            }
        });
        auto* watcher = new MenuWatcher([this](QActionEvent* event) {
            // A removed action may go on existing, which the QPointer would not notice, so the
            // selection is cleared here, before the refresh reads it.
            if (event->type() == QEvent::ActionRemoved && event->action() == mSelected)
                mSelected = nullptr;
            RefreshFace();
        });
        watcher->setParent(menu);
        menu->installEventFilter(watcher);
    }

    bool PullsDown() const { return mPullsDown; }
    QList<QAction*> Items() const { return menu() != nullptr ? menu()->actions() : QList<QAction*>(); }
    // An index outside the menu keeps the present selection instead of clearing it. Separators and
    // hidden items count, since Items() lists every action of the menu.
    void Select(int index) {
        const QList<QAction*> items = Items();
        if (index < 0 || index >= items.size())
            return;
        mSelected = items.at(index);
        RefreshFace();
    }
    void SelectNone() {
        mSelected = nullptr;
        RefreshFace();
    }
    // Derived on each call, so it shifts with the menu: with item 3 selected, removing item 1
    // makes this return 2.
    int SelectedIndex() const { return mSelected ? static_cast<int>(Items().indexOf(mSelected.data())) : -1; }
    // What the face shows.
    const QAction* Shown() const {
        // A pull-down's face does not depend on the selection: after item 2 is chosen,
        // SelectedIndex() gives 2 while the face still shows item 0.
        if (!mPullsDown)
            return mSelected.data();
        const QList<QAction*> items = Items();
        return items.isEmpty() ? nullptr : items.first();
    }

private:
    void RefreshFace() {
        const QAction* shown = Shown();
        setText(shown != nullptr ? shown->text() : QString());
        setIcon(shown != nullptr ? shown->icon() : QIcon());
    }

    bool mPullsDown;
    QPointer<QAction> mSelected;
};

}  // namespace

CocoaPopUpButtonController::CocoaPopUpButtonController(PaneClient* pane, ControlClient* popUp, const ViewRect& frame)
    : CocoaPopUpButtonController(pane, popUp, frame, false) {}

CocoaPopUpButtonController::CocoaPopUpButtonController(PaneClient* pane, ControlClient* control, const ViewRect& frame,
                                                       bool pullsDown)
    : CocoaControlController(pane, control), mPullsDown(pullsDown) {
    SetControl(new CocoaPopUpButton(pullsDown), frame);
}

CocoaPopUpButtonController::~CocoaPopUpButtonController() = default;

QWidget* CocoaPopUpButtonController::Button() const {
    return GetWidget();
}

PlatformMenu* CocoaPopUpButtonController::GetMenu() const {
    return PopUpButtonMenu(GetView());
}

int CocoaPopUpButtonController::NumberOfItems() const {
    // The plain cast relies on the constructor having set a CocoaPopUpButton as the control; a
    // null widget stays null through it and counts as no items.
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    return button != nullptr ? static_cast<int>(button->Items().size()) : 0;
}

void CocoaPopUpButtonController::SelectItemAtIndex(int index) {
    if (auto* button = static_cast<CocoaPopUpButton*>(Button()))
        button->Select(index);
}

void CocoaPopUpButtonController::SelectNoItem() {
    if (auto* button = static_cast<CocoaPopUpButton*>(Button()))
        button->SelectNone();
}

int CocoaPopUpButtonController::IndexOfSelectedItem() const {
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    return button != nullptr ? button->SelectedIndex() : -1;
}

// Titles are compared after TitleOfMenuText, because an action's text holds the menu form of a
// title. With titles A, B, B, asking for B selects index 1; a title that no item has leaves the
// selection alone.
void CocoaPopUpButtonController::SetStringValue(const unsigned char* text) {
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    if (button == nullptr)
        return;
    const QString title = Text(text);
    const QList<QAction*> items = button->Items();
    for (int index = 0; index < items.size(); ++index)
        if (TitleOfMenuText(items.at(index)->text()) == title) {
            SelectItemAtIndex(index);
            return;
        }
}

// Reads the item on the face, so a pull-down gives its first item's title whatever is selected;
// with no item to show, the result is an empty string.
void CocoaPopUpButtonController::GetStringValue(unsigned char* text) const {
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    const QAction* shown = button != nullptr ? button->Shown() : nullptr;
    StringToPString(shown != nullptr ? TitleOfMenuText(shown->text()) : QString(), text);
}

void CocoaPopUpButtonController::SetTitle(const unsigned char* title) {
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    // Changing the item is enough: its ActionChanged event reaches the watcher, which copies the
    // new text to the face. A pop-up, or a pull-down with an empty menu, ignores the call.
    if (mPullsDown && button != nullptr && !button->Items().isEmpty())
        button->Items().first()->setText(MenuText(Text(title)));
}

void CocoaPopUpButtonController::SetImageName(const unsigned char* name) {
    const auto* button = static_cast<const CocoaPopUpButton*>(Button());
    if (mPullsDown && button != nullptr && !button->Items().isEmpty())
        button->Items().first()->setIcon(NamedIcon(Text(name)));
}

void CocoaPopUpButtonController::SetShowsArrow(bool shows) {
    if (auto* button = static_cast<CocoaPopUpButton*>(Button()))
        button->SetShowsArrow(shows);
}

void CocoaPopUpButtonController::SetBezelStyle(int style) {
    mBezel = style;
    if (auto* button = static_cast<QPushButton*>(Button()))
        button->setFlat(style == 11 || style == 12);
}

CocoaPullDownButtonController::CocoaPullDownButtonController(PaneClient* pane, ControlClient* pullDown,
                                                             const ViewRect& frame)
    : CocoaPopUpButtonController(pane, pullDown, frame, true) {
    // The title item: first in the menu, never shown in it; it stays the selected item.
    PlatformMenu* menu = GetMenu();
    QMenu* qmenu = menu != nullptr ? menu->GetMenu() : nullptr;
    if (qmenu == nullptr)
        return;
    // The menu is still empty here, so this item gets index 0 and items appended later start at 1.
    // NumberOfItems counts it although it is hidden.
    QAction* title = NewMenuItem(qmenu, QString(), 0);
    title->setVisible(false);
    qmenu->addAction(title);
    QObject::connect(title, &QAction::triggered, qmenu,
                     [this] { WithControl([](ControlClient& control) { control.ControlAction(); }); });
    SelectItemAtIndex(0);
}

PlatformMenu* PopUpButtonMenu(PlatformView* button) {
    auto* popUp = button != nullptr ? dynamic_cast<CocoaPopUpButton*>(button->GetWidget()) : nullptr;
    return popUp != nullptr ? PlatformMenu::For(popUp->menu()) : nullptr;
}

bool PopUpButtonPullsDown(PlatformView* button) {
    auto* popUp = button != nullptr ? dynamic_cast<CocoaPopUpButton*>(button->GetWidget()) : nullptr;
    return popUp != nullptr && popUp->PullsDown();
}

int PopUpButtonSelectedIndex(PlatformView* button) {
    QWidget* widget = button != nullptr ? button->GetWidget() : nullptr;
    if (auto* popUp = dynamic_cast<CocoaPopUpButton*>(widget))
        return popUp->SelectedIndex();
    if (auto* choices = qobject_cast<QComboBox*>(widget))
        return choices->currentIndex();
    return -1;
}

// Both kinds ignore an index outside their items. The combo box needs the test here, because
// QComboBox would take -1 as a request to clear its choice, while Select makes its own check.
void PopUpButtonSelectIndex(PlatformView* button, int index) {
    QWidget* widget = button != nullptr ? button->GetWidget() : nullptr;
    if (auto* popUp = dynamic_cast<CocoaPopUpButton*>(widget))
        popUp->Select(index);
    else if (auto* choices = qobject_cast<QComboBox*>(widget); choices != nullptr && index >= 0 &&
                                                                 index < choices->count())
        choices->setCurrentIndex(index);
}

}  // namespace platform
