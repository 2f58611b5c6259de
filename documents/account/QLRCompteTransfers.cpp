// Transfers between the accounts of a user: the destinations of the account, the mirror that a
// transfer keeps in its destination account, the keys that pair them, and the messages left in
// the file of a destination that is not open.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteSets.h"
#include "documents/account/QLROpenEvent.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "model/descriptors/OperationDescriptors.h"
#include "platform/time/Clock.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// String list 353: the questions of a transfer (^1 the label, ^2 the destination).
constexpr std::int16_t kTransferMessages = 353;
// Entries 31 to 34 are asked when the destination account is at hand and is changed directly; 35
// to 38 are their counterparts for a destination that is not open, where agreeing only leaves a
// message in its file.
constexpr std::int16_t kAskCreate = 31;
constexpr std::int16_t kAskUpdate = 32;
constexpr std::int16_t kAskDelete = 33;
constexpr std::int16_t kAskCommit = 34;
constexpr std::int16_t kAskPostCreate = 35;
constexpr std::int16_t kAskPostModify = 36;
constexpr std::int16_t kAskPostDelete = 37;
constexpr std::int16_t kAskPostCommit = 38;
// "Indiquez où se trouve “^1”".
constexpr std::int16_t kFrameworkPrompts = 270;
constexpr std::int16_t kLocateFile = 15;
// "Impossible d'importer ^1 dans ^2 !", "Ce fichier est déjà ouvert par une autre application !"
constexpr std::int16_t kTransferErrorList = 258;
constexpr std::int16_t kCannotImport = 7;
constexpr std::int16_t kHeldElsewhere = 12;

constexpr OSType kCompteType = FourCC("CPT3");
constexpr std::uint8_t kCashType = 5;
// The factor leaves two decimal digits free below the tick count, which NewVirementKey fills with
// its counter modulo 100.
constexpr std::int64_t kKeyTicksFactor = 100;
// A label field has 100 bytes, the first of which is the length, so 99 characters are the most it
// can hold.
constexpr int kTransferLabelLength = 99;

// The choice only changes the buttons shown; with either pair, Confirm returns true for agreement
// and false for refusal.
enum class Buttons : std::uint8_t { kOkCancel, kYesNo };

// Taken as confirmed when the caller does not ask.
bool Confirm(bool ask, Buttons buttons, std::int16_t entry, ConstStringPtr label, ConstStringPtr compteName) {
    if (!ask)
        return true;
    CPPString question = CPPString::FromStringList(kTransferMessages, entry);
    // ^2 first: the label may hold a "^2" of its own.
    ReplaceParam(question, 2, compteName);
    ReplaceParam(question, 1, label);
    return buttons == Buttons::kOkCancel ? AskOkCancel(question) : AskYesNo(question);
}

// A destination of the account, its file, and its account when one is at hand.
struct Destination {
    Str255 targetName = {};
    CPFileSpec file;
    // Null means that the account is not open. The operation methods then leave a message in
    // `file`, while the automatic transfers give up.
    QLRCompte* compte = nullptr;
    // The destination account's name when it is at hand, else the destination's.
    Str255 shownName = {};
};

// The destination record and its file; false when either is missing.
bool ReadTarget(QLRCompte& compte, std::int16_t targetID, bool ask, Destination& destination) {
    CPResourceSet* targets = compte.GetTargetsSet();
    CompteTarget target;
    // An ID of 0 stands for no destination. A destination deleted since the operation was entered
    // fails the Exists test, so an old ID on an operation ends here without any question.
    if (targetID == 0 || targets == nullptr || !targets->Exists(targetID) ||
        !targets->SafeGet(targetID, &target, sizeof target))
        return false;
    targets->GetName(targetID, destination.targetName);
    // This is the fallback for the questions; FindDestinationCompte replaces it when it finds the
    // account itself.
    CopyPString(destination.shownName, destination.targetName, 255);
    return compte.ResolveTarget(target, destination.targetName, destination.file, ask);
}

// The open account of the destination's file; with `open`, the container opens it (and it stays
// open).
void FindDestinationCompte(QLRCompte& compte, Destination& destination, bool open) {
    // Without a container no account can be looked up, so `compte` stays null and the caller takes
    // the destination for closed.
    QLRContainerServices* container = compte.GetContainer();
    if (container == nullptr)
        return;
    QLRContainerCompte* found = container->FindOpenCompte(destination.file);
    // Null after a failure, which the container has told.
    if (found == nullptr && open)
        container->OpenCompte(destination.file, found, false);
    if (found == nullptr)
        return;
    destination.compte = found->GetCompteDocument();
    if (destination.compte != nullptr)
        static_cast<QLRCompteServices&>(*destination.compte).GetName(destination.shownName);
}

// Reads the destination and finds its account.
bool ReachTarget(QLRCompte& compte, std::int16_t targetID, bool ask, bool open, Destination& destination) {
    // True only says that the file is known. The account may still be null, and callers must test
    // `destination.compte` before using it.
    if (!ReadTarget(compte, targetID, ask, destination))
        return false;
    FindDestinationCompte(compte, destination, open);
    return true;
}

void CutLabel(unsigned char (&to)[100], const unsigned char* from) {
    CopyPString(to, from, kTransferLabelLength);
}

// The amounts of a copy from the source's currency into the account's.
double Converted(QLRUserPreferences* groupe, OSType from, OSType to, double amount) {
    // There is no direct rate between two currencies, so the amount goes through the main one: if
    // 100 in `from` are worth 80 in the main currency and those 80 are worth 120 in `to`, the
    // result is 120. Without a group there are no rates and the amount is returned unchanged.
    if (from == to || groupe == nullptr)
        return amount;
    return groupe->ConvertFromMainDevise(to, groupe->ConvertToMainDevise(from, amount));
}

// The split-line form shared by a split line and an operation: label, amounts converted with
// their origin, lists.
template <typename Line>
void CopyAsSplitLine(QLRCompte& compte, const Line& source, SousOperation& split, OSType sourceDevise) {
    const OSType devise = compte.GetDevise();
    CutLabel(split.libelle, source.libelle);
    // The origin is filled even when both currencies are the same. SyncVirementMirror clears it
    // afterwards for a mirror's split lines when it is in the destination's own currency.
    split.montantOrigine = source.montant;
    split.deviseOrigine = sourceDevise;
    split.montant = Converted(compte.GetGroupe(), sourceDevise, devise, source.montant);
    split.montantTva = Converted(compte.GetGroupe(), sourceDevise, devise, source.montantTva);
    split.categorie = source.categorie;
    split.mois = source.mois;
    split.affectation = source.affectation;
    split.tva = source.tva;
    split.tiers = source.tiers;
    split.affaire = source.affaire;
}

