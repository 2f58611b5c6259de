// The dialog table written from a resource file built byte by byte: geometry, item types,
// controls, escapes, the traces and the alert of an unknown kind, and the cancelled panels.

#include "tools/devtools/ConvertDialogResources.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/resources/ResourceManager.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/SystemLogCapture.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_prompts::ScriptedPrompts;

// High byte first, as resource data is stored: 300 gives 01 2C, and -1 gives FF FF.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void PutRect(Bytes& out, int top, int left, int bottom, int right) {
    for (int value : {top, left, bottom, right})
        Put16(out, value);
}

// One 'DITL' item: placeholder, rectangle, type byte, length, data and its filler.
void PutItem(Bytes& out, int top, int left, int bottom, int right, std::uint8_t typeByte, const Bytes& data) {
    // The head before the data takes 14 bytes: 4 of placeholder, 8 of rectangle, the type and the
    // length.
    Put16(out, 0);
    Put16(out, 0);
    PutRect(out, top, left, bottom, right);
    out.push_back(typeByte);
    // One byte holds the length, so the data may have at most 255 bytes. The filler is not counted
    // in it.
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Items start at even offsets: "Premier" takes 14 + 7 + 1 = 22 bytes, "OK" takes 16 without
    // filler.
    if (data.size() % 2 != 0)
        out.push_back(0);
}

Bytes Text(const std::string& macRoman) {
    return Bytes(macRoman.begin(), macRoman.end());
}

Bytes Number(int id) {
    Bytes out;
    Put16(out, id);
    return out;
}

