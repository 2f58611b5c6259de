#pragma once
// The papers the VAT quarter's road prints, read back as pdftotext lays them out, against the
// figures they must hold: the justification's from the quarter the road enters, the totals' from
// the operations of the account the test reads from its file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace year_end_papers {

// An operation of the account as its file holds it.
struct Entry {
    double montant = 0;
    std::string categorie;  // empty for none
    std::string tiers;      // empty for none
    bool reconciled = false;
    double vat = 0;  // the sample's own VAT, as its file holds it; none for the road's quarter
};

// The French amounts at the end of the first line that starts with the title (spaces before it
// left out), left to right; none when no line does.
inline std::vector<double> LineFigures(const std::string& text, const std::string& title) {
    std::istringstream lines(text);
    static const std::regex amount("-?[0-9]+,[0-9]{2}");
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, title.size(), title) != 0)
            continue;
        const std::string rest = line.substr(start + title.size());
        // The title must end there: "Total TVA" is not "Total TVA déductible".
        if (!rest.empty() && rest.front() != ' ')
            continue;
        std::vector<double> figures;
        for (std::sregex_iterator it(rest.begin(), rest.end(), amount), end; it != end; ++it) {
            std::string figure = it->str();
            figure[figure.find(',')] = '.';
            figures.push_back(std::stod(figure));
        }
        return figures;
    }
    return {};
}

inline void ExpectFigures(const std::string& text, const std::string& title, const std::vector<double>& wanted) {
    const std::vector<double> read = LineFigures(text, title);
    ASSERT_EQ(read.size(), wanted.size()) << "« " << title << " »";
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_NEAR(read[i], wanted[i], 0.005) << "« " << title << " », chiffre " << i + 1;
}

// The lines of the VAT group that starts at the line of that title (spaces before it left out),
// up to its total ("Total <title>") included; none when no line starts the group.
inline std::string GroupLines(const std::string& text, const std::string& title) {
    std::istringstream lines(text);
    std::string group;
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string shown =
            start == std::string::npos ? std::string() : line.substr(start, line.find_last_not_of(' ') - start + 1);
        if (!in && shown == title)
            in = true;
        if (!in)
            continue;
        group += shown + "\n";
        if (shown.rfind("Total " + title + " ", 0) == 0)
            break;
    }
    return group;
}

// July's justification once the sale of 1200,00 at 20 % (VAT 200,00) has its split line of
// 330,00 at 10 % (VAT 30,00), counted by hand. Rate, HT, VAT:
//   sales at the normal rate: the sale's rest, 870,00 with VAT 170,00: HT 700,00, 24,29 %;
//   sales at the reduced rates: the line, HT 300,00 and VAT 30,00, and the sale of 550,00 at
//   10 %, HT 500,00 and VAT 50,00: HT 800,00, VAT 80,00, 10,00 %;
//   deductible VAT: the purchase of -600,00 at 20 %, HT -500,00 and VAT -100,00, 20,00 %, alone in
//   its block, on its line, in July's total and in the block's;
//   all: HT 700,00 + 800,00 - 500,00 = 1000,00, VAT 170,00 + 80,00 - 100,00 = 150,00, 15,00 %.
inline void ExpectJustification(const std::string& text) {
    ExpectFigures(text, "Total Ventes, prestations de service - TVA taux normal France", {24.29, 700.00, 170.00});
    ExpectFigures(text, "Total Ventes, prestations de service - TVA taux r\xC3\xA9" "duit France", {10.00, 800.00, 80.00});
    const std::string deductible = GroupLines(text, "TVA d\xC3\xA9" "ductible");
    ASSERT_FALSE(deductible.empty()) << "pas de bloc « TVA déductible »";
    EXPECT_NE(deductible.find("Plateaux massifs"), std::string::npos) << deductible;
    EXPECT_EQ(deductible.find("Escalier Morel"), std::string::npos) << "a sale in the block: " << deductible;
    ExpectFigures(deductible, "Total Juillet 2026", {20.00, -500.00, -100.00});
    ExpectFigures(deductible, "Total TVA d\xC3\xA9" "ductible", {20.00, -500.00, -100.00});
    std::istringstream lines(deductible);
    int purchases = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("Plateaux massifs") != std::string::npos) {
            ++purchases;
            ExpectFigures(line.substr(line.find("Plateaux massifs")), "Plateaux massifs", {20.00, -500.00, -100.00});
        }
    EXPECT_EQ(purchases, 1) << deductible;
    ExpectFigures(text, "Total g\xC3\xA9n\xC3\xA9ral", {15.00, 1000.00, 150.00});
}

