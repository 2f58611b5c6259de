/*
 * Keeps an account's operation totals in step with its operations and passes the account's changes
 * on to the module's own listeners. Totals move only by signed counting: an operation goes in with
 * 1 and out with -1. The same hooks are fed from two sides, a full walk of the account and its
 * change messages one at a time. The walk adds to whatever is already counted, so totals that must
 * start from zero need a reset before it. Hooks run before the matching broadcast, so listeners
 * read totals that already include the change.
 */
#include "app/account/QLRCompteModule.h"

#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteMessages.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRContainerServices.h"

QLRCompteModule::QLRCompteModule(QLRCompte& compte, std::int16_t moduleID)
    : QLRModule(&compte, &compte, moduleID, compte.GetWindowPosSet(), compte.GetModuleDisplayPrefsSet()),
      mCompte(compte) {
    // The account receives the pointer while a derived module is still unbuilt: a virtual call
    // made on it from here would reach this class's version, not the derived one.
    compte.AddModule(this);
}

QLRCompteModule::~QLRCompteModule() {
    // The walk goes on after a match because one module can stand in several slots, and a slot
    // left behind would point at a destroyed object.
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(QLRCompte::ModuleSlot::kCount); ++slot) {
        const auto which = static_cast<QLRCompte::ModuleSlot>(slot);
        if (mCompte.GetModuleSlot(which) == this)
            mCompte.SetModuleSlot(which, nullptr);
    }
    mCompte.RemoveModule(this);
}

void QLRCompteModule::Attach(CPWindow* window) {
    SetWindow(window);
    // An account may have no container; the module then follows only what StartListening covers
    // and the account itself.
    if (QLRContainerServices* container = mCompte.GetContainer())
        container->GetContainerBroadcaster().AddListener(this, true);
    StartListening();
    mCompte.AddListener(this, true);
}

bool QLRCompteModule::AttachOwnWindow(CPWindow*& window, std::int16_t positionId) {
    // Noted before the pointer is filled in, since afterwards a window made here looks the same as
    // one the caller supplied.
    const bool own = window == nullptr;
    if (own)
        window = QLRWindow::MakeModuleWindow(*this, positionId);
    Attach(window);
    return own;
}

CPPString QLRCompteModule::GetWindowTitle(std::int16_t titleItem) {
    constexpr std::int16_t kWindowTitles = 360;
    CPPString text = CPPString::FromStringList(kWindowTitles, titleItem);
    Str255 name{};
    static_cast<QLRCompteServices&>(mCompte).GetName(name);
    ReplaceParam(text.GetPtr(), 1, name);
    return text;
}

void QLRCompteModule::SetWindowTitle(CPWindow& window, std::int16_t titleItem) {
    window.SetTitle(GetWindowTitle(titleItem).GetPtr());
}

// The side and status come from the record passed in, so an operation must be taken out with the
// same values it was counted with. For montant 120 and montantTva 20, sign 1 adds 120 to the cell,
// then 100 and 20 to the VAT totals; sign -1 adds -120, -100 and -20, and the count drops by one.
void QLRCompteModule::CountOperation(const Operation& operation, int sign) {
    const double montant = sign * operation.montant;
    const double montantTva = sign * operation.montantTva;
    AddToMontantCell(mTotalCell, operation.status, operation.IsCredit(), montant);
    mTvaTotals.Add(montant - montantTva, montantTva);
    mOperationCount += sign;
}

void QLRCompteModule::SetTotals(const ExtMontantSet& cell, const TvaMontant& tva, std::int32_t count) {
    mTotalCell = cell;
    mTvaTotals = tva;
    mOperationCount = count;
}

void QLRCompteModule::Rebuild() {
    Operation operation;
    // Made once: a new record reads the clock for its dates, and each split line found is read whole.
    SousOperation split;
    std::uint32_t position = 0;
    for (bool found = mCompte.FirstOperation(operation, position); found;
         found = mCompte.NextOperation(operation, position)) {
        OperationAdded(position, operation);
        // The split-line walk starts over for each operation, and its position is separate from
        // the outer one, which must survive to find the next operation.
        std::uint32_t splitPosition = 0;
        for (bool more = mCompte.FirstSousOperation(operation, split, splitPosition); more;
             more = mCompte.NextSousOperation(operation, split, splitPosition))
            SousOperationAdded(position, operation, splitPosition, split);
    }
    // Sent once, after the last hook, and also when the account has no operation.
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
}

void QLRCompteModule::Reset() {
    // Zeroed before the message goes out, so a listener that reads the totals on reset finds them
    // empty.
    SetTotals(ExtMontantSet(), TvaMontant(), 0);
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kReset, nullptr);
}

