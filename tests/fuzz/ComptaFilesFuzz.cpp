// Arbitrary bytes as an accounting entries file through each import layout (1 to 5), or as a
// chart of accounts through chart formats 1, 3, 4 and 6; the first byte chooses. Every read that
// answers true must have moved through the file, nothing may crash, and the reading stops at the
// first false.

#include "app/exchange/accounting/ComptaEcrituresReader.h"
#include "app/exchange/accounting/PlanComptableFormats.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The columns "No" and "Intitulé", then one the chart lacks.
class FuzzChartColumns : public CPImExStructure {
public:
    FuzzChartColumns() : CPImExStructure(false) {}
    std::int16_t CountFields() override { return 3; }
    bool GetFieldName(std::int16_t column, StringPtr name, bool& inUse) override {
        static const char* const kNames[] = {"No", "Intitul\x8E", "Autre"};
        inUse = column >= 1 && column <= 3;
        name[0] = 0;
        if (inUse)
            CPPString::FromCString(kNames[column - 1]).CopyTo(name);
        return inUse;
    }
};

template <typename Read>
void ReadUntilFalse(CPStream& stream, Read read) {
    for (;;) {
        const std::uint32_t before = stream.GetPosition();
        if (!read())
            return;
        if (stream.GetPosition() <= before)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    CPHandleStream stream(true, true);
    stream.WriteData(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.SetPosition(0, CPStream::kFromStart);
    const std::uint8_t choice = data[0] % 9;
    if (choice < 5) {
        QLRImportComptableInfos settings;
        settings.formatEcritures = static_cast<std::uint8_t>(choice + 1);
        CanReadEcritures(settings, stream);
        ReadUntilFalse(stream, [&] {
            CPComptaEcriture line;
            return ReadEcriture(settings, stream, line);
        });
        return 0;
    }
    static const std::uint8_t kChartFormats[] = {1, 3, 4, 6};
    QLRImportComptableInfos settings;
    settings.formatPlan = kChartFormats[choice - 5];
    FuzzChartColumns columns;
    CanReadPlanComptable(settings, stream, &columns);
    ReadUntilFalse(stream, [&] {
        CPComptaCompte account;
        return ReadPlanComptableCompte(settings, stream, account, &columns);
    });
    EndPlanComptableImport(settings, stream, &columns);
    return 0;
}
