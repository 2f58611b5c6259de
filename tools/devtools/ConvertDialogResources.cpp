/*
 * Turns the classic dialog resources of a file into C++ source text, one switch case per 'DITL'.
 * ConvertDialogResources obtains both files, writes the head once, then hands each item list, with
 * the 'DLOG' of the same number if there is one, to WriteDialogCase. That walks the items and
 * passes them to WriteItem, which works out type and rectangle and asks the ControlLookup for the
 * 'CNTL' of a control item. The written lines are calls of macros that the head defines, so the
 * head and the line formats must change together.
 */
#include "tools/devtools/ConvertDialogResources.h"

#include "framework/dialogs/ClassicItemList.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "platform/system/SystemInfo.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr OSType kDLOGType = FourCC("DLOG");
constexpr OSType kDITLType = FourCC("DITL");
constexpr OSType kCNTLType = FourCC("CNTL");

// The names of the constants the table writes, by dialog item type.
const char* ItemTypeConstant(std::int16_t type) {
    // The numbers are the item types that PlainItemType and ControlItemType return. Any other, 0
    // included, gives an empty string, which leaves the type argument of the written line empty;
    // add_dialog_item turns that into type 0.
    switch (type) {
        case 1: return "kItemTypeDefaultButton";
        case 3: return "kItemTypeButton";
        case 4: return "kItemTypeCheckBox";
        case 5: return "kItemTypeRadioButton";
        case 6: return "kItemTypeStaticText";
        case 7: return "kItemTypeEditText";
        case 8: return "kItemTypePicture";
        case 9: return "kItemTypeIcon";
        case 10: return "kItemTypePopUpItem";
        case 12: return "kItemTypeProgressBar";
        case 13: return "kItemTypeList";
        case 20: return "kItemTypeUserItem";
        default: return "";
    }
}

// A Mac Roman Pascal string as UTF-8, for the traces.
std::string TracedText(ConstStringPtr text) {
    std::string out;
    // text[0] is the length, so the characters run from 1 to text[0]. A character gives up to four
    // bytes, and the first zero byte ends it.
    for (int i = 1; i <= text[0]; ++i) {
        unsigned char bytes[4];
        MacRomanCharToUTF8(text[i], bytes);
        for (unsigned char b : bytes) {
            if (b == 0)
                break;
            out += static_cast<char>(b);
        }
    }
    return out;
}

// A Mac Roman Pascal string as the inside of a UTF-8 source literal: quotes and backslashes
// escaped, control bytes (a resource number taken as text) as octal escapes.
std::string SourceText(ConstStringPtr text) {
    std::string out;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32) {
            // An octal escape takes at most three digits, so writing all three keeps a digit that
            // follows as a character of its own: byte 1 before '2' gives \0012. Five bytes hold
            // the backslash, the digits and the final zero.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        } else {
            unsigned char bytes[4];
            MacRomanCharToUTF8(c, bytes);
            for (unsigned char b : bytes) {
                if (b == 0)
                    break;
                out += static_cast<char>(b);
            }
        }
    }
    return out;
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    // A longer line is cut to 1023 characters and the final zero.
    char line[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    platform::WriteSystemLog(line);
}

void WriteLine(CPStream& out, const std::string& line) {
    const std::string text = line + "\r\n";
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    out.Write(text.data(), length);
}

struct TracedKind {
    int kind;
    const char* name;
};

// Being in this table is what makes a kind known: WriteDialogCase stops at an item whose kind has
// no name here. A kind added here also needs a case in PlainItemType, or it is written with type
// 0.
constexpr TracedKind kTracedKinds[] = {
    {classic_kind::kUserItem, "UserItem"},         {classic_kind::kButton, "Button"},
    {classic_kind::kCheckBox, "Checkbox"},         {classic_kind::kRadioButton, "RadioButton"},
    {classic_kind::kResourceControl, "ResourceControl"}, {classic_kind::kStaticText, "StaticText"},
    {classic_kind::kEditText, "EditText"},         {classic_kind::kIcon, "Icon"},
    {classic_kind::kPicture, "Picture"},
};

const char* TracedKindName(int kind) {
    for (const TracedKind& traced : kTracedKinds) {
        if (traced.kind == kind)
            return traced.name;
    }
    return nullptr;
}

