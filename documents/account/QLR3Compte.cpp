// The account file: its creation and opening, the information block, the password, and the
// checks and repairs of the data at opening.

#include "documents/account/QLR3Compte.h"

#include "documents/account/QLRCompteTotaux.h"
#include "documents/account/QLRDatedBlock.h"
#include "documents/account/QLRRepairQuestion.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr OSType kCompteCreator = FourCC("QlrG");
constexpr OSType kV3CompteType = FourCC("CPT3");

// Document errors (string list 351), the account's questions (353, 432) and the messages of the
// repair pass.
constexpr std::int16_t kV3DocumentErrors = 351;
constexpr std::int16_t kBadVersion = 11;
constexpr std::int16_t kDamaged = 12;
constexpr std::int16_t kV3Questions = 353;
constexpr std::int16_t kRepairQuestion = 27;
constexpr std::int16_t kOpeningProgress = 76;
constexpr std::int16_t kAccountMessages = 432;
constexpr std::int16_t kFixedCount = 1;
constexpr std::int16_t kConvertedWarning = 5;

constexpr int kScrambled = 1;

// The block's bytes that the file gets; the last byte of the record is padding left at 0.
constexpr std::uint32_t kInfosWritten = 381;
constexpr std::uint8_t kAppVersion = 9;
// Saved totals serve for 30 days.
constexpr std::uint64_t kReloadPeriod = 2592000;
// Totals within this of the operations' sums are taken without asking.
constexpr double kTotalTolerance = 0.1;
constexpr double kFixAmountLimit = 0.0001;

// The internet-statement settings, written through when they change.
constexpr std::int16_t kInternetPrefsID = 1006;
// The separators' array among the fixed records, and an older version's record, dropped at closing.
constexpr std::int16_t kSeparateursID = 1083;
constexpr char kSeparateursName[] = "S\x8Eparateurs";
constexpr OSType kVersionType = FourCC("vers");
constexpr std::int16_t kOldVersionID = 2;
// A month rule of 0 in the default values means the current month.
constexpr std::uint16_t kCurrentMonth = 0xFFFE;

[[noreturn]] void ThrowDamaged() {
    throw CPException::FromStringList(kV3DocumentErrors, kDamaged);
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= kTotalTolerance;
}

}  // namespace

// ---- QLRMacCompte, QLRCarbonCompte --------------------------------------------------------------

QLRMacCompte::QLRMacCompte(QLRContainerServices* container, QLRUserPreferences* groupe, const CPFileSpec& file)
    : QLRCompte(groupe), mContainer(container), mFileSpec(file) {}

StringPtr QLRMacCompte::GetName(StringPtr name) {
    GetFileSpecName(mFileSpec, false).CopyTo(name);
    return name;
}

bool QLRMacCompte::IsFile(const CPFileSpec& file) const {
    return EqualFileSpecs(file, mFileSpec);
}

CPResourceStorage* QLRCarbonCompte::GetAliasStorage() {
    if (SideStream() != nullptr)
        return &mSideStorage;
    return &mStorage;
}

void QLRCarbonCompte::RemoveOldVersionRecord() {
    const TypeRef type = mStorage.RegisterType(kVersionType);
    try {
        if (mStorage.Exists(type, kOldVersionID))
            mStorage.RemoveResource(type, kOldVersionID);
    } catch (...) {
        // It stays for the next closing.
    }
    mStorage.UnregisterType(type);
}

// ---- QLR3Compte: life --------------------------------------------------------------------------

QLR3Compte::QLR3Compte(QLRContainerServices* container, QLRUserPreferences* groupe, const CPFileSpec& file,
                       bool fixTvaAmounts, bool fixOriginCurrency, bool, OSType originCurrency,
                       bool clearOriginCurrency, bool noSavedTotals)
    : QLRCarbonCompte(container, groupe, file),
      mNoSavedTotals(noSavedTotals),
      mFixTvaAmounts(fixTvaAmounts),
      mFixOriginCurrency(fixOriginCurrency),
      mOriginCurrency(originCurrency),
      mClearOriginCurrency(clearOriginCurrency) {}

