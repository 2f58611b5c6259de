/*
 * Copies a built-in text into the caller's buffer as a Pascal string: the list number's range
 * picks one table function, and the view that function returns passes through a single writer.
 */
#include "framework/foundation/text/StringLists.h"

#include "framework/foundation/text/StringListTables.h"

#include <cstring>

namespace {

StringPtr WriteText(std::string_view text, StringPtr destination) {
    destination[0] = static_cast<unsigned char>(text.size());
    // An absent entry is a default view whose data() is null, which memcpy must not receive even
    // for zero bytes.
    if (!text.empty())
        std::memcpy(destination + 1, text.data(), text.size());
    return destination;
}

}  // namespace

StringPtr GetFrameworkListString(std::int32_t list, std::uint32_t index, StringPtr destination) {
    if (list >= 257 && list <= 285)
        return WriteText(string_lists::StringListText257To285(list, index), destination);
    return WriteText({}, destination);
}

StringPtr GetListString(std::int32_t list, std::uint32_t index, StringPtr destination) {
    using namespace string_lists;
    if (list < 350 || list > 665)
        return GetFrameworkListString(list, index, destination);
    // Upper bounds suffice in ascending order: list 400 fails this test and passes the next.
    if (list <= 375)
        return WriteText(StringListText350To375(list, index), destination);
    if (list <= 428)
        return WriteText(StringListText376To428(list, index), destination);
    if (list <= 615)
        return WriteText(StringListText429To615(list, index), destination);
    return WriteText(StringListText616To665(list, index), destination);
}
