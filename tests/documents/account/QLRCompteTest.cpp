// The account's settings and what their setters tell and write, its balances and bank texts, the
// bank contact choice, the batch messages and its modules.

#include "tests/documents/account/AccountTesting.h"

#include "model/context/QLRCompteModuleLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace testing_account;
using preference_testing::SetText;

// Each test starts from a new account in the file Courant.cpt and changes it through its public
// setters. What happens is observed from outside: through a recorder of the account's messages,
// the bytes of its file, the scripted dialogs, or the modules attached to it.
class CompteTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    std::unique_ptr<QLR3Compte> compte;
};

template <class T>
bool SameBytes(const void* parameter, const T& record) {
    // Compares the raw memory of the record. The parameter must really point to a T, since its
    // size is taken from the type and not from the message.
    return parameter != nullptr && std::memcmp(parameter, &record, sizeof record) == 0;
}

TEST_F(CompteTest, SettersTellTheirNewsAndOnlyTheBlocksSettersWriteIt) {
    QLRCompteDefaultValues values;
    values.categorie = 7;
    QLRCompteBanqueInfos banque;
    SetText(banque.banque, "Banque");
    QLRUserAddress address;
    SetText(address.town, "Paris");
    QLRCompteListPrefs listPrefs;
    listPrefs.showSoldes = 1;
    RemiseInfos remise;
    remise.group = 1;
    const MontantSet report = [] {
        // The default set is zero, which the check of the former report relies on.
        MontantSet set;
        set.Set(10.0, 20.0, 30.0);
        return set;
    }();
    const CPDate lock = MakeCPDate(31, 1, 2024);

    // The parameter each message carries, checked as the message comes.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::int32_t message;  // 0: none
        std::function<bool(void*)> parameter;
        // Whether the setter writes the account's block to its file at once. The others leave the
        // file as it was, even when they send a message.
        bool writesBlock;
    };
    QLRCompteDefaultValues current;
    // Reads the defaults while the message is being delivered, so the setter must have stored the
    // new value before it tells anyone.
    auto currentDefaults = [&](void* parameter) {
        compte->GetDefaultValues(current);
        return SameBytes(parameter, current);
    };
    // The cases run in order on one account and their settings stay. SetReport has to come once,
    // as its message is expected to carry a former report of zero; the type, currency and lock
    // date set here are read from the file after the loop.
    const Case cases[] = {
        {"SetDevise", [&] { compte->SetDevise(TextCode("USD")); }, 1, currentDefaults, true},
        {"SetBanqueInfos", [&] { compte->SetBanqueInfos(banque); }, 2,
         [&](void* parameter) { return SameBytes(parameter, banque); }, false},
        {"SetAddress", [&] { compte->SetAddress(address); }, 3, currentDefaults, false},
        {"SetDefaultValues", [&] { compte->SetDefaultValues(values); }, 4,
         [&](void* parameter) { return SameBytes(parameter, values); }, false},
        {"SetListPrefs", [&] { compte->SetListPrefs(listPrefs); }, 5,
         [&](void* parameter) { return SameBytes(parameter, listPrefs); }, false},
        {"SetReport", [&] { compte->SetReport(report); }, 12,
         [&](void* parameter) {
             // This message carries both the former and the new report, so a listener can work out
             // the difference.
             const auto* message = static_cast<const QLRReportsMessage*>(parameter);
             return message->former.IsZero() && SameBytes(message->current, report);
         },
         true},
        {"SetRemiseInfos", [&] { compte->SetRemiseInfos(remise); }, 13,
         [&](void* parameter) { return parameter == &remise; }, false},
        {"SetType", [&] { compte->SetType(2); }, 18,
         [&](void* parameter) { return *static_cast<const std::uint8_t*>(parameter) == 2; }, true},
        {"SetTitres notifying", [&] { compte->SetTitres(true, true); }, 19,
         [&](void* parameter) { return *static_cast<const std::uint8_t*>(parameter) == 1; }, true},
        {"SetTitres quietly", [&] { compte->SetTitres(false, false); }, 0, nullptr, true},
        {"SetDateVerrouillage", [&] { compte->SetDateVerrouillage(lock); }, 26,
         [&](void* parameter) { return SameBytes(parameter, lock); }, true},
        {"SetTVA", [&] { compte->SetTVA(false); }, 0, nullptr, true},
        {"SetNoPiece", [&] { compte->SetNoPiece(false); }, 0, nullptr, true},
        {"SetGenererAuto", [&] { compte->SetGenererAuto(false); }, 0, nullptr, true},
        {"SetTotal", [&] { compte->SetTotal(report); }, 0, nullptr, true},
        {"SetPassword", [&] { compte->SetPassword(true, testing_pstring::P("secret")); }, 0, nullptr, true},
        {"SetBilanPrefs", [&] { compte->SetBilanPrefs(QLRCompteBilanPrefs()); }, 0, nullptr, false},
        {"SetTresorPrefs", [&] { compte->SetTresorPrefs(QLRCompteTresorPrefs()); }, 0, nullptr, false},
        {"SetSeparateurs", [&] { compte->SetSeparateurs(CPArray_T<QLRCompteSeparateur>()); }, 0, nullptr, false},
    };
    CompteRecorder recorder(*compte);
    CPDate clock = kNow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A later clock: a block written again shows by its date.
        clock += kDay;
        // The account's clock counts seconds from 1904, the system's from 1970; 2082844800 is the
        // number of seconds between the two.
        platform::SetClockOverride(static_cast<std::int64_t>(clock) - 2082844800);
        // Reset for each case, so a check that never ran counts as a failure.
        bool parameterSeen = false;
        recorder.messages.clear();
        // The parameter is examined inside the callback because it may point to a value that lasts
        // no longer than the setter's call.
        recorder.onMessage = [&](const CompteMessage& message) {
            if (c.parameter)
                parameterSeen = c.parameter(message.parameter);
        };
        // The whole file is compared before and after, so a write anywhere in it would show.
        const ByteVector before = ReadBytes(Path("Courant.cpt"));
        c.set();
        const ByteVector after = ReadBytes(Path("Courant.cpt"));
        EXPECT_EQ(before != after, c.writesBlock);
        if (c.writesBlock) {
            // The block's date of writing sits in bytes 10 to 13, high byte first, and must be the
            // clock set for this case.
            EXPECT_EQ(ByteVector(after.begin() + 10, after.begin() + 14), BE32(clock));
        }
        if (c.message == 0) {
            EXPECT_TRUE(recorder.messages.empty());
            continue;
        }
        // Exactly one message is allowed: a second one, or another number, fails here.
        ASSERT_EQ(recorder.Numbers(), std::vector<std::int32_t>{c.message});
        EXPECT_TRUE(parameterSeen);
    }
    const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(bytes[375], 2) << "type";
    // A currency code fills four bytes, so USD is padded with a space.
    EXPECT_EQ(ByteVector(bytes.begin() + 360, bytes.begin() + 364), ByteVector({'U', 'S', 'D', ' '}));
    EXPECT_EQ(ByteVector(bytes.begin() + 376, bytes.begin() + 380), BE32(lock));
}

