/*
 * Shows a tree of items, groups and spaces as a Qt outline and lets the rest of the program work
 * on it through a controller. The model owns the tree under a hidden root, the outline and its
 * cell read it through model indexes, and the controller finds entries by reference, id, name or
 * line. A reference stays with its entry, while a line counts the visible rows from 1 and shifts
 * when groups open or close. Clicks, keys and selections go to the client, which may change the
 * tree or destroy the outline in answer, so the handlers look again afterwards.
 */
#include "platform/views/CocoaHierarchicViewController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/input/KeyModifiers.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/HierarchicViews.h"
#include "platform/views/qt/ScrollBarStyle.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <cmath>
#include <cstring>
#include <functional>

namespace platform {

namespace {

constexpr int kFontSize = 12;
// The row height of an outline nobody set one for.
constexpr double kDefaultLineHeight = 17;

// Ids are kept by their low 32 bits.
std::int64_t KeptID(std::int64_t id) {
    // The low half is read as a signed number: 0x100000005 gives 5 and 0xFFFFFFFF gives -1.
    // EntryFor stores ids this way and FindByID narrows the wanted id the same way, so a wide id
    // still finds its entry.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id & 0xFFFFFFFF));
}

void FillItem(const HierarchicEntry& entry, HierarchicItem& item) {
    // Starting from a fresh item keeps anything the caller had in it from showing through.
    item = HierarchicItem{};
    item.id = entry.id;
    StringToPString(entry.name, item.title);
    item.icon = entry.icon;
    item.selectable = entry.selectable;
}

bool IsGroup(const HierarchicEntry& entry) {
    return entry.type == HierarchicEntryType::Group;
}

// Depth first: each entry, then, when it is a group, what it holds.
const HierarchicEntry* Find(const HierarchicEntry& group, const std::function<bool(const HierarchicEntry&)>& match) {
    // The group passed in is not tested itself, just what lies below it. The first match ends the
    // search, so among duplicates the one nearest the top of the tree wins, whether its group is
    // open or not.
    for (const auto& child : group.children) {
        if (match(*child))
            return child.get();
        if (IsGroup(*child)) {
            if (const HierarchicEntry* found = Find(*child, match))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

// The model.

CocoaHierarchicModel::CocoaHierarchicModel(QObject* parent) : QAbstractItemModel(parent) {
    // With the root marked as a group, hasChildren, Find and Insert treat the top level like the
    // inside of any other group.
    mRoot.type = HierarchicEntryType::Group;
}

// Turns an index into its entry, the invalid index standing for the root. The pointer inside an
// index stays good while siblings come and go, because the children are held by unique_ptr and a
// growing vector moves the pointers, not the entries. Once an entry is removed, plain indexes to
// it must not be used again.
HierarchicEntry* CocoaHierarchicModel::EntryOf(const QModelIndex& index) const {
    if (!index.isValid())
        return const_cast<HierarchicEntry*>(&mRoot);
    return static_cast<HierarchicEntry*>(index.internalPointer());
}

// An entry does not know its row, so the row is found by a search among its siblings. The root and
// null give the invalid index, which is what Qt expects for the top level.
QModelIndex CocoaHierarchicModel::IndexOf(const HierarchicEntry* entry) const {
    if (entry == nullptr || entry == &mRoot || entry->parent == nullptr)
        return {};
    const auto& siblings = entry->parent->children;
    for (std::size_t row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == entry)
            return createIndex(static_cast<int>(row), 0, const_cast<HierarchicEntry*>(entry));
    }
    return {};
}

QModelIndex CocoaHierarchicModel::index(int row, int column, const QModelIndex& parent) const {
    const HierarchicEntry* group = EntryOf(parent);
    // The bounds are checked before the child is touched, so a row past the end gives an invalid
    // index.
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= group->children.size())
        return {};
    return createIndex(row, 0, group->children[static_cast<std::size_t>(row)].get());
}

QModelIndex CocoaHierarchicModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    // For a top-level entry the parent is the root, which IndexOf turns into the invalid index.
    return IndexOf(EntryOf(child)->parent);
}

int CocoaHierarchicModel::rowCount(const QModelIndex& parent) const {
    // In Qt's tree models the children hang from column 0, so other columns report none.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(EntryOf(parent)->children.size());
}

int CocoaHierarchicModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CocoaHierarchicModel::hasChildren(const QModelIndex& parent) const {
    // A group can be opened even while it holds nothing.
    return IsGroup(*EntryOf(parent));
}

QVariant CocoaHierarchicModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const HierarchicEntry* entry = EntryOf(index);
    // The capitals are for show: the stored name keeps its case, and FindByName compares with that
    // one.
    return IsGroup(*entry) ? entry->name.toUpper() : entry->name;
}

QVariant CocoaHierarchicModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return mTitle;
    // Until an alignment has been set the answer is empty and the header uses its own.
    if (role == Qt::TextAlignmentRole && mAlignment)
        return static_cast<int>(*mAlignment);
    return {};
}

