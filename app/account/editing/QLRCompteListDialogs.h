#pragma once
// The dialogs of the operation list's actions: the reconciliation of the selected operations, the
// grouping into one operation of split lines and the remittance of received cheques. Each hands
// its values back only when the user confirms; the group's saved dialog position is stored back
// however it ends.

#include "framework/foundation/text/CPTypes.h"
#include "framework/foundation/text/DateText.h"

#include <cstdint>

template <typename T>
class CPArray_T;
class QLRCompte;
class QLRCompteList;
struct CPFileSpec;
struct ListDataItem;

// The reconciliation date and statement number, and for one operation the amount the bank booked:
// `amount` gets the sign of `total` (a total of 0 gives a debit). On OK the list's reconciliation
// settings are stored.
bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount, double total);

// Installs the dialog above behind the list's reconcile command.
void InstallPointageDialog();

// The label (at most 99 characters), date (0 when empty) and payment mode of the grouped operation.
bool RunGrouperDialog(QLRCompte& compte, std::int16_t count, StringPtr libelle, CPDate& date, std::int16_t& mode);

// The remittance's number (7 characters), its label and date, its mode, and the three options;
// `group` is handed back as 0. OK stays disabled unless `group` or `edit` is set.
bool RunRemiseDialog(QLRCompte& compte, std::int16_t count, StringPtr no, std::uint8_t& group, StringPtr libelle,
                     CPDate& date, std::int16_t& mode, std::uint8_t& copyNoRemise, std::uint8_t& copyNoPiece,
                     std::uint8_t& edit, double total);

// The settlement date (stored as the list's last date), the payment mode (in: proposed), the
// cheque book in use, the cheque number or the payment file's reference (7 characters), the
// amount with the sign of `total` and whether it is a deposit, the estimated reconciliation date,
// and the payment file: whether to write one, its kind (1 transfers, 2 direct debits, 3 bills of
// exchange), the direct-debit sequence (1 to 4) and its place; and whether to mail the notices.
bool RunReglementDialog(QLRCompteList& list, std::int16_t count, CPDate& date, std::int16_t& mode,
                        std::int16_t& chequierID, StringPtr noCheque, double& amount, std::uint8_t& acompte,
                        double total, CPDate& datePointe, const CPArray_T<ListDataItem>& rows, std::uint8_t& generate,
                        std::uint8_t& fileKind, std::uint8_t& sequence, CPFileSpec& file, std::uint8_t& sendNotices);

// The payment file's kind a mode's name proposes (its row from 0): "Virement", "Prélèvement" and
// "LCR" anywhere in it, whatever the case and accents; else the first.
std::int16_t ProposedPaymentFileRow(ConstStringPtr modeName);
