// The company group file: its creation and opening, its sets and side files, the header with the
// conversion of a personal group, the password, and the check of the invoice slots at opening.

#include "documents/group/QLR3UserPreferences.h"

#include "documents/account/QLRDatedBlock.h"
#include "documents/account/QLRRepairQuestion.h"
#include "documents/group/QLRUserPrefsCopyMaker.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "platform/resources/ResourceFile.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <exception>

namespace {

constexpr OSType kGroupCreator = FourCC("QlrG");
constexpr OSType kCompanyGroupType = FourCC("SOC3");
constexpr OSType kPersonalGroupType = FourCC("USR3");

// The company group's messages (string list 603).
constexpr std::int16_t kCompanyMessages = 603;
constexpr std::int16_t kBadVersion = 1;
constexpr std::int16_t kOpeningProgress = 2;
constexpr std::int16_t kDamaged = 3;
constexpr std::int16_t kRepairQuestion = 4;

constexpr int kScrambled = 1;
constexpr std::uint8_t kAppVersion = 9;
// The marker of the header, as the bytes of each byte order begin.
constexpr std::uint8_t kMarkerBigEndian[4] = {0xA5, 0xB1, 0xC9, 0x1D};
constexpr std::uint8_t kMarkerLittleEndian[4] = {0x1D, 0xC9, 0xB1, 0xA5};

[[noreturn]] void ThrowDamaged() {
    throw CPException::FromStringList(kCompanyMessages, kDamaged);
}

// The resource part is missing, or its bytes are no resource file: the group does not read whole.
bool IsUnreadableResourcePart(std::int32_t code) {
    return code == platform::res_error::kResFileNotFound || code == platform::res_error::kMapRead;
}

// What every header this program writes holds besides its marker and version: its kind, zeros in
// its padding and after it up to the slots, flags of 0 or 1, decimal places the settings can give,
// colour names that fit their field. Anything else is damage, which would show as it reads.
bool IsWholeHeader(const QLRProUserPrefs& header, const std::uint8_t* block, std::uint32_t size) {
    if (header.header.type != RecordDataHeader::kInfoBlockKind || header.header.deleted != 0)
        return false;
    if (header.reserved1 != 0 || header.reserved2 != 0 || header.reserved3 != 0 || header.reserved4 != 0)
        return false;
    if (!std::all_of(block + sizeof header, block + size, [](std::uint8_t byte) { return byte == 0; }))
        return false;
    for (const std::uint8_t flag : {header.reload, header.crypt, header.milliers, header.showToolBar,
                                    header.columnsSep, header.linesSep, header.linesListing})
        if (flag > 1)
            return false;
    if (header.decimales > QLRProUserPrefs::kMaxDecimales || header.resultDecimals > QLRProUserPrefs::kMaxDecimales ||
        header.titresQtyDecimals > QLRProUserPrefs::kMaxTitresQtyDecimals)
        return false;
    return std::all_of(std::begin(header.colors), std::end(header.colors),
                       [](const UserColorItem& color) { return color.name[0] < sizeof color.name; });
}

// The records of the group file whose bytes say how many items they hold: each set's order (items
// of two levels), the schedule's and the budget extras' items after their fixed part.
struct CountedRecords {
    OSType type;
    std::uint32_t fixedPart;
    std::uint32_t itemSize;
};
constexpr CountedRecords kCountedRecords[] = {
    {FourCC("HIER"), 0, sizeof(CPHierResourceItem)},
    {FourCC("CEVT"), sizeof(QLRUserEcheancierHeader), sizeof(QLRUserEcheancierItem)},
    {FourCC("PBDX"), sizeof(PosteExtra), sizeof(PosteExtraItem)},
};
constexpr OSType kOrderType = FourCC("HIER");

// Whether a stored order's items, whole already, are each a record (level 0) or a child (level 1).
bool HasTwoLevels(const std::vector<std::uint8_t>& bytes, const CPDataEncoding& encoding) {
    const std::size_t itemSize = sizeof(CPHierResourceItem);
    for (std::size_t at = bytes.size() % itemSize; at + itemSize <= bytes.size(); at += itemSize) {
        std::uint16_t level = 0;
        std::memcpy(&level, bytes.data() + at, sizeof level);
        if (CPDataEncoding::SwapsIntegers(encoding))
            level = SwapInt16(level);
        if (level > 1)
            return false;
    }
    return true;
}

// The first four bytes of the file's data; false when it has fewer.
bool ReadLeadingBytes(const CPFileSpec& file, std::uint8_t (&bytes)[4]) {
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        stream.Open(CPFileStream::kRead);
        return stream.ReadData(bytes, sizeof bytes) == sizeof bytes;
    } catch (...) {
        return false;
    }
}

}  // namespace