TEST_F(CompteTest, GettersOfTheBlock) {
    EXPECT_EQ(compte->GetType(), 1) << "a type of 0 reads as a cheque account";
    // A currency of 0 means that the account has none of its own and follows the group.
    compte->SetDevise(0);
    EXPECT_EQ(compte->GetDevise(), TextCode("EUR")) << "the group's main currency";
    EXPECT_TRUE(compte->IsEuroCompte());
    EXPECT_EQ(compte->ToEuro(12.5), 12.5);
    // XEU, the code of the ecu, counts as euro just as EUR does.
    compte->SetDevise(TextCode("XEU"));
    EXPECT_TRUE(compte->IsEuroCompte());
    compte->SetDevise(TextCode("USD"));
    EXPECT_FALSE(compte->IsEuroCompte());
    // These are the values of a new account before a setter has touched them.
    EXPECT_TRUE(compte->HasNoPiece());
    EXPECT_TRUE(compte->GetGenererAuto());
    EXPECT_FALSE(compte->HasTitres());

    EXPECT_FALSE(compte->HasTVA());
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    // The account itself is not changed between the two checks: HasTVA asks the group each time
    // and does not keep its first answer.
    activite.regimeTva = 1;
    group.SetAuteurActivitePrefs(activite, false);
    EXPECT_TRUE(compte->HasTVA()) << "from the group's artist-author activity";
}

