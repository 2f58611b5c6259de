/*
 * Fills the accounting export, import, dossier and report settings with defaults, converts them to
 * and from storage, and provides helpers for exchanged accounting entries. Default codes, numbers
 * and labels come from string list 420 and are cut to fit Pascal-string fields. Constructors clear
 * a record before setting its defaults; InitDefaults later refreshes part of an export record. The
 * export and report dates change in value and in byte order, in two steps whose order follows the
 * direction.
 */
#include "model/records/AccountingRecords.h"

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "model/records/RecordConverterMacros.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// A Pascal string into a `width`-byte field, cut to the field's width - 1 characters.
void SetAccountingText(unsigned char* field, std::size_t width, ConstStringPtr text) {
    // The first byte holds the length, hence width - 1: ten characters into an 8-byte field leave
    // 7, and field[0] is 7. The width must be at least 1. Bytes after the new text keep their old
    // content, so only the length marks its end.
    const std::size_t length = std::min<std::size_t>(text[0], width - 1);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text + 1, length);
}

// Default journal codes, account numbers and labels.
constexpr std::int32_t kAccountingDefaults = 420;

void SetDefaultText(unsigned char* field, std::size_t width, std::uint32_t item) {
    Str255 text;
    GetListString(kAccountingDefaults, item, text);
    SetAccountingText(field, width, text);
}

// Takes the width from the array itself, so it cannot disagree with the field.
template <std::size_t N>
void SetDefaultText(unsigned char (&field)[N], std::uint32_t item) {
    SetDefaultText(field, N, item);
}

// A default account: its number and label from the accounting defaults.
CompteComptable DefaultAccount(std::uint32_t noCompteItem, std::uint32_t libelleItem) {
    CompteComptable account;
    SetDefaultText(account.noCompte, noCompteItem);
    SetDefaultText(account.libelle, libelleItem);
    return account;
}

struct DateSpan {
    CPDate first;
    CPDate last;
};

// The previous year, 1 January to 31 December at noon.
DateSpan PreviousYear() {
    // A current year of 2025 gives 1 January to 31 December 2024.
    const std::uint16_t year = static_cast<std::uint16_t>(GetCurrentYear() - 1);
    return {MakeCPDate(1, 1, year), MakeCPDate(31, 12, year)};
}

// Works on any record with members named debut and fin. It clears the whole record, so a
// constructor must set its own defaults afterwards.
template <class T>
void InitReportInfos(T& infos) {
    ClearRecord(infos);
    const DateSpan year = PreviousYear();
    infos.debut = year.first;
    infos.fin = year.last;
}

// Handles the two dates and nothing else. Towards storage they are moved first and swapped last;
// coming back, the swap is undone first because ConvertDate needs the host's order.
template <class T>
void ConvertReportInfos(T& infos, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            infos.debut = ConvertDate(infos.debut, encoding, direction);
            infos.fin = ConvertDate(infos.fin, encoding, direction);
        },
        [&] {
            infos.debut = Swapped(infos.debut);
            infos.fin = Swapped(infos.fin);
        });
}

}  // namespace

// ---- CompteComptable -------------------------------------------------------------------------

void CompteComptable::Convert(CompteComptable& account, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertText(account.noCompte, encoding, direction);
    ConvertText(account.libelle, encoding, direction);
}

// ---- QLRExportComptableInfos -----------------------------------------------------------------

QLRExportComptableInfos::QLRExportComptableInfos(bool openingJournal) {
    // exportFrom and exportUpto are not set here and stay cleared, which InitDefaults later takes
    // as no period chosen.
    ClearRecord(*this);
    exportSelection = 1;
    exportAchatVente = 1;
    exportBanque = 1;
    SetDefaultText(journalAchat, 4);
    SetDefaultText(journalVente, 5);
    // Item 3 supplies the code for an opening journal, item 6 otherwise.
    SetDefaultText(journalANBanque, openingJournal ? 3 : 6);
    SetDefaultText(journalOD, 7);
    // Each account takes two neighbouring list items, the number and then the label: 8 and 9 here,
    // up to 20 and 21 for compteTvaRecuperee.
    compteClient = DefaultAccount(8, 9);
    compteFournisseur = DefaultAccount(10, 11);
    compteBanque = DefaultAccount(12, 13);
    compteCharges = DefaultAccount(14, 15);
    compteProduits = DefaultAccount(16, 17);
    compteTvaDeductible = DefaultAccount(18, 19);
    compteTvaRecuperee = DefaultAccount(20, 21);
    whichComptes = 1;
}

