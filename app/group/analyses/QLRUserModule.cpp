/*
 * Ties a module to a group and turns what the group announces into calls on overridable hooks.
 * Construction registers the module, Open gives it a window, starts the listening and fills it,
 * and destruction unregisters it. Two group pointers are held: the one registered with stays
 * fixed, while the one that is worked on can be replaced when another group becomes current.
 * Commands pass along a chain from the module to its base, the group and the application, stopping
 * at the first that answers.
 */
#include "app/group/analyses/QLRUserModule.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRPrintPreview.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"
#include "model/context/QLRContainerServices.h"

QLRUserModule::QLRUserModule(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t moduleID)
    : QLRModule(&group, &group, moduleID, group.GetWindowPosSet(), group.GetModuleDisplayPrefsSet()),
      CPLifeDependant(&group),
      mHome(&group),
      mGroup(&group),
      mComptes(group.GetComptesSet()),
      mModuleNumber(moduleNumber) {
    // Comes last, once the members are set, since from here the group can reach the module.
    group.AddModule(this);
}

QLRUserModule::~QLRUserModule() {
    // Uses the group registered with, not the current one: StartListening may have changed mGroup
    // to a group that never had this module added.
    mHome->RemoveModule(this);
}

void QLRUserModule::Open(CPWindow* window) {
    if (window == nullptr) {
        Str255 none{};
        // Its place is kept among the group's window positions, under the id the module gives it.
        QLRWindow::MakeOwnWindow(this, none)->SetPositionSet(GetWindowPositions());
    } else {
        SetWindow(window);
    }
    if (QLRContainerServices* application = mGroup->GetApplication())
        application->GetContainerBroadcaster().AddListener(this, true);
    FollowGroup(mGroup);
    if (mComptes != nullptr)
        mComptes->AddListener(this, true);
    // Both calls are virtual and come after the listening has begun, so a subclass such as the
    // schedule fills itself its own way with the window already in place.
    BeginRebuild();
    Rebuild();
}

void QLRUserModule::BeginRebuild() {
    // Reset before the message, so a view that reads the counter on being told of the clearing
    // finds 0.
    mFacturesAdded = 0;
    Broadcast(qlr_umod_message::kCleared);
}

void QLRUserModule::Rebuild() {
    const std::int16_t count = CountComptes();
    for (std::int16_t n = 1; n <= count; ++n) {
        std::int32_t index = 0;
        // Declared inside the loop, so an account found on one turn cannot be mistaken for the
        // next one's.
        QLRCompte* compte = nullptr;
        // The group opens none of them: an account not open is offered when it opens.
        if (GetCompteIndex(n, index) && mGroup->FindOpenCompte(index, compte, false) && compte != nullptr &&
            !compte->IsClosed())
            AttachCompte(*compte);
    }
    Broadcast(qlr_umod_message::kRebuilt);
}

// This hook and the two after it do nothing here, so a subclass overrides just those it needs.
void QLRUserModule::AttachCompte(QLRCompte&) {}

void QLRUserModule::CompteOpened(QLRCompte&) {}

void QLRUserModule::CompteClosing(QLRCompte&) {}

std::int16_t QLRUserModule::CountComptes() {
    return static_cast<std::int16_t>(mGroup->CountModuleComptes(mModuleNumber));
}

bool QLRUserModule::GetCompteIndex(std::int16_t n, std::int32_t& index) {
    return mGroup->GetModuleCompteIndex(n, mModuleNumber, index);
}

// Asks the group registered with, since that is the one whose list holds the module.
bool QLRUserModule::GetModuleIndex(std::uint32_t& index) {
    return mHome->FindModule(this, index);
}

QLRPrintPreview* QLRUserModule::NewPrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    // The explicit base call matters: an unqualified one would reach the override below, which
    // calls NewPrintPreview again, without end.
    QLRModule::CreatePrintPreview(printable, format);
    return GetPrintPreview();
}