QLR3Compte::~QLR3Compte() {
    // Whatever the closing writes into the account's files is one step; an account closed behind
    // leaves its resource file's part to the closing's thread.
    std::optional<platform::WriteStep> step;
    if (!mClosesBehind)
        step.emplace();
    // Whatever the closing writes into the account file's records is one update.
    MacHeldWrites closing;
    if (IsOpen()) {
        try {
            closing.Hold(GetMacStorage());
        } catch (...) {
        }
    }
    try {
        Close();
    } catch (...) {
        // Going away: nobody is left to tell.
    }
    DeleteModules();
    // Only a file that opened gets its closing records.
    if (IsOpen() && !mClosingWritten) {
        try {
            WriteClosingRecords();
        } catch (...) {
        }
    }
    try {
        WriteHeldWrites(mClosesBehind);
    } catch (...) {
    }
    DeleteSets();
    try {
        if (mClosesBehind)
            closing.WriteForClosing();
        else
            closing.Write();
    } catch (...) {
    }
    SideStream().reset();
    // The account file's records are written and flushed behind while the group's action goes on:
    // the next opening of the file, and the action's end, wait for them.
    if (mClosesBehind && DataStream() != nullptr &&
        DataStream()->GetResourceRefNum() != CMacFileStream::kNoResourceFile) {
        try {
            DataStream()->CloseResourceFileBehind();
        } catch (...) {
        }
    }
    if (mClosesBehind && DataStream() != nullptr)
        DataStream()->CloseBehind();
    DataStream().reset();
    DisposeHandleAndClear(mData);
    DisposeHandleAndClear(mSavedTotals);
    // Going away: nobody is left to tell of a failure.
    if (step)
        static_cast<void>(step->End());
}

void QLR3Compte::Open(bool isNew, bool noGroupLink, bool checkReload) {
    // A step that a crash cut short is finished or undone before the files are read, here and
    // where a step made files (a copy's folder).
    CPFileSpec folder;
    if (GetParentFolderSpec(FileSpec(), folder))
        platform::RecoverInterruptedSteps(FileSpecToPath(folder));
    platform::RecoverRegisteredSteps();
    // What the opening writes (a repair, the information block) is one step.
    CPWriteStep step;
    DataStream() = std::make_unique<CMacFileStream>(FileSpec());
    CMacFileStream& stream = *DataStream();
    if (isNew) {
        // A copy's new file is flushed whole at the end of its hold: its creation need not be.
        if (mHoldFromOpening)
            stream.DeferFlushes(true);
        stream.Create(kCompteCreator, kV3CompteType, false, true);
        if (mHoldFromOpening)
            stream.DeferFlushes(false);
    }
    stream.Open(CPFileStream::kReadWrite);
    stream.JoinWriteSteps();
    GetMacStorage().SetRefNum(stream.OpenResourcePart(CPFileStream::kReadWrite));
    OpenSideFile();

    MakeSets();
    ReadFixedRecords();
    if (isNew)
        InitNewInfos();
    else
        ReadInfos();
    // From here on, after the block: held records are written after it.
    mClosesBehind = GetGroupe() != nullptr && GetGroupe()->HoldsOpenedComptesWrites();
    if (mHoldFromOpening || mClosesBehind)
        HoldWrites();
    // An account opened for the transfer file may take thousands of the group's records as it
    // joins: they go to the disk as they come, so that its closing behind finds them written.
    if (mClosesBehind)
        GetMacStorage().WriteAheadEvery();
    VerifyData(checkReload);
    IndexSplitLines();
    QLRCompte::Open(isNew, noGroupLink, checkReload);

    const CPDate now = GetCurrentCPDate();
    const bool savedTotalsServe = checkReload && mInfos.reload == 0 &&
                                  static_cast<std::uint64_t>(now) <= mInfos.lastReloadDate + kReloadPeriod &&
                                  LoadSavedTotals();
    DisposeHandleAndClear(mSavedTotals);
    if (!savedTotalsServe) {
        mInfos.reload = 0;
        mInfos.lastReloadDate = now;
        RepairOperations();
        // Every kind emptied and computed in one walk of the operations.
        GetTotaux()->RecomputeAll();
    }
    if (mInfos.converted != 0 && !AskYesNoRes(kAccountMessages, kConvertedWarning))
        mInfos.converted = 0;
    WriteInfos();
    step.End();
    SetOpen();
}

