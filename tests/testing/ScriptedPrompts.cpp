/*
 * Plays the user for alerts, text prompts, file choosers, record lists and whole dialogs. The
 * Expect calls fill one queue; the code under test asks through the prompt service, and Answer
 * logs the question, compares it with the front entry and hands back the scripted reply. A dialog
 * is matched by its ID in MakeDialogPort, after which its modal waits draw actions from the same
 * queue through NextDialogAction until one gives a code. A prompt raised in the course of a dialog
 * must therefore be scripted between the actions around it. What is left in the queue at the end
 * fails the test.
 */
#include "tests/testing/ScriptedPrompts.h"

#include "framework/foundation/text/CharacterSets.h"

#include "platform/time/Timer.h"
#include "platform/views/CocoaDialogController.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <utility>

namespace testing_prompts {

namespace {

// Copies the number out of the caller's variable, so the log of shown prompts does not depend on
// that variable later. A null pointer gives none.
std::optional<std::uint32_t> KeptPosition(const platform::RecordChoice& choice) {
    if (choice.position == nullptr)
        return std::nullopt;
    return *choice.position;
}

// Words for the failure messages. The switch has no default, so a compiler that checks switches
// can point out a kind without a name.
const char* KindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Alert: return "alert";
    case PromptKind::Text: return "text prompt";
    case PromptKind::Password: return "password prompt";
    case PromptKind::OpenFile: return "open-file chooser";
    case PromptKind::SaveFile: return "save-file chooser";
    case PromptKind::Folder: return "folder chooser";
    case PromptKind::RecordChoice: return "record choice";
    case PromptKind::RecordChoices: return "multiple record choice";
    case PromptKind::Dialog: return "dialog";
    case PromptKind::DialogAction: return "action on a dialog";
    }
    return "question";
}

// The Qt panel, offscreen, whose waits take the script's actions: each goes through the same
// calls to the dialog as the user's would and ends the wait with the panel's code.
class ScriptedDialogPort final : public platform::DialogPort {
public:
    // The dialog is held twice: the panel works with it for its own items, while the port asks it
    // for its ID, marks and keys.
    ScriptedDialogPort(ScriptedPrompts& script, platform::DialogClient* dialog)
        : mScript(script), mPanel(dialog), mDialog(dialog) {}

