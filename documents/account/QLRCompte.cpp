/*
 * Carries the shared behaviour of an account: its settings, balances, operation bookkeeping, lock
 * date, modules, notes and attached files. Settings kept in the record returned by Infos() are
 * changed in place and saved with WriteInfos, while others live in members, and changes are mostly
 * announced to listeners through Notify. Opening attaches the totals helper, registers with the
 * container and then takes over the group's lists, which a new account completes with default
 * payment modes and tax rates. Adding, changing or deleting an operation adjusts the running
 * totals first and broadcasts afterwards, so a listener that reads the balances finds them up to
 * date. Walks and searches rest on FirstOperation and NextOperation with an unsigned store
 * position.
 */
#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/RecordText.h"

#include <cstring>
#include <utility>

namespace {

// The account's template functions and variables.
constexpr std::int16_t kCompteFunctionsList = 368;
constexpr std::int16_t kFirstFunction = 2;
constexpr std::int16_t kLastFunction = 5;
constexpr std::int16_t kCompteVariablesList = 369;
constexpr std::int16_t kFirstVariable = 1;
constexpr std::int16_t kLastVariable = 3;

// "Sélectionnez un contact...", "Contact ^1 : " and the digits 1 to 3.
constexpr std::int16_t kContactTitleList = 353;
constexpr std::int16_t kContactTitle = 60;
constexpr std::int16_t kContactLineList = 375;
constexpr std::int16_t kContactLine = 74;
constexpr std::int16_t kDigitsList = 430;
constexpr std::int16_t kFirstDigit = 42;
constexpr int kContactCount = 3;

// Blanks go before these characters of the IBAN text, each while the text is long enough.
constexpr int kIbanGroup = 4;
// Seven blanks divide a text of up to 32 characters completely into groups of four; what lies
// beyond stays undivided.
constexpr int kIbanBlanks = 7;

// The default payment modes of each type of account (string list 422) in the data folder of kind 5.
constexpr std::int16_t kDefaultListNames = 422;
constexpr std::int16_t kModesKind = 5;
constexpr std::uint8_t kChequeType = 1;
constexpr std::uint8_t kChequeModeType = 1;
// The hex escape ends before the q, which is not a hex digit; a letter from a to f in that place
// would be swallowed by it.
constexpr char kChequierName[] = "Ch\x8Equier";

// The fixed records read and written on demand, named after string list 430.
constexpr std::int16_t kRecordNames = 430;
// These four ids must stay consecutive from 902 on, because PutOnDemand works out each record's
// name from its distance to 902.
constexpr std::int16_t kExportComptableID = 902;
constexpr std::int16_t kImportComptableID = 903;
constexpr std::int16_t kInternetID = 904;
constexpr std::int16_t kPalmID = 905;
// The account's name goes into the bank account field from its 17th byte on.
constexpr std::size_t kCompteNameOffset = 16;

constexpr std::uint8_t kDefaultType = 1;
constexpr std::uint8_t kRegimeTvaAssujetti = 1;

// Below this an amount counts as none.
constexpr double kAmountLimit = 0.0001;

// An operation counts in the totals while it has an id and no deleted mark; OperationChanged and
// OperationDeleted use this to avoid subtracting what was never added.
bool IsLive(const Operation& operation) {
    return operation.header.deleted == 0 && operation.header.dataID != 0;
}

double Abs(double amount) {
    return amount < 0 ? -amount : amount;
}

}  // namespace

// The totals helper receives a reference to an account still under construction; it is attached
// later, in Open.
QLRCompte::QLRCompte(QLRUserPreferences* groupe)
    : CPFunctionsProvider(groupe, kCompteFunctionsList, kFirstFunction, kLastFunction),
      CPVariablesProvider(groupe, kCompteVariablesList, kFirstVariable, kLastVariable),
      mGroupe(groupe),
      mTotaux(new QLRCompteTotaux(*this)) {}

// Modules go before mTotaux, so that one that asks for the securities balances while being deleted
// still finds the helper that GetTitresSoldes dereferences.
QLRCompte::~QLRCompte() {
    DeleteModules();
    delete mTotaux;
}

// ---- Lifecycle ------------------------------------------------------------------------------

void QLRCompte::Open(bool isNew, bool noGroupLink, bool) {
    // The totals are attached before the container and the group hear of the account, since
    // SetTresorStartBalances and GetTitresPlusValue go through the same helper once messages start
    // to flow.
    mTotaux->Attach();
    if (QLRContainerServices* container = GetContainer())
        container->RegisterCompte(this);
    // Without the group link the account keeps its own lists and address: no merge, no default
    // modes and no default tax rates.
    if (!noGroupLink)
        AttachToGroup(isNew);
}

namespace {

// The records of the group's list whose names the account's list lacks join it.
void MergeNewRecords(CPResourceSet* group, CPResourceSet* compte) {
    if (group != nullptr && compte != nullptr)
        group->MergeInto(*compte, false, false);
}

// Picks the entry of string list 422 that names the default modes file. Types without an entry of
// their own, 4 among them, fall back to the general one.
std::int16_t DefaultModesEntry(std::uint8_t type) {
    switch (type) {
    case 1:
        return 7;  // "Modes chèque"
    case 2:
        return 8;  // "Modes épargne"
    case 3:
        return 9;  // "Modes titres"
    case 5:
        return 10;  // "Modes caisse"
    default:
        return 5;  // "Modes par défaut"
    }
}

// The rate of that kind with the highest percentage (France's normal one), the first of them in
// the list's order; 0 when the list holds none of that kind.
std::uint16_t HighestRateOfKind(CPResourceSet& rates, std::uint8_t kind) {
    // 0 stands for "nothing found yet" and is also the result when no rate fits, so a real rate
    // must not have the id 0.
    std::int16_t found = 0;
    double highest = 0.0;
    for (std::int32_t position = 1; position <= rates.CountResources(); ++position) {
        const std::int16_t id = rates.GetIDAt(position, true);
        TauxTVA rate;
        if (!rates.SafeGet(id, &rate, sizeof rate) || rate.GetKindCode() != kind)
            continue;
        // The test on found lets a first rate of 0 % be taken, which the comparison with the
        // starting 0.0 alone would refuse. The strict comparison keeps the earlier of two equal
        // rates: with 5.5, 20 and 20 the second record wins.
        if (found == 0 || rate.taux > highest) {
            found = id;
            highest = rate.taux;
        }
    }
    return static_cast<std::uint16_t>(found);
}

}  // namespace