// A mirror's amounts change sign; the amount of origin too, so that it keeps the line's sign (a
// split line's as well as an operation's).
template <typename Line>
void Negate(Line& line) {
    // The three amounts must turn together, since VAT and origin are read with the sign of the
    // line: -120 with VAT of -20 becomes 120 with VAT of 20.
    line.montant = -line.montant;
    line.montantTva = -line.montantTva;
    line.montantOrigine = -line.montantOrigine;
}

using CopyToCompte = std::int16_t (QLRCompte::*)(std::int16_t, QLRCompte&, bool);

// The source's item `id` in the destination, by name, made there when missing.
std::uint16_t MappedItem(QLRCompte& source, CopyToCompte copy, std::uint16_t id, QLRCompte& destination) {
    return static_cast<std::uint16_t>((source.*copy)(static_cast<std::int16_t>(id), destination, true));
}

// A record's list items mapped into the destination: its payment mode when it has one, then its
// category, allocation, VAT rate, third party and business case.
template <typename Record>
void MapLists(QLRCompte& source, const Record& from, Record& to, QLRCompte& destination) {
    // Split lines have no payment mode, and the test at compile time lets the same template serve
    // operations, split lines and automatic operations. `from` must hold the source account's IDs,
    // because each is looked up in `source` before the destination's ID is written to `to`.
    if constexpr (requires { from.mode; })
        to.mode = MappedItem(source, &QLRCompte::CopyModeToCompte, from.mode, destination);
    to.categorie = MappedItem(source, &QLRCompte::CopyCategorieToCompte, from.categorie, destination);
    to.affectation = MappedItem(source, &QLRCompte::CopyAffectationToCompte, from.affectation, destination);
    to.tva = MappedItem(source, &QLRCompte::CopyTauxTVAToCompte, from.tva, destination);
    to.tiers = MappedItem(source, &QLRCompte::CopyTiersToCompte, from.tiers, destination);
    to.affaire = MappedItem(source, &QLRCompte::CopyAffaireToCompte, from.affaire, destination);
}

// ---- Messages for a closed destination ------------------------------------------------------------

constexpr unsigned char kCreateLetter = 'A';
constexpr unsigned char kModifyLetter = 'M';
constexpr unsigned char kCommitLetter = 'C';
constexpr unsigned char kDeleteLetter = 'D';

// PostMessage uses this to pass over entries of the set whose name does not begin with one of its
// own letters.
bool IsMessageLetter(unsigned char letter) {
    return letter == kCreateLetter || letter == kModifyLetter || letter == kCommitLetter || letter == kDeleteLetter;
}

// The letter a message keeps when a new one comes for its key: a creation still to come stays
// one, a modification wins over a commit, a deletion replaces the rest. 0: a deletion cancels
// a creation still waiting, and nothing is left.
unsigned char MergedLetter(unsigned char waiting, unsigned char coming) {
    // Only the letter is decided here; the text of the newer message replaces the older one in
    // PostMessage. With 'A' waiting, a coming 'M' gives 'A', so the destination creates the
    // operation directly in its modified state. 'C' waiting and 'M' coming give 'M', and 'M'
    // waiting and 'D' coming give 'D'.
    if (coming == kDeleteLetter)
        return waiting == kCreateLetter ? 0 : kDeleteLetter;
    if (waiting == kCreateLetter || coming == kCreateLetter)
        return kCreateLetter;
    if (waiting == kModifyLetter || coming == kModifyLetter)
        return kModifyLetter;
    return coming;
}

void MessageName(unsigned char letter, std::uint32_t key, Str255 name) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(key));
    // The name is a Pascal string, so the first byte counts the letter and the digits: key 1234
    // with 'M' gives length 5 and "M1234". A 32-bit key has at most ten digits, which fits both
    // buffers.
    name[0] = static_cast<unsigned char>(length + 1);
    name[1] = letter;
    std::memcpy(name + 2, digits, static_cast<std::size_t>(length));
}

// Leaves the message in the destination file's 'VRMT' set without opening the account there.
bool PostMessage(QLRCompte& compte, const CPFileSpec& destination, unsigned char letter, std::int32_t tag,
                 const Operation& operation, bool negate) {
    // The file is about to be written, so it is tested before anything is prepared. The false
    // return lets SyncVirementMirror put the operation's former key back.
    if (CPFileStream::FromFileSpec(destination).IsBusy()) {
        ShowWarningAlertRes(kTransferErrorList, kHeldElsewhere);
        return false;
    }
    // From a copy: the operation keeps its own key as the mirror's.
    Operation copy = operation;
    CPHandleStream text(true, true);
    compte.WriteVirementEvent(tag, copy, negate, text);
    // The bytes are copied out of the stream's handle, which gives Set and Add a plain buffer and
    // a size that no longer depend on the handle.
    const std::vector<std::uint8_t> data(platform::HandleData(text.GetHandle()),
                                         platform::HandleData(text.GetHandle()) + text.GetSize());

    CMacFileStream file(destination);
    MacResourceStorage storage(file.OpenResourcePart(CPFileStream::kReadWrite));
    {
        // The inner block makes the set go out of scope before CloseResourceFile is called, so
        // that nothing of it outlives the open resource file.
        QLRCompteEventsSet events(&storage);
        std::int16_t waitingID = 0;
        unsigned char waiting = 0;
        // There is at most one message to merge with, so the walk stops at the first one with this
        // key. This keeps a single waiting message per transfer, whatever number of changes are
        // made while the destination stays closed.
        for (std::int32_t position = 1; position <= events.CountResources() && waitingID == 0; ++position) {
            Str255 name;
            events.GetNameAt(position, name);
            std::uint32_t key = 0;
            // Two characters are the least a usable name can have, the letter and one digit;
            // shorter names are passed over before name[1] is read.
            if (name[0] >= 2 && IsMessageLetter(name[1]) && ReadVirementEventKey(name, key) &&
                key == operation.virementKey) {
                waitingID = events.GetIDAt(position, true);
                waiting = name[1];
            }
        }
        // Without a waiting message the letter is used as it comes, so a lone deletion is posted
        // as 'D' and is not taken for a cancelled creation.
        const unsigned char merged = waitingID != 0 ? MergedLetter(waiting, letter) : letter;
        const auto size = static_cast<std::uint32_t>(data.size());
        if (merged == 0) {
            // The destination never received the operation, so withdrawing the creation is enough
            // and the new message is not stored either.
            events.Remove(waitingID);
        } else if (waitingID != 0) {
            // The entry keeps its ID and takes the newest text. The name has to be set as well,
            // because the letter may have changed, as when a commit becomes a modification.
            events.Set(waitingID, data.data(), size);
            Str255 name;
            MessageName(merged, operation.virementKey, name);
            events.SetName(waitingID, name);
        } else {
            Str255 name;
            MessageName(merged, operation.virementKey, name);
            events.Add(events.GetUniqueID(), name, data.data(), size);
        }
    }
    file.CloseResourceFile();
    return true;
}