// Journal codes and account numbers survive this call, while exportSelection is turned off and the
// labels are reset from the items the constructor uses.
void QLRExportComptableInfos::InitDefaults() {
    exportSelection = 0;
    // A period counts as missing only when both ends are 0; with one end set, both are left as
    // they are.
    if (exportFrom == 0 && exportUpto == 0) {
        const DateSpan year = PreviousYear();
        exportFrom = year.first;
        exportUpto = year.last;
    }
    SetDefaultText(compteClient.libelle, 9);
    SetDefaultText(compteFournisseur.libelle, 11);
    SetDefaultText(compteBanque.libelle, 13);
    SetDefaultText(compteCharges.libelle, 15);
    SetDefaultText(compteProduits.libelle, 17);
    SetDefaultText(compteTvaDeductible.libelle, 19);
    SetDefaultText(compteTvaRecuperee.libelle, 21);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRExportComptableInfos)

void QLRExportComptableInfos::Convert(QLRExportComptableInfos& infos, const CPDataEncoding& encoding,
                                      RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(infos.journalAchat, encoding, direction);
            ConvertText(infos.journalVente, encoding, direction);
            ConvertText(infos.journalANBanque, encoding, direction);
            ConvertText(infos.journalOD, encoding, direction);
            // Pointers, so each account is converted inside the record; an account added to the
            // struct must join this list.
            for (CompteComptable* account :
                 {&infos.compteClient, &infos.compteFournisseur, &infos.compteBanque, &infos.compteCharges,
                  &infos.compteProduits, &infos.compteTvaDeductible, &infos.compteTvaRecuperee})
                CompteComptable::Convert(*account, encoding, direction);
            infos.exportFrom = ConvertDate(infos.exportFrom, encoding, direction);
            infos.exportUpto = ConvertDate(infos.exportUpto, encoding, direction);
        },
        [&] {
            infos.exportFrom = Swapped(infos.exportFrom);
            infos.exportUpto = Swapped(infos.exportUpto);
        });
}

// ---- QLRImportComptableInfos -----------------------------------------------------------------

QLRImportComptableInfos::QLRImportComptableInfos() {
    ClearRecord(*this);
    notUsed1 = 1;
    formatPlan = 1;
    notUsed2 = 1;
    // The import has its own default bank account, apart from the export's items 12 and 13.
    compteBanque = DefaultAccount(1, 2);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRImportComptableInfos)

void QLRImportComptableInfos::Convert(QLRImportComptableInfos& infos, const CPDataEncoding& encoding,
                                      RecordDirection direction) {
    CompteComptable::Convert(infos.compteBanque, encoding, direction);
}

// ---- QLRDossierComptableInfos ----------------------------------------------------------------

QLRDossierComptableInfos::QLRDossierComptableInfos() {
    ClearRecord(*this);
    optionLetter = 1;
    optionListePieces = 1;
    optionModificationsTVA = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRDossierComptableInfos)

void QLRDossierComptableInfos::Convert(QLRDossierComptableInfos& infos, const CPDataEncoding& encoding,
                                       RecordDirection direction) {
    // The two steps touch different fields here, so their order does not affect the result.
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(infos.cabinet, encoding, direction);
            ConvertText(infos.comptable, encoding, direction);
        },
        [&] {
            // Swapped but never moved to another date origin.
            infos.debutExercice = Swapped(infos.debutExercice);
            infos.finExercice = Swapped(infos.finExercice);
        });
}

