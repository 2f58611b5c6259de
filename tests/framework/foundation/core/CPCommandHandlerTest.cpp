/*
 * Runs an action handler and a plain command handler against a fake menu bar and checks what
 * happens to actions, menu titles, enabled flags and alerts. The fixture installs the fake menu as
 * the shared source of command texts, so titles written during validation land where the tests can
 * read them. Actions append their calls and their deletion to a log owned by the test, so one
 * comparison checks order, count and ownership together. An expected alert is scripted before the
 * call that raises it. The last tests cover the guard around the current command and the source of
 * key modifiers, which is shared state too and is reset to null.
 */
#include "framework/foundation/core/CPCommandHandler.h"

#include "framework/foundation/core/CPException.h"
#include "platform/input/KeyModifiers.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// One number serves both directions: processing it undoes the kept action, and processing it again
// redoes it.
constexpr std::int32_t kUndo = 11;

// A menu bar holding the titles of the commands it carries.
class FakeMenu final : public CPMenuCommandTexts {
public:
    // Both methods look a command up and never insert one, so a test decides which commands exist
    // by filling this map.
    std::map<std::int32_t, std::string> titles;

    bool GetCommandTitle(std::int32_t command, StringPtr title) override {
        const auto found = titles.find(command);
        // An unknown command leaves the caller's title buffer as it was; the false result is the
        // only sign.
        if (found == titles.end())
            return false;
        P(found->second).CopyTo(title);
        return true;
    }
    // Replaces a title only for a command already in the map. Indexing the map directly would
    // create the entry, and the size check in CommandTextsGoThroughTheMenuBar would then fail.
    void SetCommandTitle(std::int32_t command, ConstStringPtr title) override {
        const auto found = titles.find(command);
        if (found != titles.end())
            found->second = Bytes(title);
    }
};

// Writes what happens to it into a log the test keeps, its deletion included.
class LoggedAction final : public CPAction {
public:
    using Step = std::function<bool()>;

    // The log is held by reference and must outlive the action, since the destructor still writes
    // to it. Do logs before it runs the step, so a step that throws leaves its "do" entry all the
    // same. The default step returns true, which makes the handler keep the action for undo.
    LoggedAction(std::string name, std::vector<std::string>& log, Step doStep = [] { return true; })
        : CPAction(271, 3, 271, 7), mName(std::move(name)), mLog(log), mDo(std::move(doStep)) {}
    ~LoggedAction() override { mLog.push_back(mName + " deleted"); }

    bool Do() override {
        mLog.push_back(mName + " do");
        return mDo();
    }
    bool Undo() override {
        mLog.push_back(mName + " undo");
        return undo();
    }
    bool Redo() override {
        mLog.push_back(mName + " redo");
        return true;
    }

    // Replaced by tests that need an undo which returns false or throws. It is looked up when Undo
    // runs, so it can be set after construction.
    Step undo = [] { return true; };

private:
    std::string mName;
    std::vector<std::string>& mLog;
    Step mDo;
};

class ActionHandlerTest : public ::testing::Test {
protected:
    // The entry has to exist before validation, because the fake menu ignores titles for commands
    // it lacks. Starting from "?" makes a title that was never written show up in UndoItem.
    ActionHandlerTest() {
        menu.titles[kUndo] = "?";
        SetMenuCommandTexts(&menu);
    }
    // The destructor body runs before the members are destroyed, so the shared pointer is cleared
    // while menu still exists.
    ~ActionHandlerTest() override { SetMenuCommandTexts(nullptr); }

    // The undo item after validation: its title, or "disabled" before it when it is.
    std::string UndoItem() {
        // Both flags start true, so a disabled item proves that the handler cleared enabled
        // itself. With no action kept the result is "disabled Annuler"; after a successful post it
        // is "Annuler ^1".
        bool enabled = true;
        bool marked = true;
        EXPECT_TRUE(handler.ValidateCommand(kUndo, enabled, marked));
        EXPECT_TRUE(marked) << "the marked flag is never touched";
        return (enabled ? "" : "disabled ") + menu.titles[kUndo];
    }

