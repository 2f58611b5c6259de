/*
 * Runs the alerts, questions, text prompts, file choosers and progress window against a scripted
 * prompt service. A test first queues the prompts it expects with their answers, in the order they
 * will be asked, then calls the functions and inspects what the service recorded in Shown() or
 * Progress(). Texts go in as Mac Roman Pascal strings and are recorded in UTF-8, so accented
 * letters are written differently on the two sides. The progress tests also depend on the cursor
 * and on a clock they move themselves. The last test takes the scripted service away and has to
 * put it back.
 */
#include "framework/foundation/core/CPPrompts.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "platform/dialogs/PromptService.h"
#include "platform/time/Clock.h"
#include "platform/views/Desktop.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>

#include <stdexcept>
#include <string>

using testing_prompts::PromptKind;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

using testing_files::Spec;

namespace {

// Recorded texts are UTF-8, so this one character takes two bytes in the expected strings.
const std::string kPromptsNbsp = "\xC2\xA0";  // U+00A0, Mac Roman 0xCA

// The expected text is left open because the callers compare the result themselves. If no alert
// was shown the result is empty, so the comparison fails instead of front() being called on an
// empty list.
std::string ShownErrorText(std::int32_t code, const std::string& message) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert(std::nullopt);
    ShowErrorAlert(code, P(message));
    return prompts.Shown().empty() ? std::string() : prompts.Shown().front().message;
}

// The blank rule goes by position, not by punctuation: in "a b" the blank is next to last and
// becomes non-breaking, while in "fin " it is the last character and stays. An empty message still
// leaves the code and separator in place.
TEST(CPPrompts, ErrorAlertComposesPrefixCodeSeparatorAndMessage) {
    struct Case {
        std::int32_t code;
        std::string message, shown;
    } const cases[] = {
        {12, "Dossier absent", "Erreur : 12, Dossier absent"},
        {-108, "", "Erreur : -108, "},
        // French " !" keeps its blank with the mark.
        {-43, "Fichier introuvable !", "Erreur : -43, Fichier introuvable" + kPromptsNbsp + "!"},
        // Only the blank before the last character changes.
        {5, "fin ", "Erreur : 5, fin "},
        {5, "a b", "Erreur : 5, a" + kPromptsNbsp + "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownErrorText(c.code, c.message), c.shown) << c.message;
}

TEST(CPPrompts, ErrorAlertIsAWarningWithOneOkButton) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Erreur : 7, Une erreur est intervenue" + kPromptsNbsp + "!");
    // The arguments are the error code, the string list and the index in that list; the text found
    // there goes through the same composition as a message given directly.
    ShowErrorAlertRes(7, 258, 1);
    // ASSERT leaves the test here on a wrong count, so the indexing below cannot run past the
    // list.
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].style, platform::AlertStyle::Warning);
    EXPECT_EQ(prompts.Shown()[0].buttons, std::vector<std::string>{"OK"});
}

TEST(CPPrompts, ErrorTextIsCutAt255BeforeTheBlankRule) {
    // "Erreur : 12, " is 13 characters: the message's characters 241 and 242 are the text's 254
    // and 255, so after the cut a blank sits just before the last character.
    std::string message(240, 'a');
    message += " bcdef";
    const std::string shown = ShownErrorText(12, message);
    // Without the cut, the character before the last would be "e" and the blank would stay plain.
    // The expected string is 256 bytes long for 255 characters, because the non-breaking blank
    // takes two in UTF-8.
    EXPECT_EQ(shown, "Erreur : 12, " + std::string(240, 'a') + kPromptsNbsp + "b");
}

TEST(CPPrompts, QuestionsAnswerTrueForTheFirstButton) {
    struct Case {
        // AskActionCancel also takes the title of its first button, so it needs a lambda to fit
        // this one-argument form.
        std::function<bool(ConstStringPtr)> ask;
        std::vector<std::string> buttons;
        platform::AlertStyle style;
    } const cases[] = {
        {AskOkCancel, {"OK", "Annuler"}, platform::AlertStyle::Informational},
        {AskYesNo, {"Oui", "Non"}, platform::AlertStyle::Question},
        {[](ConstStringPtr question) { return AskActionCancel(question, P("Effacer")); },
         {"Effacer", "Annuler"},
         platform::AlertStyle::Informational},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        // The second argument is the number of the button pressed, counted from 1, and the answers
        // are used up in the order given.
        prompts.ExpectAlert("Continuer ?", 1).ExpectAlert("Continuer ?", 2);
        EXPECT_TRUE(c.ask(P("Continuer ?")));
        EXPECT_FALSE(c.ask(P("Continuer ?")));
        ASSERT_EQ(prompts.Shown().size(), 2u);
        EXPECT_EQ(prompts.Shown()[0].buttons, c.buttons);
        EXPECT_EQ(prompts.Shown()[0].style, c.style);
    }
}

