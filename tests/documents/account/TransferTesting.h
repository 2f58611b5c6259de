#pragma once
// Two accounts of one group for the transfers' tests: "Euros.cpt" in euros, the group's main
// currency, and "Dollars.cpt" in dollars at 0.8 euro the dollar, which "Euros.cpt" names as its
// destination. The group is the container's open group, so that the container can open an
// account; the accounts it opens go before the group does.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_transfers {

using namespace testing_account;

inline OSType Code(const std::string& text) {
    return QLRUserPreferences::DeviseCodeFromText(testing_pstring::P(text));
}

class TransfersTest : public AccountTest {
protected:
    void SetUp() override {
        group.AddDevise(2, "USD", 0.8, 1.0, "Dollar US", "$");
        app.AdoptUserPreferences(&group);
        {
            auto dollars = New("Dollars.cpt");
            dollars->SetDevise(Code("USD"));
        }
        euros = New("Euros.cpt");
        CompteTarget target;
        ASSERT_TRUE(euros->AddTarget(Spec("Dollars.cpt"), testing_pstring::P("Dollars.cpt"), targetID, target));
    }

    void TearDown() override {
        // The accounts the container opened itself are its own: they go here, before the group.
        for (std::int32_t i = app.CountOpenComptes(); i >= 1; --i) {
            QLRContainerCompte* open = app.GetOpenCompte(i);
            if (open != euros.get() && open != dollars.get())
                delete open;
        }
    }

    // The destination, opened by the test.
    QLR3Compte& OpenDollars() {
        dollars = Existing("Dollars.cpt");
        return *dollars;
    }

    // A category of the account under that name, made when missing.
    static std::uint16_t Categorie(QLRCompte& compte, const std::string& name) {
        CPResourceSet* set = compte.GetCategoriesSet();
        CPPString text = testing_pstring::P(name);
        if (set->ExistsNamed(text))
            return static_cast<std::uint16_t>(set->GetIDByName(text));
        const std::int16_t id = set->GetUniqueID();
        const ::Categorie record;
        set->Add(id, text, &record, sizeof record);
        return static_cast<std::uint16_t>(id);
    }

    static std::string CategorieName(QLRCompte& compte, std::uint16_t id) {
        Str255 name;
        name[0] = 0;
        if (id != 0 && compte.GetCategoriesSet()->Exists(static_cast<std::int16_t>(id)))
            compte.GetCategoriesSet()->GetName(static_cast<std::int16_t>(id), name);
        return testing_pstring::Bytes(name);
    }

    // A transfer of the euro account, stored, with split lines of these amounts.
    Operation AddTransfer(const std::string& label, double montant, std::vector<double> splits = {},
                          std::uint8_t status = 1) {
        Operation operation = MakeOperation(label, montant, status);
        operation.virementId = static_cast<std::uint16_t>(targetID);
        operation.categorie = Categorie(*euros, "Loyer");
        std::uint32_t position = 0;
        euros->AddOperation(operation, position, false);
        int n = 0;
        for (double amount : splits) {
            SousOperation split = MakeSplit("Ligne " + std::to_string(++n), amount);
            split.categorie = Categorie(*euros, "Charge " + std::to_string(n));
            std::uint32_t splitPosition = 0;
            euros->AddSousOperation(position, split, splitPosition);
        }
        euros->GetOperation(position, operation);
        positions[operation.header.dataID] = position;
        return operation;
    }

    // Writes the operation back, as the caller of a transfer does.
    void Store(const Operation& operation) { euros->ChangeOperation(positions.at(operation.header.dataID), operation); }

    // The mirror of the key in the account, which must be there.
    static Operation Mirror(QLRCompte& compte, std::uint32_t key, std::uint32_t* position = nullptr) {
        Operation mirror;
        std::uint32_t at = 0;
        EXPECT_TRUE(compte.FindOperationByVirementKey(key, at, mirror)) << "no mirror of " << key;
        if (position != nullptr)
            *position = at;
        return mirror;
    }

    static std::vector<SousOperation> Splits(QLRCompte& compte, const Operation& operation) {
        std::vector<SousOperation> splits;
        SousOperation split;
        std::uint32_t position = 0;
        for (bool more = compte.FirstSousOperation(operation, split, position); more;
             more = compte.NextSousOperation(operation, split, position))
            splits.push_back(split);
        return splits;
    }

    // The transfer messages stored in the dollar account's file, by name.
    std::map<std::string, ByteVector> StoredMessages() {
        std::map<std::string, ByteVector> messages;
        for (const StoredRecord& record : StoredRecords(Path("Dollars.cpt.rsrc")))
            if (record.type == "VRMT")
                messages[record.name] = record.data;
        return messages;
    }

    std::unique_ptr<QLR3Compte> euros;
    std::unique_ptr<QLR3Compte> dollars;
    std::int16_t targetID = 0;
    std::map<std::uint32_t, std::uint32_t> positions;
};

// Pins the tick count for a test and lets it go at the end.
class PinnedTicks {
public:
    explicit PinnedTicks(std::int64_t ticks) { platform::SetTickOverride(ticks); }
    ~PinnedTicks() { platform::ResetTickOverride(); }
    PinnedTicks(const PinnedTicks&) = delete;
    PinnedTicks& operator=(const PinnedTicks&) = delete;
};

}  // namespace testing_transfers