    FakeMenu menu;
    std::vector<std::string> log;
    // Declared after log, hence destroyed before it: an action still held at the end of a test can
    // write its deletion into a live vector.
    CPActionHandler handler{nullptr};
};

TEST_F(ActionHandlerTest, UndoItemFollowsDoUndoAndRedo) {
    EXPECT_EQ(UndoItem(), "disabled Annuler");
    ASSERT_TRUE(handler.PostAction(new LoggedAction("a", log)));
    EXPECT_EQ(UndoItem(), "Annuler ^1");
    EXPECT_TRUE(handler.ProcessCommand(kUndo));
    EXPECT_EQ(UndoItem(), "Refaire ^1");
    EXPECT_TRUE(handler.ProcessCommand(kUndo));
    EXPECT_EQ(UndoItem(), "Annuler ^1");
    // No "a deleted" yet, since the fixture's handler holds the action until after the test body.
    EXPECT_EQ(log, (std::vector<std::string>{"a do", "a undo", "a redo"}));
}

TEST_F(ActionHandlerTest, PostingASecondActionDeletesTheFirst) {
    handler.PostAction(new LoggedAction("a", log));
    handler.PostAction(new LoggedAction("b", log));
    handler.ProcessCommand(kUndo);
    // The new action runs before the former one is deleted. The former has to survive until the
    // outcome is known, because an action that changed nothing leaves it in place.
    EXPECT_EQ(log, (std::vector<std::string>{"a do", "b do", "a deleted", "b undo"}));
}

TEST_F(ActionHandlerTest, ActionNotKeptIsDeletedWithTheFormerAndItsFailureReportedOnce) {
    const std::string general = "Une erreur est intervenue\xC2\xA0!";
    struct Case {
        const char* what;
        LoggedAction::Step doStep;
        std::optional<std::string> alert;
    } const cases[] = {
        {"no undo needed", [] { return false; }, std::nullopt},
        {"already reported", []() -> bool { throw CPException::FromCodeAndMessage(0, P("vu")); }, std::nullopt},
        {"message says all", []() -> bool { throw CPException::FromMessage(P("Solde insuffisant")); },
         "Erreur : 1, Solde insuffisant"},
        {"bare code", []() -> bool { ThrowBareCode(-43); }, "Erreur : -43, " + general},
        {"bare code 0", []() -> bool { ThrowBareCode(0); }, std::nullopt},
        {"other exception", []() -> bool { throw std::runtime_error("x"); }, general},
    };
    // One handler serves all the cases. Each case ends with no action kept, otherwise the first
    // post of the next would add a deletion to the freshly cleared log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        handler.PostAction(new LoggedAction("a", log));
        ScriptedPrompts prompts;
        if (c.alert)
            prompts.ExpectAlert(*c.alert);
        EXPECT_FALSE(handler.PostAction(new LoggedAction("b", log, c.doStep)));
        // A refused action takes the former one with it, the newer being deleted first. This holds
        // whether Do returned false or threw.
        EXPECT_EQ(log, (std::vector<std::string>{"a do", "b do", "b deleted", "a deleted"}));
        EXPECT_EQ(UndoItem(), "disabled Annuler");
        // The command still counts as handled when there is nothing to undo; the log staying at
        // four entries shows that no action was called.
        EXPECT_TRUE(handler.ProcessCommand(kUndo));  // nothing to undo
        EXPECT_EQ(log.size(), 4u);
    }
}

// An action that changed something before it failed is kept, its failure told once.
class HalfDoneAction final : public CPAction {
public:
    explicit HalfDoneAction(std::vector<std::string>& log) : CPAction(271, 3, 271, 7), mLog(log) {}
    bool Do() override {
        mLog.push_back("half do");
        throw CPException::FromMessage(P("Disque plein"));
    }
    bool Undo() override {
        mLog.push_back("half undo");
        return true;
    }
    // Sets this action apart from the throwing cases of the table test: there PostAction answers
    // false and drops both actions, here it answers true and the next undo reaches this one.
    bool HasChangesAfterFailure() const override { return true; }

private:
    std::vector<std::string>& mLog;
};

