// The texts a window shows cut: each kind of widget measured as the style lays its text out, in
// its own font.

#include "platform/views/TextFit.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Timer.h"
#include "platform/views/qt/PopUpFace.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a table whose title is the one text that can be cut: its cell is empty and the row
// numbers are hidden. The parent owns the table, which owns the model.
QTableView* TableWithTitle(QWidget* parent, const QString& title, int width) {
    auto* table = new QTableView(parent);
    auto* model = new QStandardItemModel(1, 1, table);
    model->setHorizontalHeaderLabels({title});
    // The model comes first because section 0 exists only once there is a column to show. The
    // minimum of 0 then leaves no floor that could widen a narrow section.
    table->setModel(model);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->horizontalHeader()->resizeSection(0, width);
    table->setGeometry(0, 0, 400, 100);
    return table;
}

// Builds a tree whose single column stretches to the view, Qt's default for the last section, so
// the view's width decides whether the row fits. The hidden header adds no text of its own.
QTreeView* TreeWithRow(QWidget* parent, const QString& row, int width) {
    auto* tree = new QTreeView(parent);
    auto* model = new QStandardItemModel(tree);
    model->appendRow(new QStandardItem(row));
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setGeometry(0, 0, width, 100);
    return tree;
}

// A widget that draws as the framework does, through its paint context, one text shortened to
// fit, marked or not.
class ShortenedTextView : public QWidget {
public:
    // The text comes already shortened by the caller; nothing is cut here. The flag tells whether
    // it carries its mark.
    ShortenedTextView(const std::string& shown, bool marked) : mShown(shown), mMarked(marked) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The context draws through the painter, so it is declared after it and destroyed before
        // it.
        const std::unique_ptr<platform::GraphicsContext> context = platform::MakeWidgetPaintContext(painter, this);
        // The shortening is reported during painting, just before the same string is drawn. A
        // widget that is never painted therefore reports nothing, which the hidden case relies on.
        context->TextShortened(mShown, mMarked);
        context->ShowTextAtPoint(mShown, platform::TextStyle{}, 2, 14);
    }

private:
    std::string mShown;
    bool mMarked;
};

// Gives the widget to its parent, which then deletes it, and returns it with its own type so that
// a case can go on to call setWordWrap, setText or hide. Cases place widgets before the host is
// shown, so showing the host shows them too.
template <typename Widget>
Widget* Placed(Widget* widget, QWidget* parent, const QRect& frame) {
    widget->setParent(parent);
    widget->setGeometry(frame);
    return widget;
}

