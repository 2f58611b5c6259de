#pragma once
// Records and whole resource sets in XML, field by field through their data structure:
//
//   <CATE>
//       <resource>
//           <id>128</id>
//           <name>Loyer</name>
//           <data>
//               <name>Loyer</name>
//               <ncpt>...</ncpt>
//           </data>
//       </resource>
//   </CATE>

#include "framework/foundation/text/CPTypes.h"

class CPDataStructure;
class CPResourceStructure;
class CPXMLWriterNode;

// A "data" element under the parent (already begun) holding one element per field in field
// order: named by the field's four-character key with `key`, else by its display name; its text
// as the structure gives it. For a resource structure the record is a pointer to its 16-bit id.
void WriteXMLRecord(CPXMLWriterNode* parent, const void* record, CPDataStructure& structure, bool key);
// An element named by the type's four characters, holding a "resource" element per record of the
// structure's set in index order: "id", "name", then the record's "data" by field keys.
void WriteXMLResourceSet(CPXMLWriterNode* parent, OSType type, CPResourceStructure& structure);
