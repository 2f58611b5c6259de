#pragma once
// The account's platform layers and its version-3 file form.
//
// The account file X.cpt: its data part holds a 512-byte information block, the history, then the
// current operations and split lines in 256-byte slots (and, between a closing and the next
// opening, a saved totals block); its resource part is the side file X.cpt.rsrc. An optional
// X.cpt.alias.rsrc keeps the account's file references. The data part stays open for writing
// while the account is open, so a second process is kept out; every change is on the disk when
// its call returns, slots first, then the information block.

#include "documents/account/QLR3CompteData.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteSets.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "model/sets/QLRShellSets.h"
#include "platform/memory/Handles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The account file and its data stream.
class QLRMacCompte : public QLRCompte {
public:
    QLRMacCompte(QLRContainerServices* container, QLRUserPreferences* groupe, const CPFileSpec& file);

    // The file's name without its extension.
    StringPtr GetName(StringPtr name) override;
    void GetFileSpec(CPFileSpec& spec) override { spec = mFileSpec; }
    void CopyFileSpec(CPFileSpec& spec) { spec = mFileSpec; }
    bool IsFile(const CPFileSpec& file) const override;
    QLRContainerServices* GetContainer() const override { return mContainer; }
    // Null until the account opens.
    CMacFileStream* GetDataStream() const { return mDataStream.get(); }
    // Else, a version-3 file (by its type) read closed: its initial balances plus its totals, true.
    // A failure to read it is told and answers false.
    bool GetCompteFileSoldes(const CPFileSpec& file, MontantSet& soldes) override;

protected:
    const CPFileSpec& FileSpec() const { return mFileSpec; }
    std::unique_ptr<CMacFileStream>& DataStream() { return mDataStream; }
    std::unique_ptr<CMacFileStream>& SideStream() { return mSideStream; }

private:
    QLRContainerServices* mContainer;  // not owned
    CPFileSpec mFileSpec;
    std::unique_ptr<CMacFileStream> mDataStream;
    // The side file of the file references; null when there is none.
    std::unique_ptr<CMacFileStream> mSideStream;
};

// The two resource storages: the account file's and the side file's.
class QLRCarbonCompte : public QLRMacCompte {
public:
    // The side file of the file references, after the account file's path.
    static constexpr char kAliasSideSuffix[] = ".alias.rsrc";

    using QLRMacCompte::QLRMacCompte;

    CPResourceStorage* GetStorage() override { return &mStorage; }
    MacResourceStorage& GetMacStorage() { return mStorage; }
    // The side file's storage when the side file is open, else the account file's.
    CPResourceStorage* GetAliasStorage() override;
    // Removes the record 'vers' 2 of an older version from the account file, when it is there.
    virtual void RemoveOldVersionRecord();

protected:
    MacResourceStorage& GetSideStorage() { return mSideStorage; }

private:
    MacResourceStorage mStorage;
    MacResourceStorage mSideStorage;
};

// What the storing step of a new operation is given.
struct QLRStoreOperationRequest {
    QLRCompte* compte;
    Operation* operation;
    std::uint32_t* position;
    bool keepID;
};

// The version-3 account: the only one built.
class QLR3Compte : public QLRCarbonCompte {
public:
    static constexpr std::uint32_t kBlockSize = 512;
    static constexpr std::uint32_t kSlotSize = 256;

    // The options serve the repair pass at opening and the closing: amounts whose VAT equals them
    // without a VAT code are cleared (and counted), operations without a currency of origin get
    // the amount in `originCurrency` that gives them back in euros, currencies of origin are
    // cleared; `noSavedTotals` keeps the closing from saving the totals. `unused` is read by
    // nothing.
    QLR3Compte(QLRContainerServices* container, QLRUserPreferences* groupe, const CPFileSpec& file,
               bool fixTvaAmounts = false, bool fixOriginCurrency = false, bool unused = false,
               OSType originCurrency = 0, bool clearOriginCurrency = false, bool noSavedTotals = false);
    // Closes the account, deletes its modules, then closes the file; an account that did not open
    // writes nothing.
    ~QLR3Compte() override;

