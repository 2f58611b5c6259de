#include "framework/dialogs/CPChooseItemDialog.h"

#include "platform/dialogs/PromptService.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <optional>

namespace {

// String list 257: the buttons' words.
constexpr std::int16_t kButtonList = 257;
constexpr std::int16_t kOk = 3;
constexpr std::int16_t kCancel = 4;

std::string Utf8(ConstStringPtr text) {
    return platform::PStringToUtf8(text);
}

}  // namespace

std::int32_t CPDialogTextListItem::AddRowText(ConstStringPtr text, bool sorted) {
    mRows.push_back(CPPString::FromPString(text));
    if (sorted)
        std::stable_sort(mRows.begin(), mRows.end(),
                         [](const CPPString& a, const CPPString& b) { return ComparePStrings(a, b) < 0; });
    return CountRows() - 1;
}

void CPDialogTextListItem::GetRowText(std::int32_t row, StringPtr text) const {
    text[0] = 0;
    if (row < 0 || row >= CountRows())
        return;
    const CPPString& shown = mRows[static_cast<std::size_t>(row)];
    std::copy_n(static_cast<ConstStringPtr>(shown), shown.Length() + 1, text);
}

CPChooseItemDialog::CPChooseItemDialog(ConstStringPtr title) : mTitle(CPPString::FromPString(title)) {}

bool CPChooseItemDialog::RunDefault(std::int16_t& item, Point*) {
    const CPDialogTextListItem* list = GetListItem();
    platform::RecordChoice choice;
    choice.title = Utf8(mTitle);
    for (std::int32_t row = 0; list != nullptr && row < list->CountRows(); ++row) {
        Str255 text;
        list->GetRowText(row, text);
        choice.rows.push_back({row, Utf8(text)});
    }
    if (item >= 0 && item < static_cast<std::int32_t>(choice.rows.size()))
        choice.selected.push_back(item);
    choice.okButton = Utf8(CPPString::FromStringList(kButtonList, kOk));
    choice.cancelButton = Utf8(CPPString::FromStringList(kButtonList, kCancel));
    if (choice.rows.empty())
        return false;
    const std::optional<int> chosen = platform::GetPromptService().ChooseRecord(choice);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(choice.rows.size()))
        return false;
    item = static_cast<std::int16_t>(*chosen);
    return true;
}