Qt::ItemFlags CocoaHierarchicModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const HierarchicEntry* entry = EntryOf(index);
    // Entries that are not selectable stay enabled, so they are not drawn greyed and Press can
    // still open a group among them.
    return entry->selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

// place must lie between 0 and the number of children, which InsertEntry sees to. The views are
// told before and after the vector changes, so the insertion has to stay between the begin and end
// calls.
void CocoaHierarchicModel::Insert(HierarchicEntry& group, std::size_t place, std::unique_ptr<HierarchicEntry> entry) {
    const int row = static_cast<int>(place);
    entry->parent = &group;
    beginInsertRows(IndexOf(&group), row, row);
    group.children.insert(group.children.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
    endInsertRows();
}

void CocoaHierarchicModel::Remove(HierarchicEntry& entry) {
    HierarchicEntry* group = entry.parent;
    const QModelIndex index = IndexOf(&entry);
    if (group == nullptr || !index.isValid())
        return;
    beginRemoveRows(IndexOf(group), index.row(), index.row());
    // Erasing destroys the entry together with everything below it, so the reference passed in is
    // dead after this line. The row was worked out beforehand for that reason.
    group->children.erase(group->children.begin() + index.row());
    endRemoveRows();
}

void CocoaHierarchicModel::Changed(const HierarchicEntry& entry) {
    const QModelIndex index = IndexOf(&entry);
    // The root has no index and so has nothing to announce.
    if (index.isValid())
        emit dataChanged(index, index);
}

// The cell.

CocoaHierarchicViewCell::CocoaHierarchicViewCell(CocoaHierarchicViewController* controller, QObject* parent)
    : QStyledItemDelegate(parent), mController(controller) {}

// Where an entry's icon and title go in its row: the icon's slice (the icon no taller than the icon
// height, in proportion), 3 points, then the title; without an icon the title 3 points in.
struct CellPlaces {
    // Empty when there is no icon to draw; paint goes by this and not by the rectangle.
    std::string iconName;
    QRectF icon;
    QRectF text;
};

CellPlaces CocoaHierarchicViewCell::Places(const HierarchicEntry& entry, const QRectF& frame) const {
    CellPlaces places;
    // Icons are numbered from 1 and 0 means none: icon 3 is read from place 2 of the list. A
    // number above the count is treated as no icon, so a list set shorter than the entries expect
    // does no harm.
    if (mController != nullptr && mController->IconList() != nullptr && entry.icon != 0 &&
        entry.icon <= mController->IconCount()) {
        const HierarchicIcon& record = mController->IconList()[entry.icon - 1];
        // The name may fill its array with no closing zero, so the length is limited to the
        // array's size.
        places.iconName.assign(record.name, strnlen(record.name, sizeof record.name));
    }
    const QImage image = places.iconName.empty() ? QImage() : LoadNamedImage(places.iconName);
    // A name with no image behind it falls back to the layout without an icon, and the name is
    // cleared so that paint does not try to draw it.
    if (image.isNull()) {
        places.iconName.clear();
        places.text = QRectF(frame.left() + 3, frame.top() + 1, frame.width() - 3, frame.height() - 1);
        return places;
    }
    // An icon height of 0 means no limit was set, and the row's own height is used instead.
    const double limit = mController->IconHeight() != 0 ? mController->IconHeight() : frame.height();
    double width = image.width();
    double height = image.height();
    if (height > limit) {
        // The width is scaled first, while height still holds the old value: an image of 64 by 32
        // with a limit of 16 becomes 32 by 16. Smaller images are not enlarged.
        width = width * limit / height;
        height = limit;
    }
    const double sliceWidth = width + 4;
    // Its bottom where a bottom-left corner would go in a top-down view.
    const double bottom = frame.top() + std::ceil((frame.height() + height) / 2) - 1;
    places.icon = QRectF(frame.left() + 4, bottom - height, width, height);
    // With an icon 16 wide the slice is 20: the icon runs from 4 to 20 and the title starts at 23,
    // measured from the row's left edge.
    places.text = QRectF(frame.left() + sliceWidth + 3, frame.top(), frame.width() - sliceWidth - 3, frame.height());
    return places;
}

QSize CocoaHierarchicViewCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The cast ties this delegate to CocoaHierarchicModel; it cannot serve a view with a proxy or
    // another model.
    const auto* model = static_cast<const CocoaHierarchicModel*>(index.model());
    const HierarchicEntry* entry = model != nullptr ? model->EntryOf(index) : nullptr;
    if (entry == nullptr || mController == nullptr)
        return size;
    // A space carries its own height, while items and groups share the controller's line height.
    const double height = entry->type == HierarchicEntryType::Space ? entry->height : mController->LineHeight();
    size.setHeight(static_cast<int>(height));
    // As wide as the icon and the whole title need.
    const CellPlaces places = Places(*entry, QRectF(0, 0, 0, height));
    const QString title = model->data(index, Qt::DisplayRole).toString();
    size.setWidth(static_cast<int>(std::ceil(places.text.left() + option.fontMetrics.horizontalAdvance(title))));
    return size;
}

void CocoaHierarchicViewCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const auto* model = static_cast<const CocoaHierarchicModel*>(index.model());
    const HierarchicEntry* entry = model != nullptr ? model->EntryOf(index) : nullptr;
    // A space is just an empty stretch of its height, without even a background or a selection.
    if (entry == nullptr || entry->type == HierarchicEntryType::Space)
        return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The row's own background and selection, as the outline shows them.
    item.text.clear();
    item.icon = QIcon();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    const bool highlighted = option.state.testFlag(QStyle::State_Selected);

    const CellPlaces places = Places(*entry, option.rect);
    if (!places.iconName.empty()) {
        std::unique_ptr<GraphicsContext> context =
            MakeWidgetPaintContext(*painter, const_cast<QWidget*>(widget != nullptr ? widget : nullptr));
        context->DrawImage(places.iconName, places.icon.x(), places.icon.y(), places.icon.width(),
                           places.icon.height());
    }
    const QRectF textRect = places.text;
    const QString title = model->data(index, Qt::DisplayRole).toString();
    painter->save();
    painter->setFont(option.font);
    // The inactive colours are used when the window is not the active one, so the title matches
    // the selection drawn behind it.
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->setPen(option.palette.color(group, highlighted ? QPalette::HighlightedText : QPalette::Text));
    // The title is cut with an ellipsis at the width left over beside the icon, since the outline
    // has no horizontal scroll bar to reach the rest.
    const QString shown = option.fontMetrics.elidedText(title, Qt::ElideRight, static_cast<int>(textRect.width()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

// The outline.

CocoaHierarchicOutlineView::CocoaHierarchicOutlineView(CocoaHierarchicViewController* controller)
    : mController(controller) {
    setHeaderHidden(false);
    setRootIsDecorated(true);
    // Rows must be measured one by one, as spaces have heights of their own; with uniform heights
    // Qt would take the first row's for all.
    setUniformRowHeights(false);
    // Press decides what a double click does, and Qt opening the group as well would get in its
    // way.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With this policy Qt delivers right presses to mousePressEvent, where Press reports them to
    // the client.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFrameShape(QFrame::NoFrame);
    UseFrameworkScrollBars(this);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
}

HierarchicViewClient* CocoaHierarchicOutlineView::Client() const {
    // Null once the controller has gone and cleared mController, so callers must test the result
    // each time.
    return mController != nullptr ? mController->GetCPHierarchicView() : nullptr;
}

bool CocoaHierarchicOutlineView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    HierarchicViewClient* client = Client();
    unsigned char text[256] = {0};
    // The buffer starts out zeroed and its first byte is the length, so an answer that leaves it
    // empty counts as no tip.
    const bool answered = client != nullptr && index.isValid() &&
                          GuardedResult("bulle d'aide de l'arborescence", false, [&] {
                              return client->HierarchicItemToolTip(Model()->EntryOf(index)->ref, text);
                          });
    if (!answered || text[0] == 0) {
        QToolTip::hideText();
        event->ignore();
        // True in both cases: the event ends here and the tree view does not look for a tip of its
        // own.
        return true;
    }
    // The row's rectangle makes Qt take the tip away when the mouse leaves that row.
    QToolTip::showText(help->globalPos(), StringWithPString(text), viewport(), visualRect(index));
    return true;
}

void CocoaHierarchicOutlineView::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

void CocoaHierarchicOutlineView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click as this event in place of a press, so it has to
    // be counted and handled as one too.
    Press(event, true);
}

