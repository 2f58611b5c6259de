#pragma once
// The artist-author synthesis page: the months of the year (or of the year before) with a row per
// field of activity, the withholdings or the contributions, the other expenses and the total; the
// year's income and its projection below; the next payment due and, in spring, the income
// declaration's deadline on the right. The year tabs switch years; the link opens the
// declaration page.

#include "framework/views/CPView.h"

#include <cstdint>

class QLRUserPreferences;
class QLRUserSynthese;

class QLRUserSyntheseView : public CPView {
public:
    static constexpr std::int16_t kWidth = 984;
    static constexpr std::int16_t kHeight = 489;

    QLRUserSyntheseView(QLRUserSynthese& owner, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                        std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~QLRUserSyntheseView() override;

    // The year tabs switch years; the link asks the owner for the declaration page.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The page shrinks with the pane so that it shows whole, down to half its size.
    void FrameChanged(std::int32_t width, std::int32_t height) override;

    bool IsAnneeN() const { return mAnneeN; }
    const PaneRect& GetZoneAnnee() const { return mZoneAnnee; }
    const PaneRect& GetZoneDeclaration() const { return mZoneDeclaration; }

private:
    QLRUserPreferences& mUser;
    QLRUserSynthese& mOwner;
    bool mAnneeN = true;
    PaneRect mZoneAnnee{};
    PaneRect mZoneDeclaration{};
    double mScale = 1.0;
};
