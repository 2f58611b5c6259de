#pragma once
// What ties a document to what is its own: the operation its link names in an account, and the
// printed files its numbers name in the group's folders. A copy of a document (pasted, read back
// from text, divided off) may still carry the link or a number of the document it came from:
// the group's other documents are looked at before an operation or a file is changed for one.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/InvoiceRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class QLRUserPreferences;

// Whether a document of the group other than the one of record id `self` is linked to that
// operation of that account.
bool IsOperationLinkedElsewhere(QLRUserPreferences& group, std::uint32_t self, std::uint16_t compte,
                                std::uint32_t operation);

// The quote, delivery-note and invoice numbers the group's documents carry, each counted: a
// number names one printed file of its kind's folder.
class FactureNumbers {
public:
    enum Kind : std::size_t { kDevisNumber, kBonLivraisonNumber, kFactureNumber, kKindCount };

    // Those of every document of the group but the one of record id `except` (0: none).
    explicit FactureNumbers(QLRUserPreferences& group, std::uint32_t except = 0);

    bool IsCarried(Kind kind, ConstStringPtr number) const;
    void Add(const FactureHeader& header);
    void Remove(const FactureHeader& header);
    // Each number of the header that a counted document carries is cleared: it is the other's.
    void ClearCarried(FactureHeader& header) const;

private:
    std::array<std::map<std::string, std::uint32_t>, kKindCount> mCounts;
};
