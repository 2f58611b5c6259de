/*
 * Writes a list's rows as text to one of two targets: a memory stream that goes to the clipboard,
 * or a file the user chooses. Both rely on the list's ExportSelectedLines, which works from the
 * selection. The export therefore selects every row while it writes if none was selected, and
 * clears that again whether the writing succeeds or throws.
 */
#include "app/account/detail/QLRListWithHeaderActions.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPListWithHeaderView.h"

namespace {

constexpr OSType kListTextType = FourCC("TEXT");
constexpr OSType kListTextCreator = FourCC("ttxt");
constexpr std::int16_t kListExportTexts = 353;
constexpr std::int16_t kListExportQuestion = 25;

}  // namespace

QLRListWithHeaderCopyAction::QLRListWithHeaderCopyAction(CPListWithHeaderView& list)
    : CPAction(0, 0, 0, 0), mList(list) {}

bool QLRListWithHeaderCopyAction::Do() {
    CPHandleStream memory(true, true);
    CPTabCrStream text(memory, true);
    mList.ExportSelectedLines(text);
    PutScrapText(kListTextType, memory);
    return false;
}

QLRListWithHeaderExportAction::QLRListWithHeaderExportAction(CPListWithHeaderView& list, ConstStringPtr proposedName)
    : CPAction(0, 0, 0, 0), mList(list), mName(CPPString::FromPString(proposedName)) {}

bool QLRListWithHeaderExportAction::Do() {
    const CPPString message = CPPString::FromStringList(kListExportTexts, kListExportQuestion);
    CPFileSpec chosen;
    bool replace = false;
    // A false answer leaves here with no file touched and the selection unchanged.
    if (!ChooseSaveFile(message.GetPtr(), mName.GetPtr(), nullptr, kListTextType, chosen, replace, 0))
        return false;
    CPFileStream file = CPFileStream::FromFileSpec(chosen);
    // Must be read before SelectAllLines: afterwards the user's own selection could not be told
    // from the temporary one.
    const bool hadSelection = mList.HasSelection();
    // The chooser has asked before an existing file is replaced: nothing of it may stay.
    if (file.Exists())
        file.Delete();
    file.Create(kListTextCreator, kListTextType, false, false);
    file.Open(CPFileStream::kReadWrite);
    file.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream text(file, true);
    if (!hadSelection)
        mList.SelectAllLines(true);
    // An exception would otherwise skip the clearing below and leave every row selected; it goes
    // on to the caller once the list and the file are put back.
    try {
        mList.ExportSelectedLines(text);
    } catch (...) {
        if (!hadSelection)
            mList.SelectAllLines(false);
        file.Close();
        throw;
    }
    if (!hadSelection)
        mList.SelectAllLines(false);
    file.Close();
    return false;
}
