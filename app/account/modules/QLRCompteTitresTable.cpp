/*
 * Computes and dresses a securities table one line at a time. For a row, PrepareRow reads the
 * security and its period figures through the owner's virtual methods into members, ComputeCell
 * turns those members into cell values, and FinishRow ends the pass. Colors, bold, zero stripping
 * and the blank totals are laid over what CPTable returns. Messages from the module, the
 * securities' set and the account's totals trigger a recompute, except that data messages are
 * ignored between PrepareRow and FinishRow. The account subclass supplies records and totals by
 * resource ID, and the column header shares the same column numbers.
 */
#include "app/account/modules/QLRCompteTitresTable.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/modules/QLRCompteTitres.h"
#include "app/account/modules/QLRModuleTables.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kTitresTitles = 365;
constexpr std::uint16_t kEveryStatus = 7;
// These values go to NewTitreDetail as its side argument, so they must match the coding given at
// its declaration.
constexpr std::uint8_t kSales = 0;
constexpr std::uint8_t kPurchases = 1;
constexpr std::uint8_t kBothSidesTitre = 2;

// Unlike Shown, this ignores which statuses the module displays.
double AllStatuses(const MontantSet& set) {
    return set.prevu + set.engage + set.pointe;
}

}  // namespace

// ---- Table ----

QLRTitresTable::QLRTitresTable(QLRModule& module, QLRUserPreferences* group, CPResourceSet* titres)
    : mModule(module), mGroup(group), mTitresSet(titres) {
    module.AddListener(this);
    // The set is optional. Without one, the table still follows the module and any kTitresChanged
    // message that reaches it.
    if (titres != nullptr)
        titres->AddListener(this);
    SetBuffer(&mBuffer);
}

void QLRTitresTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // Both pointers are compared as CPBroadcaster so that the same base subobject is tested.
    // Module messages are settled before the mPreparing test, so a change of currency or statuses
    // is not dropped.
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
        return;
    }
    // A message sent while a row is being read would otherwise restart the computation that is
    // reading it.
    if (mPreparing)
        return;
    // kTitresChanged is accepted from any broadcaster, while a resource message counts only when
    // it comes from this table's own set.
    if ((kind == qlr_toto_message::kKind && number == qlr_toto_message::kTitresChanged) ||
        (kind == cp_rsrc_message::kKind && mTitresSet != nullptr &&
         &broadcaster == static_cast<CPBroadcaster*>(mTitresSet)))
        RecomputeAndBroadcast();
}

QLRTitresTable::~QLRTitresTable() = default;

bool QLRTitresTable::IsQuantity(std::int16_t column) {
    using namespace qlr_titres_column;
    return column == kQteInitiale || column == kQteAchetee || column == kQteVendue || column == kQteFinale;
}

bool QLRTitresTable::IsPercentage(std::int16_t column) {
    return column == qlr_titres_column::kPctGain || column == qlr_titres_column::kPctGainLatent;
}

bool QLRTitresTable::HasTotal(std::int16_t column) {
    using namespace qlr_titres_column;
    // Averages, prices and percentages cannot be added up from one security to the next. Numbers
    // outside 1 to kCount have no total either.
    return column != kPampInitial && column != kPctGain && column != kPampFinal && column != kCours &&
           column != kPctGainLatent && column >= 1 && column <= kCount;
}

bool QLRTitresTable::IsEmphasized(std::int16_t column) {
    using namespace qlr_titres_column;
    return column == kQteInitiale || column == kGainFiscal || column == kQteFinale || column == kGainLatent;
}

void QLRTitresTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    // Without group preferences the format is two decimals and no thousands grouping.
    decimals = mGroup != nullptr ? mGroup->GetDecimales() : 2;
    grouping = mGroup != nullptr && mGroup->GetMilliers();
}

void QLRTitresTable::GetCellFormat(std::int16_t, std::int16_t column, std::int16_t& decimals, bool& grouping) {
    GetDefaultFormat(decimals, grouping);
    if (IsQuantity(column) && mGroup != nullptr)
        decimals = mGroup->GetTitresQtyDecimals();
}

// Works on a copy, so the stored record keeps its prices. With from = 1 and to = 2, a price of 50
// becomes 50 * 2 / 1 = 100. A record without an update date, or with no split in the interval,
// comes back unchanged, and the test on from prevents a division by zero.
Titre QLRTitresTable::SplitAdjusted(const Titre& record, CPDate end) {
    Titre shown = record;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    if (record.dateMAJ != 0 && record.GetSplitsBetween(end, record.dateMAJ, from, to) && from != 0) {
        shown.coursAchat = record.coursAchat * to / from;
        shown.coursVente = record.coursVente * to / from;
    }
    return shown;
}

double QLRTitresTable::Shown(const MontantSet& set) const {
    return (mModule.GetShowPrevu() ? set.prevu : 0.0) + (mModule.GetShowEngage() ? set.engage : 0.0) +
           (mModule.GetShowPointe() ? set.pointe : 0.0);
}

