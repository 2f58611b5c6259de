#pragma once
// The platform sides of a titled box and of the page tabs view, free of Qt.

#include "platform/views/CocoaViewController.h"

namespace platform {

// A group box holding a content view where child panes go. Types 0 and 1 give the primary
// (framed) box, 2 the secondary (flat) one; any other the default.
class CocoaBoxViewController : public CocoaViewController {
public:
    CocoaBoxViewController(PaneClient* box, const ViewRect& frame, int type);

    // The content view and its frame in the box.
    PlatformView* GetContentView() const;
    ViewRect GetContentFrame() const;
    // Pascal string; an empty title shows none.
    void SetTitle(const unsigned char* title);
    bool ShowsTitle() const;
    bool IsFlat() const;
    void SetFontSize(double size);

private:
    void PlaceContent();
};

// A plain white view.
class CocoaPageTabsViewController : public CocoaViewController {
public:
    CocoaPageTabsViewController(PaneClient* pane, const ViewRect& frame);
};

}  // namespace platform
