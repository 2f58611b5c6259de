#pragma once
// How the operation and invoice lists sort and group their rows: the comparison of two
// operations or split lines by column, the amount order, the date classes of grouping by date,
// and the padding that makes cheque and statement numbers sort as numbers. The group values and
// stored rows themselves are QLRCompteListGroupPref and ListDataItem (ViewPreferenceRecords.h),
// QLRFacturesGroupPref and FacturesDataItem (InvoiceRecords.h).

#include "framework/foundation/text/CPTypes.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <string>

class QLRCompteServices;

// Sort columns of an operation list.
namespace list_column {
constexpr int kDate = 0;
constexpr int kDatePointe = 1;
constexpr int kNoCheque = 2;
constexpr int kLibelle = 3;
constexpr int kCategorie = 4;
constexpr int kMode = 5;
constexpr int kMois = 6;
constexpr int kMontant = 7;
constexpr int kStatus = 8;
constexpr int kReleve = 9;
constexpr int kTva = 10;
constexpr int kMontantTva = 11;
constexpr int kMontantHorsTva = 12;
constexpr int kVirement = 13;
constexpr int kMontantOperation = 14;
constexpr int kCreation = 15;
constexpr int kModification = 16;
constexpr int kQuantity = 17;
constexpr int kNote = 18;
constexpr int kPieceJointe = 19;
constexpr int kTiers = 20;
constexpr int kAffaire = 21;
constexpr int kAffectation = 22;
constexpr int kCompte = 23;
constexpr int kTitre = 24;
constexpr int kNoPiece = 25;
constexpr int kTauxTva = 26;

// A new list's month column: "Septembre" reads whole in it at the lists' default size (12).
constexpr std::uint16_t kMonthWidth = 70;
}  // namespace list_column

// Classes of a date relative to today, for grouping by date.
namespace date_class {
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kBeforeLastYear = 1;
constexpr std::uint8_t kLastYear = 2;
constexpr std::uint8_t kEarlierThisYear = 4;
constexpr std::uint8_t kLastMonth = 5;
constexpr std::uint8_t kEarlierThisMonth = 6;
constexpr std::uint8_t kYesterday = 7;
constexpr std::uint8_t kToday = 8;
constexpr std::uint8_t kTomorrow = 9;
constexpr std::uint8_t kLaterThisMonth = 10;
constexpr std::uint8_t kNextMonth = 11;
constexpr std::uint8_t kLaterThisYear = 12;
constexpr std::uint8_t kNextYear = 13;
constexpr std::uint8_t kAfterNextYear = 14;
}  // namespace date_class

// Grouping kinds of an invoice list that carry a value (`QLRFacturesGroupPref::classement`).
namespace invoice_group_kind {
constexpr std::uint16_t kDocumentDate = 1;
constexpr std::uint16_t kClient = 4;
constexpr std::uint16_t kEtat = 6;
constexpr std::uint16_t kDateDevis = 7;
constexpr std::uint16_t kDateLivraison = 9;
constexpr std::uint16_t kDateFacture = 11;
constexpr std::uint16_t kCreation = 13;
constexpr std::uint16_t kModification = 14;
constexpr std::uint16_t kEcheance = 15;
constexpr std::uint16_t kSoldee = 17;
constexpr std::uint16_t kRelances = 18;
constexpr std::uint16_t kDerniereRelance = 19;
constexpr std::uint16_t kMode = 20;
constexpr std::uint16_t kCompte = 21;
constexpr std::uint16_t kMois = 22;
constexpr std::uint16_t kAffaire = 23;
constexpr std::uint16_t kDevise = 26;
constexpr std::uint16_t kAffectation = 30;
constexpr std::uint16_t kLast = 30;
}  // namespace invoice_group_kind

// Negative, 0 or positive as a sorts before, with or after b: amounts below zero first, by
// increasing size (-5 before -10), then the others increasingly.
int CompareAmounts(double a, double b);

// Two operations by a list column; each side's links are named in its own account's sets, and a
// link that is 0 or names no record sorts first. A column above the last compares equal.
int CompareOperations(QLRCompteServices& compteA, const Operation& a, QLRCompteServices& compteB,
                      const Operation& b, int column);
// A split line stands in for its operation in the columns it has fields for (label,
// classification, month, amounts); the dates, and the other columns, are its operation's.
int CompareSplitLines(QLRCompteServices& compteA, const Operation& operationA, const SousOperation& splitA,
                      QLRCompteServices& compteB, const Operation& operationB, const SousOperation& splitB,
                      int column);
int CompareSplitLineToOperation(QLRCompteServices& compteA, const Operation& operationA,
                                const SousOperation& splitA, QLRCompteServices& compteB, const Operation& b,
                                int column);
int CompareOperationToSplitLine(QLRCompteServices& compteA, const Operation& a, QLRCompteServices& compteB,
                                const Operation& operationB, const SousOperation& splitB, int column);

// What an operation or a split line sorts by in one column, worked out once so that a sort reads
// each row's names and dates a single time: two keys compare as CompareOperations (or
// CompareSplitLines) compares what they were made from, within one account.
struct ListSortKey {
    // Rows without the linked record and amounts below zero come first.
    std::int8_t rank = 0;
    double number = 0;
    std::u16string text;
};
ListSortKey MakeOperationSortKey(QLRCompteServices& compte, const Operation& operation, int column);
ListSortKey MakeSplitLineSortKey(QLRCompteServices& compte, const Operation& operation, const SousOperation& split,
                                 int column);
int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b);

// The class of a date relative to today (date_class); 0 for no date.
std::uint8_t GetDateClass(CPDate date);
// Same class; before last year and after next year, the same year as well.
bool SameDateClass(CPDate a, CPDate b);

// A cheque number right-aligned to 7 characters, a statement number to 5, with leading blanks;
// longer texts are kept as they are. `padded` is a 256-byte buffer.
void PadChequeNumber(ConstStringPtr number, StringPtr padded);
void PadStatementNumber(ConstStringPtr number, StringPtr padded);