// The columns of a record read into `record` through the descriptor; a text that a field
// refuses is reported ("Impossible d'importer ^1 dans ^2 !") when asked, and skipped.
void ReadRecordFields(CPFormattedStream& text, CPDataStructure& descriptor, CPImExStructure& columns, void* record,
                      bool report) {
    // Reads exactly one record, from the stream's current position. The column number is the only
    // link between a text field and a record field, so the columns must be built the same way as
    // when the text was written; MakeVirementColumns serves both sides.
    const std::int32_t count = columns.CountFields();
    for (std::int32_t column = 1;; ++column) {
        Str255 field;
        bool endOfRecord = false;
        const bool endOfText = text.ReadField(field, endOfRecord);
        Str255 name;
        bool imported = false;
        std::int16_t n = 0;
        // A column that has no name, that the descriptor does not know or that lies beyond the
        // structure's count is still read from the text but goes nowhere. Leaving it unread would
        // shift the fields that follow.
        if (column <= count && columns.GetFieldName(static_cast<std::int16_t>(column), name, imported) &&
            name[0] != 0 && descriptor.FindFieldByName(name, n)) {
            // The text is kept aside so that the message can show it as it was read, whatever
            // SetFieldText does with `field`.
            Str255 shown;
            CopyPString(shown, field, 255);
            try {
                descriptor.SetFieldText(record, n, field);
            } catch (std::int16_t) {
                if (report) {
                    CPPString message = CPPString::FromStringList(kTransferErrorList, kCannotImport);
                    ReplaceParam(message, 2, name);
                    ReplaceParam(message, 1, shown);
                    ShowWarningAlert(message);
                }
            }
        }
        // The end of the record ends the loop and not the column count, so the stream is left
        // after the whole record even when it has more fields than expected. A shorter record
        // leaves the remaining fields with the values the caller gave them.
        if (endOfRecord || endOfText)
            return;
    }
}

}  // namespace

// ---- Destinations ---------------------------------------------------------------------------------

bool QLRCompte::ResolveTarget(const CompteTarget& target, ConstStringPtr targetName, CPFileSpec& file, bool ask) {
    // `ask` decides whether the user may be asked to locate the file; the prompt names the
    // destination so that they know which one is wanted. This account's own file goes along as the
    // base for resolving the reference.
    CPPString prompt = CPPString::FromStringList(kFrameworkPrompts, kLocateFile);
    ReplaceParam(prompt, 1, targetName);
    CPFileSpec own;
    GetFileSpec(own);
    const OSType types[] = {kCompteType};
    // A transfer writes into its destination: a copied group's account must not reach the original's.
    return ResolveFileReference(static_cast<std::int16_t>(target.aliasID), ask, prompt, types, 1, &own, file,
                                CPReferenceReach::BaseFolder);
}

bool QLRCompte::AddTarget(const CPFileSpec& file, ConstStringPtr name, std::int16_t& id, CompteTarget& target) {
    CPResourceSet* targets = GetTargetsSet();
    if (targets == nullptr)
        return false;
    CPFileSpec own;
    GetFileSpec(own);
    // The file reference is made first and its ID put in the record. If that fails, nothing has
    // been added to the destinations, and `id` and `target` are unchanged.
    std::int16_t reference = 0;
    if (!AddFileReference(&own, file, reference))
        return false;
    target.aliasID = static_cast<std::uint16_t>(reference);
    id = targets->GetUniqueID();
    Str255 copy;
    CopyPString(copy, name, 255);
    targets->Add(id, copy, &target, sizeof target);
    return true;
}

bool QLRCompte::ChooseTarget(std::int16_t& id, Point* position, bool allow) {
    // On false the ID may be relied on to be 0 when the choice was not allowed or was cancelled.
    id = 0;
    CPResourceSet* targets = GetTargetsSet();
    if (!allow || targets == nullptr)
        return false;
    std::int16_t chosen = 0;
    if (!GetEditorServices().ChooseTargetDialog(this, chosen, position))
        return false;
    if (chosen != 0) {
        id = chosen;
        return true;
    }
    // An accepted dialog with no destination chosen asks for a new one. It starts with the set's
    // default name, and its creation decides the result.
    Str255 name;
    targets->GetDefaultName(name);
    return targets->New(&id, name, nullptr);
}

bool QLRCompte::GetTargetForMode(std::int16_t modeID, std::int16_t& targetID, Point* position, bool allow) {
    CPResourceSet* modes = GetModesSet();
    Mode mode;
    if (modeID == 0 || modes == nullptr || !modes->Exists(modeID) || !modes->SafeGet(modeID, &mode, sizeof mode))
        return false;
    // A mode either names its destination or has it asked for. A fixed ID of 0 means that the mode
    // makes no transfer, and returns false without a dialog. A fixed destination that no longer
    // exists falls through to the dialog, as a mode that asks does.
    if (mode.askForVirement == 0) {
        const auto fixed = static_cast<std::int16_t>(mode.virementID);
        if (fixed == 0)
            return false;
        CPResourceSet* targets = GetTargetsSet();
        if (targets != nullptr && targets->Exists(fixed)) {
            targetID = fixed;
            return true;
        }
    }
    return ChooseTarget(targetID, position, allow);
}

bool QLRCompte::FindTargetForCompte(std::int16_t compteID, std::int16_t& targetID, bool ask) {
    CPResourceSet* targets = GetTargetsSet();
    if (targets == nullptr || mGroupe == nullptr)
        return false;
    // Destinations store file references and not account IDs, so each one is resolved to its file,
    // the file to its index in the group and the index to an account ID. The first match wins when
    // several destinations lead to the same account. With `ask`, the user can be questioned for
    // each file that cannot be located on the way.
    for (std::int32_t position = 1; position <= targets->CountResources(); ++position) {
        const std::int16_t id = targets->GetIDAt(position, true);
        Destination destination;
        std::int32_t index = 0;
        std::int16_t found = 0;
        if (ReadTarget(*this, id, ask, destination) && mGroupe->GetCompteIndexOfFileSpec(destination.file, index) &&
            mGroupe->GetCompteIdAt(index, found) && found == compteID) {
            targetID = id;
            return true;
        }
    }
    return false;
}

