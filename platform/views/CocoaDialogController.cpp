#include "platform/views/CocoaDialogController.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/text/MacRoman.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/DialogWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/RowDrag.h"
#include "platform/views/qt/ViewState.h"
#include "platform/views/qt/WindowInternals.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void WriteText(const QString& text, unsigned char* out) {
    if (out != nullptr)
        StringToPString(text, out);
}

QRectF ToQRect(const ViewRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

QColor ColorOf(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return QColor::fromRgbF(red / 65535.0F, green / 65535.0F, blue / 65535.0F);
}

std::uint16_t Component(float value) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 65535));
}

RowDragFormats ListDragFormats() {
    return {QString::fromLatin1(kDialogListOneLine), QString::fromLatin1(kDialogListFrom)};
}

// The classic rectangle moved and forced as a kind wants it.
ClassicRect Adjusted(ClassicRect position, int topShift, int forcedHeight) {
    ShortRect r = UnpackClassicRect(position);
    const std::int16_t top = r.top;
    r.top = static_cast<std::int16_t>(r.top + topShift);
    if (forcedHeight > 0)
        r.bottom = static_cast<std::int16_t>(top + forcedHeight);
    return PackClassicRect(r);
}

}  // namespace

// The conversions: the content view runs top-down.

ViewRect DialogPort::RectToDialogRect(ClassicRect rect) {
    const ShortRect r = UnpackClassicRect(rect);
    return ViewRect{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right - r.left),
                    static_cast<double>(r.bottom - r.top)};
}

ClassicRect DialogPort::DialogRectToRect(const ViewRect& frame) {
    return PackClassicRect(ShortRect{Truncated(frame.y), Truncated(frame.x), Truncated(frame.y + frame.height),
                                     Truncated(frame.x + frame.width)});
}

// The item base.

struct CocoaDialogItem::Impl {
    QPointer<QWidget> widget;
};

CocoaDialogItem::CocoaDialogItem(DialogPort* controller, std::int16_t index, int type)
    : mController(controller), mIndex(index), mType(type), mImpl(std::make_unique<Impl>()) {}

CocoaDialogItem::~CocoaDialogItem() {
    delete mImpl->widget.data();
}

QWidget* CocoaDialogItem::GetWidget() const {
    return mImpl->widget.data();
}

PlatformView* CocoaDialogItem::GetView() const {
    return GetWidget() != nullptr ? PlatformView::For(GetWidget()) : nullptr;
}

ClassicRect CocoaDialogItem::GetRect() const {
    if (GetWidget() == nullptr)
        return 0;
    const QRectF frame = LogicalFrame(GetWidget());
    return DialogPort::DialogRectToRect(ViewRect{frame.x(), frame.y(), frame.width(), frame.height()});
}

void CocoaDialogItem::SetRect(ClassicRect rect) {
    if (GetWidget() != nullptr)
        SetLogicalFrame(GetWidget(), ToQRect(DialogPort::RectToDialogRect(rect)));
}

void CocoaDialogItem::Show() {
    if (PlatformView* view = GetView())
        view->SetHidden(false);
}

void CocoaDialogItem::Hide() {
    if (PlatformView* view = GetView())
        view->SetHidden(true);
}

void CocoaDialogItem::Refresh() {
    if (GetWidget() != nullptr)
        GetWidget()->update();
}

void CocoaDialogItem::SetEnabled(bool enabled) {
    if (GetWidget() != nullptr)
        GetWidget()->setEnabled(enabled);
}

bool CocoaDialogItem::IsEnabled() const {
    return GetWidget() != nullptr && GetWidget()->isEnabled();
}

void CocoaDialogItem::GetTitle(unsigned char* title) const {
    WriteText(QString(), title);
}

void CocoaDialogItem::GetTextSelection(std::int32_t& start, std::int32_t& end) const {
    start = 0;
    end = 0;
}

void CocoaDialogItem::GetColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    red = green = blue = 0;
}

void CocoaDialogItem::GetTabItemLabel(std::int32_t, unsigned char* label) const {
    WriteText(QString(), label);
}

void CocoaDialogItem::GetRowAtIndex(std::int32_t, unsigned char* text) const {
    WriteText(QString(), text);
}

void CocoaDialogItem::SetView(PlatformView* container, QWidget* widget, const ViewRect& frame) {
    mImpl->widget = widget;
    if (container != nullptr && container->GetWidget() != nullptr)
        widget->setParent(container->GetWidget());
    SetLogicalFrame(widget, ToQRect(frame));
    widget->show();
}

// The kinds.

namespace {

CocoaDialogController* Controller(const CocoaDialogItem& item) {
    return static_cast<CocoaDialogController*>(item.GetController());
}

// Runs a framework-side value change with the item's setting flag raised.
template <typename F>
void SettingValue(CocoaDialogItem& item, F&& change) {
    const bool former = item.GetSettingValue();
    item.SetSettingValue(true);
    change();
    item.SetSettingValue(former);
}

// Keys of the edit fields and combo boxes: typed characters go through the item object's key
// filter, Return and Enter stop the run with 1, Escape with 2, Tab and back-tab pass; Ctrl+A, C,
// V and X select all, copy, paste and cut, any other Ctrl key stays in the field. Pastes and
// longer changes are not filtered.
class FieldKeyFilter final : public QObject {
public:
    FieldKeyFilter(CocoaDialogController* controller, std::int16_t index, QLineEdit* field)
        : QObject(field), mController(controller), mIndex(index), mField(field) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // A Ctrl key is the field's, never a menu's.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & Qt::ControlModifier) {
                key->accept();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            mController->ForgetLastEvent();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        return GuardedResult("touche d'un champ", true, [&] { return Filter(*static_cast<QKeyEvent*>(event)); });
    }

private:
    // True when the key is consumed.
    bool Filter(const QKeyEvent& event) {
        if (mController->IsLastEvent(&event, event.timestamp()))
            return false;
        if (event.modifiers() & Qt::ControlModifier) {
            switch (event.key()) {
            case Qt::Key_A: mField->selectAll(); break;
            case Qt::Key_C: mField->copy(); break;
            case Qt::Key_V: mField->paste(); break;
            case Qt::Key_X: mField->cut(); break;
            default: break;
            }
            return true;
        }
        switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: mController->DidReceiveReturn(); return true;
        case Qt::Key_Escape: mController->DidReceiveEscape(); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        default: break;
        }
        const QString text = event.text();
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
            return false;
        unsigned char character = 0;
        // The field keeps Mac Roman text only.
        if (!UnicodeToMacRoman(text[0].unicode(), character))
            return true;
        if (mController->FieldKeyPressed(mIndex, character, KeyModifier(event)))
            return false;
        mController->SetLastEvent(&event, event.timestamp());
        return true;
    }

    CocoaDialogController* mController;
    std::int16_t mIndex;
    QLineEdit* mField;
};

