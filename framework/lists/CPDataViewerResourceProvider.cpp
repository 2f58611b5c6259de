/*
 * Serves the rows of a list from a resource set by turning a row's index, counted from 1, into the
 * 16-bit id at that place, then asking the set or the data structure about that id. LoadRecord,
 * GetCellText and ForgetLoadedRecord share mLoadedIndex and mLoadedID, which must change together
 * with the record held in the structure. Commands on an existing row mostly check it through
 * RecordIDAt and turn its exception into false. News from the set enters by ListenToMessage, which
 * lets go of the held record before passing the message on with an index in place of an id.
 */
#include "framework/lists/CPDataViewerResourceProvider.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdio>

namespace {

constexpr OSType kResourceTextType = FourCC("TEXT");

// The title of the column of the user's order.
constexpr unsigned char kSortTitle[] = "\003Tri";

}  // namespace

CPDataViewerResourceProvider::CPDataViewerResourceProvider(CPResourceSet* set, CPDataStructure* structure)
    : CPDataViewerResourceProvider(set, structure, 0) {}

// The set must not be null, since it is asked about sorting and listened to straight away. The
// structure may be null, which leaves the rows without field text.
CPDataViewerResourceProvider::CPDataViewerResourceProvider(CPResourceSet* set, CPDataStructure* structure,
                                                           std::int32_t context)
    : CPDataViewerStructureProvider(structure, context),
      mResourceSet(set),
      mHasSortColumn(set->CanSortIndex() && set->CanMoveInIndex()) {
    set->AddListener(this);
}

// A record still held is released here, so the structure has to outlive the provider.
CPDataViewerResourceProvider::~CPDataViewerResourceProvider() {
    ForgetLoadedRecord();
}

StringPtr CPDataViewerResourceProvider::GetName(StringPtr name) {
    return mResourceSet->GetTypeName(name);
}

// A structure of 5 fields gives 6 columns when the set can be both sorted and reordered, 5
// otherwise.
std::int16_t CPDataViewerResourceProvider::CountColumns() {
    return static_cast<std::int16_t>(CPDataViewerStructureProvider::CountColumns() + (mHasSortColumn ? 1 : 0));
}

// The base count is named explicitly because this class's own count includes the extra column.
// With 5 fields, positions 1 to 5 map to themselves and 6 to kSortColumnID; compared with the full
// count of 6, position 6 would never reach it.
std::int16_t CPDataViewerResourceProvider::MapColumn(std::int16_t position) {
    if (mHasSortColumn && position > CPDataViewerStructureProvider::CountColumns())
        return kSortColumnID;
    return position;
}

bool CPDataViewerResourceProvider::GetColumnField(std::int16_t column, std::int16_t& key) {
    if (mHasSortColumn && column == kSortColumnID)
        return true;
    key = column;
    return true;
}

StringPtr CPDataViewerResourceProvider::GetColumnTitle(std::int16_t column, StringPtr title) {
    if (mHasSortColumn && column == kSortColumnID) {
        CopyPString(title, kSortTitle, 255);
        return title;
    }
    return CPDataViewerStructureProvider::GetColumnTitle(column, title);
}

bool CPDataViewerResourceProvider::GetColumnDescription(std::int16_t column, std::uint8_t& show,
                                                        std::uint8_t& visibleIfNew, std::uint16_t& width,
                                                        std::uint16_t& minimum, std::uint16_t& maximum,
                                                        StringPtr title, std::uint16_t& style,
                                                        std::int16_t& beforeColumn) {
    if (!mHasSortColumn || column != kSortColumnID)
        return CPDataViewerStructureProvider::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum,
                                                                   title, style, beforeColumn);
    show = 1;
    visibleIfNew = 1;
    // Width, minimum and maximum are equal, which leaves the column no range to be resized in.
    width = 40;
    minimum = 40;
    maximum = 40;
    CopyPString(title, kSortTitle, 255);
    style = 0;
    beforeColumn = 1;
    return true;
}