// Each call names a string list and an index. In list 257, 1 is "Oui", 3 is "OK" and 4 is
// "Annuler", so a wrong index would bring up a text the script does not expect. An answer of
// nullopt stands for a cancelled prompt, which gives false.
TEST(CPPrompts, ResourceFormsReadTheirTextFromTheStringLists) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Une erreur de fichier est intervenue" + kPromptsNbsp + "!")
        .ExpectAlert("Oui", 1)
        .ExpectText("Annuler", std::nullopt)
        .ExpectPassword("OK", std::nullopt);
    ShowWarningAlertRes(258, 3);
    EXPECT_TRUE(AskYesNoRes(257, 1));
    // A zero length byte makes this an empty Pascal string, which the prompt can then use as its
    // initial text.
    Str255 text = {0};
    EXPECT_FALSE(AskTextRes(257, 4, text));
    EXPECT_FALSE(AskPasswordRes(257, 3, text));
}

TEST(CPPrompts, OkCancelAndInformationFormsOfTheStringLists) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Non", 1).ExpectAlert("Non", 2).ExpectAlert("Oui");
    EXPECT_TRUE(AskOkCancelRes(257, 2));
    EXPECT_FALSE(AskOkCancelRes(257, 2));
    ShowInfoAlertRes(257, 1);
    ASSERT_EQ(prompts.Shown().size(), 3u);
    EXPECT_EQ(prompts.Shown()[0].buttons, (std::vector<std::string>{"OK", "Annuler"}));
    // An information alert has nothing to choose, so it carries a single button, unlike the OK and
    // cancel question before it.
    EXPECT_EQ(prompts.Shown()[2].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(prompts.Shown()[2].style, platform::AlertStyle::Informational);
}

TEST(CPPrompts, AskTextWritesTheAcceptedTextBackInMacRoman) {
    ScriptedPrompts prompts;
    // The blank after \xA9 ends the escape. A hexadecimal digit straight after it, such as the "d"
    // of "du", would be taken as part of the number.
    prompts.ExpectText("Nom :", "Caf\xC3\xA9 du coin");
    // The same string is the initial text and the result: é goes out as 0x8E, is shown as C3 A9,
    // and is turned back to 0x8E when accepted.
    CPPString text = P("Caf\x8E");
    EXPECT_TRUE(AskText(P("Nom :"), text));
    EXPECT_EQ(Bytes(text), "Caf\x8E du coin");
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].text, "Caf\xC3\xA9");  // pre-filled
    EXPECT_EQ(prompts.Shown()[0].buttons, (std::vector<std::string>{"OK", "Annuler"}));
}

TEST(CPPrompts, CancelledTextPromptsLeaveTheTextAlone) {
    ScriptedPrompts prompts;
    // The first nullopt accepts any message and the second cancels, here without the user having
    // edited the field.
    prompts.ExpectText(std::nullopt, std::nullopt).ExpectPassword(std::nullopt, std::nullopt);
    CPPString text = P("ancien");
    EXPECT_FALSE(AskText(P("Nom :"), text));
    EXPECT_FALSE(AskPassword(P("Mot de passe :"), text));
    EXPECT_EQ(Bytes(text), "ancien");
}

TEST(CPPrompts, PasswordPromptIsMaskedStartsEmptyAndGivesTheTypedText) {
    ScriptedPrompts prompts;
    prompts.ExpectPassword("Mot de passe :", "s3cret");
    // The old content must not reach the password field, which is why the string is not empty at
    // the start.
    CPPString text = P("ancien");
    EXPECT_TRUE(AskPassword(P("Mot de passe :"), text));
    EXPECT_EQ(Bytes(text), "s3cret");
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].kind, PromptKind::Password);
    EXPECT_EQ(prompts.Shown()[0].text, "");
}

