/*
 * Shows a framework window as a Qt main window and carries what happens in it to a WindowClient
 * and its CommandClient. Qt's events arrive through the overrides of the window class, a resize
 * filter on the main view and one filter on the whole application, and they end in Impl, which
 * calls the client. The toolbar is built in order: PrepareToolbar, the Add calls, then SetToolbar;
 * items added after that are shown at once. A command the owner handles is followed by a posted
 * validation, which asks it again which items are enabled. Since the owner may delete the
 * controller while it answers, commands, closing and modal sessions check a weak token before
 * going on.
 */
#include "platform/views/CocoaWindowController.h"

#include "platform/files/WriteSteps.h"
#include "platform/input/EventBridge.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaMenuBar.h"
#include "platform/views/KeyWindow.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/MouseMoveRouting.h"
#include "platform/views/qt/ViewState.h"
#include "platform/views/qt/WindowInternals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Dynamic property of the window widget that holds the controller as a void pointer. ForWidget
// reads it, and the destructor empties it, so that a widget still waiting for its deletion leads
// to no controller.
constexpr char kControllerProperty[] = "qlrWindowController";
// Time between MakeWindowModal and the start of the session, during which CancelModal can still
// call it off.
constexpr std::chrono::milliseconds kModalDelay{100};
// With ten texts kept, an eleventh different one pushes out the oldest.
constexpr int kMaximumRecentSearches = 10;
constexpr int kSearchFieldWidth = 200;

// The magnifier of the search field, which opens its recent-searches menu.
QIcon MagnifierIcon() {
    // The lens fills the square from 2 to 10 both ways, and the handle starts at (9, 9), just
    // inside its edge, so that the two strokes join.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1.6));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    painter.drawLine(QPointF(9, 9), QPointF(14, 14));
    return QIcon(image);
}

// CustomizeWindowHint drops the buttons Qt would add by itself, so each one shown is asked for
// here. A floating panel can be closed whatever its attributes, the two other panels ignore the
// attributes, and the remaining kinds can be minimised whatever theirs. A document with kClosable
// alone thus gets a title, minimise and close, but no maximise.
Qt::WindowFlags FlagsFor(std::int16_t kind, std::uint32_t attributes) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (kind) {
    case window_kind::kFloatingPanel:
        flags |= Qt::Tool | Qt::WindowCloseButtonHint;
        if (attributes & window_attribute::kResizable)
            flags |= Qt::WindowMaximizeButtonHint;
        if (attributes & window_attribute::kMiniaturizable)
            flags |= Qt::WindowMinimizeButtonHint;
        return flags;
    case window_kind::kModalPanel:
    case window_kind::kPanel:
        return flags | Qt::Dialog | Qt::WindowMinimizeButtonHint;
    default:
        flags |= Qt::Window | Qt::WindowMinimizeButtonHint;
        if (attributes & window_attribute::kResizable)
            flags |= Qt::WindowMaximizeButtonHint;
        if (attributes & window_attribute::kClosable)
            flags |= Qt::WindowCloseButtonHint;
        return flags;
    }
}

// The resizable bit counts for documents and floating panels; on the two dialog kinds it is
// ignored.
bool ResizableFor(std::int16_t kind, std::uint32_t attributes) {
    const bool panel = kind == window_kind::kPanel || kind == window_kind::kModalPanel;
    return !panel && (attributes & window_attribute::kResizable) != 0;
}

// Places the window's parts now, shown or not, so that its main view has its size at once.
void LayOut(QWidget* window) {
    // Qt's activate does nothing on a layout it holds as already done, so the layout is
    // invalidated first.
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// What the controller keeps of one toolbar item. The kind decides which fields are filled: a
// segmented control leaves tag at 0, as each segment has its own command, and a space has neither
// label nor control.
struct ToolbarItem {
    enum class Kind { Button, Search, PopUp, Segmented, Space };
    Kind kind = Kind::Button;
    int id = 0;
    std::int32_t tag = 0;
    // False keeps the item's widgets alive but out of sight; ShowItemInToolbar passes over it.
    bool inDefaultSet = false;
    QString label;
    QString toolTip;
    QString icon;
    // For segmented controls: 1 lets one segment be down at a time, 2 lets each go down and up by
    // itself, and other values give plain push buttons.
    int mode = 0;
    // A button's own action, made with the item. For the other kinds it is the action the toolbar
    // returns for the widget, so it is null until the item is shown.
    QAction* action = nullptr;
    // The widget the toolbar takes: the control with its caption below, or the stretch of a space.
    // The pointer turns null when the toolbar deletes it.
    QPointer<QWidget> holder;
    // The part that is filled, read and enabled, inside the holder.
    QPointer<QWidget> control;
    // A child of the strip in control, so it goes when the strip goes.
    QButtonGroup* segments = nullptr;
};

}  // namespace

// The controller's state, and the handlers that the window, the event filters and the timers call.
// It lives as long as the controller, while the Qt window lives on until its deferred deletion,
// which is why widgets are held by QPointer and the window's pointer back is cleared by Detach.
struct CocoaWindowController_::Impl {
    CocoaWindowController_* controller = nullptr;
    // Null after Killed, after the window has closed, or during destruction. From then on the
    // owner gets no more calls.
    WindowClient* client = nullptr;
    std::int16_t kind = window_kind::kDocument;
    std::uint32_t attributes = 0;
    QPointer<QMainWindow> window;
    QPointer<CocoaCustomView> mainView;
    QPointer<QObject> mainViewWatcher;
    std::unique_ptr<PlatformWindow> platformWindow;
    // Deferred calls hold it weakly: they do nothing once the controller is gone.
    std::shared_ptr<Impl*> token;
    bool fullScreen = false;
    // Number of the latest modal request or cancellation. A delayed start goes on only if it still
    // holds this number: a request makes it 1, a cancellation 2, and the timer that kept 1 does
    // nothing.
    unsigned modalGeneration = 0;
    // Points to a loop on StartModal's stack and is set just while that loop runs, so that the
    // destructor can end it.
    QEventLoop* modalLoop = nullptr;
    // The modality the window's kind calls for, put back when a modal session or a sheet ends.
    Qt::WindowModality kindModality = Qt::NonModal;
    // True while a validation waits in the event loop, so that several requests in one turn make a
    // single pass.
    bool validationPosted = false;
    // The main view's size its subviews were last laid out for.
    QSize mainViewSize;