OSType GetGroupFileType(const CPFileSpec& file) {
    const OSType type = GetFileSpecType(file);
    if (type == kCompanyGroupType)
        return type;
    if (type != kPersonalGroupType)
        return 0;
    std::uint8_t lead[4] = {};
    if (ReadLeadingBytes(file, lead) &&
        (std::memcmp(lead, kMarkerBigEndian, 4) == 0 || std::memcmp(lead, kMarkerLittleEndian, 4) == 0))
        return kCompanyGroupType;
    return kPersonalGroupType;
}

// ---- Life -----------------------------------------------------------------------------------------

QLR3UserPreferences::QLR3UserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                                         QLRContainerServices* application, const CPFileSpec& file)
    : QLRCarbonUserSociete(nextFunctions, nextVariables, application, file), mColors(this, ProPrefs().colors) {}

QLR3UserPreferences::~QLR3UserPreferences() {
    // Whatever the closing writes into the group's files is one step.
    platform::WriteStep step;
    // Whatever the closing writes into the group file's records is one update.
    MacHeldWrites closing;
    if (mFileOpen) {
        try {
            closing.Hold(GetGroupStorage());
        } catch (...) {
        }
    }
    try {
        Close();
    } catch (...) {
        // Going away: nobody is left to tell.
    }
    mNotesText.reset();
    mNotesStyle.reset();
    mNotesInfos.reset();
    // Only a group that opened gets its closing writes: a refused or damaged file stays as found.
    if (mFileOpen && !mClosingWritten) {
        try {
            WriteClosingRecords();
        } catch (...) {
        }
    }
    try {
        WriteHeld();
    } catch (...) {
    }
    DeleteSets();
    try {
        closing.Write();
    } catch (...) {
    }
    FileStream().reset();
    // Going away: nobody is left to tell of a failure.
    static_cast<void>(step.End());
}

void QLR3UserPreferences::WriteClosingRecords() {
    // The header and the records reach the files together.
    CPWriteStep step;
    MacHeldWrites held;
    held.Hold(GetGroupStorage());
    if (FileStream() != nullptr)
        held.Hold(*FileStream());
    // Each is written even when another fails.
    std::exception_ptr failure;
    RunKeepingFirstFailure(failure, [this] { WriteHeader(); });
    RunKeepingFirstFailure(failure, [this] {
        WriteFixedRecords();
        // The orders now, as the sets' closing would store them: that closing finds them closed
        // and writes nothing more, no second update.
        for (CPResourceSet* set : OrderedSets())
            set->SaveClosingIndex();
    });
    held.Write();
    mClosingWritten = true;
    step.End();
    if (failure)
        std::rethrow_exception(failure);
}

void QLR3UserPreferences::HoldWrites() {
    auto held = std::make_unique<MacHeldWrites>();
    held->Hold(GetGroupStorage());
    if (mTiersStream != nullptr)
        held->Hold(GetTiersStorage());
    if (mArticlesStream != nullptr)
        held->Hold(GetArticlesStorage());
    if (FileStream() != nullptr) {
        held->Hold(*FileStream());
        // The creation's deferral ends: what it owes is owed to the held writes.
        if (std::exchange(mHoldFromCreation, false))
            FileStream()->DeferFlushes(false);
    }
    mHeldWrites = std::move(held);
}

bool QLR3UserPreferences::HoldWritesIfFree() {
    if (mHeldWrites != nullptr || FileStream() == nullptr)
        return false;
    HoldWrites();
    return true;
}

