/*
 * Collects the parameters of picture, document, text and table items and turns them into drawing
 * calls. SetParameter comes first, once per parameter: a class handles its own names and hands the
 * rest to CPDocMakerItem, and Draw then works from the stored fields. Some values are stored raw
 * and expanded through the maker only while drawing. Texts and tables find their styles in the
 * maker by name, and tables pass the next row number on through its continue line. The two
 * functions at the end store the styles and columns that items look up, so a definition must come
 * before its use.
 */
#include "framework/graphics/docmaker/CPDocMakerItems.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/memory/Handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Keywords and parameter names: case and accents ignored.
bool Is(ConstStringPtr text, const char* word) {
    return EqualPStringsWithOptions(text, CPPString::FromCString(word), false, false);
}

bool IsExact(ConstStringPtr text, const char* word) {
    return EqualPStringsWithOptions(text, CPPString::FromCString(word), true, true);
}

std::int64_t Number(ConstStringPtr text) { return PStringToNum(text); }

void Copy(StringPtr destination, ConstStringPtr source) { CopyPString(destination, source, 255); }

// Values outside the range stop at its ends instead of wrapping round: 40000 becomes 32767.
// Positions are worked out in 64 bits and narrowed here just before drawing.
std::int16_t Clamp16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

Rect MakeRect(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right) {
    return Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
}

// A colour parsed from its text, black when not recognised.
RGBColor ColorOf(ConstStringPtr text) {
    RGBColor color;
    ParseDocColor(text, color);
    return color;
}

}  // namespace

// Horizontal and vertical codes overlap (LEFT and TOP are both 1), so a code means nothing without
// its axis. The callers read 0 as an unknown word and keep the value they had.
std::int16_t doc_justif::Horizontal(ConstStringPtr word) {
    if (Is(word, "LEFT"))
        return kLeft;
    if (Is(word, "RIGHT"))
        return kRight;
    if (Is(word, "CENTER"))
        return kCenter;
    if (Is(word, "FULL"))
        return kFull;
    return 0;
}

std::int16_t doc_justif::Vertical(ConstStringPtr word) {
    if (Is(word, "TOP"))
        return kTop;
    if (Is(word, "BOTTOM"))
        return kBottom;
    if (Is(word, "CENTER"))
        return kCenter;
    if (Is(word, "FULL"))
        return kFull;
    return 0;
}

// The maker is kept as a plain pointer and must outlive the item, since Draw goes back to it to
// expand text and find styles. The items place themselves by this copy of the frame, not by the
// one given to Draw.
CPDocMakerItem::CPDocMakerItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame)
    : mMaker(maker), mReader(reader), mFrame(frame) {}

// Last stop for names the subclasses do not know: anything but NAME is dropped without an error.
void CPDocMakerItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) {
    (void)raw;
    if (IsExact(name, "NAME"))
        Copy(mName, expanded);
}

CPDocMakerPictureItem::CPDocMakerPictureItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame)
    : CPDocMakerItem(maker, reader, frame), mBase(maker->GetBasePlace()) {}

