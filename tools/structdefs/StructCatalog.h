#pragma once
// The record-layout dictionary as the declarations give it: for each stored structure its name
// and sizeof, then the fields it lists with their sizeof and offsetof. Nothing here is a copied
// number, so the dictionary written from it proves the declarations.
//
// Describing a structure: in the tools/structdefs file of its record header (one
// `void AddXxxStructs(StructCatalog&)` per file, named in StructFamilies.def), add
//
//   catalog.Add(QLR_STRUCT(Operation,
//       QLR_STRUCT_FIELD(Operation, libelle),     // bytes: sizeof and offsetof of the member
//       QLR_STRUCT_TEXT(Operation, noPiece),      // a Pascal string listed by its characters
//       ...));
//   QLR_STRUCT_FIELD(Titre, splits[0].date)       // paths as the dictionary spells them
//   QLR_STRUCT_ARRAY(YearExtMontant, montants, 12) // a whole array: "montants[12]"
//
// with the fields in the dictionary's order. The structure's place in the file comes from
// StructDictionaryOrder(), which already names every structure.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct StructFieldLine {
    const char* path;
    std::size_t size;
    std::size_t offset;
};

struct StructDefinition {
    const char* name;
    std::size_t size;
    std::vector<StructFieldLine> fields;
};

class StructCatalog {
public:
    // A name described twice is a mistake of the descriptions: std::logic_error.
    void Add(StructDefinition definition);
    const StructDefinition* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, StructDefinition, std::less<>> mDefinitions;
};

// Every structure of the dictionary, by name, in the order of the file.
std::span<const char* const> StructDictionaryOrder();

// Every description of the tools/structdefs files.
StructCatalog BuildStructCatalog();

// The described structures in dictionary order; those not yet declared are left out.
std::vector<const StructDefinition*> DescribedStructs(const StructCatalog& catalog);

namespace struct_catalog_detail {
template <class Member>
constexpr std::size_t TextCharacters() {
    using Array = std::remove_cvref_t<Member>;
    static_assert(std::rank_v<Array> == 1 && std::is_same_v<std::remove_extent_t<Array>, unsigned char>,
                  "a Pascal string is an array of unsigned char");
    return std::extent_v<Array> - 1;
}
template <std::size_t Declared, std::size_t Listed>
constexpr std::size_t CheckedArray(std::size_t size) {
    static_assert(Declared == Listed, "the array's dimension differs from its declaration");
    return size;
}
}  // namespace struct_catalog_detail

#define QLR_STRUCT(Type, ...) StructDefinition{#Type, sizeof(Type), {__VA_ARGS__}}

#define QLR_STRUCT_FIELD(Type, path) StructFieldLine{#path, sizeof(std::declval<Type&>().path), offsetof(Type, path)}

// A Pascal string listed by the characters it holds: its array less the length byte.
#define QLR_STRUCT_TEXT(Type, path)                                                            \
    StructFieldLine{#path, struct_catalog_detail::TextCharacters<decltype(std::declval<Type&>().path)>(), \
                    offsetof(Type, path)}

// A whole array, written with its dimension as spelled (a number or a named constant).
#define QLR_STRUCT_ARRAY(Type, member, dimension)                                              \
    StructFieldLine{#member "[" #dimension "]",                                                \
                    struct_catalog_detail::CheckedArray<                                       \
                        std::extent_v<std::remove_cvref_t<decltype(std::declval<Type&>().member)>>, (dimension)>( \
                        sizeof(std::declval<Type&>().member)),                                 \
                    offsetof(Type, member)}
