/*
 * Measures the texts of a widget tree against the room they are given and collects a line of text
 * for each that does not fit. CutTexts takes the root and then its shown descendants, and
 * CheckWidget hands those of a known Qt type to a check that works out the needed and the
 * available size, mostly by asking the widget's style. The checks share one CutList, which writes
 * straight into the result vector. Last, the whole root is rendered into an image while a listener
 * is installed, so texts shortened during drawing follow the measured ones in the result.
 */
#include "platform/views/TextFit.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/views/qt/PopUpFace.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Keeps only a reference to the caller's vector, which must outlive it; entries are appended in
// the order the checks run.
class CutList {
public:
    explicit CutList(std::vector<std::string>& cuts) : mCuts(cuts) {}

    // A text of that width in that room; cut when it needs more.
    void Check(const QWidget* widget, const QString& text, double needs, double room) {
        Report(widget, text, needs, room, "wide");
    }
    // The same downwards.
    void CheckHeight(const QWidget* widget, const QString& text, double needs, double room) {
        Report(widget, text, needs, room, "high");
    }
    // A text the widget's drawing shortened with no mark of it.
    void Unmarked(const QWidget* widget, const std::string& shown) {
        // Both values go in through one arg call, so a "%1" inside the shown text is not taken for
        // a placeholder.
        mCuts.push_back(QStringLiteral("%1 '%2' shortened without an ellipsis")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), QString::fromStdString(shown))
                            .toStdString());
    }

private:
    void Report(const QWidget* widget, const QString& text, double needs, double room, const char* way) {
        // Only the need is rounded up, so a fraction of a pixel counts: 80.2 in a room of 80
        // becomes 81 and is reported, while in 81 it fits. An exact fit is no cut.
        if (std::ceil(needs) <= room)
            return;
        mCuts.push_back(QStringLiteral("%1 '%2' needs %3 in %4 %5")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                            .arg(std::ceil(needs))
                            .arg(room)
                            .arg(QString::fromLatin1(way))
                            .toStdString());
    }


    std::vector<std::string>& mCuts;
};

// What a button or tab shows of its title: "&&" is one "&", a single one marks the shortcut.
QString WithoutMnemonic(const QString& text) {
    QString shown;
    // A '&' is skipped and the character after it is kept, whatever it is: "&Open" gives "Open",
    // "R&&D" gives "R&D", and a lone '&' at the end vanishes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            shown += text.at(i);
        else if (++i < text.size())
            shown += text.at(i);
    }
    return shown;
}

// Measured line by line, because the font metrics take a string as one line and would add up the
// widths of its lines. An empty text gives 0.
double WidestLine(const QFontMetricsF& metrics, const QString& text) {
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Works out the text's room first, then measures in one of three ways: rich text through a
// document, wrapped plain text through a bounding rectangle, other plain text by its widest line
// and its line count. A label showing a pixmap is skipped, since its text is not what is drawn.
void CheckLabel(const QLabel* label, CutList& cuts) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    // AutoText leaves the choice to the content, so the same Qt guess the label relies on decides
    // here; otherwise tags would be measured as letters.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetricsF metrics(label->font());
    // A negative indent means Qt's automatic one: half the width of an 'x' when the label has a
    // frame, nothing without one.
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? static_cast<int>(metrics.horizontalAdvance(QLatin1Char('x')) / 2) : 0;
    room.setWidth(room.width() - indent);
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A text document has a margin of its own by default, which would be counted as part of
        // the text.
        document.setDocumentMargin(0);
        document.setHtml(text);
        // With wrapping, the width is fixed first and only the resulting height can be too much;
        // without it, only the ideal width is compared.
        if (label->wordWrap()) {
            document.setTextWidth(room.width());
            cuts.CheckHeight(label, document.toPlainText(), document.size().height(), room.height());
        } else {
            cuts.Check(label, document.toPlainText(), document.idealWidth(), room.width());
        }
        return;
    }
    if (label->wordWrap()) {
        // Wrapping breaks between words, so the needed width passes the room only when a single
        // word is wider than it.
        const QRectF needs = metrics.boundingRect(QRectF(room), Qt::TextWordWrap | label->alignment(), text);
        cuts.Check(label, text, needs.width(), room.width());
        // The last line's letters stand above the frame's bottom.
        const double lines = std::round((needs.height() - metrics.height()) / metrics.lineSpacing()) + 1;
        // Every line but the last takes a full line spacing, the last only its ascent, so
        // descenders alone never count as a cut. With a height of 16, a spacing of 18 and an
        // ascent of 12, a bounding height of 52 gives (52 - 16) / 18 + 1 = 3 lines, which need 2 *
        // 18 + 12 = 48.
        cuts.CheckHeight(label, text, (lines - 1) * metrics.lineSpacing() + metrics.ascent(), room.height());
        return;
    }
    cuts.Check(label, text, WidestLine(metrics, text), room.width());
    // Counts the line breaks, which is one less than the lines: a text with one break needs one
    // line spacing plus the ascent.
    const double lines = static_cast<double>(text.count(QLatin1Char('\n')));
    cuts.CheckHeight(label, text, lines * metrics.lineSpacing() + metrics.ascent(), room.height());
}

