#pragma once
// The account's payment modes that are bank cards (types 2 and 3), and among them the cards with a
// statement of their own (deferred debit). Both list the parent's records in its order and follow
// its changes; the parent must outlive them.

#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/GroupListRecords.h"

class QLRCartesResourceSet : public CPSubResourceSet_T<Mode> {
public:
    explicit QLRCartesResourceSet(CPResourceSet* modes) : CPSubResourceSet_T<Mode>(modes) {}

    bool Filter(ConstStringPtr, const Mode& mode) override { return (mode.type & 0xFE) == 2; }
};

class QLRCartesSepareesResourceSet : public QLRCartesResourceSet {
public:
    explicit QLRCartesSepareesResourceSet(CPResourceSet* modes) : QLRCartesResourceSet(modes) {}

    bool Filter(ConstStringPtr name, const Mode& mode) override {
        return QLRCartesResourceSet::Filter(name, mode) && mode.releveSepare != 0;
    }
};
