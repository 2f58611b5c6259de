#pragma once
// Menu items as the framework's menus and the menu bar keep them (inside platform/ only): the
// command number as the item's tag, and a mark that choosing the item does not flip.

#include <QAction>
#include <QString>

#include <cstdint>

class QMenu;

namespace platform {

// Titles as menus show them: "&" marks a mnemonic there, so a title's own "&" is written "&&".
QString MenuText(const QString& title);
// The title back, without its mnemonic mark.
QString TitleOfMenuText(const QString& text);
// Gives each item's title a mnemonic no item before it in the list took (case aside): the first
// letter of one of its words, else another of its letters, else none. Separators and hidden
// items take none. Letters without accents only, which every keyboard types with Alt.
void AssignMnemonics(const QList<QAction*>& items);

// A plain item: not checkable until it is marked.
QAction* NewMenuItem(QObject* parent, const QString& title, std::int32_t tag);
QAction* NewSeparatorItem(QObject* parent);

std::int32_t ItemTag(const QAction* item);
void SetItemTag(QAction* item, std::int32_t tag);
bool ItemMark(const QAction* item);
void SetItemMark(QAction* item, bool marked);

// The menu the item was made in (or first put in); null for none.
QMenu* MenuOfItem(const QAction* item);

}  // namespace platform
