#pragma once
// The downloaded-operations module on a real account of the test's group, on 15 June 2024 at noon
// in Paris: a test display without pop-ups, a recorder of the actions its commands post, and the
// account's payment cards, operations and store.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/app/account/ModuleTesting.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_bankimport {

using testing_pstring::Bytes;
using testing_pstring::P;

// 2024-06-15 12:00 in Paris.
constexpr std::int64_t kJune15Noon = 1718445600;

class TestTel : public QLRCompteTel {
public:
    using QLRCompteTel::QLRCompteTel;
    CPPopUpButton* GetCardPopup() override { return nullptr; }
    CPPopUpButton* GetColorPopup() override { return nullptr; }
};

// The actions the module's commands ask for, by kind and parameter; none is made.
class RecordingActions : public QLRInternetActionFactory {
public:
    RecordingActions() { SetInternetActionFactory(this); }
    ~RecordingActions() override { SetInternetActionFactory(nullptr); }
    CPAction* MakeAction(Kind kind, QLRCompteTel&, std::int16_t parameter) override {
        made.push_back({kind, parameter});
        return nullptr;
    }
    std::vector<std::pair<Kind, std::int16_t>> made;
};

struct OpSpec {
    std::string label;
    double montant = 0.0;
    std::uint8_t status = 1;
    CPDate date = 0;
    std::uint16_t mode = 0;
    std::string noCheque = "";
    std::uint16_t tiers = 0;
};

class BankImportTest : public testing_modules::ModuleTest {
protected:
    BankImportTest() { platform::SetClockOverride(kJune15Noon); }

    static CPDate Day(int day, int month, int year = 2024) {
        return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                          static_cast<std::uint32_t>(year));
    }

    std::uint32_t AddOp(const OpSpec& spec) {
        Operation operation = testing_account::MakeOperation(spec.label, spec.montant, spec.status,
                                                             spec.date == 0 ? Day(10, 6) : spec.date);
        operation.mode = spec.mode;
        CopyPString(operation.noCheque, P(spec.noCheque), 7);
        operation.tiers = spec.tiers;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    // A payment mode of the account; a card when `type` is 2 or 3.
    std::int16_t AddMode(const std::string& name, std::uint8_t type, const std::string& number = "",
                         bool separate = false, std::uint16_t chequier = 0, bool askForChequier = false) {
        Mode mode;
        mode.type = type;
        mode.releveSepare = separate ? 1 : 0;
        CopyPString(mode.noCarte, P(number), 20);
        mode.chequierID = chequier;
        mode.askForChequier = askForChequier ? 1 : 0;
        CPResourceSet* modes = compte->GetModesSet();
        const std::int16_t id = modes->GetUniqueID();
        CPPString text = P(name);
        modes->Add(id, text.GetPtr(), &mode, sizeof mode);
        return id;
    }

    std::string StorePath() const { return Path("Courant.cpt (Tel)"); }
    void WriteStore(const std::string& bytes) { testing_files::WriteFileText(StorePath(), bytes); }
    std::string ReadStore() const { return testing_files::ReadFileText(StorePath()); }

    QLRCompteInternetPrefs Prefs() {
        QLRCompteInternetPrefs prefs;
        compte->GetInternetStatementPrefs(prefs);
        return prefs;
    }
    void ChangePrefs(const std::function<void(QLRCompteInternetPrefs&)>& change) {
        QLRCompteInternetPrefs prefs = Prefs();
        change(prefs);
        compte->SetInternetStatementPrefs(prefs);
    }

    // The labels of the displayed lines, "|" between them.
    std::string Displayed() {
        std::string text;
        for (std::uint32_t index = 1; index <= module->GetDisplayedLines().GetCount(); ++index) {
            QLRInternetDataItem item;
            module->GetDisplayedLines().GetItem(index, item);
            text += (text.empty() ? "" : "|") + Bytes(item.libelle);
        }
        return text;
    }
    // The labels of the candidate operations.
    std::string Candidates() {
        std::string text;
        for (std::uint32_t row = 0; row < module->CountCandidates(); ++row) {
            Operation operation;
            module->GetCandidateOperation(row, operation);
            text += (text.empty() ? "" : "|") + Bytes(operation.libelle);
        }
        return text;
    }
    // The labels of these candidate rows (0-based).
    std::string RowLabels(const std::vector<std::uint32_t>& rows) {
        std::string text;
        for (std::uint32_t row : rows) {
            Operation operation;
            module->GetCandidateOperation(row, operation);
            text += (text.empty() ? "" : "+") + Bytes(operation.libelle);
        }
        return text;
    }

    // In a host window, as the account's display opens it.
    void OpenModule() { module->Open(host.get()); }

    static std::unique_ptr<CPWindow> MakeHost() {
        platform::EnsureApplication();
        const PaneRect frame{50, 50, 550, 850};
        return std::make_unique<CPWindow>(nullptr, 1, nullptr, 0, &frame);
    }

    // Outlives the module, which keeps it.
    std::unique_ptr<CPWindow> host = MakeHost();
    std::unique_ptr<QLR3Compte> compte = New("Courant.cpt");
    std::unique_ptr<TestTel> module = std::make_unique<TestTel>(*compte);
};

}  // namespace testing_bankimport
