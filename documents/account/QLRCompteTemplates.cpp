// What the account computes for the operations it makes from its templates: the VAT part of an
// amount, the amount an automatic operation gives, and the field texts of an operation written
// as one record.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteProviders.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/records/CompanyRecords.h"

namespace {

// "Impossible d'évaluer la formule : ^1 !"
constexpr std::int16_t kErrorList = 258;
constexpr std::int16_t kFormulaFailed = 10;

// One record: each column's field text, or the column's name when no field bears it. Whether the
// split-line count was written.
bool ExportFields(CPDataStructure& descriptor, const void* record, CPImExStructure& fields,
                  CPFormattedStream& writer) {
    bool splitCount = false;
    const std::int16_t count = fields.CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool imported = false;
        if (!fields.GetFieldName(column, name, imported))
            name[0] = 0;
        Str255 text;
        CopyPString(text, name, 255);
        std::int16_t n = 0;
        if (name[0] != 0 && descriptor.FindFieldByName(name, n)) {
            descriptor.GetFieldText(record, n, text, false);
            splitCount = splitCount || n == qlr_op_field::kSousOpsNbr;
        }
        writer.WriteField(text, column == count);
    }
    return splitCount;
}

}  // namespace

double QLRCompte::ComputeTVA(std::int16_t tvaID, bool withoutVat, double amount) {
    CPResourceSet* rates = GetTauxTVASet();
    TauxTVA rate;
    if (tvaID == 0 || rates == nullptr || !rates->Exists(tvaID) || !rates->SafeGet(tvaID, &rate, sizeof rate))
        return 0.0;
    const double taux = rate.GetApplicableTaux();
    const int decimales = GetNumberFormat().decimales;
    if (withoutVat)
        return RoundDouble(decimales, taux * amount / 100.0);
    // A rate of -100 % leaves no amount without VAT to take from.
    if (taux + 100.0 == 0.0)
        return 0.0;
    return amount - RoundDouble(decimales, amount * 100.0 / (taux + 100.0));
}

bool QLRCompte::MakeOperationFromAuto(const OperationAuto& automatic, std::int16_t, Operation& operation,
                                      std::uint8_t, std::int32_t) {
    if (automatic.fictive != 0) {
        operation.montant = 0.0;
        return true;
    }
    QLROpAutoFunctions functions(this, automatic);
    double value = 0.0;
    std::int16_t error = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (!EvaluateFormula(automatic.montant, &functions, value, error, position, length)) {
        CPPString message = CPPString::FromStringList(kErrorList, kFormulaFailed);
        ReplaceParam(message, 1, automatic.montant);
        ShowWarningAlert(message);
        operation.montant = 0.0;
        return false;
    }
    operation.montant = automatic.debCred == 0 ? -value : value;
    return true;
}

bool QLRCompte::ExportOperationFields(const Operation& operation, CPImExStructure& fields,
                                      CPFormattedStream& writer) {
    QLROpDataStructure descriptor(this);
    return ExportFields(descriptor, &operation, fields, writer);
}

void QLRCompte::ExportSousOperationFields(const SousOperation& split, CPImExStructure& fields,
                                          CPFormattedStream& writer) {
    QLRSousOpDataStructure descriptor(this);
    ExportFields(descriptor, &split, fields, writer);
}

void QLRCompte::ExportOpCompFields(const Operation& operation, CPImExStructure& fields, CPFormattedStream& writer) {
    QLROpCompDataStructure descriptor(this);
    ExportFields(descriptor, &operation, fields, writer);
}
