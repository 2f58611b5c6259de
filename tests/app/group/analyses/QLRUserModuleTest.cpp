// The base of the group's modules on a real group of three accounts (A in euros, B in dollars, C out
// of the balance): opening and rebuilding over the accounts of its module number, the group's
// messages, the commands of the statuses shown, the ownership shared with the group, and the type
// codes scripts reach the open modules by.

#include "app/group/analyses/QLRUserModule.h"
#include "app/shell/QLRPrintPreview.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/ThreeComptesTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_three_comptes;

// A balance module (number 5) that notes the accounts it is offered and, in the keeping form, the
// statuses it shows.
class BilanDouble : public QLRUserModule {
public:
    // The deletion counter is optional. When given, it belongs to the test and must outlive the
    // module, which increments it from its destructor.
    BilanDouble(QLRUserPreferences& group, bool keepsStatuses = false, int* deletions = nullptr)
        : QLRUserModule(group, 5, 1008), mKeeps(keepsStatuses), mDeletions(deletions) {}
    ~BilanDouble() override {
        if (mDeletions != nullptr)
            ++*mDeletions;
    }

    OSType GetModuleKind() override { return FourCC("eBil"); }
    void AttachCompte(QLRCompte& compte) override { attached.push_back(&compte); }
    void CompteOpened(QLRCompte& compte) override { opened.push_back(&compte); }
    void CompteClosing(QLRCompte& compte) override { closing.push_back(&compte); }

    // In the keeping form the new values are stored before the base is called, so what the base
    // reads through the getters is already up to date. In the other form the getters go on
    // answering true, whatever is asked.
    void SetShowStatus(bool prevu, bool engage, bool pointe) override {
        if (mKeeps) {
            mPrevu = prevu;
            mEngage = engage;
            mPointe = pointe;
        }
        QLRUserModule::SetShowStatus(prevu, engage, pointe);
    }
    bool GetShowPrevu() override { return mPrevu; }
    bool GetShowEngage() override { return mEngage; }
    bool GetShowPointe() override { return mPointe; }

    std::vector<QLRCompte*> attached;
    std::vector<QLRCompte*> opened;
    std::vector<QLRCompte*> closing;

private:
    bool mKeeps;
    int* mDeletions;
    bool mPrevu = true;
    bool mEngage = true;
    bool mPointe = true;
};