class CocoaDialogCustomButton final : public QPushButton {
public:
    CocoaDialogCustomButton() { setAutoDefault(false); }
};

class CocoaDialogButton final : public CocoaDialogItem {
public:
    CocoaDialogButton(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                      PlatformView* container, ClassicRect position, int buttonType)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new CocoaDialogCustomButton;
        button->setText(Text(title));
        if (buttonType == 1) {
            SetKeyEquivalent(button, QStringLiteral("\r"));
            button->setDefault(true);
        }
        else if (buttonType == 2)
            SetKeyEquivalent(button, QStringLiteral("\x1b"));
        QObject::connect(button, &QPushButton::clicked, button, [controller, index] { controller->ButtonClick(index); });
        SetView(container, button, DialogPort::RectToDialogRect(Adjusted(position, 0, 32)));
    }
    void SetTitle(const unsigned char* title) override { Button()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Button()->text(), title); }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(GetWidget()); }
};

// Check boxes and radio buttons: a user's click reports its value; the framework's does not.
template <typename Widget>
class CocoaDialogToggle : public CocoaDialogItem {
public:
    CocoaDialogToggle(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                      PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new Widget;
        button->setText(Text(title));
        // The dialog decides which radio buttons exclude each other.
        button->setAutoExclusive(false);
        QObject::connect(button, &QAbstractButton::clicked, button, [this](bool checked) {
            if (!GetSettingValue())
                Controller(*this)->ToggleClick(GetIndex(), checked ? 1 : 0);
        });
        SetView(container, button, DialogPort::RectToDialogRect(position));
    }
    void SetTitle(const unsigned char* title) override { Button()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Button()->text(), title); }
    void SetValue(std::int32_t value) override {
        SettingValue(*this, [&] { Button()->setChecked(value != 0); });
    }
    std::int32_t GetValue() const override { return Button()->isChecked() ? 1 : 0; }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(GetWidget()); }
};

using CocoaDialogCheckBox = CocoaDialogToggle<QCheckBox>;
using CocoaDialogRadioButton = CocoaDialogToggle<QRadioButton>;

class CocoaDialogStaticText final : public CocoaDialogItem {
public:
    CocoaDialogStaticText(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                          PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* label = new QLabel(Text(title));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        SetView(container, label, DialogPort::RectToDialogRect(Adjusted(position, 1, 0)));
    }
    void SetTitle(const unsigned char* title) override { Label()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Label()->text(), title); }
    void SetTextColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        QPalette palette = Label()->palette();
        palette.setColor(QPalette::WindowText, ColorOf(red, green, blue));
        Label()->setPalette(palette);
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(GetWidget()); }
};

// A field whose focus stops the run with its index.
template <typename Field>
class ReportingFocus : public Field {
public:
    ReportingFocus(CocoaDialogController* controller, std::int16_t index) : mController(controller), mIndex(index) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        Field::focusInEvent(event);
        mController->StopRun(mIndex);
    }

    CocoaDialogController* mController;
    std::int16_t mIndex;
};

// An edit or password field: the user's changes stop the run too.
class CocoaDialogCustomEditField final : public ReportingFocus<QLineEdit> {
public:
    CocoaDialogCustomEditField(CocoaDialogController* controller, std::int16_t index)
        : ReportingFocus(controller, index) {
        connect(this, &QLineEdit::textEdited, this, [this] { mController->StopRun(mIndex); });
    }
};

class CocoaDialogEditField final : public CocoaDialogItem {
public:
    CocoaDialogEditField(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                         PlatformView* container, ClassicRect position, bool password)
        : CocoaDialogItem(controller, index, type) {
        auto* field = new CocoaDialogCustomEditField(controller, index);
        field->setText(Text(title));
        if (password)
            field->setEchoMode(QLineEdit::Password);
        else
            new FieldKeyFilter(controller, index, field);
        SetView(container, field, DialogPort::RectToDialogRect(Adjusted(position, 0, 22)));
    }
    void SetTitle(const unsigned char* title) override { Field()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Field()->text(), title); }
    void SelectText() override {
        Field()->setFocus(Qt::OtherFocusReason);
        Field()->selectAll();
    }
    void SetTextSelection(std::int32_t start, std::int32_t end) override {
        const auto length = static_cast<std::int32_t>(Field()->text().size());
        start = std::clamp(start, 0, length);
        end = std::clamp(end, start, length);
        if (end > start)
            Field()->setSelection(start, end - start);
        else
            Field()->setCursorPosition(start);
    }
    void GetTextSelection(std::int32_t& start, std::int32_t& end) const override {
        if (Field()->hasSelectedText()) {
            start = static_cast<std::int32_t>(Field()->selectionStart());
            end = static_cast<std::int32_t>(Field()->selectionEnd());
        } else {
            start = static_cast<std::int32_t>(Field()->cursorPosition());
            end = start;
        }
    }
    void InsertText(const unsigned char* text) override { Field()->insert(Text(text)); }
    void SetTextColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        QPalette palette = Field()->palette();
        palette.setColor(QPalette::Text, ColorOf(red, green, blue));
        Field()->setPalette(palette);
    }
    bool HasFocus() const { return Field()->hasFocus(); }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(GetWidget()); }
};

