// The group's accounts list on the three-account group (A in euros, B in dollars at two euros,
// C): its sections and headings in every order, what rebuilds it, the selection's meaning for the
// commands, removing, opening, exporting and importing; then its rows' figures, the column header
// kept in the group and the double click on the module flags.

#include "app/group/analyses/QLRUserComptes.h"
#include "app/group/analyses/views/QLRUserComptesViews.h"
#include "documents/account/QLRCompteAssistants.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/time/Timer.h"
#include "platform/input/KeyModifiers.h"
#include "platform/views/PlatformView.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_three_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;
namespace col = qlr_comptes_column;

// A budget module (number 8) that notes the flag messages that reach it.
class BudgetModuleDouble : public QLRUserModule {
public:
    explicit BudgetModuleDouble(QLRUserPreferences& group) : QLRUserModule(group, 8, 1010) {}
    OSType GetModuleKind() override { return FourCC("eBud"); }
    // The parameter has this type for the flag message alone, so kind and number are checked
    // before the cast. The message is copied because the tests read it after the sender has
    // finished, and it is then passed on to the base class.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (kind == qlr_user_message::kKind && number == qlr_user_message::kModuleFlagChanged)
            flags.push_back(*static_cast<const QLRUserModuleFlagMessage*>(parameter));
        QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
    }
    std::vector<QLRUserModuleFlagMessage> flags;
};

// The balance sending and the shop's orders as a later subsystem would give them.
class AccountsServicesDouble : public QLRGroupAccountsServices {
public:
    void SendSoldes(QLRUserPreferences&, const QLRUserSendSoldesPrefs&) override { calls.push_back("send"); }
    void RunSendSoldesAssistant(QLRUserPreferences&) override { calls.push_back("assistant"); }
    bool ImportShopOrders(QLRUserPreferences&, QLRUserSiteMarchandPrefs& prefs, bool, bool) override {
        calls.push_back("orders");
        // The preferences are changed whatever the result returned next. This lets a test check
        // that the list stores them in the group even when the import reports a failure.
        prefs.quobiIndex = 42;
        return imports;
    }
    std::vector<std::string> calls;
    bool imports = true;
};

// Counts how often the module says its rows were rebuilt. It registers itself on construction, so
// rebuilds made while the module was being opened are not in the count.
class UmodCounter : public CPListener {
public:
    explicit UmodCounter(CPBroadcaster& module) { module.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_umod_message::kKind && number == qlr_umod_message::kRebuilt)
            ++rebuilds;
    }
    int rebuilds = 0;
};

// The group notes the repair flag of each account file it opens.
class RepairNotingGroup : public QLR3UserPreferences {
public:
    using QLR3UserPreferences::QLR3UserPreferences;
    // The flag is noted and the opening then goes ahead as usual, so the accounts really open and
    // a test can look at both the flags and the result.
    QLRCompte* OpenCompteFile(const CPFileSpec& file, bool show, bool repair) override {
        repairs.push_back(repair);
        return QLR3UserPreferences::OpenCompteFile(file, show, repair);
    }
    std::vector<bool> repairs;
};

class RepairNotingApplication : public testing_group::TestApplication {
protected:
    // The application creates its group through this method. Overriding it is enough to have a
    // RepairNotingGroup under every test, and the repair test relies on that when it casts the
    // group.
    QLRContainerGroup* NewGroupDocument(const CPFileSpec& file) override {
        return new RepairNotingGroup(nullptr, nullptr, this, file);
    }
};

class UserComptesTest : public ThreeComptesTest<RepairNotingApplication> {
protected:
    UserComptesTest() { platform::EnsureApplication(); }
    // The key source is shared by the whole process, so it is put back or a later test would find
    // keys held down. The body of a destructor runs before the members are destroyed, which lets
    // the views go while the host still exists.
    ~UserComptesTest() override {
        platform::SetKeyModifierSource(nullptr);
        DropViews();
    }

    // The views go before their host and their module.
    void DropViews() {
        // A test that deletes its module and opens no other sets the pointer to null, and there is
        // then nothing to drop.
        if (module == nullptr)
            return;
        delete module->GetDisplayView();
        delete module->GetListView();
        delete module->GetBottomView();
    }

