// The account reader: a version-3 account file read without opening it as a document.

#include "documents/account/QLRCompteReader.h"

#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteSets.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/core/CPException.h"
#include "model/records/Version3Records.h"

#include <cstring>
#include <initializer_list>

namespace {

// Walks the operations and split lines of a closed account file and turns the ids they carry into
// names looked up in that file's own sets. The base class supplies the naming on top of the walks
// and sets a concrete reader provides; the version-3 reader gets its walks from data loaded out of
// the data part and its sets from the resource part. The caller's key carries the position from
// one call to the next. Balances and currency come from the information block, reread from
// position 0 for each request.
constexpr std::int16_t kReaderDocumentErrors = 351;
constexpr std::int16_t kReaderDamaged = 12;

// The record's name when the set has it, else empty.
void NameOf(CPResourceSet* set, std::uint16_t id, StringPtr name) {
    // The sets take signed ids while the records store unsigned ones, so an id above 32767 is
    // looked up as a negative number. Id 0 means no record. When nothing is found, `name` keeps
    // what it held, which is why the naming walks empty their names first.
    const auto recordID = static_cast<std::int16_t>(id);
    if (name != nullptr && set != nullptr && id != 0 && set->Exists(recordID))
        set->GetName(recordID, name);
}

// A length byte of 0 makes a Pascal string empty. A null pointer is accepted, so a caller can pass
// null for a name it does not want; NameOf skips it too.
void EmptyAll(std::initializer_list<StringPtr> names) {
    for (StringPtr name : names)
        if (name != nullptr)
            name[0] = 0;
}

// The block at the start of the data part; false when the part is shorter.
bool ReadInfosBlock(CPFileStream& stream, QLR3CompteInfos& infos) {
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.ReadData(&infos, sizeof infos) != sizeof infos)
        return false;
    // The fields are stored big-endian and can be read only after this conversion. A short read
    // returns before it, leaving `infos` partly filled and unconverted.
    QLR3CompteInfos::ConvertFromStorage(infos, CPDataEncoding::BigEndian());
    return true;
}

}  // namespace

// ---- QLRCompteReader -------------------------------------------------------------------------

bool QLRCompteReader::FirstSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key) {
    return FirstSousOperation(operation.header.dataID, split, key);
}

bool QLRCompteReader::NextSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key) {
    return NextSousOperation(operation.header.dataID, split, key);
}

// Second half of a named walk: it runs once the raw walk has filled the record, since the ids come
// from there. When the walk found nothing it touches no name, so the caller's emptied strings
// stand, and `found` is handed back as the result.
bool QLRCompteReader::NameOperation(bool found, Operation& operation, StringPtr categorie, StringPtr affectation,
                                    StringPtr affaire, StringPtr tiers, StringPtr mode, StringPtr titre) {
    if (!found)
        return false;
    NameOf(GetCategoriesSet(), operation.categorie, categorie);
    NameOf(GetAffectationsSet(), operation.affectation, affectation);
    NameOf(GetAffairesSet(), operation.affaire, affaire);
    NameOf(GetTiersSet(), operation.tiers, tiers);
    NameOf(GetModesSet(), operation.mode, mode);
    NameOf(GetTitresSet(), operation.titre, titre);
    return true;
}

bool QLRCompteReader::NameSousOperation(bool found, SousOperation& split, StringPtr categorie,
                                        StringPtr affectation, StringPtr affaire) {
    if (!found)
        return false;
    NameOf(GetCategoriesSet(), split.categorie, categorie);
    NameOf(GetAffectationsSet(), split.affectation, affectation);
    NameOf(GetAffairesSet(), split.affaire, affaire);
    return true;
}

// The result tells only whether an operation was found. A record whose category is missing from
// the set still gives true, with an empty category name.
bool QLRCompteReader::FirstOperationNamed(Operation& operation, StringPtr categorie, StringPtr affectation,
                                          StringPtr affaire, StringPtr tiers, StringPtr mode, StringPtr titre,
                                          std::uint32_t& key) {
    EmptyAll({categorie, affectation, affaire, tiers, mode, titre});
    operation = Operation();
    const bool found = FirstOperation(operation, key);
    return NameOperation(found, operation, categorie, affectation, affaire, tiers, mode, titre);
}

