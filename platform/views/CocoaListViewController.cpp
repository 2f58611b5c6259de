/*
 * Shows a list that client code draws itself inside a Qt table. The model holds just a row count
 * and the columns, the delegate calls the client back to draw, and the controller sits between:
 * client calls change the model, header and selection, while Qt signals and events become client
 * callbacks. The controller keeps the shared state, such as the line last prepared for drawing,
 * the sort key and the flags that silence callbacks while columns are rebuilt. Table, header and
 * cell hold a back pointer to the controller that its destructor clears, so their handlers test it
 * for null. Lines are counted from 1 in the drawing callbacks and from 0 in those for clicks,
 * drags and moves.
 */
#include "platform/views/CocoaListViewController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/input/KeyModifiers.h"
#include "platform/system/Trace.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/Desktop.h"
#include "platform/views/ViewBridge.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ListTableViews.h"
#include "platform/views/qt/RowDrag.h"
#include "platform/views/qt/ScrollBarStyle.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kListFontSize = 11;
// The row height of a table nobody set one for.
constexpr int kDefaultRowHeight = 17;
// How near a row's edge a drop goes between rows rather than on the row.
constexpr int kDropMargin = 2;
// Tested against the result of KeyModifier in Press, where it lets a command-click on a selected
// row go to the table's own handling before the list hears of it.
constexpr std::uint16_t kCommandKey = 0x0100;

// Shared by the writing side, MimeDataForRows, and the reading side, DropData, so that both name
// the same formats in the same order.
RowDragFormats DragFormats() {
    return {QString::fromLatin1(kDragDropOneLine), QString::fromLatin1(kDragDropFrom)};
}

// The local files a drag from outside carries (UTF-8 paths); none for rows of a list.
std::vector<std::string> DraggedLocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    // A drag with the one-line format holds rows of a list, so it is not read as files even if it
    // carries addresses as well.
    if (data == nullptr || data->hasFormat(QString::fromLatin1(kDragDropOneLine)) || !data->hasUrls())
        return paths;
    // Addresses that are not local are left out. A drag of web links alone therefore gives an
    // empty result, TableDropAction answers a move, and the drop ends in AcceptDrop, which takes
    // nothing but rows of this list.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

// Whether the drag is text from another program: no rows of a list, no addresses.
bool CarriesOutsideText(const QMimeData* data) {
    // Text that comes along with addresses does not count as text here: a file dragged with its
    // path as text goes to DropFiles, not to DropText.
    return data != nullptr && !data->hasFormat(QString::fromLatin1(kDragDropOneLine)) && !data->hasUrls() &&
           data->hasText() && !data->text().isEmpty();
}

// The dragged text as the lists read text: Mac Roman, lines ended by CR.
std::string DraggedOutsideText(const QMimeData* data) {
    std::string text;
    if (!CarriesOutsideText(data))
        return text;
    QString lines = data->text();
    // The pair goes first: if single line feeds were replaced before it, "a\r\nb" would become
    // "a\r\rb", with an empty line in between.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    StringToMacRomanReplacing(lines, text);
    return text;
}

// Files and text are copied in, never moved: a move would let the other program delete them.
Qt::DropAction TableDropAction(const QMimeData* data) {
    // The condition covers the whole expression before the question mark: a move is the answer for
    // rows, and also for null data or a drag that is neither files nor text. dropEvent relies on
    // this to tell rows from what is copied in.
    return DraggedLocalFiles(data).empty() && !CarriesOutsideText(data) ? Qt::MoveAction : Qt::CopyAction;
}

// Selected rows of a table without the focus: a neutral grey, on which the lists' own colours
// (a chart legend's blue, red...) still read; the desktop's inactive highlight is often its blue.
QColor UnfocusedSelectionColor() {
    return IsDarkMode() ? QColor(70, 70, 70) : QColor(212, 212, 212);
}

// Takes off the space character alone, where QString::trimmed would also take tabs and line ends.
// The second loop stops at first, so a text made of spaces gives an empty string and not a
// negative length.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// With short titles, "Long name [Short]" shows "Short" and "Word (a note)" shows "Word".
QString ShownTitle(const QString& title, bool shortTitles) {
    if (!shortTitles)
        return title;
    // The bracket is expected to close the title, since the last character is left out. In "Price
    // [Pr]" the opening bracket is at 6 and the length is 10, so mid(7, 2) gives "Pr"; a title
    // that ends with the opening bracket gives an empty string.
    const qsizetype bracket = title.indexOf(QLatin1Char('['));
    if (bracket >= 0)
        return bracket + 1 < title.size() ? title.mid(bracket + 1, title.size() - 1 - (bracket + 1)) : QString();
    // Looked for after the bracket, which wins when a title has both. In "Word (a note)" the
    // parenthesis is at 5; left(5) is "Word " and the trim takes off the space before the note.
    const qsizetype parenthesis = title.indexOf(QLatin1Char('('));
    if (parenthesis >= 0)
        return TrimSpaces(title.left(parenthesis));
    return title;
}

// Turns one column of the header client into what the model keeps. All columns of a rebuild get
// the same ascending, the order of the current sort, and ColumnClicked later takes it as the
// starting order of a column that is not yet the sorted one.
ListTableColumn MakeColumn(const ListColumn& item, bool shortTitles, bool ascending, int spacing) {
    ListTableColumn column;
    column.id = item.id;
    // ApplySortIndicator compares this text with the sort key, so both must be written the same
    // way: id 12 gives "12" here and also through std::to_string in ResetAllColumns.
    column.identifier = QString::number(item.id);
    // Either of the two bits is enough to make the column unsortable: 0x10, 0x20 and 0x30 all fail
    // the test.
    column.sortable = (item.style & 0x30) == 0;
    column.ascending = ascending;
    column.width = std::max(0, item.width - spacing);
    column.minWidth = std::max(0, item.minWidth - spacing);
    column.maxWidth = std::max(0, item.maxWidth - spacing);
    // Both bits are looked at: 0x40 makes an image column, while 0x80 and 0xC0 leave a text one.
    // In an image column the title is the name of the image that headerData loads.
    column.headerCell.image = (item.style & 0xC0) == 0x40;
    column.headerCell.title = ShownTitle(StringWithPString(item.title), shortTitles);
    switch (item.style & 0x03) {
    case 0:
        column.headerCell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        break;
    case 1:
        column.headerCell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    case 2:
        column.headerCell.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        break;
    // The value 3 leaves the alignment untouched. Where it is unset, headerData answers with
    // nothing and the header view uses its default alignment, left.
    default:
        break;
    }
    return column;
}

// The table draws its rows' backgrounds itself, whole rows under the list's drawing, and no
// focus frame around a cell.
class ListTableStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // CocoaNSTableView::paintEvent fills the rows' bands before the base class paints the
        // cells; a row panel let through here would cover them.
        if (element == PE_PanelItemViewRow || element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// One style is shared by the tables, because setStyle takes no ownership. The application object
// is its parent and deletes it; the QPointer then reads null instead of dangling.
QStyle* TheListTableStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListTableStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void Trace(const QString& text) {
    WriteTrace(text.toStdString());
}

}  // namespace

// The model.

int CocoaListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children, so it must get 0 and
    // not the row count.
    return parent.isValid() ? 0 : mRows;
}

int CocoaListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mColumns.size());
}

QVariant CocoaListModel::data(const QModelIndex&, int role) const {
    // Every cell's value is empty: the list draws it.
    if (role == Qt::DisplayRole)
        return QString();
    return {};
}