void QLRCompteModule::SetShowStatus(bool prevu, bool engage, bool pointe) {
    // The flags are stored first, so the getters already give the new statuses during the base
    // class's call.
    mShowPrevu = prevu;
    mShowEngage = engage;
    mShowPointe = pointe;
    QLRModule::SetShowStatus(prevu, engage, pointe);
}

bool QLRCompteModule::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateShowStatusCommand(command, enabled, marked) || QLRModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteModule::ProcessCommand(std::int32_t command) {
    return ProcessShowStatusCommand(command) || QLRModule::ProcessCommand(command);
}

void QLRCompteModule::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                      void* parameter) {
    // Both tests are needed: the same kind of message coming from another broadcaster, such as a
    // second account, is not about this module's operations.
    if (kind != qlr_compte_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(&mCompte)) {
        QLRModule::ListenToMessage(broadcaster, kind, number, parameter);
        return;
    }
    // Only messages in this range have a parameter that starts with a position; for any other
    // number the parameter is not read.
    const bool change =
        number >= qlr_compte_message::kOperationAdded && number <= qlr_compte_message::kSousOperationDeleted;
    // The operation's position opens every record of these messages.
    const std::uint32_t position = change ? *static_cast<const std::uint32_t*>(parameter) : 0;
    // Asked before the hook runs, because the hook may change what the module takes.
    const bool takenBefore = change && TakesOperation(position);
    switch (number) {
    case qlr_compte_message::kOperationAdded: {
        const auto& message = *static_cast<const QLROperationMessage*>(parameter);
        OperationAdded(message.position, *message.operation);
        break;
    }
    case qlr_compte_message::kOperationChanged: {
        const auto& message = *static_cast<const QLROperationChangeMessage*>(parameter);
        OperationChanged(message.position, *message.former, *message.current);
        break;
    }
    case qlr_compte_message::kOperationDeleted: {
        const auto& message = *static_cast<const QLROperationMessage*>(parameter);
        OperationDeleted(message.position, *message.operation);
        break;
    }
    case qlr_compte_message::kSousOperationAdded: {
        const auto& message = *static_cast<const QLRSousOperationMessage*>(parameter);
        SousOperationAdded(message.operationPosition, *message.operation, message.position, *message.sousOperation);
        break;
    }
    case qlr_compte_message::kSousOperationChanged: {
        const auto& message = *static_cast<const QLRSousOperationChangeMessage*>(parameter);
        SousOperationChanged(message.operationPosition, *message.operation, message.position, *message.former,
                             *message.current);
        break;
    }
    case qlr_compte_message::kSousOperationDeleted: {
        const auto& message = *static_cast<const QLRSousOperationMessage*>(parameter);
        SousOperationDeleted(message.operationPosition, *message.operation, message.position,
                             *message.sousOperation);
        break;
    }
    // Other messages of the account belong to the base class; `change` is false for them, so
    // nothing is sent on below.
    default:
        QLRModule::ListenToMessage(broadcaster, kind, number, parameter);
        break;
    }
    // An operation that was taken before or is taken now is passed on, so listeners also hear of
    // one that has just left or just entered the module. The numbers differ by one: the account's
    // 6 goes out as 5, its 11 as 10.
    if (change && (takenBefore || TakesOperation(position)))
        BroadcastMessage(qlr_cmod_message::kKind, number - 1, parameter);
}

void QLRCompteModule::OperationAdded(std::uint32_t, const Operation& operation) {
    CountOperation(operation, 1);
}

void QLRCompteModule::OperationChanged(std::uint32_t, const Operation& former, const Operation& current) {
    // The former record is taken out under its own side and status, so an amount whose status
    // changed moves between cells. From 50 to 80 the total gains 30, and the count ends where it
    // was.
    CountOperation(former, -1);
    CountOperation(current, 1);
}

void QLRCompteModule::OperationDeleted(std::uint32_t, const Operation& operation) {
    CountOperation(operation, -1);
}

// Split lines divide an amount their operation has already brought into the totals, so counting
// them here would count it twice.
void QLRCompteModule::SousOperationAdded(std::uint32_t, const Operation&, std::uint32_t, const SousOperation&) {}

void QLRCompteModule::SousOperationChanged(std::uint32_t, const Operation&, std::uint32_t, const SousOperation&,
                                           const SousOperation&) {}

void QLRCompteModule::SousOperationDeleted(std::uint32_t, const Operation&, std::uint32_t, const SousOperation&) {}
