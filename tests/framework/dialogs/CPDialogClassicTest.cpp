// Classic item lists read from resource files, the splash dialog, user items drawn through the
// dialog's environment, and the marks of a dialog list in the scripted panel.

#include "framework/dialogs/CPDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/DialogClientDouble.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include "platform/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr platform::ResType kDITL = 0x4449544C;
constexpr platform::ResType kDLOG = 0x444C4F47;
constexpr platform::ResType kCNTL = 0x434E544C;

// High byte first, as resource data is big-endian whatever the host uses: 287 is 0x011F and goes
// out as 01, 1F. The mask keeps just the low 16 bits of a wider value.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void PutRect(Bytes& out, int top, int left, int bottom, int right) {
    Put16(out, top);
    Put16(out, left);
    Put16(out, bottom);
    Put16(out, right);
}

// One length byte, then the text with no terminator. The text must stay within 255 bytes, since
// the length has a single byte to fit in.
void PutPString(Bytes& out, const std::string& macRoman) {
    out.push_back(static_cast<std::uint8_t>(macRoman.size()));
    out.insert(out.end(), macRoman.begin(), macRoman.end());
}

// One item of a 'DITL': placeholder, rectangle, type byte, data padded to an even length.
void PutItem(Bytes& out, int top, int left, int bottom, int right, std::uint8_t typeByte, const Bytes& data) {
    Put16(out, 0);
    Put16(out, 0);
    PutRect(out, top, left, bottom, right);
    out.push_back(typeByte);
    // The length counts the data without its padding. "Annuler" stores 7 followed by eight bytes,
    // so that the next item starts at an even offset; the whole item takes 4 + 8 + 2 + 8 = 22
    // bytes.
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
}

Bytes Text(const std::string& macRoman) { return Bytes(macRoman.begin(), macRoman.end()); }

// Item data that points to another resource instead of holding text: 300 becomes the two bytes 01,
// 2C.
Bytes ResourceID(int id) {
    Bytes out;
    Put16(out, id);
    return out;
}

// A 'CNTL': rectangle, value, visible, fill, max, min, procID, refCon, title.
Bytes Control(int procID, const std::string& title) {
    Bytes out;
    PutRect(out, 0, 0, 20, 100);
    Put16(out, 0);
    out.push_back(1);
    out.push_back(0);
    // The maximum comes before the minimum in this layout, so the control runs from 0 to 1.
    Put16(out, 1);
    Put16(out, 0);
    Put16(out, procID);
    // The refCon is 32 bits wide, hence two zero words.
    Put16(out, 0);
    Put16(out, 0);
    PutPString(out, title);
    return out;
}

// A 'DLOG': bounds, procID, visible, pad, goAway, pad, refCon, items id, title.
Bytes DialogTemplate(int top, int left, int bottom, int right, const std::string& title) {
    Bytes out;
    PutRect(out, top, left, bottom, right);
    Put16(out, 5);
    out.insert(out.end(), {1, 0, 0, 0});
    Put16(out, 0);
    Put16(out, 0);
    // The items id is fixed at 3000 whatever id the template is stored under. The template test
    // stores both template and list as 3001 and has no list 3000, so the read must take its list
    // from the id it was asked for.
    Put16(out, 3000);
    PutPString(out, title);
    return out;
}

// A resource file of the test's own, current while it lives.
class ClassicResources {
public:
    ClassicResources() {
        const std::string path = mFolder / "dialogs.rsrc";
        platform::CreateResFile(path);
        mRefNum = platform::OpenResFile(path, 3);
    }
    // The destructor body runs before the members are destroyed, so the file is closed while its
    // temporary folder still exists. Copying is deleted because two owners would close the same
    // reference number.
    ~ClassicResources() { platform::CloseResFile(mRefNum); }
    ClassicResources(const ClassicResources&) = delete;
    ClassicResources& operator=(const ClassicResources&) = delete;

    void Add(platform::ResType type, int id, const Bytes& bytes, const char* name = nullptr) {
        std::int16_t error = 0;
        Handle h = platform::NewHandleClear(static_cast<std::uint32_t>(bytes.size()), error);
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty()) std::memcpy(platform::HandleData(h), bytes.data(), bytes.size());
        unsigned char pname[256] = {0};
        if (name != nullptr) {
            // The C name is turned into a length-prefixed one. It must be at most 255 characters
            // long, because the length is cut to one byte.
            pname[0] = static_cast<unsigned char>(std::strlen(name));
            std::memcpy(pname + 1, name, pname[0]);
        }
        platform::AddResource(h, type, static_cast<std::int16_t>(id), name != nullptr ? pname : nullptr);
    }

private:
    testing_files::TempFolder mFolder;
    std::int16_t mRefNum = -1;
};