bool QLRCompteReader::NextOperationNamed(Operation& operation, StringPtr categorie, StringPtr affectation,
                                         StringPtr affaire, StringPtr tiers, StringPtr mode, StringPtr titre,
                                         std::uint32_t& key) {
    EmptyAll({categorie, affectation, affaire, tiers, mode, titre});
    // Resetting the record does not lose the place in the walk: the position is in `key`, so the
    // same `operation` variable can be passed round the loop.
    operation = Operation();
    const bool found = NextOperation(operation, key);
    return NameOperation(found, operation, categorie, affectation, affaire, tiers, mode, titre);
}

bool QLRCompteReader::FirstSousOperationNamed(std::uint32_t operationID, SousOperation& split, StringPtr categorie,
                                              StringPtr affectation, StringPtr affaire, std::uint32_t& key) {
    EmptyAll({categorie, affectation, affaire});
    split = SousOperation();
    const bool found = FirstSousOperation(operationID, split, key);
    return NameSousOperation(found, split, categorie, affectation, affaire);
}

// The parent is given by its data id and must stay the same from the first call to the last, as
// `key` records only a position and not the operation being walked.
bool QLRCompteReader::NextSousOperationNamed(std::uint32_t operationID, SousOperation& split, StringPtr categorie,
                                             StringPtr affectation, StringPtr affaire, std::uint32_t& key) {
    EmptyAll({categorie, affectation, affaire});
    split = SousOperation();
    const bool found = NextSousOperation(operationID, split, key);
    return NameSousOperation(found, split, categorie, affectation, affaire);
}

bool QLRCompteReader::FirstSousOperationOfNamed(const Operation& operation, SousOperation& split,
                                                StringPtr categorie, StringPtr affectation, StringPtr affaire,
                                                std::uint32_t& key) {
    return FirstSousOperationNamed(operation.header.dataID, split, categorie, affectation, affaire, key);
}

bool QLRCompteReader::NextSousOperationOfNamed(const Operation& operation, SousOperation& split,
                                               StringPtr categorie, StringPtr affectation, StringPtr affaire,
                                               std::uint32_t& key) {
    return NextSousOperationNamed(operation.header.dataID, split, categorie, affectation, affaire, key);
}

// ---- QLR3CompteReader ------------------------------------------------------------------------

struct QLR3CompteReader::Sets {
    // The six sets share one storage and keep to the reader's own file, so an id is resolved there
    // and not in an account that happens to be open. The storage must outlive them.
    explicit Sets(CPResourceStorage* storage)
        : categories(storage), affectations(storage), modes(storage), titres(storage), affaires(storage),
          tiers(storage) {}

    QLRCompteReaderCategoriesSet categories;
    QLRCompteReaderAffectationsSet affectations;
    QLRCompteReaderModesSet modes;
    QLRCompteReaderTitresSet titres;
    QLRCompteReaderAffairesSet affaires;
    QLRCompteReaderTiersSet tiers;
};

QLR3CompteReader::QLR3CompteReader(const CPFileSpec& file) : mStream(file) {
    // The stream closes whatever opened when the construction fails.
    mStream.Open(CPFileStream::kRead);
    // The data part has to be open first, as the resource part is opened through the same stream.
    // The sets are made last, over a storage that already has its reference number.
    mStorage.SetRefNum(mStream.OpenResourcePart(CPFileStream::kRead));
    mStream.SetPosition(0, CPStream::kFromStart);
    mSets = std::make_unique<Sets>(&mStorage);
}

QLR3CompteReader::~QLR3CompteReader() {
    // The sets go before the stream closes because they work through `mStorage`, whose resource
    // part belongs to that stream. Left to member destruction, they would outlive the close below.
    mSets.reset();
    try {
        mStream.Close();
    } catch (...) {
        // Read-only: nothing was pending.
    }
}

// Turns a short block into an exception, so GetDevise, GetReport and GetTotal can use the fields
// without testing a result. ReadCompteFileInfos answers false for the same case.
void QLR3CompteReader::ReadInfos(QLR3CompteInfos& infos) {
    if (!ReadInfosBlock(mStream, infos))
        throw CPException::FromStringList(kReaderDocumentErrors, kReaderDamaged);
}