void QLR3Compte::OpenSideFile() {
    CPFileSpec side = FileSpec();
    AppendToFileSpecPath(side, CPPString::FromCString(kAliasSideSuffix));
    if (!FileSpecIsFile(side))
        return;
    try {
        SideStream() = std::make_unique<CMacFileStream>(side);
        GetSideStorage().SetRefNum(SideStream()->OpenResourcePart(CPFileStream::kReadWrite));
    } catch (...) {
        // The references then go to the account file's own storage.
        SideStream().reset();
        GetSideStorage().SetRefNum(CMacFileStream::kNoResourceFile);
    }
}

template <typename Set, typename... Args>
Set* QLR3Compte::MakeSet(Args&&... args) {
    auto set = std::make_unique<Set>(std::forward<Args>(args)...);
    Set* made = set.get();
    mSets.push_back(std::move(set));
    return made;
}

void QLR3Compte::MakeSets() {
    CPResourceStorage* storage = GetStorage();
    mResIndexes = MakeSet<QLRCompteResIndexesSet>(this, storage);
    mPreferences = MakeSet<QLRComptePreferencesSet>(this, storage);
    mCategories = MakeSet<QLRCompteCategoriesSet>(this, storage, mResIndexes);
    mAffectations = MakeSet<QLRCompteAffectationsSet>(this, storage, mResIndexes);
    mTargets = MakeSet<QLRCompteTargetsSet>(this, storage, mResIndexes);
    mTauxTVA = MakeSet<QLRCompteTauxTVASet>(this, storage, mResIndexes);
    mModes = MakeSet<QLRCompteModesSet>(this, storage, mResIndexes);
    mChequiers = MakeSet<QLRCompteChequiersSet>(this, storage, mResIndexes);
    mAutosSsOps = MakeSet<QLRCompteAutosSsOpsSet>(this, storage);
    mOpAutos = MakeSet<QLRCompteOpAutosSet>(this, storage, mResIndexes, mAutosSsOps);
    mOpGenerates = MakeSet<QLRCompteOpGeneratesSet>(this, storage);
    mPredSsOps = MakeSet<QLRComptePredSsOpsSet>(this, storage);
    mOpPreds = MakeSet<QLRCompteOpPredsSet>(this, storage, mResIndexes, mPredSsOps);
    mSsOpPreds = MakeSet<QLRCompteSsOpPredsSet>(this, storage, mResIndexes);
    mDico = MakeSet<QLRCompteDicoSet>(this, storage, mResIndexes);
    mTitres = MakeSet<QLRCompteTitresSet>(this, storage, mResIndexes);
    mLibelles = MakeSet<QLRCompteLibellesSet>(this, storage, mResIndexes);
    mFilters = MakeSet<QLRCompteFiltersSet>(this, storage);
    mFiltersSets = MakeSet<QLRCompteFiltersSetsSet>(this, storage, mResIndexes, mFilters);
    mSelections = MakeSet<QLRCompteSelectionsSet>(this, storage, mResIndexes);
    mEvents = MakeSet<QLRCompteEventsSet>(storage);
    mSimulations = MakeSet<QLRCompteSimulationsSet>(this, storage, mResIndexes);
    mPlacementEmprunt = MakeSet<QLRPlacementEmpruntSet>(storage);
    mListColumns = MakeSet<QLRCompteListColumnsSet>(this, storage);
    mModuleDisplayPrefs = MakeSet<QLRModuleDisplayPrefsSet>(storage);
    mTablePrefs = MakeSet<QLRTablePrefsSet>(storage);
    mWindowPos = MakeSet<QLRWindowPosSet>(storage);
    mPageSetup = MakeSet<QLRPageSetupSet>(storage);
    mTiers = MakeSet<QLRCompteTiersSet>(this, storage, mResIndexes);
    mAffaires = MakeSet<QLRCompteAffairesSet>(this, storage, mResIndexes);
    mNotesText = MakeSet<QLRCompteNotesTextSet>(this, storage);
    mNotesStyle = MakeSet<QLRCompteNotesStyleSet>(this, storage);
    mSmallNotesText = MakeSet<QLRSmallNotesTextSet>(storage);
    mSmallNotesStyle = MakeSet<QLRSmallNotesStyleSet>(storage);
    mSmallNotesInfos = MakeSet<QLRSmallNotesInfosSet>(storage);
}

