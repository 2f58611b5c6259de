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
constexpr std::uint8_t kSales = 0;
constexpr std::uint8_t kPurchases = 1;
constexpr std::uint8_t kBothSidesTitre = 2;

double AllStatuses(const MontantSet& set) {
    return set.prevu + set.engage + set.pointe;
}

}  // namespace

// ---- Table ----

QLRCompteTitresTable::QLRCompteTitresTable(QLRCompteTitres& module)
    : mCompte(module.GetCompte()),
      mTotaux(module.GetCompte().GetTotaux()),
      mModule(module),
      mTitres(&module.GetTitres()) {
    mCompte.AddListener(this);
    module.AddListener(this);
    if (mTotaux != nullptr)
        mTotaux->AddListener(this);
    mTitres->AddListener(this);
    SetBuffer(&mBuffer);
}

QLRCompteTitresTable::~QLRCompteTitresTable() = default;

bool QLRCompteTitresTable::IsQuantity(std::int16_t column) {
    using namespace qlr_titres_column;
    return column == kQteInitiale || column == kQteAchetee || column == kQteVendue || column == kQteFinale;
}

bool QLRCompteTitresTable::IsPercentage(std::int16_t column) {
    return column == qlr_titres_column::kPctGain || column == qlr_titres_column::kPctGainLatent;
}

bool QLRCompteTitresTable::HasTotal(std::int16_t column) {
    using namespace qlr_titres_column;
    return column != kPampInitial && column != kPctGain && column != kPampFinal && column != kCours &&
           column != kPctGainLatent && column >= 1 && column <= kCount;
}

void QLRCompteTitresTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    decimals = group != nullptr ? group->GetDecimales() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

void QLRCompteTitresTable::GetCellFormat(std::int16_t, std::int16_t column, std::int16_t& decimals, bool& grouping) {
    GetDefaultFormat(decimals, grouping);
    QLRUserPreferences* group = mCompte.GetGroupe();
    if (IsQuantity(column) && group != nullptr)
        decimals = group->GetTitresQtyDecimals();
}

Titre QLRCompteTitresTable::SplitAdjusted(const Titre& record, CPDate end) {
    Titre shown = record;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    if (record.dateMAJ != 0 && record.GetSplitsBetween(end, record.dateMAJ, from, to) && from != 0) {
        shown.coursAchat = record.coursAchat * to / from;
        shown.coursVente = record.coursVente * to / from;
    }
    return shown;
}

double QLRCompteTitresTable::Shown(const MontantSet& set) const {
    return (mModule.GetShowPrevu() ? set.prevu : 0.0) + (mModule.GetShowEngage() ? set.engage : 0.0) +
           (mModule.GetShowPointe() ? set.pointe : 0.0);
}

void QLRCompteTitresTable::PrepareRow(std::int16_t row) {
    mPampInitial = mPampFinal = mGainFiscal = mValorisation = mGainLatent = 0.0;
    mPctGain = mPctGainLatent = 0.0f;
    mPreparing = true;
    mValues = TitreTotalValues();
    mTitre = Titre();
    mTitreID = row >= 1 && row <= mTitres->CountResources() ? mTitres->GetIDAt(row, true) : 0;
    mDevise = mCompte.GetDevise();
    if (mTitreID == 0)
        return;
    Titre record;
    if (!mTitres->SafeGet(mTitreID, &record, sizeof record))
        return;
    const CPPeriod& period = mModule.GetPeriod();
    mTitre = SplitAdjusted(record, period.GetEndDate());
    if (mTotaux == nullptr)
        return;
    mTotaux->GetTitreTotals(period, mTitreID, mValues);
    mTotaux->GetTitreGains(period, mTitreID, mGainFiscal, mPctGain, mPampInitial, mPampFinal, mModule.GetShowPrevu(),
                           mModule.GetShowEngage(), mModule.GetShowPointe());
    const float quantite = static_cast<float>(AllStatuses(mValues.quantite));
    mValorisation = mTitre.coursVente * quantite;
    mGainLatent = mValorisation - quantite * mPampFinal;
    const double cost = mPampFinal * quantite;
    mPctGainLatent = cost > -0.0001 && cost < 0.0001 ? 0.0f : static_cast<float>(mGainLatent / cost * 100.0);
}

void QLRCompteTitresTable::FinishRow(std::int16_t) {
    mPreparing = false;
}

double QLRCompteTitresTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                         std::uint8_t&, std::uint8_t&) {
    using namespace qlr_titres_column;
    if (valueIndex != 1 || mTitreID == 0)
        return 0.0;
    double value = 0.0;
    switch (column) {
    case kQteInitiale:
        return Shown(mValues.quantiteInitiale);
    case kQteAchetee:
        return Shown(mValues.quantiteAchetee);
    case kQteVendue:
        return Shown(mValues.quantiteVendue);
    case kQteFinale:
        return Shown(mValues.quantite);
    case kPctGain:
        return mPctGain;
    case kPctGainLatent:
        return mPctGainLatent;
    case kPampInitial:
        value = mPampInitial;
        break;
    case kTotalAchats:
        value = Shown(mValues.totalAchats);
        break;
    case kTotalVentes:
        value = Shown(mValues.totalVentes);
        break;
    case kGainFiscal:
        value = mGainFiscal;
        break;
    case kPampFinal:
        value = mPampFinal;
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
    return mModule.ConvertAmount(mDevise, 0, value, 0.0);
}

void QLRCompteTitresTable::ValueColor(double value, RGBColor& color) {
    qlr_module_table::GroupColor(mCompte.GetGroupe(), value > 0.0 ? 2 : 1, color);
}

double QLRCompteTitresTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                          RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    using namespace qlr_titres_column;
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    ValueColor(value, color);
    style = 0;
    if (column == kGainFiscal || column == kPctGain || column == kGainLatent || column == kPctGainLatent) {
        style = cp_table_style::kBold;
    } else if (column == kCours && row >= 1 && row <= mTitres->CountResources()) {
        Titre record;
        // Today's price stands out.
        if (mTitres->SafeGet(mTitres->GetIDAt(row, true), &record, sizeof record) && record.dateMAJ != 0 &&
            EqualCPDates(record.dateMAJ, GetCurrentCPDate(), false))
            style = cp_table_style::kBold;
    }
    return value;
}

void QLRCompteTitresTable::FinishText(std::int16_t column, StringPtr text) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    if (group == nullptr || group->GetTitresQtyDecimals() < 1 || (!IsQuantity(column) && !IsPercentage(column)))
        return;
    StripTrailingZeros(text);
    if (IsPercentage(column) && text[0] != 0 && text[0] < 255)
        text[++text[0]] = '%';
}

void QLRCompteTitresTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                       StringPtr text, RGBColor& color, std::uint8_t& style,
                                       std::uint8_t& justification) {
    CPTable::GetCellText(row, column, valueIndex, text, color, style, justification);
    FinishText(column, text);
}

double QLRCompteTitresTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                         std::uint8_t& style, std::uint8_t& justification) {
    using namespace qlr_titres_column;
    const double value = HasTotal(index) ? CPTable::GetRowTotal(index, valueIndex, color, style, justification) : 0.0;
    ValueColor(value, color);
    style = index == kQteInitiale || index == kGainFiscal || index == kQteFinale || index == kGainLatent
                ? cp_table_style::kBold
                : 0;
    return value;
}

void QLRCompteTitresTable::GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text,
                                           RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    CPTable::GetRowTotalText(index, valueIndex, text, color, style, justification);
    if (!HasTotal(index))
        text[0] = 0;
    FinishText(index, text);
}

void* QLRCompteTitresTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool) {
    using namespace qlr_titres_column;
    if (row < 1 || row > mTitres->CountResources() || column < 1 || column > kCount)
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
    return static_cast<QLRDetailFilter*>(
        new QLRCompteTitresDetailFilter(mCompte, false, false, kEveryStatus, side, mTitres->GetIDAt(row, true)));
}

void QLRCompteTitresTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
        return;
    }
    if (mPreparing)
        return;
    if ((kind == qlr_toto_message::kKind && number == qlr_toto_message::kTitresChanged) ||
        (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mTitres)))
        RecomputeAndBroadcast();
}

// ---- Headers ----

QLRCompteTitresColumns::QLRCompteTitresColumns(CPTable& table, QLRCompteTitres& module)
    : CPTableHeader(table, false), mModule(module) {}

void QLRCompteTitresColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    using namespace qlr_titres_column;
    if (entry < 1 || entry > kCount) {
        CPTableHeader::GetEntryName(entry, text, style, color);
        return;
    }
    CopyPString(text, CPPString::FromStringList(kTitresTitles, entry).GetPtr(), 255);
    style = entry == kQteInitiale || entry == kGainFiscal || entry == kQteFinale || entry == kGainLatent
                ? cp_table_style::kBold
                : 0;
}

bool QLRCompteTitresColumns::IsDividerEntry(std::int16_t entry) {
    using namespace qlr_titres_column;
    // The line is drawn before the entry.
    return entry == kQteAchetee || entry == kQteVendue || entry == kQteFinale || entry == kCours;
}
