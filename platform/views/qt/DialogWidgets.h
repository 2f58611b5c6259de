#pragma once
// The dialog list's table (inside platform/ only): rows 20 high, no header, one or several
// selected rows, an optional "mark" column, drawing and keys through the dialog, and the drag of
// one row inside the list.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <vector>

class QMimeData;

namespace platform {

class CocoaDialogController;

inline constexpr char kDialogListOneLine[] = "ListViewOneLine";
inline constexpr char kDialogListFrom[] = "ListViewFrom";

class CocoaDialogListModel final : public QAbstractTableModel {
public:
    CocoaDialogListModel(CocoaDialogController* controller, std::int16_t index, bool marks, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool HasMarks() const { return mMarks; }
    int TextColumn() const { return mMarks ? 1 : 0; }
    QStringList& Rows() { return mRows; }
    const QStringList& Rows() const { return mRows; }
    // Every change reloads the table.
    void Reload();
    // The text a row shows: a text list's own, else the stored row.
    QString RowText(int row) const;

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
    bool mMarks;
    QStringList mRows;
};

class CocoaDialogListTableView final : public QTableView {
public:
    CocoaDialogListTableView(CocoaDialogController* controller, std::int16_t index, bool marks);

    CocoaDialogListModel* Model() const { return mModel; }
    std::int64_t Identity() const { return mIdentity; }
    // The drag data of the rows; none when the list's rows may not be dragged.
    QMimeData* MimeDataForRows(const std::vector<int>& rows) const;
    // Takes a drop before the row (the row count past the last): true when it was taken.
    bool AcceptDrop(const QMimeData* data, int row);
    // The list's own handling of a key; false leaves it to the table.
    bool HandleKeyDown(const QKeyEvent& event);
    // While quiet, selection changes do not stop the run (a reload putting the selection back).
    void SetQuiet(bool quiet) { mQuiet = quiet; }
    // The rows laid out now rather than at the next paint, so that scrolling can be read back.
    void LayOutNow() {
        executeDelayedItemsLayout();
        updateGeometries();
    }

protected:
    bool event(QEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
    CocoaDialogListModel* mModel;
    std::int64_t mIdentity;
    bool mQuiet = false;
};

}  // namespace platform
