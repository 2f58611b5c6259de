/*
 * Turns the step's nonzero error codes into an exception when End is called, or into an alert
 * through the failure report.
 */
#include "framework/foundation/io/CPWriteStep.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"

void CPWriteStep::End() {
    if (const std::int16_t error = mStep.End(); error != 0)
        throw CPException::FromCodeAndStringList(error, cp_error_text::kList, cp_error_text::kFile);
}

void ReportWriteStepFailure(std::int16_t error) {
    ShowErrorAlertRes(error, cp_error_text::kList, cp_error_text::kFile);
}
