/*
 * Puts two record headers in the catalogue from one shared list of members.
 */
#include "model/records/DataHeaders.h"
#include "tools/structdefs/StructCatalog.h"

namespace {

// Header needs these six members; the caller passes the name because a template cannot spell its
// parameter.
template <class Header>
StructDefinition DescribeHeader(const char* name) {
    return {name,
            sizeof(Header),
            {QLR_STRUCT_FIELD(Header, marker), QLR_STRUCT_FIELD(Header, type), QLR_STRUCT_FIELD(Header, deleted),
             QLR_STRUCT_FIELD(Header, creation), QLR_STRUCT_FIELD(Header, modification),
             QLR_STRUCT_FIELD(Header, dataID)}};
}

}  // namespace

void AddDataHeaderStructs(StructCatalog& catalog) {
    catalog.Add(DescribeHeader<UserDataHeader>("UserDataHeader"));
    catalog.Add(DescribeHeader<CompteDataHeader>("CompteDataHeader"));
}
