/*
 * Drives the VAT statement through its commands: currency, rows shown, new and edited returns,
 * planned payments, report and preferences. A test first puts operations and stored returns in the
 * account and the group, then opens the statement and sends it commands. The answers to alerts and
 * dialogs are queued in prompts before the command that raises them, in the order they appear,
 * while editor plays the return's dialog. Results are read back from the statement, the account's
 * operations and the group's stored returns.
 */
#include "tests/app/business/vat/VatTesting.h"

#include "documents/group/QLRUserModuleCreatorObject.h"
#include "framework/views/CPControl.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/AccountingRecords.h"

namespace {

using namespace testing_vat;
namespace cmd = qlr_tva_command;

constexpr int kChooserDialog = 907;
constexpr int kChooserList = 3;
// These texts are UTF-8, unlike the Mac Roman names elsewhere in the tests. The literal is cut
// after \xA9 because the e that follows would be taken as another hexadecimal digit.
const char kCreatePayment[] = "Cr\xC3\xA9" "er l'op\xC3\xA9ration de TVA \xC3\xA0 reverser ?";
const char kGenerate[] = "Cette commande g\xC3\xA9n\xC3\xA8re, ou modifie, les op\xC3\xA9rations pr\xC3\xA9vues de TVA "
                         "\xC3\xA0 reverser pour les mois \xC3\xA0 venir.";

// Takes the place of the report maker for as long as it lives and keeps the infos of the last
// call. The destructor sets the maker to null, since a pointer left behind would outlive this
// local object; it does not restore an earlier maker, so two recorders must not overlap.
class ReportRecorder : public QLRTVAReportMaker {
public:
    ReportRecorder() { SetTVAReportMaker(this); }
    ~ReportRecorder() override { SetTVAReportMaker(nullptr); }
    void MakeTVAReport(QLRUserPreferences&, const QLRTVAReportInfos& given) override {
        ++made;
        infos = given;
    }
    int made = 0;
    QLRTVAReportInfos infos;
};

// Registered and cleared in the same way as ReportRecorder, but it keeps the page of each call, so
// that a dialog opened twice would show.
class PrefsRecorder : public QLRWindowServices {
public:
    PrefsRecorder() { SetWindowServices(this); }
    ~PrefsRecorder() override { SetWindowServices(nullptr); }
    void OpenGroupPrefsDialog(QLRUserPreferences*, std::int16_t page) override { pages.push_back(page); }
    std::vector<std::int16_t> pages;
};

// The group display's currency pop-up: the value is the chosen currency's place in the group's list.
class DevisePopup : public CPControl {
public:
    DevisePopup() : CPControl(nullptr, nullptr) {}
    // Storing the value sends no command: a test that picks a currency has to send kDevisePopup
    // itself.
    void SetValue(std::int32_t given) override { value = given; }
    std::int32_t GetValue() override { return value; }
    ConstStringPtr SetTitle(ConstStringPtr given) override {
        title = Bytes(given);
        return given;
    }
    std::int32_t value = 0;
    std::string title;
};

class UserTVACommandsTest : public VatTest {
protected:
    // March declared with 10.00 of VAT less than computed; an April purchase.
    void DeclareMarch() {
        AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
        AddOp(-600.0, -100.0, achats, Day(6, 3), Day(20, 3));
        AddOp(-1440.0, -240.0, achats, Day(5, 4), Day(25, 4));
        // The other amounts equal the computed ones (1200 - 200 = 1000 of sales, 100 deductible),
        // so the VAT due is the one difference: 200 - 190 = 10 left over for a later return.
        Store(2024, 3, [](DeclarationTVA& d) {
            d.ventes = 1000;
            d.baseN = 1000;
            d.tvaN = 190;
            d.tvaDed = 100;
        });
    }
    bool Enabled(std::int32_t command, bool* marked = nullptr) {
        bool enabled = false;
        bool mark = false;
        // A command the module does not answer for fails here, which keeps it apart from one that
        // is known but disabled.
        EXPECT_TRUE(module->ValidateCommand(command, enabled, mark)) << command;
        if (marked != nullptr)
            *marked = mark;
        return enabled;
    }
    // Collects the operations that carry the fixture's payment rate, whatever their status, so a
    // planned payment counts as well as a reconciled one.
    std::vector<Operation> Payments() {
        std::vector<Operation> found;
        Operation operation;
        std::uint32_t at = 0;
        for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at))
            if (operation.tva == versements)
                found.push_back(operation);
        return found;
    }
    // Picks the first row and confirms. It has to be called between the alerts that come before
    // and after the account dialog.
    void ChooseTheAccount() { prompts.ExpectDialog(kChooserDialog).SelectRow(kChooserList, 0).Click(1); }

    DeclarationEditor editor;
};