TEST(TextFitTest, EachKindOfWidgetReportsTheTextsItCannotShowWhole) {
    platform::EnsureApplication();
    const QString wrapped = QStringLiteral("Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?");
    // Each case builds one widget in the host it is given and says whether a text in it should
    // count as cut. Many come in pairs that differ in one dimension, so the verdict rests on the
    // room left and not on the kind of widget.
    const struct {
        const char* what;
        std::function<void(QWidget*)> make;
        bool cut;
    } cases[] = {
        {"a label in its width", [](QWidget* p) { Placed(new QLabel(QStringLiteral("Destinations de virements")), p, {0, 0, 300, 20}); }, false},
        {"a label too narrow", [](QWidget* p) { Placed(new QLabel(QStringLiteral("Destinations de virements")), p, {0, 0, 60, 20}); }, true},
        {"two lines in one line's height", [](QWidget* p) { Placed(new QLabel(QStringLiteral("Solde\nPointé")), p, {0, 0, 200, 14}); }, true},
        {"a wrapped text in its height", [&](QWidget* p) {
             // The same text and width as in the next case, with a height of 80 instead of 20: a
             // wrapped label is judged by its height.
             auto* label = Placed(new QLabel(wrapped), p, {0, 0, 200, 80});
             label->setWordWrap(true);
         }, false},
        {"a wrapped text too low", [&](QWidget* p) {
             auto* label = Placed(new QLabel(wrapped), p, {0, 0, 200, 20});
             label->setWordWrap(true);
         }, true},
        {"a button in its width", [](QWidget* p) { Placed(new QPushButton(QStringLiteral("Paiement cotisations")), p, {0, 0, 200, 24}); }, false},
        {"a button too narrow", [](QWidget* p) { Placed(new QPushButton(QStringLiteral("Paiement cotisations")), p, {0, 0, 70, 24}); }, true},
        {"a button's shortcut mark takes no room", [](QWidget* p) { Placed(new QPushButton(QStringLiteral("&Ajuster")), p, {0, 0, 90, 24}); }, false},
        {"a check box too narrow", [](QWidget* p) { Placed(new QCheckBox(QStringLiteral("Saisie HT")), p, {0, 0, 40, 20}); }, true},
        {"a pop-up face too narrow", [](QWidget* p) {
             auto* face = Placed(new platform::PopUpFace, p, QRect(0, 0, 60, 22));
             face->setText(QStringLiteral("Prélèvement automatique"));
         }, true},
        {"a column title in its section", [](QWidget* p) { TableWithTitle(p, QStringLiteral("Prochaine date"), 140); }, false},
        {"a column title too wide", [](QWidget* p) { TableWithTitle(p, QStringLiteral("Nombre générées"), 50); }, true},
        {"a row in its view", [](QWidget* p) { TreeWithRow(p, QStringLiteral("Rapprochement Internet"), 250); }, false},
        {"a row wider than its view", [](QWidget* p) { TreeWithRow(p, QStringLiteral("Rapprochement Internet"), 60); }, true},
        {"a hidden widget shows nothing", [](QWidget* p) {
             // An explicit hide holds when the host is shown later, so the label stays hidden
             // although 60 is too narrow for its text.
             Placed(new QLabel(QStringLiteral("Destinations de virements")), p, {0, 0, 60, 20})->hide();
         }, false},
        // What the framework draws itself: a text it shortened reads as such only with its mark.
        {"a drawn text shortened without a mark", [](QWidget* p) { Placed(new ShortenedTextView("Septembr", false), p, {0, 0, 60, 20}); }, true},
        {"a drawn text shortened with an ellipsis", [](QWidget* p) { Placed(new ShortenedTextView("Septe\xE2\x80\xA6", true), p, {0, 0, 60, 20}); }, false},
        {"a hidden drawn text", [](QWidget* p) { Placed(new ShortenedTextView("Septembr", false), p, {0, 0, 60, 20})->hide(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host for each case keeps one case's widgets and reported texts out of the next;
        // it deletes its children with it.
        auto host = std::make_unique<QWidget>();
        host->resize(500, 200);
        c.make(host.get());
        host->show();
        // The host has to be shown first, since a widget that is not visible counts as showing
        // nothing.
        const std::vector<std::string> cuts = platform::CutTexts(host.get());
        EXPECT_EQ(!cuts.empty(), c.cut) << (cuts.empty() ? std::string("none") : cuts.front());
    }
}

TEST(TextFitTest, ADrawnTextShortenedWithoutItsMarkIsToldWithItsWidget) {
    platform::EnsureApplication();
    QWidget host;
    host.resize(300, 100);
    Placed(new ShortenedTextView("Caisse d'allocations familial", false), &host, {0, 0, 200, 20});
    host.show();
    // The widget is named QWidget because ShortenedTextView has no Q_OBJECT, so its meta-object is
    // that of its base class.
    EXPECT_EQ(platform::CutTexts(&host),
              std::vector<std::string>{"QWidget 'Caisse d'allocations familial' shortened without an ellipsis"});
    // Another window's drawing is not this one's.
    QWidget other;
    other.resize(300, 100);
    other.show();
    // The first host is still shown here, so its shortened text exists while the other window is
    // asked and must come back empty.
    EXPECT_EQ(platform::CutTexts(&other), std::vector<std::string>{});
}

TEST(TextFitTest, ACutIsToldWithItsWidgetTextAndWidths) {
    platform::EnsureApplication();
    QWidget host;
    host.resize(300, 100);
    Placed(new QLabel(QStringLiteral("Montant")), &host, {0, 0, 10, 20});
    host.show();
    const std::vector<std::string> cuts = platform::CutTexts(&host);
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(cuts.size(), 1u);
    // A result of 0 from rfind with position 0 means the message starts with this text. The width
    // needed depends on the font, so it is left unchecked; the 10 below is the label's own width.
    EXPECT_EQ(cuts.front().rfind("QLabel 'Montant' needs ", 0), 0u) << cuts.front();
    EXPECT_NE(cuts.front().find(" in 10 wide"), std::string::npos) << cuts.front();
}

}  // namespace
