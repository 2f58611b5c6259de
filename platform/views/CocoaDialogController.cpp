/*
 * Runs a modal dialog on a Qt panel and reports which item ended a run. Run blocks in a local
 * event loop; item events such as ToggleClick or TabChanged call StopRun with the item's index,
 * which becomes Run's result. Between a stop and the next Run the dialog answers that result, and
 * Escapes and field keys typed meanwhile wait in a queue. The controller can be destroyed during a
 * run, so code that resumes afterwards tests a shared alive flag before touching members.
 */
#include "platform/views/CocoaDialogController.h"

#include "platform/files/WriteSteps.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/DialogItemSupport.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ViewState.h"
#include "platform/views/qt/WindowInternals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace platform {

using namespace dialog_items;

// The conversions: the content view runs top-down.

ViewRect DialogPort::RectToDialogRect(ClassicRect rect) {
    // Edges become origin and size: left 20, top 10, right 100, bottom 30 gives x 20, y 10, width
    // 80, height 20. DialogRectToRect adds them up again.
    const ShortRect r = UnpackClassicRect(rect);
    return ViewRect{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right - r.left),
                    static_cast<double>(r.bottom - r.top)};
}

ClassicRect DialogPort::DialogRectToRect(const ViewRect& frame) {
    return PackClassicRect(ShortRect{Truncated(frame.y), Truncated(frame.x), Truncated(frame.y + frame.height),
                                     Truncated(frame.x + frame.width)});
}

// The item base.

struct CocoaDialogItem::Impl {
    // Qt may delete the widget first, along with its parent. The pointer is then null, so the
    // item's calls do nothing and its destructor deletes nothing.
    QPointer<QWidget> widget;
};

CocoaDialogItem::CocoaDialogItem(DialogPort* controller, std::int16_t index, int type)
    : mController(controller), mIndex(index), mType(type), mImpl(std::make_unique<Impl>()) {}

CocoaDialogItem::~CocoaDialogItem() {
    delete mImpl->widget.data();
}

QWidget* CocoaDialogItem::GetWidget() const {
    return mImpl->widget.data();
}

PlatformView* CocoaDialogItem::GetView() const {
    return GetWidget() != nullptr ? PlatformView::For(GetWidget()) : nullptr;
}

ClassicRect CocoaDialogItem::GetRect() const {
    if (GetWidget() == nullptr)
        return 0;
    const QRectF frame = LogicalFrame(GetWidget());
    return DialogPort::DialogRectToRect(ViewRect{frame.x(), frame.y(), frame.width(), frame.height()});
}

void CocoaDialogItem::SetRect(ClassicRect rect) {
    if (GetWidget() != nullptr)
        SetLogicalFrame(GetWidget(), ToQRect(DialogPort::RectToDialogRect(rect)));
}

void CocoaDialogItem::Show() {
    if (PlatformView* view = GetView())
        view->SetHidden(false);
}

void CocoaDialogItem::Hide() {
    if (PlatformView* view = GetView())
        view->SetHidden(true);
}

void CocoaDialogItem::Refresh() {
    if (GetWidget() != nullptr)
        GetWidget()->update();
}

void CocoaDialogItem::SetEnabled(bool enabled) {
    if (GetWidget() != nullptr)
        GetWidget()->setEnabled(enabled);
}

bool CocoaDialogItem::IsEnabled() const {
    return GetWidget() != nullptr && GetWidget()->isEnabled();
}

// The base has nothing to give for this and the getters below, but still fills the outputs, so
// callers do not read unset memory.
void CocoaDialogItem::GetTitle(unsigned char* title) const {
    WriteText(QString(), title);
}

void CocoaDialogItem::GetTextSelection(std::int32_t& start, std::int32_t& end) const {
    start = 0;
    end = 0;
}

void CocoaDialogItem::GetColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    red = green = blue = 0;
}

void CocoaDialogItem::GetTabItemLabel(std::int32_t, unsigned char* label) const {
    WriteText(QString(), label);
}

void CocoaDialogItem::GetRowAtIndex(std::int32_t, unsigned char* text) const {
    WriteText(QString(), text);
}