void QLR3UserPreferences::WriteHeld() {
    if (std::unique_ptr<MacHeldWrites> held = std::move(mHeldWrites)) {
        // The data file's and the resource files' parts in one step.
        CPWriteStep step;
        WriteOwedParts();
        held->Write();
        step.End();
    }
}

void QLR3UserPreferences::WriteHeldAhead() {
    if (mHeldWrites != nullptr)
        mHeldWrites->WriteAhead();
}

void QLR3UserPreferences::WriteHeldAheadAsItGrows() {
    GetGroupStorage().WriteAheadEvery();
    if (mTiersStream != nullptr)
        GetTiersStorage().WriteAheadEvery();
    if (mArticlesStream != nullptr)
        GetArticlesStorage().WriteAheadEvery();
}

void QLR3UserPreferences::WriteOwedParts() {
    WriteOwedData();
    if (std::exchange(mHeaderOwed, false))
        WriteHeaderBlock();
}

void QLR3UserPreferences::WriteOwedData() {
    const std::uint32_t from = std::exchange(mDataOwedFrom, UINT32_MAX);
    if (from >= DataSize() || FileStream() == nullptr)
        return;
    CMacFileStream& stream = *FileStream();
    stream.SetPosition(static_cast<std::int32_t>(Base() + from), CPStream::kFromStart);
    stream.WriteData(mData.data() + from, DataSize() - from);
}

std::vector<CPResourceSet*> QLR3UserPreferences::OrderedSets() {
    std::vector<CPResourceSet*> sets = {
        mComptes.get(),     mDevises.get(),      mModes.get(),        mCategories.get(),  mAffectations.get(),
        mPostes.get(),      mFiltersSets.get(),  mDico.get(),         mOpSelections.get(), mFacturesSel.get(),
        mTauxTVA.get(),     mDeclarationsTVA.get(), mAffaires.get(),  mImmobilisations.get(), mFamilies.get(),
        mTiers.get(),       mArticles.get()};
    std::erase(sets, nullptr);
    return sets;
}

void QLR3UserPreferences::DeleteSets() {
    mComptesEvents.reset();
    mComptes.reset();
    mDevises.reset();
    mModes.reset();
    mCategories.reset();
    mAffectations.reset();
    mPostesExtra.reset();
    mPostes.reset();
    mFilters.reset();
    mFiltersSets.reset();
    mDico.reset();
    mPreferences.reset();
    mOpSelections.reset();
    mFacturesSel.reset();
    mColumns.reset();
    mListColumns.reset();
    mFacturesColumns.reset();
    mModuleDisplayPrefs.reset();
    mExternLinks.reset();
    mExternIDs.reset();
    mTablePrefs.reset();
    mWindowPos.reset();
    mDialogPos.reset();
    mPageSetup.reset();
    mAffaires.reset();
    mTauxTVA.reset();
    mDeclarationsTVA.reset();
    mImmobilisations.reset();
    mFamilies.reset();
    mTiers.reset();
    mTiersStream.reset();
    mArticles.reset();
    mArticlesStream.reset();
    mResIndexes.reset();
}

// ---- Opening -------------------------------------------------------------------------------------

void QLR3UserPreferences::Open(bool create, bool bare, bool withDefaults, bool rememberAsLast, bool fifth) {
    // A step that a crash cut short is finished or undone before the files are read, here and
    // where a step made files (a copy's folder).
    CPFileSpec folder;
    if (GetParentFolderSpec(FileSpec(), folder))
        platform::RecoverInterruptedSteps(FileSpecToPath(folder));
    platform::RecoverRegisteredSteps();
    // What the opening writes (a repair, the header) is one step.
    CPWriteStep step;
    FileStream() = std::make_unique<CMacFileStream>(FileSpec());
    CMacFileStream& stream = *FileStream();
    if (mHoldFromCreation)
        stream.DeferFlushes(true);
    if (create)
        stream.Create(kGroupCreator, kCompanyGroupType, false, true);
    stream.Open(CPFileStream::kReadWrite);
    stream.JoinWriteSteps();
    try {
        GetGroupStorage().SetRefNum(stream.OpenResourcePart(CPFileStream::kReadWrite));
    } catch (const CPException& failure) {
        if (IsUnreadableResourcePart(failure.GetCode()))
            ThrowDamaged();
        throw;
    }

    // The file is read and checked whole, and any question asked, before the sets are built and
    // anything is written: a group refused, or whose repair is declined, keeps its bytes.
    if (create) {
        ProPrefs().reload = 1;
        mData.clear();
        WriteHeader();
    } else {
        CheckCountedRecords();
        ReadHeader();
    }
    CheckData();
    BuildSets();
    OpenSideFiles();
    ReadFixedRecords();
    QLRCarbonUserSociete::Open(create, bare, withDefaults, rememberAsLast, fifth);
    step.End();
    mFileOpen = true;
}

