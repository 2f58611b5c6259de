/*
 * Gives a module its link to the open group, its currency, its command answers and its printed
 * bands. StartListening leads to FollowGroup, which subscribes to the group and its currency set
 * and then shows the currency again; ListenToMessage reacts to both and drops them when the group
 * closes. ValidateCommand and ProcessCommand sort commands with the same tests, so the two have to
 * change together. The currency methods read the followed group and have an answer for when there
 * is none.
 */
#include "app/shell/QLRModule.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRPrintPreview.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"

namespace {

// String list 367: the printed page's header and footer.
constexpr std::int16_t kPrintTexts = 367;
constexpr std::int16_t kHeaderText = 1;
constexpr std::int16_t kPeriodText = 2;
constexpr std::int16_t kFooterText = 3;

constexpr std::int16_t kCentred = 3;

// Commands a module knows and keeps disabled: 12 to 16 (the editing commands), 18, 500 and 501.
bool IsDisabledCommand(std::int32_t command) {
    return (command >= 12 && command <= 16) || command == 18 || command == 500 || command == 501;
}

bool IsPrintCommand(std::int32_t command) {
    return command == print_command::kPageSetup || command == print_command::kPrint ||
           command == print_command::kPrintPreview;
}

void DrawCentred(CPGraphicEnv& env, const Rect& band, std::int16_t size, ConstStringPtr text) {
    env.SetTextSize(size);
    env.DrawTextInRect(kCentred, band.left, band.right, kCentred, band.top, band.bottom, text);
}

}  // namespace

QLRModule::QLRModule(CPCommandHandler* owner, CPModelObject* modelParent, std::int16_t moduleID,
                     CPResourceSet* windowPositions, CPResourceSet* displayPrefs)
    : CPPrintableWindowOwner(owner), mModelParent(modelParent), mWindowPositions(windowPositions) {
    // During construction this runs QLRModule::Init even when a derived class overrides it.
    Init(displayPrefs, moduleID);
}

QLRModule::~QLRModule() {
    StopListening();
    // The preview prints this module: it cannot stay.
    delete mPreview;
}

CPPlatformPrintPreview* QLRModule::CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    CPPString title;
    if (CPWindow* window = GetWindow())
        window->GetTitle(title.GetPtr());
    // A module has one preview at a time: the former one goes before its successor is made, and
    // deleting null does nothing the first time.
    delete mPreview;
    mPreview = new QLRPrintPreview(this, printable, *format, title);
    mPreview->SetKeeper(&mPreview);
    return mPreview;
}

void QLRModule::Init(CPResourceSet* displayPrefs, std::int16_t moduleID) {
    mDisplayPrefsSet = displayPrefs;
    mModuleID = moduleID;
    if (displayPrefs != nullptr && displayPrefs->Exists(moduleID))
        displayPrefs->SafeGet(moduleID, &mDisplayPrefs, sizeof mDisplayPrefs);
}

void QLRModule::SetShowStatus(bool, bool, bool) {
    BroadcastMessage(qlr_module_message::kKind, qlr_module_message::kShowStatusChanged, nullptr);
}

void QLRModule::StartListening() {
    FollowGroup(GetCurrentGroup());
}

// Called again with the group already followed, it adds no second registration but still
// broadcasts the currency. LeaveGroup has to run before mGroup changes, as it unregisters through
// the old pointers.
void QLRModule::FollowGroup(QLRUserPreferences* group) {
    if (group != mGroup) {
        LeaveGroup();
        mGroup = group;
        if (group != nullptr) {
            group->AddListener(this, true);
            mGroupDevises = group->GetDevisesSet();
            if (mGroupDevises != nullptr)
                mGroupDevises->AddListener(this, true);
        }
    }
    RefreshDevise();
}

// Works with either pointer null, and clearing both makes a second call harmless. The currency set
// is left first, while its group is still followed.
void QLRModule::LeaveGroup() {
    if (mGroupDevises != nullptr)
        mGroupDevises->RemoveListener(this);
    if (mGroup != nullptr)
        mGroup->RemoveListener(this);
    mGroupDevises = nullptr;
    mGroup = nullptr;
}

