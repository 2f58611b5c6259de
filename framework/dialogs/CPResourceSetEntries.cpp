/*
 * Manages the command entries and record entries that stand for a resource set in a list, and
 * carries out the commands chosen there. The list itself is reached only through the insert and
 * remove functions the caller passes; what is kept here are positions. Commands go on top with
 * InsertCommands and come off with RemoveCommands, Shift corrects positions after an insertion,
 * and CommandAt and RecordAt turn a chosen entry back into a command or a record id.
 */
#include "framework/dialogs/CPResourceSetEntries.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstring>

namespace {

// String list 273: the command entries' texts.
constexpr std::int16_t kCommandList = 273;
constexpr std::int16_t kNewRecordText = 1;
constexpr std::int16_t kModifyNoneText = 2;
constexpr std::int16_t kModifyText = 3;
constexpr std::int16_t kChooseText = 4;
constexpr std::int16_t kSortText = 5;

}  // namespace

CPResourceSetEntries::CPResourceSetEntries(bool newWanted, bool modifyWanted, bool chooseWanted, bool sortWanted) {
    mCommands[kNewRecord].wanted = newWanted;
    mCommands[kModify].wanted = modifyWanted;
    mCommands[kChoose].wanted = chooseWanted;
    mCommands[kSort].wanted = sortWanted;
}

void CPResourceSetEntries::CommandText(std::int16_t item, ConstStringPtr name, StringPtr text) {
    CPPString::FromStringList(kCommandList, item).CopyTo(text);
    // A null name leaves the text as it stands in the string list.
    if (name != nullptr) ReplaceParam(text, 1, name);
}

void CPResourceSetEntries::ModifyText(CPResourceSet& set, std::int16_t id, StringPtr text) {
    // Id 0 means no record, which has a text of its own without a name.
    if (id == 0) return CommandText(kModifyNoneText, nullptr, text);
    Str255 name;
    set.GetName(id, name);
    CommandText(kModifyText, name, text);
}

void CPResourceSetEntries::InsertCommands(CPResourceSet& set, const Insert& insert) {
    bool inserted = false;
    // Each goes on top of the ones before: the last inserted reads first.
    auto put = [&](Kind kind, ConstStringPtr title) {
        // The first command brings an entry without text, which ends up below all the commands as
        // they pile up above it. When no command qualifies, it is not inserted either.
        if (!inserted) insert(1, nullptr);
        insert(1, title);
        mCommands[kind].present = true;
        // True until something else goes in above. Commands already present get their new place
        // from Shift, which has to run for an insertion before this line, or the new command would
        // be moved too.
        mCommands[kind].position = 1;
        inserted = true;
    };
    Str255 text;
    Str255 name;
    // Being wanted is not enough: the set must also allow the command at this moment.
    if (mCommands[kSort].wanted && set.CanSortIndex()) {
        CommandText(kSortText, nullptr, text);
        put(kSort, text);
    }
    if (mCommands[kChoose].wanted) {
        CommandText(kChooseText, set.GetTypeName(name), text);
        put(kChoose, text);
    }
    if (mCommands[kModify].wanted && set.CanModify()) {
        CommandText(kModifyNoneText, nullptr, text);
        put(kModify, text);
    }
    if (mCommands[kNewRecord].wanted && set.CanEdit()) {
        CommandText(kNewRecordText, set.GetDefaultName(name), text);
        put(kNewRecord, text);
    }
}

void CPResourceSetEntries::RemoveCommands(const Remove& remove) {
    bool removed = false;
    for (Command& command : mCommands) {
        if (!command.present) continue;
        // The commands sit together at the top, so taking entry 1 once per present command removes
        // them all, whatever their order.
        remove(1);
        command.present = false;
        command.position = 0;
        removed = true;
    }
    // The entry without text has now reached the top and goes as well.
    if (removed) remove(1);
}

void CPResourceSetEntries::Shift(std::int16_t entry) {
    auto shift = [entry](std::int16_t& position) {
        // Position 0 means absent and must stay 0. For an insertion at 3, positions 2, 3 and 0
        // become 2, 4 and 0.
        if (position != 0 && position >= entry) ++position;
    };
    for (Command& command : mCommands) shift(command.position);
    shift(nonePosition);
    shift(firstRecord);
}

// The numbers count only together with the resource message kind; the same number under another
// kind is ignored.
bool CPResourceSetEntries::RefillsOn(OSType kind, std::int32_t number) {
    return kind == cp_rsrc_message::kKind &&
           (number == cp_rsrc_message::kEndChanges || number == cp_rsrc_message::kAdded ||
            number == cp_rsrc_message::kRenamed || number == cp_rsrc_message::kRemoved ||
            number == cp_rsrc_message::kEndIndexChanges || number == cp_rsrc_message::kSorted);
}

void CPResourceSetEntries::AppendRecords(CPResourceSet& set, const Insert& append) {
    const std::int32_t count = set.CountResources();
    // Records go in by their order in the set, which is what EntryOf and RecordAt rely on.
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name;
        set.GetNameAt(position, name);
        append(0, name);
    }
}

std::optional<CPResourceSetEntries::Kind> CPResourceSetEntries::CommandAt(std::int16_t entry) const {
    // The present test keeps a removed command, whose position is 0, from matching entry 0.
    for (int kind = 0; kind < kKindCount; ++kind)
        if (mCommands[kind].present && mCommands[kind].position == entry) return static_cast<Kind>(kind);
    return std::nullopt;
}

bool CPResourceSetEntries::HasCommands() const {
    for (const Command& command : mCommands)
        if (command.present) return true;
    return false;
}

std::optional<std::int16_t> CPResourceSetEntries::EntryOf(CPResourceSet& set, std::int16_t id) const {
    if (id == 0 || !set.Exists(id)) return std::nullopt;
    // With firstRecord 6, the record at index 3 is entry 8.
    return static_cast<std::int16_t>(firstRecord + set.IndexOf(id) - 1);
}

std::int16_t CPResourceSetEntries::RecordAt(CPResourceSet& set, std::int16_t entry) const {
    // The reverse of EntryOf: entry 8 with firstRecord 6 is index 3, which needs at least three
    // records. Entries above or past the records give 0.
    if (entry < firstRecord || entry - firstRecord >= set.CountResources()) return 0;
    return set.GetIDAt(entry - firstRecord + 1, true);
}

std::optional<std::int16_t> CPResourceSetEntries::AddRecord(CPResourceSet& set) {
    try {
        // Must be asked before New, since the added record may itself break the order. A set that
        // was not in order is left as it is.
        const bool sortedBefore = set.IsInOrder();
        Str255 name;
        set.GetDefaultName(name);
        std::int16_t id = 0;
        if (!set.New(&id, name, nullptr)) return std::nullopt;
        if (sortedBefore) set.SortIndex();
        // The id, unlike an index, still names the record after the sort.
        return id;
    } catch (...) {
        Beep();
        return std::nullopt;
    }
}

bool CPResourceSetEntries::ModifyRecord(CPResourceSet& set, std::int16_t id) {
    if (id == 0) return false;
    Str255 name;
    set.GetName(id, name);
    set.EditRecord(id, name, nullptr);
    // True says that the editor was called, not that the record changed.
    return true;
}

std::int16_t CPResourceSetEntries::ChooseRecord(CPResourceSet& set, std::int16_t id, bool noneRow) {
    Str255 title;
    std::int16_t chosen = id;
    // Unless EditList reports success, the caller gets its own id back, whatever chosen holds by
    // then.
    return set.EditList(set.GetTypeName(title), chosen, noneRow) ? chosen : id;
}
