#pragma once
// The command entries that the resource-set pop-ups and combo boxes of dialogs show above a set's
// records (new record, modify, choose, sort, then a separator), where they stand, and where the
// records start. The item inserts and removes its own entries through the functions it passes.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <functional>
#include <optional>

class CPResourceSet;

class CPResourceSetEntries {
public:
    enum Kind { kNewRecord, kModify, kChoose, kSort, kKindCount };
    struct Command {
        bool wanted = false;
        bool present = false;
        std::int16_t position = 0;  // 1-based; 0 when absent
    };
    // A null title inserts a separator.
    using Insert = std::function<void(std::int16_t entry, ConstStringPtr title)>;
    using Remove = std::function<void(std::int16_t entry)>;

    CPResourceSetEntries(bool newWanted, bool modifyWanted, bool chooseWanted, bool sortWanted);

    // Puts the wanted entries the set allows at the top, then a separator under them.
    void InsertCommands(CPResourceSet& set, const Insert& insert);
    // Takes the present entries and their separator off the top.
    void RemoveCommands(const Remove& remove);
    // Before an insertion at `entry`: what stands there or below moves down one.
    void Shift(std::int16_t entry);
    // The set's messages after which the entries are made again.
    static bool RefillsOn(OSType kind, std::int32_t number);
    // Appends one entry per record, in index order.
    static void AppendRecords(CPResourceSet& set, const Insert& append);

    // The command at that entry, when one is present there.
    std::optional<Kind> CommandAt(std::int16_t entry) const;
    const Command& Get(Kind kind) const { return mCommands[kind]; }
    bool HasCommands() const;

    // The entry of a record the set holds; none for 0 or an unknown id.
    std::optional<std::int16_t> EntryOf(CPResourceSet& set, std::int16_t id) const;
    // The record at an entry; 0 before the records or past them.
    std::int16_t RecordAt(CPResourceSet& set, std::int16_t entry) const;

    // Texts of string list 273, "^1" replaced by the name.
    static void CommandText(std::int16_t item, ConstStringPtr name, StringPtr text);
    // The modify entry's title for the record chosen (0: none).
    static void ModifyText(CPResourceSet& set, std::int16_t id, StringPtr text);
    // Adds a record through the set's editor under its default name: its id, or none when the
    // editor declined or failed (a failure beeps). A set in name order is sorted again.
    static std::optional<std::int16_t> AddRecord(CPResourceSet& set);
    // Opens the set's editor on the record: false, and nothing opened, for none (0).
    static bool ModifyRecord(CPResourceSet& set, std::int16_t id);
    // The set's chooser titled with the set's name, `id` preselected: the id chosen, or `id` when
    // the user cancelled.
    static std::int16_t ChooseRecord(CPResourceSet& set, std::int16_t id, bool noneRow);

    std::int16_t nonePosition = 0;
    std::int16_t firstRecord = 1;

private:
    Command mCommands[kKindCount];
};