// A push button with a menu of entries, showing the chosen one.
class CocoaDialogPopUp final : public CocoaDialogItem {
public:
    CocoaDialogPopUp(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                     ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new CocoaDialogCustomButton;
        mMenu = new QMenu(button);
        button->setMenu(mMenu);
        SetView(container, button, DialogPort::RectToDialogRect(Adjusted(position, 0, 26)));
    }
    void SetValue(std::int32_t value) override {
        SettingValue(*this, [&] { Select(value); });
    }
    std::int32_t GetValue() const override { return mSelected; }
    void AddEntry(const unsigned char* title) override { InsertEntry(title, CountEntries()); }
    void InsertEntry(const unsigned char* title, std::int32_t position) override {
        const QList<QAction*> actions = mMenu->actions();
        if (position < 0 || position > actions.size())
            return;
        auto* action = new QAction(title != nullptr ? Text(title) : QString(), mMenu);
        action->setSeparator(title == nullptr);
        QObject::connect(action, &QAction::triggered, mMenu, [this, action] { Chosen(action); });
        mMenu->insertAction(position < actions.size() ? actions[position] : nullptr, action);
        if (mSelected >= position && mSelected >= 0 && position < actions.size())
            ++mSelected;
        if (mSelected < 0)
            Select(0);
        ShowSelected();
    }
    void RemoveEntry(std::int32_t position) override {
        QAction* action = Entry(position);
        if (action == nullptr)
            return;
        delete action;
        if (mSelected >= CountEntries())
            mSelected = CountEntries() - 1;
        else if (mSelected > position)
            --mSelected;
        ShowSelected();
    }
    void SetEntryTitle(std::int32_t position, const unsigned char* title) override {
        if (QAction* action = Entry(position))
            action->setText(Text(title));
        ShowSelected();
    }
    void EnableEntry(std::int32_t position, bool enabled) override {
        if (QAction* action = Entry(position))
            action->setEnabled(enabled);
    }
    void GetEntryTitle(std::int32_t position, unsigned char* title) const override {
        const QAction* action = Entry(position);
        WriteText(action != nullptr ? action->text() : QString(), title);
    }
    std::int32_t CountEntries() const override { return static_cast<std::int32_t>(mMenu->actions().size()); }
    void GetTitle(unsigned char* title) const override {
        WriteText(static_cast<QPushButton*>(GetWidget())->text(), title);
    }

private:
    QAction* Entry(std::int32_t position) const {
        const QList<QAction*> actions = mMenu->actions();
        return position >= 0 && position < actions.size() ? actions[position] : nullptr;
    }
    void Select(std::int32_t position) {
        if (Entry(position) != nullptr)
            mSelected = position;
        ShowSelected();
    }
    void ShowSelected() {
        QAction* action = Entry(mSelected);
        static_cast<QPushButton*>(GetWidget())->setText(action != nullptr ? action->text() : QString());
    }
    void Chosen(QAction* action) {
        const auto position = static_cast<std::int32_t>(mMenu->actions().indexOf(action));
        Select(position);
        if (!GetSettingValue())
            Controller(*this)->EntryChosen(GetIndex(), position);
    }

    QMenu* mMenu = nullptr;
    std::int32_t mSelected = -1;
};

using CocoaDialogCustomComboBox = ReportingFocus<QComboBox>;

class CocoaDialogComboBox final : public CocoaDialogItem {
public:
    CocoaDialogComboBox(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                        ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* combo = new CocoaDialogCustomComboBox(controller, index);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        new FieldKeyFilter(controller, index, combo->lineEdit());
        QObject::connect(combo, &QComboBox::activated, combo, [this](int entry) {
            if (!GetSettingValue())
                Controller(*this)->EntryChosen(GetIndex(), entry);
        });
        const ShortRect given = UnpackClassicRect(position);
        ShortRect r = given;
        r.top = static_cast<std::int16_t>(given.top - 2);
        r.bottom = static_cast<std::int16_t>(given.top + 26);
        SetView(container, combo, DialogPort::RectToDialogRect(PackClassicRect(r)));
    }
    void SetValue(std::int32_t value) override {
        SettingValue(*this, [&] { Combo()->setCurrentIndex(std::max<std::int32_t>(value, 0)); });
    }
    std::int32_t GetValue() const override { return Combo()->currentIndex(); }
    void SetTitle(const unsigned char* title) override { Combo()->setEditText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Combo()->currentText(), title); }
    void AddEntry(const unsigned char* title) override { Combo()->addItem(Text(title)); }
    void InsertEntry(const unsigned char* title, std::int32_t position) override {
        if (position >= 0 && position <= Combo()->count())
            Combo()->insertItem(position, Text(title));
    }
    void RemoveEntry(std::int32_t position) override {
        if (position >= 0 && position < Combo()->count())
            Combo()->removeItem(position);
    }
    void SetEntryTitle(std::int32_t position, const unsigned char* title) override {
        if (position >= 0 && position < Combo()->count())
            Combo()->setItemText(position, Text(title));
    }
    std::int32_t CountEntries() const override { return Combo()->count(); }
    void GetEntryTitle(std::int32_t position, unsigned char* title) const override {
        WriteText(position >= 0 && position < Combo()->count() ? Combo()->itemText(position) : QString(), title);
    }
    void SelectText() override {
        Combo()->setFocus(Qt::OtherFocusReason);
        Combo()->lineEdit()->selectAll();
    }
    bool HasFocus() const { return Combo()->hasFocus() || Combo()->lineEdit()->hasFocus(); }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(GetWidget()); }
};