    // The views are built after the module is opened, and the order is set last so that its
    // rebuild reaches them. The module pointer is simply replaced: a test opening a second time
    // must first drop the views and delete the earlier module.
    QLRUserComptes& Opened(std::uint8_t order = QLRUserComptes::kSortDefault) {
        module = new QLRUserComptes(*group);
        module->OpenModule(nullptr);
        BuildUserComptesViews(*module, &host, PaneRect{0, 0, 500, 900});
        module->SetSortOrder(order);
        return *module;
    }
    // "text" for headings, "[name]" for accounts, "=" for the total.
    std::vector<std::string> Rows() {
        // Reads the module's items and not the drawn cells, so accounts appear under their entry
        // names, extension included. Cell gives what the user sees instead, such as "A" for
        // "[A.cpt]".
        std::vector<std::string> rows;
        for (std::uint32_t i = 1; i <= module->GetItems().GetCount(); ++i) {
            const QLRUserComptesItem item = module->GetItem(i);
            if (item.IsCompte()) {
                Str255 name;
                module->GetComptesSet()->GetName(static_cast<std::int16_t>(item.compteID), name);
                rows.push_back("[" + Bytes(name) + "]");
            } else {
                rows.push_back(item.IsTotal() ? "=" : Bytes(item.text));
            }
        }
        return rows;
    }
    // The old selection is cleared first, then each line is added to the new one. Tests count
    // lines from 1 and the list view from 0, hence the subtraction.
    void Select(std::vector<std::int32_t> lines) {
        QLRUserComptesListView* list = module->GetListView();
        list->SelectAllLines(false);
        for (const std::int32_t line : lines)
            list->SelectLine(line - 1, true);
    }
    std::string Cell(std::int32_t line, std::int16_t column) {
        Str255 text;
        module->GetListView()->GetCellText(line, column, text);
        return Bytes(text);
    }
    // The first name is always Jean, so an owner called "Martin" gives the heading "Comptes de
    // Jean Martin". The address is read first and stored back whole, which keeps its other fields.
    void SetOwner(QLRCompte& compte, const std::string& last) {
        QLRUserAddress address;
        compte.GetAddress(address);
        CopyPString(address.lastName, P(last).GetPtr(), 31);
        CopyPString(address.firstName, P("Jean").GetPtr(), 31);
        compte.SetAddress(address);
    }
    // Reads the group's entry, lets the caller change it and writes it back, leaving the other
    // fields as they were. The position counts accounts from 1, without headings.
    void SetRecord(std::int32_t position, const std::function<void(UserCompte&)>& change) {
        UserCompte record;
        ASSERT_TRUE(group->GetUserCompteAt(position, record));
        change(record);
        ASSERT_TRUE(group->PutUserCompteAt(position, record));
    }

    testing_views::PaneHost host{900, 520};
    QLRUserComptes* module = nullptr;
};

TEST_F(UserComptesTest, AnEmptyGroupHasItsNameInTheDefaultOrderAndOnlyTheTotalInTheOthers) {
    // Removal runs from the last position to the first, because taking one out moves those after
    // it down by one.
    for (std::int32_t position = group->CountComptes(); position >= 1; --position)
        group->RemoveCompte(position, false);
    Opened();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Societe", "="}));
    // These four orders make a heading only for accounts that exist, so an empty group leaves the
    // total alone. The default order keeps its heading, which is the group's name.
    for (const std::uint8_t order : {1, 2, 3, 4}) {
        module->SetSortOrder(order);
        EXPECT_EQ(Rows(), std::vector<std::string>{"="}) << int(order);
    }
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kComptes), module);
}

TEST_F(UserComptesTest, EachOrderGroupsTheAccountsUnderItsHeadings) {
    SetOwner(*b, "Martin");
    // Types 8 and 1 share the heading "Comptes chèque" and type 2 goes under savings. A and C must
    // therefore meet under one heading although their types differ.
    a->SetType(8);
    b->SetType(2);
    c->SetType(1);
    Opened();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Societe", "[A.cpt]", "[B.cpt]", "[C.cpt]", "="}));
    module->SetSortOrder(QLRUserComptes::kSortType);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Comptes ch\x8Fque", "[A.cpt]", "[C.cpt]", "Comptes d'\x8Epargne",
                                                "[B.cpt]", "="}));
    // B alone has an owner. The accounts without one are gathered under a heading of their own,
    // placed after the named owner.
    module->SetSortOrder(QLRUserComptes::kSortOwner);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Comptes de Jean Martin", "[B.cpt]", "Comptes sans nom de titulaire",
                                                "[A.cpt]", "[C.cpt]", "="}));
    module->SetSortOrder(QLRUserComptes::kSortDevise);
    const std::vector<std::string> byDevise = Rows();
    // Six rows are two headings, three accounts and the total. With A at index 1 and B at index 4,
    // C has to stand with A, and index 3 is the heading of B's currency.
    ASSERT_EQ(byDevise.size(), 6u);
    EXPECT_EQ(byDevise[1], "[A.cpt]");
    EXPECT_EQ(byDevise[4], "[B.cpt]");
    EXPECT_EQ(byDevise[3].substr(0, 8), "Comptes ");
    module->SetSortOrder(QLRUserComptes::kSortBank);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Comptes sans nom de banque", "[A.cpt]", "[B.cpt]", "[C.cpt]", "="}));
    bool enabled = false;
    bool marked = false;
    // The order commands are 2200 plus the order's number: 2204 is marked while sorting by bank,
    // and 2201 switches to sorting by type.
    ASSERT_TRUE(module->ValidateCommand(2204, enabled, marked));
    EXPECT_TRUE(marked);
    ASSERT_TRUE(module->ValidateCommand(2200, enabled, marked));
    EXPECT_FALSE(marked);
    ASSERT_TRUE(module->ProcessCommand(2201));
    EXPECT_EQ(module->GetSortOrder(), QLRUserComptes::kSortType);
}