// The quarter's VAT by its operations' categories: the sales' 200,00 + 50,00 + 11,00, the
// purchases' 100,00 + 10,00 + 5,50; the sample's own lines add the VAT its file holds.
inline const std::map<std::string, double>& QuarterVatByCategory() {
    static const std::map<std::string, double> vat = {{"Ventes de travaux", 261.00}, {"Achats de bois", -115.50}};
    return vat;
}

// Each category's total and the whole, from the account's operations (the period holds them all):
// HT, VAT, amount.
inline void ExpectCategoryTotals(const std::string& text, const std::vector<Entry>& entries) {
    std::map<std::string, double> totals;
    std::map<std::string, double> sampleVat;
    double all = 0;
    double allVat = 145.50;
    for (const Entry& entry : entries)
        if (!entry.categorie.empty()) {
            totals[entry.categorie] += entry.montant;
            sampleVat[entry.categorie] += entry.vat;
            all += entry.montant;
            allVat += entry.vat;
        }
    ASSERT_FALSE(totals.empty());
    for (const auto& [categorie, total] : totals) {
        const double rounded = std::round(total * 100) / 100;
        const auto quarter = QuarterVatByCategory().find(categorie);
        const double vat = std::round(((quarter != QuarterVatByCategory().end() ? quarter->second : 0.0) +
                                       sampleVat[categorie]) * 100) / 100;
        ExpectFigures(text, "Total " + categorie, {rounded - vat, vat, rounded});
    }
    const double rounded = std::round(all * 100) / 100;
    allVat = std::round(allVat * 100) / 100;
    ExpectFigures(text, "Total g\xC3\xA9n\xC3\xA9ral", {rounded - allVat, allVat, rounded});
}

// Every operation counts once by third party, those without one among the others: the whole
// amount, and the quarter's VAT (its HT 1000,00 and VAT 145,50) with the sample's own.
inline void ExpectThirdPartyTotals(const std::string& text, const std::vector<Entry>& entries) {
    double all = 0;
    double vat = 145.50;
    for (const Entry& entry : entries) {
        all += entry.montant;
        vat += entry.vat;
    }
    all = std::round(all * 100) / 100;
    vat = std::round(vat * 100) / 100;
    ExpectFigures(text, "Total g\xC3\xA9n\xC3\xA9ral", {all - vat, vat, all});
}

// The fees paid to the supplier the road marks: its payments that went through the bank (the
// reconciled ones) over the period, one line each, and their total.
inline void ExpectFeesPaid(const std::string& text, const std::vector<Entry>& entries, const std::string& supplier) {
    double paid = 0;
    int payments = 0;
    for (const Entry& entry : entries)
        if (entry.tiers == supplier && entry.reconciled) {
            paid += entry.montant;
            ++payments;
        }
    ASSERT_GT(payments, 0);
    EXPECT_NE(text.find(supplier), std::string::npos) << supplier;
    std::istringstream lines(text);
    int shown = 0;
    for (std::string line; std::getline(lines, line);)
        shown += line.find("Quincaillerie et consommables") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, payments);
    ExpectFigures(text, "Total", {std::round(paid * 100) / 100});
}

// The accountant's file of the quarter's purchases and sales, tab-separated lines ending in CR LF.
struct FecAccount {
    double debit = 0;
    double credit = 0;
};