// Broadcasts even when the code is unchanged. The message carries the address of the parameter, so
// a listener must copy the code before this returns.
void QLRModule::SetDevise(OSType code) {
    mDevise = code;
    BroadcastMessage(qlr_module_message::kKind, qlr_module_message::kDeviseChanged, &code);
}

OSType QLRModule::GetDevise() {
    if (mDevise != 0 || mGroup == nullptr)
        return mDevise;
    return mGroup->GetMainDevise();
}

std::int16_t QLRModule::GetDeviseId() {
    return mGroup != nullptr ? mGroup->GetDeviseId(GetDevise()) : 0;
}

void QLRModule::GetDeviseName(StringPtr name) {
    name[0] = 0;
    if (mGroup != nullptr)
        mGroup->GetDeviseName(GetDevise(), name);
}

// With mDevise at 0 and a group followed, GetDevise answers the main currency and SetDevise keeps
// it, so the module then has a code of its own.
void QLRModule::RefreshDevise() {
    SetDevise(GetDevise());
}

// The tests go from exact to computed. Take 100 in the source currency, worth 90 in the main
// currency and 75 in the module's: the answer is 100 when the module shows the source currency,
// otherAmount when that is already in the module's currency, and otherwise 75 by way of 90.
double QLRModule::ConvertAmount(OSType source, OSType other, double amount, double otherAmount) {
    const OSType devise = GetDevise();
    if (source == devise)
        return amount;
    // No group means no rates: the amount comes back unconverted although the currencies differ.
    if (mGroup == nullptr)
        return amount;
    const OSType main = mGroup->GetMainDevise();
    if (source == 0 && devise == main)
        return amount;
    if (other != 0 && other == devise)
        return otherAmount;
    return mGroup->ConvertFromMainDevise(devise, mGroup->ConvertToMainDevise(source, amount));
}

double QLRModule::ConvertFromAccount(QLRCompte& compte, double amount) {
    // With other at 0 the otherAmount branch cannot apply, so the 0.0 is never returned in place
    // of the amount.
    return ConvertAmount(compte.GetDevise(), 0, amount, 0.0);
}

void QLRModule::ShowInfo(ConstStringPtr message) {
    ShowInfoAlert(message);
}

bool QLRModule::DoModelFunction(OSType function, OSType& result) {
    if (function != kTypeFunction)
        return false;
    result = GetModuleKind();
    return true;
}

bool QLRModule::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == undo_command::kCommand)
        return mActionHandler.ValidateCommand(command, enabled, marked);
    if (command == qlr_module_command::kContainer) {
        QLRContainer* container = GetGlobalContainer();
        return container != nullptr && container->ValidateCommand(command, enabled, marked);
    }
    if (IsDisabledCommand(command)) {
        enabled = false;
        return true;
    }
    if (IsPrintCommand(command))
        return CPPrintableWindowOwner::FindCommandStatus(command, enabled, marked);
    return false;
}

bool QLRModule::ProcessCommand(std::int32_t command) {
    if (command == undo_command::kCommand)
        return mActionHandler.ProcessCommand(command);
    if (command == qlr_module_command::kContainer) {
        QLRContainer* container = GetGlobalContainer();
        return container != nullptr && container->ProcessCommand(command);
    }
    if (IsPrintCommand(command))
        return CPPrintableWindowOwner::ObeyCommand(command);
    // A disabled command that arrives anyway is reported as handled and has no effect.
    return IsDisabledCommand(command);
}

