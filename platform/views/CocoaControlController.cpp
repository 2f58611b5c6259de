/*
 * Puts Qt buttons, labels and line edits behind one set of title, value, state and font calls. A
 * concrete constructor makes its widget, hands it to SetControl, then sets title and value through
 * GetWidget, so SetControl has to come first: without a widget the setters do nothing. A click
 * goes from the widget's clicked signal through WithControl to ControlAction on the framework
 * control, while mControl is set. Values set from code go through setChecked or setText, which
 * emit no clicked signal and so cause no action.
 */
#include "platform/views/CocoaControlController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace platform {

namespace {

constexpr int kFirstNumberedGroup = 1;
constexpr int kLastNumberedGroup = 29;
constexpr char kRadioGroupName[] = "qlrRadioGroup:";

// The number a text starts with, as the platform reads a control's number: blanks, a sign and
// digits; 0 when there are none.
std::int32_t LeadingInteger(const QString& text) {
    // "  -12abc" gives -12 and "12.7" gives 12: reading stops at the first character that is not a
    // digit. A sign alone gives 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    std::int64_t value = 0;
    // isDigit also accepts decimal digits of other scripts, for which subtracting '0' gives a
    // wrong value; the 0x80 limit keeps to ASCII.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // "3000000000" gives INT32_MAX; "-2147483648" stops here too and gives INT32_MIN, its
        // exact value.
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

class CocoaButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
};

class CocoaCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
};

// A radio button joins, in each parent it is put in, the set of its group there.
class CocoaRadioButton final : public QRadioButton {
public:
    // Qt makes the radio buttons of one parent exclude each other by default. That would tie
    // different groups together, so the button groups alone decide.
    explicit CocoaRadioButton(int group) : mGroup(group) { setAutoExclusive(false); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ParentChange)
            JoinSet();
        return QRadioButton::event(event);
    }

private:
    void JoinSet() {
        if (QButtonGroup* former = group())
            former->removeButton(this);
        QWidget* parent = parentWidget();
        if (parent == nullptr)
            return;
        // Group 5 joins "qlrRadioGroup:5", while 0, 30 and -3 all join "qlrRadioGroup:0".
        const int set = mGroup >= kFirstNumberedGroup && mGroup <= kLastNumberedGroup ? mGroup : 0;
        const QString name = QLatin1String(kRadioGroupName) + QString::number(set);
        // Direct children only: a set of the same name inside a nested view belongs to that view.
        auto* buttons = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
        if (buttons == nullptr) {
            // The parent widget owns the set, which therefore stays when its buttons leave and
            // goes with the parent.
            buttons = new QButtonGroup(parent);
            buttons->setObjectName(name);
            buttons->setExclusive(true);
        }
        // A button already on turns the others of its new set off.
        if (isChecked())
            for (QAbstractButton* other : buttons->buttons())
                if (other->isChecked())
                    other->setChecked(false);
        buttons->addButton(this);
    }

    int mGroup;
};

// The application's font of that size, bold or not; under a view's scale it is the unscaled size
// that is kept.
void ApplyFont(QWidget* widget, bool bold, double size) {
    // Size 12 under a parent scaled by 1.5 in height gives a font of size 18, while 12 is the base
    // size stored below. A widget without a parent counts as unscaled.
    const QSizeF scale = widget->parentWidget() != nullptr ? TotalScale(widget->parentWidget()) : QSizeF(1, 1);
    QFont font = ViewFont(size * scale.height());
    font.setBold(bold);
    ViewState& state = StateOf(widget);
    // A base size recorded earlier has to be replaced even at scale 1, or the former size would
    // remain as the base. At least 1 is stored, since 0 counts as none recorded in this very test.
    if (scale != QSizeF(1, 1) || state.basePixelSize > 0 || state.basePointSize) {
        state.basePointSize.reset();
        state.basePixelSize = std::max(1, static_cast<int>(std::lround(size)));
    }
    widget->setFont(font);
}

}  // namespace

CocoaControlController::CocoaControlController(PaneClient* pane, ControlClient* control)
    : CocoaViewController(pane), mControl(control) {}

CocoaControlController::~CocoaControlController() {
    mControl = nullptr;
}

// Passing a pane again later does not bring the control back: only the constructor sets mControl.
void CocoaControlController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    if (pane == nullptr)
        mControl = nullptr;
}

// The pointer is tested at each call, not when the signal is connected, so the widget of a
// detached control can still be clicked, without effect.
void CocoaControlController::WithControl(const std::function<void(ControlClient&)>& call) {
    if (mControl != nullptr)
        Dropped([&] { call(*mControl); });
}

