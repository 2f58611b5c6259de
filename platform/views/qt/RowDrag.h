#pragma once
// The drag of rows inside one list (inside platform/ only): the rows as big-endian 32-bit
// numbers under one format, the dragging list's identity as a decimal number under another.

#include <QString>

#include <cstdint>
#include <vector>

class QMimeData;
class QWidget;

namespace platform {

struct RowDragFormats {
    QString rows;
    QString from;
};

// Unique within the program; the process number keeps another program's apart.
std::int64_t NextDragIdentity();

QMimeData* MakeRowDragData(const RowDragFormats& formats, const std::vector<int>& rows, std::int64_t identity);

// What a drop carries: the source when it names one, the rows (in their order) when they are
// whole numbers.
struct RowDragData {
    bool hasSource = false;
    std::int64_t source = 0;
    bool hasRows = false;
    std::vector<std::int64_t> rows;
};
RowDragData ReadRowDragData(const QMimeData* data, const RowDragFormats& formats);

// Drags the data from the widget as a move.
void ExecRowDrag(QWidget* source, QMimeData* data);

}  // namespace platform