// Brings the account in line with its group: merges the lists, gives a new account its default
// modes and tax rates, and copies the group's address. The order matters, as later steps read the
// sets that earlier ones filled.
void QLRCompte::AttachToGroup(bool isNew) {
    if (mGroupe == nullptr)
        return;
    std::int32_t index = 0;
    // An existing account that the group does not list takes nothing from it. A new one skips this
    // test, so it need not be listed yet; the index itself is not used further.
    if (!isNew && !mGroupe->GetCompteIndexOf(this, index))
        return;
    {
        // Thousands of the group's records join in one update of the account's file, not one each.
        CPResourceStorage* storage = GetStorage();
        CPHeldUpdates held(storage);
        // While this flag is set, NotifyListItemAdded keeps silent about named records. The former
        // value is kept and put back, rather than false, so that a nested call does not switch the
        // messages on again too early.
        const bool wasTaking = std::exchange(mTakingGroupRecords, true);
        try {
            MergeNewRecords(mGroupe->GetTauxTVASet(), GetTauxTVASet());
            MergeNewRecords(mGroupe->GetCategoriesSet(), GetCategoriesSet());
            MergeNewRecords(mGroupe->GetTiersSet(), GetTiersSet());
        } catch (...) {
            // The flag must be restored on the way out of a failure too, or later additions to the
            // lists would go unannounced.
            mTakingGroupRecords = wasTaking;
            throw;
        }
        mTakingGroupRecords = wasTaking;
        // Reached only when all three merges succeeded; after an exception the held updates end
        // with the destructor of the block's object instead.
        held.Release();
    }

    CPResourceSet* modes = GetModesSet();
    CPResourceSet* chequiers = GetChequiersSet();
    // Default modes are imported for a new account only; an existing one keeps the modes it has,
    // so a mode the user removed does not come back at the next opening.
    if (isNew && modes != nullptr) {
        const std::uint8_t type = GetType();
        QLRModeDataStructure descriptor(modes, chequiers);
        ImportDefaultList(kModesKind, CPPString::FromStringList(kDefaultListNames, DefaultModesEntry(type)), *modes,
                          descriptor);
        // A cheque account also gets a first chequebook, stored before the mode that refers to it
        // so that the mode's id points at an existing record.
        if (type == kChequeType && chequiers != nullptr) {
            const std::int16_t book = chequiers->GetUniqueID();
            const Chequier chequier;
            CPPString name = CPPString::FromCString(kChequierName);
            chequiers->Add(book, name.GetPtr(), &chequier, sizeof chequier);
            // Only the first cheque mode in list order is tied to the new book and told not to ask
            // for one; the loop stops there and leaves further cheque modes as imported.
            for (std::int32_t position = 1; position <= modes->CountResources(); ++position) {
                const std::int16_t id = modes->GetIDAt(position, true);
                Mode mode;
                modes->Get(id, &mode, sizeof mode);
                if (mode.type != kChequeModeType)
                    continue;
                mode.chequierID = static_cast<std::uint16_t>(book);
                mode.askForChequier = 0;
                modes->Set(id, &mode, sizeof mode);
                break;
            }
        }
    }
    // Sorting waits until the merges and the import are done, so each index is sorted once over
    // its final content.
    for (CPResourceSet* set : {GetTauxTVASet(), GetCategoriesSet(), GetTiersSet(), modes})
        if (set != nullptr)
            set->SortIndex();
    // Must follow the merge, which supplies the rates to choose from, and the sort, because equal
    // rates are settled by their position in the list.
    if (isNew)
        TakeDefaultTauxTVA();

    // The group's address replaces the account's at each attachment, not only for a new account.
    QLRUserAddress address;
    mGroupe->GetUserAddress(address);
    SetAddress(address);
}

// The flag makes a second call do nothing. The container is told last, and no member is used after
// that call.
void QLRCompte::Close() {
    if (mIsClosed != 0)
        return;
    DeleteAll();
    mIsClosed = 1;
    if (QLRContainerServices* container = GetContainer())
        container->CloseCompteNotify(this);
}

void QLRCompte::Show() {
    if (QLRContainerServices* container = GetContainer())
        container->ShowCompteInWindows(this);
}

// ---- File references and default lists ------------------------------------------------------

bool QLRCompte::AddFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t& id) {
    // The leading :: selects the free function; without it the name would find this method itself.
    // The methods below do the same, each adding the account's alias storage and reference mode.
    return ::AddFileReference(base, file, GetAliasStorage(), id, GetFileReferenceMode());
}

bool QLRCompte::StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id) {
    return ::StoreFileReference(base, file, GetAliasStorage(), id, GetFileReferenceMode());
}

bool QLRCompte::FileReferenceExists(std::int16_t id) {
    return ::FileReferenceExists(GetAliasStorage(), id, GetFileReferenceMode());
}

bool QLRCompte::UpdateFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id) {
    return ::UpdateFileReference(GetAliasStorage(), id, base, file, GetFileReferenceMode());
}

bool QLRCompte::RemoveFileReference(std::int16_t id) {
    return ::RemoveFileReference(GetAliasStorage(), id, GetFileReferenceMode());
}

bool QLRCompte::ResolveFileReference(std::int16_t id, bool ask, ConstStringPtr prompt, const OSType* types,
                                     std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                                     CPReferenceReach reach) {
    return ::ResolveFileReference(GetAliasStorage(), id, ask, prompt, types, typeCount, base, file,
                                  GetFileReferenceMode(), reach);
}

bool QLRCompte::ImportDefaultList(std::int16_t kind, ConstStringPtr name, CPResourceSet& set,
                                  CPDataStructure& descriptor) {
    return ImportDefaultListFile(GetContainer(), kind, name, set, descriptor);
}

// ---- Settings -------------------------------------------------------------------------------

std::uint8_t QLRCompte::TypeOfInfos(const QLR3CompteInfos& infos) {
    // A stored type of 0 means that none was chosen and reads as type 1. Being given the record,
    // this also serves infos that do not belong to an open account.
    return infos.typeOfCompte != 0 ? infos.typeOfCompte : kDefaultType;
}

// A stored 0 stands for "the group's main currency" and is resolved at each call, so such an
// account follows the group when that currency changes. Without a group the result stays 0.
OSType QLRCompte::DeviseOfInfos(const QLR3CompteInfos& infos, QLRUserPreferences* group) {
    if (infos.devise != 0 || group == nullptr)
        return infos.devise;
    return group->GetMainDevise();
}

std::uint8_t QLRCompte::GetType() {
    return TypeOfInfos(Infos());
}

void QLRCompte::SetType(std::uint8_t type) {
    Infos().typeOfCompte = type;
    WriteInfos();
    // The message points at the local parameter, so its address is valid only while this call
    // runs; the same holds for the other setters that pass a local or an argument.
    Notify(qlr_compte_message::kTypeSet, &type);
}

OSType QLRCompte::GetDevise() {
    return DeviseOfInfos(Infos(), mGroupe);
}

void QLRCompte::SetDevise(OSType code) {
    Infos().devise = code;
    WriteInfos();
    // The group learns of the new currency before the broadcast, so a listener that asks the group
    // in response does not meet the old one.
    if (mGroupe != nullptr)
        mGroupe->SetCompteDevise(this, code);
    Notify(qlr_compte_message::kDeviseSet, &mDefaultValues);
}

// The ecu counts as the euro, so ToEuro and FromEuro hand amounts in either back unchanged, one
// for one.
bool QLRCompte::IsEuroCompte() {
    const OSType devise = GetDevise();
    return devise == qlr_devise::kEuro || devise == qlr_devise::kEcu;
}

void QLRCompte::GetAddress(QLRUserAddress& address) {
    address = mUserAddress;
}

// The address is kept in a member outside the record of Infos(), so no WriteInfos follows; the
// broadcast is what tells others that it changed.
void QLRCompte::SetAddress(const QLRUserAddress& address) {
    mUserAddress = address;
    Notify(qlr_compte_message::kAddressSet, &mDefaultValues);
}

void QLRCompte::GetBanqueInfos(QLRCompteBanqueInfos& infos) {
    infos = mBanqueInfos;
}

