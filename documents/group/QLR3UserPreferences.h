#pragma once
// The company group: the group that is built, over its group file.
//
// The group file X.soc: its data part holds a 2048-byte header (the group's information block
// and standard preferences, big-endian), the archived invoices, then the invoices in 352-byte
// slots; its resource part (the side file X.soc.rsrc) holds the record sets. "Tiers.rsrc" and
// "Articles.rsrc" beside it, when they open, hold the third parties with their external ids and
// the articles. The data part stays open for writing while the group is open, so a second
// process is kept out; every invoice change is on the disk when its call returns, slots first,
// then the header.

#include "documents/group/QLRFactureSlots.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "model/sets/QLRShellSets.h"
#include "platform/memory/LargeArrays.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

class CPDialDialog;

// The type of a group file: 'SOC3' for ".soc", 'USR3' for ".grp" unless its data part begins
// with the company header (its marker in either byte order), which a converted personal group
// keeps under its old name since Linux records no file type. 0 for any other file.
OSType GetGroupFileType(const CPFileSpec& file);

// What the storing of a new invoice is given.
struct QLRStoreFactureRequest {
    Facture* facture;
    std::uint32_t* position;
    bool keepId;
};

class QLR3UserPreferences : public QLRCarbonUserSociete {
public:
    static constexpr std::uint32_t kHeaderSize = 2048;
    static constexpr std::uint32_t kSlotSize = 352;