TEST_F(UserComptesTest, AnAccountReadsByItsNameWithoutItsFilesExtension) {
    Opened();
    ASSERT_EQ(Rows()[1], "[A.cpt]");
    EXPECT_EQ(Cell(2, col::kCompte), "A");
    // The extension is dropped whatever its case, but only at the end of the name. A name that is
    // nothing but the extension stays whole, since dropping it would leave the cell empty.
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {{"Courant", "Courant"}, {"Livret.CPT", "Livret"}, {"Notes.cpt.txt", "Notes.cpt.txt"}, {".cpt", ".cpt"}};
    for (const auto& c : cases) {
        module->GetComptesSet()->SetName(static_cast<std::int16_t>(module->GetItem(2).compteID), P(c.entry).GetPtr());
        EXPECT_EQ(Cell(2, col::kCompte), c.shown) << c.entry;
    }
}

TEST_F(UserComptesTest, RenamingRebuildsAndAnAccountChangeOnlyWhenItTouchesTheOrdersKey) {
    Opened();
    UmodCounter counter(*module);
    // A rename rebuilds in the default order too, because the name is shown in the row itself.
    module->GetComptesSet()->SetName(static_cast<std::int16_t>(module->GetItem(2).compteID), P("Courant").GetPtr());
    EXPECT_EQ(counter.rebuilds, 1);
    EXPECT_EQ(Rows()[1], "[Courant]");
    QLRCompteBanqueInfos bank;
    CopyPString(bank.banque, P("Banque du Nord").GetPtr(), 51);
    // A gets its bank while the order ignores banks, so the count stays at 1. Choosing the bank
    // order then rebuilds once, and giving B the same bank rebuilds again because it changes B's
    // heading.
    a->SetBanqueInfos(bank);
    EXPECT_EQ(counter.rebuilds, 1) << "the default order has no bank";
    module->SetSortOrder(QLRUserComptes::kSortBank);
    EXPECT_EQ(counter.rebuilds, 2);
    b->SetBanqueInfos(bank);
    EXPECT_EQ(counter.rebuilds, 3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Comptes Banque du Nord", "[Courant]", "[B.cpt]",
                                                "Comptes sans nom de banque", "[C.cpt]", "="}));
}

// An account made in the group as the new-account assistant makes it (typed, then added) stands
// under its kind's heading at once, as after the group is opened again.
TEST_F(UserComptesTest, ANewAccountStandsUnderItsKindsHeadingAtOnce) {
    Opened(QLRUserComptes::kSortType);
    QLRCompte* made = nullptr;
    ASSERT_TRUE(CreateNewCompte(&app, group, qlr_new_compte_kind::kEpargne, Spec("Livret.cpt"), true, made));
    // The same list is expected twice, right after the creation and after the group is opened
    // again. The first shows that the type was known when the row was placed, the second that the
    // type was saved.
    const std::vector<std::string> rows = {"Comptes ch\x8Fque", "[A.cpt]", "[B.cpt]", "[C.cpt]",
                                           "Comptes d'\x8Epargne", "[Livret.cpt]", "="};
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Cell(5, col::kCompte), "Comptes d'\x8Epargne");
    EXPECT_EQ(Cell(6, col::kCompte), "Livret");
    // Its file's own word, once the group is opened again.
    Close(made);
    // The views read from the module and the module from the group, so they are taken down in that
    // order. The group pointer must then be fetched again, because the old one refers to the
    // closed document.
    DropViews();
    delete module;
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    group = app.GetUserPreferences()->GetGroupDocument();
    Opened(QLRUserComptes::kSortType);
    EXPECT_EQ(Rows(), rows);
}