// A button showing its colour; a click opens the colour chooser.
class CocoaDialogColorWell final : public QPushButton {
public:
    CocoaDialogColorWell() {
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(mColor, this);
            if (chosen.isValid())
                SetColor(chosen);
        });
    }
    void SetColor(const QColor& color) {
        mColor = color;
        update();
    }
    QColor Color() const { return mColor; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect().adjusted(6, 5, -6, -5), mColor);
    }

private:
    QColor mColor = Qt::black;
};

class CocoaDialogColorSelector final : public CocoaDialogItem {
public:
    CocoaDialogColorSelector(CocoaDialogController* controller, std::int16_t index, int type,
                             PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogColorWell, DialogPort::RectToDialogRect(position));
    }
    void SetColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        Well()->SetColor(ColorOf(red, green, blue));
    }
    void GetColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const override {
        const QColor color = Well()->Color();
        red = Component(color.redF());
        green = Component(color.greenF());
        blue = Component(color.blueF());
    }

private:
    CocoaDialogColorWell* Well() const { return static_cast<CocoaDialogColorWell*>(GetWidget()); }
};

class CocoaDialogProgressBar final : public CocoaDialogItem {
public:
    CocoaDialogProgressBar(CocoaDialogController* controller, std::int16_t index, int type, double max,
                           PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* bar = new QProgressBar;
        bar->setRange(0, static_cast<int>(max));
        bar->setTextVisible(false);
        SetView(container, bar, DialogPort::RectToDialogRect(position));
    }
    void SetValue(std::int32_t value) override { Bar()->setValue(value); }
    std::int32_t GetValue() const override { return Bar()->value(); }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(GetWidget()); }
};

// Tab operations shared by the tab view and its pages.
class CocoaDialogTabs : public CocoaDialogItem {
public:
    using CocoaDialogItem::CocoaDialogItem;
    std::int32_t NumberOfTabItems() const override { return Tabs() ? Tabs()->count() : 0; }
    void SelectTabItemAtIndex(std::int32_t tab) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->setCurrentIndex(tab);
    }
    std::int32_t SelectedTabItemIndex() const override { return Tabs() ? Tabs()->currentIndex() : -1; }
    void GetTabItemLabel(std::int32_t tab, unsigned char* label) const override {
        WriteText(Tabs() && tab >= 0 && tab < Tabs()->count() ? Tabs()->tabText(tab) : QString(), label);
    }
    void SetTabItemLabel(std::int32_t tab, const unsigned char* label) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->setTabText(tab, Text(label));
    }
    void RemoveTabItem(std::int32_t tab) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->removeTab(tab);
    }
    std::int32_t GetValue() const override { return SelectedTabItemIndex(); }
    void SetValue(std::int32_t tab) override { SelectTabItemAtIndex(tab); }

protected:
    virtual QTabWidget* Tabs() const = 0;
};

class CocoaDialogTabView final : public CocoaDialogTabs {
public:
    CocoaDialogTabView(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                       ClassicRect position)
        : CocoaDialogTabs(controller, index, type) {
        auto* tabs = new QTabWidget;
        SetView(container, tabs, DialogPort::RectToDialogRect(position));
        QObject::connect(tabs->tabBar(), &QTabBar::currentChanged, tabs,
                         [controller, index] { controller->TabChanged(index); });
    }
    QTabWidget* Tabs() const override { return static_cast<QTabWidget*>(GetWidget()); }
};

// A page of a tab view: its view is the page the dialog made.
class CocoaDialogTabItem final : public CocoaDialogTabs {
public:
    CocoaDialogTabItem(CocoaDialogController* controller, std::int16_t index, int type, QTabWidget* tabs,
                       PlatformView* page, const unsigned char* title)
        : CocoaDialogTabs(controller, index, type), mTabs(tabs) {
        if (tabs != nullptr && page != nullptr && page->GetWidget() != nullptr)
            tabs->addTab(page->GetWidget(), Text(title));
        mPage = page != nullptr ? page->GetWidget() : nullptr;
    }
    ~CocoaDialogTabItem() override {
        if (mPage)
            delete mPage.data();
    }
    QTabWidget* Tabs() const override { return mTabs.data(); }
    PlatformView* GetControl() const override { return mPage ? PlatformView::For(mPage.data()) : nullptr; }

private:
    QPointer<QTabWidget> mTabs;
    QPointer<QWidget> mPage;
};

class CocoaDialogBox final : public CocoaDialogItem {
public:
    CocoaDialogBox(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                   PlatformView* content, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* box = new QGroupBox;
        SetView(container, box, DialogPort::RectToDialogRect(position));
        if (content != nullptr && content->GetWidget() != nullptr) {
            QWidget* inside = content->GetWidget();
            inside->setParent(box);
            SetLogicalFrame(inside, QRectF(box->contentsRect()));
            StateOf(inside).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
            inside->show();
        }
    }
};

// Drawn by the dialog's user item object.
class CocoaDialogUserItemView final : public QWidget {
public:
    CocoaDialogUserItemView(CocoaDialogController* controller, std::int16_t index)
        : mController(controller), mIndex(index) {}

protected:
    void paintEvent(QPaintEvent*) override {
        DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
        if (dialog == nullptr)
            return;
        QPainter painter(this);
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        const auto height = static_cast<std::int16_t>(this->height());
        const auto width = static_cast<std::int16_t>(this->width());
        Guarded("dessin d'un élément de dialogue", [&] {
            dialog->DrawUserItem(mIndex, *context, EnvironmentFrame{0, 0, height, width, true},
                                 ShortRect{0, 0, height, width});
        });
    }

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
};