// The section is the logical index, which stays the place in mColumns even while the user has
// dragged the columns into another order.
QVariant CocoaListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const CocoaNSTableHeaderCell& cell = mColumns[static_cast<std::size_t>(section)].headerCell;
    switch (role) {
    case Qt::DisplayRole:
        // An image column gives no text, or the image's name would be drawn beside the picture.
        return cell.image ? QVariant() : QVariant(cell.title);
    case Qt::DecorationRole: {
        if (!cell.image)
            return {};
        const QImage image = LoadNamedImage(cell.title.toStdString());
        return image.isNull() ? QVariant() : QVariant(QPixmap::fromImage(image));
    }
    case Qt::TextAlignmentRole:
        return cell.alignment ? QVariant(static_cast<int>(*cell.alignment)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags CocoaListModel::flags(const QModelIndex& index) const {
    // The space under the rows has an invalid index. It takes drops too, so that rows can be
    // dropped after the last one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// The base table's drag events compare these names with the dragged data before they show where a
// drop would land. They are the two names of DragFormats.
QStringList CocoaListModel::mimeTypes() const {
    return {QString::fromLatin1(kDragDropOneLine), QString::fromLatin1(kDragDropFrom)};
}

// Grows or shrinks at the end instead of resetting the model, so the rows that stay keep their
// selection. Going from 10 rows to 13 announces rows 10 to 12 as inserted, and going back
// announces the same three as removed; an equal count announces nothing. The count must not be
// negative, which SetNumberOfLines sees to.
void CocoaListModel::SetRows(int count) {
    if (count > mRows) {
        beginInsertRows(QModelIndex(), mRows, count - 1);
        mRows = count;
        endInsertRows();
    } else if (count < mRows) {
        beginRemoveRows(QModelIndex(), count, mRows - 1);
        mRows = count;
        endRemoveRows();
    }
}

void CocoaListModel::InsertRowsAt(int position, int count) {
    if (count <= 0)
        return;
    // The upper limit is the row count itself and not the last row, so that a position at or past
    // the end appends.
    position = std::clamp(position, 0, mRows);
    beginInsertRows(QModelIndex(), position, position + count - 1);
    mRows += count;
    endInsertRows();
}

void CocoaListModel::RemoveRowsAt(int position, int count) {
    position = std::clamp(position, 0, mRows);
    // Held to the rows there are: with 10 rows, removing 5 at 8 takes rows 8 and 9, and a position
    // at the end takes none.
    count = std::min(count, mRows - position);
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), position, position + count - 1);
    mRows -= count;
    endRemoveRows();
}

// Answers whether the set of columns changed. With the same ids in the same order, new titles,
// widths and limits are stored and the header alone is told; otherwise the model is reset, which
// clears the selection, and ResetAllColumns puts that back afterwards.
bool CocoaListModel::SetColumns(std::vector<ListTableColumn> columns) {
    const bool same = columns.size() == mColumns.size() &&
                      std::equal(columns.begin(), columns.end(), mColumns.begin(),
                                 [](const ListTableColumn& a, const ListTableColumn& b) { return a.id == b.id; });
    if (same) {
        mColumns = std::move(columns);
        if (!mColumns.empty())
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        return false;
    }
    beginResetModel();
    mColumns = std::move(columns);
    endResetModel();
    return true;
}

// The cell.

CocoaListViewCell::CocoaListViewCell(CocoaListViewController* controller, QObject* parent)
    : QStyledItemDelegate(parent), mController(controller) {}

// Hands one cell to the client. The first cell of a row also has the client prepare the line and
// draw its background across the whole table, and the row's other cells skip that. This works
// because Qt paints the cells of a row one after the other.
void CocoaListViewCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CocoaListViewController* controller = mController;
    if (controller == nullptr || !controller->DrawingEnabled() || !index.isValid())
        return;
    CocoaNSTableView* table = controller->GetTableView();
    const auto* model = table != nullptr ? static_cast<const CocoaListModel*>(table->model()) : nullptr;
    if (model == nullptr || index.column() >= model->columnCount())
        return;
    const std::int32_t row = index.row();
    const std::int16_t columnId = model->Columns()[static_cast<std::size_t>(index.column())].id;
    const bool highlighted = option.state.testFlag(QStyle::State_Selected);
    // option.rect is in the viewport, so the scroll offsets are added to get the place in the
    // whole table.
    const double hOffset = table->horizontalScrollBar()->value();
    const double vOffset = table->verticalScrollBar()->value();
    const QRectF rect = option.rect;
    const double cellX = rect.x() + hOffset;
    const double cellY = rect.y() + vOffset;
    const double cellWidth = rect.width();
    const double cellHeight = rect.height();
    const double tableWidth = table->TableSize().width();

    std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(*painter, table->viewport());
    context->SaveState();
    // The list draws in the table's coordinates across, and bottom-up from 0 to the cell's
    // height down.
    context->TranslateCTM(-hOffset, rect.y() + cellHeight);
    // With a row at y 34 and 17 high, the translation puts the origin at 51 and the flip makes
    // heights grow upward: 0 is the row's lower edge and 17 its upper edge at 34.
    context->ScaleCTM(1, -1);
    const EnvironmentFrame frame{0, 0, Truncated(cellHeight), Truncated(tableWidth), false};
    const std::int32_t line = row + 1;
    // Down, this rectangle is measured from the top of the table, while the cell's rectangle
    // further on runs from 0 to the cell's height.
    const ShortRect rowRect{Truncated(cellY), 0, Truncated(cellY + cellHeight), Truncated(cellX + tableWidth)};
    Guarded("dessin d'une ligne", [&] {
        if (controller->CurrentDrawingLine() != row) {
            // A list without header prepares its whole lines itself.
            ListViewClient* preparing = controller->HasHeader() ? controller->GetListWithHeaderView()
                                                                : controller->GetListView();
            if (preparing != nullptr)
                preparing->ListBeginDrawLine(line);
            if (ListViewClient* list = controller->GetListView())
                list->ListDrawLineBackground(*context, frame, line, rowRect, highlighted);
            // Noted once the background is drawn, so that the row's next cells do not paint it
            // over those already drawn. paintEvent, Refresh and RefreshLine put -1 back, which no
            // row equals.
            controller->SetCurrentDrawingLine(row);
        }
        // Without a header there is a single column as wide as the table, and the client draws the
        // line in one call.
        if (!controller->HasHeader()) {
            if (ListViewClient* list = controller->GetListView())
                list->ListDrawLine(*context, frame, line, rowRect, highlighted);
            return;
        }
        // Stays 0 when the header client has been taken away by SetCPPane.
        std::uint16_t style = 0;
        if (ListHeaderClient* header = controller->ListHeader())
            header->HeaderGetColumnStyle(header->HeaderFindColumnByID(columnId), style);
        if (ListViewClient* withHeader = controller->GetListWithHeaderView()) {
            withHeader->ListPrepareCellDrawing(*context, frame, line);
            const ShortRect cell{0, Truncated(cellX), Truncated(cellHeight), Truncated(cellX + cellWidth)};
            withHeader->ListDrawCell(*context, frame, line, columnId, cell, style, highlighted);
        }
    });
    context->RestoreState();
}

// The column header.

