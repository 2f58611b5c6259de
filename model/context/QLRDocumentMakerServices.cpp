#include "model/context/QLRDocumentMakerServices.h"

#include "framework/graphics/CPPrinting.h"

namespace {
QLRDocumentMakerServices gNothing;
QLRDocumentMakerServices* gServices = nullptr;
}  // namespace

bool QLRDocumentMakerServices::FillDocumentTemplate(const CPFileSpec&, const CPFileSpec&,
                                                    const QLRDocumentVariableGetter&) {
    return false;
}

void QLRDocumentMakerServices::RunPageSetupFor(QLRUserPreferences*, std::int16_t) {}

bool QLRDocumentMakerServices::RunPageLayout(CPPrintFormat& settings) {
    return settings.RunPageSetup();
}

bool QLRDocumentMakerServices::MakeTextDocument(const CPFileSpec&, const CPFileSpec&, CPCommandHandler*,
                                                CPPrintFormat*, QLRDocumentObject&, const CPFileSpec&) {
    return false;
}

QLRDocumentMakerServices& GetDocumentMakerServices() {
    return gServices != nullptr ? *gServices : gNothing;
}

void SetDocumentMakerServices(QLRDocumentMakerServices* services) {
    gServices = services;
}
