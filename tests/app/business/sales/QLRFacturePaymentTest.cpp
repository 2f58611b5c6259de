// The editor's operation choices as the operation's sync takes them, the way the list's actions
// pass them on: the account chosen, a new operation planned, a payment of the balance settling
// the invoice on its operation, and an edit that changes nothing leaving the operation alone,
// reconciled or not.

#include "tests/app/business/sales/SalesTesting.h"

#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "documents/account/QLRCompte.h"
#include "model/context/QLRInvoicingServices.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/time/Timer.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace testing_sales;

constexpr int kPaymentTabs = 15;
constexpr int kPaymentOperationPage = 4;
constexpr int kPaymentOperation = 70;
constexpr int kPaymentCompte = 71;
constexpr int kPaymentWanted = 81;
constexpr int kPaymentDuSolde = 85;

class FacturePaymentTest : public SalesTest {
protected:
    FacturePaymentTest() {
        InstallInvoicingServices();
        livret = group.GetComptesSet()->GetIDAt(2, true);
    }
    ~FacturePaymentTest() override { SetInvoicingServices(nullptr); }

    // The editor run on the document and validated after the person's choices, then the sync
    // with what the editor wrote into the summary.
    void Edit(Facture& facture, bool isNew, const std::function<void(testing_prompts::ScriptedPrompts&)>& choices) {
        prompts.ExpectDialog(kFactureDialog).ChooseTab(kPaymentTabs, kPaymentOperationPage);
        choices(prompts);
        prompts.PressReturn();
        ASSERT_EQ(Run(facture, isNew), 1);
        if (isNew) {
            std::uint32_t position = 0;
            group.AddFacture(facture, position, false);
        }
        SyncFactureOperation(module, summary, facture, isNew);
    }
    QLRCompte& Livret() {
        QLRCompte* compte = nullptr;
        EXPECT_TRUE(module.OpenDocumentAccount(livret, true, compte));
        return *compte;
    }
    // The invoice's operation; its status 9 when it cannot be found.
    Operation Linked(const Facture& facture) {
        Operation operation;
        operation.status = 9;
        std::uint32_t position = 0;
        Livret().FindOperationById(facture.header.operation, operation, position);
        return operation;
    }

    QLRUserFactures module{group, false};
    std::int16_t livret = 0;
};

// The accounts' pop-up of the desktop's editor names each account as the sidebar does, though
// the group's entries are named by their files.
TEST_F(FacturePaymentTest, TheAccountsPopUpNamesTheAccounts) {
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    {
        QLRFactureDialogClass editor(group);
        editor.LoadDocument(NewDocument(), true);
        auto* button = qobject_cast<QPushButton*>(editor.GetPlatformItem(kPaymentCompte)->GetView()->GetWidget());
        ASSERT_TRUE(button != nullptr && button->menu() != nullptr);
        const auto entries = [button] {
            std::vector<std::string> texts;
            for (const QAction* action : button->menu()->actions())
                texts.push_back(action->text().toStdString());
            return texts;
        };
        EXPECT_EQ(entries(), (std::vector<std::string>{"Courant", "Livret"}));
        EXPECT_EQ(button->text().toStdString(), "Courant");
        // A renamed entry is shown by its new account's name at once.
        group.GetComptesSet()->SetName(livret, testing_pstring::P("Epargne.cpt").GetPtr());
        EXPECT_EQ(entries(), (std::vector<std::string>{"Courant", "Epargne"}));
    }
    platform::SetPromptService(scripted);
}

TEST_F(FacturePaymentTest, TheEditorsOperationAndPaymentReachTheAccount) {
    Facture facture = NewDocument();
    facture.AddLigne(Named(Ligne(articleLivre, 8, 12.5, taux20, 0, 0, "LIV-01"), "Livre"));
    facture.header.solde = 120.0;
    Edit(facture, true, [](testing_prompts::ScriptedPrompts& p) { p.Click(kPaymentOperation).ChooseEntry(kPaymentCompte, 2); });
    ASSERT_NE(facture.header.operation, 0u);
    EXPECT_EQ(facture.header.compte, static_cast<std::uint16_t>(livret)) << "the account chosen";
    const std::uint32_t operationID = facture.header.operation;
    const std::uint16_t count = Livret().CountOperations();
    Operation operation = Linked(facture);
    EXPECT_EQ(operation.status, 0) << "an invoice's receipt is planned until paid";
    EXPECT_DOUBLE_EQ(operation.montant, 120.0);

    // Validated again without a change: the operation stays as it was.
    Edit(facture, false, [](testing_prompts::ScriptedPrompts&) {});
    EXPECT_EQ(facture.header.operation, operationID);
    EXPECT_EQ(Livret().CountOperations(), count);

    // The balance paid: the invoice is settled on its own operation, now committed.
    Edit(facture, false, [](testing_prompts::ScriptedPrompts& p) { p.Click(kPaymentWanted).Click(kPaymentDuSolde); });
    EXPECT_EQ(facture.header.soldee, 1);
    EXPECT_DOUBLE_EQ(facture.header.solde, 0.0);
    EXPECT_EQ(facture.header.operation, operationID);
    EXPECT_EQ(Livret().CountOperations(), count) << "no second receipt";
    operation = Linked(facture);
    EXPECT_EQ(operation.status, 1);
    EXPECT_DOUBLE_EQ(operation.montant, 120.0);

    // Reconciled, then validated again without a change: still linked, nothing booked beside it.
    std::uint32_t position = 0;
    ASSERT_TRUE(Livret().FindOperationById(operationID, operation, position));
    operation.status = 2;
    Livret().ChangeOperation(position, operation);
    Edit(facture, false, [](testing_prompts::ScriptedPrompts&) {});
    EXPECT_EQ(facture.header.operation, operationID);
    EXPECT_EQ(facture.header.compte, static_cast<std::uint16_t>(livret));
    EXPECT_EQ(Livret().CountOperations(), count);
    EXPECT_EQ(Linked(facture).status, 2);
}

}  // namespace