void QLR3Compte::DeleteSets() {
    // The order set goes last: the user-ordered sets write their order into it as they go.
    while (!mSets.empty())
        mSets.pop_back();
    mResIndexes = nullptr;
    mPreferences = nullptr;
    mCategories = nullptr;
    mAffectations = nullptr;
    mTargets = nullptr;
    mTauxTVA = nullptr;
    mModes = nullptr;
    mChequiers = nullptr;
    mAutosSsOps = nullptr;
    mOpAutos = nullptr;
    mOpGenerates = nullptr;
    mPredSsOps = nullptr;
    mOpPreds = nullptr;
    mSsOpPreds = nullptr;
    mDico = nullptr;
    mTitres = nullptr;
    mLibelles = nullptr;
    mFilters = nullptr;
    mFiltersSets = nullptr;
    mSelections = nullptr;
    mEvents = nullptr;
    mSimulations = nullptr;
    mPlacementEmprunt = nullptr;
    mListColumns = nullptr;
    mModuleDisplayPrefs = nullptr;
    mTablePrefs = nullptr;
    mWindowPos = nullptr;
    mPageSetup = nullptr;
    mTiers = nullptr;
    mAffaires = nullptr;
    mNotesText = nullptr;
    mNotesStyle = nullptr;
    mSmallNotesText = nullptr;
    mSmallNotesStyle = nullptr;
    mSmallNotesInfos = nullptr;
}

void QLR3Compte::ReadFixedRecords() {
    if (mPreferences == nullptr)
        return;
    ForEachFixedRecord([&](std::int16_t id, const char*, void* field, std::uint32_t size) {
        mPreferences->SafeGet(id, field, size);
    });
    mPreferences->GetArray(kSeparateursID, Separateurs());
    if (DefaultValues().mois == 0)
        DefaultValues().mois = kCurrentMonth;
}

void QLR3Compte::WriteFixedRecords() {
    if (mPreferences == nullptr)
        return;
    ForEachFixedRecord([&](std::int16_t id, const char* name, void* field, std::uint32_t size) {
        mPreferences->Put(id, CPPString::FromCString(name).GetPtr(), field, size);
    });
    mPreferences->PutArray(kSeparateursID, CPPString::FromCString(kSeparateursName).GetPtr(), Separateurs());
    RemoveOldVersionRecord();
}

void QLR3Compte::SetInternetStatementPrefs(const QLRCompteInternetPrefs& prefs) {
    QLRCompte::SetInternetStatementPrefs(prefs);
    if (mPreferences == nullptr)
        return;
    QLRCompteInternetPrefs stored = prefs;
    mPreferences->Put(kInternetPrefsID, CPPString::FromCString("Internet").GetPtr(), &stored, sizeof stored);
}

bool QLR3Compte::LoadSavedTotals() {
    if (mSavedTotals == nullptr)
        return false;
    try {
        const std::uint32_t size = platform::GetHandleSize(mSavedTotals);
        CPPtrStream stream(static_cast<const void*>(platform::HandleData(mSavedTotals)), size);
        QLR3CompteDataHeader header;
        if (stream.ReadData(&header, sizeof header) != sizeof header)
            throw CPException::FromCode(cp_error::kMessageSaysAll);
        QLR3CompteDataHeader::ConvertFromStorage(header, mEncoding);
        if (header.marker != RecordDataHeader::kMarker || header.type != QLR3CompteDataHeader::kSavedTotalsKind)
            throw CPException::FromCode(cp_error::kMessageSaysAll);
        GetTotaux()->Read(stream, CPDataEncoding::Native());
        const std::uint8_t* bytes = platform::HandleData(mSavedTotals);
        mFoundSavedTotals.assign(bytes, bytes + size);
        DisposeHandleAndClear(mSavedTotals);
        return true;
    } catch (...) {
        DisposeHandleAndClear(mSavedTotals);
        return false;
    }
}

