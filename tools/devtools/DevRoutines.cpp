/*
 * Holds two routines a developer runs by hand: one reads a whole account twice over to time it,
 * the other checks that four dates stay distinct.
 */
#include "tools/devtools/DevRoutines.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

// The iterator supplies the position and a first copy, then the read by position repeats the work
// for operation and split line alike. The 16-bit result holds up to 32767 ticks, about nine
// minutes.
void SpeedTest(QLRCompte& compte) {
    const std::uint32_t start = TickCount();
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        compte.GetOperation(position, operation);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition))
            compte.GetSousOperation(splitPosition, split);
    }
    // A tick count that wrapped still gives the short time it measured.
    const auto ticks = static_cast<std::int16_t>(TickCount() - start);
    ShowErrorAlert(ticks, CPPString::FromCString("Test de vitesse"));
}

void CheckDateConversion() {
    const CPDate january1970 = MakeCPDate(1, 1, 1970);
    const CPDate january1904 = MakeCPDate(1, 1, 1904);
    const CPDate january2005 = MakeCPDate(1, 1, 2005);
    const CPDate may2005 = MakeCPDate(15, 5, 2005);
    // The classic Mac OS and Unix clocks start on these two days.
    if (january1904 == january1970)
        Beep();
    if (may2005 == january2005)
        Beep();
}