// Takes its length from the first byte, so the result doesn't depend on a terminator after the
// text.
std::string FromPString(ConstStringPtr text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

struct Read {
    std::int16_t type;
    std::string title;
};

void ExpectRecords(const std::vector<CDDialogItemInfos>& records, const std::vector<Read>& expected) {
    // A failed ASSERT leaves this helper only, not the calling test. It must come first, because
    // the loop indexes both vectors by the same count.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Item numbers start at 1, so records[0] must carry index 1.
        EXPECT_EQ(records[i].index, static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(records[i].type, expected[i].type) << "item " << i + 1;
        EXPECT_EQ(FromPString(records[i].title), expected[i].title) << "item " << i + 1;
        EXPECT_FALSE(records[i].skip);
    }
}

TEST(CPDialogClassic, EveryKindOfAnItemListIsRead) {
    ClassicResources resources;
    Bytes ditl;
    // The count word holds the number of items less one. Change it together with the PutItem calls
    // below, or the reader will stop early or look for an item that isn't there.
    Put16(ditl, 11 - 1);
    // Items 1 and 2 have the same type byte, 4, yet item 1 is expected as the default button and
    // item 2 as an ordinary one.
    PutItem(ditl, 82, 287, 102, 387, 4, Text("OK"));
    PutItem(ditl, 82, 180, 102, 280, 4, Text("Annuler"));
    PutItem(ditl, 10, 10, 26, 200, 5, Text("Garder"));
    // The high bit is a flag on top of the kind: 6 | 0x80 is 0x86 and must still be read as a
    // radio button, with skip left false.
    PutItem(ditl, 30, 10, 46, 200, 6 | 0x80, Text("Tous"));
    PutItem(ditl, 50, 10, 66, 200, 8, Text("Libell\x8E :"));
    PutItem(ditl, 50, 100, 66, 300, 16, Text("abc"));
    PutItem(ditl, 70, 10, 86, 30, 0, {});
    PutItem(ditl, 70, 40, 102, 72, 32, ResourceID(1));
    PutItem(ditl, 0, 0, 0, 0, 64, ResourceID(2));
    // Type 7 doesn't say which control it is. The reader has to follow the id to the 'CNTL', whose
    // procID decides the kind (1008 a pop-up, 80 a progress bar) and whose title becomes the
    // item's.
    PutItem(ditl, 110, 10, 130, 200, 7, ResourceID(300));
    PutItem(ditl, 140, 10, 160, 200, 7, ResourceID(301));
    resources.Add(kDITL, 3000, ditl, "Liste");
    resources.Add(kCNTL, 300, Control(1008, "Mode"));
    resources.Add(kCNTL, 301, Control(80, "Jauge"));

    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    TestDefinition definition({}, false, 1);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);

    // Starts with a text of its own, so that finding "Liste" afterwards proves the title was
    // replaced.
    Str255 title{5, 'a', 'v', 'a', 'n', 't'};
    Rect rect{};
    std::vector<CDDialogItemInfos> records;
    dialog.ReadCarbonDITL(3000, title, rect, records);
    ExpectRecords(records, {{kItemTypeDefaultButton, "OK"},
                            {kItemTypeButton, "Annuler"},
                            {kItemTypeCheckBox, "Garder"},
                            {kItemTypeRadioButton, "Tous"},
                            {kItemTypeStaticText, "Libell\x8E :"},
                            {kItemTypeEditText, "abc"},
                            {kItemTypeUserItem, ""},
                            {kItemTypeIcon, ""},
                            {0, ""},
                            {kItemTypePopUpItem, "Mode"},
                            {kItemTypeProgressBar, "Jauge"}});
    EXPECT_EQ(records[0].rect.top, 82);
    EXPECT_EQ(records[0].rect.left, 287);
    EXPECT_EQ(records[0].rect.bottom, 102);
    EXPECT_EQ(records[0].rect.right, 387);
    // Without a 'DLOG': the list's own name and the default rectangle, scaled.
    EXPECT_EQ(FromPString(title), "Liste");
    // Heights grow by 1.2 and widths by 1.1, which turns the default 400 by 300 into 480 by 330.
    EXPECT_EQ(rect.bottom, static_cast<std::int16_t>(400 * 1.2f));
    EXPECT_EQ(rect.right, static_cast<std::int16_t>(300 * 1.1f));
}