TEST(CPPrompts, OpenChoosersGiveTheChosenFileAndTheirButton) {
    struct Case {
        // Both choosers share this signature, so one table can drive them: message, starting
        // folder, list of types, number of types and result.
        bool (*choose)(ConstStringPtr, const CPFileSpec*, const OSType*, std::int16_t, CPFileSpec&);
        std::string button;
    } const cases[] = {{ChooseFileToOpen, "Ouvrir"}, {ChooseFileToSelect, "Select"}};
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.ExpectOpenFile("/home/marie/Comptes/courant.cpt");
        const CPFileSpec folder = Spec("/home/marie/Comptes");
        CPFileSpec chosen;
        ASSERT_TRUE(c.choose(P("Choisir"), &folder, nullptr, 0, chosen));
        EXPECT_EQ(FileSpecToPath(chosen), "/home/marie/Comptes/courant.cpt");
        ASSERT_EQ(prompts.Shown().size(), 1u);
        EXPECT_EQ(prompts.Shown()[0].message, "Choisir") << "the chooser shows the caller's message";
        // For an open chooser the recorded text is the title of its button; for a save chooser it
        // is the suggested name.
        EXPECT_EQ(prompts.Shown()[0].text, c.button);
        EXPECT_EQ(prompts.Shown()[0].startFolder, "/home/marie/Comptes");
        // With a null type list and a count of 0, the service receives no filter at all.
        EXPECT_FALSE(prompts.Shown()[0].filter);
    }
}

TEST(CPPrompts, ConfirmedLocationsAreTracedAsFileURLs) {
    const std::string path = "/home/marie/Relev\xC3\xA9 mai (1).cpt";
    // Percent encoding works on the UTF-8 bytes: é becomes %C3%A9, the blank %20 and the
    // parentheses %28 and %29, while slashes and the dot stay as they are.
    const std::string logged = "File : file:///home/marie/Relev%C3%A9%20mai%20%281%29.cpt\n";
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and hide the
        // different argument lists of the choosers.
        bool (*choose)(CPFileSpec&);
        bool save;
    } const cases[] = {
        {"open", [](CPFileSpec& c) { return ChooseFileToOpen(P(""), nullptr, nullptr, 0, c); }, false},
        {"select", [](CPFileSpec& c) { return ChooseFileToSelect(P(""), nullptr, nullptr, 0, c); }, false},
        {"save", [](CPFileSpec& c) { return ChooseSaveFile(P(""), P("x"), nullptr, c); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        if (c.save)
            prompts.ExpectSaveFile(path).ExpectSaveFile(std::nullopt);
        else
            prompts.ExpectOpenFile(path).ExpectOpenFile(std::nullopt);
        CPFileSpec chosen;
        {
            // This capture ends with its block, before the next one begins, so the cancelled call
            // is judged on its own output alone.
            testing_trace::TraceCapture traces;
            EXPECT_TRUE(c.choose(chosen));
            EXPECT_EQ(traces.Text(), logged);
        }
        testing_trace::TraceCapture traces;
        EXPECT_FALSE(c.choose(chosen));
        EXPECT_EQ(traces.Text(), "");  // cancelled: nothing traced
    }
}

TEST(CPPrompts, TypeListLetsThroughItsTypesAndFilesOfNoType) {
    ScriptedPrompts prompts;
    prompts.ExpectOpenFile(std::nullopt).ExpectOpenFile(std::nullopt);
    const OSType types[] = {FourCC("TEXT"), FourCC("CPT3")};
    CPFileSpec chosen;
    EXPECT_FALSE(ChooseFileToOpen(P(""), nullptr, types, 2, chosen));
    // A negative count is treated like no list, so every file can be chosen.
    EXPECT_FALSE(ChooseFileToOpen(P(""), nullptr, types, -1, chosen));  // no filter
    ASSERT_EQ(prompts.Shown().size(), 2u);
    // The recorded filter is called directly, as a file panel would for each entry. None of these
    // files is created here, so the types follow from the extensions.
    const platform::FileFilter& filter = prompts.Shown()[0].filter;
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter("/tmp/releve.txt"));
    EXPECT_TRUE(filter("/tmp/courant.cpt"));
    EXPECT_TRUE(filter("/tmp/notes"));      // no type
    EXPECT_FALSE(filter("/tmp/groupe.grp"));
    EXPECT_FALSE(filter("/tmp/export.xmd"));
    EXPECT_FALSE(prompts.Shown()[1].filter);
    EXPECT_EQ(prompts.Shown()[0].startFolder, "");
}

