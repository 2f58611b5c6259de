// The operations of a set that go through its record editor or a prompt.

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// String list 258 entry 6: "Impossible de supprimer ^1 !".
constexpr std::int16_t kErrorList = 258;
constexpr std::int16_t kCannotRemove = 6;

// String list 270 entry 6: "Veuillez indiquer le nom :".
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kAskName = 6;

// The record in memory form and the size its editor sees: the record size, or the stored size in
// a set of variable size.
std::uint32_t ReadForEditing(CPResourceSet& set, std::int16_t id, std::vector<std::uint8_t>& record) {
    // A fixed size wins over what is stored: with a fixed size of 40 and 32 bytes stored the
    // editor gets 40; with a fixed size of 0 it gets 32.
    const std::uint32_t stored = set.ReadRecord(id, record);
    return set.GetFixedDataSize() != 0 ? set.GetFixedDataSize() : stored;
}

}  // namespace

bool CPResourceSet::Choose(ConstStringPtr title, std::int16_t& id, bool noneRow) {
    return ChooseResourceSetRecord(title, *this, id, noneRow);
}

bool CPResourceSet::ChooseSeveral(ConstStringPtr title, CPArray_T<std::int16_t>& ids, bool noneRow) {
    return ChooseResourceSetRecords(title, *this, ids, noneRow);
}

namespace {

ResourceSetListEditor& ListEditor() {
    // Built at the first call, so an editor can be registered while other static objects are still
    // being constructed.
    static ResourceSetListEditor editor;
    return editor;
}

}  // namespace

void SetResourceSetListEditor(ResourceSetListEditor editor) {
    ListEditor() = std::move(editor);
}

bool CPResourceSet::EditList(ConstStringPtr title, std::int16_t& id, bool noneRow) {
    if (ListEditor())
        return ListEditor()(*this, title, id, noneRow);
    return Choose(title, id, noneRow);
}

// Works on a scratch record and adds it only once Edit returns true: a cancel leaves the set and
// `id` as they were, though the name buffer may have changed.
bool CPResourceSet::New(std::int16_t* id, StringPtr name, std::int32_t* position) {
    const std::int16_t newID = GetUniqueID();
    // A variable-size set starts from an empty record.
    const std::uint32_t size = GetFixedDataSize();
    std::vector<std::uint8_t> record = RecordBlock(nullptr, size);
    InitRecord(newID, record.data());
    if (WantsUniqueNames())
        MakeUniqueName(name);
    if (!Edit(name, record.data(), size))
        return false;
    if (id != nullptr)
        *id = newID;
    Add(newID, name, record.data(), size, position);
    return true;
}

bool CPResourceSet::EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) {
    return EditStoredRecord(id, name, position, false);
}

// The shared body of record editing. With `typed`, SetName is skipped when the name still compares
// equal to the stored one, and a failing IndexOf reaches the caller although the record is already
// written. Without it, the name is set each time and such a failure gives position 0.
bool CPResourceSet::EditStoredRecord(std::int16_t id, StringPtr name, std::int32_t* position, bool typed) {
    if (!Exists(id))
        return false;
    std::vector<std::uint8_t> record;
    const std::uint32_t size = ReadForEditing(*this, id, record);
    GetName(id, name);
    Str255 storedName;
    // The editor works in `name` itself, so the stored name is copied first: the length byte and
    // its characters, 4 bytes for a name of 3.
    std::memcpy(storedName, name, static_cast<std::size_t>(name[0]) + 1);
    if (!Edit(name, record.data(), size))
        return false;
    Set(id, record.data(), size);
    if (!typed || !EqualPStrings(name, storedName, false))
        SetName(id, name);
    if (position != nullptr) {
        if (typed) {
            *position = IndexOf(id);
        } else {
            try {
                *position = IndexOf(id);
            } catch (...) {
                *position = 0;
            }
        }
    }
    return true;
}

// The copy takes the caller's name, since the source's own name is not read here. AddAt gets the
// source id as its reference.
bool CPResourceSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                              std::int32_t* position) {
    if (!Exists(id))
        return false;
    std::vector<std::uint8_t> record;
    const std::uint32_t size = ReadForEditing(*this, id, record);
    if (WantsUniqueNames())
        MakeUniqueName(name);
    if (editFirst && !Edit(name, record.data(), size))
        return false;
    // Taken after the edit, so a cancelled copy leaves `newID` untouched.
    const std::int16_t copyID = GetUniqueID();
    if (newID != nullptr)
        *newID = copyID;
    AddAt(id, copyID, name, record.data(), size, position);
    return true;
}

bool CPResourceSet::Rename(std::int16_t id, StringPtr name) {
    if (!Exists(id) || !AskTextRes(kPromptList, kAskName, name))
        return false;
    SetName(id, name);
    return true;
}

// With false, ImportFromStream matches lines to records by name and may add some; a set that
// answers true has its lines written into existing records by position and gains none.
bool CPResourceSet::ImportsByPosition() {
    return false;
}

bool CPResourceSet::GetColor(std::int16_t, RGBColor&) {
    return false;
}

bool RemoveRecordFromPane(CPResourceSet& set, std::int16_t id) {
    // A refused record is not looked up: 0 is passed as its position, and the three-argument form
    // asks CanRemoveRecord again before it would use it.
    return set.CanRemoveRecord(id) ? RemoveRecordFromPane(set, id, set.IndexOf(id))
                                   : RemoveRecordFromPane(set, id, 0);
}

bool RemoveRecordFromPane(CPResourceSet& set, std::int16_t id, std::int32_t position) {
    if (!set.CanRemoveRecord(id)) {
        Str255 name;
        CPPString message = CPPString::FromStringList(kErrorList, kCannotRemove);
        ReplaceParam(message, 1, set.GetName(id, name));
        ShowWarningAlert(message);
        return false;
    }
    set.RemoveResource(id, position);
    return true;
}
