#pragma once
// Writes the record-layout dictionary: tab-separated lines ending with CR alone, no header. For
// each structure, in the dictionary's order, "name TAB size", then one "name TAB field TAB size
// TAB offset" line per listed field. A text file of type 'TEXT', creator 'ttxt'; an existing
// file is replaced. Failures to create or write throw the stream's CPException.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"

#include <cstdint>

void WriteStructDefinitions(const CPFileSpec& file);

void WriteStructLine(const char* name, CPTabCrStream& stream, std::uint32_t size);
void WriteStructFieldLine(const char* structName, const char* fieldName, CPTabCrStream& stream, std::uint32_t size,
                          std::uint32_t offset);