    QPointer<QToolBar> toolbar;
    QString toolbarIdentifier;
    // Before this is true, added items are just kept, and SetToolbar shows them all in the order
    // they were added.
    bool toolbarInstalled = false;
    std::vector<ToolbarItem> toolbarItems;
    // Spaces are numbered -1, -2 and so on, which keeps them apart from callers' ids as long as
    // those are not negative.
    int nextSpaceID = -1;
    QPointer<QLineEdit> searchField;
    // The text last searched for, which may differ from what the field shows: typing or
    // SetSearchString leaves it as it was until a search runs.
    QString searchString;
    QPointer<QMenu> searchMenu;
    QStringList recentSearches;

    CommandClient* Owner() const { return client != nullptr ? client->WindowCommands() : nullptr; }

    // The main view took a new size: its subviews follow, and the window is told. A hidden window
    // gets no resize events, so a frame set meanwhile comes here directly.
    void MainViewResized(QSize size) {
        // The same size can come both from a resize event and from FrameSet; the second one stops
        // here, so the owner is told once.
        if (!mainView || size == mainViewSize)
            return;
        const QSize old = mainViewSize;
        mainViewSize = size;
        // Without a valid former size there is nothing to work out the subviews' change from, so
        // they stay and just the owner is told.
        if (old.isValid())
            ResizeSubviews(mainView, QSizeF(old), QSizeF(size));
        if (client != nullptr) {
            WindowClient* window = client;
            Guarded("taille de la fenêtre", [&] { window->WindowFrameChanged(size.width(), size.height()); });
        }
    }

    // Lays the window out at once and passes on the size the main view ends up with. Showing or
    // hiding the toolbar comes here too, since the toolbar takes its height from the main view.
    void FrameSet() {
        if (!window || !mainView)
            return;
        LayOut(window);
        MainViewResized(mainView->size());
    }

    // With no client the answer is no, so a window whose owner has gone stays open when its close
    // button is pressed.
    bool ShouldClose() {
        WindowClient* window = client;
        if (window == nullptr)
            return false;
        return GuardedResult("fermeture de la fenêtre", false, [&] { return window->WindowShouldClose(); });
    }

    void WillClose() {
        NoLongerMain();
        WindowClient* window = client;
        if (window == nullptr)
            return;
        // Cleared before the call, so that whatever WindowWillClose sets off, such as another
        // close, finds no client and does not tell it twice.
        client = nullptr;
        Guarded("fermeture de la fenêtre", [&] { window->WindowWillClose(); });
    }

    // The document window last made active: the main one, whose owner's menus are in the bar. A
    // panel, an alert or another program taking the keyboard leaves it main; another document
    // window made active takes its place, and it resigns first.
    static Impl*& MainDocument() {
        // One pointer shared by all the windows. It owns nothing, so each Impl must take itself
        // out through NoLongerMain before it goes.
        static Impl* main = nullptr;
        return main;
    }

    void ActivationChanged(bool active) {
        // Taken before the first call out, because the former main window's owner may delete this
        // controller while it resigns.
        std::weak_ptr<Impl*> weak = token;
        if (kind == window_kind::kDocument && client != nullptr && active) {
            if (Impl* former = MainDocument(); former != nullptr && former != this) {
                // Emptied before the former owner is told, so that code it runs meanwhile does not
                // find the resigning window as the main one.
                MainDocument() = nullptr;
                if (WindowClient* resigned = former->client)
                    Guarded("fenêtre principale", [&] { resigned->WindowResignedMain(); });
            }
            // This also runs when the window was main already: coming back to it from a panel
            // tells WindowBecameMain again, with no resignation before it. Owners must accept the
            // repeated call.
            WhileAlive(weak, [](Impl& impl) {
                MainDocument() = &impl;
                if (WindowClient* window = impl.client)
                    Guarded("fenêtre principale", [&] { window->WindowBecameMain(); });
            });
        }
        WhileAlive(weak, [](Impl& impl) { impl.PostValidation(); });
    }

    // A window going is main no more.
    void NoLongerMain() {
        // The comparison matters: closing a document that is not the main one must leave the main
        // one in place.
        if (MainDocument() == this)
            MainDocument() = nullptr;
    }

    // Calls that may delete the controller go through this: false once it is gone.
    template <typename F>
    static bool WhileAlive(const std::weak_ptr<Impl*>& weak, F&& call) {
        // The lock lasts as long as the call, but it keeps just the pointer's holder alive, not
        // the Impl. A call that deletes the controller must therefore be the last thing the lambda
        // does with impl.
        if (auto alive = weak.lock()) {
            call(**alive);
            return true;
        }
        return false;
    }

    // True means the owner took the key, and the callers then stop its normal handling.
    bool KeyWithOwner(std::uint16_t character, std::uint16_t modifiers) {
        CommandClient* owner = Owner();
        if (owner == nullptr)
            return false;
        return GuardedResult("touche", false, [&] { return owner->CommandKey(character, modifiers); });
    }

    // A key equivalent (a key held with Ctrl) goes to the owner before the menus.
    bool KeyEquivalent(const QKeyEvent& event) {
        // A Pascal string: the first byte is the length and the text starts at index 1, so 256
        // bytes hold up to 255 characters. A length of 0 means the key gives no character, and the
        // menus get it.
        unsigned char characters[256];
        StringToPString(CharactersIgnoringModifiers(event), characters);
        if (characters[0] == 0 || Owner() == nullptr)
            return false;
        return KeyWithOwner(characters[1], KeyModifier(event));
    }

    bool KeyDown(const QKeyEvent& event) {
        // The delete character is looked for in the Qt text, ahead of the conversion to a Pascal
        // string, and goes on as 0x7F; PerformKeyDown turns it into 8.
        const QString characters = CharactersIgnoringModifiers(event);
        if (!characters.isEmpty() && characters.at(0).unicode() == 0x7F)
            return controller->PerformKeyDown(0x7F, KeyModifier(event));
        unsigned char text[256];
        StringToPString(characters, text);
        // A key without text, such as a modifier alone, is left to Qt.
        if (text[0] == 0)
            return false;
        return controller->PerformKeyDown(text[1], KeyModifier(event));
    }

    // Does nothing when the modality is already right, which spares a visible window from being
    // hidden and shown again.
    void SetModality(Qt::WindowModality modality) {
        if (!window || window->windowModality() == modality)
            return;
        // Qt takes a window's modality when it is shown.
        const bool visible = window->isVisible();
        if (visible)
            window->hide();
        window->setWindowModality(modality);
        if (visible)
            window->show();
    }

