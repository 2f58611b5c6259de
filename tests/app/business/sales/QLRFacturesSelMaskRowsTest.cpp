// The twenty criterion rows of the documents' selection-mask dialog on a group of the invoicing
// tests: their order, titles and comparisons, a mask loaded into them and saved back unchanged,
// and the masks stored by name in the group, edited from their set.

#include "app/group/dialogs/QLRFacturesSelMaskDialog.h"

#include "app/group/dialogs/QLRGroupRecordEditors.h"
#include "documents/group/QLRUserSets.h"
#include "model/context/QLREditorServices.h"
#include "model/records/QLRFacturesSelMask.h"
#include "platform/memory/Handles.h"
#include "tests/app/business/sales/SalesTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace mask_item = qlr_selection_dialog;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sales::Text;

// Checks the selection-mask dialog from three sides: its rows, the masks that pass through them,
// and the masks the group stores by name. A mask is loaded into the rows, saved into a fresh one
// and compared with the first, field bytes and id lists alike. The storage tests put a mask in the
// group's set, then save over it, rename it or reset it through the dialog and read it back by id.
// Prompts are queued before the call that opens them.
constexpr int kMaskDialog = 1001;

// Gives the content of an id list, so that two handles to equal lists compare equal. A null handle
// becomes "none", which keeps it apart from an allocated list of no bytes. The size is passed
// because ids hold zero bytes.
std::string HandleBytes(Handle list) {
    if (list == nullptr)
        return "none";
    return std::string(reinterpret_cast<const char*>(platform::HandleData(list)), platform::GetHandleSize(list));
}

// Two masks are the same when their fields and their id lists are.
void ExpectSameMask(const QLRFacturesSelMask& a, const QLRFacturesSelMask& b) {
    // Compares as raw bytes all that lies before modes, and from there on just the two lists, by
    // content. A plain field added after modes would go unchecked. The bytes past the end of a
    // string count as well, not just its text.
    constexpr std::size_t fields = offsetof(QLRFacturesSelMask, modes);
    EXPECT_EQ(std::memcmp(&a, &b, fields), 0);
    EXPECT_EQ(HandleBytes(a.modes), HandleBytes(b.modes));
    EXPECT_EQ(HandleBytes(a.clients), HandleBytes(b.clients));
}

// Ties Init and Dispose to a scope, so the lists are released even when an assertion leaves the
// test early. Copying is barred because two holders would then dispose of the same handles.
class MaskHolder {
public:
    MaskHolder() { QLRFacturesSelMask::Init(mask); }
    ~MaskHolder() { QLRFacturesSelMask::Dispose(mask); }
    MaskHolder(const MaskHolder&) = delete;
    MaskHolder& operator=(const MaskHolder&) = delete;
    QLRFacturesSelMask mask;
};

class FacturesSelMaskRowsTest : public testing_sales::SalesTest {
protected:
    // The expectation is queued first, since the constructor already opens the dialog.
    std::unique_ptr<QLRFacturesSelMaskDialog> Dialog() {
        prompts.ExpectDialog(kMaskDialog);
        return std::make_unique<QLRFacturesSelMaskDialog>(group, 0, group.GetEnumDialogPosition());
    }
    QLRUserFacturesSelSet& Stored() { return *dynamic_cast<QLRUserFacturesSelSet*>(group.GetFacturesSelSet()); }
};

TEST_F(FacturesSelMaskRowsTest, TheTwentyRowsComeInOrderWithTheirComparisons) {
    auto dialog = Dialog();
    std::vector<std::string> titles;
    for (std::int32_t row = 0; row < dialog->CountRows(); ++row) {
        Str255 title{};
        dialog->GetList().GetRowTitle(row, title);
        titles.push_back(Text(title));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Date", "Numero", "Libellé", "Référence", "Etat", "Date devis",
                                                "No devis", "Date BL", "No BL", "Date facture", "No facture",
                                                "Total HT", "Total TTC", "Echéance", "Solde", "Soldée",
                                                "Nbr relances", "Mois", "Tiers", "Mode"}));
    const auto& rows = dialog->GetRows();
    EXPECT_EQ(rows.date->GetMenuID(), 34);
    EXPECT_EQ(rows.numero->GetMenuID(), 35);
    EXPECT_EQ(rows.totalHT->GetMenuID(), 33);
    EXPECT_EQ(rows.echeance->GetMenuID(), 34);
    // The reminders are counted, with the comparisons of dates.
    QLRSelMaskLongItem& relances = *rows.relances;
    std::vector<std::string> comparisons;
    // For the same value, kind 6 reads as a lower bound and kind 7 as an upper one.
    for (const std::int16_t kind : {6, 7}) {
        relances.SetValues(kind, 2, 0);
        Str255 title{};
        relances.GetComparatorTitle(title);
        comparisons.push_back(Text(title));
    }
    EXPECT_EQ(comparisons, (std::vector<std::string>{"à partir de", "jusqu'au"}));
}