bool CPDataViewerResourceProvider::HasSortColumn() {
    return mHasSortColumn;
}

std::int32_t CPDataViewerResourceProvider::CountRecords() {
    return mResourceSet->CountResources();
}

std::int64_t CPDataViewerResourceProvider::GetRecordID(std::int32_t index) {
    return IDAt(index);
}

// The id is cut to 16 bits before the search, so pass only values that GetRecordID could have
// given.
std::int32_t CPDataViewerResourceProvider::GetRecordIndex(std::int64_t id) {
    return mResourceSet->IndexOf(static_cast<std::int16_t>(id));
}

// The former record is released before the index is checked, so two holds never overlap and an
// index outside 1 to the count leaves nothing loaded.
void CPDataViewerResourceProvider::LoadRecord(std::int32_t index) {
    ForgetLoadedRecord();
    CPDataStructure* structure = GetDataStructure();
    if (structure == nullptr || index < 1 || index > mResourceSet->CountResources())
        return;
    // The structure is given the address of this member, which stays valid after the call, so the
    // id has to be in place before HoldRecord.
    mLoadedID = IDAt(index);
    mLoadedIndex = index;
    structure->HoldRecord(&mLoadedID);
}

void CPDataViewerResourceProvider::ForgetLoadedRecord() {
    if (mLoadedIndex == 0)
        return;
    // The index is cleared before the release, so a second call finds nothing to do and a hold is
    // released once. mLoadedID keeps its old value, which means nothing while the index is 0.
    mLoadedIndex = 0;
    if (CPDataStructure* structure = GetDataStructure())
        structure->ReleaseRecord();
}

StringPtr CPDataViewerResourceProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    // The text starts as an empty Pascal string, which is also the answer when there is no
    // structure.
    text[0] = 0;
    if (mHasSortColumn && column == kSortColumnID) {
        char digits[16];
        // Index 7 gives "007" with length 3, and 1234 gives "1234" with length 4, because the
        // width is a minimum. Sixteen bytes hold the longest 32-bit number, its sign and the final
        // zero.
        const int length = std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(index));
        text[0] = static_cast<unsigned char>(length);
        for (int i = 0; i < length; ++i)
            text[i + 1] = static_cast<unsigned char>(digits[i]);
        return text;
    }
    if (GetDataStructure() != nullptr) {
        // The loaded row reuses its id without asking the set again; other rows look theirs up.
        // The local copy gives GetFieldText an id to point to in both cases.
        std::int16_t id = index == mLoadedIndex ? mLoadedID : IDAt(index);
        GetDataStructure()->GetFieldText(&id, column, text, false);
    }
    return text;
}

void CPDataViewerResourceProvider::PrepareRowDrawing(CPGraphicEnv& env, std::int32_t index) {
    RGBColor color{};
    // When the set gives no colour, the environment keeps the one it had.
    if (mResourceSet->GetRecordColor(IDAt(index), color))
        env.SetRGBColor(color);
}

// Mind the names: adding a record depends on the set's CanEdit, while this class's CanEdit, for
// existing records, depends on the set's CanModify.
bool CPDataViewerResourceProvider::CanNew() {
    return mResourceSet->CanEdit();
}

// The set fills in the id of the record it made, and the answer is that record's index. As indexes
// start at 1, 0 can stand for both a refusal and an exception.
std::int32_t CPDataViewerResourceProvider::NewRecord() {
    try {
        Str255 name;
        mResourceSet->GetDefaultName(name);
        std::int16_t id = 0;
        if (mResourceSet->New(&id, name, nullptr))
            return mResourceSet->IndexOf(id);
    } catch (...) {
    }
    return 0;
}

bool CPDataViewerResourceProvider::CanEdit() {
    return mResourceSet->CanModify();
}

bool CPDataViewerResourceProvider::EditRecord(std::int32_t index) {
    try {
        Str255 name;
        // The id is looked up inside the try, so a row that has gone ends as false like any other
        // failure.
        return mResourceSet->EditRecord(RecordIDAt(index), name, nullptr);
    } catch (...) {
        return false;
    }
}