// FOLDER and FILE are kept raw and expanded by GetFolderAndName, so variables in them are resolved
// when drawing, not when reading. An alignment word that is unknown, or FULL, leaves the earlier
// setting in place.
void CPDocMakerPictureItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) {
    // The keywords are stored as ordinary numbers, DEFAULT as -1 and INF as 65535, so writing
    // those numbers has the same effect as writing the words.
    auto numberOr = [&](std::int64_t& field, const char* word, std::int64_t keywordValue) {
        field = Is(expanded, word) ? keywordValue : Number(expanded);
    };
    if (Is(name, "HREF"))
        mHRef = Number(expanded);
    else if (Is(name, "HPOS"))
        mHPos = Number(expanded);
    else if (Is(name, "HALIGN")) {
        const std::int16_t code = doc_justif::Horizontal(expanded);
        if (code != 0 && code != doc_justif::kFull)
            mHAlign = code;
    } else if (Is(name, "WIDTH"))
        numberOr(mWidth, "DEFAULT", kDefault);
    else if (Is(name, "HNBR"))
        numberOr(mHNbr, "INF", kInfinite);
    else if (Is(name, "VREF"))
        mVRef = Number(expanded);
    else if (Is(name, "VPOS"))
        mVPos = Number(expanded);
    else if (Is(name, "VALIGN")) {
        const std::int16_t code = doc_justif::Vertical(expanded);
        if (code != 0 && code != doc_justif::kFull)
            mVAlign = code;
    } else if (Is(name, "HEIGHT"))
        numberOr(mHeight, "DEFAULT", kDefault);
    else if (Is(name, "VNBR"))
        numberOr(mVNbr, "INF", kInfinite);
    else if (Is(name, "MODE")) {
        if (Is(expanded, "NORMAL"))
            mMode = 0;
        else if (Is(expanded, "TRANSPARENT"))
            mMode = 1;
    } else if (Is(name, "FOLDER")) {
        // FOLDER may be given several times, each one going a level deeper: "Images" and then
        // "Logos" gives "Images:Logos". The joined path is cut at 255 characters.
        CPPString path = CPPString::FromPString(mFolder);
        if (path.Length() > 0)
            path.Append(CPPString::FromCString(":"));
        path.Append(raw);
        Copy(mFolder, path);
    } else if (Is(name, "FILE"))
        Copy(mFile, raw);
    else
        CPDocMakerItem::SetParameter(name, raw, expanded);
}

bool CPDocMakerPictureItem::GetFolderAndName(CPFolderRef& place, StringPtr name) {
    if (mFile[0] == 0)
        return false;
    Str255 path;
    mMaker->ExpandText(mFolder, path);
    mMaker->ExpandText(mFile, name);
    place = mBase;
    // Walks down from the base folder, one child for each part between colons. Empty parts are
    // skipped, so ":Images::Logos" gives Images and then Logos, and an empty path leaves the base
    // folder itself.
    int start = 1;
    while (start <= path[0]) {
        int end = start;
        while (end <= path[0] && path[end] != ':')
            ++end;
        if (end > start)
            place = place.MakeChild(CPPString::FromSubstring(path, start, end - start));
        start = end + 1;
    }
    return true;
}

bool CPDocMakerPictureItem::GetPlace(CPFileSpec& file) {
    CPFolderRef place;
    Str255 fileName;
    return GetFolderAndName(place, fileName) && place.GetFileSpecOf(fileName, file) && FileSpecIsFile(file);
}

// Finds the position of the first copy and the number of copies each way. mPlaced is set before
// the visibility test, so it is filled even when the result is false.
bool CPDocMakerPictureItem::Place(std::int64_t w, std::int64_t h, std::int64_t& x, std::int64_t& y, std::int64_t& nx,
                                  std::int64_t& ny) {
    const std::int64_t ft = mFrame.top, fl = mFrame.left, fb = mFrame.bottom, fr = mFrame.right;
    // With a frame from 0 to 600, a width of 100, HREF 5 and HPOS 10, LEFT gives x = 15 and RIGHT
    // gives (600 - 10) - (5 + 100) = 485.
    if (mHAlign == doc_justif::kRight)
        x = (fr - mHPos) - (mHRef + w);
    else if (mHAlign == doc_justif::kCenter)
        x = (fr - w) / 2 - (mHPos + mHRef);
    else
        x = mHRef + fl + mHPos;
    if (mVAlign == doc_justif::kBottom)
        y = (fb - mVPos) - (mVRef + h);
    else if (mVAlign == doc_justif::kCenter)
        y = (fb - h) / 2 - (mVPos + mVRef);
    else
        y = mVRef + ft + mVPos;
    // Counts the copies from x up to the right edge, which may cut the last one: x = 15, w = 100
    // and an edge at 600 give 1 + 585 / 100 = 6. HNBR can lower this count but not raise it. A
    // zero size gives one copy and avoids a division by zero.
    nx = w == 0 ? 1 : 1 + (fr - x) / w;
    if (mHNbr != kInfinite)
        nx = std::min(mHNbr, nx);
    ny = h == 0 ? 1 : 1 + (fb - y) / h;
    if (mVNbr != kInfinite)
        ny = std::min(mVNbr, ny);
    const std::int64_t right = mHNbr != kInfinite ? x + nx * w : 0;
    const std::int64_t bottom = mVNbr != kInfinite ? y + ny * h : 0;
    mPlaced = MakeRect(y, x, bottom, right);
    return !(right < fl || bottom < ft || x > fr || y > fb);
}