// ValidateCommand does not call this, so 1900 to 1903 stay unhandled until a derived module passes
// them here and to ProcessShowStatusCommand.
bool QLRModule::ValidateShowStatusCommand(std::int32_t command, bool& enabled, bool& marked) {
    switch (command) {
    case qlr_module_command::kShowPrevu:
        enabled = true;
        marked = GetShowPrevu();
        return true;
    case qlr_module_command::kShowEngage:
        enabled = true;
        marked = GetShowEngage();
        return true;
    case qlr_module_command::kShowPointe:
        enabled = true;
        marked = GetShowPointe();
        return true;
    case qlr_module_command::kShowAll:
        enabled = !(GetShowPrevu() && GetShowEngage() && GetShowPointe());
        return true;
    default:
        return false;
    }
}

bool QLRModule::ProcessShowStatusCommand(std::int32_t command) {
    // All three are read first because SetShowStatus takes the full set: with true, true and false
    // shown, 1901 calls SetShowStatus(true, false, false).
    const bool prevu = GetShowPrevu();
    const bool engage = GetShowEngage();
    const bool pointe = GetShowPointe();
    switch (command) {
    case qlr_module_command::kShowPrevu:
        SetShowStatus(!prevu, engage, pointe);
        return true;
    case qlr_module_command::kShowEngage:
        SetShowStatus(prevu, !engage, pointe);
        return true;
    case qlr_module_command::kShowPointe:
        SetShowStatus(prevu, engage, !pointe);
        return true;
    case qlr_module_command::kShowAll:
        SetShowStatus(true, true, true);
        return true;
    default:
        return false;
    }
}

// A currency set's or a group's message counts only from the one now followed, so one from a
// former group changes nothing; the group-opened message is taken from any sender.
void QLRModule::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kGroupOpened) {
        // The container made the group current before telling.
        StartListening();
    } else if (kind == cp_rsrc_message::kKind && mGroupDevises != nullptr &&
               &broadcaster == static_cast<CPBroadcaster*>(mGroupDevises)) {
        RefreshDevise();
    } else if (kind == qlr_user_message::kKind && number == qlr_user_message::kClosing && mGroup != nullptr &&
               &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        // Its sets go with it: nothing of it may be reached once it is gone.
        LeaveGroup();
    }
}

Rect QLRModule::GetPrintHeaderRect(const Rect& page) {
    Rect band = page;
    band.bottom = static_cast<std::int16_t>(page.top + kPrintHeaderHeight);
    return band;
}

// A page whose bottom is 800 gives a band from 780 to 800. On a page less than 41 high the two
// bands would overlap.
Rect QLRModule::GetPrintFooterRect(const Rect& page) {
    Rect band = page;
    band.top = static_cast<std::int16_t>(page.bottom - kPrintFooterHeight);
    return band;
}

void QLRModule::DrawPrintHeader(CPGraphicEnv& env, const Rect& band, ConstStringPtr title, ConstStringPtr period) {
    CPPString text = CPPString::FromStringList(kPrintTexts, kHeaderText);
    Str255 date;
    DateToPString(GetCurrentCPDate(), date);
    // The date first: a title may hold "^2" itself.
    ReplaceParam(text, 2, date);
    ReplaceParam(text, 1, title);
    if (period != nullptr && period[0] != 0) {
        // The period goes into its own string before the append, so a "^4" in the title is left
        // alone.
        CPPString more = CPPString::FromStringList(kPrintTexts, kPeriodText);
        ReplaceParam(more, 4, period);
        text.Append(more);
    }
    DrawCentred(env, band, kPrintHeaderSize, text);
}

void QLRModule::DrawPrintFooter(CPGraphicEnv& env, const Rect& band, std::int32_t page, std::int32_t count) {
    CPPString text = CPPString::FromStringList(kPrintTexts, kFooterText);
    // One buffer serves both numbers, so the page must be in the text before the count overwrites
    // it: for 3 of 12, "Page ^1/^2" becomes "Page 3/^2", then "Page 3/12".
    Str255 number;
    NumToPString(page, number);
    ReplaceParam(text, 1, number);
    NumToPString(count, number);
    ReplaceParam(text, 2, number);
    DrawCentred(env, band, kPrintFooterSize, text);
}
