#include "model/context/QLRDocumentMakerServices.h"

#include "framework/graphics/CPPrinting.h"

namespace {
QLRDocumentMakerServices gNoDocumentMakerServices;
QLRDocumentMakerServices* gDocumentMakerServices = nullptr;
}  // namespace

bool QLRDocumentMakerServices::FillDocumentTemplate(const CPFileSpec&, const CPFileSpec&,
                                                    const QLRDocumentVariableGetter&) {
    return false;
}

void QLRDocumentMakerServices::RunPageSetupFor(QLRUserPreferences*, std::int16_t) {}

bool QLRDocumentMakerServices::RunPageLayout(CPPrintFormat& settings) {
    return settings.DoPageSetup();
}

bool QLRDocumentMakerServices::MakeTextDocument(const CPFileSpec&, const CPFileSpec&, CPCommandHandler*,
                                                CPPrintFormat*, QLRDocumentObject&, const CPFileSpec&) {
    return false;
}

QLRDocumentMakerServices& GetDocumentMakerServices() {
    return gDocumentMakerServices != nullptr ? *gDocumentMakerServices : gNoDocumentMakerServices;
}

void SetDocumentMakerServices(QLRDocumentMakerServices* services) {
    gDocumentMakerServices = services;
}
