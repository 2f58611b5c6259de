#include "model/context/QLRStatementImportServices.h"

namespace {
QLRStatementImportServices gNothing;
QLRStatementImportServices* gServices = nullptr;
}  // namespace

void QLRStatementImportServices::ImportStatementFile(QLRCompteModuleLink&, const CPFileSpec&, std::int16_t) {}

QLRStatementImportServices& GetStatementImportServices() {
    return gServices != nullptr ? *gServices : gNothing;
}

void SetStatementImportServices(QLRStatementImportServices* services) {
    gServices = services;
}
