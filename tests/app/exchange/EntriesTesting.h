/*
 * Prepares an account with its lists and two operations, runs the entry builder on it and turns
 * the outcome into short strings. SetUp fills the lists before the operations, which refer to
 * categories, VAT rates and third parties by id. A test may change the account or the settings,
 * calls Build, then reads lines through Describe and the report through Problems. Restore and
 * Clear let one test run several cases on the same account.
 */
#pragma once
// A professional account for the accounting exports: "Banque Pro" with a sale of 1,200 (VAT 200
// at 20 % on 445700, category 706000, client 411CLA) reconciled on 12 March 2024 and a committed
// purchase of -120 (VAT -20, category 606400, supplier 401FOB, cheque 1234567) of 2 April; the
// lines as short texts and the report as its records.

#include "app/exchange/accounting/ComptaEcrituresBuilder.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/testing/StreamTesting.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testing_entries {

using namespace testing_account;
using preference_testing::SetText;
using testing_pstring::P;

// These ids tie the lists to the operations: FillLists stores each record under one of them, and
// Sale and Purchase point to it by the same number.
constexpr std::int16_t kVentes = 10;
constexpr std::int16_t kFournitures = 11;
constexpr std::int16_t kTva20 = 20;
constexpr std::int16_t kClientA = 30;
constexpr std::int16_t kFournisseurB = 31;

inline CPDate Day(int day, int month, int year = 2024) {
    return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(year));
}

// Stores the bytes of the record as they are, so T must be a flat structure without pointers to
// data of its own. An id already present is overwritten and renamed, which lets Restore run
// FillLists again on the same account.
template <typename T>
void AddRecord(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record) {
    CPPString text = P(name);
    if (set->Exists(id)) {
        set->Set(id, &record, sizeof record);
        set->SetName(id, text);
    } else {
        set->Add(id, text, &record, sizeof record);
    }
}

// "journal date account debit credit piece", amounts with 2 decimals.
inline std::string Describe(const CPComptaEcriture& line) {
    CPPString date;
    DateToPString(line.date, date);
    char amounts[64];
    std::snprintf(amounts, sizeof amounts, "%.2f %.2f", line.debit, line.credit);
    return Text(line.journal) + " " + Text(date) + " " + Text(line.compte.numero) + " " + amounts + " " +
           Text(line.piece);
}

inline std::vector<std::string> Describe(const CPArray_T<CPComptaEcriture>& lines) {
    std::vector<std::string> described;
    // Items of this array count from 1, so the loop includes GetCount() itself.
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        CPComptaEcriture line;
        lines.GetItem(i, line);
        described.push_back(Describe(line));
    }
    return described;
}

// The report's records, each with its fields joined by '|'.
inline std::vector<std::string> Records(const std::string& report) {
    std::vector<std::string> records;
    // The line is a copy, so replacing its tabs leaves the report text alone.
    for (std::string line : testing_stream::CrLines(report)) {
        for (char& c : line)
            if (c == '\t')
                c = '|';
        records.push_back(line);
    }
    return records;
}

class EntriesTest : public AccountTest {
protected:
    void SetUp() override {
        compte = New("Banque Pro");
        FillLists(*compte);
        AddWorkedCase(*compte);
        // The export period spans the whole of 2024, so both operations fall inside it.
        settings.exportFrom = Day(1, 1);
        settings.exportUpto = Day(31, 12);
    }

    static void FillLists(QLRCompte& account) {
        Categorie ventes(Categorie::kIncome);
        SetText(ventes.noCompte, "706000");
        AddRecord(account.GetCategoriesSet(), kVentes, "Ventes", ventes);
        Categorie fournitures(Categorie::kExpense);
        SetText(fournitures.noCompte, "606400");
        AddRecord(account.GetCategoriesSet(), kFournitures, "Fournitures", fournitures);
        TauxTVA normal;
        normal.taux = 20;
        SetText(normal.noCompte, "445700");
        AddRecord(account.GetTauxTVASet(), kTva20, "Normal", normal);
        // The braces zero the whole structure, so fields not set here hold no stray values.
        UserTiers client{};
        client.type = 1;
        SetText(client.noCompte, "411CLA");
        AddRecord(account.GetTiersSet(), kClientA, "Client A", client);
        UserTiers fournisseur{};
        fournisseur.type = 2;
        SetText(fournisseur.noCompte, "401FOB");
        AddRecord(account.GetTiersSet(), kFournisseurB, "Fournisseur B", fournisseur);
    }

    // The amount includes VAT: 1200 is 1000 plus 20 %, hence 200.
    static Operation Sale() {
        Operation sale = MakeOperation("Vente conseil", 1200, operation_status::kReconciled, Day(5, 3));
        sale.montantTva = 200;
        sale.tva = kTva20;
        sale.categorie = kVentes;
        sale.tiers = kClientA;
        sale.datePointe = Day(12, 3);
        return sale;
    }
    // Amount and VAT are both negative: -120 is -100 plus 20 %, hence -20. It is committed but not
    // reconciled, so datePointe is left unset.
    static Operation Purchase() {
        Operation purchase = MakeOperation("Achat papier", -120, operation_status::kCommitted, Day(2, 4));
        purchase.montantTva = -20;
        purchase.tva = kTva20;
        purchase.categorie = kFournitures;
        purchase.tiers = kFournisseurB;
        SetText(purchase.noCheque, "1234567");
        return purchase;
    }

    // Takes the operation by value, so the caller's own stays as it was, and returns the position
    // AddOperation reports.
    static std::uint32_t Add(QLRCompte& account, Operation operation) {
        std::uint32_t position = 0;
        account.AddOperation(operation, position, false);
        return position;
    }
    static void AddWorkedCase(QLRCompte& account) {
        Add(account, Sale());
        Add(account, Purchase());
    }
    // The worked case again, as a table's case starts from it.
    void Restore() {
        Clear();
        FillLists(*compte);
        AddWorkedCase(*compte);
        settings = QLRExportComptableInfos();
        settings.exportFrom = Day(1, 1);
        settings.exportUpto = Day(31, 12);
    }
    // Every operation removed, so that a case builds only its own.
    void Clear() {
        Operation operation;
        std::uint32_t at = 0;
        // Positions are collected before anything is deleted, so the walk never runs over a
        // changing list. Deleting in reverse then keeps the earlier positions valid while later
        // ones go.
        std::vector<std::uint32_t> positions;
        for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at))
            positions.push_back(at);
        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            compte->DeleteOperation(*it);
    }

    // Lines and report are created anew, so results do not pile up over several calls. The
    // tab-separated stream lives only during the call, while the report it writes to stays for
    // Problems.
    bool Build() {
        lines = std::make_unique<CPArray_T<CPComptaEcriture>>();
        report = std::make_unique<CPHandleStream>(true, true);
        CPTabCrStream records(*report, true);
        return MakeEcrituresComptables(*compte, settings, *lines, records);
    }
    // Needs a Build first, since report is null until then.
    std::vector<std::string> Problems() { return Records(testing_stream::Content(*report)); }

    std::unique_ptr<QLR3Compte> compte;
    QLRExportComptableInfos settings;
    std::unique_ptr<CPArray_T<CPComptaEcriture>> lines;
    std::unique_ptr<CPHandleStream> report;
};

}  // namespace testing_entries
