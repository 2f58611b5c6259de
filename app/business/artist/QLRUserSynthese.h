#pragma once
// The owner of the artist-author synthesis page: it keeps the last synthesis, computes it when
// the page first asks and again after the group's accounts, categories or activity settings
// changed, and shows the declaration page and the editions through the main window.

#include "app/business/artist/SyntheseData.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/views/CPWindow.h"

#include <cstdint>

class CPContainerView;
class QLRUserPreferences;
class QLRUserSyntheseView;

class QLRUserSynthese : public CPWindowOwner, public CPListener {
public:
    static constexpr std::int16_t kDeclarationDisplay = 3902;
    static constexpr std::int16_t kEditionDroitsDisplay = 3910;
    static constexpr std::int16_t kEditionRevenusDisplay = 3911;
    static constexpr std::int16_t kEditionChargesDisplay = 3912;

    // Listens to the group and to the application container.
    explicit QLRUserSynthese(QLRUserPreferences& group);
    ~QLRUserSynthese() override;

    // False, touching nothing, while a computation runs (a drawing asked from a notice of it).
    bool GetSynthese(bool estimateEveryMonth, SyntheseData& data, bool& avecEngage);

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    // The declaration page, for a group of either social body.
    virtual void ShowDeclaration();
    virtual void ShowEditionDroits();
    virtual void ShowEditionRevenus();
    virtual void ShowEditionCharges();
    // The activity settings, an operation or split line, or a category changed: out of date.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t message, void* parameter) override;

    QLRUserPreferences& GetGroup() const { return mUser; }
    bool IsComputed() const { return mComputed; }
    void SetView(QLRUserSyntheseView* view) { mView = view; }
    QLRUserSyntheseView* GetView() const { return mView; }
    void SetContentPane(CPContainerView* pane) { mContentPane = pane; }

protected:
    // Asks the main window for that display; the display that shows the page supplies it.
    virtual void ShowMainWindowDisplay(std::int16_t displayId);
    // Whether a computation may run now; one that may not is answered as a busy one.
    virtual bool CanComputeNow() { return true; }

private:
    QLRUserPreferences& mUser;
    CPContainerView* mContentPane = nullptr;
    QLRUserSyntheseView* mView = nullptr;
    SyntheseData mSynthese;
    bool mAvecEngage = false;
    bool mComputed = false;
    bool mBusy = false;
};