// Everything is cleared first, so a line without a security, such as "Total", cannot show the
// previous line's figures. FinishRow has to follow even then, because mPreparing is already set.
void QLRTitresTable::PrepareRow(std::int16_t row) {
    mValorisation = mGainLatent = 0.0;
    mPctGainLatent = 0.0f;
    mPreparing = true;
    mFigures = TitreFigures();
    mTitre = Titre();
    Titre record;
    mHasTitre = row >= 1 && row <= CountTitreRows() && ReadTitreRow(row, record);
    if (!mHasTitre)
        return;
    const CPPeriod period = GetTitresPeriod();
    mTitre = SplitAdjusted(record, period.GetEndDate());
    // The owner may convert the prices in mTitre here, so the valuation below must come after this
    // call.
    ReadTitreFigures(row, period, mTitre, mFigures);
    // The market value and the latent gain rest on the quantity in all statuses, even when the
    // module hides some of them.
    const float quantite = static_cast<float>(AllStatuses(mFigures.values.quantite));
    mValorisation = mTitre.coursVente * quantite;
    mGainLatent = mValorisation - quantite * mFigures.pampFinal;
    const double cost = mFigures.pampFinal * quantite;
    // For 10 units with an average price of 20 and a price of 25, the value is 250, the cost 200,
    // the gain 50 and the percentage 25. A cost within 0.0001 of zero gives 0 instead of a
    // division by almost nothing.
    mPctGainLatent = cost > -0.0001 && cost < 0.0001 ? 0.0f : static_cast<float>(mGainLatent / cost * 100.0);
}

void QLRTitresTable::FinishRow(std::int16_t) {
    mPreparing = false;
}

double QLRTitresTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                   std::uint8_t&, std::uint8_t&) {
    using namespace qlr_titres_column;
    if (valueIndex != 1 || !mHasTitre)
        return 0.0;
    const TitreTotalValues& values = mFigures.values;
    double value = 0.0;
    switch (column) {
    case kQteInitiale:
        // Quantities and percentages return directly, since currency conversion must apply only to
        // the amounts that leave the switch by break.
        return Shown(values.quantiteInitiale);
    case kQteAchetee:
        return Shown(values.quantiteAchetee);
    case kQteVendue:
        return Shown(values.quantiteVendue);
    case kQteFinale:
        return Shown(values.quantite);
    case kPctGain:
        return mFigures.pctGain;
    case kPctGainLatent:
        return mPctGainLatent;
    case kPampInitial:
        value = mFigures.pampInitial;
        break;
    case kTotalAchats:
        value = Shown(values.totalAchats);
        break;
    case kTotalVentes:
        value = Shown(values.totalVentes);
        break;
    case kGainFiscal:
        value = mFigures.gainFiscal;
        break;
    case kPampFinal:
        value = mFigures.pampFinal;
        break;
    case kCours:
        value = mTitre.coursVente;
        break;
    case kValorisation:
        value = mValorisation;
        break;
    case kGainLatent:
        value = mGainLatent;
        break;
    default:
        return 0.0;
    }
    // The amounts are in the currency the owner put in the figures, and this brings them to the
    // module's.
    return mModule.ConvertAmount(mFigures.devise, 0, value, 0.0);
}

void QLRTitresTable::ValueColor(double value, RGBColor& color) {
    // Zero takes the same color index as negative values.
    qlr_module_table::GroupColor(mGroup, value > 0.0 ? 2 : 1, color);
}

double QLRTitresTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                                    std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    ValueColor(value, color);
    // Replaces whatever style CPTable set. IsEmphasized is virtual, so the owner chooses the bold
    // columns.
    style = IsEmphasized(column) ? cp_table_style::kBold : 0;
    // The record is read again because mTitre belongs to the last prepared row, which may be
    // another one.
    Titre record;
    // Today's price stands out.
    if (column == qlr_titres_column::kCours && row >= 1 && row <= CountTitreRows() && ReadTitreRow(row, record) &&
        record.dateMAJ != 0 && EqualCPDates(record.dateMAJ, GetCurrentCPDate(), false))
        style = cp_table_style::kBold;
    return value;
}

void QLRTitresTable::FinishText(std::int16_t column, StringPtr text) {
    if (mGroup == nullptr || mGroup->GetTitresQtyDecimals() < 1 || (!IsQuantity(column) && !IsPercentage(column)))
        return;
    StripTrailingZeros(text);
    // Byte 0 of a Pascal string is its length. An empty text, such as a blanked total, gets no
    // sign, and a full one of 255 characters has no room for it.
    if (IsPercentage(column) && text[0] != 0 && text[0] < 255)
        text[++text[0]] = '%';
}

void QLRTitresTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                                 RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    CPTable::GetCellText(row, column, valueIndex, text, color, style, justification);
    FinishText(column, text);
}

double QLRTitresTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                                   std::uint8_t& justification) {
    using namespace qlr_titres_column;
    // Columns without a total give 0 here, and GetRowTotalText then blanks their text so that the
    // zero is not displayed.
    const double value = HasTotal(index) ? CPTable::GetRowTotal(index, valueIndex, color, style, justification) : 0.0;
    ValueColor(value, color);
    style = index == kQteInitiale || index == kGainFiscal || index == kQteFinale || index == kGainLatent
                ? cp_table_style::kBold
                : 0;
    return value;
}

