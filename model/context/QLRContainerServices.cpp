#include "model/context/QLRContainerServices.h"

std::int32_t QLRContainerServices::CountOpenComptes() const {
    return 0;
}

QLRContainerCompte* QLRContainerServices::GetOpenCompte(std::int32_t) const {
    return nullptr;
}

QLRContainerCompte* QLRContainerServices::FindOpenCompte(const CPFileSpec&) const {
    return nullptr;
}

bool QLRContainerServices::OpenCompte(const CPFileSpec&, QLRContainerCompte*& compte, bool) {
    compte = nullptr;
    return false;
}

bool QLRContainerServices::NewCompte(CPFileSpec, QLRContainerCompte*&, std::uint32_t) {
    return false;
}

bool QLRContainerServices::OpenSmallNote(QLRSmallNoteHandler*, OSType, std::uint32_t, std::uint32_t, std::int16_t,
                                         ConstStringPtr, const CPText&, const QLRSmallNoteInfos&) {
    return false;
}

void QLRContainerServices::CloseSmallNote(QLRSmallNoteHandler*, OSType, std::uint32_t, std::uint32_t) {}

bool QLRContainerServices::CopyFileToFolder(const CPFileSpec&, const CPFileSpec&, ConstStringPtr) {
    return false;
}

void QLRContainerServices::CloseAllComptes() {}

bool QLRContainerServices::OpenGroup(const CPFileSpec&, bool) {
    return false;
}

void QLRContainerServices::ShowDisplay(std::int16_t) {}
