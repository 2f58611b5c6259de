// The accounts of a group: their entries, their files, the open accounts the group follows, their
// module flags and currencies, and the lists they share with the group.

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteChanges.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/account/QLRCompteReader.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "platform/files/FileSystem.h"
#include "platform/files/WriteSteps.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Keeps a group's table of accounts in step with the account files and documents behind it.
// Entries are stored under an id but addressed by a 1-based position; GetCompteIdAt turns a
// position into the id, GetCompteFileSpec turns it into a file, and that file is what matches an
// entry to an open document. ListenToMessage drives the live part: opening attaches an account and
// merges its lists, later messages update its entry at once or when the current step commits, and
// closing takes the last figures. A file cache keyed by id serves these lookups, so a change of an
// account's file must reach it too.
constexpr OSType kCompteFileType = FourCC("CPT3");
// The group writes its accounts: one of a copied group's folder must not lead to the original's.
constexpr CPReferenceReach kAccountReach = CPReferenceReach::BaseFolder;
// "Indiquez où se trouve “^1”".
constexpr std::int16_t kFrameworkPrompts = 270;
constexpr std::int16_t kLocateFile = 15;
// "Veuillez indiquer le compte :".
constexpr std::int16_t kCompteMessages = 353;
constexpr std::int16_t kChooseCompteFile = 82;

// Longest owner name in characters. The entry's field also holds a length byte, so it needs 33
// bytes.
constexpr std::size_t kOwnerNameLength = 32;
constexpr std::size_t kBankNameLength = 50;
// Written in each schedule's header. UpdateCompteEntry rewrites a stored schedule whose version
// differs from this, so a new value here renews the old records as their accounts are updated.
constexpr std::uint32_t kScheduleVersion = 1;

using ScheduleSet = CPResourceSetArray_T<QLRUserEcheancierHeader, QLRUserEcheancierItem>;

// The name takes the place of ^1: for an entry named Livret, the user is asked where “Livret” is.
CPPString LocatePrompt(ConstStringPtr name) {
    CPPString prompt = CPPString::FromStringList(kFrameworkPrompts, kLocateFile);
    ReplaceParam(prompt, 1, name);
    return prompt;
}

// Compares the length bytes first, then that many characters, byte for byte. A change of case
// alone therefore makes two names different, and two empty names are the same.
bool SameName(ConstStringPtr a, ConstStringPtr b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The entry's flag that a module kind follows; null for the kinds that take every account or none.
std::uint8_t* ModuleFlag(UserCompte& entry, std::int16_t kind) {
    switch (kind) {
    case 3:
        return &entry.solde;
    case 4:
        return &entry.tresor;
    // These eight kinds share one flag, so setting it through one of them changes the answer for
    // the other seven.
    case 5:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 23:
    case 24:
        return &entry.bilan;
    case 6:
        return &entry.filters;
    case 7:
        return &entry.titres;
    case 8:
        return &entry.budget;
    case 9:
        return &entry.echeancier;
    case 11:
        return &entry.save;
    case 12:
    case 13:
    case 25:
        return &entry.pro;
    default:
        return nullptr;
    }
}

bool TakesCompte(UserCompte& entry, std::int16_t kind) {
    switch (kind) {
    // Kind 0 takes an account that has these seven flags together. The echeancier and save flags
    // are not asked for, so an account without them still counts.
    case 0:
        return entry.solde != 0 && entry.bilan != 0 && entry.filters != 0 && entry.budget != 0 &&
               entry.tresor != 0 && entry.titres != 0 && entry.pro != 0;
    case 1:
    case 2:
    case 10:
    case 18:
    case 19:
    case 20:
        return true;
    // A kind unknown to ModuleFlag gives null here and takes no account, so a new kind must be
    // added there or among the cases above.
    default: {
        const std::uint8_t* flag = ModuleFlag(entry, kind);
        return flag != nullptr && *flag != 0;
    }
    }
}

// A Pascal string cut to `length` characters into a field.
void CopyCut(ConstStringPtr text, std::size_t length, unsigned char* field) {
    // The field must have room for length + 1 bytes, and length must not pass 255, since the count
    // goes into one byte. A text of 40 characters with a length of 32 is stored as the byte 32
    // followed by its first 32 characters.
    const std::size_t count = std::min<std::size_t>(text[0], length);
    field[0] = static_cast<unsigned char>(count);
    std::memcpy(field + 1, text + 1, count);
}

}  // namespace

// ---- Entries ---------------------------------------------------------------------------------------

std::int32_t QLRUserPreferences::CountComptes() {
    // A group without a set of accounts counts as empty, so loops over positions simply do not
    // run.
    CPResourceSet* comptes = GetComptesSet();
    return comptes != nullptr ? comptes->CountResources() : 0;
}

// Positions run from 1 to CountComptes(). Success also proves that the set exists, because a
// missing set counts 0 and refuses each position; that is why callers use GetComptesSet()
// unchecked after this returns true. On failure the id is 0.
bool QLRUserPreferences::GetCompteIdAt(std::int32_t index, std::int16_t& id) {
    id = 0;
    if (index < 1 || index > CountComptes())
        return false;
    id = GetComptesSet()->GetIDAt(index, true);
    return true;
}

