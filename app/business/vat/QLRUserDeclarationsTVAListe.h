#pragma once
// The group's stored VAT returns as a list of records: name, year and period. No account keeps
// returns, and a return has no operations of its own to open.

#include "app/group/QLRUserDataViewer.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>

class QLRUserDeclarationsTVAListe
    : private QLRUserListeParts_T<QLRDeclarationTVADataStructure, CPDataViewerResourceProvider>,
      public QLRUserRecordListe {
public:
    explicit QLRUserDeclarationsTVAListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    // Opens nothing.
    bool OpenRecordDetail(std::int32_t) override { return false; }
    QLRDetailFilter* NewRecordDetail(std::int16_t) override { return nullptr; }
};