CocoaNSTableHeaderView::CocoaNSTableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Qt's own lower bound is taken out of the way, so that the limits of each column, which
    // ColumnResized applies, are the ones that count.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Right presses come to mousePressEvent, and no context menu event is passed on to the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void CocoaNSTableHeaderView::mousePressEvent(QMouseEvent* event) {
    const bool control = KeyModifier(*event) & key_modifier::kControl;
    // Control with the left button counts as a right click, as on the Mac. Neither reaches the
    // base class, so the press cannot start a sort, a move or a resize.
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && control)) {
        ColumnMenu(event);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

bool CocoaNSTableHeaderView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowToolTip(static_cast<QHelpEvent*>(event));
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

void CocoaNSTableHeaderView::ShowToolTip(QHelpEvent* event) {
    ListHeaderClient* header = mController != nullptr ? mController->ListHeader() : nullptr;
    const auto* columns = dynamic_cast<const CocoaListModel*>(model());
    // This is -1 when the pointer is past the last column; the checks below then keep it from
    // being used as an index.
    const int section = logicalIndexAt(event->pos());
    // A Pascal string, whose first byte is the length. It is cleared first, so that a client that
    // answers yes without writing gives an empty tip, which is not shown.
    unsigned char text[256] = {0};
    const bool answered =
        header != nullptr && columns != nullptr && section >= 0 &&
        static_cast<std::size_t>(section) < columns->Columns().size() &&
        GuardedResult("bulle d'aide de l'en-tête", false, [&] {
            // The column is looked up by id because its place at the client can differ from the
            // section.
            const std::int16_t id = columns->Columns()[static_cast<std::size_t>(section)].id;
            return header->HeaderColumnToolTip(header->HeaderFindColumnByID(id), id, text);
        });
    if (!answered || text[0] == 0) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // The tip stays while the pointer is over the same column.
    const QRect area(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
    QToolTip::showText(event->globalPos(), StringWithPString(text), viewport(), area);
}

void CocoaNSTableHeaderView::ColumnMenu(QMouseEvent* event) {
    ListHeaderClient* header = mController != nullptr ? mController->ListHeader() : nullptr;
    if (header == nullptr)
        return;
    PlatformView* view = PlatformView::For(this);
    // The client draws in the view's focused context, so the lock comes before the call, and
    // leaving here without it needs no unlock.
    if (!view->LockFocusIfCanDraw())
        return;
    const QRectF frame = LogicalFrame(this);
    const EnvironmentFrame environment{0, 0, Truncated(frame.height()), Truncated(frame.width()), true};
    // The header scrolls with the table: its positions across are the table's.
    const std::int16_t h = Truncated(event->position().x() + offset());
    const std::int16_t v = Truncated(event->position().y());
    // A command chosen in the menu may close the window and delete this header. The view is that
    // of the header, so it is touched again only if the header still lives.
    QPointer<CocoaNSTableHeaderView> alive(this);
    Guarded("menu des colonnes", [&] {
        const std::int16_t index = header->HeaderFindColumnAtPosition(h);
        header->HeaderContextClick(view->GetFocusedContext(), environment, view, index, v, h);
    });
    if (alive)
        view->UnlockFocus();
}

// The table.

void CocoaListClipView::HandleMouseMoved(QPointF point) {
    // The viewport's parent is the table, which expects the point in viewport coordinates, so it
    // is passed on unchanged.
    if (auto* table = dynamic_cast<CocoaNSTableView*>(parentWidget()))
        table->HandleMouseMoved(point);
}

CocoaNSTableView::CocoaNSTableView(CocoaListViewController* controller) : mController(controller) {
    // The viewport is replaced before tracking is set, since the setting belongs to the viewport
    // and would go with the old one.
    setViewport(new CocoaListClipView);
    // Without tracking, moves come just while a button is down, and the list could not change the
    // cursor or note its help area under a hovering pointer.
    viewport()->setMouseTracking(true);
    setStyle(TheListTableStyle());
    UseFrameworkScrollBars(this);
}

CocoaNSTableView::~CocoaNSTableView() {
    QToolTip::hideText();
}

// Takes the larger of contents and view in each direction, so that line backgrounds reach the
// view's edge: columns 300 wide in a view of 400 give 400, and columns 600 wide give 600.
QSizeF CocoaNSTableView::TableSize() const {
    const QSize visible = viewport()->size();
    return QSizeF(std::max(horizontalHeader()->length(), visible.width()),
                  std::max(verticalHeader()->length(), visible.height()));
}

int CocoaNSTableView::RowsWidth() const {
    // Before its first showing the viewport keeps a stand-in size: the frame tells, less the scroll bar
    // always there.
    if (isVisible() && !testAttribute(Qt::WA_PendingResizeEvent))
        return viewport()->width();
    // At 300 wide, with no frame and a scroll bar 15 wide, this gives 285. ResetAllColumns passes
    // the result to the header client as the room its columns have.
    return std::max(0, width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width());
}

// Carries out the layout Qt puts off after a change of rows, then works out the scroll bars'
// ranges. Call it before setting a scroll bar: with the old range, the bar would hold the new
// value down to its old maximum.
void CocoaNSTableView::LayOutNow() {
    executeDelayedItemsLayout();
    updateGeometries();
}

// Gives the last column the room the others leave, within its own limits. The last one is the
// column furthest right on the screen, found by visual order, not the last in the model.
void CocoaNSTableView::SizeLastColumnToFit() {
    QHeaderView* header = horizontalHeader();
    if (header->count() == 0 || model() == nullptr)
        return;
    // While this count is not 0, ColumnResized does not report the width to the header client, so
    // a width that merely follows the view is not stored as if the user had chosen it. The signal
    // comes during resizeSection, before the count goes down again.
    ++mResizingLastColumnCount;
    const int last = header->logicalIndex(header->count() - 1);
    const auto& columns = static_cast<const CocoaListModel*>(model())->Columns();
    // In a view 400 wide with columns adding up to 350, a last column of 80 becomes 80 + 400 - 350
    // = 130. When the columns are too wide the same sum makes it narrower.
    int width = header->sectionSize(last) + viewport()->width() - header->length();
    if (last >= 0 && static_cast<std::size_t>(last) < columns.size()) {
        const ListTableColumn& column = columns[static_cast<std::size_t>(last)];
        // A maximum below the minimum counts as no maximum, the same test as in ColumnResized. The
        // minimum is applied last, so a narrow view cannot squeeze the column below it.
        if (column.maxWidth >= column.minWidth)
            width = std::min(width, column.maxWidth);
        width = std::max(width, column.minWidth);
    }
    header->resizeSection(last, std::max(0, width));
    --mResizingLastColumnCount;
}

// Gives the height first, then the distance across. The height is counted upward from the row's
// lower edge, as when drawing: in a row from 34 to 51, a click at 40 gives 11. The row must exist,
// so callers test it first.
std::pair<std::int16_t, std::int16_t> CocoaNSTableView::ListPoint(QPointF inViewport, int row) const {
    const double x = inViewport.x() + horizontalScrollBar()->value();
    // Measured from the row, not the table: a long table's height passes 16 bits.
    const double rowBottom = rowViewportPosition(row) + rowHeight(row);
    return {Truncated(rowBottom - inViewport.y()), Truncated(x)};
}

bool CocoaNSTableView::event(QEvent* event) {
    // Qt asks with ShortcutOverride before it sends the key press itself. The list gets keys with
    // a command or control modifier at this first step, and the press that follows is then dropped
    // so that the key does not act twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // A new key forgets the one noted before, whose press may not have come.
        mSwallowKey.reset();
        if (KeyEquivalent(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::KeyPress && mSwallowKey) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool same = key->key() == mSwallowKey->first && key->modifiers() == mSwallowKey->second;
        // The note serves for one press, whether it matches or not; a different key goes on to its
        // usual handling.
        mSwallowKey.reset();
        // The key the list took as a key equivalent is not typed as well.
        if (same)
            return true;
    }
    return QTableView::event(event);
}

bool CocoaNSTableView::KeyEquivalent(QKeyEvent* event) {
    // Keys without either modifier are not offered at this step; they reach the list through
    // keyPressEvent.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    if (list == nullptr)
        return false;
    unsigned char characters[256];
    StringToPString(CharactersIgnoringModifiers(*event), characters);
    // Some keys give no character, such as a modifier pressed alone. The length is then 0 and
    // characters[1] has not been set.
    if (characters[0] == 0)
        return false;
    const std::uint16_t modifiers = KeyModifier(*event);
    if (!GuardedResult("équivalent clavier", false, [&] { return list->ListHandleKey(characters[1], modifiers); }))
        return false;
    // Accepting the event makes Qt send the key as an ordinary press instead of running a
    // shortcut. The note in mSwallowKey lets event() recognise that press.
    event->accept();
    mSwallowKey = std::make_pair(event->key(), event->modifiers());
    return true;
}

bool CocoaNSTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowToolTip(event);
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Paints in three layers: the rows' bands, then the cells through the base class and the delegate,
// then the grid lines on top, where no cell can cover them.
void CocoaNSTableView::paintEvent(QPaintEvent* event) {
    // Comes before the bands are filled, because UnfocusedSelectionColor chooses its grey by the
    // dark mode.
    UpdateDarkMode();
    // Each paint draws its rows' backgrounds anew: the part it repaints may start on the row
    // last drawn.
    if (mController != nullptr)
        mController->SetCurrentDrawingLine(-1);
    const QRect area = event->rect();
    // The vertical header is fixed, so all rows have this height and can be found by a division
    // instead of asking for each.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int width = static_cast<int>(TableSize().width());
    {
        // This painter must end before the base class opens its own, since Qt allows one painter
        // at a time on a widget. Hence the block around it.
        QPainter painter(viewport());
        const bool activeLook = hasFocus() || (mController != nullptr && mController->AlwaysActiveLook());
        const QPalette::ColorGroup group = activeLook ? QPalette::Active : QPalette::Inactive;
        const int offset = verticalScrollBar()->value();
        const int rows = model() != nullptr ? model()->rowCount() : 0;
        if (rowHeight > 0) {
            // With rows of 17, a scroll offset of 20 and an area from 0 to 99, first is 20 / 17 =
            // 1 and last is 119 / 17 = 7. Nothing stops last at the row count, so the alternating
            // bands go on through the empty space under the list; the test against rows keeps the
            // selection out of it.
            const int first = std::max(0, (area.top() + offset) / rowHeight);
            const int last = (area.bottom() + offset) / rowHeight;
            for (int row = first; row <= last; ++row) {
                const QRect band(-horizontalScrollBar()->value(), row * rowHeight - offset, width, rowHeight);
                if (row < rows && selectionModel() != nullptr && selectionModel()->isRowSelected(row, QModelIndex()))
                    painter.fillRect(band, activeLook ? palette().brush(group, QPalette::Highlight)
                                                      : QBrush(UnfocusedSelectionColor()));
                else if (alternatingRowColors() && row % 2 == 1)
                    painter.fillRect(band, palette().brush(group, QPalette::AlternateBase));
            }
        }
    }
    QTableView::paintEvent(event);
    const std::uint32_t grid = mController != nullptr ? mController->GridStyle() : 0;
    if (grid == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    painter.setPen(QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if ((grid & list_grid::kHorizontal) && rows > 0) {
        const int first = std::max(0, rowAt(area.top()));
        // rowAt gives -1 under the last row; the lines then go down to the last row and stop
        // there.
        const int last = rowAt(area.bottom()) < 0 ? rows - 1 : rowAt(area.bottom());
        for (int row = first; row <= last; ++row) {
            // The line lies on the row's last pixel, as there is no gap between rows to hold it.
            const int y = rowViewportPosition(row) + rowHeight - 1;
            painter.drawLine(area.left(), y, area.right(), y);
        }
    }
    // Unlike the row lines, these run the full height of the painted area, past the last row.
    if (grid & list_grid::kVertical) {
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int column = horizontalHeader()->logicalIndex(visual);
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(x, area.top(), x, area.bottom());
        }
    }
}

void CocoaNSTableView::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the last column is fitted to the new size of the
    // viewport.
    QTableView::resizeEvent(event);
    SizeLastColumnToFit();
    if (mController != nullptr)
        Guarded("taille de la liste", [&] { mController->Resize(); });
}

void CocoaNSTableView::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

void CocoaNSTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event, true);
}