// The reverse of GetCompteIdAt. The index is 0 when the id has no entry. Positions can shift when
// an entry is added or removed, so what must last longer is kept by id, as the file cache does.
bool QLRUserPreferences::GetCompteIndex(std::int16_t id, std::int32_t& index) {
    index = 0;
    CPResourceSet* comptes = GetComptesSet();
    if (comptes == nullptr || !comptes->Exists(id))
        return false;
    index = comptes->IndexOf(id);
    return index > 0;
}

// On failure the record is left as the caller passed it.
bool QLRUserPreferences::GetUserCompteAt(std::int32_t position, UserCompte& record) {
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return false;
    GetComptesSet()->Get(id, &record, sizeof record);
    return true;
}

// Writes the whole record and tells nobody. A caller that changes something others show, such as a
// module flag, sends the message itself.
bool QLRUserPreferences::PutUserCompteAt(std::int32_t position, const UserCompte& record) {
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return false;
    GetComptesSet()->Set(id, &record, sizeof record);
    return true;
}

// Decides the pro flag of an account about to be added. One pro account among the present ones is
// enough: with three entries of which one is pro, the fourth becomes pro too. An empty group goes
// by mMadePersonal instead. AddCompte must ask before it adds the entry, or the new entry would be
// counted among the present ones.
bool QLRUserPreferences::NewComptesArePro() {
    const std::int32_t count = CountComptes();
    if (count == 0)
        return !mMadePersonal;
    for (std::int32_t position = 1; position <= count; ++position) {
        UserCompte entry;
        if (GetUserCompteAt(position, entry) && entry.pro != 0)
            return true;
    }
    return false;
}

// ---- Files ------------------------------------------------------------------------------------------

bool QLRUserPreferences::GetCompteFileSpec(std::int32_t position, CPFileSpec& file, std::int16_t flag) {
    // Tries the cheapest source first: the cache, the stored reference, a file of the entry's name
    // beside the group, and last, if flag is not 0, the user. Success is cached; failure is not,
    // so a file that turns up later is found by the next call.
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return false;
    // A cached file is returned without a look at the disk. Code that moves or removes an account
    // must therefore change the cache, as SetCompteFileSpec and RemoveCompte do.
    for (std::uint32_t n = 1; n <= mFileSpecCache.GetCount(); ++n) {
        QLRUserComptesFileSpec cached;
        mFileSpecCache.GetItem(n, cached);
        if (cached.compteID == static_cast<std::uint16_t>(id)) {
            file = cached.fileSpec;
            return true;
        }
    }
    CPResourceSet* comptes = GetComptesSet();
    UserCompte entry;
    comptes->Get(id, &entry, sizeof entry);
    Str255 name;
    comptes->GetName(id, name);
    const CPPString prompt = LocatePrompt(name);
    CPFileSpec base;
    GetReferenceBaseSpec(base);
    const OSType type = kCompteFileType;
    const auto alias = static_cast<std::int16_t>(entry.alias);

    CPFileSpec found;
    // An alias of 0 means that the entry has no reference. The second argument is false, so this
    // attempt does not ask the user.
    bool resolved = alias != 0 && ResolveFileReference(alias, false, prompt, &type, 1, &base, found, kAccountReach);
    if (!resolved) {
        // Covers a reference that no longer leads anywhere while the account lies in the group's
        // own folder. The FileSpecIsFile test keeps a folder of the same name from passing for the
        // account.
        CPFileSpec folder;
        GetParentFolderSpec(base, folder);
        resolved = MakeFileSpecInFolder(folder, name, found) && FileSpecIsFile(found);
    }
    // Asking comes after both silent attempts. An entry without a reference is not asked about,
    // even with flag set.
    if (!resolved && flag != 0)
        resolved = alias != 0 && ResolveFileReference(alias, true, prompt, &type, 1, &base, found, kAccountReach);
    if (!resolved)
        return false;

    // A renamed file renames its entry, unless another entry has that name.
    CPPString fileName = GetFileSpecName(found, true);
    if (!SameName(fileName, name) && !comptes->ExistsNamed(fileName))
        comptes->SetName(id, fileName.GetPtr());

    QLRUserComptesFileSpec cached;
    // The cast matches the unsigned compteID of the cache; the lookup above casts the same way, so
    // an id with its top bit set still compares equal.
    cached.compteID = static_cast<std::uint16_t>(id);
    cached.fileSpec = found;
    mFileSpecCache.AddItem(cached);
    file = found;
    return true;
}

// Entries whose file is not found leave no gap: if the second of three is missing, the list has
// two files and the third account's is at 2. An index in this list is therefore not a position in
// the group.
void QLRUserPreferences::GetComptesFileSpecs(CPArray_T<CPFileSpec>& files, bool ask) {
    files.RemoveAll();
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        CPFileSpec file;
        if (GetCompteFileSpec(position, file, ask ? 1 : 0))
            files.AddItem(file);
    }
}

// An open account is matched by its file, not by its name. Flag 0 keeps the search silent, since
// this runs for many messages and must not bring up a prompt; an entry whose file cannot be found
// is passed over.
bool QLRUserPreferences::GetCompteIndexOf(QLRCompte* compte, std::int32_t& index) {
    index = 0;
    if (compte == nullptr)
        return false;
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        CPFileSpec file;
        if (GetCompteFileSpec(position, file, 0) && compte->IsFile(file)) {
            index = position;
            return true;
        }
    }
    return false;
}

