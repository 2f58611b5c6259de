#pragma once
// The group's currencies as a list. The accounts keep no copies of them: the list never reaches
// the accounts.

#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

// The descriptor and the provider, built before the viewer and gone after it.
struct QLRUserDevisesListeParts {
    explicit QLRUserDevisesListeParts(QLRUserPreferences* group);

    QLRDeviseDataStructure mListStructure;
    CPDataViewerResourceProvider mListProvider;
};

class QLRUserDevisesListe : private QLRUserDevisesListeParts, public QLRUserDataViewer {
public:
    explicit QLRUserDevisesListe(QLRUserPreferences* group);

    // The viewer shows the currencies; rows can be dragged.
    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;

    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    void GetRecordName(std::int16_t, StringPtr name) override { name[0] = 0; }
};