// The item type from the classic kind. A button becomes the default button (1) as the first item
// of the list and a plain one (3) anywhere else. A resource control has no case here, since its
// type depends on its 'CNTL'.
std::int16_t PlainItemType(int kind, bool first) {
    switch (kind) {
        case classic_kind::kUserItem: return 20;
        case classic_kind::kButton: return first ? 1 : 3;
        case classic_kind::kCheckBox: return 4;
        case classic_kind::kRadioButton: return 5;
        case classic_kind::kStaticText: return 6;
        case classic_kind::kEditText: return 7;
        case classic_kind::kIcon: return 9;
        case classic_kind::kPicture: return 8;
        default: return 0;
    }
}

// The item type from the definition number in a 'CNTL': 80 gives 12, which ItemTypeConstant writes
// as kItemTypeProgressBar. Definition 0 follows the same first-item rule as a plain button. An
// unlisted definition gives 0, and the item is still written.
std::int16_t ControlItemType(int definition, bool first) {
    switch (definition) {
        case 0: return first ? 1 : 3;
        case 1: return 4;
        case 2: return 5;
        case 80: return 12;
        case 256: return 13;
        case 1008: return 10;
        default: return 0;
    }
}

// The shift binds tighter than the &, so the control figure is bit 2 of the kind, for example 1
// for kinds 4 to 7. The title must not be null, as TracedText reads its length byte at once.
void TraceUnknown(const ClassicDialogItem& item, ConstStringPtr title) {
    Log("Unknown %d with type %d, item type %d, control %d, disabled %d, title %s -> %d", item.position,
        item.typeByte, item.Kind(), item.Kind() >> 2 & 1, item.Disabled(), TracedText(title).c_str(), 0);
    ShowWarningAlert(CPPString::FromCString("Type de DialogItem inconnu !"));
}

// The item's line: its type and geometry worked out, a control's from its 'CNTL'.
void WriteItem(const ClassicDialogItem& item, const ControlLookup& controls, CPStream& out) {
    const bool first = item.position == 0;
    Rect rect = item.rect;
    std::int16_t type = PlainItemType(item.Kind(), first);
    if (item.Kind() == classic_kind::kResourceControl) {
        type = 0;
        // A negative number is not looked up. The item then keeps type 0 and the rectangle of the
        // item list, as it does when the lookup finds nothing or a record too short to reach the
        // definition at bytes 16 and 17.
        const int number = item.ResourceNumber();
        std::optional<std::vector<std::uint8_t>> control;
        if (number >= 0)
            control = controls(static_cast<std::int16_t>(number));
        // Rectangle (8), value, visible and fill, max, min, definition (at 16), refCon, title (at 22).
        if (control && control->size() >= 18) {
            const std::span<const std::uint8_t> bytes(*control);
            // The control's own rectangle replaces the item's, in the order top, left, bottom,
            // right.
            rect = Rect{ReadClassicBig16(bytes, 0), ReadClassicBig16(bytes, 2), ReadClassicBig16(bytes, 4),
                        ReadClassicBig16(bytes, 6)};
            // This title is for the trace; the written line carries the item's own. The length
            // byte at 22 must exist and the text it counts must fit in the record: a length of 5
            // needs 28 bytes. Otherwise the title stays empty.
            Str255 controlTitle{};
            if (bytes.size() > 22 && 23u + bytes[22] <= bytes.size())
                CPPString::FromPString(bytes.data() + 22).CopyTo(controlTitle);
            Log("Is control with title %s", TracedText(controlTitle).c_str());
            type = ControlItemType(ReadClassicBig16(bytes, 16), first);
        }
    }
    // Tested last, so that it overrides the type found from the kind or the 'CNTL'.
    if (item.IsAllZero())
        type = 0;
    char numbers[96];
    // Left, width, top, height, the parameter order of add_dialog_item: top 10, left 20, bottom
    // 30, right 100 give ", 20, 80, 10, 20)".
    std::snprintf(numbers, sizeof numbers, ", %d, %d, %d, %d)", rect.left, rect.right - rect.left, rect.top,
                  rect.bottom - rect.top);
    // The table counts items from 1, the walk from 0. The comma after the type comes from the
    // numbers, so an empty constant still keeps its place among the arguments.
    WriteLine(out, "\t\t\t\t\t\tadd_dialog_item(" + std::to_string(item.position + 1) + ", \"" +
                       SourceText(item.title) + "\", " + ItemTypeConstant(type) + numbers);
}

}  // namespace

