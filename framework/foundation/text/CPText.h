#pragma once
// A text longer than a Pascal string (a note kept with a record), with an optional style block.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

class CPText {
public:
    CPText() = default;
    // The string's characters, and an empty style block.
    static CPText FromPString(ConstStringPtr s);
    CPText(CPText&& other) noexcept;
    CPText& operator=(CPText&& other) noexcept;
    CPText(const CPText&) = delete;
    CPText& operator=(const CPText&) = delete;
    virtual ~CPText();

    virtual void Clear();
    // The first 255 bytes of the text; empty when there is none.
    virtual void GetPString(StringPtr destination) const;

    Handle GetTextHandle() const { return mText; }
    // Take the block as the text or the style; the former block goes.
    void SetTextHandle(Handle text);
    void SetStyleHandle(Handle style);
    Handle GetStyleHandle() const { return mStyle; }

private:
    Handle mText = nullptr;
    Handle mStyle = nullptr;
};

// New blocks of exactly the size needed: LFs removed, then each CR written CR LF.
Handle CRToCRLFHandle(Handle text);
// A new block without the LFs.
Handle RemoveLFHandle(Handle text);
// Every occurrence of `search` in the block becomes `replacement`, scanning on after each one so
// that a replacement is never searched again. An empty search, or a block shorter than it,
// changes nothing.
void ReplacePStringInHandle(Handle block, ConstStringPtr search, ConstStringPtr replacement);