    // Creates the file (isNew) or opens it, reads and checks its data, registers the account with
    // the container, repairs the operations unless saved totals serve (`checkReload`), asks about
    // a converted account, and writes the block. Throws what fails (the bare code 0 when the user
    // stopped it, having been told); the account is then to be deleted.
    void Open(bool isNew, bool noGroupLink, bool checkReload) override;

    // The fixed settings records of the preferences set: a missing one leaves its field at its
    // default; a month rule of 0 in the default values becomes the current month (0xFFFE).
    virtual void ReadFixedRecords();
    // Rewrites (or adds) each one and the separators, then drops an older version's record.
    virtual void WriteFixedRecords();
    // The totals from the block saved at the last closing, when there is one and it reads whole;
    // else false, the block let go.
    virtual bool LoadSavedTotals();
    // A kind-4 header, then the totals' stored form in the native encoding, at the end of the
    // data part.
    virtual void WriteSavedTotals();
    // The closing's records (the saved totals unless they are kept out, the fixed records, the
    // sets' orders) as one step: one update of the resource file, whose crash leaves all of them
    // old or new, and one flush of the data. Throws what fails; the destructor then writes them
    // no more.
    void WriteClosingRecords();
    // Every write of the account's files held (MacHeldWrites) until WriteHeld, which puts each
    // file on the disk once and throws what fails: for a copy, which nobody relies on until it
    // is whole. Not for an action on a live account: its write step already takes its changes to
    // the files together, and a hold would let the slots rewritten in place reach the disk ahead
    // of the held ones added.
    void HoldWrites();
    void WriteHeld();
    // HoldWrites as soon as Open has written or read the information block: a new file made as
    // a copy needs none of the opening's other writes on the disk before WriteHeld.
    void HoldWritesFromOpening() { mHoldFromOpening = true; }
    // Every operation and split line of the file, the history's too: without a history, the
    // records in memory read in place (`data` then serves while the account stays unchanged);
    // else the file read whole. False before the account opens.
    bool LoadAllData(QLR3CompteData& data);

    // The information block of a new account: the group's main currency, a full recomputation at
    // the next opening; written, and the data is empty.
    virtual void InitNewInfos();
    // Reads the block and the current records; throws string list 351 entry 12 for a data part
    // too short or records that would start past its end, entry 11 for another version, the
    // bare code 0 when the password is refused.
    virtual void ReadInfos();
    // Stamps and writes the block at the start of the data part, then flushes it.
    void WriteInfos() override;
    // Walks the slots: a damaged slot throws string list 351 entry 12; the saved totals block is
    // kept (`keepSavedTotals`) and cut from the file with whatever follows it; a piece too short
    // for a slot, or totals and count off by more than 0.1, ask whether to repair ("OK" repairs,
    // "Annuler" stops with the bare code 0). The block is corrected in memory.
    virtual void VerifyData(bool keepSavedTotals);
    // Fixes the operations and split lines as the options say, and the split-line counts and sums
    // of each operation, rewriting what it changes.
    virtual void RepairOperations();

    bool GetPassword(StringPtr password) override;
    void SetPassword(bool flag, ConstStringPtr password) override;
    bool CheckPassword() override;

    // Through the version-3 copy maker.
    void CopyIntoAccountWithHistory(QLRCompte& target, CPDialDialog* progress, OSType devise,
                                    CPDate historyDate) override;
    void CopyIntoAccount(QLRCompte& target, CPDialDialog* progress, OSType devise, CPDate historyDate) override;