// Common path of single and double presses. A left press goes to both Qt and the list, in an order
// that depends on the row's selection. mClickCount and mBasePressed are kept for
// mouseReleaseEvent, which sends the double click and must know whether Qt saw the press.
void CocoaNSTableView::Press(QMouseEvent* event, bool doubleClick) {
    mClickCount = mClicks.Press(event->button(), event->globalPosition(), doubleClick);
    mBasePressed = false;
    if (event->button() == Qt::RightButton) {
        RightPress(event);
        return;
    }
    const auto basePress = [this, event] {
        // A command-click changes its row's selection at once, not when the button comes up.
        const bool drag = dragEnabled();
        if (event->modifiers() & Qt::ControlModifier)
            setDragEnabled(false);
        QTableView::mousePressEvent(event);
        setDragEnabled(drag);
        mBasePressed = true;
    };
    if (event->button() != Qt::LeftButton) {
        basePress();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    // Read before the base class gets the press, which may change the selection.
    const bool wasSelected = row >= 0 && selectionModel()->isRowSelected(row, QModelIndex());
    // Taken before the table's own handling may scroll the row.
    const auto point = row >= 0 ? ListPoint(event->position(), row) : std::pair<std::int16_t, std::int16_t>{};
    const std::uint16_t modifiers = KeyModifier(*event);
    const bool command = modifiers & kCommandKey;
    QPointer<CocoaNSTableView> alive(this);
    // A click on a selected row goes to the list first: the table tracks it (a drag may start)
    // only if the list lets it.
    if (!(wasSelected && !command))
        basePress();
    // The press may have set off selection callbacks that deleted the table, so alive is tested
    // before any member. A press outside the rows and columns has had Qt's handling and goes no
    // further.
    if (!alive || row < 0 || column < 0 || mController == nullptr)
        return;
    ListViewClient* list = mController->GetListView();
    if (list == nullptr)
        return;
    const std::int16_t v = point.first;
    const std::int16_t h = point.second;
    // A control-click on a selected row returns without a press for Qt, so mBasePressed stays
    // false and the release skips Qt too.
    if (modifiers & key_modifier::kControl) {
        Guarded("clic contextuel dans la liste", [&] { list->ListContextClick(row, v, h); });
        return;
    }
    // Later presses of a series send nothing here. The double click goes to the list when the
    // button comes up and the count is 2.
    if (mClickCount != 1)
        return;
    const bool goOn = GuardedResult("clic dans la liste", false,
                                    [&] { return list->ListClick(row, v, h, false, modifiers); });
    // Here a click on a selected row, held back above, gets its press after all. A row that was
    // not selected has had it already and must not get a second one.
    if (alive && goOn && wasSelected && !command)
        basePress();
}

void CocoaNSTableView::RightPress(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0 || mController == nullptr)
        return;
    // A right click on one of several selected rows keeps them all, so the menu can act on the
    // whole selection. On any other row, that row becomes the sole selection before the list is
    // asked.
    if (!selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (ListViewClient* list = mController->GetListView()) {
        const auto point = ListPoint(event->position(), row);
        const std::int16_t v = point.first;
        const std::int16_t h = point.second;
        Guarded("clic contextuel dans la liste", [&] { list->ListContextClick(row, v, h); });
    }
}

void CocoaNSTableView::mouseReleaseEvent(QMouseEvent* event) {
    QPointer<CocoaNSTableView> alive(this);
    // The table finishes only what it began.
    if (mBasePressed)
        QTableView::mouseReleaseEvent(event);
    mBasePressed = false;
    // Both clicks of a double click come to the list through ListClick: the first on its press
    // with false, the second here on its release with true.
    if (!alive || event->button() != Qt::LeftButton || mClickCount != 2 || mController == nullptr)
        return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    ListViewClient* list = mController->GetListView();
    if (row < 0 || column < 0 || list == nullptr)
        return;
    const auto point = ListPoint(event->position(), row);
    const std::int16_t v = point.first;
    const std::int16_t h = point.second;
    const std::uint16_t modifiers = KeyModifier(*event);
    Guarded("double clic dans la liste", [&] { list->ListClick(row, v, h, true, modifiers); });
}

void CocoaNSTableView::mouseMoveEvent(QMouseEvent* event) {
    // In a framework window the window walks every movement from its main view.
    if (event->buttons() == Qt::NoButton && CocoaWindowController_::ForWidget(this) == nullptr)
        HandleMouseMoved(event->position());
    QTableView::mouseMoveEvent(event);
}

void CocoaNSTableView::HandleMouseMoved(QPointF point) {
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    if (list == nullptr)
        return;
    // In the scroll view's coordinates.
    const QPointF inScrollView = viewport()->mapTo(this, point);
    const int h = static_cast<int>(inScrollView.x());
    const int v = static_cast<int>(inScrollView.y());
    AdjustCursorIfNeeded(list, h, v, [&](ShortRect& area) {
        Guarded("curseur de la liste", [&] {
            list->ListAdjustCursor(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), area);
        });
    });
    // Inside the area last noted, the list need not be asked again at each movement.
    if (Inside(mToolTipRect, h, v))
        return;
    unsigned char text[256] = {0};
    ShortRect area;
    // The area is all that is kept. ShowToolTip asks for the text again when a tip is due, so a
    // text that has changed meanwhile is shown as it then is.
    if (GuardedResult("bulle d'aide de la liste", false, [&] {
            return list->ListHelpText(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), text, area);
        }))
        mToolTipRect = area;
}

void CocoaNSTableView::ShowToolTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    const QPointF inScrollView = viewport()->mapTo(this, QPointF(help->pos()));
    const int h = static_cast<int>(inScrollView.x());
    const int v = static_cast<int>(inScrollView.y());
    unsigned char text[256] = {0};
    ShortRect area;
    // The list is asked while the pointer is in the area that HandleMouseMoved noted; elsewhere
    // any tip on the screen is hidden.
    const bool answered = list != nullptr && Inside(mToolTipRect, h, v) &&
                          GuardedResult("bulle d'aide de la liste", false, [&] {
                              return list->ListHelpText(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v),
                                                        text, area);
                          });
    if (!answered || text[0] == 0) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // The noted area is in the table's coordinates and QToolTip takes it in those of the viewport.
    // Qt hides the tip once the pointer leaves it.
    const QPoint topLeft = viewport()->mapFrom(this, QPoint(mToolTipRect.left, mToolTipRect.top));
    const QRect rect(topLeft, QSize(mToolTipRect.right - mToolTipRect.left, mToolTipRect.bottom - mToolTipRect.top));
    QToolTip::showText(help->globalPos(), StringWithPString(text), viewport(), rect);
}