void QLR3UserPreferences::CheckCountedRecords() {
    MacResourceStorage& storage = GetGroupStorage();
    std::vector<std::uint8_t> bytes;
    for (const CountedRecords& records : kCountedRecords) {
        const TypeRef type = storage.RegisterType(records.type);
        struct Unregister {
            MacResourceStorage& storage;
            TypeRef type;
            ~Unregister() { storage.UnregisterType(type); }
        } unregister{storage, type};
        const std::int32_t count = storage.CountResources(type);
        for (std::int32_t position = 1; position <= count; ++position) {
            CPDataEncoding encoding;
            Str255 name;
            storage.ReadWithName(type, storage.GetIDAt(type, position), encoding, bytes, name);
            if (bytes.size() <= records.fixedPart)
                continue;
            const auto size = static_cast<std::uint32_t>(bytes.size() - records.fixedPart);
            if (!CPArray::IsWholeFlattened(bytes.data() + records.fixedPart, size, records.itemSize, encoding) ||
                (records.type == kOrderType && !HasTwoLevels(bytes, encoding)))
                ThrowDamaged();
        }
    }
}

void QLR3UserPreferences::BuildSets() {
    CPResourceStorage* storage = GetStorage();
    mResIndexes = std::make_unique<QLRUserResIndexesSet>(storage);
    CPResourceSet* order = mResIndexes.get();
    mPreferences = std::make_unique<QLRUserPreferencesSet>(storage);
    mComptes = std::make_unique<QLRUserComptesSet>(this, storage, order);
    mComptesEvents = std::make_unique<QLRUserComptesEventsSet>(storage, mComptes.get());
    mDevises = std::make_unique<QLRUserDevisesSet>(this, storage, order);
    mModes = std::make_unique<QLRUserModesSet>(this, storage, order);
    mCategories = std::make_unique<QLRUserCategoriesSet>(this, storage, order);
    mAffectations = std::make_unique<QLRUserAffectationsSet>(this, storage, order);
    mPostes = std::make_unique<QLRUserPostesSet>(this, storage, order, mCategories.get());
    mPostesExtra = std::make_unique<QLRUserPostesExtraSet>(storage, mPostes.get());
    mFilters = std::make_unique<QLRUserFiltersSet>(this, storage);
    mFiltersSets = std::make_unique<QLRUserFiltersSetsSet>(this, storage, order, mFilters.get());
    mDico = std::make_unique<QLRUserDicoSet>(this, storage, order);
    mOpSelections = std::make_unique<QLRUserOpSelectionsSet>(this, storage, order);
    mFacturesSel = std::make_unique<QLRUserFacturesSelSet>(this, storage, order);
    mColumns = std::make_unique<QLRUserColumnsSet>(this, storage);
    mListColumns = std::make_unique<QLRUserListColumnsSet>(this, storage);
    mFacturesColumns = std::make_unique<QLRUserFacturesColumnsSet>(this, storage);
    mModuleDisplayPrefs = std::make_unique<QLRModuleDisplayPrefsSet>(storage);
    mTablePrefs = std::make_unique<QLRTablePrefsSet>(storage);
    mWindowPos = std::make_unique<QLRWindowPosSet>(storage);
    mDialogPos = std::make_unique<QLRDialogPosSet>(storage);
    mPageSetup = std::make_unique<QLRPageSetupSet>(storage);
    mNotesText = std::make_unique<QLRSmallNotesTextSet>(storage);
    mNotesStyle = std::make_unique<QLRSmallNotesStyleSet>(storage);
    mNotesInfos = std::make_unique<QLRSmallNotesInfosSet>(storage);
    mTauxTVA = std::make_unique<QLRUserTauxTVASet>(this, storage, order);
    mDeclarationsTVA = std::make_unique<QLRUserDeclarationsTVASet>(this, storage, order);
    mAffaires = std::make_unique<QLRUserAffairesSet>(this, storage, order);
    mImmobilisations = std::make_unique<QLRUserImmobilisationsSet>(this, storage, order);
    mFamilies = std::make_unique<QLRUserFamiliesSet>(this, storage, order, mCategories.get());
    mExternLinks = std::make_unique<QLRUserExternLinksSet>(this, storage);
}

