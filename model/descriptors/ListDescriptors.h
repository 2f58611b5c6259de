#pragma once
// Data structures of the typed lists an account and a group keep: account entries, colours,
// currencies, categories, allocations, budget items, payment modes, dictionary words, transfer
// destinations, filter sheets, securities, cheque books, cash-flow simulations and bank-label
// rules. Field 1 is the record's name; the record argument of the get and set operations points
// to the record's 16-bit id in the set.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPException.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Each field is read from the stored record, over the type's defaults, so that a record stored
// by a shorter layout reads with defaults for its missing part; each set writes the whole record
// back. A record id the set lacks throws the bare code 1.
template <typename T>
class QLRListRecordStructure_T : public CPResourceStructure {
public:
    QLRListRecordStructure_T(CPResourceSet* set, CPFieldTable table) : CPResourceStructure(set, table) {}

    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override {
        CPFieldEntry field;
        if (!IsRecordField(n, field)) {
            CPResourceStructure::GetFieldData(record, n, data, raw);
            return;
        }
        const std::int16_t id = IDOf(record);
        // The held record is read where it lies: a record of its own here is kilobytes cleared
        // for each field of a record being written.
        if (const T* held = Held(id)) {
            CopyShownField(*held, id, n, field, data, raw);
            return;
        }
        CopyShownField(ReadStored(id), id, n, field, data, raw);
    }

    // The record read once while a writer goes through its fields; a record the set lacks is not
    // held, so each field throws as without the hold.
    void HoldRecord(const void* record) override {
        mHeld.reset();
        CPResourceSet* set = GetResourceSet();
        mHeldId = IDOf(record);
        // Read into the held place itself: the record is kilobytes, and its existence is asked once.
        if (set == nullptr || !set->Exists(mHeldId))
            return;
        try {
            set->Get(mHeldId, &mHeld.emplace(), sizeof(T));
        } catch (...) {
            mHeld.reset();
            throw;
        }
    }
    void ReleaseRecord() override { mHeld.reset(); }

    // Between the two, the fields set go to the held record, written back once at the end.
    void BeginRecordChanges(const void* record) override {
        HoldRecord(record);
        mChanging = Held(IDOf(record)) != nullptr;
        mChanged = false;
        if (mChanging)
            std::memcpy(&mBefore, &*mHeld, sizeof(T));
    }
    void EndRecordChanges() override {
        // Fields set to what they held leave the record unwritten, unless it is stored shorter
        // than it reads (the set would write it whole): a transfer file sets thousands of
        // records most of which it finds as they are.
        const bool write = mChanging && mChanged && mHeld &&
                           (std::memcmp(&mBefore, &*mHeld, sizeof(T)) != 0 ||
                            GetResourceSet()->GetResourceSize(mHeldId) != sizeof(T));
        mChanging = false;
        mChanged = false;
        if (write) {
            const T changed = *mHeld;
            ReleaseRecord();
            GetResourceSet()->Set(mHeldId, &changed, sizeof changed);
        } else {
            ReleaseRecord();
        }
    }

    void SetFieldData(void* record, std::int16_t n, const void* data) override {
        if (CPFieldEntry field; !IsRecordField(n, field)) {
            CPResourceStructure::SetFieldData(record, n, data);
            return;
        }
        const std::int16_t id = IDOf(record);
        if (mChanging && Held(id) != nullptr && !MayShowField(n)) {
            // Copied in where it lies, or left as it was: a record is kilobytes, and a transfer
            // file sets each field of thousands of them.
            if (CopyFieldIn(&*mHeld, sizeof(T), n, data)) {
                GetResourceSet()->KeptForm(&*mHeld, sizeof(T));
                mChanged = true;
            }
            return;
        }
        if (mChanging && Held(id) != nullptr) {
            // A field that is not taken leaves the record as it was; one taken leaves it as the
            // set would keep it.
            T changed = *mHeld;
            if (SetShownField(changed, id, n, data) || CopyFieldIn(&changed, sizeof changed, n, data)) {
                GetResourceSet()->KeptForm(&changed, sizeof changed);
                mHeld = changed;
                mChanged = true;
            }
            return;
        }
        T stored = ReadStored(id);
        if (SetShownField(stored, id, n, data) || CopyFieldIn(&stored, sizeof stored, n, data)) {
            GetResourceSet()->Set(id, &stored, sizeof stored);
            if (Held(id) != nullptr)
                mHeld = stored;
        }
    }

protected:
    // The fields the base cannot copy (shown in another form, or kept outside the record): true
    // when the structure gave or took the value.
    virtual bool GetShownField(const T&, std::int16_t /*id*/, std::int16_t /*n*/, void* /*data*/) { return false; }
    virtual bool SetShownField(T&, std::int16_t /*id*/, std::int16_t /*n*/, const void* /*data*/) { return false; }
    // False for a field SetShownField surely leaves to the plain copy: it is then set in place. A
    // structure that tells nothing is asked through a copy of the record for every field.
    virtual bool MayShowField(std::int16_t /*n*/) { return true; }

