/*
 * Describes two in-memory accounting records, an account and an entry line, to code that reaches
 * their fields by number. The account relies on the base's table-driven access, with a range test
 * before the field information. The entry line has a table of its own, because the size it reports
 * may differ from the bytes the record holds. EcritureFieldAt resolves the number, and reading,
 * writing and text conversion work from the entry it finds.
 */
#include "model/descriptors/AccountingDescriptors.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "model/records/AccountingRecords.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

using cp_field_type::kDate;
using cp_field_type::kLong;
using cp_field_type::kNumber;
using cp_field_type::kPString;

namespace {

constexpr CPFieldEntry kCompteFields[] = {
    CP_FIELD(CPComptaCompte, numero, "cpt ", kPString),
    CP_FIELD(CPComptaCompte, intitule, "inti", kPString),
};

// One field of a line: what the descriptor reports, and where and how wide the value really is.
struct EcritureField {
    OSType key;
    OSType type;
    // What callers are told, which may exceed the member; the copies go by width instead.
    std::int32_t reportedSize;
    std::size_t offset;
    std::size_t width;
};

// One path feeds both offsetof and sizeof, so a member that moves or changes size in the record
// needs no change here.
#define QLR_ECRITURE_FIELD(key, type, size, path) \
    EcritureField{FourCC(key), type, size, offsetof(CPComptaEcriture, path), sizeof(CPComptaEcriture::path)}

// The place in this array is the field number, from 1, and also the item number in list 281, so an
// entry cannot be moved on its own. Fields 2, 3 and 5 share the key "libl": the number tells them
// apart, not the key.
const std::array<EcritureField, 14> kEcritureFields = {
    QLR_ECRITURE_FIELD("date", kDate, 8, date),
    QLR_ECRITURE_FIELD("libl", kPString, 256, journal),
    QLR_ECRITURE_FIELD("libl", kPString, 256, compte.numero),
    QLR_ECRITURE_FIELD("inti", kPString, 256, compte.intitule),
    QLR_ECRITURE_FIELD("libl", kPString, 256, libelle),
    QLR_ECRITURE_FIELD("debi", kNumber, 8, debit),
    QLR_ECRITURE_FIELD("cred", kNumber, 8, credit),
    QLR_ECRITURE_FIELD("devi", kPString, 4, devise),
    QLR_ECRITURE_FIELD("euro", kNumber, 8, montantEuro),
    QLR_ECRITURE_FIELD("no  ", kPString, 15, piece),
    QLR_ECRITURE_FIELD("mvnt", kLong, 8, mouvement),
    QLR_ECRITURE_FIELD("cent", kPString, 15, centralisateur.numero),
    QLR_ECRITURE_FIELD("auxi", kPString, 15, auxiliaire.numero),
    QLR_ECRITURE_FIELD("anal", kPString, 15, analytique.numero),
};

#undef QLR_ECRITURE_FIELD

const EcritureField* EcritureFieldAt(std::int16_t n) {
    // Zero would pass the size test and index the place before the array, hence the lower bound.
    // With fourteen entries, 1 gives index 0 and 14 gives index 13.
    if (n < 1 || static_cast<std::size_t>(n) > kEcritureFields.size())
        return nullptr;
    return &kEcritureFields[static_cast<std::size_t>(n - 1)];
}

}  // namespace

// ---- CPComptaCompteStructure -----------------------------------------------------------------

CPComptaCompteStructure::CPComptaCompteStructure() : CPDataStructure(CPFieldTable{kCompteFields, kNameList}) {}

void CPComptaCompteStructure::GetFieldName(std::int16_t n, StringPtr name) {
    CPDataStructure::GetFieldName(n, name);
}

void CPComptaCompteStructure::GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset,
                                           std::int32_t& size) {
    if (n >= 1 && static_cast<std::size_t>(n) <= std::size(kCompteFields))
        CPDataStructure::GetFieldInfo(n, key, type, offset, size);
}

// ---- CPComptaEcritureStructure ---------------------------------------------------------------

CPComptaEcritureStructure::CPComptaEcritureStructure()
    : CPDataStructure(static_cast<std::int16_t>(kEcritureFields.size())) {}

void CPComptaEcritureStructure::GetFieldName(std::int16_t n, StringPtr name) {
    // Emptied first, so a number outside the table gives an empty name instead of what the buffer
    // held.
    name[0] = 0;
    if (EcritureFieldAt(n) != nullptr)
        GetListString(kNameList, static_cast<std::uint32_t>(n), name);
}

void CPComptaEcritureStructure::GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset,
                                             std::int32_t& size) {
    const EcritureField* field = EcritureFieldAt(n);
    if (field == nullptr)
        return;
    key = field->key;
    type = field->type;
    offset = static_cast<std::int32_t>(field->offset);
    size = field->reportedSize;
}

void CPComptaEcritureStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool /*raw*/) {
    const EcritureField* field = EcritureFieldAt(n);
    if (field == nullptr)
        return;
    const auto* from = static_cast<const unsigned char*>(record) + field->offset;
    // The limit is one less than the member's width, since the first byte is the length: a 16-byte
    // member gives at most 15 characters, although 256 may be reported.
    if (field->type == kPString)
        CopyPString(static_cast<StringPtr>(data), from, static_cast<int>(field->width) - 1);
    else
        std::memcpy(data, from, field->width);
}

void CPComptaEcritureStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    const EcritureField* field = EcritureFieldAt(n);
    if (field == nullptr)
        return;
    auto* to = static_cast<unsigned char*>(record) + field->offset;
    // The input is cut to what the member holds, so a text sized by the reported 256 bytes does
    // not run into the next member.
    if (field->type == kPString)
        CopyPString(to, static_cast<ConstStringPtr>(data), static_cast<int>(field->width) - 1);
    else
        std::memcpy(to, data, field->width);
}

void CPComptaEcritureStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool /*raw*/) {
    text[0] = 0;
    const EcritureField* field = EcritureFieldAt(n);
    if (field == nullptr)
        return;
    const auto& line = *static_cast<const CPComptaEcriture*>(record);
    switch (field->type) {
    case kPString:
        GetFieldData(record, n, text, true);
        break;
    case kDate:
        // Reads the member directly, not through the entry's offset, which holds while the table
        // has a single date. The movement below relies on being the single long in the same way.
        DateToPString(line.date, text);
        break;
    case kLong:
        CPPString::FromCString(std::to_string(line.mouvement).c_str()).CopyTo(text);
        break;
    case kNumber: {
        double value = 0.0;
        // The three amounts share this branch, so the value has to come from the entry's offset.
        std::memcpy(&value, static_cast<const unsigned char*>(record) + field->offset, sizeof value);
        DoubleToPString(text, -1, false, value);
        break;
    }
    default:
        break;
    }
}
