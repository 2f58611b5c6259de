#pragma once
// Contact files written by hand for the tests of the vCard folder.

#include <string>
#include <vector>

namespace testing_vcard {

// The lines joined with CR LF, the last one ended too.
inline std::string Card(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace testing_vcard
