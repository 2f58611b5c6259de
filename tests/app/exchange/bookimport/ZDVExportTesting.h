#pragma once
// Lines of a books export built field by field: TAB between fields, CR LF after each line.

#include <string>
#include <utility>
#include <vector>

namespace testing_zdv {

// The private account's name, Mac Roman.
inline const std::string kPrive = "Priv\x8E";

inline std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line + "\r\n";
}

// A line whose field n (1-based; the code is field 1) holds the given text, the others empty.
inline std::string LineWith(const std::string& code, const std::vector<std::pair<int, std::string>>& fields) {
    std::vector<std::string> all(1, code);
    for (const auto& [n, text] : fields) {
        if (static_cast<int>(all.size()) < n)
            all.resize(n);
        all[n - 1] = text;
    }
    return Line(all);
}

}  // namespace testing_zdv
