/*
 * Puts a list of rows into a dialog as a Qt table and keeps it tied to the dialog's client.
 * CocoaDialogList takes the calls made on the item, changes the model's stored rows, then reloads
 * the whole table and selects again the rows that were selected. The model counts its rows from
 * that store, but asks the client for marks, colours and the texts of a text list when the table
 * wants them. Selection changes, keys and drops go the other way, from the table to the controller
 * or the client. During a reload a quiet flag holds back the selection report.
 */
#include "platform/views/CocoaDialogController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/views/qt/DialogItemSupport.h"
#include "platform/views/qt/DialogWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/RowDrag.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

using namespace dialog_items;

namespace {

// MimeDataForRows writes under these two format names and AcceptDrop reads under the same two, so
// both take them from here.
RowDragFormats ListDragFormats() {
    return {QString::fromLatin1(kDialogListOneLine), QString::fromLatin1(kDialogListFrom)};
}

class CocoaDialogList final : public CocoaDialogItem {
public:
    CocoaDialogList(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                    ClassicRect position, bool marks)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogListTableView(controller, index, marks),
                DialogPort::RectToDialogRect(position));
    }
    void AddRow(const unsigned char* text) override { InsertRow(text, Count()); }
    void InsertRow(const unsigned char* text, std::int32_t row) override {
        // A row equal to Count() appends, which is how AddRow gets here; a row further out is
        // ignored.
        if (row < 0 || row > Count())
            return;
        // The selection is read before the store changes, then shifted: with rows 1 and 3
        // selected, an insertion at row 2 gives 1 and 4.
        std::vector<std::int32_t> selected = SelectedRows();
        for (std::int32_t& at : selected)
            at += at >= row ? 1 : 0;
        Model()->Rows().insert(row, Text(text));
        Reload(selected);
    }
    void DeleteRowAtIndex(std::int32_t row) override {
        if (!Inside(row))
            return;
        // The deleted row drops out of the selection and those after it move up: with 1, 3 and 5
        // selected, deleting 3 leaves 1 and 4.
        std::vector<std::int32_t> selected;
        for (const std::int32_t at : SelectedRows())
            if (at != row)
                selected.push_back(at > row ? at - 1 : at);
        Model()->Rows().removeAt(row);
        Reload(selected);
    }
    void SetRow(const unsigned char* text, std::int32_t row) override {
        if (!Inside(row))
            return;
        Model()->Rows()[row] = Text(text);
        // The number of rows is unchanged, so the selection can still be read after the new text
        // is in.
        Reload();
    }
    void DeleteAllRows() override {
        // Count() is 0 from here on, so the reload finds no row to select again.
        Model()->Rows().clear();
        Reload();
    }
    void SortRows() override {
        // QString compares character codes, so capitals come before small letters: "Zebra" sorts
        // ahead of "apple". The reload brings back row numbers, not texts, so the selection stays
        // at its places while the texts move.
        std::sort(Model()->Rows().begin(), Model()->Rows().end());
        Reload();
    }
    void GetRowAtIndex(std::int32_t row, unsigned char* text) const override {
        WriteText(Inside(row) ? Model()->Rows()[row] : QString(), text);
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(Model()->Rows().size()); }
    void Refresh() override { Reload(); }
    // Gives the lowest selected row when there are several, and -1 when there is none.
    std::int32_t GetValue() const override {
        for (std::int32_t row = 0; row < Count(); ++row)
            if (IsRowSelected(row))
                return row;
        return -1;
    }
    // The table is not quiet here, so a change of selection is reported through StopRun just like
    // one made with the mouse. A row out of range, such as the -1 GetValue gives, clears the
    // selection.
    void SetValue(std::int32_t row) override {
        if (Inside(row))
            Table()->selectRow(row);
        else
            Table()->clearSelection();
    }
    void SetMultipleSelection(bool multiple) override {
        Table()->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    }
    bool IsRowSelected(std::int32_t row) const override {
        return Inside(row) && Table()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    void SetRowSelected(std::int32_t row, bool selected) override {
        if (!Inside(row))
            return;
        const QItemSelectionModel::SelectionFlags how =
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
        // Goes to the selection model itself, so rows already selected stay selected; Reload needs
        // that to bring back several. The Rows flag covers both columns of a list with marks,
        // since isRowSelected asks for the whole row.
        Table()->selectionModel()->select(Model()->index(row, 0), how);
    }
    void SelectAllRows() override { Table()->selectAll(); }
    void ScrollToRow(std::int32_t row) override {
        if (Inside(row))
            Table()->scrollTo(Model()->index(row, Model()->TextColumn()));
    }
    void ScrollRows(std::int32_t count) override {
        // With no rows the upper limit below would be -1, under the lower limit of 0, which
        // std::clamp does not allow.
        if (Count() == 0)
            return;
        // The sum is made in 64 bits so that a large count cannot overflow, then held within the
        // rows: with 10 rows and row 7 on top, a count of 5 gives 12 and stops at 9.
        const auto row = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(FirstVisibleRow()) + count, 0, Count() - 1));
        Table()->scrollTo(Model()->index(row, Model()->TextColumn()), QAbstractItemView::PositionAtTop);
    }
    std::int32_t FirstVisibleRow() const override {
        // LayOutNow comes before rowAt, which answers from the table's current geometry. rowAt
        // gives -1 where there is no row, and that becomes 0.
        Table()->LayOutNow();
        return std::max(Table()->rowAt(0), 0);
    }