bool ReadCompteFileInfos(const CPFileSpec& file, QLR3CompteInfos& infos) {
    if (!FileSpecIsFile(file) || GetFileSpecType(file) != FourCC("CPT3"))
        return false;
    // Whatever is thrown by opening or reading becomes false, so a caller can probe a file without
    // handling exceptions.
    try {
        CMacFileStream stream(file);
        stream.Open(CPFileStream::kRead);
        // As the account's opening takes it: a whole block, of the version it reads.
        const bool read = stream.GetSize() >= QLR3Compte::kBlockSize && ReadInfosBlock(stream, infos) &&
                          infos.header.marker == RecordDataHeader::kMarker && infos.fileVersion == 0;
        stream.Close();
        return read;
    } catch (...) {
        return false;
    }
}

OSType QLR3CompteReader::GetDevise() {
    QLR3CompteInfos infos;
    ReadInfos(infos);
    return infos.devise;
}

void QLR3CompteReader::GetReport(MontantSet& report) {
    QLR3CompteInfos infos;
    ReadInfos(infos);
    report = infos.report;
}

void QLR3CompteReader::GetTotal(MontantSet& total) {
    QLR3CompteInfos infos;
    ReadInfos(infos);
    total = infos.total;
}

// Lets a split-line walk, or a continued operation walk, start without FirstOperation having been
// called. Later calls reuse what is loaded.
const QLR3CompteData& QLR3CompteReader::Data() {
    if (!mData.IsLoaded())
        mData.Load(mStream);
    return mData;
}

bool QLR3CompteReader::FirstOperation(Operation& operation, std::uint32_t& key) {
    // Loads unconditionally where the other walks go through Data(), so starting over reads the
    // file's present content. Keys are positions in the loaded data, so one from before this call
    // should not be carried on.
    mData.Load(mStream);
    key = QLR3CompteData::kFirstKey;
    return mData.NextOperation(operation, key);
}

bool QLR3CompteReader::NextOperation(Operation& operation, std::uint32_t& key) {
    return Data().NextOperation(operation, key);
}

// Uses the loaded data without reloading it, so split lines can be walked inside an operation
// walk. Each walk needs its own key variable, since this one sets its key back to the start.
bool QLR3CompteReader::FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    key = QLR3CompteData::kFirstKey;
    return Data().NextSousOperation(operationID, split, key);
}

bool QLR3CompteReader::NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    return Data().NextSousOperation(operationID, split, key);
}

// The sets returned here belong to the reader: the pointers are valid until it is destroyed and
// must not be deleted.
CPResourceSet* QLR3CompteReader::GetCategoriesSet() { return &mSets->categories; }
CPResourceSet* QLR3CompteReader::GetAffectationsSet() { return &mSets->affectations; }
CPResourceSet* QLR3CompteReader::GetModesSet() { return &mSets->modes; }
CPResourceSet* QLR3CompteReader::GetTitresSet() { return &mSets->titres; }
CPResourceSet* QLR3CompteReader::GetAffairesSet() { return &mSets->affaires; }
CPResourceSet* QLR3CompteReader::GetTiersSet() { return &mSets->tiers; }

// ---- Balances of an account file ---------------------------------------------------------------

bool QLRCompte::GetCompteFileSoldes(const CPFileSpec& file, MontantSet& soldes) {
    QLRCompte* open = nullptr;
    if (mGroupe != nullptr && mGroupe->FindOpenCompteByFileSpec(file, open) && open != nullptr)
        open->GetReportPlusTotal(soldes);
    return false;
}

bool QLRMacCompte::GetCompteFileSoldes(const CPFileSpec& file, MontantSet& soldes) {
    QLRCompte* open = nullptr;
    if (GetGroupe() != nullptr && GetGroupe()->FindOpenCompteByFileSpec(file, open) && open != nullptr)
        return QLRCompte::GetCompteFileSoldes(file, soldes);
    // Anything but an existing file of type CPT3 gives false quietly, with no message; only a
    // failure while reading such a file is reported to the user.
    if (!FileSpecIsFile(file) || GetFileSpecType(file) != FourCC("CPT3"))
        return false;
    try {
        QLR3CompteReader reader(file);
        MontantSet report;
        MontantSet total;
        reader.GetReport(report);
        reader.GetTotal(total);
        // Each balance is the initial amount plus the total of the operations: 100.00 initially
        // and a total of -30.00 give 70.00. `soldes` is written only after both reads succeed, so
        // an exception leaves it as it was.
        soldes.Set(report.prevu + total.prevu, report.engage + total.engage, report.pointe + total.pointe);
        return true;
    } catch (...) {
        // The failure's own message, else "Une erreur est intervenue !".
        ReportCurrentActionException();
        return false;
    }
}
