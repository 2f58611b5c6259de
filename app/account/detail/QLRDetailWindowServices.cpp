/*
 * Turns an account's or a group's request for a detail into a filter and a new window built on it.
 * An unknown kind or a null owner ends the request before anything is allocated. Where the request
 * carries a selection, the filter gets a copy of the handle, and a failed copy ends the request
 * with no window. The finished filter then goes to the window's New.
 */
#include "app/account/detail/QLRDetailWindowServices.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/store/CPResourceStorage.h"

#include <cstring>

namespace {

// Totals by expense and income, as every opener of a window passes.
constexpr std::uint8_t kExpenseIncomeTotals = 1;

// The filter owns its selection: the caller keeps its own, so the filter gets a copy.
Handle CopySelection(Handle selection) {
    // Null stands for both a missing selection and a failed allocation, so callers have one case
    // to test.
    if (selection == nullptr)
        return nullptr;
    std::int16_t error = 0;
    Handle copy = platform::NewHandleClear(platform::GetHandleSize(selection), error);
    if (copy == nullptr)
        return nullptr;
    // An empty selection still gives a non-null, empty copy and so still opens a window; only the
    // memcpy is skipped.
    if (platform::GetHandleSize(selection) > 0)
        std::memcpy(platform::HandleData(copy), platform::HandleData(selection), platform::GetHandleSize(selection));
    return copy;
}

}  // namespace

void QLRDetailWindowServices::ShowCompteDetail(QLRCompte* compte, std::int16_t kind, Handle selection,
                                               ConstStringPtr text) {
    if (compte == nullptr)
        return;
    QLRDetailFilter* filter = nullptr;
    if (kind == qlr_detail_kind::kSelection) {
        // The native encoding stands when the account has no storage to ask.
        CPDataEncoding encoding = CPDataEncoding::Native();
        if (CPResourceStorage* storage = compte->GetStorage())
            storage->GetEncoding(encoding);
        Handle copy = CopySelection(selection);
        if (copy == nullptr)
            return;
        filter = new QLRCompteSelectionDetailFilter(*compte, false, 7, 2, copy, encoding, text);
    } else if (kind == qlr_detail_kind::kReleve) {
        filter = new QLRCompteReleveDetailFilter(*compte, text);
    } else {
        return;
    }
    QLRCompteDetail::New(*compte, filter, kExpenseIncomeTotals, nullptr, nullptr, true);
}

void QLRDetailWindowServices::ShowGroupDetail(QLRUserPreferences* group, const QLRGroupDetailRequest& request) {
    if (group == nullptr)
        return;
    // Tested before the copy is made: returning after it would leave a handle nobody owns.
    if (request.kind != QLRGroupDetailKind::kDetail && request.kind != QLRGroupDetailKind::kFind)
        return;
    Handle copy = CopySelection(request.selection);
    if (copy == nullptr)
        return;
    const auto code = static_cast<std::uint8_t>(request.option);
    const CPDataEncoding encoding = CPDataEncoding::Native();
    // Backs the name pointer when the request has none, so it must live until the filter is
    // constructed.
    const CPPString noName;
    ConstStringPtr name = request.name != nullptr ? request.name : noName.GetPtr();
    QLRDetailFilter* filter = nullptr;
    if (request.kind == QLRGroupDetailKind::kDetail)
        filter = new QLRUserDetailDetailFilter(*group, code, copy, encoding, name);
    else
        filter = new QLRUserFindDetailFilter(*group, code, copy, encoding, name);
    // Set before New, so the window receives a filter whose options are complete.
    filter->SetShowBalance(request.showBalance);
    QLRUserDetail::New(*group, filter, kExpenseIncomeTotals, nullptr, nullptr, true);
}