    // The store. Every position is checked: one that is not a current slot of the right kind
    // throws string list 351 entry 12.
    void AddOperation(Operation& operation, std::uint32_t& position, bool keepID) override;
    void ExpectNewRecords(std::size_t count) override;
    // Slots added from here on, slots rewritten among them and the information block wait in
    // memory, as under HoldWrites, but only the data file's: its resource files go on as usual.
    void GatherNewRecords() override;
    void WriteGatheredRecords() override;
    // Numbers and stores a new operation, then its bookkeeping; an id that 16 bits cannot follow
    // throws string list 258 entry 1 and stores nothing.
    virtual void StoreNewOperation(QLRStoreOperationRequest& request);
    // Refused by the lock date with string list 351 entry 36.
    void ChangeOperation(std::uint32_t position, const Operation& operation) override;
    // With its split lines; refused by the lock date with string list 351 entry 37.
    void DeleteOperation(std::uint32_t position) override;
    void GetOperation(std::uint32_t position, Operation& operation) override;
    using QLRCompte::FirstOperation;
    using QLRCompte::NextOperation;
    bool FirstOperation(Operation& operation, std::uint32_t& position) override;
    bool NextOperation(Operation& operation, std::uint32_t& position) override;
    void AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& position) override;
    void ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& split,
                             std::uint32_t position) override;
    void DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position) override;
    void GetSousOperation(std::uint32_t position, SousOperation& split) override;
    bool FirstSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) override;
    bool NextSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) override;

    // The record sets.
    CPResourceSet* GetResIndexesSet() override { return mResIndexes; }
    CPResourceSet* GetPreferencesSet() override { return mPreferences; }
    // Kept and written through at once: an import date left behind by a crash would import the
    // same lines twice.
    void SetInternetStatementPrefs(const QLRCompteInternetPrefs& prefs) override;
    CPResourceSet* GetCategoriesSet() override { return mCategories; }
    CPResourceSet* GetAffectationsSet() override { return mAffectations; }
    CPResourceSet* GetTargetsSet() override { return mTargets; }
    CPResourceSet* GetTauxTVASet() override { return mTauxTVA; }
    CPResourceSet* GetModesSet() override { return mModes; }
    CPResourceSet* GetChequiersSet() override { return mChequiers; }
    CPResourceSet* GetAutosSsOpsSet() override { return mAutosSsOps; }
    CPResourceSet* GetOpAutosSet() override { return mOpAutos; }
    CPResourceSet* GetOpGeneratesSet() override { return mOpGenerates; }
    CPResourceSet* GetPredSsOpsSet() override { return mPredSsOps; }
    CPResourceSet* GetOpPredsSet() override { return mOpPreds; }
    CPResourceSet* GetSsOpPredsSet() override { return mSsOpPreds; }
    CPResourceSet* GetDicoSet() override { return mDico; }
    CPResourceSet* GetTitresSet() override { return mTitres; }
    CPResourceSet* GetLibellesSet() override { return mLibelles; }
    CPResourceSet* GetFiltersSet() override { return mFilters; }
    CPResourceSet* GetFiltersSetsSet() override { return mFiltersSets; }
    CPResourceSet* GetSelectionsSet() override { return mSelections; }
    CPResourceSet* GetEventsSet() override { return mEvents; }
    CPResourceSet* GetSimulationsSet() override { return mSimulations; }
    CPResourceSet* GetPlacementEmpruntSet() override { return mPlacementEmprunt; }
    CPResourceSet* GetListColumnsSet() override { return mListColumns; }
    CPResourceSet* GetModuleDisplayPrefsSet() override { return mModuleDisplayPrefs; }
    CPResourceSet* GetTablePrefsSet() override { return mTablePrefs; }
    CPResourceSet* GetWindowPosSet() override { return mWindowPos; }
    CPResourceSet* GetPageSetupSet() override { return mPageSetup; }
    CPResourceSet* GetTiersSet() override { return mTiers; }
    CPResourceSet* GetAffairesSet() override { return mAffaires; }
    CPResourceSet* GetNotesTextSet() override { return mNotesText; }
    CPResourceSet* GetNotesStyleSet() override { return mNotesStyle; }
    CPResourceSet* GetSmallNotesTextSet() override { return mSmallNotesText; }
    CPResourceSet* GetSmallNotesStyleSet() override { return mSmallNotesStyle; }
    CPResourceSet* GetSmallNotesInfosSet() override { return mSmallNotesInfos; }
    // How many sets the account keeps while it is open, and each in the order they were made.
    std::size_t CountSets() const { return mSets.size(); }
    CPResourceSet* GetSetAt(std::size_t index) const { return mSets.at(index).get(); }