// The body of this template is in the .cpp, so code in other files cannot use it with a DrawCopy
// type of its own without failing to link.
template <typename DrawCopy>
void CPDocMakerPictureItem::DrawCopies(std::int64_t w, std::int64_t h, DrawCopy draw) {
    std::int64_t x = 0, y = 0, nx = 0, ny = 0;
    if (!Place(w, h, x, y, nx, ny))
        return;
    for (std::int64_t i = 1; i <= nx; ++i) {
        for (std::int64_t j = 1; j <= ny; ++j) {
            const std::int64_t top = y + (j - 1) * h, left = x + (i - 1) * w;
            const std::int64_t bottom = y + j * h, right = x + i * w;
            // The comparisons are strict, so a copy whose edge just meets the frame is still
            // drawn.
            if (right < mFrame.left || bottom < mFrame.top || left > mFrame.right || top > mFrame.bottom)
                continue;
            draw(MakeRect(top, left, bottom, right));
        }
    }
}

// The kind of place settles the source: a name missing from a pack is not looked for on disk.
// mExists becomes true only once the data has been read, so test Exists before using the data.
CPDocMakerImageRef::CPDocMakerImageRef(const CPFolderRef& place, ConstStringPtr name) {
    if (place.kind == CPFolderRef::kPackFolder && place.pack != nullptr) {
        std::int16_t index = 0;
        if (Handle data = place.pack->ReadNamedItemData(place.packFolder, name, index)) {
            // The bytes must be copied before the handle goes back to the pack. The release needs
            // the index that the read filled in.
            mData.assign(HandleData(data), HandleData(data) + GetHandleSize(data));
            place.pack->ReleaseItemData(index, data);
            mExists = true;
        }
        return;
    }
    CPFileSpec file;
    if (place.kind != CPFolderRef::kFolder || !place.GetFileSpecOf(name, file) || !FileSpecIsFile(file))
        return;
    std::error_code error;
    const std::filesystem::path path = FileSpecToPath(file);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
    // file that cannot be measured counts as absent.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize)
        return;
    std::ifstream in(path, std::ios::binary);
    mData.resize(static_cast<std::size_t>(size));
    // Reading exactly size bytes does not run past the end, so good() holds for a full read and
    // fails for a short one. An empty file exists, with no data.
    mExists = in.read(reinterpret_cast<char*>(mData.data()), static_cast<std::streamsize>(size)).good() || size == 0;
    if (!mExists)
        mData.clear();
}

bool CPDocMakerImageRef::GetPictFrame(Rect& frame) const {
    if (mData.size() < 10)
        return false;
    // Joins two bytes, high byte first, as a signed number: 0x01 0x2C is 300 and 0xFF 0xF6 is -10.
    auto word = [this](std::size_t at) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((mData[at] << 8) | mData[at + 1]));
    };
    frame = Rect{word(2), word(4), word(6), word(8)};
    return true;
}

