#include "model/context/QLRWindowServices.h"

namespace {
QLRWindowServices gNothing;
QLRWindowServices* gServices = nullptr;
}  // namespace

void QLRWindowServices::OpenNewCompteAssistant(QLRUserPreferences*) {}

QLRWindowServices& GetWindowServices() {
    return gServices != nullptr ? *gServices : gNothing;
}

void SetWindowServices(QLRWindowServices* services) {
    gServices = services;
}
