/*
 * Sets up a group whose VAT module can be driven and read back by tests without a user. The
 * fixture creates the group, its account, rates and preferences; a test then adds operations,
 * payments or stored returns, calls Open(), and reads periods through Month and ColumnOf or
 * displayed cells through Text. Those readers need Open() first, because the module and view
 * pointers are null until then. DeclarationEditor answers in place of the return's dialog and
 * registers itself through SetEditorServices, so it must be alive while the module may ask for it.
 */
#pragma once
// A company group with one professional account "Pro.cpt" in euros, monthly returns, two decimals,
// and the account's rates "Ventes 20" (sales, normal, 20 %), "Achats 20" (purchases, 20 %),
// "Acq CE 20" (acquisitions from the EU, normal, 20 %) and "Versements" (VAT payments); the clock
// at 15 June 2024, noon, in Paris. The statement is shown in a table view of a host window.

#include "app/business/vat/QLRUserTVA.h"
#include "documents/account/QLRCompte.h"
#include "framework/lists/CPTableSelection.h"
#include "model/context/QLREditorServices.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace testing_vat {

using testing_group_comptes::AddNamed;
using testing_group_comptes::IdOf;
using testing_pstring::Bytes;
using testing_pstring::P;

// 15 June 2024 at noon in Paris.
constexpr std::int64_t kJune15Noon = 1718445600;

inline CPDate Day(std::uint32_t day, std::uint32_t month, std::uint32_t year = 2024) {
    return MakeCPDate(day, month, year);
}

class TestTVA : public QLRUserTVA {
public:
    using QLRUserTVA::QLRUserTVA;
    CPControl* GetDeviseMenuControl() override { return deviseMenu; }
    // The display's pop-up, when the test gives one.
    CPControl* deviseMenu = nullptr;
};

// The return editor: the test looks at the return proposed and answers for the user.
class DeclarationEditor : public QLREditorServices {
public:
    DeclarationEditor() { SetEditorServices(this); }
    // Leaves no editor services registered, whatever was registered before this object.
    ~DeclarationEditor() override { SetEditorServices(nullptr); }
    // A null answer returns false with name and record as they came; otherwise the record is
    // changed, computed again and given the new name.
    bool EditDeclarationTVADialog(QLRUserPreferences*, StringPtr name, DeclarationTVA& record) override {
        ++shown;
        // Copied before the answer runs, so a test sees what was proposed and not its own changes.
        proposed = record;
        if (!answer)
            return false;
        answer(record);
        // Comes after the answer so that the computation works on the fields it changed.
        record.Compute(true);
        P(newName).CopyTo(name);
        return true;
    }
    // Counts cancelled calls too.
    int shown = 0;
    DeclarationTVA proposed;
    // Null cancels.
    std::function<void(DeclarationTVA&)> answer = [](DeclarationTVA&) {};
    std::string newName = "Retour";
};

class VatTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    VatTest() {
        platform::EnsureApplication();
        // 1718445600 is 10:00 UTC, noon in Paris at the summer offset of two hours. It is set
        // before the group is opened, so the rest of the set-up runs at that date.
        platform::SetClockOverride(kJune15Noon);
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec("Pro.cpt"), made, 0));
        // The object given by NewCompte is released here; the account then joins the group by its
        // file, and `compte` is the one the group opens.
        delete made;
        EXPECT_NE(group->AddCompte(Spec("Pro.cpt"), 0), 0);
        // Positions count from 1, so the count after the addition is the position of the account
        // just added.
        position = group->CountComptes();
        group->SetCompteInModule(position, QLRUserTVA::kModuleNumber, true);
        compte = group->OpenCompte(position, false);
        EXPECT_NE(compte, nullptr);
        ventes = AddRate("Ventes 20", 1, 1, 20.0);
        achats = AddRate("Achats 20", 4, 1, 20.0);
        acquisitions = AddRate("Acq CE 20", 5, 1, 20.0);
        versements = AddRate("Versements", 7, 0, 0.0);
        QLRUserCalculTVAPrefs prefs;
        // Read first, so that preferences not named below keep the group's values.
        group->GetCalculTVAPrefs(prefs);
        prefs.frequence = qlr_tva_frequence::kMois;
        prefs.previsionnel = 0;
        prefs.showDeclarations = 1;
        prefs.showEncours = 1;
        prefs.showTaux = 0;
        prefs.dom = 0;
        prefs.encours = 0;
        group->SetCalculTVAPrefs(prefs);
    }
    // The module lets go of the view before the view is destroyed, and the view goes before the
    // module whose table, corner, columns and rows it was built on. The module is null when the
    // test did not call Open().
    ~VatTest() override {
        if (module != nullptr)
            module->SetTableView(nullptr);
        view.reset();
        module.reset();
    }

    std::uint16_t AddRate(const std::string& name, std::uint8_t affectation, std::uint8_t typeOfTaux, double taux,
                          bool immobilisation = false) {
        TauxTVA rate;
        rate.affectation = affectation;
        rate.typeOfTaux = typeOfTaux;
        rate.taux = taux;
        rate.immobilisation = immobilisation ? 1 : 0;
        return static_cast<std::uint16_t>(AddNamed<TauxTVA>(compte->GetTauxTVASet(), name, rate));
    }

    // An operation with its VAT, reconciled on `pointe` (status 2) or, without, committed.
    std::uint32_t AddOp(double montant, double tva, std::uint16_t rate, CPDate date, CPDate pointe = 0,
                        std::uint8_t status = 2) {
        // Without a reconciliation date the status argument is ignored and 1 is used.
        Operation operation = testing_account::MakeOperation("Op", montant, pointe != 0 ? status : 1, date);
        operation.montantTva = tva;
        operation.tva = rate;
        operation.datePointe = pointe;
        // The month follows the operation's date, not its reconciliation: dated 5 March and
        // reconciled 2 April, it gets 3.
        operation.mois = GetCPDateMonth(date);
        std::uint32_t at = 0;
        compte->AddOperation(operation, at, false);
        return at;
    }
    std::uint32_t AddPayment(double montant, CPDate date, std::uint16_t mois, std::uint8_t status = 2) {
        Operation operation = testing_account::MakeOperation("TVA", montant, status, date);
        // The "Versements" rate is what marks the operation as a VAT payment. Its month is passed
        // apart from its date, so a payment made on 20 April can belong to March with `mois` 3.
        operation.tva = versements;
        operation.mois = mois;
        std::uint32_t at = 0;
        compte->AddOperation(operation, at, false);
        return at;
    }
    // A stored return of the period, the rest of it 0; its id.
    std::int16_t Store(std::uint16_t annee, std::uint16_t periode, const std::function<void(DeclarationTVA&)>& fill) {
        DeclarationTVA declaration;
        // Zeroes the record before the period is set, so `fill` names only the amounts that matter
        // to the test.
        ClearRecord(declaration);
        declaration.annee = annee;
        declaration.periode = periode;
        fill(declaration);
        declaration.Compute(true);
        return AddNamed<DeclarationTVA>(group->GetDeclarationsTVASet(), "D " + std::to_string(periode), declaration);
    }
    void SetPrefs(const std::function<void(QLRUserCalculTVAPrefs&)>& change) {
        QLRUserCalculTVAPrefs prefs;
        group->GetCalculTVAPrefs(prefs);
        change(prefs);
        group->SetCalculTVAPrefs(prefs);
    }

    // The module opened in a table view of the host.
    TestTVA& Open() {
        // The view is built from the module's table, so the table is opened first; the module gets
        // the view once its panes exist.
        module = std::make_unique<TestTVA>(*group);
        module->OpenTable(nullptr);
        view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(), &module->GetColumns(),
                                              &module->GetRows(), &host, 1, 0, 0, 1200, 600);
        view->CreatePanes();
        module->SetTableView(view.get());
        return *module;
    }

    // The record of that month of 2024 (monthly returns).
    const QLRCalculTVAItem& Month(std::uint16_t month, std::uint16_t year = 2024) {
        for (std::int16_t n = 1; n <= module->CountItems(); ++n)
            if (module->Item(n).annee == year && module->Item(n).periode == month)
                return module->Item(n);
        // The failure does not stop the test, so an empty static record is returned to keep the
        // reference valid.
        ADD_FAILURE() << "no period " << month << "/" << year;
        static const QLRCalculTVAItem none;
        return none;
    }
    // 0 means that the period is absent, as columns count from 1.
    std::int16_t ColumnOf(std::uint16_t month, std::uint16_t year = 2024) {
        for (std::int16_t n = 1; n <= module->CountItems(); ++n)
            if (module->Item(n).annee == year && module->Item(n).periode == month)
                return n;
        return 0;
    }
    // The table's text of a line of the return in a period's value.
    std::string Text(std::int16_t line, std::int16_t column, std::int16_t value) {
        // Rows hold just the lines shown, so the line number is looked up among them; 0 means not
        // found.
        std::int16_t row = 0;
        for (std::int16_t r = 1; r <= module->CountRows() && row == 0; ++r)
            if (module->GetRowLine(r) == line)
                row = r;
        EXPECT_NE(row, 0) << "line " << line << " not shown";
        Str255 text{};
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        module->GetTable().GetCellText(row, column, value, text, color, style, justification);
        return Bytes(text);
    }
    void SelectColumn(std::int16_t column) {
        view->GetSelection()->SelectTopEntry(column, 0);
    }

    QLRUserPreferences* group = nullptr;
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::uint16_t ventes = 0;
    std::uint16_t achats = 0;
    std::uint16_t acquisitions = 0;
    std::uint16_t versements = 0;
    testing_views::PaneHost host{1200, 600};
    // Declared before the module, so it would outlive it if the destructor did not reset both in
    // order.
    std::unique_ptr<QLRTableView> view;
    std::unique_ptr<TestTVA> module;
};

}  // namespace testing_vat
