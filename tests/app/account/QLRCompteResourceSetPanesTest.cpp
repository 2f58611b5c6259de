/*
 * Checks that the category and allocation panes list themselves in a preferences dialog and import
 * names into the account's own resource sets. One table drives both pane types through the same
 * steps: build the pane in its two ways, compare the dialog's rows, then import a text file
 * written on the spot. The dialogs and the file choice are answered by prompts queued beforehand,
 * so each must be queued before the call that opens it. A last test covers the starting values of
 * a detail selection.
 */
#include "app/account/QLRCompteDetailSelection.h"
#include "app/account/QLRCompteResourceSetPanes.h"

#include "framework/dialogs/CPPrefsDialog.h"
#include "model/descriptors/ListDescriptors.h"

#include "tests/documents/account/AccountTesting.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

constexpr int kImportDialog = 961;

// The panes' import, export and print run dialogs of their own: the preferences dialog needs none
// of the pane's items here.
class TestPrefsDialog : public CPPrefsDialog {
public:
    TestPrefsDialog() : CPPrefsDialog(dialog_testing::kTestDialog, nullptr, 0, false) {}
    // Accepts every pane without showing it; import is called on the pane directly.
    bool OpenPane(CPPrefsPane*) override { return true; }
};

class CompteResourceSetPanesTest : public testing_account::AccountTest {
protected:
    // The names in the set's own order, with positions counted from 1, so that an imported name
    // can be expected at the end.
    std::vector<std::string> Names(CPResourceSet& set) {
        std::vector<std::string> names;
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            Str255 name;
            names.push_back(Bytes(set.GetName(set.GetIDAt(position, true), name)));
        }
        return names;
    }

    dialog_testing::TestDefinition definition{{}, false, 7};
};

// The pane built by its title, or by its string lists (270/5 is "Fichier de ^1 à importer :").
template <typename Pane>
std::unique_ptr<CPResourceSetPane> MakePane(CPPrefsDialog* owner, CPDataStructure* structure, CPResourceSet* set,
                                            const char* title, bool fromLists) {
    // The two constructors differ in where the texts come from: string list indexes here, the
    // texts themselves below.
    if (fromLists)
        return std::make_unique<Pane>(owner, structure, 270, 5, 0, 270, 17, set);
    return std::make_unique<Pane>(owner, structure, 1, P(title), 0, P(""), set);
}

TEST_F(CompteResourceSetPanesTest, TheAccountsPanesAreListedUnderTheirTitleAndImportIntoTheAccountsSets) {
    auto compte = New("Compte.cpt");
    QLRCategorieDataStructure categories(compte->GetCategoriesSet());
    QLRAffectationDataStructure affectations(compte->GetAffectationsSet());
    // The function pointer lets one loop build either pane type, each case choosing its own
    // instance of MakePane.
    struct Case {
        const char* what;
        const char* title;
        CPResourceSet* set;
        CPDataStructure* structure;
        std::unique_ptr<CPResourceSetPane> (*make)(CPPrefsDialog*, CPDataStructure*, CPResourceSet*, const char*,
                                                   bool);
    };
    const Case cases[] = {
        {"categories", "Cat\x8Egories", compte->GetCategoriesSet(), &categories,
         &MakePane<QLRCompteCatResourceSetPane>},
        {"allocations", "Affectations", compte->GetAffectationsSet(), &affectations,
         &MakePane<QLRCompteAffResourceSetPane>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued first, because constructing the dialog on the next line already opens it.
        prompts.ExpectDialog(dialog_testing::kTestDialog);
        TestPrefsDialog dialog;
        const auto byTitle = c.make(&dialog, c.structure, c.set, c.title, false);
        const auto fromLists = c.make(&dialog, c.structure, c.set, c.title, true);
        // Each pane adds its row when built, in that order. The title is shown as stored, with ^1
        // not replaced.
        EXPECT_EQ(dialog_testing::Rows(*dialog.GetList()),
                  (std::vector<std::string>{c.title, "Fichier de ^1 \x88 importer\xCA:"}));
        EXPECT_EQ(fromLists->GetNumber(), 5);
        EXPECT_EQ(byTitle->GetResourceSet(), c.set);
        EXPECT_EQ(byTitle->GetKind(), 951);

        // A text of the set's names imported through the pane reaches the account's set.
        Str255 nameField;
        // The text must begin with the structure's field name as its heading, and its lines end
        // with a carriage return. The heading is not imported, so only "Transports" is expected as
        // new.
        c.structure->GetFieldName(1, nameField);
        const std::string path = Path(std::string(c.what) + ".txt");
        std::ofstream(path, std::ios::binary) << Bytes(nameField) << "\rTransports\r";
        prompts.ExpectOpenFile(path).ExpectDialog(kImportDialog).Click(1);
        // Taken before the import, so the names already in the set must survive in their order.
        std::vector<std::string> expected = Names(*c.set);
        expected.push_back("Transports");
        byTitle->Import();
        EXPECT_EQ(Names(*c.set), expected);
    }
}

TEST(CompteDetailSelection, ANewOneNamesNoAccountAndAnOperationAtPositionZero) {
    const QLRCompteDetailSelection selection;
    EXPECT_EQ(selection.compte, nullptr);
    EXPECT_EQ(selection.kind, 1);
    EXPECT_EQ(selection.operationID, 0u);
    EXPECT_EQ(selection.sousOperationID, 0u);
}

}  // namespace