bool QLRUserPreferences::GetCompteIdOf(QLRCompte* compte, std::int16_t& id) {
    std::int32_t index = 0;
    id = 0;
    return GetCompteIndexOf(compte, index) && GetCompteIdAt(index, id);
}

// The same search for a file whose account need not be open. The index is 0 when no entry leads to
// that file.
bool QLRUserPreferences::GetCompteIndexOfFileSpec(const CPFileSpec& file, std::int32_t& index) {
    index = 0;
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        CPFileSpec found;
        if (GetCompteFileSpec(position, found, 0) && EqualFileSpecs(found, file)) {
            index = position;
            return true;
        }
    }
    return false;
}

// ---- Open accounts ---------------------------------------------------------------------------------

bool QLRUserPreferences::FindOpenCompte(std::int32_t position, QLRCompte*& compte, bool ask) {
    // False means either that the file was not found or that the account is not open; compte is
    // null in both cases. With ask, the user may be prompted for a missing file.
    compte = nullptr;
    CPFileSpec file;
    if (!GetCompteFileSpec(position, file, ask ? 1 : 0))
        return false;
    return FindOpenCompteByFileSpec(file, compte);
}

// Goes through the application's open accounts and needs no entry in the group, so AddCompte can
// use it for a file that it is just adding.
bool QLRUserPreferences::FindOpenCompteByFileSpec(const CPFileSpec& file, QLRCompte*& compte) {
    compte = nullptr;
    QLRContainerServices* container = GetApplication();
    if (container == nullptr)
        return false;
    const std::int32_t count = container->CountOpenComptes();
    for (std::int32_t n = 1; n <= count; ++n) {
        QLRContainerCompte* open = container->GetOpenCompte(n);
        QLRCompte* document = open != nullptr ? open->GetCompteDocument() : nullptr;
        // A document may still be listed while it closes. Passing over closed ones keeps callers
        // from receiving an account that they can no longer read.
        if (document == nullptr || document->IsClosed())
            continue;
        if (document->IsFile(file)) {
            compte = document;
            return true;
        }
    }
    return false;
}

// The search needs a QLRCompte pointer of its own, because a reference to a pointer to the base
// cannot take a pointer to the derived class. The result is converted afterwards and is null when
// nothing was found.
bool QLRUserPreferences::FindOpenCompte(std::int32_t position, QLRCompteServices*& compte, std::int16_t flag) {
    QLRCompte* found = nullptr;
    const bool result = FindOpenCompte(position, found, flag != 0);
    compte = found;
    return result;
}

bool QLRUserPreferences::GetOpenCompteById(std::int16_t id, QLRCompte*& compte, bool ask) {
    std::int32_t index = 0;
    compte = nullptr;
    return GetCompteIndex(id, index) && FindOpenCompte(index, compte, ask);
}

// Lists the open accounts in the order of their entries, without prompting. Accounts that are open
// but not in the group are left out.
void QLRUserPreferences::GetOpenComptes(CPObjectArray_T<QLRCompte>& comptes) {
    comptes.RemoveAll();
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (FindOpenCompte(position, compte, false))
            comptes.AddObject(compte);
    }
}

QLRCompte* QLRUserPreferences::OpenCompteFile(const CPFileSpec& file, bool show, bool) {
    QLRContainerServices* container = GetApplication();
    QLRContainerCompte* opened = nullptr;
    // Both a refusal and a success without an account give null, so callers have one value to
    // test.
    if (container == nullptr || !container->OpenCompte(file, opened, show) || opened == nullptr)
        return nullptr;
    return opened->GetCompteDocument();
}

QLRCompte* QLRUserPreferences::OpenCompte(std::int32_t position, bool show) {
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return nullptr;
    QLRCompte* compte = nullptr;
    // An account that is already open is brought up even when show is false; show applies to a
    // file opened below.
    if (FindOpenCompte(position, compte, true)) {
        compte->Show();
        return compte;
    }
    UserCompte entry;
    GetComptesSet()->Get(id, &entry, sizeof entry);
    Str255 name;
    GetComptesSet()->GetName(id, name);
    CPFileSpec base;
    GetReferenceBaseSpec(base);
    const OSType type = kCompteFileType;
    const auto alias = static_cast<std::int16_t>(entry.alias);
    CPFileSpec file;
    // The file the entry was found at stands in for a broken reference, so that the user is
    // asked at most once.
    const bool resolved =
        alias != 0 && ResolveFileReference(alias, false, LocatePrompt(name), &type, 1, &base, file, kAccountReach);
    // The reference is resolved again although FindOpenCompte has already looked for the file,
    // because that search may have answered from the cache. When the reference fails,
    // GetCompteFileSpec gives the file found by other means.
    if (!resolved && !GetCompteFileSpec(position, file, 1))
        return nullptr;
    compte = OpenCompteFile(file, show);
    if (compte == nullptr)
        return nullptr;
    // A moved file is remembered at its new place from now on.
    if (alias != 0 && FileReferenceExists(alias)) {
        // The place comes from the opened document itself, so the reference records the file
        // actually in use.
        CPFileSpec actual;
        compte->GetFileSpec(actual);
        UpdateFileReference(&base, actual, alias);
    }
    return compte;
}

// ---- Adding, removing, relocating, choosing ---------------------------------------------------

