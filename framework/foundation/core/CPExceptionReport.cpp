/*
 * Turns the exception being handled into an alert for the user. Both entry points first sort it
 * into a kind, a code and a message, then choose the alert by code; they differ in how they treat
 * code 1 and exceptions of unknown type.
 */
#include "framework/foundation/core/CPExceptionReport.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"

#include <exception>

namespace {

enum class Caught { Nothing, Failure, Other };

struct CaughtFailure {
    Caught kind = Caught::Nothing;
    std::int16_t code = 0;
    CPPString message;
};

// A CPException brings its own message; a bare code takes the site's (list, index).
CaughtFailure ClassifyCurrentException(std::int16_t list, std::int16_t index) {
    CaughtFailure caught;
    // Null when no exception is being handled, which leaves the kind at Nothing.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return caught;
    try {
        // Throwing it again lets the typed handlers below identify it. They catch everything, so
        // it does not escape and the caller's own catch block carries on.
        std::rethrow_exception(current);
    } catch (const CPException& e) {
        caught.kind = Caught::Failure;
        caught.code = e.GetCode();
        caught.message.Assign(e.GetMessage());
    } catch (std::int16_t code) {
        // Handlers match the exact arithmetic type: a thrown plain int does not land here but
        // counts as Other.
        caught.kind = Caught::Failure;
        caught.code = code;
        caught.message.Assign(CPPString::FromStringList(list, index));
    } catch (...) {
        caught.kind = Caught::Other;
    }
    return caught;
}

}  // namespace

void ReportCurrentException(std::int16_t list, std::int16_t index) {
    const CaughtFailure caught = ClassifyCurrentException(list, index);
    // Nothing and Other both stop here, so an exception of unknown type stays silent at this kind
    // of site.
    if (caught.kind != Caught::Failure || caught.code == cp_error::kAlreadyReported)
        return;
    if (caught.code == cp_error::kMessageSaysAll)
        ShowWarningAlert(caught.message);
    else
        ShowErrorAlert(caught.code, caught.message);
}

void ReportCurrentActionException() {
    const CaughtFailure caught = ClassifyCurrentException(cp_error_text::kList, cp_error_text::kGeneral);
    // Unlike above, an unknown exception is shown, so a failed action does not go unnoticed.
    if (caught.kind == Caught::Other)
        ShowWarningAlertRes(cp_error_text::kList, cp_error_text::kGeneral);
    else if (caught.kind == Caught::Failure && caught.code != cp_error::kAlreadyReported)
        ShowErrorAlert(caught.code, caught.message);
}