class CocoaDialogUserItem final : public CocoaDialogItem {
public:
    CocoaDialogUserItem(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                        ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogUserItemView(controller, index), DialogPort::RectToDialogRect(position));
    }
};

class CocoaDialogList final : public CocoaDialogItem {
public:
    CocoaDialogList(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                    ClassicRect position, bool marks)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogListTableView(controller, index, marks),
                DialogPort::RectToDialogRect(position));
    }
    void AddRow(const unsigned char* text) override { InsertRow(text, Count()); }
    void InsertRow(const unsigned char* text, std::int32_t row) override {
        if (row < 0 || row > Count())
            return;
        std::vector<std::int32_t> selected = SelectedRows();
        for (std::int32_t& at : selected)
            at += at >= row ? 1 : 0;
        Model()->Rows().insert(row, Text(text));
        Reload(selected);
    }
    void DeleteRowAtIndex(std::int32_t row) override {
        if (!Inside(row))
            return;
        std::vector<std::int32_t> selected;
        for (const std::int32_t at : SelectedRows())
            if (at != row)
                selected.push_back(at > row ? at - 1 : at);
        Model()->Rows().removeAt(row);
        Reload(selected);
    }
    void SetRow(const unsigned char* text, std::int32_t row) override {
        if (!Inside(row))
            return;
        Model()->Rows()[row] = Text(text);
        Reload();
    }
    void DeleteAllRows() override {
        Model()->Rows().clear();
        Reload();
    }
    void SortRows() override {
        std::sort(Model()->Rows().begin(), Model()->Rows().end());
        Reload();
    }
    void GetRowAtIndex(std::int32_t row, unsigned char* text) const override {
        WriteText(Inside(row) ? Model()->Rows()[row] : QString(), text);
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(Model()->Rows().size()); }
    void Refresh() override { Reload(); }
    std::int32_t GetValue() const override {
        for (std::int32_t row = 0; row < Count(); ++row)
            if (IsRowSelected(row))
                return row;
        return -1;
    }
    void SetValue(std::int32_t row) override {
        if (Inside(row))
            Table()->selectRow(row);
        else
            Table()->clearSelection();
    }
    void SetMultipleSelection(bool multiple) override {
        Table()->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    }
    bool IsRowSelected(std::int32_t row) const override {
        return Inside(row) && Table()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    void SetRowSelected(std::int32_t row, bool selected) override {
        if (!Inside(row))
            return;
        const QItemSelectionModel::SelectionFlags how =
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
        Table()->selectionModel()->select(Model()->index(row, 0), how);
    }
    void SelectAllRows() override { Table()->selectAll(); }
    void ScrollToRow(std::int32_t row) override {
        if (Inside(row))
            Table()->scrollTo(Model()->index(row, Model()->TextColumn()));
    }
    void ScrollRows(std::int32_t count) override {
        if (Count() == 0)
            return;
        const auto row = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(FirstVisibleRow()) + count, 0, Count() - 1));
        Table()->scrollTo(Model()->index(row, Model()->TextColumn()), QAbstractItemView::PositionAtTop);
    }
    std::int32_t FirstVisibleRow() const override {
        Table()->LayOutNow();
        return std::max(Table()->rowAt(0), 0);
    }

private:
    std::vector<std::int32_t> SelectedRows() const {
        std::vector<std::int32_t> selected;
        for (std::int32_t row = 0; row < Count(); ++row)
            if (Table()->selectionModel()->isRowSelected(row, QModelIndex()))
                selected.push_back(row);
        return selected;
    }
    // The table is reloaded whole; its selection keeps the row numbers it had, as far as they go.
    void Reload() { Reload(SelectedRows()); }
    // The same with the rows to select again: a row inserted or deleted moves the selection of
    // the rows after it with them.
    void Reload(const std::vector<std::int32_t>& selected) {
        Table()->SetQuiet(true);
        Model()->Reload();
        for (const std::int32_t row : selected)
            SetRowSelected(row, true);
        Table()->SetQuiet(false);
    }
    bool Inside(std::int32_t row) const { return row >= 0 && row < Count(); }
    CocoaDialogListTableView* Table() const { return static_cast<CocoaDialogListTableView*>(GetWidget()); }
    CocoaDialogListModel* Model() const { return Table()->Model(); }
};

// The rows of a list that are not texts are drawn by the item object.
class CocoaDialogListCell final : public QStyledItemDelegate {
public:
    CocoaDialogListCell(CocoaDialogController* controller, std::int16_t index, QObject* parent)
        : QStyledItemDelegate(parent), mController(controller), mIndex(index) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
        if (dialog == nullptr)
            return;
        if (GuardedResult("liste de dialogue", true, [&] { return dialog->IsTextList(mIndex); })) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRectF cell = option.rect;
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(*painter, option.widget != nullptr
                                                                                        ? const_cast<QWidget*>(option.widget)
                                                                                        : nullptr);
        context->SaveState();
        context->TranslateCTM(0, cell.y() + cell.height());
        context->ScaleCTM(1, -1);
        const auto height = Truncated(cell.height());
        const ShortRect rect{2, Truncated(cell.x()), height, Truncated(cell.x() + cell.width())};
        const EnvironmentFrame frame{0, 0, height, Truncated(cell.x() + cell.width()), false};
        const bool highlighted = option.state.testFlag(QStyle::State_Selected);
        Guarded("dessin d'une ligne de dialogue",
                [&] { dialog->DrawRow(mIndex, *context, frame, index.row(), rect, highlighted); });
        context->RestoreState();
    }

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
};

