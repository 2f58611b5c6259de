#pragma once
// The sets of selection masks of an account or a group. A mask lies in memory as its 564-byte
// record and in the file as its stored selection, which names the document's records by name and
// has a size of its own; the set converts between the two itself, with the lists its document
// gives. A mask read from the set comes with lists of its own, which the reader disposes.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/MaskSelections.h"
#include "model/records/SelectionMask.h"

#include <cstdint>

class CPStream;

namespace qlr_mask_set {

// The record's stored selection, as the storage keeps it, and the encoding it is kept in.
CPStackHandle ReadStored(CPResourceSet& set, std::int16_t id, CPDataEncoding& encoding);
// The mask as a stored selection added ('RSRC' 4) or written over the record ('RSRC' 5); false,
// nothing stored or sent, when the mask cannot be put in that form.
bool Store(CPResourceSet& set, const QLRMaskListSets& lists, std::int16_t id, StringPtr name,
           const QLRSelectionMask& mask, std::int32_t* position, bool adding);
// The set's stream form, each record's stored selection with its own size, in the stream's
// encoding; a damaged one travels as it is.
bool WriteAll(CPResourceSet& set, CPStream& stream, const CPDataEncoding& encoding);
void ReadRecord(CPResourceSet& set, CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                const CPDataEncoding& encoding);
// A mask's lists freed when the scope ends.
class Owner {
public:
    explicit Owner(QLRSelectionMask& mask) : mMask(mask) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { QLRSelectionMask::Dispose(mMask); }

private:
    QLRSelectionMask& mMask;
};

}  // namespace qlr_mask_set

// Base: a typed set of QLRSelectionMask (sorted by name, or in the user's order).
template <typename Base>
class QLRSelectionMaskSet_T : public Base {
public:
    using Base::Base;

    using CPResourceSet_T<QLRSelectionMask>::Add;
    using CPResourceSet_T<QLRSelectionMask>::Edit;
    using CPResourceSet_T<QLRSelectionMask>::Get;
    using CPResourceSet_T<QLRSelectionMask>::Set;

    // The lists of the document the masks name their records in.
    virtual QLRMaskListSets GetMaskListSets() = 0;

    // The record's size in memory, for any id: buffers are sized by it.
    std::uint32_t GetResourceSize(std::int16_t) override { return sizeof(QLRSelectionMask); }
    // The size the record takes in the file.
    std::uint32_t GetStoredSize(std::int16_t id) { return CPResourceSet::GetResourceSize(id); }

    // A stored selection that is not valid throws CPException 258/1; the mask is then unchanged.
    void Get(std::int16_t id, QLRSelectionMask& mask) override {
        CPDataEncoding encoding;
        CPStackHandle stored = qlr_mask_set::ReadStored(*this, id, encoding);
        QLRSelectionMask read;
        if (!ReadSelectionIntoMask(read, stored.GetHandle(), encoding, GetMaskListSets()))
            throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
        mask = read;
    }
    // A mask that cannot be put in its stored form throws CPException 258/1: nothing is stored
    // nor sent (Put answers false).
    void Set(std::int16_t id, const QLRSelectionMask& mask) override { Store(id, nullptr, mask, nullptr, false); }
    void Add(std::int16_t id, StringPtr name, const QLRSelectionMask& mask,
             std::int32_t* position = nullptr) override {
        Store(id, name, mask, position, true);
    }

    bool WriteAllToStream(CPStream& stream, const CPDataEncoding& encoding) override {
        return qlr_mask_set::WriteAll(*this, stream, encoding);
    }
    void ReadRecordData(CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                        const CPDataEncoding& encoding) override {
        qlr_mask_set::ReadRecord(*this, stream, id, name, size, encoding);
    }
    bool HasPlainStreamForm() override { return false; }

