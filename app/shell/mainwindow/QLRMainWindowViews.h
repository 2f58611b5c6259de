#pragma once
// The main window's own views: its two sidebar trees, the family tab strip at the top of the
// display area and the message bar above the display.

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPSegmentedControl.h"

#include <cstdint>
#include <vector>

class CPButton;
class CPContainerView;
class CPStaticText;
class QLRMainWindow;

// The display tree ("Affichages"): choosing a selectable entry shows the display of its id.
class QLRMainWindowDisplayView : public CPHierarchicView {
public:
    // Icon numbers of the display trees.
    static constexpr std::uint32_t kIconWeb = 3;
    static constexpr std::uint32_t kIconGroupe = 4;
    static constexpr std::uint32_t kIconListe = 6;
    static constexpr std::uint32_t kIconTresorerie = 7;
    static constexpr std::uint32_t kIconReleveInternet = 8;
    static constexpr std::uint32_t kIconReleves = 9;
    static constexpr std::uint32_t kIconFiltres = 16;
    static constexpr std::uint32_t kIconNotes = 18;
    static constexpr std::uint32_t kIconDetail = 19;
    static constexpr std::uint32_t kIconPortefeuille = 20;
    static constexpr std::uint32_t kIconEcheancier = 21;
    static constexpr std::uint32_t kIconImpression = 22;
    static constexpr std::uint32_t kIconResources = 25;
    static constexpr std::uint32_t kIconDocument = 27;
    static constexpr std::uint32_t kIconQuobi = 28;

    QLRMainWindowDisplayView(QLRMainWindow* owner, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                             std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    void ItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) override;

private:
    QLRMainWindow* mOwner;
};

// The documents sidebar ("Groupes & Comptes"): the welcome item, the recent groups, or the open
// group with its accounts. Choosing an entry asks the main window for its item.
class QLRMainWindowDocumentsView : public CPHierarchicView {
public:
    static constexpr std::uint32_t kIconAccueil = 1;
    static constexpr std::uint32_t kIconGroupe = 2;
    static constexpr std::uint32_t kIconCompte = 3;

    QLRMainWindowDocumentsView(QLRMainWindow* owner, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                               std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    void ItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) override;

private:
    QLRMainWindow* mOwner;
};

// The tab strip's background: its image across, the edge image 2 points wide at each end.
class QLRMainWindowSegmentTopViewBackGround : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
};

class QLRMainWindowSegmentTopView;

// The tabs themselves: a click on a segment goes to the strip.
class QLRMainWindowTopOfViewSegmentedControl : public CPSegmentedControl {
public:
    QLRMainWindowTopOfViewSegmentedControl(QLRMainWindowSegmentTopView* strip, CPPaneContainer* parent,
                                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height);
    void Clicked(std::int16_t segment) override;

private:
    QLRMainWindowSegmentTopView* mStrip;
};

// The strip across the top of the display area that holds a family's tabs; the family's displays
// go in the content view under it.
class QLRMainWindowSegmentTopView : public CPContainerView {
public:
    static constexpr std::int32_t kHeight = 25;
    static constexpr std::int32_t kControlWidth = 500;

    QLRMainWindowSegmentTopView(QLRMainWindow* owner, std::int16_t familyId, std::int16_t selectedId,
                                CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                std::int32_t width, std::uint32_t resizeFlags, CPContainerView* content);
    ~QLRMainWindowSegmentTopView() override;

    // A tab showing " label  " for the display.
    void AddSegment(ConstStringPtr label, std::int16_t displayId);
    // The first tab of that display selected (none when no tab has it), the tabs centred.
    void SelectSegment(std::int16_t displayId);
    // 1-based: shows that tab's display.
    void SegmentClicked(std::int16_t index);
    std::int16_t GetFamilyId() const { return mFamilyId; }
    std::int16_t GetSelectedId() const { return mSelectedId; }
    CPContainerView* GetContentView() const { return mContent; }
    QLRMainWindowTopOfViewSegmentedControl* GetControl() const { return mControl; }
    const std::vector<std::int16_t>& GetTabIds() const { return mTabIds; }

    void FrameChanged(std::int32_t width, std::int32_t height) override;

private:
    void CentreControl();

    QLRMainWindow* mOwner;
    std::int16_t mFamilyId;
    std::int16_t mSelectedId;
    QLRMainWindowSegmentTopViewBackGround* mBackground = nullptr;
    QLRMainWindowTopOfViewSegmentedControl* mControl = nullptr;
    CPContainerView* mContent = nullptr;
    std::vector<std::int16_t> mTabIds;
};

// The one-line message above the display, with its button.
class QLRMainWindowMessageBar : public CPView {
public:
    static constexpr std::int32_t kHeight = 25;

    QLRMainWindowMessageBar(CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::uint32_t resizeFlags, std::int16_t kind,
                            ConstStringPtr text, ConstStringPtr buttonTitle, CPCommandHandler* handler,
                            std::int32_t command);
    ~QLRMainWindowMessageBar() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    std::int16_t GetKind() const { return mKind; }
    const CPPString& GetText() const { return mText; }
    CPButton* GetButton() const { return mButton; }

private:
    std::int16_t mKind;
    CPPString mText;
    CPButton* mButton = nullptr;
};