private:
    std::vector<std::int32_t> SelectedRows() const {
        std::vector<std::int32_t> selected;
        for (std::int32_t row = 0; row < Count(); ++row)
            if (Table()->selectionModel()->isRowSelected(row, QModelIndex()))
                selected.push_back(row);
        return selected;
    }
    // The table is reloaded whole; its selection keeps the row numbers it had, as far as they go.
    void Reload() { Reload(SelectedRows()); }
    // The same with the rows to select again: a row inserted or deleted moves the selection of
    // the rows after it with them.
    void Reload(const std::vector<std::int32_t>& selected) {
        // Selecting the rows again emits selectionChanged as a click would, and the quiet flag
        // keeps that from reaching StopRun. Rows that no longer exist are dropped by the range
        // check in SetRowSelected.
        Table()->SetQuiet(true);
        Model()->Reload();
        for (const std::int32_t row : selected)
            SetRowSelected(row, true);
        Table()->SetQuiet(false);
    }
    bool Inside(std::int32_t row) const { return row >= 0 && row < Count(); }
    // The cast holds because the constructor hands SetView a table of this very type.
    CocoaDialogListTableView* Table() const { return static_cast<CocoaDialogListTableView*>(GetWidget()); }
    CocoaDialogListModel* Model() const { return Table()->Model(); }
};

// The rows of a list that are not texts are drawn by the item object.
class CocoaDialogListCell final : public QStyledItemDelegate {
public:
    CocoaDialogListCell(CocoaDialogController* controller, std::int16_t index, QObject* parent)
        : QStyledItemDelegate(parent), mController(controller), mIndex(index) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // mIndex is the item's place in the dialog, index.row() the row within the list. With no
        // client the row is left blank.
        DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
        if (dialog == nullptr)
            return;
        if (GuardedResult("liste de dialogue", true, [&] { return dialog->IsTextList(mIndex); })) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRectF cell = option.rect;
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(*painter, option.widget != nullptr
                                                                                        ? const_cast<QWidget*>(option.widget)
                                                                                        : nullptr);
        context->SaveState();
        // Gives the client a y axis that goes up from the cell's bottom edge: for a cell at y 40
        // and 20 high the origin is at 60, and a client's y of 5 lands on 55. x is not moved, so
        // the rectangles below carry the cell's own x.
        context->TranslateCTM(0, cell.y() + cell.height());
        context->ScaleCTM(1, -1);
        const auto height = Truncated(cell.height());
        const ShortRect rect{2, Truncated(cell.x()), height, Truncated(cell.x() + cell.width())};
        const EnvironmentFrame frame{0, 0, height, Truncated(cell.x() + cell.width()), false};
        const bool highlighted = option.state.testFlag(QStyle::State_Selected);
        Guarded("dessin d'une ligne de dialogue",
                [&] { dialog->DrawRow(mIndex, *context, frame, index.row(), rect, highlighted); });
        context->RestoreState();
    }

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
};

}  // namespace

// The list's model and table.