void CocoaControlController::SetControl(QWidget* widget, const ViewRect& frame) {
    SetView(widget);
    SetLogicalFrame(widget, QRectF(frame.x, frame.y, frame.width, frame.height));
}

void CocoaControlController::SetToolTip(const unsigned char* text) {
    if (QWidget* widget = GetWidget())
        widget->setToolTip(Text(text));
}

// The widget's class picks the way in. Button titles pass through MenuText, which GetStringValue
// undoes with TitleOfMenuText; labels and fields take the text as it is. A null or other widget
// fails the three casts and nothing happens.
void CocoaControlController::SetStringValue(const unsigned char* text) {
    QWidget* widget = GetWidget();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(MenuText(Text(text)));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(Text(text));
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(Text(text));
}

void CocoaControlController::GetStringValue(unsigned char* text) const {
    QWidget* widget = GetWidget();
    QString value;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        value = TitleOfMenuText(button->text());
    else if (auto* label = qobject_cast<QLabel*>(widget))
        value = label->text();
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        value = field->text();
    StringToPString(value, text);
}

// Covers labels and fields only; the button controllers override this and GetIntValue to use the
// checked state.
void CocoaControlController::SetIntValue(std::int32_t value) {
    QWidget* widget = GetWidget();
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(QString::number(value));
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(QString::number(value));
}

std::int32_t CocoaControlController::GetIntValue() const {
    QWidget* widget = GetWidget();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return LeadingInteger(label->text());
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return LeadingInteger(field->text());
    return 0;
}

void CocoaControlController::SetEnabled(bool enabled) {
    if (QWidget* widget = GetWidget())
        widget->setEnabled(enabled);
}

// Qt counts a widget under a disabled parent as disabled, so this can be false right after
// SetEnabled(true).
bool CocoaControlController::IsEnabled() const {
    const QWidget* widget = GetWidget();
    return widget != nullptr && widget->isEnabled();
}

void CocoaControlController::SetFont(bool bold, double size) {
    if (QWidget* widget = GetWidget())
        ApplyFont(widget, bold, size);
}

void CocoaControlController::SizeToFit() {
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    // The size hint follows the present text and font, so a later change of either needs another
    // call to fit again.
    const QRectF frame = LogicalFrame(widget);
    const QSize preferred = widget->sizeHint();
    SetLogicalFrame(widget, QRectF(frame.x(), frame.y(), preferred.width(), preferred.height()));
}

// Buttons.

CocoaButtonController::CocoaButtonController(PaneClient* pane, ControlClient* button, const ViewRect& frame,
                                             const unsigned char* title)
    : CocoaControlController(pane, button) {
    auto* widget = new CocoaButton;
    SetControl(widget, frame);
    SetTitle(title);
    SetButtonType(0);
    SetBezelStyle(1);
    // The widget as context ends the connection when it is destroyed, but the lambda uses this, so
    // the controller has to exist while the widget can be clicked. mMixed is cleared before the
    // action, so that GetState called from it gives 0 or 1 on a checkable button.
    QObject::connect(widget, &QAbstractButton::clicked, widget, [this] {
        mMixed = false;
        WithControl([](ControlClient& control) { control.ControlAction(); });
    });
}

void CocoaButtonController::SetTitle(const unsigned char* title) {
    if (auto* button = static_cast<QPushButton*>(GetWidget()))
        button->setText(MenuText(Text(title)));
}

void CocoaButtonController::SetButtonType(int type) {
    auto* button = static_cast<QPushButton*>(GetWidget());
    if (button == nullptr)
        return;
    // Read before the type changes, because GetState looks in another place for a momentary button
    // and Qt unchecks a button made non-checkable. Going from type 1 to type 0 while on, this
    // gives 1 and SetState(1) stores it in mMomentaryState.
    const int state = GetState();
    mType = type;
    button->setCheckable(type == 1 || type == 2);
    SetState(state);
}

// SetIsBordered writes the same flat flag, so the later of the two calls decides the look; mBezel
// keeps the style either way.
void CocoaButtonController::SetBezelStyle(int style) {
    mBezel = style;
    if (auto* button = static_cast<QPushButton*>(GetWidget()))
        button->setFlat(style == 11 || style == 12);
}

void CocoaButtonController::SetImageName(const unsigned char* name) {
    if (auto* button = static_cast<QPushButton*>(GetWidget()))
        button->setIcon(NamedIcon(Text(name)));
}

void CocoaButtonController::SetIsBordered(bool bordered) {
    if (auto* button = static_cast<QPushButton*>(GetWidget()))
        button->setFlat(!bordered);
}