std::unique_ptr<CMacFileStream> QLR3UserPreferences::OpenSideFile(ConstStringPtr name, MacResourceStorage& storage) {
    CPFileSpec folder;
    CPFileSpec side;
    if (!GetParentFolderSpec(FileSpec(), folder) || !MakeFileSpecInFolder(folder, name, side) ||
        !FileSpecIsFile(side))
        return nullptr;
    try {
        auto stream = std::make_unique<CMacFileStream>(side);
        storage.SetRefNum(stream->OpenResourcePart(CPFileStream::kReadWrite));
        return stream;
    } catch (...) {
        storage.SetRefNum(CMacFileStream::kNoResourceFile);
        return nullptr;
    }
}

void QLR3UserPreferences::OpenSideFiles() {
    CPResourceSet* order = mResIndexes.get();
    // Any failure on the way leaves the sets in the group file, silently.
    try {
        mTiersStream = OpenSideFile(CPPString::FromCString("Tiers.rsrc"), GetTiersStorage());
        if (mTiersStream != nullptr) {
            mExternIDs = std::make_unique<QLRExternIDResourceSet>(&GetTiersStorage());
            mTiers = std::make_unique<QLRUserTiersSet>(this, &GetTiersStorage(), order, mExternIDs.get());
        }
    } catch (...) {
        mTiers.reset();
        mExternIDs.reset();
    }
    if (mTiers == nullptr) {
        mTiersStream.reset();
        mExternIDs = std::make_unique<QLRExternIDResourceSet>(GetStorage());
        mTiers = std::make_unique<QLRUserTiersSet>(this, GetStorage(), order, mExternIDs.get());
    }

    try {
        mArticlesStream = OpenSideFile(CPPString::FromCString("Articles.rsrc"), GetArticlesStorage());
        if (mArticlesStream != nullptr)
            mArticles = std::make_unique<QLRUserArticlesSet>(this, &GetArticlesStorage(), order);
    } catch (...) {
        mArticles.reset();
    }
    if (mArticles == nullptr) {
        mArticlesStream.reset();
        mArticles = std::make_unique<QLRUserArticlesSet>(this, GetStorage(), order);
    }
}

// ---- The header --------------------------------------------------------------------------------

void QLR3UserPreferences::WriteHeader() {
    if (FileStream() == nullptr)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    if (mHeldWrites != nullptr) {
        mHeaderOwed = true;
        return;
    }
    WriteHeaderBlock();
}

void QLR3UserPreferences::WriteHeaderBlock() {
    QLRProUserPrefs& header = ProPrefs();
    header.header.type = RecordDataHeader::kInfoBlockKind;
    header.header.deleted = 0;
    header.modificationAppVersion = kAppVersion;
    WriteDatedBlock(
        *FileStream(), kHeaderSize, [&](CPDate now) { header.header.modification = now; },
        [&](std::uint8_t* block) {
        QLRProUserPrefs stored = header;
        QLRProUserPrefs::ConvertToStorage(stored, mEncoding);
        std::memcpy(block, &stored, sizeof stored);
    });
}

