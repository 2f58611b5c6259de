// Arbitrary bytes as a new account's forecast preferences and its simulation, automatic-operation,
// category and operation records: the forecast builds its items, ticks and unticks some, computes
// its scale and draws its curve and rule into a recording context. It must end and not crash,
// whatever the schedules, formulas and amounts hold.

#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/testing/RecordingContext.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Reads the input a few bytes at a time: whole records would need hundreds of bytes each before
// the fuzzer reached anything, so each field takes one or two and the rest keeps its default.
class TresorBytes {
public:
    TresorBytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mAt >= mSize; }
    std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>((Byte() << 8) | Byte()); }
    std::uint32_t Long() { return (std::uint32_t{Word()} << 16) | Word(); }
    double Amount() { return static_cast<std::int16_t>(Word()) * (Byte() % 4 == 0 ? 1e9 : 0.5); }
    // A Pascal string of up to 15 bytes, a formula or a name.
    void Text(unsigned char* text) {
        const std::uint8_t length = Byte() % 16;
        text[0] = length;
        for (std::uint8_t i = 1; i <= length; ++i)
            text[i] = Byte();
    }
    // A date around the clock's, or any.
    CPDate Date(CPDate now) {
        const std::uint8_t kind = Byte();
        if (kind % 4 == 0)
            return Long();
        return now + static_cast<std::int16_t>(Word()) * 86400u / ((kind % 4) * 4);
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

template <typename Scheduled>
void TakeTresorSchedule(TresorBytes& bytes, Scheduled& record, CPDate now) {
    record.next = bytes.Date(now);
    record.nextDay = bytes.Byte() % 40;
    record.periode = bytes.Byte() % 8;
    record.periodeUnit = bytes.Byte() % 10;
    record.monthFilter = bytes.Long();
    record.hasDateLimit = bytes.Byte() % 2;
    record.dateLimit = bytes.Date(now);
    record.hasNbrLimit = bytes.Byte() % 2;
    record.numberLimit = bytes.Word();
    record.number = bytes.Byte();
    record.debCred = bytes.Byte() % 2;
    bytes.Text(record.montant);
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
    // A new account each time: its file must not exist yet.
    const std::string path = scratch.File() + "-neuf.cpt";
    std::remove(path.c_str());
    std::remove((path + ".rsrc").c_str());
    CPFileSpec spec;
    if (!PathToFileSpec(path, spec))
        return 0;
    try {
        QLR3Compte compte(nullptr, nullptr, spec, true);
        compte.Open(true, false, false);
        TresorBytes bytes(data, size);
        const CPDate now = MakeCPDate(15, 6, 2024);
        QLRCompteTresorPrefs prefs;
        prefs.horizZoom = bytes.Word();
        prefs.vertZoom = bytes.Word();
        prefs.period.begin = bytes.Date(now);
        prefs.period.end = bytes.Date(now);
        prefs.showGrid = bytes.Byte();
        prefs.showPrevu = bytes.Byte() % 2;
        compte.SetTresorPrefs(prefs);
        // At most a few records, so that one input stays short.
        for (int count = 0; !bytes.Empty() && count < 16; ++count) {
            switch (bytes.Byte() % 4) {
            case 0: {
                Simulation simulation;
                simulation.type = bytes.Byte() % 4;
                simulation.enabled = bytes.Byte() % 2;
                simulation.resID = bytes.Byte();
                TakeTresorSchedule(bytes, simulation, now);
                AddTresorRecord(compte.GetSimulationsSet(), &simulation, sizeof simulation);
                break;
            }
            case 1: {
                OperationAuto automatic;
                TakeTresorSchedule(bytes, automatic, now);
                automatic.fictive = bytes.Byte() % 8 == 0 ? 1 : 0;
                AddTresorRecord(compte.GetOpAutosSet(), &automatic, sizeof automatic);
                break;
            }
            case 2: {
                Categorie categorie;
                categorie.objectif = bytes.Amount();
                AddTresorRecord(compte.GetCategoriesSet(), &categorie, sizeof categorie);
                break;
            }
            default: {
                Operation operation;
                operation.date = bytes.Date(now);
                operation.datePointe = bytes.Byte() % 2 == 0 ? 0 : bytes.Date(now);
                operation.status = bytes.Byte() % 4;
                operation.montant = bytes.Amount();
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