void CocoaHierarchicOutlineView::Press(QMouseEvent* event, bool doubleClick) {
    // Counted for every button before any early return, so that the click counter sees each press.
    const std::int16_t count = mClicks.Press(event->button(), event->globalPosition(), doubleClick);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const HierarchicEntry* entry = index.isValid() ? Model()->EntryOf(index) : nullptr;
    const std::uint16_t modifiers = KeyModifier(*event);
    // Packs the point in the outline's viewport into one number, x in the high 16 bits and y in
    // the low 16: x 10 and y 20 give 0x000A0014.
    const std::int32_t location = static_cast<std::int32_t>((static_cast<std::uint32_t>(at.x() & 0xFFFF) << 16) |
                                                            static_cast<std::uint32_t>(at.y() & 0xFFFF));
    // Turns null if a client's handler destroys the outline during the press.
    QPointer<CocoaHierarchicOutlineView> alive(this);
    if (event->button() == Qt::RightButton) {
        // The outline's own handling of a right press only opens a menu there is none of.
        if (entry != nullptr && Client() != nullptr) {
            const std::int64_t ref = entry->ref;
            HierarchicViewClient* client = Client();
            Guarded("clic contextuel dans l'arborescence",
                    [&] { client->HierarchicItemContextClicked(ref, location, modifiers); });
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // A left press with Control counts as a context click. It returns before the outline's own
    // handling, so the selection stays as it was.
    if (entry != nullptr && (modifiers & key_modifier::kControl) && Client() != nullptr) {
        const std::int64_t ref = entry->ref;
        HierarchicViewClient* client = Client();
        Guarded("clic contextuel dans l'arborescence",
                [&] { client->HierarchicItemContextClicked(ref, location, modifiers); });
        return;
    }
    // What is needed of the entry is copied now. The press below can change the selection and so
    // call the client, which may remove the entry; from then on entry is compared with null but no
    // longer followed.
    const bool wasExpanded = index.isValid() && isExpanded(index);
    const std::int64_t ref = entry != nullptr ? entry->ref : 0;
    const bool selectable = entry != nullptr && entry->selectable;
    const bool group = entry != nullptr && IsGroup(*entry);
    // A persistent index becomes invalid when its row is removed, which is how the line after the
    // press learns that the entry has gone.
    const QPersistentModelIndex kept(index);
    // The outline's own handling first: selection and the disclosure triangle.
    QTreeView::mousePressEvent(event);
    if (!alive || entry == nullptr || !kept.isValid())
        return;
    // The first press of a double click reaches the client through the selection change; from the
    // second on, the client is told here, with the modifiers.
    if (selectable && count >= 2) {
        if (HierarchicViewClient* client = Client())
            Guarded("double clic dans l'arborescence", [&] { client->HierarchicItemClicked(ref, true, modifiers); });
    } else if (group && !selectable && isExpanded(kept) == wasExpanded) {
        // A click anywhere on the row of a group that cannot be selected opens or closes it. If
        // the press hit the triangle, the outline has already switched it and the state differs
        // from wasExpanded, so it is not switched back.
        setExpanded(kept, !wasExpanded);
    }
}

void CocoaHierarchicOutlineView::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t modifiers = KeyModifier(*event);
    QPointer<CocoaHierarchicOutlineView> alive(this);
    const bool handled = OfferKey(*event, true, [&](unsigned char key) {
        // The pointer is tested inside the callback and once more after OfferKey, because the
        // client's key handler may destroy the outline. After that neither the event nor the base
        // class is touched.
        HierarchicViewClient* client = alive ? Client() : nullptr;
        return client != nullptr && GuardedResult("touche dans l'arborescence", false,
                                                  [&] { return client->HierarchicHandleKey(key, modifiers); });
    });
    if (!alive)
        return;
    if (handled)
        event->accept();
    else
        QTreeView::keyPressEvent(event);
}

// The controller.

struct CocoaHierarchicViewController::Impl {
    // The model and the cell are children of the outline and go with it. These pointers turn null
    // by themselves if Qt deletes the widgets before the controller.
    QPointer<CocoaHierarchicOutlineView> outline;
    QPointer<CocoaHierarchicModel> model;
    QPointer<CocoaHierarchicViewCell> cell;
    // The selection connection hangs on this object, so deleting it cuts the connection.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();

    HierarchicEntry* Root() const { return model ? &model->Root() : nullptr; }

    // Searches below the given group, or the whole tree when none is given. The group's own
    // reference is not matched. With the model gone, Root() is null and so is the answer, which
    // many callers rely on as their one check.
    HierarchicEntry* ForRef(std::int64_t ref, const HierarchicEntry* in = nullptr) const {
        const HierarchicEntry* group = in != nullptr ? in : Root();
        if (group == nullptr)
            return nullptr;
        return const_cast<HierarchicEntry*>(Find(*group, [ref](const HierarchicEntry& e) { return e.ref == ref; }));
    }

    // The root for 0, else the group of that reference; none for a leaf, a space or nothing.
    HierarchicEntry* GroupForRef(std::int64_t ref) const {
        if (ref == 0)
            return Root();
        HierarchicEntry* entry = ForRef(ref);
        return entry != nullptr && IsGroup(*entry) ? entry : nullptr;
    }

    bool Expanded(const HierarchicEntry& entry) const {
        // Leaves and spaces count as closed, and so does everything once the outline is gone.
        return outline && IsGroup(entry) && outline->isExpanded(model->IndexOf(&entry));
    }

    // The entries on the visible lines, in order.
    void Visible(const HierarchicEntry& group, std::vector<const HierarchicEntry*>& lines) const {
        // What lies under a closed group is skipped along with its open subgroups. With open group
        // A holding a and b, then closed group B holding c, the lines are A, a, b and B.
        for (const auto& child : group.children) {
            lines.push_back(child.get());
            if (Expanded(*child))
                Visible(*child, lines);
        }
    }
    // The list is built anew for each question, since the lines depend on which groups are open at
    // that moment. Asking for every line in a loop walks the tree once per line.
    std::vector<const HierarchicEntry*> Lines() const {
        std::vector<const HierarchicEntry*> lines;
        if (const HierarchicEntry* root = Root())
            Visible(*root, lines);
        return lines;
    }
    const HierarchicEntry* AtLine(std::int32_t line) const {
        const std::vector<const HierarchicEntry*> lines = Lines();
        return line >= 1 && static_cast<std::size_t>(line) <= lines.size() ? lines[static_cast<std::size_t>(line - 1)]
                                                                            : nullptr;
    }
    // 0 inside a collapsed group.
    std::int32_t LineOf(const HierarchicEntry* entry) const {
        const std::vector<const HierarchicEntry*> lines = Lines();
        const auto found = std::find(lines.begin(), lines.end(), entry);
        return found == lines.end() ? 0 : static_cast<std::int32_t>(found - lines.begin()) + 1;
    }

    void SetAllExpanded(const HierarchicEntry& group, bool expanded) {
        // Works on the groups below the one given, at every depth, but not on that one itself;
        // ExpandAllItems and CollapseAllItems take care of it first.
        for (const auto& child : group.children) {
            if (!IsGroup(*child))
                continue;
            outline->setExpanded(model->IndexOf(child.get()), expanded);
            SetAllExpanded(*child, expanded);
        }
    }
};

CocoaHierarchicViewController::CocoaHierarchicViewController(PaneClient* pane, HierarchicViewClient* view,
                                                             const ViewRect& frame)
    : CocoaViewController(pane), mImpl(std::make_unique<Impl>()), mView(view), mLineHeight(kDefaultLineHeight) {
    auto* outline = new CocoaHierarchicOutlineView(this);
    mImpl->outline = outline;
    SetView(outline);
    SetLogicalFrame(outline, QRectF(frame.x, frame.y, frame.width, frame.height));
    auto* model = new CocoaHierarchicModel(outline);
    mImpl->model = model;
    // The outline gets its selection model along with the model, so the connection below has to
    // come after this.
    outline->setModel(model);
    auto* cell = new CocoaHierarchicViewCell(this, outline);
    mImpl->cell = cell;
    outline->setItemDelegate(cell);
    outline->setFont(ViewFont(kFontSize));
    QObject::connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, mImpl->context.get(), [this] {
        // A line selected tells the pane its entry, without a double click or modifiers.
        const std::int32_t line = SelectedLine();
        const std::int64_t ref = GetNthItemRef(line);
        if (line == 0 || mView == nullptr)
            return;
        HierarchicViewClient* view = mView;
        Guarded("sélection dans l'arborescence", [&] { view->HierarchicItemClicked(ref, false, 0); });
    });
}

