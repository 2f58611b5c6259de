/*
 * Lets a push button pass for a closed combo box, or leaves the painting to QPushButton when the
 * pop-up look is off. Painting and title measuring fill in the same style option, so the room
 * reported takes account of the frame, icon and arrow that get drawn.
 */
#include "platform/views/qt/PopUpFace.h"

#include "platform/views/qt/MenuItems.h"

#include <QMenu>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace platform {

namespace {

constexpr char kNoArrowStyle[] = "QPushButton::menu-indicator { image: none; width: 0px; }";

}  // namespace

PopUpFace::PopUpFace(bool popUpLook) : mPopUpLook(popUpLook) {
    // A choice is not a dialog's default button.
    setAutoDefault(false);
}

void PopUpFace::SetShowsArrow(bool shows) {
    mShowsArrow = shows;
    // Only the plain push button face needs the sheet, which hides the indicator QPushButton draws
    // for a menu. With the pop-up look the arrow depends on mShowsArrow alone.
    setStyleSheet(shows || mPopUpLook ? QString() : QString::fromLatin1(kNoArrowStyle));
    update();
}

void PopUpFace::InitComboOption(QStyleOptionComboBox& option) const {
    option.initFrom(this);
    option.editable = false;
    option.frame = !isFlat();
    // The face shows the title, not a mnemonic.
    option.currentText = TitleOfMenuText(text());
    option.currentIcon = icon();
    option.iconSize = iconSize();
    option.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField;
    if (mShowsArrow)
        option.subControls |= QStyle::SC_ComboBoxArrow;
    // An open menu counts as pressed even when the button itself is no longer down.
    if (isDown() || (menu() != nullptr && menu()->isVisible())) {
        option.state |= QStyle::State_On | QStyle::State_Sunken;
        option.activeSubControls = QStyle::SC_ComboBoxArrow;
    }
}

QRect PopUpFace::TitleRoom() const {
    QStyleOptionComboBox option;
    InitComboOption(option);
    QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A 16-pixel icon moves the left edge by 20, and the inset below by 1 more.
    if (!option.currentIcon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    // The style draws the title one point inside on either side.
    return room.adjusted(1, 0, -1, 0);
}

void PopUpFace::paintEvent(QPaintEvent* event) {
    if (!mPopUpLook) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    InitComboOption(option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace platform