void CocoaDialogItem::SetView(PlatformView* container, QWidget* widget, const ViewRect& frame) {
    mImpl->widget = widget;
    // setParent moves the widget to (0, 0) and hides it, so the frame and show() have to come
    // after it. Without a container the widget keeps the parent it has.
    if (container != nullptr && container->GetWidget() != nullptr)
        widget->setParent(container->GetWidget());
    SetLogicalFrame(widget, ToQRect(frame));
    widget->show();
}

namespace {

// The panel: Return and Escape click the button that has them; an Escape no item took and no
// button has cancels the dialog whatever has the keyboard (a button, a check box, a pop-up), as
// it does in a field. A close by the window's frame is refused (the dialog ends it).
class CocoaDialogPanel final : public QDialog {
public:
    explicit CocoaDialogPanel(CocoaDialogController* controller) : mController(controller) {
        setWindowModality(Qt::ApplicationModal);
        setSizeGripEnabled(false);
    }
    void SetContentView(QWidget* content) { mContent = content; }
    // close() delivers the close event before it returns, so the flag is up just for that event
    // and a close by the frame is refused again afterwards.
    void CloseFromDialog() {
        mClosing = true;
        close();
        mClosing = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (PerformKeyEquivalent(this, *event))
            return;
        // Other keys are ignored here and not given to QDialog, whose own handling would click a
        // default button on Return. Escape is kept from it too, as it would hide the panel while
        // Run goes on waiting. Escape with Shift does not cancel; the keypad flag makes no
        // difference.
        if (event->key() != Qt::Key_Escape || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            event->ignore();
            return;
        }
        // Typed while the dialog answers its last stop, it waits for the next run, as a field's keys do.
        if (mController->IsStopping())
            mController->DeferUntilNextRun(this, std::unique_ptr<QEvent>(event->clone()));
        else
            mController->DidReceiveEscape();
    }
    void closeEvent(QCloseEvent* event) override {
        if (mClosing)
            QDialog::closeEvent(event);
        else
            event->ignore();
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        if (mContent)
            SetLogicalFrame(mContent.data(), QRectF(rect()));
    }

private:
    // Stays valid because the controller's destructor deletes the panel.
    CocoaDialogController* mController;
    QPointer<QWidget> mContent;
    bool mClosing = false;
};


}  // namespace

// The controller.

struct CocoaDialogController::Impl {
    QPointer<CocoaDialogPanel> panel;
    QPointer<QWidget> content;
    std::unique_ptr<PlatformWindow> window;
    // Points to a local of Run, and is null again from the first StopRun on, even before that Run
    // has returned.
    QEventLoop* loop = nullptr;
    // From a stop to the next run: the keys typed meanwhile, kept for that run.
    bool stopping = false;
    // Targets are held weakly: a key whose widget is gone by the next run is dropped.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> deferred;
    // Held weakly by a run, which outlives the controller when the dialog ends inside it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

CocoaDialogController::CocoaDialogController(DialogClient* dialog) : mImpl(std::make_unique<Impl>()), mDialog(dialog) {
    auto* panel = new CocoaDialogPanel(this);
    mImpl->panel = panel;
    panel->resize(800, 500);
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("CocoaDialogContentView"));
    mImpl->content = content;
    panel->SetContentView(content);
    SetLogicalFrame(content, QRectF(0, 0, 800, 500));
    StateOf(content).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
    mImpl->window = std::make_unique<PlatformWindow>(panel);
    // Placed by us, not by the dialog's own guess at a parent, at its first showing.
    panel->move(0, 0);
    CentreModalShownAtCorner(panel);
}

CocoaDialogController::~CocoaDialogController() {
    // GetCPDialogItemAtIndex now returns null to whatever the teardown sets off. A Run still on
    // the stack is told to leave with 0 and, finding the flag false or gone, keeps off the
    // members. The items then delete their own widgets before the panel deletes what is left in
    // it.
    mDialog = nullptr;
    *mImpl->alive = false;
    if (mImpl->loop != nullptr)
        mImpl->loop->exit(0);
    mItems.clear();
    delete mImpl->panel.data();
}