// A new account's "Pro" mark: as the group's accounts have it; in a group without accounts, set
// unless the group was made personal.
TEST_F(UserComptesTest, ANewAccountIsMarkedProAsTheGroupsAccountsAreOrUnlessTheGroupIsPersonal) {
    // The two cases that keep A, B and C come first, because the later ones remove them and
    // nothing brings them back.
    const struct {
        const char* what;
        bool accounts;      // A, B and C kept
        bool theirs;        // their own mark
        bool personal;      // the group made personal
        const char* shown;  // the new accounts' cell
    } cases[] = {
        {"professional accounts", true, true, false, "\xC3"},
        {"accounts all unmarked", true, false, false, ""},
        {"a new personal group", false, false, true, ""},
        {"a group without accounts", false, false, false, "\xC3"},
    };
    // The count runs on through all the cases so that each new file gets a name of its own.
    // Removing an account takes away the group's reference, not the file.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Accounts past position 3 were made by the previous case and go each time. A, B and C
        // stay when the case wants them and receive its mark. Going from the last to the first
        // keeps the remaining positions valid.
        for (std::int32_t position = group->CountComptes(); position >= 1; --position)
            if (!c.accounts || position > 3)
                group->RemoveCompte(position, false);
            else
                SetRecord(position, [&](UserCompte& record) { record.pro = c.theirs ? 1 : 0; });
        group->AddDefaultLists(c.personal);
        // Two accounts of the new group: the second follows the first.
        for (const std::int16_t kind : {qlr_new_compte_kind::kCheque, qlr_new_compte_kind::kEpargne}) {
            QLRCompte* compte = nullptr;
            ASSERT_TRUE(CreateNewCompte(&app, group, kind, Spec("Nouveau " + std::to_string(++made) + ".cpt"), true,
                                        compte));
        }
        Opened();
        const std::int32_t count = group->CountComptes();
        EXPECT_EQ(Cell(count + 1, col::kPro), c.shown);
        EXPECT_EQ(Cell(count, col::kPro), c.shown);
        DropViews();
        delete module;
        // Cleared so that the fixture's destructor does not look for views on a deleted module.
        module = nullptr;
    }
}

TEST_F(UserComptesTest, RemovingAnAccountWithInvoicesAsksAndCancelKeepsIt) {
    Opened();
    Facture facture = testing_group_file::MakeFacture("Facture", 1);
    facture.header.compte = static_cast<std::int16_t>(module->GetItem(2).compteID);
    std::uint32_t position = 0;
    group->AddFacture(facture, position, false);
    Select({2, 3});
    // Answer 1 confirms the removal as a whole, and answer 2 refuses it for the account with the
    // invoice. A stays and B goes: cancelling the second question does not stop the rest. The text
    // is cut after \xA9 because the "f" that follows would be read as part of the escape.
    prompts.ExpectAlert("Vous n'allez pas supprimer les comptes eux-m\xC3\xAAmes, mais les r\xC3\xA9" "f\xC3\xA9rences "
                        "\xC3\xA0 ces comptes.", 1)
        .ExpectAlert("Les liens entre les factures et ce compte vont \xC3\xAAtre supprim\xC3\xA9s, continuer ?", 2);
    ASSERT_TRUE(module->ProcessCommand(qlr_comptes_command::kRemove));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Societe", "[A.cpt]", "[C.cpt]", "="}));

    // The first question cancelled, nothing goes.
    Select({3});
    prompts.ExpectAlert(std::nullopt, 2);
    module->RemoveSelected(false);
    EXPECT_EQ(group->CountComptes(), 2);
}

TEST_F(UserComptesTest, TheSelectionStandsForItsAccountsAndTheTotalForAllOfThem) {
    Opened(QLRUserComptes::kSortType);
    // The type is changed after the list is open. It is the key of the current order, so the rows
    // are rebuilt and A moves under the savings heading.
    a->SetType(2);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Comptes ch\x8Fque", "[B.cpt]", "[C.cpt]", "Comptes d'\x8Epargne",
                                                "[A.cpt]", "="}));
    // A heading stands for the accounts under it, here B and C, only when the caller passes true.
    // Opening accepts that reading, but removing does not, so a heading cannot remove a whole
    // section by accident.
    Select({1});
    EXPECT_EQ(module->GetSelectedComptes(true).size(), 2u);
    EXPECT_TRUE(module->GetSelectedComptes(false).empty());
    // Starts as true so that the false expected below must have been set by the call.
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(qlr_comptes_command::kRemove, enabled, marked);
    EXPECT_FALSE(enabled) << "a heading is no account to remove";
    module->ValidateCommand(qlr_comptes_command::kOpen, enabled, marked);
    EXPECT_TRUE(enabled);

    // All three are closed first, so the count of 3 below comes entirely from the command on the
    // total row.
    Close(a);
    Close(b);
    Close(c);
    Select({6});
    ASSERT_TRUE(module->ProcessCommand(qlr_comptes_command::kOpen));
    CPObjectArray_T<QLRCompte> open;
    group->GetOpenComptes(open);
    EXPECT_EQ(open.GetCount(), 3u) << "the total row opens every account";
    Select({4});
    module->ProcessCommand(qlr_comptes_command::kClose);
    group->GetOpenComptes(open);
    EXPECT_EQ(open.GetCount(), 2u);
}