void CocoaNSTableView::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t modifiers = KeyModifier(*event);
    // A key may make the list close its window, so the table is checked again after the list has
    // been called.
    QPointer<CocoaNSTableView> alive(this);
    // Delete goes to the list as 8; what the list leaves goes to the table's own handling.
    const bool handled = OfferKey(*event, true, [&](unsigned char key) {
        ListViewClient* list = alive && mController != nullptr ? mController->GetListView() : nullptr;
        return list != nullptr &&
               GuardedResult("touche dans la liste", false, [&] { return list->ListHandleKey(key, modifiers); });
    });
    if (!alive)
        return;
    if (handled)
        event->accept();
    else
        QTableView::keyPressEvent(event);
}

void CocoaNSTableView::ValidateMenuItem(std::int32_t command, bool& enabled, bool& marked) {
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    if (list != nullptr) {
        // The list writes to its own copies. If it does not know the command, whatever it wrote is
        // dropped and the caller's values pass to the window untouched.
        bool listEnabled = false;
        bool listMarked = false;
        if (GuardedResult("validation d'une commande", false,
                          [&] { return list->ListValidateCommand(command, listEnabled, listMarked); })) {
            enabled = listEnabled;
            marked = listMarked;
            return;
        }
    }
    // Up the chain: the window, which leaves enabled what its owner does not know.
    if (CocoaWindowController_* window = CocoaWindowController_::ForWidget(this)) {
        bool windowEnabled = true;
        bool windowMarked = marked;
        if (window->ValidateMenuItem(command, windowEnabled, windowMarked)) {
            enabled = windowEnabled;
            marked = windowMarked;
        } else {
            enabled = true;
        }
        return;
    }
    // With neither a list that knows the command nor a framework window around the table, nobody
    // could carry it out.
    enabled = false;
}

// Follows the same chain as ValidateMenuItem: first the list, then the window if the list did not
// take the command.
void CocoaNSTableView::HandleMenuAction(std::int32_t command) {
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    QPointer<CocoaNSTableView> alive(this);
    if (list != nullptr &&
        GuardedResult("commande de la liste", false, [&] { return list->ListProcessCommand(command); }))
        return;
    // The list may have deleted the table even though it answered no, and the window is looked up
    // from the table.
    if (!alive)
        return;
    if (CocoaWindowController_* window = CocoaWindowController_::ForWidget(this))
        window->HandleMenuAction(command);
}

// Returns null when there is no list or the list refuses the drag, and startDrag then begins none.
// The data carry the row numbers and this controller's identity, by which AcceptDrop later tells
// its own rows from those of another list.
QMimeData* CocoaNSTableView::MimeDataForRows(std::vector<int> rows) {
    if (mController == nullptr)
        return nullptr;
    Trace(QStringLiteral("writeRowsWithIndexes %1").arg(mController->Identity()));
    ListViewClient* list = mController->GetListView();
    if (list == nullptr || !GuardedResult("glisser des lignes", false, [&] { return list->ListCanDrag(); }))
        return nullptr;
    // Qt gives the selected rows in the order of its selection ranges; sorted, the text the list
    // makes of them follows the order on the screen.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QMimeData* data = MakeRowDragData(DragFormats(), rows, mController->Identity());
    // Dropped on another program, the rows are their text.
    const std::vector<std::int64_t> lines(rows.begin(), rows.end());
    const std::string text = GuardedResult("texte des lignes glissées", std::string(), [&] { return list->ListDragText(lines); });
    if (!text.empty())
        data->setText(StringFromMacRoman(text.data(), text.size()));
    return data;
}

// Takes the place of Qt's own version, which after a move would remove the dragged rows from the
// model. Here the client moves its lines itself when AcceptDrop calls it.
void CocoaNSTableView::startDrag(Qt::DropActions) {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (QMimeData* data = MimeDataForRows(std::move(rows)))
        ExecRowDrag(this, data);
}

void CocoaNSTableView::dragEnterEvent(QDragEnterEvent* event) {
    // The base class is called for its drop indicator and scrolling at the edges. It judges the
    // drag by the model's formats, so its answer is replaced afterwards, or files and text would
    // be turned away.
    QTableView::dragEnterEvent(event);
    // Every drag may hover; the drop itself decides.
    event->setDropAction(TableDropAction(event->mimeData()));
    event->accept();
}

void CocoaNSTableView::dragMoveEvent(QDragMoveEvent* event) {
    QTableView::dragMoveEvent(event);
    // Set again at each movement, as the base class has just given its own answer once more.
    event->setDropAction(TableDropAction(event->mimeData()));
    event->accept();
}

void CocoaNSTableView::dropEvent(QDropEvent* event) {
    // The base class's dropEvent would hand the data to the model, so it is not called, and its
    // clearing up is done here: scrolling stopped, the dragging state left and the indicator
    // painted away.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const QMimeData* data = event->mimeData();
    const Qt::DropAction action = TableDropAction(data);
    // A copy means text or files, anything else is tried as rows. The event is accepted just when
    // the list has taken the drop, so a refused one is reported to the source as such.
    const bool taken = action != Qt::CopyAction ? DropData(data, event->position().toPoint())
                       : CarriesOutsideText(data) ? DropText(data)
                                                  : DropFiles(data);
    if (taken) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

bool CocoaNSTableView::DropFiles(const QMimeData* data) {
    const std::vector<std::string> paths = DraggedLocalFiles(data);
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    if (paths.empty() || list == nullptr)
        return false;
    return GuardedResult("dépôt de fichiers", false, [&] { return list->ListDropFiles(paths); });
}

bool CocoaNSTableView::DropText(const QMimeData* data) {
    const std::string text = DraggedOutsideText(data);
    ListViewClient* list = mController != nullptr ? mController->GetListView() : nullptr;
    if (text.empty() || list == nullptr)
        return false;
    return GuardedResult("dépôt de texte", false, [&] { return list->ListDropText(text); });
}

bool CocoaNSTableView::DropData(const QMimeData* data, QPoint at) {
    const int lines = model() != nullptr ? model()->rowCount() : 0;
    // On a row, or between rows near an edge, or after the last row.
    const int row = rowAt(at.y());
    // Under the last row the target is the row count, which AcceptDrop takes as the place after
    // the end.
    int target = lines;
    if (row >= 0) {
        const int top = rowViewportPosition(row);
        const int bottom = top + rowHeight(row);
        // In a row from 34 to 51, a drop at 50 is 1 from the lower edge and gives the next row; at
        // 49, or anywhere higher, it gives the row itself. The second test makes the upper edge
        // win in a row so low that both margins overlap.
        target = bottom - at.y() < kDropMargin && at.y() - top >= kDropMargin ? row + 1 : row;
    }
    RowDragData read = ReadRowDragData(data, DragFormats());
    std::vector<std::int64_t>& rows = read.rows;
    // The client gets the rows in ascending order and each once, whatever the dragged data held.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return mController != nullptr && GuardedResult("dépôt de lignes", false, [&] {
               return mController->AcceptDrop(read.hasSource, read.source, rows, target);
           });
}

// The controller.

struct CocoaListViewController::Impl {
    // Header, model and cell are children of the table and go when it goes. These pointers then
    // read null, which is why the controller's methods test them before use.
    QPointer<CocoaNSTableView> table;
    QPointer<CocoaNSTableHeaderView> header;
    QPointer<CocoaListModel> model;
    QPointer<CocoaListViewCell> cell;
    // The connections' context: they end with it.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();

    // Null once the table is gone. Callers test the table first and then use the bar without
    // another test.
    QScrollBar* HorizontalBar() const { return table ? table->horizontalScrollBar() : nullptr; }
    QScrollBar* VerticalBar() const { return table ? table->verticalScrollBar() : nullptr; }
};

