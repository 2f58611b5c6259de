// The account's notes: the note always shown, names refused, what is saved when, and the note
// that comes back first.

#include "app/account/modules/QLRCompteNotes.h"
#include "app/account/modules/QLRNotesViews.h"
#include "framework/views/CPViewToolbarView.h"
#include "framework/views/CPWindow.h"

#include "framework/foundation/text/CPText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// The host's side: a selector and a text view.
class HostedNotes : public QLRCompteNotes {
public:
    // The base is built first because both widgets are handed this module. The selector is given
    // kNoteChosen as its command, and the view gets the account as well as the module.
    HostedNotes(QLRCompte& compte, testing_views::PaneHost& host) : QLRCompteNotes(compte) {
        selector = std::make_unique<CPPopUpButton>(this, nullptr, qlr_notes_command::kNoteChosen, &host, nullptr, 2,
                                                   8, 8, 240, 24, 0);
        view = std::make_unique<QLRNotesView>(compte, *this, &host, nullptr, 3, 8, 40, 480, 260, 0);
    }
    ~HostedNotes() override {
        // The widgets are taken down here, before the QLRCompteNotes part they were given is
        // destroyed, and in the reverse order of their creation.
        view.reset();
        selector.reset();
    }
    // This override is how the base class reaches the selector of its host, to fill it and to read
    // which note was chosen.
    CPPopUpButton* GetNoteSelector() override { return selector.get(); }

    std::unique_ptr<CPPopUpButton> selector;
    std::unique_ptr<QLRNotesView> view;
};

class NotesTest : public testing_modules::ModuleTest {
protected:
    NotesTest() {
        platform::EnsureApplication();
        compte = New("Courant");
    }

    // A test can open the notes several times on the one account. The caller owns the module,
    // which goes before the fixture's account and host do, so the references it holds stay valid.
    std::unique_ptr<HostedNotes> Open() {
        auto notes = std::make_unique<HostedNotes>(*compte, host);
        notes->Open(nullptr);
        return notes;
    }

    std::string Names() {
        CPResourceSet* set = compte->GetNotesTextSet();
        std::string text;
        // Resource positions run from 1 to the count inclusive. The names come from the account,
        // not from the selector, and are joined as in "Note|Impots".
        for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
            Str255 name{};
            set->GetNameAt(position, name);
            text += (text.empty() ? "" : "|") + Bytes(name);
        }
        return text;
    }

    std::string Selector(HostedNotes& notes) {
        std::string text;
        for (std::int16_t item = 1; item <= notes.selector->CountItems(); ++item) {
            Str255 name{};
            notes.selector->GetItemText(item, name);
            text += (text.empty() ? "" : "|") + Bytes(name);
        }
        // The chosen item follows the names, so "Note|Impots @2" means that the second of two
        // notes is selected. Comparing it with Names shows whether the selector kept up with the
        // account.
        return text + " @" + std::to_string(notes.selector->GetValue());
    }

    // Reads what the account has saved, while ViewText reads what is on screen. The two differ
    // between typing and saving, and the tests rely on that difference.
    std::string StoredText(std::int16_t id) {
        Str255 name{};
        CPText text;
        compte->GetNoteText(id, name, text);
        Str255 bytes{};
        text.GetPString(bytes);
        return Bytes(bytes);
    }

    std::string ViewText(HostedNotes& notes) {
        CPText text;
        notes.view->GetText(text);
        Str255 bytes{};
        text.GetPString(bytes);
        return Bytes(bytes);
    }

    static void Type(HostedNotes& notes, const std::string& text) {
        // The whole text is replaced, so an empty string leaves the note empty. Only the view
        // changes; the account sees the text once something saves the note.
        notes.view->SelectAll();
        notes.view->Clear();
        notes.view->InsertText(P(text).GetPtr());
    }

    std::unique_ptr<QLR3Compte> compte;
    testing_views::PaneHost host{500, 320};
};

TEST_F(NotesTest, AnAccountWithoutNotesShowsANewNoteNamedNote) {
    auto notes = Open();
    EXPECT_EQ(Names(), "Note");
    EXPECT_NE(notes->GetCurrentID(), 0);
    EXPECT_EQ(Bytes(notes->GetCurrentName()), "Note");
    EXPECT_EQ(Selector(*notes), "Note @1");
    EXPECT_EQ(notes->GetModuleKind(), FourCC("eNot"));
}

