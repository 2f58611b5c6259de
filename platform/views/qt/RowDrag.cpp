/*
 * Packs dragged rows and the dragging list's identity into mime data, runs the drag, and unpacks
 * the same two formats at the drop. Writer and reader must be given the same format names.
 */
#include "platform/views/qt/RowDrag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QWidget>
#include <QtEndian>

namespace platform {

std::int64_t NextDragIdentity() {
    static std::int64_t counter = 0;
    // The process number sits above bit 32 and the counter below: the first drag identity of
    // process 2 is 0x200000001.
    return (static_cast<std::int64_t>(QCoreApplication::applicationPid()) << 32) | ++counter;
}

QMimeData* MakeRowDragData(const RowDragFormats& formats, const std::vector<int>& rows, std::int64_t identity) {
    QByteArray bytes;
    for (int row : rows) {
        const quint32 value = qToBigEndian(static_cast<quint32>(row));
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    auto* data = new QMimeData;
    data->setData(formats.rows, bytes);
    data->setData(formats.from, QByteArray::number(static_cast<qlonglong>(identity)));
    return data;
}

RowDragData ReadRowDragData(const QMimeData* data, const RowDragFormats& formats) {
    RowDragData read;
    if (data == nullptr)
        return read;
    if (data->hasFormat(formats.from)) {
        bool ok = false;
        read.source = data->data(formats.from).trimmed().toLongLong(&ok);
        read.hasSource = ok;
    }
    const QByteArray bytes = data->data(formats.rows);
    // A length that is no multiple of 4 leaves hasRows false, while an empty list under the format
    // gives hasRows true and no rows.
    if (data->hasFormat(formats.rows) && bytes.size() % 4 == 0) {
        read.hasRows = true;
        for (qsizetype place = 0; place + 4 <= bytes.size(); place += 4)
            read.rows.push_back(qFromBigEndian<quint32>(bytes.constData() + place));
    }
    return read;
}

void ExecRowDrag(QWidget* source, QMimeData* data) {
    auto* drag = new QDrag(source);
    // The drag owns the data from here on.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

}  // namespace platform
