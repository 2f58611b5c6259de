/*
 * Fills the VAT statement table, with lines of the return as rows, periods as columns and up to
 * three kinds of figure under each period. A cell's row is turned into a line number by the
 * module, and that number picks an entry of kLines, which names the fields to add and the detail
 * filter to open. Computing works on one cached period at a time, which BeginCompute drops at the
 * start of a pass. The two header classes read the same module, so titles and styles follow the
 * same rows and periods as the cells.
 */
#include "app/business/vat/QLRUserTVATable.h"

#include "app/business/vat/QLRUserTVA.h"
#include "app/business/vat/QLRUserTVADetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>

namespace {

namespace basis = qlr_tva_basis;
using Field = double DeclarationTVA::*;
using DetailMaker = QLRDetailFilter* (*)(QLRUserPreferences&, const QLRCalculTVAItem&, std::uint8_t, bool);

constexpr std::int16_t kLineTitles = 630;
constexpr std::int16_t kWarning = 39;
constexpr std::int16_t kValueTitles = 629;
constexpr std::int16_t kPositiveColor = 2;
constexpr std::int16_t kNegativeColor = 1;

// Gives each filter class a plain function of one signature, so that kLines can hold its address.
// The filter is created with new and handed out raw through GetCellDetail; nothing here keeps or
// deletes it.
template <typename Filter>
QLRDetailFilter* Make(QLRUserPreferences& group, const QLRCalculTVAItem& item, std::uint8_t amounts,
                      bool previsionnel) {
    return new Filter(group, item, amounts, previsionnel);
}

// What happens before a detail opens: an alert if the period has the operations named, or, for
// kBeep, a sound and no detail at all.
enum class Warning : std::uint8_t { kNone, kAcquisitions, kAcquisitionsOrPrestations, kBeep };

// A line of the return: the fields it adds up (a rate line: the tax, then the base), and the
// detail its figures open.
struct ReturnLine {
    // Entries that a line leaves out are null member pointers, which LineValue skips. For a rate
    // line the order matters: the tax is divided by the base.
    Field fields[4];
    bool rate;
    // When this is null the line opens nothing and its basis is not read.
    DetailMaker detail;
    std::uint8_t basis;
    Warning warning;
};

using D = DeclarationTVA;
// The position is the line number: line n is kLines[n - 1]. The same numbers index the kLineTitles
// strings and are written out in IsTotalLine and HasSeparatorBefore, so inserting or moving an
// entry means changing all of them together.
const ReturnLine kLines[qlr_tva_table::kLineCount] = {
    {{&D::ventes}, false, Make<QLRUserTVAVentesDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::acquisitionCEE}, false, Make<QLRUserTVABaseAcquiCEEDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::acquisitionPrestationCEE}, false, Make<QLRUserTVABaseAchatPrestaCEEDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::exportHorsCEE}, false, Make<QLRUserTVAExportHorsCEEDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::livraisonCEE}, false, Make<QLRUserTVALivraisonsCEEDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::autreOpNonImposable}, false, Make<QLRUserTVAAutresOpNonImposablesDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::baseN}, false, Make<QLRUserTVABaseNDetailFilter>, basis::kHT, Warning::kAcquisitions},
    {{&D::tvaN}, false, Make<QLRUserTVATaxeNDetailFilter>, basis::kTVA, Warning::kAcquisitions},
    {{&D::tvaN, &D::baseN}, true, nullptr, 0, Warning::kNone},
    {{&D::baseR}, false, Make<QLRUserTVABaseRDetailFilter>, basis::kHT, Warning::kAcquisitions},
    {{&D::tvaR}, false, Make<QLRUserTVATaxeRDetailFilter>, basis::kTVA, Warning::kAcquisitions},
    {{&D::tvaR, &D::baseR}, true, nullptr, 0, Warning::kNone},
    {{&D::baseN_dom}, false, Make<QLRUserTVADOMBaseNDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::tvaN_dom}, false, Make<QLRUserTVADOMTaxeNDetailFilter>, basis::kTVA, Warning::kNone},
    {{&D::tvaN_dom, &D::baseN_dom}, true, nullptr, 0, Warning::kNone},
    {{&D::baseR_dom}, false, Make<QLRUserTVADOMBaseRDetailFilter>, basis::kHT, Warning::kNone},
    {{&D::tvaR_dom}, false, Make<QLRUserTVADOMTaxeRDetailFilter>, basis::kTVA, Warning::kNone},
    {{&D::tvaR_dom, &D::baseR_dom}, true, nullptr, 0, Warning::kNone},
    {{&D::tvaN, &D::tvaR, &D::tvaN_dom, &D::tvaR_dom}, false, Make<QLRUserTVATotalTaxesDetailFilter>, basis::kTVA,
     Warning::kAcquisitionsOrPrestations},
    {{&D::tvaDed}, false, Make<QLRUserTVADedDetailFilter>, basis::kTVA, Warning::kAcquisitions},
    {{&D::tvaDedImmo}, false, Make<QLRUserTVADedImmoDetailFilter>, basis::kTVA, Warning::kAcquisitions},
    {{&D::tvaCredit}, false, nullptr, 0, Warning::kBeep},
    {{&D::tvaDed, &D::tvaDedImmo, &D::tvaCredit}, false, Make<QLRUserTVATotalDedDetailFilter>, basis::kTVA,
     Warning::kNone},
    {{&D::tvaAcquisitionCEE}, false, Make<QLRUserTVABaseAcquiCEEDetailFilter>, basis::kHT, Warning::kAcquisitions},
    {{&D::tvaDue}, false, Make<QLRUserTVADueDetailFilter>, basis::kTVA, Warning::kNone},
    {{&D::tvaAReverser}, false, nullptr, 0, Warning::kBeep},
    {{&D::tvaReversee}, false, Make<QLRUserTVAReverseeDetailFilter>, basis::kTTC, Warning::kNone},
    {{&D::tvaDemandeRemboursement}, false, nullptr, 0, Warning::kNone},
    {{&D::tvaRemboursee}, false, nullptr, 0, Warning::kNone},
};