CPPlatformPrintPreview* QLRUserModule::CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    return NewPrintPreview(printable, format);
}

void QLRUserModule::FactureAdded(std::uint32_t, const Facture&) {
    // Counts additions alone: removals do not lower it, so after two added and one removed it
    // reads 2. It grows before the message so that views read the new value.
    ++mFacturesAdded;
    Broadcast(qlr_umod_message::kFactureAdded);
}

void QLRUserModule::FactureChanged(std::uint32_t, const Facture&, const Facture&) {
    Broadcast(qlr_umod_message::kFactureChanged);
}

void QLRUserModule::FactureRemoved(std::uint32_t, const Facture&) {
    Broadcast(qlr_umod_message::kFactureRemoved);
}

void QLRUserModule::StartListening() {
    // Without a current group the module keeps the one it had. Otherwise the counts, currencies
    // and commands are answered by the new group from here on.
    if (QLRUserPreferences* group = GetCurrentGroup()) {
        mGroup = group;
        mComptes = group->GetComptesSet();
        if (mComptes != nullptr)
            mComptes->AddListener(this, true);
    }
    QLRModule::StartListening();
}

bool QLRUserModule::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // In a window of its own, closing is the module's: the group and the main window would take it.
    if (command == cp_window::kCloseCommand && mClosesWindow)
        return CPWindowOwner::FindCommandStatus(command, enabled, marked);
    // Answered before the module base gets the command, because the base would report it disabled.
    if (command == kBackupCommand) {
        enabled = true;
        return true;
    }
    if (ValidateShowStatusCommand(command, enabled, marked) || QLRModule::ValidateCommand(command, enabled, marked) ||
        mGroup->ValidateCommand(command, enabled, marked))
        return true;
    // The application comes last and may be absent, in which case the command is left unanswered.
    QLRContainer* container = GetGlobalContainer();
    return container != nullptr && container->ValidateCommand(command, enabled, marked);
}

bool QLRUserModule::ProcessCommand(std::int32_t command) {
    if (command == cp_window::kCloseCommand && mClosesWindow)
        return CPWindowOwner::ObeyCommand(command);
    if (ProcessShowStatusCommand(command))
        return true;
    // The module base keeps the backup to itself, disabled: here it is the group's.
    if (command != kBackupCommand && QLRModule::ProcessCommand(command))
        return true;
    // The backup command arrives here directly, having skipped the module base.
    if (mGroup->ProcessCommand(command))
        return true;
    QLRContainer* container = GetGlobalContainer();
    return container != nullptr && container->ProcessCommand(command);
}

OSType QLRUserModule::ReadDeviseControl(CPControl* control) {
    // The control's value is taken as the currency's position in the group's list;
    // ShowDeviseInControl sets that position from the code.
    return control != nullptr ? GetUserPreferences().GetDeviseCodeAt(control->GetValue()) : 0;
}

void QLRUserModule::ShowDeviseInControl(CPControl* control, OSType code) {
    if (control == nullptr)
        return;
    control->SetValue(GetUserPreferences().GetDeviseIndex(code));
    Str255 name;
    GetUserPreferences().GetDeviseName(code, name);
    control->SetTitle(name);
}

