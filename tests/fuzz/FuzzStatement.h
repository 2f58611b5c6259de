#pragma once
// What the statement-import fuzz targets share: a small real account opened once for the run, its
// downloaded-operations module (in a card mode or not, as the input says) with its preferences back
// to a first import, and the input written as a statement file beside the account.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "documents/account/QLR3Compte.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzz_statement {

class FuzzTel : public QLRCompteTel {
public:
    FuzzTel(QLRCompte& compte, bool cardMode) : QLRCompteTel(compte), mCardMode(cardMode) {}
    CPPopUpButton* GetCardPopup() override { return nullptr; }
    CPPopUpButton* GetColorPopup() override { return nullptr; }
    bool IsCardConsultation() override { return mCardMode; }

private:
    bool mCardMode;
};

inline fuzz_account::ScratchAccount& Scratch() {
    static fuzz_account::ScratchAccount scratch;
    return scratch;
}

// The account with every layout installed; null when it could not be made.
inline QLR3Compte* StatementAccount() {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    static std::unique_ptr<QLR3Compte> compte = [] {
        InstallStatementLayouts();
        const std::vector<std::uint8_t> part = fuzz_account::InfoBlock();
        CPFileSpec spec;
        if (!Scratch().Fill(part.data(), part.size()) || !PathToFileSpec(Scratch().File(), spec))
            return std::unique_ptr<QLR3Compte>();
        auto opened = std::make_unique<QLR3Compte>(nullptr, nullptr, spec);
        opened->Open(false, true, false);
        return opened;
    }();
    if (compte) {
        // Every input imports as the first statement would.
        QLRCompteInternetPrefs prefs;
        compte->GetInternetStatementPrefs(prefs);
        prefs.importDate = 0;
        prefs.date = 0;
        prefs.solde = 0.0;
        prefs.deleteImportFile = 0;
        compte->SetInternetStatementPrefs(prefs);
    }
    return compte.get();
}

// The bytes as a file beside the account, under that name's ending; false when not written whole.
inline bool WriteStatement(const std::string& ending, const std::uint8_t* data, std::size_t size, CPFileSpec& spec) {
    const std::string path = Scratch().File() + "-releve" + ending;
    return fuzz_account::WriteAfterHeader(path, std::string(), data, size) && PathToFileSpec(path, spec);
}

}  // namespace fuzz_statement