TEST(CPDialogClassic, ADialogTemplateGivesTitleAndScaledBounds) {
    ClassicResources resources;
    Bytes ditl;
    // Zero stands for one item, since the word holds the count less one.
    Put16(ditl, 0);
    PutItem(ditl, 10, 10, 30, 100, 4, Text("OK"));
    resources.Add(kDITL, 3001, ditl, "Liste");
    // The literal is split after \x8F because a hex escape takes in every hex digit that follows,
    // and the "f" would become part of it.
    resources.Add(kDLOG, 3001, DialogTemplate(40, 10, 260, 506, "Pr\x8F" "f\x8Ererences"));

    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    TestDefinition definition({}, false, 1);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);
    Str255 title{};
    Rect rect{};
    std::vector<CDDialogItemInfos> records;
    dialog.ReadCarbonDITL(3001, title, rect, records);
    EXPECT_EQ(FromPString(title), "Pr\x8F" "f\x8Ererences");
    // Vertical edges are multiplied by 1.2 and horizontal ones by 1.1, then truncated: 40 gives
    // 48, 260 gives 312, 10 gives 11, and 506 gives 556.6, stored as 556.
    EXPECT_EQ(rect.top, 48);
    EXPECT_EQ(rect.left, 11);
    EXPECT_EQ(rect.bottom, 312);
    EXPECT_EQ(rect.right, 556);
    ExpectRecords(records, {{kItemTypeDefaultButton, "OK"}});
}

TEST(CPDialogClassic, UnknownKindsWarnAndKeepWhatWasRead) {
    ClassicResources resources;
    Bytes unknownControl;
    Put16(unknownControl, 1);
    PutItem(unknownControl, 10, 10, 30, 100, 7, ResourceID(310));
    // A missing control still yields a record, with type 0 and an empty title, and the script
    // below lists no alert for it. Control 310 exists but has an unknown procID: it keeps its
    // title, gets type 0 and raises the alert.
    PutItem(unknownControl, 40, 10, 60, 100, 7, ResourceID(311));  // no such control
    resources.Add(kDITL, 3002, unknownControl);
    resources.Add(kCNTL, 310, Control(4, "Curseur"));
    Bytes unknownKind;
    Put16(unknownKind, 2);
    PutItem(unknownKind, 10, 10, 30, 100, 8, Text("Texte"));
    PutItem(unknownKind, 40, 10, 60, 100, 3, Text("?"));
    // A perfectly good item placed after the unknown kind. It must not show up in the records, as
    // an unknown kind ends the reading of the list, whereas an unknown control doesn't.
    PutItem(unknownKind, 70, 10, 90, 100, 4, Text("Jamais lu"));
    resources.Add(kDITL, 3003, unknownKind);

    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog)
        .ExpectAlert("Type de Contrôle inconnu !")
        .ExpectAlert("Type de DialogItem inconnu !");
    TestDefinition definition({}, false, 1);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);
    Str255 title{};
    Rect rect{};
    std::vector<CDDialogItemInfos> records;
    dialog.ReadCarbonDITL(3002, title, rect, records);
    ExpectRecords(records, {{0, "Curseur"}, {0, ""}});
    // Emptied so that the second check counts the items of the second list alone.
    records.clear();
    dialog.ReadCarbonDITL(3003, title, rect, records);
    ExpectRecords(records, {{kItemTypeStaticText, "Texte"}});
}

TEST(CPDialogClassic, MissingOrDamagedListsNeverReadPastTheirBytes) {
    ClassicResources resources;
    Bytes full;
    Put16(full, 1);
    PutItem(full, 10, 10, 30, 100, 8, Text("Premier"));
    PutItem(full, 40, 10, 60, 100, 8, Text("Second"));
    // Every cut of the list: what ends inside the bytes is read, the rest is not.
    std::set<std::size_t> counts;
    // The full list is 2 + 22 + 20 = 44 bytes long, so the cuts run from 1 to 43 bytes under ids
    // 4001 to 4043. The complete list is left out because it would give two records.
    for (std::size_t size = 1; size < full.size(); ++size) {
        resources.Add(kDITL, static_cast<int>(4000 + size), Bytes(full.begin(), full.begin() + size));
    }
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    TestDefinition definition({}, false, 1);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);
    for (std::size_t size = 1; size < full.size(); ++size) {
        Str255 title{};
        Rect rect{};
        std::vector<CDDialogItemInfos> records;
        dialog.ReadCarbonDITL(static_cast<std::int32_t>(4000 + size), title, rect, records);
        EXPECT_LE(records.size(), 1u) << size;
        counts.insert(records.size());
    }
    // Both results must occur. Without this check a reader that returned nothing for every cut
    // would pass the limit above.
    EXPECT_EQ(counts, (std::set<std::size_t>{0, 1}));

    Str255 title{3, 'a', 'b', 'c'};
    Rect rect{1, 2, 3, 4};
    std::vector<CDDialogItemInfos> records;
    // No list has this id. The title keeps the caller's text, while the rectangle is overwritten
    // with the default 400 by 300, this time without the scaling applied when a list is found.
    dialog.ReadCarbonDITL(4999, title, rect, records);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(FromPString(title), "abc");
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 400);
    EXPECT_EQ(rect.right, 300);
}