TEST_F(UserComptesTest, RepairingOpensThroughTheGroupWithTheRepairFlagExceptFromTheTotalRow) {
    Opened();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Societe", "[A.cpt]", "[B.cpt]", "[C.cpt]", "="}));
    // A cast to a reference throws if the group is of another class, so the test fails at once if
    // the application did not create the noting group.
    auto& noting = dynamic_cast<RepairNotingGroup&>(*group);
    struct Case {
        std::vector<std::int32_t> lines;
        std::int32_t command;
        std::vector<bool> repairs;
    };
    // A heading passes the repair flag for each of its accounts, while the total row opens the
    // same three without it. The last case checks that a plain opening does not repair.
    const Case cases[] = {
        {{3}, qlr_comptes_command::kRepair, {true}},
        {{1}, qlr_comptes_command::kRepair, {true, true, true}},
        {{5}, qlr_comptes_command::kRepair, {false, false, false}},
        {{2}, qlr_comptes_command::kOpen, {false}},
    };
    for (const Case& c : cases) {
        // Accounts left open by the previous case are closed, since one already open would not
        // need its file opened again and could note no flag. The notes are cleared just
        // afterwards.
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            QLRCompte* open = nullptr;
            if (group->FindOpenCompte(position, open, false) && open != nullptr)
                Close(open);
        }
        noting.repairs.clear();
        Select(c.lines);
        ASSERT_TRUE(module->ProcessCommand(c.command));
        EXPECT_EQ(noting.repairs, c.repairs) << c.lines.front();
    }
}

TEST_F(UserComptesTest, BalancesAndShopOrdersGoThroughTheInstalledServicesOrTellTheyAreNotThereYet) {
    Opened();
    // With no services installed, both commands must still be handled: each tells the user and
    // does nothing more.
    prompts.ExpectAlert("Cette fonction n'est pas encore disponible.", 1);
    module->ProcessCommand(qlr_comptes_command::kSendSoldes);
    prompts.ExpectAlert("Cette fonction n'est pas encore disponible.", 1);
    module->ProcessCommand(qlr_comptes_command::kShopOrders);

    AccountsServicesDouble services;
    SetGroupAccountsServices(&services);
    module->ProcessCommand(qlr_comptes_command::kSendSoldes);
    // The same command runs the assistant when no key is held and sends at once with 0x0800 held.
    // This is why "assistant" and "send" follow each other in the calls checked at the end.
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0800}; });
    module->ProcessCommand(qlr_comptes_command::kSendSoldes);
    services.imports = false;
    module->ProcessCommand(qlr_comptes_command::kShopOrders);
    QLRUserSiteMarchandPrefs prefs;
    group->GetSiteMarchandPrefs(prefs);
    EXPECT_EQ(prefs.quobiIndex, 42u) << "an import stopped by an error keeps the orders it took";
    // Put back to 0 in the group, otherwise the 42 left by the failed import would make the next
    // check pass by itself.
    prefs.quobiIndex = 0;
    group->SetSiteMarchandPrefs(prefs);
    services.imports = true;
    module->ProcessCommand(qlr_comptes_command::kShopOrders);
    group->GetSiteMarchandPrefs(prefs);
    EXPECT_EQ(prefs.quobiIndex, 42u);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"assistant", "send", "orders", "orders"}));
    // The services are a local object and the pointer given out is global, so it must be withdrawn
    // before the object goes out of scope.
    SetGroupAccountsServices(nullptr);
}

TEST_F(UserComptesTest, AnAccountFileDroppedJoinsTheGroupAndAnotherFileIsRefused) {
    Opened();
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("D.cpt"), made, 0));
    // The account is made only to have its file on disk. Deleting the document leaves D.cpt closed
    // and outside the group, as a file dropped from a folder would be.
    delete made;
    std::ofstream(temp / "notes.txt") << "x";
    // A refused file returns false and leaves the group as it was, with no alert expected. The
    // accepted one appears before the total at once, without any further call.
    EXPECT_FALSE(module->GetListView()->AddDroppedFile(Spec("notes.txt")));
    EXPECT_EQ(group->CountComptes(), 3);
    EXPECT_TRUE(module->GetListView()->AddDroppedFile(Spec("D.cpt")));
    EXPECT_EQ(group->CountComptes(), 4);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Societe", "[A.cpt]", "[B.cpt]", "[C.cpt]", "[D.cpt]", "="}));
}

TEST_F(UserComptesTest, APrintedPageCarriesTheWindowsTitleAndItsNumber) {
    Opened();
    const Rect page{0, 0, 800, 600};
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = true;
    module->GetPageRange(page, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1) << "five rows hold on one page";
    testing_views::RecordingContext context;
    // The page is drawn into a recording context, so its text can be read back without a printer.
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, 800, 600}, true);
    module->PrintPage(nullptr, nullptr, &env, page);
    // The pieces are joined with a bar between them, so a searched text is found only if it was
    // drawn in a single call.
    std::string texts;
    for (const auto& call : context.Named("ShowText"))
        texts += call.text + "|";
    EXPECT_NE(texts.find("Societe - "), std::string::npos) << texts;
    EXPECT_NE(texts.find("Page 1/1"), std::string::npos) << texts;
}

