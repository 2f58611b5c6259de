/*
 * Turns records into XML elements by asking a data structure for each field's name and text.
 * WriteXMLResourceSet walks the structure's set and calls WriteXMLRecord for the data part of each
 * resource, passing the address of the id as the record. Elements are begun parent first, so what
 * is written next lands inside them.
 */
#include "framework/storage/interchange/CPXMLRecords.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>

namespace {

// The code's four characters in reading order, blanks included.
CPPString FourCharName(OSType code) {
    CPPString name;
    StringPtr s = name.GetPtr();
    // The length byte comes first; the shifts 24, 16, 8 and 0 then put the code's high byte in
    // s[1] and its low byte in s[4], whatever the machine's byte order.
    s[0] = 4;
    for (int i = 0; i < 4; ++i)
        s[1 + i] = static_cast<unsigned char>(code >> (24 - 8 * i));
    return name;
}

}  // namespace

void WriteXMLRecord(CPXMLWriterNode* parent, const void* record, CPDataStructure& structure, bool key) {
    CPXMLWriterNode data(parent, CPPString::FromCString("data"), true, false);
    data.Begin();
    const CPHeldRecord held(structure, record);
    const std::int16_t count = structure.GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 name, text;
        if (key) {
            OSType fieldKey, type;
            std::int32_t offset, size;
            structure.GetFieldInfo(n, fieldKey, type, offset, size);
            FourCharName(fieldKey).CopyTo(name);
        } else {
            structure.GetFieldName(n, name);
        }
        structure.GetFieldText(record, n, text, false);
        CPXMLWriterValue value(&data, name, text, true, false);
        value.Write();
    }
}

void WriteXMLResourceSet(CPXMLWriterNode* parent, OSType type, CPResourceStructure& structure) {
    CPXMLWriterNode typeNode(parent, FourCharName(type), true, false);
    typeNode.Begin();
    CPResourceSet* set = structure.GetResourceSet();
    // A structure without a set still gets its type element, with no resource in it.
    const std::int32_t count = set == nullptr ? 0 : set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = set->GetIDAt(position, true);
        Str255 name;
        set->GetName(id, name);
        CPXMLWriterNode resource(&typeNode, CPPString::FromCString("resource"), true, false);
        CPXMLWriterValue idValue(&resource, CPPString::FromCString("id"), std::int32_t{id}, true, false);
        CPXMLWriterValue nameValue(&resource, CPPString::FromCString("name"), name, true, false);
        resource.Begin();
        // Id and name are written here, ahead of the record, so that they precede the data
        // element.
        resource.WriteChildren();
        WriteXMLRecord(&resource, &id, structure, true);
    }
}
