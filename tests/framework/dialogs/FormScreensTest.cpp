/*
 * Shows a form in a real window and checks the outcome: widget geometry, fitting to items and
 * window, a screenshot and a printed PDF. AddressForm gives every top as a code that depends on
 * what was placed before, so the expected numbers follow from the order of construction. The
 * fixture creates the application, the window and the form in that order, and opens the form after
 * waiting for the window to be exposed. Printing is driven by scripted panels that answer in turn.
 */
#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/views/CPWindow.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/qt/PdfDocumentImpl.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QPdfSelection>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

using testing_forms::FrameOf;
using testing_forms::WidgetFrame;
using testing_forms::WidgetOf;
using testing_pstring::P;

// Labelled rows as the application's forms place them, "OK" under the last field on the right and
// "Annuler" to its left.
class AddressForm : public CPFormView {
public:
    explicit AddressForm(CPWindow* window) : CPFormView(window, nullptr, 1, 0, 0, 500, 160, 0, nullptr) {
        nameLabel = new CPFormViewStaticText(this, this, P("Nom"), 1, -10, -14, -10, -10, 0);
        name = new CPFormViewTextField(this, this, P("Dupont"), 2, 120, -15, 280, -10, 0);
        townLabel = new CPFormViewStaticText(this, this, P("Ville"), 3, -10, -14, -10, -10, 0);
        town = new CPFormViewTextField(this, this, P("Lyon"), 4, 120, -15, -11, -10, 0);
        // The right edge meets the town field's at 485, so left is 485 - 120 = 365, and the top is
        // that field's bottom plus 15, 83 + 15 = 98. The form itself is passed as the command
        // handler.
        ok = new CPFormViewButton(this, this, this, 800, 0, P("OK"), 5, -15, -12, 120, -10, 0);
        // Placed from the OK button, so it must be built after it: left is 365 - 120 - 5 = 240,
        // with the same top.
        cancel = new CPFormViewButton(this, this, this, 801, 0, P("Annuler"), 6, -16, -11, 120, -10, 0);
    }

    CPFormViewStaticText* nameLabel;
    CPFormViewTextField* name;
    CPFormViewStaticText* townLabel;
    CPFormViewTextField* town;
    CPFormViewButton* ok;
    CPFormViewButton* cancel;
};

class FormScreensTest : public ::testing::Test {
protected:
    FormScreensTest() {
        // Qt needs its application object before the first widget, so this precedes the window.
        platform::EnsureApplication();
        const PaneRect rect{100, 100, 280, 600};
        window = std::make_unique<CPWindow>(nullptr, cp_window::kDocument, nullptr, 6, &rect);
        form = new AddressForm(window.get());
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->GetNSWindow()->GetWidget()));
        form->Open();
    }
    ~FormScreensTest() override {
        // The form was built on the window and is held by a bare pointer, so it is deleted while
        // the window still exists.
        delete form;
        window.reset();
    }

    std::unique_ptr<CPWindow> window;
    AddressForm* form;
};

TEST_F(FormScreensTest, TheWidgetsStandWhereTheArrangerPlacedThem) {
    struct Case {
        CPPane* pane;
        WidgetFrame frame;
    } cases[] = {
        {form->nameLabel, {15, 32, 80, 17}}, {form->name, {120, 29, 280, 22}},  {form->townLabel, {15, 64, 80, 17}},
        {form->town, {120, 61, 365, 22}},    {form->ok, {365, 98, 120, 24}},     {form->cancel, {240, 98, 120, 24}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameOf(*c.pane), c.frame);
        // The Qt geometry is held to the same numbers as the pane's frame, so a change that moves
        // just one of the two fails.
        const QRect geometry = WidgetOf(*c.pane)->geometry();
        EXPECT_EQ((WidgetFrame{geometry.x(), geometry.y(), geometry.width(), geometry.height()}), c.frame);
    }
    form->FitToItems(true);
    // The items reach 365 + 120 = 485 to the right and 98 + 24 = 122 down, and the margin of 15
    // gives 500 by 137. FitWindow must come after this, since it takes the form's size.
    EXPECT_EQ(FrameOf(*form), (WidgetFrame{0, 0, 485 + 15, 122 + 15}));
    form->FitWindow(window.get());
    PaneRect content;
    window->GetContentBounds(content);
    EXPECT_EQ(content.right - content.left, 500) << "the window's content is the form's size";
    EXPECT_EQ(content.bottom - content.top, 137);
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "form-address").empty());
}

TEST_F(FormScreensTest, PrintingWritesOnePageHoldingTheForm) {
    testing_files::TempFolder folder;
    const std::string path = folder / "formulaire.pdf";
    testing_print::ScriptedPrintPanels panels;
    // The answers stand in the order the commands use them: 8 takes the page setup, the first 9
    // prints to path, and the second 9 gets nullopt, a cancelled panel.
    panels.ExpectPageSetup(true).ExpectPrint(path).ExpectPrint(std::nullopt);
    EXPECT_TRUE(form->ProcessCommand(8));
    EXPECT_TRUE(form->ProcessCommand(9));
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(path);
    // A fatal check, because the lines below dereference the document.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), 1);
    // The text of the page, without the line breaks the extraction puts between glyphs.
    QString text = document->GetImpl().document.getAllText(0).text();
    text.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(text.contains("Annuler")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dupont")) << text.toStdString();
    // Cancelled: nothing more is written.
    std::filesystem::remove(path);
    // A cancelled print still counts as handled, so the evidence is that the file removed just
    // before does not come back.
    EXPECT_TRUE(form->ProcessCommand(9));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