    // Runs the modal session in a nested event loop and returns when that loop is ended. The
    // controller may be deleted meanwhile, so after exec the members are reached through the weak
    // token alone.
    void StartModal() {
        if (!window)
            return;
        std::weak_ptr<Impl*> weak = token;
        const WaitingForThePerson waiting;
        QEventLoop loop;
        // The list holds the address of a local loop, so the entry has to be taken out again
        // before this function returns.
        RunningModalLoops().push_back(&loop);
        modalLoop = &loop;
        SetModality(Qt::ApplicationModal);
        if (!window->isVisible())
            window->show();
        loop.exec();
        auto& loops = RunningModalLoops();
        // Removed by address, wherever it now stands in the list, and before the liveness check,
        // because the list must lose it even when the controller has gone.
        loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
        WhileAlive(weak, [](Impl& impl) {
            impl.modalLoop = nullptr;
            // For a window whose kind is modal already this changes nothing; another one that is
            // still visible is hidden and shown again to become non-modal.
            impl.SetModality(impl.kindModality);
        });
    }

    // Puts the validation off to the next turn of the event loop, after the current event is done.
    // The window is the timer's context, so the call is dropped if the window is deleted first.
    void PostValidation() {
        if (validationPosted || !window)
            return;
        validationPosted = true;
        std::weak_ptr<Impl*> weak = token;
        QTimer::singleShot(0, window, [weak] {
            WhileAlive(weak, [](Impl& impl) {
                // Cleared before validating, so that a request made while the owner answers posts
                // a new pass and is not lost.
                impl.validationPosted = false;
                impl.controller->ValidateToolbarItems();
            });
        });
    }

    // Every toolbar action ends here.
    void ToolbarCommand(std::int32_t command) {
        CommandClient* owner = Owner();
        if (owner == nullptr)
            return;
        // Taken before the command runs, since the command may close the window and delete its
        // controller.
        std::weak_ptr<Impl*> weak = token;
        Guarded("commande de la barre d'outils", [&] { owner->CommandProcess(command); });
        WhileAlive(weak, [](Impl& impl) { impl.PostValidation(); });
    }

    // Gives the first item with the id, so a second item under the same id cannot be reached. The
    // pointer leads into the vector and must not be kept across AddToolbarItem, which may move the
    // items.
    ToolbarItem* FindItem(int id) {
        for (ToolbarItem& item : toolbarItems)
            if (item.id == id)
                return &item;
        return nullptr;
    }

    // Records the text and sends the search command. An empty text is a search too, but it is not
    // remembered.
    void Search(const QString& text) {
        searchString = text;
        if (!text.isEmpty()) {
            recentSearches.removeAll(text);
            // Removing the text first keeps each one once, the newest on top: with a, b, c in the
            // list, searching for b gives b, a, c.
            recentSearches.prepend(text);
            while (recentSearches.size() > kMaximumRecentSearches)
                recentSearches.removeLast();
        }
        ToolbarCommand(kSearchCommand);
    }

    // Clearing the field from code does not emit textEdited, so the empty search is sent from
    // here, and sent once.
    void SearchAll() {
        searchString.clear();
        if (searchField)
            searchField->clear();
        ToolbarCommand(kSearchCommand);
    }

    // Builds the menu afresh, which is how it follows the list: it runs at each opening. The menu
    // must exist; one caller tests for it and the other has just made it.
    void FillSearchMenu() {
        QMenu* menu = searchMenu;
        menu->clear();
        menu->addAction(QStringLiteral("Tout montrer"), menu, [this] { SearchAll(); });
        if (recentSearches.isEmpty())
            return;
        menu->addSeparator();
        menu->addAction(QStringLiteral("Recherches récentes"))->setEnabled(false);
        for (const QString& recent : recentSearches) {
            // The text is captured by value, because Search rearranges the list that the loop's
            // reference points into. Setting the field's text does not start a search by itself,
            // hence the call to Search.
            menu->addAction(recent, menu, [this, recent] {
                if (searchField)
                    searchField->setText(recent);
                Search(recent);
            });
        }
        menu->addSeparator();
        // Empties just the list; the entries leave the menu when it is next filled.
        menu->addAction(QStringLiteral("Effacer les recherches récentes"), menu, [this] { recentSearches.clear(); });
    }