// Builds the table in an order that matters: the model is set before the selection model is
// connected, and the signals come last, so that nothing done while building reaches the client
// through them. mHasHeader keeps what the list was made as, because SetCPPane can clear mHeader
// later.
CocoaListViewController::CocoaListViewController(PaneClient* pane, ListViewClient* list, ListHeaderClient* header,
                                                 const ViewRect& frame)
    : CocoaViewController(pane),
      mImpl(std::make_unique<Impl>()),
      mList(list),
      mHeader(header),
      mHasHeader(header != nullptr),
      mIdentity(NextDragIdentity()) {
    auto* table = new CocoaNSTableView(this);
    mImpl->table = table;
    SetView(table);
    // The list's own frame from the start: a header that already has its columns is fitted to it
    // at once, and fitted to a default width its columns would all be hidden for good.
    SetLogicalFrame(table, frame.width > 0 && frame.height > 0 ? QRectF(frame.x, frame.y, frame.width, frame.height)
                                                               : QRectF(0, 0, 100, 100));
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's grid stays off, as paintEvent draws the lines chosen by SetLineSeparator and
    // SetColumnSeparator.
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDefaultDropAction(Qt::MoveAction);
    table->setDropIndicatorShown(true);
    table->setContextMenuPolicy(Qt::PreventContextMenu);
    table->setFont(ViewFont(kListFontSize));
    table->verticalHeader()->hide();
    // paintEvent finds rows by dividing by one height, which holds as long as no row can be
    // resized on its own.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets SetLineHeight go below the smallest height Qt would otherwise allow.
    table->verticalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);

    auto* model = new CocoaListModel(table);
    mImpl->model = model;
    table->setModel(model);
    auto* headerView = new CocoaNSTableHeaderView(table);
    headerView->SetTableViewController(this);
    table->setHorizontalHeader(headerView);
    mImpl->header = headerView;
    // A list without columns shows no header strip.
    if (!mHasHeader)
        headerView->hide();
    auto* cell = new CocoaListViewCell(this, table);
    mImpl->cell = cell;
    table->setItemDelegate(cell);

    // The lambdas below capture this and hang on the context object, so deleting that one object
    // cuts them all.
    QObject* context = mImpl->context.get();
    // The selection model is the one setModel has just made. Setting another model on the table
    // would make a new one, and this connection would stay with the old.
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, context,
                     [this] { Guarded("changement de sélection", [&] { SelectionChange(); }); });
    QObject::connect(headerView, &QHeaderView::sectionClicked, context,
                     [this](int column) { Guarded("clic sur une colonne", [&] { ColumnClicked(column); }); });
    QObject::connect(headerView, &QHeaderView::sectionMoved, context, [this](int, int oldVisual, int newVisual) {
        Guarded("colonne déplacée", [&] { ColumnMoved(oldVisual, newVisual); });
    });
    QObject::connect(headerView, &QHeaderView::sectionResized, context, [this](int column, int, int width) {
        Guarded("colonne redimensionnée", [&] { ColumnResized(column, width); });
    });
}

CocoaListViewController::~CocoaListViewController() {
    // The connections go first, so that no signal reaches a controller half destroyed. The table
    // may outlive the controller and still get events, hence the back pointers are cleared next.
    mImpl->context.reset();
    if (mImpl->table)
        mImpl->table->SetController(nullptr);
    if (mImpl->header)
        mImpl->header->SetTableViewController(nullptr);
    if (mImpl->cell)
        mImpl->cell->SetController(nullptr);
    QToolTip::hideText();
}

void CocoaListViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    // Without its pane the controller must not call the clients any more. mHasHeader stays true,
    // so ResetAllColumns returns early instead of replacing the columns with the single one of a
    // list without header.
    if (pane == nullptr) {
        mList = nullptr;
        mListWithHeader = nullptr;
        mHeader = nullptr;
    }
}

// In a list with a header this client prepares the lines and draws the cells, while the one given
// to the constructor still draws the lines' backgrounds and gets clicks and keys.
void CocoaListViewController::UseWithHeaderView(ListViewClient* listWithHeader) {
    mListWithHeader = listWithHeader;
}

void CocoaListViewController::SetCornerView(PlatformView* view) {
    if (!mImpl->table || view == nullptr)
        return;
    // At its own size: the scroller keeps the rest of the height.
    QWidget* widget = view->GetWidget();
    widget->setFixedSize(widget->size());
    mImpl->table->addScrollBarWidget(widget, Qt::AlignTop);
}

bool CocoaListViewController::TableHasFocus() const {
    return mImpl->table && mImpl->table->hasFocus();
}

CocoaNSTableView* CocoaListViewController::GetTableView() const {
    return mImpl->table;
}

CocoaNSTableHeaderView* CocoaListViewController::GetHeaderView() const {
    return mImpl->header;
}

std::int32_t CocoaListViewController::NumberOfLines() const {
    return mImpl->model ? mImpl->model->rowCount() : 0;
}

// A negative count empties the list: RemoveLines(12) on 10 lines asks for -2 and leaves 0.
void CocoaListViewController::SetNumberOfLines(std::int32_t count) {
    if (mImpl->model)
        mImpl->model->SetRows(std::max(0, count));
}

namespace {

// The scroll bars hide when not needed exactly when the rows overflow the view; else they stay.
void FollowRows(QAbstractScrollArea* table, std::int64_t rowsHeight) {
    if (table == nullptr)
        return;
    const auto frameHeight = static_cast<std::int64_t>(LogicalFrame(table).height());
    // With a frame 300 high, 20 rows of 17 make 340 and give bars as needed; 10 rows make 170 and
    // the bars stay on.
    const Qt::ScrollBarPolicy policy = rowsHeight > frameHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    table->setHorizontalScrollBarPolicy(policy);
    table->setVerticalScrollBarPolicy(policy);
}

}  // namespace

// Unlike SetNumberOfLines, this also settles the scroll bars' policy. AddLines, RemoveLines,
// InsertLinesAt and RemoveLinesAt leave it as it is until the next resize or change of line
// height.
void CocoaListViewController::SetNbOfLines(std::int32_t count) {
    SetNumberOfLines(count);
    // Widened before the multiplication, since the height of a long list can pass 32 bits.
    FollowRows(mImpl->table, static_cast<std::int64_t>(NumberOfLines()) * LineHeight());
}

void CocoaListViewController::AddLines(std::int32_t count) {
    SetNumberOfLines(NumberOfLines() + count);
}

void CocoaListViewController::RemoveLines(std::int32_t count) {
    SetNumberOfLines(NumberOfLines() - count);
}

// The selection follows its rows: with row 5 selected, inserting 2 lines at 3 leaves row 7
// selected. AddLines grows the list at its end and shifts nothing.
void CocoaListViewController::InsertLinesAt(std::int32_t row, std::int32_t count) {
    if (mImpl->model)
        mImpl->model->InsertRowsAt(row, count);
}

void CocoaListViewController::RemoveLinesAt(std::int32_t row, std::int32_t count) {
    if (mImpl->model)
        mImpl->model->RemoveRowsAt(row, count);
}

void CocoaListViewController::Refresh() {
    mCurrentDrawingLine = -1;
    if (mImpl->table)
        mImpl->table->viewport()->update();
}

// False for a row that does not exist. A row scrolled out of view still gives true; its band lies
// outside the viewport, so nothing is painted.
bool CocoaListViewController::RefreshLine(std::int32_t row) {
    CocoaNSTableView* table = mImpl->table;
    if (table == nullptr || row < 0 || row >= NumberOfLines())
        return false;
    // If this row was the last one drawn, it must be prepared and get its background again.
    if (mCurrentDrawingLine == row)
        mCurrentDrawingLine = -1;
    // A row's band needs the rows placed, not the scroll bars and headers measured again: a
    // record rewritten many times in a row would measure them at each rewrite.
    table->LayOutIfPending();
    QWidget* viewport = table->viewport();
    viewport->update(QRect(0, table->rowViewportPosition(row), viewport->width(), table->rowHeight(row)));
    return true;
}

// Gives 0 once the table is gone, so callers that divide by it test it first.
std::int16_t CocoaListViewController::LineHeight() const {
    return mImpl->table ? static_cast<std::int16_t>(mImpl->table->verticalHeader()->defaultSectionSize()) : 0;
}

void CocoaListViewController::SetLineHeight(std::int16_t height) {
    if (!mImpl->table)
        return;
    mImpl->table->verticalHeader()->setDefaultSectionSize(std::max<int>(0, height));
    // Other heights may make the rows overflow the frame or fit into it, so the scroll bars'
    // policy is worked out again.
    FollowRows(mImpl->table, static_cast<std::int64_t>(NumberOfLines()) * height);
}

