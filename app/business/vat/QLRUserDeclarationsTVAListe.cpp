#include "app/business/vat/QLRUserDeclarationsTVAListe.h"

#include "documents/group/QLRUserPreferences.h"

namespace {

const QLRListColumn kDeclarationsColumns[] = {{1, 250, qlr_align::kLeft}, {2}, {3}};
// Kind 0: returns are the group's alone. No window title of its own.
const QLRUserListeSpec kDeclarationsListeSpec{1077, 1091, 10042, false, kDeclarationsColumns, 0};

}  // namespace

QLRUserDeclarationsTVAListe::QLRUserDeclarationsTVAListe(QLRUserPreferences* group)
    : QLRUserListeParts_T(group->GetDeclarationsTVASet()), QLRUserRecordListe(group, kDeclarationsListeSpec) {}

void QLRUserDeclarationsTVAListe::SetData() {
    BindParts(&mListStructure, &mListProvider, GetUserPreferences()->GetDeclarationsTVASet());
}