PlatformWindow* CocoaDialogController::DialogPanel() {
    return mImpl->window.get();
}

PlatformView* CocoaDialogController::DialogView() {
    return mImpl->content ? PlatformView::For(mImpl->content.data()) : nullptr;
}

CocoaDialogItem* CocoaDialogController::GetDialogItemAtIndex(std::int16_t index) const {
    const auto found = mItems.find(index);
    return found != mItems.end() ? found->second.get() : nullptr;
}

void CocoaDialogController::SetDialogItem(std::unique_ptr<CocoaDialogItem> item) {
    const std::int16_t index = item->GetIndex();
    // Named by its index, so that what looks at the window (the end-to-end driver, an
    // accessibility tool) can tell the items that have no title apart.
    if (PlatformView* view = item->GetView())
        if (QWidget* widget = view->GetWidget(); widget != nullptr && widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("qlrDialogItem%1").arg(index));
    // An item already at this index is destroyed here, and its widget with it.
    mItems[index] = std::move(item);
}

DialogClient* CocoaDialogController::GetCPDialogItemAtIndex(std::int16_t index) const {
    DialogClient* dialog = mDialog;
    if (dialog == nullptr)
        return nullptr;
    // HasItemObject is asked only if MayAskItemObjects agrees. The result is the dialog itself,
    // not an object for the item, so callers pass the index again with each call.
    const bool asked = GuardedResult("objet d'un élément", false,
                                     [&] { return dialog->MayAskItemObjects() && dialog->HasItemObject(index); });
    return asked ? dialog : nullptr;
}

ClassicRect CocoaDialogController::Frame() const {
    if (!mImpl->content)
        return 0;
    const QRectF frame = LogicalFrame(mImpl->content.data());
    return PackClassicRect(ShortRect{Truncated(frame.y()), Truncated(frame.x()), Truncated(frame.height()),
                                     Truncated(frame.width())});
}


PlatformView* CocoaDialogController::MakeTabItemView(const ViewRect& frame, const unsigned char* label) {
    auto* page = new QWidget(mImpl->content.data());
    page->setObjectName(QStringLiteral("CocoaDialogTabItemView"));
    page->setProperty("qlrTabLabel", Text(label));
    // Hidden explicitly, so showing the panel does not bring the page up with it; it has to be
    // shown by its own call.
    page->hide();
    SetLogicalFrame(page, ToQRect(frame));
    return PlatformView::For(page);
}

PlatformView* CocoaDialogController::MakeBoxContentView(const ViewRect& frame) {
    auto* content = new QWidget(mImpl->content.data());
    content->setObjectName(QStringLiteral("CocoaDialogBoxContent"));
    content->hide();
    SetLogicalFrame(content, ToQRect(frame));
    return PlatformView::For(content);
}

void CocoaDialogController::Show() {
    if (mImpl->window)
        mImpl->window->MakeKeyAndOrderFront();
}

bool CocoaDialogController::IsRunning() const {
    return mImpl->loop != nullptr;
}

void CocoaDialogController::StopRun(std::int32_t code) {
    QEventLoop* loop = mImpl->loop;
    if (loop == nullptr)
        return;
    // The first stop holds: later reports of the same turn find no run.
    mImpl->loop = nullptr;
    mImpl->stopping = true;
    // exit only asks: Run returns once control is back in its loop, so the caller's remaining code
    // still runs first.
    loop->exit(code);
}

bool CocoaDialogController::IsStopping() const {
    return mImpl->stopping;
}

void CocoaDialogController::DeferUntilNextRun(QObject* target, std::unique_ptr<QEvent> event) {
    mImpl->deferred.emplace_back(target, std::move(event));
}