void QLR3Compte::WriteSavedTotals() {
    CPHandleStream block(true, true);
    QLR3CompteDataHeader header(QLR3CompteDataHeader::kSavedTotalsKind);
    const CPDate now = GetCurrentCPDate();
    header.creation = now;
    header.modification = now;
    QLR3CompteDataHeader::ConvertToStorage(header, mEncoding);
    block.WriteData(&header, sizeof header);
    GetTotaux()->Write(block, CPDataEncoding::Native());

    // The same totals keep the block the opening found, with its dates.
    const std::uint32_t size = block.GetSize();
    const std::uint8_t* bytes = platform::HandleData(block.GetHandle());
    if (mFoundSavedTotals.size() == size &&
        std::equal(bytes + sizeof header, bytes + size, mFoundSavedTotals.begin() + sizeof header))
        bytes = mFoundSavedTotals.data();

    // The file holds these very bytes past unchanged records already.
    if (mSavedTotalsAt != UINT32_MAX && mDataOwedFrom == UINT32_MAX && bytes == mFoundSavedTotals.data()) {
        mSavedTotalsAt = UINT32_MAX;
        return;
    }
    // After the records, so they go first.
    WriteOwedData();
    CutSavedTotalsLeft();
    CMacFileStream& stream = *DataStream();
    stream.SetPosition(0, CPStream::kFromEnd);
    stream.WriteData(bytes, size);
    stream.FlushData();
}

void QLR3Compte::WriteClosingRecords() {
    // The saved totals and the records reach the files together.
    CPWriteStep step;
    MacHeldWrites held;
    held.Hold(GetMacStorage());
    if (DataStream() != nullptr)
        held.Hold(*DataStream());
    // Each is written even when another fails.
    std::exception_ptr failure;
    RunKeepingFirstFailure(failure, [this] {
        if (!mNoSavedTotals)
            WriteSavedTotals();
    });
    RunKeepingFirstFailure(failure, [this] {
        WriteFixedRecords();
        // The orders now; the sets' closing finds them written and writes nothing more.
        for (const std::unique_ptr<CPResourceSet>& set : mSets)
            set->SaveIndex();
    });
    held.Write();
    mClosingWritten = true;
    step.End();
    if (failure)
        std::rethrow_exception(failure);
}

void QLR3Compte::HoldWrites() {
    // Slots rewritten where they stand go through as usual; those added from here on wait.
    mHeldFrom = DataSize();
    auto held = std::make_unique<MacHeldWrites>();
    held->Hold(GetMacStorage());
    if (SideStream() != nullptr)
        held->Hold(GetSideStorage());
    if (DataStream() != nullptr)
        held->Hold(*DataStream());
    mHeldWrites = std::move(held);
}

void QLR3Compte::WriteHeld() {
    WriteHeldWrites(false);
}

void QLR3Compte::WriteHeldWrites(bool forClosing) {
    if (std::unique_ptr<MacHeldWrites> held = std::move(mHeldWrites)) {
        // The data file's part in one step; closing behind, the resource file's goes on the
        // closing's thread, else it joins the step.
        CPWriteStep step;
        WriteOwedData();
        if (std::exchange(mInfosOwed, false))
            WriteInfos();
        if (forClosing) {
            step.End();
            held->WriteForClosing();
            return;
        }
        held->Write();
        step.End();
    }
}

// ---- The information block --------------------------------------------------------------------

void QLR3Compte::InitNewInfos() {
    mInfos.devise = GetGroupe() != nullptr ? GetGroupe()->GetMainDevise() : 0;
    mInfos.reload = 1;
    WriteInfos();
    DisposeHandleAndClear(mData);
    mData = NewEmptyHandle();
    mBase = kBlockSize + mInfos.historiqueOffset;
}

void QLR3Compte::ReadInfos() {
    CMacFileStream& stream = *DataStream();
    const std::uint32_t size = stream.GetSize();
    if (size < kBlockSize)
        ThrowDamaged();
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.ReadData(&mInfos, sizeof mInfos) != sizeof mInfos)
        ThrowDamaged();
    QLR3CompteInfos::ConvertFromStorage(mInfos, mEncoding);
    if (mInfos.fileVersion != 0)
        throw CPException::FromStringList(kV3DocumentErrors, kBadVersion);
    const std::uint64_t start = static_cast<std::uint64_t>(kBlockSize) + mInfos.historiqueOffset;
    if (start > size)
        ThrowDamaged();
    if (!CheckPassword())
        ThrowBareCode(cp_error::kAlreadyReported);

    const std::uint32_t length = size - static_cast<std::uint32_t>(start);
    DisposeHandleAndClear(mData);
    mData = NewEmptyHandle();
    // With room to grow by half, as a block growing by steps takes: the first record added after
    // the opening then does not copy every record read. Only speed is at stake.
    const std::uint64_t room = std::uint64_t{length} + length / 2;
    if (room <= UINT32_MAX)
        platform::ReserveHandleRoom(mData, static_cast<std::uint32_t>(room));
    mData = SetHandleSizeChecked(mData, length);
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    if (stream.ReadData(platform::HandleData(mData), length) != length)
        ThrowDamaged();
    mBase = static_cast<std::uint32_t>(start);
}