// Two filters with different lists judge the same paths, which shows that an answer comes from the
// list and not from the path alone. A path without a type passes both, and so does one that cannot
// be examined.
TEST(CPPrompts, TheOpenFileFilterEnablesListedTypesAndFilesOfNoType) {
    const OSType text[] = {FourCC("TEXT")};
    const OSType other[] = {FourCC("CPT3"), FourCC("SOC3")};
    const platform::FileFilter withText = CocoaOpenFileDelegate(text, 1);
    const platform::FileFilter withOther = CocoaOpenFileDelegate(other, 2);
    ASSERT_TRUE(withText);
    ASSERT_TRUE(withOther);
    const struct {
        const char* path;
        bool withText;
        bool withOther;
    } cases[] = {
        {"/tmp/releve.txt", true, false},  // 'TEXT' by its extension
        {"/tmp/notes", true, true},        // no type
        {"/tmp/courant.cpt", false, true},
        {"/tmp/groupe.grp", false, false},
        {"", true, true},                   // cannot be looked at
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withText(c.path), c.withText) << c.path;
        EXPECT_EQ(withOther(c.path), c.withOther) << c.path;
    }
    // Either a null list or a zero count is enough to get an empty filter, even when the other
    // argument looks usable.
    EXPECT_FALSE(CocoaOpenFileDelegate(nullptr, 3));
    EXPECT_FALSE(CocoaOpenFileDelegate(text, 0));
}

TEST(CPPrompts, CancelledOrUnusableChoiceLeavesTheLocationAlone) {
    ScriptedPrompts prompts;
    // The third prompt is answered with a path, yet the chooser must still return false because a
    // 300-character name does not fit a file location. A false result therefore does not always
    // mean that the user cancelled.
    prompts.ExpectSaveFile(std::nullopt).ExpectOpenFile(std::nullopt).ExpectSaveFile("/tmp/" + std::string(300, 'x'));
    const CPFileSpec before = Spec("/tmp/avant.txt");
    CPFileSpec chosen = before;
    EXPECT_FALSE(ChooseSaveFile(P("Enregistrer"), P("sans titre"), nullptr, chosen));
    EXPECT_FALSE(ChooseFileToOpen(P(""), nullptr, nullptr, 0, chosen));
    EXPECT_FALSE(ChooseSaveFile(P(""), P(""), nullptr, chosen));  // too long for a location
    EXPECT_TRUE(EqualFileSpecs(chosen, before));
}

TEST(CPPrompts, SaveChooserShowsMessageNameAndFolder) {
    ScriptedPrompts prompts;
    prompts.ExpectSaveFile("/home/marie/export.xmd");
    const CPFileSpec folder = Spec("/home/marie");
    CPFileSpec chosen;
    ASSERT_TRUE(ChooseSaveFile(P("Exporter sous :"), P("Relev\x8E"), &folder, chosen));
    EXPECT_EQ(FileSpecToPath(chosen), "/home/marie/export.xmd");
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].message, "Exporter sous :");
    // The suggested name goes in with é as 0x8E and reaches the chooser in UTF-8.
    EXPECT_EQ(prompts.Shown()[0].text, "Relev\xC3\xA9");
    EXPECT_EQ(prompts.Shown()[0].startFolder, "/home/marie");
}

TEST(CPPrompts, ATextPromptCancelledAfterAnEditGivesTheEditedText) {
    ScriptedPrompts prompts;
    // The third argument is what the user had typed before cancelling.
    prompts.ExpectText("Nom :", std::nullopt, "Caf\xC3\xA9 cr\xC3\xA8me").ExpectPassword(std::nullopt, std::nullopt);
    CPPString text = P("Caf\x8E");
    // The result is false and yet the string has changed, so a caller that needs the old text
    // after a cancelled prompt has to keep its own copy. The cancelled password prompt below does
    // not write to it.
    EXPECT_FALSE(AskText(P("Nom :"), text));
    EXPECT_EQ(Bytes(text), "Caf\x8E cr\x8Fme");
    EXPECT_FALSE(AskPassword(P("Mot de passe :"), text));
    EXPECT_EQ(Bytes(text), "Caf\x8E cr\x8Fme");
}