TEST_F(UserComptesTest, ExportingWithOptionAndShiftWritesTheXmlAndAsksNothingElse) {
    Opened();
    // 0x0A00 is 0x0800 and 0x0200 together, the two keys in the test's name. With both held, the
    // prompts are the choice of a file and the final message, with no question about the format.
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0A00}; });
    const std::string path = temp / "Societe.xml";
    prompts.ExpectSaveFile(path).ExpectAlert("Export du groupe de comptes termin\xC3\xA9.", 1);
    ASSERT_TRUE(module->ProcessCommand(qlr_comptes_command::kExport));
    std::ifstream written(path);
    std::string first;
    // The opening of the first line is enough to tell that XML was written. The content of the
    // export is not checked here.
    std::getline(written, first);
    EXPECT_NE(first.find("<?xml"), std::string::npos);
}

TEST_F(UserComptesTest, AQifFileInAFolderOfThreeAsksBothQuestions) {
    Opened();
    const std::string folder = temp / "qif";
    std::filesystem::create_directories(folder);
    // One extension is in capitals, so the search for other files has two lower-case names and one
    // upper-case name to deal with.
    for (const char* name : {"un.qif", "deux.qif", "trois.QIF"})
        std::ofstream(folder + "/" + name) << "!Type:Bank\n^\n";
    std::ofstream(folder + "/autre.txt") << "x";
    // Answer 2 to the first question ends the import there, so the question about the other files
    // is not expected. In the second run, answer 1 goes on to that question and answer 2 turns
    // down the others.
    prompts.ExpectOpenFile(folder + "/un.qif")
        .ExpectAlert("Cr\xC3\xA9" "er un nouveau compte et importer le fichier QIF ?", 2);
    module->ProcessCommand(qlr_comptes_command::kImport);
    prompts.ExpectOpenFile(folder + "/un.qif")
        .ExpectAlert("Cr\xC3\xA9" "er un nouveau compte et importer le fichier QIF ?", 1)
        .ExpectAlert("Le dossier contient d'autres fichiers QIF, les importer aussi dans de nouveaux comptes ?", 2);
    module->ProcessCommand(qlr_comptes_command::kImport);
    // A file of no kind the list imports.
    std::ofstream(folder + "/image.png") << "x";
    prompts.ExpectOpenFile(folder + "/image.png").ExpectAlert("Impossible d'importer ce fichier\xC2\xA0!", 1);
    module->ProcessCommand(qlr_comptes_command::kImport);
}

TEST_F(UserComptesTest, ARowShowsTheEntrysBalancesUntilItsAccountOpens) {
    // The last argument is the status, and the three balances add up in steps. The bank balance
    // takes status 2 alone (100), the real one adds status 1 (130), and the final one adds status
    // 0 (125).
    Add(*a, 100.0, "Ventes", "", 2);
    Add(*a, 30.0, "Ventes", "", 1);
    Add(*a, -5.0, "Loyer", "", 0);
    Add(*b, 10.003, "Ventes", "", 2);
    // C has to be closed for its row to come from the group's entry. The distinct powers show
    // which parts are added: bank 4 + 40 = 44, real 44 + 2 + 20 = 66, final 66 + 1 + 10 = 77.
    Close(c);
    SetRecord(3, [](UserCompte& record) {
        record.reports.Set(1.0, 2.0, 4.0);
        record.sums.Set(10.0, 20.0, 40.0);
        record.hasPassword = 0;
    });
    Opened();
    // Line 2: A open; 3: B in dollars; 4: C closed, from its entry.
    EXPECT_EQ(Cell(2, col::kBanque), "100,00");
    EXPECT_EQ(Cell(2, col::kReel), "130,00");
    EXPECT_EQ(Cell(2, col::kFinal), "125,00");
    EXPECT_EQ(Cell(4, col::kBanque), "44,00");
    EXPECT_EQ(Cell(4, col::kReel), "66,00");
    EXPECT_EQ(Cell(4, col::kFinal), "77,00");
    EXPECT_EQ(Cell(3, col::kDevise), "USD");
    // 10.003 * 2 = 20.006, shown as 20,01. Sums are made from these rounded figures, so the
    // heading reads 100 + 20.01 + 44 = 164.01 and agrees with the rows printed under it.
    EXPECT_EQ(Cell(3, col::kBanque), "20,01") << "10.003 dollars at two euros, rounded";
    // Headings and the total sum the rounded converted rows.
    EXPECT_EQ(Cell(1, col::kBanque), "164,01");
    EXPECT_EQ(Cell(5, col::kCompte), "Solde global");
    EXPECT_EQ(Cell(5, col::kBanque), "164,01");
    // The reopened file has no operations, so the row drops from the entry's 44 to 0. The invented
    // figures in the entry no longer count once the account can be asked directly.
    c = Reopen(3);
    EXPECT_EQ(Cell(4, col::kBanque), "0,00") << "once open, the account's own figures";

    // A closed account whose password is not the group's: no amounts, and its heading is locked.
    Close(c);
    // The password is scrambled with 1 and crypt is set to 1 to match, so that the entry can be
    // read back. The amounts are written again because opening and closing C may have replaced
    // them.
    SetRecord(3, [](UserCompte& record) {
        record.reports.Set(1.0, 2.0, 4.0);
        record.sums.Set(10.0, 20.0, 40.0);
        record.hasPassword = 1;
        record.crypt = 1;
        ScrambleString(P("secret").GetPtr(), 1, record.password);
    });
    // An empty cell and not "0,00", so that a hidden balance is not taken for a balance of zero.
    // The heading shows the lock since the sum it displays includes an account the user cannot
    // see.
    EXPECT_EQ(Cell(4, col::kBanque), "");
    QLRUserComptesRow heading;
    ASSERT_TRUE(module->GetListView()->LoadRow(1, heading));
    EXPECT_TRUE(heading.locked);
    EXPECT_EQ(Cell(1, col::kBanque), "164,01") << "its amounts still count";
}