void QLR3Compte::WriteInfos() {
    if (DataStream() == nullptr)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    // A copy being made, or a run of new records, writes its block once, at its end.
    if (DataWritesWait()) {
        mInfosOwed = true;
        return;
    }
    mInfos.header.type = RecordDataHeader::kInfoBlockKind;
    mInfos.header.deleted = 0;
    mInfos.modificationAppVersion = kAppVersion;
    CPWriteStep step;
    const bool written = WriteDatedBlock(
        *DataStream(), kBlockSize, [&](CPDate now) { mInfos.header.modification = now; },
        [&](std::uint8_t* block) {
        QLR3CompteInfos stored = mInfos;
        QLR3CompteInfos::ConvertToStorage(stored, mEncoding);
        std::memcpy(block, &stored, kInfosWritten);
    });
    if (written)
        CutSavedTotalsLeft();
    step.End();
}

// ---- The password --------------------------------------------------------------------------------

bool QLR3Compte::GetPassword(StringPtr password) {
    UnscrambleString(mInfos.passWord, kScrambled, password);
    return password[0] != 0;
}

void QLR3Compte::SetPassword(bool flag, ConstStringPtr password) {
    const unsigned char none[1] = {0};
    // Cleared first: no part of a former, longer password stays in the file.
    std::memset(mInfos.passWord, 0, sizeof mInfos.passWord);
    ScrambleString(flag ? password : none, kScrambled, mInfos.passWord);
    WriteInfos();
}

bool QLR3Compte::CheckPassword() {
    Str255 password;
    GetPassword(password);
    Str255 accepted = {0};
    if (GetGroupe() != nullptr)
        GetGroupe()->GetAcceptedPassword(accepted);
    Str255 name;
    if (!CheckDocumentPassword(password, GetName(name), accepted))
        return false;
    if (GetGroupe() != nullptr)
        GetGroupe()->SetAcceptedPassword(accepted);
    return true;
}

// ---- Checks and repairs at opening -------------------------------------------------------------

void QLR3Compte::VerifyData(bool keepSavedTotals) {
    MontantSet computed;
    std::uint32_t count = 0;
    const std::uint32_t size = DataSize();
    // Where a piece too short for a slot begins; none when the data ends on a slot.
    std::uint32_t shortPiece = size;
    {
        CPDialDialog dialog(CPPString::FromStringList(kV3Questions, kOpeningProgress), 0, 0);
        for (std::uint32_t offset = 0; offset < size; offset += kSlotSize) {
            const std::uint32_t remaining = size - offset;
            const bool hasHeader = remaining >= sizeof(RecordDataHeader);
            const RecordDataHeader header = hasHeader ? HeaderAt(offset) : RecordDataHeader();
            if (hasHeader && header.marker == RecordDataHeader::kMarker &&
                header.type == QLR3CompteDataHeader::kSavedTotalsKind) {
                if (keepSavedTotals) {
                    DisposeHandleAndClear(mSavedTotals);
                    mSavedTotals = NewHandleFromData(platform::HandleData(mData) + offset, remaining);
                }
                // Out of the records now; out of the file with its first change.
                WriteOwedData();
                mData = SetHandleSizeChecked(mData, offset);
                mSavedTotalsAt = offset;
                // Records added in its place wait with the held ones: the file has the totals there.
                if (mHeldWrites != nullptr)
                    mHeldFrom = std::min(mHeldFrom, offset);
                break;
            }
            if (remaining < kSlotSize) {
                shortPiece = offset;
                break;
            }
            if (header.marker != RecordDataHeader::kMarker ||
                (header.type != RecordDataHeader::kEntryKind && header.type != RecordDataHeader::kSplitLineKind))
                ThrowDamaged();
            if (header.type == RecordDataHeader::kEntryKind && header.deleted == 0 && header.dataID != 0) {
                const Operation operation = ReadOperation(offset);
                computed.AddByStatus(operation.status, operation.montant);
                ++count;
            }
            dialog.SetProgress(static_cast<std::int32_t>(static_cast<std::uint64_t>(offset) * 100 / size));
        }
        dialog.SetProgress(100);
    }

    // A slot cut short is damage: nothing is read from it, and repairing takes it away.
    bool repairing = false;
    if (shortPiece < size) {
        AskToRepairOrStop(kV3Questions, kRepairQuestion);
        repairing = true;
        CutData(shortPiece);
    }
    const MontantSet& total = mInfos.total;
    const bool agrees = Near(total.prevu, computed.prevu) && Near(total.engage, computed.engage) &&
                        Near(total.pointe, computed.pointe) &&
                        mInfos.nbOfOperations == static_cast<std::uint16_t>(count);
    if (!agrees && !repairing)
        AskToRepairOrStop(kV3Questions, kRepairQuestion);
    mInfos.total = computed;
    mInfos.nbOfOperations = static_cast<std::uint16_t>(count);
}