void QLRCompte::SetBanqueInfos(const QLRCompteBanqueInfos& infos) {
    mBanqueInfos = infos;
    Notify(qlr_compte_message::kBanqueInfosSet, &mBanqueInfos);
}

// Offers the three bank contacts, one per row, and remembers the choice in mContactChoisi counted
// from 1: the dialog's row 0 becomes contact 1. A cancelled dialog leaves the former choice in
// place and returns false.
bool QLRCompte::ChooseContact() {
    CPChooseItemListDialog dialog(CPPString::FromStringList(kContactTitleList, kContactTitle));
    for (int n = 1; n <= kContactCount; ++n) {
        CPPString line = CPPString::FromStringList(kContactLineList, kContactLine);
        // The digit is itself an entry of string list 430: contact 1 takes entry 42 and contact 3
        // takes entry 44.
        ReplaceParam(line, 1, CPPString::FromStringList(kDigitsList, static_cast<std::int16_t>(kFirstDigit + n - 1)));
        line.Append(RecordText(mBanqueInfos.contacts[n - 1].Name));
        dialog.GetListItem()->AddRowText(line, false);
    }
    std::int16_t chosen = -1;
    if (!dialog.RunDefault(chosen, nullptr))
        return false;
    mContactChoisi = static_cast<std::int16_t>(chosen + 1);
    return true;
}

void QLRCompte::GetRemiseInfos(RemiseInfos& infos) {
    infos = mListPrefs.remiseInfos;
}

// These infos are a part of mListPrefs, so SetListPrefs replaces them as well, but announces
// kListPrefsSet and not this message.
void QLRCompte::SetRemiseInfos(const RemiseInfos& infos) {
    mListPrefs.remiseInfos = infos;
    // The broadcast takes a plain void pointer, hence the cast; a listener must not write through
    // it, as the caller passed the record as const.
    Notify(qlr_compte_message::kRemiseInfosSet, const_cast<RemiseInfos*>(&infos));
}

// The answer comes from the tax regime in the group's preferences, so it is false without a group.
// The flag that SetTVA stores in the account is not consulted.
bool QLRCompte::HasTVA() {
    if (mGroupe == nullptr)
        return false;
    QLRUserAuteurActivitePrefs prefs;
    mGroupe->GetAuteurActivitePrefs(prefs);
    return prefs.regimeTva == kRegimeTvaAssujetti;
}

void QLRCompte::SetTVA(bool flag) {
    Infos().compteTVA = flag ? 1 : 0;
    WriteInfos();
}

bool QLRCompte::HasNoPiece() {
    return Infos().compteNoPiece != 0;
}

void QLRCompte::SetNoPiece(bool flag) {
    Infos().compteNoPiece = flag ? 1 : 0;
    WriteInfos();
}

bool QLRCompte::HasTitres() {
    return Infos().compteTitres != 0;
}

// With notify false the flag is stored silently, for a caller that does not want listeners to
// react.
void QLRCompte::SetTitres(bool flag, bool notify) {
    std::uint8_t value = flag ? 1 : 0;
    Infos().compteTitres = value;
    WriteInfos();
    if (notify)
        Notify(qlr_compte_message::kTitresSet, &value);
}

// Stops at the first operation that is not a securities one; an account without operations gives
// false.
bool QLRCompte::HasNonTitreOperation() {
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = FirstOperation(operation, position); found; found = NextOperation(operation, position)) {
        if (operation.isATitre == 0)
            return true;
    }
    return false;
}

void QLRCompte::TakeDefaultTauxTVA() {
    CPResourceSet* rates = GetTauxTVASet();
    if (rates == nullptr || !HasTVA())
        return;
    // A new account of a VAT-registered group enters purchases of goods for its debits, sales of
    // goods at the normal rate for its credits.
    const std::uint16_t purchase = HighestRateOfKind(*rates, tva_kind::kPurchases);
    const std::uint16_t sale = HighestRateOfKind(*rates, tva_kind::kSalesNormal);
    // One missing kind is accepted and stored as 0: with sale rate 12 and no purchase rate, tvaDep
    // becomes 0 and tvaRec 12. Only when both are missing do the defaults stay as they were.
    if (purchase == 0 && sale == 0)
        return;
    // The current defaults are read first, so that fields other than the two rates survive the
    // write.
    QLRCompteDefaultValues values;
    GetDefaultValues(values);
    values.tvaDep = purchase;
    values.tvaRec = sale;
    SetDefaultValues(values);
}

void QLRCompte::GetDefaultValues(QLRCompteDefaultValues& values) {
    values = mDefaultValues;
}

void QLRCompte::SetDefaultValues(const QLRCompteDefaultValues& values) {
    mDefaultValues = values;
    Notify(qlr_compte_message::kDefaultValuesSet, &mDefaultValues);
}

bool QLRCompte::GetGenererAuto() {
    return Infos().autoGenerate != 0;
}

void QLRCompte::SetGenererAuto(bool flag) {
    Infos().autoGenerate = flag ? 1 : 0;
    WriteInfos();
}

CPDate QLRCompte::GetHistoriqueDate() {
    return Infos().historiqueDate;
}

CPDate QLRCompte::GetDateVerrouillage() {
    return Infos().lockDate;
}

void QLRCompte::SetDateVerrouillage(CPDate date) {
    Infos().lockDate = date;
    WriteInfos();
    Notify(qlr_compte_message::kDateVerrouillageSet, &date);
}

// Replaces the whole block, including the remittance infos that SetRemiseInfos changes separately;
// a caller who wants to alter one field must start from the current values.
void QLRCompte::SetListPrefs(const QLRCompteListPrefs& prefs) {
    mListPrefs = prefs;
    Notify(qlr_compte_message::kListPrefsSet, &mListPrefs);
}

// ---- Fixed records on demand ----------------------------------------------------------------

namespace {

// Reads a fixed record if there is one. False covers both a missing preferences set and a record
// that cannot be read.
template <typename Record>
bool GetOnDemand(CPResourceSet* prefs, std::int16_t id, Record& record) {
    return prefs != nullptr && prefs->SafeGet(id, &record, sizeof record);
}

template <typename Record>
bool PutOnDemand(CPResourceSet* prefs, std::int16_t id, const Record& record) {
    if (prefs == nullptr)
        return false;
    // The name's entry follows from the id: 902 takes entry 32, 903 entry 33, 904 entry 34 and 905
    // entry 35.
    const CPPString name = CPPString::FromStringList(kRecordNames, static_cast<std::int16_t>(32 + id - 902));
    return prefs->Put(id, name.GetPtr(), &record, sizeof record);
}

}  // namespace

// The result tells only whether a stored record was found. The account's present name is filled in
// either way, so a renamed account does not show the name saved with the record.
bool QLRCompte::GetExportComptableInfos(QLRExportComptableInfos& infos) {
    const bool found = GetOnDemand(GetPreferencesSet(), kExportComptableID, infos);
    Str255 name;
    // The cast selects the GetName of the QLRCompteServices base.
    static_cast<QLRCompteServices&>(*this).GetName(name);
    auto* field = reinterpret_cast<unsigned char*>(&infos.compteBanque);
    std::memcpy(field + kCompteNameOffset, name, static_cast<std::size_t>(name[0]) + 1);
    return found;
}

bool QLRCompte::SetExportComptableInfos(const QLRExportComptableInfos& infos) {
    return PutOnDemand(GetPreferencesSet(), kExportComptableID, infos);
}