protected:
    QLR3CompteInfos& Infos() override { return mInfos; }

private:
    // WriteHeld, or for a closing behind (MacHeldWrites::WriteForClosing).
    void WriteHeldWrites(bool forClosing);
    // Positions of the split lines by their parent's data id, in file order, with a mark for each
    // id that ever had some: most operations have none, and the mark answers them without a search.
    class SplitIndex {
    public:
        std::vector<std::uint32_t>& operator[](std::uint16_t id) {
            mMarks[id / 64] |= std::uint64_t{1} << (id % 64);
            return mLists[id];
        }
        const std::vector<std::uint32_t>* Find(std::uint16_t id) const {
            if (((mMarks[id / 64] >> (id % 64)) & 1) == 0)
                return nullptr;
            const auto found = mLists.find(id);
            return found == mLists.end() ? nullptr : &found->second;
        }
        void Clear() {
            mLists.clear();
            mMarks.fill(0);
        }

    private:
        std::unordered_map<std::uint16_t, std::vector<std::uint32_t>> mLists;
        std::array<std::uint64_t, 1024> mMarks{};
    };

    void OpenSideFile();
    // The 35 sets, in their order; deleted in reverse, the order set last.
    void MakeSets();
    void DeleteSets();
    template <typename Set, typename... Args>
    Set* MakeSet(Args&&... args);
    std::uint32_t DataSize() const { return platform::GetHandleSize(mData); }
    // The header of the slot at that offset of the data, in memory form.
    RecordDataHeader HeaderAt(std::uint32_t offset) const;
    // The parent's data id of the split line at that offset.
    std::uint16_t ParentAt(std::uint32_t offset) const;
    // A slot's kind, deletion mark and whether it has a data id, from its stored bytes: none
    // depends on the byte order, so the walks need not convert the whole header of each slot.
    struct SlotKind {
        std::uint8_t type;
        std::uint8_t deleted;
        bool numbered;
    };
    SlotKind KindAt(std::uint32_t offset) const;
    // The offset of a current slot of that kind at the position, or the damaged-account error.
    std::uint32_t SlotOffset(std::uint32_t position, std::uint8_t kind) const;
    Operation ReadOperation(std::uint32_t offset) const;
    SousOperation ReadSousOperation(std::uint32_t offset) const;
    // The same read into a record the caller keeps, without a copy on the way.
    void ReadOperation(std::uint32_t offset, Operation& operation) const;
    void ReadSousOperation(std::uint32_t offset, SousOperation& split) const;
    // Into the file, then into the data.
    void WriteOperation(std::uint32_t offset, const Operation& operation);
    void WriteSousOperation(std::uint32_t offset, const SousOperation& split);
    // A split line's parent with its new split totals, written and told as an operation change.
    void WriteSplitParent(std::uint32_t position, std::uint32_t offset, const Operation& former,
                          const Operation& current);
    void WriteSlotBytes(std::uint32_t offset, const void* bytes, std::uint32_t length);
    // A new slot at the end of the data and of the file; its position.
    std::uint32_t AppendSlot(const std::uint8_t (&slot)[kSlotSize]);
    // The data and the file end at that offset of the data.
    void CutData(std::uint32_t offset);
    // During a hold the slots stay in memory; the data from the first one owed is written in one go.
    void WriteOwedData();
    void CutSavedTotalsLeft();
    void IndexSplitLines();
    void ReindexSplitLine(std::uint32_t offset, std::uint16_t from, std::uint16_t to);
    // Fixes 3 to 5 of the repair pass on an operation's or a split line's own fields.
    template <class Line>
    bool RepairLine(Line& line, std::int32_t& fixedCount);

    std::vector<std::unique_ptr<CPResourceSet>> mSets;
    QLRCompteResIndexesSet* mResIndexes = nullptr;
    QLRComptePreferencesSet* mPreferences = nullptr;
    QLRCompteCategoriesSet* mCategories = nullptr;
    QLRCompteAffectationsSet* mAffectations = nullptr;
    QLRCompteTargetsSet* mTargets = nullptr;
    QLRCompteTauxTVASet* mTauxTVA = nullptr;
    QLRCompteModesSet* mModes = nullptr;
    QLRCompteChequiersSet* mChequiers = nullptr;
    QLRCompteAutosSsOpsSet* mAutosSsOps = nullptr;
    QLRCompteOpAutosSet* mOpAutos = nullptr;
    QLRCompteOpGeneratesSet* mOpGenerates = nullptr;
    QLRComptePredSsOpsSet* mPredSsOps = nullptr;
    QLRCompteOpPredsSet* mOpPreds = nullptr;
    QLRCompteSsOpPredsSet* mSsOpPreds = nullptr;
    QLRCompteDicoSet* mDico = nullptr;
    QLRCompteTitresSet* mTitres = nullptr;
    QLRCompteLibellesSet* mLibelles = nullptr;
    QLRCompteFiltersSet* mFilters = nullptr;
    QLRCompteFiltersSetsSet* mFiltersSets = nullptr;
    QLRCompteSelectionsSet* mSelections = nullptr;
    QLRCompteEventsSet* mEvents = nullptr;
    QLRCompteSimulationsSet* mSimulations = nullptr;
    QLRPlacementEmpruntSet* mPlacementEmprunt = nullptr;
    QLRCompteListColumnsSet* mListColumns = nullptr;
    QLRModuleDisplayPrefsSet* mModuleDisplayPrefs = nullptr;
    QLRTablePrefsSet* mTablePrefs = nullptr;
    QLRWindowPosSet* mWindowPos = nullptr;
    QLRPageSetupSet* mPageSetup = nullptr;
    QLRCompteTiersSet* mTiers = nullptr;
    QLRCompteAffairesSet* mAffaires = nullptr;
    QLRCompteNotesTextSet* mNotesText = nullptr;
    QLRCompteNotesStyleSet* mNotesStyle = nullptr;
    QLRSmallNotesTextSet* mSmallNotesText = nullptr;
    QLRSmallNotesStyleSet* mSmallNotesStyle = nullptr;
    QLRSmallNotesInfosSet* mSmallNotesInfos = nullptr;
    QLR3CompteInfos mInfos;
    // The current records as the file holds them (stored form); the first lies at `mBase`.
    Handle mData = nullptr;
    Handle mSavedTotals = nullptr;
    // The saved totals' block as the opening found it: written back as it was when the totals are
    // the same, so that the file keeps its bytes.
    std::vector<std::uint8_t> mFoundSavedTotals;
    std::uint32_t mBase = kBlockSize;
    SplitIndex mSplitIndex;
    CPDataEncoding mEncoding = CPDataEncoding::BigEndian();
    bool mNoSavedTotals;
    bool mClosingWritten = false;
    std::unique_ptr<MacHeldWrites> mHeldWrites;
    bool mHoldFromOpening = false;
    // Opened for a group's action over its accounts, which waits for their files at its end: its
    // closing writes the account file behind, on a thread of its own.
    bool mClosesBehind = false;
    bool mInfosOwed = false;
    // Runs of gathered new records open (NewRecordsGathered).
    int mGathering = 0;
    // The data file's writes wait in memory: held, or gathered.
    bool DataWritesWait() const { return mHeldWrites != nullptr || mGathering > 0; }
    // The offset in `mData` from which the file lags behind memory (none: the data's size or more).
    std::uint32_t mDataOwedFrom = UINT32_MAX;
    // While writes are held, slots from this offset on wait in memory; those before it are
    // rewritten where they stand as they change.
    std::uint32_t mHeldFrom = 0;
    // The file is still to be cut to the end of the data in memory.
    bool mCutOwed = false;
    // Where the saved totals the last closing appended still lie in the file, past the records: an
    // opening that changes nothing leaves them there, and the first change of the file cuts them.
    std::uint32_t mSavedTotalsAt = UINT32_MAX;
    bool mFixTvaAmounts;
    bool mFixOriginCurrency;
    OSType mOriginCurrency;
    bool mClearOriginCurrency;
};
