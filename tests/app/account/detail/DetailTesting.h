/*
 * Lets a test compare what a filter sends to its detail with one short string. The recorder hands
 * itself to the filter with SetDetail; Fill empties the call log and runs the filter, which
 * answers through AddItem, and Calls joins the noted texts with spaces. Later changes in the
 * account reach the same log through AddItem and RemoveItem, so a test clears calls first when it
 * wants a change alone. DetailTest adds the usual subject, an operation with one split line, to
 * the module fixture.
 */
#pragma once
// Helpers for the detail's tests: a recorder that stands for a detail behind a filter, and the
// fixture's accounts with operations and split lines.

#include "app/account/detail/QLRDetailFilter.h"
#include "tests/app/account/ModuleTesting.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testing_detail {

// The lines a filter gives, as "kind:amount" with two decimals, in the order given; removed lines
// as "-kind:amount"; a fill keeps only what it adds.
class RecordingLines : public QLRDetailLines, public CPBroadcaster {
public:
    // The filter stays the caller's: only a plain pointer is kept and nothing here deletes it.
    // With null, Fill and Refresh add no lines.
    explicit RecordingLines(QLRDetailFilter* filter = nullptr) : mFilter(filter) {
        if (filter != nullptr)
            filter->SetDetail(this);
    }

    void AddItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine, CPDate date,
                 std::int8_t status, bool, bool quiet, double amount) override {
        DetailItem item;
        item.kind = kind;
        item.compte = compte;
        item.operation = operation;
        item.splitLine = splitLine;
        item.date = date;
        item.status = status;
        items.AddItem(item);
        calls.push_back(Text(kind, amount));
        quietFlags.push_back(quiet);
        statuses.push_back(status);
    }
    // Only the call is noted. The line stays in items, which holds what was added since the last
    // ClearItems and not what is left.
    void RemoveItem(std::uint8_t kind, QLRCompte*, std::uint32_t, std::uint32_t, CPDate, std::int8_t,
                    bool, double amount) override {
        calls.push_back("-" + Text(kind, amount));
    }
    void ClearItems() override {
        items.RemoveAll();
        calls.push_back("clear");
    }
    void Refresh() override {
        calls.push_back("refresh");
        if (mFilter != nullptr)
            mFilter->Fill();
    }
    DetailItems& GetItems() override { return items; }
    CPBroadcaster& GetLinesBroadcaster() override { return *this; }
    void CloseLines() override { closed = true; }
    double GetItemAmount(const DetailItem&, double& stored, bool& income, bool& vat) override {
        stored = 0.0;
        income = true;
        vat = false;
        return 0.0;
    }
    OSType GetAccountDevise(QLRCompte*) override { return 0; }
    void GetFilterName(StringPtr text) override { text[0] = 0; }
    void GetFilterKindTitle(StringPtr text) override { text[0] = 0; }
    void GetTitle(StringPtr text) override { text[0] = 0; }
    QLRDetailFilter* GetFilter() override { return mFilter; }

    // Only calls starts afresh. items, quietFlags and statuses go on growing, so a test that reads
    // them after a second run must empty them itself.
    void Fill() {
        calls.clear();
        if (mFilter != nullptr)
            mFilter->Fill();
    }
    std::string Calls() const {
        std::string text;
        for (const std::string& call : calls)
            text += (text.empty() ? "" : " ") + call;
        return text;
    }

    // The amount is rounded to cents, so 0.00005 reads 0.00 and 9.99995 reads 10.00.
    static std::string Text(std::uint8_t kind, double amount) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d:%.2f", kind, amount);
        return buffer;
    }

    DetailItems items;
    std::vector<std::string> calls;
    std::vector<bool> quietFlags;
    std::vector<std::int8_t> statuses;
    bool closed = false;

private:
    QLRDetailFilter* mFilter;
};

class DetailTest : public testing_modules::ModuleTest {
protected:
    // An operation with VAT and a split line, as the account stores them.
    static std::uint32_t AddWithSplit(QLRCompte& compte, const std::string& label, double montant, double tva,
                                      double splitMontant, double splitTva, std::uint8_t status = 1,
                                      std::uint32_t* splitPosition = nullptr) {
        // The operation goes in first, since its position ties the split line to it. montant is
        // the whole amount: 100 with a split of 40 leaves the operation a part of 60.
        const std::uint32_t position = Add(compte, label, montant, status, testing_account::kNow, tva);
        SousOperation split = testing_account::MakeSplit(label + " part", splitMontant, splitTva);
        std::uint32_t at = 0;
        compte.AddSousOperation(position, split, at);
        if (splitPosition != nullptr)
            *splitPosition = at;
        return position;
    }
};

}  // namespace testing_detail
