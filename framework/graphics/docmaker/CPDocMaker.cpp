/*
 * Runs a template script and turns its commands into drawing on mEnv, the environment of the
 * current page. WritePdf and DrawPage are the two ways in: each sets the environment, page
 * rectangle and page number, runs the source, and clears mEnv afterwards even if the script
 * throws. Meanwhile HandleCommand builds and draws an item per drawing command, while styles and
 * columns are kept by name for lookup. mPdf tells the two modes apart: it is set only inside
 * WritePdf, where mEnv is owned and replaced at each new page, whereas DrawPage only borrows its
 * environment.
 */
#include "framework/graphics/docmaker/CPDocMaker.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/graphics/docmaker/CPDocMakerItems.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"

#include <cstring>
#include <memory>

namespace {

// Lives outside the class, so the value survives one CPDocMaker and is seen by the next. It starts
// at the first row.
std::int64_t gContinueLine = 1;

struct NamedColor {
    const char* name;
    RGBColor color;
};

// These are full 16-bit components, unlike the 0-255 numbers a template writes out.
constexpr NamedColor kColors[] = {
    {"BLACK", {0, 0, 0}},
    {"GRAY", {34952, 34952, 34952}},
    {"LIGHTGRAY", {52428, 52428, 52428}},
    {"DARKGRAY", {17476, 17476, 17476}},
    {"WHITE", {65535, 65535, 65535}},
    {"YELLOW", {64512, 62333, 1327}},
    {"MAGENTA", {62167, 2134, 34028}},
    {"RED", {56683, 2242, 1698}},
    {"CYAN", {577, 43860, 60159}},
    {"GREEN", {0, 32768, 4528}},
    {"BLUE", {0, 0, 54272}},
};

// Reads the characters from start up to, but not including, end. Clamping comes before the
// multiplication, so "300" counts as 255, "-5" as 0, and the product always fits in 16 bits.
std::uint16_t ColorComponent(ConstStringPtr text, int start, int end) {
    const CPPString part = CPPString::FromSubstring(text, start, end - start);
    std::int32_t value = PStringToNum(part);
    if (value < 0)
        value = 0;
    if (value > 255)
        value = 255;
    return static_cast<std::uint16_t>(value * 255);
}

// The maximum counts characters without the length byte, so the destination needs one byte more:
// 32 for a name of 33 bytes, 255 for a text of 256.
void CutTo(StringPtr destination, ConstStringPtr source, int maximum) {
    CopyPString(destination, source, maximum);
}

}  // namespace

// Bits are only added, never cleared, so the caller must start from the face it wants. "BU" on 0
// gives 5; lower-case and other letters are ignored.
void AddDocFaceLetters(ConstStringPtr text, std::int16_t& face) {
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == 'B')
            face |= 1;
        else if (text[i] == 'I')
            face |= 2;
        else if (text[i] == 'U')
            face |= 4;
    }
}

bool ParseDocColor(ConstStringPtr text, RGBColor& color) {
    // Black is set before anything is recognised, so a caller that ignores a false result still
    // has a defined colour, but loses the one it had.
    color = RGBColor{};
    for (const NamedColor& named : kColors) {
        if (EqualPStringsWithOptions(text, CPPString::FromCString(named.name), false, true)) {
            color = named.color;
            return true;
        }
    }
    // Positions in a Pascal string start at 1, so 0 can mean "comma not found". In "10,20,30" the
    // commas are at 3 and 6, which gives the ranges 1-3, 4-6 and 7-9, each end excluded.
    int first = 0, second = 0;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] != ',')
            continue;
        if (first == 0) {
            first = i;
        } else {
            second = i;
            break;
        }
    }
    if (second == 0)
        return false;
    color.red = ColorComponent(text, 1, first);
    color.green = ColorComponent(text, first + 1, second);
    color.blue = ColorComponent(text, second + 1, text[0] + 1);
    return true;
}

std::int64_t CPDocMaker::GetContinueLine() { return gContinueLine; }
void CPDocMaker::SetContinueLine(std::int64_t line) { gContinueLine = line; }

// The print handler gets the address of mFormat, the maker's own copy, so the caller's format need
// not outlive this object. Base classes are constructed before members, so at that moment only the
// address may be used, not the contents.
CPDocMaker::CPDocMaker(void* owner, const CPFolderRef& basePlace, CPFolderRefReader* source, const CPPrintFormat& format,
                       CPDocVariablesProvider* provider)
    : CPSimpleScriptRunner(owner, basePlace),
      CPPrintHandler(this, &mFormat),
      mSource(source),
      mFormat(format),
      mProvider(provider) {
    mStyles.reserve(5);
    mColumns.reserve(5);
}