bool CPDataViewerResourceProvider::CanDelete() {
    return mResourceSet->CanRemove();
}

bool CPDataViewerResourceProvider::DeleteRecord(std::int32_t index) {
    try {
        return RemoveRecordFromPane(*mResourceSet, RecordIDAt(index));
    } catch (...) {
        return false;
    }
}

bool CPDataViewerResourceProvider::CanDuplicate() {
    return true;
}

// The copy is requested under the original's own name, and true means that nothing was thrown.
bool CPDataViewerResourceProvider::DuplicateRecord(std::int32_t index) {
    try {
        const std::int16_t id = RecordIDAt(index);
        Str255 name;
        mResourceSet->GetName(id, name);
        mResourceSet->Duplicate(id, name, true, nullptr, nullptr);
        return true;
    } catch (...) {
        return false;
    }
}

bool CPDataViewerResourceProvider::CanRename() {
    return true;
}

// Without a proposed name, Rename is called with the record's present one.
bool CPDataViewerResourceProvider::RenameRecord(std::int32_t index, ConstStringPtr proposed) {
    try {
        const std::int16_t id = RecordIDAt(index);
        Str255 name;
        if (proposed != nullptr)
            CopyPString(name, proposed, 255);
        else
            mResourceSet->GetName(id, name);
        return mResourceSet->Rename(id, name);
    } catch (...) {
        return false;
    }
}

bool CPDataViewerResourceProvider::CanSortAlphabetically() {
    return mResourceSet->CanSortIndex();
}

void CPDataViewerResourceProvider::SortAlphabetically() {
    mResourceSet->SortIndex();
}

bool CPDataViewerResourceProvider::CanMoveRecords() {
    return mResourceSet->CanMoveInIndex();
}

// Positions here count from 0, unlike the indexes of the other methods, while the set counts from
// 1: moving 0 to 2 asks the set to move 1 to 3.
void CPDataViewerResourceProvider::MoveRecord(std::int32_t from, std::int32_t to) {
    mResourceSet->MoveInIndex(static_cast<std::int16_t>(from + 1), static_cast<std::int16_t>(to + 1));
}

bool CPDataViewerResourceProvider::CanCopy() {
    return true;
}

// Either right is enough, since an import can both add records and replace existing ones.
bool CPDataViewerResourceProvider::CanPaste() {
    return mResourceSet->CanEdit() || mResourceSet->CanModify();
}

bool CPDataViewerResourceProvider::CanImport() {
    return CanPaste();
}

bool CPDataViewerResourceProvider::CanExport() {
    return true;
}

void CPDataViewerResourceProvider::ImportRecords(CPStream& stream, OSType fileType, CPImExStructure& columns) {
    if (fileType != kResourceTextType || GetDataStructure() == nullptr)
        return;
    CPQuotedTabCrStream text(stream);
    // ReadRecords has already read or filled the stream before calling here, so its position can
    // be anywhere and has to go back to the start.
    text.SetPosition(0, CPStream::kFromStart);
    mResourceSet->ImportFromStream(text, *GetDataStructure(), columns, true, true);
}

void CPDataViewerResourceProvider::ExportRecords(const CPRecordIndexes& indexes, OSType fileType,
                                                 CPImExStructure& columns, CPStream& stream) {
    if (fileType != kResourceTextType || GetDataStructure() == nullptr)
        return;
    CPArray_T<std::int16_t> ids;
    const std::int32_t count = mResourceSet->CountResources();
    for (std::uint32_t i = 1; i <= indexes.GetCount(); ++i) {
        // Starting from 0 makes the range check below skip the entry if GetItem leaves the
        // variable alone.
        unsigned int index = 0;
        indexes.GetItem(i, index);
        // Indexes that no longer fit are dropped one by one: with 10 records, 3, 0 and 12 export
        // only record 3. The 64-bit cast keeps an unsigned index from being compared with a signed
        // count of another kind.
        if (index < 1 || static_cast<std::int64_t>(index) > count)
            continue;
        const std::int16_t id = IDAt(static_cast<std::int32_t>(index));
        if (mResourceSet->Exists(id))
            ids.AddItem(id);
    }
    CPQuotedTabCrStream text(stream);
    text.SetPosition(0, CPStream::kFromStart);
    mResourceSet->ExportToStream(text, ids, *GetDataStructure(), columns);
}