// ---- Mirrors ----------------------------------------------------------------------------------------

bool QLRCompte::SyncVirementMirror(std::int32_t eventArg, Operation& operation, bool negate, bool commit, bool ask,
                                   bool open) {
    // The result tells the caller whether to store `operation` again: true follows a creation,
    // made or posted, which may have given it a new key. Updates and commits return false even
    // when they succeed, because they leave the source operation as it was. The former key is kept
    // for the lookup and for undoing a failed posting.
    const std::uint32_t keyOnEntry = operation.virementKey;
    Destination destination;
    if (!ReachTarget(*this, static_cast<std::int16_t>(operation.virementId), open, open, destination))
        return false;
    QLRCompte* target = destination.compte;

    // With the destination closed, a key of 0 means that no mirror was ever asked for, so a
    // creation is posted. Any other key is taken as having a mirror, or a creation still waiting,
    // and gets a modification or a commit.
    if (target == nullptr) {
        if (keyOnEntry == 0) {
            if (!Confirm(ask, Buttons::kYesNo, kAskPostCreate, operation.libelle, destination.shownName))
                return false;
            // The key has to be set before posting, since it forms the message's name. If the
            // posting fails it is taken back; otherwise the operation would claim a mirror that
            // does not exist, and later changes would be posted as modifications.
            operation.virementKey = NewVirementKey();
            if (!PostCreationEvent(destination.file, eventArg, operation, negate)) {
                operation.virementKey = keyOnEntry;
                return false;
            }
            return true;
        }
        if (!commit) {
            if (Confirm(ask, Buttons::kYesNo, kAskPostModify, operation.libelle, destination.shownName))
                PostModificationEvent(destination.file, eventArg, operation, negate);
        } else if (Confirm(ask, Buttons::kYesNo, kAskPostCommit, operation.libelle, destination.shownName)) {
            PostCommitEvent(destination.file, operation, negate);
        }
        return false;
    }

    Operation mirror;
    std::uint32_t mirrorPosition = 0;
    // The mirror is found by key in the destination's operations, so it may have moved or been
    // edited there. A key whose mirror has been deleted fails the search and goes on to the
    // creation below.
    if (keyOnEntry != 0 && target->FindOperationByVirementKey(keyOnEntry, mirrorPosition, mirror)) {
        if (!commit) {
            if (!Confirm(ask, Buttons::kYesNo, kAskUpdate, operation.libelle, destination.shownName) ||
                !target->UpdateVirementMirror(*this, operation, mirror, negate))
                return false;
            target->ChangeOperation(mirrorPosition, mirror);
            return false;
        }
        // A commit only moves a planned mirror forward. One that is already committed or
        // reconciled is left alone and no question is asked.
        if (mirror.status != operation_status::kPlanned ||
            !Confirm(ask, Buttons::kOkCancel, kAskCommit, operation.libelle, destination.shownName))
            return false;
        mirror.status = operation_status::kCommitted;
        target->ChangeOperation(mirrorPosition, mirror);
        return false;
    }

    // Reached when the operation has no key, or has one that finds nothing in the open
    // destination. The mirror is then created in full, whether or not `commit` was asked.
    if (!Confirm(ask, Buttons::kOkCancel, kAskCreate, operation.libelle, destination.shownName))
        return false;
    // Starts from a fresh record, so that the fields MakeVirementMirror does not fill have their
    // initial values.
    mirror = Operation();
    target->MakeVirementMirror(*this, operation, mirror, negate);
    if (operation.virementKey == 0)
        operation.virementKey = NewVirementKey();
    // This is the pairing: the source's `virementKey` equals the mirror's `virementTargetKey`. An
    // existing key is used again, so the pair is restored under the same number when a lost mirror
    // is recreated.
    mirror.virementTargetKey = operation.virementKey;
    const OSType targetDevise = target->GetDevise();
    // An amount of origin only has meaning in another currency than the account's, so one in the
    // destination's own currency is cleared.
    if (mirror.deviseOrigine == targetDevise) {
        mirror.deviseOrigine = 0;
        mirror.montantOrigine = 0.0;
    }
    // The mirror must be added before its split lines: AddSousOperation needs the position that
    // this call returns.
    target->AddOperation(mirror, mirrorPosition, false);
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = FirstSousOperation(operation, split, splitPosition); more;
         more = NextSousOperation(operation, split, splitPosition)) {
        SousOperation mirrorSplit;
        target->MakeVirementMirrorSousOperation(*this, split, mirrorSplit, negate);
        if (mirrorSplit.deviseOrigine == targetDevise) {
            mirrorSplit.deviseOrigine = 0;
            mirrorSplit.montantOrigine = 0.0;
        }
        std::uint32_t added = 0;
        target->AddSousOperation(mirrorPosition, mirrorSplit, added);
    }
    return true;
}

bool QLRCompte::DeleteVirementMirror(std::int32_t, const Operation& operation, bool ask, bool open) {
    Destination destination;
    // A transfer that has no destination or never had a key has no mirror to remove, and the file
    // is not even looked for.
    if (operation.virementId == 0 || operation.virementKey == 0 ||
        !ReachTarget(*this, static_cast<std::int16_t>(operation.virementId), open, open, destination))
        return false;
    if (destination.compte == nullptr) {
        return Confirm(ask, Buttons::kYesNo, kAskPostDelete, operation.libelle, destination.shownName) &&
               PostDeletionEvent(destination.file, operation);
    }
    Operation mirror;
    std::uint32_t position = 0;
    // A reconciled mirror is kept, and false is returned without a question. The search comes
    // first, so that the user is only asked about a mirror that is there and may go.
    if (!destination.compte->FindOperationByVirementKey(operation.virementKey, position, mirror) ||
        mirror.status == operation_status::kReconciled ||
        !Confirm(ask, Buttons::kYesNo, kAskDelete, operation.libelle, destination.shownName))
        return false;
    destination.compte->DeleteOperation(position);
    return true;
}

void QLRCompte::DeleteVirementMirrorIfOpen(const Operation& operation, bool ask) {
    Destination destination;
    // Passing false twice keeps this from opening the account and from asking the user to locate
    // its file. Unlike DeleteVirementMirror, it does not look at the mirror's status, and it
    // reports nothing to the caller.
    if (operation.virementId == 0 || operation.virementKey == 0 ||
        !ReachTarget(*this, static_cast<std::int16_t>(operation.virementId), false, false, destination))
        return;
    if (destination.compte == nullptr) {
        if (Confirm(ask, Buttons::kYesNo, kAskPostDelete, operation.libelle, destination.shownName))
            PostDeletionEventIfClosed(destination.file, operation);
        return;
    }
    Operation mirror;
    std::uint32_t position = 0;
    if (destination.compte->FindOperationByVirementKey(operation.virementKey, position, mirror) &&
        Confirm(ask, Buttons::kOkCancel, kAskDelete, operation.libelle, destination.shownName))
        destination.compte->DeleteOperation(position);
}