CocoaHierarchicViewController::~CocoaHierarchicViewController() {
    // The connection is cut first, so that no selection change can reach a controller being taken
    // down. The outline and the cell may still be alive, and with a null controller they stop
    // asking it for anything.
    mImpl->context.reset();
    if (mImpl->outline)
        mImpl->outline->SetController(nullptr);
    if (mImpl->cell)
        mImpl->cell->SetController(nullptr);
}

void CocoaHierarchicViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    // Without a pane there is nobody to report to, so selection changes are no longer passed on.
    if (pane == nullptr)
        mView = nullptr;
}

CocoaHierarchicOutlineView* CocoaHierarchicViewController::GetOutlineView() const {
    return mImpl->outline;
}

void CocoaHierarchicViewController::Refresh() {
    // Repaints the rows without measuring them again; a change of row height needs a new layout,
    // as in SetLineHeight.
    if (mImpl->outline)
        mImpl->outline->viewport()->update();
}

namespace {

bool InsertEntry(CocoaHierarchicViewController::Impl& impl, std::unique_ptr<HierarchicEntry> entry,
                 std::int32_t index, std::int64_t groupRef) {
    HierarchicEntry* group = impl.GroupForRef(groupRef);
    // index counts from 1, and 0 means at the end. In a group of 3 children, 1 goes in front, 4
    // goes behind the last, and 0 does the same as 4; 5 and negative numbers are refused.
    if (group == nullptr || index < 0 || static_cast<std::size_t>(index) > group->children.size() + 1)
        return false;
    const std::size_t place = index == 0 ? group->children.size() : static_cast<std::size_t>(index - 1);
    impl.model->Insert(*group, place, std::move(entry));
    return true;
}

std::unique_ptr<HierarchicEntry> EntryFor(const HierarchicItem& item, HierarchicEntryType type) {
    auto entry = std::make_unique<HierarchicEntry>();
    entry->name = StringWithPString(item.title);
    // The id is narrowed on the way in, so GetNthItemID gives back the narrowed value and not
    // always the one passed.
    entry->id = KeptID(item.id);
    entry->icon = item.icon;
    entry->selectable = item.selectable;
    entry->type = type;
    return entry;
}

}  // namespace

bool CocoaHierarchicViewController::InsertItem(const HierarchicItem& item, std::int32_t index, std::int64_t groupRef,
                                               std::int64_t& ref) {
    std::unique_ptr<HierarchicEntry> entry = EntryFor(item, HierarchicEntryType::Leaf);
    // The entry takes the next number before it is handed over, but the counter moves on only
    // after success, so a refused insertion uses up no reference and leaves ref untouched. Items,
    // groups and spaces draw from this one counter and so never share a number.
    entry->ref = mLastItemRef + 1;
    if (!mImpl->model || !InsertEntry(*mImpl, std::move(entry), index, groupRef))
        return false;
    ref = ++mLastItemRef;
    return true;
}