TEST(CPPrompts, TheFolderChooserGivesTheFolderOrLeavesTheLocationAlone) {
    ScriptedPrompts prompts;
    prompts.ExpectFolder("/home/marie/banque").ExpectFolder(std::nullopt);
    const CPFileSpec start = Spec("/home/marie");
    CPFileSpec chosen;
    ASSERT_TRUE(ChooseFolder(P("Dossier :"), &start, chosen));
    EXPECT_EQ(FileSpecToPath(chosen), "/home/marie/banque");
    // A null starting folder is accepted, and cancelling keeps the folder chosen by the previous
    // call.
    EXPECT_FALSE(ChooseFolder(P("Dossier :"), nullptr, chosen));
    EXPECT_EQ(FileSpecToPath(chosen), "/home/marie/banque");
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].kind, PromptKind::Folder);
    EXPECT_EQ(prompts.Shown()[0].message, "Dossier :");
    EXPECT_EQ(prompts.Shown()[0].startFolder, "/home/marie");
}

TEST(CPPrompts, TheSaveChooserLeavesTheCallersReplaceFlag) {
    ScriptedPrompts prompts;
    prompts.ExpectSaveFile("/home/marie/export.txt").ExpectSaveFile("/home/marie/export.txt");
    // Both values are tried, since a call that set the flag to a fixed value would pass with one
    // of them.
    for (const bool given : {false, true}) {
        bool replace = given;
        CPFileSpec chosen;
        ASSERT_TRUE(ChooseSaveFile(P("Exporter sous :"), P("export.txt"), nullptr, 0x54455854, chosen, replace, 0));
        EXPECT_EQ(FileSpecToPath(chosen), "/home/marie/export.txt");
        EXPECT_EQ(replace, given);
    }
}

TEST(CPPrompts, ProgressGaugeMovesOnlyByStepsOfTwoOrMore) {
    ScriptedPrompts prompts;
    {
        CPDialDialog dial(P("Importation..."), 0, false);
        // Each value is compared with the last one shown, not the last one given. From 0, 1 is
        // skipped and 2 shown; 3 is skipped and 5 shown; 6, 6 and 4 are all within one of 5; 100
        // is shown.
        for (int percent : {1, 2, 3, 5, 6, 6, 4, 100})
            dial.SetProgress(percent);
        dial.SetMessage(P("Fin"));
    }
    // The final "end" is recorded when the dialog is destroyed, so the list is read only after its
    // block has closed.
    EXPECT_EQ(prompts.Progress(), (std::vector<std::string>{"begin Importation...", "percent 2", "percent 5",
                                                            "percent 100", "message Fin", "end"}));
}

// The process clock pinned while it lives, moved by the test.
class PinnedClock {
public:
    explicit PinnedClock(std::int64_t start) : mNow(start) { platform::SetClockOverride(mNow); }
    // Without this reset the pinned time would carry over into the tests that run later.
    ~PinnedClock() { platform::ResetClockOverride(); }
    // The override takes an absolute time, so the sum is kept in mNow and passed on in one step.
    void Advance(std::int64_t seconds) { platform::SetClockOverride(mNow += seconds); }

private:
    std::int64_t mNow;
};

