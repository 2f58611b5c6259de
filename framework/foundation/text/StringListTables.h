#pragma once
// The built-in string tables, one translation unit per range of lists.

#include <cstdint>
#include <iterator>
#include <string_view>

namespace string_lists {

// Entry `index` of a list table whose slot 0 is unused; empty beyond its end.
template <std::size_t N>
constexpr std::string_view Entry(const std::string_view (&table)[N], std::uint32_t index) {
    return index < N ? table[index] : std::string_view{};
}

std::string_view StringListText257To285(std::int32_t list, std::uint32_t index);
std::string_view StringListText350To375(std::int32_t list, std::uint32_t index);
std::string_view StringListText376To428(std::int32_t list, std::uint32_t index);
std::string_view StringListText429To615(std::int32_t list, std::uint32_t index);
std::string_view StringListText616To665(std::int32_t list, std::uint32_t index);

}  // namespace string_lists