std::int16_t QLRUserPreferences::AddCompte(const CPFileSpec& file, std::int16_t wantedID) {
    // Returns the new entry's id, or 0 when nothing was added. The reference is made before the
    // entry, so a failure there leaves no entry without a link to its file.
    CPResourceSet* comptes = GetComptesSet();
    if (comptes == nullptr)
        return 0;
    // A wantedID of 0 asks for a free id. Any other value is used as given, without a test here
    // that it is free.
    const std::int16_t id = wantedID != 0 ? wantedID : comptes->GetUniqueID();
    CPFileSpec base;
    GetReferenceBaseSpec(base);
    std::int16_t link = 0;
    if (!AddFileReference(&base, file, link))
        return 0;
    UserCompte entry;
    entry.alias = static_cast<std::uint16_t>(link);
    entry.pro = NewComptesArePro() ? 1 : 0;
    CPPString name = GetFileSpecName(file, true);
    comptes->Add(id, name.GetPtr(), &entry, sizeof entry);
    QLRCompte* open = nullptr;
    std::int32_t position = 0;
    // An account that is already open fills its entry now, before the message goes out, so
    // listeners find its figures and not an empty record.
    if (FindOpenCompteByFileSpec(file, open) && GetCompteIndex(id, position))
        UpdateCompteEntry(open, position);
    // Message parameters are pointers that a listener may write through, while file is const;
    // hence the copy.
    CPFileSpec added = file;
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteEntryAdded, &added);
    return id;
}

// With clearFactures, the invoices tied to this account are released first; without it, they keep
// its id. The order matters afterwards too: the entry is read before it is removed, because its
// reference is needed to remove that as well.
void QLRUserPreferences::RemoveCompte(std::int32_t position, bool clearFactures) {
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return;
    if (clearFactures) {
        FactureHeader header;
        std::uint32_t at = 0;
        for (bool found = FirstFacture(header, at); found; found = NextFacture(header, at)) {
            if (header.compte != static_cast<std::uint16_t>(id))
                continue;
            Facture former;
            ReadFacture(at, former);
            // ChangeFacture receives the invoice both before and after the change, so the former
            // one is kept unaltered. The operation is cleared along with the account, since it
            // means nothing without it.
            Facture facture = former;
            facture.header.compte = 0;
            facture.header.operation = 0;
            ChangeFacture(at, former, facture);
        }
    }
    CPResourceSet* comptes = GetComptesSet();
    UserCompte entry;
    comptes->Get(id, &entry, sizeof entry);
    comptes->Remove(id);
    // Goes backwards so that a removal does not shift items still to be seen. A leftover item
    // would give the old file to a later account that received the same id.
    for (std::uint32_t n = mFileSpecCache.GetCount(); n >= 1; --n) {
        QLRUserComptesFileSpec cached;
        mFileSpecCache.GetItem(n, cached);
        if (cached.compteID == static_cast<std::uint16_t>(id))
            mFileSpecCache.RemoveItemAt(n);
    }
    if (entry.alias != 0)
        RemoveFileReference(static_cast<std::int16_t>(entry.alias));
    // The entry is gone by now, so listeners get its id and can no longer look it up by position.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteEntryRemoved, &id);
}

void QLRUserPreferences::SetCompteFileSpec(std::int32_t position, const CPFileSpec& file) {
    std::int16_t id = 0;
    if (!GetCompteIdAt(position, id))
        return;
    UserCompte entry;
    GetComptesSet()->Get(id, &entry, sizeof entry);
    CPFileSpec base;
    GetReferenceBaseSpec(base);
    // An existing reference is changed in place and keeps its number, so the entry need not be
    // written. A new reference must be stored in the entry.
    if (entry.alias != 0) {
        UpdateFileReference(&base, file, static_cast<std::int16_t>(entry.alias));
    } else {
        std::int16_t link = 0;
        if (AddFileReference(&base, file, link)) {
            entry.alias = static_cast<std::uint16_t>(link);
            GetComptesSet()->Set(id, &entry, sizeof entry);
        }
    }
    QLRUserComptesFileSpec cached;
    cached.compteID = static_cast<std::uint16_t>(id);
    cached.fileSpec = file;
    // Replaces the cached file or adds it. Without this, GetCompteFileSpec would go on returning
    // the former place.
    for (std::uint32_t n = 1; n <= mFileSpecCache.GetCount(); ++n) {
        QLRUserComptesFileSpec held;
        mFileSpecCache.GetItem(n, held);
        if (held.compteID == cached.compteID) {
            mFileSpecCache.SetItem(n, cached);
            return;
        }
    }
    mFileSpecCache.AddItem(cached);
}

bool QLRUserPreferences::ChooseCompte(ConstStringPtr title, std::int16_t& id) {
    CPChooseItemListDialog dialog(title);
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        CPFileSpec file;
        CPPString line;
        if (GetCompteFileSpec(position, file, 0))
            line = GetFileSpecName(file, true);
        // An entry without a file still gets a row, with an empty text. Leaving it out would shift
        // the rows after it and make the choice name the wrong account.
        dialog.GetListItem()->AddRowText(line, false);
    }
    std::int16_t chosen = -1;
    if (!dialog.RunDefault(chosen, nullptr))
        return false;
    // Rows count from 0 and positions from 1: the third row gives 2, hence position 3. If chosen
    // were still -1, position 0 would be refused by GetCompteIdAt.
    return GetCompteIdAt(chosen + 1, id);
}

