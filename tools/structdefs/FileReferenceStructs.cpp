/*
 * Describes CPAliasResource to the catalogue through five entries, hasAlias before aliasID, built
 * from the type itself, with no record being read.
 */
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "tools/structdefs/StructCatalog.h"

void AddFileReferenceStructs(StructCatalog& catalog) {
    catalog.Add(QLR_STRUCT(CPAliasResource,
        QLR_STRUCT_FIELD(CPAliasResource, fileSpec),
        QLR_STRUCT_FIELD(CPAliasResource, fileCreator),
        QLR_STRUCT_FIELD(CPAliasResource, fileType),
        QLR_STRUCT_FIELD(CPAliasResource, hasAlias),
        QLR_STRUCT_FIELD(CPAliasResource, aliasID)));
}
