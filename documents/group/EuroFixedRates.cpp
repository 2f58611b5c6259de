/*
 * Finds a currency's units per euro by walking a small constant table, converting each entry's
 * length-prefixed code to an OSType for the comparison.
 */
#include "documents/group/EuroFixedRates.h"

#include "framework/foundation/text/CPPString.h"

namespace {

struct EuroFixedRate {
    const char* code;
    double rate;
};

// The length byte has its own literal because "\x03BEF" would be read as one long hex escape.
constexpr EuroFixedRate kEuroFixedRates[] = {
    {"\x03" "ATS", 13.7603},  {"\x03" "BEF", 40.3399},  {"\x03" "DEM", 1.95583},  {"\x03" "ESP", 166.386},
    {"\x03" "FIM", 5.94573},  {"\x03" "FRF", 6.55957},  {"\x03" "GRD", 340.75},   {"\x03" "IEP", 0.787564},
    {"\x03" "ITL", 1936.27},  {"\x03" "LUF", 40.3399},  {"\x03" "NLG", 2.20371},  {"\x03" "PTE", 200.482},
};

}  // namespace

bool GetEuroFixedRate(OSType code, double& rate) {
    for (const EuroFixedRate& fixed : kEuroFixedRates) {
        if (PStringToOSType(reinterpret_cast<ConstStringPtr>(fixed.code)) == code) {
            rate = fixed.rate;
            return true;
        }
    }
    return false;
}