void QLR3UserPreferences::ReadHeader() {
    if (GetGroupFileType(FileSpec()) == kPersonalGroupType) {
        ConvertPersonalGroup();
        return;
    }
    CMacFileStream& stream = *FileStream();
    const std::uint32_t size = stream.GetSize();
    if (size < kHeaderSize)
        ThrowDamaged();
    std::vector<std::uint8_t> block(kHeaderSize, 0);
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.ReadData(block.data(), kHeaderSize) != kHeaderSize)
        ThrowDamaged();
    QLRProUserPrefs header;
    std::memcpy(&header, block.data(), sizeof header);
    // The marker tells the byte order: a header written by this host reads as it is.
    if (header.header.marker != RecordDataHeader::kMarker) {
        QLRProUserPrefs::ConvertFromStorage(header, mEncoding);
        if (header.header.marker != RecordDataHeader::kMarker)
            ThrowDamaged();
    }
    if (header.fileVersion != 0)
        throw CPException::FromStringList(kCompanyMessages, kBadVersion);
    // A header no writer of the group leaves, or an archive of no whole slots or past the file's
    // end, is damage.
    if (!IsWholeHeader(header, block.data(), kHeaderSize) || header.historiqueOffset % kSlotSize != 0 ||
        std::uint64_t{kHeaderSize} + header.historiqueOffset > size)
        ThrowDamaged();
    ProPrefs() = header;
    if (!CheckPassword())
        ThrowBareCode(cp_error::kAlreadyReported);

    LoadData();
}

void QLR3UserPreferences::LoadData() {
    // What memory holds for the file goes to it before the file is read back.
    WriteOwedParts();
    CMacFileStream& stream = *FileStream();
    const std::uint32_t size = stream.GetSize();
    const std::uint64_t start = static_cast<std::uint64_t>(kHeaderSize) + ProPrefs().historiqueOffset;
    if (start > size)
        ThrowDamaged();
    mData.assign(size - static_cast<std::uint32_t>(start), 0);
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    if (!mData.empty() && stream.ReadData(mData.data(), DataSize()) != DataSize())
        ThrowDamaged();
}

void QLR3UserPreferences::ConvertPersonalGroup() {
    CMacFileStream& stream = *FileStream();
    QLRStdUserPrefs personal;
    try {
        const std::uint32_t size = stream.GetSize();
        const std::uint32_t length = std::min<std::uint32_t>(size, sizeof personal);
        stream.SetPosition(0, CPStream::kFromStart);
        if (stream.ReadData(&personal, length) == length)
            QLRStdUserPrefs::ConvertFromStorage(personal, mEncoding);
    } catch (...) {
        // What could be read stands; the rest keeps its defaults.
    }
    QLRProUserPrefs& header = ProPrefs();
    header.decimales = personal.decimales;
    header.milliers = personal.milliers;
    header.showToolBar = personal.showToolBar;
    header.toolBarPos = personal.toolBarPos;
    header.columnsSep = personal.columnsSep;
    header.linesSep = personal.linesSep;
    header.titresQtyDecimals = personal.titresQtyDecimals;
    header.resultDecimals = personal.resultDecimals;
    std::memcpy(header.colors, personal.colors, sizeof header.colors);
    header.reload = 1;
    mData.clear();
    WriteHeader();
    // The personal group's own data goes: what follows the header is the company group's.
    stream.SetSize(kHeaderSize);
    stream.FlushData();
}

bool QLR3UserPreferences::GetPassword(StringPtr password) {
    UnscrambleString(ProPrefs().passWord, kScrambled, password);
    return password[0] != 0;
}

void QLR3UserPreferences::SetPassword(bool enabled, ConstStringPtr password) {
    const unsigned char none[1] = {0};
    QLRProUserPrefs& header = ProPrefs();
    // Cleared first: no part of a former, longer password stays in the file.
    std::memset(header.passWord, 0, sizeof header.passWord);
    ScrambleString(enabled ? password : none, kScrambled, header.passWord);
    WriteHeader();
}

CPDate QLR3UserPreferences::GetHistoriqueDate() {
    return ProPrefs().historiqueDate;
}

// ---- Copies ---------------------------------------------------------------------------------------