std::int32_t CocoaDialogController::Run() {
    // A second Run inside a running one returns 0 at once. After a StopRun the pointer is null, so
    // a new run may start even before the old one has unwound.
    if (!mImpl->panel || mImpl->loop != nullptr)
        return 0;
    if (!mImpl->panel->isVisible())
        Show();
    std::weak_ptr<bool> alive = mImpl->alive;
    const WaitingForThePerson waiting;
    QEventLoop loop;
    RunningModalLoops().push_back(&loop);
    mImpl->loop = &loop;
    // The keys typed since the last stop come first, in their order, now that the dialog has
    // answered it.
    mImpl->stopping = false;
    // The queue is emptied before posting, so keys deferred later start a new one. Posted events
    // wait for exec below, and postEvent takes ownership, hence release(); those without a target
    // are freed with the old queue.
    for (auto& [target, event] : std::exchange(mImpl->deferred, {}))
        if (target)
            QCoreApplication::postEvent(target, event.release());
    // The controller may be gone when this returns, so only locals are used until the alive test
    // below.
    const int code = loop.exec();
    auto& loops = RunningModalLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
    // After StopRun the pointer is null already; this covers a loop ended some other way. The
    // comparison leaves alone the pointer of a newer run started before this one unwound.
    if (const auto still = alive.lock(); still && *still && mImpl->loop == &loop)
        mImpl->loop = nullptr;
    return code;
}

void CocoaDialogController::RunModal() {
    Run();
}

std::int32_t CocoaDialogController::RunModalSession() {
    // Cleared before the run and not after it, so that the caller can still read what ended the
    // run once it returns.
    mLastEvent = nullptr;
    mDoubleClick = false;
    return Run();
}

void CocoaDialogController::Close() {
    if (mImpl->panel)
        mImpl->panel->CloseFromDialog();
}

void CocoaDialogController::Center() {
    if (mImpl->window)
        mImpl->window->Center();
}

void CocoaDialogController::ToggleClick(std::int16_t index, std::int32_t value) {
    // A click outside a run is dropped, value included. During one the value is handed over before
    // the stop, so it is in place when Run returns the index.
    if (!IsRunning())
        return;
    if (DialogClient* dialog = GetCPDialogItemAtIndex(index))
        Guarded("valeur d'un élément", [&] { dialog->SetPendingValue(index, value, true); });
    StopRun(index);
}

void CocoaDialogController::EntryChosen(std::int16_t index, std::int32_t entry) {
    // Entries count from 0 and values from 1: the first entry, 0, is reported as 1.
    ToggleClick(index, entry + 1);
}

void CocoaDialogController::TabChanged(std::int16_t index) {
    if (IsRunning())
        StopRun(index);
}

void CocoaDialogController::ListDoubleClick(std::int16_t index) {
    // Stays set after Run returns; RunModalSession clears it before its next run.
    mDoubleClick = true;
    StopRun(index);
}

bool CocoaDialogController::FieldKeyPressed(std::int16_t index, unsigned char key, std::uint16_t modifiers) {
    DialogClient* dialog = GetCPDialogItemAtIndex(index);
    // With no dialog to ask, the answer is true here but false in FieldReturnMovesOn.
    if (dialog == nullptr)
        return true;
    return GuardedResult("touche d'un champ", true, [&] { return dialog->KeyPressed(index, modifiers, key); });
}

bool CocoaDialogController::FieldReturnMovesOn(std::int16_t index) {
    DialogClient* dialog = GetCPDialogItemAtIndex(index);
    if (dialog == nullptr)
        return false;
    return GuardedResult("touche d'un champ", false, [&] { return dialog->ReturnMovesOn(index); });
}

void CocoaDialogController::SetLastEvent(const void* event, std::uint64_t timestamp) {
    mLastEvent = event;
    mLastEventTime = timestamp;
    std::weak_ptr<bool> alive = mImpl->alive;
    // The pointer is kept just until the event loop's next turn. It is compared and not
    // dereferenced, so the event may be gone by then, and a newer event set meanwhile is left in
    // place. The flag is needed because the timer has no context object to cancel it with the
    // controller.
    QTimer::singleShot(0, [this, alive, event] {
        if (const auto still = alive.lock(); still && *still && mLastEvent == event)
            mLastEvent = nullptr;
    });
}

}  // namespace platform
