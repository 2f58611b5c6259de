/*
 * Builds menu actions whose text, command number and mark can be read back from the action itself.
 * Titles are escaped on the way into an action and unescaped on the way out, so that mnemonics can
 * be worked out on the plain title. The mark is kept as a property beside Qt's checked state, and
 * the property decides when the two differ.
 */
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
    QString title;
    title.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the "&" and takes the next character as it stands: "&Cut && Paste" gives "Cut &
        // Paste". A lone "&" at the end is dropped.
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        title += text[i];
    }
    return title;
}

namespace {

bool IsMnemonicLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Where the mnemonic goes in the title; -1 for none left.
qsizetype MnemonicPlace(const QString& title, const QString& taken) {
    const auto free = [&](qsizetype i) { return IsMnemonicLetter(title[i]) && !taken.contains(title[i].toLower()); };
    // Word starts come first: in "Save As" with "s" taken, the "A" at 5 is chosen.
    for (qsizetype i = 0; i < title.size(); ++i)
        if ((i == 0 || !title[i - 1].isLetterOrNumber()) && free(i))
            return i;
    for (qsizetype i = 0; i < title.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

}  // namespace

void AssignMnemonics(const QList<QAction*>& items) {
    QString taken;
    for (QAction* item : items) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        // Working from the plain title drops the mnemonic of an earlier call, so the list can be
        // assigned again after items change.
        const QString title = TitleOfMenuText(item->text());
        const qsizetype place = MnemonicPlace(title, taken);
        // The place counts in the plain title, so each side is escaped separately: "A & B" with
        // "a" taken splits at 4 and becomes "A && &B".
        QString text = MenuText(title.left(place < 0 ? title.size() : place));
        if (place >= 0) {
            taken += title[place].toLower();
            text += QLatin1Char('&') + MenuText(title.mid(place));
        }
        if (item->text() != text)
            item->setText(text);
    }
}

QAction* NewMenuItem(QObject* parent, const QString& title, std::int32_t tag) {
    auto* item = new QAction(MenuText(title), parent);
    SetItemTag(item, tag);
    // A checkable item flips when chosen; the menus keep the mark they were told.
    QObject::connect(item, &QAction::triggered, item, [item] {
        // Qt has already flipped the check when this runs; the property still has the mark last
        // set.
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
    // An item that was given no tag, such as a separator, answers 0.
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
    // Checkable goes on before the check is set and off only after it is cleared, so the checked
    // state changes while the item is checkable.
    if (marked)
        item->setCheckable(true);
    item->setChecked(marked);
    if (!marked)
        item->setCheckable(false);
}

QMenu* MenuOfItem(const QAction* item) {
    // A parent menu counts only while it still lists the item; otherwise the first menu the item
    // was added to answers.
    if (auto* menu = qobject_cast<QMenu*>(item->parent()); menu != nullptr && menu->actions().contains(item))
        return menu;
    for (QObject* object : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

}  // namespace platform
