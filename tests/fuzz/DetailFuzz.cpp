// Arbitrary bytes as an account's data part: when the account opens, a detail of all its lines
// (VAT apart, split lines apart) is filled, sorted by each key of the operation list, and every
// line's amount, texts and the titles read. Nothing may crash, whatever the records hold (a NaN
// amount included).

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRDetail.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    static fuzz_account::ScratchAccount scratch;
    if (!scratch.Fill(data, size))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        QLR3Compte compte(nullptr, nullptr, spec, true, false, false, 0, true, false);
        compte.Open(false, true, true);
        auto* filter = new QLRCompteTotalDetailFilter(compte, true, true, 7, 2);
        // Without views: the lines, their order and their amounts are what the bytes reach.
        QLRDetail detail(nullptr, nullptr, filter, 0, 0, 1, nullptr, nullptr, true);
        detail.ClearItems();
        detail.Refresh();
        for (std::uint8_t key = 0; key <= 26; ++key) {
            detail.SetSortOrder(key, key % 2 == 0);
            for (std::uint32_t index = 1; index <= detail.CountItems(); ++index) {
                double stored = 0.0;
                bool income = false;
                bool vat = false;
                detail.GetItemAmount(detail.GetItem(index), stored, income, vat);
            }
        }
        Str255 text;
        detail.GetTitle(text);
        detail.GetFilterDescription(text);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