TEST_F(ActionHandlerTest, AnActionThatFailedAfterChangingSomethingIsKept) {
    handler.PostAction(new LoggedAction("a", log));
    ScriptedPrompts prompts;
    // FromMessage gives the exception code 1, which the alert prints ahead of the text.
    prompts.ExpectAlert("Erreur : 1, Disque plein");
    EXPECT_TRUE(handler.PostAction(new HalfDoneAction(log)));
    EXPECT_EQ(UndoItem(), "Annuler ^1");
    EXPECT_TRUE(handler.ProcessCommand(kUndo));
    EXPECT_EQ(log, (std::vector<std::string>{"a do", "half do", "a deleted", "half undo"}));
}

// An action that knows it changed nothing leaves the former one to undo.
class IdleAction final : public CPAction {
public:
    // The flag picks between two ways of doing nothing, returning false or throwing.
    // ChangedNothing is true for both, so the former action must survive both.
    explicit IdleAction(bool fails) : CPAction(271, 3, 271, 7), mFails(fails) {}
    bool Do() override {
        if (mFails)
            throw CPException::FromMessage(P("Disque plein"));
        return false;
    }
    bool ChangedNothing() const override { return true; }

private:
    bool mFails;
};

TEST_F(ActionHandlerTest, AnActionThatChangedNothingLeavesTheFormerToUndo) {
    handler.PostAction(new LoggedAction("a", log));
    EXPECT_FALSE(handler.PostAction(new IdleAction(false)));
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Erreur : 1, Disque plein");
    EXPECT_FALSE(handler.PostAction(new IdleAction(true)));
    EXPECT_EQ(UndoItem(), "Annuler ^1");
    EXPECT_TRUE(handler.ProcessCommand(kUndo));
    // "a" is neither deleted nor run again by the two refused posts, and it is the one undone.
    EXPECT_EQ(log, (std::vector<std::string>{"a do", "a undo"}));
}

TEST_F(ActionHandlerTest, FailedUndoLeavesNothingToUndoOrRedo) {
    auto* action = new LoggedAction("a", log);
    // Set before PostAction, which hands the action over to the handler; from then on the handler
    // decides when it is deleted.
    action->undo = [] { return false; };
    handler.PostAction(action);
    EXPECT_FALSE(handler.Undo());
    EXPECT_EQ(UndoItem(), "disabled Annuler");
    EXPECT_FALSE(handler.Redo());
    EXPECT_TRUE(handler.ProcessCommand(kUndo));
    // After the failed undo the handler calls the action in neither direction, yet has not deleted
    // it at this point.
    EXPECT_EQ(log, (std::vector<std::string>{"a do", "a undo"}));
}

TEST_F(ActionHandlerTest, UndoFailurePassesToTheCallerWithTheFlagsUnchanged) {
    auto* action = new LoggedAction("a", log);
    action->undo = []() -> bool { throw CPException::FromCode(-36); };
    handler.PostAction(action);
    // A failure in undo leaves through ProcessCommand instead of becoming an alert as in
    // PostAction, and the item goes on offering the undo.
    EXPECT_THROW(handler.ProcessCommand(kUndo), CPException);
    EXPECT_EQ(UndoItem(), "Annuler ^1");
}

TEST_F(ActionHandlerTest, KeptActionIsDeletedByClearActionSetLastActionAndTheHandler) {
    {
        CPActionHandler local(nullptr);
        local.PostAction(new LoggedAction("a", log));
        // SetLastAction stores an action without running it, so the log has no "b do"; the action
        // kept before is deleted.
        local.SetLastAction(new LoggedAction("b", log));
        local.ClearAction();
        EXPECT_EQ(log, (std::vector<std::string>{"a do", "a deleted", "b deleted"}));
        local.SetLastAction(new LoggedAction("c", log));
        // An action that was only set counts as already done, so it can be undone at once.
        EXPECT_TRUE(local.Undo());
    }
    EXPECT_EQ(log.back(), "c deleted");
}