void WriteDialogTableHead(CPStream& out) {
    WriteLine(out, "#include 'QLRCocoaDialogs.h'");
    WriteLine(out, "");
    // begin_dialog opens a lambda that end_dialog closes and calls, so the lines of one case form
    // a single return expression. Its objects are static, so the returned pointer stays valid. The
    // macro takes left, width, top, height but fills the structure as left, top, width, height.
    WriteLine(out,
              "#define begin_dialog(n,c,l,w,t,h) [] { static const DialogDefinition kHead{n, c, l, t, w, h}; "
              "static const DialogItemDefinition kItems[] = {");
    // The added 0 keeps the cast valid when the type is empty: "+ 0" remains, which is 0.
    WriteLine(out, "#define add_dialog_item(i,n,p,l,w,t,h) DialogItemDefinition{i, std::int16_t(p + 0), l, t, w, h, n},");
    // The empty definition at the end keeps the array from having no elements when a dialog has no
    // items. The span leaves it out: one item gives an array of 2 and a span of 1.
    WriteLine(out,
              "#define end_dialog() DialogItemDefinition{} }; static const DialogDefinition kDialog = [] { "
              "DialogDefinition d = kHead; d.items = std::span<const DialogItemDefinition>(kItems, "
              "sizeof kItems / sizeof kItems[0] - 1); return d; }(); return &kDialog; }();");
    WriteLine(out, "");
    WriteLine(out, "");
    WriteLine(out, "\tswitch (theDialogID)");
    WriteLine(out, "\t{");
}

void WriteDialogCase(std::int16_t id, ConstStringPtr name, std::span<const std::uint8_t> ditl,
                     const std::vector<std::uint8_t>* dlog, const ControlLookup& controls, CPStream& out) {
    // Without a window rectangle: the default window.
    Rect window{0, 0, 400, 300};
    // A 'DLOG' begins with its window rectangle, 8 bytes; a shorter record is treated like a
    // missing one. With the order top, left, bottom, right, the default window is 300 wide and 400
    // high.
    if (dlog != nullptr && dlog->size() >= 8) {
        const std::span<const std::uint8_t> bytes(*dlog);
        window = Rect{ReadClassicBig16(bytes, 0), ReadClassicBig16(bytes, 2), ReadClassicBig16(bytes, 4),
                      ReadClassicBig16(bytes, 6)};
    }
    ClassicItemWalk walk(ditl, ClassicItemWalk::Step::kFixedForResourceItems);
    WriteLine(out, "\t\tcase " + std::to_string(id) + " :");
    char numbers[96];
    // The count is the walk's, taken before an item is read; it does not depend on how many lines
    // follow.
    std::snprintf(numbers, sizeof numbers, ", %d, %d, %d, %d, %d)", walk.CountField(), window.left,
                  window.right - window.left, window.top, window.bottom - window.top);
    WriteLine(out, "\t\t\treturn begin_dialog(\"" + SourceText(name) + "\"" + numbers);

    ClassicDialogItem item;
    for (ClassicItemWalk::Result result = walk.Next(item); result != ClassicItemWalk::Result::kEnd;
         result = walk.Next(item)) {
        const char* kindName = TracedKindName(item.Kind());
        // An empty Pascal string, a lone length byte of 0, for an item without a title pointer.
        const unsigned char kNoTitle[1] = {0};
        // Nothing from this item on is written for the dialog. The loop is left rather than the
        // function, so end_dialog() still follows and closes the expression.
        if (result == ClassicItemWalk::Result::kPastTheEnd || kindName == nullptr) {
            TraceUnknown(item, item.title != nullptr ? item.title : kNoTitle);
            break;
        }
        Log("%s %d : %d, disabled %d, title %s", kindName, item.position, item.typeByte, item.Disabled(),
            TracedText(item.title).c_str());
        WriteItem(item, controls, out);
    }
    WriteLine(out, "\t\t\t\t\t\tend_dialog()");
}