TEST(CPSplashDialog, WithoutADisplayTimeItWaitsForAHitWithItsFirstItemHidden) {
    ScriptedPrompts prompts;
    // The display time is 0, so the scripted click on item 3 is what lets Run return.
    prompts.ExpectDialog(901).Click(3);
    CPSplashDialog splash(901, 0);
    std::int16_t width;
    std::int16_t height;
    // Measured before Run, because the dialog is expected to be one point narrower afterwards.
    splash.GetSize(width, height);
    splash.Run();
    EXPECT_TRUE(splash.GetItemView(1)->IsHidden());
    EXPECT_EQ(splash.GetDefaultItem(), 1);
    EXPECT_FALSE(splash.HasCancelItem());
    std::int16_t newWidth;
    std::int16_t newHeight;
    splash.GetSize(newWidth, newHeight);
    EXPECT_EQ(newWidth, width - 1);
    EXPECT_EQ(newHeight, height);
}

// A user item that records how it was drawn.
class DrawnItem : public CPDialogCustomItem {
public:
    DrawnItem(CPDialog* dialog, std::int16_t index) : CPDialogCustomItem(dialog, index) {}
    void Draw(CPGraphicEnv* env, const Rect& rect) override {
        drawnIn = env;
        // Taken during the drawing, since the dialog has an environment only for that time; the
        // test finds it null again afterwards. Both pointers are kept for comparison and must not
        // be used once Draw has returned.
        dialogEnv = GetDialog()->GetGraphicEnv();
        drawnRect = rect;
    }
    CPGraphicEnv* drawnIn = nullptr;
    CPGraphicEnv* dialogEnv = nullptr;
    Rect drawnRect{};
};

TEST(CPDialogUserItem, IsDrawnInTheDialogsEnvironmentOverItsOwnArea) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(908);
    CPDialog dialog(908, nullptr, 1, 2);
    DrawnItem separator(&dialog, 8);
    testing_views::RecordingContext context;
    platform::DialogClient* client = dialog.GetController()->GetCPDialog();
    // The rectangle is given as top, left, bottom, right: an area 1 high and 92 wide, the size of
    // a thin separator.
    client->DrawUserItem(8, context, platform::EnvironmentFrame{0, 0, 1, 92, true}, platform::ShortRect{0, 0, 1, 92});
    // Checked first, because two null pointers would also pass the equality check below if Draw
    // had never run.
    ASSERT_NE(separator.drawnIn, nullptr);
    EXPECT_EQ(separator.dialogEnv, separator.drawnIn);
    EXPECT_EQ(separator.drawnRect.bottom, 1);
    EXPECT_EQ(separator.drawnRect.right, 92);
    EXPECT_EQ(dialog.GetGraphicEnv(), nullptr);
}

TEST(CPDialogScript, AMarkClickTogglesTheRowsMarkAndSelectsIt) {
    ScriptedPrompts prompts;
    // Each scripted toggle is used up by one RunModalSession below. The arguments are the list's
    // item and a row counted from 0.
    prompts.ExpectDialog(kTestDialog).ToggleMark(3, 1).ToggleMark(3, 1).ToggleMark(3, 0);
    testing_dialogs::DialogDouble lists;
    lists.dialogID = kTestDialog;
    lists.objects = {3};
    // No CPDialog takes part here: the port is run directly and the double holds the marks it
    // changes.
    std::unique_ptr<platform::DialogPort> port = prompts.MakeDialogPort(&lists);
    platform::CocoaDialogItem* list = port->LoadListWithIndex(
        3, kItemTypeList, port->DialogView(), platform::PackClassicRect({10, 10, 110, 200}), true);
    for (const char* row : {"\x04" "Loyer", "\x05" "Achat"}) list->AddRow(reinterpret_cast<const unsigned char*>(row));
    EXPECT_EQ(port->RunModalSession(), 3);
    EXPECT_EQ(lists.marks, (std::set<std::int32_t>{1}));
    EXPECT_EQ(list->GetValue(), 1);
    EXPECT_EQ(port->RunModalSession(), 3);
    // A second click on the same row takes its mark away again.
    EXPECT_TRUE(lists.marks.empty());
    EXPECT_EQ(port->RunModalSession(), 3);
    // The mark and the selection both follow the click to row 0; the earlier mark on row 1 was
    // already cleared by the second toggle.
    EXPECT_EQ(lists.marks, (std::set<std::int32_t>{0}));
    EXPECT_EQ(list->GetValue(), 0);
}

}  // namespace