// The part of the style option that push buttons and toggles share. The text keeps its '&' here,
// as the style expects it; callers measure the stripped text, and CheckPushButton adds its own
// feature flags.
QStyleOptionButton ButtonOption(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return option;
}

void CheckPushButton(const QPushButton* button, CutList& cuts) {
    // A button with the pop-up look is measured against its face's own title room instead of the
    // style's, and its title is taken as it stands, with any '&' counted.
    if (const auto* face = dynamic_cast<const PopUpFace*>(button); face != nullptr && face->HasPopUpLook()) {
        const QString title = button->text();
        cuts.Check(button, title, QFontMetricsF(button->font()).horizontalAdvance(title), face->TitleRoom().width());
        return;
    }
    const QString text = WithoutMnemonic(button->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option = ButtonOption(button);
    // The flags must be set before the style is asked, as the contents rectangle may depend on
    // them.
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->menu() != nullptr)
        option.features |= QStyleOptionButton::HasMenu;
    const QStyle* style = button->style();
    double room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    // The menu arrow shares the contents rectangle with the title, so its width is taken off the
    // room.
    if (button->menu() != nullptr)
        room -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
    double needs = QFontMetricsF(button->font()).horizontalAdvance(text);
    // The icon is added to the need rather than taken from the room: a title of 60 with a 16 wide
    // icon needs 60 + 16 + 4 = 80.
    if (!option.icon.isNull())
        needs += option.iconSize.width() + 4;
    cuts.Check(button, text, needs, room);
}

// Serves check boxes and radio buttons alike; the caller names the style's contents element of its
// kind, which leaves out the box or dot beside the text.
void CheckToggle(const QAbstractButton* button, QStyle::SubElement contents, CutList& cuts) {
    const QString text = WithoutMnemonic(button->text());
    if (text.isEmpty())
        return;
    const QStyleOptionButton option = ButtonOption(button);
    const double room = button->style()->subElementRect(contents, &option, button).width();
    double needs = QFontMetricsF(button->font()).horizontalAdvance(text);
    if (!option.icon.isNull())
        needs += option.iconSize.width() + 4;
    cuts.Check(button, text, needs, room);
}