    T ReadStored(std::int16_t id) {
        CPResourceSet* set = GetResourceSet();
        if (!set->Exists(id))
            ThrowBareCode(1);
        T stored{};
        set->Get(id, &stored, sizeof stored);
        return stored;
    }

    // The texts of the held record's fields without a call per field, a plain string read where
    // it lies. Only for a structure whose values and texts are the template's, beside
    // GetShownField: any other structure would lose its own.
    void TextsOfHeldRecord(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink) {
        const std::int16_t id = IDOf(record);
        const T* held = Held(id);
        if (held == nullptr) {
            CPResourceStructure::GetFieldTexts(record, count, raw, sink);
            return;
        }
        const auto view = [](ConstStringPtr text) {
            return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
        };
        // As IsRecordField tells, with the count asked once: the held record has its set.
        const std::int16_t fieldCount = GetFieldCount();
        // Empty texts go to the sink a run at a time, each run before the next text; a field that
        // throws finds the runs before it given.
        std::int16_t empties = 1;  // the first field of the run not given yet
        std::int16_t n = 1;
        const auto put = [&](std::string_view text) {
            if (text.empty())
                return;
            if (empties < n)
                sink.PutEmptyFieldTexts(empties, static_cast<std::int16_t>(n - empties));
            sink.PutFieldText(n, text);
            empties = static_cast<std::int16_t>(n + 1);
        };
        try {
            for (; n <= count; ++n) {
                const CPFieldEntry field = n >= 2 && n <= fieldCount ? FieldAt(n) : CPFieldEntry{};
                Str255 text;
                if (field.type == cp_field_type::kUndescribed) {
                    GetFieldText(record, n, text, raw);
                    put(view(text));
                    continue;
                }
                if (!cp_field_type::FitsType(field.type, field.size) || !HasValueText(field.type))
                    continue;
                alignas(8) unsigned char bytes[cp_field_type::kPStringMaxSize + 8];
                std::memset(bytes, 0, 16);
                if (!GetShownField(*held, id, n, bytes)) {
                    if (std::string_view plain; PlainStringView(held, sizeof(T), field, plain)) {
                        put(plain);
                        continue;
                    }
                    CopyFieldOut(held, sizeof(T), field, bytes, raw);
                }
                ValueText(field, bytes, text, -1, raw);
                put(view(text));
            }
        } catch (...) {
            if (empties < n)
                sink.PutEmptyFieldTexts(empties, static_cast<std::int16_t>(n - empties));
            throw;
        }
        if (empties <= count)
            sink.PutEmptyFieldTexts(empties, static_cast<std::int16_t>(count - empties + 1));
    }

    static std::int16_t IDOf(const void* record) {
        std::int16_t id;
        std::memcpy(&id, record, sizeof id);
        return id;
    }

private:
    const T* Held(std::int16_t id) const { return mHeld && mHeldId == id ? &*mHeld : nullptr; }
    void CopyShownField(const T& stored, std::int16_t id, std::int16_t n, const CPFieldEntry& field, void* data,
                        bool raw) {
        if (!GetShownField(stored, id, n, data))
            CopyFieldOut(&stored, sizeof(T), field, data, raw);
    }

    std::optional<T> mHeld;
    T mBefore{};  // the held record as BeginRecordChanges found it
    std::int16_t mHeldId = 0;
    bool mChanging = false;  // between BeginRecordChanges and EndRecordChanges, the record held
    bool mChanged = false;   // a field was set meanwhile

    // Fields 2 and up that the table describes; the name and the places with no field go to
    // the base.
    bool IsRecordField(std::int16_t n, CPFieldEntry& field) {
        if (GetResourceSet() == nullptr || n < 2 || n > GetFieldCount())
            return false;
        field = FieldAt(n);
        return field.type != cp_field_type::kUndescribed;
    }
};

// The group's account entries: the modules that take each account in.
class QLRUserCompteDataStructure : public QLRListRecordStructure_T<UserCompte> {
public:
    explicit QLRUserCompteDataStructure(CPResourceSet* set);
};

// Colours of three 16-bit components.
class QLRColorDataStructure : public QLRListRecordStructure_T<RGBColor> {
public:
    explicit QLRColorDataStructure(CPResourceSet* set);
};

