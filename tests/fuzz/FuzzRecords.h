#pragma once
// What the fuzz targets of the record readers share: the tests' record with a field of every
// type, a set of it in memory holding two records, its structure with display names, and the
// French user in Paris on a fixed day that the tests pin.

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/time/Clock.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"

#include <array>
#include <cstdint>

namespace fuzz_records {

using testing_describe::Fiche;

constexpr OSType kFicheType = FourCC("FICH");
constexpr std::size_t kSetFieldCount = std::size(testing_describe::kFicheFields) + 1;

// Field 1 the record's name, then the record's fields.
constexpr std::array<CPFieldEntry, kSetFieldCount> MakeSetFields() {
    std::array<CPFieldEntry, kSetFieldCount> fields{};
    fields[0] = CP_NAME_FIELD();
    for (std::size_t i = 1; i < kSetFieldCount; ++i)
        fields[i] = testing_describe::kFicheFields[i - 1];
    return fields;
}
inline constexpr std::array<CPFieldEntry, kSetFieldCount> kSetFields = MakeSetFields();

// "Nom", then the tests' names ("Pièce", "Actif" ... in Mac Roman).
class FicheSetStructure : public CPResourceStructure_T<Fiche> {
public:
    explicit FicheSetStructure(CPResourceSet_T<Fiche>* set) : CPResourceStructure_T<Fiche>(set, CPFieldTable{kSetFields}) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        if (n <= 1) {
            CPResourceStructure::GetFieldName(n, name);
            return;
        }
        testing_describe::FicheStructure().GetFieldName(static_cast<std::int16_t>(n - 1), name);
    }
};

// A set that may match imported lines to its records by position.
class FicheSet : public CPResourceSet_T<Fiche> {
public:
    FicheSet(CPResourceStorage* storage, bool byPosition)
        : CPResourceSet_T<Fiche>(storage, kFicheType), mByPosition(byPosition) {}
    bool ImportsByPosition() override { return mByPosition; }

private:
    bool mByPosition;
};

// "Loyer" (128, every field filled) and "Charges" (129, empty).
struct Fiches {
    explicit Fiches(bool byPosition = false) : set(&storage, byPosition), structure(&set) {
        CPPString name = CPPString::FromCString("Loyer");
        set.Add(128, name, testing_describe::FilledFiche());
        name = CPPString::FromCString("Charges");
        set.Add(129, name, Fiche{});
    }

    CocoaResourceStorage storage{false};
    FicheSet set;
    FicheSetStructure structure;
};

inline void PinFrenchUserInParis() {
    platform::SetLocaleOverride("fr_FR");
    ResetNumberTextCache();
    ResetDateTextCache();
    platform::SetTimeZoneOverride("Europe/Paris");
    platform::SetClockOverride(1715767200);  // 15 May 2024 at noon
}

}  // namespace fuzz_records
