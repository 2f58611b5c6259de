// Pictures of the selection editor with sample values, one per editor group, for a person to look
// at; the shown items must lie inside the window.

#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "tests/app/account/editing/EditingTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace item = qlr_selection_dialog;

// Saves pictures of the selection editor and checks that its items fit the window.
// SelectionPicture returns a step to be run while the dialog is open: it lets pending events
// finish, so that positions are final, measures the visible items, then saves the panel under the
// name given. The test fills one mask with sample values and moves from row to row, with a picture
// after each move, because one group of editors is shown at a time. The name is captured by value,
// as the step runs long after the function has returned.
std::function<void(platform::DialogPort&)> SelectionPicture(const std::string& name) {
    return [name](platform::DialogPort& panel) {
        testing_views::ProcessEvents();
        const platform::ViewRect content = panel.DialogPanel()->GetFrame();
        for (int index = 1; index <= item::kReset; ++index) {
            platform::CocoaDialogItem* shown = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
            // Numbers without an item or a view are passed over, and so are hidden items, which
            // belong to the groups of other rows.
            if (shown == nullptr || shown->GetView() == nullptr || shown->GetView()->IsHidden())
                continue;
            const platform::ViewRect frame = shown->GetView()->GetFrame();
            // The right and bottom edges are compared with the panel's size: an item at 300 that
            // is 120 wide needs a panel at least 420 wide.
            EXPECT_LE(frame.x + frame.width, content.width) << name << " item " << index;
            EXPECT_LE(frame.y + frame.height, content.height) << name << " item " << index;
        }
        const std::string path = testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    };
}

// Length byte first, then the characters; the text must fit the field and can't contain a zero,
// where strlen would stop.
void SetSampleText(unsigned char* field, const char* text) {
    field[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

class SelectionPicturesTest : public testing_editing::EditingTest {};

TEST_F(SelectionPicturesTest, PicturesOfTheSelectionEditor) {
    QLRSelectionMask mask;
    SetSampleText(mask.libelle, "loyer\xC2" "edf");
    mask.pieceMode = 4;
    SetSampleText(mask.pieceMin, "F2024-001");
    SetSampleText(mask.pieceMax, "F2024-099");
    mask.montantType = 2;
    mask.montantMode = 4;
    mask.montantMin = -50;
    mask.montantMax = -10;
    mask.mois[1] = mask.mois[6] = 0;
    mask.pointe = 0;
    CPArray_T<std::int16_t> ids(5);
    ids.AddItem(categorie);
    // The list now belongs to the mask, a plain one here, which is why the test ends by disposing
    // of it.
    ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
    // The pictures follow the rows by number: 1 is the piece, 6 the category, 2 the amount, 14 the
    // search and 9 the status. The category row needs its record choices queued before its
    // picture.
    prompts.ExpectDialog(QLRSelectionMaskDialog::kDialogID)
        .Look(SelectionPicture("selection-1001-label"))
        .SelectRow(item::kList, 1)
        .Look(SelectionPicture("selection-1001-limit"))
        .SelectRow(item::kList, 6)
        .ExpectRecordChoices(std::nullopt, std::vector<int>{categorie})
        .Look(SelectionPicture("selection-1001-list"))
        .SelectRow(item::kList, 2)
        .Look(SelectionPicture("selection-1001-amount"))
        .SelectRow(item::kList, 14)
        .Look(SelectionPicture("selection-1001-search"))
        .SelectRow(item::kList, 9)
        .Look(SelectionPicture("selection-1001-states"))
        .Click(item::kCancel);
    Str255 name{};
    // Eight bytes: the length 7 and the seven letters. The literal is cut because "C" is a
    // hexadecimal digit and would join the escape.
    std::memcpy(name, "\x07" "Courses", 8);
    EXPECT_FALSE(EditCompteSelectionMask(*compte, name, mask, 0, true, true, false));
    QLRSelectionMask::Dispose(mask);
}

}  // namespace
