#pragma once
// A push button holding a menu of choices, drawn as the desktop draws a pop-up: the closed combo
// box, the chosen entry's title with the arrow at the right (inside platform/ only). A pull-down
// keeps the push button's face.

#include <QPushButton>

class QStyleOptionComboBox;

namespace platform {

class PopUpFace : public QPushButton {
public:
    explicit PopUpFace(bool popUpLook = true);

    // Some pop-ups show no arrow.
    void SetShowsArrow(bool shows);
    bool ShowsArrow() const { return mShowsArrow; }
    // Whether it looks like a pop-up, and the room its title has there (its icon excluded).
    bool HasPopUpLook() const { return mPopUpLook; }
    QRect TitleRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void InitComboOption(QStyleOptionComboBox& option) const;

    bool mPopUpLook;
    bool mShowsArrow = true;
};

}  // namespace platform