    // The providers are the application's (null: the group's chains end with its own names).
    QLR3UserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                        QLRContainerServices* application, const CPFileSpec& file);
    // Closes the group, writes its header and its fixed records, then lets its sets and its file
    // go; a group whose file did not open writes nothing.
    ~QLR3UserPreferences() override;

    // Creates the file (`create`) or opens it, checks the records that count their own items,
    // reads or converts the header, checks the invoices, then builds the sets (the third parties
    // and the articles in their side files when these open), reads the fixed records and runs the
    // platform and base openings. A file that does not read whole (its resource part missing or
    // damaged, its header or slots damaged) throws string list 603 entry 3 before anything is
    // written. Throws what fails (the bare code 0 when the user stopped it, having been told);
    // the group is then to be deleted.
    void Open(bool create, bool bare, bool withDefaults, bool rememberAsLast, bool fifth) override;

    CPResourceSet* GetResIndexesSet() override { return mResIndexes.get(); }
    CPResourceSet* GetPreferencesSet() override { return mPreferences.get(); }
    CPResourceSet* GetColorsSet() override { return &mColors; }
    CPResourceSet* GetComptesSet() override { return mComptes.get(); }
    CPResourceSet* GetComptesEventsSet() override { return mComptesEvents.get(); }
    CPResourceSet* GetDevisesSet() override { return mDevises.get(); }
    CPResourceSet* GetCategoriesSet() override { return mCategories.get(); }
    CPResourceSet* GetAffectationsSet() override { return mAffectations.get(); }
    CPResourceSet* GetModesSet() override { return mModes.get(); }
    CPResourceSet* GetPostesSet() override { return mPostes.get(); }
    QLRPostesExtraSet* GetPostesExtraSet() override { return mPostesExtra.get(); }
    CPResourceSet* GetFiltersSet() override { return mFilters.get(); }
    CPResourceSet* GetFiltersSetsSet() override { return mFiltersSets.get(); }
    CPResourceSet* GetDicoSet() override { return mDico.get(); }
    CPResourceSet* GetOpSelectionsSet() override { return mOpSelections.get(); }
    CPResourceSet* GetColumnsSet() override { return mColumns.get(); }
    CPResourceSet* GetListColumnsSet() override { return mListColumns.get(); }
    CPResourceSet* GetModuleDisplayPrefsSet() override { return mModuleDisplayPrefs.get(); }
    CPResourceSet* GetTablePrefsSet() override { return mTablePrefs.get(); }
    CPResourceSet* GetWindowPosSet() override { return mWindowPos.get(); }
    CPResourceSet* GetDialogPosSet() override { return mDialogPos.get(); }
    CPResourceSet* GetPageSetupSet() override { return mPageSetup.get(); }
    CPResourceSet* GetSmallNotesTextSet() override { return mNotesText.get(); }
    CPResourceSet* GetSmallNotesStyleSet() override { return mNotesStyle.get(); }
    CPResourceSet* GetSmallNotesInfosSet() override { return mNotesInfos.get(); }
    CPResourceSet* GetTauxTVASet() override { return mTauxTVA.get(); }
    CPResourceSet* GetDeclarationsTVASet() override { return mDeclarationsTVA.get(); }
    CPResourceSet* GetTiersSet() override { return mTiers.get(); }
    CPResourceSet* GetAffairesSet() override { return mAffaires.get(); }
    CPResourceSet* GetArticlesSet() override { return mArticles.get(); }
    CPResourceSet* GetImmobilisationsSet() override { return mImmobilisations.get(); }
    CPResourceSet* GetFamiliesSet() override { return mFamilies.get(); }
    CPResourceSet* GetFacturesSelSet() override { return mFacturesSel.get(); }
    CPResourceSet* GetFacturesColumnsSet() override { return mFacturesColumns.get(); }
    CPResourceSet* GetExternLinksSet() override { return mExternLinks.get(); }
    CPResourceSet* GetExternIDSet() override { return mExternIDs.get(); }

    // The header's password, scrambled there.
    bool GetPassword(StringPtr password) override;
    // Writes the header.
    void SetPassword(bool enabled, ConstStringPtr password) override;
    CPDate GetHistoriqueDate() override;

    // A new group file at the place, filled with a copy of this group under a hidden name beside
    // it, written once, then put in place of any file there (MakeCopyInPlace): a place an open
    // document holds is refused. A failure of the copy goes on to the caller (CPException code 0,
    // the user told) once the new group is closed and gone.
    void SaveCopyTo(const CPFileSpec& file, CPDialDialog* progress, OSType devise, CPDate historiqueDate) override;
    // This group copied into a freshly opened bare group, converted into `devise` (0: none), the
    // invoices before `historiqueDate` (0: none) archived; the busy cursor meanwhile.
    virtual void CopyTo(QLR3UserPreferences& destination, CPDialDialog* progress, OSType devise,
                        CPDate historiqueDate);
    // The whole data part after the header, archived invoices included, as the file holds it:
    // the slots in memory when they are all of it, else the file's bytes read into `block`.
    std::span<const std::uint8_t> WholeData(std::vector<std::uint8_t>& block);
    // Told before `count` slots are added in a row (a copy), so that memory grows once.
    void ExpectNewSlots(std::size_t count);
    // The file offset just past the last slot.
    std::uint32_t DataEnd() const { return Base() + DataSize(); }
    // The archive of the invoice store: the history date, where the loaded invoices begin (an
    // offset after the header) and how many they are; the header is written and the invoices
    // loaded again from there.
    void SetHistorique(CPDate date, std::uint32_t offset, std::uint32_t count);
    // Marks the header for a reload by the next opening and writes it.
    void MarkReload();

    // The invoice store. A position is the file offset of an invoice's header slot; one that
    // names no invoice reads as a missing record (the bare code 1).
    std::uint32_t CountFactures() override;
    // Stores a new invoice (it gets its data id unless `keepId`) and sends 'USER' 17. Every
    // failure comes out as a CPException (a bare code with string list 258 entry 1, anything
    // else as code -1); one of code 0 ends it quietly.
    void AddFacture(Facture& facture, std::uint32_t& position, bool keepId) override;
    // The invoice keeps its position and data id; its parts are written anew. 'USER' 18.
    void ChangeFacture(std::uint32_t position, const Facture& former, const Facture& facture) override;
    // Every slot of the invoice freed, after 'USER' 19; an invoice deleted already changes nothing.
    void DeleteFacture(std::uint32_t position) override;
    void ReadFactureHeader(std::uint32_t position, FactureHeader& header) override;
    void ReadFacture(std::uint32_t position, Facture& facture) override;
    bool FirstFacture(FactureHeader& header, std::uint32_t& position) override;
    bool NextFacture(FactureHeader& header, std::uint32_t& position) override;
    bool FindPreviousFacture(FactureHeader& header, std::uint32_t& position) override;
    bool GetFactureAt(std::uint32_t index, FactureHeader& header, std::uint32_t& position) override;
    // Writes a new invoice: its header slot is taken first but stays free while its parts are
    // written, and is made live last, so that a store cut short leaves no half invoice.
    virtual void StoreFacture(QLRStoreFactureRequest& request);
    using QLRUserPreferences::ChangeFacture;
    using QLRUserPreferences::FirstFacture;
    using QLRUserPreferences::NextFacture;

    // The closing's writes (the header, the fixed records, the sets' orders) as one step: one
    // update of the resource file, whose crash leaves all of them old or new, and one flush of
    // the data. Throws what fails; the destructor then writes them no more.
    void WriteClosingRecords();
    // Every write of the group's files held (MacHeldWrites) until WriteHeld, which puts each file
    // on the disk once and throws what fails: for a copy, which nobody relies on until it is
    // whole.
    void HoldWrites();
    // Asked before Open makes the files of a copy under a name of its own: not even their creation
    // is flushed; HoldWrites then takes them over, and WriteHeld flushes each once.
    void HoldWritesFromCreation() { mHoldFromCreation = true; }
    void WriteHeld() override;
    // While writes are held, the records added so far go to the resource files' free space and
    // towards the disk, which writes them while the rest is made; WriteHeld writes what changed
    // since and so waits for less.
    void WriteHeldAhead();
    // While its writes are held, its resource files' new records are written ahead each megabyte:
    // the disk takes a copy's long lists while the rest is copied.
    void WriteHeldAheadAsItGrows();
    bool HoldWritesIfFree() override;

    // The header at the start of the data part, stamped, in storage form, then flushed.
    void WriteHeader();
    // While writes are held (a copy being made) the slots and the header wait in memory and go
    // to the file in one write each.
    void WriteHeaderBlock();
    void WriteOwedData();
    void WriteOwedParts();
    // Reads the header (converting a personal group's) and loads the invoice slots. Throws
    // string list 603 entry 3 for a data part too short for its header or its archive, a header
    // in neither byte order, or one that no writer of the group leaves (its kind, padding, flags,
    // decimal places or colour names out of their bounds, an archive of no whole slots); entry 1
    // for another version; the bare code 0 when the password is refused.
    void ReadHeader();
    // Walks the invoice slots: a damaged slot throws string list 603 entry 3; a kind-7 slot ends
    // the data, and the file is cut there; a piece too short for a slot, or a count that does not
    // match, asks whether to repair before anything is written ("OK" repairs, "Annuler" stops
    // with the bare code 0). A stored count of 0 is corrected without asking.
    void CheckData();

    const QLRProUserPrefs& GetHeader() const { return GetProPrefs(); }