void QLR3UserPreferences::SaveCopyTo(const CPFileSpec& file, CPDialDialog* progress, OSType devise,
                                     CPDate historiqueDate) {
    MakeCopyInPlace(file, [&](const CPFileSpec& made) {
        QLR3UserPreferences copy(nullptr, nullptr, GetApplication(), made);
        copy.HoldWritesFromCreation();
        copy.Open(true, true, false, false, false);
        copy.HoldWrites();
        copy.WriteHeldAheadAsItGrows();
        CopyTo(copy, progress, devise, historiqueDate);
        copy.WriteClosingRecords();
        copy.WriteHeld();
    });
}

void QLR3UserPreferences::CopyTo(QLR3UserPreferences& destination, CPDialDialog* progress, OSType devise,
                                 CPDate historiqueDate) {
    struct BusyCursor {
        BusyCursor() { PushCursorKind(2); }
        ~BusyCursor() { PopCursor(); }
    } busy;
    QLR3UserPrefsCopyMaker maker(*this, progress);
    maker.CopyTo(destination, devise, historiqueDate);
}

std::span<const std::uint8_t> QLR3UserPreferences::WholeData(std::vector<std::uint8_t>& block) {
    WriteOwedParts();
    CMacFileStream& stream = *FileStream();
    const std::uint32_t size = stream.GetSize();
    // Memory holds the file's bytes from where the loaded slots begin: with no archive before
    // them and nothing in the file past them, those are the whole data part.
    if (Base() == kHeaderSize && size == kHeaderSize + static_cast<std::uint64_t>(DataSize()))
        return {mData.data(), mData.size()};
    block.assign(size > kHeaderSize ? size - kHeaderSize : 0, 0);
    stream.SetPosition(static_cast<std::int32_t>(kHeaderSize), CPStream::kFromStart);
    if (!block.empty() && stream.ReadData(block.data(), static_cast<std::uint32_t>(block.size())) != block.size())
        ThrowDamaged();
    return block;
}

void QLR3UserPreferences::SetHistorique(CPDate date, std::uint32_t offset, std::uint32_t count) {
    // Slots owed to the file are placed from the current start of the data.
    WriteOwedData();
    QLRProUserPrefs& header = ProPrefs();
    header.historiqueDate = date;
    header.historiqueOffset = offset;
    header.nbOfFactures = count;
    WriteHeader();
    LoadData();
    IndexSlots();
}

void QLR3UserPreferences::MarkReload() {
    ProPrefs().reload = 1;
    WriteHeader();
}

// ---- Checking the invoices -----------------------------------------------------------------------

void QLR3UserPreferences::CheckData() {
    std::uint32_t count = 0;
    const std::uint32_t size = DataSize();
    // Where the slots end: at an end slot, at a piece too short for a slot, or with the data.
    std::uint32_t end = size;
    bool shortPiece = false;
    {
        CPDialDialog dialog(CPPString::FromStringList(kCompanyMessages, kOpeningProgress), 0, 0);
        for (std::uint32_t offset = 0; offset < size; offset += kSlotSize) {
            if (size - offset < kSlotSize) {
                end = offset;
                shortPiece = true;
                break;
            }
            const RecordDataHeader header = SlotHeader(offset);
            if (header.marker != RecordDataHeader::kMarker)
                ThrowDamaged();
            if (header.type == QLRFactureSlots::kEndKind) {
                end = offset;
                break;
            }
            if (header.type < RecordDataHeader::kEntryKind || header.type > QLRFactureSlots::kEndKind)
                ThrowDamaged();
            if (header.type == RecordDataHeader::kEntryKind && header.deleted == 0 && header.dataID != 0)
                ++count;
            dialog.SetProgress(static_cast<std::int32_t>(static_cast<std::uint64_t>(offset + kSlotSize) * 100 / size));
        }
        dialog.SetProgress(100);
    }

    // A slot cut short is damage: nothing is read from it, and repairing takes it away. A stored
    // count of 0 or less is corrected without asking.
    const auto stored = static_cast<std::int16_t>(ProPrefs().nbOfFactures);
    if (shortPiece || (stored > 0 && static_cast<std::uint32_t>(stored) != count))
        AskToRepairOrStop(kCompanyMessages, kRepairQuestion);
    if (end < size)
        CutData(end);
    ProPrefs().nbOfFactures = count;
    WriteHeader();
    IndexSlots();
}