bool QLRUserPreferences::ChooseCompteFile(CPFileSpec& file) {
    const OSType type = kCompteFileType;
    return ChooseFileToOpen(CPPString::FromStringList(kCompteMessages, kChooseCompteFile), nullptr, &type, 1, file);
}

// ---- Module membership ------------------------------------------------------------------------

bool QLRUserPreferences::IsCompteInModule(std::int32_t position, std::int16_t kind) {
    UserCompte entry;
    return GetUserCompteAt(position, entry) && TakesCompte(entry, kind);
}

bool QLRUserPreferences::IsCompteObjInModule(QLRCompte* compte, std::int16_t kind) {
    std::int32_t position = 0;
    return GetCompteIndexOf(compte, position) && IsCompteInModule(position, kind);
}

// True means that the flag really changed. A missing entry, a kind without a flag of its own or an
// unchanged value gives false and sends no message. The message names the kind passed in, not the
// others that share its flag.
bool QLRUserPreferences::SetCompteInModule(std::int32_t position, std::int16_t kind, bool value) {
    UserCompte entry;
    if (!GetUserCompteAt(position, entry))
        return false;
    std::uint8_t* flag = ModuleFlag(entry, kind);
    const std::uint8_t wanted = value ? 1 : 0;
    if (flag == nullptr || *flag == wanted)
        return false;
    *flag = wanted;
    PutUserCompteAt(position, entry);
    BroadcastModuleFlag(position, kind, wanted);
    return true;
}

void QLRUserPreferences::BroadcastModuleFlag(std::int32_t position, std::int16_t kind, std::uint8_t value) {
    // The message narrows position to 16 bits and kind to 8, so both must fit. It lives on the
    // stack and is valid only during the broadcast.
    QLRUserModuleFlagMessage message{static_cast<std::uint16_t>(position), static_cast<std::uint8_t>(kind), value};
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kModuleFlagChanged, &message);
}

// To be called after the new entry has been stored: former is the record as it was, and the stored
// one is read back and compared with it. Nothing happens for an account that is not open.
void QLRUserPreferences::ApplyUserCompte(std::int32_t position, const UserCompte& former) {
    QLRCompte* compte = nullptr;
    UserCompte entry;
    if (!FindOpenCompte(position, compte, false) || compte == nullptr || !GetUserCompteAt(position, entry))
        return;
    // One kind for each flag of the entry.
    constexpr std::int16_t kFlagKinds[] = {3, 4, 5, 6, 7, 8, 9, 11, 12};
    // ModuleFlag takes a record that it may let its caller change, so the const one is copied
    // first.
    UserCompte before = former;
    for (const std::int16_t kind : kFlagKinds) {
        const bool now = *ModuleFlag(entry, kind) != 0;
        if (now != (*ModuleFlag(before, kind) != 0))
            BroadcastModuleFlag(position, kind, now ? 1 : 0);
    }
    // Comes after the flags because the schedule depends on one of them: turning echeancier on or
    // off adds or removes the stored schedule here.
    UpdateCompteEntry(compte, position);
}

bool QLRUserPreferences::SetCompteObjInModule(QLRCompte* compte, std::int16_t kind, bool value) {
    std::int32_t position = 0;
    return GetCompteIndexOf(compte, position) && SetCompteInModule(position, kind, value);
}

std::int32_t QLRUserPreferences::CountModuleComptes(std::int16_t kind) {
    std::int32_t taken = 0;
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position)
        if (IsCompteInModule(position, kind))
            ++taken;
    return taken;
}

// n counts from 1 among the accounts of the module. If positions 2 and 4 belong to it, n = 2 gives
// position 4. When n is out of range the result is false and position keeps its former value.
bool QLRUserPreferences::GetModuleCompteIndex(std::int32_t n, std::int16_t kind, std::int32_t& position) {
    const std::int32_t count = CountComptes();
    std::int32_t taken = 0;
    for (std::int32_t at = 1; at <= count; ++at) {
        if (IsCompteInModule(at, kind) && ++taken == n) {
            position = at;
            return true;
        }
    }
    return false;
}

// True also for a module without accounts. An account whose file cannot be found silently counts
// as not open.
bool QLRUserPreferences::AreModuleComptesOpen(std::int16_t kind) {
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (IsCompteInModule(position, kind) && !FindOpenCompte(position, compte, false))
            return false;
    }
    return true;
}

void QLRUserPreferences::OpenModuleComptes(std::int16_t kind, bool show) {
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        // The test itself is silent, but OpenCompte may ask for a missing file. An account that
        // fails to open does not stop the rest.
        if (IsCompteInModule(position, kind) && !FindOpenCompte(position, compte, false))
            OpenCompte(position, show);
    }
}

// ---- The account's currency ---------------------------------------------------------------------

std::int16_t QLRUserPreferences::GetCompteDeviseIdAt(std::int32_t position) {
    UserCompte entry;
    return GetUserCompteAt(position, entry) ? static_cast<std::int16_t>(entry.devise) : 0;
}

OSType QLRUserPreferences::GetCompteDeviseAt(std::int32_t position) {
    return GetDeviseCode(GetCompteDeviseIdAt(position));
}

// An id of 0 in the entry means that no currency has been recorded yet.
bool QLRUserPreferences::HasCompteDevise(QLRCompte* compte) {
    std::int32_t position = 0;
    return GetCompteIndexOf(compte, position) && GetCompteDeviseIdAt(position) != 0;
}

