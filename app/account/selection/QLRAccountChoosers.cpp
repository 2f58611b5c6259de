/*
 * Each chooser fills a modal list with file names, runs it and turns the rows it gives back into
 * entries of the vector they were built from. That works because rows count from 0 and are added
 * in the vector's order. The caller's variable is written after a row has passed the range check,
 * so cancelling leaves it as it was.
 */
#include "app/account/selection/QLRAccountChoosers.h"

#include "documents/account/QLRCompte.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"

namespace {

// String list 359, entry 26: "Comptes".
constexpr std::int16_t kAccountChooserNames = 359;
constexpr std::int16_t kAccountChooserTitle = 26;

}  // namespace

bool ChooseAccount(const std::vector<QLRCompte*>& comptes, QLRCompte*& compte, bool leaveOut) {
    // Null and left-out accounts are dropped before any row exists, so that row n stands for
    // offered[n]: with {A, null, B} and A left out, row 0 is B.
    std::vector<QLRCompte*> offered;
    for (QLRCompte* candidate : comptes)
        if (candidate != nullptr && !(leaveOut && candidate == compte))
            offered.push_back(candidate);
    CPChooseItemListDialog chooser(nullptr);
    if (chooser.GetController() == nullptr)
        return false;
    for (QLRCompte* candidate : offered) {
        CPFileSpec file;
        candidate->GetFileSpec(file);
        chooser.GetListItem()->AddRowText(GetFileSpecName(file, false).GetPtr(), false);
    }
    std::int16_t row = -1;
    if (!chooser.RunDefault(row, nullptr) || row < 0 || static_cast<std::size_t>(row) >= offered.size())
        return false;
    compte = offered[static_cast<std::size_t>(row)];
    return true;
}

bool ChooseAccountFiles(const std::vector<CPFileSpec>& files, std::vector<CPFileSpec>& receiver) {
    CPChooseItemListDialog chooser(CPPString::FromStringList(kAccountChooserNames, kAccountChooserTitle).GetPtr());
    if (chooser.GetController() == nullptr)
        return false;
    for (const CPFileSpec& file : files)
        chooser.GetListItem()->AddRowText(GetFileSpecName(file, true).GetPtr(), false);
    CPArray_T<std::int16_t> rows(5);
    if (!chooser.RunMultipleDefault(rows, false, false, nullptr) || rows.GetCount() == 0)
        return false;
    std::vector<CPFileSpec> chosen;
    // The array counts its items from 1, while the row numbers inside it count from 0.
    for (std::uint32_t n = 1; n <= rows.GetCount(); ++n) {
        std::int16_t row = 0;
        rows.GetItem(n, row);
        if (row >= 0 && static_cast<std::size_t>(row) < files.size())
            chosen.push_back(files[static_cast<std::size_t>(row)]);
    }
    if (chosen.empty())
        return false;
    receiver = std::move(chosen);
    return true;
}