bool QLRCompte::GetImportComptableInfos(QLRImportComptableInfos& infos) {
    return GetOnDemand(GetPreferencesSet(), kImportComptableID, infos);
}

bool QLRCompte::SetImportComptableInfos(const QLRImportComptableInfos& infos) {
    return PutOnDemand(GetPreferencesSet(), kImportComptableID, infos);
}

bool QLRCompte::GetInternetPrefs(QLRComptePointagePrefs& prefs) {
    return GetOnDemand(GetPreferencesSet(), kInternetID, prefs);
}

bool QLRCompte::SetInternetPrefs(const QLRComptePointagePrefs& prefs) {
    return PutOnDemand(GetPreferencesSet(), kInternetID, prefs);
}

bool QLRCompte::GetPalmPrefs(QLRComptePalmPrefs& prefs) {
    return GetOnDemand(GetPreferencesSet(), kPalmID, prefs);
}

bool QLRCompte::SetPalmPrefs(const QLRComptePalmPrefs& prefs) {
    return PutOnDemand(GetPreferencesSet(), kPalmID, prefs);
}

// ---- Amounts --------------------------------------------------------------------------------

void QLRCompte::GetReport(MontantSet& report) {
    report = Infos().report;
}

// The former amounts are copied by value before the assignment, because Infos() gives access to
// the record itself and a reference would show the new amounts.
void QLRCompte::SetReport(const MontantSet& report) {
    const MontantSet former = Infos().report;
    Infos().report = report;
    WriteInfos();
    ReportsChanged(former, report);
}

// The totals helper takes the new starting balances before listeners are told, so that what they
// read back from the account already rests on them.
void QLRCompte::ReportsChanged(const MontantSet& former, const MontantSet& current) {
    mTotaux->SetTresorStartBalances(current);
    QLRReportsMessage message{former, &current};
    Notify(qlr_compte_message::kReportsChanged, &message);
}

void QLRCompte::GetTotal(MontantSet& total) {
    total = Infos().total;
}

// Saves without a broadcast: the operation methods that call it send their own message once all
// the figures are adjusted.
void QLRCompte::SetTotal(const MontantSet& total) {
    Infos().total = total;
    WriteInfos();
}

void QLRCompte::GetTitresSoldes(MontantSet& soldes) {
    mTotaux->GetTitresPlusValue(soldes);
}

void QLRCompte::BroadcastTitresSoldes(double value) {
    QLRTitresSoldesMessage message;
    GetTitresSoldes(message.soldes);
    message.value = value;
    Notify(qlr_compte_message::kTitresSoldes, &message);
}

// Each status is summed on its own: opening amount, plus operations, plus what the securities
// contribute. GetReportPlusTotal gives the same sum without the securities.
void QLRCompte::GetSoldes(MontantSet& soldes) {
    MontantSet report;
    MontantSet total;
    MontantSet titres;
    GetReport(report);
    GetTotal(total);
    GetTitresSoldes(titres);
    soldes.Set(report.prevu + total.prevu + titres.prevu, report.engage + total.engage + titres.engage,
               report.pointe + total.pointe + titres.pointe);
}

void QLRCompte::GetReportPlusTotal(MontantSet& soldes) {
    MontantSet report;
    MontantSet total;
    GetReport(report);
    GetTotal(total);
    soldes.Set(report.prevu + total.prevu, report.engage + total.engage, report.pointe + total.pointe);
}

// Turns the separate amounts into running balances, where each wider one includes the narrower.
// With prevu 10, engage 20 and pointe 70 the results are 100, 90 and 70.
void QLRCompte::GetSoldesCumules(MontantSet& soldes) {
    MontantSet byStatus;
    GetSoldes(byStatus);
    soldes.Set(byStatus.prevu + byStatus.engage + byStatus.pointe, byStatus.engage + byStatus.pointe,
               byStatus.pointe);
}

// Converts in two steps through the group's main currency, since the group offers conversions to
// and from that one. Without a group there are no rates and the amount comes back as it is.
// FromEuro is the same path reversed.
double QLRCompte::ToEuro(double amount) {
    if (IsEuroCompte() || mGroupe == nullptr)
        return amount;
    return mGroupe->ConvertFromMainDevise(qlr_devise::kEuro, mGroupe->ConvertToMainDevise(GetDevise(), amount));
}

double QLRCompte::FromEuro(double amount) {
    if (IsEuroCompte() || mGroupe == nullptr)
        return amount;
    return mGroupe->ConvertFromMainDevise(GetDevise(), mGroupe->ConvertToMainDevise(qlr_devise::kEuro, amount));
}

// Joins bank, branch, account number and key with one blank between them. The blank is put in even
// when a part is empty, so two blanks may follow each other.
void QLRCompte::GetRIBText(StringPtr text) {
    const CPPString blank = CPPString::FromCString(" ");
    CPPString rib = RecordText(mBanqueInfos.etablissement);
    for (const CPPString& part : {RecordText(mBanqueInfos.guichet), RecordText(mBanqueInfos.numeroCompte),
                                  RecordText(mBanqueInfos.cleRIB)}) {
        // A Pascal string keeps its length in one byte, so 255 characters is its limit.
        if (rib.Length() < 255)
            rib.Append(blank);
        rib.Append(part);
    }
    rib.CopyTo(text);
}

// Builds the text without blanks first, then opens gaps from left to right. The caller's buffer
// must have room for the blanks as well as the parts.
void QLRCompte::GetIBANText(StringPtr text) {
    CPPString iban = RecordText(mBanqueInfos.prefixIBAN);
    iban.Append(RecordText(mBanqueInfos.etablissement))
        .Append(RecordText(mBanqueInfos.guichet))
        .Append(RecordText(mBanqueInfos.numeroCompte))
        .Append(RecordText(mBanqueInfos.cleRIB));
    // A blank before every fifth character, counting the blanks already in.
    for (int n = 1; n <= kIbanBlanks; ++n) {
        // Positions count the blanks already placed, which makes the step 5 and not 4. A text of
        // 27 characters gets blanks at 5, 10, 15, 20, 25 and 30, ends up 33 long, and stops at 35.
        const int at = n * (kIbanGroup + 1);
        const int length = iban.Length();
        // A text that ends exactly on a group gets no blank at its end: 28 characters have grown
        // to 34 when position 35 is tried. The second test keeps the length within its single
        // byte.
        if (length < at || length >= 255)
            break;
        StringPtr bytes = iban.GetPtr();
        // Byte 0 holds the length, so characters run from 1 to length, and the ones from at to
        // length inclusive make length - at + 1 bytes. The areas overlap, which memmove allows and
        // memcpy does not.
        std::memmove(bytes + at + 1, bytes + at, static_cast<std::size_t>(length - at + 1));
        bytes[at] = ' ';
        iban.SetLength(static_cast<unsigned char>(length + 1));
    }
    iban.CopyTo(text);
}

// ---- Operation store: lock date, bookkeeping, walks ---------------------------------------------

namespace {

// Whether a date's day comes after the lock date's; no date counts as after.
bool AfterLock(CPDate date, CPDate lock) {
    return date == 0 || CompareCPDates(date, lock, false) > 0;
}

}  // namespace