TEST_F(FacturesSelMaskRowsTest, EveryCriterionLoadedAndSavedBackIsTheSame) {
    // A payment mode is added so that the last case can list the id of a real record.
    const std::int16_t mode = testing_invoices::AddNamed(group.GetModesSet(), "Ch\x8Eque", Mode());
    using Change = std::function<void(QLRFacturesSelMask&)>;
    // The bounds filled follow the comparison: 4 and 5 take both a minimum and a maximum, 7 the
    // maximum alone, and 2, 3 and 6 the minimum alone.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"date", [](auto& m) { m.dateMode = 4; P("01/01/24").CopyTo(m.dateMin); P("31/01/24").CopyTo(m.dateMax); }},
        {"number", [](auto& m) { m.numeroMode = 6; P("F2024").CopyTo(m.numeroMin); }},
        {"label", [](auto& m) { m.libelleMode = 0; P("loyer\xC2" "mai").CopyTo(m.libelle); }},
        {"reference", [](auto& m) { P("REF-1").CopyTo(m.reference); }},
        {"kind", [](auto& m) { m.devis = 0; m.factures = 0; }},
        {"quote date", [](auto& m) { m.dateDevisMode = 6; P("01/01/24").CopyTo(m.dateDevisMin); }},
        {"quote number", [](auto& m) { m.noDevisMode = 2; P("D-1").CopyTo(m.noDevisMin); }},
        {"delivery date", [](auto& m) { m.dateBLMode = 7; P("31/12/24").CopyTo(m.dateBLMax); }},
        {"delivery number", [](auto& m) { m.noBLMode = 3; P("B-2").CopyTo(m.noBLMin); }},
        {"invoice date", [](auto& m) { m.dateFactureMode = 5; P("01/02/24").CopyTo(m.dateFactureMin); P("28/02/24").CopyTo(m.dateFactureMax); }},
        {"invoice number", [](auto& m) { m.noFactureMode = 7; P("-7").CopyTo(m.noFactureMax); }},
        {"total excluding VAT", [](auto& m) { m.totalHTMode = 4; m.totalHTMin = 100.0; m.totalHTMax = 200.0; }},
        {"total including VAT", [](auto& m) { m.totalTTCMode = 2; m.totalTTCMin = 120.0; }},
        {"due date", [](auto& m) { m.echeanceMode = 6; P("15/01/24").CopyTo(m.echeanceMin); }},
        {"balance", [](auto& m) { m.soldeMode = 6; m.soldeMin = 0.01; }},
        {"settled", [](auto& m) { m.nonSoldees = 0; }},
        {"reminders", [](auto& m) { m.relancesMode = 6; m.relancesMin = 2; }},
        {"month", [](auto& m) { m.mois[0] = 0; m.mois[11] = 0; }},
        {"client", [&](auto& m) { m.clients = testing_masks::MakeList({client}); }},
        {"mode", [&](auto& m) { m.modes = testing_masks::MakeList({mode}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MaskHolder given;
        c.change(given.mask);
        // A new dialog for each case, so that a row left set by the previous one cannot hide a
        // criterion that fails to load.
        auto dialog = Dialog();
        dialog->LoadMask(given.mask);
        MaskHolder saved;
        dialog->SaveMask(saved.mask);
        ExpectSameMask(saved.mask, given.mask);
        MaskHolder untouched;
        // Guards the table itself: a case that set a field to its default would come back equal
        // without testing anything. The lists are checked apart because the client and mode cases
        // change no byte before modes.
        const bool unchanged = std::memcmp(&untouched.mask, &given.mask, offsetof(QLRFacturesSelMask, modes)) == 0 &&
                               given.mask.modes == nullptr && given.mask.clients == nullptr;
        EXPECT_FALSE(unchanged) << "each case changes the mask";
    }
}

TEST_F(FacturesSelMaskRowsTest, ASaveUnderAKnownNameReplacesOnlyWhenConfirmed) {
    MaskHolder first;
    first.mask.totalHTMode = 6;
    first.mask.totalHTMin = 100.0;
    // PutMask sets this to the id of the new mask, which the checks below use to find it again
    // whatever its name.
    std::int16_t kept = 0;
    ASSERT_TRUE(Stored().PutMask(kept, P("Grosses factures"), first.mask));

    // The cases run in order on the same set. Refusing the replacement takes the count from 1 to 2
    // and leaves the minimum at 100; accepting it then keeps the count at 2 and changes the
    // minimum to 500.
    const struct {
        const char* what;
        int answer;
        int count;
        double keptMinimum;
    } cases[] = {
        {"Annuler keeps the stored mask and adds the new one", 2, 2, 100.0},
        {"OK writes over the stored mask", 1, 2, 500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = Dialog();
        MaskHolder edited;
        edited.mask.totalHTMode = 6;
        edited.mask.totalHTMin = 500.0;
        dialog->LoadMask(edited.mask);
        prompts.ExpectText("Nom de la s\xC3\xA9lection :", "Grosses factures")
            .ExpectAlert("Remplacer la s\xC3\xA9lection de m\xC3\xAAme nom ?", c.answer);
        Str255 name{};
        // The save succeeds with either answer; the alert decides where the mask goes, not whether
        // it is kept.
        ASSERT_TRUE(dialog->SaveMaskAs(name));
        EXPECT_EQ(Bytes(name), "Grosses factures");
        EXPECT_EQ(Stored().CountResources(), c.count);
        MaskHolder read;
        ASSERT_TRUE(Stored().GetMask(kept, read.mask));
        EXPECT_EQ(read.mask.totalHTMin, c.keptMinimum);
    }
    // A cancelled or empty name stores nothing; a stored mask comes back into the rows.
    auto dialog = Dialog();
    // The two answers serve the two calls below in turn: no value stands for a cancelled prompt,
    // "" for a name left empty.
    prompts.ExpectText("Nom de la s\xC3\xA9lection :", std::nullopt).ExpectText("Nom de la s\xC3\xA9lection :", "");
    Str255 name{};
    EXPECT_FALSE(dialog->SaveMaskAs(name));
    EXPECT_FALSE(dialog->SaveMaskAs(name));
    EXPECT_EQ(Stored().CountResources(), 2);
    EXPECT_TRUE(dialog->LoadStoredMask(kept));
    MaskHolder loaded;
    dialog->SaveMask(loaded.mask);
    // 500 is what the confirmed replacement wrote, so the rows were filled from the stored mask
    // and not left at their defaults.
    EXPECT_EQ(loaded.mask.totalHTMin, 500.0);
    // Neither 0 nor an id without a mask can be loaded, and the caller is told by the result.
    EXPECT_FALSE(dialog->LoadStoredMask(0));
    EXPECT_FALSE(dialog->LoadStoredMask(999));
}

TEST_F(FacturesSelMaskRowsTest, AStoredMaskIsEditedAndRenamedInTheDialogFromItsSet) {
    QLRGroupRecordEditors editors;
    // Declared after the editors, so it is destroyed before them and the global services do not
    // point at a dead object, even if an assertion returns early.
    struct Installed {
        explicit Installed(QLREditorServices* services) { SetEditorServices(services); }
        ~Installed() { SetEditorServices(nullptr); }
    } installed(&editors);
    MaskHolder stored;
    stored.mask.totalHTMode = 6;
    stored.mask.totalHTMin = 100.0;
    std::int16_t id = 0;
    ASSERT_TRUE(Stored().PutMask(id, P("Grosses factures"), stored.mask));
    auto shown = [](platform::DialogPort& panel, int item) {
        return !panel.GetDialogItemAtIndex(static_cast<std::int16_t>(item))->GetView()->IsHidden();
    };
    // For a mask opened from its set, Rename takes the place of Save. The new name and the reset
    // criteria are both given before OK.
    prompts.ExpectDialog(kMaskDialog)
        .Look([&](platform::DialogPort& panel) {
            EXPECT_TRUE(shown(panel, mask_item::kRename));
            EXPECT_FALSE(shown(panel, mask_item::kSave));
        })
        .Click(mask_item::kRename)
        .ExpectText(std::nullopt, "Toutes les factures")
        .Click(mask_item::kReset)
        .Click(mask_item::kOk);
    Str255 name{};
    ASSERT_TRUE(Stored().EditRecord(id, name, nullptr));
    EXPECT_EQ(Bytes(Stored().GetName(id, name)), "Toutes les factures");
    // Still one mask: the edit changed the stored record under its id and added none beside it.
    EXPECT_EQ(Stored().CountResources(), 1);
    MaskHolder read;
    ASSERT_TRUE(Stored().GetMask(id, read.mask));
    MaskHolder fresh;
    // After the reset the stored mask equals one that has just been initialised, so the minimum of
    // 100 is gone.
    ExpectSameMask(read.mask, fresh.mask);
}

TEST_F(FacturesSelMaskRowsTest, TheDialogShowsTheMaskItWasGiven) {
    MaskHolder given;
    given.mask.dateMode = 6;
    P("01/01/24").CopyTo(given.mask.dateMin);
    given.mask.devis = 0;
    given.mask.totalTTCMode = 4;
    given.mask.totalTTCMin = 100.0;
    given.mask.totalTTCMax = 1000.0;
    given.mask.nonSoldees = 0;
    given.mask.clients = testing_masks::MakeList({client});
    Str255 name{};
    P("Montrer...").CopyTo(name);
    prompts.ExpectDialog(kMaskDialog)
        .Look([](platform::DialogPort& panel) {
            // Lets pending events, painting among them, be handled before the window is grabbed.
            testing_views::ProcessEvents();
            testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "selection-1001-documents");
        })
        .Click(mask_item::kOk);
    MaskHolder result;
    // The dialog works on this copy, which leaves given as the reference. OK with no row touched
    // has to bring back the same criteria and client list.
    QLRFacturesSelMask::Copy(result.mask, given.mask);
    ASSERT_TRUE(RunFacturesSelMaskDialog(group, name, result.mask, 0));
    ExpectSameMask(result.mask, given.mask);
}

}  // namespace