void QLRTitresTable::GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                                     std::uint8_t& style, std::uint8_t& justification) {
    CPTable::GetRowTotalText(index, valueIndex, text, color, style, justification);
    if (!HasTotal(index))
        text[0] = 0;
    FinishText(index, text);
}

void* QLRTitresTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool) {
    using namespace qlr_titres_column;
    // The "Total" line lies past the last security and so has no detail.
    if (row < 1 || row > CountTitreRows() || column < 1 || column > kCount)
        return nullptr;
    std::uint8_t side = 0;
    switch (column) {
    case kQteAchetee:
    case kTotalAchats:
        side = kPurchases;
        break;
    case kQteVendue:
    case kTotalVentes:
        side = kSales;
        break;
    case kQteFinale:
    case kValorisation:
    case kGainLatent:
    case kPctGainLatent:
        side = kBothSidesTitre;
        break;
    default:
        return nullptr;
    }
    // The pointer is stored as a QLRDetailFilter, so whoever receives the void pointer must cast
    // it back to exactly that type.
    return static_cast<QLRDetailFilter*>(NewTitreDetail(row, side));
}

// ---- An account's ----

QLRCompteTitresTable::QLRCompteTitresTable(QLRCompteTitres& module)
    : QLRTitresTable(module, module.GetCompte().GetGroupe(), &module.GetTitres()),
      mCompte(module.GetCompte()),
      mTotaux(module.GetCompte().GetTotaux()),
      mModule(module),
      mTitres(&module.GetTitres()) {
    // The inherited ListenToMessage handles these two sources as well, so registering is enough.
    // The module declares its set before its table, and that order must stay, since this
    // constructor already asks for the set.
    mCompte.AddListener(this);
    if (mTotaux != nullptr)
        mTotaux->AddListener(this);
}

bool QLRCompteTitresTable::IsEmphasized(std::int16_t column) {
    using namespace qlr_titres_column;
    // Changes the bold cells only; the "Total" line and the column titles keep their own lists.
    return column == kGainFiscal || column == kPctGain || column == kGainLatent || column == kPctGainLatent;
}

std::int16_t QLRCompteTitresTable::CountTitreRows() {
    return static_cast<std::int16_t>(mTitres->CountResources());
}

bool QLRCompteTitresTable::ReadTitreRow(std::int16_t row, Titre& record) {
    const std::int16_t id = mTitres->GetIDAt(row, true);
    // An ID of 0 means there is no resource at that position, and a failed read also makes the row
    // count as having no security.
    return id != 0 && mTitres->SafeGet(id, &record, sizeof record);
}

void QLRCompteTitresTable::ReadTitreFigures(std::int16_t row, const CPPeriod& period, Titre&, TitreFigures& figures) {
    // Set before the test on the totals, so that the conversion in ComputeCell has a source
    // currency even when the figures stay at zero.
    figures.devise = mCompte.GetDevise();
    if (mTotaux == nullptr)
        return;
    const std::int16_t id = mTitres->GetIDAt(row, true);
    mTotaux->GetTitreTotals(period, id, figures.values);
    // The totals keep the statuses apart and are filtered later by Shown, but gains and average
    // prices are computed for the displayed statuses. A change of statuses therefore needs a full
    // recompute.
    mTotaux->GetTitreGains(period, id, figures.gainFiscal, figures.pctGain, figures.pampInitial, figures.pampFinal,
                           mModule.GetShowPrevu(), mModule.GetShowEngage(), mModule.GetShowPointe());
}

CPPeriod QLRCompteTitresTable::GetTitresPeriod() {
    return mModule.GetPeriod();
}

QLRDetailFilter* QLRCompteTitresTable::NewTitreDetail(std::int16_t row, std::uint8_t side) {
    // The detail is given a fixed status value, not the module's display choices.
    return new QLRCompteTitresDetailFilter(mCompte, false, false, kEveryStatus, side, mTitres->GetIDAt(row, true));
}

// ---- Headers ----

void QLRTitresColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    using namespace qlr_titres_column;
    // Entries beyond the columns are left to the base header.
    if (entry < 1 || entry > kCount) {
        CPTableHeader::GetEntryName(entry, text, style, color);
        return;
    }
    // The column number is also the index in the string list, so renumbering the columns means
    // reordering the list.
    CopyPString(text, CPPString::FromStringList(kTitresTitles, entry).GetPtr(), 255);
    style = entry == kQteInitiale || entry == kGainFiscal || entry == kQteFinale || entry == kGainLatent
                ? cp_table_style::kBold
                : 0;
}

bool QLRTitresColumns::IsDividerEntry(std::int16_t entry) {
    using namespace qlr_titres_column;
    // The line is drawn before the entry.
    return entry == kQteAchetee || entry == kQteVendue || entry == kQteFinale || entry == kCours;
}
