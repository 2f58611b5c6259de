/*
 * Walks the group's documents to find whether another one shares an operation link, and to count
 * the quote, delivery-note and invoice numbers in use. The constructor fills the counts through
 * Add; later calls of Add and Remove must follow the documents as they change, or IsCarried and
 * ClearCarried answer from stale counts.
 */
#include "app/business/invoices/FactureTies.h"

#include "documents/group/QLRUserPreferences.h"

#include <algorithm>

namespace {

using NumberField = unsigned char (FactureHeader::*)[13];
constexpr NumberField kNumberFields[FactureNumbers::kKindCount] = {&FactureHeader::no_devis, &FactureHeader::no_bl,
                                                                   &FactureHeader::numero};

// A number as the header keeps it: at most 12 characters, whatever its length byte says.
std::string NumberText(ConstStringPtr number) {
    return std::string(reinterpret_cast<const char*>(number + 1), std::min<std::size_t>(number[0], 12));
}

}  // namespace

bool IsOperationLinkedElsewhere(QLRUserPreferences& group, std::uint32_t self, std::uint16_t compte,
                                std::uint32_t operation) {
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        if (header.header.dataID != self && header.compte == compte && header.operation == operation)
            return true;
    return false;
}

FactureNumbers::FactureNumbers(QLRUserPreferences& group, std::uint32_t except) {
    FactureHeader header;
    std::uint32_t position = 0;
    // With `except` 0 nothing is left out, not even a record whose own id is 0.
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        if (except == 0 || header.header.dataID != except)
            Add(header);
}

bool FactureNumbers::IsCarried(Kind kind, ConstStringPtr number) const {
    return number[0] != 0 && mCounts[kind].count(NumberText(number)) != 0;
}

void FactureNumbers::Add(const FactureHeader& header) {
    for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        const unsigned char* number = header.*kNumberFields[kind];
        if (number[0] != 0)
            ++mCounts[kind][NumberText(number)];
    }
}

void FactureNumbers::Remove(const FactureHeader& header) {
    for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        const unsigned char* number = header.*kNumberFields[kind];
        const auto counted = mCounts[kind].find(NumberText(number));
        // IsCarried takes the mere presence of a key as carried, so an entry must go when its
        // count reaches 0. With two documents numbered "F12", the first Remove leaves 1 and the
        // second erases the entry.
        if (number[0] != 0 && counted != mCounts[kind].end() && --counted->second == 0)
            mCounts[kind].erase(counted);
    }
}

// The header must not itself be counted, or its own numbers would be cleared.
void FactureNumbers::ClearCarried(FactureHeader& header) const {
    for (std::size_t kind = 0; kind < kKindCount; ++kind)
        if (IsCarried(static_cast<Kind>(kind), header.*kNumberFields[kind]))
            (header.*kNumberFields[kind])[0] = 0;
}
