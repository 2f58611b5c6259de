/*
 * Fills the table of statement layouts by pairing, under a position number, the detector that
 * recognises a source with the routine that imports it. Ten pairs are set directly here; the
 * remaining layouts are left to installers that each cover a group or a single layout. Both
 * functions of a pair work on the same statement source, so a detector has to stay beside the
 * import routine that understands what it recognised.
 */
#include "app/exchange/bankimport/formats/StatementLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/AccountKindCsvStatement.h"
#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"
#include "app/exchange/bankimport/formats/CfonbStatement.h"
#include "app/exchange/bankimport/formats/ChequeLayouts.h"
#include "app/exchange/bankimport/formats/CmiStatement.h"
#include "app/exchange/bankimport/formats/HeadingLineLayouts.h"
#include "app/exchange/bankimport/formats/KeyValueStatement.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "app/exchange/bankimport/formats/MovementCsvStatement.h"
#include "app/exchange/bankimport/formats/OfxStatement.h"
#include "app/exchange/bankimport/formats/PaymentActivityStatement.h"
#include "app/exchange/bankimport/formats/PlainCsvLayouts.h"
#include "app/exchange/bankimport/formats/QifStatement.h"
#include "app/exchange/bankimport/formats/RecordCodeCsvStatement.h"
#include "app/exchange/bankimport/formats/TitleLineLayouts.h"
#include "app/exchange/bankimport/formats/ValueDateCsvStatement.h"

void InstallStatementLayouts() {
    SetStatementLayout(1, DetectLabelledCsvStatement, ImportLabelledCsvStatement);
    SetStatementLayout(2, DetectAccountKindCsvStatement, ImportAccountKindCsvStatement);
    SetStatementLayout(10, DetectRecordCodeCsvStatement, ImportRecordCodeCsvStatement);
    SetStatementLayout(11, DetectQifStatement, ImportQifStatement);
    SetStatementLayout(12, DetectOfxStatement, ImportOfxStatement);
    SetStatementLayout(13, DetectKeyValueTabStatement, ImportKeyValueTabStatement);
    SetStatementLayout(14, DetectKeyValueSemicolonStatement, ImportKeyValueSemicolonStatement);
    SetStatementLayout(15, DetectCmiStatement, ImportCmiStatement);
    SetStatementLayout(29, DetectCfonbStatement, ImportCfonbStatement);
    SetStatementLayout(30, DetectPaymentActivityStatement, ImportPaymentActivityStatement);
    // Positions 3 to 9 and 16 to 28 are not set directly above. Look into these installers before
    // giving a new layout a number, as a gap in the list does not show that the position is free.
    InstallBalanceCsvLayouts();
    InstallPlainCsvLayouts();
    InstallTitleLineLayouts();
    InstallChequeLayouts();
    InstallCsvPortefeuilleLayout();
    InstallHeadingLineLayouts();
    InstallMovementCsvLayout();
}