// The delay is 3 seconds and must be exceeded: the update at exactly 3 seconds still shows
// nothing. Passing time alone does not open the window either; that takes an update. When it
// opens, the gauge first shows 20, the value kept while hidden, and then moves to 30.
TEST(CPDialDialog, ADelayedWindowAppearsAtTheFirstUpdateAfterItsDeadline) {
    PinnedClock clock(1'700'000'000);
    ScriptedPrompts prompts;
    {
        CPDialDialog dial(P("Exportation..."), 0, 3);
        dial.SetProgress(10);
        clock.Advance(3);
        dial.SetProgress(20);
        EXPECT_TRUE(prompts.Progress().empty());
        clock.Advance(1);
        EXPECT_TRUE(prompts.Progress().empty());
        dial.SetProgress(30);
    }
    EXPECT_EQ(prompts.Progress(),
              (std::vector<std::string>{"begin Exportation...", "percent 20", "percent 30", "end"}));
}

// No window appears even after 100 seconds, but the progress value is still kept and can be read
// back. The cursor differs from kind 1 while the dialog lives and returns to it once the dialog is
// gone.
TEST(CPDialDialog, ANegativeDelayNeverShowsTheWindowButTheBusyCursor) {
    PinnedClock clock(1'700'000'000);
    ScriptedPrompts prompts;
    {
        CPDialDialog dial(P("Calcul..."), 0, -1);
        EXPECT_NE(platform::GetCursorKind(), 1);
        clock.Advance(100);
        dial.SetProgress(50);
        dial.SetMessage(P("Fin"));
        EXPECT_EQ(dial.GetProgress(), 50);
    }
    EXPECT_TRUE(prompts.Progress().empty());
    EXPECT_EQ(platform::GetCursorKind(), 1);
}

// A value from 0 to 100 is spread over the range: 50 in 20..60 gives 20 + 50 * 40 / 100 = 40.
// Values and range ends beyond 0 and 100 are held to those limits, so -5..150 acts as 0..100 and
// 70 stays 70. The steps share one dialog, so their order matters: the first 1 shows 0 because it
// is less than two away from the initial 0.
TEST(CPDialDialog, ValuesFillTheRangeAndMoveTheGaugeByTwoOrMore) {
    ScriptedPrompts prompts;
    CPDialDialog dial(P("Import"), 0, -1);
    struct Step {
        std::int16_t low;
        std::int16_t high;
        std::int32_t value;
        std::int32_t shown;
    };
    for (const Step step : {Step{0, 100, 1, 0}, Step{0, 100, 2, 2}, Step{20, 60, 50, 40}, Step{20, 60, 100, 60},
                            Step{-5, 150, 150, 100}, Step{-5, 150, 70, 70}, Step{0, 100, 250, 100},
                            Step{0, 100, -30, 0}}) {
        dial.SetRange(step.low, step.high);
        dial.SetProgress(step.value);
        EXPECT_EQ(dial.GetProgress(), step.shown) << step.low << ".." << step.high << " " << step.value;
    }
}

TEST(CPDialDialog, GoingDuringAnExceptionPutsTheArrowBack) {
    ScriptedPrompts prompts;
    try {
        // The throw destroys the dialog before the handler is entered, so its destructor restores
        // the cursor and closes the window. The prompts live outside the try block and can still
        // be read afterwards.
        CPDialDialog dial(P("Import"), 0, 0);
        EXPECT_EQ(platform::GetCursorKind(), 2);
        throw std::runtime_error("interrompu");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(platform::GetCursorKind(), 1);
    EXPECT_EQ(prompts.Progress(), (std::vector<std::string>{"begin Import", "end"}));
}

// Without a service, questions count as refused and alerts simply return, while the caller's text
// and location keep their values. The checks are EXPECT and not ASSERT, because an early return
// would skip the last line and leave later tests without the scripted service.
TEST(CPPrompts, WithoutAServiceQuestionsAnswerNegatively) {
    // The test program's own service fails on any question: put back the application's default.
    platform::PromptService* const scripted = platform::SetPromptService(nullptr);
    CPPString text = P("garde");
    CPFileSpec chosen = Spec("/tmp/garde");
    ShowWarningAlert(P("personne"));
    EXPECT_FALSE(AskOkCancel(P("?")));
    EXPECT_FALSE(AskYesNo(P("?")));
    EXPECT_FALSE(AskText(P("?"), text));
    EXPECT_FALSE(AskPassword(P("?"), text));
    EXPECT_FALSE(ChooseFileToOpen(P(""), nullptr, nullptr, 0, chosen));
    EXPECT_FALSE(ChooseSaveFile(P(""), P("x"), nullptr, chosen));
    { CPDialDialog dial(P("x"), 0, false); dial.SetProgress(50); }
    EXPECT_EQ(Bytes(text), "garde");
    EXPECT_EQ(FileSpecToPath(chosen), "/tmp/garde");
    platform::SetPromptService(scripted);
}

}  // namespace
