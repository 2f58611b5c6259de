/*
 * Presents a tree of entries to Qt's model and view classes. The model holds the tree under a root
 * that no view shows, since the root stands for the invalid index; the outline displays that model
 * and the cell paints and measures its entries. The outline and the cell each hold their own plain
 * pointer to the controller, so a change of controller has to be told to both.
 */
#pragma once
// The widgets of a framework tree pane (inside platform/ only): the outline over a model of the
// entries, and the cell that draws an entry with its icon.

#include "platform/views/CocoaHierarchicViewController.h"
#include "platform/views/qt/CocoaCustomView.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class HierarchicEntryType { Leaf, Group, Space };

struct HierarchicEntry {
    QString name;
    std::int64_t ref = 0;
    std::int64_t id = 0;
    std::uint32_t icon = 0;
    bool selectable = false;
    HierarchicEntryType type = HierarchicEntryType::Leaf;
    // A space's own height.
    double height = 0;
    // Not owned: the parent owns this entry through its children. Qt asks a tree model for an
    // item's parent, which the children lists alone could not answer without a search from the
    // root.
    HierarchicEntry* parent = nullptr;
    // Held by pointer so that an entry keeps its address when the list grows or shifts, and the
    // parent pointers of the entries below it stay valid. Destroying an entry destroys its whole
    // subtree.
    std::vector<std::unique_ptr<HierarchicEntry>> children;
};

class CocoaHierarchicModel final : public QAbstractItemModel {
public:
    explicit CocoaHierarchicModel(QObject* parent);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Changing the children through this reference sends no model signal, so attached views would
    // not learn of it.
    HierarchicEntry& Root() { return mRoot; }
    const HierarchicEntry& Root() const { return mRoot; }
    // The root for an invalid index.
    HierarchicEntry* EntryOf(const QModelIndex& index) const;
    // Invalid for the root.
    QModelIndex IndexOf(const HierarchicEntry* entry) const;
    // Before the 0-based place.
    void Insert(HierarchicEntry& group, std::size_t place, std::unique_ptr<HierarchicEntry> entry);
    void Remove(HierarchicEntry& entry);
    void Changed(const HierarchicEntry& entry);

    // Views keep what they last drew of the header; the signal for section 0, the title's column,
    // makes them ask again.
    void SetTitle(const QString& title) { mTitle = title; emit headerDataChanged(Qt::Horizontal, 0, 0); }
    void SetTitleAlignment(Qt::Alignment alignment) {
        mAlignment = alignment;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }

private:
    HierarchicEntry mRoot;
    QString mTitle;
    // Empty until an alignment is set, which keeps "never set" apart from any real alignment.
    std::optional<Qt::Alignment> mAlignment;
};

struct CellPlaces;

// Draws an entry: its icon (no taller than the icon height, in proportion), then its title. Its
// size hint is as wide as both need.
class CocoaHierarchicViewCell final : public QStyledItemDelegate {
public:
    CocoaHierarchicViewCell(CocoaHierarchicViewController* controller, QObject* parent);
    void SetController(CocoaHierarchicViewController* controller) { mController = controller; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Without an editor widget the view cannot open an entry for editing in place.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    CellPlaces Places(const HierarchicEntry& entry, const QRectF& frame) const;

    CocoaHierarchicViewController* mController;
};

class CocoaHierarchicOutlineView final : public QTreeView {
public:
    explicit CocoaHierarchicOutlineView(CocoaHierarchicViewController* controller);
    void SetController(CocoaHierarchicViewController* controller) { mController = controller; }
    // The cast is unchecked, so this view must never be given a model of another class.
    CocoaHierarchicModel* Model() const { return static_cast<CocoaHierarchicModel*>(model()); }

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Press(QMouseEvent* event, bool doubleClick);
    HierarchicViewClient* Client() const;

    CocoaHierarchicViewController* mController;
    // Lasts from one press to the next: Qt sends the third quick press as an ordinary press, and
    // only the kept count can make it a 3.
    ClickCounter mClicks;
};

}  // namespace platform