TEST_F(UserTVACommandsTest, TheCurrencyPopUpShowsTheStatementInTheChosenCurrency) {
    Devise devise;
    // One unit is worth 2 / 1 of the main currency, so 200,00 of VAT must read 100,00.
    devise.taux = 2.0;
    devise.base = 1.0;
    CopyPString(devise.monnaie, P("Deux").GetPtr(), 31);
    const OSType deux = group->GetDeviseCode(AddNamed<Devise>(group->GetDevisesSet(), "Deux", devise));
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    Open();
    DevisePopup popup;
    module->deviseMenu = &popup;
    EXPECT_TRUE(Enabled(cmd::kDevisePopup));
    EXPECT_EQ(Text(8, ColumnOf(3), 1), "200,00");

    // The pop-up holds a place in the group's list while the module keeps the currency's code,
    // hence the conversion both ways.
    popup.value = group->GetDeviseIndex(deux);
    EXPECT_TRUE(module->ProcessCommand(cmd::kDevisePopup));
    EXPECT_EQ(module->GetDevise(), deux);
    EXPECT_EQ(Text(8, ColumnOf(3), 1), "100,00") << "one Deux is worth two of the main currency";
    EXPECT_EQ(popup.title, "Deux");
    EXPECT_EQ(popup.value, group->GetDeviseIndex(deux));

    popup.value = group->GetDeviseIndex(group->GetMainDevise());
    module->ProcessCommand(cmd::kDevisePopup);
    EXPECT_EQ(Text(8, ColumnOf(3), 1), "200,00");
    // The pop-up is a local and the module belongs to the fixture, so the pointer must be dropped
    // before the pop-up goes.
    module->deviseMenu = nullptr;
}

TEST_F(UserTVACommandsTest, TheDeclaredAndOutstandingValuesGoTogetherWithoutAComputation) {
    Open();
    int computations = 0;
    struct Counter : CPListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) override {
            *count += kind == qlr_umod_message::kKind ? 1 : 0;
        }
    } counter(&computations);
    // Listening starts after Open, so the messages of the first computation are not counted.
    module->AddListener(&counter);
    bool marked = false;
    // Both kinds of values are shown at first. This switches them off together, leaving one line,
    // and kShowEncours below brings both back, making three. Only kShowTaux, which adds rows,
    // needs a computation.
    EXPECT_TRUE(module->ProcessCommand(cmd::kShowDeclarations));
    EXPECT_TRUE(Enabled(cmd::kShowEncours, &marked));
    EXPECT_FALSE(marked) << "the outstanding values go with the declared ones";
    EXPECT_EQ(view->GetLineCount(), 1);
    EXPECT_TRUE(module->ProcessCommand(cmd::kShowEncours));
    EXPECT_EQ(module->GetPrefs().showDeclarations, 1);
    EXPECT_EQ(view->GetLineCount(), 3);
    EXPECT_EQ(computations, 0);
    EXPECT_TRUE(module->ProcessCommand(cmd::kShowTaux));
    EXPECT_EQ(module->CountRows(), 23);
    EXPECT_GT(computations, 0);
    // The listener is a local that the module would otherwise still hold after the test's end.
    module->RemoveListener(&counter);
}

