#pragma once
// The items a template line draws: pictures, PDF documents, texts and tables. Each collects its
// line's parameters and then draws itself within the frame (the page rectangle).

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/graphics/docmaker/CPDocMaker.h"

#include <cstdint>
#include <vector>

class CPGraphicEnv;
class CPSimpleScriptReader;

namespace doc_justif {
constexpr std::int16_t kLeft = 1;
constexpr std::int16_t kRight = 2;
constexpr std::int16_t kCenter = 3;
constexpr std::int16_t kFull = 4;
constexpr std::int16_t kTop = 1;
constexpr std::int16_t kBottom = 2;
// 0 when the word is none of them.
std::int16_t Horizontal(ConstStringPtr word);
std::int16_t Vertical(ConstStringPtr word);
}  // namespace doc_justif

class CPDocMakerItem {
public:
    CPDocMakerItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame);
    virtual ~CPDocMakerItem() = default;
    virtual void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded);
    virtual void Draw(CPGraphicEnv* env, const Rect& frame) = 0;

    const Rect& GetFrame() const { return mFrame; }
    const Rect& GetPlacedRect() const { return mPlaced; }

protected:
    CPDocMaker* mMaker;
    CPSimpleScriptReader* mReader;
    Rect mFrame;
    Str255 mName = {0};
    Rect mPlaced{};
};

// Shared by pictures and PDF documents: the file, the placement and the copies.
class CPDocMakerPictureItem : public CPDocMakerItem {
public:
    static constexpr std::int64_t kDefault = -1;
    static constexpr std::int64_t kInfinite = 65535;

    CPDocMakerPictureItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame);
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    // The picture is drawn once per placed cell when its data reads as an image; one of the old
    // picture format is placed by its frame and not drawn.
    void Draw(CPGraphicEnv* env, const Rect& frame) override;

    // The folder (of the disk or of a files pack) and the name the FOLDER and FILE parameters
    // give; false when FILE is empty.
    bool GetFolderAndName(CPFolderRef& place, StringPtr name);
    // The file the FOLDER and FILE parameters name; false when FILE is empty or nothing is there.
    bool GetPlace(CPFileSpec& file);
    // Places copies of w × h; false when nothing is to be drawn.
    bool Place(std::int64_t w, std::int64_t h, std::int64_t& x, std::int64_t& y, std::int64_t& nx, std::int64_t& ny);

protected:
    // Every placed copy that touches the frame.
    template <typename DrawCopy>
    void DrawCopies(std::int64_t w, std::int64_t h, DrawCopy draw);

    CPFolderRef mBase;
    Str255 mFolder = {0};
    Str255 mFile = {0};
    std::int64_t mHRef = 0, mHPos = 0, mHAlign = 1, mWidth = kDefault, mHNbr = 1;
    std::int64_t mVRef = 0, mVPos = 0, mVAlign = 1, mHeight = kDefault, mVNbr = 1;
    std::int64_t mMode = 0;
};

// An image a PICT line names: an item of a files pack, or a file of a folder. Its data is read
// once and kept while the reference lives.
class CPDocMakerImageRef {
public:
    // Larger files are not taken for pictures.
    static constexpr std::uintmax_t kMaxFileSize = 32u * 1024u * 1024u;

    CPDocMakerImageRef(const CPFolderRef& place, ConstStringPtr name);

    bool Exists() const { return mExists; }
    const std::vector<std::uint8_t>& GetData() const { return mData; }
    // The old picture format's frame: the 8 bytes after the data's 2-byte size (top, left,
    // bottom, right); false when the data is too short.
    bool GetPictFrame(Rect& frame) const;

private:
    bool mExists = false;
    std::vector<std::uint8_t> mData;
};

class CPDocMakerDocItem : public CPDocMakerPictureItem {
public:
    using CPDocMakerPictureItem::CPDocMakerPictureItem;
    void Draw(CPGraphicEnv* env, const Rect& frame) override;
};

class CPDocMakerTextItem : public CPDocMakerItem {
public:
    CPDocMakerTextItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame);
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    void Draw(CPGraphicEnv* env, const Rect& frame) override;
    void SetTextAttributes(CPGraphicEnv* env);

private:
    Str255 mText = {0}, mFont = {0}, mSize = {0}, mFace = {0}, mStyle = {0};
    std::int64_t mHJustif = doc_justif::kLeft, mLeft = 0, mRight = 0;
    std::int64_t mVJustif = doc_justif::kBottom, mTop = 0, mBottom = 0;
    Str255 mColor = {0};
};

class CPDocMakerTableItem : public CPDocMakerItem {
public:
    CPDocMakerTableItem(CPDocMaker* maker, CPSimpleScriptReader* reader, const Rect& frame);
    void SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded) override;
    void Draw(CPGraphicEnv* env, const Rect& frame) override;

    // The width each column gets, and the table's extent, as Draw lays them.
    void Layout(std::vector<std::int64_t>& widths, std::int64_t& x0, std::int64_t& x1) const;

private:
    std::vector<CPDocMakerColumn> mColumns;
    std::int64_t mHJustif = doc_justif::kFull, mLeft = 0, mRight = 0, mTop = 0;
    std::int64_t mHHeight = 20, mLHeight = 20, mLines = 0, mFirstLine = 1;
    Str255 mBkgColor = {0}, mHBkgColor = {0}, mLBkgColor = {0}, mC1BkgColor = {0};
    Str255 mColor = {0}, mLColor = {0}, mPenWidth = {0}, mLSep = {0}, mCSep = {0};
};

// STYLE and COLUMN lines: read the parameters and store the definition.
bool DefineDocStyle(CPDocMaker* maker, std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
bool DefineDocColumn(CPDocMaker* maker, std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