    void SetCPDialog(platform::DialogClient* dialog) override {
        // Both must change together, or the actions would ask another dialog than the one the
        // panel's items belong to.
        mDialog = dialog;
        mPanel.SetCPDialog(dialog);
    }
    platform::DialogClient* GetCPDialog() const override { return mDialog; }
    platform::PlatformWindow* DialogPanel() override { return mPanel.DialogPanel(); }
    platform::PlatformView* DialogView() override { return mPanel.DialogView(); }
    platform::CocoaDialogItem* GetDialogItemAtIndex(std::int16_t index) const override {
        return mPanel.GetDialogItemAtIndex(index);
    }
    platform::ClassicRect Frame() const override { return mPanel.Frame(); }
    platform::CocoaDialogItem* GetActiveControl() const override { return mPanel.GetActiveControl(); }
    platform::PlatformView* MakeTabItemView(const platform::ViewRect& frame, const unsigned char* label) override {
        return mPanel.MakeTabItemView(frame, label);
    }
    platform::PlatformView* MakeBoxContentView(const platform::ViewRect& frame) override {
        return mPanel.MakeBoxContentView(frame);
    }
    // The Load calls pass their arguments through unchanged, so the items are the panel's real
    // controls, and Act finds them later by the same index.
    platform::CocoaDialogItem* LoadButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                   platform::PlatformView* container, platform::ClassicRect position,
                                                   int buttonType) override {
        return mPanel.LoadButtonWithIndex(index, type, title, container, position, buttonType);
    }
    platform::CocoaDialogItem* LoadRadioButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                        platform::PlatformView* container,
                                                        platform::ClassicRect position) override {
        return mPanel.LoadRadioButtonWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadCheckBoxWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                     platform::PlatformView* container,
                                                     platform::ClassicRect position) override {
        return mPanel.LoadCheckBoxWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadEditFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                      platform::PlatformView* container,
                                                      platform::ClassicRect position) override {
        return mPanel.LoadEditFieldWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadPasswordFieldWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                          platform::PlatformView* container,
                                                          platform::ClassicRect position) override {
        return mPanel.LoadPasswordFieldWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadStaticTextWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                       platform::PlatformView* container,
                                                       platform::ClassicRect position) override {
        return mPanel.LoadStaticTextWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadPopUpWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                  platform::ClassicRect position) override {
        return mPanel.LoadPopUpWithIndex(index, type, container, position);
    }
    platform::CocoaDialogItem* LoadComboBoxWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                     platform::ClassicRect position) override {
        return mPanel.LoadComboBoxWithIndex(index, type, container, position);
    }
    platform::CocoaDialogItem* LoadProgressBarWithIndex(std::int16_t index, int type, double max,
                                                        platform::PlatformView* container,
                                                        platform::ClassicRect position) override {
        return mPanel.LoadProgressBarWithIndex(index, type, max, container, position);
    }
    platform::CocoaDialogItem* LoadColorSelectorWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                          platform::PlatformView* container,
                                                          platform::ClassicRect position) override {
        return mPanel.LoadColorSelectorWithIndex(index, type, title, container, position);
    }
    platform::CocoaDialogItem* LoadBoxWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                platform::PlatformView* content,
                                                platform::ClassicRect position) override {
        return mPanel.LoadBoxWithIndex(index, type, container, content, position);
    }
    platform::CocoaDialogItem* LoadTabViewWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                    platform::ClassicRect position) override {
        return mPanel.LoadTabViewWithIndex(index, type, container, position);
    }
    platform::CocoaDialogItem* LoadTabItemWithIndex(std::int16_t index, int type, std::int16_t tabIndex,
                                                    platform::PlatformView* tabView, const unsigned char* title,
                                                    platform::PlatformView* container,
                                                    platform::ClassicRect position) override {
        return mPanel.LoadTabItemWithIndex(index, type, tabIndex, tabView, title, container, position);
    }
    platform::CocoaDialogItem* LoadListWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                 platform::ClassicRect position, bool marks) override {
        return mPanel.LoadListWithIndex(index, type, container, position, marks);
    }
    platform::CocoaDialogItem* LoadUserItemWithIndex(std::int16_t index, int type, platform::PlatformView* container,
                                                     platform::ClassicRect position) override {
        return mPanel.LoadUserItemWithIndex(index, type, container, position);
    }

    void Show() override { mPanel.Show(); }
    // The same scripted wait as a session's, with its code dropped, since this call returns
    // nothing.
    void RunModal() override { RunModalSession(); }
    // Nothing has to be set up or taken down around a session: each wait draws its actions
    // straight from the script.
    void BeginModalSession() override {}
    void EndModalSession() override {}
    void Close() override { mPanel.Close(); }
    void Center() override { mPanel.Center(); }
    bool GetDoubleClick() const override { return mPanel.GetDoubleClick(); }
    void SetDoubleClick(bool doubleClick) override { mPanel.SetDoubleClick(doubleClick); }

    // A stop asked while an action is carried out ends its wait with that code.
    void StopRun(std::int32_t code) override {
        // The first stop during an action counts and later ones are ignored. A stop asked outside
        // an action has no wait to end and is dropped.
        if (mActing && !mStop)
            mStop = code;
    }

    std::int32_t RunModalSession() override {
        // A double click left over from an earlier wait must not be read as part of this one.
        mPanel.SetDoubleClick(false);
        const int id = mDialog != nullptr ? mDialog->DialogID() : 0;
        // Goes on until an action gives a code. A Look or a refused key gives none, so the next
        // scripted action is taken; when none is left, NextDialogAction throws and so ends the
        // loop.
        for (;;) {
            const DialogAction action = mScript.NextDialogAction(id);
            mActing = true;
            // Cleared for each action, so that a code from an earlier one cannot end this one.
            mStop.reset();
            const std::optional<std::int32_t> code = Act(action);
            mActing = false;
            // A stop asked by the dialog wins over the action's own code: if a click on item 3
            // makes the dialog stop with 1, the wait returns 1.
            if (mStop)
                return *mStop;
            if (code)
                return *code;
        }
    }

