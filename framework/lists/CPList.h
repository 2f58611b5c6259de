#pragma once
// The lines of a list, kept equal in number to the records of its source (a broadcasting array
// or a resource set) by following the source's broadcasts: records added, written, renamed,
// removed, moved or sorted become line insertions, removals and redraws.
//
// Lines count from 0 here; the source's indexes count from 1.

#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

class CPResourceSet;

class CPList : public CPListener {
public:
    // Without a source; a subclass gives it one once it is built (SetArray, SetResourceSet).
    CPList();
    ~CPList() override;

    // Only messages of the current source count; a former one is still listened to, unheard.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // Listens to the source, takes its count of lines, then makes it the source (the other
    // kind of source is dropped). Neither is owned.
    virtual void SetArray(CPBroadcastArray* array);
    virtual bool GetArray(CPBroadcastArray*& array);
    virtual void SetResourceSet(CPResourceSet* set);
    virtual bool GetResourceSet(CPResourceSet*& set);

    virtual std::int32_t GetLineCount() = 0;
    // Lines added or dropped at the end; the new count.
    virtual std::int32_t SetLineCount(std::int32_t count);
    virtual void Clear();
    // A batch of changes: true when one was already under way.
    virtual bool BeginUpdate();
    // Ends the batch (an array source then gives its count of lines); false when none was on.
    virtual bool EndUpdate();
    virtual std::int32_t InsertLines(std::int32_t count, std::int32_t position) = 0;
    virtual std::int32_t RemoveLines(std::int32_t count, std::int32_t position) = 0;
    virtual bool AcceptsOwnDrops();
    // Then every line is redrawn.
    virtual void SetAcceptsOwnDrops(bool accepts);
    // Around changes of the source's order; nothing here.
    virtual void BeginIndexChange();
    virtual void EndIndexChange();
    // Moves the source's element (the source broadcasts the move); a bad line throws.
    virtual void MoveLine(std::int32_t from, std::int32_t to);
    virtual bool GetMarkFlag();
    virtual void SetMarkFlag(bool flag);
    virtual bool GetExtraFlag();
    virtual void SetExtraFlag(bool flag);
    // A source index (from 1) changed.
    virtual void LineChanged(std::int32_t index) = 0;
    virtual void RefreshAllLines() = 0;

    bool IsUpdating() const { return mUpdating; }

private:
    void FollowArray(std::int32_t number, void* parameter);
    void FollowResourceSet(std::int32_t number, void* parameter);

    CPBroadcastArray* mArray = nullptr;
    CPResourceSet* mResourceSet = nullptr;
    bool mUpdating = false;
    bool mAcceptsOwnDrops = false;
    bool mMarkFlag = false;
    bool mExtraFlag = false;
};
