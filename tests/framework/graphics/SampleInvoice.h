#pragma once
// Our sample invoice, shared by the tests that write it, preview it in its own window and show it
// in the main window: a header with a logo (a PDF document) and a stamp (a PNG picture), two
// styles, and 30 lines over two pages carried on with CONTINUE, its values asked of a provider of
// numbered variables.

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PdfDocument.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sample_invoice {

// The template, in Mac Roman, with its lines ending in CR.
inline const char* const kTemplate =
    "REM\tFacture d'exemple\r"
    "STYLE\tNAME=titre\tFONT=Helvetica\tSIZE=20\tFACE=B\tCOLOR=\"0,0,128\"\r"
    "STYLE\tNAME=corps\tFONT=Helvetica\tSIZE=10\r"
    "COLUMN\tNAME=designation\tTITLE=D\x8Esignation\tTITLE_HJUSTIF=LEFT\tCONTENT=<DESIG>\tCONTENT_HJUSTIF=LEFT\t"
    "CONTENT_STYLE=corps\tTITLE_STYLE=corps\r"
    "COLUMN\tNAME=montant\tWIDTH=120\tTITLE=Montant\tCONTENT=<MONTANT> \xDB\tCONTENT_STYLE=corps\tTITLE_STYLE=corps\r"
    "DOC\tFILE=logo.pdf\tWIDTH=80\tHEIGHT=40\tHALIGN=RIGHT\r"
    "PICT\tFOLDER=Images\tFILE=tampon.png\tHALIGN=RIGHT\tHPOS=100\r"
    "TEXT\tSTYLE=titre\tTOP=0\tBOTTOM=30\tLEFT=0\tRIGHT=300\tTEXT=Facture <NUMERO>\r"
    "TEXT\tSTYLE=corps\tVPOS=60\tHPOS=0\tTEXT=Client : <CLIENT>\r"
    "TABLE\tCOLUMN=designation\tCOLUMN=montant\tTOP=90\tLINES=20\tFIRSTLINE=1\tHBKGCOLOR=LIGHTGRAY\tLSEP=OUI\r"
    "TEXT\tSTYLE=corps\tBOTTOM_B=6\tTOP_B=20\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Page <NOPAGE>\r"
    "NEWPAGE\r"
    "TABLE\tCOLUMN=designation\tCOLUMN=montant\tTOP=0\tLINES=10\tFIRSTLINE=CONTINUE\tHBKGCOLOR=LIGHTGRAY\tLSEP=OUI\r"
    "TEXT\tSTYLE=titre\tVPOS=300\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Total : <TOTAL> \xDB\r"
    "TEXT\tSTYLE=corps\tBOTTOM_B=6\tTOP_B=20\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Page <NOPAGE>\r";

// A stamp of 60 × 24 pixels: a green band with a darker frame.
inline platform::Image MakeStamp() {
    platform::Image stamp(60, 24);
    {
        std::unique_ptr<platform::GraphicsContext> context = platform::MakeImageContext(stamp, false);
        context->SetFillColor(0.2, 0.6, 0.3, 1);
        context->FillRect(0, 0, 60, 24);
        context->SetFillColor(0.1, 0.35, 0.15, 1);
        context->FillRect(0, 0, 60, 3);
        context->FillRect(0, 21, 60, 3);
    }
    return stamp;
}

// The template, the logo and the stamp written into the folder; the template's path.
inline std::string WriteFiles(const std::filesystem::path& folder) {
    {
        platform::PdfFileWriter logo((folder / "logo.pdf").string(), 80, 40);
        platform::GraphicsContext* context = logo.BeginPage();
        context->SetFillColor(0.1, 0.3, 0.6, 1);
        context->FillRect(0, 0, 80, 40);
        logo.EndPage();
        logo.Finish();
    }
    std::filesystem::create_directories(folder / "Images");
    MakeStamp().SavePng((folder / "Images" / "tampon.png").string());
    const std::filesystem::path path = folder / "facture";
    std::ofstream(path, std::ios::binary) << kTemplate;
    return path.string();
}

// Numbered values, as an invoice offers its lines; the names asked are kept.
class Values : public CPDocVariablesProvider {
public:
    Values() {
        mValues = {{"NUMERO", "12"}, {"CLIENT", "Soci\x8Et\x8E Martin"}, {"TOTAL", "465,00"}};
        for (int i = 1; i <= 30; ++i) {
            mValues["DESIG" + std::to_string(i)] = "Article " + std::to_string(i);
            mValues["MONTANT" + std::to_string(i)] = std::to_string(i) + ",00";
        }
    }
    explicit Values(std::map<std::string, std::string> values) : mValues(std::move(values)) {}

    bool GetVariable(ConstStringPtr name, StringPtr value, int) override {
        const std::string key(reinterpret_cast<const char*>(name + 1), name[0]);
        asked.push_back(key);
        const auto found = mValues.find(key);
        if (found == mValues.end())
            return false;
        CopyPString(value, CPPString::FromCString(found->second.c_str()), 255);
        return true;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, std::string> mValues;
};

// The pages of a PDF file as a printable, one column of pages: how the written invoice is
// previewed, since the maker itself prints its whole template onto one page.
class PdfPages : public CPPrintable {
public:
    explicit PdfPages(const std::string& path) : mDocument(platform::PdfDocument::Open(path)) {}
    int Count() const { return mDocument ? mDocument->PageCount() : 0; }
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = static_cast<std::uint16_t>(Count());
        acrossFirst = false;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override {
        env->DrawPDFPage(mDocument.get(), rect, page->GetPageNumber());
    }

private:
    std::unique_ptr<platform::PdfDocument> mDocument;
};

// The invoice written as "Facture 12.pdf" in the folder, from the files written there; the PDF's
// path, empty when it could not be written.
inline std::string WritePdf(const std::filesystem::path& folder) {
    Values values;
    CPFileSpec templateFile;
    CPFileSpec folderSpec;
    CPFileSpec output;
    if (!PathToFileSpec(WriteFiles(folder), templateFile) || !PathToFileSpec(folder.string(), folderSpec) ||
        !PathToFileSpec((folder / "Facture 12").string(), output))
        return {};
    CPFolderRefReader source = CPFolderRefReader::FromFileSpec(templateFile);
    CPDocMaker maker(nullptr, CPFolderRef::FromFileSpec(folderSpec), &source, CPPrintFormat(), &values);
    return maker.WritePdf(output) ? FileSpecToPath(output) : std::string();
}

}  // namespace sample_invoice
