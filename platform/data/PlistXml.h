#pragma once
// Property lists in their XML form, read and written on our XML layer, behind a header free of
// Qt: <plist version="1.0"> holding one value among <dict> (<key> then value), <array>,
// <string>, <integer>, <real>, <true/>, <false/>, <date> (ISO 8601 in UTC, whole seconds) and
// <data> (Base64). The reader takes outside bytes: it never trusts them, and explains a refusal.

#include "platform/data/PlistValue.h"

#include <cstddef>
#include <string>

namespace platform {

// Parses a whole document into `value`. False, with the reason in `error` when given and
// `value` untouched, for a document that is not well-formed XML, nested deeper than the XML
// layer takes, or not a property list (an unknown element, a key without value, a number, date
// or Base64 text that does not read).
bool ParsePlistXml(const char* bytes, std::size_t size, PlistValue& value, std::string* error = nullptr);

// The value as a UTF-8 document. False, with the reason, for what the form cannot hold or the
// reader would refuse: a null, a date beyond the years 0 to 9999, nesting deeper than the
// reader takes. Characters no XML text can hold (C0 controls but tab, LF and CR) are written "?".
bool SerializePlistXml(const PlistValue& value, std::string& bytes, std::string* error = nullptr);

// The file parsed as above; a missing or unreadable file fails with its reason.
bool ReadPlistFile(const std::string& path, PlistValue& value, std::string* error = nullptr);
// The file replaced in one step by the written value: a temporary file beside it takes the
// bytes and becomes the file only once they are all on disk. On failure the file is as before.
bool WritePlistFile(const std::string& path, const PlistValue& value, std::string* error = nullptr);

}  // namespace platform