void CheckToolButton(const QToolButton* button, CutList& cuts) {
    const QString text = WithoutMnemonic(button->text());
    if (text.isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // Starts from the whole width less the frame on both sides, and only an icon beside the text
    // takes more: 100 wide with a frame of 1 leaves 98, and with a 16 wide icon 78. An icon above
    // the text costs no width.
    double room = button->width() - 2 * frame;
    if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
        room -= button->iconSize().width() + 4;
    cuts.Check(button, text, QFontMetricsF(button->font()).horizontalAdvance(text), room);
}

void CheckComboBox(const QComboBox* combo, CutList& cuts) {
    const QString text = combo->currentText();
    // An editable box shows its text in a line edit, which can scroll, so it is left out.
    if (text.isEmpty() || combo->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.currentText = text;
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    option.subControls = QStyle::SC_All;
    // The edit field excludes the arrow. Unlike the buttons, an item's icon is taken from the room
    // here, by moving the field's left side.
    QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    if (!option.currentIcon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    cuts.Check(combo, text, QFontMetricsF(combo->font()).horizontalAdvance(text), room.width() - 2);
}

void CheckGroupBox(const QGroupBox* box, CutList& cuts) {
    const QString title = WithoutMnemonic(box->title());
    if (title.isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // A checkable box has its check mark before the title, so the style must know of it to place
    // the label rectangle.
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // A label rectangle may reach past the box, and only the part inside counts. QRect's right()
    // is the last pixel within, hence the added 1: a label from 9 to 128 in a box 100 wide has
    // min(129, 100) - 9 = 91.
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style gives the title the room it asks for: cut where that passes the box's sides.
    const double room = std::min(label.right() + 1, box->width()) - std::max(label.left(), 0);
    cuts.Check(box, title, QFontMetricsF(box->font()).horizontalAdvance(title), room);
}

void CheckTabBar(const QTabBar* bar, CutList& cuts) {
    const QFontMetricsF metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = WithoutMnemonic(bar->tabText(i));
        if (text.isEmpty() || !bar->isTabVisible(i))
            continue;
        QStyleOptionTab option;
        option.initFrom(bar);
        // Each tab is measured in its own rectangle, since initFrom has filled in that of the
        // whole bar.
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        option.icon = bar->tabIcon(i);
        option.iconSize = bar->iconSize();
        option.documentMode = bar->documentMode();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        cuts.Check(bar, text, metrics.horizontalAdvance(text), room.width());
    }
}

// Covers column titles only; a vertical header is passed over. Sections are taken by logical
// index, so columns the user has moved are still each checked once.
void CheckHeader(const QHeaderView* header, CutList& cuts) {
    const QAbstractItemModel* model = header->model();
    if (model == nullptr || header->orientation() != Qt::Horizontal || header->isHidden())
        return;
    const QFontMetricsF metrics(header->font());
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.state |= QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        // Only the width of the label matters, so the section is placed at the origin instead of
        // at its real position.
        option.rect = QRect(0, 0, header->sectionSize(logical), header->height());
        option.section = logical;
        option.text = text;
        // The sort arrow takes room from the title, so the style is told of it for the one section
        // that shows it.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                     : QStyleOptionHeader::SortUp;
        double room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        // The style option carries no icon, so the room for a decoration is taken off by hand: a
        // small icon and one header margin.
        const QVariant decoration = model->headerData(logical, Qt::Horizontal, Qt::DecorationRole);
        if (decoration.isValid())
            room -= header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header) +
                    header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        cuts.Check(header, text, metrics.horizontalAdvance(text), room);
    }
}

// Gathers what a delegate needs for its size hint. The view's own way of filling this option is
// protected in Qt, so the fields are set from its public properties.
QStyleOptionViewItem ItemOption(const QAbstractItemView* view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    // A view without an icon size of its own gets the style's small icon size, so the hint makes
    // room for the icon that is drawn.
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    option.textElideMode = view->textElideMode();
    option.widget = view;
    option.rect = view->visualRect(index);
    return option;
}

void CheckItem(const QAbstractItemView* view, const QModelIndex& index, CutList& cuts) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QStyleOptionViewItem option = ItemOption(view, index);
    // The trimming below shortens only the right side: a cell starting at 150 and 100 wide, in a
    // viewport of 200 that cannot scroll across, has 50 left.
    QRect cell = option.rect;
    // A view that cannot scroll across shows no more of a cell than its viewport holds.
    if (view->horizontalScrollBar()->maximum() == 0)
        cell = cell.intersected(QRect(cell.left(), cell.top(), view->viewport()->width() - cell.left(), cell.height()));
    // The delegate's hint covers its margins, icon and check mark as well as the text, so it is
    // compared with the whole cell. Only the width is checked.
    const QSize needs = view->itemDelegateForIndex(index)->sizeHint(option, index);
    cuts.Check(view, text, needs.width(), cell.width());
}

void CheckTree(const QTreeView* tree, CutList& cuts) {
    const QHeaderView* header = tree->header();
    const int height = tree->viewport()->height();
    // Starts at the row under the viewport's top edge and follows the displayed order into
    // expanded branches. Rows scrolled out of sight are not checked, and an empty tree gives an
    // invalid index, which ends the loop at once.
    for (QModelIndex row = tree->indexAt(QPoint(0, 0)); row.isValid(); row = tree->indexBelow(row)) {
        if (tree->visualRect(row).top() >= height)
            break;
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                CheckItem(tree, row.siblingAtColumn(column), cuts);
    }
}

