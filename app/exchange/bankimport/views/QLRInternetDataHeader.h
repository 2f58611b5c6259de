#pragma once
// The column header of the downloaded-lines list: seven columns kept in the account as
// "Écritures internet (colonnes)". The sort is the module's line order; a click on a title always
// sorts on that column alone, ascending, and the selection keeps its row positions.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/lists/CPListHeader.h"

class QLRInternetDataHeader : public CPListHeader {
public:
    static constexpr std::int16_t kRecordID = 10003;

    // The stored columns of the account, then the defaults for those missing.
    QLRInternetDataHeader(QLRCompte& compte, QLRCompteTel& module);
    // The columns back into the account.
    ~QLRInternetDataHeader() override;

    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    CPListView* GetListView() override { return mView; }
    void SetListView(CPListView* view) { mView = view; }
    // The columns missing, "Montant" or its pair shown, the module's font; then the framework's.
    void Refresh() override;
    // The module's keys; false, so that a click sorts on the column alone, ascending.
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    // The table's click on a title: that column alone, ascending, whatever the table thought the
    // order should become.
    void SetPrimarySort(std::int16_t columnId, bool ascending) override;
    // A width too narrow for the shown columns' minimums (a table not laid out yet among others)
    // leaves them as they are: the framework would hide them for good.
    void FitColumns(std::int16_t totalWidth) override;
    // "Dépense" and "Recette" keep one width.
    void SetColumnWidth(std::int16_t index, std::uint16_t width) override;
    bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) override;
    void Store();

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    CPListView* mView = nullptr;
};