// For the old picture format, or with a null env, the copies are still laid out although nothing
// is drawn. That sets mPlaced, so a caller can learn the placed rectangle without drawing.
void CPDocMakerPictureItem::Draw(CPGraphicEnv* env, const Rect&) {
    CPFolderRef place;
    Str255 name;
    if (!GetFolderAndName(place, name))
        return;
    const CPDocMakerImageRef found(place, name);
    if (!found.Exists())
        return;
    const platform::Image image = platform::Image::FromData(found.GetData().data(), found.GetData().size());
    // An image's own size is its pixels taken as points; an old picture's is its frame.
    std::int64_t ownWidth = image.Width();
    std::int64_t ownHeight = image.Height();
    Rect pictFrame{};
    if (image.IsNull()) {
        if (!found.GetPictFrame(pictFrame))
            return;
        ownWidth = pictFrame.right - pictFrame.left;
        ownHeight = pictFrame.bottom - pictFrame.top;
    }
    // Width and height are chosen separately, so giving only one distorts the picture: a 200 by
    // 100 image with WIDTH 400 is drawn 400 by 100.
    const std::int64_t w = mWidth == kDefault ? ownWidth : mWidth;
    const std::int64_t h = mHeight == kDefault ? ownHeight : mHeight;
    DrawCopies(w, h, [&](const Rect& copy) {
        if (env != nullptr && !image.IsNull())
            env->DrawImage(image, copy);
    });
}

// Draws the first page only. The page's own size loses its fraction, so 595.28 becomes 595. A file
// that does not open, has no page or gives no size is passed over silently.
void CPDocMakerDocItem::Draw(CPGraphicEnv* env, const Rect& frame) {
    (void)frame;
    CPFileSpec file;
    if (!GetPlace(file))
        return;
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(FileSpecToPath(file));
    double boxWidth = 0, boxHeight = 0;
    if (!document || document->PageCount() < 1 || !document->PageSize(1, boxWidth, boxHeight))
        return;
    const std::int64_t w = mWidth == kDefault ? static_cast<std::int64_t>(boxWidth) : mWidth;
    const std::int64_t h = mHeight == kDefault ? static_cast<std::int64_t>(boxHeight) : mHeight;
    // The environment borrows the document through a bare pointer; it stays open until the last
    // copy is done.
    DrawCopies(w, h, [&](const Rect& copy) {
        if (env != nullptr)
            env->DrawPDFPage(document.get(), copy, 1);
    });
}

CPDocMakerTextItem::CPDocMakerTextItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame)
    : CPDocMakerItem(maker, reader, frame) {}

// Later parameters win. HPOS sets both edges, so HPOS 50 and then RIGHT 200 gives 50 to 200, while
// the opposite order gives 50 to 50. Names ending in _R and _B measure back from the frame's right
// and bottom: RIGHT_R 20 in a frame ending at 600 gives 580.
void CPDocMakerTextItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) {
    const std::int64_t n = Number(expanded);
    if (Is(name, "HPOS"))
        mLeft = mRight = n;
    else if (Is(name, "VPOS"))
        mTop = mBottom = n;
    else if (Is(name, "LEFT"))
        mLeft = n;
    else if (Is(name, "LEFT_R"))
        mLeft = mFrame.right - n;
    else if (Is(name, "RIGHT"))
        mRight = n;
    else if (Is(name, "RIGHT_R"))
        mRight = mFrame.right - n;
    else if (Is(name, "TOP"))
        mTop = n;
    else if (Is(name, "TOP_B"))
        mTop = mFrame.bottom - n;
    else if (Is(name, "BOTTOM"))
        mBottom = n;
    else if (Is(name, "BOTTOM_B"))
        mBottom = mFrame.bottom - n;
    else if (Is(name, "TEXT"))
        Copy(mText, expanded);
    else if (Is(name, "FONT"))
        Copy(mFont, expanded);
    else if (Is(name, "SIZE"))
        Copy(mSize, expanded);
    else if (Is(name, "FACE"))
        Copy(mFace, expanded);
    else if (Is(name, "STYLE"))
        Copy(mStyle, expanded);
    else if (Is(name, "HJUSTIF")) {
        if (const std::int16_t code = doc_justif::Horizontal(expanded))
            mHJustif = code;
    } else if (Is(name, "VJUSTIF")) {
        if (const std::int16_t code = doc_justif::Vertical(expanded))
            mVJustif = code;
    } else if (Is(name, "COLOR"))
        Copy(mColor, raw);
    else
        CPDocMakerItem::SetParameter(name, raw, expanded);
}