TEST_F(UserComptesTest, ADoubleClickInAFlagColumnTogglesItForEveryModuleOfThatNumber) {
    Opened();
    // The double has to be opened on the group before the click in order to receive its messages.
    auto budget = std::make_unique<BudgetModuleDouble>(*group);
    budget->Open(nullptr);
    const bool before = group->IsCompteInModule(1, 8);
    Select({2, 4});
    module->GetListView()->DoubleClick(col::kBudget);
    EXPECT_NE(group->IsCompteInModule(1, 8), before);
    // The flag is checked in the stored entry as well as through the group, since the two must
    // agree. The cell is then read without a refresh in between.
    UserCompte record;
    group->GetUserCompteAt(1, record);
    EXPECT_EQ(record.budget != 0, !before);
    ASSERT_EQ(budget->flags.size(), 2u);
    EXPECT_EQ(budget->flags[0].kind, 8);
    EXPECT_EQ(budget->flags[1].position, 3);
    EXPECT_EQ(Cell(2, col::kBudget), before ? "" : "\xC3");
}

// The account information dialog: confirms with the budget flag turned over, or cancels.
class BudgetFlipEditor : public QLREditorServices {
public:
    // Installs itself for as long as it lives and withdraws in the destructor, so a test needs
    // only a local variable and no pointer to it remains afterwards.
    BudgetFlipEditor() { SetEditorServices(this); }
    ~BudgetFlipEditor() override { SetEditorServices(nullptr); }
    // Turning the flag over, not setting it, means a confirmation changes something whatever the
    // flag was. When cancelled, the record is left as it came.
    bool EditCompteEntryDialog(QLRUserPreferences*, StringPtr, const CPFileSpec&, UserCompte& record) override {
        if (!confirms)
            return false;
        record.budget = record.budget != 0 ? 0 : 1;
        return true;
    }
    bool confirms = true;
};

TEST_F(UserComptesTest, TheInformationEditedTakesEffectOnAnOpenAccountOnly) {
    Opened();
    auto budget = std::make_unique<BudgetModuleDouble>(*group);
    budget->Open(nullptr);
    BudgetFlipEditor editor;
    // C is closed so that the last case covers an entry whose account is not open. Its flag
    // changes in the group all the same, but the modules receive no message.
    Close(c);
    struct Case {
        std::int32_t line;
        bool confirms;
        std::size_t messages;
    };
    // Line 2: A open; 4: C closed.
    const Case cases[] = {{2, true, 1}, {2, false, 0}, {4, true, 0}};
    for (const Case& k : cases) {
        const std::int32_t position = k.line - 1;
        // Read again for each case, because the first one has already turned A's flag over. A
        // cancelled dialog must leave that newer value.
        const bool before = group->IsCompteInModule(position, 8);
        budget->flags.clear();
        editor.confirms = k.confirms;
        Select({k.line});
        ASSERT_TRUE(module->ProcessCommand(qlr_comptes_command::kInfo));
        EXPECT_EQ(group->IsCompteInModule(position, 8), k.confirms ? !before : before) << k.line;
        ASSERT_EQ(budget->flags.size(), k.messages) << k.line;
        if (k.messages == 1) {
            EXPECT_EQ(budget->flags[0].position, position);
            EXPECT_EQ(budget->flags[0].kind, 8);
            EXPECT_EQ(budget->flags[0].value, before ? 0 : 1);
        }
    }
}