const ReturnLine* LineAt(std::int16_t line) {
    // Lines count from 1, so 0 and anything past the end give null, which callers must test.
    return line >= 1 && line <= qlr_tva_table::kLineCount ? &kLines[line - 1] : nullptr;
}

}  // namespace

bool qlr_tva_table::IsTotalLine(std::int16_t line) {
    // Positions in kLines: 19 adds the four taxes and 23 the deductions, while 25 to 27 each show
    // a single field that is styled as a total.
    return line == 19 || line == 23 || line == 25 || line == 26 || line == 27;
}

bool qlr_tva_table::HasSeparatorBefore(std::int16_t line) {
    // Also positions in kLines: 7 starts the baseN group, 13 the _dom group and 20 the deductions.
    return line == 7 || line == 13 || line == 20 || line == 25 || line == 26 || line == 28;
}

// ---- Table ----

QLRUserTVATable::QLRUserTVATable(QLRUserPreferences& group, QLRUserTVA& module) : mGroup(group), mModule(module) {
    // Both objects are listened to, but ListenToMessage acts only on what the module sends.
    group.AddListener(this);
    module.AddListener(this);
    SetBuffer(&mBuffer);
}

QLRUserTVATable::~QLRUserTVATable() = default;

void QLRUserTVATable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = mGroup.GetDecimales();
    grouping = mGroup.GetMilliers();
}

void QLRUserTVATable::BeginCompute() {
    // Columns count from 1, so 0 matches none and the first cell of the pass reloads its period.
    // Without this, a pass could show figures from before a change.
    mColumnIndex = 0;
    mMainDevise = mGroup.GetMainDevise();
}

void QLRUserTVATable::LoadColumn(std::int16_t column) {
    // Cells of the same period reuse mColumn, so computing column by column loads each period
    // once.
    if (column == mColumnIndex)
        return;
    mModule.GetItem(column, mColumn);
    mColumnIndex = column;
}

