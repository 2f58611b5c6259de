// The account's saved totals and its resource part against arbitrary bytes, beside a valid data
// part. The first byte chooses the form:
// - even: the rest follows a valid kind-4 header at the end of the data part, and the opening
//   reads it as the saved totals (recent, no reload asked): read, or dropped and recomputed;
// - odd: the rest becomes records of the resource part (the account's set types and fixed
//   records, of any size); the opening reads them, then every record of every set is read.
// Either way the opening may refuse with an error in the system's words; nothing may crash.
// After an even form's opening, the same bytes are read as the totals of three filters of the
// account, and the totals then answer their queries and follow an operation with a split line
// added, changed and deleted, the stored filter selections evaluated on them.

#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/SelectionMask.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz_account::InfoBlock;
using fuzz_account::kNow1970;
using fuzz_account::PutHeader;

// The types the account keeps in its resource part, and an older version's record.
const std::uint32_t kTypes[] = {
    FourCC("HIER"), FourCC("PREF"), FourCC("CATE"), FourCC("AFFE"), FourCC("DEST"), FourCC("TVA "), FourCC("MODE"),
    FourCC("CHQS"), FourCC("AUSO"), FourCC("AUTO"), FourCC("GNRT"), FourCC("PDSO"), FourCC("PDEF"), FourCC("SPDF"),
    FourCC("TIER"), FourCC("TITR"), FourCC("LIBM"), FourCC("FLTR"), FourCC("FLTS"), FourCC("SEL "), FourCC("VRMT"),
    FourCC("SIMU"), FourCC("PLEM"), FourCC("LCOL"), FourCC("MODD"), FourCC("CALC"), FourCC("WPOS"), FourCC("FMTX"),
    FourCC("CLFO"), FourCC("AFFA"), FourCC("TEXT"), FourCC("styl"), FourCC("NotT"), FourCC("NotS"), FourCC("NotI"),
    FourCC("vers")};

// The ids the account reads: its fixed records and its lists' orders.
const std::int16_t kKnownIDs[] = {900,  901,  902,  903,  904,  905,  1000, 1001, 1002, 1004, 1005, 1006,
                                  1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1018, 1019,
                                  1022, 1023, 1038, 1039, 1044, 1083, 1003, 10023, 2};

// Each record: a type, an id (a known one or any), a length up to 1023, the bytes.
bool PlantRecords(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(path, 3, error);
    if (file == nullptr)
        return false;
    std::size_t at = 0;
    while (at + 5 <= size) {
        const std::uint32_t type = kTypes[data[at] % std::size(kTypes)];
        const bool known = (data[at] & 0x80) != 0;
        const std::int16_t id = known ? kKnownIDs[data[at + 1] % std::size(kKnownIDs)]
                                      : static_cast<std::int16_t>((data[at + 1] << 8) | data[at + 2]);
        const std::size_t length = std::min<std::size_t>(((data[at + 3] & 0x03) << 8) | data[at + 4], size - at - 5);
        at += 5;
        const std::string name = "r" + std::to_string(id);
        file->Add(type, id, &name, std::vector<std::uint8_t>(data + at, data + at + length));
        at += length;
    }
    return file->Update() == 0;
}

void ReadEveryRecord(QLR3Compte& compte) {
    for (std::size_t s = 0; s < compte.CountSets(); ++s) {
        CPResourceSet* set = compte.GetSetAt(s);
        for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
            try {
                const std::int16_t id = set->GetIDAt(position, true);
                std::vector<std::uint8_t> record;
                set->ReadRecord(id, record);
                Str255 name;
                set->GetName(id, name);
                CPArray_T<std::int16_t> array;
                set->GetArray(id, array);
            } catch (const CPException&) {
            } catch (std::int16_t) {
            }
        }
    }
}

void ExerciseTotals(QLR3Compte& compte, const std::uint8_t* data, std::size_t size) {
    CPResourceSet* filters = compte.GetFiltersSet();
    if (filters == nullptr)
        return;
    for (std::int16_t id = 1; id <= 3; ++id) {
        if (filters->Exists(id))
            continue;
        QLRSelectionMask mask;
        Str255 name;
        CPPString::FromCString(("Filtre " + std::to_string(id)).c_str()).CopyTo(name);
        filters->Add(id, name, &mask, sizeof mask);
    }
    QLRCompteTotaux totaux(compte);
    totaux.Attach();
    try {
        CPPtrStream stream(static_cast<const void*>(data), static_cast<std::uint32_t>(size));
        totaux.Read(stream, CPDataEncoding::Native());
    } catch (const CPException&) {
        return;
    } catch (std::int16_t) {
        return;
    }
    CPArray_T<CatTotalItem> categories;
    CPArray_T<FiltreTotalItem> filterTotals;
    ExtMontantSet sum;
    totaux.GetCategoryTotals(0, 1, 2024, 12, 2024, categories, sum);
    for (std::uint32_t i = 1; i <= totaux.GetFilterItems().GetCount(); ++i)
        totaux.GetFilterTotals(totaux.GetFilterItems().At(i).GetFilter(), 1, 2024, 12, 2024, filterTotals, sum);
    double lowest = 0, highest = 0, mean = 0, spread = 0;
    totaux.GetTresorStats(fuzz_account::kNow1904, fuzz_account::kNow1904 + 5 * 86400, lowest, highest, mean, spread);
    QLRTresorScale scale;
    totaux.ComputeTresorScale(scale);
    MontantSet plusValue;
    totaux.GetTitresPlusValue(plusValue);

    Operation operation;
    operation.montant = -100.0;
    operation.categorie = 1;
    std::uint32_t position = 0;
    compte.AddOperation(operation, position, false);
    SousOperation split;
    split.montant = -30.0;
    split.categorie = 2;
    std::uint32_t splitPosition = 0;
    compte.AddSousOperation(position, split, splitPosition);
    compte.GetOperation(position, operation);
    operation.status = 2;
    operation.mois = 12;
    compte.ChangeOperation(position, operation);
    compte.GetSousOperation(splitPosition, split);
    split.montant = -40.0;
    compte.ChangeSousOperation(position, split, splitPosition);
    compte.DeleteSousOperation(position, splitPosition);
    compte.DeleteOperation(position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(kNow1970);
    static fuzz_account::ScratchAccount scratch;
    const bool totals = (data[0] & 1) == 0;
    std::vector<std::uint8_t> part = InfoBlock();
    if (totals) {
        part.resize(512 + 18, 0);
        PutHeader(part, 512, 4);
        part.insert(part.end(), data + 1, data + size);
    }
    if (!scratch.Fill(part.data(), part.size()))
        return 0;
    if (!totals && !PlantRecords(scratch.File() + ".rsrc", data + 1, size - 1))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        QLR3Compte compte(nullptr, nullptr, spec);
        compte.Open(false, true, totals);
        if (!totals)
            ReadEveryRecord(compte);
        else
            ExerciseTotals(compte, data + 1, size - 1);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