// A 'CNTL': rectangle, value, visible and fill, max, min, definition, refCon, title.
Bytes Control(int top, int left, int bottom, int right, int definition, const std::string& title) {
    Bytes out;
    PutRect(out, top, left, bottom, right);
    Put16(out, 0);
    out.insert(out.end(), {1, 0});
    Put16(out, 1);
    Put16(out, 0);
    Put16(out, definition);
    Put16(out, 0);
    Put16(out, 0);
    // The title is a Pascal string: a length byte, then the characters with no terminator.
    out.push_back(static_cast<std::uint8_t>(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    return out;
}

// A 'DLOG': bounds, definition, visible, pad, close box, pad, refCon, items, title.
Bytes Window(int top, int left, int bottom, int right) {
    Bytes out;
    PutRect(out, top, left, bottom, right);
    Put16(out, 1);
    out.insert(out.end(), {1, 0, 0, 0});
    Put16(out, 0);
    Put16(out, 0);
    // The item list's id is fixed, so this window belongs to list 900 only.
    Put16(out, 900);
    out.push_back(0);
    return out;
}

void AddResource(const char* type, int id, const Bytes& bytes, const std::string& name) {
    std::int16_t error = 0;
    Handle h = platform::NewHandleClear(static_cast<std::uint32_t>(bytes.size()), error);
    // An empty resource has nothing to copy, and data() of an empty vector may be null.
    if (!bytes.empty())
        std::memcpy(platform::HandleData(h), bytes.data(), bytes.size());
    // A Pascal string again: the length goes in byte 0, so a name longer than 255 bytes would not
    // fit.
    unsigned char pname[256] = {static_cast<unsigned char>(name.size())};
    std::memcpy(pname + 1, name.data(), name.size());
    // The cast views the text as an array of five characters, so `type` must be a literal of
    // exactly four characters and its terminator.
    platform::AddResource(h, FourCC(reinterpret_cast<const char(&)[5]>(*type)), static_cast<std::int16_t>(id),
                          pname);
}

// The fixture: an alert with a default button, a pop-up control and a disabled check box; an
// empty list without a window; a list of odd titles ending on an unknown kind; a cut list.
void WriteFixture(const std::string& path) {
    platform::CreateResFile(path);
    const std::int16_t file = platform::OpenResFile(path, 3);
    ASSERT_GE(file, 0);

    Bytes alert;
    // The list stores its last index, not its count: 2 stands for three items, and the -1 below
    // for none.
    Put16(alert, 2);
    PutItem(alert, 82, 287, 102, 387, 4, Text("OK"));
    // The data is the control's id, 300, whose bytes 01 2C show up in the table as the text
    // "\001,".
    PutItem(alert, 10, 20, 30, 220, 7, Number(300));
    // The high bit marks the item disabled: 5 | 0x80 is the 133 of the expected trace, while the
    // table still says check box.
    PutItem(alert, 40, 20, 56, 120, 5 | 0x80, Text("Actif"));
    AddResource("DITL", 900, alert, "Liste alerte");
    // The table takes the window's name, "Alerte", over the list's own, and its bounds as left 41,
    // width 400, top 45, height 113.
    AddResource("DLOG", 900, Window(45, 41, 158, 441), "Alerte");
    // This rectangle differs from the item's on purpose of the check: the table must show the
    // control's 22, 160, 12, 20.
    AddResource("CNTL", 300, Control(12, 22, 32, 182, 1008, "Mode"), "");

    Bytes empty;
    Put16(empty, -1);
    // With no window of this id, the table falls back on the list's name and on fixed bounds.
    AddResource("DITL", 901, empty, "Vide");

    Bytes odd;
    Put16(odd, 5);
    // Covers the escapes of quote and backslash, and Mac Roman text: 8E is é, written to the table
    // as UTF-8 C3 A9.
    PutItem(odd, 10, 10, 26, 200, 8, Text("Dit \"oui\" \\ \x8E"));
    // The id 128 is the bytes 00 80. The first becomes the octal escape \000, the second reads as
    // the Mac Roman letter Ä.
    PutItem(odd, 60, 10, 92, 42, 32, Number(128));
    PutItem(odd, 100, 10, 120, 110, 7, Number(999));  // no such control
    PutItem(odd, 0, 0, 0, 0, 0, {});
    // PutItem wrote 14 bytes. A reader that did not skip these two would take them for the start
    // of the next item and shift its fields.
    odd.insert(odd.end(), {0xEE, 0xEE});  // an all-zero item takes 16 bytes
    PutItem(odd, 130, 10, 146, 110, 3, Text("?"));
    // Must not appear in the table: the unknown type 3 before it ends the list, though the header
    // still says 5.
    PutItem(odd, 150, 10, 170, 110, 4, Text("Jamais"));
    AddResource("DITL", 902, odd, "Divers");

    Bytes cut;
    Put16(cut, 0);
    PutItem(cut, 10, 10, 26, 200, 8, Text("Tronqu\x8E"));
    // Leaves 20 of 24 bytes. The text starts at 16 and claims 7 bytes but has 4, so the item is
    // refused whole.
    cut.resize(cut.size() - 4);
    AddResource("DITL", 903, cut, "Coup\x8E");
    platform::CloseResFile(file);
}

// The macros let odd rows compile: an item without a type leaves `p` blank and `p + 0` becomes +0,
// and the extra empty item keeps the array of an empty list from having no elements, hence the - 1
// in its count.
const char kTableHead[] =
    "#include 'QLRCocoaDialogs.h'\r\n"
    "\r\n"
    "#define begin_dialog(n,c,l,w,t,h) [] { static const DialogDefinition kHead{n, c, l, t, w, h}; "
    "static const DialogItemDefinition kItems[] = {\r\n"
    "#define add_dialog_item(i,n,p,l,w,t,h) DialogItemDefinition{i, std::int16_t(p + 0), l, t, w, h, n},\r\n"
    "#define end_dialog() DialogItemDefinition{} }; static const DialogDefinition kDialog = [] { "
    "DialogDefinition d = kHead; d.items = std::span<const DialogItemDefinition>(kItems, "
    "sizeof kItems / sizeof kItems[0] - 1); return d; }(); return &kDialog; }();\r\n"
    "\r\n"
    "\r\n"
    "\tswitch (theDialogID)\r\n"
    "\t{\r\n";

const char kTableCases[] =
    "\t\tcase 900 :\r\n"
    "\t\t\treturn begin_dialog(\"Alerte\", 2, 41, 400, 45, 113)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(1, \"OK\", kItemTypeDefaultButton, 287, 100, 82, 20)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(2, \"\\001,\", kItemTypePopUpItem, 22, 160, 12, 20)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(3, \"Actif\", kItemTypeCheckBox, 20, 100, 40, 16)\r\n"
    "\t\t\t\t\t\tend_dialog()\r\n"
    "\t\tcase 901 :\r\n"
    "\t\t\treturn begin_dialog(\"Vide\", -1, 0, 300, 0, 400)\r\n"
    "\t\t\t\t\t\tend_dialog()\r\n"
    "\t\tcase 902 :\r\n"
    "\t\t\treturn begin_dialog(\"Divers\", 5, 0, 300, 0, 400)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(1, \"Dit \\\"oui\\\" \\\\ \xC3\xA9\", kItemTypeStaticText, 10, 190, 10, 16)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(2, \"\\000\xC3\x84\", kItemTypeIcon, 10, 32, 60, 32)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(3, \"\\003\xC3\x81\", , 10, 100, 100, 20)\r\n"
    "\t\t\t\t\t\tadd_dialog_item(4, \"\", , 0, 0, 0, 0)\r\n"
    "\t\t\t\t\t\tend_dialog()\r\n"
    "\t\tcase 903 :\r\n"
    "\t\t\treturn begin_dialog(\"Coup\xC3\xA9\", 0, 0, 300, 0, 400)\r\n"
    "\t\t\t\t\t\tend_dialog()\r\n";

class ConvertDialogResourcesTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object, so it starts with a new folder and a newly written
    // resource file.
    void SetUp() override { WriteFixture(mResources); }

    // Declared first because the two paths below are built from it.
    testing_files::TempFolder mFolder;
    std::string mResources = mFolder / "dialogs.rsrc";
    std::string mTable = mFolder / "dialogs.rsrc.cpp";
};

TEST_F(ConvertDialogResourcesTest, WritesTheTableByteForByte) {
    testing_log::SystemLogCapture log;
    ScriptedPrompts prompts;
    // One alert is for the unknown type in list 902, the other for the cut item of list 903.
    prompts.ExpectOpenFile(mResources)
        .ExpectSaveFile(mTable)
        .ExpectAlert("Type de DialogItem inconnu !")
        .ExpectAlert("Type de DialogItem inconnu !");
    ConvertDialogResources();
    EXPECT_EQ(testing_files::ReadFileText(mTable), std::string(kTableHead) + kTableCases);

    // Traces count items from 0 where the table counts from 1. A window's name follows "DITL : ",
    // so lists without one leave it blank, and the missing control 999 gets no "Is control" line.
    const std::vector<std::string> expected = {
        "DITL : Alerte",
        "Button 0 : 4, disabled 0, title OK",
        "ResourceControl 1 : 7, disabled 0, title \x01,",
        "Is control with title Mode",
        "Checkbox 2 : 133, disabled 1, title Actif",
        "DITL : ",
        "DITL : ",
        "StaticText 0 : 8, disabled 0, title Dit \"oui\" \\ \xC3\xA9",
        "Icon 1 : 32, disabled 0, title \xC3\x84",
        "ResourceControl 2 : 7, disabled 0, title \x03\xC3\x81",
        "UserItem 3 : 0, disabled 0, title ",
        "Unknown 4 with type 3, item type 3, control 0, disabled 0, title ? -> 0",
        "DITL : ",
        "Unknown 0 with type 8, item type 8, control 0, disabled 0, title  -> 0",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(ConvertDialogResourcesTest, ACancelledPanelWritesNothing) {
    {
        ScriptedPrompts prompts;
        // No save panel is scripted: cancelling the first panel must end the command before it
        // asks for an output.
        prompts.ExpectOpenFile(std::nullopt);
        ConvertDialogResources();
    }
    {
        ScriptedPrompts prompts;
        prompts.ExpectOpenFile(mResources).ExpectSaveFile(std::nullopt);
        ConvertDialogResources();
    }
    EXPECT_FALSE(std::filesystem::exists(mTable));
    // The resource file was closed: it opens again for writing.
    const std::int16_t file = platform::OpenResFile(mResources, 3);
    EXPECT_GE(file, 0);
    platform::CloseResFile(file);
}

TEST_F(ConvertDialogResourcesTest, AnOutputThatCannotBeCreatedThrows) {
    ScriptedPrompts prompts;
    // The folder "absent" does not exist, so the panel's answer is a path where no file can be
    // created.
    prompts.ExpectOpenFile(mResources).ExpectSaveFile(mFolder / "absent/dialogs.cpp");
    EXPECT_THROW(ConvertDialogResources(), CPException);
    // Opening the file again checks that the exception did not leave it open.
    const std::int16_t file = platform::OpenResFile(mResources, 3);
    EXPECT_GE(file, 0);
    platform::CloseResFile(file);
}

// Every cut of an item list stays inside its bytes and ends with the end line.
TEST(DialogCase, EveryCutOfAListEndsItsCase) {
    Bytes full;
    Put16(full, 2);
    PutItem(full, 10, 10, 30, 100, 8, Text("Premier"));
    PutItem(full, 40, 10, 72, 42, 64, Number(5));
    PutItem(full, 80, 10, 100, 100, 7, Number(301));
    const Bytes control = Control(1, 2, 3, 4, 0, "Bouton");
    // Answers any id with the same control, so only the cut decides how many items are written.
    const ControlLookup controls = [&](std::int16_t) { return std::optional<Bytes>(control); };
    testing_log::SystemLogCapture log;
    for (std::size_t size = 0; size <= full.size(); ++size) {
        ScriptedPrompts prompts;
        // The offsets used below rest on this layout: 2 for the count, then items of 22, 16 and 16
        // bytes.
        ASSERT_EQ(full.size(), 56u);
        // Under 2 bytes there is no count, so no item is tried. From 2 to 55 the count promises
        // three items and one is incomplete: at 30 the text is written, then the picture raises
        // the alert.
        if (size < full.size() && size >= 2)
            prompts.ExpectAlert("Type de DialogItem inconnu !");
        // A copy of exactly the cut's size, so the bytes after the cut are not in the list given.
        const Bytes ditl(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        CPHandleStream out(true, true);
        const unsigned char name[] = {3, 'C', 'u', 't'};
        WriteDialogCase(1, name, ditl, nullptr, controls, out);
        std::string text(out.GetSize(), '\0');
        // Writing left the position at the end of the stream; reading has to begin at the start.
        out.SetPosition(0, 1);
        std::uint32_t length = out.GetSize();
        out.Read(text.data(), length);
        EXPECT_TRUE(text.ends_with("\t\t\t\t\t\tend_dialog()\r\n")) << size;
        // The text ends at 23 (its filler may be cut), the picture at 40, the control at 56.
        const std::size_t items = size < 23 ? 0 : size < 40 ? 1 : size < 56 ? 2 : 3;
        std::size_t written = 0;
        for (std::size_t at = text.find("add_dialog_item"); at != std::string::npos;
             at = text.find("add_dialog_item", at + 1))
            ++written;
        EXPECT_EQ(written, items) << size << "\n" << text;
    }
}

}  // namespace