// A lock date of 0 means no lock. Otherwise both dates must fall after it: with a lock at 31
// March, an operation of 2 April whose datePointe is 30 March is refused. A datePointe of 0 raises
// no objection.
bool QLRCompte::CanAddOperation(const Operation& operation) {
    const CPDate lock = GetDateVerrouillage();
    return lock == 0 || (AfterLock(operation.date, lock) && AfterLock(operation.datePointe, lock));
}

// Deleting disturbs a locked period just as adding does, so the rule is the same.
bool QLRCompte::CanDeleteOperation(const Operation& operation) {
    return CanAddOperation(operation);
}

// Works in three stages: a date may move only if both its old and new values lie after the lock,
// an operation wholly after the lock may then change freely, and a locked one must keep its
// amounts and tax. With a lock at 31 March, an operation of 10 March may still receive a
// datePointe of 5 April, but its amount may not go from 50 to 60.
bool QLRCompte::CanChangeOperation(const Operation& former, const Operation& current) {
    const CPDate lock = GetDateVerrouillage();
    if (lock == 0)
        return true;
    if (former.date != current.date && !(AfterLock(former.date, lock) && AfterLock(current.date, lock)))
        return false;
    if (former.datePointe != current.datePointe &&
        !(AfterLock(former.datePointe, lock) && AfterLock(current.datePointe, lock)))
        return false;
    if (AfterLock(former.date, lock) && AfterLock(former.datePointe, lock))
        return true;
    // A locked operation may change only in what does not count.
    return former.montant == current.montant && former.montantTva == current.montantTva &&
           former.montantSousOp == current.montantSousOp && former.montantTvaSousOp == current.montantTvaSousOp &&
           former.tva == current.tva;
}

std::uint16_t QLRCompte::CountOperations() {
    return Infos().nbOfOperations;
}

// Counts an operation that has just joined the store. It must be called once for each, since
// nothing here detects that an operation has already been counted.
void QLRCompte::AddOperation(const Operation& operation, std::uint32_t position) {
    MontantSet total = Infos().total;
    total.AddByStatus(operation.status, operation.montant);
    SetTotal(total);
    mExtMontantTous.Add(operation.montant);
    if (operation.status == operation_status::kReconciled)
        mExtMontantPointes.Add(operation.montant);
    if (IsEncoursOperation(operation))
        mEncours += operation.montant;
    QLROperationMessage message{position, &operation};
    Notify(qlr_compte_message::kOperationAdded, &message);
}

// Takes the former version out of the figures and puts the current one in, each under its own
// status. When an operation of 40 goes from committed to reconciled, the committed total loses 40
// and the reconciled one gains 40. The live test keeps a version that was deleted or had no id out
// of the totals.
void QLRCompte::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    MontantSet total = Infos().total;
    if (IsLive(former))
        total.AddByStatus(former.status, -former.montant);
    if (IsLive(current))
        total.AddByStatus(current.status, current.montant);
    SetTotal(total);
    mExtMontantTous.Add(current.montant);
    mExtMontantTous.Remove(former.montant);
    if (current.status == operation_status::kReconciled)
        mExtMontantPointes.Add(current.montant);
    if (former.status == operation_status::kReconciled)
        mExtMontantPointes.Remove(former.montant);
    if (IsEncoursOperation(current))
        mEncours += current.montant;
    if (IsEncoursOperation(former))
        mEncours -= former.montant;
    // Sent after all the figures are settled. The message points at both versions, which belong to
    // the caller, so a listener must copy what it wants to keep.
    QLROperationChangeMessage message{position, &former, &current};
    Notify(qlr_compte_message::kOperationChanged, &message);
}

void QLRCompte::OperationDeleted(std::uint32_t position, const Operation& operation) {
    // An operation without an id never counted.
    if (IsLive(operation)) {
        MontantSet total = Infos().total;
        total.AddByStatus(operation.status, -operation.montant);
        SetTotal(total);
    }
    mExtMontantTous.Remove(operation.montant);
    if (operation.status == operation_status::kReconciled)
        mExtMontantPointes.Remove(operation.montant);
    if (IsEncoursOperation(operation))
        mEncours -= operation.montant;
    QLROperationMessage message{position, &operation};
    Notify(qlr_compte_message::kOperationDeleted, &message);
}

// Reads the operation from the store for the sake of its amount and status, so it must run while
// the record at that position is still readable. This body does the bookkeeping and the broadcast
// and erases nothing itself.
void QLRCompte::DeleteOperation(std::uint32_t position) {
    Operation operation;
    GetOperation(position, operation);
    OperationDeleted(position, operation);
}

// Split lines do not enter the account's totals here; the parent is read only to go with the
// message. The position is passed on as given, so it must already be set.
void QLRCompte::AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& position) {
    Operation parent;
    GetOperation(operationPosition, parent);
    QLRSousOperationMessage message{operationPosition, &parent, position, &split};
    Notify(qlr_compte_message::kSousOperationAdded, &message);
}

void QLRCompte::ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& split,
                                   std::uint32_t position) {
    Operation parent;
    GetOperation(operationPosition, parent);
    // The former version comes from the store, so this has to run before the new one is written
    // there; afterwards both pointers in the message would show the same values.
    SousOperation former;
    GetSousOperation(position, former);
    QLRSousOperationChangeMessage message{operationPosition, &parent, position, &former, &split};
    Notify(qlr_compte_message::kSousOperationChanged, &message);
}

void QLRCompte::DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position) {
    Operation parent;
    GetOperation(operationPosition, parent);
    // Read back before it is erased, so that listeners can see what disappears.
    SousOperation split;
    GetSousOperation(position, split);
    QLRSousOperationMessage message{operationPosition, &parent, position, &split};
    Notify(qlr_compte_message::kSousOperationDeleted, &message);
}

// Counts from 1 and walks from the start, so the cost grows with n, and a loop over all operations
// is better written with FirstOperation and NextOperation. An n of 0 or less gives the first
// operation. The outputs are untouched when the walk ends too early.
bool QLRCompte::GetOperationByIndex(std::int32_t n, Operation& operation, std::uint32_t& position) {
    Operation found;
    std::uint32_t at = 0;
    bool more = FirstOperation(found, at);
    for (std::int32_t place = 1; more && place < n; ++place)
        more = NextOperation(found, at);
    if (!more)
        return false;
    operation = found;
    position = at;
    return true;
}

// A walk over the whole store in the worst case; the outputs are written only on success.
bool QLRCompte::FindOperationById(std::uint32_t id, Operation& operation, std::uint32_t& position) {
    Operation found;
    std::uint32_t at = 0;
    for (bool more = FirstOperation(found, at); more; more = NextOperation(found, at)) {
        if (found.header.dataID == id) {
            operation = found;
            position = at;
            return true;
        }
    }
    return false;
}

void QLRCompte::SelectOperation(std::uint32_t position, std::int32_t argument) {
    if (QLRCompteModuleLink* list = GetCompteList())
        list->SelectOperation(position, argument);
}

// Split lines are found by their parent's id and not its position, so the operation passed in must
// already carry its dataID.
bool QLRCompte::FirstSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& position) {
    return FirstSousOperationOf(operation.header.dataID, split, position);
}

bool QLRCompte::NextSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& position) {
    return NextSousOperationOf(operation.header.dataID, split, position);
}

