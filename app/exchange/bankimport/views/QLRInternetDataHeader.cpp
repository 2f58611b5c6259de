/*
 * Carries the lines list's columns between the account's preferences and the screen. Construction
 * loads the stored columns, and Refresh completes them from a table of defaults, makes one amount
 * form show and hands font and size to the module; the destructor stores the columns again. The
 * sort keys live in the module instead: SetSort writes them there, re-sorts the lines and restores
 * the selection before the base class is told. The account and module are held by reference and
 * must outlive the header.
 */
#include "app/exchange/bankimport/views/QLRInternetDataHeader.h"

#include "app/exchange/bankimport/views/QLRInternetAmountColumns.h"
#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <iterator>

namespace {

namespace line_col = qlr_internet_line_column;

constexpr std::int16_t kLineColumnTitles = 441;
constexpr std::int16_t kLineColumnHelp = 404;
constexpr std::int16_t kLineDefaultFontSize = 11;
constexpr QLRInternetAmountColumns kLineAmountColumns{line_col::kMontant, line_col::kDepense, line_col::kRecette};
// "Écritures internet (colonnes)", Mac Roman.
constexpr char kLineColumnsName[] = "\x83" "critures internet (colonnes)";

struct InternetLineColumn {
    std::int16_t id;
    std::int16_t title;  // entry of the titles list; 0: none
    bool shown;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
};

// The order matters: Refresh uses it to place a column missing from a stored layout. The signed
// amount starts hidden and the pair shown, and the last column has no title and a fixed width of
// 13.
constexpr InternetLineColumn kInternetLineColumns[] = {
    {line_col::kDate, 4, true, 70, 45, 100, 0},         {line_col::kNumero, 5, true, 50, 20, 200, 5},
    {line_col::kLibelle, 6, true, 1000, 20, 2000, 256}, {line_col::kMontant, 7, false, 90, 20, 400, 1},
    {line_col::kDepense, 8, true, 90, 20, 400, 1},      {line_col::kRecette, 9, true, 90, 20, 400, 1},
    {line_col::kEmpty, 0, true, 13, 13, 13, 4096},
};

}  // namespace

QLRInternetDataHeader::QLRInternetDataHeader(QLRCompte& compte, QLRCompteTel& module)
    : mCompte(compte), mModule(module) {
    if (CPResourceSet* prefs = compte.GetPreferencesSet(); prefs != nullptr && prefs->Exists(kRecordID))
        prefs->GetArray(kRecordID, GetItems());
    // Also covers an account without a stored record, where every column comes from the table. The
    // module must already accept a font here.
    Refresh();
}

QLRInternetDataHeader::~QLRInternetDataHeader() {
    // An exception leaving a destructor would end the program.
    try {
        Store();
    } catch (...) {
        // The account keeps the columns it had.
    }
}

void QLRInternetDataHeader::Store() {
    if (CPResourceSet* prefs = mCompte.GetPreferencesSet())
        prefs->PutArray(kRecordID, CPPString::FromCString(kLineColumnsName).GetPtr(), GetItems());
}

void QLRInternetDataHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::Read(stream, encoding);
    // The columns just read may lack some, or show both amount forms, so they are completed at
    // once.
    Refresh();
}

void QLRInternetDataHeader::Refresh() {
    for (std::size_t i = 0; i < std::size(kInternetLineColumns); ++i) {
        const InternetLineColumn& column = kInternetLineColumns[i];
        const CPPString title =
            column.title != 0 ? CPPString::FromStringList(kLineColumnTitles, column.title) : CPPString();
        // A column missing from a stored layout goes before the next one it has.
        std::int16_t before = 0;
        if (FindColumnByID(column.id) == 0) {
            // With both pair columns missing, the expense one goes before the empty column and the
            // income one then does too, which keeps the table's order.
            for (std::size_t next = i + 1; next < std::size(kInternetLineColumns) && before == 0; ++next) {
                if (FindColumnByID(kInternetLineColumns[next].id) != 0)
                    before = kInternetLineColumns[next].id;
            }
        }
        DefineColumn(column.id, false, column.shown, column.width, column.min, column.max, title.GetPtr(),
                     column.style, before);
    }
    // Must follow the loop, as it finds the columns by id.
    ShowOneAmountForm(*this, kLineAmountColumns);
    mModule.SetFont(static_cast<std::uint16_t>(GetListFont(GetFontNumber(CPPString::FromCString("Lucida Grande").GetPtr()))));
    mModule.SetFontSize(static_cast<std::uint16_t>(GetListFontSize(kLineDefaultFontSize)));
    CPListHeader::Refresh();
}

bool QLRInternetDataHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                    bool& secondaryAscending) {
    const QLRInternetSortKeys& keys = mModule.GetLineSort();
    primary = static_cast<std::int16_t>(keys.key1);
    ascending = keys.ascending1 != 0;
    secondary = static_cast<std::int16_t>(keys.key2);
    secondaryAscending = keys.ascending2 != 0;
    return false;
}

bool QLRInternetDataHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                    bool secondaryAscending) {
    QLRInternetSortKeys keys;
    keys.key1 = static_cast<std::uint16_t>(primary);
    keys.ascending1 = ascending ? 1 : 0;
    keys.key2 = static_cast<std::uint16_t>(secondary);
    keys.ascending2 = secondaryAscending ? 1 : 0;
    mModule.SetLineSort(keys);
    // The same row positions stay selected, whatever lines they now show; taken before the list
    // follows the sorted lines.
    const std::vector<std::uint32_t> kept = mModule.GetSelectedLines();
    // The keys must be in the module first, since this call takes none.
    mModule.SortDisplayedLines();
    mModule.SelectLines(kept);
    return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

void QLRInternetDataHeader::FitColumns(std::int16_t totalWidth) {
    if (RoomForShownColumns(*this, totalWidth))
        CPListHeader::FitColumns(totalWidth);
}

void QLRInternetDataHeader::SetPrimarySort(std::int16_t columnId, bool) {
    SetSort(columnId, true, 0, true);
}

void QLRInternetDataHeader::SetColumnWidth(std::int16_t index, std::uint16_t width) {
    SetAmountColumnWidth(*this, kLineAmountColumns, index, width);
}

bool QLRInternetDataHeader::GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    if (columnId < line_col::kDate || columnId > line_col::kEmpty)
        return false;
    // Date is 1 and takes entry 3, the empty column is 7 and takes entry 9; entry 2 of the same
    // list is the help of the list itself.
    CPPString::FromStringList(kLineColumnHelp, static_cast<std::int16_t>(columnId + 2)).CopyTo(text);
    return true;
}