private:
    // The code the action ends the wait with; none when the panel would go on running.
    std::optional<std::int32_t> Act(const DialogAction& action) {
        using Kind = DialogAction::Kind;
        // Return and Escape end the wait with fixed codes and name no item, so they are handled
        // before the item is looked up, as is Look.
        if (action.kind == Kind::Return)
            return 1;
        if (action.kind == Kind::Escape)
            return 2;
        if (action.kind == Kind::Look) {
            // Runs the test's function in the midst of the wait with this port, so that it can
            // examine items. The wait goes on afterwards, unless the function made the dialog
            // stop.
            action.look(*this);
            return std::nullopt;
        }
        const auto index = static_cast<std::int16_t>(action.item);
        platform::CocoaDialogItem* item = mPanel.GetDialogItemAtIndex(index);
        // The test has failed, but the wait still ends with the index, so the dialog gets a turn
        // and the script's next action is not spent in this wait.
        if (item == nullptr) {
            ADD_FAILURE() << "The dialog has no item " << action.item;
            return index;
        }
        switch (action.kind) {
        case Kind::Click:
            // A click reverses a check box: 0 becomes 1, and any other value becomes 0.
            if (item->GetType() == platform::dialog_item::kCheckBox)
                return Toggle(index, item->GetValue() != 0 ? 0 : 1);
            // A click turns a radio button on, also when it was on already. Turning off the others
            // of its group is not done here.
            if (item->GetType() == platform::dialog_item::kRadioButton)
                return Toggle(index, 1);
            return index;
        case Kind::Type: {
            Str255 text{};
            // The length byte holds at most 255, so longer text is cut there, counted in UTF-8
            // bytes before the conversion.
            text[0] = static_cast<unsigned char>(std::min<std::size_t>(action.text.size(), 255));
            std::copy_n(action.text.data(), text[0], text + 1);
            // Converted in place before the loop, so that the dialog is offered whole Mac Roman
            // characters, as from a keyboard, and not the separate bytes of a UTF-8 sequence.
            UTF8ToMacRomanPString(text);
            bool entered = false;
            for (int i = 1; i <= text[0]; ++i) {
                // Each character is offered to the item object first, and one that it refuses is
                // left out of the field.
                if (Offer(index, text[i], 0)) {
                    Str255 field;
                    // Read anew for each character, since the key handler may have changed the
                    // field's text in between.
                    item->GetStringValue(field);
                    // A full field takes no more: the length byte cannot count past 255.
                    if (field[0] < 255)
                        field[++field[0]] = text[i];
                    item->SetStringValue(field);
                    entered = true;
                }
                // A stop ends the typing at once, and the remaining characters are not entered.
                if (mStop)
                    return mStop;
            }
            // One accepted character is enough to end the wait with the item's index. If all were
            // refused, or the text is empty, the wait goes on with the next action.
            return entered ? std::optional<std::int32_t>(index) : std::nullopt;
        }
        case Kind::Key:
            if (item->GetType() == platform::dialog_item::kList)
                return ListKey(index, action.key, action.modifiers);
            // Unlike Type, an accepted key is not put into the field here; it only ends the wait
            // with the item's index. A refused key lets the wait go on.
            if (!Offer(index, action.key, action.modifiers))
                return std::nullopt;
            return index;
        case Kind::ChooseEntry:
            item->SetSettingValue(true);
            // The control counts entries from 0 and the script from 1, while the item object is
            // given the script's number: entry 3 sets the control to 2 and the pending value to 3.
            item->SetValue(action.value - 1);
            item->SetSettingValue(false);
            // For an item that is neither a check box nor a radio button, Toggle leaves the
            // control alone and only passes on the pending value.
            return Toggle(index, action.value);
        case Kind::SelectRow:
            // Rows go to the control as the script gives them, without the shift by one that
            // entries and tabs get.
            item->SetValue(action.value);
            return index;
        case Kind::DoubleClickRow:
            item->SetValue(action.value);
            // Stays set after the wait returns, so the dialog can tell this from a plain
            // selection; the next wait clears it.
            mPanel.SetDoubleClick(true);
            return index;
        case Kind::ToggleMark:
            // The mark is kept by the item object, so it is reversed through the dialog, and only
            // when there is an object to ask. The row is selected in either case.
            if (mDialog != nullptr && mDialog->MayAskItemObjects() && mDialog->HasItemObject(index))
                mDialog->SetMark(index, action.value, !mDialog->GetMark(index, action.value));
            item->SetValue(action.value);
            return index;
        case Kind::ChooseTab:
            // Tabs count from 1 in the script and from 0 in the control: tab 2 selects index 1.
            item->SelectTabItemAtIndex(action.value - 1);
            return index;
        // These have returned above; they are listed so that the switch names them too.
        case Kind::Return:
        case Kind::Escape:
        case Kind::Look:
            break;
        }
        return index;
    }

    // The pending value, and the changed flag, reach the item object before the wait ends.
    std::int32_t Toggle(std::int16_t index, std::int32_t value) {
        platform::CocoaDialogItem* item = mPanel.GetDialogItemAtIndex(index);
        // Only these two kinds have their control set here. The setting flag is on just around
        // SetValue and is off again before the dialog hears of the value.
        if (item->GetType() == platform::dialog_item::kCheckBox ||
            item->GetType() == platform::dialog_item::kRadioButton) {
            item->SetSettingValue(true);
            item->SetValue(value);
            item->SetSettingValue(false);
        }
        if (mDialog != nullptr && mDialog->MayAskItemObjects() && mDialog->HasItemObject(index))
            mDialog->SetPendingValue(index, value, true);
        return index;
    }

    // As the panel's list: the dialog's quit-key test first, then the item object's KeyDown.
    std::optional<std::int32_t> ListKey(std::int16_t index, unsigned char key, std::uint16_t modifiers) {
        // Without a dialog there is nobody to handle the key, so the wait goes on.
        if (mDialog == nullptr)
            return std::nullopt;
        std::int32_t code = -1;
        // A key that quits the dialog ends the wait with the code filled in here, and the item
        // object does not get to see it.
        if (mDialog->HandleListKey(key, modifiers, code))
            return code;
        if (mDialog->MayAskItemObjects() && mDialog->HasItemObject(index))
            mDialog->KeyDown(index, key, modifiers);
        // KeyDown gives no code of its own. The wait ends only if handling the key made the dialog
        // ask for a stop; otherwise this is none and the next action follows.
        return mStop;
    }

    bool Offer(std::int16_t index, unsigned char key, std::uint16_t modifiers) {
        // With no dialog or no item object nothing can refuse the key, so it counts as accepted.
        if (mDialog == nullptr || !mDialog->MayAskItemObjects() || !mDialog->HasItemObject(index))
            return true;
        // KeyPressed takes the modifiers before the key, the other way round from KeyDown and
        // HandleListKey.
        return mDialog->KeyPressed(index, modifiers, key);
    }

    // Held by reference, so the script must outlive the ports it hands out.
    ScriptedPrompts& mScript;
    platform::CocoaDialogController mPanel;
    platform::DialogClient* mDialog;
    // True only while Act runs; StopRun uses it to tell a stop that belongs to an action from
    // others.
    bool mActing = false;
    // The code a stop asked for during the current action. It is an optional because 0 may be a
    // code as well.
    std::optional<std::int32_t> mStop;
};

}  // namespace