std::int16_t QLRUserTVATable::GetValueKind(std::int16_t valueIndex) const {
    // The second sub-column shows the declared figures (2) if declarations are shown, and
    // otherwise moves up to the kind of the third (3). Titles, letters and values all use this
    // kind, so they stay in step.
    if (valueIndex == 2)
        return mModule.GetPrefs().showDeclarations != 0 ? 2 : 3;
    return valueIndex <= 1 ? 1 : 3;
}

double QLRUserTVATable::LineValue(std::int16_t line, const DeclarationTVA& declaration, std::int16_t valueKind) {
    const ReturnLine* entry = LineAt(line);
    if (entry == nullptr)
        return 0.0;
    if (entry->rate) {
        const double base = declaration.*(entry->fields[1]);
        // A tax of 200 on a base of 1000 gives 200 * 100 / 1000 = 20. A zero base gives 0 instead
        // of a division by zero, and kind 3 has no rate.
        return valueKind <= 2 && !qlr_tva::IsZero(base) ? declaration.*(entry->fields[0]) * 100.0 / base : 0.0;
    }
    double sum = 0.0;
    for (const Field field : entry->fields)
        if (field != nullptr)
            sum += declaration.*field;
    return sum;
}

double QLRUserTVATable::ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                    std::uint8_t&, std::uint8_t&) {
    // The column is checked before LoadColumn because the module is asked for the period by that
    // index.
    if (valueIndex > mModule.CountSubColumns() || column < 1 || column > mModule.CountItems())
        return 0.0;
    LoadColumn(column);
    const std::int16_t kind = GetValueKind(valueIndex);
    const DeclarationTVA& declaration =
        kind == 1 ? mColumn.tvaConstatee : (kind == 2 ? mColumn.tvaDeclaree : mColumn.tvaEncours);
    const std::int16_t line = mModule.GetRowLine(row);
    const double value = LineValue(line, declaration, kind);
    // LineValue gives 0.0 for an unknown line, which leaves here; that is why LineAt(line) can be
    // used below without a null test.
    if (qlr_tva::IsZero(value))
        return 0.0;
    // A rate is no amount: it keeps its figure whatever the currency shown.
    if (LineAt(line)->rate)
        return value;
    return mModule.ConvertAmount(mMainDevise, 0, value, 0.0);
}

double QLRUserTVATable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                                     std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    // Assigned, not added, so any style set by the base call is replaced; the italic flag must
    // come after it.
    style = qlr_tva_table::IsTotalLine(mModule.GetRowLine(row)) ? qlr_tva_table::kBold : 0;
    // The range test must come before Item(column), since headers and totals may ask for columns
    // outside the periods.
    if (valueIndex == 2 && column >= 1 && column <= mModule.CountItems() && mModule.Item(column).isPrevisionnel != 0)
        style |= qlr_tva_table::kItalic;
    // Zero takes the positive colour.
    mGroup.GetColor(value >= 0.0 ? kPositiveColor : kNegativeColor, color, nullptr);
    return value;
}

void QLRUserTVATable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                                  RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    CPTable::GetCellText(row, column, valueIndex, text, color, style, justification);
    // Only the third sub-column of a real period is marked, and only if it shows some text, so an
    // empty cell stays empty.
    if (valueIndex != 3 || text[0] == 0 || column < 1 || column > mModule.CountItems() ||
        mModule.Item(column).tvaDeclaree.doNotReportEcart == 0)
        return;
    static constexpr char kToZero[] = " -> 0";
    // The text is a Pascal string, its length in byte 0 and at most 255 characters. A text of 8
    // gets the 5 characters at bytes 9 to 13 and its length becomes 13; a text of 253 has room for
    // only 2 of them.
    const std::size_t room = 255 - text[0];
    const std::size_t length = std::min(room, sizeof kToZero - 1);
    std::memcpy(text + 1 + text[0], kToZero, length);
    text[0] = static_cast<unsigned char>(text[0] + length);
    style |= qlr_tva_table::kBold;
}

void QLRUserTVATable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) {
    // The title is looked up by kind, not by position, so the second heading changes with
    // showDeclarations.
    CPPString::FromStringList(kValueTitles, GetValueKind(valueIndex)).CopyTo(text);
}