TEST_F(UserComptesTest, TheHeaderIsKeptInTheGroupAndAStoredBalancesColumnComesBackHidden) {
    {
        // The first module lives in a block of its own, so the references to it and to its header
        // cannot be used once it has been deleted.
        QLRUserComptes& first = Opened();
        QLRUserComptesHeader& header = first.GetHeader();
        EXPECT_GT(header.FindColumnByID(col::kEncours), 0);
        // FindColumnByID gives 0 for a column the header lacks. A new header has no kSoldes
        // column, so the one added below stands for a header stored with it.
        EXPECT_EQ(header.FindColumnByID(col::kSoldes), 0);
        header.SetColumnVisible(header.FindColumnByID(col::kChemin), true);
        // Added as visible, so that finding it hidden later shows the change was made when the
        // header was read back. The kChemin column is the counterpart: made visible by the user,
        // it must stay visible.
        header.AddColumn(col::kSoldes, true, 60, 60, 60, P("Soldes globaux [Soldes]").GetPtr(), 18);
        DropViews();
        // Deleting the module is what stores its header in the group. Nothing else is called to
        // save it.
        delete &first;
        module = nullptr;
    }
    QLRUserComptes& again = Opened();
    QLRUserComptesHeader& header = again.GetHeader();
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumnByID(col::kChemin)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(col::kSoldes)));
    Str255 tip;
    ASSERT_TRUE(header.GetColumnToolTip(1, col::kCompte, tip));
    EXPECT_EQ(Bytes(tip), "Noms des comptes du groupe de comptes.");
}

// The short titles of the header ("Sauv", "Pro") say little: the pointer resting on a title shows
// the column's help text (list 402, by the column's id), as long as it stays on that column.
TEST_F(UserComptesTest, AColumnTitleShowsItsHelpTextUnderThePointer) {
    Opened();
    QHeaderView* header = nullptr;
    // The widget may hold several header views, so only one that is horizontal and visible is
    // taken.
    for (QHeaderView* found : module->GetListView()->GetNSView()->GetWidget()->findChildren<QHeaderView*>())
        if (found->orientation() == Qt::Horizontal && found->isVisible())
            header = found;
    ASSERT_NE(header, nullptr);
    // Finds a section by the title shown, because sections are numbered by Qt and not by column
    // id. Hidden sections are passed over, and -1 means the title is not on screen.
    const auto sectionTitled = [header](const QString& title) {
        for (int section = 0; section < header->count(); ++section)
            if (!header->isSectionHidden(section) &&
                header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString() == title)
                return section;
        return -1;
    };
    const struct {
        const char* title;
        const char* help;
    } cases[] = {
        {"Compte", "Noms des comptes du groupe de comptes."},
        {"Sauv", "Les comptes coch\xC3\xA9s sont sauvegard\xC3\xA9s par la commande \xE2\x80\x9CSauvegarder\xE2\x80\x9D. "
                 "Pour cocher ou d\xC3\xA9" "cocher un compte, double-cliquez dans cette colonne."},
        {"Pro", "Les comptes coch\xC3\xA9s sont pris en compte dans les modules \xC3\xA0 caract\xC3\xA8re purement "
                "professionnels (TVA, honoraires vers\xC3\xA9s). Pour cocher ou d\xC3\xA9" "cocher un compte, "
                "double-cliquez dans cette colonne."},
        // The list's own entry at the column's id.
        {"Ech", "Liste des comptes du groupe de comptes actif. Ce sont les r\xC3\xA9" "f\xC3\xA9rences aux comptes "
                "(alias) et non les comptes eux-m\xC3\xAAmes."},
    };
    for (const auto& c : cases) {
        const int section = sectionTitled(QString::fromUtf8(c.title));
        ASSERT_GE(section, 0) << c.title;
        // Aims at the middle of the title: a section starting at 100 and 60 wide gives 130. A
        // point well inside cannot fall on the border with its neighbour.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        testing_views::RequestToolTip(header->viewport(), at);
        EXPECT_TRUE(QToolTip::isVisible()) << c.title;
        // The text is compared in UTF-8, which toStdString produces, so the accents take two bytes
        // here and not one as in the list's own strings.
        EXPECT_EQ(QToolTip::text().toStdString(), c.help) << c.title;
    }
    // A column list 402 has no entry for: no help, and the last tip goes.
    QLRUserComptesHeader& columns = module->GetHeader();
    // This column is not shown at first. Events are processed after it is made visible so that the
    // header has its section before the search by title.
    columns.SetColumnVisible(columns.FindColumnByID(col::kChemin), true);
    testing_views::ProcessEvents();
    const int chemin = sectionTitled(QStringLiteral("Chemin"));
    ASSERT_GE(chemin, 0);
    testing_views::RequestToolTip(header->viewport(), QPoint(header->sectionViewportPosition(chemin) + 4,
                                                             header->height() / 2));
    // Qt may take down a tip after a short delay, so the test waits for it to go, for two seconds
    // at most, and does not look at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // Tips belong to the whole application, so none is left on screen for the next test.
    QToolTip::hideText();
}

}  // namespace
