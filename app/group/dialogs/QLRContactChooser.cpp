#include "app/group/dialogs/QLRContactChooser.h"

#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordConventions.h"

QLRContactInfos::QLRContactInfos() {
    ClearRecord(*this);
}

QLRFindAddressListItem::QLRFindAddressListItem(CPDialog* owner, std::int16_t index,
                                               const std::vector<QLRContactInfos>& contacts)
    : CPDialogTextListItem(owner, index), mOwner(owner), mContacts(contacts) {
    RefreshContacts();
}

void QLRFindAddressListItem::RefreshContacts() {
    DeleteAllRows();
    for (const QLRContactInfos& contact : mContacts) {
        CPPString names = CPPString::FromPString(contact.address.prenom);
        if (names.Length() != 0 && contact.address.nom[0] != 0)
            names.Append(CPPString::FromCString(" ").GetPtr());
        names.Append(contact.address.nom);
        CPPString row;
        for (ConstStringPtr part : {static_cast<ConstStringPtr>(contact.address.societe),
                                    static_cast<ConstStringPtr>(names.GetPtr()),
                                    static_cast<ConstStringPtr>(contact.address.ville)}) {
            if (part[0] == 0)
                continue;
            if (row.Length() != 0)
                row.Append(CPPString::FromCString(" - ").GetPtr());
            row.Append(part);
        }
        AddRowText(row.GetPtr(), false);
    }
    RefreshList();
}
