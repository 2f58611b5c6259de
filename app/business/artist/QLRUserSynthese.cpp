// The synthesis owner: the computation kept until the group changes.

#include "app/business/artist/QLRUserSynthese.h"

#include "app/business/artist/QLRUserSyntheseView.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"
#include "model/records/BusinessPreferenceRecords.h"

// Caches one group's synthesis and hands copies of it to the page. The constructor listens to the
// group and, when there is one, to the application container; a message that matters only clears
// the computed flag and invalidates the view, so a run of changes costs one computation, at the
// next GetSynthese. Commands are tried on the window owner first and then on the group. The
// declaration and the editions all go through ShowMainWindowDisplay, which does nothing here and
// is left to a subclass.
QLRUserSynthese::QLRUserSynthese(QLRUserPreferences& group) : CPWindowOwner(&group), mUser(group) {
    InitSyntheseData(mSynthese);
    if (QLRContainerServices* container = group.GetApplication())
        container->GetContainerBroadcaster().AddListener(this, true);
    group.AddListener(this, true);
}

QLRUserSynthese::~QLRUserSynthese() = default;

bool QLRUserSynthese::GetSynthese(bool estimateEveryMonth, SyntheseData& data, bool& avecEngage) {
    // The busy test comes first, so a nested call never restarts the work; a result already
    // computed is served even when CanComputeNow refuses.
    if (mBusy || (!mComputed && !CanComputeNow()))
        return false;
    mBusy = true;
    // The destructor clears the flag on return and on an exception alike; after an exception
    // mComputed is still false, so the next call tries again.
    struct Done {
        bool& busy;
        ~Done() { busy = false; }
    } done{mBusy};
    if (!mComputed) {
        ComputeSynthese(mUser, this, GetCurrentCPDate(), estimateEveryMonth, mSynthese, mAvecEngage);
        mComputed = true;
    }
    data = mSynthese;
    avecEngage = mAvecEngage;
    return true;
}

bool QLRUserSynthese::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    return CPWindowOwner::FindCommandStatus(command, enabled, checked) ||
           mUser.ValidateCommand(command, enabled, checked);
}

bool QLRUserSynthese::ObeyCommand(std::int32_t command) {
    return CPWindowOwner::ObeyCommand(command) || mUser.ProcessCommand(command);
}

void QLRUserSynthese::ShowDeclaration() {
    QLRUserAuteurActivitePrefs activite;
    mUser.GetAuteurActivitePrefs(activite);
    if (activite.organisme == 1 || activite.organisme == 2)
        ShowMainWindowDisplay(kDeclarationDisplay);
}

void QLRUserSynthese::ShowEditionDroits() {
    ShowMainWindowDisplay(kEditionDroitsDisplay);
}

void QLRUserSynthese::ShowEditionRevenus() {
    ShowMainWindowDisplay(kEditionRevenusDisplay);
}

void QLRUserSynthese::ShowEditionCharges() {
    ShowMainWindowDisplay(kEditionChargesDisplay);
}

void QLRUserSynthese::ShowMainWindowDisplay(std::int16_t) {}

void QLRUserSynthese::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t message, void*) {
    // Settings count only from this group, while account and resource messages count from any
    // broadcaster heard.
    const bool changed =
        (kind == qlr_user_message::kKind && message == qlr_user_message::kSettingsChanged &&
         &broadcaster == static_cast<CPBroadcaster*>(&mUser)) ||
        (kind == qlr_compte_message::kKind && message >= qlr_compte_message::kOperationAdded &&
         message <= qlr_compte_message::kSousOperationDeleted) ||
        (kind == cp_rsrc_message::kKind && message == cp_rsrc_message::kWritten);
    if (!changed)
        return;
    mComputed = false;
    if (mView != nullptr)
        mView->Invalidate();
}