bool QLRCompte::MakeVirementMirror(QLRCompte& source, const Operation& sourceOperation, Operation& mirror,
                                   bool negate) {
    // Called on the destination account, with the transfer's account as `source`. The order
    // matters: CopyOperationForCompte first writes the source's list IDs into the mirror, which
    // mean nothing here, and MapLists then replaces them with this account's.
    const Operation copy = sourceOperation;
    CopyOperationForCompte(copy, mirror, source.GetDevise());
    if (negate)
        Negate(mirror);
    MapLists(source, copy, mirror, *this);
    return true;
}

bool QLRCompte::UpdateVirementMirror(QLRCompte& source, const Operation& sourceOperation, Operation& mirror,
                                     bool negate) {
    // The new copy brings a status derived from the source, so the former one is saved first. It
    // comes back when either side is reconciled: a mirror reconciled here must stay so, and
    // reconciling the source must not move its mirror, so a planned mirror stays planned where the
    // copy would have made it committed.
    const std::uint8_t status = mirror.status;
    if (!MakeVirementMirror(source, sourceOperation, mirror, negate))
        return false;
    if (status == operation_status::kReconciled ||
        sourceOperation.status == operation_status::kReconciled)
        mirror.status = status;
    return true;
}

bool QLRCompte::MakeVirementMirrorSousOperation(QLRCompte& source, const SousOperation& sourceSplit,
                                                SousOperation& mirror, bool negate) {
    // Works as MakeVirementMirror does, for one split line: copy, sign, then list items. The
    // caller adds the result to the mirror operation and clears an origin in the destination's
    // currency.
    const SousOperation copy = sourceSplit;
    CopySousOperationForCompte(copy, mirror, source.GetDevise());
    if (negate)
        Negate(mirror);
    MapLists(source, copy, mirror, *this);
    return true;
}

void QLRCompte::CopyOperationForCompte(const Operation& source, Operation& copy, OSType sourceDevise) {
    const OSType devise = GetDevise();
    CutLabel(copy.libelle, source.libelle);
    // The origin is cleared, then filled in two cases. A source without one, coming from an
    // account in another currency, gives its own amount and currency. A source with one passes it
    // on unless it is in this account's currency. So 100 USD entered in a EUR account keeps its
    // USD origin in a GBP account, and has none in a USD account.
    copy.montantOrigine = 0.0;
    copy.deviseOrigine = 0;
    if (source.deviseOrigine == 0) {
        if (sourceDevise != 0 && sourceDevise != devise) {
            copy.montantOrigine = source.montant;
            copy.deviseOrigine = sourceDevise;
        }
    } else if (source.deviseOrigine != devise) {
        copy.montantOrigine = source.montantOrigine;
        copy.deviseOrigine = source.deviseOrigine;
    }
    copy.montant = Converted(mGroupe, sourceDevise, devise, source.montant);
    copy.montantTva = Converted(mGroupe, sourceDevise, devise, source.montantTva);
    copy.date = source.date;
    copy.fictive = source.fictive;
    copy.mode = source.mode;
    copy.categorie = source.categorie;
    copy.mois = source.mois;
    copy.affectation = source.affectation;
    // A cash account has no statement to wait for, so an operation that counts in the source is
    // reconciled there at once. Elsewhere the reconciliation of the source does not carry over,
    // and the copy is only committed. A planned source gives a planned copy in both.
    const bool counted =
        source.status == operation_status::kCommitted || source.status == operation_status::kReconciled;
    if (counted && GetType() == kCashType)
        copy.status = operation_status::kReconciled;
    else if (source.status == operation_status::kReconciled)
        copy.status = operation_status::kCommitted;
    else
        copy.status = source.status;
    copy.datePointe = source.datePointe;
    copy.tva = source.tva;
    copy.tiers = source.tiers;
    copy.affaire = source.affaire;
    std::memcpy(copy.noPiece, source.noPiece, sizeof copy.noPiece);
    // These flags belong to the source's own operation. Clearing them keeps the copy from being
    // tied to a security, an automatic operation or an invoice of another account.
    copy.isATitre = 0;
    copy.automatique = 0;
    copy.facture = 0;
}

void QLRCompte::CopySousOperationForCompte(const SousOperation& source, SousOperation& copy, OSType sourceDevise) {
    CopyAsSplitLine(*this, source, copy, sourceDevise);
}

void QLRCompte::MakeSousOperationFromOperation(const Operation& source, SousOperation& split, OSType sourceDevise) {
    CopyAsSplitLine(*this, source, split, sourceDevise);
}

bool QLRCompte::FindOperationByVirementKey(std::uint32_t key, std::uint32_t& position, Operation& operation) {
    // Without this test, a key of 0 would match the first operation that has no
    // `virementTargetKey`.
    if (key == 0)
        return false;
    Operation found;
    std::uint32_t at = 0;
    for (bool more = FirstOperation(found, at); more; more = NextOperation(found, at)) {
        // The comparison is with the mirror's side of the pair; the source operation carries the
        // same number in `virementKey` and is not found here. The walk goes through the account's
        // operations one by one, and the output parameters are only written on a match.
        if (found.virementTargetKey == key) {
            operation = found;
            position = at;
            return true;
        }
    }
    return false;
}

std::uint32_t QLRCompte::NewVirementKey() {
    // The counter is shared by all accounts, so up to a hundred keys drawn within one tick differ.
    // At tick 1000 with the counter at 7 the key is 100007. The product is computed in 64 bits and
    // cut to 32, so keys come round again after a long time, and the cut can give 0, which is
    // refused.
    static std::int16_t counter = 0;
    for (;;) {
        counter = static_cast<std::int16_t>(counter + 1);
        const std::int64_t value = platform::CurrentTicks() * kKeyTicksFactor + counter % 100;
        // 0 stands for no mirror.
        if (const auto key = static_cast<std::uint32_t>(value); key != 0)
            return key;
    }
}

// ---- Messages ---------------------------------------------------------------------------------------

bool QLRCompte::PostCreationEvent(const CPFileSpec& destination, std::int32_t eventArg, const Operation& operation,
                                  bool negate) {
    return PostMessage(*this, destination, kCreateLetter, eventArg, operation, negate);
}

