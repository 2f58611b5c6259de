#pragma once
// The sales editor's tests: the invoice group of the invoicing tests, read as a French user on
// 15 January 2024, with articles in and out of the catalogue (one with a bar code), rates of 20 %
// and 5.5 %, a client whose usual discount is 10 %, and numbers "F«AAAA»-«NNNN»" for invoices and
// "D«AA»«MM»-«NNN»" for quotes. Dialogs and alerts go through the scripted prompts.

#include "app/business/invoices/FactureTotals.h"
#include "app/business/sales/QLRFactureDialog.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/DialogPort.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_sales {

constexpr int kFactureDialog = 1504;
// 2024-01-15 12:00 in Paris.
constexpr std::int64_t kJanuary15Noon = 1705316400;

inline std::string Text(ConstStringPtr text) {
    return platform::PStringToUtf8(text);
}

// What a field shows, and the title of the entry a pop-up shows.
inline std::string Field(platform::DialogPort& panel, int index) {
    Str255 text{};
    panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->GetStringValue(text);
    return Text(text);
}
inline std::string Chosen(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    Str255 text{};
    item->GetEntryTitle(item->GetValue(), text);
    return Text(text);
}
inline bool IsShown(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    return item != nullptr && item->GetView() != nullptr && !item->GetView()->IsHidden();
}
inline bool IsEnabled(platform::DialogPort& panel, int index) {
    return panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->IsEnabled();
}
// Empties the fields, as the user's deletions would.
inline std::function<void(platform::DialogPort&)> Empty(std::vector<int> indexes) {
    return [indexes](platform::DialogPort& panel) {
        const unsigned char empty[1] = {0};
        for (const int index : indexes)
            panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->SetStringValue(empty);
    };
}

// Types one key per wait, as a person does: a completed reference ends each wait.
inline testing_prompts::ScriptedPrompts& TypeKeys(testing_prompts::ScriptedPrompts& prompts, int item,
                                                  const std::string& text) {
    for (const char key : text)
        prompts.Type(item, std::string(1, key));
    return prompts;
}

class SalesTest : public testing_invoices::InvoiceGroupTest {
protected:
    SalesTest() {
        testing_locale::UseLocale("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(kJanuary15Noon);
        platform::SetAlertSoundSink([this] { ++beeps; });
        SetRegime(1);
        Article livre;
        group.GetArticlesSet()->Get(articleLivre, &livre, sizeof livre);
        livre.pu = 12.5;
        livre.tva = static_cast<std::uint16_t>(taux20);
        livre.decimalesQte = 0;
        group.GetArticlesSet()->Set(articleLivre, &livre, sizeof livre);
        Article droits;
        group.GetArticlesSet()->Get(articleDroits, &droits, sizeof droits);
        droits.catalogue = 0;
        group.GetArticlesSet()->Set(articleDroits, &droits, sizeof droits);
        Article cafe;
        cafe.catalogue = 1;
        cafe.pu = 2.5;
        cafe.tva = static_cast<std::uint16_t>(taux55);
        cafe.decimalesQte = 2;
        cafe.categorie = static_cast<std::uint16_t>(ventes);
        SetText(cafe.reference, "CAF-02");
        SetText(cafe.codeBarre, "3017620422003");
        articleCafe = testing_invoices::AddNamed(group.GetArticlesSet(), "Caf\x8E moulu", cafe);
        UserTiers tiers;
        group.GetTiersSet()->Get(client, &tiers, sizeof tiers);
        tiers.type = 1;
        tiers.remise = 10;
        SetText(tiers.facturation.societe, "Librairie Martin");
        SetText(tiers.facturation.ville, "Lyon");
        group.GetTiersSet()->Set(client, &tiers, sizeof tiers);
        QLRUserFacturesPrefs prefs;
        group.GetFacturesPrefs(prefs);
        prefs.nextNoFacture = 1;
        prefs.nextNoDevis = 1;
        prefs.nextNoBL = 1;
        SetText(prefs.formatNoFacture, "F\xC7" "AAAA\xC8-\xC7NNNN\xC8");
        SetText(prefs.formatNoDevis, "D\xC7" "AA\xC8\xC7MM\xC8-\xC7NNN\xC8");
        SetText(prefs.formatNoBL, "BL\xC7NNN\xC8");
        group.SetFacturesPrefs(prefs);
    }
    ~SalesTest() override {
        platform::SetAlertSoundSink(nullptr);
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
        testing_locale::UseLocale("");
    }

    void SetRegime(std::uint32_t regime) {
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.regimeTva = regime;
        group.SetAuteurActivitePrefs(activite, false);
    }
    QLRUserFacturesPrefs Prefs() {
        QLRUserFacturesPrefs prefs;
        group.GetFacturesPrefs(prefs);
        return prefs;
    }
    // A fresh invoice of the group; quotes and delivery notes by their kind.
    Facture NewDocument(std::uint8_t kind = FactureHeader::kFacture) {
        Facture facture = Facture::FromGroup(group);
        facture.header.etat = kind;
        facture.header.etatDevis = 1;
        facture.header.date = 0;
        return facture;
    }
    // An article line with its designation.
    static LigneFacture Named(LigneFacture ligne, const char* libelle) {
        preference_testing::SetText(ligne.libelle, libelle);
        return ligne;
    }
    std::int16_t Run(Facture& facture, bool isNew, bool divide = false, double limit = 0.0) {
        FillFactureSummary(facture, summary);
        return RunFactureDialog(group, facture, isNew, nullptr, summary, divide, limit);
    }
    // The editor built on the document, without its run: the items as the run starts them.
    std::unique_ptr<QLRFactureDialogClass> Editor(const Facture& facture, bool isNew = false) {
        prompts.ExpectDialog(kFactureDialog);
        auto editor = std::make_unique<QLRFactureDialogClass>(group);
        editor->LoadDocument(facture, isNew);
        return editor;
    }
    // The texts a draw shows, in order.
    static std::vector<std::string> Shown(const testing_views::RecordingContext& context) {
        std::vector<std::string> texts;
        for (const auto& call : context.Named("ShowText"))
            texts.push_back(call.text);
        return texts;
    }

    testing_prompts::ScriptedPrompts prompts;
    FactureSummary summary{};
    std::int16_t articleCafe = 0;
    int beeps = 0;
};

}  // namespace testing_sales
