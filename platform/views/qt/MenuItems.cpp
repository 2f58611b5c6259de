#include "platform/views/qt/MenuItems.h"

#include <QMenu>
#include <QVariant>

namespace platform {

namespace {

constexpr char kMarkProperty[] = "qlrMark";

}  // namespace

QString MenuText(const QString& title) {
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TitleOfMenuText(const QString& text) {
    QString title = text;
    return title.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QAction* NewMenuItem(QObject* parent, const QString& title, std::int32_t tag) {
    auto* item = new QAction(MenuText(title), parent);
    SetItemTag(item, tag);
    // A checkable item flips when chosen; the menus keep the mark they were told.
    QObject::connect(item, &QAction::triggered, item, [item] {
        const bool marked = item->property(kMarkProperty).toBool();
        if (item->isChecked() != marked)
            item->setChecked(marked);
    });
    return item;
}

QAction* NewSeparatorItem(QObject* parent) {
    auto* item = new QAction(parent);
    item->setSeparator(true);
    return item;
}

std::int32_t ItemTag(const QAction* item) {
    return item->data().toInt();
}

void SetItemTag(QAction* item, std::int32_t tag) {
    item->setData(tag);
}

bool ItemMark(const QAction* item) {
    return item->property(kMarkProperty).toBool();
}

void SetItemMark(QAction* item, bool marked) {
    item->setProperty(kMarkProperty, marked);
    if (marked)
        item->setCheckable(true);
    item->setChecked(marked);
    if (!marked)
        item->setCheckable(false);
}

QMenu* MenuOfItem(const QAction* item) {
    if (auto* menu = qobject_cast<QMenu*>(item->parent()); menu != nullptr && menu->actions().contains(item))
        return menu;
    for (QObject* object : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

}  // namespace platform