bool QLRCompte::PostModificationEvent(const CPFileSpec& destination, std::int32_t eventArg,
                                      const Operation& operation, bool negate) {
    return PostMessage(*this, destination, kModifyLetter, eventArg, operation, negate);
}

// The argument has no use for a commit, so 0 is passed. The full text is written all the same,
// since every message has the same form.
bool QLRCompte::PostCommitEvent(const CPFileSpec& destination, const Operation& operation, bool negate) {
    return PostMessage(*this, destination, kCommitLetter, 0, operation, negate);
}

// No sign change is needed: a deletion is carried out from the key in the name, and its text only
// serves to show the operation's date, status and label in the list of events.
bool QLRCompte::PostDeletionEvent(const CPFileSpec& destination, const Operation& operation) {
    return PostMessage(*this, destination, kDeleteLetter, 0, operation, false);
}

bool QLRCompte::PostDeletionEventIfClosed(const CPFileSpec& destination, const Operation& operation) {
    return PostMessage(*this, destination, kDeleteLetter, 0, operation, false);
}

// Both the writing and the reading of messages take their columns from here, which is what keeps
// their order the same. A change here also affects messages already waiting in files.
std::unique_ptr<CPImExStructure> QLRCompte::MakeVirementColumns(CPDataStructure& descriptor) {
    return std::make_unique<CPImExStructure>(&descriptor, true);
}

bool QLRCompte::WriteVirementEvent(std::int32_t, Operation& operation, bool negate, CPStream& stream) {
    Operation copy = operation;
    operation.virementTargetKey = NewVirementKey();
    const OSType devise = GetDevise();
    // Amounts travel in the group's main currency, because the reader does not know the writer's.
    // ReadVirementEvent converts them from there into its own. Without a group, neither side
    // converts.
    const auto toMain = [&](double amount) {
        const double signedAmount = negate ? -amount : amount;
        return mGroupe != nullptr ? mGroupe->ConvertToMainDevise(devise, signedAmount) : signedAmount;
    };
    copy.montant = toMain(copy.montant);
    copy.montantTva = toMain(copy.montantTva);
    // The amount of origin keeps its own currency, so only its sign changes; `montant` and
    // `montantTva` got theirs in toMain.
    if (negate)
        copy.montantOrigine = -copy.montantOrigine;

    stream.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream text(stream, true);
    QLROpDataStructure descriptor(this);
    std::unique_ptr<CPImExStructure> columns = MakeVirementColumns(descriptor);
    if (!ExportOperationFields(copy, *columns, text))
        return true;
    // The text holds the operation as its first record and then one record for each split line,
    // with the same columns. This is the layout that ReadVirementEvent and the creation in
    // ProcessVirementEvent rely on.
    SousOperation split;
    std::uint32_t position = 0;
    for (bool more = FirstSousOperation(copy, split, position); more;
         more = NextSousOperation(copy, split, position)) {
        if (negate)
            split.montantOrigine = -split.montantOrigine;
        split.montant = toMain(split.montant);
        split.montantTva = toMain(split.montantTva);
        ExportSousOperationFields(split, *columns, text);
    }
    return true;
}

bool QLRCompte::ReadVirementEvent(CPStream& stream, Operation& operation) {
    Operation read;
    // Defaults come first, so that a field without a column or with a refused text still has a
    // usable value.
    read.InitFromDefaults(*this, false);
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.GetSize() == 0)
        return false;
    // Only record 1 is read, the operation itself; split lines are left to the creation in
    // ProcessVirementEvent. An empty text returns false and leaves `operation` untouched.
    CPTabCrStream text(stream, true);
    if (text.CountRecords(false) < 1 || !text.GoToRecord(1))
        return false;
    QLROpDataStructure descriptor(this);
    std::unique_ptr<CPImExStructure> columns = MakeVirementColumns(descriptor);
    ReadRecordFields(text, descriptor, *columns, &read, false);
    // The record was read in the main currency, which is therefore given as the source's. Only the
    // fields this copy sets are changed, so an existing operation passed in keeps its transfer
    // destination and its keys, which the modification of ProcessVirementEvent needs.
    CopyOperationForCompte(read, operation, mGroupe != nullptr ? mGroupe->GetMainDevise() : GetDevise());
    return true;
}

// ---- Messages left for this account -----------------------------------------------------------------

void QLRCompte::CollectVirementEvents(CPArray_T<QLROpenEvent>& events) {
    CPResourceSet* messages = GetEventsSet();
    if (messages == nullptr)
        return;
    for (std::int32_t position = 1; position <= messages->CountResources(); ++position) {
        const std::int16_t id = messages->GetIDAt(position, true);
        // The event carries what the list of events shows and the record ID by which
        // ProcessVirementEvent finds the message again. A message whose text cannot be read is
        // still listed, without date, status or label, so that it can be dealt with.
        QLROpenEvent event;
        event.kind = QLROpenEvent::kVirement;
        event.recordID = static_cast<std::uint16_t>(id);
        Str255 name;
        messages->GetName(id, name);
        // The first character gives the action and the rest the key, as MessageName wrote them. An
        // empty name leaves both as the new event had them.
        if (name[0] != 0) {
            event.action = VirementEventAction(name[1]);
            ReadVirementEventKey(name, event.key);
        }
        Handle data = nullptr;
        if (messages->GetHandle(id, data)) {
            CPHandleStream stream = CPHandleStream::FromHandle(data, true);
            Operation operation;
            if (ReadVirementEvent(stream, operation)) {
                event.date = operation.date;
                event.status = operation.status;
                CopyPString(event.label, operation.libelle, 255);
            }
        }
        AddOpenEvent(events, event);
    }
}