    // The holder starts without a parent and takes the control and the caption as its children
    // through the layout. Whoever receives the holder then owns all three.
    QWidget* LabelledHolder(QWidget* control, const QString& label) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->setSpacing(2);
        layout->addWidget(control, 0, Qt::AlignHCenter);
        auto* caption = new QLabel(label);
        caption->setAlignment(Qt::AlignHCenter);
        layout->addWidget(caption, 0, Qt::AlignHCenter);
        return holder;
    }

    // Builds the widgets of an item; they join the toolbar when it shows the item.
    void MakeItemWidgets(ToolbarItem& item) {
        // Expects the item at its place in toolbarItems, since the pointers to what is made are
        // written into it.
        switch (item.kind) {
        case ToolbarItem::Kind::Button: {
            item.action = new QAction(NamedIcon(item.icon), MenuText(item.label), window);
            item.action->setToolTip(item.toolTip);
            // The connection keeps a copy of the command and not the item, whose address changes
            // when the vector grows.
            const std::int32_t tag = item.tag;
            QObject::connect(item.action, &QAction::triggered, window.data(), [this, tag] { ToolbarCommand(tag); });
            break;
        }
        case ToolbarItem::Kind::Search: {
            auto* field = new QLineEdit;
            field->setClearButtonEnabled(true);
            field->setFixedWidth(kSearchFieldWidth);
            field->setToolTip(item.label);
            QAction* magnifier = field->addAction(MagnifierIcon(), QLineEdit::LeadingPosition);
            magnifier->setObjectName(QStringLiteral("qlrSearchMenu"));
            // The recent-searches menu opens at the field's lower left corner. Until
            // EnableSearchMenu has made one, a click does nothing.
            QObject::connect(magnifier, &QAction::triggered, field, [this, field] {
                if (searchMenu) {
                    FillSearchMenu();
                    searchMenu->popup(field->mapToGlobal(QPoint(0, field->height())));
                }
            });
            QObject::connect(field, &QLineEdit::returnPressed, field, [this, field] { Search(field->text()); });
            // The clear button, or the text erased: the search starts again with nothing.
            QObject::connect(field, &QLineEdit::textEdited, field, [this](const QString& text) {
                // Other edits wait for Return: typing "abc" sends no command, while erasing it
                // again sends one with an empty text.
                if (text.isEmpty())
                    Search(text);
            });
            item.control = field;
            item.holder = LabelledHolder(field, item.label);
            searchField = field;
            break;
        }
        case ToolbarItem::Kind::PopUp: {
            auto* popUp = new QComboBox;
            popUp->setToolTip(item.label);
            popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            const std::int32_t tag = item.tag;
            // Qt emits activated for the person's choice, even of the entry already selected, and
            // not when the program changes the selection. Filling the list therefore sends no
            // command.
            QObject::connect(popUp, &QComboBox::activated, popUp, [this, tag](int) { ToolbarCommand(tag); });
            item.control = popUp;
            item.holder = LabelledHolder(popUp, item.label);
            break;
        }
        case ToolbarItem::Kind::Segmented: {
            auto* strip = new QWidget;
            strip->setToolTip(item.label);
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            item.segments = new QButtonGroup(strip);
            // In mode 1, pressing one segment releases the one that was down.
            item.segments->setExclusive(item.mode == 1);
            // The id of each button in the group is its command, given in AddSegment. Only clicks
            // arrive here, so selecting a segment from code sends nothing.
            QObject::connect(item.segments, &QButtonGroup::idClicked, strip,
                             [this](int command) { ToolbarCommand(command); });
            item.control = strip;
            item.holder = LabelledHolder(strip, item.label);
            break;
        }
        // A space gets its stretching widget when the toolbar shows it.
        case ToolbarItem::Kind::Space:
            break;
        }
    }

    // Adds one segment at the right end of the strip. With an icon the text is not shown; without
    // one the button shows its text.
    void AddSegment(int id, const QString& label, const QIcon& icon, std::int32_t command) {
        ToolbarItem* item = FindItem(id);
        if (item == nullptr || item->kind != ToolbarItem::Kind::Segmented || !item->control)
            return;
        auto* segment = new QToolButton;
        segment->setText(label);
        if (!icon.isNull())
            segment->setIcon(icon);
        segment->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        segment->setCheckable(item->mode == 1 || item->mode == 2);
        item->control->layout()->addWidget(segment);
        // QButtonGroup takes an id of -1 as a request to choose one itself, so a command of -1
        // would not come back as given.
        item->segments->addButton(segment, command);
    }

    // Segments count from 1 in the order they were added: of three, 1 gives the button at index 0
    // and 3 the one at index 2, while 0 and 4 give null.
    QAbstractButton* Segment(int id, int segment) {
        ToolbarItem* item = FindItem(id);
        if (item == nullptr || item->segments == nullptr)
            return nullptr;
        const QList<QAbstractButton*> buttons = item->segments->buttons();
        if (segment < 1 || segment > buttons.size())
            return nullptr;
        return buttons.at(segment - 1);
    }

    // Appends the item at the toolbar's end, so the order of the calls is the order on screen.
    // Calling it twice for one item would add a space twice.
    void ShowItemInToolbar(ToolbarItem& item) {
        if (!toolbar || !item.inDefaultSet)
            return;
        switch (item.kind) {
        case ToolbarItem::Kind::Button:
            toolbar->addAction(item.action);
            break;
        case ToolbarItem::Kind::Space: {
            auto* space = new QWidget(toolbar);
            // The expanding width takes the room left over and pushes the items after it towards
            // the far end.
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            item.holder = space;
            item.action = toolbar->addWidget(space);
            break;
        }
        default:
            item.action = toolbar->addWidget(item.holder);
            break;
        }
    }

    // The item is moved into the vector first and its widgets are made on the stored one. The
    // callers have checked that a toolbar exists.
    void AddToolbarItem(ToolbarItem item) {
        toolbarItems.push_back(std::move(item));
        ToolbarItem& added = toolbarItems.back();
        MakeItemWidgets(added);
        // An item outside the default set is never shown: the toolbar only keeps it.
        if (!added.inDefaultSet && added.holder) {
            // As the toolbar's child it is deleted along with it, and until then its control can
            // be filled and read like a shown one.
            added.holder->setParent(toolbar);
            added.holder->hide();
        }
        // Before SetToolbar the item just waits in the vector.
        if (toolbarInstalled)
            ShowItemInToolbar(added);
    }

    // The preference name is made from the toolbar's identifier: "Main" gives
    // "QLRToolbar:Main:Visible". Toolbars with the same identifier share one setting.
    std::string VisibilityKey() const {
        return "QLRToolbar:" + toolbarIdentifier.toStdString() + ":Visible";
    }
};

namespace {

// The framework's window: a main window holding the main view, its menu bar and toolbar.
class CocoaWindow : public QMainWindow {
public:
    CocoaWindow(CocoaWindowController_::Impl* impl, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), mImpl(impl) {}
    // Called by the controller's destructor. The widget still gets events until its deferred
    // deletion, and from then on it handles them as a plain main window.
    void Detach() { mImpl = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // A detached window has nobody left to ask and simply closes.
        if (mImpl == nullptr) {
            event->accept();
            return;
        }
        // The framework may close and delete the window's objects while it answers.
        std::weak_ptr<CocoaWindowController_::Impl*> weak = mImpl->token;
        const bool close = mImpl->ShouldClose();
        if (!close) {
            event->ignore();
            return;
        }
        // Accepted before the owner is told, as it may delete the controller in WillClose. Closing
        // hides the widget and does not delete it.
        event->accept();
        CocoaWindowController_::Impl::WhileAlive(weak, [](CocoaWindowController_::Impl& impl) { impl.WillClose(); });
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Return and Escape no widget took press the button that has them as key equivalent.
        if (mImpl != nullptr && PerformKeyEquivalent(this, *event)) {
            event->accept();
            return;
        }
        // Here come the keys that neither the focused widget nor a key equivalent took. What the
        // owner refuses goes on to Qt.
        if (mImpl != nullptr && HandlesKeys() && mImpl->KeyDown(*event)) {
            event->accept();
            return;
        }
        QMainWindow::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && mImpl != nullptr)
            mImpl->ActivationChanged(isActiveWindow());
    }

    // The tab order is worked out at each showing, so that views added or moved while the window
    // was hidden find their place.
    void showEvent(QShowEvent* event) override {
        QMainWindow::showEvent(event);
        if (mImpl != nullptr) {
            mImpl->controller->RecalculateKeyViewLoop();
            mImpl->PostValidation();
        }
    }

    // Panels leave their keys to Qt's own handling.
    virtual bool HandlesKeys() const { return true; }

    CocoaWindowController_::Impl* mImpl;
};

// The window of every kind but the document. The type itself carries meaning: the event router
// looks for it to keep Ctrl keys in a panel away from the owner.
class CocoaPanel : public CocoaWindow {
public:
    using CocoaWindow::CocoaWindow;

protected:
    bool HandlesKeys() const override { return false; }
};