// Common part of SelectLine and SelectOneLine. The Rows flag spreads the selection from the cell
// in column 0 to the whole row, and a row without a valid index changes nothing. Deselecting
// ignores alone and leaves the other rows as they are.
void CocoaListViewController::SelectRow(std::int32_t row, bool on, bool alone) {
    if (!mImpl->model || !mImpl->table)
        return;
    const QModelIndex index = mImpl->model->index(row, 0);
    if (!index.isValid())
        return;
    const QItemSelectionModel::SelectionFlags select =
        alone ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    mImpl->table->selectionModel()->select(index,
                                           (on ? select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void CocoaListViewController::SetAllowsMultipleSelection(bool allows) {
    if (!mImpl->table)
        return;
    mImpl->table->setSelectionMode(allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool CocoaListViewController::AllowsMultipleSelection() const {
    return mImpl->table && mImpl->table->selectionMode() != QAbstractItemView::SingleSelection;
}

void CocoaListViewController::SelectLine(std::int32_t row, bool on) {
    // The table's selection mode holds back the user's clicks but not calls to the selection
    // model, so with single selection the other rows are cleared explicitly.
    SelectRow(row, on, !AllowsMultipleSelection());
}

void CocoaListViewController::SelectOneLine(std::int32_t row, bool on) {
    SelectRow(row, on, true);
}

void CocoaListViewController::SelectAllLines(bool on) {
    if (!mImpl->table)
        return;
    if (on)
        mImpl->table->selectAll();
    else
        mImpl->table->clearSelection();
}

bool CocoaListViewController::IsLineSelected(std::int32_t row) const {
    return mImpl->table && row >= 0 && mImpl->table->selectionModel()->isRowSelected(row, QModelIndex());
}

std::vector<std::int32_t> CocoaListViewController::SelectedLines() const {
    std::vector<std::int32_t> rows;
    if (!mImpl->table)
        return rows;
    for (const QModelIndex& index : mImpl->table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows follows the order of the selection ranges, which depends on how the rows were
    // selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CocoaListViewController::LineAtPoint(std::int16_t h, std::int16_t v, std::int32_t& row) const {
    CocoaNSTableView* table = mImpl->table;
    if (table == nullptr)
        return false;
    const QPoint inViewport = table->viewport()->mapFrom(table, QPoint(h, v));
    // rowAt looks at the height alone. Without this test, a point beside the viewport, over the
    // scroll bar or the header, could still find a row.
    if (!table->viewport()->rect().contains(inViewport))
        return false;
    const int found = table->rowAt(inViewport.y());
    if (found < 0)
        return false;
    // Written on success; on failure the caller's value is left alone.
    row = found;
    return true;
}

bool CocoaListViewController::LineRect(std::int32_t row, ShortRect& rect) const {
    CocoaNSTableView* table = mImpl->table;
    if (table == nullptr || row < 0 || row >= NumberOfLines())
        return false;
    table->LayOutNow();
    // In the table's coordinates, with the scrolling taken in: when scrolled 30 to the right, the
    // left edge lies 30 to the left of the viewport. The width is that of the whole table, not of
    // its visible part.
    const QPoint topLeft = table->viewport()->mapTo(
        table, QPoint(-table->horizontalScrollBar()->value(), table->rowViewportPosition(row)));
    rect = ShortRect{Truncated(topLeft.y()), Truncated(topLeft.x()), Truncated(topLeft.y() + table->rowHeight(row)),
                     Truncated(topLeft.x() + table->TableSize().width())};
    return true;
}

void CocoaListViewController::ShowSelection() {
    Trace(QStringLiteral("showSelection"));
    if (!mImpl->table)
        return;
    const QModelIndexList rows = mImpl->table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The rows come in no given order, so both ends are searched for. The return above for an
    // empty selection keeps first and last from pointing past the end.
    const auto [first, last] = std::minmax_element(
        rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Rows just added are in the scroll range only once the table is laid out again.
    mImpl->table->LayOutNow();
    // The last row first, then the first: as much of the selection shows as the view holds, from
    // its first row (operations entered one after the other are all seen).
    mImpl->table->scrollTo(*last, QAbstractItemView::EnsureVisible);
    mImpl->table->scrollTo(*first, QAbstractItemView::EnsureVisible);
}

std::int32_t CocoaListViewController::FirstVisibleLine() const {
    const int height = LineHeight();
    if (height <= 0 || !mImpl->table)
        return 0;
    // A row partly scrolled off still counts: at a scroll position of 40 with rows of 17, the
    // answer is 2, whose band runs from 34 to 51.
    return static_cast<std::int32_t>(GetScrollPosition().y / height);
}

std::int32_t CocoaListViewController::LastVisibleLine() const {
    const int height = LineHeight();
    if (height <= 0 || !mImpl->table)
        return 0;
    // The lower edge of the view is divided, not the rows: at position 40 in a view 100 high, 140
    // / 17 gives 8. In a list shorter than its view the answer can therefore lie past the last
    // line.
    return static_cast<std::int32_t>((GetScrollPosition().y + mImpl->table->viewport()->height()) / height);
}

ViewPoint CocoaListViewController::GetScrollPosition() const {
    if (!mImpl->table)
        return {};
    // These are pixels because the constructor chose scrolling per pixel. Scrolling per item would
    // give row numbers, and the divisions by the line height would no longer hold.
    return ViewPoint{static_cast<double>(mImpl->HorizontalBar()->value()),
                     static_cast<double>(mImpl->VerticalBar()->value())};
}

void CocoaListViewController::ScrollTo(std::int32_t row) {
    if (!mImpl->table)
        return;
    mImpl->table->LayOutNow();
    mImpl->HorizontalBar()->setValue(0);
    // Row 10 at a height of 17 goes to 170. The product is made in 64 bits and clamped to what an
    // int holds; the bar then keeps it within its own range, so a row near the end may show lower
    // than the top.
    mImpl->VerticalBar()->setValue(static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(row) * LineHeight(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void CocoaListViewController::ScrollBy(std::int32_t count) {
    ScrollTo(FirstVisibleLine() + count);
}

void CocoaListViewController::ScrollToTop() {
    Trace(QStringLiteral("scrollToTop"));
    if (!mImpl->table)
        return;
    mImpl->table->LayOutNow();
    mImpl->HorizontalBar()->setValue(0);
    mImpl->VerticalBar()->setValue(0);
}

void CocoaListViewController::ScrollToBottom() {
    if (!mImpl->table)
        return;
    mImpl->table->LayOutNow();
    mImpl->HorizontalBar()->setValue(0);
    mImpl->VerticalBar()->setValue(mImpl->VerticalBar()->maximum());
}

void CocoaListViewController::SaveScrollPosition() {
    mSavedScrollPoint = GetScrollPosition();
}

void CocoaListViewController::RestoreScrollPosition() {
    if (!mImpl->table)
        return;
    mImpl->table->LayOutNow();
    mImpl->HorizontalBar()->setValue(static_cast<int>(mSavedScrollPoint.x));
    mImpl->VerticalBar()->setValue(static_cast<int>(mSavedScrollPoint.y));
}

// Notes the sort and shows its arrow; no row is moved here, since the order of the lines is the
// client's.
void CocoaListViewController::SortColumn(std::string_view key, bool ascending) {
    mSortKey.assign(key);
    mSortAscending = ascending;
    ApplySortIndicator();
}

void CocoaListViewController::ApplySortIndicator() {
    if (!mImpl->header || !mImpl->model)
        return;
    const QString key = QString::fromStdString(mSortKey);
    const auto& columns = mImpl->model->Columns();
    // A key that matches no sortable column leaves -1, with which the header view shows no arrow.
    int section = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].sortable && columns[i].identifier == key) {
            section = static_cast<int>(i);
            break;
        }
    }
    mImpl->header->setSortIndicator(section, mSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Rebuilds the columns from the header client, keeping the selection and the scroll position.
// Those two are restored last, after the layout, because a reset model has lost the selection and
// the scroll bars' ranges depend on the new widths. A list made with a header whose client is gone
// keeps the columns it has.
void CocoaListViewController::ResetAllColumns() {
    CocoaNSTableView* table = mImpl->table;
    if (table == nullptr || !mImpl->model || !mImpl->header || (mHasHeader && mHeader == nullptr))
        return;
    // Restored whatever happens below.
    struct Rebuilding {
        CocoaListViewController& controller;
        // mDontResize makes Resize and the handlers for clicked, moved and resized columns return
        // at once. With mObservesSelection off, the list does not hear of the selection being
        // cleared and put back. As this is undone in a destructor, an early exit or an exception
        // cannot leave the list deaf.
        explicit Rebuilding(CocoaListViewController& c) : controller(c) {
            controller.mDontResize = true;
            controller.mObservesSelection = false;
        }
        ~Rebuilding() {
            controller.mObservesSelection = true;
            controller.mDontResize = false;
        }
    } rebuilding(*this);

    const int spacing = ColumnSpacing();
    // Kept as row numbers, since a reset of the model would make saved indexes invalid.
    std::vector<int> selected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        selected.push_back(index.row());
    SaveScrollPosition();

    std::vector<ListTableColumn> columns;
    std::int16_t primary = 0;
    bool ascending = true;
    if (mHeader != nullptr) {
        ListHeaderClient* header = mHeader;
        // Called before HeaderColumns is read, so that the widths copied below are those after the
        // fit.
        header->HeaderFitColumns(Truncated(table->RowsWidth()));
        std::int16_t secondary = 0;
        bool secondaryAscending = true;
        if (!header->HeaderGetSort(primary, ascending, secondary, secondaryAscending)) {
            // On a refusal the values may have been partly written, so they go back to where they
            // started.
            primary = 0;
            ascending = true;
        }
        const bool shortTitles = header->HeaderUsesShortTitles();
        for (const ListColumn& item : header->HeaderColumns()) {
            // Hidden columns get no section. Sections and the client's places can therefore
            // differ, which is why handlers go through HeaderFindColumnByID.
            if (item.visible)
                columns.push_back(MakeColumn(item, shortTitles, ascending, spacing));
        }
    } else {
        // A list without header: one column across, where the list draws whole lines.
        ListTableColumn whole;
        whole.identifier = QStringLiteral("0");
        whole.width = table->RowsWidth();
        // No limit above, so that SizeLastColumnToFit can stretch the one column to any width of
        // the view.
        whole.maxWidth = std::numeric_limits<int>::max();
        columns.push_back(whole);
    }

    mImpl->model->SetColumns(std::move(columns));
    // Sections the user moved go back to the header's order (the header view keeps its order
    // through a reset of the same number of columns).
    CocoaNSTableHeaderView* header = mImpl->header;
    // Works from the left, so each step settles one place for good. From the order 2, 0, 1, the
    // first step moves 0 to the front and gives 0, 2, 1; the next moves 1 before 2.
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->visualIndex(logical) != logical)
            header->moveSection(header->visualIndex(logical), logical);
    }
    const auto& built = mImpl->model->Columns();
    // Each of these calls emits sectionResized, but with mDontResize set the widths are not sent
    // back to the header client they came from.
    for (std::size_t i = 0; i < built.size(); ++i)
        header->resizeSection(static_cast<int>(i), built[i].width);
    SortColumn(std::to_string(primary), ascending);
    table->LayOutNow();

    QItemSelection selection;
    for (int row : selected) {
        const QModelIndex index = mImpl->model->index(row, 0);
        // Rows that no longer exist have no index and drop out of the selection.
        if (index.isValid())
            selection.select(index, index);
    }
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RestoreScrollPosition();
}

void CocoaListViewController::SetGridBit(std::uint32_t bit, bool on) {
    mGridStyle = on ? (mGridStyle | bit) : (mGridStyle & ~bit);
    if (mImpl->table)
        mImpl->table->viewport()->update();
}

void CocoaListViewController::SetLineSeparator(bool on) {
    SetGridBit(list_grid::kHorizontal, on);
}

void CocoaListViewController::SetColumnSeparator(bool on) {
    SetGridBit(list_grid::kVertical, on);
}

void CocoaListViewController::SetUsesAlternatingRowBackground(bool on) {
    if (mImpl->table)
        mImpl->table->setAlternatingRowColors(on);
}

std::int16_t CocoaListViewController::ColumnSpacing() const {
    // Cells touch: the grid lines are drawn inside them.
    return 0;
}

void CocoaListViewController::CursorChanged() {
    ForgetCursorPane();
}

// Asks the client for a new sort rather than sorting. The arrow shown at the end follows mSortKey,
// so it changes if the client has answered with SortColumn or a rebuild, and otherwise stays as
// before the click.
void CocoaListViewController::ColumnClicked(int column) {
    if (mDontResize || mHeader == nullptr || !mImpl->model)
        return;
    const auto& columns = mImpl->model->Columns();
    if (column >= 0 && static_cast<std::size_t>(column) < columns.size()) {
        const ListTableColumn& clicked = columns[static_cast<std::size_t>(column)];
        if (clicked.sortable) {
            // The sorted column's order flips; another column starts in its own order.
            const bool ascending =
                clicked.identifier == QString::fromStdString(mSortKey) ? !mSortAscending : clicked.ascending;
            // Copied before the call, because the client may rebuild the columns during it and
            // clicked would then refer to an element that is gone.
            const std::int16_t id = clicked.id;
            mHeader->HeaderSetPrimarySort(id, ascending);
        }
    }
    // Whatever the header view made of the click, it shows the list's sort.
    ApplySortIndicator();
}

void CocoaListViewController::ColumnMoved(int oldPosition, int newPosition) {
    if (mDontResize || mHeader == nullptr || !mImpl->header || !mImpl->model)
        return;
    CocoaNSTableHeaderView* header = mImpl->header;
    // The signal comes after the move, so the neighbour on the side the column came from is the
    // one that held the place before. Moving A from 0 to 2 in A B C D gives B C A D; the neighbour
    // is C at 1, which the client still has at 2, so the client moves 0 to 2.
    const int neighbourPosition = newPosition >= oldPosition ? newPosition - 1 : newPosition + 1;
    const int moved = header->logicalIndex(newPosition);
    const int neighbour = header->logicalIndex(neighbourPosition);
    const auto& columns = mImpl->model->Columns();
    const auto valid = [&](int logical) { return logical >= 0 && static_cast<std::size_t>(logical) < columns.size(); };
    if (!valid(moved) || !valid(neighbour))
        return;
    const std::int16_t movedId = columns[static_cast<std::size_t>(moved)].id;
    const std::int16_t neighbourId = columns[static_cast<std::size_t>(neighbour)].id;
    ListHeaderClient* listHeader = mHeader;
    // Positions on the screen leave out hidden columns, while the client's may count them; going
    // through the ids gives the client's own places.
    const std::int16_t from = listHeader->HeaderFindColumnByID(movedId);
    const std::int16_t to = listHeader->HeaderFindColumnByID(neighbourId);
    listHeader->HeaderMoveColumn(from, to);
}

void CocoaListViewController::ColumnResized(int column, int width) {
    if (mDontResize || !mImpl->model || !mImpl->header || !mImpl->table)
        return;
    const auto& columns = mImpl->model->Columns();
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size())
        return;
    const ListTableColumn& resized = columns[static_cast<std::size_t>(column)];
    // Each column keeps its own limits.
    if (width < resized.minWidth) {
        // This emits sectionResized again, and the second call finds the width within the limits
        // and reports it. Dragging a column to 10 with a minimum of 20 thus stores 20 and not 10.
        mImpl->header->resizeSection(column, resized.minWidth);
        return;
    }
    if (resized.maxWidth >= resized.minWidth && width > resized.maxWidth) {
        mImpl->header->resizeSection(column, resized.maxWidth);
        return;
    }
    if (mImpl->table->ResizingLastColumnCount() != 0 || mHeader == nullptr)
        return;
    ListHeaderClient* header = mHeader;
    const std::int16_t index = header->HeaderFindColumnByID(resized.id);
    header->HeaderSetColumnWidth(index, Truncated(width));
}

void CocoaListViewController::SelectionChange() {
    if (!mObservesSelection || mList == nullptr)
        return;
    mList->ListSelectionChanged();
}

void CocoaListViewController::Resize() {
    if (mDontResize || !mImpl->table)
        return;
    // Settled before the columns are fitted, since a scroll bar that comes or goes changes the
    // room they have. The test of mDontResize above keeps a resize caused by the rebuild from
    // starting another.
    FollowRows(mImpl->table, static_cast<std::int64_t>(NumberOfLines()) * LineHeight());
    ResetAllColumns();
}

bool CocoaListViewController::AcceptDrop(bool hasSource, std::int64_t source, const std::vector<std::int64_t>& rows,
                                         std::int32_t target) {
    Trace(QStringLiteral("acceptDrop %1 %2")
              .arg(hasSource ? QString::number(source) : QStringLiteral("-"))
              .arg(rows.empty() ? QStringLiteral("-") : QString::number(rows.front())));
    // Only rows of this very list, as it counts them now.
    if (!hasSource || source != mIdentity || rows.empty())
        return false;
    const std::int32_t lines = NumberOfLines();
    // The numbers were written when the drag began and the list may have become shorter since. One
    // row out of range refuses the whole drop, so that no part of it is moved.
    for (std::int64_t row : rows) {
        if (row < 0 || row >= lines)
            return false;
    }
    // A target equal to the number of lines is allowed and means after the last one.
    if (target < 0 || target > lines)
        return false;
    // The client moves its own lines. Their number stays the same, so the model has nothing to
    // insert or remove.
    if (mList != nullptr)
        mList->ListMoveLines(rows, target);
    return true;
}

}  // namespace platform