CocoaDialogListModel::CocoaDialogListModel(CocoaDialogController* controller, std::int16_t index, bool marks,
                                           QObject* parent)
    : QAbstractTableModel(parent), mController(controller), mIndex(index), mMarks(marks) {}

// The table is flat: a valid parent is one of its cells, which has no children, so the answer is 0
// for it.
int CocoaDialogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int CocoaDialogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (mMarks ? 2 : 1);
}

// The client's text is used when it says this is a text list; otherwise the stored row is
// returned.
QString CocoaDialogListModel::RowText(int row) const {
    if (row < 0 || row >= mRows.size())
        return QString();
    DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
    if (dialog != nullptr && GuardedResult("liste de dialogue", false, [&] { return dialog->IsTextList(mIndex); })) {
        // Room for a length byte and 255 characters. It is zeroed so that a client which writes
        // nothing yields an empty text.
        unsigned char text[256] = {0};
        Guarded("liste de dialogue", [&] { dialog->GetRowText(mIndex, row, text); });
        return StringWithPString(text);
    }
    return mRows[row];
}

QVariant CocoaDialogListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const int row = index.row();
    DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
    // The mark column holds a check box and nothing more, so its other roles get an empty answer.
    // The mark is not stored here but asked of the client each time.
    if (mMarks && index.column() == 0) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool marked =
            dialog != nullptr && GuardedResult("liste de dialogue", false, [&] { return dialog->GetMark(mIndex, row); });
        return marked ? Qt::Checked : Qt::Unchecked;
    }
    switch (role) {
    case Qt::DisplayRole: return RowText(row);
    case Qt::FontRole: return ViewFont(12);
    case Qt::ForegroundRole: {
        std::uint16_t red = 0;
        std::uint16_t green = 0;
        std::uint16_t blue = 0;
        if (dialog != nullptr && GuardedResult("liste de dialogue", false, [&] {
                return dialog->IsTextList(mIndex) && dialog->GetRowColor(mIndex, row, red, green, blue);
            }))
            return ColorOf(red, green, blue);
        // An empty answer leaves the text in the colour of the table's palette.
        return {};
    }
    default: return {};
    }
}

bool CocoaDialogListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!mMarks || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= mRows.size())
        return false;
    if (DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex)) {
        const bool marked = value.value<Qt::CheckState>() == Qt::Checked;
        Guarded("marque d'une ligne", [&] { dialog->SetMark(mIndex, index.row(), marked); });
    }
    // No mark is kept in the model, so this makes the table read it again through GetMark. What
    // shows is the client's answer, even when it did not take the new value.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CocoaDialogListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (mMarks && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void CocoaDialogListModel::Reload() {
    // An empty reset is enough to make the table read the row count and contents again. It also
    // drops the selection, which is why CocoaDialogList::Reload puts it back.
    beginResetModel();
    endResetModel();
}

CocoaDialogListTableView::CocoaDialogListTableView(CocoaDialogController* controller, std::int16_t index, bool marks)
    : mController(controller), mIndex(index), mModel(new CocoaDialogListModel(controller, index, marks, this)),
      mIdentity(NextDragIdentity()) {
    // The model must be set first: the header sections sized below and the selection model
    // connected to further down depend on it. Setting another model later would bring a new
    // selection model without that connection.
    setModel(mModel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setItemDelegateForColumn(mModel->TextColumn(), new CocoaDialogListCell(controller, index, this));
    horizontalHeader()->setMinimumSectionSize(0);
    if (marks) {
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        horizontalHeader()->resizeSection(0, 20);
    }
    horizontalHeader()->setSectionResizeMode(mModel->TextColumn(), QHeaderView::Stretch);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!mQuiet)
            mController->StopRun(mIndex);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { mController->ListDoubleClick(mIndex); });
    // The model is reset by every change: the selection model's connection must follow.
    connect(mModel, &QAbstractItemModel::modelReset, this, [] {});
}