TEST_F(NotesTest, DeletingTheLastNoteMakesANewNoteAndDoesNotSaveTheTyped) {
    auto notes = Open();
    Type(*notes, "brouillon");
    // The second argument is the button that answers the alert: 1 confirms the deletion and 2
    // declines it.
    prompts.ExpectAlert("Confirmez-vous la suppression de la note ?", 1);
    ASSERT_TRUE(notes->ProcessCommand(qlr_notes_command::kDeleteNote));
    EXPECT_EQ(Names(), "Note");
    EXPECT_NE(notes->GetCurrentID(), 0);
    // The new note has the same name as the deleted one, so it is the empty text that tells them
    // apart. It also shows that "brouillon" was not saved into the replacement.
    EXPECT_EQ(ViewText(*notes), "");
    EXPECT_EQ(StoredText(notes->GetCurrentID()), "");
    // "Non" keeps the note.
    prompts.ExpectAlert("Confirmez-vous la suppression de la note ?", 2);
    notes->ProcessCommand(qlr_notes_command::kDeleteNote);
    EXPECT_EQ(Names(), "Note");
}

TEST_F(NotesTest, ANewNoteSavesTheTextTypedInThePreviousOne) {
    auto notes = Open();
    const std::int16_t first = notes->GetCurrentID();
    Type(*notes, "Appeler la banque");
    prompts.ExpectText("Nom de la nouvelle note :", "Impots");
    notes->ProcessCommand(qlr_notes_command::kNewNote);
    // No explicit save was made: creating a note first stores the text of the one being left.
    EXPECT_EQ(StoredText(first), "Appeler la banque");
    EXPECT_EQ(Names(), "Note|Impots");
    EXPECT_EQ(Bytes(notes->GetCurrentName()), "Impots");
    EXPECT_EQ(ViewText(*notes), "");
    EXPECT_EQ(Selector(*notes), "Note|Impots @2");
    const std::int16_t second = notes->GetCurrentID();

    // Choosing the first note in the selector saves the second and shows the first again.
    Type(*notes, "acompte");
    // Setting the value stands for the user's choice in the selector. It has to come before the
    // command, which looks up the note to show from that value.
    notes->selector->SetValue(1);
    notes->ProcessCommand(qlr_notes_command::kNoteChosen);
    EXPECT_EQ(ViewText(*notes), "Appeler la banque");
    EXPECT_EQ(notes->GetCurrentID(), first);
    EXPECT_EQ(StoredText(second), "acompte");
}

TEST_F(NotesTest, AnEmptiedNoteKeepsItsRecord) {
    auto notes = Open();
    // A text is saved first, so that the empty save which follows has something to erase and could
    // be mistaken for a removal.
    Type(*notes, "x");
    notes->SaveCurrentNote();
    Type(*notes, "");
    notes->SaveCurrentNote();
    EXPECT_EQ(Names(), "Note");
    EXPECT_EQ(StoredText(notes->GetCurrentID()), "");
}