TEST_F(UserTVACommandsTest, ANewReturnIsProposedForThePeriodAfterTheLastDeclaredWithWhatIsLeft) {
    DeclareMarch();
    Open();
    EXPECT_TRUE(module->ProcessCommand(cmd::kNewDeclaration));
    ASSERT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.proposed.annee, 2024);
    // April follows March, the last declared period. Its own purchase gives the 240 deductible and
    // March's shortfall the 10 due; 10 - 240 is negative, hence no question about a payment.
    EXPECT_EQ(editor.proposed.periode, 4);
    EXPECT_DOUBLE_EQ(editor.proposed.tvaN, 10.0);
    EXPECT_DOUBLE_EQ(editor.proposed.tvaDed, 240.0);
    EXPECT_DOUBLE_EQ(editor.proposed.tvaCredit, 0.0);
    EXPECT_EQ(group->GetDeclarationsTVASet()->CountResources(), 2);
    EXPECT_NE(Month(4).declarationId, 0) << "the statement rebuilt from the new return";
    EXPECT_TRUE(Payments().empty()) << "a credit asks for no payment";
}

TEST_F(UserTVACommandsTest, ANewReturnStartsFromTheFirstLastOrPreviousMonthWhenNoPeriodFollowsAReturn) {
    // Without an answer the dialog counts as cancelled, so no row leaves a return behind and the
    // rows stay independent.
    editor.answer = nullptr;
    struct Case {
        const char* name;
        bool operations;
        bool aprilDeclared;
        std::uint16_t periode;
    };
    const Case cases[] = {
        {"no period: the month before today", false, false, 5},
        {"no return: the first period", true, false, 3},
        {"the last period declared: itself", true, true, 4},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> made;
        if (c.operations) {
            made.push_back(AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3)));
            made.push_back(AddOp(-1440.0, -240.0, achats, Day(5, 4), Day(25, 4)));
        }
        const std::int16_t april = c.aprilDeclared ? Store(2024, 4, [](DeclarationTVA& d) { d.tvaN = 1; }) : 0;
        Open();
        module->NewDeclaration();
        EXPECT_EQ(editor.proposed.annee, 2024) << c.name;
        EXPECT_EQ(editor.proposed.periode, c.periode) << c.name;
        // The module lets go of the view before the view is destroyed, and both are gone before
        // the row's operations and return are removed; the next row then opens a new statement.
        module->SetTableView(nullptr);
        view.reset();
        module.reset();
        for (const std::uint32_t at : made)
            compte->DeleteOperation(at);
        if (april != 0)
            group->GetDeclarationsTVASet()->Remove(april);
    }
    EXPECT_EQ(editor.shown, 3);
    EXPECT_EQ(group->GetDeclarationsTVASet()->CountResources(), 0) << "cancelled";
}

TEST_F(UserTVACommandsTest, ANewReturnStopsOnAnAccountNotReconciledToThePeriodsEnd) {
    DeclareMarch();
    // No reconciliation day is given, so this sale is still open on 30 April, the end of the
    // proposed period. Answer 2 to the alert stops the command before the return's dialog.
    AddOp(120.0, 20.0, ventes, Day(28, 4));
    Open();
    prompts.ExpectAlert("Le compte Pro.cpt n'est pas point\xC3\xA9 au 30/04/24, continuer ?", 2);
    module->NewDeclaration();
    EXPECT_EQ(editor.shown, 0);
    EXPECT_EQ(group->GetDeclarationsTVASet()->CountResources(), 1);
}