void CheckTable(const QTableView* table, CutList& cuts) {
    const QAbstractItemModel* model = table->model();
    if (model == nullptr)
        return;
    // rowAt gives -1 where no row lies. At the top that becomes row 0; at the bottom it means the
    // rows end above the viewport's edge, so the last row of the model is used. An empty model
    // gives a last row of -1 and the loop does not run.
    const int first = std::max(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            if (!table->isColumnHidden(column))
                CheckItem(table, model->index(row, column), cuts);
    }
}

// At most one check runs for a widget. None of these Qt classes derives from another, so their
// order does not matter, and subclasses such as QTreeWidget are caught by their base. A widget of
// another type is passed over here.
void CheckWidget(const QWidget* widget, CutList& cuts) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        CheckLabel(label, cuts);
    else if (const auto* push = qobject_cast<const QPushButton*>(widget))
        CheckPushButton(push, cuts);
    else if (const auto* check = qobject_cast<const QCheckBox*>(widget))
        CheckToggle(check, QStyle::SE_CheckBoxContents, cuts);
    else if (const auto* radio = qobject_cast<const QRadioButton*>(widget))
        CheckToggle(radio, QStyle::SE_RadioButtonContents, cuts);
    else if (const auto* tool = qobject_cast<const QToolButton*>(widget))
        CheckToolButton(tool, cuts);
    else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        CheckComboBox(combo, cuts);
    else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        CheckGroupBox(box, cuts);
    else if (const auto* bar = qobject_cast<const QTabBar*>(widget))
        CheckTabBar(bar, cuts);
    else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
        CheckHeader(header, cuts);
    else if (const auto* tree = qobject_cast<const QTreeView*>(widget))
        CheckTree(tree, cuts);
    else if (const auto* table = qobject_cast<const QTableView*>(widget))
        CheckTable(table, cuts);
}

// What the framework draws itself (list cells, their titles, tables) is heard as it is drawn: the
// window is drawn once more, aside, and each text its drawing shortened without an ellipsis or
// dots is cut; one that says it was shortened reads as such.
void CheckDrawnTexts(const QWidget* root, CutList& cuts) {
    // An empty size would give a null image, on which nothing can be painted.
    if (root->width() <= 0 || root->height() <= 0)
        return;
    std::vector<std::pair<const QWidget*, std::string>> unmarked;
    // Told once however many cells show it.
    const ShortenedTextListener before = ListenToShortenedTexts([&](QWidget* widget, const std::string& shown, bool marked) {
        // The listener hears every text shortened during the render, so those of widgets outside
        // the root are dropped, as are repeats of the same text in the same widget.
        const std::pair<const QWidget*, std::string> cut{widget, shown};
        if (!marked && (widget == root || root->isAncestorOf(widget)) &&
            std::find(unmarked.begin(), unmarked.end(), cut) == unmarked.end())
            unmarked.push_back(cut);
    });
    QImage aside(root->size(), QImage::Format_ARGB32_Premultiplied);
    // render paints at once, before it returns, and is not const, although the root is only drawn.
    const_cast<QWidget*>(root)->render(&aside);
    // The earlier listener must be back before this function returns, since the one above refers
    // to the local list.
    ListenToShortenedTexts(before);
    for (const auto& [widget, shown] : unmarked)
        cuts.Unmarked(widget, shown);
}

}  // namespace

// The root itself is checked whether or not it is shown; only its descendants are filtered.
std::vector<std::string> CutTexts(const QWidget* root) {
    std::vector<std::string> texts;
    if (root == nullptr)
        return texts;
    CutList cuts(texts);
    CheckWidget(root, cuts);
    // findChildren goes through all levels but leaves out the root, which is why that is checked
    // first. Visibility is judged relative to the root, so a window not yet on screen can be
    // measured too.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        // A window of its own (a pop-up's menu) is not shown in this one.
        if (widget->window() != root->window() || !widget->isVisibleTo(root))
            continue;
        CheckWidget(widget, cuts);
    }
    CheckDrawnTexts(root, cuts);
    return texts;
}

}  // namespace platform