// Currencies, named by their four-character code. Rate and base read with five decimals.
class QLRDeviseDataStructure : public QLRListRecordStructure_T<Devise> {
public:
    explicit QLRDeviseDataStructure(CPResourceSet* set);

    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;
};

// Categories, with the budget item and the family the open group files each under.
class QLRCategorieDataStructure : public QLRListRecordStructure_T<Categorie> {
public:
    explicit QLRCategorieDataStructure(CPResourceSet* set);

protected:
    bool GetShownField(const Categorie& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Categorie& stored, std::int16_t id, std::int16_t n, const void* data) override;
};

class QLRAffectationDataStructure : public QLRListRecordStructure_T<Affectation> {
public:
    explicit QLRAffectationDataStructure(CPResourceSet* set);
};

class QLRPosteDataStructure : public QLRListRecordStructure_T<Poste> {
public:
    explicit QLRPosteDataStructure(CPResourceSet* set);
};

// The group's payment modes: no card fields, and no cheque book or transfer, which belong to
// accounts.
class QLRUserModeDataStructure : public QLRListRecordStructure_T<Mode> {
public:
    explicit QLRUserModeDataStructure(CPResourceSet* set);

protected:
    QLRUserModeDataStructure(CPResourceSet* set, CPFieldTable table);

    bool GetShownField(const Mode& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Mode& stored, std::int16_t id, std::int16_t n, const void* data) override;
};

// An account's payment modes, whose cheque book is named in the account's cheque-book set.
class QLRModeDataStructure : public QLRUserModeDataStructure {
public:
    QLRModeDataStructure(CPResourceSet* set, CPResourceSet* chequiers);

protected:
    bool GetShownField(const Mode& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Mode& stored, std::int16_t id, std::int16_t n, const void* data) override;

private:
    CPResourceSet* mChequiers;  // not owned
};

// Lists whose records are only a name.
class QLRNameListDataStructure : public CPResourceStructure {
public:
    QLRNameListDataStructure(CPResourceSet* set, std::int16_t nameList);
};

class QLRDicoDataStructure : public QLRNameListDataStructure {
public:
    explicit QLRDicoDataStructure(CPResourceSet* set);
};

class QLRDestinationDataStructure : public QLRNameListDataStructure {
public:
    explicit QLRDestinationDataStructure(CPResourceSet* set);
};

class QLRFilterSetDataStructure : public QLRNameListDataStructure {
public:
    explicit QLRFilterSetDataStructure(CPResourceSet* set);
};

// Securities. Built without splits, the "Splits" field is left out.
class QLRTitreDataStructure : public QLRListRecordStructure_T<Titre> {
public:
    static constexpr std::int16_t kMaxSplitsText = 255;

    QLRTitreDataStructure(CPResourceSet* set, bool withoutSplits = false);

    bool IsWithoutSplits() const { return mWithoutSplits; }

protected:
    bool GetShownField(const Titre& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Titre& stored, std::int16_t id, std::int16_t n, const void* data) override;

private:
    bool mWithoutSplits;
};

// Cheque books; "N° du suivant" is the number of the next cheque.
class QLRChequierDataStructure : public QLRListRecordStructure_T<Chequier> {
public:
    explicit QLRChequierDataStructure(CPResourceSet* set);

protected:
    bool GetShownField(const Chequier& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Chequier& stored, std::int16_t id, std::int16_t n, const void* data) override;
};

// Cash-flow simulations.
class QLRSimulationDataStructure : public QLRListRecordStructure_T<Simulation> {
public:
    explicit QLRSimulationDataStructure(CPResourceSet* set);

protected:
    bool GetShownField(const Simulation& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(Simulation& stored, std::int16_t id, std::int16_t n, const void* data) override;
};

// Bank-label rules. A linked field reads as the linked record's name and is set from a name the
// linked set has; any other name unlinks it. Nothing is created.
class QLRLibelleTelDataStructure : public QLRListRecordStructure_T<LibelleTelematique> {
public:
    QLRLibelleTelDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* affectations,
                               CPResourceSet* modes, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                               CPResourceSet* affaires);

protected:
    bool GetShownField(const LibelleTelematique& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(LibelleTelematique& stored, std::int16_t id, std::int16_t n, const void* data) override;

private:
    // The linked set of field n, and the record's id field; false for a field that is no link.
    bool LinkOf(std::int16_t n, CPResourceSet*& set, std::uint16_t LibelleTelematique::*& field) const;

    QLRTemplateLinks mLinks;  // the sets are not owned
};
