#pragma once
// Reads an account file that is not open as a document: its currency, initial balances and
// totals, and its operations and split lines, each with the names of the list records it refers
// to, so that a caller can find or make the same records in another account, where the ids
// differ. It never writes.

#include "documents/account/QLR3CompteData.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "model/records/AmountRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <memory>

class CPResourceSet;
struct QLR3CompteInfos;

// The walks and the name lookup. Keys are the positions of the records walked.
class QLRCompteReader {
public:
    virtual ~QLRCompteReader() = default;

    virtual OSType GetDevise() = 0;
    virtual void GetReport(MontantSet& report) = 0;
    virtual void GetTotal(MontantSet& total) = 0;
    virtual bool FirstOperation(Operation& operation, std::uint32_t& key) = 0;
    virtual bool NextOperation(Operation& operation, std::uint32_t& key) = 0;
    // The split lines of an operation's data id, in file order.
    virtual bool FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) = 0;
    virtual bool NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) = 0;
    virtual bool FirstSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key);
    virtual bool NextSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key);
    // The reader's own, read-only.
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetTitresSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;

    // The walks with the names of the records named: every name is emptied and the record reset
    // first, so that an exhausted walk leaves empty names and a default record; an id the set
    // lacks leaves its name empty. A split line's third party is not named.
    bool FirstOperationNamed(Operation& operation, StringPtr categorie, StringPtr affectation, StringPtr affaire,
                             StringPtr tiers, StringPtr mode, StringPtr titre, std::uint32_t& key);
    bool NextOperationNamed(Operation& operation, StringPtr categorie, StringPtr affectation, StringPtr affaire,
                            StringPtr tiers, StringPtr mode, StringPtr titre, std::uint32_t& key);
    bool FirstSousOperationNamed(std::uint32_t operationID, SousOperation& split, StringPtr categorie,
                                 StringPtr affectation, StringPtr affaire, std::uint32_t& key);
    bool NextSousOperationNamed(std::uint32_t operationID, SousOperation& split, StringPtr categorie,
                                StringPtr affectation, StringPtr affaire, std::uint32_t& key);
    bool FirstSousOperationOfNamed(const Operation& operation, SousOperation& split, StringPtr categorie,
                                   StringPtr affectation, StringPtr affaire, std::uint32_t& key);
    bool NextSousOperationOfNamed(const Operation& operation, SousOperation& split, StringPtr categorie,
                                  StringPtr affectation, StringPtr affaire, std::uint32_t& key);

private:
    bool NameOperation(bool found, Operation& operation, StringPtr categorie, StringPtr affectation,
                       StringPtr affaire, StringPtr tiers, StringPtr mode, StringPtr titre);
    bool NameSousOperation(bool found, SousOperation& split, StringPtr categorie, StringPtr affectation,
                           StringPtr affaire);
};

// The information block of a version-3 account file (its balances, dates, type and currency),
// read from its data part alone without opening it as a document; false, `infos` unspecified,
// when the file is not an account's or its block does not read whole.
bool ReadCompteFileInfos(const CPFileSpec& file, QLR3CompteInfos& infos);

// A version-3 account file, opened read-only for the reader's life.
class QLR3CompteReader : public QLRCompteReader {
public:
    // Opens both parts read-only; a failure throws with nothing left open.
    explicit QLR3CompteReader(const CPFileSpec& file);
    ~QLR3CompteReader() override;
    QLR3CompteReader(const QLR3CompteReader&) = delete;
    QLR3CompteReader& operator=(const QLR3CompteReader&) = delete;

    // Each reads the information block again.
    OSType GetDevise() override;
    void GetReport(MontantSet& report) override;
    void GetTotal(MontantSet& total) override;
    // The first operation walk loads the data, again each time.
    bool FirstOperation(Operation& operation, std::uint32_t& key) override;
    bool NextOperation(Operation& operation, std::uint32_t& key) override;
    bool FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) override;
    bool NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) override;
    CPResourceSet* GetCategoriesSet() override;
    CPResourceSet* GetAffectationsSet() override;
    CPResourceSet* GetModesSet() override;
    CPResourceSet* GetTitresSet() override;
    CPResourceSet* GetAffairesSet() override;
    CPResourceSet* GetTiersSet() override;

private:
    struct Sets;

    void ReadInfos(QLR3CompteInfos& infos);
    // The data, loaded when no walk has loaded it yet.
    const QLR3CompteData& Data();

    CMacFileStream mStream;
    MacResourceStorage mStorage;
    QLR3CompteData mData;
    std::unique_ptr<Sets> mSets;
};
