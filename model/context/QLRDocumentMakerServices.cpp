/*
 * Fills templates and makes PDF documents by handing the work to the document maker library,
 * behind an object that can be replaced at run time. Callers reach it through
 * GetDocumentMakerServices, which falls back on a built-in instance when none is installed. The
 * template copier stands apart and works on files and folder documents alike.
 */
#include "model/context/QLRDocumentMakerServices.h"

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/graphics/docmaker/CPDocTemplate.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/storage/store/CPFolderRefReader.h"

#include <string>

namespace {
QLRDocumentMakerServices gNoDocumentMakerServices;
// Not owned: whoever installs an object keeps it alive until another one, or null, takes its
// place.
QLRDocumentMakerServices* gDocumentMakerServices = nullptr;
}  // namespace

namespace {
// Adapts the filler's plain callback to the caller's getter, which travels as the untyped data
// pointer. An empty getter answers false here, where calling it would throw.
bool AskGetter(ConstStringPtr name, StringPtr value, void* data, int) {
    const auto& getter = *static_cast<const QLRDocumentVariableGetter*>(data);
    return getter && getter(name, value);
}
}  // namespace

bool QLRDocumentMakerServices::FillDocumentTemplate(const CPFileSpec& modele, const CPFileSpec& target,
                                                    const QLRDocumentVariableGetter& variables) {
    // The filler works on a copy, so the caller's target stays as given.
    CPFileSpec destination = target;
    // The const dropped here to fit the void pointer is put back by AskGetter.
    return ::FillDocumentTemplate(modele, destination, AskGetter,
                                  const_cast<void*>(static_cast<const void*>(&variables)));
}

void QLRDocumentMakerServices::RunPageSetupFor(QLRUserPreferences*, std::int16_t) {}

bool QLRDocumentMakerServices::RunPageLayout(CPPrintFormat& settings) {
    return settings.RunPageSetup();
}

bool QLRDocumentMakerServices::MakeTextDocument(const CPFileSpec& modele, const CPFileSpec& includes,
                                                CPCommandHandler* handler, CPPrintFormat* settings,
                                                QLRDocumentObject&, const CPFileSpec& pdf) {
    // The maker appends ".pdf" itself.
    std::string path = FileSpecToPath(pdf);
    // Without this, "Facture.pdf" would come out as "Facture.pdf.pdf"; it is cut to "Facture"
    // first. A path of just ".pdf" is left alone, as nothing would remain of it.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0)
        path.resize(path.size() - 4);
    CPFileSpec output;
    if (!PathToFileSpec(path, output))
        return false;
    // Declared before the maker, which receives its address, so that it is destroyed after it.
    CPFolderRefReader source = CPFolderRefReader::FromFileSpec(modele);
    // The document's values come from the provider its caller made current (an invoice's).
    CPDocMaker maker(handler, CPFolderRef::FromFileSpec(includes), &source,
                     settings != nullptr ? *settings : CPPrintFormat(), CPDocVariablesProvider::GetCurrent());
    return maker.WritePdf(output);
}

bool QLRTemplateCopy::CopyModele(const CPFileSpec& modele, const CPFileSpec& destination) {
    CPFileSpec folder;
    if (!GetParentFolderSpec(destination, folder))
        return false;
    // A name without a "." has no extension.
    const bool hasExtension = GetFileSpecName(modele, false).Length() != GetFileSpecName(modele, true).Length();
    // Only used when the two name lengths above differ, which is how an extension is detected.
    const CPPString extension = GetFileSpecExtension(modele);
    // The base name comes from the destination and the extension from the template: "Lettre" and
    // "rtf" give "Lettre.rtf". Each step is held to 255 characters, the most a Pascal string can
    // count, so a very long name loses its ending.
    CPPString name = GetFileSpecName(destination, true);
    if (hasExtension)
        name = CPPString::ConcatTruncated(CPPString::ConcatTruncated(name, CPPString::FromCString("."), 255),
                                          extension, 255);
    return FolderSpecExists(modele) ? CopyFolderContents(modele, folder, name)
                                    : CopyFileSpecToFolder(modele, folder, name);
}

QLRDocumentMakerServices& GetDocumentMakerServices() {
    return gDocumentMakerServices != nullptr ? *gDocumentMakerServices : gNoDocumentMakerServices;
}

void SetDocumentMakerServices(QLRDocumentMakerServices* services) {
    gDocumentMakerServices = services;
}