TEST_F(UserTVACommandsTest, AConfirmedReturnWithVATToPayAddsItsPlannedPayment) {
    DeclareMarch();
    // Clearing the deductible VAT and the credit leaves exactly 1234 to pay, whatever was
    // proposed.
    editor.answer = [](DeclarationTVA& d) {
        d.tvaN = 1234;
        d.tvaDed = 0;
        d.tvaCredit = 0;
    };
    Open();
    prompts.ExpectAlert(kCreatePayment, 1);
    ChooseTheAccount();
    module->NewDeclaration();
    const std::vector<Operation> payments = Payments();
    ASSERT_EQ(payments.size(), 1u);
    const Operation& payment = payments[0];
    EXPECT_DOUBLE_EQ(payment.montant, -1234.0);
    EXPECT_EQ(payment.status, 0);
    EXPECT_EQ(Bytes(payment.libelle), "TVA 4/2024");
    EXPECT_EQ(payment.date, Day(16, 5));
    // The payment is dated in May but keeps month 4, the declared period, and that is why April's
    // statement shows it as paid over, with its sign reversed.
    EXPECT_EQ(payment.mois, 4);
    EXPECT_EQ(payment.datePointe, Day(11, 5));
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.tvaReversee, 1234.0);
}

TEST_F(UserTVACommandsTest, AnExistingPlannedPaymentOfThePeriodIsChangedWhenTheUserAgrees) {
    DeclareMarch();
    // A planned payment (status 0) for the same month 4 is what brings up the second question.
    // Agreeing changes its amount from -1000 to -1234, and the count stays at one.
    AddPayment(-1000.0, Day(16, 5), 4, 0);
    editor.answer = [](DeclarationTVA& d) {
        d.tvaN = 1234;
        d.tvaDed = 0;
    };
    Open();
    prompts.ExpectAlert(kCreatePayment, 1);
    ChooseTheAccount();
    prompts.ExpectAlert("Une op\xC3\xA9ration pr\xC3\xA9visionnelle de TVA \xC3\xA0 reverser existe d\xC3\xA9j\xC3\xA0, la "
                        "modifier ?",
                        1);
    module->NewDeclaration();
    const std::vector<Operation> payments = Payments();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_DOUBLE_EQ(payments[0].montant, -1234.0);
}

TEST_F(UserTVACommandsTest, AnAccountWithoutAPaymentRateOnlyGetsTheRate) {
    DeclareMarch();
    compte->GetTauxTVASet()->Remove(static_cast<std::int16_t>(versements));
    // The 240 deductible stays as proposed, so 1234 - 240 = 994 is still due and the question is
    // asked.
    editor.answer = [](DeclarationTVA& d) { d.tvaN = 1234; };
    Open();
    prompts.ExpectAlert(kCreatePayment, 1);
    ChooseTheAccount();
    module->NewDeclaration();
    CPResourceSet* rates = compte->GetTauxTVASet();
    const std::int16_t made = IdOf(rates, "TVA");
    ASSERT_NE(made, 0);
    TauxTVA rate;
    rates->Get(made, &rate, sizeof rate);
    EXPECT_EQ(rate.affectation, qlr_tva_affectation::kVersements);
    Operation operation;
    std::uint32_t at = 0;
    int planned = 0;
    // Looks at the status and not at Payments(), which searches for the rate just removed and
    // would miss an operation made with the new one.
    for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at))
        planned += operation.status == 0 ? 1 : 0;
    EXPECT_EQ(planned, 0);
}

TEST_F(UserTVACommandsTest, GeneratingTheForecastsPaymentsTwiceChangesThemInsteadOfAddingMore) {
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) { prefs.previsionnel = 1; });
    const std::uint32_t sale = AddOp(1200.0, 200.0, ventes, Day(10, 6));
    Open();
    EXPECT_TRUE(Enabled(cmd::kGenerateForecast));
    prompts.ExpectAlert(kGenerate, 1);
    ChooseTheAccount();
    EXPECT_TRUE(module->ProcessCommand(cmd::kGenerateForecast));
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_DOUBLE_EQ(Payments()[0].montant, -200.0);
    EXPECT_EQ(Payments()[0].date, Day(19, 7));

    Operation operation;
    // The sale is changed while the statement stays open, so the second run must work from the new
    // VAT of 400 and find the payment made by the first.
    compte->GetOperation(sale, operation);
    operation.montant = 2400.0;
    operation.montantTva = 400.0;
    compte->ChangeOperation(sale, operation);
    prompts.ExpectAlert(kGenerate, 1);
    ChooseTheAccount();
    module->GenerateForecastOperations();
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_DOUBLE_EQ(Payments()[0].montant, -400.0);

    // Answer 2 ends the command before the account dialog, so no choice is queued.
    prompts.ExpectAlert(kGenerate, 2);
    module->GenerateForecastOperations();
    EXPECT_EQ(Payments().size(), 1u);
}