inline double FecAmount(std::string field) {
    const std::size_t comma = field.find(',');
    if (comma != std::string::npos)
        field[comma] = '.';
    return std::stod(field);
}

// The header as the legal layout names its eighteen columns; each line's columns; debits equal
// credits; the accounts' movements: sales 1700,00 HT (the split sale's rest 700,00 and line
// 300,00, then 500,00 and 200,00), purchases 700,00 HT (500,00 + 100,00 + 100,00), the VAT
// collected 200,00 + 50,00 + 11,00 = 261,00 on the sale rates' account and the deductible VAT
// 100,00 + 10,00 + 5,50 = 115,50 on the purchase rates', the customers' 1961,00 and the suppliers'
// 815,50. Each operation makes a line for its third party, its VAT and its category; the split
// sale makes them for its line too.
inline void ExpectFec(const std::string& text) {
    ASSERT_FALSE(text.empty()) << "le fichier FEC est vide";
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        ASSERT_NE(end, std::string::npos) << "une ligne ne finit pas par CR LF";
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\tCompAuxLib\t"
              "PieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\tValidDate\tMontantdevise\tIdevise");
    std::map<std::string, FecAccount> accounts;
    double debit = 0;
    double credit = 0;
    static const std::regex date("2026(0[789])[0-3][0-9]");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = lines[n].find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(lines[n].substr(at, tab - at));
        fields.push_back(lines[n].substr(at));
        ASSERT_EQ(fields.size(), 18u) << lines[n];
        EXPECT_TRUE(std::regex_match(fields[3], date)) << lines[n];
        EXPECT_EQ(fields[9], fields[3]) << lines[n];
        FecAccount& account = accounts[fields[4]];
        account.debit += FecAmount(fields[11]);
        account.credit += FecAmount(fields[12]);
        debit += FecAmount(fields[11]);
        credit += FecAmount(fields[12]);
    }
    std::printf("FEC : %zu lignes, débit %.2f, crédit %.2f\n", lines.size(), debit, credit);
    for (const auto& [number, account] : accounts)
        std::printf("FEC : compte %s débit %.2f crédit %.2f\n", number.c_str(), account.debit, account.credit);
    EXPECT_NEAR(debit, credit, 0.005);
    // The header, three lines for each of the six operations and three for the split line.
    EXPECT_EQ(lines.size(), 1u + 3u * 7u);
    const std::map<std::string, FecAccount> wanted = {
        {"706000", {0.00, 1700.00}}, {"601000", {700.00, 0.00}},  {"445700", {0.00, 261.00}},
        {"445660", {115.50, 0.00}},  {"411000", {1961.00, 0.00}}, {"401000", {0.00, 815.50}},
    };
    EXPECT_EQ(accounts.size(), wanted.size());
    for (const auto& [number, movement] : wanted) {
        EXPECT_NEAR(accounts[number].debit, movement.debit, 0.005) << number;
        EXPECT_NEAR(accounts[number].credit, movement.credit, 0.005) << number;
    }
}

// The papers by their names in the road: each printed, each with its figures.
inline void ExpectPapers(const std::map<std::string, std::string>& printed, const std::vector<Entry>& entries) {
    const auto paper = [&](const std::string& name) {
        const auto found = printed.find(name);
        return found != printed.end() ? found->second : std::string();
    };
    ExpectJustification(paper("justification"));
    ExpectCategoryTotals(paper("categories"), entries);
    ExpectThirdPartyTotals(paper("tiers"), entries);
    ExpectFeesPaid(paper("honoraires"), entries, "Quincaillerie Martin");
    for (const std::string part : {"Dossier comptable", "Exercice du 01/01/25 au 31/12/26", "Liste des pi\xC3\xA8" "ces \xC3\xA0 fournir"})
        EXPECT_NE(paper("dossier").find(part), std::string::npos) << part;
}

}  // namespace year_end_papers
