/*
 * Sets up what the payment tests run on: a fixed clock, an open account with its holder and
 * creditor bank details, and helpers that fill it. A test adds a third party first, because an
 * operation stores only the id which that call returns, then adds the operation and gathers the
 * returned rows into an array. The bank details are held by the fixture as well as by the account,
 * so one field can be changed and the whole record written back.
 */
#pragma once
// An account ready for payment files: its holder, its bank details with a SEPA creditor id, the
// currency stored as "EUR " and third parties with bank details; 15 March 2024 in Paris.

#include "app/exchange/payment/PaymentFileData.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "platform/time/Clock.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/model/records/PreferenceRecordTesting.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_payment {

using preference_testing::SetText;

// The 61 days are 15 in May, 30 in April and 16 in March. Each counts 86400 seconds, so the change
// to summer time in between can shift the local hour but not the date.
constexpr std::int64_t kMarch15Noon = testing_locale::kMay15Noon - 61 * 86400;

// A third party with the bank details of a French account and a signed mandate.
inline UserTiers BankedTiers() {
    UserTiers tiers;
    SetText(tiers.banqueName, "CIC Bordeaux");
    SetText(tiers.banqueBIC, "CMCIFRPP");
    // Joined in order, the parts make a 27-character French IBAN: FR76, five digits of bank, five
    // of branch, eleven of account and a two-digit key.
    SetText(tiers.banquePrefixIBAN, "FR76");
    SetText(tiers.banqueEtablissement, "30066");
    SetText(tiers.banqueGuichet, "10021");
    SetText(tiers.banqueNoCompte, "00010234567");
    SetText(tiers.banqueCleRIB, "89");
    SetText(tiers.numeroMandat, "RUM-2023-001");
    tiers.dateMandat = MakeCPDate(1, 2, 2023);
    SetText(tiers.noCompte, "411T02");
    return tiers;
}

class PaymentFileTest : public testing_account::AccountTest {
public:
    PaymentFileTest() {
        platform::SetClockOverride(kMarch15Noon);
        app.AdoptUserPreferences(&group);
        compte = New("Courant.cpt");
        QLRUserAddress address;
        SetText(address.company, " Menuiserie Durand et Fils SARL");
        compte->SetAddress(address);
        SetText(banque.banque, "Banque Populaire");
        SetText(banque.etablissement, "10907");
        SetText(banque.guichet, "00237");
        SetText(banque.numeroCompte, "12345678901");
        SetText(banque.cleRIB, "42");
        SetText(banque.bic, "CCBPFRPPBDX");
        SetText(banque.prefixIBAN, "FR76");
        SetText(banque.noEmetteur, "FR12ZZZ123456");
        compte->SetBanqueInfos(banque);
        compte->SetDevise(FourCC("EUR "));
    }
    ~PaymentFileTest() override {
        compte->Close();
        // The application was given the address of group, so it must let go before the base
        // fixture is torn down.
        app.AdoptUserPreferences(nullptr);
    }

    void SetIssuer(const std::string& issuer) {
        SetText(banque.noEmetteur, issuer);
        compte->SetBanqueInfos(banque);
    }

    void SetCompany(const std::string& company) {
        QLRUserAddress address;
        compte->GetAddress(address);
        SetText(address.company, company);
        compte->SetAddress(address);
    }

    static std::int16_t AddTiers(CPResourceSet* set, const std::string& name, const UserTiers& tiers) {
        const std::int16_t id = set->GetUniqueID();
        CPPString text = testing_pstring::P(name);
        set->Add(id, text, &tiers, sizeof tiers);
        return id;
    }
    std::int16_t AddTiers(const std::string& name, const UserTiers& tiers = BankedTiers()) {
        return AddTiers(compte->GetTiersSet(), name, tiers);
    }

    // An operation row of the list.
    ListDataItem Put(const std::string& label, double montant, std::int16_t tiers, const std::string& piece = "",
                     std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation(label, montant, status, MakeCPDate(1, 3, 2024));
        // Zero stands for no third party. An id is not checked against the set, which lets tests
        // build operations that cannot be notified.
        operation.tiers = static_cast<std::uint16_t>(tiers);
        SetText(operation.noPiece, piece);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        ListDataItem row;
        row.type = list_row_kind::kOperation;
        // The row refers to the operation by its position in the account and holds no copy of it.
        row.data.op.op = position;
        return row;
    }

    static CPArray_T<ListDataItem> Rows(const std::vector<ListDataItem>& items) {
        CPArray_T<ListDataItem> rows;
        for (const ListDataItem& item : items)
            rows.AddItem(item);
        return rows;
    }

    std::string FileBytes(const std::string& name) const {
        // Binary mode keeps line endings as written. A file that cannot be opened gives an empty
        // string, as an empty file does.
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<QLR3Compte> compte;
    QLRCompteBanqueInfos banque;
};

}  // namespace testing_payment