CPDocMaker::~CPDocMaker() = default;

// The provider is asked before the script's own variables and so can override them. During a row
// expansion the row number is appended to the name: PRICE in row 3 is asked for as PRICE3. The
// fallback uses the plain name, without the number.
bool CPDocMaker::GetVariable(ConstStringPtr name, std::uint64_t& scriptId, StringPtr value, std::int64_t index) {
    if (mProvider != nullptr) {
        CPPString asked = CPPString::FromPString(name);
        if (mRow >= 1) {
            Str255 number;
            NumToPString(mRow, number);
            asked.Append(number);
        }
        if (mProvider->GetVariable(asked, value, 1))
            return true;
    }
    return CPSimpleScriptRunner::GetVariable(name, scriptId, value, index);
}

// Clears the row on both sides, so a nested call during a row expansion also leaves the rest of
// that expansion without its row.
void CPDocMaker::ExpandText(ConstStringPtr text, StringPtr result) {
    mRow = 0;
    CPSimpleScriptRunner::ExpandText(text, result);
    mRow = 0;
}

// Sets the row that GetVariable appends while this text is expanded. Rows count from 1; 0 or less
// behaves like a plain expansion.
void CPDocMaker::ExpandTextForRow(ConstStringPtr text, StringPtr result, std::int16_t row) {
    mRow = row;
    try {
        CPSimpleScriptRunner::ExpandText(text, result);
    } catch (...) {
        // Without this reset, a failed expansion would leave its row number attached to later
        // variable lookups.
        mRow = 0;
        throw;
    }
    mRow = 0;
}

// Has to be called after every change of mPageNumber that the script should see, as NOPAGE holds a
// copy in text form.
void CPDocMaker::SetPageVariable() {
    Str255 number;
    NumToPString(mPageNumber, number);
    SetVariable(0, CPPString::FromCString("NOPAGE"), number, 0);
}

bool CPDocMaker::Run(CPStream* stream, std::uint64_t scriptId) {
    // Set before the first command runs, so that text on the first page can already use NOPAGE.
    SetPageVariable();
    return CPSimpleScriptRunner::Run(stream, scriptId);
}

namespace {

// Shared by the commands that draw: the item collects its parameters, then draws itself once. The
// result says whether the reader reported the end, and HandleCommand passes it on as its stop
// flag.
template <typename Item>
bool DrawItem(CPDocMaker* maker, CPSimpleScriptReader& reader, bool hasParameters) {
    Item item(maker, &reader, maker->GetPageRectangle());
    bool ended = false;
    bool more = hasParameters;
    while (more && !ended) {
        Str255 name, raw, expanded;
        ended = reader.ReadParameter(name, raw, expanded, more);
        // The parameter is handed over even when the same read reported the end, so the last one
        // is not lost. Both forms go along, leaving the item to choose between raw and expanded
        // text.
        item.SetParameter(name, raw, expanded);
    }
    item.Draw(maker->GetEnv(), maker->GetPageRectangle());
    return ended;
}

bool IsCommand(ConstStringPtr command, const char* word) {
    return EqualPStringsWithOptions(command, CPPString::FromCString(word), true, true);
}

}  // namespace

// Returns false for an unknown command and leaves stop untouched, so the caller can tell "not
// mine" from "handled, go on".
bool CPDocMaker::HandleCommand(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr command,
                               bool hasParameters, bool& stop) {
    if (IsCommand(command, "PICT"))
        stop = DrawItem<CPDocMakerPictureItem>(this, reader, hasParameters);
    else if (IsCommand(command, "DOC"))
        stop = DrawItem<CPDocMakerDocItem>(this, reader, hasParameters);
    else if (IsCommand(command, "NEWPAGE"))
        stop = NewPage();
    else if (IsCommand(command, "TEXT"))
        stop = DrawItem<CPDocMakerTextItem>(this, reader, hasParameters);
    else if (IsCommand(command, "STYLE"))
        stop = DefineDocStyle(this, scriptId, reader, hasParameters);
    else if (IsCommand(command, "COLUMN"))
        stop = DefineDocColumn(this, scriptId, reader, hasParameters);
    else if (IsCommand(command, "TABLE"))
        stop = DrawItem<CPDocMakerTableItem>(this, reader, hasParameters);
    else
        return false;
    return true;
}