TEST_F(CompteTest, CumulatedBalancesAddTheStatusesUpwards) {
    MontantSet report;
    // The three amounts are prevu, engage and pointe, in that order.
    report.Set(10.0, 20.0, 30.0);
    compte->SetReport(report);
    MontantSet soldes;
    compte->GetSoldesCumules(soldes);
    // Each status includes those further along: pointe stays 30, engage is 20 + 30 = 50, prevu is
    // 10 + 50 = 60.
    EXPECT_EQ(soldes.prevu, 60.0);
    EXPECT_EQ(soldes.engage, 50.0);
    EXPECT_EQ(soldes.pointe, 30.0);

    // The third argument puts the operation's 5 in the engage status.
    Operation operation = MakeOperation("Salaire", 5.0, 1);
    std::uint32_t position = 0;
    compte->AddOperation(operation, position, false);
    compte->GetSoldes(soldes);
    // GetSoldes does not accumulate: 20 from the report + 5 from the operation = 25, without the
    // 30 of pointe.
    EXPECT_EQ(soldes.engage, 25.0) << "initial balance and total";
}

TEST_F(CompteTest, BankDetailsTexts) {
    // The parts have 4, 5, 5, 11 and 2 characters, 27 together. The IBAN text joins them and cuts
    // every four characters, across the borders of the parts, leaving a last group of three.
    QLRCompteBanqueInfos banque;
    SetText(banque.prefixIBAN, "FR76");
    SetText(banque.etablissement, "30003");
    SetText(banque.guichet, "01234");
    SetText(banque.numeroCompte, "00012345678");
    SetText(banque.cleRIB, "90");
    compte->SetBanqueInfos(banque);
    Str255 text;
    compte->GetIBANText(text);
    EXPECT_EQ(testing_pstring::Bytes(text), "FR76 3000 3012 3400 0123 4567 890") << "27 characters, seven groups";
    compte->GetRIBText(text);
    EXPECT_EQ(testing_pstring::Bytes(text), "30003 01234 00012345678 90");
    // Empty parts are skipped without leaving a gap: 30003, 01234 and 90 make 12 characters, hence
    // three full groups.
    SetText(banque.prefixIBAN, "");
    SetText(banque.numeroCompte, "");
    compte->SetBanqueInfos(banque);
    compte->GetIBANText(text);
    EXPECT_EQ(testing_pstring::Bytes(text), "3000 3012 3490");
}

TEST_F(CompteTest, TheBankContactIsChosenFromTheThree) {
    QLRCompteBanqueInfos banque;
    SetText(banque.contacts[0].Name, "Dupont");
    SetText(banque.contacts[2].Name, "Mart\x8Ey");
    compte->SetBanqueInfos(banque);
    // Both dialogs are scripted in advance and used in order: the first is confirmed after a row
    // is selected, the second is left with Escape.
    prompts.ExpectDialog(907).SelectRow(3, 2).Click(1).ExpectDialog(907).PressEscape();
    EXPECT_TRUE(compte->ChooseContact());
    // Contacts are numbered from 1, so 3 stands for contacts[2].
    EXPECT_EQ(compte->GetContact(), 3);
    EXPECT_FALSE(compte->ChooseContact()) << "cancelled";
    // Cancelling keeps the earlier choice and does not reset it.
    EXPECT_EQ(compte->GetContact(), 3);
}

