#include "model/context/QLRContainerServices.h"

QLRContainerCompte* QLRContainerServices::FindOpenCompte(const CPFileSpec&) const {
    return nullptr;
}

bool QLRContainerServices::OpenCompte(const CPFileSpec&, QLRContainerCompte*& compte, bool) {
    compte = nullptr;
    return false;
}
