#pragma once
// The document maker: a template script whose PICT, DOC, NEWPAGE, TEXT, STYLE, COLUMN and TABLE
// commands draw a document, written as a PDF file or drawn into one printed page.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include <cstdint>
#include <vector>

class CPDocVariablesProvider;
class CPGraphicEnv;
class CPFolderRefReader;

namespace platform {
class GraphicsContext;
class PdfFileWriter;
}

struct CPDocMakerStyle {
    std::uint64_t context = 0;
    unsigned char name[33] = {0};
    // key=value pairs, each followed by a tab; values raw.
    unsigned char definition[256] = {0};
};

struct CPDocMakerColumn {
    std::uint64_t context = 0;
    unsigned char name[33] = {0};
    // -1: the remaining width.
    std::int64_t width = -1;
    unsigned char title[256] = {0};
    unsigned char titleStyle[256] = {0};
    unsigned char titleHJustif = 2;
    unsigned char titleVJustif = 3;
    unsigned char content[256] = {0};
    unsigned char contentStyle[256] = {0};
    unsigned char contentHJustif = 2;
    unsigned char contentVJustif = 3;
};

// A colour name or "r,g,b" (each 0-255); false, and black, when not recognised.
bool ParseDocColor(ConstStringPtr text, RGBColor& color);
// The faces a style's letters name (B bold, I italic, U underlined) added to the face.
void AddDocFaceLetters(ConstStringPtr text, std::int16_t& face);

class CPDocMaker : public CPSimpleScriptRunner, public CPPrintable, public CPPrintHandler {
public:
    // Neither the source nor the provider is owned; the format is copied.
    CPDocMaker(void* owner, const CPFolderRef& basePlace, CPFolderRefReader* source, const CPPrintFormat& format,
               CPDocVariablesProvider* provider);
    ~CPDocMaker() override;

    bool GetVariable(ConstStringPtr name, std::uint64_t& scriptId, StringPtr value, std::int64_t index) override;
    // Without the row number.
    void ExpandText(ConstStringPtr text, StringPtr result) override;
    void ExpandTextForRow(ConstStringPtr text, StringPtr result, std::int16_t row);
    bool Run(CPStream* stream, std::uint64_t scriptId) override;
    bool HandleCommand(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr command,
                       bool hasParameters, bool& stop) override;

    // Appends ".pdf" to the file's path and writes the document there. False when no PDF could be
    // made; when the template throws, the unfinished file is deleted before the exception goes on.
    bool WritePdf(CPFileSpec& file);

    // The whole template on one page.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void DefineStyle(std::uint64_t context, ConstStringPtr name, ConstStringPtr definition);
    void DefineColumn(std::uint64_t context, ConstStringPtr name, const CPDocMakerColumn& column);
    // The latest definition of the name, whatever its run; null when none.
    const CPDocMakerStyle* FindStyle(ConstStringPtr name) const;
    const CPDocMakerColumn* FindColumn(ConstStringPtr name) const;
    // Font 3, size 12, no face and black, then the definition's FONT, SIZE, FACE and COLOR.
    void ApplyStyle(ConstStringPtr definition, std::int16_t& font, std::int16_t& size, std::int16_t& face,
                    RGBColor& color);

    CPGraphicEnv* GetEnv() const { return mEnv; }
    const Rect& GetPageRectangle() const { return mPageRect; }
    std::int32_t GetPageNumber() const { return mPageNumber; }
    const std::vector<CPDocMakerStyle>& GetStyles() const { return mStyles; }
    const std::vector<CPDocMakerColumn>& GetColumns() const { return mColumns; }

    // The row after the last line a table drew, for FIRSTLINE=CONTINUE: one for the program.
    static std::int64_t GetContinueLine();
    static void SetContinueLine(std::int64_t line);

private:
    bool NewPage();
    // The drawing environment of a PDF page, its origin at the printable area's corner.
    CPGraphicEnv* NewPdfEnv(platform::GraphicsContext* context);
    void SetPageVariable();

    CPFolderRefReader* mSource;
    std::vector<CPDocMakerStyle> mStyles;
    std::vector<CPDocMakerColumn> mColumns;
    CPPrintFormat mFormat;
    CPDocVariablesProvider* mProvider;
    CPGraphicEnv* mEnv = nullptr;
    Rect mPageRect{};
    std::int16_t mRow = 0;
    platform::PdfFileWriter* mPdf = nullptr;
    double mMediaWidth = 0;
    double mMediaHeight = 0;
    double mMarginLeft = 0;
    double mMarginBottom = 0;
    std::int32_t mPageNumber = 1;
};
