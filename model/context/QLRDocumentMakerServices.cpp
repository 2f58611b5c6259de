#include "model/context/QLRDocumentMakerServices.h"

namespace {
QLRDocumentMakerServices gNothing;
QLRDocumentMakerServices* gServices = nullptr;
}  // namespace

bool QLRDocumentMakerServices::FillDocumentTemplate(const CPFileSpec&, const CPFileSpec&,
                                                    const QLRDocumentVariableGetter&) {
    return false;
}

void QLRDocumentMakerServices::RunPageSetupFor(QLRUserPreferences*, std::int16_t) {}

QLRDocumentMakerServices& GetDocumentMakerServices() {
    return gServices != nullptr ? *gServices : gNothing;
}

void SetDocumentMakerServices(QLRDocumentMakerServices* services) {
    gServices = services;
}