// Settings are layered: the defaults here, then the named style, then the item's own FONT, SIZE
// and COLOR, which replace the style's. An unknown style is ignored. A COLOR that cannot be parsed
// gives black, not the style's colour.
void CPDocMakerTextItem::SetTextAttributes(CPGraphicEnv* env) {
    std::int16_t font = 0, size = 12, face = 0;
    RGBColor color{};
    if (mStyle[0] != 0)
        if (const CPDocMakerStyle* style = mMaker->FindStyle(mStyle))
            mMaker->ApplyStyle(style->definition, font, size, face, color);
    Str255 value;
    if (mFont[0] != 0) {
        mMaker->ExpandText(mFont, value);
        font = GetFontNumber(value);
    }
    if (mSize[0] != 0) {
        mMaker->ExpandText(mSize, value);
        size = static_cast<std::int16_t>(PStringToNum(value));
    }
    if (mColor[0] != 0) {
        mMaker->ExpandText(mColor, value);
        color = ColorOf(value);
    }
    // FACE is applied to the value the style left in face, so this must stay after ApplyStyle.
    AddDocFaceLetters(mFace, face);
    env->SetTextAttributes(font, size, face, 1);
    env->SetRGBColor(color);
}

void CPDocMakerTextItem::Draw(CPGraphicEnv* env, const Rect& frame) {
    (void)frame;
    if (env == nullptr)
        return;
    SetTextAttributes(env);
    env->DrawTextInRect(static_cast<std::int16_t>(mHJustif), Clamp16(mLeft), Clamp16(mRight),
                        static_cast<std::int16_t>(mVJustif), Clamp16(mTop), Clamp16(mBottom), mText);
}

// Without LEFT and RIGHT the table runs from 0 to the frame's right edge.
CPDocMakerTableItem::CPDocMakerTableItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame)
    : CPDocMakerItem(maker, reader, frame), mRight(frame.right) {
    mColumns.reserve(5);
}

// Positions and counts are converted at once, while colours, pen width and separator switches stay
// raw until Draw. Columns stand from left to right in the order given.
void CPDocMakerTableItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) {
    const std::int64_t n = Number(expanded);
    if (Is(name, "LEFT"))
        mLeft = n;
    else if (Is(name, "LEFT_R"))
        mLeft = mFrame.right - n;
    else if (Is(name, "RIGHT"))
        mRight = n;
    else if (Is(name, "RIGHT_R"))
        mRight = mFrame.right - n;
    else if (Is(name, "TOP"))
        mTop = n;
    else if (Is(name, "TOP_B"))
        mTop = mFrame.bottom - n;
    else if (Is(name, "HJUSTIF")) {
        if (const std::int16_t code = doc_justif::Horizontal(expanded))
            mHJustif = code;
    } else if (Is(name, "COLUMN")) {
        // Copies the definition as it stands now, so redefining the column later does not change
        // this table. An unknown column is skipped.
        if (const CPDocMakerColumn* column = mMaker->FindColumn(expanded))
            mColumns.push_back(*column);
    } else if (Is(name, "HHEIGHT"))
        mHHeight = n;
    else if (Is(name, "LHEIGHT"))
        mLHeight = n;
    else if (Is(name, "LINES"))
        mLines = n;
    else if (Is(name, "FIRSTLINE"))
        mFirstLine = Is(expanded, "CONTINUE") ? CPDocMaker::GetContinueLine() : n;
    else if (Is(name, "BKGCOLOR"))
        Copy(mBkgColor, raw);
    else if (Is(name, "HBKGCOLOR"))
        Copy(mHBkgColor, raw);
    else if (Is(name, "LBKGCOLOR"))
        Copy(mLBkgColor, raw);
    else if (Is(name, "C1BKGCOLOR"))
        Copy(mC1BkgColor, raw);
    else if (Is(name, "COLOR"))
        Copy(mColor, raw);
    else if (Is(name, "LCOLOR"))
        Copy(mLColor, raw);
    else if (Is(name, "PENWIDTH"))
        Copy(mPenWidth, raw);
    else if (Is(name, "LSEP"))
        Copy(mLSep, raw);
    else if (Is(name, "CSEP"))
        Copy(mCSep, raw);
    else
        CPDocMakerItem::SetParameter(name, raw, expanded);
}