// Asks the document, not the entry, so it gives the account's own currency even before the entry
// has been brought into line.
OSType QLRUserPreferences::GetCompteDevise(QLRCompte* compte) {
    return compte != nullptr ? compte->GetDevise() : 0;
}

// An unchanged id is not written again.
void QLRUserPreferences::SetCompteDeviseId(QLRCompte* compte, std::int16_t id) {
    std::int32_t position = 0;
    UserCompte entry;
    if (!GetCompteIndexOf(compte, position) || !GetUserCompteAt(position, entry) ||
        entry.devise == static_cast<std::uint16_t>(id))
        return;
    entry.devise = static_cast<std::uint16_t>(id);
    PutUserCompteAt(position, entry);
}

void QLRUserPreferences::SetCompteDevise(QLRCompte* compte, OSType code) {
    std::int32_t position = 0;
    if (!GetCompteIndexOf(compte, position))
        return;
    // An account without a currency code is given id 1. A code that the group does not know yet
    // gets a new record of its own, named after the code, so that the entry has an id to refer to.
    std::int16_t id = 1;
    if (code != 0) {
        id = GetDeviseId(code);
        CPResourceSet* devises = GetDevisesSet();
        if (id == 0 && devises != nullptr) {
            id = devises->GetUniqueID();
            const Devise devise;
            Str255 name;
            GetDeviseCodeText(code, name);
            devises->Add(id, name, &devise, sizeof devise);
        }
    }
    SetCompteDeviseId(compte, id);
}

void QLRUserPreferences::SyncCompteDevise(QLRCompte* compte) {
    if (compte != nullptr)
        SetCompteDevise(compte, compte->GetDevise());
}

// ---- The open accounts and the group -------------------------------------------------------------

void QLRUserPreferences::AttachCompte(QLRCompte* compte) {
    // An account that is not in this group is ignored. The merge comes before the broadcast, so
    // listeners find the account's categories and other lists already in the group.
    std::int32_t position = 0;
    if (!GetCompteIndexOf(compte, position))
        return;
    MergeCompteLists(compte);
    // The accounts closed behind before this one (the transfer file's) have written their files
    // meanwhile: whoever hears of this one finds theirs whole on the disk.
    platform::WaitForEveryClosing();
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteAttached, compte);
    if (std::find(mAttachedComptes.begin(), mAttachedComptes.end(), compte) == mAttachedComptes.end()) {
        // The search above keeps an account announced twice from being listened to twice, which
        // would make each of its messages count double.
        compte->AddListener(this, true);
        mAttachedComptes.push_back(compte);
    }
}

void QLRUserPreferences::DetachCompte(QLRCompte* compte) {
    std::int32_t position = 0;
    if (!GetCompteIndexOf(compte, position))
        return;
    // The last chance to read the account, so it comes before anything is released;
    // UpdateCompteEntry does nothing once the account is no longer open.
    UpdateCompteEntry(compte, position);
    compte->RemoveListener(this);
    std::erase(mAttachedComptes, compte);
    // An update still owed is dropped, as it was done just above. Left in the list, it would have
    // the commit use an account that has closed.
    std::erase(mOwedCompteEntries, compte);
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteDetached, compte);
}