TEST_F(ActionHandlerTest, OtherCommandsAreLeftToTheNextHandler) {
    // The flags start in opposite states, so a change to either one would be noticed.
    bool enabled = true;
    bool marked = false;
    EXPECT_FALSE(handler.ValidateCommand(12, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    EXPECT_FALSE(handler.ProcessCommand(12));
    EXPECT_FALSE(handler.PostAction(nullptr));
}

// Knows commands 20 (disabled), 21 (enabled) and 22 (known, flags left alone).
class SomeHandler final : public CPCommandHandler {
public:
    std::vector<std::int32_t> processed;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool&) override {
        if (command == 20 || command == 21)
            enabled = command == 21;
        return command >= 20 && command <= 22;
    }
    // Accepts whatever number it gets, so processed shows what ProcessCommandIfEnabled let
    // through, not what this method turned away.
    bool ProcessCommand(std::int32_t command) override {
        processed.push_back(command);
        return true;
    }
};

TEST(CPCommandHandler, ProcessCommandIfEnabledRunsOnlyEnabledCommands) {
    SomeHandler handler;
    EXPECT_FALSE(handler.ProcessCommandIfEnabled(20));
    EXPECT_TRUE(handler.ProcessCommandIfEnabled(21));
    EXPECT_FALSE(handler.ProcessCommandIfEnabled(22));  // flags start cleared
    EXPECT_FALSE(handler.ProcessCommandIfEnabled(23));
    EXPECT_EQ(handler.processed, std::vector<std::int32_t>{21});
    // SomeHandler does not override HandleKeyCommand, so this is the base class's answer to a key.
    EXPECT_FALSE(handler.HandleKeyCommand('a', 0x0100));
}

TEST(CPCommandHandler, CommandTextsGoThroughTheMenuBar) {
    SomeHandler handler;
    Str255 text;
    EXPECT_EQ(Bytes(handler.SetCommandText(5, P("Imprimer"))), "Imprimer");  // no menu bar: nothing
    // Element 0 of a Pascal string is its length: the result is empty, and the "x" passed in does
    // not survive.
    EXPECT_EQ(handler.GetCommandText(5, P("x"))[0], 0);

    FakeMenu menu;
    menu.titles[5] = "Imprimer...";
    SetMenuCommandTexts(&menu);
    EXPECT_EQ(Bytes(handler.GetCommandText(5, text)), "Imprimer...");
    handler.SetCommandText(5, P("Imprimer la liste"));
    handler.SetCommandText(6, P("absent"));
    EXPECT_EQ(Bytes(handler.GetCommandText(5, text)), "Imprimer la liste");
    EXPECT_EQ(handler.GetCommandText(6, P("x"))[0], 0);
    EXPECT_EQ(menu.titles.size(), 1u);
    // There is no fixture here to do it: menu is a local, and the shared pointer would otherwise
    // outlive it.
    SetMenuCommandTexts(nullptr);
}

TEST(CPStackCurrentCommand, NestedGuardsRestoreInTurnAlsoThroughExceptions) {
    std::int32_t current = 0;
    {
        // The variable goes from 0 to 11 to 12, back to 11 when the throw unwinds the inner guard,
        // and to 0 at the end of this block.
        CPStackCurrentCommand outer(current, 11);
        try {
            CPStackCurrentCommand inner(current, 12);
            EXPECT_EQ(current, 12);
            // A bare code travels as std::int16_t. A catch clause does no integer conversion, so
            // one written for int would miss it.
            ThrowBareCode(0);
        } catch (std::int16_t) {
        }
        EXPECT_EQ(current, 11);
    }
    EXPECT_EQ(current, 0);
}

TEST(GetCurrentKeyModifiers, ReadsTheInjectedSource) {
    EXPECT_EQ(GetCurrentKeyModifiers(), 0);  // no GUI application here
    // The expected 0x0A00 is two bits, 0x0800 and 0x0200, one for each of the modifiers combined
    // here.
    platform::SetKeyModifierSource([] { return std::uint16_t{platform::key_modifier::kOption | platform::key_modifier::kShift}; });
    EXPECT_EQ(GetCurrentKeyModifiers(), 0x0A00);
    platform::SetKeyModifierSource(nullptr);
    EXPECT_EQ(GetCurrentKeyModifiers(), 0);
}

}  // namespace