private:
    QLRFactureSlots Slots() const;
    // Reads the loaded slots from the file, from where the archive ends.
    void LoadData();
    // Where the loaded slots begin in the file.
    std::uint32_t Base() const { return kHeaderSize + ProPrefs().historiqueOffset; }
    std::uint32_t DataSize() const { return static_cast<std::uint32_t>(mData.size()); }
    const QLRProUserPrefs& ProPrefs() const { return GetProPrefs(); }
    using QLRUserPreferences::ProPrefs;

    // The records of the group file that count their own items (the sets' orders, the schedule's
    // and the budget extras' items) hold what they count; string list 603 entry 3 when one does
    // not. Read through the storage, before any set is built over it.
    void CheckCountedRecords();
    void BuildSets();
    void OpenSideFiles();
    // The side file's stream with its storage open on it, or null when the file is missing or
    // does not open.
    std::unique_ptr<CMacFileStream> OpenSideFile(ConstStringPtr name, MacResourceStorage& storage);
    void ConvertPersonalGroup();
    void DeleteSets();
    // The sets that keep their order in the order set.
    std::vector<CPResourceSet*> OrderedSets();

    // The 18-byte header of the slot at that block offset, in memory form.
    RecordDataHeader SlotHeader(std::uint32_t offset) const;
    std::uint32_t ParentAt(std::uint32_t offset) const;
    // The block offset of the invoice header slot at the position; the bare code 1 when none is.
    std::uint32_t HeaderOffset(std::uint32_t position) const;
    FactureHeader HeaderAt(std::uint32_t offset) const;
    // The next live invoice header at or after the offset, or false.
    bool WalkFrom(std::uint32_t offset, FactureHeader& header, std::uint32_t& position) const;
    // Writes a whole slot, in the file then in the block.
    void WriteSlot(std::uint32_t offset, const std::uint8_t* slot);
    // A free slot's offset (the lowest) or a new one at the end; `reserved` is never taken.
    std::uint32_t TakeSlot(const std::uint8_t* slot, std::uint32_t reserved);
    void WriteFacturePart(std::uint8_t kind, std::uint32_t invoiceId, bool setCreation, const void* record,
                          std::uint32_t length, std::uint32_t reserved);
    void WriteParts(const Facture& facture, std::uint32_t invoiceId, bool setCreation, std::uint32_t reserved);
    // Frees every part slot of the invoice, and its header slot when asked.
    void MarkFactureDeleted(std::uint32_t id, bool withHeader);
    void MarkSlotDeleted(std::uint32_t offset);
    // The block and the file end at that block offset.
    void CutData(std::uint32_t offset);
    // The part slots by invoice id and the free slots, from the block.
    void IndexSlots();
    void IndexSlot(std::uint32_t offset);

    // The sets, in the order the opening builds them; the colour table is the header's.
    std::unique_ptr<QLRUserResIndexesSet> mResIndexes;
    std::unique_ptr<QLRUserPreferencesSet> mPreferences;
    QLRUserColorsSet mColors;
    std::unique_ptr<QLRUserComptesSet> mComptes;
    std::unique_ptr<QLRUserComptesEventsSet> mComptesEvents;
    std::unique_ptr<QLRUserDevisesSet> mDevises;
    std::unique_ptr<QLRUserModesSet> mModes;
    std::unique_ptr<QLRUserCategoriesSet> mCategories;
    std::unique_ptr<QLRUserAffectationsSet> mAffectations;
    std::unique_ptr<QLRUserPostesSet> mPostes;
    std::unique_ptr<QLRUserPostesExtraSet> mPostesExtra;
    std::unique_ptr<QLRUserFiltersSet> mFilters;
    std::unique_ptr<QLRUserFiltersSetsSet> mFiltersSets;
    std::unique_ptr<QLRUserDicoSet> mDico;
    std::unique_ptr<QLRUserOpSelectionsSet> mOpSelections;
    std::unique_ptr<QLRUserFacturesSelSet> mFacturesSel;
    std::unique_ptr<QLRUserColumnsSet> mColumns;
    std::unique_ptr<QLRUserListColumnsSet> mListColumns;
    std::unique_ptr<QLRUserFacturesColumnsSet> mFacturesColumns;
    std::unique_ptr<QLRModuleDisplayPrefsSet> mModuleDisplayPrefs;
    std::unique_ptr<QLRTablePrefsSet> mTablePrefs;
    std::unique_ptr<QLRWindowPosSet> mWindowPos;
    std::unique_ptr<QLRDialogPosSet> mDialogPos;
    std::unique_ptr<QLRPageSetupSet> mPageSetup;
    std::unique_ptr<QLRSmallNotesTextSet> mNotesText;
    std::unique_ptr<QLRSmallNotesStyleSet> mNotesStyle;
    std::unique_ptr<QLRSmallNotesInfosSet> mNotesInfos;
    std::unique_ptr<QLRUserTauxTVASet> mTauxTVA;
    std::unique_ptr<QLRUserDeclarationsTVASet> mDeclarationsTVA;
    std::unique_ptr<QLRUserAffairesSet> mAffaires;
    std::unique_ptr<QLRUserImmobilisationsSet> mImmobilisations;
    std::unique_ptr<QLRUserFamiliesSet> mFamilies;
    std::unique_ptr<QLRUserExternLinksSet> mExternLinks;
    std::unique_ptr<QLRExternIDResourceSet> mExternIDs;
    std::unique_ptr<QLRUserTiersSet> mTiers;
    std::unique_ptr<QLRUserArticlesSet> mArticles;

    // The loaded invoice slots as the file holds them (storage form), in file order; megabytes
    // in a big group or a copy, hence on large pages.
    platform::LargeArray<std::uint8_t> mData;
    // The live part slots of each invoice, in block order, and the free slots.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> mParts;
    std::set<std::uint32_t> mFreeSlots;
    CPDataEncoding mEncoding = CPDataEncoding::BigEndian();
    std::unique_ptr<CMacFileStream> mTiersStream;
    std::unique_ptr<CMacFileStream> mArticlesStream;
    // The file opened: the closing writes its header and fixed records.
    bool mFileOpen = false;
    bool mClosingWritten = false;
    std::unique_ptr<MacHeldWrites> mHeldWrites;
    bool mHoldFromCreation = false;
    std::uint32_t mDataOwedFrom = UINT32_MAX;
    bool mHeaderOwed = false;
};