// Turns the columns' declared widths into real ones. With FULL, a width of -1 takes what the fixed
// columns leave: a span of 500 with columns of 100, -1 and 150 gives 100, 250 and 150. With the
// other justifications remaining stays 0, so such a column gets no width.
void CPDocMakerTableItem::Layout(std::vector<std::int64_t>& widths, std::int64_t& x0, std::int64_t& x1) const {
    std::int64_t total = 0, remaining = 0;
    if (mHJustif == doc_justif::kFull) {
        total = mRight - mLeft;
        remaining = total;
        for (const CPDocMakerColumn& column : mColumns)
            remaining -= std::max<std::int64_t>(column.width, 0);
    } else {
        for (const CPDocMakerColumn& column : mColumns)
            total += column.width;
    }
    widths.clear();
    for (const CPDocMakerColumn& column : mColumns) {
        if (column.width >= 0)
            widths.push_back(column.width);
        else if (column.width == -1)
            widths.push_back(remaining);
        else
            // A width below -1: the column before's (none for the first).
            widths.push_back(widths.empty() ? 0 : widths.back());
    }
    switch (mHJustif) {
    case doc_justif::kLeft:
        x0 = mLeft;
        x1 = mLeft + total;
        break;
    case doc_justif::kRight:
        x1 = mRight;
        x0 = mRight - total;
        break;
    case doc_justif::kCenter: {
        // The table is centred between LEFT and RIGHT: 0 and 500 with a total of 200 give 150 to
        // 350.
        const std::int64_t middle = (mRight + mLeft) / 2;
        x0 = middle - total / 2;
        x1 = middle + total / 2;
        break;
    }
    // FULL lands here, and the table takes the whole span even when its columns add up to less.
    default:
        x0 = mLeft;
        x1 = mRight;
        break;
    }
}