// Looks only among the split lines of the operation at operationPosition; an id that belongs to
// another operation is not found.
bool QLRCompte::FindSousOperationById(std::uint32_t operationPosition, std::uint32_t id, SousOperation& split,
                                      std::uint32_t& position) {
    Operation operation;
    GetOperation(operationPosition, operation);
    SousOperation found;
    std::uint32_t at = 0;
    for (bool more = FirstSousOperation(operation, found, at); more; more = NextSousOperation(operation, found, at)) {
        if (found.header.dataID == id) {
            split = found;
            position = at;
            return true;
        }
    }
    return false;
}

// Tells whether an operation belongs to the outstanding deferred amount kept in mEncours:
// committed, not practically zero, and paid by a mode of type 2 or 3 whose debit is deferred. The
// cheap tests come first so that the mode record is read only when it can matter. The answer
// depends on that record as it stands at the time of the call.
bool QLRCompte::IsEncoursOperation(const Operation& operation) {
    if (operation.status != operation_status::kCommitted || operation.mode == 0 ||
        Abs(operation.montant) < kAmountLimit)
        return false;
    CPResourceSet* modes = GetModesSet();
    Mode mode;
    if (modes == nullptr || !modes->SafeGet(static_cast<std::int16_t>(operation.mode), &mode, sizeof mode))
        return false;
    return (mode.type == 2 || mode.type == 3) && mode.debitModeType.Enabled != 0 &&
           mode.debitModeType.ModeType == ModeTypeInfo::kDiffered;
}

// A note is up to three records under one id: text, style and window infos. They go together, and
// an open window on the note is closed. The field that holds the id in the operation or split line
// is left to the caller, as in DeleteNote.
void QLRCompte::RemoveNoteRecords(std::uint16_t noteID, OSType kind, std::uint32_t operationPosition,
                                  std::uint32_t splitPosition) {
    if (noteID == 0)
        return;
    const auto id = static_cast<std::int16_t>(noteID);
    for (CPResourceSet* set : {GetSmallNotesTextSet(), GetSmallNotesStyleSet(), GetSmallNotesInfosSet()})
        if (set != nullptr && set->Exists(id))
            set->Remove(id);
    if (QLRContainerServices* container = GetContainer())
        container->CloseSmallNote(this, kind, operationPosition, splitPosition);
}

void QLRCompte::RemoveFileLink(std::uint16_t linkID, std::uint32_t) {
    if (linkID != 0)
        RemoveFileReference(static_cast<std::int16_t>(linkID));
}

void QLRCompte::BeginChanges() {
    Notify(qlr_compte_message::kBeginChanges, nullptr);
}

void QLRCompte::EndChanges() {
    Notify(qlr_compte_message::kEndChanges, nullptr);
}

// The last chance to write what was gathered when Write was not called. Exceptions stop here,
// because one leaving a destructor ends the program.
QLRCompte::NewRecordsGathered::~NewRecordsGathered() {
    try {
        if (std::exchange(mGathering, false))
            mCompte.WriteGatheredRecords();
    } catch (...) {
    }
}

void QLRCompte::NewRecordsGathered::Write() {
    // The flag is cleared before the write begins, so a write that throws is not tried again by
    // the destructor. Here, unlike there, the exception reaches the caller, and the step is then
    // not ended by this method.
    if (std::exchange(mGathering, false))
        mCompte.WriteGatheredRecords();
    mStep.End();
}

// During the merge in AttachToGroup, messages for named records are dropped, which spares
// listeners one message per merged record. A record without a name is still announced.
void QLRCompte::NotifyListItemAdded(std::int32_t number, ConstStringPtr name) {
    if (mTakingGroupRecords && name != nullptr && name[0] != 0)
        return;
    Notify(number, this);
}

QLRNumberFormat QLRCompte::GetNumberFormat() {
    return mGroupe != nullptr ? mGroupe->GetNumberFormat() : QLRNumberFormat();
}

void QLRCompte::Notify(std::int32_t number, void* parameter) {
    BroadcastMessage(qlr_compte_message::kKind, number, parameter);
}

// ---- Modules --------------------------------------------------------------------------------

QLRCompteModuleLink* QLRCompte::GetModuleSlot(ModuleSlot slot) const {
    // kCount and anything above it is no slot; reading gives null and SetModuleSlot ignores the
    // request.
    return slot < ModuleSlot::kCount ? mModuleSlots[static_cast<std::size_t>(slot)] : nullptr;
}

// Only the pointer is replaced; a module that was in the slot is not deleted, and DeleteModules
// will no longer see it.
void QLRCompte::SetModuleSlot(ModuleSlot slot, QLRCompteModuleLink* module) {
    if (slot < ModuleSlot::kCount)
        mModuleSlots[static_cast<std::size_t>(slot)] = module;
}

QLRCompteModuleLink* QLRCompte::GetBilanModule(std::int16_t kind) const {
    if (kind < 0 || kind > 3)
        return nullptr;
    // Kinds 0 to 3 map onto four slots in a row, kind 2 onto the second after kBilan, so those
    // four enumerators must stay next to each other and in order.
    return GetModuleSlot(static_cast<ModuleSlot>(static_cast<int>(ModuleSlot::kBilan) + kind));
}

// This list is kept apart from the slots and owns nothing here: DeleteModules deletes only what
// sits in a slot.
void QLRCompte::AddModule(QLRCompteModuleLink* module) {
    mModules.AddObject(module);
}

void QLRCompte::RemoveModule(QLRCompteModuleLink* module) {
    mModules.RemoveObject(module);
}

bool QLRCompte::FindModule(QLRCompteModuleLink* module, std::uint32_t& index) const {
    return mModules.FindObject(module, &index);
}

void QLRCompte::DeleteModules() {
    for (QLRCompteModuleLink*& slot : mModuleSlots) {
        // Cleared first: a module may clear its own slot as it goes.
        QLRCompteModuleLink* module = slot;
        slot = nullptr;
        delete module;
    }
}

// ---- The other bases --------------------------------------------------------------------------

namespace {

constexpr OSType kOperationNoteKind = FourCC("repo");
constexpr OSType kSplitLineNoteKind = FourCC("poss");
// The text record is named with the label cut to this length, the others with the whole label.
constexpr int kNoteTextNameLength = 16;

bool HasBytes(Handle handle) {
    return GetHandleSize(handle) > 0;
}

}  // namespace

// The operation, or its split line when `splitPosition` is not 0, with the fields a note and an
// attached file live in.
struct QLRCompte::NoteHolder {
    QLRCompte& compte;
    std::uint32_t operationPosition;
    std::uint32_t splitPosition;
    Operation operation;
    SousOperation split;

    // Loads just the record that is wanted; the other one stays in its initial state. The holder
    // works on a copy, so a change made through Note() or Link() is lost unless Write() follows.
    NoteHolder(QLRCompte& owner, std::uint32_t operationAt, std::uint32_t splitAt)
        : compte(owner), operationPosition(operationAt), splitPosition(splitAt) {
        if (splitPosition != 0)
            compte.GetSousOperation(splitPosition, split);
        else
            compte.GetOperation(operationPosition, operation);
    }
    std::uint16_t& Note() { return splitPosition != 0 ? split.note : operation.note; }
    std::uint16_t& Link() { return splitPosition != 0 ? split.pj : operation.pj; }
    ConstStringPtr Label() const { return splitPosition != 0 ? split.libelle : operation.libelle; }
    OSType Kind() const { return splitPosition != 0 ? kSplitLineNoteKind : kOperationNoteKind; }
    // Goes through the account's own change methods rather than the raw store, so that setting a
    // note or file id is handled and announced like another change.
    void Write() {
        if (splitPosition != 0)
            compte.ChangeSousOperation(operationPosition, split, splitPosition);
        else
            compte.ChangeOperation(operationPosition, operation);
    }
};

