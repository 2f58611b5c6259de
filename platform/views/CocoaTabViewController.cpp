/*
 * Presents a Qt tab widget as a tab view whose tabs are known by 32-bit ids. The id is kept in the
 * tab bar's data for the tab, so lookups by id first search for the index and then act on it.
 * Positions given to or returned from callers are 1-based while Qt's indexes start at 0. A tab
 * change travels the other way, from Qt's signal to the client, until the client is detached. Page
 * sizes follow the style's content rectangle whenever the frame changes or a tab is added.
 */
#include "platform/views/CocoaTabViewController.h"

#include "platform/text/StringBridge.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/ViewState.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

namespace platform {

namespace {

// Adds to QTabWidget the geometry and id lookups the controller needs. It also gives access to
// initStyleOption, which is protected in QTabWidget.
class CocoaTabView final : public QTabWidget {
public:
    // Where the style puts the tabs' views, in the tab view's bounds; known before it is shown.
    QRectF ContentRect() const {
        // The style answers in widget pixels, so the rectangle is divided by the total scale to
        // get the view's own units. At a scale of 2, contents at (10, 40) sized 400 by 300 become
        // (5, 20) sized 200 by 150.
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
        const QSizeF scale = TotalScale(this);
        return QRectF(contents.x() / scale.width(), contents.y() / scale.height(), contents.width() / scale.width(),
                      contents.height() / scale.height());
    }

    // A linear search that returns the first match, so with duplicate ids the later tabs can't be
    // reached by id.
    int IndexOf(std::int32_t id) const {
        for (int i = 0; i < count(); ++i)
            if (tabBar()->tabData(i).toInt() == id)
                return i;
        return -1;
    }

    // Each tab's view keeps the content rectangle as its frame.
    void PlacePages() {
        // A page's parent is the tab widget's inner stack, which already lies at the content
        // rectangle. The pages therefore start at (0, 0) and take just the size from it.
        const QRectF content = ContentRect();
        for (int i = 0; i < count(); ++i)
            if (QWidget* page = widget(i))
                SetLogicalFrame(page, QRectF(0, 0, content.width(), content.height()));
    }
};

}  // namespace

CocoaTabViewController::CocoaTabViewController(PaneClient* pane, TabViewClient* tabView, const ViewRect& frame)
    : CocoaViewController(pane), mTabView(tabView) {
    auto* widget = new CocoaTabView;
    SetView(widget);
    ViewState& state = StateOf(widget);
    // The observer already in place is kept and called after the pages are placed, so that it
    // finds them at their new size.
    std::function<void()> told = state.frameObserver;
    state.frameObserver = [widget, told] {
        widget->PlacePages();
        if (told)
            told();
    };
    SetLogicalFrame(widget, QRectF(frame.x, frame.y, frame.width, frame.height));
    // The widget is the connection's context, so the connection ends with the widget. The handler
    // reads mTabView at each change, so clearing that field is enough to silence the client.
    QObject::connect(widget, &QTabWidget::currentChanged, widget, [this](int) {
        if (mTabView == nullptr)
            return;
        // The call works on its own copy of the pointer, so a client that detaches itself while
        // being told does not change it midway.
        TabViewClient* client = mTabView;
        Guarded("choix d'un onglet", [&] { client->TabViewSelected(); });
    });
}

CocoaTabViewController::~CocoaTabViewController() {
    mTabView = nullptr;
}

// A null pane detaches the tab client as well. A later pane does not bring it back, since mTabView
// is set in the constructor alone.
void CocoaTabViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    if (pane == nullptr)
        mTabView = nullptr;
}

// The static casts to CocoaTabView here and below rely on the constructor having passed that type
// to SetView. Without a widget the answer is an empty rectangle.
ViewRect CocoaTabViewController::GetContentRect() const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    if (tabs == nullptr)
        return ViewRect{};
    const QRectF content = tabs->ContentRect();
    return ViewRect{content.x(), content.y(), content.width(), content.height()};
}

void CocoaTabViewController::AddTabItem(const unsigned char* title, std::int32_t id) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    if (tabs == nullptr)
        return;
    // The page starts without a pane; it is the container that TabItemView hands out.
    auto* page = new CocoaCustomView(nullptr, nullptr);
    const int index = tabs->addTab(page, MenuText(Text(title)));
    // The tab bar moves this data along with the tab, so ids stay right when other tabs are
    // inserted or removed.
    tabs->tabBar()->setTabData(index, id);
    tabs->PlacePages();
}