TEST_F(NotesTest, BadNamesAreAskedAgainWithTheirWarning) {
    struct Case {
        const char* name;
        std::int32_t command;
        const char* prompt;
    };
    const Case cases[] = {
        {"new", qlr_notes_command::kNewNote, "Nom de la nouvelle note :"},
        {"rename", qlr_notes_command::kRenameNote, "Renommer la note :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the account. No name is accepted in the first, so the second still
        // starts from the single note "Note".
        auto notes = Open();
        // The question returns after each refusal: an empty name is incorrect, "Note" already
        // exists, and the last panel, answered with nothing, is a cancel that ends the loop.
        prompts.ExpectText(c.prompt, "")
            .ExpectAlert("Nom de note incorrect !")
            .ExpectText(c.prompt, "Note")
            .ExpectAlert("Nom de note d\xC3\xA9j\xC3\xA0 existant !")
            .ExpectText(c.prompt, std::nullopt);
        notes->ProcessCommand(c.command);
        EXPECT_EQ(Names(), "Note");
    }
}

TEST_F(NotesTest, RenamingKeepsTheNoteAndItsText) {
    auto notes = Open();
    Type(*notes, "texte");
    notes->SaveCurrentNote();
    // The unchanged name is refused as existing.
    prompts.ExpectText("Renommer la note :", "Note")
        .ExpectAlert("Nom de note d\xC3\xA9j\xC3\xA0 existant !")
        .ExpectText("Renommer la note :", "Banque");
    notes->ProcessCommand(qlr_notes_command::kRenameNote);
    EXPECT_EQ(Names(), "Banque");
    EXPECT_EQ(Selector(*notes), "Banque @1");
    // Renaming must change the name alone; the text saved beforehand is still found under the
    // current id.
    EXPECT_EQ(StoredText(notes->GetCurrentID()), "texte");
    EXPECT_EQ(prompts.Shown().front().text, "Note");
}

TEST_F(NotesTest, TheNoteLastShownComesBackFirst) {
    std::int16_t second = 0;
    {
        // The inner scope closes the module, so the next Open cannot rely on its memory and has to
        // get the last note from what outlives it.
        auto notes = Open();
        prompts.ExpectText("Nom de la nouvelle note :", "Deux");
        notes->ProcessCommand(qlr_notes_command::kNewNote);
        second = notes->GetCurrentID();
    }
    {
        auto notes = Open();
        EXPECT_EQ(notes->GetCurrentID(), second);
        EXPECT_EQ(Selector(*notes), "Note|Deux @2");
        // A remembered note that went falls back to the first.
        compte->RemoveNoteText(second);
    }
    auto notes = Open();
    EXPECT_EQ(Bytes(notes->GetCurrentName()), "Note");
}

TEST_F(NotesTest, DateAndTimeAreInsertedFromTheClock) {
    auto notes = Open();
    Type(*notes, "");
    notes->ProcessCommand(qlr_notes_command::kInsertDate);
    notes->ProcessCommand(qlr_notes_command::kInsertTime);
    // The two insertions follow each other without a separator: "15/05/24" then "12:00:00". The
    // fixed value depends on the fixture's clock, not on the real time.
    EXPECT_EQ(ViewText(*notes), "15/05/2412:00:00");
}

TEST_F(NotesTest, CommandsAreEnabledAsTheViewAllows) {
    auto notes = Open();
    Type(*notes, "abc");
    bool enabled = true;
    bool marked = true;
    // Both flags are cleared before each call, so a true left by an earlier command cannot make a
    // later check pass.
    const auto validate = [&](std::int32_t command) {
        enabled = false;
        marked = false;
        return notes->ValidateCommand(command, enabled, marked);
    };
    // The whole text is selected before the checks, so that commands which need a selection have
    // one.
    notes->view->SelectAll();
    ASSERT_TRUE(validate(13));
    EXPECT_TRUE(enabled);
    for (std::int32_t command : {3500, 3505, 3508, 3509, 3510, 14, 16}) {
        EXPECT_TRUE(validate(command)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    EXPECT_TRUE(validate(qlr_notes_command::kNotes));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    // The module enables this command without marking it, yet does not handle it itself, as the
    // false result shows.
    EXPECT_FALSE(notes->ProcessCommand(qlr_notes_command::kNotes));
    notes->ProcessCommand(15);
    EXPECT_EQ(ViewText(*notes), "");
    // Command 15 has just emptied the view, so command 13, enabled while "abc" was selected, is
    // still recognised but no longer enabled.
    ASSERT_TRUE(validate(13));
    EXPECT_FALSE(enabled);
}

TEST_F(NotesTest, OwnWindowIsTitledWithTheAccountAndTheNotesPicture) {
    auto notes = Open();
    Str255 title{};
    notes->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Courant (Notes)");
    prompts.ExpectText("Nom de la nouvelle note :", "Impots");
    notes->ProcessCommand(qlr_notes_command::kNewNote);
    Type(*notes, "Payer le tiers provisionnel avant le 15.");
    // The check is that a picture was produced; its content is not compared with anything.
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "notes").empty());
}

// Without a host the module lays its header and its note out in a window of its own.
TEST_F(NotesTest, InAWindowOfItsOwnTheHeaderCarriesTheSelectorAboveTheNote) {
    auto notes = std::make_unique<QLRCompteNotesWindow>(*compte);
    notes->Open(nullptr);
    CPWindow* own = notes->GetWindow();
    ASSERT_NE(own, nullptr);
    Str255 title{};
    // GetTitle fills the buffer and also returns it, which lets the call sit inside Bytes.
    EXPECT_EQ(Bytes(own->GetTitle(title)), "Courant (Notes)");
    ASSERT_NE(notes->GetHeader(), nullptr);
    EXPECT_EQ(notes->GetHeader()->GetToolbar()->CountItems(), 6) << "the selector and five buttons";
    ASSERT_NE(notes->GetNoteSelector(), nullptr);
    // The account had no notes, so the single item is the note made on opening.
    EXPECT_EQ(notes->GetNoteSelector()->CountItems(), 1);
    ASSERT_NE(notes->GetNotesView(), nullptr);
    notes->GetNotesView()->InsertText(P("Appeler la banque").GetPtr());
    // Pending window events are run before the picture is taken.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(own->GetNSWindow()->GetWidget(), "notes-fenetre").empty());
    // The id is copied before the reset, since the module cannot be asked once it is gone. No save
    // is requested, so the text found afterwards was stored by the closing itself.
    const std::int16_t id = notes->GetCurrentID();
    notes.reset();
    EXPECT_EQ(StoredText(id), "Appeler la banque") << "saved as the window goes";
}

}  // namespace