bool QLRUserModule::ValidateWithTableView(CPTableView* view, std::int32_t command, bool& enabled, bool& marked) {
    if (view != nullptr && view->ValidateCommand(command, enabled, marked))
        return true;
    // Names this class explicitly so that a subclass can call this helper from its own
    // ValidateCommand without being called back by it. ProcessWithTableView does the same for
    // ProcessCommand.
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserModule::ProcessWithTableView(CPTableView* view, std::int32_t command) {
    if (view != nullptr && view->ProcessCommand(command))
        return true;
    return QLRUserModule::ProcessCommand(command);
}

bool QLRUserModule::TakesPart(QLRCompte& compte) {
    return mGroup->IsCompteObjInModule(&compte, mModuleNumber);
}

void QLRUserModule::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // Only the current group's messages are handled here. Those of any other group, including the
    // one registered with once mGroup has changed, go straight to the module base.
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        switch (number) {
        case qlr_user_message::kClosing:
            if (QLRContainerServices* application = mGroup->GetApplication())
                application->GetContainerBroadcaster().RemoveListener(this);
            if (CPResourceSet* devises = mGroup->GetDevisesSet())
                devises->RemoveListener(this);
            if (mComptes != nullptr)
                mComptes->RemoveListener(this);
            // Leaves at once, unlike the other cases, so the module base is not told of the
            // closing from here.
            return;
        case qlr_user_message::kCompteAttached:
            // The group announces an account whatever modules it belongs to, so the hook is called
            // only when this module's number admits it.
            if (auto* compte = static_cast<QLRCompte*>(parameter); compte != nullptr && TakesPart(*compte))
                CompteOpened(*compte);
            break;
        case qlr_user_message::kCompteDetached:
            if (auto* compte = static_cast<QLRCompte*>(parameter); compte != nullptr && TakesPart(*compte))
                CompteClosing(*compte);
            break;
        case qlr_user_message::kDocumentAdded: {
            // The parameter's type depends on the message number: a position and one invoice for
            // an addition or a deletion, but a former and a current invoice for a change. It is
            // read without a null test, so the sender must supply it.
            const auto& message = *static_cast<const QLRFactureMessage*>(parameter);
            FactureAdded(message.position, *message.facture);
            break;
        }
        case qlr_user_message::kDocumentStored: {
            const auto& message = *static_cast<const QLRFactureChangeMessage*>(parameter);
            FactureChanged(message.position, *message.former, *message.current);
            break;
        }
        case qlr_user_message::kDocumentDeleting: {
            const auto& message = *static_cast<const QLRFactureMessage*>(parameter);
            FactureRemoved(message.position, *message.facture);
            break;
        }
        default:
            break;
        }
    }
    QLRModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Type codes for scripts ------------------------------------------------------------------------

void RegisterUserModuleKinds() {
    using Kind = QLRUserPreferences::ModuleKind;
    // One script code and how to reach its module. Several codes can share a module number, as the
    // four balance modes share 5, so the kind is what tells their modules apart. The code eBud
    // leads to the budget's slot, although the schedule module answers the same code.
    struct Entry {
        OSType code;
        std::int16_t moduleNumber;
        std::int16_t question;
        Kind kind;
    };
    // Questions of string list 353: 66 the cash flow, 67 the follow-ups (the allocations' too), 68 the filters, 69 the
    // portfolio, 70 the budget; the balances and the dashboard ask nothing.
    static constexpr Entry kEntries[] = {
        {FourCC("eBil"), 5, 67, Kind::kBilan},         {FourCC("eBiD"), 5, 67, Kind::kBilanDepenses},
        {FourCC("eBiR"), 5, 67, Kind::kBilanRecettes}, {FourCC("eBiE"), 5, 67, Kind::kBilanEpargne},
        {FourCC("eBud"), 8, 70, Kind::kBudget},        {FourCC("eFil"), 6, 68, Kind::kFiltres},
        {FourCC("ePor"), 7, 69, Kind::kTitres},        {FourCC("eTre"), 4, 66, Kind::kTresor},
        {FourCC("eSol"), 0, 0, Kind::kSoldes},         {FourCC("eBiA"), 23, 67, Kind::kAffectations},
        {FourCC("eTdB"), 21, 0, Kind::kTdB},
    };
    for (const Entry& entry : kEntries) {
        // Copied so that the function stored below holds its own value after the loop ends. It
        // looks in the group's slot at each call, and so gives whichever module is there at that
        // moment.
        const Kind kind = entry.kind;
        QLRUserModuleCreatorObject::RegisterKind(
            entry.code, {entry.moduleNumber, entry.question,
                         [kind](QLRUserPreferences& group) { return group.GetKindModule(kind); }});
    }
}