TEST_F(UserTVACommandsTest, AStoredReturnsCommandsWorkOnTheFirstSelectedPeriod) {
    ReportRecorder reports;
    DeclareMarch();
    Open();
    // Nothing is selected yet, so there is no period for these commands to work on.
    for (const std::int32_t command : {cmd::kEditDeclaration, cmd::kDoNotReportEcart, cmd::kJustification})
        EXPECT_FALSE(Enabled(command)) << command << " without a selection";
    SelectColumn(ColumnOf(4));
    EXPECT_FALSE(Enabled(cmd::kDoNotReportEcart)) << "April has no return";
    EXPECT_TRUE(Enabled(cmd::kJustification));
    module->ProcessCommand(cmd::kJustification);
    ASSERT_EQ(reports.made, 1);
    EXPECT_EQ(reports.infos.debut, Day(1, 4));
    EXPECT_EQ(reports.infos.fin, Day(30, 4));
    EXPECT_EQ(reports.infos.whichComptes, 1);
    EXPECT_EQ(reports.infos.sortByDateTva, 1);

    SelectColumn(ColumnOf(3));
    bool marked = true;
    EXPECT_TRUE(Enabled(cmd::kDoNotReportEcart, &marked));
    EXPECT_FALSE(marked);
    // From here March's difference of 10 is no longer carried over, and April's outstanding VAT
    // drops to 0.
    module->ProcessCommand(cmd::kDoNotReportEcart);
    EXPECT_TRUE(Enabled(cmd::kDoNotReportEcart, &marked));
    EXPECT_TRUE(marked);
    EXPECT_DOUBLE_EQ(Month(4).tvaEncours.tvaN, 0.0);

    editor.answer = [](DeclarationTVA& d) { d.tvaN = 195; };
    editor.newName = "Mars";
    module->ProcessCommand(cmd::kEditDeclaration);
    EXPECT_DOUBLE_EQ(editor.proposed.tvaN, 190.0);
    const std::int16_t id = IdOf(group->GetDeclarationsTVASet(), "Mars");
    ASSERT_NE(id, 0);
    DeclarationTVA stored;
    group->GetDeclarationsTVASet()->Get(id, &stored, sizeof stored);
    EXPECT_DOUBLE_EQ(stored.tvaN, 195.0);
    // March still shows its own difference, 200 - 195 = 5: the mark stops the carrying over, not
    // the computation.
    EXPECT_DOUBLE_EQ(Month(3).tvaEncours.tvaN, 5.0);
}

TEST_F(UserTVACommandsTest, DeclarationsOpensTheGroupsVATPreferences) {
    PrefsRecorder windows;
    Open();
    module->ProcessCommand(cmd::kDeclarationsPrefs);
    EXPECT_EQ(windows.pages, std::vector<std::int16_t>{QLRUserTVA::kPrefsPage});
    EXPECT_EQ(group->GetPreferencesPage(), QLRUserTVA::kPrefsPage);
}

TEST_F(UserTVACommandsTest, ScriptsReachTheOpenStatementByItsTypeCode) {
    // The kind has to be registered before a creator can be given its code. CreateModule then
    // returns the statement already open rather than a second one.
    RegisterTVAModuleKind();
    EXPECT_TRUE(QLRUserModuleCreatorObject::IsKindRegistered(FourCC("eTva")));
    Open();
    QLRUserModuleCreatorObject creator(*group);
    creator.SetModuleKind(FourCC("eTva"));
    EXPECT_EQ(creator.CreateModule(), module->GetModelObject());
}

}  // namespace