bool CocoaHierarchicViewController::InsertGroup(const HierarchicItem& item, std::int32_t index, std::int64_t groupRef,
                                                std::int64_t& ref) {
    std::unique_ptr<HierarchicEntry> entry = EntryFor(item, HierarchicEntryType::Group);
    entry->ref = mLastItemRef + 1;
    if (!mImpl->model || !InsertEntry(*mImpl, std::move(entry), index, groupRef))
        return false;
    ref = ++mLastItemRef;
    return true;
}

bool CocoaHierarchicViewController::InsertSpace(double height, std::int32_t index, std::int64_t groupRef,
                                                std::int64_t& ref) {
    auto entry = std::make_unique<HierarchicEntry>();
    entry->type = HierarchicEntryType::Space;
    // A space keeps this height whatever SetLineHeight sets, as sizeHint reads it from the entry.
    entry->height = height;
    entry->ref = mLastItemRef + 1;
    if (!mImpl->model || !InsertEntry(*mImpl, std::move(entry), index, groupRef))
        return false;
    ref = ++mLastItemRef;
    return true;
}

bool CocoaHierarchicViewController::RemoveItem(std::int64_t ref, std::int64_t groupRef) {
    // 0 means the whole tree. Otherwise the entry is looked for at any depth below the group, not
    // just among its direct children, and removing a group takes all it holds with it.
    const HierarchicEntry* group = groupRef == 0 ? mImpl->Root() : mImpl->ForRef(groupRef);
    HierarchicEntry* entry = group != nullptr ? mImpl->ForRef(ref, group) : nullptr;
    if (entry == nullptr)
        return false;
    mImpl->model->Remove(*entry);
    return true;
}

void CocoaHierarchicViewController::SetTitle(const unsigned char* text, std::int32_t alignment) {
    if (!mImpl->model)
        return;
    mImpl->model->SetTitle(Text(text));
    // In Qt leading and left are the same flag, so 0 and 1 come out alike. A number outside 0 to 4
    // leaves the alignment as it was.
    switch (alignment) {
    case 0:
        mImpl->model->SetTitleAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        break;
    case 1:
        mImpl->model->SetTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case 2:
        mImpl->model->SetTitleAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    case 3:
        mImpl->model->SetTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case 4:
        mImpl->model->SetTitleAlignment(Qt::AlignJustify | Qt::AlignVCenter);
        break;
    default:
        break;
    }
}

void CocoaHierarchicViewController::SetIconList(const HierarchicIcon* list, std::uint32_t count) {
    // The pointer is kept, not a copy, and the cell reads through it whenever it measures or
    // paints. The caller's array must live until another list or null is set. Null also sets the
    // count to 0.
    mIconList = list;
    mIconCount = list != nullptr ? count : 0;
    Refresh();
}

void CocoaHierarchicViewController::SetBackgroundColor(double red, double green, double blue) {
    if (!mImpl->outline)
        return;
    QPalette colours = mImpl->outline->palette();
    // Base is the palette role that item views fill their background with. The parts run from 0 to
    // 1.
    colours.setColor(QPalette::Base,
                     QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)));
    mImpl->outline->setPalette(colours);
}

void CocoaHierarchicViewController::SetTransparentBackground() {
    if (!mImpl->outline)
        return;
    QPalette colours = mImpl->outline->palette();
    // A see-through base colour goes together with switching off the automatic fill of the outline
    // and its viewport, so that what lies behind can show.
    colours.setColor(QPalette::Base, Qt::transparent);
    mImpl->outline->setPalette(colours);
    mImpl->outline->viewport()->setAutoFillBackground(false);
    mImpl->outline->setAutoFillBackground(false);
}

void CocoaHierarchicViewController::SetLineHeight(double height) {
    mLineHeight = height;
    if (mImpl->outline)
        mImpl->outline->doItemsLayout();
}

void CocoaHierarchicViewController::SetIconHeight(std::int32_t height) {
    mIconHeight = height;
    Refresh();
}

namespace {

// Starts from the font the widget has, so whatever is passed as null stays the same. A size of 0
// or less is ignored too, which lets a caller change just the name. The size comes last so that it
// is worked out on the new family.
void ChangeFont(QWidget* widget, const QString* name, const double* size) {
    if (widget == nullptr)
        return;
    QFont font = widget->font();
    if (name != nullptr)
        font.setFamily(*name);
    if (size != nullptr && *size > 0)
        font = InViewPoints(font, *size);
    widget->setFont(font);
}

}  // namespace

void CocoaHierarchicViewController::SetHeaderFont(const unsigned char* name, double size) {
    const QString family = Text(name);
    // The test belongs here because header() is called on the outline. SetFont and its like pass
    // the outline on as it is, and ChangeFont does nothing with null.
    if (mImpl->outline)
        ChangeFont(mImpl->outline->header(), &family, &size);
}

void CocoaHierarchicViewController::SetHeaderFontName(const unsigned char* name) {
    const QString family = Text(name);
    if (mImpl->outline)
        ChangeFont(mImpl->outline->header(), &family, nullptr);
}

void CocoaHierarchicViewController::SetHeaderFontSize(double size) {
    if (mImpl->outline)
        ChangeFont(mImpl->outline->header(), nullptr, &size);
}