namespace {

// Compares the items by their bytes and in order, so the same alerts in another order count as a
// change.
bool SameScheduleItems(const ScheduleSet::Items& a, const ScheduleSet::Items& b) {
    if (a.GetCount() != b.GetCount())
        return false;
    for (std::uint32_t i = 1; i <= a.GetCount(); ++i) {
        QLRUserEcheancierItem x;
        QLRUserEcheancierItem y;
        a.GetItem(i, x);
        b.GetItem(i, y);
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

}  // namespace

// Copies into the entry what the group shows while the account is closed. The stored entry is read
// first and written back whole, so what the account does not supply, such as the module flags and
// the file reference, is preserved.
void QLRUserPreferences::UpdateCompteEntry(QLRCompte* compte, std::int32_t position) {
    if (compte == nullptr || !compte->IsOpen())
        return;
    try {
        std::int16_t id = 0;
        UserCompte entry;
        if (!GetCompteIdAt(position, id) || !GetUserCompteAt(position, entry))
            return;
        compte->GetReport(entry.reports);
        compte->GetTotal(entry.sums);
        compte->GetTitresSoldes(entry.plusValues);
        entry.historique = compte->GetHistoriqueDate();
        QLRCompteInternetPrefs internet;
        compte->GetInternetStatementPrefs(internet);
        entry.soldeInternet = internet.solde;
        entry.devise = static_cast<std::uint16_t>(GetDeviseId(compte->GetDevise()));
        Str255 password = {0};
        // An empty password counts as none. The length byte is then set to 0 along with the flag,
        // so the field reads as an empty string.
        if (compte->GetPassword(password) && password[0] != 0) {
            entry.hasPassword = 1;
            ScrambleString(password, 1, entry.password);
        } else {
            entry.hasPassword = 0;
            entry.password[0] = 0;
        }
        entry.crypt = 1;
        entry.type = compte->GetType();

        QLRUserAddress owner;
        compte->GetAddress(owner);
        CPPString ownerName = CPPString::FromPString(owner.firstName);
        // The space is added only with a last name. A first name of 20 characters and a last name
        // of 15 make 36, which CopyCut shortens to 32.
        if (owner.lastName[0] != 0) {
            ownerName.Append(CPPString::FromCString(" "));
            ownerName.Append(owner.lastName);
        }
        CopyCut(ownerName, kOwnerNameLength, entry.ownerName);
        QLRCompteBanqueInfos bank;
        compte->GetBanqueInfos(bank);
        CopyCut(bank.banque, kBankNameLength, entry.bankName);

        // The account's alerts are its schedule.
        if (auto* schedules = dynamic_cast<ScheduleSet*>(GetComptesEventsSet())) {
            // The schedule is stored under the same id as the entry, and exists only while the
            // account's echeancier flag is set.
            if (entry.echeancier != 0) {
                QLRUserEcheancierHeader header;
                header.version = kScheduleVersion;
                header.date = GetCurrentCPDate();
                Str255 name;
                GetComptesSet()->GetName(id, name);
                ScheduleSet::Items items;
                compte->FillEcheancierAlerts(0, items);
                // A schedule whose alerts are the same keeps its record and its date.
                QLRUserEcheancierHeader stored;
                ScheduleSet::Items storedItems;
                // A record that cannot be read, has another version or holds other alerts is
                // replaced. The date is left out of the comparison: it is today's, so it would
                // force a write on each new day.
                if (!schedules->Exists(id))
                    schedules->Add(id, name, header, items);
                else if (!schedules->SafeGet(id, stored, storedItems) || stored.version != header.version ||
                         !SameScheduleItems(items, storedItems))
                    schedules->Set(id, header, items);
            } else if (schedules->Exists(id)) {
                // The flag is off, so a schedule left from earlier would still show the account's
                // alerts.
                schedules->Remove(id);
            }
        }
        entry.encours = compte->GetEncours();
        entry.lockDate = compte->GetDateVerrouillage();
        // The one write of the entry, after all the reads: if one of them throws, no half-filled
        // record is stored.
        PutUserCompteAt(position, entry);
    } catch (...) {
        // The entry keeps what it had: a closing account must still close.
    }
}

void QLRUserPreferences::OweCompteEntry(QLRCompte* compte) {
    // Once in the list, the step's commit owes it already: thousands of operations ask once.
    if (mClosed != 0 ||
        std::find(mOwedCompteEntries.begin(), mOwedCompteEntries.end(), compte) != mOwedCompteEntries.end())
        return;
    // The account is listed only if the step accepted the call, so being in the list means that an
    // update is pending. Listing it after a refusal would block later requests through the test
    // above.
    if (platform::BeforeStepCommits(this, [this] { UpdateOwedCompteEntries(); }))
        mOwedCompteEntries.push_back(compte);
}

void QLRUserPreferences::UpdateOwedCompteEntries() {
    // The list is emptied before the work starts. An account that becomes owed during an update
    // goes into the new list and does not disturb this loop.
    const std::vector<QLRCompte*> owed = std::exchange(mOwedCompteEntries, {});
    for (QLRCompte* compte : owed) {
        std::int32_t position = 0;
        // Both conditions are tested again because the group may have closed, or the entry may
        // have gone, between the request and the commit.
        if (mClosed == 0 && GetCompteIndexOf(compte, position))
            UpdateCompteEntry(compte, position);
    }
}

// Brings the entries of accounts that are not open up to date from their files, without opening
// them. The fields not taken below, such as the owner, the bank and the schedule, stay as last
// written.
void QLRUserPreferences::RefreshCompteEntries() {
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        // Inside the loop, so that one unreadable account does not keep the following ones from
        // being refreshed.
        try {
            QLRCompte* open = nullptr;
            CPFileSpec file;
            QLR3CompteInfos infos;
            UserCompte entry;
            // Open accounts are passed over, as their entries follow the live document. The file
            // is looked for without asking, and the entry is loaded last, once there is something
            // to put into it.
            if (FindOpenCompte(position, open, false) || !GetCompteFileSpec(position, file, 0) ||
                !ReadCompteFileInfos(file, infos) || !GetUserCompteAt(position, entry))
                continue;
            // What UpdateCompteEntry takes of these from the open account, its block gives; the
            // same bytes again are no change.
            bool changed = false;
            // Reads sizeof field bytes from the value, so both must have the same type; this is
            // why the currency id is cast before it is passed.
            const auto take = [&changed](auto& field, const auto& value) {
                changed = changed || std::memcmp(&field, &value, sizeof field) != 0;
                field = value;
            };
            take(entry.reports, infos.report);
            take(entry.sums, infos.total);
            take(entry.historique, infos.historiqueDate);
            take(entry.devise, static_cast<std::uint16_t>(GetDeviseId(QLRCompte::DeviseOfInfos(infos, this))));
            take(entry.type, QLRCompte::TypeOfInfos(infos));
            take(entry.lockDate, infos.lockDate);
            if (changed)
                PutUserCompteAt(position, entry);
        } catch (...) {
            // The entry keeps what it showed: the group opens all the same.
        }
    }
}

namespace {

// Copies into the group the records whose names it does not have yet. The name decides: a record
// already there under that name stays as it is, even if the account's differs, so merging again
// adds nothing twice.
template <typename Record>
void MergeList(QLRUserPreferences& group, void (QLRUserPreferences::*adapt)(OSType, void*, std::uint32_t),
               CPResourceSet* from, CPResourceSet* into) {
    if (from == nullptr)
        return;
    const std::int32_t count = from->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = from->GetIDAt(position, false);
        Str255 name;
        from->GetName(id, name);
        // Without a group set nothing is copied, but the loop and the removal of the unnamed
        // records still run.
        if (name[0] == 0 || into == nullptr || into->ExistsNamed(name))
            continue;
        // The adaptation works on this copy, so the account's own record is not altered. The copy
        // gets a new id, because the account's id may already belong to another record in the
        // group.
        Record record;
        from->Get(id, &record, sizeof record);
        (group.*adapt)(into->GetResourceType(), &record, sizeof record);
        into->Add(into->GetUniqueID(), name, &record, sizeof record);
    }
    // The account's unnamed records go.
    QLRUserPreferences::RemoveUnnamedRecords(from);
}

}  // namespace