// The panel: Return and Escape click the button that has them, a close by the window's frame
// is refused (the dialog ends it).
class CocoaDialogPanel final : public QDialog {
public:
    CocoaDialogPanel() {
        setWindowModality(Qt::ApplicationModal);
        setSizeGripEnabled(false);
    }
    void SetContentView(QWidget* content) { mContent = content; }
    void CloseFromDialog() {
        mClosing = true;
        close();
        mClosing = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!PerformKeyEquivalent(this, *event))
            event->ignore();
    }
    void closeEvent(QCloseEvent* event) override {
        if (mClosing)
            QDialog::closeEvent(event);
        else
            event->ignore();
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        if (mContent)
            SetLogicalFrame(mContent.data(), QRectF(rect()));
    }

private:
    QPointer<QWidget> mContent;
    bool mClosing = false;
};

}  // namespace

// The list's model and table.

CocoaDialogListModel::CocoaDialogListModel(CocoaDialogController* controller, std::int16_t index, bool marks,
                                           QObject* parent)
    : QAbstractTableModel(parent), mController(controller), mIndex(index), mMarks(marks) {}

int CocoaDialogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int CocoaDialogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (mMarks ? 2 : 1);
}

QString CocoaDialogListModel::RowText(int row) const {
    if (row < 0 || row >= mRows.size())
        return QString();
    DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
    if (dialog != nullptr && GuardedResult("liste de dialogue", false, [&] { return dialog->IsTextList(mIndex); })) {
        unsigned char text[256] = {0};
        Guarded("liste de dialogue", [&] { dialog->GetRowText(mIndex, row, text); });
        return StringWithPString(text);
    }
    return mRows[row];
}

QVariant CocoaDialogListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const int row = index.row();
    DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
    if (mMarks && index.column() == 0) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool marked =
            dialog != nullptr && GuardedResult("liste de dialogue", false, [&] { return dialog->GetMark(mIndex, row); });
        return marked ? Qt::Checked : Qt::Unchecked;
    }
    switch (role) {
    case Qt::DisplayRole: return RowText(row);
    case Qt::FontRole: {
        QFont font = QApplication::font();
        font.setPointSizeF(12);
        return font;
    }
    case Qt::ForegroundRole: {
        std::uint16_t red = 0;
        std::uint16_t green = 0;
        std::uint16_t blue = 0;
        if (dialog != nullptr && GuardedResult("liste de dialogue", false, [&] {
                return dialog->IsTextList(mIndex) && dialog->GetRowColor(mIndex, row, red, green, blue);
            }))
            return ColorOf(red, green, blue);
        return {};
    }
    default: return {};
    }
}

