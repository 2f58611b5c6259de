/*
 * Stands in for the statement import until SetStatementImportServices is given an object, which
 * stays the caller's to keep alive.
 */
#include "model/context/QLRStatementImportServices.h"

namespace {
QLRStatementImportServices gNoStatementImportServices;
QLRStatementImportServices* gStatementImportServices = nullptr;
}  // namespace

void QLRStatementImportServices::ImportStatementFile(QLRCompteModuleLink&, const CPFileSpec&, std::int16_t) {}

bool QLRStatementImportServices::RefusesStatementFile(const CPFileSpec&) {
    // False means "not refused" rather than "imported": a caller may go on, and the default import
    // then does nothing.
    return false;
}

QLRStatementImportServices& GetStatementImportServices() {
    return gStatementImportServices != nullptr ? *gStatementImportServices : gNoStatementImportServices;
}

void SetStatementImportServices(QLRStatementImportServices* services) {
    gStatementImportServices = services;
}
