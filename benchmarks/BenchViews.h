#pragma once
// Qt lists in benchmarks: pending events handled, and the list scrolled through a screenful at a
// time, each screen painted at once.

#include <QAbstractScrollArea>
#include <QAbstractTableModel>
#include <QApplication>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>

#include "platform/time/Timer.h"
#include "platform/views/ViewAnimation.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace bench {

inline void SettleEvents() {
    QApplication::processEvents();
}

// A display of a main window shown, its pending events handled, then left for another.
template <typename Window>
void ShowAndLeave(Window& window, std::int16_t shown, std::int16_t elsewhere) {
    window.ShowDisplay(shown, true);
    SettleEvents();
    window.ShowDisplay(elsewhere, true);
}

// The plain Qt table widget a table display is measured against: rows by columns of French
// figures, filled, shown and painted.
inline void PlainFiguresTableShown(int rows, int columns) {
    QTableWidget table(rows, columns);
    const QLocale french(QLocale::French);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table.setItem(r, c, new QTableWidgetItem(french.toString(-1000.0 * (r + 1) - c, 'f', 0)));
    table.resize(1000, 600);
    table.show();
    table.viewport()->repaint();
}

inline void ScrollThrough(QAbstractScrollArea* area) {
    QScrollBar* bar = area->verticalScrollBar();
    const int step = std::max(1, area->viewport()->height());
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        area->viewport()->repaint();
    }
    bar->setValue(0);
}

// The rows a list shows, as plain texts under their titles, for the plain table a list is measured
// against. The columns from `firstAmount` on are right-aligned and give their French numbers under
// Qt::UserRole, so that a proxy sorting by that role sorts them as numbers.
class PlainTextModel final : public QAbstractTableModel {
public:
    template <std::size_t N>
    PlainTextModel(std::vector<std::vector<QString>> rows, const char* const (&titles)[N], int firstAmount)
        : mRows(std::move(rows)), mTitles(std::begin(titles), std::end(titles)), mFirstAmount(firstAmount) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(mRows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(mTitles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const QString& text = mRows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
        const bool amount = index.column() >= mFirstAmount;
        if (role == Qt::DisplayRole)
            return text;
        if (role == Qt::UserRole)
            return amount ? QVariant(QLocale(QLocale::French).toDouble(text)) : QVariant(text);
        if (role == Qt::TextAlignmentRole && amount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromUtf8(mTitles[static_cast<std::size_t>(section)]);
        return {};
    }
    void Append(std::vector<QString> row) {
        const int at = rowCount();
        beginInsertRows(QModelIndex(), at, at);
        mRows.push_back(std::move(row));
        endInsertRows();
    }

private:
    std::vector<std::vector<QString>> mRows;
    std::vector<const char*> mTitles;
    int mFirstAmount;
};

// A benchmark's side (the list measured, or its plain floor) built once with the application,
// without animations, its first events handled: a side of 30,000 rows takes a while to make.
template <typename Side>
std::unique_ptr<Side> BuildSide() {
    platform::EnsureApplication();
    platform::SetViewAnimationAvailable(false);
    auto side = std::make_unique<Side>();
    SettleEvents();
    return side;
}

}  // namespace bench
