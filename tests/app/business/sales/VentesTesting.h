#pragma once
// A company group of three accounts with four articles ("Chaise", "Table", "Lampe", "Tapis") and
// three third parties, two of them clients ("Dupont", "Martin") and one supplier ("Bois SA"), whose
// invoices, quotes and delivery notes the tests add; the modules record the invoice selections they
// would hand to the invoice list.

#include "app/business/invoices/QLRUserFactures.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_ventes {

using namespace testing_user_analyses;

// What the invoice list would be shown.
inline std::string Selection(const QLRFacturesQuickFilter& filter) {
    char text[96];
    std::snprintf(text, sizeof text, "kind %u article %d client %d acc %u %u/%u-%u/%u",
                  static_cast<unsigned>(filter.kind), filter.article, filter.client,
                  static_cast<unsigned>(filter.byAccountingMonth), filter.monthFrom, filter.yearFrom, filter.monthTo,
                  filter.yearTo);
    return text;
}

// A module of the group that keeps the selections it would show.
template <typename Module>
class RecordingVentes_T : public Module {
public:
    using Module::Module;
    void ShowFactures(const QLRFacturesQuickFilter& filter) override { shown.push_back(Selection(filter)); }
    std::vector<std::string> shown;
};

class VentesTest : public UserAnalysisTest {
protected:
    VentesTest() {
        for (const char* name : {"Chaise", "Table", "Lampe", "Tapis"})
            articles.push_back(AddNamed<Article>(group->GetArticlesSet(), name));
        dupont = AddTiers("Dupont", 1);
        martin = AddTiers("Martin", 1);
        AddTiers("Bois SA", 2);
    }

    std::int16_t AddTiers(const std::string& name, std::uint8_t kind) {
        UserTiers record;
        record.type = kind;
        return AddNamed<UserTiers>(group->GetTiersSet(), name, record);
    }
    // A document of the client, of that state, attributed to `mois`, dated `day` of `month`
    // (`mois` by default) of `year`, with one line of each (article, quantity, price).
    struct Line {
        std::int16_t article;
        double quantity;
        double pu;
    };
    std::uint32_t AddDocument(std::uint8_t etat, std::uint16_t mois, std::uint16_t year, std::int16_t client,
                              std::initializer_list<Line> lines, std::uint16_t day = 10, std::uint16_t month = 0) {
        Facture facture;
        facture.header.etat = etat;
        facture.header.mois = mois;
        facture.header.date = MakeCPDate(day, month != 0 ? month : mois, year);
        facture.header.client = static_cast<std::uint16_t>(client);
        for (const Line& line : lines) {
            LigneFacture ligne;
            ligne.article = static_cast<std::uint16_t>(line.article);
            ligne.quantity = line.quantity;
            ligne.pu = line.pu;
            facture.AddLigne(ligne);
        }
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        return position;
    }
    std::uint32_t AddInvoice(std::uint16_t mois, std::uint16_t year, std::int16_t client,
                             std::initializer_list<Line> lines) {
        return AddDocument(FactureHeader::kFacture, mois, year, client, lines);
    }
    template <typename Prefs>
    static void SetPeriod(Prefs& prefs, std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                          std::uint16_t mode = 1, bool moyenne = false) {
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.showMoyenne = moyenne ? 1 : 0;
    }
    void StoreArticles(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                       bool moyenne = false) {
        QLRUserVentesParArticlesPrefs prefs;
        SetPeriod(prefs, m0, y0, m1, y1, mode, moyenne);
        group->SetVentesParArticlesPrefs(prefs);
    }

    std::vector<std::int16_t> articles;
    std::int16_t dupont = 0;
    std::int16_t martin = 0;
};

}  // namespace testing_ventes