// Paints from back to front: backgrounds, separators, cell text, then the outline. LINES counts
// content rows, with the header on top of them, and y1 is the bottom of the whole table even when
// fewer rows are drawn.
void CPDocMakerTableItem::Draw(CPGraphicEnv* env, const Rect& frame) {
    (void)frame;
    if (env == nullptr)
        return;
    std::vector<std::int64_t> widths;
    std::int64_t x0 = 0, x1 = 0;
    Layout(widths, x0, x1);
    const std::int64_t y0 = mTop, hh = mHHeight, lh = mLHeight;
    const std::int64_t lines = std::max<std::int64_t>(mLines, 0);
    const std::int64_t y1 = y0 + hh + lh * lines;
    // Lines below the frame are never seen: a huge LINES must not run for ever.
    const std::int64_t drawnLines =
        lh > 0 ? std::clamp<std::int64_t>((mFrame.bottom - y0 - hh) / lh + 1, 0, lines) : std::min<std::int64_t>(lines, 1);

    // An empty or unrecognised colour paints nothing, so an unset background leaves the page as it
    // is.
    auto fill = [&](ConstStringPtr raw, const Rect& rect) {
        if (raw[0] == 0)
            return;
        Str255 text;
        mMaker->ExpandText(raw, text);
        RGBColor color;
        if (!ParseDocColor(text, color))
            return;
        env->SetRGBColor(color);
        env->FillRect(rect);
        env->SetRGBColor(RGBColor{});
    };
    // These fills overlap, so their order decides what shows: header and lines cover the general
    // background, and the first column's colour goes over them all.
    fill(mBkgColor, MakeRect(y0, x0, y1, x1));
    fill(mHBkgColor, MakeRect(y0, x0, y0 + hh + 1, x1));
    fill(mLBkgColor, MakeRect(y0 + hh, x0, y1, x1));
    if (!mColumns.empty())
        fill(mC1BkgColor, MakeRect(y0, x0, y1, mColumns[0].width < -1 ? x1 : x0 + widths[0] + 1));

    float penWidth = 1;
    // A comma works as the decimal mark too, so "0,5" gives 0.5. Without PENWIDTH the pen is 1
    // wide.
    if (mPenWidth[0] != 0) {
        Str255 text;
        mMaker->ExpandText(mPenWidth, text);
        std::string decimal(reinterpret_cast<const char*>(text + 1), text[0]);
        std::replace(decimal.begin(), decimal.end(), ',', '.');
        penWidth = std::strtof(decimal.c_str(), nullptr);
    }
    env->SetLineWidth(penWidth);

    // Line separators are off unless LSEP turns them on, whereas column separators are on unless
    // CSEP turns them off. The loop draws only between rows, so 4 rows give 3 lines.
    if (mLSep[0] != 0 && mMaker->ParseBoolean(mLSep)) {
        env->SetRGBColor(ColorOf(mLColor));
        for (std::int64_t i = 1; i < drawnLines; ++i) {
            env->MoveTo(Clamp16(x0), Clamp16(y0 + hh + lh * i));
            env->LineTo(Clamp16(x1 - 1), Clamp16(y0 + hh + lh * i));
        }
    }
    if (mCSep[0] == 0 || mMaker->ParseBoolean(mCSep)) {
        env->SetRGBColor(ColorOf(mColor));
        std::int64_t x = x0;
        // The last column is left out, as the outline draws its right edge. Testing k + 1 also
        // keeps the unsigned size from underflowing when there are no columns.
        for (std::size_t k = 0; k + 1 < mColumns.size(); ++k) {
            x += mColumns[k].width < -1 ? 0 : widths[k];
            env->MoveTo(Clamp16(x), Clamp16(y0));
            env->LineTo(Clamp16(x), Clamp16(y1 - 1));
        }
    }

    // Draws one row of cells, taking either the title or the content fields of each column. Only
    // content is expanded with a row number. The text keeps 5 units clear of the column's sides.
    auto drawCells = [&](bool header, std::int64_t top, std::int64_t bottom, std::int16_t row) {
        std::int64_t xk = x0;
        for (std::size_t k = 0; k < mColumns.size(); ++k) {
            const CPDocMakerColumn& column = mColumns[k];
            const std::int64_t w = widths[k];
            RGBColor color = ColorOf(mColor);
            const unsigned char* styleName = header ? column.titleStyle : column.contentStyle;
            if (styleName[0] != 0) {
                if (const CPDocMakerStyle* style = mMaker->FindStyle(styleName)) {
                    std::int16_t font = 0, size = 12, face = 0;
                    mMaker->ApplyStyle(style->definition, font, size, face, color);
                    env->SetTextAttributes(font, size, face, 1);
                }
            }
            env->SetRGBColor(color);
            Str255 text;
            if (header)
                mMaker->ExpandText(column.title, text);
            else
                mMaker->ExpandTextForRow(column.content, text, row);
            env->DrawTextInRect(header ? column.titleHJustif : column.contentHJustif, Clamp16(xk + 5),
                                Clamp16(xk + w - 5), header ? column.titleVJustif : column.contentVJustif,
                                Clamp16(top), Clamp16(bottom), text);
            xk += w;
        }
    };
    drawCells(true, y0, y0 + hh, 0);
    // drawnLines holds the work to rows that can show: a frame bottom of 800, a table at 100 and
    // heights of 20 allow (800 - 120) / 20 + 1 = 35 rows.
    for (std::int64_t l = 1; l <= drawnLines; ++l) {
        drawCells(false, y0 + hh + lh * (l - 1), y0 + hh + lh * l, Clamp16(mFirstLine + l - 1));
        CPDocMaker::SetContinueLine(mFirstLine + l);
    }
    CPDocMaker::SetContinueLine(mFirstLine + lines);

    env->SetRGBColor(ColorOf(mColor));
    // The rule under the header needs both a header and at least one line to separate.
    if (hh >= 1 && lines >= 1) {
        env->MoveTo(Clamp16(x0), Clamp16(y0 + hh));
        env->LineTo(Clamp16(x1 - 1), Clamp16(y0 + hh));
    }
    env->FrameRect(MakeRect(y0, x0, y1, x1));
    env->SetRGBColor(RGBColor{});
}