// Here key is the operation's position and subkey that of the split line, or 0. The split position
// alone decides which record is meant; the kind passed in is not used.
void QLRCompte::SetNote(OSType, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                        const QLRSmallNoteInfos& window) {
    NoteHolder holder(*this, key, subkey);
    const std::uint16_t former = holder.Note();
    CPResourceSet* texts = GetSmallNotesTextSet();
    if (texts == nullptr)
        return;
    if (HasBytes(note.GetTextHandle())) {
        // A first note takes its id from the text set, and the style and infos records are then
        // stored under the same number, which is what ties the three together.
        if (holder.Note() == 0)
            holder.Note() = static_cast<std::uint16_t>(texts->GetUniqueID());
        const auto id = static_cast<std::int16_t>(holder.Note());
        texts->PutHandle(id, CPPString::FromPStringTruncated(holder.Label(), kNoteTextNameLength),
                         note.GetTextHandle());
        if (HasBytes(note.GetStyleHandle()) && GetSmallNotesStyleSet() != nullptr)
            GetSmallNotesStyleSet()->PutHandle(id, holder.Label(), note.GetStyleHandle());
        if (GetSmallNotesInfosSet() != nullptr)
            GetSmallNotesInfosSet()->Put(id, holder.Label(), &window, sizeof window);
    } else if (holder.Note() != 0) {
        const auto id = static_cast<std::int16_t>(holder.Note());
        for (CPResourceSet* set : {texts, GetSmallNotesStyleSet(), GetSmallNotesInfosSet()})
            if (set != nullptr && set->Exists(id))
                set->Remove(id);
        // An empty text means no note: its records are removed above and the field goes back to 0.
        holder.Note() = 0;
    }
    // Rewriting the text of an existing note keeps its id, so the operation itself is not touched
    // and no change is announced for it.
    if (holder.Note() != former)
        holder.Write();
}

// The note is emptied before anything else, so a false result leaves no old text in it. True means
// that the operation or split line carries a note id, even if one of the records behind it could
// not be read.
bool QLRCompte::GetNote(OSType, std::uint32_t key, std::uint32_t subkey, CPText& note, QLRSmallNoteInfos& window) {
    note.Clear();
    NoteHolder holder(*this, key, subkey);
    CPResourceSet* texts = GetSmallNotesTextSet();
    if (holder.Note() == 0 || texts == nullptr)
        return false;
    const auto id = static_cast<std::int16_t>(holder.Note());
    Handle text = nullptr;
    if (texts->GetHandle(id, text))
        note.SetTextHandle(text);
    Handle style = nullptr;
    if (GetSmallNotesStyleSet() != nullptr && GetSmallNotesStyleSet()->GetHandle(id, style))
        note.SetStyleHandle(style);
    if (GetSmallNotesInfosSet() != nullptr)
        GetSmallNotesInfosSet()->SafeGet(id, &window, sizeof window);
    return true;
}

void QLRCompte::DeleteNote(OSType, std::uint32_t key, std::uint32_t subkey) {
    NoteHolder holder(*this, key, subkey);
    if (holder.Note() == 0)
        return;
    // The records are removed while the field still holds their id; clearing it first would leave
    // nothing to find them by.
    RemoveNoteRecords(holder.Note(), holder.Kind(), key, subkey);
    holder.Note() = 0;
    holder.Write();
}

bool QLRCompte::HasNote(std::uint32_t operationPosition, std::uint32_t splitPosition) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    return holder.Note() != 0;
}

bool QLRCompte::EditNote(std::uint32_t operationPosition, std::uint32_t splitPosition) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    CPText text;
    QLRSmallNoteInfos window;
    // The result is ignored on purpose of the flow: without a note the window opens on an empty
    // text with id 0.
    GetNote(holder.Kind(), operationPosition, splitPosition, text, window);
    QLRContainerServices* container = GetContainer();
    if (container != nullptr &&
        container->OpenSmallNote(this, holder.Kind(), operationPosition, splitPosition,
                                 static_cast<std::int16_t>(holder.Note()), holder.Label(), text, window))
        return true;
    // Reached when there is no container or when it did not open the window.
    Beep();
    return false;
}

bool QLRCompte::AttachFile(std::uint32_t operationPosition, std::uint32_t splitPosition, const CPFileSpec& file) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    // The account's own file serves as the base for the reference to the attached one.
    CPFileSpec own;
    GetFileSpec(own);
    // A file already attached is replaced under the same id, so the operation's record needs no
    // rewrite.
    if (holder.Link() != 0)
        return UpdateFileReference(&own, file, static_cast<std::int16_t>(holder.Link()));
    std::int16_t link = 0;
    // The reference is stored first and its id written into the operation only afterwards, so a
    // failure leaves the operation as it was.
    if (!AddFileReference(&own, file, link))
        return false;
    holder.Link() = static_cast<std::uint16_t>(link);
    holder.Write();
    return true;
}

bool QLRCompte::ResolveAttachedFile(std::uint32_t operationPosition, std::uint32_t splitPosition, CPFileSpec& file,
                                    bool ask, ConstStringPtr prompt, OSType fileType) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    if (holder.Link() == 0)
        return false;
    CPFileSpec own;
    GetFileSpec(own);
    // A file type of 0 means that files of all types are accepted, passed on as no list and a
    // count of 0.
    return ResolveFileReference(static_cast<std::int16_t>(holder.Link()), ask, prompt, fileType != 0 ? &fileType : nullptr,
                                fileType != 0 ? 1 : 0, &own, file);
}

bool QLRCompte::HasAttachedFile(std::uint32_t operationPosition, std::uint32_t splitPosition) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    return holder.Link() != 0;
}

void QLRCompte::DetachFile(std::uint32_t operationPosition, std::uint32_t splitPosition) {
    NoteHolder holder(*this, operationPosition, splitPosition);
    if (holder.Link() == 0)
        return;
    // The reference goes first, as its id is known only from the field that is cleared next.
    RemoveFileLink(holder.Link(), splitPosition != 0 ? splitPosition : operationPosition);
    holder.Link() = 0;
    holder.Write();
}

// ---- Note texts and the downloaded-operations file ------------------------------------------------