bool CocoaTabViewController::InsertTabItem(const unsigned char* title, std::int32_t id, std::int32_t beforeID) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    if (tabs == nullptr)
        return false;
    // Looked up before the page is made, so a failure leaves nothing to undo. The test also
    // matters because insertTab would append the tab for an index of -1. Inserting before the
    // second of two tabs gives index 1, and the old second tab moves to 2.
    const int before = tabs->IndexOf(beforeID);
    if (before < 0)
        return false;
    auto* page = new CocoaCustomView(nullptr, nullptr);
    const int index = tabs->insertTab(before, page, MenuText(Text(title)));
    tabs->tabBar()->setTabData(index, id);
    tabs->PlacePages();
    return true;
}

bool CocoaTabViewController::RemoveTabItem(std::int32_t id) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    const int index = tabs != nullptr ? tabs->IndexOf(id) : -1;
    if (index < 0)
        return false;
    // removeTab takes the page out without deleting it, and the index means another tab
    // afterwards. The page is therefore fetched first and deleted last, along with the widgets
    // still inside it.
    QWidget* page = tabs->widget(index);
    tabs->removeTab(index);
    delete page;
    return true;
}

int CocoaTabViewController::NumberOfTabItems() const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    return tabs != nullptr ? tabs->count() : 0;
}

std::int32_t CocoaTabViewController::NthTabItemID(int position) const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    // With three tabs, position 3 reads index 2, while 0 and 4 give 0. A tab whose id is 0 can't
    // be told from a missing one by this answer.
    if (tabs == nullptr || position < 1 || position > tabs->count())
        return 0;
    return tabs->tabBar()->tabData(position - 1).toInt();
}

int CocoaTabViewController::TabItemIndex(std::int32_t id) const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    // IndexOf answers -1 for an unknown id, so adding 1 gives both the 1-based position and the 0
    // for none.
    return tabs != nullptr ? tabs->IndexOf(id) + 1 : 0;
}

void CocoaTabViewController::SetTabItemTitle(const unsigned char* title, std::int32_t id) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    const int index = tabs != nullptr ? tabs->IndexOf(id) : -1;
    if (index >= 0)
        tabs->setTabText(index, MenuText(Text(title)));
}

void CocoaTabViewController::GetTabItemTitle(std::int32_t id, unsigned char* title) const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    const int index = tabs != nullptr ? tabs->IndexOf(id) : -1;
    // The buffer is written for an unknown id too, from an empty string. Titles are stored through
    // MenuText, so they must come back through TitleOfMenuText.
    StringToPString(index >= 0 ? TitleOfMenuText(tabs->tabText(index)) : QString(), title);
}

PlatformView* CocoaTabViewController::TabItemView(std::int32_t id) const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    const int index = tabs != nullptr ? tabs->IndexOf(id) : -1;
    return index >= 0 ? PlatformView::For(tabs->widget(index)) : nullptr;
}

// Selecting from code also raises currentChanged when the index differs, so the client is told
// just as for a click. Selecting the current tab again tells it nothing.
void CocoaTabViewController::SelectTabItem(std::int32_t id) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    const int index = tabs != nullptr ? tabs->IndexOf(id) : -1;
    if (index >= 0)
        tabs->setCurrentIndex(index);
}

void CocoaTabViewController::SelectTabItemAtIndex(int position) {
    auto* tabs = static_cast<CocoaTabView*>(GetWidget());
    if (tabs != nullptr && position >= 1 && position <= tabs->count())
        tabs->setCurrentIndex(position - 1);
}

std::int32_t CocoaTabViewController::SelectedTabItemID() const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    if (tabs == nullptr || tabs->currentIndex() < 0)
        return 0;
    return tabs->tabBar()->tabData(tabs->currentIndex()).toInt();
}

int CocoaTabViewController::SelectedTabItemIndex() const {
    const auto* tabs = static_cast<const CocoaTabView*>(GetWidget());
    // Qt's index is -1 when there is no current tab, which becomes 0 here.
    return tabs != nullptr ? tabs->currentIndex() + 1 : 0;
}

}  // namespace platform
