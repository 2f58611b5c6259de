// The payment-file services as the operation list reaches them.

#include "tests/app/exchange/PaymentFilesTesting.h"

#include "app/account/QLRCompteList.h"
#include "app/exchange/payment/QLRPaymentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_payment::PaymentFileTest;

// A link that is no account module.
class StrayLink final : public QLRCompteModuleLink {
public:
    // Gives the services no model object, so there is no account they could reach through this
    // link.
    CPModelObject* GetModelObject() override { return nullptr; }
};

class QLRPaymentFilesTest : public PaymentFileTest {
public:
    // The services are installed globally, after the list is attached to the account on which they
    // will work.
    QLRPaymentFilesTest() {
        list = new QLRCompteList(*compte);
        list->Attach(nullptr);
        InstallPaymentFileServices();
    }
    // Clears the global services so that they do not outlive this test.
    ~QLRPaymentFilesTest() override { SetPaymentFileServices(nullptr); }

    // The account closes it.
    QLRCompteList* list = nullptr;
};

TEST_F(QLRPaymentFilesTest, TheInstalledServicesCheckAndWriteForTheListsAccountOnly) {
    // One expense of 500 serves the whole test. It suits a transfer (kind 1) but not a direct
    // debit (kind 2).
    const CPArray_T<ListDataItem> rows = Rows({Put("Loyer", -500.0, AddTiers("Dupont"))});
    QLRPaymentFileServices& services = GetPaymentFileServices();
    EXPECT_TRUE(services.CheckTeletransmission(*list, rows, 1, false));
    EXPECT_FALSE(services.CheckTeletransmission(*list, rows, 2, false)) << "an expense is no direct debit";
    CPPString reference = testing_pstring::P("R1");
    services.WriteSepaCreditTransferFile(*list, Spec("virement.xml"), rows, reference.GetPtr(),
                                         MakeCPDate(5, 3, 2024));
    EXPECT_NE(FileBytes("virement.xml").find("<InstdAmt Ccy=\"EUR\">500.00</InstdAmt>"), std::string::npos);
    services.WriteCfonbFile(*list, Spec("lcr.txt"), rows, reference.GetPtr(), MakeCPDate(5, 3, 2024),
                            MakeCPDate(31, 5, 2024));
    // CFONB records are 160 characters long; with the line end, 162 skips the first one. Offset
    // 118 in the second then holds the due date as day, month and year: 31 May 2024 gives 310524.
    EXPECT_EQ(FileBytes("lcr.txt").substr(162 + 118, 6), "310524") << "the second date is the due date";

    StrayLink stray;
    // The same rows passed for the real list just above, so the refusal comes from the link alone.
    // The write call must likewise return without creating a file.
    EXPECT_FALSE(services.CheckTeletransmission(stray, rows, 1, false));
    services.WriteSepaDirectDebitFile(stray, Spec("rien.xml"), rows, reference.GetPtr(), MakeCPDate(5, 3, 2024), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("rien.xml")));
}

}  // namespace