// Keeps the main view's subviews and the window told of its size.
class MainViewWatcher final : public QObject {
public:
    explicit MainViewWatcher(CocoaWindowController_::Impl* impl) : mImpl(impl) {}
    void Detach() { mImpl = nullptr; }
    // Answers false in every case, so the main view still receives its own resize event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Resize || mImpl == nullptr)
            return false;
        const auto* resize = static_cast<QResizeEvent*>(event);
        // The subviews follow a resize Qt tells with the former size by themselves.
        if (resize->oldSize().isValid())
            mImpl->mainViewSize = QSize();
        // When the event had a valid former size, mainViewSize has just been made invalid:
        // MainViewResized then leaves the subviews alone and still tells the owner. Otherwise the
        // kept size remains, and the subviews move by the difference from it.
        mImpl->MainViewResized(resize->size());
        return false;
    }

private:
    CocoaWindowController_::Impl* mImpl;
};

// Events every framework window takes before its widgets: keys held with Ctrl go to the owner
// before the menus, each pointer movement is walked once from the window's main view, and after
// a press or a key the toolbar is validated again.
class WindowEventRouter final : public QObject {
public:
    // Installed on the application, so it sees the events of every object, those of other windows
    // and of non-widgets included. Each case has to find out for itself whether the widget belongs
    // to a framework window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            return ShortcutOverride(widget, static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress:
            // An equivalent the owner took is followed by an ordinary press of the same key, which
            // is dropped here. After Ctrl+S is taken, the next press of S with Ctrl is eaten; a
            // different press clears the record and passes.
            if (mSwallow) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == mSwallow->first && key->modifiers() == mSwallow->second) {
                    mSwallow.reset();
                    return true;
                }
                mSwallow.reset();
            }
            return false;
        case QEvent::MouseMove:
            MouseMove(widget, static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            // The filter runs before the widget handles the release, so this pass sees the state
            // from before it. A command the release sets off posts its own validation.
            if (CocoaWindowController_* controller = CocoaWindowController_::ForWidget(widget))
                controller->ValidateToolbarItems();
            return false;
        default:
            return false;
        }
    }

private:
    bool ShortcutOverride(QWidget* widget, QKeyEvent* event) {
        // A record whose key press did not come must not swallow a later key.
        mSwallow.reset();
        if (!event->modifiers().testFlag(Qt::ControlModifier))
            return false;
        // Just document windows send their Ctrl keys to the owner. In panels and foreign windows
        // the event takes Qt's usual way.
        auto* window = dynamic_cast<CocoaWindow*>(widget->window());
        if (window == nullptr || dynamic_cast<CocoaPanel*>(window) != nullptr)
            return false;
        CocoaWindowController_* controller = CocoaWindowController_::ForWidget(window);
        // The owner may close the window while it answers, so from here on the controller is not
        // touched again.
        if (controller == nullptr || !controller->GetImpl().KeyEquivalent(*event))
            return false;
        // Taken: no shortcut runs, and the key press that follows goes nowhere.
        event->accept();
        mSwallow = std::make_pair(event->key(), event->modifiers());
        return true;
    }

    void MouseMove(QWidget* widget, QMouseEvent* event) {
        // With a button held the movement is a drag, which belongs to the widget that was pressed.
        if (event->buttons() != Qt::NoButton)
            return;
        CocoaWindowController_* controller = CocoaWindowController_::ForWidget(widget);
        if (controller == nullptr)
            return;
        // A movement reaches each widget up the parents: the walk runs for the deepest one only.
        QWidget* window = widget->window();
        const QPoint global = event->globalPosition().toPoint();
        // childAt gives null where no child lies under the pointer; the window itself then counts
        // as the deepest widget.
        QWidget* under = window->childAt(window->mapFromGlobal(global));
        if ((under != nullptr ? under : window) != widget)
            return;
        auto* mainView = static_cast<QWidget*>(controller->MainView()->GetWidget());
        const QPointF local = mainView->mapFromGlobal(event->globalPosition());
        // Over the menu bar or the toolbar there is nothing to walk.
        if (!mainView->rect().contains(local.toPoint()))
            return;
        RouteMouseMove(mainView, WidgetToBounds(mainView, local));
    }

    // The key and modifiers the owner has just taken, kept until the next key press or shortcut
    // request.
    std::optional<std::pair<int, Qt::KeyboardModifiers>> mSwallow;
};

// The first controller installs the one router, which then stays for the life of the program. The
// QApplication must exist by then.
void InstallRouter() {
    static WindowEventRouter* router = nullptr;
    if (router != nullptr)
        return;
    router = new WindowEventRouter;
    QCoreApplication::instance()->installEventFilter(router);
}

}  // namespace

