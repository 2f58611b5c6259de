#pragma once
// What the sets of accounts and groups share: a title and a new-record name taken from the string
// lists, and records converted by their own type's converters.

#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>
#include <utility>

// A text of the string lists; list 0 leaves the framework's own text ("Ressources", "Sans-nom").
struct QLRSetText {
    std::int16_t list = 0;
    std::int16_t index = 0;
};

template <typename Base>
class QLRTitledSet_T : public Base {
public:
    template <typename... BaseArgs>
    QLRTitledSet_T(QLRSetText title, QLRSetText newName, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), mTitle(title), mNewName(newName) {}

    StringPtr GetTypeName(StringPtr name) override {
        return mTitle.list != 0 ? ::GetListString(mTitle.list, mTitle.index, name) : Base::GetTypeName(name);
    }
    StringPtr GetDefaultName(StringPtr name) override {
        return mNewName.list != 0 ? ::GetListString(mNewName.list, mNewName.index, name) : Base::GetDefaultName(name);
    }

private:
    QLRSetText mTitle;
    QLRSetText mNewName;
};

// Records of type T, converted by their own converters.
template <typename T>
CPRecordConverter_T<T> QLRRecordConverter() {
    return {[](T& record, const CPDataEncoding& encoding) { T::ConvertToStorage(record, encoding); },
            [](T& record, const CPDataEncoding& encoding) { T::ConvertFromStorage(record, encoding); }};
}