unsigned char QLRUserTVATable::GetCellFlag(std::int16_t valueIndex, RGBColor&) {
    static constexpr unsigned char kLetters[] = {'C', 'D', 'E'};
    // Kinds run from 1 to 3, hence the - 1: 1 gives C, 2 gives D and 3 gives E.
    return kLetters[GetValueKind(valueIndex) - 1];
}

void* QLRUserTVATable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool) {
    // The arguments swap places here, as GetCellDetail takes the column first. The void pointer
    // comes from a QLRDetailFilter pointer and must be cast back to that type, not to a derived
    // one.
    return GetCellDetail(column, row);
}

// Builds the filter for a cell, or returns null if there is nothing to open. It can sound a beep
// or show an alert, so it should be called only when the user asks for a detail, not to test
// whether one exists.
QLRDetailFilter* QLRUserTVATable::GetCellDetail(std::int16_t column, std::int16_t row) {
    if (column < 1 || column > mModule.CountItems())
        return nullptr;
    const QLRCalculTVAItem& item = mModule.Item(column);
    const ReturnLine* line = LineAt(mModule.GetRowLine(row));
    if (line == nullptr)
        return nullptr;
    switch (line->warning) {
    case Warning::kBeep:
        Beep();
        return nullptr;
    case Warning::kAcquisitions:
        // The alert only informs: the detail still opens after it.
        if (item.hasAcquisitionsCE != 0)
            ShowWarningAlertRes(kLineTitles, kWarning);
        break;
    case Warning::kAcquisitionsOrPrestations:
        if (item.hasAcquisitionsCE != 0 || item.hasPrestationsCE != 0)
            ShowWarningAlertRes(kLineTitles, kWarning);
        break;
    case Warning::kNone:
        break;
    }
    // Rate lines and the two refund lines have no maker and return null silently. The forecast
    // flag is taken from the period now and stays fixed in the filter.
    return line->detail != nullptr ? line->detail(mGroup, item, line->basis, item.isPrevisionnel != 0) : nullptr;
}

void QLRUserTVATable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // The sender is compared as well as the kind, so the same message from another module does not
    // recompute this table.
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
        (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged))
        RecomputeAndBroadcast();
}

// ---- Headers ----

QLRUserTVARows::QLRUserTVARows(CPTable& table, QLRUserTVA& module) : CPTableHeader(table, true), mModule(module) {}

std::int32_t QLRUserTVARows::CountOwnEntries() {
    return mModule.CountRows();
}

void QLRUserTVARows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    const std::int16_t line = mModule.GetRowLine(entry);
    // The string is chosen by line number, not by row, so titles remain right when the module maps
    // rows to other lines.
    CPPString::FromStringList(kLineTitles, line).CopyTo(text);
    style = qlr_tva_table::IsTotalLine(line) ? qlr_tva_table::kBold : 0;
}

bool QLRUserTVARows::HasSeparatorBefore(std::int16_t row) {
    // The row is checked before it is mapped to a line, so a row outside the table simply has no
    // separator.
    return row >= 1 && row <= mModule.CountRows() && qlr_tva_table::HasSeparatorBefore(mModule.GetRowLine(row));
}

bool QLRUserTVARows::IsDividerEntry(std::int16_t entry) {
    return HasSeparatorBefore(entry);
}

QLRUserTVAColumns::QLRUserTVAColumns(CPTable& table, QLRUserTVA& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRUserTVAColumns::CountOwnEntries() {
    return mModule.CountItems();
}

void QLRUserTVAColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    // A length of 0 makes an empty Pascal string, so an entry outside the periods has a blank,
    // plain title.
    text[0] = 0;
    style = 0;
    if (entry < 1 || entry > mModule.CountItems())
        return;
    const QLRCalculTVAItem& item = mModule.Item(entry);
    item.GetTitle(text);
    // The two marks are independent: a period with a declaration that is also a forecast is both
    // bold and italic.
    style = static_cast<std::uint8_t>((item.declarationId != 0 ? qlr_tva_table::kBold : 0) |
                                      (item.isPrevisionnel != 0 ? qlr_tva_table::kItalic : 0));
}
