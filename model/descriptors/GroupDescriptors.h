#pragma once
// Data structures of the group's shared lists (category families, business cases, VAT rates,
// articles, third parties, VAT returns, fixed assets, external directories) and of invoices and
// their lines.
//
// The list structures read each field from the stored record (over the type's defaults) and
// write the whole record back after a set; their record argument points to the record's 16-bit
// id. The invoice structures work on a Facture or a LigneFacture in memory, and reach the linked
// records through the group they were built over.

#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/OperationRecords.h"

#include <cstdint>

class QLRUserServices;

class QLRCatFamilyDataStructure : public QLRListRecordStructure_T<UserCatFamily> {
public:
    explicit QLRCatFamilyDataStructure(CPResourceSet* set);
};

class QLRAffaireDataStructure : public QLRListRecordStructure_T<UserAffaire> {
public:
    explicit QLRAffaireDataStructure(CPResourceSet* set);
};

class QLRTauxTVADataStructure : public QLRListRecordStructure_T<TauxTVA> {
public:
    explicit QLRTauxTVADataStructure(CPResourceSet* set);
};

// Articles. The VAT rate and the category ('link' fields) read as the linked record's name, or
// as the stored id with the raw flag; as data they are set from the id, as text from a name the
// linked set has (any other name unlinks). Nothing is created.
class QLRArticleDataStructure : public QLRListRecordStructure_T<Article> {
public:
    QLRArticleDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* tauxTVA);

    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldText(void* record, std::int16_t n, StringPtr text) override;

private:
    // The set field n links into; null for a field that is no link.
    CPResourceSet* LinkedSet(std::int16_t n) const;

    CPResourceSet* mCategories;  // not owned
    CPResourceSet* mTauxTVA;     // not owned
};

// Third parties. Fields 45 to 48 (generic flag, directory, person and company ids in the
// directory) need the group's external directories and ids: built from the set alone, the
// last three read as empty texts and none of the four can be set.
class QLRTiersDataStructure final : public QLRListRecordStructure_T<UserTiers> {
public:
    explicit QLRTiersDataStructure(CPResourceSet* set);
    QLRTiersDataStructure(QLRUserServices* group, CPResourceSet* set);

    void SetFieldData(void* record, std::int16_t n, const void* data) override;
    // Thousands of them go into each transfer file: read from the held record.
    void GetFieldTexts(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink) override {
        TextsOfHeldRecord(record, count, raw, sink);
    }

protected:
    bool GetShownField(const UserTiers& stored, std::int16_t id, std::int16_t n, void* data) override;
    bool SetShownField(UserTiers& stored, std::int16_t id, std::int16_t n, const void* data) override;
    bool MayShowField(std::int16_t n) override;

private:
    CPResourceSet* mExternLinks = nullptr;  // not owned
    CPResourceSet* mExternIDs = nullptr;    // not owned
};

// VAT returns. Fields 9 and 18 have no key and no value.
class QLRDeclarationTVADataStructure : public QLRListRecordStructure_T<DeclarationTVA> {
public:
    explicit QLRDeclarationTVADataStructure(CPResourceSet* set);

    // Each amount is named after what it holds, so that the tagged-text form reads back.
    void GetFieldName(std::int16_t n, StringPtr name) override;
};

// Fixed assets. The purchase date and amount share the key 'acha': a look-up by key gives the
// date.
class QLRImmobilisationDataStructure : public QLRListRecordStructure_T<Immobilisation> {
public:
    explicit QLRImmobilisationDataStructure(CPResourceSet* set);
};

// The group's external directories; the passwords are not described.
class QLRExternLinkDataStructure : public CPResourceStructure_T<QLRExternLink> {
public:
    explicit QLRExternLinkDataStructure(CPResourceSet_T<QLRExternLink>* set);
};

// An invoice, quote or delivery note (the record argument is a Facture). Its fields are numbered
// as the lines', whose places (54 to 60) it leaves empty, as it does the eco-contribution total
// (34), which only GetFieldData gives, as a number. The client, payment mode, business case and
// allocation read as names in the group's sets; set from a name the group lacks, they add a
// record of that name with default contents. A line count below 0 or over 32767 is refused.
class QLRFactureDataStructure : public CPDataStructure {
public:
    static constexpr std::int16_t kFieldCount = 61;

    explicit QLRFactureDataStructure(QLRUserServices* group);

    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;
    // The client from a name.
    void SetFieldText(void* record, std::int16_t n, StringPtr text) override;
    // Block by block, each field at its offset in its own block.
    void SwapFields(void* record) override;
    void ConvertToWindows(void* record) override;
    void ConvertFromWindows(void* record) override;

private:
    QLRUserServices* mGroup;  // not owned
};

// One line of an invoice (the record argument is a LigneFacture), numbered as the invoice's
// fields. Once a line has a reference and a label, it is tied to the group's article of that
// reference, which is added when the group has none; a comment or a subtotal's marker stays a
// line of its kind.
class QLRLigneFactureDataStructure : public CPDataStructure {
public:
    explicit QLRLigneFactureDataStructure(QLRUserServices* group);

    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;
    // The unit price with the group's decimals of article amounts.
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;

private:
    void LinkArticle(LigneFacture& ligne);

    QLRUserServices* mGroup;  // not owned
};