namespace {

// Reads the line's parameters; true when the script ended while reading.
template <typename Take>
bool ReadParameters(CPSimpleScriptReader& reader, bool hasParameters, Take take) {
    bool ended = false;
    // Without parameters the reader is not called and the result is false. The parameter that
    // arrives together with the end of the script is still passed to take, so it is not lost.
    bool more = hasParameters;
    while (more && !ended) {
        Str255 name, raw, expanded;
        ended = reader.ReadParameter(name, raw, expanded, more);
        take(name, raw, expanded);
    }
    return ended;
}

}  // namespace

// NAME and VAR are picked out; any other parameter joins the definition as key, equals sign, raw
// text and a tab. FONT and SIZE thus become one string, which ApplyStyle receives when an item
// uses the style.
bool DefineDocStyle(CPDocMaker* maker, std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Str255 name = {0}, var = {0};
    CPPString definition;
    const bool ended = ReadParameters(reader, hasParameters, [&](ConstStringPtr key, ConstStringPtr raw,
                                                                  ConstStringPtr expanded) {
        if (IsExact(key, "NAME")) {
            Copy(name, expanded);
        } else if (IsExact(key, "VAR")) {
            Copy(var, expanded);
        } else {
            definition.Append(key);
            definition.Append(CPPString::FromCString("="));
            definition.Append(raw);
            definition.Append(CPPString::FromCString("\t"));
        }
    });
    // VAR names a variable that receives the style's name. A style without a name is not stored.
    if (var[0] != 0)
        maker->SetVariable(scriptId, var, name, 0);
    if (name[0] != 0)
        maker->DefineStyle(scriptId, name, definition);
    return ended;
}

// Titles and contents stay raw because the table expands them while drawing, contents once per
// row. REMAINING is stored as -1 and a number below -1 repeats the width of the column before;
// CPDocMakerTableItem::Layout gives both their effect.
bool DefineDocColumn(CPDocMaker* maker, std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Str255 name = {0}, var = {0};
    CPDocMakerColumn column;
    // An unknown word gives 0 and leaves the column's default alone.
    auto justif = [](unsigned char& field, std::int16_t code) {
        if (code != 0)
            field = static_cast<unsigned char>(code);
    };
    const bool ended = ReadParameters(reader, hasParameters, [&](ConstStringPtr key, ConstStringPtr raw,
                                                                  ConstStringPtr expanded) {
        if (IsExact(key, "NAME"))
            Copy(name, expanded);
        else if (IsExact(key, "VAR"))
            Copy(var, expanded);
        else if (IsExact(key, "WIDTH"))
            column.width = IsExact(expanded, "REMAINING") ? -1 : Number(expanded);
        else if (IsExact(key, "TITLE"))
            Copy(column.title, raw);
        else if (IsExact(key, "TITLE_STYLE"))
            Copy(column.titleStyle, expanded);
        else if (Is(key, "TITLE_HJUSTIF"))
            justif(column.titleHJustif, doc_justif::Horizontal(expanded));
        else if (Is(key, "TITLE_VJUSTIF"))
            justif(column.titleVJustif, doc_justif::Vertical(expanded));
        else if (IsExact(key, "CONTENT"))
            Copy(column.content, raw);
        else if (IsExact(key, "CONTENT_STYLE"))
            Copy(column.contentStyle, expanded);
        else if (Is(key, "CONTENT_HJUSTIF"))
            justif(column.contentHJustif, doc_justif::Horizontal(expanded));
        else if (Is(key, "CONTENT_VJUSTIF"))
            justif(column.contentVJustif, doc_justif::Vertical(expanded));
    });
    if (var[0] != 0)
        maker->SetVariable(scriptId, var, name, 0);
    if (name[0] != 0)
        maker->DefineColumn(scriptId, name, column);
    return ended;
}
