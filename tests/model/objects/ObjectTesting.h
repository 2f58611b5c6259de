#pragma once
// Doubles for the tests of the model objects: the totals of an account, which answer amounts
// made from what they are asked and keep the budgeted amounts, and an account whose operations
// and split lines live in memory.

#include "framework/storage/describe/CPModelObject.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRTotauxServices.h"
#include "model/records/AmountRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/testing/PStringTesting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace testing_objects {

using testing_pstring::Bytes;
using testing_pstring::P;

class TotauxDouble : public QLRTotauxServices {
public:
    // The amounts of a month tell what was asked: source (1 category, 2 budget, 3 filter), id,
    // month and year, each in its own part.
    static ExtMontantSet AmountsFor(int source, std::int16_t id, std::uint16_t month, std::uint16_t year) {
        ExtMontantSet amounts;
        amounts.depense.prevu = source;
        amounts.depense.engage = id;
        amounts.depense.pointe = month;
        amounts.recette.prevu = year;
        amounts.recette.engage = -1.5;
        amounts.recette.pointe = 0.25;
        return amounts;
    }

    void GetCategoryMonthTotal(std::int16_t id, std::uint16_t month, std::uint16_t year,
                               ExtMontantSet& total) override {
        total = AmountsFor(1, id, month, year);
        ++monthCalls;
    }
    void GetBudgetMonthTotal(std::int16_t id, std::uint16_t month, std::uint16_t year, ExtMontantSet& total) override {
        total = AmountsFor(2, id, month, year);
        ++monthCalls;
    }
    void GetFilterMonthTotal(std::int16_t id, std::uint16_t month, std::uint16_t year, ExtMontantSet& total) override {
        total = AmountsFor(3, id, month, year);
        ++monthCalls;
    }
    double GetBudgetAmount(std::int16_t id, std::uint16_t month, std::uint16_t year) override {
        ++budgetReads;
        const auto found = budgets.find({id, month, year});
        return found == budgets.end() ? 0.0 : found->second;
    }
    void SetBudgetAmount(std::int16_t id, std::uint16_t month, std::uint16_t year, double amount) override {
        budgets[{id, month, year}] = amount;
    }

    std::map<std::tuple<std::int16_t, std::uint16_t, std::uint16_t>, double> budgets;
    int monthCalls = 0;
    int budgetReads = 0;
};

inline void SetLabel(unsigned char (&label)[100], const std::string& text) {
    label[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 99));
    std::memcpy(label + 1, text.data(), label[0]);
}

// Operations in id order; split lines by id, each naming its operation. Counts the changes it
// stores, and reads a missing operation as the account does: without checking the id.
class CompteDouble : public testing_compte::FakeCompte {
public:
    void AddOperation(std::uint32_t id, const std::string& label, std::uint16_t splitCount = 0) {
        Operation operation;
        operation.header.dataID = id;
        SetLabel(operation.libelle, label);
        operation.sousOpsNbr = splitCount;
        operations[id] = operation;
    }
    void AddSplit(std::uint32_t operationID, std::uint32_t splitID, const std::string& label) {
        SousOperation split;
        split.header.dataID = splitID;
        split.operation = static_cast<std::uint16_t>(operationID);
        SetLabel(split.libelle, label);
        splits[splitID] = split;
    }

    void AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& splitID) override {
        FakeCompte::AddSousOperation(operationID, split, splitID);
        ++operations[operationID].sousOpsNbr;
    }
    void ChangeOperation(std::uint32_t operationID, const Operation& operation) override {
        FakeCompte::ChangeOperation(operationID, operation);
        ++changes;
    }
    void ChangeSousOperation(std::uint32_t operationID, const SousOperation& split, std::uint32_t splitID) override {
        FakeCompte::ChangeSousOperation(operationID, split, splitID);
        ++changes;
    }
    void GetOperation(std::uint32_t operationID, Operation& operation) override {
        if (const auto found = operations.find(operationID); found != operations.end())
            operation = found->second;
    }
    CPModelObject* GetModelObject() override { return modelObject; }

    int changes = 0;
    CPModelObject* modelObject = nullptr;
};

// An object handed out by another, owned by the test.
inline std::unique_ptr<CPModelObject> Take(CPModelObject* object) {
    return std::unique_ptr<CPModelObject>(object);
}

inline std::string NameOf(CPModelObject& object) {
    Str255 name;
    return Bytes(object.GetName(name));
}

// Adds a record of the set's type with its defaults under a name.
template <typename T>
void AddNamed(CPResourceSet_T<T>& set, std::int16_t id, const std::string& name, const T& record = T{}) {
    CPPString text = P(name);
    set.Add(id, text, record);
}

}  // namespace testing_objects