bool CocoaDialogListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!mMarks || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= mRows.size())
        return false;
    if (DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex)) {
        const bool marked = value.value<Qt::CheckState>() == Qt::Checked;
        Guarded("marque d'une ligne", [&] { dialog->SetMark(mIndex, index.row(), marked); });
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CocoaDialogListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (mMarks && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void CocoaDialogListModel::Reload() {
    beginResetModel();
    endResetModel();
}

CocoaDialogListTableView::CocoaDialogListTableView(CocoaDialogController* controller, std::int16_t index, bool marks)
    : mController(controller), mIndex(index), mModel(new CocoaDialogListModel(controller, index, marks, this)),
      mIdentity(NextDragIdentity()) {
    setModel(mModel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setItemDelegateForColumn(mModel->TextColumn(), new CocoaDialogListCell(controller, index, this));
    horizontalHeader()->setMinimumSectionSize(0);
    if (marks) {
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        horizontalHeader()->resizeSection(0, 20);
    }
    horizontalHeader()->setSectionResizeMode(mModel->TextColumn(), QHeaderView::Stretch);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!mQuiet)
            mController->StopRun(mIndex);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { mController->ListDoubleClick(mIndex); });
    // The model is reset by every change: the selection model's connection must follow.
    connect(mModel, &QAbstractItemModel::modelReset, this, [] {});
}

bool CocoaDialogListTableView::HandleKeyDown(const QKeyEvent& event) {
    const unsigned char key = GetChar(event);
    if (key == 27 || event.key() == Qt::Key_Escape) {
        mController->DidReceiveEscape();
        return true;
    }
    if (key == 13 || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        mController->DidReceiveReturn();
        return true;
    }
    const std::uint16_t modifiers = KeyModifier(event);
    if (DialogClient* dialog = mController->GetCPDialog()) {
        std::int32_t code = -1;
        if (GuardedResult("touche d'une liste", false, [&] { return dialog->HandleListKey(key, modifiers, code); })) {
            mController->StopRun(code);
            return true;
        }
    }
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    if (key == 0 || item == nullptr)
        return false;
    Guarded("touche d'une liste", [&] { item->KeyDown(mIndex, key, modifiers); });
    return true;
}

bool CocoaDialogListTableView::event(QEvent* event) {
    // Before the table's own handling, Tab's focus move included.
    if (event->type() == QEvent::KeyPress &&
        GuardedResult("touche d'une liste", false, [&] { return HandleKeyDown(*static_cast<QKeyEvent*>(event)); })) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

QMimeData* CocoaDialogListTableView::MimeDataForRows(const std::vector<int>& rows) const {
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    if (item == nullptr || !GuardedResult("glisser une ligne", false, [&] { return item->GetUserFlag(mIndex); }))
        return nullptr;
    return MakeRowDragData(ListDragFormats(), rows, mIdentity);
}

bool CocoaDialogListTableView::AcceptDrop(const QMimeData* data, int row) {
    const RowDragData read = ReadRowDragData(data, ListDragFormats());
    if (!read.hasSource || read.source != mIdentity || !read.hasRows || read.rows.size() != 1)
        return false;
    const std::int64_t dragged = read.rows.front();
    const auto count = static_cast<std::int32_t>(mModel->Rows().size());
    if (dragged < 0 || dragged >= count || row < 0 || row > count)
        return false;
    const auto from = static_cast<std::int32_t>(dragged);
    const std::int32_t destination = from < row ? row - 1 : row;
    if (destination == from)
        return true;
    DialogClient* item = mController->GetCPDialogItemAtIndex(mIndex);
    if (item == nullptr)
        return false;
    Guarded("déplacer une ligne", [&] { item->MoveRow(mIndex, from, destination); });
    return true;
}

void CocoaDialogListTableView::startDrag(Qt::DropActions) {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (QMimeData* data = MimeDataForRows(rows))
        ExecRowDrag(this, data);
}

void CocoaDialogListTableView::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CocoaDialogListTableView::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CocoaDialogListTableView::dropEvent(QDropEvent* event) {
    const int y = event->position().toPoint().y();
    const int over = rowAt(y);
    int row = static_cast<int>(mModel->Rows().size());
    if (over >= 0)
        row = y - rowViewportPosition(over) > rowHeight(over) / 2 ? over + 1 : over;
    if (GuardedResult("dépôt d'une ligne", false, [&] { return AcceptDrop(event->mimeData(), row); })) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The controller.

struct CocoaDialogController::Impl {
    QPointer<CocoaDialogPanel> panel;
    QPointer<QWidget> content;
    std::unique_ptr<PlatformWindow> window;
    QEventLoop* loop = nullptr;
    // Held weakly by a run, which outlives the controller when the dialog ends inside it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

CocoaDialogController::CocoaDialogController(DialogClient* dialog) : mImpl(std::make_unique<Impl>()), mDialog(dialog) {
    auto* panel = new CocoaDialogPanel;
    mImpl->panel = panel;
    panel->resize(800, 500);
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("CocoaDialogContentView"));
    mImpl->content = content;
    panel->SetContentView(content);
    SetLogicalFrame(content, QRectF(0, 0, 800, 500));
    StateOf(content).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
    mImpl->window = std::make_unique<PlatformWindow>(panel);
    mImpl->window->Center();
}

CocoaDialogController::~CocoaDialogController() {
    mDialog = nullptr;
    *mImpl->alive = false;
    if (mImpl->loop != nullptr)
        mImpl->loop->exit(0);
    mItems.clear();
    delete mImpl->panel.data();
}

PlatformWindow* CocoaDialogController::DialogPanel() {
    return mImpl->window.get();
}

PlatformView* CocoaDialogController::DialogView() {
    return mImpl->content ? PlatformView::For(mImpl->content.data()) : nullptr;
}

CocoaDialogItem* CocoaDialogController::GetDialogItemAtIndex(std::int16_t index) const {
    const auto found = mItems.find(index);
    return found != mItems.end() ? found->second.get() : nullptr;
}

void CocoaDialogController::SetDialogItem(std::unique_ptr<CocoaDialogItem> item) {
    const std::int16_t index = item->GetIndex();
    mItems[index] = std::move(item);
}

DialogClient* CocoaDialogController::GetCPDialogItemAtIndex(std::int16_t index) const {
    DialogClient* dialog = mDialog;
    if (dialog == nullptr)
        return nullptr;
    const bool asked = GuardedResult("objet d'un élément", false,
                                     [&] { return dialog->MayAskItemObjects() && dialog->HasItemObject(index); });
    return asked ? dialog : nullptr;
}

ClassicRect CocoaDialogController::Frame() const {
    if (!mImpl->content)
        return 0;
    const QRectF frame = LogicalFrame(mImpl->content.data());
    return PackClassicRect(ShortRect{Truncated(frame.y()), Truncated(frame.x()), Truncated(frame.height()),
                                     Truncated(frame.width())});
}

CocoaDialogItem* CocoaDialogController::GetActiveControl() const {
    for (const auto& [index, item] : mItems) {
        if (const auto* field = dynamic_cast<const CocoaDialogEditField*>(item.get()); field != nullptr && field->HasFocus())
            return item.get();
        if (const auto* combo = dynamic_cast<const CocoaDialogComboBox*>(item.get()); combo != nullptr && combo->HasFocus())
            return item.get();
    }
    return nullptr;
}

PlatformView* CocoaDialogController::MakeTabItemView(const ViewRect& frame, const unsigned char* label) {
    auto* page = new QWidget(mImpl->content.data());
    page->setObjectName(QStringLiteral("CocoaDialogTabItemView"));
    page->setProperty("qlrTabLabel", Text(label));
    page->hide();
    SetLogicalFrame(page, ToQRect(frame));
    return PlatformView::For(page);
}

PlatformView* CocoaDialogController::MakeBoxContentView(const ViewRect& frame) {
    auto* content = new QWidget(mImpl->content.data());
    content->setObjectName(QStringLiteral("CocoaDialogBoxContent"));
    content->hide();
    SetLogicalFrame(content, ToQRect(frame));
    return PlatformView::For(content);
}

template <typename Kind, typename... Args>
CocoaDialogItem* CocoaDialogController::Load(Args&&... args) {
    auto item = std::make_unique<Kind>(this, std::forward<Args>(args)...);
    CocoaDialogItem* loaded = item.get();
    SetDialogItem(std::move(item));
    return loaded;
}

CocoaDialogItem* CocoaDialogController::LoadButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                            PlatformView* container, ClassicRect position,
                                                            int buttonType) {
    return Load<CocoaDialogButton>(index, type, title, container, position, buttonType);
}

CocoaDialogItem* CocoaDialogController::LoadRadioButtonWithIndex(std::int16_t index, int type,
                                                                 const unsigned char* title, PlatformView* container,
                                                                 ClassicRect position) {
    return Load<CocoaDialogRadioButton>(index, type, title, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadCheckBoxWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                              PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogCheckBox>(index, type, title, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadEditFieldWithIndex(std::int16_t index, int type,
                                                               const unsigned char* title, PlatformView* container,
                                                               ClassicRect position) {
    return Load<CocoaDialogEditField>(index, type, title, container, position, false);
}

CocoaDialogItem* CocoaDialogController::LoadPasswordFieldWithIndex(std::int16_t index, int type,
                                                                   const unsigned char* title,
                                                                   PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogEditField>(index, type, title, container, position, true);
}

CocoaDialogItem* CocoaDialogController::LoadStaticTextWithIndex(std::int16_t index, int type,
                                                                const unsigned char* title, PlatformView* container,
                                                                ClassicRect position) {
    return Load<CocoaDialogStaticText>(index, type, title, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadPopUpWithIndex(std::int16_t index, int type, PlatformView* container,
                                                           ClassicRect position) {
    return Load<CocoaDialogPopUp>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadComboBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                                              ClassicRect position) {
    return Load<CocoaDialogComboBox>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadProgressBarWithIndex(std::int16_t index, int type, double max,
                                                                 PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogProgressBar>(index, type, max, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadColorSelectorWithIndex(std::int16_t index, int type,
                                                                   const unsigned char*, PlatformView* container,
                                                                   ClassicRect position) {
    return Load<CocoaDialogColorSelector>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                                         PlatformView* content, ClassicRect position) {
    return Load<CocoaDialogBox>(index, type, container, content, position);
}

CocoaDialogItem* CocoaDialogController::LoadTabViewWithIndex(std::int16_t index, int type, PlatformView* container,
                                                             ClassicRect position) {
    return Load<CocoaDialogTabView>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadTabItemWithIndex(std::int16_t index, int type, std::int16_t tabIndex,
                                                             PlatformView* tabView, const unsigned char* title,
                                                             PlatformView*, ClassicRect) {
    auto* tabs = dynamic_cast<CocoaDialogTabView*>(GetDialogItemAtIndex(tabIndex));
    return Load<CocoaDialogTabItem>(index, type, tabs != nullptr ? tabs->Tabs() : nullptr, tabView, title);
}

CocoaDialogItem* CocoaDialogController::LoadListWithIndex(std::int16_t index, int type, PlatformView* container,
                                                          ClassicRect position, bool marks) {
    return Load<CocoaDialogList>(index, type, container, position, marks);
}

CocoaDialogItem* CocoaDialogController::LoadUserItemWithIndex(std::int16_t index, int type, PlatformView* container,
                                                              ClassicRect position) {
    return Load<CocoaDialogUserItem>(index, type, container, position);
}

void CocoaDialogController::Show() {
    if (mImpl->window)
        mImpl->window->MakeKeyAndOrderFront();
}

bool CocoaDialogController::IsRunning() const {
    return mImpl->loop != nullptr;
}

void CocoaDialogController::StopRun(std::int32_t code) {
    QEventLoop* loop = mImpl->loop;
    if (loop == nullptr)
        return;
    // The first stop holds: later reports of the same turn find no run.
    mImpl->loop = nullptr;
    loop->exit(code);
}

std::int32_t CocoaDialogController::Run() {
    if (!mImpl->panel || mImpl->loop != nullptr)
        return 0;
    if (!mImpl->panel->isVisible())
        Show();
    std::weak_ptr<bool> alive = mImpl->alive;
    QEventLoop loop;
    RunningModalLoops().push_back(&loop);
    mImpl->loop = &loop;
    const int code = loop.exec();
    auto& loops = RunningModalLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
    if (const auto still = alive.lock(); still && *still && mImpl->loop == &loop)
        mImpl->loop = nullptr;
    return code;
}

void CocoaDialogController::RunModal() {
    Run();
}

std::int32_t CocoaDialogController::RunModalSession() {
    mLastEvent = nullptr;
    mDoubleClick = false;
    return Run();
}

void CocoaDialogController::Close() {
    if (mImpl->panel)
        mImpl->panel->CloseFromDialog();
}

void CocoaDialogController::Center() {
    if (mImpl->window)
        mImpl->window->Center();
}

void CocoaDialogController::ToggleClick(std::int16_t index, std::int32_t value) {
    if (!IsRunning())
        return;
    if (DialogClient* dialog = GetCPDialogItemAtIndex(index))
        Guarded("valeur d'un élément", [&] { dialog->SetPendingValue(index, value, true); });
    StopRun(index);
}

void CocoaDialogController::EntryChosen(std::int16_t index, std::int32_t entry) {
    ToggleClick(index, entry + 1);
}

void CocoaDialogController::TabChanged(std::int16_t index) {
    if (IsRunning())
        StopRun(index);
}

void CocoaDialogController::ListDoubleClick(std::int16_t index) {
    mDoubleClick = true;
    StopRun(index);
}

bool CocoaDialogController::FieldKeyPressed(std::int16_t index, unsigned char key, std::uint16_t modifiers) {
    DialogClient* dialog = GetCPDialogItemAtIndex(index);
    if (dialog == nullptr)
        return true;
    return GuardedResult("touche d'un champ", true, [&] { return dialog->KeyPressed(index, modifiers, key); });
}

void CocoaDialogController::SetLastEvent(const void* event, std::uint64_t timestamp) {
    mLastEvent = event;
    mLastEventTime = timestamp;
    std::weak_ptr<bool> alive = mImpl->alive;
    QTimer::singleShot(0, [this, alive, event] {
        if (const auto still = alive.lock(); still && *still && mLastEvent == event)
            mLastEvent = nullptr;
    });
}

}  // namespace platform