void CocoaButtonController::SetState(int state) {
    auto* button = static_cast<QPushButton*>(GetWidget());
    if (button == nullptr)
        return;
    // A checkable button reads back only -1, 0 or 1, so 7 becomes 1. A momentary one returns the 7
    // as stored, and clicks leave it alone.
    mMixed = state == -1;
    // A momentary button keeps its state without showing it.
    if (button->isCheckable())
        button->setChecked(state != 0);
    else
        mMomentaryState = state;
}

int CocoaButtonController::GetState() const {
    const auto* button = static_cast<const QPushButton*>(GetWidget());
    if (button == nullptr)
        return 0;
    if (!button->isCheckable())
        return mMomentaryState;
    if (!button->isChecked())
        return 0;
    return mMixed ? -1 : 1;
}

void CocoaButtonController::SetKeyEquivalent(const std::string& key) {
    auto* button = static_cast<QPushButton*>(GetWidget());
    if (button == nullptr)
        return;
    // Without the qualifier the name would find this method, not the free function.
    platform::SetKeyEquivalent(button, QString::fromStdString(key));
    // Setting another key, or none, takes the default role away again.
    button->setDefault(key == "\r");
}

std::string CocoaButtonController::GetKeyEquivalent() const {
    const auto* button = static_cast<const QPushButton*>(GetWidget());
    return button != nullptr ? KeyEquivalent(button).toStdString() : std::string();
}

void CocoaButtonController::SetColor(double red, double green, double blue) {
    auto* button = static_cast<QPushButton*>(GetWidget());
    if (button == nullptr)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button,
                     QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)));
    button->setPalette(palette);
}

// Check boxes and radio buttons.

CocoaCheckBoxController::CocoaCheckBoxController(PaneClient* pane, ControlClient* checkBox, const ViewRect& frame,
                                                 const unsigned char* title, int value)
    : CocoaControlController(pane, checkBox) {
    auto* widget = new CocoaCheckBox;
    SetControl(widget, frame);
    widget->setText(MenuText(Text(title)));
    SetIntValue(value);
    QObject::connect(widget, &QAbstractButton::clicked, widget,
                     [this] { WithControl([](ControlClient& control) { control.ControlAction(); }); });
    // Has to follow the title, which the preferred size depends on. Of the frame passed in, only
    // the origin remains.
    SizeToFit();
}

void CocoaCheckBoxController::SetTitle(const unsigned char* title) {
    if (auto* box = static_cast<QCheckBox*>(GetWidget()))
        box->setText(MenuText(Text(title)));
}

// No mixed state is kept here: -1 and 2 both check the box and read back as 1.
void CocoaCheckBoxController::SetIntValue(std::int32_t value) {
    if (auto* box = static_cast<QCheckBox*>(GetWidget()))
        box->setChecked(value != 0);
}

std::int32_t CocoaCheckBoxController::GetIntValue() const {
    const auto* box = static_cast<const QCheckBox*>(GetWidget());
    return box != nullptr && box->isChecked() ? 1 : 0;
}

CocoaRadioButtonController::CocoaRadioButtonController(PaneClient* pane, ControlClient* radioButton,
                                                       const ViewRect& frame, int group, const unsigned char* title,
                                                       int value)
    : CocoaControlController(pane, radioButton), mGroup(group) {
    auto* widget = new CocoaRadioButton(group);
    SetControl(widget, frame);
    widget->setText(MenuText(Text(title)));
    SetIntValue(value);
    QObject::connect(widget, &QAbstractButton::clicked, widget,
                     [this] { WithControl([](ControlClient& control) { control.ControlAction(); }); });
    SizeToFit();
}

void CocoaRadioButtonController::SetIntValue(std::int32_t value) {
    auto* radio = static_cast<QRadioButton*>(GetWidget());
    if (radio == nullptr)
        return;
    // An exclusive set keeps its checked button on: turning it off goes around that rule.
    QButtonGroup* set = radio->group();
    // The rule is lifted only for turning off; turning on needs it in place, since the set then
    // switches the former button off. After SetIntValue(0) on the button that was on, the set has
    // none on. A set that was not exclusive stays so.
    const bool exclusive = set != nullptr && set->exclusive();
    if (value == 0 && exclusive)
        set->setExclusive(false);
    radio->setChecked(value != 0);
    if (value == 0 && exclusive)
        set->setExclusive(true);
}

std::int32_t CocoaRadioButtonController::GetIntValue() const {
    const auto* radio = static_cast<const QRadioButton*>(GetWidget());
    return radio != nullptr && radio->isChecked() ? 1 : 0;
}

}  // namespace platform
