/*
 * Turns a template kind into its folder name through a fixed table, and gives the container
 * interface its fallback answers. The fallbacks keep no state: counts are zero, lookups give null
 * and requests answer false or do nothing. A concrete container overrides what it supports and
 * must supply the pure virtual services itself.
 */
#include "model/context/QLRContainerServices.h"

#include "framework/foundation/text/StringLists.h"

namespace {

struct KindFolder {
    std::int16_t kind;
    std::int16_t list;
    std::int16_t index;
};

// The names are texts of string lists 361 and 602.
constexpr KindFolder kKindFolders[] = {
    {1, 361, 13},  {2, 361, 14},  {3, 602, 1},   {5, 361, 16},  {6, 361, 17},  {7, 361, 18},
    {8, 361, 19},  {9, 361, 20},  {12, 361, 23}, {13, 361, 24}, {14, 361, 25}, {15, 602, 3},
    {16, 602, 2},  {17, 602, 4},  {18, 602, 5},  {19, 602, 6},  {20, 602, 7},  {21, 602, 14},
    {22, 602, 15}, {23, 602, 16}, {24, 602, 17},
};

}  // namespace

bool GetModelesKindFolderName(std::int16_t kind, StringPtr name) {
    // Emptied first, so a kind without a row, such as 4, cannot leave old text behind.
    name[0] = 0;
    for (const KindFolder& entry : kKindFolders)
        if (entry.kind == kind) {
            GetListString(entry.list, static_cast<std::uint32_t>(entry.index), name);
            return true;
        }
    return false;
}

std::int32_t QLRContainerServices::CountOpenComptes() const {
    return 0;
}

QLRContainerCompte* QLRContainerServices::GetOpenCompte(std::int32_t) const {
    return nullptr;
}

QLRContainerCompte* QLRContainerServices::FindOpenCompte(const CPFileSpec&) const {
    return nullptr;
}

bool QLRContainerServices::OpenCompte(const CPFileSpec&, QLRContainerCompte*& compte, bool) {
    compte = nullptr;
    return false;
}

// Unlike OpenCompte, this leaves the caller's pointer untouched, so only the result tells failure.
bool QLRContainerServices::NewCompte(CPFileSpec, QLRContainerCompte*&, std::uint32_t) {
    return false;
}

bool QLRContainerServices::OpenSmallNote(QLRSmallNoteHandler*, OSType, std::uint32_t, std::uint32_t, std::int16_t,
                                         ConstStringPtr, const CPText&, const QLRSmallNoteInfos&) {
    return false;
}

void QLRContainerServices::CloseSmallNote(QLRSmallNoteHandler*, OSType, std::uint32_t, std::uint32_t) {}

bool QLRContainerServices::CopyFileToFolder(const CPFileSpec&, const CPFileSpec&, ConstStringPtr) {
    return false;
}

void QLRContainerServices::CloseAllComptes() {}

bool QLRContainerServices::OpenGroup(const CPFileSpec&, bool) {
    return false;
}

void QLRContainerServices::ShowDisplay(std::int16_t) {}
