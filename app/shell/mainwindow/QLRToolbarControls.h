#pragma once
// The controls the displays put in their toolbars: the period's segments, the period's label,
// the currency pop-up and the balance line modes.

#include "app/shell/QLRDevisesSource.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"

#include <cstdint>

class QLRUserPreferences;

// An image button of a display's toolbar: its image, its tooltip and its command.
struct QLRToolbarButtonSpec {
    const char* image;
    const char* toolTip;
    std::int32_t command;
};

// The period: previous (9108), 3, 6, 9, 12 and 24 months (9110 to 9114), another length (9106)
// and next (9109). Previous and next leave the length chosen selected.
class QLRPeriodSegmentedControl : public CPSegmentedControl {
public:
    static constexpr std::int32_t kPrevious = 9108;
    static constexpr std::int32_t kNext = 9109;
    static constexpr std::int32_t kOther = 9106;
    static constexpr std::int32_t kWidth = 250;

    QLRPeriodSegmentedControl(CPCommandHandler* owner, CPBroadcaster* broadcaster, CPPaneContainer* window,
                              CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                              std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    // Segment 2 to 6 for 3, 6, 9, 12 or 24 months, 7 for any other length; remembered.
    void SetMonths(std::int32_t months);
    std::int16_t GetRememberedSegment() const { return mRemembered; }
    void Clicked(std::int16_t segment) override;

private:
    std::int16_t mRemembered = 0;
};

// The period's label: "Période du ^1 au ^2", after the prefix when one is given.
class CPMainWindowPeriodStaticText : public CPStaticText {
public:
    CPMainWindowPeriodStaticText(const CPPeriod& period, CPCommandHandler* owner, CPPaneContainer* window,
                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                 std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                                 ConstStringPtr prefix);

    void SetPeriod(const CPPeriod& period);
    void UpdateText();

private:
    CPPeriod mPeriod;
    CPPString mPrefix;
};

// The group's currencies, "name (code)" each, the source's one selected; choosing one sends the
// command (9200). It fills itself again when the group's currencies change.
class QLRDevisesPopUpButton : public CPPopUpButton {
public:
    static constexpr std::int32_t kCommand = 9200;

    QLRDevisesPopUpButton(QLRDevisesSource* source, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                          std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                          std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                          std::uint32_t resizeFlags);
    ~QLRDevisesPopUpButton() override;

    void FillDevises();
    // The code of the currency chosen; 0 for none.
    OSType GetSelectedDevise();
    // 'RSRC' from the group's currencies: filled again; 'USER' 1: the group is let go.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    void Follow(QLRUserPreferences* group);

    QLRDevisesSource* mSource;
    QLRUserPreferences* mGroup = nullptr;
    CPBroadcaster* mDevises = nullptr;
};

// The balance's line modes: "N", "+/-", "?/•/√", "N/N-1", "N/N-2" (9100 to 9104).
class QLRBilanLinesSegmentedControl : public CPSegmentedControl {
public:
    static constexpr std::int32_t kFirstCommand = 9100;

    QLRBilanLinesSegmentedControl(CPCommandHandler* owner, CPPaneContainer* window, CPPaneContainer* parent,
                                  std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height, std::uint32_t resizeFlags, std::int16_t fontSize,
                                  std::uint8_t style);
};