void CocoaHierarchicViewController::SetFont(const unsigned char* name, double size) {
    const QString family = Text(name);
    ChangeFont(mImpl->outline, &family, &size);
}

void CocoaHierarchicViewController::SetFontName(const unsigned char* name) {
    const QString family = Text(name);
    ChangeFont(mImpl->outline, &family, nullptr);
}

void CocoaHierarchicViewController::SetFontSize(double size) {
    ChangeFont(mImpl->outline, nullptr, &size);
}

std::int32_t CocoaHierarchicViewController::NbOfItems() const {
    // Counts the visible lines, spaces included. What a closed group holds is left out, so the
    // number changes as groups open and close.
    return static_cast<std::int32_t>(mImpl->Lines().size());
}

std::int64_t CocoaHierarchicViewController::GetNthItemRef(std::int32_t line) const {
    const HierarchicEntry* entry = mImpl->AtLine(line);
    return entry != nullptr ? entry->ref : 0;
}

std::int64_t CocoaHierarchicViewController::GetNthItemID(std::int32_t line) const {
    const HierarchicEntry* entry = mImpl->AtLine(line);
    return entry != nullptr ? entry->id : 0;
}

bool CocoaHierarchicViewController::GetNthItem(std::int32_t line, HierarchicItem& item, std::int32_t& level,
                                               bool& expanded, std::int64_t& ref) const {
    const HierarchicEntry* entry = mImpl->AtLine(line);
    if (entry == nullptr)
        return false;
    FillItem(*entry, item);
    level = 0;
    // Counts the groups above the entry and leaves out the root, the one entry without a parent: a
    // top-level entry has level 0, one inside a top-level group has level 1.
    for (const HierarchicEntry* up = entry->parent; up != nullptr && up->parent != nullptr; up = up->parent)
        ++level;
    expanded = mImpl->Expanded(*entry);
    ref = entry->ref;
    return true;
}

std::int32_t CocoaHierarchicViewController::NbOfChildItemsForGroup(std::int64_t groupRef) const {
    const HierarchicEntry* group = mImpl->GroupForRef(groupRef);
    // Direct children only, whether the group is open or not. A leaf, a space or an unknown
    // reference gives 0, the same as an empty group.
    return group != nullptr ? static_cast<std::int32_t>(group->children.size()) : 0;
}

bool CocoaHierarchicViewController::GetNthChildItemForGroup(std::int64_t groupRef, std::int32_t index,
                                                            HierarchicItem& item, bool& expanded,
                                                            std::int64_t& ref) const {
    const HierarchicEntry* group = mImpl->GroupForRef(groupRef);
    // index counts the children from 1, independent of the visible lines. On failure the caller's
    // variables are left as they were.
    if (group == nullptr || index < 1 || static_cast<std::size_t>(index) > group->children.size())
        return false;
    const HierarchicEntry& entry = *group->children[static_cast<std::size_t>(index - 1)];
    FillItem(entry, item);
    expanded = mImpl->Expanded(entry);
    ref = entry.ref;
    return true;
}

bool CocoaHierarchicViewController::GetItemForRef(std::int64_t ref, HierarchicItem& item) const {
    const HierarchicEntry* entry = mImpl->ForRef(ref);
    if (entry == nullptr)
        return false;
    FillItem(*entry, item);
    return true;
}

bool CocoaHierarchicViewController::SetItemName(const unsigned char* name, std::int64_t ref) {
    HierarchicEntry* entry = mImpl->ForRef(ref);
    if (entry == nullptr)
        return false;
    entry->name = Text(name);
    // Makes the outline draw the row with its new name.
    mImpl->model->Changed(*entry);
    return true;
}

void CocoaHierarchicViewController::ExpandItem(std::int64_t ref) {
    // The outline needs no test of its own here: the model is its child, so with the outline gone
    // ForRef finds nothing.
    if (const HierarchicEntry* entry = mImpl->ForRef(ref); entry != nullptr && IsGroup(*entry))
        mImpl->outline->setExpanded(mImpl->model->IndexOf(entry), true);
}

void CocoaHierarchicViewController::CollapseItem(std::int64_t ref) {
    if (const HierarchicEntry* entry = mImpl->ForRef(ref); entry != nullptr && IsGroup(*entry))
        mImpl->outline->setExpanded(mImpl->model->IndexOf(entry), false);
}

void CocoaHierarchicViewController::ExpandAllItems(std::int64_t ref) {
    // The test matters for reference 0, where the root is used directly, without a search that
    // could come back empty.
    if (!mImpl->outline)
        return;
    if (ref == 0) {
        mImpl->SetAllExpanded(*mImpl->Root(), true);
        return;
    }
    if (const HierarchicEntry* entry = mImpl->ForRef(ref); entry != nullptr && IsGroup(*entry)) {
        mImpl->outline->setExpanded(mImpl->model->IndexOf(entry), true);
        mImpl->SetAllExpanded(*entry, true);
    }
}