// Keys are offered in a fixed order: Escape and Return go to the controller, then the dialog may
// claim the key, then the list's item gets it. False hands the key back to event(), which passes
// it on to the table.
bool CocoaDialogListTableView::HandleKeyDown(const QKeyEvent& event) {
    const unsigned char key = GetChar(event);
    if (key == 27 || event.key() == Qt::Key_Escape) {
        mController->DidReceiveEscape();
        return true;
    }
    if (key == 13 || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        mController->DidReceiveReturn();
        return true;
    }
    const std::uint16_t modifiers = KeyModifier(event);
    if (DialogClient* dialog = mController->GetCPDialog()) {
        // StopRun gets this -1 when the dialog claims the key without setting a code.
        std::int32_t code = -1;
        if (GuardedResult("touche d'une liste", false, [&] { return dialog->HandleListKey(key, modifiers, code); })) {
            mController->StopRun(code);
            return true;
        }
    }
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    if (key == 0 || item == nullptr)
        return false;
    Guarded("touche d'une liste", [&] { item->KeyDown(mIndex, key, modifiers); });
    return true;
}

bool CocoaDialogListTableView::event(QEvent* event) {
    // Before the table's own handling, Tab's focus move included.
    if (event->type() == QEvent::KeyPress &&
        GuardedResult("touche d'une liste", false, [&] { return HandleKeyDown(*static_cast<QKeyEvent*>(event)); })) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

QMimeData* CocoaDialogListTableView::MimeDataForRows(const std::vector<int>& rows) const {
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    // No data means no drag, as startDrag then stops. The identity written with the rows lets
    // AcceptDrop tell this list's drags from another's.
    if (item == nullptr || !GuardedResult("glisser une ligne", false, [&] { return item->GetUserFlag(mIndex); }))
        return nullptr;
    return MakeRowDragData(ListDragFormats(), rows, mIdentity);
}

bool CocoaDialogListTableView::AcceptDrop(const QMimeData* data, int row) {
    const RowDragData read = ReadRowDragData(data, ListDragFormats());
    // A drop must come from this same list and hold exactly one row, although startDrag packs
    // every selected row.
    if (!read.hasSource || read.source != mIdentity || !read.hasRows || read.rows.size() != 1)
        return false;
    const std::int64_t dragged = read.rows.front();
    const auto count = static_cast<std::int32_t>(mModel->Rows().size());
    // The range is checked on the 64-bit number, before it is narrowed. row may equal count, which
    // is the place after the last row.
    if (dragged < 0 || dragged >= count || row < 0 || row > count)
        return false;
    const auto from = static_cast<std::int32_t>(dragged);
    // row is a gap counted with the dragged row still in place, and taking that row out moves the
    // later gaps up by one. Row 2 dropped at gap 5 becomes row 4; row 4 dropped at gap 1 becomes
    // row 1. Gaps 2 and 3 leave row 2 where it is, which counts as accepted with no move.
    const std::int32_t destination = from < row ? row - 1 : row;
    if (destination == from)
        return true;
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    if (item == nullptr)
        return false;
    // The stored rows are not touched here; the client is asked to carry out the move.
    Guarded("déplacer une ligne", [&] { item->MoveRow(mIndex, from, destination); });
    return true;
}

void CocoaDialogListTableView::startDrag(Qt::DropActions) {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (QMimeData* data = MimeDataForRows(rows))
        ExecRowDrag(this, data);
}

void CocoaDialogListTableView::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag is accepted while it hovers; its data is first looked at in AcceptDrop, once it is
    // dropped.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CocoaDialogListTableView::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CocoaDialogListTableView::dropEvent(QDropEvent* event) {
    const int y = event->position().toPoint().y();
    const int over = rowAt(y);
    int row = static_cast<int>(mModel->Rows().size());
    // The lower half of a row means the gap after it. For row 3 at y 60 and 20 high, a drop at 75
    // gives gap 4 and one at 65 or exactly 70 gives gap 3. Below the last row, rowAt gives -1 and
    // the gap stays at the end.
    if (over >= 0)
        row = y - rowViewportPosition(over) > rowHeight(over) / 2 ? over + 1 : over;
    if (GuardedResult("dépôt d'une ligne", false, [&] { return AcceptDrop(event->mimeData(), row); })) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

CocoaDialogItem* CocoaDialogController::LoadListWithIndex(std::int16_t index, int type, PlatformView* container,
                                                          ClassicRect position, bool marks) {
    // marks travels from here to the model's constructor, where it decides between one column and
    // two.
    return Load<CocoaDialogList>(index, type, container, position, marks);
}

}  // namespace platform
