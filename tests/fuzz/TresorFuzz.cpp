// Arbitrary bytes as a new account's forecast preferences and its simulation, automatic-operation,
// category and operation records: the forecast builds its items, ticks and unticks some, computes
// its scale and draws its curve and rule into a recording context. It must end and not crash,
// whatever the schedules, formulas and amounts hold.

#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/testing/RecordingContext.h"

#include <cstdint>
#include <cstring>

namespace {

// Copies the next record's bytes; false when too few are left.
template <typename Record>
bool TakeTresorRecord(const std::uint8_t*& data, std::size_t& size, Record& record) {
    if (size < sizeof record)
        return false;
    std::memcpy(static_cast<void*>(&record), data, sizeof record);
    data += sizeof record;
    size -= sizeof record;
    return true;
}

void AddTresorRecord(CPResourceSet* set, const void* record, std::uint32_t length) {
    if (set == nullptr)
        return;
    Str255 name = {1, 'r'};
    set->Add(set->GetUniqueID(), name, record, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    static fuzz_account::ScratchAccount scratch;
    if (!scratch.Fill(nullptr, 0))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        QLR3Compte compte(nullptr, nullptr, spec, true);
        compte.Open(true, false, false);
        QLRCompteTresorPrefs prefs;
        if (TakeTresorRecord(data, size, prefs))
            compte.SetTresorPrefs(prefs);
        // At most a few records of each kind, so that one input stays short.
        for (int count = 0; size > 0 && count < 12; ++count) {
            const std::uint8_t kind = *data++;
            --size;
            switch (kind % 4) {
            case 0: {
                Simulation simulation;
                if (!TakeTresorRecord(data, size, simulation))
                    break;
                AddTresorRecord(compte.GetSimulationsSet(), &simulation, sizeof simulation);
                break;
            }
            case 1: {
                OperationAuto automatic;
                if (!TakeTresorRecord(data, size, automatic))
                    break;
                AddTresorRecord(compte.GetOpAutosSet(), &automatic, sizeof automatic);
                break;
            }
            case 2: {
                Categorie categorie;
                if (!TakeTresorRecord(data, size, categorie))
                    break;
                AddTresorRecord(compte.GetCategoriesSet(), &categorie, sizeof categorie);
                break;
            }
            default: {
                Operation operation;
                if (!TakeTresorRecord(data, size, operation))
                    break;
                std::uint32_t position = 0;
                compte.AddOperation(operation, position, false);
                break;
            }
            }
        }
        if (QLRCompteTotaux* totaux = compte.GetTotaux())
            totaux->ComputeAll();
        QLRCompteTresor tresor(compte, false);
        tresor.SetShowSimulation(true);
        for (std::uint32_t index = 1; index <= tresor.CountItems() && index <= 6; ++index)
            tresor.SetItemEnabled(index, index % 2 == 1);
        if (tresor.CountItems() > 0)
            tresor.SetItemEnabled(1, false);
        tresor.SetShowGrid(true);
        tresor.UpdateScale();
        testing_views::RecordingContext context;
        const Rect page{0, 0, 400, 600};
        CPQuartzGraphicEnv env(&context, page, true);
        const TresorCursor cursor{10, 40, true};
        DrawTresorImage(tresor, env, page, 0, 0, &cursor);
        DrawTresorRule(tresor, env, Rect{0, 0, 400, 76}, 0);
        for (std::uint32_t index = 1; index <= tresor.CountItems(); ++index) {
            Str255 text;
            for (std::int16_t column = 1; column <= 7; ++column)
                tresor.GetItemText(tresor.GetItem(index), column, text);
        }
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
