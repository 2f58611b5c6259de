#pragma once
// The account's and the group's lists for the tests of the list descriptors, as typed sets over
// big-endian storages, as document files keep them; and a group that files categories under
// budget items and families.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRUserServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/LocaleTesting.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testing_list_descriptors {

using testing_compte::ConverterOf;
using testing_compte::FakeCompte;
using testing_pstring::Bytes;
using testing_pstring::P;

inline CPRecordConverter_T<RGBColor> ColorConverter() {
    const auto swap = [](RGBColor& color, const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding))
            color = Swapped(color);
    };
    return {swap, swap};
}

template <typename T>
void AddNamed(CPResourceSet_T<T>& set, std::int16_t id, const std::string& name, const T& record = T{}) {
    CPPString text = P(name);
    set.Add(id, text, record);
}

// A record of a set whose records are only a name.
inline void AddName(CPResourceSet& set, std::int16_t id, const std::string& name) {
    CPPString text = P(name);
    const std::uint8_t none = 0;
    set.Add(id, text, &none, set.GetFixedDataSize());
}

template <typename T>
T Stored(CPResourceSet_T<T>& set, std::int16_t id) {
    T record{};
    set.Get(id, record);
    return record;
}

// The account's lists that its interface does not hand out.
struct AccountLists {
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<Simulation> simulations{&storage, FourCC("SIMU"), ConverterOf<Simulation>()};
    CPResourceSet_T<LibelleTelematique> libelles{&storage, FourCC("LIBM"), ConverterOf<LibelleTelematique>()};
};

// The group keeps, for each category name, the budget item and the family it is filed under.
class FilingGroup : public testing_model::GroupDouble {
public:
    CPResourceSet* GetCatFamilies() override { return &famillesSet; }
    CPResourceSet* GetComptes() override { return &comptesSet; }
    CPResourceSet* GetModes() override { return &modesSet; }
    CPResourceSet* GetPostes() override { return &postesSet; }

    bool GetCategoriePoste(ConstStringPtr categorie, std::int16_t& posteID) override {
        return Find(postesFiling, categorie, posteID);
    }
    bool GetCategorieFamille(ConstStringPtr categorie, std::int16_t& familleID) override {
        return Find(famillesFiling, categorie, familleID);
    }
    bool SetCategoriePoste(ConstStringPtr categorie, ConstStringPtr poste, bool create) override {
        return File(postesFiling, postesSet, categorie, poste, create);
    }
    bool SetCategorieFamille(ConstStringPtr categorie, ConstStringPtr famille, bool create) override {
        return File(famillesFiling, famillesSet, categorie, famille, create);
    }

    // Every call to file a category, as "category>item", with "+" when creation was allowed.
    std::vector<std::string> filings;
    std::map<std::string, std::int16_t> postesFiling;
    std::map<std::string, std::int16_t> famillesFiling;

    testing_sets::EncodedStorage storage;
    CPResourceSet_T<Poste> postesSet{&storage, FourCC("PBDG"), ConverterOf<Poste>()};
    CPResourceSet_T<UserCatFamily> famillesSet{&storage, FourCC("FCAT"), ConverterOf<UserCatFamily>()};
    CPResourceSet_T<UserCompte> comptesSet{&storage, FourCC("CPTE"), ConverterOf<UserCompte>()};
    CPResourceSet_T<Devise> devisesSet{&storage, FourCC("DEVI"), ConverterOf<Devise>()};
    CPResourceSet_T<Mode> modesSet{&storage, FourCC("MODE"), ConverterOf<Mode>()};
    CPResourceSet_T<RGBColor> colorsSet{&storage, FourCC("COLO"), ColorConverter()};

private:
    static bool Find(const std::map<std::string, std::int16_t>& filing, ConstStringPtr categorie,
                     std::int16_t& id) {
        const auto it = filing.find(Bytes(categorie));
        if (it == filing.end())
            return false;
        id = it->second;
        return true;
    }

    // An item the group lacks is added with its defaults when creation is allowed.
    template <typename T>
    bool File(std::map<std::string, std::int16_t>& filing, CPResourceSet_T<T>& items, ConstStringPtr categorie,
              ConstStringPtr item, bool create) {
        filings.push_back(Bytes(categorie) + ">" + Bytes(item) + (create ? "+" : ""));
        if (item[0] == 0) {
            filing.erase(Bytes(categorie));
            return true;
        }
        if (!items.ExistsNamed(item)) {
            if (!create)
                return false;
            AddNamed(items, items.GetUniqueID(), Bytes(item));
        }
        filing[Bytes(categorie)] = items.GetIDByName(item);
        return true;
    }
};

// Two splits: 1 for 2 on 12 May 2024, then 10 for 1 on 3 January 2025.
inline void AddTwoSplits(Titre& titre) {
    titre.nbOfSplits = 2;
    titre.splits[0].date = MakeCPDate(12, 5, 2024);
    titre.splits[0].from = 1;
    titre.splits[0].to = 2;
    titre.splits[1].date = MakeCPDate(3, 1, 2025);
    titre.splits[1].from = 10;
    titre.splits[1].to = 1;
}

// A text field of a record, for fixtures.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    field[0] = static_cast<unsigned char>(n);
    std::memcpy(field + 1, text.data(), n);
}

template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The account's lists, its other lists and a filing group, in Paris.
class ListDescriptorsTest : public testing_locale::ParisTest {
protected:
    static std::string Text(CPDataStructure& structure, std::int16_t id, std::int16_t n) {
        Str255 text;
        structure.GetFieldText(&id, n, text, false);
        return Bytes(text);
    }
    static void SetText(CPDataStructure& structure, std::int16_t id, std::int16_t n, const std::string& value) {
        CPPString text = P(value);
        structure.SetFieldText(&id, n, text);
    }

    FakeCompte compte;
    AccountLists lists;
    FilingGroup group;
};

}  // namespace testing_list_descriptors