void CocoaHierarchicViewController::CollapseAllItems(std::int64_t ref) {
    if (!mImpl->outline)
        return;
    if (ref == 0) {
        mImpl->SetAllExpanded(*mImpl->Root(), false);
        return;
    }
    if (const HierarchicEntry* entry = mImpl->ForRef(ref); entry != nullptr && IsGroup(*entry)) {
        // The inner groups are closed as well, so opening this one again later shows them closed.
        mImpl->outline->setExpanded(mImpl->model->IndexOf(entry), false);
        mImpl->SetAllExpanded(*entry, false);
    }
}

bool CocoaHierarchicViewController::ItemIsExpanded(std::int64_t ref) const {
    const HierarchicEntry* entry = mImpl->ForRef(ref);
    // Tells the group's own state: a group left open inside a closed one still counts as expanded,
    // though it has no line.
    return entry != nullptr && mImpl->Expanded(*entry);
}

bool CocoaHierarchicViewController::FindByID(std::int64_t id, std::int64_t groupRef, std::int64_t& ref,
                                             std::int32_t& line) const {
    const HierarchicEntry* group = groupRef == 0 ? mImpl->Root() : mImpl->ForRef(groupRef);
    if (group == nullptr)
        return false;
    const std::int64_t kept = KeptID(id);
    const HierarchicEntry* entry = Find(*group, [kept](const HierarchicEntry& e) { return e.id == kept; });
    if (entry == nullptr)
        return false;
    ref = entry->ref;
    line = mImpl->LineOf(entry);
    return true;
}

bool CocoaHierarchicViewController::FindByRef(std::int64_t ref, std::int64_t groupRef, std::int32_t& line) const {
    const HierarchicEntry* group = groupRef == 0 ? mImpl->Root() : mImpl->ForRef(groupRef);
    const HierarchicEntry* entry = group != nullptr ? mImpl->ForRef(ref, group) : nullptr;
    if (entry == nullptr)
        return false;
    // 0 when the entry lies inside a closed group, although the call returns true.
    line = mImpl->LineOf(entry);
    return true;
}

bool CocoaHierarchicViewController::FindByName(const unsigned char* name, std::int64_t groupRef, std::int64_t& ref,
                                               std::int32_t& line) const {
    const HierarchicEntry* group = groupRef == 0 ? mImpl->Root() : mImpl->ForRef(groupRef);
    if (group == nullptr)
        return false;
    const QString wanted = Text(name);
    // Compares with the stored name, capitals included: a group named "Mail" shows as "MAIL" but
    // is found as "Mail". An entry of any type can match.
    const HierarchicEntry* entry = Find(*group, [&wanted](const HierarchicEntry& e) { return e.name == wanted; });
    if (entry == nullptr)
        return false;
    ref = entry->ref;
    line = mImpl->LineOf(entry);
    return true;
}

void CocoaHierarchicViewController::SelectLine(std::int32_t line, bool state) {
    const HierarchicEntry* entry = mImpl->AtLine(line);
    if (entry == nullptr || !mImpl->outline)
        return;
    const QModelIndex index = mImpl->model->IndexOf(entry);
    // Selecting replaces the selection, while deselecting takes away just this line. A change goes
    // through selectionChanged and so may reach the client.
    mImpl->outline->selectionModel()->select(
        index, (state ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void CocoaHierarchicViewController::ClearSelection() {
    if (mImpl->outline)
        mImpl->outline->clearSelection();
}

std::int32_t CocoaHierarchicViewController::SelectedLine() const {
    if (!mImpl->outline)
        return 0;
    const QModelIndexList selected = mImpl->outline->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return 0;
    std::int32_t first = 0;
    for (const QModelIndex& index : selected) {
        const std::int32_t line = mImpl->LineOf(mImpl->model->EntryOf(index));
        if (line != 0 && (first == 0 || line < first))
            first = line;
    }
    return first;
}

void CocoaHierarchicViewController::ShowSelection() {
    if (!mImpl->outline)
        return;
    const QModelIndexList selected = mImpl->outline->selectionModel()->selectedRows();
    // To bring the entry into view, scrollTo also opens closed groups above it, which can shift
    // line numbers.
    if (!selected.isEmpty())
        mImpl->outline->scrollTo(selected.front());
}

// The source view.

CocoaSourceViewController::CocoaSourceViewController(PaneClient* pane, const ViewRect& frame)
    : CocoaViewController(pane) {
    // A plain tree view on a model that gets no entries here, so it comes up empty. The model is
    // the tree's child and is deleted with it. The title is set, but the header that would show it
    // is hidden.
    auto* outline = new QTreeView;
    outline->setObjectName(QStringLiteral("SourceView"));
    auto* model = new CocoaHierarchicModel(outline);
    model->SetTitle(QStringLiteral("SourceView"));
    outline->setModel(model);
    outline->setHeaderHidden(true);
    outline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetView(outline);
    SetLogicalFrame(outline, QRectF(frame.x, frame.y, frame.width, frame.height));
}

CocoaSourceViewController::~CocoaSourceViewController() = default;

}  // namespace platform