// Leaves the record as it is: merged records enter the group with the bytes that the account had.
void QLRUserPreferences::AdaptCompteRecord(OSType, void*, std::uint32_t) {}

// Runs when an account is attached and again whenever it reports an addition to one of these
// lists. Repeating it is harmless, since names already present are skipped.
void QLRUserPreferences::MergeCompteLists(QLRCompte* compte) {
    if (compte == nullptr)
        return;
    SyncCompteDevise(compte);
    const auto adapt = &QLRUserPreferences::AdaptCompteRecord;
    MergeList<Categorie>(*this, adapt, compte->GetCategoriesSet(), GetCategoriesSet());
    MergeList<Affectation>(*this, adapt, compte->GetAffectationsSet(), GetAffectationsSet());
    MergeList<Mode>(*this, adapt, compte->GetModesSet(), GetModesSet());
    MergeList<TauxTVA>(*this, adapt, compte->GetTauxTVASet(), GetTauxTVASet());
    MergeList<UserTiers>(*this, adapt, compte->GetTiersSet(), GetTiersSet());
    MergeList<UserAffaire>(*this, adapt, compte->GetAffairesSet(), GetAffairesSet());
}

void QLRUserPreferences::MergeAllCompteLists() {
    // Filled from the open accounts alone; the lists of a closed account are merged when it is
    // next opened.
    CPObjectArray_T<QLRCompte> comptes{5};
    GetOpenComptes(comptes);
    for (std::uint32_t n = 1; n <= comptes.GetCount(); ++n)
        MergeCompteLists(comptes.GetObjectAt(n));
}

void QLRUserPreferences::RemoveUnnamedRecords(CPResourceSet* set) {
    if (set == nullptr)
        return;
    // The ids are gathered first and removed afterwards. Removing during the walk would shift the
    // positions: with 2 gone, the record at 3 would become 2 and be missed.
    std::vector<std::int16_t> unnamed;
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = set->GetIDAt(position, false);
        Str255 name;
        set->GetName(id, name);
        if (name[0] == 0)
            unnamed.push_back(id);
    }
    for (const std::int16_t id : unnamed)
        set->Remove(id);
}

// Hears two senders. The container's messages carry the account as their parameter; an account's
// own messages are matched to it through the broadcaster.
void QLRUserPreferences::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                         void* parameter) {
    if (kind == qlr_cont_message::kKind) {
        if (parameter == nullptr)
            return;
        auto* compte = static_cast<QLRCompte*>(parameter);
        if (number == qlr_cont_message::kCompteOpened)
            AttachCompte(compte);
        else if (number == qlr_cont_message::kCompteClosed)
            DetachCompte(compte);
        return;
    }
    if (kind != qlr_compte_message::kKind)
        return;
    const auto attached = std::find_if(mAttachedComptes.begin(), mAttachedComptes.end(), [&](QLRCompte* compte) {
        // Both sides are compared as CPBroadcaster pointers, because the broadcaster part of an
        // account need not start at the address of the account itself.
        return static_cast<CPBroadcaster*>(compte) == &broadcaster;
    });
    // Messages from an account that is not attached are dropped, so its entry and lists are left
    // alone.
    if (attached == mAttachedComptes.end())
        return;
    QLRCompte* compte = *attached;
    // What the entry keeps of the account: its figures, settings and schedule.
    if (IsCompteLineChange(number, parameter)) {
        // Deferred to the end of the step: an import of a thousand lines sends many messages but
        // needs the entry computed once.
        OweCompteEntry(compte);
        return;
    }
    switch (number) {
    case qlr_compte_message::kDeviseSet:
    case qlr_compte_message::kReportsChanged:
    case qlr_compte_message::kTitresSoldes:
    case qlr_compte_message::kEcheancierPrefsSet:
    case qlr_compte_message::kDateVerrouillageSet:
        OweCompteEntry(compte);
        break;
    case qlr_compte_message::kCategorieAdded:
    case qlr_compte_message::kAffectationAdded:
    case qlr_compte_message::kModeAdded:
    case qlr_compte_message::kTauxTVAAdded:
    case qlr_compte_message::kTiersAdded:
    case qlr_compte_message::kAffaireAdded:
        // Merged at once, not at the commit, so the new name is available in the group straight
        // away.
        MergeCompteLists(compte);
        break;
    case qlr_compte_message::kBanqueInfosSet:
    case qlr_compte_message::kAddressSet:
    case qlr_compte_message::kTypeSet:
    case qlr_compte_message::kTitresSet: {
        std::int32_t position = 0;
        // These settings update the entry immediately, without waiting for the step to commit.
        if (GetCompteIndexOf(compte, position))
            UpdateCompteEntry(compte, position);
        break;
    }
    default:
        break;
    }
}