template <class Line>
bool QLR3Compte::RepairLine(Line& line, std::int32_t& fixedCount) {
    bool fixed = false;
    if (mFixTvaAmounts && line.tva == 0 && std::fabs(line.montant) >= kFixAmountLimit &&
        std::fabs(line.montantTva - line.montant) < kFixAmountLimit) {
        line.montantTva = 0.0;
        ++fixedCount;
        fixed = true;
    }
    if (mFixOriginCurrency && line.deviseOrigine == 0 && GetGroupe() != nullptr) {
        double origine = 0.0;
        if (GetGroupe()->FindRoundDeviseAmount(line.montant, mOriginCurrency, qlr_devise::kEuro, origine)) {
            line.montantOrigine = origine;
            line.deviseOrigine = mOriginCurrency;
            fixed = true;
        }
    }
    if (mClearOriginCurrency && (line.deviseOrigine != 0 || line.montantOrigine != 0.0)) {
        line.deviseOrigine = 0;
        line.montantOrigine = 0.0;
        fixed = true;
    }
    return fixed;
}

void QLR3Compte::RepairOperations() {
    std::int32_t fixedCount = 0;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
        bool fixed = false;
        if (operation.fictive != 0 && std::fabs(operation.montant) >= kFixAmountLimit) {
            // The block's totals follow, or the next opening would find them off.
            mInfos.total.AddByStatus(operation.status, -operation.montant);
            operation.montant = 0.0;
            operation.deviseOrigine = 0;
            operation.montantOrigine = 0.0;
            fixed = true;
        }
        if (operation.isATitre != 0 && operation.titre == 0) {
            operation.isATitre = 0;
            fixed = true;
        }
        fixed = RepairLine(operation, fixedCount) || fixed;

        std::uint16_t splitCount = 0;
        double sum = 0.0;
        double sumTva = 0.0;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = FirstSousOperation(operation, split, splitPosition); found;
             found = NextSousOperation(operation, split, splitPosition)) {
            if (RepairLine(split, fixedCount))
                WriteSousOperation(SlotOffset(splitPosition, RecordDataHeader::kSplitLineKind), split);
            ++splitCount;
            sum += split.montant;
            sumTva += split.montantTva;
        }
        if (splitCount != operation.sousOpsNbr || sum != operation.montantSousOp ||
            sumTva != operation.montantTvaSousOp) {
            operation.sousOpsNbr = splitCount;
            operation.montantSousOp = sum;
            operation.montantTvaSousOp = sumTva;
            fixed = true;
        }
        if (fixed)
            WriteOperation(SlotOffset(position, RecordDataHeader::kEntryKind), operation);
    }
    DataStream()->FlushData();
    if (mFixTvaAmounts) {
        CPPString message = CPPString::FromStringList(kAccountMessages, kFixedCount);
        Str255 number;
        NumToPString(fixedCount, number);
        ReplaceParam(message, 1, number);
        ShowInfoAlert(message);
    }
}
