#pragma once
// Described records in property lists: the fields of a record moved in and out of a dictionary
// by their four-character type codes, and whole record sets written as arrays of dictionaries.
// They stand here rather than in the property list because they reach records through the
// data structures. A field without a date (0) is kept as an empty text, which the readers take
// back as no date.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDataStructure;
class CPPlistArray;
class CPPlistDictionary;
class CPPropertyList;
class CPResourceStructure;

// Record fields, under the field's key written as its four characters ('mont' gives "mont"), by
// the field's type code: 'bool' is kept as a boolean from a text and as "Y" or "N" from a record,
// and reads back from either ("Y", "O" and "1" in any case are true); 'char', 'code' and 'pstr'
// as texts; 'date' as a date; 'enum', 'link', 'rsid' and 'shrt' as 16-bit numbers, 'long' as
// 32-bit and 'num ' as a double. Other types are ignored.
void SetFieldFromText(CPPropertyList& list, CPPlistDictionary* dict, OSType fieldKey, OSType type,
                      ConstStringPtr text);
// `size` is the width the record holds for the field at `offset`: the string's whole field, one
// byte for 'bool', 'char' and 'enum'. A size that does not fit the type moves nothing, and a
// string is never read or written past its field.
void SetFieldFromRecord(CPPropertyList& list, CPPlistDictionary* dict, OSType fieldKey, OSType type,
                        const void* record, std::int32_t offset, std::int32_t size);
// The field is left as it was when the key is absent or its value does not convert; a date
// field's empty text is no date.
void GetFieldIntoRecord(CPPropertyList& list, const CPPlistDictionary* dict, OSType fieldKey, OSType type,
                        void* record, std::int32_t offset, std::int32_t size);
// Numbers come out with up to 10 decimals; an absent number or date gives "0" or the empty text;
// an absent text leaves `text` as it was.
void GetFieldAsText(CPPropertyList& list, const CPPlistDictionary* dict, OSType fieldKey, OSType type,
                    StringPtr text);

// Through the structure's field texts, so that fields shown in another form than they are stored
// go through the structure. A link travels as the linked record's id.
void SetRecordFields(CPPropertyList& list, CPPlistDictionary* dict, const void* record,
                     CPDataStructure& structure);
// Only the fields whose text differs from the reference's other than in case and accents.
void SetChangedRecordFields(CPPropertyList& list, CPPlistDictionary* dict, const void* record,
                            const void* reference, CPDataStructure& structure);
// One dictionary per record of the structure's set, in the set's order: "id", then its fields.
void SetRecordArray(CPPropertyList& list, CPPlistArray* array, CPResourceStructure& structure);
// That array under the key, or under the set's type name without one.
void SetRecordSet(CPPropertyList& list, CPPlistDictionary* dict, CPResourceStructure& structure,
                  ConstStringPtr key);
// Fields whose key the dictionary lacks keep their value, so that the dictionary of
// SetChangedRecordFields brings the reference up to date (a date that went is there as an empty
// text).
void GetRecordFields(CPPropertyList& list, const CPPlistDictionary* dict, void* record,
                     CPDataStructure& structure);
