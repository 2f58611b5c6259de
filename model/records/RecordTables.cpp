// The rows of the record registry. A record type joins by one row here: its resource type or
// 'PREF' id (with the resource name, Mac Roman), and QLR_RECORD_KIND(Type); include its header
// below. Append rows; their order does not matter. A 'PREF' record kept in both documents has a
// row in each table.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "model/records/RecordRegistry.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

namespace {

// One byte whose converters change nothing: the name-only entries of 'TIER', whose name is the
// resource name, and the reserved group record of the chart of accounts.
struct ReservedByte {
    std::uint8_t reserved = 0;
    static void Convert(ReservedByte&, const CPDataEncoding&) {}
};
constexpr RecordKind kReservedByte =
    MakeRecordKind<ReservedByte, &ReservedByte::Convert, &ReservedByte::Convert>("ReservedByte");

void ConvertColor(RGBColor& color, const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        color = Swapped(color);
}
constexpr RecordKind kColor = MakeRecordKind<RGBColor, &ConvertColor, &ConvertColor>("RGBColor");

using namespace record_documents;

const RecordTypeEntry kRecordTypes[] = {
    {FourCC("TIER"), kReservedByte, kBoth},
    {FourCC("COLO"), kColor, kGroup},
    {FourCC("CATE"), QLR_RECORD_KIND(Categorie), kBoth},
    {FourCC("AFFE"), QLR_RECORD_KIND(Affectation), kBoth},
    {FourCC("MODE"), QLR_RECORD_KIND(Mode), kBoth},
    {FourCC("CHQS"), QLR_RECORD_KIND(Chequier), kAccount},
    {FourCC("DEST"), QLR_RECORD_KIND(CompteTarget), kAccount},
    {FourCC("CPTE"), QLR_RECORD_KIND(UserCompte), kGroup},
    {FourCC("DEVI"), QLR_RECORD_KIND(Devise), kGroup},
    {FourCC("PBDG"), QLR_RECORD_KIND(Poste), kGroup},
    {FourCC("PBDX"), QLR_RECORD_KIND(PosteExtra), kGroup},
    {FourCC("CEVT"), QLR_RECORD_KIND(QLRUserEcheancierHeader), kGroup},
    {FourCC("TITR"), QLR_RECORD_KIND(Titre), kBoth},
    {FourCC("AUTO"), QLR_RECORD_KIND(OperationAuto), kAccount},
    {FourCC("GNRT"), QLR_RECORD_KIND(GenerateAuto), kAccount},
    {FourCC("PDEF"), QLR_RECORD_KIND(OpPredefinie), kAccount},
    {FourCC("SPDF"), QLR_RECORD_KIND(SousOpPredefinie), kAccount},
    {FourCC("SIMU"), QLR_RECORD_KIND(Simulation), kAccount},
    {FourCC("LIBM"), QLR_RECORD_KIND(LibelleTelematique), kAccount},
    {FourCC("PLEM"), QLR_RECORD_KIND(PlacementEmprunt), kAccount},
    {FourCC("FCAT"), QLR_RECORD_KIND(UserCatFamily), kGroup},
};

const FixedRecordEntry kAccountFixedRecords[] = {
    {1083, 1083, "S\x8Eparateurs", kKeptUnconverted},
    {10000, 10004, nullptr, kKeptUnconverted},
    {10023, 10039, nullptr, kKeptUnconverted},
    {10042, 10042, nullptr, kKeptUnconverted},
    {900, 900, "Banque", QLR_RECORD_KIND(QLRCompteBanqueInfos)},
    {901, 901, "Default Values", QLR_RECORD_KIND(QLRCompteDefaultValues)},
    {1014, 1014, "User Address", QLR_RECORD_KIND(QLRUserAddress)},
};

const FixedRecordEntry kGroupFixedRecords[] = {
    {1024, 1024, "Plan comptable", kReservedByte},
    {1060, 1060, nullptr, kKeptUnconverted},
    {10000, 10001, nullptr, kKeptUnconverted},
    {10005, 10029, nullptr, kKeptUnconverted},
    {10035, 10042, nullptr, kKeptUnconverted},
};

}  // namespace

std::span<const RecordTypeEntry> RecordTypeTable() {
    return kRecordTypes;
}

std::span<const FixedRecordEntry> FixedRecordTable(PrefsOwner owner) {
    if (owner == PrefsOwner::kAccount)
        return kAccountFixedRecords;
    return kGroupFixedRecords;
}
