#pragma once
// The first block of a document's data file dates the document's last change. It is written only
// when something other than that date changes, so that a document opened and closed without a
// change keeps its file's bytes and its date.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <functional>

class CPFileStream;

// Lays the block out (in `block`, `size` bytes) and writes it at the start of the stream, unless the
// stream already holds those bytes there; written, the block is dated the present instant first
// through `setModification` (the date lies in a packed record: no reference can bind to it). True
// when the block was written.
bool WriteDatedBlock(CPFileStream& stream, std::uint32_t size,
                     const std::function<void(CPDate now)>& setModification,
                     const std::function<void(std::uint8_t* block)>& layOut);
