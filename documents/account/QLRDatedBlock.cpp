/*
 * Lays the block out with its present date to compare it with the stream, and only on a difference
 * dates it and lays it out again.
 */
#include "documents/account/QLRDatedBlock.h"

#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <vector>

bool WriteDatedBlock(CPFileStream& stream, std::uint32_t size,
                     const std::function<void(CPDate now)>& setModification,
                     const std::function<void(std::uint8_t* block)>& layOut) {
    // Zeroed, so that bytes `layOut` leaves untouched have one fixed value in the comparison and
    // in the file.
    std::vector<std::uint8_t> block(size, 0);
    layOut(block.data());
    if (stream.GetSize() >= size) {
        std::vector<std::uint8_t> held(size, 0);
        stream.SetPosition(0, CPStream::kFromStart);
        if (stream.ReadData(held.data(), size) == size && held == block)
            return false;
    }
    setModification(GetCurrentCPDate());
    std::fill(block.begin(), block.end(), 0);
    layOut(block.data());
    stream.SetPosition(0, CPStream::kFromStart);
    stream.WriteData(block.data(), size);
    stream.FlushData();
    return true;
}