bool CPDocMaker::NewPage() {
    // Only a PDF gets a new page here. In a printed page mPdf is null, so NEWPAGE just raises the
    // page number and drawing goes on in the same environment.
    if (mPdf != nullptr) {
        mPdf->EndPage();
        platform::GraphicsContext* context = mPdf->BeginPage();
        // The old environment was built on the finished page's context, so it is replaced along
        // with it. Deleting is right only in PDF mode, where NewPdfEnv made it.
        delete mEnv;
        mEnv = nullptr;
        if (context != nullptr)
            mEnv = NewPdfEnv(context);
    }
    ++mPageNumber;
    SetPageVariable();
    // The result becomes the stop flag, so a page break never ends the script.
    return false;
}

// The caller owns the result. The origin is moved for each new page context, and mPageRect must
// already start at 0,0 by then.
CPGraphicEnv* CPDocMaker::NewPdfEnv(platform::GraphicsContext* context) {
    // The page runs bottom-up: the printable area stands above the bottom margin.
    context->TranslateCTM(mMarginLeft, mMarginBottom);
    return new CPQuartzPDFGraphicEnv(context, mPageRect);
}

bool CPDocMaker::WritePdf(CPFileSpec& file) {
    CPPrintSession session(this, &mFormat, true);
    CPPrintDoc document(&session, &mFormat, 1, 1, 1, 1);
    // The PDF page is the whole paper; the template is laid out on its printable area, within
    // the margins.
    const Rect paper = mFormat.GetPaperRect();
    mPageRect = mFormat.GetPageRect();
    mMediaWidth = paper.right - paper.left;
    mMediaHeight = paper.bottom - paper.top;
    platform::PageBox paperBox;
    platform::PageBox pageBox;
    // These rectangles run top-down, so the bottom margin is the paper's bottom minus the page's:
    // 842 and 806 give 36. If they are not available, the margins are derived from the rectangles
    // read above.
    if (mFormat.GetAdjustedRects(paperBox, pageBox)) {
        mMarginLeft = pageBox.left - paperBox.left;
        mMarginBottom = paperBox.bottom - pageBox.bottom;
    } else {
        mMarginLeft = mPageRect.left;
        mMarginBottom = mMediaHeight - mPageRect.bottom;
    }

    // Changes the caller's file specification, which afterwards names the PDF.
    AppendToFileSpecPath(file, CPPString::FromCString(".pdf"));
    const std::string path = FileSpecToPath(file);
    if (path.empty())
        return false;

    platform::PdfFileWriter writer(path, mMediaWidth, mMediaHeight);
    platform::GraphicsContext* context = writer.BeginPage();
    if (context == nullptr)
        return false;
    // The context's origin is shifted by the margins, so keeping the offset here would count them
    // twice. A page rectangle of top 18, left 18, bottom 806, right 577 becomes 0, 0, 788, 559.
    mPageRect = Rect{0, 0, static_cast<std::int16_t>(mPageRect.bottom - mPageRect.top),
                     static_cast<std::int16_t>(mPageRect.right - mPageRect.left)};
    mEnv = NewPdfEnv(context);
    // Points to a local object, so it must be cleared before this method is left, normally or by
    // an exception; release does that.
    mPdf = &writer;
    mPageNumber = 1;
    auto release = [this] {
        delete mEnv;
        mEnv = nullptr;
        mPdf = nullptr;
    };
    try {
        // Without a source the script is skipped and the result is a PDF with one empty page.
        if (mSource != nullptr)
            RunSource(*mSource);
    } catch (...) {
        // The environment goes before its page is ended, as it draws on that page's context. The
        // writer is finished before the file is deleted, so that it does not write to it
        // afterwards.
        release();
        writer.EndPage();
        writer.Finish();
        DeleteFileSpec(file);
        throw;
    }
    release();
    // Ends the last page only; NewPage has ended the earlier ones.
    writer.EndPage();
    return writer.Finish();
}

void CPDocMaker::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    (void)acrossFirst;
    mPageRect = pageRect;
    across = 1;
    down = 1;
}

void CPDocMaker::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    (void)document;
    (void)page;
    // Borrowed for this call: it is set back to null on both ways out and not deleted.
    mEnv = env;
    mPageRect = pageRect;
    // Restarts the count, as the same maker can be asked to draw more than once.
    mPageNumber = 1;
    try {
        if (mSource != nullptr)
            RunSource(*mSource);
    } catch (...) {
        mEnv = nullptr;
        throw;
    }
    mEnv = nullptr;
}