// The 'UMOD' numbers a module sent.
class UmodRecorder : public CPListener {
public:
    // It listens from its construction on, so a test makes it before Open to catch the messages
    // sent while opening, or after Open to leave them out.
    explicit UmodRecorder(CPBroadcaster& module) { module.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_umod_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

class UserModuleTest : public ThreeComptesTest<> {
protected:
    UserModuleTest() { platform::EnsureApplication(); }

    // Made by the group's side and opened without a window: the group owns it.
    BilanDouble& Opened(bool keeps = false, int* deletions = nullptr) {
        auto* module = new BilanDouble(*group, keeps, deletions);
        module->Open(nullptr);
        return *module;
    }
    // Puts the three results of ValidateCommand into one text: "not handled", "off", "on" or "on
    // marked". Both flags start false, so a command that is accepted without being enabled reads
    // "off".
    static std::string Command(QLRModule& module, std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        if (!module.ValidateCommand(command, enabled, marked))
            return "not handled";
        return std::string(enabled ? "on" : "off") + (marked ? " marked" : "");
    }
};

TEST_F(UserModuleTest, OpeningClearsThenOffersTheOpenAccountsOfItsNumber) {
    // In turn: every account open, then B closed.
    for (const bool closeB : {false, true}) {
        if (closeB)
            Close(b);
        // The expected list is made after B may have been closed: A and B in the first turn, A
        // alone in the second.
        const std::vector<QLRCompte*> offered = closeB ? std::vector<QLRCompte*>{a} : std::vector<QLRCompte*>{a, b};
        auto module = std::make_unique<BilanDouble>(*group);
        // The recorder is in place before Open, as the messages 1 and 2 are sent during that call.
        UmodRecorder umod(*module);
        module->Open(nullptr);
        EXPECT_EQ(umod.numbers, (std::vector<std::int32_t>{1, 2})) << closeB;
        EXPECT_EQ(module->attached, offered) << closeB;
        // The count takes in the closed accounts too: it is 2 in both turns, while one account is
        // offered in the second.
        EXPECT_EQ(module->CountComptes(), 2) << "C is out of the balance";
        std::int32_t index = 0;
        // Account 2 of the group is also the second of the module, and account 3, which is C, has
        // no index in it.
        ASSERT_TRUE(module->GetCompteIndex(2, index));
        EXPECT_EQ(index, 2);
        EXPECT_FALSE(module->GetCompteIndex(3, index));
    }
}

TEST_F(UserModuleTest, AGroupWithoutAccountStillTellsTheRebuild) {
    // Removing from the last position down to 1 leaves the positions still to be visited
    // unchanged.
    for (std::int32_t position = group->CountComptes(); position >= 1; --position)
        group->RemoveCompte(position, false);
    auto module = std::make_unique<BilanDouble>(*group);
    UmodRecorder umod(*module);
    module->Open(nullptr);
    // The same two messages are sent although no account is offered, so a listener learns of the
    // rebuild in an empty group as well.
    EXPECT_EQ(umod.numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(module->attached.empty());
}

TEST_F(UserModuleTest, OnlyTheAccountsOfItsNumberReachTheHooksAndInvoicesAreTold) {
    BilanDouble& module = Opened();
    UmodRecorder umod(module);
    // C is closed and opened again first: it is not in the module's number, so neither hook may
    // note it.
    Close(c);
    c = Reopen(3);
    EXPECT_TRUE(module.closing.empty()) << "C is out of the balance";
    EXPECT_TRUE(module.opened.empty());
    Close(b);
    // The pointer is taken again from Reopen, and the opened hook is compared with that one. The
    // closing hook is just counted, as b no longer holds the account that was closed.
    b = Reopen(2);
    EXPECT_EQ(module.closing.size(), 1u);
    EXPECT_EQ(module.opened, std::vector<QLRCompte*>{b});

    Facture facture = testing_group_file::MakeFacture("Facture", 1);
    std::uint32_t position = 0;
    group->AddFacture(facture, position, false);
    Facture former;
    group->ReadFacture(position, former);
    // The invoice is replaced by itself, and the change is still told.
    group->ChangeFacture(position, former, former);
    group->DeleteFacture(position);
    // Adding sends 3, changing 4 and deleting 5. The accounts closed and reopened above sent no
    // number of this kind.
    EXPECT_EQ(umod.numbers, (std::vector<std::int32_t>{3, 4, 5}));
    // The count is of additions, so deleting the invoice does not bring it back to 0; BeginRebuild
    // does.
    EXPECT_EQ(module.GetFacturesAdded(), 1u);
    module.BeginRebuild();
    EXPECT_EQ(module.GetFacturesAdded(), 0u);
}

// The same commands go to a module that stores the statuses and to one that does not. The marks
// come from what the module's getters answer, not from the command having been accepted.
TEST_F(UserModuleTest, TheStatusCommandsShowAndHideWhatAModuleKeeps) {
    BilanDouble& keeping = Opened(true);
    BilanDouble& plain = Opened(false);
    for (QLRModule* module : {static_cast<QLRModule*>(&keeping), static_cast<QLRModule*>(&plain)}) {
        EXPECT_EQ(Command(*module, 1900), "on marked");
        EXPECT_EQ(Command(*module, 1901), "on marked");
        EXPECT_EQ(Command(*module, 1902), "on marked");
        // 1903 shows all the statuses again, so it is off as long as none is hidden.
        EXPECT_EQ(Command(*module, 1903), "off");
        EXPECT_EQ(Command(*module, QLRUserModule::kBackupCommand), "on") << "the group's backup";
        EXPECT_TRUE(module->ProcessCommand(1900));
    }
    // 1900 has just hidden its status: it loses its mark but stays enabled to bring it back, and
    // 1903 now has something to do.
    EXPECT_EQ(Command(keeping, 1900), "on");
    EXPECT_EQ(Command(keeping, 1903), "on");
    EXPECT_EQ(Command(plain, 1900), "on marked") << "the base keeps nothing";
    EXPECT_EQ(Command(plain, 1903), "off");
    EXPECT_TRUE(keeping.ProcessCommand(1903));
    EXPECT_EQ(Command(keeping, 1900), "on marked");
    // The group's commands come next in the chain.
    EXPECT_EQ(Command(keeping, 2002), "on");
    EXPECT_EQ(Command(keeping, 77777), "not handled");
}

// Both orders are tried with one counter: the first module is deleted by the test and must leave
// the group, the second is left for the group to delete on closing. A total of 2 means that
// neither was deleted twice.
TEST_F(UserModuleTest, AModuleGoesOnceWhoeverDeletesItFirst) {
    int deletions = 0;
    BilanDouble* owned = &Opened(false, &deletions);
    std::uint32_t index = 0;
    ASSERT_TRUE(owned->GetModuleIndex(index));
    EXPECT_EQ(index, 1u);
    delete owned;
    EXPECT_EQ(deletions, 1);
    // Starting from -1 makes sure that the 0 expected below was written by CountElements.
    std::int32_t count = -1;
    ASSERT_TRUE(group->CountElements(QLRUserModuleCreatorObject::kClass, count));
    EXPECT_EQ(count, 0) << "it left the group's modules";
    Opened(false, &deletions);
    group->Close();
    EXPECT_EQ(deletions, 2) << "the group deletes the module left, once";
}

TEST_F(UserModuleTest, ThePreviewTakesTheWindowsTitle) {
    BilanDouble& module = Opened();
    module.GetWindow()->SetTitle(testing_pstring::P("Suivi global").GetPtr());
    CPPrintFormat format;
    QLRPrintPreview* preview = module.NewPrintPreview(nullptr, &format);
    ASSERT_NE(preview, nullptr);
    // Titles are held in Mac Roman, where the ç is the single byte 0x8D, unlike the UTF-8 text of
    // the prompts.
    EXPECT_EQ(testing_pstring::Bytes(preview->GetTitle()), "Suivi global {Aper\x8Du}");
}

// ---- Scripts' type codes ----------------------------------------------------------------------------

class ModuleKindsTest : public UserModuleTest {
protected:
    // The type codes have to be registered before Resolve can lead from a code to a module.
    ModuleKindsTest() { RegisterUserModuleKinds(); }

    // Follows the path of a script: the group creates a creator element, the code is set on it,
    // and its object is asked for. The creator is deleted on return, while the module found
    // belongs to the group and stays valid.
    CPModelObject* Resolve(OSType code) {
        CPModelObject* made = nullptr;
        EXPECT_TRUE(group->CreateElement(QLRUserModuleCreatorObject::kClass, made));
        std::unique_ptr<CPModelObject> creator(made);
        auto* modules = dynamic_cast<QLRUserModuleCreatorObject*>(creator.get());
        if (modules == nullptr)
            return nullptr;
        modules->SetModuleKind(code);
        return modules->GetObject();
    }
};

TEST_F(ModuleKindsTest, TheBalancesAskNothingAndTheFollowUpsOfferTheirAccountsOnce) {
    BilanDouble& soldes = Opened();
    BilanDouble& depenses = Opened();
    // Both doubles answer "eBil" as their own kind, so what the codes below find depends on the
    // kinds under which the group holds them here.
    group->SetKindModule(QLRUserPreferences::ModuleKind::kSoldes, &soldes);
    group->SetKindModule(QLRUserPreferences::ModuleKind::kBilanDepenses, &depenses);
    // With B closed there is an account to offer. The balances must still answer without a
    // question, and the follow-ups must ask once.
    Close(b);
    EXPECT_EQ(Resolve(FourCC("eSol")), &soldes) << "no question";

    prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour les Suivis globaux ?", 1);
    EXPECT_EQ(Resolve(FourCC("eBiD")), &depenses);
    EXPECT_TRUE(group->AreModuleComptesOpen(5)) << "B opened on Oui";
    EXPECT_EQ(Resolve(FourCC("eBiD")), &depenses) << "all open: no question";

    EXPECT_EQ(Resolve(FourCC("eBiR")), nullptr) << "no open module of the kind";
    EXPECT_EQ(Resolve(FourCC("eXyz")), nullptr) << "a code nobody registered";
    // Opened made the module with new, so the test may delete it ahead of the group.
    delete &depenses;
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBilanDepenses), nullptr)
        << "a module gone is no longer the group's";
}

}  // namespace