void QLRCompte::ProcessVirementEvent(const QLROpenEvent& event) {
    CPResourceSet* messages = GetEventsSet();
    const auto id = static_cast<std::int16_t>(event.recordID);
    if (messages == nullptr || !messages->Exists(id))
        return;
    Str255 name;
    messages->GetName(id, name);
    // Removal is tested before postponement, so an event marked with both is removed. A message
    // without a name has no action or key to work from and goes the same way.
    if (event.removed != 0 || name[0] == 0) {
        messages->Remove(id);
        return;
    }
    // A postponed message stays in the set and is collected again the next time.
    if (event.postponed != 0)
        return;

    std::uint32_t key = 0;
    ReadVirementEventKey(name, key);
    Handle data = nullptr;
    messages->GetHandle(id, data);
    CPHandleStream stream = CPHandleStream::FromHandle(data, true);
    const OSType mainDevise = mGroupe != nullptr ? mGroupe->GetMainDevise() : GetDevise();

    Operation operation;
    std::uint32_t position = 0;
    switch (VirementEventAction(name[1])) {
    case QLROpenEvent::kCreate: {
        if (!ReadVirementEvent(stream, operation))
            break;
        // The key in the message's name is the source's `virementKey`. Stored here, it lets later
        // modifications, commits and deletions find this operation.
        operation.virementTargetKey = key;
        AddOperation(operation, position, false);
        CPTabCrStream text(stream, true);
        QLROpDataStructure descriptor(this);
        std::unique_ptr<CPImExStructure> columns = MakeVirementColumns(descriptor);
        // Record 1 was the operation itself, so the split lines start at 2: a text of three
        // records gives one operation and two split lines.
        const std::int32_t records = text.CountRecords(false);
        for (std::int32_t record = 2; record <= records; ++record) {
            if (!text.GoToRecord(record))
                break;
            Operation line;
            line.InitFromDefaults(*this, false);
            ReadRecordFields(text, descriptor, *columns, &line, true);
            Operation parent;
            // The parent is read again for each line, so that the new split line starts from the
            // operation as stored after the previous one was added.
            GetOperation(position, parent);
            SousOperation split;
            split.InitFromOperation(parent);
            // The split record was read into an Operation because both use the same columns. Its
            // label, amounts and lists now replace what the split line took from its parent,
            // converted from the main currency.
            MakeSousOperationFromOperation(line, split, mainDevise);
            std::uint32_t splitPosition = 0;
            AddSousOperation(position, split, splitPosition);
        }
        break;
    }
    case QLROpenEvent::kModify:
        // The search must come first: it fills `operation` with the stored record, and the reading
        // then overwrites only the transferred fields on top of it.
        if (FindOperationByVirementKey(key, position, operation) && ReadVirementEvent(stream, operation)) {
            ChangeOperation(position, operation);
            // The changed operation may itself be a transfer to a further account, whose mirror
            // has to follow. It is stored a second time only when this gave it a key.
            if (SyncVirementMirror(0, operation, true, false, true, true))
                ChangeOperation(position, operation);
        }
        break;
    case QLROpenEvent::kCommit:
        // A commit is only applied to an operation still planned; one already committed or
        // reconciled here keeps its status.
        if (FindOperationByVirementKey(key, position, operation) && operation.status == operation_status::kPlanned) {
            operation.status = operation_status::kCommitted;
            ChangeOperation(position, operation);
            if (SyncVirementMirror(0, operation, true, true, true, true))
                ChangeOperation(position, operation);
        }
        break;
    case QLROpenEvent::kDelete:
        // The record read by the search is still needed after the deletion, since it holds the
        // destination and key of any further mirror, which is then removed as well.
        if (FindOperationByVirementKey(key, position, operation)) {
            DeleteOperation(position);
            DeleteVirementMirrorIfOpen(operation, true);
        }
        break;
    default:
        break;
    }
    // Reached after every action, including those that found no operation with the key or no
    // readable text, so a message is tried once and does not come back at the next opening.
    if (messages->Exists(id))
        messages->Remove(id);
}

// ---- Transfers of automatic operations --------------------------------------------------------------

namespace {

// Asked with "Oui" / "Non" (^1 the automatic operation's name, ^2 the destination account's).
constexpr char kAskCreateAuto[] = "Cr\x8E" "er l'op\x8Eration automatique \xD2^1\xD3 dans le compte ^2\xCA?";
constexpr char kAskUpdateAuto[] = "Mettre \x88 jour l'op\x8Eration automatique \xD2^1\xD3 dans le compte ^2\xCA?";
// The literal is cut after the escape because a hexadecimal escape takes in every hexadecimal
// digit that follows, and the letter "e" is one.
constexpr char kAskUpdateAmounts[] =
    "Mettre \x88 jour le montant des op\x8Erations g\x8En\x8Er\x8E" "es dans le compte de destination\xCA?";
constexpr char kAskRemoveAuto[] = "Supprimer l'op\x8Eration automatique \xD2^1\xD3 dans le compte ^2\xCA?";

bool ConfirmAuto(bool ask, const char* text, ConstStringPtr name, ConstStringPtr compteName) {
    if (!ask)
        return true;
    CPPString question = CPPString::FromCString(text);
    ReplaceParam(question, 2, compteName);
    ReplaceParam(question, 1, name);
    return AskYesNo(question);
}

// The destination account of an automatic transfer, opened when `open` allows; null when it
// cannot be reached.
QLRCompte* ReachAutoTarget(QLRCompte& compte, std::int16_t targetID, bool open, Destination& destination) {
    // Automatic transfers leave no messages, so an account that is merely known by its file is not
    // enough: it must be open and have its set of automatic operations.
    if (!ReachTarget(compte, targetID, open, open, destination) || destination.compte == nullptr ||
        destination.compte->GetOpAutosSet() == nullptr)
        return nullptr;
    return destination.compte;
}

// What a mirror always takes from its source: the schedule after the next date (period, months,
// limits, how early occurrences come), the opposite direction, the month rule, the fictive flag
// and the amount text.
void FollowSource(const OperationAuto& from, OperationAuto& to) {
    // The next date is left out on purpose: BuildTransferMirror and RefreshTransferMirror each
    // have their own rule for it.
    to.periode = from.periode;
    to.periodeUnit = from.periodeUnit;
    to.monthFilter = from.monthFilter;
    to.hasDateLimit = from.hasDateLimit;
    to.dateLimit = from.dateLimit;
    to.hasNbrLimit = from.hasNbrLimit;
    to.numberLimit = from.numberLimit;
    to.number = from.number;
    to.createBefore = from.createBefore;
    to.before = from.before;
    to.beforeUnit = from.beforeUnit;
    // A source of 1 gives 0, and any other value gives 1, so the mirror holds only these two. The
    // amount text below is copied as it stands, the direction alone carrying the change of sign.
    to.debCred = from.debCred == 1 ? 0 : 1;
    to.mois = from.mois;
    to.fictive = from.fictive;
    std::memcpy(to.montant, from.montant, sizeof to.montant);
}

// The list items of an automatic operation, each with the source's copy into another account.
struct AutoList {
    std::uint16_t OperationAuto::*field;
    CopyToCompte copy;
};

// RefreshTransferMirror walks this table, while BuildTransferMirror maps the same six items
// through MapLists. A list item added to automatic operations has to be added in both places.
constexpr AutoList kAutoLists[] = {
    {&OperationAuto::mode, &QLRCompte::CopyModeToCompte},
    {&OperationAuto::categorie, &QLRCompte::CopyCategorieToCompte},
    {&OperationAuto::affectation, &QLRCompte::CopyAffectationToCompte},
    {&OperationAuto::tva, &QLRCompte::CopyTauxTVAToCompte},
    {&OperationAuto::tiers, &QLRCompte::CopyTiersToCompte},
    {&OperationAuto::affaire, &QLRCompte::CopyAffaireToCompte},
};

}  // namespace