// A name is unique within a context: defining it again there overwrites the text in place, so the
// entry keeps its position. The same name from another context is added as a separate entry.
void CPDocMaker::DefineStyle(std::uint64_t context, ConstStringPtr name, ConstStringPtr definition) {
    for (auto it = mStyles.rbegin(); it != mStyles.rend(); ++it) {
        if (it->context == context && EqualPStringsWithOptions(it->name, name, false, true)) {
            CutTo(it->definition, definition, 255);
            return;
        }
    }
    CPDocMakerStyle style;
    style.context = context;
    CutTo(style.name, name, 32);
    CutTo(style.definition, definition, 255);
    mStyles.push_back(style);
}

void CPDocMaker::DefineColumn(std::uint64_t context, ConstStringPtr name, const CPDocMakerColumn& column) {
    for (auto it = mColumns.rbegin(); it != mColumns.rend(); ++it) {
        if (it->context == context && EqualPStringsWithOptions(it->name, name, false, true)) {
            CPDocMakerColumn replaced = column;
            // The stored context and name are kept and everything else comes from the new column,
            // whose own context and name fields are not used.
            replaced.context = it->context;
            std::memcpy(replaced.name, it->name, sizeof replaced.name);
            *it = replaced;
            return;
        }
    }
    CPDocMakerColumn added = column;
    added.context = context;
    CutTo(added.name, name, 32);
    mColumns.push_back(added);
}

const CPDocMakerStyle* CPDocMaker::FindStyle(ConstStringPtr name) const {
    // Stored names are cut to 32 characters, so the name sought is cut too; otherwise a longer one
    // could not match.
    const CPPString cut = CPPString::FromPStringTruncated(name, 32);
    // Searches from the end, so an entry added later hides earlier ones of the same name. The
    // pointer leads into the vector and may dangle once another style is defined.
    for (auto it = mStyles.rbegin(); it != mStyles.rend(); ++it)
        if (EqualPStringsWithOptions(it->name, cut, false, true))
            return &*it;
    return nullptr;
}

// Same search and same limit on the pointer's life as in FindStyle; copy the column if definitions
// may follow.
const CPDocMakerColumn* CPDocMaker::FindColumn(ConstStringPtr name) const {
    const CPPString cut = CPPString::FromPStringTruncated(name, 32);
    for (auto it = mColumns.rbegin(); it != mColumns.rend(); ++it)
        if (EqualPStringsWithOptions(it->name, cut, false, true))
            return &*it;
    return nullptr;
}

// Splits the definition at tabs, then each piece at its first equals sign, so a value may itself
// contain one. For "SIZE=14", tab, "FACE=B" the first piece ends at 8 with the sign at 5, giving
// SIZE and 14, and the next starts at 9. Pieces without a sign are skipped, and the last needs no
// closing tab.
void CPDocMaker::ApplyStyle(ConstStringPtr definition, std::int16_t& font, std::int16_t& size, std::int16_t& face,
                            RGBColor& color) {
    font = 3;
    size = 12;
    face = 0;
    color = RGBColor{};
    int start = 1;
    while (start <= definition[0]) {
        int end = start;
        while (end <= definition[0] && definition[end] != '\t')
            ++end;
        int equal = start;
        while (equal < end && definition[equal] != '=')
            ++equal;
        if (equal < end) {
            const CPPString key = CPPString::FromSubstring(definition, start, equal - start);
            const CPPString raw = CPPString::FromSubstring(definition, equal + 1, end - equal - 1);
            Str255 value;
            // Variables are resolved when the style is applied, not when it was defined, so a
            // style can follow values that change during the run. This plain expansion also means
            // no row number is in force.
            ExpandText(raw, value);
            if (EqualPStringsWithOptions(key, CPPString::FromCString("FONT"), false, true))
                font = GetFontNumber(value);
            else if (EqualPStringsWithOptions(key, CPPString::FromCString("SIZE"), false, true))
                size = static_cast<std::int16_t>(PStringToNum(value));
            else if (EqualPStringsWithOptions(key, CPPString::FromCString("FACE"), true, true))
                AddDocFaceLetters(value, face);
            else if (EqualPStringsWithOptions(key, CPPString::FromCString("COLOR"), true, true))
                ParseDocColor(value, color);
        }
        start = end + 1;
    }
}