// Fills Impl before making any widget, because the window's event handlers and filters reach the
// controller through it.
CocoaWindowController_::CocoaWindowController_(WindowClient* window, std::int16_t kind, std::uint32_t attributes)
    : mImpl(std::make_unique<Impl>()) {
    Impl& impl = *mImpl;
    impl.controller = this;
    impl.client = window;
    impl.kind = kind;
    impl.attributes = attributes;
    // The sole strong reference outside a running WhileAlive call. Resetting it in the destructor
    // is what turns off the deferred calls.
    impl.token = std::make_shared<Impl*>(&impl);
    InstallRouter();

    const Qt::WindowFlags flags = FlagsFor(kind, attributes);
    CocoaWindow* widget = kind == window_kind::kDocument ? new CocoaWindow(&impl, flags) : new CocoaPanel(&impl, flags);
    impl.window = widget;
    impl.platformWindow = std::make_unique<PlatformWindow>(widget);
    CentreModalShownAtCorner(widget);
    widget->setProperty(kControllerProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget->setProperty(kResizableProperty, ResizableFor(kind, attributes));
    // Closing just hides the widget, so that it can be shown again; the controller's destructor
    // deletes it.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    if (kind == window_kind::kModalPanel)
        impl.kindModality = Qt::ApplicationModal;
    widget->setWindowModality(impl.kindModality);
    // The toolbar is the window's own: no menu to hide it.
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    if (kind == window_kind::kDocument) {
        auto* bar = new QMenuBar(widget);
        widget->setMenuBar(bar);
        CocoaMenuBar::SharedManager().AttachMenuBar(bar);
    }

    auto* mainView = new CocoaCustomView(nullptr, nullptr);
    // Without tracking, Qt reports movements while a button is held, and those are the ones the
    // router skips.
    mainView->setMouseTracking(true);
    StateOf(mainView).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
    widget->setCentralWidget(mainView);
    auto* watcher = new MainViewWatcher(&impl);
    // As a child of the main view, the watcher is deleted along with it.
    watcher->setParent(mainView);
    mainView->installEventFilter(watcher);
    impl.mainViewWatcher = watcher;
    impl.mainView = mainView;

    impl.platformWindow->SetFrame(ViewRect{0, 0, 800, 500});
    LayOut(widget);
    // Recorded after the first layout, so that the next change of frame has a former size to move
    // the subviews from.
    impl.mainViewSize = mainView->size();
}

// Shuts things off in order: no more calls to the client, no more deferred calls, then the modal
// loop is told to end, and last the window is cut off and hidden. StartModal may still be on the
// stack; it returns later and finds the token gone.
CocoaWindowController_::~CocoaWindowController_() {
    Impl& impl = *mImpl;
    impl.NoLongerMain();
    impl.client = nullptr;
    impl.token.reset();
    if (impl.modalLoop != nullptr)
        impl.modalLoop->exit();
    if (QMainWindow* window = impl.window) {
        // Comes before hide, whose events would otherwise reach an Impl that is being destroyed.
        static_cast<CocoaWindow*>(window)->Detach();
        window->setProperty(kControllerProperty, QVariant());
        if (QObject* watcher = impl.mainViewWatcher)
            static_cast<MainViewWatcher*>(watcher)->Detach();
        window->hide();
        // Its own close or key event may be what is running now.
        window->deleteLater();
    }
}

// For an owner that goes first. The window stays, but commands no longer reach the owner, menu
// items are reported as disabled and a request to close is refused.
void CocoaWindowController_::Killed() {
    mImpl->client = nullptr;
}

void CocoaWindowController_::ShowMyWindow() {
    mImpl->platformWindow->MakeKeyAndOrderFront();
}

PlatformView* CocoaWindowController_::MainView() const {
    return PlatformView::For(mImpl->mainView);
}

PlatformWindow* CocoaWindowController_::Window() const {
    return mImpl->platformWindow.get();
}

// Takes any widget and looks at the window around it. Null comes back for no widget, for a window
// that is not the framework's, and for one whose controller has gone.
CocoaWindowController_* CocoaWindowController_::ForWidget(const QWidget* widget) {
    if (widget == nullptr)
        return nullptr;
    const QVariant stored = widget->window()->property(kControllerProperty);
    return stored.isValid() ? static_cast<CocoaWindowController_*>(stored.value<void*>()) : nullptr;
}

// Null when KeyWindow gives nothing or a window without a controller.
CocoaWindowController_* CocoaWindowController_::FrontController() {
    return ForWidget(KeyWindow());
}

void CocoaWindowController_::FrameWasSet() {
    mImpl->FrameSet();
}

void CocoaWindowController_::SetHandleMouseDown(bool handle) {
    if (mImpl->mainView)
        mImpl->mainView->SetHandleMouseDown(handle);
}

// Returns at once; the session starts from a timer 100 ms later. Two calls within that time start
// one session, since the first timer finds its number outdated.
void CocoaWindowController_::MakeWindowModal() {
    const unsigned generation = ++mImpl->modalGeneration;
    std::weak_ptr<Impl*> weak = mImpl->token;
    QTimer::singleShot(kModalDelay, QCoreApplication::instance(), [weak, generation] {
        // Not run under the liveness lock: the window may be deleted during its own session, and
        // a lock held through the nested loop would keep its stale controller looking alive.
        Impl* target = nullptr;
        Impl::WhileAlive(weak, [&](Impl& impl) {
            if (impl.modalGeneration == generation)
                target = &impl;
        });
        // The pointer is still good here, because nothing runs between the check and this call.
        if (target != nullptr)
            target->StartModal();
    });
}

// Calls off a session that has not started yet. One already running is not ended by this.
void CocoaWindowController_::CancelModal() {
    ++mImpl->modalGeneration;
}

// Makes the window block its parent without a nested loop, so it returns at once. The parent has
// to be set before showing, as Qt's window modality blocks the windows above in the parent chain.
void CocoaWindowController_::BeginSheet(PlatformWindow* parent) {
    if (parent == nullptr || !mImpl->window)
        return;
    parent->AddChildWindow(mImpl->platformWindow.get());
    mImpl->SetModality(Qt::WindowModal);
    mImpl->platformWindow->MakeKeyAndOrderFront();
}

void CocoaWindowController_::EndSheet() {
    if (!mImpl->window)
        return;
    mImpl->window->hide();
    // The window is hidden by now, so the modality can be set directly, without the hiding and
    // showing SetModality does.
    mImpl->window->setWindowModality(mImpl->kindModality);
    if (QWidget* parent = mImpl->platformWindow->GetParentWindow()) {
        // A passing wrapper around the parent's widget, made just to call RemoveChildWindow.
        PlatformWindow parentWindow(parent);
        parentWindow.RemoveChildWindow(mImpl->platformWindow.get());
    }
}

void CocoaWindowController_::EnableFullScreen(bool allowed) {
    mImpl->fullScreen = allowed;
}

bool CocoaWindowController_::FullScreenEnabled() const {
    return mImpl->fullScreen;
}

namespace {

// The Edit menu's commands, which the focused field takes before the owner.
constexpr std::int32_t kUndoCommand = 11;
constexpr std::int32_t kCutCommand = 12;
constexpr std::int32_t kCopyCommand = 13;
constexpr std::int32_t kPasteCommand = 14;
constexpr std::int32_t kClearCommand = 15;
constexpr std::int32_t kSelectAllCommand = 16;

}  // namespace

// True means the command was answered and both results are set; on false they are left as the
// caller had them. Without a client every command is answered as disabled, which keeps the menus
// from offering what nobody would carry out.
bool CocoaWindowController_::ValidateMenuItem(std::int32_t command, bool& enabled, bool& marked) {
    if (mImpl->client == nullptr) {
        enabled = false;
        marked = false;
        return true;
    }
    // Cut, copy and clear need the field's selection; select all is always there. Undo and paste
    // take the owner's answer.
    if (FieldEditing* field = FocusedField(mImpl->window)) {
        if (command == kCutCommand || command == kCopyCommand || command == kClearCommand ||
            command == kSelectAllCommand) {
            enabled = command == kSelectAllCommand || field->HasSelectedText();
            marked = false;
            return true;
        }
    }
    CommandClient* owner = mImpl->Owner();
    if (owner == nullptr)
        return false;
    // The owner writes into locals, so an answer for a command it does not know cannot change the
    // caller's values.
    bool ownerEnabled = false;
    bool ownerMarked = false;
    const bool known = GuardedResult("validation d'une commande", false,
                                     [&] { return owner->CommandValidate(command, ownerEnabled, ownerMarked); });
    if (!known)
        return false;
    enabled = ownerEnabled;
    marked = ownerMarked;
    return true;
}

// A focused field takes the six editing commands itself and the owner hears nothing of them. Any
// other command, or any command with no field focused, goes to the owner.
void CocoaWindowController_::HandleMenuAction(std::int32_t command) {
    if (FieldEditing* field = FocusedField(mImpl->window)) {
        bool taken = true;
        switch (command) {
        case kUndoCommand: field->EditUndo(); break;
        case kCutCommand: field->EditCut(); break;
        case kCopyCommand: field->EditCopy(); break;
        case kPasteCommand: field->EditPaste(); break;
        case kClearCommand: field->EditDelete(); break;
        case kSelectAllCommand: field->EditSelectAll(); break;
        default: taken = false; break;
        }
        if (taken) {
            mImpl->PostValidation();
            return;
        }
    }
    CommandClient* owner = mImpl->Owner();
    if (owner == nullptr)
        return;
    std::weak_ptr<Impl*> weak = mImpl->token;
    Guarded("commande de menu", [&] { owner->CommandProcess(command); });
    Impl::WhileAlive(weak, [](Impl& impl) { impl.PostValidation(); });
}

// Sends the delete character 0x7F as 8, so the owner sees one code for both; other characters pass
// unchanged.
bool CocoaWindowController_::PerformKeyDown(std::uint16_t character, std::uint16_t modifiers) {
    if (mImpl->client == nullptr)
        return false;
    return mImpl->KeyWithOwner(character == 0x7F ? 8 : character, modifiers);
}

// Sets the tab order by position in the main view, top to bottom and then left to right. Widgets
// at (200, 10), (20, 10) and (5, 40) are visited as (20, 10), (200, 10), (5, 40).
void CocoaWindowController_::RecalculateKeyViewLoop() {
    QWidget* mainView = mImpl->mainView;
    if (mainView == nullptr)
        return;
    std::vector<QWidget*> chain;
    for (QWidget* widget : mainView->findChildren<QWidget*>()) {
        // isVisibleTo answers as if the main view were shown, so the order can be made while the
        // window is hidden. A widget with a focus proxy is left out, since the focus goes to the
        // proxy.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(mainView) && widget->isEnabled() &&
            widget->focusProxy() == nullptr)
            chain.push_back(widget);
    }
    const auto place = [mainView](const QWidget* widget) { return widget->mapTo(mainView, QPoint(0, 0)); };
    // Rows are told apart by the exact y, so a widget one pixel lower comes after the whole row.
    // Widgets at the same place keep the order in which they were found.
    std::stable_sort(chain.begin(), chain.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a);
        const QPoint pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    // Links each widget to the one before it; with fewer than two there is nothing to do.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Starts an empty toolbar and forgets the former one with its items, search text and recent
// searches. It must come before the Add calls, which do nothing without a toolbar; the new one
// joins the window in SetToolbar.
void CocoaWindowController_::PrepareToolbar(const unsigned char* identifier) {
    Impl& impl = *mImpl;
    if (impl.toolbar) {
        impl.window->removeToolBar(impl.toolbar);
        delete impl.toolbar.data();
    }
    impl.toolbarItems.clear();
    impl.toolbarInstalled = false;
    impl.searchField = nullptr;
    impl.searchString.clear();
    impl.recentSearches.clear();
    delete impl.searchMenu.data();
    impl.toolbarIdentifier = Text(identifier);
    impl.toolbar = new QToolBar(impl.toolbarIdentifier);
    impl.toolbar->setObjectName(impl.toolbarIdentifier);
    impl.toolbar->setMovable(false);
    impl.toolbar->setFloatable(false);
    impl.toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Leaves ShowToolbar, which also stores the choice, as the way to hide or show it.
    impl.toolbar->toggleViewAction()->setEnabled(false);
}

// Puts the prepared toolbar in the window and shows the items added so far. A second call does
// nothing until PrepareToolbar starts another.
void CocoaWindowController_::SetToolbar() {
    Impl& impl = *mImpl;
    if (!impl.toolbar || !impl.window || impl.toolbarInstalled)
        return;
    impl.window->addToolBar(Qt::TopToolBarArea, impl.toolbar);
    impl.toolbarInstalled = true;
    for (ToolbarItem& item : impl.toolbarItems)
        impl.ShowItemInToolbar(item);
    // With no stored choice the toolbar is shown.
    const std::optional<bool> shown = PreferenceStore().GetBoolean(impl.VisibilityKey());
    impl.toolbar->setVisible(shown.value_or(true));
    // The main view has just lost or regained the toolbar's height, and a hidden window would get
    // no resize event to say so.
    impl.FrameSet();
    impl.PostValidation();
}

void CocoaWindowController_::ShowToolbar(bool visible) {
    Impl& impl = *mImpl;
    if (!impl.toolbar)
        return;
    impl.toolbar->setVisible(visible);
    PreferenceStore().SetBoolean(impl.VisibilityKey(), visible);
    impl.FrameSet();
}

// isHidden tells whether the toolbar itself was hidden, so the answer stays true while the whole
// window is not on screen.
bool CocoaWindowController_::IsToolbarVisible() const {
    return mImpl->toolbar && mImpl->toolbarInstalled && !mImpl->toolbar->isHidden();
}

void CocoaWindowController_::CustomizeToolbar() {}

// The command is both what a click sends and what validation asks the owner about.
void CocoaWindowController_::AddToolbarButton(int id, const unsigned char* name, const unsigned char* toolTip,
                                              const unsigned char* icon, std::int32_t command, bool visible) {
    if (!mImpl->toolbar)
        return;
    ToolbarItem item;
    item.kind = ToolbarItem::Kind::Button;
    item.id = id;
    item.tag = command;
    item.inDefaultSet = visible;
    item.label = Text(name);
    item.toolTip = Text(toolTip);
    item.icon = Text(icon);
    mImpl->AddToolbarItem(std::move(item));
}

// The field sends kSearchCommand when it searches; the command given here is the one validation
// asks about to enable the field.
void CocoaWindowController_::AddToolbarSearch(int id, const unsigned char* name, std::int32_t command, bool visible) {
    if (!mImpl->toolbar)
        return;
    ToolbarItem item;
    item.kind = ToolbarItem::Kind::Search;
    item.id = id;
    item.tag = command;
    item.inDefaultSet = visible;
    item.label = Text(name);
    mImpl->searchString.clear();
    // The menu belonged to the former field, so EnableSearchMenu has to be called after this.
    delete mImpl->searchMenu.data();
    mImpl->AddToolbarItem(std::move(item));
}

void CocoaWindowController_::AddToolbarPopUp(int id, const unsigned char* name, std::int32_t command, bool visible) {
    if (!mImpl->toolbar)
        return;
    ToolbarItem item;
    item.kind = ToolbarItem::Kind::PopUp;
    item.id = id;
    item.tag = command;
    item.inDefaultSet = visible;
    item.label = Text(name);
    mImpl->AddToolbarItem(std::move(item));
}

void CocoaWindowController_::ClearToolbarPopUpItems(int id) {
    ToolbarItem* item = mImpl->FindItem(id);
    // The kind is tested before the cast: a PopUp item's control is a QComboBox, made in
    // MakeItemWidgets. An unknown id or another kind is ignored.
    if (item != nullptr && item->kind == ToolbarItem::Kind::PopUp && item->control)
        static_cast<QComboBox*>(item->control.data())->clear();
}

void CocoaWindowController_::AddToolbarPopUpItem(int id, const unsigned char* text) {
    ToolbarItem* item = mImpl->FindItem(id);
    if (item != nullptr && item->kind == ToolbarItem::Kind::PopUp && item->control)
        static_cast<QComboBox*>(item->control.data())->addItem(Text(text));
}

PlatformView* CocoaWindowController_::GetToolbarPopUp(int id) const {
    ToolbarItem* item = mImpl->FindItem(id);
    return item != nullptr && item->kind == ToolbarItem::Kind::PopUp ? PlatformView::For(item->control) : nullptr;
}

// Entries count from 1. Qt's index of -1 for no selection becomes 0, the same answer as for an
// unknown id.
int CocoaWindowController_::GetToolbarPopUpSelection(int id) const {
    ToolbarItem* item = mImpl->FindItem(id);
    if (item == nullptr || item->kind != ToolbarItem::Kind::PopUp || !item->control)
        return 0;
    return static_cast<QComboBox*>(item->control.data())->currentIndex() + 1;
}

// Adds an empty strip; its segments come afterwards through AddSegmentedControlLabel or
// AddSegmentedControlImage, each with its own command.
void CocoaWindowController_::AddToolbarSegmentedControl(int id, const unsigned char* name, int mode, bool visible) {
    if (!mImpl->toolbar)
        return;
    ToolbarItem item;
    item.kind = ToolbarItem::Kind::Segmented;
    item.id = id;
    item.inDefaultSet = visible;
    item.label = Text(name);
    item.mode = mode;
    mImpl->AddToolbarItem(std::move(item));
}

void CocoaWindowController_::AddSegmentedControlLabel(int id, const unsigned char* label, std::int32_t command) {
    mImpl->AddSegment(id, Text(label), QIcon(), command);
}

void CocoaWindowController_::AddSegmentedControlImage(int id, const unsigned char* image, std::int32_t command) {
    mImpl->AddSegment(id, QString(), NamedIcon(Text(image)), command);
}

PlatformView* CocoaWindowController_::GetToolbarSegmentedControl(int id) const {
    ToolbarItem* item = mImpl->FindItem(id);
    return item != nullptr && item->kind == ToolbarItem::Kind::Segmented ? PlatformView::For(item->control) : nullptr;
}

// Validation passes over segmented controls, so the state set here lasts until the next call.
void CocoaWindowController_::EnableSegmentedControl(int id, bool enabled) {
    ToolbarItem* item = mImpl->FindItem(id);
    if (item != nullptr && item->kind == ToolbarItem::Kind::Segmented && item->control)
        item->control->setEnabled(enabled);
}

void CocoaWindowController_::EnableSegmentedControlSegment(int id, int segment, bool enabled) {
    if (QAbstractButton* button = mImpl->Segment(id, segment))
        button->setEnabled(enabled);
}

// Works in modes 1 and 2, where segments can be down. In mode 1 the group releases the former one,
// and no command is sent.
void CocoaWindowController_::SelectSegmentedControlSegment(int id, int segment) {
    if (QAbstractButton* button = mImpl->Segment(id, segment); button != nullptr && button->isCheckable())
        button->setChecked(true);
}

void CocoaWindowController_::AddToolbarSpace(bool visible) {
    if (!mImpl->toolbar)
        return;
    ToolbarItem item;
    item.kind = ToolbarItem::Kind::Space;
    item.id = mImpl->nextSpaceID--;
    item.inDefaultSet = visible;
    mImpl->AddToolbarItem(std::move(item));
}

// Gives the text of the last search, not what is being typed, as a Pascal string.
void CocoaWindowController_::GetSearchString(unsigned char* text) const {
    StringToPString(mImpl->searchString, text);
}

// Changes just what the field shows: no search runs, and GetSearchString keeps its answer.
void CocoaWindowController_::SetSearchString(const unsigned char* text) {
    if (mImpl->searchField)
        mImpl->searchField->setText(Text(text));
}

void CocoaWindowController_::ClearSearchString() {
    if (mImpl->searchField)
        mImpl->searchField->clear();
}

// Gives the magnifier its menu, in place of any former one. The menu is a child of the field and
// goes with it, and the search item must have been added first.
void CocoaWindowController_::EnableSearchMenu() {
    if (!mImpl->searchField)
        return;
    delete mImpl->searchMenu.data();
    mImpl->searchMenu = new QMenu(QStringLiteral("Search Menu"), mImpl->searchField);
    mImpl->FillSearchMenu();
}

// Asks the owner about each button, pop-up and search field and enables it by the answer. No
// owner, or a command the owner does not know, turns the item off. The loop walks toolbarItems
// while the owner answers, so CommandValidate must not add items.
void CocoaWindowController_::ValidateToolbarItems() {
    Impl& impl = *mImpl;
    CommandClient* owner = impl.client != nullptr ? impl.Owner() : nullptr;
    for (ToolbarItem& item : impl.toolbarItems) {
        // Spaces have no command, and the program enables segmented controls itself.
        if (item.kind == ToolbarItem::Kind::Space || item.kind == ToolbarItem::Kind::Segmented)
            continue;
        bool enabled = false;
        bool marked = false;
        const bool known = owner != nullptr && GuardedResult("validation de la barre d'outils", false, [&] {
                               return owner->CommandValidate(item.tag, enabled, marked);
                           });
        const bool on = known && enabled;
        if (item.kind == ToolbarItem::Kind::Button) {
            if (item.action != nullptr)
                item.action->setEnabled(on);
        } else if (item.control) {
            item.control->setEnabled(on);
        }
    }
}

}  // namespace platform