// Messages from other broadcasters or of another kind are ignored, and leave the held record
// alone.
void CPDataViewerResourceProvider::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                   void* parameter) {
    if (&broadcaster != static_cast<CPBroadcaster*>(mResourceSet) || kind != cp_rsrc_message::kKind)
        return;
    // Whatever the set says may have changed the record loaded, or where it stands.
    ForgetLoadedRecord();
    // 7 (about to be removed) and 9 (order changes begin) say nothing.
    enum class Parameter { None, IndexOfID, FormerIndex, Same };
    // One row of the table: the set's message number, the viewer's number for it, and how the
    // parameter is converted.
    struct Translation {
        std::int32_t from;
        std::int32_t to;
        Parameter parameter;
    };
    // Written and renamed records both come out as kChanged, as either can alter the row's cells.
    static constexpr Translation kTranslations[] = {
        {cp_rsrc_message::kAllChanged, cp_datp_message::kAllChanged, Parameter::None},
        {cp_rsrc_message::kBeginChanges, cp_datp_message::kBeginChanges, Parameter::None},
        {cp_rsrc_message::kEndChanges, cp_datp_message::kEndChanges, Parameter::None},
        {cp_rsrc_message::kAdded, cp_datp_message::kAdded, Parameter::IndexOfID},
        {cp_rsrc_message::kWritten, cp_datp_message::kChanged, Parameter::IndexOfID},
        {cp_rsrc_message::kRenamed, cp_datp_message::kChanged, Parameter::IndexOfID},
        {cp_rsrc_message::kRemoved, cp_datp_message::kRemoved, Parameter::FormerIndex},
        {cp_rsrc_message::kEndIndexChanges, cp_datp_message::kOrderChanged, Parameter::None},
        {cp_rsrc_message::kMoved, cp_datp_message::kMoved, Parameter::Same},
        {cp_rsrc_message::kSorted, cp_datp_message::kSorted, Parameter::None},
    };
    // A number without a row in the table sends nothing, though the held record has been dropped
    // all the same.
    for (const Translation& translation : kTranslations) {
        if (translation.from != number)
            continue;
        // What is sent may be the address of this local, so a receiver must read it during the
        // broadcast and not keep the pointer.
        std::int32_t index = 0;
        void* sent = nullptr;
        switch (translation.parameter) {
        case Parameter::None:
            break;
        case Parameter::IndexOfID:
            // The parameter points to a 16-bit id. If the set's order is 128, 130, 129, an
            // addition of 129 is sent on as index 3.
            index = mResourceSet->IndexOf(*static_cast<const std::int16_t*>(parameter));
            sent = &index;
            break;
        case Parameter::FormerIndex:
            // A removed record can't be found by its id any more, so this message carries the
            // index it had, which is only widened to 32 bits.
            index = *static_cast<const std::int16_t*>(parameter);
            sent = &index;
            break;
        case Parameter::Same:
            sent = parameter;
            break;
        }
        BroadcastMessage(cp_datp_message::kKind, translation.to, sent);
        return;
    }
}

std::int16_t CPDataViewerResourceProvider::IDAt(std::int32_t index) {
    return mResourceSet->GetIDAt(index, true);
}

// Throws when the set has no such record, so call it inside a try, as the edit, delete, duplicate
// and rename commands do.
std::int16_t CPDataViewerResourceProvider::RecordIDAt(std::int32_t index) {
    const std::int16_t id = IDAt(index);
    // The set's own failure for a record it lacks.
    if (!mResourceSet->Exists(id))
        ThrowBareCode(cp_error::kMessageSaysAll);
    return id;
}