bool QLRCompte::UpdateTransferMirror(ConstStringPtr name, const OperationAuto* former, OperationAuto& current,
                                     bool ask, bool open) {
    Destination destination;
    QLRCompte* target =
        current.virement != 0 ? ReachAutoTarget(*this, static_cast<std::int16_t>(current.virement), open, destination)
                              : nullptr;
    if (target == nullptr)
        return false;
    CPResourceSet* mirrors = target->GetOpAutosSet();

    // An ID of 0 means that no mirror has been made yet. Its ID is reserved before the record is
    // built and is written into `current`, which the caller must store after a true return or the
    // link is lost.
    if (current.virementDestID == 0) {
        if (!ConfirmAuto(ask, kAskCreateAuto, name, destination.shownName))
            return false;
        const std::int16_t mirrorID = mirrors->GetUniqueID();
        OperationAuto mirror;
        mirrors->InitRecord(mirrorID, &mirror);
        target->BuildTransferMirror(*this, current, mirror);
        current.virementDestID = static_cast<std::uint16_t>(mirrorID);
        Str255 mirrorName;
        CopyPString(mirrorName, name, 255);
        mirrors->Add(mirrorID, mirrorName, &mirror, sizeof mirror);
        return true;
    }

    const auto mirrorID = static_cast<std::int16_t>(current.virementDestID);
    // A mirror removed in the destination is not there to update.
    if (former == nullptr || !mirrors->Exists(mirrorID) ||
        !ConfirmAuto(ask, kAskUpdateAuto, name, destination.shownName))
        return false;
    // The stored mirror is read, changed and written back, so that what the user altered in the
    // destination survives where RefreshTransferMirror leaves it.
    OperationAuto mirror;
    mirrors->Get(mirrorID, &mirror, sizeof mirror);
    target->RefreshTransferMirror(*this, *former, current, mirror);
    mirrors->Set(mirrorID, &mirror, sizeof mirror);
    // Operations already generated only depend here on direction and amount. When neither has
    // changed, there is nothing to offer.
    if (former->debCred == current.debCred && EqualPStrings(former->montant, current.montant, true))
        return true;

    // The operations are gathered before the question, which is put once and only if there is at
    // least one. They must come from this mirror, not be reconciled and not be dated before the
    // next date: with a next date of 1 March, one of 28 February is left and one of 1 March is
    // taken.
    std::vector<std::uint32_t> generated;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = target->FirstOperation(operation, position); more;
         more = target->NextOperation(operation, position)) {
        if (operation.automatique == current.virementDestID && operation.status != operation_status::kReconciled &&
            CompareCPDates(operation.date, current.next, false) >= 0)
            generated.push_back(position);
    }
    if (generated.empty() || !AskYesNo(CPPString::FromCString(kAskUpdateAmounts)))
        return true;
    for (const std::uint32_t at : generated) {
        target->GetOperation(at, operation);
        Operation computed;
        if (!target->MakeOperationFromAuto(mirror, mirrorID, computed, operation.status, 0))
            continue;
        // Only the amount is taken from the computed operation, so labels, dates and lists edited
        // by the user stay. VAT is worked out again from the operation's own rate when it has one.
        // An operation whose computation fails is skipped unchanged.
        operation.montant = computed.montant;
        if (operation.tva != 0)
            operation.montantTva = target->ComputeTVA(static_cast<std::int16_t>(operation.tva), false, operation.montant);
        target->ChangeOperation(at, operation);
    }
    return true;
}

bool QLRCompte::RemoveTransferMirror(ConstStringPtr name, std::int16_t targetID, std::int16_t mirrorID, bool ask,
                                     bool open) {
    Destination destination;
    // Either ID being 0 means that there is no mirror, and the destination is then neither located
    // nor opened.
    QLRCompte* target =
        targetID != 0 && mirrorID != 0 ? ReachAutoTarget(*this, targetID, open, destination) : nullptr;
    if (target == nullptr)
        return false;
    CPResourceSet* mirrors = target->GetOpAutosSet();
    if (!mirrors->Exists(mirrorID) || !ConfirmAuto(ask, kAskRemoveAuto, name, destination.shownName))
        return false;
    mirrors->Remove(mirrorID);
    return true;
}

void QLRCompte::BuildTransferMirror(QLRCompte& source, const OperationAuto& sourceAuto, OperationAuto& mirror) {
    // A new mirror starts on the source's next date. Called on the destination account, this sets
    // only the fields copied here; the others keep what InitRecord gave them.
    mirror.next = sourceAuto.next;
    mirror.nextDay = sourceAuto.nextDay;
    FollowSource(sourceAuto, mirror);
    std::memcpy(mirror.libelle, sourceAuto.libelle, sizeof mirror.libelle);
    MapLists(source, sourceAuto, mirror, *this);
}

void QLRCompte::RefreshTransferMirror(QLRCompte& source, const OperationAuto& former, const OperationAuto& current,
                                      OperationAuto& mirror) {
    // The date follows only when it was changed in the source. Otherwise the mirror keeps its own,
    // which may have moved on as its occurrences were generated.
    if (!EqualCPDates(former.next, current.next, false) || former.nextDay != current.nextDay) {
        mirror.next = current.next;
        mirror.nextDay = current.nextDay;
    }
    FollowSource(current, mirror);
    // An item the user changed in the destination stays as they set it; so does the label.
    for (const AutoList& list : kAutoLists) {
        // The mirror's item is compared with what the former source item maps to here. If they
        // agree, the user has not touched it and it follows: with category A changed to B in the
        // source, a mirror on A goes to B, while one the user set to C stays on C. The mapping
        // creates a missing item, even when it is only needed for the comparison.
        if (mirror.*list.field == MappedItem(source, list.copy, former.*list.field, *this))
            mirror.*list.field = MappedItem(source, list.copy, current.*list.field, *this);
    }
    // The same rule for the label: it follows the source only while it still reads as the former
    // one.
    if (EqualPStrings(mirror.libelle, former.libelle, true))
        std::memcpy(mirror.libelle, current.libelle, sizeof mirror.libelle);
}