namespace {

constexpr std::int16_t kSideFileNames = 361;
constexpr std::int16_t kMinitelFileName = 2;
constexpr std::int16_t kTelFileName = 3;
// Older stores are found by rebuilding their names exactly, so these two lengths must stay as they
// are, or existing files would no longer be recognised.
constexpr int kOlderTelNameLength = 25;
constexpr int kMinitelNameLength = 21;
constexpr int kLongestFileName = 31;
constexpr OSType kTelOwnerFileType = FourCC("CPT3");

// The file name made of the account file's name cut to `length` in the entry of list 361.
CPPString SideFileName(const CPFileSpec& compteFile, std::int16_t entry, int length) {
    // Two cuts apply: the account's name is shortened before it enters the pattern, and the
    // finished name is then limited to 31 characters.
    CPPString name = CPPString::FromStringList(kSideFileNames, entry);
    ReplaceParam(name, 1, CPPString::FromPStringTruncated(GetFileSpecName(compteFile, true), length));
    return CPPString::FromPStringTruncated(name, kLongestFileName);
}

// Compares the length bytes first and then that many characters, so differences of case count.
bool SameBytes(ConstStringPtr a, ConstStringPtr b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The store beside the account file, named after its whole name so that no two accounts share one;
// the name is cut only where the path would not fit, and the result never names the account file.
bool WholeTelFileSpec(const CPFileSpec& compteFile, CPFileSpec& file) {
    const CPPString name = GetFileSpecName(compteFile, true);
    const CPPString entry = CPPString::FromStringList(kSideFileNames, kTelFileName);
    // Tries the whole name first and drops one character from its end at each failure. An account
    // file without a name gives false at once, and file is written only on success.
    for (int length = name.Length(); length > 0; --length) {
        CPPString telName = entry;
        ReplaceParam(telName, 1, CPPString::FromPStringTruncated(name, length));
        CPFileSpec spec = compteFile;
        // The placeholder ^1 takes two characters, so a pattern of 6 filled with a name of 10 must
        // give 14. Another length means that the name did not go in whole, and a shorter one is
        // tried.
        if (telName.Length() == entry.Length() - 2 + length && SetFileSpecName(spec, telName)) {
            file = spec;
            return true;
        }
    }
    return false;
}

// A store under a name an earlier version gave, from the account file's name cut, becomes the
// account's store when no other account file of the folder gives that same name: the lines of
// accounts that shared one are left where they are rather than given to one of them.
void TakeOverOlderStore(const CPFileSpec& compteFile, const CPFileSpec& file, std::int16_t entry, int length) {
    const CPPString olderName = SideFileName(compteFile, entry, length);
    CPFileSpec older = compteFile;
    // Nothing to do when the older name cannot be formed, is already the store's name, or belongs
    // to no file.
    if (!SetFileSpecName(older, olderName) || EqualFileSpecs(older, file) || !FileSpecIsFile(older))
        return;
    const CPPString ownName = GetFileSpecName(compteFile, true);
    CPFileSpec folder;
    GetParentFolderSpec(compteFile, folder);
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, false, false);
    for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
        CPFileSpec item;
        items.GetItem(index, item);
        // Another account file that gives the same cut name makes the owner uncertain. With a cut
        // at 25, two accounts whose names share their first 25 characters both point to one store,
        // and it is then left alone. The account's own file is in the folder too and must be
        // passed over.
        if (GetFileSpecType(item) == kTelOwnerFileType && !SameBytes(GetFileSpecName(item, true), ownName) &&
            SameBytes(SideFileName(item, entry, length), olderName))
            return;
    }
    try {
        CPFileStream::FromFileSpec(older).Rename(GetFileSpecName(file, true));
    } catch (...) {
        // The older store stays where it is; the account starts a store of its own.
    }
}

// The record's handle, or none when the record is missing.
void ReadHandle(CPResourceSet* set, std::int16_t id, Handle& handle) {
    handle = nullptr;
    if (set != nullptr && set->Exists(id))
        set->GetHandle(id, handle);
}

// Writes the handle under the id, or removes the record without one; false without the set.
bool WriteHandle(CPResourceSet* set, std::int16_t id, ConstStringPtr name, Handle handle) {
    if (set == nullptr)
        return false;
    if (handle != nullptr)
        set->PutHandle(id, name, handle);
    else if (set->Exists(id))
        set->Remove(id);
    return true;
}

}  // namespace

// Gives the place of the account's store, which need not exist yet. An empty spec means that no
// name could be formed. When there is no file, an older store is looked for under each of the two
// former patterns and renamed.
void QLRCompte::GetTelFileSpec(CPFileSpec& file) {
    CPFileSpec compteFile;
    GetFileSpec(compteFile);
    if (!WholeTelFileSpec(compteFile, file)) {
        file = CPFileSpec();
        return;
    }
    if (FileSpecIsFile(file))
        return;
    TakeOverOlderStore(compteFile, file, kTelFileName, kOlderTelNameLength);
    // The second pattern is tried only if the first brought nothing, since the name would
    // otherwise be taken already.
    if (!FileSpecIsFile(file))
        TakeOverOlderStore(compteFile, file, kMinitelFileName, kMinitelNameLength);
}

// The result tells whether the note has a style, not whether it exists: a plain note fills name
// and text and still returns false. For a missing note the text is empty and name is left
// untouched.
bool QLRCompte::GetNoteText(std::int16_t id, StringPtr name, CPText& note) {
    note.Clear();
    CPResourceSet* texts = GetNotesTextSet();
    if (texts == nullptr || !texts->Exists(id))
        return false;
    Handle text = nullptr;
    ReadHandle(texts, id, text);
    note.SetTextHandle(text);
    texts->GetName(id, name);
    Handle style = nullptr;
    ReadHandle(GetNotesStyleSet(), id, style);
    note.SetStyleHandle(style);
    return style != nullptr;
}

// Saving a note without a style removes the style record of its earlier version. The result
// reflects the style set alone: true when that set is available.
bool QLRCompte::PutNoteText(std::int16_t id, ConstStringPtr name, const CPText& note) {
    WriteHandle(GetNotesTextSet(), id, name, note.GetTextHandle());
    return WriteHandle(GetNotesStyleSet(), id, name, note.GetStyleHandle());
}

// Removing a note that is not there is no error, so the result is true in that case as well.
bool QLRCompte::RemoveNoteText(std::int16_t id) {
    for (CPResourceSet* set : {GetNotesTextSet(), GetNotesStyleSet()})
        if (set != nullptr && set->Exists(id))
            set->Remove(id);
    return true;
}

// The signed variants wrap the unsigned walk through a local position, so the caller's position
// changes only when an operation was found.
bool QLRCompte::FirstOperation(Operation& operation, std::int32_t& position) {
    std::uint32_t at = 0;
    if (!FirstOperation(operation, at))
        return false;
    position = static_cast<std::int32_t>(at);
    return true;
}

bool QLRCompte::NextOperation(Operation& operation, std::int32_t& position) {
    std::uint32_t at = static_cast<std::uint32_t>(position);
    if (!NextOperation(operation, at))
        return false;
    position = static_cast<std::int32_t>(at);
    return true;
}

// For callers that need only the place of a split line: the record is read and then dropped.
bool QLRCompte::FirstSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) {
    SousOperation split;
    return ReadFirstSousOperation(operation, split, splitID, position);
}

bool QLRCompte::NextSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) {
    SousOperation split;
    return ReadNextSousOperation(operation, split, splitID, position);
}

bool QLRCompte::ReadFirstSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                                       std::int32_t& position) {
    std::uint32_t at = 0;
    if (!FirstSousOperation(operation, split, at))
        return false;
    // Both outputs receive the split line's position in the store; splitID is not the dataID in
    // its header.
    splitID = at;
    position = static_cast<std::int32_t>(at);
    return true;
}

bool QLRCompte::ReadNextSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                                      std::int32_t& position) {
    // The walk resumes from position, so a caller must hand back the value it received; what
    // splitID holds on entry is ignored.
    std::uint32_t at = static_cast<std::uint32_t>(position);
    if (!NextSousOperation(operation, split, at))
        return false;
    splitID = at;
    position = static_cast<std::int32_t>(at);
    return true;
}