namespace {

std::vector<std::uint8_t> ReadRecordBytes(CPResourceSet& set, std::int16_t id) {
    std::vector<std::uint8_t> bytes(set.GetResourceSize(id));
    CPDataEncoding encoding;
    const std::uint32_t read =
        set.ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Keeps just the bytes actually read, so that a short read leaves no zeros at the end to be
    // parsed as data.
    bytes.resize(read);
    return bytes;
}

// The output, created and open while the table is written; closed on every way out.
struct OpenFiles {
    CMacFileStream resources;
    CPFileStream table;
    explicit OpenFiles(const CPFileSpec& file) : resources(file) {}
    // An exception must not leave a destructor, above all while another one is unwinding. Each
    // close has its own try, so a failure on the table still lets the resource file be closed. The
    // table may not have been opened at all, when the second question is cancelled.
    ~OpenFiles() {
        try {
            table.Close();
        } catch (...) {
            // Closing on the way out of a failure: the first failure is the one reported.
        }
        try {
            if (resources.GetResourceRefNum() != CMacFileStream::kNoResourceFile)
                resources.CloseResourceFile();
        } catch (...) {
        }
    }
};

}  // namespace

void ConvertDialogResources() {
    CPFileSpec resourceFile;
    const OSType types[] = {FourCC("rsrc")};
    // \x8E is the Mac Roman e with an acute accent. The escape ends at the 'l', which is no
    // hexadecimal digit, so the E belongs to the code and not to the word.
    if (!ChooseFileToOpen(CPPString::FromCString("S\x8Electionnez un fichier de ressources :"), nullptr, types, 1,
                          resourceFile))
        return;
    // Declared before the text stream, the storage and the sets, so it is destroyed after them and
    // the files stay open as long as they exist.
    OpenFiles files(resourceFile);
    files.resources.OpenResourcePart(CPFileStream::kRead);

    const CPPString extension = CPPString::FromCString(".cpp");
    CPPString proposed = GetFileSpecName(resourceFile, true);
    proposed.Append(extension);
    CPFileSpec tableFile;
    if (!ChooseSaveFile(CPPString::FromCString("Fichier .cpp :"), proposed, nullptr, tableFile))
        return;
    files.table.SetFileSpec(tableFile);
    files.table.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    files.table.Open(CPFileStream::kReadWrite);
    CPTextStream out(files.table);

    MacResourceStorage storage(files.resources.GetResourceRefNum());
    CPResourceSet dialogs(&storage, kDLOGType, CPResourceSet::kVariableSize);
    CPResourceSet itemLists(&storage, kDITLType, CPResourceSet::kVariableSize);
    CPResourceSet controls(&storage, kCNTLType, CPResourceSet::kVariableSize);
    // Holds the set by reference, so the lookup must not outlive this call. An empty result leaves
    // the item untyped in WriteItem.
    const ControlLookup lookup = [&controls](std::int16_t number) -> std::optional<std::vector<std::uint8_t>> {
        if (!controls.Exists(number))
            return std::nullopt;
        return ReadRecordBytes(controls, number);
    };

    WriteDialogTableHead(out);
    // The item lists lead: a 'DLOG' whose number no 'DITL' shares is not converted. The two are
    // paired by equal number alone; the item list number kept inside a 'DLOG' is not read.
    // Positions count from 1.
    const std::int32_t count = itemLists.CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = itemLists.GetIDAt(position, true);
        const std::vector<std::uint8_t> ditl = ReadRecordBytes(itemLists, id);
        // Zeroed, so it is an empty name until a resource supplies one. The item list's own name
        // serves when there is no dialog, and is fetched after the traces, which then show an
        // empty name.
        Str255 dialogName{};
        const bool hasDialog = dialogs.Exists(id);
        if (hasDialog)
            dialogs.GetName(id, dialogName);
        Log("DITL : %s", TracedText(dialogName).c_str());
        if (id == 1001)
            Log("DLOG : %s", TracedText(dialogName).c_str());
        std::vector<std::uint8_t> dlog;
        if (hasDialog)
            dlog = ReadRecordBytes(dialogs, id);
        else
            itemLists.GetName(id, dialogName);
        // A null pointer asks for the default window.
        WriteDialogCase(id, dialogName, ditl, hasDialog ? &dlog : nullptr, lookup, out);
    }
}
