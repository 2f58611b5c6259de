// The container with real account documents: opening and creating account files in the open
// group, what it refuses, the account open on a file that a new account replaces, command 2 and
// the calculator's commands.

#include "tests/documents/account/AccountTesting.h"

#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

// Apart from the names of the tests compiled with it in one batch.
namespace qlr_container_comptes_test {

namespace {

using namespace testing_account;

// The literal is cut after A9 because a hex escape takes every hex digit that follows, and the "e"
// of "er" is one.
const std::string kNoGroup =
    "Vous devez ouvrir ou cr\xC3\xA9" "er un groupe de comptes avant d'ouvrir ou de cr\xC3\xA9" "er un compte !";
const std::string kInUse = "Le compte est d\xC3\xA9j\xC3\xA0 ouvert par une autre application !";

// Another process that holds the file open for writing, as another copy of the application does,
// until it is let go.
class OtherProcess {
public:
    // Two pipes keep the processes in step: the child reports on "ready" once it has tried the
    // lock, then waits on "release". The constructor returns only after that report, so Holds is
    // settled from the start.
    explicit OtherProcess(const std::string& path) {
        int ready[2];
        int release[2];
        // mChild stays -1, so Holds answers false and the destructor has nothing to wait for.
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        mChild = ::fork();
        if (mChild == 0) {
            // Only the ends it uses: the parent's closing of its end must reach the read below.
            ::close(ready[0]);
            ::close(release[1]);
            // Opened for writing too, since a write lock needs a descriptor that can write.
            const int fd = ::open(path.c_str(), O_RDWR);
            // Zeroed, the start and length cover the whole file whatever its size, and l_pid is 0
            // as this kind of lock requires.
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // The lock belongs to this open file description and lasts while the child keeps it
            // open. SETLK does not wait: if the file is already locked, the call fails and the
            // answer is 'n'.
            const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
            const char answer = locked ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // Nothing is ever written to this pipe: the read returns when the parent closes its
            // end. The child then leaves by _exit, so it runs none of the destructors or exit
            // handlers inherited from the test.
            char wait = 0;
            (void)!::read(release[0], &wait, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        mRelease = release[1];
        char answer = 0;
        // Waits for the child's answer. The parent has closed its own writing end, so if the child
        // ended without answering, the read would return 0 instead of blocking.
        mLocked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    // The pipe is closed before the wait: in the other order the child would still be reading and
    // waitpid would never return.
    ~OtherProcess() {
        if (mChild <= 0)
            return;
        ::close(mRelease);
        ::waitpid(mChild, nullptr, 0);
    }
    bool Holds() const { return mLocked; }

private:
    pid_t mChild = -1;
    int mRelease = -1;
    bool mLocked = false;
};

class ContainerComptesTest : public AccountTest {
protected:
    // Makes the fixture's group the open one. Until a test calls it the application has no group,
    // which the refusal tests rely on.
    void OpenGroup() { app.AdoptUserPreferences(&group); }
};

TEST_F(ContainerComptesTest, WithoutAGroupNoAccountOpensOrIsCreated) {
    // The file exists, so the refusal below comes from the lack of a group and not from a missing
    // file.
    New("Courant.cpt");
    QLRContainerCompte* compte = nullptr;
    // One alert for each of the two calls that follow.
    prompts.ExpectAlert(kNoGroup).ExpectAlert(kNoGroup);
    EXPECT_FALSE(app.OpenCompte(Spec("Courant.cpt"), compte, true));
    EXPECT_FALSE(app.NewCompte(Spec("Neuf.cpt"), compte, 0));
    EXPECT_EQ(compte, nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("Neuf.cpt")));
}

TEST_F(ContainerComptesTest, AFileHeldByAnotherProcessIsRefused) {
    New("Courant.cpt");
    OpenGroup();
    OtherProcess other(Path("Courant.cpt"));
    // Without the lock the test would prove nothing, so it stops here. The other process keeps it
    // until the end of the test, when its object is destroyed.
    ASSERT_TRUE(other.Holds());
    prompts.ExpectAlert(kInUse);
    QLRContainerCompte* compte = nullptr;
    EXPECT_FALSE(app.OpenCompte(Spec("Courant.cpt"), compte, true));
    EXPECT_EQ(compte, nullptr);
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

TEST_F(ContainerComptesTest, AnOpenAccountIsShownAndGiven) {
    New("Courant.cpt");
    OpenGroup();
    ContRecorder cont(app);
    QLRContainerCompte* compte = nullptr;
    ASSERT_TRUE(app.OpenCompte(Spec("Courant.cpt"), compte, false));
    ASSERT_EQ(cont.messages.size(), 1u);
    EXPECT_EQ(cont.messages[0].number, qlr_cont_message::kCompteOpened);
    QLRContainerCompte* again = nullptr;
    ASSERT_TRUE(app.OpenCompte(Spec("Courant.cpt"), again, false));
    // The second opening gives back the same container and only asks for it to be shown, so the
    // count stays at 1.
    EXPECT_EQ(again, compte);
    ASSERT_EQ(cont.messages.size(), 2u);
    EXPECT_EQ(cont.messages[1].number, qlr_cont_message::kShowCompte);
    EXPECT_EQ(cont.messages[1].parameter, compte->GetCompteDocument());
    EXPECT_EQ(app.CountOpenComptes(), 1);
}

TEST_F(ContainerComptesTest, ANewAccountReplacesTheFileAtItsPlaceClosingTheAccountOpenOnIt) {
    OpenGroup();
    {
        auto compte = New("Courant.cpt");
        // Gives the file some content, so that the count of 0 below shows a real replacement.
        Operation operation = MakeOperation("Ancienne", -10.0);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
    QLRContainerCompte* open = nullptr;
    ASSERT_TRUE(app.OpenCompte(Spec("Courant.cpt"), open, false));
    // Attached after the first opening, so it records only the closing and opening caused by
    // NewCompte. From that call on, the pointer in "open" refers to a closed account and is not
    // used again.
    ContRecorder cont(app);
    QLRContainerCompte* fresh = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Courant.cpt"), fresh, 0));
    ASSERT_EQ(cont.messages.size(), 2u);
    EXPECT_EQ(cont.messages[0].number, qlr_cont_message::kCompteClosed) << "the former account first";
    EXPECT_EQ(cont.messages[1].number, qlr_cont_message::kCompteOpened);
    EXPECT_EQ(app.CountOpenComptes(), 1);
    // Open accounts are numbered from 1.
    EXPECT_EQ(app.GetOpenCompte(1), fresh);
    EXPECT_EQ(fresh->GetCompteDocument()->CountOperations(), 0);
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")).size(), kBlock);

    // The same with the file opening that creates.
    QLRContainerCompte* created = nullptr;
    ASSERT_TRUE(app.OpenCompteFile(Spec("Courant.cpt"), created, true));
    EXPECT_EQ(app.CountOpenComptes(), 1);
    EXPECT_EQ(app.GetOpenCompte(1), created);
}

TEST_F(ContainerComptesTest, AnAccountThatFailsIsToldAndNotKept) {
    OpenGroup();
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0, {{18, {1}}}));
    prompts.ExpectAlert("Impossible d'ouvrir cette version de compte !");
    QLRContainerCompte* compte = nullptr;
    EXPECT_FALSE(app.OpenCompteFile(Spec("Courant.cpt"), compte, false));
    EXPECT_EQ(compte, nullptr);
    EXPECT_EQ(app.CountOpenComptes(), 0);

    // Stopped by the user at the repair question: told by the question itself.
    MakeFile("Livret.cpt", Join({InfoBlock(0, -99.0, 0, 1), Slot({.id = 1, .montant = -10.0})}));
    // The information block says -99.0 where the single operation amounts to -10.0. The 2 is the
    // answer that declines the repair, after which no account stays open.
    prompts.ExpectAlert("Le compte est endommag\xC3\xA9, le r\xC3\xA9parer ?", 2);
    EXPECT_FALSE(app.OpenCompte(Spec("Livret.cpt"), compte, true));
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

// Registers itself for its lifetime, so a test keeps it in scope while commands run; the null set
// at the end keeps the application from calling a destroyed object.
class RecordingWindows : public QLRWindowServices {
public:
    RecordingWindows() { SetWindowServices(this); }
    ~RecordingWindows() override { SetWindowServices(nullptr); }
    void OpenNewCompteAssistant(QLRUserPreferences* group) override { groups.push_back(group); }
    std::vector<QLRUserPreferences*> groups;
};

TEST_F(ContainerComptesTest, CommandTwoRunsTheNewAccountAssistantOnTheOpenGroup) {
    RecordingWindows windows;
    // Starts as true so that the false expected below must come from ValidateCommand.
    bool enabled = true;
    bool marked = false;
    EXPECT_TRUE(app.ValidateCommand(QLR6Container::kNewCompteCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    // The command counts as handled even without a group, but no assistant opens.
    EXPECT_TRUE(app.ProcessCommand(QLR6Container::kNewCompteCommand));
    EXPECT_TRUE(windows.groups.empty());

    OpenGroup();
    EXPECT_TRUE(app.ValidateCommand(QLR6Container::kNewCompteCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(app.ProcessCommand(QLR6Container::kNewCompteCommand));
    EXPECT_EQ(windows.groups, (std::vector<QLRUserPreferences*>{&group}));
    EXPECT_FALSE(app.ProcessCommand(5)) << "other commands are not the container's";
}

// A calculator that records the record it opens on and changes its duration, as a user would.
class RecordingCalculator : public QLREditorServices {
public:
    RecordingCalculator() { SetEditorServices(this); }
    ~RecordingCalculator() override { SetEditorServices(nullptr); }
    bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) override {
        // Copied before the change below, so the list holds each record as it was received.
        opened.push_back(record);
        cancelShown.push_back(withCancel);
        // Leaves a trace: a record kept by the container comes back with 13 instead of 12, a new
        // one with 12.
        record.duree += 1;
        return true;
    }
    std::vector<PlacementEmprunt> opened;
    std::vector<bool> cancelShown;
};

TEST_F(ContainerComptesTest, TheCalculatorCommandsNeedAGroupAndTheFirstKeepsItsRecordForTheRun) {
    RecordingCalculator calculator;
    constexpr std::int32_t kCommands[] = {1026, 1031, 1032};
    bool enabled = true;
    bool marked = false;
    for (const std::int32_t command : kCommands) {
        EXPECT_TRUE(app.ValidateCommand(command, enabled, marked));
        EXPECT_FALSE(enabled) << command;
    }
    OpenGroup();
    for (const std::int32_t command : kCommands) {
        EXPECT_TRUE(app.ValidateCommand(command, enabled, marked));
        EXPECT_TRUE(enabled) << command;
    }
    // 1026 runs twice to show that its record is kept: it opens with 12, then 13. 1031 follows and
    // starts again from 12, so it does not share that record.
    for (const std::int32_t command : {1026, 1026, 1031, 1032})
        EXPECT_TRUE(app.ProcessCommand(command));
    ASSERT_EQ(calculator.opened.size(), 4u);
    EXPECT_EQ(calculator.opened[0].type, 3) << "a new record: a loan";
    EXPECT_EQ(calculator.opened[0].duree, 12u);
    EXPECT_EQ(calculator.opened[1].duree, 13u) << "reopened with the last inputs";
    EXPECT_EQ(calculator.opened[2].type, 0) << "Placement simple";
    EXPECT_EQ(calculator.opened[2].duree, 12u) << "a new record each time";
    EXPECT_EQ(calculator.opened[3].type, 3) << "Emprunt";
    EXPECT_DOUBLE_EQ(calculator.opened[3].montant, 100000.0);
    EXPECT_EQ(calculator.cancelShown, (std::vector<bool>{false, false, false, false}));
}

}  // namespace
}  // namespace qlr_container_comptes_test