TEST_F(CompteTest, ABatchIsBracketedAlsoWhenAnExceptionPasses) {
    CompteRecorder recorder(*compte);
    try {
        // The guard sends message 20 when made and 21 when destroyed. As a local object it is
        // destroyed while the exception unwinds the block, so listeners are not left waiting for
        // the end of the batch.
        QLRCompte::ChangesGuard batch(*compte);
        Operation operation = MakeOperation("Import", -1.0);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    // The 6 between the two comes from the added operation: its message is sent during the batch,
    // not held back until the end.
    EXPECT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{20, 6, 21}));
    EXPECT_EQ(recorder.messages[0].parameter, nullptr);
}

// A module that says when it goes, and clears its slot as modules do.
class ModuleDouble : public QLRCompteModuleLink {
public:
    ModuleDouble(QLRCompte& compte, QLRCompte::ModuleSlot slot, std::vector<std::string>& log, std::string name)
        : mCompte(compte), mSlot(slot), mLog(log), mName(std::move(name)) {
        // A module is registered twice, in its slot and in the account's list of modules, and its
        // destructor has to undo both.
        mCompte.SetModuleSlot(mSlot, this);
        mCompte.AddModule(this);
    }
    ~ModuleDouble() override {
        // Logged first, so the log shows the order in which the account deletes its modules.
        mLog.push_back("delete " + mName);
        mCompte.RemoveModule(this);
        // The slot is cleared only while it still holds this module; otherwise a newer module in
        // the same slot would be lost.
        if (mCompte.GetModuleSlot(mSlot) == this)
            mCompte.SetModuleSlot(mSlot, nullptr);
    }
    CPModelObject* GetModelObject() override { return nullptr; }
    void SelectOperation(std::uint32_t position, std::int32_t argument) override {
        mLog.push_back("select " + std::to_string(position) + " " + std::to_string(argument));
    }

private:
    // Held by reference and used in the destructor, so the account's slots and list must still be
    // usable while it deletes its modules. The log must outlive them as well.
    QLRCompte& mCompte;
    QLRCompte::ModuleSlot mSlot;
    std::vector<std::string>& mLog;
    std::string mName;
};

TEST_F(CompteTest, ModulesStillThereGoWithTheAccountTheListFirst) {
    std::vector<std::string> log;
    // Not deleted by the test: the account deletes the modules still attached when it goes. They
    // are added with the list second, so the order of adding can't explain the order of deletion.
    new ModuleDouble(*compte, QLRCompte::ModuleSlot::kTresor, log, "tresor");
    new ModuleDouble(*compte, QLRCompte::ModuleSlot::kList, log, "list");
    // The balance-sheet modules share a run of slots, and slot value 2 is the one that
    // GetBilanModule(1) reads.
    auto* bilan = new ModuleDouble(*compte, static_cast<QLRCompte::ModuleSlot>(2), log, "bilan 1");
    EXPECT_EQ(compte->GetBilanModule(1), bilan);
    EXPECT_EQ(compte->GetBilanModule(4), nullptr);
    std::uint32_t index = 0;
    EXPECT_TRUE(compte->FindModule(bilan, index));
    // Positions count from 1 in the order of adding, and this is the third module.
    EXPECT_EQ(index, 3u);
    // Three modules are attached, yet a single "select" line is expected: the account passes the
    // selection to its list module alone.
    compte->SelectOperation(512, 7);
    // Destroying the account here, before the end of the test, lets the log be checked afterwards.
    compte.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"select 512 7", "delete list", "delete bilan 1", "delete tresor"}));
}

}  // namespace