    // The framework's forms that read a record and drop it would leak the mask's lists: these
    // free them.
    void CopyRecordTo(std::int16_t id, CPResourceSet& other) override {
        if (!this->Exists(id))
            return;
        QLRSelectionMask mask;
        Get(id, mask);
        qlr_mask_set::Owner owner(mask);
        Str255 name;
        this->GetName(id, name);
        other.Put(id, name, &mask, sizeof mask);
    }
    void MergeInto(CPResourceSet& other, bool addDuplicates, bool replaceDuplicates) override {
        const std::int32_t count = this->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = this->GetIDAt(position, true);
            QLRSelectionMask mask;
            Get(id, mask);
            qlr_mask_set::Owner owner(mask);
            Str255 name;
            this->GetName(id, name);
            if (!other.ExistsNamed(name)) {
                other.Add(other.GetUniqueID(), name, &mask, sizeof mask, nullptr);
            } else if (addDuplicates) {
                other.MakeUniqueName(name);
                other.Add(other.GetUniqueID(), name, &mask, sizeof mask, nullptr);
            } else if (replaceDuplicates) {
                other.Put(other.GetIDByName(name), name, &mask, sizeof mask);
            }
        }
    }
    bool New(std::int16_t* id, StringPtr name, std::int32_t* position) override {
        const std::int16_t newID = this->GetUniqueID();
        QLRSelectionMask mask;
        qlr_mask_set::Owner owner(mask);
        if (this->WantsUniqueNames())
            this->MakeUniqueName(name);
        if (!this->Edit(name, mask))
            return false;
        if (id != nullptr)
            *id = newID;
        Add(newID, name, mask, position);
        return true;
    }
    bool EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) override {
        if (!this->Exists(id))
            return false;
        QLRSelectionMask mask;
        Get(id, mask);
        qlr_mask_set::Owner owner(mask);
        this->GetName(id, name);
        Str255 stored;
        CopyPString(stored, name, 255);
        mRenaming = true;
        bool edited = false;
        try {
            edited = this->Edit(name, mask);
        } catch (...) {
            mRenaming = false;
            throw;
        }
        mRenaming = false;
        // Deleted from its own editor ("Supprimer…"): confirming must not bring it back.
        if (!edited || !this->Exists(id))
            return false;
        Set(id, mask);
        if (!EqualPStrings(name, stored, false))
            this->SetName(id, name);
        if (position != nullptr)
            *position = this->IndexOf(id);
        return true;
    }
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override {
        if (!this->Exists(id))
            return false;
        QLRSelectionMask mask;
        Get(id, mask);
        qlr_mask_set::Owner owner(mask);
        if (this->WantsUniqueNames())
            this->MakeUniqueName(name);
        if (editFirst && !this->Edit(name, mask))
            return false;
        const std::int16_t copyID = this->GetUniqueID();
        if (newID != nullptr)
            *newID = copyID;
        Add(copyID, name, mask, position);
        return true;
    }
    // 1 while an existing record is edited: its editor may rename it.
    std::uint8_t GetRenameMode() const { return mRenaming ? 1 : 0; }

    // Masks order by their names alone.
    bool IsInOrder() override {
        const std::int32_t count = this->CountResources();
        Str255 previous;
        for (std::int32_t position = 1; position <= count; ++position) {
            Str255 name;
            this->GetName(this->GetIDAt(position, true), name);
            if (position > 1 && this->CompareNames(previous, nullptr, 0, name, nullptr, 0) > 0)
                return false;
            CopyPString(previous, name, 255);
        }
        return true;
    }

private:
    void Store(std::int16_t id, StringPtr name, const QLRSelectionMask& mask, std::int32_t* position, bool adding) {
        if (!qlr_mask_set::Store(*this, GetMaskListSets(), id, name, mask, position, adding))
            throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    }

    bool mRenaming = false;
};

// The masks in the user's order, which sorts by their names.
class QLRSortableMaskSet : public QLRSelectionMaskSet_T<CPSortableResourceSet_T<QLRSelectionMask>> {
public:
    using QLRSelectionMaskSet_T::QLRSelectionMaskSet_T;

    void ReadSortKey(std::int16_t id, SortKey& key) override {
        key.record.clear();
        GetName(id, key.name);
    }
};

using QLRSortedMaskSet = QLRSelectionMaskSet_T<CPSortedResourceSet_T<QLRSelectionMask>>;