ScriptedPrompts::ScriptedPrompts() : mPrevious(platform::SetPromptService(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
    // Puts back the service found at construction, so scripts that overlap must end in reverse
    // order.
    platform::SetPromptService(mPrevious);
    // Each entry left over fails separately, unused dialog actions included, so the output shows
    // how far the script got.
    for (const Expected& expected : mScript)
        ADD_FAILURE() << "Expected " << KindName(expected.kind) << " \"" << expected.message.value_or("(any)")
                      << "\" was never shown";
}

ScriptedPrompts& ScriptedPrompts::Expect(Expected expected) {
    mScript.push_back(std::move(expected));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectAlert(std::optional<std::string> message, int button) {
    // The button counts from 1. It is checked only once the alert appears, since the number of
    // buttons is not known before.
    return Expect({PromptKind::Alert, std::move(message), button, std::nullopt});
}

ScriptedPrompts& ScriptedPrompts::ExpectAlertWhile(std::optional<std::string> message,
                                                   std::function<void()> whileShown, int button) {
    Expected expected{PromptKind::Alert, std::move(message), button, std::nullopt};
    expected.whileShown = std::move(whileShown);
    return Expect(std::move(expected));
}

ScriptedPrompts& ScriptedPrompts::ExpectText(std::optional<std::string> prompt, std::optional<std::string> answer,
                                             std::optional<std::string> edited) {
    // An answer of none cancels the prompt. The edited text matters only then: it is what the user
    // had typed before cancelling.
    Expected expected{PromptKind::Text, std::move(prompt), 1, std::move(answer)};
    expected.edited = std::move(edited);
    return Expect(std::move(expected));
}

ScriptedPrompts& ScriptedPrompts::ExpectPassword(std::optional<std::string> prompt,
                                                 std::optional<std::string> answer) {
    return Expect({PromptKind::Password, std::move(prompt), 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectFolder(std::optional<std::string> answer) {
    // The three choosers expect no particular message, so any message matches. An answer of none
    // cancels.
    return Expect({PromptKind::Folder, std::nullopt, 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectOpenFile(std::optional<std::string> answer) {
    return Expect({PromptKind::OpenFile, std::nullopt, 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectSaveFile(std::optional<std::string> answer) {
    return Expect({PromptKind::SaveFile, std::nullopt, 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectRecordChoice(std::optional<std::string> title, std::optional<int> answer) {
    // A single ID becomes a list of one, so that both record prompts share AnswerIDs. No answer
    // stays none, which cancels and differs from an empty list.
    std::optional<std::vector<int>> ids;
    if (answer)
        ids = std::vector<int>{*answer};
    return Expect({PromptKind::RecordChoice, std::move(title), 1, std::nullopt, std::move(ids)});
}

ScriptedPrompts& ScriptedPrompts::ExpectRecordChoices(std::optional<std::string> title,
                                                      std::optional<std::vector<int>> answer) {
    return Expect({PromptKind::RecordChoices, std::move(title), 1, std::nullopt, std::move(answer)});
}

std::optional<ScriptedPrompts::Expected> ScriptedPrompts::Answer(const ShownPrompt& shown) {
    // Logged before any check, so unexpected questions appear among the shown prompts too.
    mShown.push_back(shown);
    if (mScript.empty() || mScript.front().kind != shown.kind) {
        // Left in the script: an unexpected question before an expected one does not shift the rest.
        ADD_FAILURE() << "Unexpected " << KindName(shown.kind) << " \"" << shown.message << "\""
                      << (mScript.empty() ? std::string(" (nothing more expected)")
                                          : std::string(" (expected: ") + KindName(mScript.front().kind) + ")");
        return std::nullopt;
    }
    // The entry is used up even when the message below differs: the test fails, but the answer is
    // still given, so the rest of the script stays in step.
    Expected expected = std::move(mScript.front());
    mScript.pop_front();
    if (expected.message && *expected.message != shown.message)
        ADD_FAILURE() << KindName(shown.kind) << " showed \"" << shown.message << "\" where \"" << *expected.message
                      << "\" was expected";
    return expected;
}

std::optional<std::string> ScriptedPrompts::AnswerText(const ShownPrompt& shown) {
    const std::optional<Expected> expected = Answer(shown);
    // None means either a scripted cancel or an unexpected question; only the latter has failed
    // the test.
    return expected ? expected->answer : std::nullopt;
}

std::optional<std::vector<int>> ScriptedPrompts::AnswerIDs(const ShownPrompt& shown) {
    const std::optional<Expected> expected = Answer(shown);
    if (!expected || !expected->ids)
        return std::nullopt;
    // A user can pick only listed records, so an ID outside the rows fails the test and counts as
    // a cancel: with rows 1 and 2, an answer of {1, 5} gives none, not {1}. An empty list passes.
    for (const int id : *expected->ids) {
        const bool listed = std::any_of(shown.rows.begin(), shown.rows.end(),
                                        [id](const platform::RecordRow& row) { return row.id == id; });
        if (!listed) {
            ADD_FAILURE() << KindName(shown.kind) << " \"" << shown.message << "\" lists no record " << id;
            return std::nullopt;
        }
    }
    return expected->ids;
}

int ScriptedPrompts::ShowAlert(platform::AlertStyle style, const std::string& message,
                               const std::vector<std::string>& buttons) {
    // Buttons count from 1, so their number is also the last one's position. That is the answer
    // for an alert the script does not expect.
    const int last = static_cast<int>(buttons.size());
    const std::optional<Expected> expected =
        Answer({.kind = PromptKind::Alert, .style = style, .message = message, .buttons = buttons});
    if (!expected)
        return last;
    // Runs once the alert's own entry is off the queue and before the button is returned, so
    // prompts raised inside it are answered by the entries that follow.
    if (expected->whileShown)
        expected->whileShown();
    // With two buttons, 1 and 2 are valid; 0 or 3 fails the test and answers 2.
    if (expected->button < 1 || expected->button > last) {
        ADD_FAILURE() << "Alert \"" << message << "\" has no button " << expected->button;
        return last;
    }
    return expected->button;
}

std::optional<std::string> ScriptedPrompts::AskText(const std::string& prompt, const std::string& text,
                                                    platform::TextEcho echo, const std::string& okButton,
                                                    const std::string& cancelButton, std::string* edited) {
    // A hidden text is a kind of its own, so a password prompt does not match an entry made by
    // ExpectText, nor a plain one an entry made by ExpectPassword.
    const std::optional<Expected> expected =
        Answer({.kind = echo == platform::TextEcho::Password ? PromptKind::Password : PromptKind::Text,
                .message = prompt,
                .buttons = {okButton, cancelButton},
                .text = text});
    const std::optional<std::string> answer = expected ? expected->answer : std::nullopt;
    // Filled on a cancel as well: the answer if there is one, else the scripted edit, else the
    // text as shown. A prompt with "Old" cancelled after an edit to "New" returns none and gives
    // "New" here; without the edit it gives "Old".
    if (edited != nullptr)
        *edited = answer ? *answer : expected && expected->edited ? *expected->edited : text;
    return answer;
}

std::optional<std::string> ScriptedPrompts::ChooseFolder(const std::string& message, const std::string& startFolder) {
    return AnswerText({.kind = PromptKind::Folder, .message = message, .startFolder = startFolder});
}

std::optional<std::string> ScriptedPrompts::ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                             const std::string& buttonText,
                                                             const platform::FileFilter& filter) {
    // The log has no field of its own for the button's title, so it is kept as the text;
    // ChooseSaveFile keeps the proposed name there.
    return AnswerText({.kind = PromptKind::OpenFile,
                       .message = message,
                       .text = buttonText,
                       .startFolder = startFolder,
                       .filter = filter});
}

std::optional<std::string> ScriptedPrompts::ChooseSaveFile(const std::string& message,
                                                           const std::string& proposedName,
                                                           const std::string& startFolder) {
    return AnswerText(
        {.kind = PromptKind::SaveFile, .message = message, .text = proposedName, .startFolder = startFolder});
}

std::optional<int> ScriptedPrompts::ChooseRecord(const platform::RecordChoice& choice) {
    const std::optional<std::vector<int>> ids = AnswerIDs({.kind = PromptKind::RecordChoice,
                                                           .message = choice.title,
                                                           .buttons = {choice.okButton, choice.cancelButton},
                                                           .rows = choice.rows,
                                                           .selected = choice.selected,
                                                           .position = KeptPosition(choice)});
    // A single choice needs a record, so an empty list counts as a cancel. It also keeps front()
    // from being called on an empty list.
    if (!ids || ids->empty())
        return std::nullopt;
    return ids->front();
}

std::optional<std::vector<int>> ScriptedPrompts::ChooseRecords(const platform::RecordChoice& choice) {
    std::optional<std::vector<int>> ids = AnswerIDs({.kind = PromptKind::RecordChoices,
                                                     .message = choice.title,
                                                     .buttons = {choice.okButton, choice.cancelButton},
                                                     .rows = choice.rows,
                                                     .selected = choice.selected,
                                                     .position = KeptPosition(choice)});
    // The list cannot confirm without a selection unless the caller allows it.
    if (ids && ids->empty() && !choice.emptyAllowed)
        return std::nullopt;
    // None is a cancel, while an empty list is a confirmed choice of no records, which gets here
    // only when the caller allows it.
    return ids;
}

void ScriptedPrompts::BeginProgress(const std::string& message) {
    // Progress asks nothing, so it needs no entry in the script. The calls go into a log of their
    // own as text, such as "begin Saving", "percent 50", "end".
    mProgress.push_back("begin " + message);
}

void ScriptedPrompts::SetProgressPercent(int percent) {
    mProgress.push_back("percent " + std::to_string(percent));
}

void ScriptedPrompts::SetProgressMessage(const std::string& message) {
    mProgress.push_back("message " + message);
}

void ScriptedPrompts::EndProgress() {
    mProgress.push_back("end");
}

std::unique_ptr<platform::DialogPort> ScriptedPrompts::MakeDialogPort(platform::DialogClient* dialog) {
    const int id = dialog->DialogID();
    // The ID serves as the message, so Answer compares it like any other. If 130 is expected and
    // 131 opens, the test fails but the dialog still gets its port and its actions.
    const std::optional<Expected> expected = Answer({.kind = PromptKind::Dialog, .message = std::to_string(id)});
    if (!expected)
        return nullptr;
    // Qt needs its application object before the first widget, and the port's panel is created in
    // the next line.
    platform::EnsureApplication();
    return std::make_unique<ScriptedDialogPort>(*this, dialog);
}

ScriptedPrompts& ScriptedPrompts::ExpectAction(DialogAction action) {
    Expected expected{PromptKind::DialogAction, std::nullopt, 1, std::nullopt};
    expected.action = std::move(action);
    return Expect(std::move(expected));
}

ScriptedPrompts& ScriptedPrompts::ExpectDialog(int dialogID) {
    // Written as text because MakeDialogPort shows the ID that way; both must format it alike to
    // match.
    return Expect({PromptKind::Dialog, std::to_string(dialogID), 1, std::nullopt});
}

ScriptedPrompts& ScriptedPrompts::Click(int item) {
    // Each of these builders sets only the fields its kind of action reads. The item number is
    // looked up when the action is carried out, so a wrong one fails then and not here.
    return ExpectAction({.kind = DialogAction::Kind::Click, .item = item});
}

ScriptedPrompts& ScriptedPrompts::Type(int item, const std::string& text) {
    return ExpectAction({.kind = DialogAction::Kind::Type, .item = item, .text = text});
}

ScriptedPrompts& ScriptedPrompts::PressKey(int item, unsigned char key, std::uint16_t modifiers) {
    return ExpectAction({.kind = DialogAction::Kind::Key, .item = item, .key = key, .modifiers = modifiers});
}

ScriptedPrompts& ScriptedPrompts::ChooseEntry(int item, int entry) {
    return ExpectAction({.kind = DialogAction::Kind::ChooseEntry, .item = item, .value = entry});
}

ScriptedPrompts& ScriptedPrompts::SelectRow(int item, int row) {
    return ExpectAction({.kind = DialogAction::Kind::SelectRow, .item = item, .value = row});
}

ScriptedPrompts& ScriptedPrompts::ToggleMark(int item, int row) {
    return ExpectAction({.kind = DialogAction::Kind::ToggleMark, .item = item, .value = row});
}

ScriptedPrompts& ScriptedPrompts::DoubleClickRow(int item, int row) {
    return ExpectAction({.kind = DialogAction::Kind::DoubleClickRow, .item = item, .value = row});
}

ScriptedPrompts& ScriptedPrompts::ChooseTab(int item, int tab) {
    return ExpectAction({.kind = DialogAction::Kind::ChooseTab, .item = item, .value = tab});
}

ScriptedPrompts& ScriptedPrompts::PressReturn() { return ExpectAction({.kind = DialogAction::Kind::Return}); }

ScriptedPrompts& ScriptedPrompts::PressEscape() { return ExpectAction({.kind = DialogAction::Kind::Escape}); }

ScriptedPrompts& ScriptedPrompts::Look(std::function<void(platform::DialogPort&)> look) {
    // The function is kept until a wait reaches it, so whatever it captures must still exist then.
    return ExpectAction({.kind = DialogAction::Kind::Look, .look = std::move(look)});
}

DialogAction ScriptedPrompts::NextDialogAction(int dialogID) {
    // An entry of another kind stays in front, since the prompt it is meant for may still come.
    if (mScript.empty() || mScript.front().kind != PromptKind::DialogAction) {
        ADD_FAILURE() << "Dialog " << dialogID << " waits with no action left"
                      << (mScript.empty() ? std::string()
                                          : std::string(" (expected: ") + KindName(mScript.front().kind) + ")");
        // The wait has no code to return, and an invented action might end the dialog in a way the
        // test did not ask for, so the exception carries control out of the dialog code.
        throw std::runtime_error("dialog wait without a scripted action");
    }
    DialogAction action = std::move(mScript.front().action);
    // Removed before it is carried out, so a prompt that the action raises finds its own entry in
    // front.
    mScript.pop_front();
    return action;
}

}  // namespace testing_prompts