// ---- Report settings -------------------------------------------------------------------------

#define QLR_REPORT_INFOS_CONVERTERS(Type)                                                      \
    void Type::ConvertToStorage(Type& infos, const CPDataEncoding& encoding) {                 \
        ConvertReportInfos(infos, encoding, RecordDirection::kToStorage);                      \
    }                                                                                          \
    void Type::ConvertFromStorage(Type& infos, const CPDataEncoding& encoding) {               \
        ConvertReportInfos(infos, encoding, RecordDirection::kFromStorage);                    \
    }

QLRHonorairesReportInfos::QLRHonorairesReportInfos() {
    InitReportInfos(*this);
}

QLRCategoriesReportInfos::QLRCategoriesReportInfos() {
    InitReportInfos(*this);
}

QLRTiersReportInfos::QLRTiersReportInfos() {
    InitReportInfos(*this);
}

QLRTVAReportInfos::QLRTVAReportInfos() {
    InitReportInfos(*this);
    // Set after InitReportInfos, which would clear it.
    sortByDateTva = 1;
}

// A further report record needs a line here as well as members debut and fin.
QLR_REPORT_INFOS_CONVERTERS(QLRHonorairesReportInfos)
QLR_REPORT_INFOS_CONVERTERS(QLRCategoriesReportInfos)
QLR_REPORT_INFOS_CONVERTERS(QLRTiersReportInfos)
QLR_REPORT_INFOS_CONVERTERS(QLRTVAReportInfos)

#undef QLR_REPORT_INFOS_CONVERTERS

// ---- Accounting exchange ---------------------------------------------------------------------

CPComptaCompte::CPComptaCompte(ConstStringPtr number, ConstStringPtr label) {
    ClearRecord(*this);
    SetAccountingText(numero, sizeof numero, number);
    SetAccountingText(intitule, sizeof intitule, label);
}

CPComptaEcriture::CPComptaEcriture() {
    ClearRecord(*this);
    // The clock read once: each reading works out the local time.
    const CPDate now = GetCurrentCPDate();
    creation = now;
    date = now;
    date2 = now;
}

// Moves the entry to the other side: debit 100, credit 0, montantEuro 100 become 0, 100 and -100.
// A second call restores it.
void CPComptaEcriture::Reverse() {
    std::swap(debit, credit);
    montantEuro = -montantEuro;
}

bool CPComptaEcriture::IsEuro() const {
    // The match is exact, so a lower-case eur or an empty code is not the euro. XEU was the ECU,
    // which the euro replaced one for one.
    const std::string_view code(reinterpret_cast<const char*>(devise + 1), devise[0]);
    return code == "E" || code == "EUR" || code == "XEU";
}

// Returns a code of its own, not the account's first digit. The prefixes follow the French chart
// of accounts: 6 expenses, 7 income, 2 fixed assets, 411 customers, 401 suppliers, 445 VAT. So 606
// gives 1, 411000 gives 5, and an unknown prefix gives 0.
std::int16_t GetComptaAccountClass(ConstStringPtr number) {
    const std::string_view text(reinterpret_cast<const char*>(number + 1), number[0]);
    if (text.size() >= 2) {
        if (text[0] == '6')
            return 1;
        if (text[0] == '7')
            return 2;
        if (text[0] == '2')
            return 3;
    }
    // A prefix must be followed by something: a bare 411 gives 0, as does a single 6 above.
    if (text.size() >= 4) {
        if (text.starts_with("411"))
            return 5;
        if (text.starts_with("401"))
            return 6;
        if (text.starts_with("445"))
            return 4;
    }
    return 0;
}

CPComptaDepenseRecette::CPComptaDepenseRecette() {
    ClearRecord(*this);
    creation = GetCurrentCPDate();
    date = GetCurrentCPDate();
    // Set after the clearing, so a new record starts at 100 and not at 0.
    pourcentage = 100;
    datePointage = GetCurrentCPDate();
}
